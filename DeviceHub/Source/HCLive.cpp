#include "HCLive.h"

#include "HCFrameLoop.h"

#include "HCCamera.h"
#include "HCCaptureIF.h"
#include "HCCorrectionStatus.h"
#include "HCDetail.h"
#include "HCImage.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCROI.h"
#include "HCWorkerIF.h"
#include "TKCommonTime.h"
#include "XDebug.h"
#include "XErr.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <utility>

HCLiveIF::~HCLiveIF() noexcept(false) = default;
HCLiveCallbackIF::~HCLiveCallbackIF() noexcept(false) = default;

namespace {

constexpr TKType kModeLive = tk_fourcc("Live");
constexpr TKType kModeDetail = tk_fourcc("Detl");
constexpr TKType kTypeGray = tk_fourcc("Gray");
constexpr TKType kTypeRGB = tk_fourcc("RGB ");
constexpr UInt32 kFrameComplete = 5;
constexpr UInt32 kFirstFailure = 0x10000;
constexpr int kDelivered = 512;
constexpr int kEmulated = 100;
// The attempts to find a free buffer, 100 ms apart (about ten seconds).
constexpr int kFreeBufferAttempts = 101;
constexpr unsigned long kFreeBufferRetryMs = 100;
constexpr unsigned long kTriggerDelayMs = 1;
// The emulator adds this to the exposure time for its period.
constexpr double kEmulatorExtraSeconds = 0.01;
// The emulator's pattern needs at least this many pixels each way.
constexpr std::uint32_t kEmulatorMinSide = 32;
constexpr std::uint32_t kEmulatorSide = 256;
constexpr std::uint32_t kEmulatorBits = 8;
constexpr std::uint32_t kEmulatorMaxChannels = 3;
// The pattern's 15 + 15 reach the full 8 bits.
constexpr double kEmulatorScale = 127.5 / 15;
constexpr TKType kPlanar = tk_fourcc("PLAN");
// The delivery protocol's wait ends without installing when a delivery began
// after the wake-up; the caller then waits again.
constexpr int kWaitAgain = -2;


// Counts one corrected frame being delivered while it lives.
class DeliveryMark {
public:
    explicit DeliveryMark(TKEvent& event)
        : mEvent(event)
    {
        int in = 1;
        mEvent.SetAll(&in);
    }
    ~DeliveryMark()
    {
        int out = 0;
        mEvent.SetAll(&out);
    }
    DeliveryMark(const DeliveryMark&) = delete;
    DeliveryMark& operator=(const DeliveryMark&) = delete;

private:
    TKEvent& mEvent;
};

// The emulator's pattern offsets, shared by every live object of the process.
std::atomic<std::uint32_t> sEmulatorX[kEmulatorMaxChannels];
std::atomic<std::uint32_t> sEmulatorY[kEmulatorMaxChannels];
constexpr std::uint32_t kEmulatorStepX[kEmulatorMaxChannels] = {1, std::uint32_t(-1), 0};
constexpr std::uint32_t kEmulatorStepY[kEmulatorMaxChannels] = {1, 0, std::uint32_t(-1)};

} // namespace

HCLive* HCLive::Create(HCCamera& camera)
{
    return new HCLive(camera);
}

HCLive::HCLive(HCCamera& camera)
    : HCDebug("HCLive", "")
    , HCCameraState(camera)
    , mCamera(camera)
    , mBufferSize(camera.GetImageBufferSize())
{
    if (IsVozodBack()) {
        mIsBlemishEnabled = 0;
        mIsSmearEnabled = 0;
    }
    CameraChanged(camera);
    Register(*this);
}

HCLive::~HCLive() noexcept
{
    try {
        Unregister(*this);
        // Off the camera first: the camera forgets its live object.
        UnlinkAll();
        if (HCLiveCallbackIF* const callback = mCallback.load())
            callback->LiveDestroyed();
        mStopper.Join();
        Reset();
        // No timer may call the object once it is gone.
        EndLoop();
        DestroyLiveImageBuffers();
    } catch (...) {
        HCLogCaught("virtual HCLive::~HCLive()");
    }
}

bool HCLive::IsVozodBack()
{
    // The capture object knows the back's family from its metadata.
    const HCCaptureIF* const capture = mCamera.GetCaptureIF();
    return capture != nullptr && capture->IsVozodBack();
}

