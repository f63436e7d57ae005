#include "HCCameraBase.h"

#include "CCErrors.h"
#include "HCCameraErrors.h"
#include "HCCameraBaseSupport.h"
#include "HCConversion.h"
#include "TKLogFile.h"
#include "XDebug.h"
#include "XErr.h"

#include <algorithm>

namespace {

using HCCameraBaseSupport::kSource;
using HCCameraBaseSupport::bufferRecord;
using HCCameraBaseSupport::fetchRecord;

constexpr int kXferBits = eHCStatusAcquiring | eHCStatusIntegrating | eHCStatusStorageDownload | eHCStatusImageTransfer;

// Four-character codes of the acquisition modes.
constexpr TKType FourCC(const char (&code)[5])
{
    return (TKType(UInt8(code[0])) << 24) | (TKType(UInt8(code[1])) << 16) | (TKType(UInt8(code[2])) << 8)
        | TKType(UInt8(code[3]));
}

} // namespace

HCCameraIF::~HCCameraIF() noexcept(false) = default;
HCCameraCallbackIF::~HCCameraCallbackIF() = default;

HCBackNotAvailable_Error::HCBackNotAvailable_Error()
    : std::runtime_error("HCBackNotAvailable_Error")
{
}
HCBackNotAvailable_Error::~HCBackNotAvailable_Error() = default;

HCBodyNotAvailable_Error::HCBodyNotAvailable_Error()
    : std::runtime_error("HCBodyNotAvailable_Error")
{
}
HCBodyNotAvailable_Error::~HCBodyNotAvailable_Error() = default;

// ---- construction ---------------------------------------------------------

HCCameraBase::HCCameraBase()
    : HCDebug("HCCameraBase", "")
{
    mLastShot.Start();
}

HCCameraBase::HCCameraBase(CCCameraIF& camera)
    : HCDebug("HCCameraBase", "")
    , mCamera(&camera)
{
    mLastShot.Start();
    camera.SetCallback(this);
    mMessageQueue.start(&HCCameraBase::MessageCallback, this);
}

HCCameraBase::~HCCameraBase() noexcept
{
    try {
        if (HCCameraCallbackIF* const callback = mCallback.load())
            callback->DestroyCamera(*this);
    } catch (const std::exception& exception) {
        LogException(exception, kSource, __LINE__);
    } catch (...) {
        HCLogAssertion("DestroyCamera", kSource, __LINE__);
    }
    try {
        ResetCamera();
    } catch (const std::exception& exception) {
        LogException(exception, kSource, __LINE__);
    } catch (...) {
        HCLogAssertion("ResetCamera", kSource, __LINE__);
    }
    mCallback = nullptr;
    mCaptureDelay = 0.0;
    mStatus = 0;
    StopMessageQueue();
}

void HCCameraBase::StopMessageQueue()
{
    mMessageQueue.ende();
}

// ---- the camera-core camera -------------------------------------------------

HCCameraBase::CameraUse::CameraUse(const HCCameraBase& owner, int line)
    : mOwner(owner)
{
    std::lock_guard<std::mutex> lock(owner.mCameraLock);
    mCamera = owner.mCamera;
    if (mCamera == nullptr)
        HCRaiseAssertion("mCamera", kSource, line);
    owner.mCallers.push_back(std::this_thread::get_id());
}

HCCameraBase::CameraUse::~CameraUse()
{
    {
        std::lock_guard<std::mutex> lock(mOwner.mCameraLock);
        auto& callers = mOwner.mCallers;
        callers.erase(std::find(callers.begin(), callers.end(), std::this_thread::get_id()));
    }
    mOwner.mCallsLeft.notify_all();
}

CCCameraIF* HCCameraBase::DetachCamera()
{
    std::unique_lock<std::mutex> lock(mCameraLock);
    CCCameraIF* const camera = mCamera;
    mCamera = nullptr;
    if (camera != nullptr) {
        mUnbound = camera;
        mUnbinding = true;
    }
    // Calls made by this very thread further up its stack cannot leave first.
    const std::thread::id self = std::this_thread::get_id();
    mCallsLeft.wait(lock, [&] {
        return std::all_of(mCallers.begin(), mCallers.end(),
                           [&](std::thread::id id) { return id == self || id == mEnding; });
    });
    return camera;
}

CCCameraIF* HCCameraBase::GetCameraIF() const
{
    std::lock_guard<std::mutex> lock(mCameraLock);
    return mCamera;
}

