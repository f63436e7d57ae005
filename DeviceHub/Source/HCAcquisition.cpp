#include "HCAcquisition.h"

#include "HCCapture.h"
#include "HCCameraCallbackIF.h"
#include "HCLayer.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTransientIF.h"
#include "TKLogFile.h"
#include "XDebug.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// The state-word offset of each image type's frame reports.
UInt32 StateOffset(int type)
{
    switch (type) {
    case HCImage::kTypeImage:
        return 0x20;
    case HCImage::kTypeBlackRef:
        return 0x10;
    case HCImage::kTypeBlackRef0:
    case HCImage::kTypeWhiteRef:
        return 0;
    default:
        HCRaiseAssertion("mAcqType < kMaxTypes", __FILE__, __LINE__);
    }
}

constexpr UInt32 kComplete = 5;
constexpr UInt32 kAborted = 65537;
constexpr UInt32 kFirstError = 65536;
constexpr UInt32 kInvalidImage = 65539;
constexpr UInt32 kTransferError = 65538;
// The missing-reference bits.
constexpr std::uint32_t kMissingShort = 1;
constexpr std::uint32_t kMissingLong = 2;
// The bits of the back's verdict on a pair of black references.
constexpr int kValidLong = 1;
constexpr int kValidShort = 2;
// The delay between two polls while too many capture buffers are alive.
constexpr double kBufferPollSeconds = 0.1;

// Multi-shot series have one of these lengths; an index must lie below it.
bool IsShotValid(const HCImageMetaData_v1& meta)
{
    const UInt32 n = meta.NumShots;
    return (n == 1 || n == 4 || n == 16 || n == 36) && meta.MultiShotIndex < n;
}

void Log(const std::string& text)
{
    if (HCDebugOn(eHCDebugAllways))
        DebugStream() << text.c_str() << "\n";
}

// The number an argument reads as, or `fallback` when it is none.
double NumberOf(const TKString& argument, double fallback)
{
    const char* const text = argument.GetCString();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && std::isfinite(value) ? value : fallback;
}

// Gives up one reference on the image when the scope ends.
class ReleaseOnExit {
public:
    explicit ReleaseOnExit(HCImage& image)
        : mImage(image)
    {
    }
    ~ReleaseOnExit() { mImage.Release(); }
    ReleaseOnExit(const ReleaseOnExit&) = delete;
    ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

private:
    HCImage& mImage;
};

// Holds a filled frame's memory (retained and locked) for the rest of its
// step, having dropped the lock the memory came with. Taken before anybody
// hears of the frame: a correction the report starts may give the image a
// memory of its own, and the first lock belongs to the memory the back
// filled.
class FilledFrame {
public:
    FilledFrame(HCMemoryIF& memory, bool dropInitialLock)
        : mMemory(memory)
        , mLocked(memory)
    {
        mMemory.Retain();
        if (dropInitialLock)
            mMemory.Unlock();
    }
    ~FilledFrame() { mMemory.Release(); }
    FilledFrame(const FilledFrame&) = delete;
    FilledFrame& operator=(const FilledFrame&) = delete;

private:
    HCMemoryIF& mMemory;
    HCTransientAutoLock mLocked;
};

} // namespace

// ---- the capture object, held for one call ------------------------------------

struct HCAcquisition::CaptureUse {
    explicit CaptureUse(const HCAcquisition& owner)
    {
        const std::lock_guard<std::mutex> hold(owner.mLock);
        // The capture object leaves the slot (under this lock) before it is
        // freed, so it is alive here; one that is already ending answers 0.
        if (owner.mCapture != nullptr && owner.mCapture->Retain() != 0)
            capture = owner.mCapture;
        if (capture == nullptr)
            HCRaiseAssertion("mCapture", __FILE__, __LINE__);
    }
    ~CaptureUse() { capture->Release(); }
    CaptureUse(const CaptureUse&) = delete;
    CaptureUse& operator=(const CaptureUse&) = delete;
    HCCapture* operator->() const { return capture; }
    HCCapture* capture = nullptr;
};

// ---- slots --------------------------------------------------------------------

HCAcquisition::Taken::Taken(Taken&& other) noexcept
    : image(std::exchange(other.image, nullptr))
    , initialLock(std::exchange(other.initialLock, false))
{
}

