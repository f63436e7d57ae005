#include "HCCapture.h"

#include "HCFrameLoop.h"

#include "HCAlienMemory.h"
#include "HCCamera.h"
#include "HCCorrectionData.h"
#include "HCCorrectionJob.h"
#include "HCCorrectionStatus.h"
#include "HCImage.h"
#include "HCMemoryMgr.h"
#include "HCMemoryMgrCallbackIF.h"
#include "HCMesh.h"
#include "HCRetainCountIF.h"
#include "HCShading.h"
#include "HCTransientIF.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <algorithm>
#include <sstream>
#include <utility>

HCCaptureIF::~HCCaptureIF() noexcept(false) = default;
HCCaptureCallbackIF::~HCCaptureCallbackIF() noexcept(false) = default;

namespace {

constexpr UInt32 FourCC(const char (&code)[5])
{
    return tk_fourcc(code);
}

// The frame reports that start a black reference's correction: a short one
// complete (0x05) and a long one complete (0x15).
constexpr unsigned int kShortBlackRefComplete = 0x05;
constexpr unsigned int kLongBlackRefComplete = 0x15;
constexpr unsigned int kCaptureComplete = 255;
constexpr unsigned int kHandedOver = 512;
constexpr unsigned int kFirstError = 65536;
// The bits of the back's verdict on a pair of black references.
constexpr int kValidLong = 1;
constexpr int kValidShort = 2;
// A long black reference's reports carry these type bits.
constexpr unsigned int kLongBlackRefBits = 0x10;

void Log(const std::string& text)
{
    if (HCDebugOn(eHCDebugAllways))
        DebugStream() << text.c_str() << "\n";
}

bool IsLastShot(const HCImageMetaData_v1& meta)
{
    return meta.NumShots < 2 || meta.NumShots == meta.MultiShotIndex + 1;
}

} // namespace

HCCapture* HCCapture::Create(HCCamera& camera)
{
    return new HCCapture(camera);
}

HCCapture::HCCapture(HCCamera& camera)
    : HCDebug("HCCapture", "")
    , HCCameraState(camera)
    , mCamera(camera)
{
    mUserShading.mImageContext = HCDefaultRecord(static_cast<const HCImageContext_v1*>(nullptr));
    // The hooks of the bits already set fire now (OnConnect among them).
    CameraChanged(camera);
    Register(*this);
}

HCCapture::~HCCapture() noexcept(false)
{
    Unregister(*this);
    // A user shading that is still waiting for its black reference ends here.
    EndUserShading(0);
    if (HCCaptureCallbackIF* const callback = mCallback.exchange(nullptr))
        callback->CaptureDestroyed();
    mAcquisitionMode = 0;
    mIsEnabled = 0;
    mState = 0;
    mSwitches = Switches{0, 0, 0, 0, 0};
    std::vector<CorrectionDataItem> left;
    {
        const std::lock_guard<std::mutex> hold(mCorrectionDataLock);
        left.swap(mCorrectionDatas);
    }
    for (const CorrectionDataItem& item : left)
        item.data->Release();
}

// ---- back families and modes --------------------------------------------------

bool HCCapture::IsAcquisitionModeSupported(UInt32 mode)
{
    for (const UInt32 supported : {FourCC("1Sht"), FourCC("1SDb"), FourCC("1SDm"), FourCC("1S_M"), FourCC("1S_S"),
                                   FourCC("4Sht"), FourCC("4S_H"), FourCC("16St"), FourCC("36St")})
        if (mode == supported)
            return true;
    return false;
}

bool HCCapture::IsKarstBack(UInt32 t)
{
    return t == FourCC("KR22") || t == FourCC("KR54") || t == FourCC("KR75");
}

bool HCCapture::IsLodenBack(UInt32 t)
{
    return t == FourCC("L75H") || t == FourCC("L86H") || t == FourCC("KELD");
}

bool HCCapture::IsMarloBack(UInt32 t)
{
    return t == FourCC("MR65") || t == FourCC("MRPL");
}

bool HCCapture::IsVozodBack(UInt32 t)
{
    return t == FourCC("LeS2") || t == FourCC("LeS6") || t == FourCC("LeS7") || t == FourCC("Le34");
}

bool HCCapture::IsVozodBack() const
{
    return IsVozodBack(BackType());
}

UInt32 HCCapture::BackType() const
{
    return mBackType.load();
}

UInt32 HCCapture::Type2ImageType(int type)
{
    switch (type) {
    case HCImage::kTypeImage:
        return FourCC("Imag");
    case HCImage::kTypeBlackRef:
        return FourCC("BRef");
    case HCImage::kTypeBlackRef0:
        return FourCC("BOff");
    default:
        return 0;
    }
}

