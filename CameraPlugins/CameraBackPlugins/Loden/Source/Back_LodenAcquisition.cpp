// Acquisition control and status: prepare, enable and disable, starts of
// images, shots and black references, aborts and remote captures; the
// setters through which mode, binning, region and integration time reach the
// sequencer; the relay of body messages; and the device handle's statuses
// turned into the camera core's status codes, with each image completed from
// its frame header.
#include "Back_Loden.h"

#include "BackLodenCommon.h"
#include "LodenDebug.h"
#include "TKCommonTime.h"
#include "TKLogFile.h"

#include <cstring>

using namespace BackLoden;

namespace {

constexpr const char* kSource = "Source/Back_Loden";

constexpr std::uint32_t kAborted = 65537;
constexpr std::uint32_t kTransferError = 65538;
constexpr std::uint32_t kInvalidImage = 65539;
constexpr std::uint32_t kCompleted = 5;

// Tries of a body message the back refuses as not ready.
constexpr int kBodyMessageTries = 11;

} // namespace

// ---- guards ----

void Back_Loden::Guard(int line) const
{
    if (!IsValid())
        tk_raise_assertion("IsValid()", kSource, line);
    if (!mConnected)
        RaiseText("Loden back is not connected!", kSource, line);
}

void Back_Loden::RequirePrepared(int line) const
{
    Guard(line);
    if (!mPrepared)
        RaiseText("Loden back is not prepared!", kSource, line);
}

// ---- host operations ----

TKStatus Back_Loden::PrepareAcquisition()
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    Guard(__LINE__);
    const double T = mIntegrationTime.load();
    Prepare4ImageAcq(T);
    Prepare4OverviewAcq(T, mBinningFactor.load());
    Prepare4DetailAcq(T, SensorRegion());
    int modes = 0;
    GetBodySupportedModes(modes);
    if (modes & kBodyModeAuto)
        SetBodySensorMode(0);
    mPrepared = 1;
    return 0;
}

TKStatus Back_Loden::EnableAcquisition(UInt32& value)
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    RequirePrepared(__LINE__);
    if (mTransferOpen)
        RaiseText("Loden back allready was enabled!", kSource, __LINE__);
    const TKType mode = mAcquisitionMode.load();
    if (IsMultishotMode(mode)) {
        if (const FireC_RES res = mCamera->SetPower(1, 1); res != FireC_RES_OK)
            tk_raise(XFuncErr("FireC_OperateCommand", int(res)), kSource, __LINE__);
    }
    PrepareOutPins(1);
    if (const FireC_RES res = mCamera->OpenFrameTransfer(); res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_OpenFrameTransfer", int(res)), kSource, __LINE__);
    std::uint32_t size = 0;
    if (const FireC_RES res = mCamera->GetBufLen(size, GetIndex(mode)); res != FireC_RES_OK) {
        mCamera->CloseFrameTransfer();
        tk_raise(XFuncErr("FireC_OpenFrameTransfer", int(res)), kSource, __LINE__);
    }
    SetMinimumSize(size);
    value = size;
    mTransferOpen = 1;
    return 0;
}

TKStatus Back_Loden::DisableAcquisition()
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    RequirePrepared(__LINE__);
    if (!mTransferOpen)
        RaiseText("Loden back is not enabled!", kSource, __LINE__);
    if (mAcquiring)
        AbortAcquisition();
    PrepareOutPins(0);
    const auto closed = [this] {
        mLastStatus = 0;
        mTransferOpen = 0;
        mMinimumSize = 0;
    };
    if (IsMultishotMode(mAcquisitionMode.load())) {
        if (const FireC_RES res = mCamera->SetPower(1, 0); res != FireC_RES_OK) {
            mCamera->CloseFrameTransfer();
            closed();
            tk_raise(XFuncErr("FireC_OperateCommand", int(res)), kSource, __LINE__);
        }
    }
    // The device handle closes the transfer itself after a frame that a bus
    // reset aborted; the next start would have opened it again.
    const FireC_RES res = mCamera->IsTransferOpen() ? mCamera->CloseFrameTransfer() : FireC_RES(FireC_RES_OK);
    closed();
    if (res != FireC_RES_OK)
        tk_raise(XFuncErr("FireC_CloseFrameTransfer", int(res)), kSource, __LINE__);
    return 0;
}