TKType HCLive::ColorMode2ImageType(int mode)
{
    switch (mode) {
    case eLiveModeGray:
        return kTypeGray;
    case eLiveModeColor:
        return kTypeRGB;
    default:
        return 0;
    }
}

unsigned HCLive::ImageType2Channels(unsigned imageType)
{
    if (imageType == kTypeGray)
        return 1;
    if (imageType == kTypeRGB)
        return 3;
    return 0;
}

// Callback installation: a wait on the event until no corrected frame is
// being delivered. The hooks run under the event's mutex, and a delivery
// counts itself in and out under it (DeliveryMark), so the count, the
// waiters and the installed callback change together.

HCLiveCallbackIF* HCLive::SetCallback(HCLiveCallbackIF* callback)
{
    while (Wait(static_cast<void*>(&callback)) == kWaitAgain) {
    }
    return mCallback.load();
}

int HCLive::DoDoBefore(void* data)
{
    if (*static_cast<const int*>(data) != 0)
        ++mDeliveries;
    else
        --mDeliveries;
    // Non-zero keeps the waiters asleep.
    return mWaiters > 0 && mDeliveries == 0 ? 0 : 1;
}

int HCLive::DoHaveToWait(void*, int) { return mDeliveries > 0 ? 1 : 0; }

int HCLive::DoDoRegister(void*)
{
    ++mWaiters;
    return 0;
}

int HCLive::DoDoUnregister(void*)
{
    --mWaiters;
    return 0;
}

int HCLive::DoDoAfter(void* data)
{
    // A wake-up left from an earlier end may let a waiter pass while a new
    // delivery runs: it waits again instead.
    if (mDeliveries > 0)
        return kWaitAgain;
    mCallback = *static_cast<HCLiveCallbackIF* const*>(data);
    return 0;
}

void HCLive::EnableLive()
{
    try {
        mCamera.SetAcquisitionMode(kModeLive);
        mCamera.PrepareAcquisition();
        size_t size = 0;
        {
            const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
            size = mBufferSize;
        }
        mCamera.EnableAcquisition(size);
        const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
        mBufferSize = size;
    } catch (...) {
        HCLogCaught("virtual void HCLive::EnableLive()");
    }
}

void HCLive::DisableLive()
{
    mStopper.Join();
    if (IsUpdateOverviewEnabled()) {
        HCLogLine(eHCDebugAllways, "virtual void HCLive::DisableLive(): live overview is always active - perhaps "
                                   "forgot to call DisableOverviewUpdate()...deactivate live overview now.");
        DisableOverviewUpdate();
    }
    try {
        mCamera.DisableAcquisition();
        mCamera.AbortCorrection(true);
    } catch (...) {
        HCLogCaught("virtual void HCLive::DisableLive()");
    }
}

void HCLive::EnableOverviewUpdate()
{
    mStopper.Join();
    const std::lock_guard<std::recursive_mutex> state(mStateLock);
    if (mIsActive != 0)
        return;
    CreateLiveImageBuffers();
    StartLive();
}

void HCLive::DisableOverviewUpdate()
{
    mStopper.Join();
    const std::lock_guard<std::recursive_mutex> state(mStateLock);
    if (mIsActive == 0)
        return;
    StopLive();
    DestroyLiveImageBuffers();
}

bool HCLive::IsUpdateOverviewEnabled() const
{
    const std::lock_guard<std::recursive_mutex> state(mStateLock);
    return mIsActive != 0;
}

void HCLive::SetColorMode(int mode)
{
    const std::lock_guard<std::recursive_mutex> state(mStateLock);
    if (mode == mColorMode)
        return;
    const bool wasActive = mIsActive != 0;
    if (wasActive)
        DisableOverviewUpdate();
    mColorMode = mode;
    UpdateImageInfo();
    if (wasActive)
        EnableOverviewUpdate();
}

void HCLive::SetExposureTime(double seconds)
{
    const std::lock_guard<std::recursive_mutex> state(mStateLock);
    // Written so that a NaN counts as a change.
    if (seconds == mExposureTime.load())
        return;
    if (mIsActive != 0) {
        StopLive();
        mExposureTime = seconds;
        StartLive();
    } else {
        mExposureTime = seconds;
    }
}

double HCLive::GetExposureTime() const
{
    return mExposureTime.load();
}

