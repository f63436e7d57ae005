#include "HCStorage.h"

#include "HCFrameLoop.h"

#include "HCAlienMemory.h"
#include "HCCamera.h"
#include "HCCapture.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCCorrectionStatus.h"
#include "HCImage.h"
#include "HCMemoryMgrCallbackIF.h"
#include "HCTransientIF.h"
#include "HCWorkerIF.h"
#include "XErr.h"

#include <sstream>

HCStorageIF::~HCStorageIF() noexcept(false) = default;
HCStorageCallbackIF::~HCStorageCallbackIF() = default;

namespace {

constexpr HCVersion kContextVersion{0, 0, 1};
constexpr UInt32 kFormatDng = tk_fourcc("DNG ");
// The status word that hands a final image's buffer to the application core.
constexpr unsigned int kStatusHandedOver = 0x200;

template <class... Parts> void LogStorage(const Parts&... parts)
{
    if (!HCDebugOn(eHCDebugStorage))
        return;
    std::ostringstream line;
    (line << ... << parts);
    HCLogLine(eHCDebugStorage, line.str().c_str());
}

// The context record of a report about an image; without shader
// information for download reports.
HCImageContext_v1 ImageContextFrom(std::uint64_t context, const HCImage& image, const HCShaderInfo_v1* shader)
{
    HCImageContext_v1 record{};
    record.Version = kContextVersion;
    record.Context = context;
    record.ImageID = image.GetImageID();
    record.ImageType = HCCapture::Type2ImageType(image.GetType());
    record.RawImage = image.GetRawImage();
    if (shader != nullptr)
        record.ShaderInfo = *shader;
    record.BodyMetaData = image.GetBodyMetaData();
    return record;
}

} // namespace

HCStorage::HCStorage(HCCamera& camera)
    : HCDebug("HCStorage", "")
    , mCamera(camera)
{
    camera.Link(*this);
    Link(camera);
    Register(*this);
}

HCStorage::~HCStorage() noexcept(false)
{
    Unregister(*this);
    try {
        // The camera forgets this object and detaches it from its download
        // part.
        UnlinkAll();
    } catch (...) {
    }
    if (HCStorageCallbackIF* const callback = mCallback.exchange(nullptr))
        callback->StorageDestroyed();
    mIsBlemishEnabled = 0;
    mIsShadingEnabled = 0;
    mIsStitchEnabled = 0;
    mIsHotSpotEnabled = 0;
}

// ---- the interface -----------------------------------------------------------------------

HCStorageCallbackIF* HCStorage::SetCallback(HCStorageCallbackIF* callback)
{
    HCStorageCallbackIF* const previous = mCallback.exchange(callback);
    if (callback != nullptr && callback != previous)
        mCamera.StorageIterate();
    return previous;
}

void HCStorage::Open() { mCamera.StorageOpen(); }
void HCStorage::Close() { mCamera.StorageClose(); }
void HCStorage::Refresh() { mCamera.StorageIterate(); }
void HCStorage::StopCorrection() { mCamera.HCCorrection::StopCorrection(); }
void HCStorage::RestartCorrection() { mCamera.HCCorrection::RestartCorrection(); }

void HCStorage::GetImageInfo(unsigned long long imageID, HCImageInfo_v1& info) const
{
    mCamera.StorageGetImageInfo(imageID, info);
}

void HCStorage::GetImageMetaData(unsigned long long imageID, HCImageMetaData_v1& meta)
{
    mCamera.StorageGetImageMetaData(imageID, meta);
}

void HCStorage::GetBodyMetaData(unsigned long long imageID, HCBodyMetaData_v1& meta)
{
    mCamera.HCCameraBase::StorageGetBodyMetaData(imageID, meta);
}

void HCStorage::GetImageDisplayName(unsigned long long imageID, TKString& name)
{
    mCamera.StorageGetImageDisplayName(imageID, name);
}

void HCStorage::StartTransfer(unsigned long long imageID) { mCamera.StorageEnqueue(imageID, HCDownload::kJobDownload); }
void HCStorage::AbortTransfer(unsigned long long imageID) { mCamera.StorageAbortTransfer(imageID); }
void HCStorage::Halt() { mCamera.StorageHaltTransfers(); }
void HCStorage::Continue() { mCamera.StorageContinueTransfers(); }
void HCStorage::Delete(unsigned long long imageID) { mCamera.StorageEnqueue(imageID, HCDownload::kJobDelete); }

