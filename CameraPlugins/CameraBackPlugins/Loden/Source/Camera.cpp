// The device handle's lifecycle, connection and update sequence, frame
// transfer, acquisitions and the IsoCam callbacks.
#include "Camera.h"

#include "LodenDebug.h"
#include "LodenWire.h"
#include "TKCommonTime.h"
#include "XDebug.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr const char* kSource = "Source/Camera";
constexpr const char* kDeviceCallbackSignature = "static void Camera::DeviceCallback(FireC_DEV_STATUS, fusrval, PFireC_MSG)";
constexpr const char* kFrameCallbackSignature = "static void Camera::FrameCallback(fuint, fusrval, PFireC_BUFFER)";

// The Camera whose callback this thread is running, if any.
thread_local const Camera* tDispatching = nullptr;

void UpdateStep(const char* text)
{
    if (LodenDebug::On(LodenDebug::kBack))
        DebugStream() << "FireC_RES Camera::Update()" << text << "\n";
}

bool EndsAcquisition(fuint status)
{
    return status == 5 || status == FireC_FRAME_STATUS_TRANSFER_ABORTED ||
           status == FireC_FRAME_STATUS_TRANSFER_ERROR || status == FireC_FRAME_STATUS_BLOCK20;
}

} // namespace

// ---- registry ----

TKCriticalSection& Camera::InstancesLock()
{
    static TKCriticalSection sInstancesCS;
    return sInstancesCS;
}

TKList<Camera*>& Camera::Instances()
{
    static TKList<Camera*> sInstances;
    return sInstances;
}

void Camera::RegisterInstance(Camera& camera)
{
    TKCriticalSectionAutoBlock lock(InstancesLock());
    Instances().Append(&camera);
}

void Camera::UnregisterInstance(Camera& camera)
{
    TKCriticalSectionAutoBlock lock(InstancesLock());
    TKList<Camera*>& list = Instances();
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        if (*list.Get(i) == &camera) {
            list.Delete(i);
            return;
        }
}

void* Camera::FindInstance(void* p)
{
    TKCriticalSectionAutoBlock lock(InstancesLock());
    const TKList<Camera*>& list = Instances();
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        if (*list.Get(i) == p)
            return p;
    return nullptr;
}

Camera* Camera::BeginDispatch(void* user)
{
    TKCriticalSectionAutoBlock lock(InstancesLock());
    if (!FindInstance(user))
        return nullptr;
    Camera* camera = static_cast<Camera*>(user);
    ++camera->mDispatching;
    return camera;
}

template <class F>
void Camera::Dispatch(void* user, int line, const char* signature, F&& handler)
{
    Camera* camera = BeginDispatch(user);
    if (!camera) {
        std::fprintf(stderr, "%s(%d): %s: detected invalid camera instance %p in IsoCam callback!\n", kSource, line,
                     signature, user);
        return;
    }
    const Camera* outer = std::exchange(tDispatching, camera);
    try {
        handler(*camera);
    } catch (...) {
        LodenDebug::LogCaught(kSource, line);
        std::fprintf(stderr, "%s(%d): %s: caught unhandled exception in IsoCam callback thread!\n", kSource, line,
                     signature);
    }
    tDispatching = outer;
    --camera->mDispatching;
}

void Camera::DeviceCallback(FireC_DEV_STATUS status, fusrval user, PFireC_MSG message)
{
    Dispatch(user, __LINE__, kDeviceCallbackSignature,
             [&](Camera& camera) { camera.DoDeviceCallback(status, message); });
}

void Camera::FrameCallback(fuint status, fusrval user, PFireC_BUFFER buffer)
{
    Dispatch(user, __LINE__, kFrameCallbackSignature, [&](Camera& camera) { camera.DoFrameCallback(status, buffer); });
}

// ---- lifecycle ----

Camera::Camera(std::uint64_t guid) : stateLock(0), featureLock(0)
{
    mGUID = guid;
    const std::uint64_t key = guid & ~std::uint64_t(0xFFFF);
    const CameraTableRow* row = nullptr;
    for (std::size_t i = 0; i < kCameraTableRows; ++i) {
        const CameraTableRow& candidate = CameraTable[i];
        // The closing row names no camera.
        if (candidate.kind == 255)
            continue;
        if (key == ((candidate.vendorId << 40) | (candidate.modelId << 16))) {
            row = &candidate;
            break;
        }
    }
    if (!row)
        throw FireC_RES(FireC_RES_INIT_FAILED);
    mProperties = *row;
    RegisterInstance(*this);
}