HCCapture::ImagePlan HCCapture::PlanImageCorrection(UInt32 backType, Switches& switches, bool hasUserShading,
                                                    const HCRawImage_v1& image)
{
    ImagePlan plan;
    const bool vozod = IsVozodBack(backType);
    if (vozod) {
        switches.blemish = 0;
        switches.stitch = 0;
        switches.hotSpot = 0;
        switches.roi = 0;
        plan.zeroBlackOffsets = hasUserShading;
    }
    const bool karstOrLoden = IsKarstBack(backType) || IsLodenBack(backType);
    const bool hotSpots = karstOrLoden && switches.hotSpot != 0 && image.MetaData.IntegrationTime >= 1.0;
    const bool stitch = (karstOrLoden || IsMarloBack(backType)) && switches.stitch != 0;
    std::vector<unsigned int>& s = plan.subActions;
    s.push_back(FourCC("Comp"));
    if (switches.blemish)
        s.push_back(FourCC("Blem"));
    if (hotSpots)
        s.push_back(FourCC("HSMk"));
    if (switches.shading && !(vozod && !hasUserShading))
        s.push_back(FourCC("Shad"));
    if (hotSpots)
        s.push_back(FourCC("HSpt"));
    if (switches.blemish)
        s.push_back(FourCC("Blem"));
    if (stitch)
        s.push_back(FourCC("Stch"));
    if (switches.roi)
        s.push_back(FourCC("ROI "));
    const UInt32 mode = image.Info.AcquisitionMode;
    const HCImageMetaData_v1& meta = image.MetaData;
    if (meta.NumShots >= 2) {
        s.push_back(FourCC("Mesh"));
        plan.multishot = true;
        if (mode == FourCC("4S_H") && meta.MultiShotIndex == meta.NumShots - 1) {
            s.push_back(FourCC("Zoom"));
            plan.zoomNumerator = 2;
            plan.zoomDenominator = 1;
        }
    } else if (mode == FourCC("1SDb")) {
        s.push_back(FourCC("DeBy"));
    } else if (mode == FourCC("1S_M") || mode == FourCC("1S_S")) {
        s.push_back(FourCC("DeBy"));
        s.push_back(FourCC("Zoom"));
        plan.zoomNumerator = mode == FourCC("1S_M") ? 2 : 1;
        plan.zoomDenominator = mode == FourCC("1S_M") ? 3 : 2;
    }
    return plan;
}

// ---- acquisition control ------------------------------------------------------

HCCaptureCallbackIF* HCCapture::GetCallback()
{
    return mCallback.load();
}

HCCaptureCallbackIF* HCCapture::SetCallback(HCCaptureCallbackIF* callback)
{
    return mCallback.exchange(callback);
}

void HCCapture::EnableAcquisition()
{
    if (mAcquisitionMode.load() == 0)
        mAcquisitionMode = mCamera.GetAcquisitionMode();
    mCamera.SetAcquisitionMode(mAcquisitionMode.load());
    mCamera.HCAcquisition::EnableAcquisition();
    mState = 1;
    mIsEnabled = 1;
    StartAcquisition();
}

void HCCapture::StartAcquisition()
{
    mCamera.HCAcquisition::StartAcquisition();
    mState = 2;
}

void HCCapture::DisableAcquisition()
{
    mCamera.CaptureAbortAcquisition();
    mState = 4;
    mCamera.HCAcquisition::DisableAcquisition();
    mState = 0;
    mIsEnabled = 0;
    // No black reference comes for a user shading once acquisition is off.
    EndUserShading(0);
}

void HCCapture::Capture()
{
    mCamera.HCAcquisition::Capture();
    mState = 3;
}

void HCCapture::AbortAcquisition()
{
    mCamera.CaptureAbortAcquisition();
    mState = 4;
    StartAcquisition();
}

void HCCapture::StopAcquisition()
{
    mCamera.StopAcquisition();
}

void HCCapture::RestartAcquisition()
{
    mCamera.RestartAcquisition();
}

void HCCapture::StopCorrection()
{
    mCamera.StopCorrection();
}

void HCCapture::RestartCorrection()
{
    mCamera.RestartCorrection();
}

bool HCCapture::AbortCorrection(const HCImageContext_v1& context)
{
    return mCamera.AbortCorrection(context);
}

bool HCCapture::AbortCorrection(bool wait)
{
    return mCamera.AbortCorrection(wait);
}

int HCCapture::EnableShading()
{
    return SetShadingEnabled(1);
}

int HCCapture::DisableShading()
{
    return SetShadingEnabled(0);
}

int HCCapture::SetShadingEnabled(int enabled)
{
    return std::exchange(mSwitches.shading, enabled);
}