HCAcquisition::Taken& HCAcquisition::Taken::operator=(Taken&& other) noexcept
{
    std::swap(image, other.image);
    std::swap(initialLock, other.initialLock);
    return *this;
}

HCAcquisition::Taken::~Taken()
{
    if (image == nullptr)
        return;
    try {
        if (initialLock)
            image->GetMemory().Unlock();
        image->Release();
    } catch (...) {
        HCLogAssertion("release of a capture image", __FILE__, __LINE__);
    }
}

HCAcquisition::Taken HCAcquisition::TakeSlotLocked(int type)
{
    Taken taken;
    taken.image = std::exchange(mImage[static_cast<std::size_t>(type)], nullptr);
    if (taken.image != nullptr && taken.image == mArmed)
        mArmed = nullptr;
    taken.initialLock = std::exchange(mInitialLock[static_cast<std::size_t>(type)], false);
    return taken;
}

bool HCAcquisition::TakeInitialLock(int type, const HCImage* image)
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (mImage[static_cast<std::size_t>(type)] != image)
        return false;
    return std::exchange(mInitialLock[static_cast<std::size_t>(type)], false);
}

HCAcquisition::Taken HCAcquisition::TakeIfStill(int type, const HCImage* image)
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (image == nullptr || mImage[static_cast<std::size_t>(type)] != image)
        return Taken();
    return TakeSlotLocked(type);
}

HCAcquisition::Frame HCAcquisition::CurrentFrame(int type)
{
    const std::lock_guard<std::mutex> hold(mLock);
    Frame frame;
    frame.type = type == kAcquiring ? mAcqType : type;
    frame.image = mImage[static_cast<std::size_t>(frame.type)];
    // A report of the frame: it is no longer waiting for its trigger.
    if (type == kAcquiring && frame.image == mArmed)
        mArmed = nullptr;
    if (frame.image != nullptr)
        frame.image->Retain();
    frame.context = mContext;
    frame.retries = mBlackRefRetries;
    frame.haveExposure = mImage[HCImage::kTypeImage] != nullptr;
    return frame;
}

// ---- construction -------------------------------------------------------------

HCAcquisition::HCAcquisition()
    : HCDebug("HCAcquisition", "")
{
    mBodyMetaData = HCDefaultRecord(static_cast<const HCBodyMetaData_v1*>(nullptr));
}

HCAcquisition::~HCAcquisition() noexcept
{
    try {
        mTimer.Destroy();
    } catch (...) {
    }
    try {
        if (IsStatusEnabled(eHCStatusAcquiring))
            HCCameraBase::AbortAcquisition();
    } catch (...) {
    }
    try {
        if (IsStatusEnabled(eHCStatusAcquisitionEnabled))
            HCCameraBase::DisableAcquisition();
    } catch (...) {
    }
    std::array<Taken, HCImage::kMaxTypes> slots;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        for (int type = 0; type < HCImage::kMaxTypes; ++type)
            slots[static_cast<std::size_t>(type)] = TakeSlotLocked(type);
        mContext = 0;
        mBlackRefRetries = 0;
        mAcqType = 0;
        mMissingBlackRefs = 0;
        mIsStopped = 0;
        mMultiShotIndex = 0;
        mIsMultiShotValid = 0;
    }
}

// ---- accessors ----------------------------------------------------------------

HCImage* HCAcquisition::GetImage(int type)
{
    if (type < 0 || type >= HCImage::kMaxTypes)
        HCRaiseAssertion("iType < kMaxTypes", __FILE__, __LINE__);
    const std::lock_guard<std::mutex> hold(mLock);
    HCImage* const image = mImage[static_cast<std::size_t>(type)];
    if (image != nullptr)
        image->Retain();
    return image;
}

HCMemoryIF& HCAcquisition::GetRawImage(int type, HCRawImage_v1& record)
{
    const std::lock_guard<std::mutex> hold(mLock);
    if (type < 0 || type >= HCImage::kMaxTypes || mImage[static_cast<std::size_t>(type)] == nullptr)
        HCRaiseAssertion("iType < kMaxTypes && mImage[ iType ]", __FILE__, __LINE__);
    HCImage& image = *mImage[static_cast<std::size_t>(type)];
    record = image.GetRawImage();
    return image.GetMemory();
}