TKStatus Back_Loden::StartAcquisition(void* buffer, UInt32 size, UInt32 multiShotIndex,
                                      CAMBACKAcquisitionStatus status, void* user)
{
    return StartImageAcq(buffer, size, multiShotIndex, status, user, 1);
}

TKStatus Back_Loden::StartImageAcq(void* image, std::uint32_t length, std::uint32_t shotIndex,
                                   CAMBACKAcquisitionStatus callback, void* user, int isBodyMaster)
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    RequirePrepared(__LINE__);
    if (mAcquiring)
        RaiseText("Loden back already is acquiring!", kSource, __LINE__);
    const TKType mode = mAcquisitionMode.load();
    const std::uint32_t shots = GetNumShots(mode);
    if (!image || length < GetMinimumSize() || shotIndex >= shots)
        return eQVP_BadParameter;
    // A shot needs its scanner position; without the pattern the program
    // would read a pair that is not there.
    if (IsMultishotMode(mode) && mCamera->GetScannerPositions(shots).Count() <= shotIndex)
        return eQVP_BadParameter;

    Modify4Acq(mode, mIntegrationTime.load(), shotIndex, mBinningFactor.load(), SensorRegion(), isBodyMaster);

    StartFrame(eImageResult, image, length, shotIndex, callback, user, GetIndex(mode));
    if (IsMultishotMode(mode))
        tk_sleep_ms(static_cast<unsigned long>((Type().scannerSettleTime + 0.1) * 1000.0));
    if (mBuzzerEnabled && isBodyMaster && shotIndex == 0 && !IsLiveMode(mode))
        mCamera->SetBuzzer(100);
    mResultKind = eImageResult;
    mAcquiring = 1;
    return 0;
}

void Back_Loden::StartFrame(std::uint32_t kind, void* buffer, std::uint32_t length, std::uint32_t shotIndex,
                            CAMBACKAcquisitionStatus callback, void* user, std::uint32_t frameSet)
{
    mStatusCallback = callback;
    mStatusUser = user;
    mShotIndex = shotIndex;
    mLastStatus = 0;
    ClearResult(kind);
    mResults[kind].buffer = buffer;
    mResults[kind].length = length;
    if (const FireC_RES res = mCamera->StartAcquisition(static_cast<std::uint8_t*>(buffer), length,
                                                        &Back_Loden::FrameCallback, this, frameSet);
        res != FireC_RES_OK) {
        mShotIndex = 0;
        mStatusCallback = nullptr;
        mStatusUser = nullptr;
        tk_raise(XFuncErr("FireC_StartAcquisition", int(res)), kSource, __LINE__);
    }
}

TKStatus Back_Loden::GetBlackRef(void* buffer, UInt32 size, double integrationTime, CAMBACKAcquisitionStatus status,
                                 void* user)
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    RequirePrepared(__LINE__);
    if (mAcquiring)
        RaiseText("Loden back allready is acquiring!", kSource, __LINE__);
    Modify4BlackRefAcq(integrationTime);
    if (!(buffer && GetMinimumSize() <= size))
        tk_raise_assertion("iImage && GetMinimumSize() <= iLength", kSource, __LINE__);
    StartFrame(eBlackRefResult, buffer, size, 0, status, user, GetIndex(mAcquisitionMode.load()));
    mResultKind = eBlackRefResult;
    mAcquiring = 1;
    return 0;
}

TKStatus Back_Loden::AbortAcquisition()
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    RequirePrepared(__LINE__);
    if (!mAcquiring)
        RaiseText("Loden back already is not acquiring!", kSource, __LINE__);
    mLastStatus = kAborted;
    ClearResult(eImageResult);
    mShotIndex = 0;
    mStatusCallback = nullptr;
    mStatusUser = nullptr;
    const FireC_RES res = mCamera->AbortAcquisition();
    // The handle answers 1 when its acquisition has just ended by itself:
    // then there is nothing left to abort.
    if (res != FireC_RES_OK && !(res == FireC_RES_FAILED && !mCamera->IsAcquiring()))
        tk_raise(XFuncErr("FireC_AbortAcquisition", int(res)), kSource, __LINE__);
    mAcquiring = 0;
    mResultKind = eImageResult;
    return 0;
}