CCCameraIF* HCCameraBase::SetCameraIF(CCCameraIF* camera)
{
    std::lock_guard<std::mutex> lock(mCameraLock);
    CCCameraIF* const previous = mCamera;
    mCamera = camera;
    return previous;
}

bool HCCameraBase::IsEqual(const CCCameraIF& camera) const
{
    return GetCameraIF() == &camera;
}

void HCCameraBase::ResetCamera()
{
    CCCameraIF* const camera = DetachCamera();
    if (camera == nullptr)
        return;
    // The camera core may already be ending this camera on its own thread;
    // it is not freed before the unbinding below is over (DestroyCamera
    // waits for it).
    struct Unbound {
        HCCameraBase& owner;
        ~Unbound()
        {
            {
                std::lock_guard<std::mutex> lock(owner.mCameraLock);
                owner.mUnbinding = false;
            }
            owner.mCallsLeft.notify_all();
        }
    } unbound{*this};
    camera->SetCallback(nullptr);
}

void HCCameraBase::Reset()
{
    ResetCamera();
    mCallback = nullptr;
    mCaptureDelay = 0.0;
    std::lock_guard<std::mutex> lock(mStatusLock);
    mStatus = 0;
}

HCCameraBase& HCCameraBase::GetCameraBase(HCCameraIF& camera)
{
    auto* const theCamera = dynamic_cast<HCCameraBase*>(&camera);
    if (theCamera == nullptr)
        HCRaiseAssertion("theCamera", __FILE__, __LINE__);
    return *theCamera;
}

// ---- the forwarding rule ----------------------------------------------------

void HCCameraBase::Translate(const std::exception* exception, const char* signature, int line)
{
    if (exception != nullptr) {
        if (dynamic_cast<const CCBackNotAvailable_Error*>(exception) != nullptr) {
            HCBackNotAvailable_Error error;
            LogException(error, kSource, line);
            throw error;
        }
        if (dynamic_cast<const CCBodyNotAvailable_Error*>(exception) != nullptr) {
            HCBodyNotAvailable_Error error;
            LogException(error, kSource, line);
            throw error;
        }
    }
    if (!HCDebugOn(eHCDebugCamera))
        return;
    if (exception != nullptr)
        DebugStream() << kSource << "(" << line << "): " << signature << ": caught std::exception=\""
                      << exception->what() << "\"!\n";
    else
        DebugStream() << kSource << "(" << line << "): " << signature << ": caught unknown exception!\n";
}

#define HC_BASE_FORWARD(Result, Name, Params, Args, Qualifier)                                                        \
    Result HCCameraBase::Name Params Qualifier                                                                         \
    {                                                                                                                  \
        return Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { return camera.Name Args; });           \
    }
#define HC_BASE_IGNORE(Result, Name, Params, Qualifier)
HC_CAMERA_OPERATIONS(HC_BASE_FORWARD, HC_BASE_IGNORE, HC_BASE_IGNORE)
#undef HC_BASE_IGNORE
#undef HC_BASE_FORWARD

// ---- operations of the camera object itself ---------------------------------

HCCameraCallbackIF* HCCameraBase::GetCallback() const
{
    return mCallback.load();
}

HCCameraCallbackIF* HCCameraBase::SetCallback(HCCameraCallbackIF* callback)
{
    return mCallback.exchange(callback);
}

TKStatus HCCameraBase::AutoDetectBody()
{
    return ForwardPlain(__LINE__, [](CCCameraIF& camera) { return camera.AutoDetectBody(); });
}

TKStatus HCCameraBase::SelectBody(TKType bodyType)
{
    return ForwardPlain(__LINE__, [&](CCCameraIF& camera) { return camera.SelectBody(bodyType); });
}

UInt64 HCCameraBase::GetGUID() const
{
    return ForwardPlain(__LINE__, [](CCCameraIF& camera) { return camera.GetGUID(); });
}

bool HCCameraBase::IsConnected() const
{
    return ForwardPlain(__LINE__, [](CCCameraIF& camera) { return camera.GetConnected(); });
}

UInt32 HCCameraBase::GetSupportedDataVersion(TKType id, TKType subId) const
{
    return ForwardPlain(__LINE__, [&](CCCameraIF& camera) { return camera.GetSupportedDataVersion(id, subId); });
}