int HCCapture::IsShadingEnabled() const
{
    return mSwitches.shading;
}

// ---- acquisition modes --------------------------------------------------------

void HCCapture::OnConnect()
{
    std::vector<AcqMode> modes;
    const UInt32 count = mCamera.GetNumAcquisitionModes();
    for (UInt32 i = 0; i < count; ++i) {
        TKString name;
        const UInt32 mode = mCamera.GetAcquisitionModeByIndex(i, name);
        if (IsAcquisitionModeSupported(mode))
            modes.push_back(AcqMode{i, mode});
    }
    HCBackMetaData_v1 back = HCDefaultRecord(static_cast<const HCBackMetaData_v1*>(nullptr));
    mCamera.GetBackMetaData(back);
    const std::lock_guard<std::mutex> hold(mModesLock);
    mAcquisitionModes.swap(modes);
    mBackType = back.Model;
}

void HCCapture::OnDisconnect()
{
    // The back is gone: the black reference of a user shading never comes.
    EndUserShading(0);
}

UInt32 HCCapture::GetAcquisitionMode() const
{
    return mAcquisitionMode.load();
}

void HCCapture::SetAcquisitionMode(UInt32 mode)
{
    if (!IsAcquisitionModeSupported(mode))
        HCRaiseAssertion("IsAcquisitionModeSupported( iValue )", __FILE__, __LINE__);
    if (mode == mAcquisitionMode.load())
        return;
    if (mIsEnabled.load() != 0) {
        mCamera.CaptureAbortAcquisition();
        mState = 4;
        mCamera.SetAcquisitionMode(mode);
        StartAcquisition();
    }
    mAcquisitionMode = mode;
}

void HCCapture::GetImageInfoForAcquisitionMode(UInt32 mode, HCImageInfo_v1& info) const
{
    if (!IsAcquisitionModeSupported(mode))
        HCRaiseAssertion("IsAcquisitionModeSupported( iAcquisitionMode )", __FILE__, __LINE__);
    mCamera.GetImageInfoForAcquisitionMode(mode, info);
}

UInt32 HCCapture::GetNumAcquisitionModes() const
{
    const std::lock_guard<std::mutex> hold(mModesLock);
    return static_cast<UInt32>(mAcquisitionModes.size());
}

UInt32 HCCapture::GetAcquisitionModeByIndex(UInt32 index, TKString& name) const
{
    UInt32 cameraIndex = 0;
    {
        const std::lock_guard<std::mutex> hold(mModesLock);
        if (index >= mAcquisitionModes.size())
            HCRaiseAssertion("iIndex < mAcquisitionModes.Count()", __FILE__, __LINE__);
        cameraIndex = mAcquisitionModes[index].index;
    }
    return mCamera.GetAcquisitionModeByIndex(cameraIndex, name);
}

// ---- reports ------------------------------------------------------------------

void HCCapture::ImageContextFrom(HCImageContext_v1& record, std::uint64_t context, const HCImage& image,
                                 const HCCorrectionData* data)
{
    record = HCDefaultRecord(static_cast<const HCImageContext_v1*>(nullptr));
    record.Version = HCVersion{0, 0, 1}; // 1.0.0
    record.Context = context;
    record.ImageID = image.GetImageID();
    record.ImageType = Type2ImageType(image.GetType());
    record.RawImage = image.GetRawImage();
    record.ShaderInfo = data != nullptr ? static_cast<const HCShaderInfo_v1&>(data->GetShaderInfo())
                                        : HCDefaultRecord(static_cast<const HCShaderInfo_v1*>(nullptr));
    record.BodyMetaData = image.GetBodyMetaData();
}

void HCCapture::Report(const HCImageContext_v1& record, HCImage&, unsigned int status, unsigned int progress,
                       unsigned int total)
{
    if (HCCaptureCallbackIF* const callback = mCallback.load())
        callback->ImageReady(record, status, progress, total);
}

void HCCapture::ImageReady(std::uint64_t context, HCImage& image, unsigned int status, unsigned int progress,
                           unsigned int total)
{
    {
        HCImageContext_v1 record;
        ImageContextFrom(record, context, image, nullptr);
        const HCTransientAutoLock locked(image.GetMemory());
        Report(record, image, status, progress, total);
    }
    if (status == kShortBlackRefComplete || status == kLongBlackRefComplete) {
        StartBlackRefCorrection(image, context);
    } else if (status == kCaptureComplete) {
        bool userShading = false;
        {
            const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
            userShading = mIsUserShading != 0;
        }
        if (!userShading && mCamera.IsMultiShotValid())
            StartImageCorrection(image, context);
    } else if (status >= kFirstError && (status & 0xF0) != 0x20) {
        // A black reference failed for good: a user shading waiting for it ends.
        EndUserShading(0);
    }
}