Camera::~Camera()
{
    // Out of the registry first, so no new callback reaches this object;
    // then wait for a callback that is running on it (unless this thread is
    // running it).
    UnregisterInstance(*this);
    const int own = tDispatching == this ? 1 : 0;
    while (mDispatching.load() > own)
        tk_sleep_ms(1);
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock features(featureLock);
    StopTransfer();
    if (mConnected)
        Disconnect();
    Reset();
}

void Camera::Reset()
{
    mGUID = 0;
    mPartitionByte = 0;
    ResetFlashInfo();
    std::memset(&mWhiteRefHeader, 0, sizeof mWhiteRefHeader);
    mOrientation = OrientationParam{};
    mProperties = CameraTableRow{};
    mCCDBoardNr[0] = mCtrlBoardNr[0] = mCameraNr[0] = mSensorNr[0] = mFifthText[0] = 0;
    mTemperatureFactor = 1.0;
    ResetBlemishData();
    ResetLinearizationData();
    frameSets.Reset();
    scannerPatterns.Reset();
}

// ---- connection ----

FireC_RES Camera::Connect(FireC_DEVICE_CALLBACK callback, fusrval user)
{
    TKCriticalSectionAutoBlock lock(stateLock);
    if (mConnected)
        return FireC_RES_CAMERA_ALREADY_CONNECTED;
    if (const FireC_RES res = FireC_ConnectCamera(mGUID, &Camera::DeviceCallback, this); res != FireC_RES_OK)
        return res;
    mConnected = 1;
    // Events during the update reach only the handle's own handlers.
    if (const FireC_RES res = Update(); res != FireC_RES_OK) {
        FireC_DisconnectCamera(mGUID);
        mConnected = 0;
        return res;
    }
    std::lock_guard<std::mutex> clients(mClientLock);
    mClientDeviceCallback = callback;
    mClientDeviceUser = callback ? user : nullptr;
    return FireC_RES_OK;
}

FireC_RES Camera::Disconnect()
{
    TKCriticalSectionAutoBlock lock(stateLock);
    if (!mConnected)
        return FireC_RES_CAMERA_DISCONNECTED;
    if (const FireC_RES res = FireC_DisconnectCamera(mGUID); res != FireC_RES_OK)
        return res;
    std::lock_guard<std::mutex> clients(mClientLock);
    mClientDeviceCallback = nullptr;
    mClientDeviceUser = nullptr;
    mConnected = 0;
    return FireC_RES_OK;
}

FireC_RES Camera::Update()
{
    struct Step {
        const char* text;
        FireC_RES (Camera::*run)();
    };
    static const Step steps[] = {
        {" fetching frame features", &Camera::UpdateFrameFeatures},
        {" configure in camera common settings like endianes", &Camera::ConfigureFrames},
        {" get camera specific information( serials, ...)", &Camera::UpdatePartitionData},
        {" read blemish data", &Camera::UpdateBlemishData},
        {" get linearization data", &Camera::UpdateLinearizationData},
        {" get flash info for whiteref", &Camera::UpdateFlashInfo},
        {" read whiteref header", &Camera::UpdateWhiteRefInfo},
        {" read calibration data for orientation sensor", &Camera::UpdateOrientationParam},
        {" read factor for temperatur value (hardcoded!)", &Camera::UpdateTemperatureParam},
        {" read default scanner pos", &Camera::UpdateScannerParam},
    };
    for (const Step& step : steps) {
        UpdateStep(step.text);
        if (const FireC_RES res = (this->*step.run)(); res != FireC_RES_OK)
            return res;
    }
    UpdateStep(" ready.");
    return FireC_RES_OK;
}

// ---- device events ----

void Camera::DoDeviceCallback(FireC_DEV_STATUS status, PFireC_MSG message)
{
    switch (status) {
    case FireC_DEV_STATUS_CONNECTION_RESUMED:
        DoConnectionResumed();
        break;
    case FireC_DEV_STATUS_CONNECTION_LOST:
        DoConnectionLost();
        break;
    case FireC_DEV_STATUS_MESSAGE:
        if (message) {
            FireC_MessageWithHeader copy;
            std::memcpy(copy.bytes, *message, sizeof copy.bytes);
            DoStatusMessageCallback(&copy);
        } else {
            DoStatusMessageCallback(nullptr);
        }
        break;
    default:
        break;
    }
    FireC_DEVICE_CALLBACK callback;
    fusrval user;
    {
        std::lock_guard<std::mutex> clients(mClientLock);
        callback = mClientDeviceCallback;
        user = mClientDeviceUser;
    }
    if (callback)
        callback(status, user, message);
}