unsigned HCLive::GetShutterFeatures() const { return mCamera.GetShutterFeatures(); }
bool HCLive::GetUseShutter() const { return mCamera.GetUseShutterInLive(); }
void HCLive::SetUseShutter(bool use) { mCamera.SetUseShutterInLive(use); }
unsigned HCLive::GetApertureOpenFeatures() const { return mCamera.GetApertureOpenFeatures(); }
void HCLive::SetApertureOpen(bool open) { mCamera.SetApertureOpen(open); }
bool HCLive::GetApertureOpen() const { return mCamera.GetApertureOpen(); }

void HCLive::SetGain(double gain)
{
    if (gain != mGain.load())
        mGain = gain;
}

HCDetailIF* HCLive::CreateDetail(const HCRect& rect)
{
    const std::lock_guard<std::mutex> details(mDetailListLock);
    HCDetail* const detail = HCDetail::Create(*this, rect);
    mDetails.Append(detail);
    return detail;
}

void HCLive::DestroyDetail(HCDetailIF& detail)
{
    HCDetail* found = nullptr;
    {
        const std::lock_guard<std::mutex> details(mDetailListLock);
        for (std::uint64_t i = 0; i < mDetails.Count(); ++i) {
            HCDetail* const* entry = mDetails.Get(i);
            if (entry != nullptr && *entry != nullptr && static_cast<HCDetailIF*>(*entry) == &detail) {
                found = *entry;
                mDetails.Delete(i);
                break;
            }
        }
    }
    if (found == nullptr)
        HCRaiseAssertion("theDetail", __FILE__, __LINE__);
    // Outside the list's lock: the last release ends the detail, which may
    // come back here.
    found->Release();
}

void HCLive::Reset()
{
    mCallback = nullptr;
    mColorMode = 0;
    mExposureTime = 0.0;
    mGain = 1.0;
    mIsAutoGain = 0;
    {
        const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
        mBufferSize = 0;
    }
    mImageInfo = HCImageInfo_v1{};
    if (IsUpdateOverviewEnabled())
        DisableOverviewUpdate();
    for (;;) {
        HCDetail* detail = nullptr;
        {
            const std::lock_guard<std::mutex> details(mDetailListLock);
            if (mDetails.Count() == 0)
                break;
            HCDetail* const* entry = mDetails.First();
            if (entry == nullptr || *entry == nullptr)
                HCRaiseAssertion("*theDetail", __FILE__, __LINE__);
            detail = *entry;
            mDetails.Delete(0);
        }
        detail->Release();
    }
}

void HCLive::OnConnect()
{
    UpdateImageInfo();
}

void HCLive::UpdateImageInfo()
{
    if (mIsEmulating != 0) {
        HCImageInfo_v1 info{};
        info.Version.Major = 1;
        info.ImageDim.Dim.width = kEmulatorSide;
        info.ImageDim.Dim.height = kEmulatorSide;
        info.ImageDim.BitsPerPixel = kEmulatorBits;
        info.AcquisitionMode = kModeLive;
        info.ImageType = ColorMode2ImageType(mColorMode);
        info.PixelOrder = kPlanar;
        info.Compression = 0;
        mImageInfo = info;
        return;
    }
    try {
        HCImageInfo_v1 info{};
        mCamera.GetImageInfoForAcquisitionMode(kModeLive, info);
        mImageInfo = info;
    } catch (...) {
        HCLogCaught("void HCLive::UpdateImageInfo()");
    }
}

void HCLive::LiveBufferSizeChanged(unsigned long size)
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    if (size == mBufferSize)
        return;
    mBufferSize = size;
    DestroyLiveImageBuffers();
    CreateLiveImageBuffers();
}

void HCLive::DetailBufferSizeChanged(unsigned long size)
{
    if (HCDetail* const detail = mDetail.load())
        detail->BufferSizeChanged(size);
}

unsigned long HCLive::GetBufferSize() const
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    return static_cast<unsigned long>(mBufferSize);
}

// The camera-side steps of the details.

void HCLive::SetDetail(HCDetail* detail)
{
    HCDetail* current = mDetail.load();
    do {
        if (detail != nullptr && current != nullptr && current != detail)
            HCRaiseAssertion("! iDetail || ! mDetail || mDetail == iDetail", __FILE__, __LINE__);
    } while (!mDetail.compare_exchange_weak(current, detail));
}

void HCLive::SetDetailAcquisitionMode()
{
    try {
        mCamera.SetAcquisitionMode(kModeDetail);
    } catch (...) {
        HCLogCaught("void HCLive::SetDetailAcquisitionMode()");
    }
}