int HCCapture::GetValidBlackRef(const HCImage& image, HCImage*& shortRef, HCImage*& longRef)
{
    // The living references of the list, retained; an image that goes
    // meanwhile is simply not among them.
    const auto collect = [this](int type) {
        std::vector<HCImage*> found;
        const std::uint32_t count =
            type == HCImage::kTypeBlackRef ? mImageList.BlackRefCount() : mImageList.BlackRef0Count();
        for (unsigned int i = 0; i < count; ++i) {
            try {
                found.push_back(mImageList.GetElementByIndex(i, type));
            } catch (...) {
                break;
            }
        }
        return found;
    };
    std::vector<HCImage*> longs = collect(HCImage::kTypeBlackRef);
    std::vector<HCImage*> shorts = collect(HCImage::kTypeBlackRef0);
    const auto releaseAll = [&] {
        for (HCImage* candidate : longs)
            candidate->Release();
        for (HCImage* candidate : shorts)
            candidate->Release();
    };
    const HCImageMetaData_v1& meta = image.GetRawImage().MetaData;
    std::vector<HCImage*> longCandidates = longs.empty() ? std::vector<HCImage*>{nullptr} : longs;
    std::vector<HCImage*> shortCandidates = shorts.empty() ? std::vector<HCImage*>{nullptr} : shorts;
    int result = 0;
    int best = -1;
    try {
        for (HCImage* longCandidate : longCandidates) {
            for (HCImage* shortCandidate : shortCandidates) {
                const int verdict = mCamera.IsBlackRefValid(
                    meta, shortCandidate != nullptr ? &shortCandidate->GetRawImage().MetaData : nullptr,
                    longCandidate != nullptr ? &longCandidate->GetRawImage().MetaData : nullptr);
                const int rank = 2 * ((verdict & kValidLong) ? 1 : 0) + ((verdict & kValidShort) ? 1 : 0);
                if (rank <= best)
                    continue;
                best = rank;
                if (verdict & kValidLong) {
                    if (longCandidate != nullptr)
                        longCandidate->Retain();
                    if (longRef != nullptr)
                        longRef->Release();
                    longRef = longCandidate;
                }
                if (verdict & kValidShort) {
                    if (shortCandidate != nullptr)
                        shortCandidate->Retain();
                    if (shortRef != nullptr)
                        shortRef->Release();
                    shortRef = shortCandidate;
                }
                result = verdict & (kValidLong | kValidShort);
            }
        }
    } catch (...) {
        releaseAll();
        throw;
    }
    releaseAll();
    std::ostringstream line;
    line << "if( eCCValidBlackRef_Long & v ) v=" << result;
    Log(line.str());
    return result;
}

// ---- corrections --------------------------------------------------------------

void HCCapture::StartBlackRefCorrection(HCImage& image, std::uint64_t context)
{
    auto* const data = new HCCorrectionData();
    data->SetImage(&image);
    data->SetContext(context);
    data->SetMemoryType(HCMemoryMgr::eInternalMemory);
    TKList<unsigned int> subActions;
    subActions.Append(FourCC("Comp"));
    if (mSwitches.blemish)
        subActions.Append(FourCC("Blem"));
    auto* const job = new HCCorrectionJob(data, subActions, *this, HCCorrectionJob::kPriorityBlackRef);
    data->Release();
    Retain();
    mCamera.StartCorrection(*job);
}

void HCCapture::PrepareImageData(HCCorrectionData& data, HCImage& image, const ImagePlan& plan)
{
    data.SetImage(&image);
    data.ResetBlackShadingData();
    for (const int type : {HCImage::kTypeBlackRef0, HCImage::kTypeBlackRef}) {
        if (HCImage* const reference = mCamera.GetAcquisitionImage(type)) {
            data.AddBlackRefImage(*reference);
            reference->Release();
        }
    }
    if (plan.zeroBlackOffsets) {
        data.AddBlackOffsetValue(0);
        data.AddBlackOffsetValue(0);
    }
    const HCImageMetaData_v1& meta = image.GetRawImage().MetaData;
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    if (meta.NumShots >= 2 && meta.MultiShotIndex == 0) {
        HCMemoryIF* const target =
            manager.Get(mCamera.GetMesh().GetTargetSize(&data), HCMemoryMgr::eAlienMemory, 0, 0, nullptr);
        data.SetMemory(HCCorrectionData::eMultishotBuffer, target);
        target->Unlock();
        target->Release();
        HCMemoryIF* const mesh = manager.Get(0, HCMemoryMgr::eInternalMemory, 4, 0, nullptr);
        data.SetMemory(HCCorrectionData::eMeshBuffer, mesh);
        mesh->Unlock();
        mesh->Release();
    } else if (meta.NumShots < 2 && data.GetMemory(HCCorrectionData::eMultishotBuffer) != nullptr) {
        data.SetMemory(HCCorrectionData::eMultishotBuffer, nullptr);
    }
}