HCCapture* HCAcquisition::GetCapture() const
{
    const std::lock_guard<std::mutex> hold(mLock);
    return mCapture;
}

HCCapture* HCAcquisition::SetCapture(HCCapture* capture)
{
    const std::lock_guard<std::mutex> hold(mLock);
    return std::exchange(mCapture, capture);
}

std::uint32_t HCAcquisition::GetMultiShotIndex() const
{
    const std::lock_guard<std::mutex> hold(mLock);
    return mMultiShotIndex;
}

std::uint32_t HCAcquisition::SetMultiShotIndex(std::uint32_t index)
{
    if (index >= eHCMaxNumShots)
        HCRaiseAssertion("iValue < eHCMaxNumShots", __FILE__, __LINE__);
    const std::lock_guard<std::mutex> hold(mLock);
    return std::exchange(mMultiShotIndex, index);
}

bool HCAcquisition::IsMultiShotValid() const
{
    const std::lock_guard<std::mutex> hold(mLock);
    return mIsMultiShotValid != 0;
}

void HCAcquisition::SetIsUserShading(bool on)
{
    const std::lock_guard<std::mutex> hold(mLock);
    mIsUserShading = on;
}

// ---- enabling and arming ------------------------------------------------------

void HCAcquisition::EnableAcquisition()
{
    PrepareAcquisition();
    size_t size = 0;
    HCCameraBase::EnableAcquisition(size);
}

void HCAcquisition::DisableAcquisition()
{
    HCCameraBase::DisableAcquisition();
}

HCImage* HCAcquisition::MakeImage(int type, int severity)
{
    const CaptureUse capture(*this);
    // Acquisition was disabled meanwhile: there is no frame size to take.
    const size_t size = GetImageBufferSize();
    if (size == 0)
        HCRaiseAssertion("GetImageBufferSize()", __FILE__, __LINE__);
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    HCMemoryIF* const memory = manager.Get(size, HCMemoryMgr::eVirtualMemory, severity, 0, nullptr);
    HCImage* image = nullptr;
    try {
        image = new HCImage(*memory, type);
    } catch (...) {
        memory->Unlock();
        memory->Release();
        throw;
    }
    // The image holds the memory now; the lock it came with stays until the
    // back has filled it.
    memory->Release();
    manager.AddPointer(memory->GetBuffer(), HCMemoryMgr::kCaptureKey, this);
    Taken replaced;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        image->SetBodyMetaData(mBodyMetaData);
        replaced = TakeSlotLocked(type);
        mImage[static_cast<std::size_t>(type)] = image;
        mInitialLock[static_cast<std::size_t>(type)] = true;
    }
    capture->GetImageList().Append(*image);
    return image;
}

double HCAcquisition::StartDelay()
{
    const double delay = GetCaptureDelay();
    double elapsed = 0;
    std::uint32_t shot = 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        elapsed = GetTimeSinceLastShot();
        shot = mMultiShotIndex;
    }
    if (shot > 0 && delay - elapsed > 0) {
        std::ostringstream line;
        line << "acq is delayed..." << delay - elapsed << " elapsed-time : " << elapsed
             << " capture-delay : " << delay << " shot: " << shot + 1;
        Log(line.str());
        return delay - elapsed;
    }
    const std::uint64_t count = HCMemoryMgr::GetInstance().CountPointer(HCMemoryMgr::kCaptureKey, this);
    if (count >= HCLayer::GetSettings().mCaptureLimit) {
        std::ostringstream line;
        line << "acq is delayed..." << "0.1s(" << " capture-buffer: " << count;
        Log(line.str());
        return kBufferPollSeconds;
    }
    return 0;
}