void HCStorage::GetThumbnailInfo(unsigned long long imageID, HCImageInfo_v1& info) const
{
    HCThumbnail::GetThumbnailInfo(mCamera, imageID, info);
}

void HCStorage::GetThumbnailData(unsigned long long imageID, unsigned int planeSize, void* plane0, void* plane1,
                                 void* plane2)
{
    mThumbnails.GetThumbnailData(mCamera, imageID, planeSize, plane0, plane1, plane2);
}

void HCStorage::GetBackMetaData(HCBackMetaData_v1& meta) { mCamera.GetBackMetaData(meta); }

void HCStorage::EnableTransfer() { mCamera.StorageEnableTransfer(); }
void HCStorage::DisableTransfer() { mCamera.StorageDisableTransfer(); }
void HCStorage::AbortCorrection() { mCamera.HCCorrection::AbortCorrection(true); }

bool HCStorage::IsKarstBack(unsigned int backType)
{
    return backType == tk_fourcc("KR22") || backType == tk_fourcc("KR54") || backType == tk_fourcc("KR75");
}

// ---- notifications --------------------------------------------------------------------------

void HCStorage::NewImage(std::uint64_t imageID)
{
    if (HCStorageCallbackIF* const callback = mCallback.load())
        callback->NewImage(imageID);
}

void HCStorage::ImageChanged(std::uint64_t imageID)
{
    if (HCStorageCallbackIF* const callback = mCallback.load())
        callback->ImageChanged(imageID);
}

void HCStorage::ImageRemoved(std::uint64_t imageID)
{
    if (HCStorageCallbackIF* const callback = mCallback.load())
        callback->ImageRemoved(imageID);
}

// ---- black references in memory --------------------------------------------------------------

HCImage* HCStorage::FindBlackRef(int type, std::uint64_t blackRefID)
{
    const std::uint32_t count = type == HCImage::kTypeBlackRef ? mImageList.BlackRefCount()
                                                                : mImageList.BlackRef0Count();
    for (std::uint32_t i = 0; i < count; ++i) {
        HCImage* image = nullptr;
        try {
            image = mImageList.GetElementByIndex(i, type);
        } catch (const XAssertion&) {
            // One went meanwhile: the list is shorter now.
            return nullptr;
        }
        if (image->GetImageID() == blackRefID)
            return image;
        image->Release();
    }
    return nullptr;
}

HCImage* HCStorage::GetValidBlackRef(std::uint64_t context, std::uint64_t blackRefID)
{
    if (HCImage* const found = FindBlackRef(HCImage::kTypeBlackRef, blackRefID)) {
        LogStorage(__FILE__, "(", __LINE__, "): ", __func__, ": found ctx=", context, ", br-id=", blackRefID,
                   " in existing long blackrefs");
        return found;
    }
    if (HCImage* const found = FindBlackRef(HCImage::kTypeBlackRef0, blackRefID)) {
        LogStorage(__FILE__, "(", __LINE__, "): ", __func__, ": found ctx=", context, ", br-id=", blackRefID,
                   " in existing short blackrefs");
        return found;
    }
    return nullptr;
}

int HCStorage::GetValidBlackRef(std::uint64_t, std::uint64_t shortID, std::uint64_t longID, HCImage*& shortRef,
                                HCImage*& longRef)
{
    longRef = FindBlackRef(HCImage::kTypeBlackRef, longID);
    shortRef = FindBlackRef(HCImage::kTypeBlackRef0, shortID);
    return (longRef != nullptr ? eCCValidBlackRef_Long : 0) | (shortRef != nullptr ? eCCValidBlackRef_Short : 0);
}

// ---- download reports and corrections ---------------------------------------------------------

void HCStorage::ReportLocked(const HCImageContext_v1& context, HCImage& image, unsigned int status,
                             unsigned int current, unsigned int total)
{
    // The buffer cannot be purged while the application core reads it.
    const HCTransientAutoLock locked(image.GetMemory());
    if (HCStorageCallbackIF* const callback = mCallback.load())
        callback->ImageReady(context, status, current, total);
}