void HCCapture::StartImageCorrection(HCImage& image, std::uint64_t context)
{
    const bool hasUserShading = GetUserShading().HasPath();
    const ImagePlan plan = PlanImageCorrection(BackType(), mSwitches, hasUserShading, image.GetRawImage());
    HCCorrectionData& data = GetCorrectionData(context);
    try {
        PrepareImageData(data, image, plan);
    } catch (...) {
        // No job starts: the acquisition part drops the capture, and the
        // context's data (with the exposure and a series' buffers) goes too
        // instead of holding a capture buffer for ever.
        DeleteCorrectionData(context);
        throw;
    }
    data.SetContext(context);
    data.SetMemory(HCCorrectionData::eDestination, nullptr);
    data.SetMemoryType(HCMemoryMgr::eAlienMemory);
    data.mIsMultishot = plan.multishot;
    data.mZoomNumerator = plan.zoomNumerator;
    data.mZoomDenominator = plan.zoomDenominator;
    TKList<unsigned int> subActions;
    for (const unsigned int type : plan.subActions)
        subActions.Append(type);
    auto* const job = new HCCorrectionJob(&data, subActions, *this, HCCorrectionJob::kPriorityImage);
    Retain();
    if (!plan.multishot) {
        mCamera.StartCorrection(*job);
        mState = 5;
        return;
    }
    // The shot's job may end, and drop the data, before this thread wakes
    // from the wait: the wait holds a reference of its own.
    const HCRetainCountAutoRetain held(data);
    const ShotInCorrection shot(*this, context);
    mCamera.StartCorrection(*job);
    mState = 5;
    Log("wait for mesh done");
    data.Wait4MultishotDone();
    // The mesh is done before the job has sent its end reports, which
    // still read and clear the data the next shot fills: the next shot
    // waits for them.
    shot.WaitForEnd();
}

HCCapture::ShotInCorrection::ShotInCorrection(HCCapture& capture, std::uint64_t context)
    : mCapture(capture)
    , mContext(context)
{
    const std::lock_guard<std::mutex> hold(mCapture.mShotLock);
    mCapture.mShotsInCorrection.push_back(context);
}

HCCapture::ShotInCorrection::~ShotInCorrection()
{
    mCapture.EndShot(mContext);
}

void HCCapture::ShotInCorrection::WaitForEnd() const
{
    std::unique_lock<std::mutex> hold(mCapture.mShotLock);
    mCapture.mShotEnded.wait(hold, [this] {
        const std::vector<std::uint64_t>& running = mCapture.mShotsInCorrection;
        return std::find(running.begin(), running.end(), mContext) == running.end();
    });
}

void HCCapture::EndShot(std::uint64_t context)
{
    {
        const std::lock_guard<std::mutex> hold(mShotLock);
        const auto found = std::find(mShotsInCorrection.begin(), mShotsInCorrection.end(), context);
        if (found == mShotsInCorrection.end())
            return;
        mShotsInCorrection.erase(found);
    }
    mShotEnded.notify_all();
}

bool HCCapture::CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data,
                                unsigned int status, unsigned int progress, unsigned int total)
{
    try {
        HandleCorrectionReport(context, image, data, status, progress, total);
    } catch (...) {
        // Nothing may leave through the job thread; the end report still
        // gives back the reference its start took.
        Log("HCCapture::CorrectionReady(): caught exception while handling a correction report");
    }
    const bool end = status == eHCCorrectionBlackRef0Done || status == eHCCorrectionBlackRefDone ||
                     status == eHCCorrectionFinal || status == eHCCorrectionAborted || status >= kFirstError;
    if (!end)
        return false;
    // The shot of a series has ended: the series may go on.
    if (data.mIsMultishot && image.GetType() == HCImage::kTypeImage)
        EndShot(context);
    Release();
    return false;
}

