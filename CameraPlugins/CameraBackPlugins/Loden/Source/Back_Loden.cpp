// The back object: its supported types, its life (construction, connection,
// the input-polling thread, destruction) and the dispatch of its data ids.
#include "Back_Loden.h"

#include "BackLodenCommon.h"
#include "LodenDebug.h"
#include "TKCommonTime.h"
#include "TKFourCC.h"
#include "TKLogFile.h"
#include "XErr.h"

#include <cstring>
#include <optional>
#include <stdexcept>

using namespace BackLoden;

namespace {

constexpr const char* kSource = "Source/Back_Loden";

constexpr TKType kModes2[] = {tk_fourcc("1Sht"), tk_fourcc("4Sht"), tk_fourcc("Live"), tk_fourcc("Detl"),
                              tk_fourcc("1SDb")};
constexpr TKType kModesKeldra[] = {tk_fourcc("1Sht"), tk_fourcc("4Sht"), tk_fourcc("Live"),
                                   tk_fourcc("Detl"), tk_fourcc("16St"), tk_fourcc("1S_M"),
                                   tk_fourcc("1S_S"), tk_fourcc("4S_H"), tk_fourcc("1SDb")};

} // namespace

// ---- static tables ----

const Back_Loden::SupportedData Back_Loden::sSupportedData[kTypeMax] = {
    {3910, 2, tk_fourcc("L75H"), "Velmoraback Loden 75H", kModes2, 5, 7.2e-06, 270.0, 40, 50, 400,
     tk_fourcc("DALS"), 0.00019757, 4.211e-05, tk_fourcc("RGGB"), 0.05, 10, 0.0, 0.0, 0.5, 0.0, 32.0},
    {3910, 6, tk_fourcc("L86H"), "Velmoraback Loden 86H", kModes2, 5, 6e-06, 270.0, 40, 50, 800,
     tk_fourcc("DALS"), 0.00022797, 4.211e-05, tk_fourcc("RGGB"), 0.05, 10, 0.0, 0.0, 0.5, 0.0, 32.0},
    {3910, 7, tk_fourcc("KELD"), "Velmoraback Keldra", kModesKeldra, 9, 6e-06, 270.0, 40, 50, 800,
     tk_fourcc("DALS"), 0.00022797, 4.211e-05, tk_fourcc("RGGB"), 0.05, 10, 0.0, 0.0, 0.5, 0.0, 32.0},
};

const Back_Loden::NamedType Back_Loden::hNamedType[10] = {
    {tk_fourcc("1Sht"), "One Shot"},      {tk_fourcc("1SDm"), "One Shot+"},
    {tk_fourcc("4Sht"), "4Shot"},         {tk_fourcc("Live"), "Live Overview"},
    {tk_fourcc("Detl"), "Live Detail"},   {tk_fourcc("16St"), "16Shot"},
    {tk_fourcc("1S_M"), "One Shot Medium"}, {tk_fourcc("1S_S"), "One Shot Small"},
    {tk_fourcc("4S_H"), "4Shot HighRes"}, {tk_fourcc("1SDb"), "One Shot Debayer"},
};

const std::uint32_t Back_Loden::SensitivityValues[kSensitivities] = {50,  64,  80,  100, 125, 160, 200,
                                                                     250, 320, 400, 500, 640, 800};
const char* const Back_Loden::SensitivityDescName[kSensitivities] = {"50",  "64",  "80",  "100", "125",
                                                                     "160", "200", "250", "320", "400",
                                                                     "500", "640", "800"};

bool Back_Loden::IsValidGUID(std::uint64_t guid)
{
    const std::uint64_t model = GetSubsidaryID(guid);
    return GetVendorID(guid) == 3910 && (model == 2 || model == 6 || model == 7);
}

int Back_Loden::GetType(std::uint64_t guid)
{
    int i = 0;
    while (i < kTypeMax &&
           !(sSupportedData[i].vendor == GetVendorID(guid) && sSupportedData[i].model == GetSubsidaryID(guid)))
        ++i;
    if (!(i < kTypeMax))
        tk_raise_assertion("i < kTypeMax", kSource, __LINE__);
    return i;
}

const char* Back_Loden::ModeName(TKType mode)
{
    for (const NamedType& named : hNamedType)
        if (named.code == mode)
            return named.name;
    return "";
}

TKPath Back_Loden::GetWhiteRefPath(const TKPath& folder, const TKString& name)
{
    TKPath path(folder);
    TKString file(name);
    file += ".REF";
    path.AppendPathComponent(file);
    return path;
}