TKStatus Back_Loden::Capture()
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    RequirePrepared(__LINE__);
    if (!mAcquiring)
        RaiseText("Loden back allready is not acquiring!", kSource, __LINE__);
    // A black reference waits for no body, so there is nothing to release;
    // restarted as an image it would go into the buffer of the image before,
    // which the host may have let go.
    if (mResultKind != eImageResult)
        return 0;
    int modes = 0;
    GetBodySupportedModes(modes);
    if (!((modes & kBodyModeSlave) != 0 && (modes & kBodyModeAuto) == 0))
        return 0;
    Camera::tPinArray pins[16] = {};
    mCamera->GetInputPins(pins);
    if (InputPin1(pins) == 1)
        return 0;
    void* const buffer = mResults[eImageResult].buffer;
    const std::uint32_t length = std::uint32_t(mResults[eImageResult].length);
    const std::uint32_t shot = mShotIndex;
    const CAMBACKAcquisitionStatus callback = mStatusCallback;
    void* const user = mStatusUser;
    if (const TKStatus status = AbortAcquisition())
        return status;
    return StartImageAcq(buffer, length, shot, callback, user, 0);
}

// ---- settings that reach the sequencer ----

void Back_Loden::Modify4Acq(TKType mode, double integrationTime, std::uint32_t shotIndex, std::uint32_t binning,
                            const PIRect& region, int isBodyMaster)
{
    if (IsMultishotMode(mode))
        Modify4MultishotAcq(integrationTime, isBodyMaster, mode, shotIndex);
    else if (mode == tk_fourcc("1Sht") || mode == tk_fourcc("1SDb") || mode == tk_fourcc("1S_M") ||
             mode == tk_fourcc("1S_S"))
        Modify4ImageAcq(integrationTime, isBodyMaster, 0);
    else if (mode == tk_fourcc("1SDm"))
        Modify4ImageAcq(integrationTime, isBodyMaster, 1);
    else if (mode == tk_fourcc("Detl"))
        Modify4DetailAcq(integrationTime, region);
    else if (mode == tk_fourcc("Live"))
        Modify4OverviewAcq(integrationTime, binning);
}

void Back_Loden::SetMinimumSize(std::uint64_t size)
{
    if (size == mMinimumSize.load())
        return;
    mMinimumSize = size;
    if (!mTransferOpen)
        return;
    const PluginCallbackIF host = Host();
    if (host.ImageBufferSizeChanged)
        host.ImageBufferSizeChanged(host.context, std::uint32_t(size));
}

TKStatus Back_Loden::ApplyAcquisitionMode(TKType mode)
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    const TKType old = mAcquisitionMode.load();
    if (mode == old)
        return 0;
    if (mAcquiring)
        return eQVP_UnableToSet;
    if (!mTransferOpen) {
        mAcquisitionMode = mode;
        return 0;
    }
    if (IsMultishotMode(old) != IsMultishotMode(mode)) {
        if (mCamera->SetPower(1, IsMultishotMode(mode) ? 1 : 0) != FireC_RES_OK)
            return eQVP_UnableToSet;
    }
    std::uint32_t size = 0;
    if (mCamera->GetBufLen(size, GetIndex(mode)) != FireC_RES_OK)
        return eQVP_UnableToSet;
    mAcquisitionMode = mode;
    SetMinimumSize(size);
    return 0;
}

TKStatus Back_Loden::ApplyBinningFactor(std::uint32_t factor)
{
    TKCriticalSectionAutoBlock lock(mAcqLock);
    if (factor == mBinningFactor.load())
        return 0;
    if (mAcquiring)
        return eQVP_UnableToSet;
    Modify4OverviewAcq(mIntegrationTime.load(), factor);
    mBinningFactor = factor;
    return 0;
}

TKStatus Back_Loden::ApplySensorRegion(const PIRect& region)
{
    const PIRect even{region.left & ~1u, region.top & ~1u, region.width & ~1u, region.height & ~1u};
    TKCriticalSectionAutoBlock lock(mAcqLock);
    const PIRect current = SensorRegion();
    if (even.left == current.left && even.top == current.top && even.width == current.width &&
        even.height == current.height)
        return 0;
    if (mAcquiring)
        return eQVP_UnableToSet;
    Modify4DetailAcq(mIntegrationTime.load(), even);
    const std::lock_guard<std::mutex> regionLock(mRegionLock);
    mSensorRegion = even;
    return 0;
}

