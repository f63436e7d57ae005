// Acquisition modes with the live-mode exposure handling, black and white
// references, and the back's camera data (its calibration files).
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCDebug.h"
#include "CCGuard.h"
#include "TKLogFile.h"
#include "XErr.h"

namespace {
constexpr const char* kSourceFile = "Source/CCCamera";

bool IsLive(TKType mode) { return mode == tk_fourcc("Live") || mode == tk_fourcc("Detl"); }

} // namespace

TKType CCCamera::GetAcquisitionMode() const
{
    const CCOp& op = CCOps::kGetAcquisitionMode;
    TKType mode = 0;
    if (RequireBody(op).Get(BodyHandle(), CCData::kAcquisitionMode, &mode) == eQVP_NoError)
        return mode;
    return GetFromBack(op, CCData::kAcquisitionMode, StatusUse::kMapped);
}

void CCCamera::SetAcquisitionMode(TKType mode)
{
    const CCOp& op = CCOps::kSetAcquisitionMode;
    CCBackPlugIn& back = RequireBack(op);
    CCBodyPlugIn& body = RequireBody(op);
    const bool live = IsLive(mode);
    mLiveMode.store(live);
    if (!live)
        mLiveExposureByBack.store(false);
    const TKStatus bodyStatus = body.Set(BodyHandle(), CCData::kAcquisitionMode, mode);
    if (const TKStatus backStatus = back.Set(BackHandle(), CCData::kAcquisitionMode, mode))
        CCRaiseStatus(op, backStatus);
    if (bodyStatus == eQVP_NoError) {
        mLiveExposureByBack.store(false);
        return;
    }
    const unsigned int channel = CCIsNotImplemented(bodyStatus) ? 5 : 0;
    CCLogStatus(op, " Could not set body acquisition mode with status ", bodyStatus, channel);
    if (!live) {
        mLiveExposureByBack.store(false);
        return;
    }
    // The body takes no part in live mode: the back carries the exposure as
    // its integration time, seeded once from the camera's exposure time.
    if (body.HasData(BodyHandle(), eExposureTimeTag, eDescSubTag) && !mLiveIntegrationTimeSeeded.load()) {
        UInt32 index = mLiveExposureTimeIndex.load();
        const TKURat32_t time = GetExposureTime(&index);
        mLiveExposureTimeIndex.store(index);
        mLiveIntegrationTime.store(CCValueOf(time));
        mLiveIntegrationTimeSeeded.store(true);
    }
    mLiveExposureByBack.store(true);
    const TKStatus set = back.Set(BackHandle(), CCData::kIntegrationTime, mLiveIntegrationTime.load());
    CCLogStatus(op, " set integration time with status ", set, channel);
}

UInt32 CCCamera::GetNumAcquisitionModes() const
{
    return GetFromBack(CCOps::kGetNumAcquisitionModes, CCData::kNumAcquisitionModes, StatusUse::kMapped);
}

TKType CCCamera::GetAcquisitionModeByIndex(UInt32 index, TKString& name) const
{
    const CCOp& op = CCOps::kGetAcquisitionModeByIndex;
    UInt32 mode = 0;
    CCRaiseStatusOrRange(op, RequireBack(op).GetAcquisitionModeByIndex(BackHandle(), index, &mode, name));
    return mode;
}

void CCCamera::GetImageInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const
{
    const CCOp& op = CCOps::kGetImageInfoForAcquisitionMode;
    CCRaiseStatusOrRange(op, RequireBack(op).GetImageInfoForAcquisitionMode(BackHandle(), eImageInfoForAcquisitionModeTag,
                                                                      mode, info));
}

void CCCamera::GetBlackRefInfoForAcquisitionMode(TKType mode, CCImageInfo* info) const
{
    const CCOp& op = CCOps::kGetBlackRefInfoForAcquisitionMode;
    CCRaiseStatusOrRange(op, RequireBack(op).GetImageInfoForAcquisitionMode(
                           BackHandle(), eBlackRefInfoForAcquisitionModeTag, mode, info));
}

