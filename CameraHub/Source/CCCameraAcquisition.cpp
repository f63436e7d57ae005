// Acquisition and capture: each step goes to the back plug-in and to the
// body plug-in in a fixed order, and every status report of the back becomes
// an ImageReady of the camera callback, on the plug-in's thread.
#include "CCCamera.h"

#include "CCCameraOps.h"
#include "CCCameraUse.h"
#include "CCDebug.h"
#include "CCGuard.h"
#include "TKLogFile.h"
#include "XErr.h"

namespace {
constexpr const char* kSourceFile = "Source/CCCamera";
constexpr const char* kAcquisitionStatusCallback =
    "static bool CCCamera::AcquisitionStatusCallback(UInt32, UInt32, UInt32, void *)";
constexpr const char* kBlackRefStatusCallback =
    "static bool CCCamera::BlackRefStatusCallback(UInt32, UInt32, UInt32, void *)";
constexpr const char* kStorageAcquisitionStatusCallback =
    "static bool CCCamera::StorageAcquisitionStatusCallback(UInt64, UInt32, UInt32, UInt32, void *)";
constexpr const char* kStorageBlackRefStatusCallback =
    "static bool CCCamera::StorageBlackRefStatusCallback(UInt64, UInt32, UInt32, UInt32, void *)";

enum : UInt32 {
    kStatusCompleted = 5,
    kStatusAborted = 0x10001,
    kStatusTransferError = 0x10002,
    kStatusInvalidImage = 0x10003,
};

void LogRead(const char* callbackName, const char* line, TKStatus status, unsigned int channel = 0)
{
    if (CCDebugOn(channel))
        DebugStream() << callbackName << line << static_cast<long long>(status) << "\n";
}

} // namespace

void CCCamera::LogCallbackStatus(UInt32 status, const char* callbackName)
{
    struct Row {
        UInt32 status;
        const char* text;
    };
    static constexpr Row kRows[] = {
        {1, " integration started"},
        {2, " integration end"},
        {3, " image transfer started"},
        {4, " image transfer end"},
        {kStatusCompleted, " image acquisition completed"},
        {kStatusAborted, " Acquisition has been aborted"},
        {kStatusTransferError, " Transfer Error"},
        {kStatusInvalidImage, " Captured image is inavlid"},
    };
    const unsigned int channel = status >= 1 && status <= kStatusCompleted ? 6 : 0;
    if (!CCDebugOn(channel))
        return;
    for (const Row& row : kRows) {
        if (row.status == status) {
            DebugStream() << callbackName << row.text << "\n";
            return;
        }
    }
    DebugStream() << callbackName << " status: " << static_cast<unsigned long long>(status) << "\n";
}

UInt32 CCCamera::MapCallbackStatus(UInt32 status)
{
    const bool known = status <= kStatusCompleted || (status >= kStatusAborted && status <= kStatusInvalidImage);
    return known ? status : 0;
}

void CCCamera::CheckBuffer(const CCOp& op, const CCBuffer& buffer) const
{
    if (buffer.data == nullptr)
        CCRaiseBadParameter(op, " buffer == NULL");
    // The back takes a 32-bit size: only the low 32 bits count.
    if (static_cast<UInt32>(buffer.size) == 0)
        CCRaiseBadParameter(op, " buffer size == 0");
}

void CCCamera::FetchFromBack(const char* callbackName, CCRawImage& image, TKType infoId, TKType metaId,
                             UInt64 imageID)
{
    if (const TKStatus status = mBackPlugIn->GetImageInfo(BackHandle(), infoId, &image.imageInfo, imageID))
        LogRead(callbackName, " BackPlugIn: GetImageInfo returned: ", status);
    if (const TKStatus status = mBackPlugIn->GetImageMetaData(BackHandle(), metaId, &image.metaData, imageID))
        LogRead(callbackName, " BackPlugIn: GetImageMetaData returned: ", status);
}

double CCCamera::GetIntegrationTime() const
{
    double seconds = 0.0;
    BackOnly(CCOps::kGetIntegrationTime, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.Get(handle, CCData::kIntegrationTime, &seconds);
    });
    return seconds;
}

void CCCamera::SetIntegrationTime(double seconds)
{
    BackOnly(CCOps::kSetIntegrationTime, [&](const CCBackPlugIn& back, QVPHandle handle) {
        return back.Set(handle, CCData::kIntegrationTime, seconds);
    });
}