TKStatus Back_Loden::GetIntegrationTime(QVPData& d)
{
    if (!(d.tagID == eIntegrationTimeTag && d.subTagID == eValueSubTag))
        tk_raise_assertion("eIntegrationTimeTag == ioData.tagID && eValueSubTag == ioData.subTagID", kSource,
                           __LINE__);
    return Reply(d, mIntegrationTime.load());
}

TKStatus Back_Loden::SetIntegrationTime(QVPData& d)
{
    if (!(d.tagID == eIntegrationTimeTag && d.subTagID == eValueSubTag))
        tk_raise_assertion("eIntegrationTimeTag == ioData.tagID && eValueSubTag == ioData.subTagID", kSource,
                           __LINE__);
    double seconds = 0.0;
    if (const TKStatus status = Take(d, seconds))
        return status;
    mIntegrationTime = seconds;
    if (!Host().HasData || GetBodyFeatureNoAutoShutterClose() != 0 || GetBodyNoExposureTimeEndSignal() != 0) {
        TKCriticalSectionAutoBlock lock(mAcqLock);
        Modify4Acq(mAcquisitionMode.load(), seconds, mShotIndex, mBinningFactor.load(), SensorRegion(), 1);
    }
    return 0;
}

TKStatus Back_Loden::SetBodyMessageI2C(QVPData& d)
{
    TKStatus status = eQVP_CameraNotReady;
    for (int i = 0; i < kBodyMessageTries && status == eQVP_CameraNotReady; ++i)
        status = Send_I2C(&d, nullptr, nullptr);
    if (status == eQVP_CameraNotReady && LodenDebug::On(LodenDebug::kBack))
        DebugStream() << "TKStatus Back_Loden::SetBodyMessageI2C(QVPData &)"
                      << " Send_I2C() still fails with eQVP_CameraNotReady even though the message was sent 11 "
                         "times\n";
    return status;
}

// ---- device events ----

void Back_Loden::DoDeviceCallback(FireC_DEV_STATUS status, PFireC_MSG message)
{
    switch (status) {
    case FireC_DEV_STATUS_MESSAGE:
        if (message) {
            FireC_MessageWithHeader copy;
            std::memcpy(copy.bytes, *message, sizeof copy.bytes);
            DoMessageReceived(copy);
        }
        break;
    case FireC_DEV_STATUS_CONNECTION_LOST:
        DoConnectionLost();
        break;
    case FireC_DEV_STATUS_CONNECTION_RESUMED:
        DoConnectionResumed();
        break;
    default:
        if (LodenDebug::On(LodenDebug::kBack))
            DebugStream() << "Back_Loden::DoDeviceCallback unknown status " << status << "\n";
        break;
    }
}

void Back_Loden::DoMessageReceived(const FireC_MessageWithHeader& message)
{
    FireC_I2cResponseMessageWithHeader i2c;
    std::memcpy(i2c.bytes, message.bytes, sizeof i2c.bytes);
    switch (message.bytes[0]) {
    case FireC_I2cResponseMessageWithHeader::kAnswer:
        if (mConnected)
            DoMessageReceived_I2C(i2c);
        break;
    case FireC_I2cResponseMessageWithHeader::kBodyMessage:
        if (mConnected)
            DoStatusChangedReceived_I2C(i2c);
        break;
    default:
        if (LodenDebug::On(LodenDebug::kBack))
            DebugStream() << "Back_Loden::DoMessageReceived message of kind " << unsigned(message.bytes[0]) << "\n";
        break;
    }
}

void Back_Loden::DoConnectionLost()
{
    if (LodenDebug::On(LodenDebug::kBack))
        DebugStream() << "Back_Loden::DoConnectionLost\n";
    // The device handle has ended the acquisition; the camera core hears
    // once that it failed, instead of waiting for ever.
    DoAcquisitionState(kTransferError);
}

void Back_Loden::DoConnectionResumed()
{
    if (LodenDebug::On(LodenDebug::kBack))
        DebugStream() << "Back_Loden::DoConnectionResumed\n";
}

