// The live view of one camera: the object behind HCLiveIF. It switches the
// camera into the live acquisition mode, runs the overview loop (one live
// acquisition outstanding, each finished frame corrected at live priority and
// handed to the callback), keeps the live settings the application core reads
// back, forwards the live shutter and aperture properties, owns the live
// details, and can replace the camera by a built-in test-pattern emulator.
//
// Threads: the application core calls HCLiveIF; the camera core's thread
// reports frames (AcquisitionReady); correction job threads report corrected
// frames (CorrectionReady); the next acquisition starts on the trigger
// timer's thread and emulated frames come from the emulator timer's thread.
// No loop thread takes the state lock, so that stopping a loop under it may
// wait for those threads.
#pragma once

#include "HCAcquisitionCallbackIF.h"
#include "HCCameraState.h"
#include "HCConversion.h"
#include "HCCorrectionIF.h"
#include "HCFrameLoop.h"
#include "HCLiveIF.h"
#include "TKEvent.h"
#include "TKList.h"
#include "TKTimer.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class HCBufferIF;
class HCCamera;
class HCDetail;
class HCImage;
class HCMemoryIF;

class HC_EXPORT HCLive final : public HCLiveIF,
                               public HCAcquisitionCallbackIF,
                               public HCCorrectionCallbackIF,
                               public HCCameraState,
                               public TKEvent {
public:
    // A new object linked with the camera, holding one reference for the caller.
    static HCLive* Create(HCCamera& camera);

    static TKType ColorMode2ImageType(int mode);
    static unsigned ImageType2Channels(unsigned imageType);

    // HCLiveIF
    HCLiveCallbackIF* SetCallback(HCLiveCallbackIF* callback) override;
    HCLiveCallbackIF* GetCallback() override { return mCallback.load(); }
    const HCImageInfo_v1& GetImageInfo() const override { return mImageInfo; }
    void EnableLive() override;
    void DisableLive() override;
    void EnableOverviewUpdate() override;
    void DisableOverviewUpdate() override;
    bool IsUpdateOverviewEnabled() const override;
    void SetColorMode(int mode) override;
    int GetColorMode() const override { return mColorMode.load(); }
    void SetExposureTime(double seconds) override;
    double GetExposureTime() const override;
    unsigned GetShutterFeatures() const override;
    bool GetUseShutter() const override;
    void SetUseShutter(bool use) override;
    unsigned GetApertureOpenFeatures() const override;
    void SetApertureOpen(bool open) override;
    bool GetApertureOpen() const override;
    void SetGain(double gain) override;
    double GetGain() const override { return mGain.load(); }
    void EnableAutoGain() override { mIsAutoGain = 1; }
    void DisableAutoGain() override { mIsAutoGain = 0; }
    bool IsAutoGainEnabled() const override { return mIsAutoGain.load() != 0; }
    HCDetailIF* CreateDetail(const HCRect& rect) override;
    void DestroyDetail(HCDetailIF& detail) override;

    // HCAcquisitionCallbackIF: a live acquisition has reported.
    void AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 done, UInt32 total) override;
    // HCCorrectionCallbackIF: a live frame's correction job has reported.
    bool CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data, unsigned int status,
                         unsigned int progress, unsigned int total) override;

    // The workers a live frame's correction runs now: compression, then the
    // blemish and smear corrections as switched on; smear only for a frame
    // that allows it.
    TKList<unsigned int> CorrectionSubActions(bool smearAllowed) const;

    // HCCameraState
    void OnConnect() override;

    // HCDebug
    void Print(const TKList<TKString>& params, int level) override;
    void Help(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;
    // "Emulate|Blemish|Smear [0|1|on|off]"
    void Emulate(const TKList<TKString>& params, int level);
    void Blemish(const TKList<TKString>& params, int level);
    void Smear(const TKList<TKString>& params, int level);

    // For the camera: the bytes one frame needs, reported while the camera
    // is in the mode 'Live' (new buffers of that size) or 'Detl' (passed to
    // the acquiring detail).
    void LiveBufferSizeChanged(unsigned long size);
    void DetailBufferSizeChanged(unsigned long size);
    unsigned long GetBufferSize() const;

    // For the details: the camera-side steps of a detail's loop. The four
    // camera-calling ones log a camera failure and return normally.
    HCCamera& GetCamera() const { return mCamera; }
    // Makes the detail the acquiring one; a detail while another one
    // acquires fails with an assertion.
    void SetDetail(HCDetail* detail);
    void SetDetailAcquisitionMode();
    // The camera's sensor region, then the region-of-interest worker's.
    void SetSensorRegion(const HCRect& region);
    void GetSensorRegion(HCRect& region);
    // Starts an acquisition into the buffer, reported to the acquiring detail.
    void StartDetailAcquisition(const HCBufferIF* buffer);
    // Aborts the camera's acquisition and forgets the acquiring detail.
    void AbortDetailAcquisition();

    // Emulator-timer callback and one tick of it.
    static int SpendTime(void* object);
    virtual int DoSpendTime();

    // TKEvent hooks of the callback installation (see SetCallback).
    int DoDoBefore(void* data) override;
    int DoHaveToWait(void* data, int wakeups) override;
    int DoDoRegister(void* data) override;
    int DoDoUnregister(void* data) override;
    int DoDoAfter(void* data) override;

private:
    explicit HCLive(HCCamera& camera);
    // noexcept: the acquisition callback interface cannot throw from its destructor.
    ~HCLive() noexcept override;

    static const TKList<Command<HCLive>>& sCommands();
    // "Blemish" and "Smear": the switch read, stored and logged; a running
    // overview keeps running and the next correction uses it.
    void SetCorrectionSwitch(const TKList<TKString>& params, std::atomic<int>& flag, const char* name);
    // Whether the camera's back belongs to the family whose frames get no
    // blemish or smear correction.
    bool IsVozodBack();

    void Reset();
    void UpdateImageInfo();

    // The overview loop.
    void CreateLiveImageBuffers();
    void DestroyLiveImageBuffers();
    HCMemoryIF* GetFreeLiveImage();
    void StartLive();
    void StopLive();
    void StartAcquisition();
    void AbortAcquisition();
    // Called with the acquisition lock held.
    void startNextAcquisition();
    static int StartAcquisitionTriggered(void* object);
    void StartCorrection(HCImage& image, bool smearAllowed);
    void Draw(HCMemoryIF& buffer);
    // Ends the emulator timer, the trigger timer (waiting for a trigger under
    // way) and then the outstanding acquisition.
    void EndLoop();
    void EndTriggerTimer();

    HCCamera& mCamera;
    std::atomic<HCLiveCallbackIF*> mCallback{nullptr};
    _HCImageInfo_ mImageInfo;
    std::atomic<int> mColorMode{eLiveModeColor};
    std::atomic<double> mExposureTime{0.25};
    std::atomic<double> mGain{1.0};
    std::atomic<int> mIsAutoGain{0};

    // Guards the settings, the running flag's changes and the emulator timer.
    mutable std::recursive_mutex mStateLock;
    TKTimer_t mEmulatorTimer{};
    bool mEmulatorTimerExists = false;
    // Read without the lock by the loop's threads.
    std::atomic<int> mIsActive{0};

    // The trigger timer: changed under the acquisition lock, ended outside it.
    TKTimer_t mTriggerTimer{};
    bool mTriggerTimerExists = false;
    // Set while a stop ends the timer: no new trigger is armed meanwhile.
    bool mTriggerClosed = false;

    // Guards the buffer size and the buffers' remaking on a size change.
    mutable std::recursive_mutex mBufferLock;
    HCFrameBuffers mLiveImageBuffers;
    std::uint64_t mBufferSize = 0;

    std::mutex mAcquisitionLock;
    HCMemoryIF* mAcquisitionBuffer = nullptr;
    bool mAcquisitionWanted = false;

    std::mutex mDetailListLock;
    TKList<HCDetail*> mDetails;
    std::atomic<HCDetail*> mDetail{nullptr};

    std::atomic<int> mIsEmulating{0};
    std::atomic<int> mIsBlemishEnabled{1};
    std::atomic<int> mIsSmearEnabled{1};

    // Under the event's mutex: corrected frames being delivered now, and
    // SetCallback calls waiting for them to end.
    int mDeliveries = 0;
    int mWaiters = 0;

    // Ends the loop for a console "Emulate" that switches a running loop's
    // source; joined before the loop is started or stopped again and by the
    // destruction.
    HCLoopStopper mStopper;
};