bool HCCameraBase::Connect()
{
    if (!ForwardPlain(__LINE__, [](CCCameraIF& camera) { return camera.ConnectCamera(); }))
        return false;
    EnableStatus(eHCStatusConnected);
    return true;
}

TKStatus HCCameraBase::Disconnect()
{
    const TKStatus status = ForwardPlain(__LINE__, [](CCCameraIF& camera) { return camera.DisconnectCamera(); });
    DisableStatus(eHCStatusConnected);
    return status;
}

double HCCameraBase::GetTimeSinceLastShot() const
{
    return mLastShot.Elapsed() / 1000.0;
}

double HCCameraBase::SetCaptureDelay(double seconds)
{
    return mCaptureDelay.exchange(seconds);
}

double HCCameraBase::GetCaptureDelay() const
{
    return mCaptureDelay.load();
}

size_t HCCameraBase::GetImageBufferSize() const
{
    return mImageBufferSize;
}

// ---- records and names --------------------------------------------------------

void HCCameraBase::GetBackMetaData(HCBackMetaData_v1& meta) const
{
    fetchRecord<CCBackMetaData>(meta, [&](CCBackMetaData& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetBackMetaData(&record); });
    });
}

void HCCameraBase::GetBodyMetaData(HCBodyMetaData_v1& meta) const
{
    fetchRecord<CCBodyMetaData>(meta, [&](CCBodyMetaData& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetBodyMetaData(&record); });
    });
}

TKString HCCameraBase::GetBackName() const
{
    TKString name;
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetBackName(name); });
    return name;
}

TKString HCCameraBase::GetBodyName() const
{
    TKString name;
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetBodyName(name); });
    return name;
}

// ---- camera data ---------------------------------------------------------------

TKStatus HCCameraBase::SetCameraDataPath(const TKPath& folder, QVProgressIF& progress)
{
    const TKStatus status = Forward(__PRETTY_FUNCTION__, __LINE__,
                                    [&](CCCameraIF& camera) { return camera.SetCameraDataPath(folder, progress); });
    if (status != 0 && HCDebugOn(eHCDebugAllways))
        DebugStream() << "virtual TKStatus HCCameraBase::SetCameraDataPath(const TKPath &, QVProgressIF &)"
                      << " zu Bug #7444: mCamera->SetCameraDataPath( iPath, iProgress ) returned: " << status << "\n";
    SetCameraDataValid(status == 0);
    return status;
}

TKStatus HCCameraBase::CopyCameraData(const TKPath& folder, QVProgressIF& progress)
{
    const TKStatus status = Forward(__PRETTY_FUNCTION__, __LINE__,
                                    [&](CCCameraIF& camera) { return camera.CopyCameraData(folder, progress); });
    SetCameraDataValid(status == 0);
    return status;
}

// ---- acquisition control and references ---------------------------------------

void HCCameraBase::PrepareAcquisition()
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.PrepareAcquisition(); });
    EnableStatus(eHCStatusAcquisitionPrepared);
}

void HCCameraBase::EnableAcquisition(size_t& bufferSize)
{
    (void)CameraUse(*this, __LINE__);
    if (!IsCameraDataValid())
        HCRaiseAssertion("IsCameraDataValid()", kSource, __LINE__);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.EnableAcquisition(&bufferSize); });
    mImageBufferSize = bufferSize;
    EnableStatus(eHCStatusAcquisitionEnabled);
}

void HCCameraBase::DisableAcquisition()
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.DisableAcquisition(); });
    mImageBufferSize = 0;
    DisableStatus(eHCStatusAcquisitionEnabled);
}

template <class Start> void HCCameraBase::StartExposure(const char* signature, int line, Start&& start)
{
    StartWithBit(eHCStatusAcquiring, signature, line, std::forward<Start>(start));
}

void HCCameraBase::StartAcquisition(const HCBufferIF* iBufferIF, HCAcquisitionCallbackIF& callback,
                                    UInt32 shotIndex)
{
    if (iBufferIF == nullptr)
        HCRaiseAssertion("iBufferIF", kSource, __LINE__);
    const CCBuffer buffer = bufferRecord(*iBufferIF);
    // The "mCamera" assertion comes before the bit is touched.
    (void)CameraUse(*this, __LINE__);
    StartExposure(__PRETTY_FUNCTION__, __LINE__,
                  [&](CCCameraIF& camera) { camera.StartAcquisition(buffer, &callback, shotIndex); });
}