void HCLive::SetSensorRegion(const HCRect& region)
{
    try {
        mCamera.SetSensorRegion(region);
    } catch (...) {
        HCLogCaught("void HCLive::SetSensorRegion(const HCRect &)");
        return;
    }
    mCamera.GetROI().SetRegion(region);
}

void HCLive::GetSensorRegion(HCRect& region)
{
    mCamera.GetSensorRegion(region);
}

void HCLive::StartDetailAcquisition(const HCBufferIF* buffer)
{
    try {
        HCDetail* const detail = mDetail.load();
        if (detail == nullptr)
            HCRaiseAssertion("mDetail", __FILE__, __LINE__);
        mCamera.StartAcquisition(buffer, *detail, 0);
    } catch (...) {
        HCLogCaught("void HCLive::StartDetailAcquisition(const HCBufferIF *)");
    }
}

void HCLive::AbortDetailAcquisition()
{
    try {
        mCamera.AbortAcquisition();
    } catch (...) {
        HCLogCaught("void HCLive::AbortDetailAcquisition()");
    }
    mDetail = nullptr;
}

// The overview loop.

void HCLive::CreateLiveImageBuffers()
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    DestroyLiveImageBuffers();
    int type = HCMemoryMgr::eVirtualMemory;
    if (mIsEmulating != 0) {
        const HCImageInfo_v1& info = mImageInfo;
        mBufferSize = std::uint64_t(info.ImageDim.Dim.width) * info.ImageDim.Dim.height *
            ((info.ImageDim.BitsPerPixel + 7) / 8) * ImageType2Channels(info.ImageType);
        type = HCMemoryMgr::eInternalMemory;
    } else {
        mBufferSize = mCamera.GetImageBufferSize();
    }
    mLiveImageBuffers.Create(mBufferSize, type);
}

void HCLive::DestroyLiveImageBuffers()
{
    const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
    mLiveImageBuffers.Destroy();
}

HCMemoryIF* HCLive::GetFreeLiveImage()
{
    for (int attempt = 0; attempt < kFreeBufferAttempts; ++attempt) {
        bool missing = false;
        HCMemoryIF* chosen = nullptr;
        {
            // Waits for a size change that is making the buffers anew.
            const std::lock_guard<std::recursive_mutex> buffers(mBufferLock);
            chosen = mLiveImageBuffers.TakeFree(missing);
        }
        if (missing)
            throw "Invalid live image buffer";
        if (chosen != nullptr)
            return chosen;
        if (HCDebugOn(eHCDebugAcquisition))
            HCLogLine(eHCDebugAcquisition, "Didn't find a free liveImageBuffer. I'll try again later.");
        tk_sleep_ms(kFreeBufferRetryMs);
    }
    HCRaiseAssertion("theHCMemoryIF", __FILE__, __LINE__);
}

void HCLive::StartLive()
{
    if (mIsActive != 0)
        return;
    if (mIsEmulating != 0) {
        const std::lock_guard<std::recursive_mutex> state(mStateLock);
        const auto period = static_cast<unsigned long>((mExposureTime.load() + kEmulatorExtraSeconds) * 1000.0);
        if (tk_timer_create_repeative(&mEmulatorTimer, period, &HCLive::SpendTime, this) == 0)
            mEmulatorTimerExists = true;
    } else {
        try {
            if (mCamera.GetAcquisitionMode() != kModeLive)
                mCamera.SetAcquisitionMode(kModeLive);
        } catch (...) {
            HCLogCaught("void HCLive::StartLive()");
        }
        {
            const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
            mTriggerClosed = false;
            mAcquisitionWanted = true;
        }
        // Running before the first acquisition starts: a frame reported at
        // once must not find the loop off, or the loop would stand still.
        mIsActive = 1;
        StartAcquisition();
    }
    mIsActive = 1;
}

void HCLive::StopLive()
{
    if (mIsActive == 0)
        return;
    EndLoop();
    mIsActive = 0;
}

void HCLive::EndLoop()
{
    {
        const std::lock_guard<std::recursive_mutex> state(mStateLock);
        if (mEmulatorTimerExists) {
            tk_timer_destroy(&mEmulatorTimer);
            std::memset(static_cast<void*>(&mEmulatorTimer), 0, sizeof mEmulatorTimer);
            mEmulatorTimerExists = false;
        }
    }
    // The trigger first, so that no acquisition starts after the abort.
    EndTriggerTimer();
    AbortAcquisition();
}