void HCAcquisition::StartAcquisition()
{
    {
        const std::lock_guard<std::recursive_mutex> stop(mStopLock);
        bool stopped = false;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            stopped = mIsStopped != 0;
        }
        if (stopped) {
            Log("HCAcquisition: acq was stopped, so wait until it acq is restarted.");
            EnableStatus(eHCStatusStartWaiting);
            return;
        }
    }
    const double delay = StartDelay();
    if (delay > 0) {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mDelayArmed = true;
        }
        mTimer.Arm(static_cast<unsigned long>(delay * 1000), 0);
        return;
    }
    HCBodyMetaData_v1 body = HCDefaultRecord(static_cast<const HCBodyMetaData_v1*>(nullptr));
    try {
        GetBodyMetaData(body);
    } catch (...) {
        // A body that keeps no metadata leaves the default record.
        Log("HCAcquisition::StartAcquisition(): the body gave no metadata");
    }
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mBodyMetaData = body;
        mMissingBlackRefs = 0;
        mAcqType = HCImage::kTypeImage;
    }
    HCImage* const image = MakeImage(HCImage::kTypeImage, 0);
    std::uint32_t shot = 0;
    bool valid = true;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        shot = mMultiShotIndex;
        valid = mIsMultiShotValid != 0;
        if (shot == 0 && valid)
            mContext = image->GetImageID();
        // Armed from before the start: its first report may come at once.
        if (mImage[HCImage::kTypeImage] == image)
            mArmed = image;
    }
    try {
        HCCameraBase::StartAcquisition(&image->GetMemory(), *this, shot);
    } catch (...) {
        TakeIfStill(HCImage::kTypeImage, image);
        throw;
    }
    bool trigger = false;
    bool ready = false;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        if (shot > 0 || !valid) {
            trigger = true;
        } else if (mCaptureCount > 0) {
            --mCaptureCount;
            if (mCaptureTime == 0)
                trigger = true;
        } else if (mCaptureTime == 0) {
            ready = true;
        }
        if (!trigger && !ready && mCaptureTime > 0) {
            if (mCaptureTimeKeeper.Elapsed() > double(mCaptureTime)) {
                mCaptureTime = 0;
                Log("Capture time elapsed.");
            } else {
                trigger = true;
            }
        }
    }
    if (trigger)
        Capture();
    else if (ready)
        EnableStatus(eHCStatusReady);
}

int HCAcquisition::SpendTime()
{
    {
        const std::lock_guard<std::mutex> hold(mLock);
        // An abort cancelled this delay after it had fired.
        if (!mDelayArmed)
            return 0;
        mDelayArmed = false;
    }
    Log("acq delay is over... restart-acq");
    try {
        StartAcquisition();
    } catch (...) {
        Log("caught unexpected/unhandled exception on restarting delayed acquisition!");
    }
    return 0;
}

void HCAcquisition::StopAcquisition()
{
    const std::lock_guard<std::recursive_mutex> stop(mStopLock);
    const std::lock_guard<std::mutex> hold(mLock);
    mIsStopped = 1;
}

void HCAcquisition::RestartAcquisition()
{
    {
        const std::lock_guard<std::recursive_mutex> stop(mStopLock);
        {
            const std::lock_guard<std::mutex> hold(mLock);
            if (mIsStopped == 0)
                return;
            mIsStopped = 0;
        }
        if (!IsStatusEnabled(eHCStatusStartWaiting))
            return;
        DisableStatus(eHCStatusStartWaiting);
    }
    StartAcquisition();
}

void HCAcquisition::Capture()
{
    try {
        HCCameraBase::Capture();
    } catch (...) {
        Log("HCAcquisition::Capture(): caught exception while posting the capture");
    }
}

void HCAcquisition::DoCapture()
{
    std::uint32_t shot = 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        // The start delay reads the time on the acquisition thread.
        mLastShot.Start();
        shot = mMultiShotIndex;
    }
    try {
        Forward(__PRETTY_FUNCTION__, __LINE__, [shot](CCCameraIF& camera) { camera.Capture(shot); });
    } catch (...) {
        // The armed frame stays armed; the application core learns that the
        // shot was not taken. A back that took the shot already (its body
        // released it) refuses the trigger too: that frame is on its way and
        // not reported here.
        Log("HCAcquisition::DoCapture(): the shot could not be triggered");
        HCImage* image = nullptr;
        std::uint64_t context = 0;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            if (mArmed != nullptr && mArmed == mImage[HCImage::kTypeImage]) {
                image = mArmed;
                image->Retain();
                context = mContext;
            }
        }
        if (image == nullptr)
            return;
        try {
            const CaptureUse capture(*this);
            capture->ImageReady(context, *image, kTransferError + 0x20, kTransferError + 0x20, 255);
        } catch (...) {
        }
        image->Release();
    }
}