void HCStorage::ImageReady(std::uint64_t context, HCImage* image, unsigned int status, unsigned int current,
                           unsigned int total)
{
    const bool transferError = status == 0x10002 || status == 0x10012 || status == 0x10022 || status == 0x10021;
    if (transferError || image == nullptr) {
        // Only the ids: there is no image to describe.
        if (HCStorageCallbackIF* const callback = mCallback.load()) {
            HCImageContext_v1 record{};
            record.Version = kContextVersion;
            record.Context = context;
            record.ImageID = context;
            callback->ImageReady(record, status, 100, 100);
        }
        return;
    }
    ReportLocked(ImageContextFrom(context, *image, nullptr), *image, status, current, total);
    if (status == 0x05 || status == 0x15)
        StartBlackRefCorrection(*image, context);
    else if (status == 0xFF)
        StartImageCorrection(*image, context);
}

void HCStorage::StartJob(HCCorrectionData* data, const TKList<unsigned int>& subActions, int priority)
{
    HCCorrectionJob* job = nullptr;
    try {
        job = new HCCorrectionJob(data, subActions, *this, static_cast<HCCorrectionJob::JobPriority>(priority));
    } catch (...) {
        data->Release();
        throw;
    }
    // The job holds the data from here on.
    data->Release();
    // The job's end report gives this reference back.
    Retain();
    try {
        mCamera.StartCorrection(*job);
    } catch (...) {
        Release();
        throw;
    }
}

TKList<unsigned int> HCStorage::BlackRefSubActions(bool blemish)
{
    TKList<unsigned int> subActions;
    subActions.Append(eHCWorkerCompression);
    if (blemish)
        subActions.Append(eHCWorkerBlemish);
    return subActions;
}

TKList<unsigned int> HCStorage::ImageSubActions(const Corrections& on, unsigned int backType,
                                                const HCRawImage_v1& raw)
{
    TKList<unsigned int> subActions;
    subActions.Append(eHCWorkerCompression);
    // A stored file is corrected by the back already.
    if (raw.Info.ImageFormat == kFormatDng)
        return subActions;
    // A time that does not compare (NaN) counts as short.
    const bool hotSpots = IsKarstBack(backType) && on.hotSpot && raw.MetaData.IntegrationTime >= 1.0;
    if (on.blemish)
        subActions.Append(eHCWorkerBlemish);
    if (hotSpots)
        subActions.Append(eHCWorkerHotSpotMark);
    if (on.shading)
        subActions.Append(eHCWorkerShading);
    if (hotSpots)
        subActions.Append(eHCWorkerHotSpotCorrect);
    if (on.blemish)
        subActions.Append(eHCWorkerBlemish);
    if (on.stitch)
        subActions.Append(eHCWorkerStitch);
    return subActions;
}

void HCStorage::StartBlackRefCorrection(HCImage& image, std::uint64_t context)
{
    auto* const data = new HCCorrectionData;
    data->SetImage(&image);
    data->SetContext(context);
    data->SetMemoryType(HCMemoryMgr::eInternalMemory);
    StartJob(data, BlackRefSubActions(mIsBlemishEnabled != 0), HCCorrectionJob::kPriorityBlackRef);
}

void HCStorage::StartImageCorrection(HCImage& image, std::uint64_t context)
{
    auto* const data = new HCCorrectionData;
    data->SetImage(&image);
    const unsigned int entries = mCamera.GetBlackShadingDataCount();
    for (unsigned int i = 0; i < entries; ++i)
        data->AddBlackShadingData(mCamera.GetBlackShadingData(i));
    data->SetContext(context);
    data->SetMemory(HCCorrectionData::eDestination, nullptr);
    data->SetMemoryType(HCMemoryMgr::eAlienMemory);

    const HCRawImage_v1& raw = image.GetRawImage();
    unsigned int backType = 0;
    if (raw.Info.ImageFormat == kFormatDng) {
        _HCShaderInfo_ shader = data->GetShaderInfo();
        shader.BlackOffset = raw.MetaData.BlackOffset;
        data->SetShaderInfo(shader);
    } else {
        HCBackMetaData_v1 back{};
        GetBackMetaData(back);
        backType = back.Model;
    }
    const Corrections on{mIsBlemishEnabled != 0, mIsShadingEnabled != 0, mIsStitchEnabled != 0,
                         mIsHotSpotEnabled != 0};
    StartJob(data, ImageSubActions(on, backType, raw), HCCorrectionJob::kPriorityImage);
}