bool Back_Loden::IsSafeFileNameText(const char* text)
{
    if (!text)
        return false;
    std::size_t n = 0;
    for (; text[n] != '\0'; ++n) {
        const char c = text[n];
        const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-';
        if (!fits || n >= 7)
            return false;
    }
    return n >= 1;
}

// ---- life ----

Back_Loden::Back_Loden(std::uint64_t guid)
    : CBacK_I2C(guid), mGUID(guid), mType(GetType(guid)), mCamera(std::make_unique<Camera>(guid)), mAcqLock(0)
{
    ResetCurrentData();
}

void Back_Loden::ResetCurrentData()
{
    mAcquisitionMode = Type().modes[0];
    mBuzzerEnabled = 1;
    mBinningFactor = 5;
    mIntegrationTime = 1.0;
    mSensitivity = Type().defaultSensitivity;
    const std::uint32_t W = mCamera->GetProperties().width;
    const std::uint32_t H = mCamera->GetProperties().height;
    const std::uint32_t w10 = W / 10;
    const std::uint32_t dw = W - w10;
    const std::uint32_t h10 = H / 10;
    const std::uint32_t dh = H - h10;
    const std::lock_guard<std::mutex> lock(mRegionLock);
    mSensorRegion.left = (dw / 4) * 2;
    mSensorRegion.width = (w10 + dw / 2) & ~1u;
    mSensorRegion.height = (dh / 4) * 2;
    mSensorRegion.top = (h10 + dh / 2) & ~1u;
}