void HCCameraBase::AbortAcquisition()
{
    try {
        Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { camera.AbortAcquisition(); });
    } catch (...) {
        DisableStatus(kXferBits);
        throw;
    }
    DisableStatus(kXferBits);
}

void HCCameraBase::GetBlackRef(const HCBufferIF* iBufferIF, double integrationTime)
{
    if (iBufferIF == nullptr)
        HCRaiseAssertion("iBufferIF", kSource, __LINE__);
    const CCBuffer buffer = bufferRecord(*iBufferIF);
    (void)CameraUse(*this, __LINE__);
    StartExposure(__PRETTY_FUNCTION__, __LINE__,
                  [&](CCCameraIF& camera) { camera.GetBlackRef(buffer, integrationTime); });
}

int HCCameraBase::IsBlackRefValid(const HCImageMetaData_v1& image, const HCImageMetaData_v1* first,
                                  const HCImageMetaData_v1* second) const
{
    const CCMetaData coreImage = HCConvert(image);
    CCMetaData coreFirst{};
    CCMetaData coreSecond{};
    if (first != nullptr)
        coreFirst = HCConvert(*first);
    if (second != nullptr)
        coreSecond = HCConvert(*second);
    // The two optional records change places on the way down.
    return ForwardPlain(__LINE__, [&](CCCameraIF& camera) {
        return camera.IsBlackRefValid(coreImage, second != nullptr ? &coreSecond : nullptr,
                                      first != nullptr ? &coreFirst : nullptr);
    });
}

void HCCameraBase::GetWhiteRefInfo(HCImageInfo_v1& info) const
{
    info = HCDefaultRecord(static_cast<const HCImageInfo_v1*>(nullptr));
    fetchRecord<CCImageInfo>(info, [&](CCImageInfo& record) {
        Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetWhiteRefInfo(&record); });
    });
}

void HCCameraBase::GetWhiteRef(const HCRawImage_v1& image)
{
    // The camera core fills the memory the record designates; its copy of the
    // record's metadata is dropped.
    CCRawImage record = HCConvert(image);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetWhiteRef(record); });
}

size_t HCCameraBase::GetBlemishDataSize() const
{
    return Forward(__PRETTY_FUNCTION__, __LINE__, [](CCCameraIF& camera) { return camera.GetBlemishDataSize(); });
}

void HCCameraBase::GetBlemishData(const HCBuffer& buffer) const
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetBlemishData(HCConvert(buffer)); });
}

void HCCameraBase::GetLinearizationData(UInt32 count, double* values) const
{
    Forward(__PRETTY_FUNCTION__, __LINE__,
            [&](CCCameraIF& camera) { camera.GetLinearizationData(count, values); });
}

// ---- white reference and scanner data -----------------------------------------------

void HCCameraBase::LoadWhiteRef(const HCRawImage_v1& image, const TKPath& file)
{
    // The back fills the memory the record designates; the metadata the
    // camera core reads into its copy are dropped.
    CCRawImage record = HCConvert(image);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.LoadWhiteRef(record, file); });
}

void HCCameraBase::SaveWhiteRef(const HCRawImage_v1& image, const TKPath& file)
{
    const CCRawImage record = HCConvert(image);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.SaveWhiteRef(record, file); });
}

void HCCameraBase::GetScannerData(TKType mode, HCScannerData_v1& data)
{
    CCScannerData record = HCConvert(data);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.GetScannerData(mode, &record); });
    data = HCConvert(record);
}

void HCCameraBase::SetScannerData(TKType mode, const HCScannerData_v1& data)
{
    const CCScannerData record = HCConvert(data);
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.SetScannerData(mode, &record); });
}

void HCCameraBase::SaveScannerData(TKType mode) const
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.SaveScannerData(mode); });
}

void HCCameraBase::ResetScannerData(TKType mode) const
{
    Forward(__PRETTY_FUNCTION__, __LINE__, [&](CCCameraIF& camera) { camera.ResetScannerData(mode); });
}

// ---- status bits ----------------------------------------------------------------