void HCLive::EndTriggerTimer()
{
    bool exists = false;
    {
        const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
        mTriggerClosed = true;
        mAcquisitionWanted = false;
        exists = mTriggerTimerExists;
    }
    // Joins the timer's thread, so a trigger under way has ended; closed,
    // the record is touched by no one else meanwhile.
    if (exists)
        tk_timer_destroy(&mTriggerTimer);
    const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
    if (exists) {
        std::memset(static_cast<void*>(&mTriggerTimer), 0, sizeof mTriggerTimer);
        mTriggerTimerExists = false;
    }
}

void HCLive::StartAcquisition()
{
    try {
        {
            const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
            if (mAcquisitionBuffer != nullptr)
                HCRaiseAssertion("!mAcquisitionBuffer", __FILE__, __LINE__);
        }
        HCMemoryIF* const buffer = GetFreeLiveImage();
        bool taken = false;
        {
            const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
            if (mAcquisitionWanted) {
                mAcquisitionBuffer = buffer;
                mAcquisitionWanted = false;
                buffer->Retain();
                taken = true;
            }
        }
        if (!taken) {
            buffer->Release();
            return;
        }
        try {
            mCamera.StartAcquisition(buffer, *this, 0);
        } catch (...) {
            buffer->Release();
            throw;
        }
        buffer->Release();
    } catch (...) {
        HCLogCaught("void HCLive::StartAcquisition()");
    }
}

void HCLive::AbortAcquisition()
{
    HCMemoryIF* buffer = nullptr;
    {
        const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
        buffer = mAcquisitionBuffer;
        mAcquisitionBuffer = nullptr;
        mAcquisitionWanted = false;
    }
    if (buffer == nullptr)
        return;
    try {
        mCamera.AbortAcquisition();
    } catch (...) {
        HCLogCaught("void HCLive::AbortAcquisition()");
    }
    buffer->Release();
}

void HCLive::startNextAcquisition()
{
    if (mTriggerClosed)
        return;
    mAcquisitionWanted = true;
    if (mTriggerTimerExists) {
        tk_timer_restart(&mTriggerTimer);
        return;
    }
    std::memset(static_cast<void*>(&mTriggerTimer), 0, sizeof mTriggerTimer);
    if (tk_timer_create(&mTriggerTimer, kTriggerDelayMs, &HCLive::StartAcquisitionTriggered, this) == 0)
        mTriggerTimerExists = true;
}

int HCLive::StartAcquisitionTriggered(void* object)
{
    if (object == nullptr)
        return 0;
    auto* const live = static_cast<HCLive*>(object);
    try {
        // No one else holds the camera for the trigger's thread, and an unplug
        // may give up its last reference meanwhile: held here, the camera (and
        // this live object with it) ends after the start has returned, outside
        // every lock of the camera's. A camera already ending starts nothing.
        const HCRetainCountAutoRetain camera(live->mCamera);
        if (camera.Holds())
            live->StartAcquisition();
    } catch (...) {
        HCLogCaught("static int HCLive::StartAcquisitionTriggered(void *)");
    }
    return 0;
}

void HCLive::AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 done, UInt32 total)
{
    if (mIsActive == 0 || !(status == kFrameComplete || status >= kFirstFailure))
        return;
    HCMemoryIF* taken = nullptr;
    {
        const std::lock_guard<std::mutex> acquisition(mAcquisitionLock);
        if (mAcquisitionBuffer == nullptr)
            return;
        taken = std::exchange(mAcquisitionBuffer, nullptr);
        startNextAcquisition();
    }
    HCMemoryIF* const memory =
        image.Data != nullptr ? HCMemoryMgr::GetInstance().Get(image.Data->Buffer()) : nullptr;
    if (memory == nullptr) {
        // A report without a known buffer: the acquisition's own reference
        // still ends, so that the buffer becomes free again.
        HCLogLine(eHCDebugAllways, "HCLive: a live frame's buffer is unknown to the memory manager.");
        taken->Release();
        return;
    }
    // Ends the reference the outstanding acquisition held.
    memory->Release();
    try {
        auto* const frame = new HCImage(*memory, HCImage::kTypeImage);
        frame->SetRawImage(image);
        status = HCCheckFrame("HCLive", image, status);
        if (status < kFirstFailure) {
            memory->SetValid();
            try {
                StartCorrection(*frame, image.MetaData.Spare32 == 0);
            } catch (...) {
                frame->Release();
                throw;
            }
            frame->Release();
        } else {
            if (HCLiveCallbackIF* const callback = mCallback.load())
                callback->ImageReady(int(status), int(done), int(total), frame->GetRawImage());
            frame->Release();
        }
    } catch (...) {
        HCLogCaught("virtual void HCLive::AcquisitionReady(const HCRawImage_v1 &, unsigned int, unsigned int, "
                  "unsigned int)");
    }
    memory->Release();
}