void CCCamera::PrepareAcquisition()
{
    const CCOp& op = CCOps::kPrepareAcquisition;
    CCBackPlugIn& back = RequireBack(op);
    CCBodyPlugIn& body = RequireBody(op);
    if (const TKStatus status = back.PrepareAcquisition(BackHandle()))
        CCRaiseAnyStatus(op, " back, with status ", status);
    if (const TKStatus status = body.PrepareAcquisition(BodyHandle()))
        CCRaiseAnyStatus(op, " body, with status ", status);
}

void CCCamera::EnableAcquisition(std::size_t* bufferSize)
{
    const CCOp& op = CCOps::kEnableAcquisition;
    CCBackPlugIn& back = RequireBack(op);
    CCBodyPlugIn& body = RequireBody(op);
    unsigned long wanted = 0;
    const TKStatus backStatus = back.EnableAcquisition(BackHandle(), &wanted);
    if (bufferSize != nullptr)
        *bufferSize = wanted;
    if (CCDebugOn(5))
        DebugStream() << op.Text().c_str() << " Wanted buffer size: " << static_cast<unsigned long long>(wanted)
                      << "\n";
    if (backStatus != eQVP_NoError)
        CCRaiseAnyStatus(op, " back plug in , with status ", backStatus);
    if (const TKStatus status = body.EnableAcquisition(BodyHandle())) {
        back.DisableAcquisition(BackHandle());
        CCRaiseAnyStatus(op, " body plug in , with status ", status);
    }
    if (mLiveMode.load()) {
        if (const TKStatus status = back.OpenShutter(BackHandle(), true))
            CCLogStatus(op, " back open shutter with status ", status);
    }
}

void CCCamera::DisableAcquisition()
{
    const CCOp& op = CCOps::kDisableAcquisition;
    CCBackPlugIn& back = RequireBack(op);
    CCBodyPlugIn& body = RequireBody(op);
    if (mLiveMode.load()) {
        if (const TKStatus status = back.OpenShutter(BackHandle(), false))
            CCLogStatus(op, " back close shutter with shutterStatus ", status);
    }
    const TKStatus backStatus = back.DisableAcquisition(BackHandle());
    if (backStatus != eQVP_NoError)
        CCLogStatus(op, " back, with status ", backStatus);
    const TKStatus bodyStatus = body.DisableAcquisition(BodyHandle());
    if (bodyStatus != eQVP_NoError)
        CCLogStatus(op, " body, with status ", bodyStatus);
    if (backStatus != eQVP_NoError)
        CCRaiseError(op, backStatus);
    if (bodyStatus != eQVP_NoError)
        CCRaiseError(op, bodyStatus);
}

void CCCamera::StartAcquisition(const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32 multiShotIndex)
{
    const CCOp& op = CCOps::kStartAcquisition;
    CheckBuffer(op, buffer);
    mImage.buffer = buffer;
    {
        TKCriticalSectionAutoBlock lock(*mAcquisitionLock);
        mAcquisitionCallback = callback;
    }
    mImage.metaData = CCInitialMetaData();
    CCBackPlugIn& back = RequireBack(op);
    CCBodyPlugIn& body = RequireBody(op);
    if (const TKStatus status = back.StartAcquisition(BackHandle(), buffer.data, static_cast<UInt32>(buffer.size),
                                                      multiShotIndex, AcquisitionStatusCallback, this))
        CCRaiseAnyStatus(op, " with back status ", status);
    if (const TKStatus status = body.StartAcquisition(BodyHandle()))
        CCRaiseAnyStatus(op, " with body status ", status);
}

bool CCCamera::AcquisitionStatusCallback(UInt32 status, UInt32 done, UInt32 total, void* user)
{
    return CCGuarded(false, kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(user);
        if (!camera) {
            LogCallbackStatus(status, kAcquisitionStatusCallback);
            return false;
        }
        CCCamera& self = *camera;
        if (self.mCameraCallback.load() == nullptr) {
            LogAssertion(XAssertion("self->mCameraCallback"), kSourceFile, __LINE__);
            return false;
        }
        LogCallbackStatus(status, kAcquisitionStatusCallback);
        if (status == kStatusCompleted) {
            self.FetchFromBack(kAcquisitionStatusCallback, self.mImage, eImageInfoTag, eImageMetaDataTag, 0);
            CCBodyPlugIn* const body = self.mBodyPlugIn.load();
            if (body != nullptr && self.BodyHandle() != nullptr) {
                if (const TKStatus read = body->GetImageMetaData(self.BodyHandle(), eImageMetaDataTag,
                                                                 &self.mImage.metaData))
                    LogRead(kAcquisitionStatusCallback, " BodyPlugIn: GetImageMetaData returned: ", read,
                            CCIsNotImplemented(read) ? 6 : 0);
            }
        }
        TKCriticalSectionAutoBlock lock(*self.mAcquisitionLock);
        CCCameraCallbackIF* const callback = self.mCameraCallback.load();
        if (self.mAcquisitionCallback != nullptr && callback != nullptr)
            callback->ImageReady(self.mImage, MapCallbackStatus(status), done, total, self.mAcquisitionCallback);
        return false;
    });
}