void HCAcquisition::CaptureAbortAcquisition()
{
    CancelDelay();
    // A back with nothing running refuses the abort.
    if (!IsStatusEnabled(eHCStatusAcquiring))
        return;
    try {
        HCCameraBase::AbortAcquisition();
    } catch (...) {
        Log("HCAcquisition::CaptureAbortAcquisition(): the back refused the abort");
    }
    // The abort waited for a report under way (the camera core reports under
    // the lock it takes), which may have armed the next frame or a delayed
    // start meanwhile: the frame in the slot now is the one the camera core
    // no longer reports.
    CancelDelay();
    const Frame frame = CurrentFrame(kAcquiring);
    HCImage* const image = frame.image;
    if (image == nullptr)
        return;
    const ReleaseOnExit held(*image);
    try {
        const CaptureUse capture(*this);
        capture->ImageReady(frame.context, *image, kAborted + 0x20, 100, 100);
    } catch (...) {
        TakeIfStill(frame.type, image);
        throw;
    }
    TakeIfStill(frame.type, image);
}

void HCAcquisition::CancelDelay()
{
    bool delayed = false;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        delayed = std::exchange(mDelayArmed, false);
    }
    if (delayed)
        mTimer.Cancel();
}

// ---- black references ---------------------------------------------------------

void HCAcquisition::GetBlackRef0()
{
    StartBlackRef(HCImage::kTypeBlackRef0, kShortBlackRefTime);
}

void HCAcquisition::GetBlackRef()
{
    double seconds = 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        if (mImage[HCImage::kTypeImage] == nullptr)
            HCRaiseAssertion("mImage[ kTypeImage ]", __FILE__, __LINE__);
        seconds = std::max(kMinLongBlackRefTime, mImage[HCImage::kTypeImage]->GetRawImage().MetaData.IntegrationTime);
    }
    StartBlackRef(HCImage::kTypeBlackRef, seconds);
}

void HCAcquisition::GetBlackRef(double seconds)
{
    {
        const std::lock_guard<std::mutex> hold(mLock);
        if (mImage[HCImage::kTypeImage] == nullptr)
            HCRaiseAssertion("mImage[ kTypeImage ]", __FILE__, __LINE__);
        mMissingBlackRefs |= kMissingLong;
    }
    StartBlackRef(HCImage::kTypeBlackRef, seconds);
}

void HCAcquisition::StartBlackRef(int type, double seconds)
{
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mAcqType = type;
        if (type == HCImage::kTypeBlackRef)
            mLongBlackRefSeconds = seconds;
    }
    HCImage* const image = MakeImage(type, 1);
    try {
        HCCameraBase::GetBlackRef(&image->GetMemory(), seconds);
    } catch (...) {
        TakeIfStill(type, image);
        throw;
    }
}

// ---- reports ------------------------------------------------------------------

void HCAcquisition::AcquisitionReady(const HCRawImage_v1& record, UInt32 status, UInt32, UInt32)
{
    try {
        DoAcquisitionReady(record, status);
    } catch (...) {
        EndFailedCapture("AcquisitionReady");
    }
}

void HCAcquisition::BlackRefReady(const HCRawImage_v1& record, UInt32 status, UInt32, UInt32)
{
    try {
        DoBlackRefReady(record, status);
    } catch (...) {
        EndFailedCapture("BlackRefReady");
    }
}

void HCAcquisition::EndFailedCapture(const char* where)
{
    // Nothing more arrives for this capture (the back is gone or refused the
    // next step): its images go, and the back is armed again if it can be.
    Log(std::string("HCAcquisition::") + where + "(): caught exception; the capture is dropped");
    DropCapture();
    try {
        if (IsStatusEnabled(eHCStatusAcquisitionEnabled) && !IsStatusEnabled(eHCStatusAcquiring))
            StartAcquisition();
    } catch (...) {
        Log("HCAcquisition: the back could not be armed again");
    }
}