void HCLive::StartCorrection(HCImage& image, bool smearAllowed)
{
    HCStartLiveCorrection(mCamera, image, CorrectionSubActions(smearAllowed), *this);
}

TKList<unsigned int> HCLive::CorrectionSubActions(bool smearAllowed) const
{
    TKList<unsigned int> subActions;
    subActions.Append(eHCWorkerCompression);
    if (mIsBlemishEnabled != 0)
        subActions.Append(eHCWorkerBlemish);
    if (smearAllowed && mIsSmearEnabled != 0)
        subActions.Append(eHCWorkerSmear);
    return subActions;
}

bool HCLive::CorrectionReady(std::uint64_t, HCImage& image, const HCCorrectionData&, unsigned int status,
                             unsigned int, unsigned int)
{
    if (mIsActive == 0 || !(status == eHCCorrectionFinal || status >= kFirstFailure))
        return false;
    const DeliveryMark delivering(*this);
    HCLiveCallbackIF* const callback = mCallback.load();
    if (callback == nullptr)
        return false;
    const HCTransientAutoLock locked(image.GetMemory());
    return callback->ImageReady(kDelivered, kDelivered, kDelivered, image.GetRawImage()) != 0;
}

// The emulator.

int HCLive::SpendTime(void* object)
{
    if (object == nullptr)
        HCRaiseAssertion("theHCLive", __FILE__, __LINE__);
    return static_cast<HCLive*>(object)->DoSpendTime();
}

int HCLive::DoSpendTime()
{
    try {
        HCEmulateFrame(
            *GetFreeLiveImage(), mImageInfo, [this](HCMemoryIF& buffer) { Draw(buffer); },
            [this](const HCRawImage_v1& raw) {
                if (HCLiveCallbackIF* const callback = mCallback.load())
                    callback->ImageReady(kDelivered, kEmulated, kEmulated, raw);
            });
    } catch (...) {
        HCLogCaught("virtual int HCLive::DoSpendTime()");
    }
    return 0;
}

void HCLive::Draw(HCMemoryIF& buffer)
{
    const HCImageInfo_v1 info = mImageInfo;
    const std::uint32_t w = info.ImageDim.Dim.width;
    const std::uint32_t h = info.ImageDim.Dim.height;
    const std::uint32_t channels = std::min<std::uint32_t>(ImageType2Channels(info.ImageType), kEmulatorMaxChannels);
    // Too small for the pattern's tiles, or a buffer smaller than the planes:
    // nothing is painted.
    if (w < kEmulatorMinSide || h < kEmulatorMinSide || buffer.GetBuffer() == nullptr ||
        buffer.GetSize() < std::uint64_t(w) * h * channels)
        return;
    const std::uint32_t tileW = w / 16;
    const std::uint32_t tileH = h / 16;
    auto* const planes = static_cast<std::uint8_t*>(buffer.GetBuffer());
    for (std::uint32_t c = 0; c < channels; ++c) {
        const std::uint32_t xo = sEmulatorX[c].load();
        const std::uint32_t yo = sEmulatorY[c].load();
        std::uint8_t* const plane = planes + std::uint64_t(c) * w * h;
        for (std::uint32_t r = 0; r < h; ++r) {
            const std::uint32_t yy = (yo + r) % tileH;
            std::uint8_t* const row = plane + std::uint64_t(r) * w;
            for (std::uint32_t k = 0; k < w; ++k)
                row[k] = static_cast<std::uint8_t>(HCPatternSample(xo + k, yy, tileW, kEmulatorScale, 255));
        }
        HCAdvanceOffset(sEmulatorX[c], kEmulatorStepX[c], w);
        HCAdvanceOffset(sEmulatorY[c], kEmulatorStepY[c], h);
    }
}

// The console.