void Back_Loden::DoFrameCallback(std::uint32_t state, FireC_BUFFER*)
{
    switch (state) {
    case 2:
        DoAcquisitionState(1);
        return;
    case 3:
        DoAcquisitionState(3);
        return;
    case 4:
        DoAcquisitionState(2);
        return;
    case 5:
        DoAcquisitionState(4);
        DoAcquisitionState(kCompleted);
        return;
    case FireC_FRAME_STATUS_BLOCK20:
        DoAcquisitionState(kCompleted);
        return;
    case FireC_FRAME_STATUS_TRANSFER_ABORTED:
        DoAcquisitionState(kAborted);
        return;
    case FireC_FRAME_STATUS_TRANSFER_ERROR:
        DoAcquisitionState(kTransferError);
        return;
    default:
        break;
    }
    if (state == FireC_FRAME_STATUS_IDLE || state == 8 ||
        (state >= FireC_FRAME_STATUS_BLOCK0 && state <= FireC_FRAME_STATUS_BLOCK0 + 7)) {
        const PluginCallbackIF host = Host();
        if (host.BackStatusChanged)
            host.BackStatusChanged(host.context, 2);
        mFrameIntegrationTime = mIntegrationTime.load();
    }
}

void Back_Loden::DoAcquisitionState(std::uint32_t state)
{
    // What the body says is asked before the lock is taken.
    bool lcShutter = false;
    double exposure = 0.0;
    if (state == kCompleted) {
        if (GetBodyFeatureLCShutter() != 0)
            GetBodyFeatureUseLCShutter(lcShutter);
        if (!Host().HasData || GetBodyFeatureNoAutoShutterClose() != 0 || GetBodyNoExposureTimeEndSignal() != 0)
            exposure = mFrameIntegrationTime.load();
    }
    CAMBACKAcquisitionStatus callback = nullptr;
    void* user = nullptr;
    {
        TKCriticalSectionAutoBlock lock(mAcqLock);
        // Each start ends once: statuses after its end reach nobody.
        if (!mAcquiring)
            return;
        if (state == kAborted || state == kTransferError) {
            mAcquiring = 0;
        } else if (state == kCompleted) {
            mAcquiring = 0;
            if (!PrepareImageInfo(mResultKind, lcShutter, exposure))
                state = kInvalidImage;
        }
        mLastStatus = state;
        callback = mStatusCallback;
        user = mStatusUser;
    }
    if (!callback)
        return;
    const bool stop = callback(state, state < kCompleted ? state : kCompleted, kCompleted, user);
    if (stop && mAcquiring) {
        mCamera->AbortAcquisition();
        mAcquiring = 0;
    }
}

// ---- results ----

void Back_Loden::ClearResult(std::uint32_t kind)
{
    mResults[kind] = Result{};
    mResultValid[kind] = 0;
}

bool Back_Loden::PrepareImageInfo(std::uint32_t kind, bool lcShutter, double exposureTime)
{
    if (!(kind < eMaxMetaData))
        tk_raise_assertion("iType < eMaxMetaData", kSource, __LINE__);
    Result& result = mResults[kind];
    if (!(result.buffer && result.length >= sizeof(HEADER13))) {
        LogAssertion(XAssertion("theBuffer && theSize >= sizeof( HEADER13 )"), kSource, __LINE__);
        return false;
    }
    HEADER13 header;
    std::memcpy(&header, result.buffer, sizeof header);

    const TKType mode = mAcquisitionMode.load();
    const std::uint32_t shots = GetNumShots(mode);
    Camera::ScannerPair pair{};
    if (IsMultishotMode(mode) && mShotIndex < shots) {
        const TKList<Camera::ScannerPair>& pattern = mCamera->GetScannerPositions(shots);
        if (const Camera::ScannerPair* found = pattern.Get(mShotIndex))
            pair = *found;
    }
    const Camera::CameraTableRow& row = mCamera->GetProperties();
    PIImageInfo info{};
    if (!Header2ImageInfo(header, mode, row.bitsPerSample, row.pixelLayout,
                          mode == tk_fourcc("Live") ? mBinningFactor.load() : 1, mType, row.width, row.height,
                          info)) {
        if (LodenDebug::On(LodenDebug::kAllways))
            DebugStream() << "Back_Loden::PrepareImageInfo frame header outside the sensor, image refused\n";
        return false;
    }
    result.info = info;
    Header2MetaData(header, mCamera->GetOrientationParam(), mCamera->GetTemperatureFactor(), mImageCounter++,
                    int(Type().sensorASA), int(mSensitivity.load()), mShotIndex, shots, pair, lcShutter, mode,
                    exposureTime, result.meta);
    mResultValid[kind] = 1;
    auto* bytes = static_cast<std::uint8_t*>(result.buffer);
    std::memmove(bytes, bytes + sizeof(HEADER13), result.length - sizeof(HEADER13));
    return true;
}