void HCCapture::HandleCorrectionReport(std::uint64_t context, HCImage& image, const HCCorrectionData& data,
                                       unsigned int status, unsigned int progress, unsigned int total)
{
    {
        HCImageContext_v1 record;
        ImageContextFrom(record, context, image, &data);
        const HCTransientAutoLock locked(image.GetMemory());
        Report(record, image, status, progress, total);
        const HCImageMetaData_v1& meta = image.GetRawImage().MetaData;
        if (status == eHCCorrectionFinal && IsLastShot(meta)) {
            image.RangeCheck();
            ImageContextFrom(record, context, image, &data);
            Report(record, image, kHandedOver, kHandedOver, kHandedOver);
            HCStealLentBuffer<HCMemoryMgrCallbackIF>(image.GetMemory());
        }
    }
    if (status == eHCCorrectionBlackRefDone) {
        bool userShading = false;
        {
            const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
            userShading = mIsUserShading != 0;
        }
        if (userShading) {
            int success = 0;
            bool aborted = false;
            {
                const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
                aborted = mUserShading.mIsAbort != 0;
            }
            if (!aborted) {
                try {
                    if (!IsVozodBack())
                        CorrectUserShading(image, mUserShading.mImageContext);
                    mCamera.SaveWhiteRef(mUserShading.mImageContext.RawImage, mUserShading.mPath);
                    success = 1;
                } catch (...) {
                    Log("Caught unknown exception! Could not save shading file.");
                }
            }
            EndUserShading(success);
        }
    }
    const bool imageJob = image.GetType() == HCImage::kTypeImage;
    // The long black reference a user shading waits for will not come.
    if (status == eHCCorrectionAborted && image.GetType() == HCImage::kTypeBlackRef)
        EndUserShading(0);
    if (status == eHCCorrectionFinal) {
        const HCImageMetaData_v1& meta = image.GetRawImage().MetaData;
        bool keep = false;
        if (!IsLastShot(meta)) {
            HCCorrectionData& kept = GetCorrectionData(context);
            if (kept.GetMemory(HCCorrectionData::eMultishotBuffer) != nullptr) {
                // The job still holds the data locked: the image is let go
                // through SetImage, which keeps the lock count right.
                kept.SetImage(nullptr);
                kept.ResetBlackShadingData();
                kept.ResetShaderInfo();
                keep = true;
            }
        }
        if (!keep)
            DeleteCorrectionData(context);
    }
    if (status == eHCCorrectionAborted && imageJob) {
        // The series waiting for this shot's mesh goes on, and starts again
        // at shot 0; the context's data goes with the aborted job.
        if (data.mIsMultishot) {
            const_cast<HCCorrectionData&>(data).SetMultishotDone();
            mCamera.RestartSeries();
        }
        DeleteCorrectionData(context);
    }
}

HCCorrectionData& HCCapture::GetCorrectionData(std::uint64_t context)
{
    const std::lock_guard<std::mutex> hold(mCorrectionDataLock);
    for (const CorrectionDataItem& item : mCorrectionDatas)
        if (item.context == context)
            return *item.data;
    auto* const data = new HCCorrectionData();
    mCorrectionDatas.push_back(CorrectionDataItem{context, data});
    std::ostringstream line;
    line << "Added correction data to list for context: " << context;
    Log(line.str());
    return *data;
}

bool HCCapture::HasCorrectionData(std::uint64_t context)
{
    const std::lock_guard<std::mutex> hold(mCorrectionDataLock);
    return std::any_of(mCorrectionDatas.begin(), mCorrectionDatas.end(),
                       [context](const CorrectionDataItem& item) { return item.context == context; });
}

void HCCapture::DeleteCorrectionData(std::uint64_t context)
{
    HCCorrectionData* removed = nullptr;
    {
        const std::lock_guard<std::mutex> hold(mCorrectionDataLock);
        const auto found = std::find_if(mCorrectionDatas.begin(), mCorrectionDatas.end(),
                                        [context](const CorrectionDataItem& item) { return item.context == context; });
        if (found == mCorrectionDatas.end())
            return;
        removed = found->data;
        mCorrectionDatas.erase(found);
    }
    removed->Release();
    std::ostringstream line;
    line << "Removed correction data from list for context: " << context;
    Log(line.str());
}

// ---- user shading -------------------------------------------------------------

void HCCapture::CreateUserShading(HCImageContext_v1& context, HCBuffer& buffer, const TKPath& path)
{
    double seconds = 0;
    {
        const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
        if (mIsUserShading != 0)
            HCRaiseAssertion("!mIsUserShading", __FILE__, __LINE__);
        mIsUserShading = 1;
        mUserShading.mImageContext = context;
        mUserShading.mCallerData = context.RawImage.Data;
        mUserShading.mPath = path;
        mUserShading.mIsAbort = 0;
        HCMemoryIF* const memory = HCMemoryMgr::GetInstance().Get(0, HCMemoryMgr::eAlienMemory, 0, 0, nullptr);
        auto* const alien = dynamic_cast<HCAlienMemory<HCMemoryMgrCallbackIF>*>(memory);
        if (alien == nullptr) {
            memory->Unlock();
            memory->Release();
            mIsUserShading = 0;
            HCRaiseAssertion("alien memory", __FILE__, __LINE__);
        }
        alien->SetStealedBuffer(buffer);
        mUserShadingMemory = memory;
        mUserShading.mImageContext.RawImage.Data = memory;
        seconds = context.RawImage.MetaData.IntegrationTime;
    }
    try {
        mCamera.HCCameraBase::AbortAcquisition();
    } catch (...) {
        Log("HCCapture::CreateUserShading(): the back refused the abort");
    }
    mCamera.SetIsUserShading(true);
    try {
        mCamera.HCAcquisition::GetBlackRef(seconds);
    } catch (...) {
        EndUserShading(0);
        throw;
    }
}

