// The camera's acquisition part: keeps the back armed for the next exposure,
// owns the images of the capture in progress (the exposure and its black
// references), takes the black references that are missing (with retries),
// walks a multi-shot series shot by shot, holds the next start back while
// the capture delay runs or too many capture buffers are alive, and hands
// every frame and every finished capture to the capture object.
//
// The slots and the sequencing state change under one lock that is never
// held across a call into the camera core or the capture object: the camera
// core reports under its own acquisition lock, which an abort waits for.
// Every image taken out of a slot is released exactly once, outside the lock.
#pragma once

#include "HCAcquisitionCallbackIF.h"
#include "HCCameraBase.h"
#include "HCImage.h"
#include "TKTimeKeeper.h"
#include "TKTimer.h"

#include <array>
#include <cstdint>
#include <mutex>

class HCCapture;

class HC_EXPORT HCAcquisition : public HCAcquisitionCallbackIF, public virtual HCCameraBase {
public:
    // Tried black references before a capture gives up.
    static constexpr std::uint32_t kMaxBlackRefRetries = 5;
    // Shortest integration time of a long black reference and the time of
    // the short one, in seconds.
    static constexpr double kMinLongBlackRefTime = 1.0;
    static constexpr double kShortBlackRefTime = 0.001;

    using HCCameraBase::BlackRefReady;
    using HCCameraBase::EnableAcquisition;
    using HCCameraBase::GetBlackRef;
    using HCCameraBase::StartAcquisition;

    // A report of an acquisition this part started (camera core's thread).
    void AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 value1, UInt32 value2) override;
    // A report of a black reference this part started.
    virtual void BlackRefReady(const HCRawImage_v1& image, UInt32 status, UInt32 value1, UInt32 value2);

    virtual void EnableAcquisition();
    void DisableAcquisition() override;
    virtual void GetBlackRef0();
    virtual void GetBlackRef();
    virtual void GetBlackRef(double seconds);
    // Arms the back for the next frame, unless held or delayed.
    virtual void StartAcquisition();
    // Asks the camera for one shot on its message thread; never throws.
    void Capture() override;
    // Cancels a pending start delay and aborts the running frame.
    virtual void CaptureAbortAcquisition();

    void StopAcquisition();
    void RestartAcquisition();

    // The slot's image retained for the caller, or null.
    HCImage* GetImage(int type);
    // Copies the slot's record and answers its memory.
    HCMemoryIF& GetRawImage(int type, HCRawImage_v1& image);
    HCCapture* GetCapture() const;
    // Answers the previous capture object.
    HCCapture* SetCapture(HCCapture* capture);
    std::uint32_t GetMultiShotIndex() const;
    std::uint32_t SetMultiShotIndex(std::uint32_t index);
    bool IsMultiShotValid() const;
    void SetIsUserShading(bool on);
    // The running multi-shot series ends with its current shot; the next
    // capture starts again at shot 0 with a context of its own.
    void RestartSeries();

    void Help(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;

protected:
    HCAcquisition();
    ~HCAcquisition() noexcept override;

    // Triggers the armed shot through the camera core (message thread).
    void DoCapture() override;
    void OnReady() override;
    void OnBusy() override;

    // The start delay ran out (timer thread).
    int SpendTime();

private:
    class DelayTimer final : public TKTimer {
    public:
        explicit DelayTimer(HCAcquisition& owner)
            : mOwner(owner)
        {
        }
        int SpendTime() override { return mOwner.SpendTime(); }

    private:
        HCAcquisition& mOwner;
    };

    // One image taken out of its slot: released (and its first lock given
    // up when it still held it) when this goes, outside the lock.
    struct Taken {
        HCImage* image = nullptr;
        bool initialLock = false;
        Taken() = default;
        Taken(Taken&& other) noexcept;
        Taken& operator=(Taken&& other) noexcept;
        Taken(const Taken&) = delete;
        Taken& operator=(const Taken&) = delete;
        ~Taken();
    };

    // The image of a slot (retained, or null) with the capture's context,
    // read under the lock; kAcquiring names the slot the back is filling
    // and takes the report of it.
    static constexpr int kAcquiring = -1;
    struct Frame {
        HCImage* image = nullptr;
        int type = HCImage::kTypeImage;
        std::uint64_t context = 0;
        std::uint32_t retries = 0;
        bool haveExposure = false;
    };
    Frame CurrentFrame(int type);
    // A new image of the camera's buffer size, registered as a capture
    // buffer, added to the capture's list and put into its slot.
    HCImage* MakeImage(int type, int severity);
    // Takes the slot's image out (under the lock).
    Taken TakeSlotLocked(int type);
    // Whether the slot's image, still `image`, held the lock its memory came
    // with; it no longer does.
    bool TakeInitialLock(int type, const HCImage* image);
    // Takes the slot's image out when it still is `image`.
    Taken TakeIfStill(int type, const HCImage* image);
    // The capture object, held for one report; throws "mCapture" when none.
    struct CaptureUse;
    // The reports' work; an exception from it ends the capture.
    void DoAcquisitionReady(const HCRawImage_v1& image, UInt32 status);
    void DoBlackRefReady(const HCRawImage_v1& image, UInt32 status);
    void EndFailedCapture(const char* where);
    // The next black reference that is missing, or the end of the capture.
    void NextAfterComplete(std::uint32_t missing);
    void AcquisitionsDone();
    void StartBlackRef(int type, double seconds);
    // Releases every slot of the capture and forgets its context.
    void DropCapture();
    // The start delay in seconds (0 when none).
    double StartDelay();
    void ReportBackRemoved();
    // Cancels a start delay that is armed.
    void CancelDelay();

    void CaptureCounter(const TKList<TKString>& params, int level);
    void CaptureTimer(const TKList<TKString>& params, int level);
    void CaptureSetLoadCheck(const TKList<TKString>& params, int level);
    void CaptureSetLoad(const TKList<TKString>& params, int level);
    static const TKList<Command<HCAcquisition>>& sCommands();

    mutable std::mutex mLock;
    // Serialises the hand-over of the stop flag and status bit 0x40.
    std::recursive_mutex mStopLock;
    HCCapture* mCapture = nullptr;
    std::uint64_t mContext = 0;
    std::array<HCImage*, HCImage::kMaxTypes> mImage{};
    // Whether the slot's image still holds the lock its memory came with.
    std::array<bool, HCImage::kMaxTypes> mInitialLock{};
    int mAcqType = HCImage::kTypeImage;
    std::uint32_t mMissingBlackRefs = 0;
    std::uint32_t mIsStopped = 0;
    std::uint32_t mMultiShotIndex = 0;
    std::uint32_t mIsMultiShotValid = 1;
    bool mIsUserShading = false;
    _HCBodyMetaData_ mBodyMetaData;
    std::uint32_t mBlackRefRetries = 0;
    std::uint64_t mCaptureCount = 0;
    std::uint64_t mCaptureTime = 0;
    TKTimeKeeper mCaptureTimeKeeper;
    bool mIsMemoryCheck = true;
    double mMaxMemLoad = 3.0;
    bool mDelayArmed = false;
    // Integration time of the last long black reference asked for (retries).
    double mLongBlackRefSeconds = 0;
    bool mRestartSeries = false;
    // The exposure the back was armed for, until its first report: a failed
    // trigger of it is reported.
    HCImage* mArmed = nullptr;
    DelayTimer mTimer{*this};
};