template <class Change> int HCCameraBase::ChangeStatus(Change&& change)
{
    // A partner told of the change may give up the camera's last other
    // reference: the camera then ends once the notify lock is let go, not
    // while this thread holds it (which would also order that lock before
    // every lock the camera's end takes).
    const HCRetainCountAutoRetain alive(*this);
    // Held across the hooks: changes are announced one at a time, in order. A
    // hook may change the status again on its own thread.
    std::lock_guard<std::recursive_mutex> announce(mNotifyLock);
    int before;
    int after;
    {
        std::lock_guard<std::mutex> lock(mStatusLock);
        before = mStatus;
        after = change(before);
        mStatus = after;
    }
    const int changed = before ^ after;
    if (changed & eHCStatusAcquisitionEnabled) {
        if (after & eHCStatusAcquisitionEnabled)
            OnAcquisitionEnable();
        else
            OnAcquisitionDisable();
    }
    if (changed & eHCStatusStorageTransfer) {
        if (after & eHCStatusStorageTransfer)
            OnStorageEnable();
        else
            OnStorageDisable();
    }
    if (changed & eHCStatusReady) {
        if (after & eHCStatusReady)
            OnReady();
        else
            OnBusy();
    }
    if (changed != 0)
        SetAltered();
    return before;
}

int HCCameraBase::SetStatus(int status)
{
    return ChangeStatus([status](int) { return status; });
}

int HCCameraBase::GetStatus() const
{
    std::lock_guard<std::mutex> lock(mStatusLock);
    return mStatus;
}

int HCCameraBase::EnableStatus(int bits)
{
    return ChangeStatus([bits](int old) { return old | bits; }) & bits;
}

int HCCameraBase::DisableStatus(int bits)
{
    return ChangeStatus([bits](int old) { return old & ~bits; }) & bits;
}

bool HCCameraBase::IsStatusEnabled(int bits) const
{
    return (GetStatus() & bits) != 0;
}

int HCCameraBase::SetCameraDataValid(int valid)
{
    const int before = valid != 0 ? EnableStatus(eHCStatusCameraDataValid) : DisableStatus(eHCStatusCameraDataValid);
    return before != 0 ? 1 : 0;
}

bool HCCameraBase::IsCameraDataValid() const
{
    return IsStatusEnabled(eHCStatusCameraDataValid);
}

void HCCameraBase::SetXferStatus(UInt32 status)
{
    switch (status) {
    case 1:
        EnableStatus(eHCStatusIntegrating);
        return;
    case 2:
        DisableStatus(eHCStatusIntegrating);
        return;
    case 3:
        DisableStatus(eHCStatusIntegrating);
        EnableStatus(eHCStatusImageTransfer);
        return;
    case 4:
        DisableStatus(eHCStatusIntegrating);
        DisableStatus(eHCStatusImageTransfer);
        return;
    default:
        if (status == 5 || status >= 65536)
            DisableStatus(kXferBits);
        return;
    }
}

// ---- capabilities -----------------------------------------------------------------

bool HCCameraBase::IsAcquisitionModeSupported(TKType mode)
{
    HCCameraIF& self = *this;
    const UInt32 count = self.GetNumAcquisitionModes();
    for (UInt32 i = 0; i < count; ++i) {
        TKString name;
        if (self.GetAcquisitionModeByIndex(i, name) == mode)
            return true;
    }
    return false;
}

bool HCCameraBase::IsLiveOverviewSupported()
{
    return IsAcquisitionModeSupported(FourCC("Live"));
}

bool HCCameraBase::IsLiveDetailSupported()
{
    return IsAcquisitionModeSupported(FourCC("Detl"));
}

bool HCCameraBase::IsOneShotSupported()
{
    return IsAcquisitionModeSupported(FourCC("1Sht"));
}

bool HCCameraBase::IsMultiShotSupported()
{
    for (const TKType mode : {FourCC("4Sht"), FourCC("4S_H"), FourCC("16St"), FourCC("36St")})
        if (IsAcquisitionModeSupported(mode))
            return true;
    return false;
}

bool HCCameraBase::IsStorageSupported()
{
    return static_cast<HCCameraIF&>(*this).StorageGetType() != 0;
}

// ---- captures on the queue's thread ---------------------------------------------

void HCCameraBase::Capture()
{
    mMessageQueue.Post(0);
}

void HCCameraBase::MessageCallback(unsigned long message, void* context)
{
    try {
        if (context != nullptr)
            static_cast<HCCameraBase*>(context)->DoMessageCallback(message);
    } catch (...) {
        if (HCDebugOn(eHCDebugAllways))
            DebugStream() << "caught unexpected/unhandled exception while handle camera-message " << message
                          << "!\n";
    }
}

