// A live detail of one camera: the object behind HCDetailIF. While its update
// is on it reads its sensor rectangle out again and again in the mode 'Detl'
// into one of three buffers, starting the next acquisition as soon as a frame
// has arrived, corrects every frame at live priority and hands it to its
// callback. Only one detail of a live object acquires at a time. A built-in
// emulator can paint a moving 14-bit Bayer pattern instead.
//
// Threads: the application core calls HCDetailIF; frames arrive on the camera
// core's report thread (AcquisitionReady, which starts the next acquisition
// there); corrected frames on job threads (CorrectionReady); emulated frames
// on the emulator timer's thread. The camera core reports under its
// acquisition lock, which starting and aborting an acquisition wait for:
// those calls are made under no lock that a report needs, except on the
// report thread itself.
#pragma once

#include "HCAcquisitionCallbackIF.h"
#include "HCCameraState.h"
#include "HCConversion.h"
#include "HCCorrectionIF.h"
#include "HCDetailIF.h"
#include "HCFrameLoop.h"
#include "TKList.h"
#include "TKTimer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class HCImage;
class HCLive;
class HCMemoryIF;

class HC_EXPORT HCDetail final : public HCDetailIF,
                                 public HCAcquisitionCallbackIF,
                                 public HCCorrectionCallbackIF,
                                 public HCCameraState {
public:
    // A new detail of the live object over the rectangle, holding one
    // reference for the caller.
    static HCDetail* Create(HCLive& live, const HCRect& rect);

    // HCDetailIF
    void Destroy() override;
    // Stores the callback, then waits until no frame is being delivered
    // (on another thread) to the callback it replaced.
    HCDetailCallbackIF* SetCallback(HCDetailCallbackIF* callback) override;
    HCDetailCallbackIF* GetCallback() override { return mCallback.load(); }
    const HCImageInfo_v1& GetImageInfo() const override { return mImageInfo; }
    const HCRect& GetAOI() const override { return mAOI; }
    void EnableUpdate() override;
    void DisableUpdate() override;
    bool IsUpdateEnabled() const override;

    // A detail frame has reported (camera core's report thread).
    void AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 done, UInt32 total) override;
    // A detail frame's correction has reported (job thread).
    bool CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data, unsigned int status,
                         unsigned int progress, unsigned int total) override;

    // The bytes one detail frame needs, from the live object.
    void BufferSizeChanged(unsigned long size);

    // HCCameraState
    void OnConnect() override;
    void LinkChanged(HCLinkIF& partner) override { HCCameraState::LinkChanged(partner); }

    // HCDebug
    void Print(const TKList<TKString>& params, int level) override;
    void Help(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;
    // "Emulate [0|1|on|off]"
    void Emulate(const TKList<TKString>& params, int level);

    // Emulator-timer callback and one tick of it.
    static int SpendTime(void* object);
    int DoSpendTime();

    // Paints the moving test pattern of the image info into the buffer
    // (nothing for an image narrower or lower than kEmulatorMinSide).
    static void Draw(const HCImageInfo_v1& info, HCMemoryIF& buffer);

    static constexpr std::uint32_t kEmulatorMinSide = 32;
    static constexpr std::uint32_t kEmulatorBits = 14;

private:
    HCDetail(HCLive& live, const HCRect& rect);
    // noexcept: the acquisition callback interface cannot throw from its destructor.
    ~HCDetail() noexcept override;

    static const TKList<Command<HCDetail>>& sCommands();

    void Reset();
    void UpdateImageInfo();
    HCImageInfo_v1 ImageInfo() const;

    void CreateDetailImageBuffers();
    void DestroyDetailImageBuffers();
    // A free buffer, retained for the caller; fails at once when none is.
    HCMemoryIF* GetFreeDetailImage();

    // Starts the loop (the first acquisition, or the emulator timer); the
    // control lock is held.
    void StartDetail();
    // Ends the loop: the emulator timer, then the outstanding acquisition.
    void EndLoop();
    // One detail acquisition, with the acquisition lock held by the caller.
    // On the report thread the lock stays held across the camera's start
    // (a stop waits for it); otherwise it is given up around the camera calls.
    void StartAcquisition(std::unique_lock<std::mutex>& acquisition, bool onReportThread);
    void StartCorrection(HCImage& image);
    // Hands a frame to the callback, counted for SetCallback.
    int Deliver(int status, int progress, int total, const HCRawImage_v1& image);

    HCLive& mLive;
    std::atomic<HCDetailCallbackIF*> mCallback{nullptr};
    HCRect mAOI;
    _HCImageInfo_ mImageInfo;
    double mExposureTime = 0.25;

    // Serialises enabling, disabling and the console's stop; no report,
    // job or timer thread takes it.
    std::recursive_mutex mControlLock;
    // Guards the emulator timer.
    mutable std::recursive_mutex mStateLock;
    TKTimer_t mEmulatorTimer{};
    bool mEmulatorTimerExists = false;
    std::atomic<int> mIsActive{0};

    // Guards the buffer size and the image info; the buffers lock their own.
    mutable std::recursive_mutex mBufferLock;
    HCFrameBuffers mLiveImageBuffers;
    std::uint64_t mBufferSize = 0;

    // The buffer of the outstanding acquisition (one reference held),
    // whether the loop may start another one, and whether the live object
    // names this detail as the acquiring one.
    std::mutex mAcquisitionLock;
    HCMemoryIF* mAcquisitionBuffer = nullptr;
    bool mLoopOpen = false;
    bool mIsCurrent = false;

    std::atomic<int> mIsEmulating{0};

    // The threads delivering a frame now; SetCallback waits for them.
    std::mutex mDeliveryLock;
    std::condition_variable mDeliveryEnded;
    std::vector<std::thread::id> mDelivering;

    // Ends the loop for a console "Emulate" that switches a running loop's
    // source; joined before the loop is started or stopped again and by the
    // destruction.
    HCLoopStopper mStopper;
};