void HCAcquisition::DoAcquisitionReady(const HCRawImage_v1& record, UInt32 status)
{
    const Frame frame = CurrentFrame(kAcquiring);
    HCImage* const image = frame.image;
    const int type = frame.type;
    const std::uint64_t context = frame.context;
    if (image == nullptr)
        HCRaiseAssertion("mImage[ mAcqType ]", __FILE__, __LINE__);
    const ReleaseOnExit held(*image);
    image->SetRawImage(record);
    if (status == kComplete && !IsShotValid(image->GetRawImage().MetaData)) {
        Log("HCAcquisition::AcquisitionReady(): the frame names an impossible shot; dropped as invalid");
        status = kInvalidImage;
    }
    if (status == kComplete)
        image->GetMemory().SetValid();
    if (status <= kComplete)
        DisableStatus(eHCStatusReady);
    std::optional<FilledFrame> filled;
    if (status == kComplete)
        filled.emplace(image->GetMemory(), TakeInitialLock(type, image));
    const UInt32 state = status + StateOffset(type);
    if (status != kAborted) {
        const CaptureUse capture(*this);
        capture->ImageReady(context, *image, state, state, 255);
    }
    if (status == kComplete) {
        HCImage* shortRef = GetImage(HCImage::kTypeBlackRef0);
        HCImage* longRef = GetImage(HCImage::kTypeBlackRef);
        int found = 0;
        try {
            const CaptureUse capture(*this);
            found = capture->GetValidBlackRef(*image, shortRef, longRef);
        } catch (...) {
            if (shortRef != nullptr)
                shortRef->Release();
            if (longRef != nullptr)
                longRef->Release();
            throw;
        }
        const std::uint32_t missing =
            ((found & kValidShort) ? 0u : kMissingShort) | ((found & kValidLong) ? 0u : kMissingLong);
        Taken oldShort;
        Taken oldLong;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            oldShort = TakeSlotLocked(HCImage::kTypeBlackRef0);
            oldLong = TakeSlotLocked(HCImage::kTypeBlackRef);
            mImage[HCImage::kTypeBlackRef0] = shortRef;
            mImage[HCImage::kTypeBlackRef] = longRef;
            mMissingBlackRefs = missing;
            mIsMultiShotValid = (found == (kValidLong | kValidShort) || image->GetRawImage().MetaData.NumShots == 1);
            mAcqType = HCImage::kTypeImage;
        }
        NextAfterComplete(missing);
        return;
    }
    if (status >= kFirstError) {
        TakeIfStill(type, image);
        if (status == kAborted) {
            ReportBackRemoved();
            return;
        }
        StartAcquisition();
    }
}

void HCAcquisition::NextAfterComplete(std::uint32_t missing)
{
    if (missing & kMissingShort) {
        Log(" get short blackref.");
        GetBlackRef0();
    } else if (missing & kMissingLong) {
        Log(" get long blackref.");
        double seconds = 0;
        bool userShading = false;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            seconds = mLongBlackRefSeconds;
            userShading = mIsUserShading;
        }
        // A user shading asks for its own time; a capture's follows its exposure.
        if (userShading && seconds > 0)
            GetBlackRef(seconds);
        else
            GetBlackRef();
    } else {
        AcquisitionsDone();
    }
}