void Camera::StopTransfer()
{
    if (mAcquiring)
        AbortAcquisition();
    if (mTransferOpen)
        CloseFrameTransfer();
}

void Camera::DoConnectionLost()
{
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock features(featureLock);
    StopTransfer();
    frameSets.Reset();
}

void Camera::DoConnectionResumed()
{
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock features(featureLock);
    UpdateFrameFeatures();
    ConfigureFrames();
    UpdatePartitionData();
}

void Camera::DoStatusMessageCallback(FireC_MessageWithHeader* message)
{
    if (message && message->bytes[0] == '0')
        DoStorageChangedCallback();
}

void Camera::DoStorageChangedCallback() {}

// ---- frame transfer ----

FireC_RES Camera::OpenFrameTransfer()
{
    TKCriticalSectionAutoBlock state(stateLock);
    if (mAcquiring || mTransferOpen)
        return FireC_RES_ACQUISITION_ALREADY_STARTED;
    TKCriticalSectionAutoBlock features(featureLock);
    const fuint count = fuint(frameSets.Count());
    FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(count == 0 ? 1 : count);
    if (!sequence)
        return FireC_RES_NO_MEMORY;
    sequence->count = count;
    for (fuint i = 0; i < count; ++i)
        sequence->frames[i] = FireC_FRAME_SEQUENCE_ENTRY{frameSets.Get(i)->frameIndex, 1, 0};
    const FireC_RES res = FireC_OpenFrameTransfer(mGUID, sequence);
    if (res == FireC_RES_OK) {
        for (fuint i = 0; i < count; ++i)
            frameSets.Get(i)->frameSize = sequence->frames[i].size;
        mTransferOpen = 1;
    }
    FireC_Free(sequence);
    return res;
}

FireC_RES Camera::CloseFrameTransfer()
{
    TKCriticalSectionAutoBlock state(stateLock);
    if (mAcquiring)
        return FireC_RES_ACQUISITION_ALREADY_STARTED;
    if (!mTransferOpen)
        return FireC_RES_FRAME_SEQUENCE_NOT_PREPARED;
    // A tethered transfer stays open across acquisitions.
    if (mTethered)
        return FireC_RES_OK;
    const FireC_RES res = FireC_CloseFrameTransfer(mGUID);
    if (res == FireC_RES_OK)
        mTransferOpen = 0;
    return res;
}

FireC_RES Camera::StartTethered()
{
    TKCriticalSectionAutoBlock state(stateLock);
    if (mTethered)
        return FireC_RES_ACQUISITION_ALREADY_STARTED;
    const FireC_RES res = OpenFrameTransfer();
    if (res == FireC_RES_OK)
        mTethered = 1;
    return res;
}

FireC_RES Camera::EndTethered()
{
    TKCriticalSectionAutoBlock state(stateLock);
    if (!mTethered)
        return FireC_RES_FRAME_SEQUENCE_NOT_PREPARED;
    mTethered = 0;
    if (mTransferOpen) {
        const FireC_RES res = CloseFrameTransfer();
        if (res != FireC_RES_OK) {
            mTethered = 1;
            return res;
        }
    }
    return FireC_RES_OK;
}

FireC_RES Camera::GetBufLen(std::uint32_t& size, std::uint32_t frame)
{
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock features(featureLock);
    if (frame >= frameSets.Count())
        return FireC_RES_ILLEGAL_PARAMETER;
    if (!mTransferOpen) {
        size = 0;
        return FireC_RES_FAILED;
    }
    size = frameSets.Get(frame)->frameSize;
    return FireC_RES_OK;
}