void HCCameraBase::DoMessageCallback(unsigned long message)
{
    if (message == 0)
        DoCapture();
}

// ---- the camera core's reports ----------------------------------------------------

HCCameraCallbackIF* HCCameraBase::Callback(CCCameraIF* ipCamera) const
{
    if (ipCamera == nullptr)
        HCRaiseAssertion("ipCamera", kSource, __LINE__);
    return mCallback.load();
}

#define HC_BASE_PASS(Name, CoreParams, Params, Args)                                                                   \
    void HCCameraBase::Name(CCCameraIF* ipCamera, HC_UNPAREN CoreParams)                                               \
    {                                                                                                                  \
        if (HCCameraCallbackIF* const callback = Callback(ipCamera))                                                   \
            callback->Name(*this, HC_UNPAREN Args);                                                                    \
    }
#define HC_BASE_OWN(Name, CoreParams, Params)
HC_CAMERA_NOTIFICATIONS(HC_BASE_PASS, HC_BASE_OWN)
#undef HC_BASE_OWN
#undef HC_BASE_PASS

void HCCameraBase::DataChanged(CCCameraIF* ipCamera, QVPData* ipData)
{
    HCCameraCallbackIF* const callback = Callback(ipCamera);
    if (ipData == nullptr)
        HCRaiseAssertion("ipData", kSource, __LINE__);
    if (callback != nullptr)
        callback->DataChanged(*this, *ipData);
}

void HCCameraBase::BackStatusChanged(CCCameraIF* ipCamera, UInt32 status)
{
    HCCameraCallbackIF* const callback = Callback(ipCamera);
    if (status == 0)
        EnableStatus(eHCStatusReady);
    else if (status == 1 || status == 2)
        DisableStatus(eHCStatusReady);
    else if (callback != nullptr)
        callback->BackStatusChanged(*this, status);
}

void HCCameraBase::DestroyCamera(CCCameraIF* ipCamera)
{
    {
        // A camera that ResetCamera unbound on another thread still counts
        // as ours for this one call.
        std::lock_guard<std::mutex> lock(mCameraLock);
        if (ipCamera == nullptr || (mCamera != ipCamera && mUnbound != ipCamera))
            HCRaiseAssertion("ipCamera && mCamera == ipCamera", kSource, __LINE__);
        mEnding = std::this_thread::get_id();
    }
    mCallsLeft.notify_all();
    ResetCamera();
    {
        std::unique_lock<std::mutex> lock(mCameraLock);
        mCallsLeft.wait(lock, [&] { return !mUnbinding || mUnbound != ipCamera; });
        mUnbound = nullptr;
        mEnding = std::thread::id();
    }
    if (!ReleaseCreationReference() && HCDebugOn(eHCDebugAllways))
        DebugStream() << "WARNING: Double release from CC catched.\n";
}

bool HCCameraBase::ReleaseCreationReference()
{
    if (mCameraDestroyed.exchange(true))
        return false;
    Release();
    return true;
}

// The concrete camera handles the image, storage and buffer-size reports.
void HCCameraBase::StorageImageReady(UInt64, const CCRawImage&, UInt32 status, UInt32, UInt32)
{
    SetXferStatus(status);
}
void HCCameraBase::StorageBlackRefReady(UInt64, const CCRawImage&, UInt32 status, UInt32, UInt32)
{
    SetXferStatus(status);
}
void HCCameraBase::StorageNewImage(CCCameraIF*, UInt64) {}
void HCCameraBase::StorageImageChanged(CCCameraIF*, UInt64) {}
void HCCameraBase::StorageImageRemoved(CCCameraIF*, UInt64) {}
void HCCameraBase::ImageReady(const CCRawImage&, UInt32 status, UInt32, UInt32, HCAcquisitionCallbackIF*)
{
    SetXferStatus(status);
}
void HCCameraBase::BlackRefReady(const CCRawImage&, UInt32 status, UInt32, UInt32)
{
    SetXferStatus(status);
}
void HCCameraBase::ImageBufferSizeChanged(CCCameraIF* ipCamera, UInt32 size)
{
    if (ipCamera == nullptr)
        HCRaiseAssertion("ipCamera", kSource, __LINE__);
    mImageBufferSize = size;
}

void HCCameraBase::LinkChanged(HCLinkIF&) {}