void HCAcquisition::DoBlackRefReady(const HCRawImage_v1& record, UInt32 status)
{
    const Frame frame = CurrentFrame(kAcquiring);
    HCImage* const image = frame.image;
    const int type = frame.type;
    const std::uint64_t context = frame.context;
    std::uint32_t retries = frame.retries;
    const bool haveExposure = frame.haveExposure;
    if (image == nullptr)
        HCRaiseAssertion("mImage[ mAcqType ]", __FILE__, __LINE__);
    const ReleaseOnExit held(*image);
    image->SetRawImage(record);
    if (status == kComplete)
        image->GetMemory().SetValid();
    if (!haveExposure)
        HCRaiseAssertion("mImage[ kTypeImage ]", __FILE__, __LINE__);
    std::optional<FilledFrame> filled;
    if (status == kComplete)
        filled.emplace(image->GetMemory(), TakeInitialLock(type, image));
    const UInt32 state = status + StateOffset(type);
    if (status < kFirstError || (status != kAborted && retries >= kMaxBlackRefRetries)) {
        const CaptureUse capture(*this);
        capture->ImageReady(context, *image, state, state, 255);
    }
    if (status == kComplete) {
        std::uint32_t missing = 0;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mBlackRefRetries = 0;
            if (type == HCImage::kTypeBlackRef)
                mMissingBlackRefs &= ~kMissingLong;
            else if (type == HCImage::kTypeBlackRef0)
                mMissingBlackRefs &= ~kMissingShort;
            missing = mMissingBlackRefs;
        }
        if (type == HCImage::kTypeBlackRef0 && (missing & kMissingLong))
            NextAfterComplete(kMissingLong);
        else
            AcquisitionsDone();
        return;
    }
    if (status < kFirstError)
        return;
    TakeIfStill(type, image);
    if (status == kAborted) {
        Log("ERROR: bus-reset while blackref acq( we assume, that back was removed...)!");
        ReportBackRemoved();
        DropCapture();
        return;
    }
    std::uint32_t missing = 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        retries = mBlackRefRetries++;
        missing = mMissingBlackRefs;
    }
    std::ostringstream line;
    line << __PRETTY_FUNCTION__ << "(" << __LINE__;
    if (retries >= kMaxBlackRefRetries) {
        line << "): ERROR: Could not get one of the black references after " << retries + 1 << " of "
             << kMaxBlackRefRetries << "retries!";
        Log(line.str());
        DropCapture();
        StartAcquisition();
        return;
    }
    if (missing & kMissingShort) {
        line << "): WARNING: Could not get short black reference( " << retries + 1 << " of " << kMaxBlackRefRetries
             << "retries)!";
        Log(line.str());
        GetBlackRef0();
    } else if (missing & kMissingLong) {
        line << "): WARNING: Could not get long black reference( " << retries + 1 << " of " << kMaxBlackRefRetries
             << "retries)!";
        Log(line.str());
        NextAfterComplete(kMissingLong);
    }
}

void HCAcquisition::AcquisitionsDone()
{
    HCImage* const image = GetImage(HCImage::kTypeImage);
    if (image == nullptr)
        HCRaiseAssertion("mImage[ kTypeImage ]", __FILE__, __LINE__);
    const ReleaseOnExit held(*image);
    std::uint64_t context = 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        context = mContext;
    }
    {
        const CaptureUse capture(*this);
        capture->ImageReady(context, *image, 255, 255, 255);
    }
    const HCImageMetaData_v1& meta = image->GetRawImage().MetaData;
    const std::uint32_t n = meta.NumShots;
    const std::uint32_t s = meta.MultiShotIndex;
    const bool last = n < 2 || s == n - 1;
    std::array<Taken, HCImage::kMaxTypes> dropped;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        if (n >= 2 && mIsMultiShotValid != 0 && !mRestartSeries)
            mMultiShotIndex = (mMultiShotIndex + 1) % n;
        else
            mMultiShotIndex = 0;
        if (last || mRestartSeries) {
            for (int type = 0; type < HCImage::kMaxTypes; ++type)
                dropped[static_cast<std::size_t>(type)] = TakeSlotLocked(type);
            mContext = 0;
            mBlackRefRetries = 0;
            mIsMultiShotValid = 1;
            mRestartSeries = false;
        } else {
            dropped[HCImage::kTypeImage] = TakeSlotLocked(HCImage::kTypeImage);
        }
    }
    for (Taken& taken : dropped)
        taken = Taken();
    StartAcquisition();
}

void HCAcquisition::RestartSeries()
{
    const std::lock_guard<std::mutex> hold(mLock);
    mRestartSeries = true;
}

void HCAcquisition::DropCapture()
{
    {
        std::array<Taken, HCImage::kMaxTypes> dropped;
        const std::lock_guard<std::mutex> hold(mLock);
        for (int type = 0; type < HCImage::kMaxTypes; ++type)
            dropped[static_cast<std::size_t>(type)] = TakeSlotLocked(type);
        mContext = 0;
        mBlackRefRetries = 0;
        mMultiShotIndex = 0;
        mIsMultiShotValid = 1;
    }
    // A user shading waiting for a black reference of this capture ends.
    try {
        const CaptureUse capture(*this);
        capture->CaptureDropped();
    } catch (...) {
    }
}