bool HCStorage::CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data,
                                unsigned int status, unsigned int current, unsigned int total)
{
    const HCShaderInfo_v1& shader = data.GetShaderInfo();
    ReportLocked(ImageContextFrom(context, image, &shader), image, status, current, total);
    const bool ended = status == eHCCorrectionBlackRef0Done || status == eHCCorrectionBlackRefDone
                       || status == eHCCorrectionFinal || status == eHCCorrectionAborted || status >= 0x10000;
    if (status == eHCCorrectionFinal)
        HandOver(context, image, shader);
    if (ended)
        JobEnded(image);
    return false;
}

void HCStorage::HandOver(std::uint64_t context, HCImage& image, const HCShaderInfo_v1& shader)
{
    image.RangeCheck();
    // Taken over before the report, so that the buffer never has two owners.
    HCStealLentBuffer<HCMemoryMgrCallbackIF>(image.GetMemory());
    ReportLocked(ImageContextFrom(context, image, &shader), image, kStatusHandedOver, kStatusHandedOver,
                 kStatusHandedOver);
}

void HCStorage::JobEnded(HCImage& image)
{
    // An image that is final, aborted or failed lets the next download go.
    if (image.GetType() == HCImage::kTypeImage)
        mCamera.HCDownload::StorageStartNextTransfer();
    Release();
}

// ---- console --------------------------------------------------------------------------------------

const TKList<HCDebug::Command<HCStorage>>& HCStorage::sCommands()
{
    static const TKList<Command<HCStorage>>* const sTable = [] {
        auto* table = new TKList<Command<HCStorage>>;
        table->Append({"Shading", "Shading [0|1|on|off] - enable/disables shading correction", &HCStorage::Shading});
        table->Append({"Blemish", "Blemish [0|1|on|off] - enable/disables blemish correction", &HCStorage::Blemish});
        table->Append({"Stitch", "Stitch [0|1|on|off] - enable/disables stitch correction", &HCStorage::Stitch});
        table->Append({"HotSpot", "HotSpot [0|1|on|off] - enable/disables hotspot/blinker correction",
                       &HCStorage::HotSpot});
        return table;
    }();
    return *sTable;
}

void HCStorage::Switch(const char* name, std::atomic<int>& flag, const TKList<TKString>& params)
{
    if (params.Count() == 0)
        return;
    int value = flag;
    if (!HCReadSwitch(params, value)) {
        Help(params, 0);
        return;
    }
    flag = value;
    const std::string line = std::string("HCStorage: ") + name + " is " + HCOnOff(value);
    HCLogLine(eHCDebugInfo, line.c_str());
}

void HCStorage::Shading(const TKList<TKString>& params, int) { Switch("Shading", mIsShadingEnabled, params); }
void HCStorage::Blemish(const TKList<TKString>& params, int) { Switch("Blemish", mIsBlemishEnabled, params); }
void HCStorage::Stitch(const TKList<TKString>& params, int) { Switch("Stitch", mIsStitchEnabled, params); }
void HCStorage::HotSpot(const TKList<TKString>& params, int) { Switch("HotSpot", mIsHotSpotEnabled, params); }

void HCStorage::Help(const TKList<TKString>& params, int level)
{
    if (HCDebugOn(eHCDebugInfo)) {
        PrintLine(level, "HCStorage:");
        for (std::uint64_t i = 0; i < sCommands().Count(); ++i)
            PrintLine(level + 1, TKString("HC ") + GetClass() + "|" + GetName() + "|* " + sCommands().Get(i)->mHelp);
    }
    HCDebug::Help(params, level + 1);
}

void HCStorage::Print(const TKList<TKString>& params, int level)
{
    std::ostringstream head;
    head << "HCStorage@" << static_cast<const void*>(this) << "/" << static_cast<const void*>(static_cast<HCDebug*>(this))
         << "={";
    PrintLine(level, head.str().c_str());
    HCLink::Print(params, level + 1);
    std::ostringstream members;
    members << "mCamera=" << static_cast<const void*>(&mCamera) << " mCallback=" << static_cast<const void*>(mCallback.load())
            << " mIsBlemishEnabled=" << mIsBlemishEnabled << " mIsShadingEnabled=" << mIsShadingEnabled
            << " mIsStitchEnabled=" << mIsStitchEnabled << " mIsHotSpotEnabled=" << mIsHotSpotEnabled;
    PrintLine(level + 1, members.str().c_str());
    PrintLine(level, "}");
}

int HCStorage::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}