void CCCamera::GetWhiteRefInfo(CCImageInfo* info) const
{
    const CCOp& op = CCOps::kGetWhiteRefInfo;
    CCRaiseStatusOrRange(op, RequireBack(op).GetImageInfo(BackHandle(), eWhiteRefInfoTag, info, 0));
}

void CCCamera::GetBlackRef(const CCBuffer& buffer, double integrationTime)
{
    const CCOp& op = CCOps::kGetBlackRef;
    CheckBuffer(op, buffer);
    mBlackRef.buffer = buffer;
    if (const TKStatus status =
            RequireBack(op).GetBlackRef(BackHandle(), buffer.data, static_cast<UInt32>(buffer.size), integrationTime,
                                        BlackRefStatusCallback, this))
        CCRaiseAnyStatus(op, " with status ", status);
}

int CCCamera::IsBlackRefValid(const CCMetaData& image, const CCMetaData* first, const CCMetaData* second) const
{
    const CCOp& op = CCOps::kIsBlackRefValid;
    int verdict = 0;
    if (const TKStatus status = RequireBack(op).IsBlackRefValid(BackHandle(), image, first, second, &verdict, 0))
        CCRaiseAnyStatus(op, " with status ", status);
    return verdict;
}

void CCCamera::GetWhiteRef(CCRawImage& image)
{
    const CCOp& op = CCOps::kGetWhiteRef;
    CheckBuffer(op, image.buffer);
    const CCBackPlugIn& back = RequireBack(op);
    if (const TKStatus status =
            back.GetWhiteRef(BackHandle(), image.buffer.data, static_cast<UInt32>(image.buffer.size)))
        CCRaiseAnyStatus(op, " with status ", status);
    back.GetImageMetaData(BackHandle(), eWhiteRefMetaDataTag, &image.metaData, 0);
}

void CCCamera::LoadWhiteRef(CCRawImage& image, const TKPath& file)
{
    const CCOp& op = CCOps::kLoadWhiteRef;
    CheckBuffer(op, image.buffer);
    const CCBackPlugIn& back = RequireBack(op);
    if (const TKStatus status =
            back.LoadWhiteRef(BackHandle(), image.buffer.data, static_cast<UInt32>(image.buffer.size), file))
        CCRaiseAnyStatus(op, " with status ", status);
    back.GetImageMetaData(BackHandle(), eWhiteRefMetaDataTag, &image.metaData, 0);
}

void CCCamera::SaveWhiteRef(const CCRawImage& image, const TKPath& file)
{
    const CCOp& op = CCOps::kSaveWhiteRef;
    CheckBuffer(op, image.buffer);
    if (const TKStatus status = RequireBack(op).SaveWhiteRef(BackHandle(), image, file))
        CCRaiseAnyStatus(op, " with status ", status);
}

template <class Call>
TKStatus CCCamera::CameraData(const CCOp& op, QVProgressIF& progress, Call&& call)
{
    CCLogLine(op, "", 5);
    const TKStatus status = call(RequireBack(op), BackHandle());
    if (status != eQVP_NoError)
        progress.Error(TKError(tk_fourcc("CAPL"), status));
    return status;
}

TKStatus CCCamera::SetCameraDataPath(const TKPath& folder, QVProgressIF& progress)
{
    return CameraData(CCOps::kSetCameraDataPath, progress, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.SetCameraDataPath(handle, folder, ProgressCallback, &progress);
    });
}

TKStatus CCCamera::CopyCameraData(const TKPath& folder, QVProgressIF& progress)
{
    return CameraData(CCOps::kCopyCameraData, progress, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.CopyCameraData(handle, folder, ProgressCallback, &progress);
    });
}

bool CCCamera::ProgressCallback(UInt32 done, UInt32 total, void* user)
{
    return CCGuarded(false, kSourceFile, __LINE__, [&] {
        return user != nullptr && static_cast<QVProgressIF*>(user)->UpdateProgress(done, total);
    });
}