void HCAcquisition::ReportBackRemoved()
{
    if (HCCameraCallbackIF* const callback = GetCallback())
        callback->BackStatusChanged(*this, 5);
}

void HCAcquisition::OnReady()
{
    if (HCCameraCallbackIF* const callback = GetCallback())
        callback->BackStatusChanged(*this, 0);
}

void HCAcquisition::OnBusy()
{
    if (HCCameraCallbackIF* const callback = GetCallback())
        callback->BackStatusChanged(*this, 1);
}

// ---- console ------------------------------------------------------------------

const TKList<HCDebug::Command<HCAcquisition>>& HCAcquisition::sCommands()
{
    static const TKList<Command<HCAcquisition>>* const sTable = [] {
        auto* table = new TKList<Command<HCAcquisition>>;
        table->Append(Command<HCAcquisition>{"Capture", "Capture [count] - capture count number of images",
                                             &HCAcquisition::CaptureCounter});
        table->Append(Command<HCAcquisition>{
            "MemoryCheck", "MemoryCheck [on|off] - check HC memory loadout before capture next image",
            &HCAcquisition::CaptureSetLoadCheck});
        table->Append(Command<HCAcquisition>{"SetMaxMemLoad",
                                             "SetMaxMemLoad [load] - set the capture memory load kept for the check",
                                             &HCAcquisition::CaptureSetLoad});
        table->Append(Command<HCAcquisition>{"CaptureTime", "CaptureTime [count] - capture until time is elapsed",
                                             &HCAcquisition::CaptureTimer});
        return table;
    }();
    return *sTable;
}

void HCAcquisition::Help(const TKList<TKString>& params, int level)
{
    if (HCDebugOn(eHCDebugInfo)) {
        PrintLine(level, "HCAcquisition:");
        const TKList<Command<HCAcquisition>>& table = sCommands();
        for (std::uint64_t i = 0; i < table.Count(); ++i)
            PrintLine(level + 1, TKString("HC ") + GetClass() + "|" + GetName() + "|* " + table.Get(i)->mHelp);
    }
    HCDebug::Help(params, level);
}

int HCAcquisition::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCDebug::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCAcquisition::CaptureCounter(const TKList<TKString>& params, int)
{
    // 0 shots would never end the series: a count of at least 1 is needed.
    const double count = params.Count() > 0 ? NumberOf(*params.Get(0), 0) : 0;
    if (count < 1) {
        Help(TKList<TKString>(), 0);
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mCaptureCount = static_cast<std::uint64_t>(count) - 1;
    }
    std::ostringstream line;
    line << "start capturing of " << static_cast<std::uint64_t>(count) << " images";
    HCLogLine(eHCDebugInfo, line.str().c_str());
    Capture();
}

void HCAcquisition::CaptureSetLoadCheck(const TKList<TKString>& params, int)
{
    if (params.Count() == 0) {
        Help(TKList<TKString>(), 0);
        return;
    }
    const TKString& value = *params.Get(0);
    bool on = value.Compare(TKString("on"), true) == 0 || value.Compare(TKString("1"), true) == 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mIsMemoryCheck = on;
    }
    HCLogLine(eHCDebugInfo, on ? "Capture memory check is now 1" : "Capture memory check is now 0");
}

void HCAcquisition::CaptureSetLoad(const TKList<TKString>& params, int)
{
    if (params.Count() == 0) {
        Help(TKList<TKString>(), 0);
        return;
    }
    double load = 0;
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mMaxMemLoad = NumberOf(*params.Get(0), mMaxMemLoad);
        load = mMaxMemLoad;
    }
    std::ostringstream line;
    line << "Max capture memory load is set to " << load;
    HCLogLine(eHCDebugInfo, line.str().c_str());
}

void HCAcquisition::CaptureTimer(const TKList<TKString>& params, int)
{
    const double seconds = params.Count() > 0 ? NumberOf(*params.Get(0), 0) : 0;
    if (seconds <= 0) {
        Help(TKList<TKString>(), 0);
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mCaptureTime = static_cast<std::uint64_t>(seconds * 1000);
        mCaptureTimeKeeper.Start();
    }
    std::ostringstream line;
    line << "start capturing time: " << seconds;
    HCLogLine(eHCDebugInfo, line.str().c_str());
    Capture();
}