template <class Ready>
bool CCCamera::ReportReference(void* user, const char* callbackName, UInt32 status, CCRawImage CCCamera::*record,
                               TKType infoId, TKType metaId, UInt64 imageID, Ready&& ready)
{
    return CCGuarded(false, kSourceFile, __LINE__, [&] {
        const CCCameraUse camera(user);
        if (!camera) {
            LogCallbackStatus(status, callbackName);
            return false;
        }
        CCCamera& self = *camera;
        CCCameraCallbackIF* const callback = self.mCameraCallback.load();
        if (callback == nullptr) {
            LogAssertion(XAssertion("self->mCameraCallback"), kSourceFile, __LINE__);
            return false;
        }
        LogCallbackStatus(status, callbackName);
        if (status == kStatusCompleted)
            self.FetchFromBack(callbackName, self.*record, infoId, metaId, imageID);
        ready(*callback, self.*record, MapCallbackStatus(status));
        return false;
    });
}

bool CCCamera::BlackRefStatusCallback(UInt32 status, UInt32 done, UInt32 total, void* user)
{
    return ReportReference(user, kBlackRefStatusCallback, status, &CCCamera::mBlackRef, eBlackRefInfoTag,
                           eBlackRefMetaDataTag, 0, [&](CCCameraCallbackIF& callback, const CCRawImage& image, UInt32 mapped) {
                               callback.BlackRefReady(image, mapped, done, total);
                           });
}

bool CCCamera::StorageAcquisitionStatusCallback(UInt64 imageID, UInt32 status, UInt32 done, UInt32 total, void* user)
{
    return ReportReference(user, kStorageAcquisitionStatusCallback, status, &CCCamera::mImage, eImageInfoTag,
                           eImageMetaDataTag, imageID,
                           [&](CCCameraCallbackIF& callback, const CCRawImage& image, UInt32 mapped) {
                               callback.StorageImageReady(imageID, image, mapped, done, total);
                           });
}

bool CCCamera::StorageBlackRefStatusCallback(UInt64 imageID, UInt32 status, UInt32 done, UInt32 total, void* user)
{
    return ReportReference(user, kStorageBlackRefStatusCallback, status, &CCCamera::mBlackRef, eBlackRefInfoTag,
                           eBlackRefMetaDataTag, imageID,
                           [&](CCCameraCallbackIF& callback, const CCRawImage& image, UInt32 mapped) {
                               callback.StorageBlackRefReady(imageID, image, mapped, done, total);
                           });
}

void CCCamera::AbortAcquisition()
{
    const CCOp& op = CCOps::kAbortAcquisition;
    CCLogLine(op, "", 5);
    CCBackPlugIn& back = RequireBack(op);
    CCBodyPlugIn& body = RequireBody(op);
    TKStatus backStatus = eQVP_NoError;
    if (BackHandle() != nullptr) {
        backStatus = back.AbortAcquisition(BackHandle());
        if (backStatus != eQVP_NoError)
            CCLogStatus(op, " with back status ", backStatus);
    } else {
        CCLogLine(op, " back handle is empty");
    }
    TKStatus bodyStatus = eQVP_NoError;
    if (BodyHandle() != nullptr) {
        bodyStatus = body.AbortAcquisition(BodyHandle());
        if (bodyStatus != eQVP_NoError)
            CCLogStatus(op, " with body status ", bodyStatus);
    } else {
        CCLogLine(op, " body handle is empty");
    }
    {
        TKCriticalSectionAutoBlock lock(*mAcquisitionLock);
        mAcquisitionCallback = nullptr;
    }
    if (backStatus != eQVP_NoError)
        CCRaiseError(op, backStatus);
    if (bodyStatus != eQVP_NoError)
        CCRaiseError(op, bodyStatus);
}

void CCCamera::Capture(UInt32 value)
{
    const CCOp& op = CCOps::kCapture;
    CCLogLine(op, "", 5);
    if (const TKStatus status = RequireBody(op).Capture(BodyHandle(), value))
        CCRaiseAnyStatus(op, " with body status ", status);
    if (const TKStatus status = RequireBack(op).Capture(BackHandle(), value))
        CCRaiseAnyStatus(op, " with back status ", status);
}