FireC_RES Camera::StartAcquisition(std::uint8_t* buffer, std::uint32_t length, FireC_FRAME_CALLBACK callback,
                                   fusrval user, std::uint32_t frame)
{
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock features(featureLock);
    if (!buffer || length == 0 || frame >= frameSets.Count())
        return FireC_RES_ILLEGAL_PARAMETER;
    if (mAcquiring)
        return FireC_RES_ACQUISITION_ALREADY_STARTED;
    if (!mTransferOpen) {
        if (const FireC_RES res = OpenFrameTransfer(); res != FireC_RES_OK)
            return res;
    }
    const FrameFeatureSet& set = *frameSets.Get(frame);
    if (set.frameSize > length)
        return FireC_RES_ILLEGAL_PARAMETER;
    {
        std::lock_guard<std::mutex> clients(mClientLock);
        mAcquisitionBuffer = FireC_BUFFER{buffer, set.frameSize};
        mClientFrameCallback = callback;
        mClientFrameUser = callback ? user : nullptr;
    }
    FireC_BUFFER* buffers[1] = {&mAcquisitionBuffer};
    FireC_ACQPARA parameters{};
    parameters.bufferCount = 1;
    parameters.buffers = buffers;
    parameters.repeat = 1;
    parameters.frameCount = 1;
    parameters.callback = &Camera::FrameCallback;
    parameters.user = this;
    parameters.frames[0] = set.frameIndex;
    const FireC_RES res = FireC_StartAcquisition(mGUID, &parameters);
    if (res == FireC_RES_OK) {
        mAcquiring = 1;
        return FireC_RES_OK;
    }
    ClearClientFrame();
    return res;
}

FireC_RES Camera::AbortAcquisition()
{
    TKCriticalSectionAutoBlock state(stateLock);
    if (!mAcquiring)
        return FireC_RES_FAILED;
    const FireC_RES res = FireC_AbortAcquisition(mGUID);
    if (res != FireC_RES_OK)
        return res;
    mAcquiring = 0;
    mLastFrameStatus = 0;
    ClearClientFrame();
    return FireC_RES_OK;
}

void Camera::ClearClientFrame()
{
    std::lock_guard<std::mutex> clients(mClientLock);
    mClientFrameCallback = nullptr;
    mClientFrameUser = nullptr;
    mAcquisitionBuffer = FireC_BUFFER{};
}

void Camera::DoFrameCallback(fuint status, PFireC_BUFFER buffer)
{
    FireC_FRAME_CALLBACK callback;
    fusrval user;
    {
        TKCriticalSectionAutoBlock state(stateLock);
        mLastFrameStatus = status;
        if (EndsAcquisition(status)) {
            if (mAcquiring && (status == FireC_FRAME_STATUS_TRANSFER_ABORTED ||
                               status == FireC_FRAME_STATUS_TRANSFER_ERROR))
                EndFailedAcquisition(status);
            mAcquiring = 0;
        }
        std::lock_guard<std::mutex> clients(mClientLock);
        callback = mClientFrameCallback;
        user = mClientFrameUser;
    }
    if (callback)
        callback(status, user, buffer);
}

void Camera::EndFailedAcquisition(fuint status)
{
    // A failed frame leaves IsoCam's acquisition running with the failure
    // recorded; it is aborted, so that the next start begins as the first
    // did. IsoCam ends its side even when the back refuses the abort.
    FireC_AbortAcquisition(mGUID);
    // An aborted frame may have lost its receive program with it (a bus
    // reset): the transfer is closed, and the next start opens it again.
    if (status == FireC_FRAME_STATUS_TRANSFER_ABORTED && mTransferOpen && !mTethered &&
        FireC_CloseFrameTransfer(mGUID) == FireC_RES_OK)
        mTransferOpen = 0;
}

// ---- ticks and families ----

std::uint32_t Camera::Seconds2Ticks(double seconds)
{
    const double ticks = std::trunc(seconds / 2.5e-4);
    if (!(ticks > 0.0))
        return 0;
    if (ticks >= double(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return std::uint32_t(ticks);
}

bool Camera::IsLoden(std::uint64_t guid)
{
    const std::uint64_t model = GetSubsidaryID(guid);
    return GetVendorID(guid) == kVendorMaker && (model == 2 || model == 6 || model == 7);
}

bool Camera::IsKarst(std::uint64_t guid)
{
    const std::uint64_t vendor = GetVendorID(guid);
    const std::uint64_t model = GetSubsidaryID(guid);
    return (vendor == kVendorMaker && model == 3) || (vendor == kVendorPartner && (model == 32 || model == 37));
}

bool Camera::IsDrovak(std::uint64_t guid)
{
    const std::uint64_t vendor = GetVendorID(guid);
    const std::uint64_t model = GetSubsidaryID(guid);
    return (vendor == kVendorMaker && model == 1) || (vendor == kVendorPartner && (model == 25 || model == 26));
}