void HCCapture::AbortUserShading()
{
    const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
    mUserShading.mIsAbort = 1;
}

TKPath HCCapture::GetUserShading() const
{
    return mCamera.GetShading().GetUserShading();
}

void HCCapture::SetUserShading(TKPath path)
{
    mCamera.GetShading().SetUserShading(path);
}

void HCCapture::SetFactoryShading()
{
    mCamera.GetShading().SetFactoryShading();
}

void HCCapture::EndUserShading(int success)
{
    HCImageContext_v1 record;
    {
        const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
        if (mIsUserShading == 0)
            return;
        // The context as the application core gave it: the memory object
        // that wrapped its buffer goes with the reset.
        record = mUserShading.mImageContext;
        record.RawImage.Data = mUserShading.mCallerData;
    }
    // Reset before the report: the application core may start the next
    // creation from it.
    ResetUserShading();
    if (HCCaptureCallbackIF* const callback = mCallback.load())
        callback->UserShadingReady(record, success);
}

void HCCapture::CaptureDropped()
{
    EndUserShading(0);
}

void HCCapture::ResetUserShading()
{
    mCamera.SetIsUserShading(false);
    HCMemoryIF* memory = nullptr;
    {
        const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
        mIsUserShading = 0;
        memory = std::exchange(mUserShadingMemory, nullptr);
        mUserShading.mImageContext = HCDefaultRecord(static_cast<const HCImageContext_v1*>(nullptr));
        mUserShading.mCallerData = nullptr;
        mUserShading.mPath = TKPath();
        mUserShading.mIsAbort = 0;
    }
    if (memory != nullptr) {
        memory->Unlock();
        memory->Release();
    }
}

void HCCapture::CorrectUserShading(HCImage& blackRef, HCImageContext_v1& context)
{
    const HCImageInfo_v1& info = context.RawImage.Info;
    if (info.ImageDim.BitsPerPixel < 9 || info.ImageDim.BitsPerPixel > 16)
        HCRaiseAssertion("2 == bytesPerPixel", __FILE__, __LINE__);
    const HCTransientAutoLock locked(blackRef.GetMemory());
    if (context.RawImage.Data == nullptr)
        HCRaiseAssertion("iImageContext.RawImage.Data", __FILE__, __LINE__);
    auto* const white = dynamic_cast<HCMemoryIF*>(context.RawImage.Data);
    auto* const theImageBuffer = white != nullptr ? static_cast<std::uint16_t*>(white->GetBuffer()) : nullptr;
    auto* const theBlackRefBuffer = static_cast<const std::uint16_t*>(blackRef.GetMemory().GetBuffer());
    if (!(theImageBuffer && theBlackRefBuffer))
        HCRaiseAssertion("theImageBuffer && theBlackRefBuffer", __FILE__, __LINE__);
    const std::uint64_t samples = std::uint64_t(info.ImageDim.Dim.width) * info.ImageDim.Dim.height;
    // Both buffers must hold every sample of the format: a short one would
    // be read or written past its end.
    if (white->GetSize() / 2 < samples || blackRef.GetMemory().GetSize() / 2 < samples)
        HCRaiseAssertion("buffers hold width x height samples", __FILE__, __LINE__);
    static constexpr const char* kName = "void HCCapture::CorrectUserShading(HCImage &, HCImageContext &)";
    std::uint64_t clamped = 0;
    for (std::uint64_t i = 0; i < samples; ++i) {
        const std::uint16_t w = theImageBuffer[i];
        const std::uint16_t b = theBlackRefBuffer[i];
        if (b > w) {
            if (clamped++ == 0) {
                std::ostringstream line;
                line << kName << ": WARNING: blackref (" << b << ") > image (" << w << ") (warned only once)";
                Log(line.str());
            }
            theImageBuffer[i] = 0;
        } else {
            theImageBuffer[i] = static_cast<std::uint16_t>(w - b);
        }
    }
    if (clamped != 0) {
        std::ostringstream line;
        line << kName << ": WARNING: There were " << clamped << " pixels with blackref value  > image value.";
        Log(line.str());
    }
}