const TKList<HCDebug::Command<HCLive>>& HCLive::sCommands()
{
    static const TKList<Command<HCLive>>* const sTable = [] {
        auto* table = new TKList<Command<HCLive>>;
        table->Append(Command<HCLive>{"Emulate", "Emulate [0|1|on|off] - enable/disables live image emulator",
                                      &HCLive::Emulate});
        table->Append(Command<HCLive>{"Blemish", "Blemish [0|1|on|off] - enable/disables live blemish correction",
                                      &HCLive::Blemish});
        table->Append(Command<HCLive>{"Smear", "Smear [0|1|on|off] - enable/disables live desmear correction",
                                      &HCLive::Smear});
        return table;
    }();
    return *sTable;
}

int HCLive::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCLive::Blemish(const TKList<TKString>& params, int)
{
    SetCorrectionSwitch(params, mIsBlemishEnabled, "Blemish");
}

void HCLive::Smear(const TKList<TKString>& params, int)
{
    SetCorrectionSwitch(params, mIsSmearEnabled, "Smear");
}

void HCLive::SetCorrectionSwitch(const TKList<TKString>& params, std::atomic<int>& flag, const char* name)
{
    int value = flag;
    if (!HCReadSwitch(params, value)) {
        Help(params, 0);
        return;
    }
    flag = value;
    HCLogLine(eHCDebugInfo, (std::string("HCLive: ") + name + " is " + HCOnOff(value)).c_str());
}

void HCLive::Emulate(const TKList<TKString>& params, int)
{
    // The loop is neither started nor stopped meanwhile.
    const std::lock_guard<std::recursive_mutex> state(mStateLock);
    HCEmulateCommand(*this, params, mIsEmulating, mIsActive, mStopper, [this] { EndLoop(); });
}

void HCLive::Help(const TKList<TKString>& params, int level)
{
    HCPrintCommandHelp(*this, "HCLive:", sCommands(), params, level);
}

void HCLive::Print(const TKList<TKString>& params, int level)
{
    if (!HCDebugOn(eHCDebugInfo))
        return;
    char text[256];
    std::snprintf(text, sizeof text, "HCLive@%p/%p={", static_cast<const void*>(this),
                  static_cast<const void*>(static_cast<HCDebug*>(this)));
    PrintLine(level, text);
    HCDebug::Print(params, level + 1);
    const int inner = level + 1;
    std::snprintf(text, sizeof text, "mCamera=%p,", static_cast<const void*>(&mCamera));
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mCallback=%p,", static_cast<const void*>(mCallback.load()));
    PrintLine(inner, text);
    PrintStruct("mImageInfo", mImageInfo, inner);
    const int mode = mColorMode;
    std::snprintf(text, sizeof text, "mColorMode=%d/%s,", mode,
                  mode == eLiveModeGray ? "eLiveModeGray" : mode == eLiveModeColor ? "eLiveModeColor" : "unknown");
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mExposureTime=%g,", mExposureTime.load());
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mGain=%g,", mGain.load());
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mIsAutoGain=%d,", mIsAutoGain.load());
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mIsActive=%d,", mIsActive.load());
    PrintLine(inner, text);
    const std::array<const void*, 3> buffers = mLiveImageBuffers.Addresses();
    std::snprintf(text, sizeof text, "mLiveImageBuffers@%p={%p,%p,%p,},", static_cast<const void*>(&mLiveImageBuffers),
                  buffers[0], buffers[1], buffers[2]);
    PrintLine(inner, text);
    {
        const std::lock_guard<std::mutex> details(mDetailListLock);
        std::string line;
        std::snprintf(text, sizeof text, "mDetails@%p={mCount=%llu,{", static_cast<const void*>(&mDetails),
                      static_cast<unsigned long long>(mDetails.Count()));
        line += text;
        for (std::uint64_t i = 0; i < mDetails.Count(); ++i) {
            std::snprintf(text, sizeof text, "%p,", static_cast<const void*>(*mDetails.Get(i)));
            line += text;
        }
        line += ",},";
        PrintLine(inner, TKString(line.c_str()));
    }
    std::snprintf(text, sizeof text, "mIsEmulating=%d,", mIsEmulating.load());
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mIsBlemishEnabled=%d,", mIsBlemishEnabled.load());
    PrintLine(inner, text);
    std::snprintf(text, sizeof text, "mIsSmearEnabled=%d,", mIsSmearEnabled.load());
    PrintLine(inner, text);
    PrintLine(level, "}");
}