Back_Loden::~Back_Loden() noexcept
{
    try {
        if (mConnected && mPrepared) {
            TKCriticalSectionAutoBlock lock(mAcqLock);
            if (mTransferOpen) {
                if (mAcquiring)
                    AbortAcquisition();
                DisableAcquisition();
            }
        }
    } catch (...) {
        // The device may be gone; the disconnection below still runs.
        LodenDebug::LogCaught(kSource, __LINE__);
    }
    // Disconnecting aborts a capture that runs without an open transfer, so
    // the back counts as prepared until then.
    try {
        if (mConnected)
            Disconnect();
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
    mPrepared = 0;
    StopInputPolling();
    CBacK_I2C::Disconnect();
    {
        const std::lock_guard<std::mutex> lock(mCallbacksLock);
        mCallbacks = PluginCallbackIF{};
    }
    // Waits for IsoCam callbacks that still run into this back.
    mCamera.reset();
}

bool Back_Loden::IsValid() const
{
    return IsValidGUID(mGUID);
}

PluginCallbackIF Back_Loden::Host() const
{
    const std::lock_guard<std::mutex> lock(mCallbacksLock);
    return mCallbacks;
}

PIRect Back_Loden::SensorRegion() const
{
    const std::lock_guard<std::mutex> lock(mRegionLock);
    return mSensorRegion;
}

bool Back_Loden::HasMode(TKType mode) const
{
    for (std::size_t i = 0; i < Type().modeCount; ++i)
        if (Type().modes[i] == mode)
            return true;
    return false;
}

void* Back_Loden::Connect(PluginCallbackIF* callbacks)
{
    if (!IsValid())
        tk_raise_assertion("IsValid()", kSource, __LINE__);
    if (mConnected)
        RaiseText("Loden back is allready connected!", kSource, __LINE__);
    {
        const std::lock_guard<std::mutex> lock(mCallbacksLock);
        mCallbacks = callbacks ? *callbacks : PluginCallbackIF{};
    }
    if (const FireC_RES res = mCamera->Connect(&Back_Loden::DeviceCallback, this); res != FireC_RES_OK) {
        const std::lock_guard<std::mutex> lock(mCallbacksLock);
        mCallbacks = PluginCallbackIF{};
        tk_raise(XFuncErr("FireC_ConnectCamera", int(res)), kSource, __LINE__);
    }

    // The anti-moire pattern: a period and four corner points.
    std::uint8_t pattern[136] = {};
    PutLE32(pattern, 2000);
    PutLE16(pattern + 4, 4);
    const std::uint16_t points[4][2] = {{3800, 3800}, {500, 3800}, {500, 500}, {3800, 500}};
    for (int i = 0; i < 4; ++i) {
        PutLE16(pattern + 8 + 4 * i, points[i][0]);
        PutLE16(pattern + 10 + 4 * i, points[i][1]);
    }
    mCamera->SendAntimoireData(pattern, sizeof pattern);

    CBacK_I2C::Connect(callbacks);
    SetMaxISO(12);
    mConnected = 1;
    StartInputPolling();
    return static_cast<BackIF*>(this);
}

TKStatus Back_Loden::Disconnect()
{
    if (!IsValid())
        tk_raise_assertion("IsValid()", kSource, __LINE__);
    if (!mConnected)
        RaiseText("Loden back is not connected!", kSource, __LINE__);
    StopInputPolling();
    {
        TKCriticalSectionAutoBlock lock(mAcqLock);
        try {
            if (mAcquiring)
                AbortAcquisition();
            if (mTransferOpen)
                DisableAcquisition();
        } catch (...) {
            // A back that no longer answers still disconnects.
            LodenDebug::LogCaught(kSource, __LINE__);
        }
        mPrepared = 0;
    }
    CBacK_I2C::Disconnect();
    {
        const std::lock_guard<std::mutex> lock(mCallbacksLock);
        mCallbacks = PluginCallbackIF{};
    }
    if (const FireC_RES res = mCamera->Disconnect(); res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_DisconnectCamera", int(res)), kSource, __LINE__);
    mConnected = 0;
    return 0;
}

TKStatus Back_Loden::AutoDetectBody(UInt32&)
{
    return 0;
}

void Back_Loden::SetMaxISO(int index)
{
    std::uint8_t status[14] = {};
    mCamera->GetSensorStatus(status);
    if (status[0] >= 9) {
        status[9] = std::uint8_t(index);
        mCamera->SetSensorStatus(status);
    } else if (LodenDebug::On(LodenDebug::kBack)) {
        DebugStream() << "Could not set max ISO to index " << index << "\n";
    }
}

// ---- input polling ----

void Back_Loden::StartInputPolling()
{
    StopInputPolling();
    mPollingStop = false;
    mPollingThread = TKThread_t{};
    if (tk_thread_create(&mPollingThread, &Back_Loden::PollingLoop, this) == 0)
        mPolling = true;
}

int Back_Loden::CancelPolling(void* self)
{
    if (!self)
        tk_raise_assertion("self", kSource, __LINE__);
    static_cast<Back_Loden*>(self)->mPollingStop = true;
    return 0;
}

void Back_Loden::StopInputPolling()
{
    if (!mPolling)
        return;
    int code = 0;
    tk_thread_destroy(&mPollingThread, &code, &Back_Loden::CancelPolling, this);
    mPolling = false;
}

int Back_Loden::PollingLoop(void* self)
{
    try {
        if (!self)
            tk_raise_assertion("self", kSource, __LINE__);
        static_cast<Back_Loden*>(self)->PollInputs();
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
    return 0;
}

void Back_Loden::PollInputs()
{
    std::uint32_t position = 0;
    while (!mPollingStop) {
        if (position != 2 && GetBackPosition() == 2) {
            SetBodyApertureOpen(true);
            SetBodyShutterOpen(true);
            QVPData shutter = QVPRecord(eBackHandleShutter, eOpenShutterSubTag);
            SetShutter(shutter);
            const PluginCallbackIF host = Host();
            if (host.BackPositionChanged)
                host.BackPositionChanged(host.context, 2);
            position = 2;
        }
        if (position != 1 && GetBackPosition() == 1) {
            SetBodyApertureOpen(false);
            SetBodyShutterOpen(false);
            QVPData shutter = QVPRecord(eBackHandleShutter, eCloseShutterSubTag);
            SetShutter(shutter);
            const PluginCallbackIF host = Host();
            if (host.BackPositionChanged)
                host.BackPositionChanged(host.context, 1);
            position = 1;
        }
        // 100 ms between two rounds, in slices so that a stop is quick.
        for (int slice = 0; slice < 10 && !mPollingStop; ++slice)
            tk_sleep_ms(10);
    }
}

int Back_Loden::TsmHandler(const TKList<TKString>&)
{
    return 0;
}

// ---- callbacks of the device handle ----

void Back_Loden::DeviceCallback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message)
{
    if (!user)
        return;
    try {
        static_cast<Back_Loden*>(user)->DoDeviceCallback(status, message);
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
}

void Back_Loden::FrameCallback(fuint state, fusrval user, PFireC_BUFFER buffer)
{
    if (!user)
        return;
    try {
        static_cast<Back_Loden*>(user)->DoFrameCallback(state, buffer);
    } catch (...) {
        LodenDebug::LogCaught(kSource, __LINE__);
    }
}

// ---- data ids ----

namespace {

// A data call answered by its status alone.
template <TKStatus kStatus>
TKStatus Answer(Back_Loden&, QVPData&)
{
    return kStatus;
}

bool Always(const Back_Loden&) { return true; }
bool Never(const Back_Loden&) { return false; }

} // namespace

// One row per tag and subtag serves the four data calls. The rows of a tag
// that name a subtag come first; its row without one serves every other
// subtag.
struct Back_Loden::DataTag {
    TKType tag;
    std::optional<TKType> subtag;
    UInt32 version;
    bool (*has)(const Back_Loden&);
    TKStatus (*get)(Back_Loden&, QVPData&);
    TKStatus (*set)(Back_Loden&, QVPData&);
};

const Back_Loden::DataTag* Back_Loden::FindDataTag(TKType tag, TKType subtag)
{
    using B = Back_Loden;
    using D = QVPData;
    constexpr std::nullopt_t any = std::nullopt;
    constexpr auto readOnly = &Answer<eQVP_ReadOnly>;
    constexpr auto unknownSubTag = &Answer<eQVP_UnknownSubTag>;
    constexpr auto unableToGet = &Answer<eQVP_UnableToGet>;
    static const DataTag kTags[] = {
        {eAcquisitionModeTag, any, 1, Always,
         [](B& b, D& d) { return Reply<std::uint32_t>(d, b.mAcquisitionMode.load()); },
         [](B& b, D& d) { return b.SetAcquisitionMode(d); }},
        {eNumAcquisitionModesTag, any, 1, Always,
         [](B& b, D& d) { return Reply<std::uint32_t>(d, std::uint32_t(b.Type().modeCount)); }, readOnly},
        {eAcquisitionModeInfoTag, any, 1, Always, [](B& b, D& d) { return b.GetAcquisitionModeInfo(d); }, readOnly},
        {eImageInfoForAcquisitionModeTag, any, 1, Always, [](B& b, D& d) { return b.GetImageInfoForMode(d); },
         readOnly},
        {eImageInfoTag, any, 1, [](const B& b) { return b.mResultValid[eImageResult] != 0; },
         [](B& b, D& d) { return b.GetResult(d, eImageResult, false); }, readOnly},
        {eImageMetaDataTag, any, 1, [](const B& b) { return b.mResultValid[eImageResult] != 0; },
         [](B& b, D& d) { return b.GetResult(d, eImageResult, true); }, readOnly},
        {eBlackRefInfoTag, any, 1, [](const B& b) { return b.mResultValid[eBlackRefResult] != 0; },
         [](B& b, D& d) { return b.GetResult(d, eBlackRefResult, false); }, readOnly},
        {eBlackRefMetaDataTag, any, 1, [](const B& b) { return b.mResultValid[eBlackRefResult] != 0; },
         [](B& b, D& d) { return b.GetResult(d, eBlackRefResult, true); }, readOnly},
        {eBlackRefValidTag, any, 1, Always, [](B& b, D& d) { return b.GetBlackRefValid(d); }, readOnly},
        {eWhiteRefInfoTag, any, 1, [](const B& b) { return b.mResultValid[eWhiteRefResult] != 0; },
         [](B& b, D& d) { return b.GetWhiteRefInfo(d); }, readOnly},
        {eWhiteRefMetaDataTag, any, 1, [](const B& b) { return b.mResultValid[eWhiteRefResult] != 0; },
         [](B& b, D& d) { return b.GetWhiteRefMetaData(d); }, readOnly},
        {eBlemishDataSizeTag, any, 1, [](const B& b) { return b.mCamera->GetBlemishData() != nullptr; },
         [](B& b, D& d) { return b.GetBlemishData(d, true); }, readOnly},
        {eBlemishDataTag, any, 1, [](const B& b) { return b.mCamera->GetBlemishData() != nullptr; },
         [](B& b, D& d) { return b.GetBlemishData(d, false); }, readOnly},
        {eLinearizationDataTag, any, 1, [](const B& b) { return b.mCamera->GetLinearizationData() != nullptr; },
         [](B& b, D& d) { return b.GetLinearizationData(d); }, readOnly},
        {eBackMetaDataTag, any, 1, Always, [](B& b, D& d) { return b.GetBackMetaData(d); }, readOnly},
        {eBackNameTag, any, 1, Always,
         [](B& b, D& d) {
             PIString name{};
             name.AssignASCII(b.Type().backName);
             return Reply(d, name);
         },
         readOnly},
        {eExposureTimeTag, eMinValueSubTag, 1, Always, [](B& b, D& d) { return Reply(d, b.Type().minExposureTime); },
         readOnly},
        {eExposureTimeTag, eMaxValueSubTag, 1, Always, [](B& b, D& d) { return Reply(d, b.Type().maxExposureTime); },
         readOnly},
        {eExposureTimeTag, any, 1, Never, &Answer<eQVP_UnknownTag>, readOnly},
        {eSensitivityTag, any, 1, Always, [](B& b, D& d) { return b.GetSensitivity(d); },
         [](B& b, D& d) { return b.SetSensitivity(d); }},
        {eIntegrationTimeTag, eValueSubTag, 1, Always, [](B& b, D& d) { return b.GetIntegrationTime(d); },
         [](B& b, D& d) { return b.SetIntegrationTime(d); }},
        {eIntegrationTimeTag, any, 0, Never, unknownSubTag, unknownSubTag},
        {eBackReadyBuzzerEnabled, any, 1, Always,
         [](B& b, D& d) { return Reply<std::uint8_t>(d, b.mBuzzerEnabled.load()); },
         [](B& b, D& d) { return Store(d, b.mBuzzerEnabled); }},
        {eBinningFactor, any, 1, Always, [](B& b, D& d) { return Reply<std::uint32_t>(d, b.mBinningFactor.load()); },
         [](B& b, D& d) { return b.SetBinningFactor(d); }},
        {eSensorRegion, any, 1, Always, [](B& b, D& d) { return Reply(d, b.SensorRegion()); },
         [](B& b, D& d) { return b.SetSensorRegion(d); }},
        {kBackSensorStatusTag, any, 1, Always, [](B& b, D& d) { return b.GetSensorStatus(d); },
         [](B& b, D& d) { return b.SetSensorStatus(d); }},
        {eCoolingTag, eValueSubTag, 1, Always,
         [](B&, D& d) -> TKStatus { return CheckVersion(d) != 0 ? eQVP_UnsupportedVersion : eQVP_UnableToGet; },
         [](B& b, D& d) { return b.SetCooling(d); }},
        {eCoolingTag, eFeatureSubTag, 1, Always, [](B&, D& d) { return Reply<std::uint32_t>(d, 4); }, readOnly},
        {eCoolingTag, any, 1, Never, unknownSubTag, unknownSubTag},
        {eBackPositionTag, eValueSubTag, 1, Always, [](B& b, D& d) { return b.GetBackPositionData(d); }, readOnly},
        {eBackPositionTag, eFeatureSubTag, 1, Always, [](B&, D& d) { return Reply<std::uint32_t>(d, 2); }, readOnly},
        {eBackPositionTag, any, 1, Never, unknownSubTag, unknownSubTag},
        {eBackHasInterfaceTag, kI2CSubTag, 1, Always, [](B& b, D& d) { return b.GetHasInterfaceI2C(d); }, readOnly},
        {eBackHasInterfaceTag, kHardwareSubTag, 1, Always, unableToGet, readOnly},
        {eBackHasInterfaceTag, kWindowSubTag, 1, Always, unableToGet, readOnly},
        {eBackHasInterfaceTag, any, 0, Never, &Answer<eQVP_UnsupportedVersion>, readOnly},
        // A body message is one I2C telegram to the body. The back names the
        // two other interfaces as present although it carries no message
        // over them: HasData says so, no version is supported and both calls
        // refuse the subtag.
        {kBodyMessageTag, kI2CSubTag, 1, Always, &Answer<eQVP_WriteOnly>,
         [](B& b, D& d) { return b.SetBodyMessageI2C(d); }},
        {kBodyMessageTag, kHardwareSubTag, 0, Always, unknownSubTag, unknownSubTag},
        {kBodyMessageTag, kWindowSubTag, 0, Always, unknownSubTag, unknownSubTag},
        {kBodyMessageTag, any, 0, Never, unknownSubTag, unknownSubTag},
        {eBackHandleShutter, any, 0, Always, unableToGet, [](B& b, D& d) { return b.SetShutter(d); }},
        {eScannerDataTag, TKType(0), 1, Always, [](B& b, D& d) { return b.GetScannerData(d); },
         [](B& b, D& d) { return b.SetScannerData(d); }},
        {eScannerDataTag, eResetScannerDataSubTag, 1, Always, unableToGet,
         [](B& b, D& d) { return b.ResetScannerData(d); }},
        {eScannerDataTag, eSaveScannerDataSubTag, 1, Never, unknownSubTag,
         [](B& b, D& d) -> TKStatus {
             return CheckVersion(d) != 0 ? eQVP_UnsupportedVersion : b.CreateScannerFile(false);
         }},
        {eScannerDataTag, any, 1, Never, unknownSubTag, unknownSubTag},
    };
    for (const DataTag& row : kTags)
        if (row.tag == tag && (!row.subtag || *row.subtag == subtag))
            return &row;
    return nullptr;
}

UInt32 Back_Loden::GetSupportedDataVersion(TKType tag, TKType subtag) const
{
    const DataTag* const row = FindDataTag(tag, subtag);
    return row ? row->version : 0;
}

bool Back_Loden::HasData(TKType tag, TKType subtag) const
{
    const DataTag* const row = FindDataTag(tag, subtag);
    return row && row->has(*this);
}

TKStatus Back_Loden::GetData(QVPData* data, QVPProgress*, void*)
{
    if (!data)
        tk_raise_assertion("ipData", kSource, __LINE__);
    const DataTag* const row = FindDataTag(data->tagID, data->subTagID);
    return row ? row->get(*this, *data) : TKStatus(eQVP_UnknownTag);
}

TKStatus Back_Loden::SetData(QVPData* data, QVPProgress*, void*)
{
    if (!data)
        tk_raise_assertion("ipData", kSource, __LINE__);
    const DataTag* const row = FindDataTag(data->tagID, data->subTagID);
    return row ? row->set(*this, *data) : TKStatus(eQVP_UnknownTag);
}

TKStatus Back_Loden::SetAcquisitionMode(QVPData& d)
{
    std::uint32_t mode = 0;
    if (const TKStatus status = Take(d, mode))
        return status;
    if (Type().modeCount == 0 || !HasMode(mode))
        return eQVP_InvalidValue;
    return ApplyAcquisitionMode(mode);
}

TKStatus Back_Loden::SetBinningFactor(QVPData& d)
{
    std::uint32_t factor = 0;
    if (const TKStatus status = Take(d, factor))
        return status;
    // The programs divide by the factor, and its register fields hold four
    // bits.
    if (factor == 0 || factor > 15)
        return eQVP_OutOfRange;
    return ApplyBinningFactor(factor);
}

TKStatus Back_Loden::SetSensorRegion(QVPData& d)
{
    PIRect region{};
    if (const TKStatus status = Take(d, region))
        return status;
    return ApplySensorRegion(region);
}

TKStatus Back_Loden::GetHasInterfaceI2C(QVPData& d)
{
    if (d.version != kQVPDataVersion)
        return eQVP_UnableToGet;
    if (d.length != 8 || !d.pData)
        return eQVP_InvalidSize;
    const std::uint32_t one = 1;
    std::memcpy(static_cast<std::uint8_t*>(d.pData) + 4, &one, sizeof one);
    return 0;
}

TKStatus Back_Loden::GetAcquisitionModeInfo(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PIAcquisitionModeInfo)))
        return status;
    if (d.index >= Type().modeCount)
        return eQVP_OutOfRange;
    PIAcquisitionModeInfo info{};
    info.index = std::uint32_t(d.index);
    info.mode = Type().modes[d.index];
    info.name.AssignASCII(ModeName(info.mode));
    std::memcpy(d.pData, &info, sizeof info);
    return 0;
}

TKStatus Back_Loden::GetImageInfoForMode(QVPData& d)
{
    if (const TKStatus status = Check(d, sizeof(PIImageInfo)))
        return status;
    if (Type().modeCount == 0 || !HasMode(d.subTagID))
        return eQVP_InvalidValue;
    PIImageInfo info{};
    GetImageInfo(d.subTagID, info);
    std::memcpy(d.pData, &info, sizeof info);
    return 0;
}

TKStatus Back_Loden::GetResult(QVPData& d, std::uint32_t kind, bool meta)
{
    if (const TKStatus status = Check(d, meta ? sizeof(PIMetaData) : sizeof(PIImageInfo)))
        return status;
    TKCriticalSectionAutoBlock lock(mAcqLock);
    if (!mResultValid[kind])
        return eQVP_UnableToGet;
    if (meta)
        std::memcpy(d.pData, &mResults[kind].meta, sizeof(PIMetaData));
    else
        std::memcpy(d.pData, &mResults[kind].info, sizeof(PIImageInfo));
    return 0;
}