// ---- console ------------------------------------------------------------------

const TKList<HCDebug::Command<HCCapture>>& HCCapture::sCommands()
{
    static const TKList<Command<HCCapture>>* const sTable = [] {
        auto* table = new TKList<Command<HCCapture>>;
        table->Append(Command<HCCapture>{"Shading", "Shading [0|1|on|off] - enable/disables shading correction",
                                         &HCCapture::Shading});
        table->Append(Command<HCCapture>{"Blemish", "Blemish [0|1|on|off] - enable/disables blemish correction",
                                         &HCCapture::Blemish});
        table->Append(Command<HCCapture>{"Stitch", "Stitch  [0|1|on|off] - enable/disables stitch correction",
                                         &HCCapture::Stitch});
        table->Append(Command<HCCapture>{"HotSpot",
                                         "HotSpot [0|1|on|off] - enable/disables hotspot/blinker correction",
                                         &HCCapture::HotSpot});
        table->Append(
            Command<HCCapture>{"ROI", "ROI     [0|1|on|off] - enable/disables ROI correction", &HCCapture::ROI});
        return table;
    }();
    return *sTable;
}

void HCCapture::Help(const TKList<TKString>& params, int level)
{
    if (HCDebugOn(eHCDebugInfo)) {
        PrintLine(level, "HCCapture:");
        const TKList<Command<HCCapture>>& table = sCommands();
        for (std::uint64_t i = 0; i < table.Count(); ++i)
            PrintLine(level + 1, TKString("HC ") + GetClass() + "|" + GetName() + "|* " + table.Get(i)->mHelp);
    }
    HCDebug::Help(params, level);
}

int HCCapture::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCCapture::Switch(int& value, const char* name, const TKList<TKString>& params)
{
    if (params.Count() == 0)
        return;
    int result = value;
    if (!HCReadSwitch(params, result)) {
        Help(TKList<TKString>(), 0);
        return;
    }
    value = result;
    const std::string line = std::string("HCCapture: ") + name + " is " + HCOnOff(result);
    HCLogLine(eHCDebugInfo, line.c_str());
}

void HCCapture::Shading(const TKList<TKString>& params, int)
{
    Switch(mSwitches.shading, "Shading", params);
}

void HCCapture::Blemish(const TKList<TKString>& params, int)
{
    Switch(mSwitches.blemish, "Blemish", params);
}

void HCCapture::Stitch(const TKList<TKString>& params, int)
{
    Switch(mSwitches.stitch, "Stitch", params);
}

void HCCapture::HotSpot(const TKList<TKString>& params, int)
{
    Switch(mSwitches.hotSpot, "HotSpot", params);
}

void HCCapture::ROI(const TKList<TKString>& params, int)
{
    Switch(mSwitches.roi, "ROI", params);
}

void HCCapture::Print(const TKList<TKString>& params, int level)
{
    std::ostringstream text;
    text << "HCCapture " << static_cast<const void*>(this);
    PrintLine(level, text.str().c_str());
    HCDebug::Print(params, level);
    const auto line = [level](const std::string& name, long long value) {
        PrintLine(level + 1, (name + "=" + std::to_string(value)).c_str());
    };
    std::ostringstream camera;
    camera << "mCamera=" << static_cast<const void*>(&mCamera);
    PrintLine(level + 1, camera.str().c_str());
    std::ostringstream callback;
    callback << "mCallback=" << static_cast<const void*>(mCallback.load());
    PrintLine(level + 1, callback.str().c_str());
    line("mState", mState.load());
    line("mIsBlemishEnabled", mSwitches.blemish);
    line("mIsShadingEnabled", mSwitches.shading);
    line("mIsStitchEnabled", mSwitches.stitch);
    line("mIsHotSpotEnabled", mSwitches.hotSpot);
    line("mIsROIEnabled", mSwitches.roi);
    const std::lock_guard<std::recursive_mutex> hold(mUserShadingLock);
    PrintLine(level + 1, "mUserShading={");
    PrintLine(level + 2, (std::string("mImageContext Context=") + std::to_string(mUserShading.mImageContext.Context) +
                          " ImageID=" + std::to_string(mUserShading.mImageContext.ImageID))
                             .c_str());
    PrintLine(level + 2, (std::string("mPath=\"") + mUserShading.mPath.GetFilePath().GetCString() + "\"").c_str());
    line("mIsAbort", mUserShading.mIsAbort);
    PrintLine(level + 1, "}");
    line("mIsUserShading", mIsUserShading);
}
