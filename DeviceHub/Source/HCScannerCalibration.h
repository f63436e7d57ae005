// The scanner calibration of one multi-shot camera: the object behind
// HCScannerCalibrationIF. A run takes one whole series of the given
// acquisition mode, shot after shot (each started from the report that the
// previous one completed), corrects every shot ('Comp', 'Blem', 'ROI ' cut to
// the calibration region) at live priority and, once every shot is
// corrected, lets the piezo facade measure where the shots lie. The measured
// piezo positions and deviations go into the object's scanner-data record.
//
// Threads: Calibrate blocks its caller; acquisition reports arrive on the
// camera core's report thread, which holds the camera core's acquisition
// lock while it reports; correction reports arrive on job threads. The
// object's lock guards the run state; it is never held across a camera call
// that waits for the camera core's acquisition lock (start, abort, disable)
// unless the call is made from the report thread itself. The end of a run
// is only signalled by the reports: the Calibrate thread aborts and disables
// the acquisition and drops the shots.
#pragma once

#include "ColorCameraScanCalibration.h"
#include "HCAcquisitionCallbackIF.h"
#include "HCCameraState.h"
#include "HCCorrectionIF.h"
#include "HCScannerCalibrationIF.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class HCCamera;
class HCImage;

class HC_EXPORT HCScannerCalibration final : public HCScannerCalibrationIF,
                                             public HCAcquisitionCallbackIF,
                                             public HCCorrectionCallbackIF,
                                             public HCCameraState {
public:
    // A new object linked with the camera, holding one reference for the caller.
    static HCScannerCalibration* Create(HCCamera& camera);

    HCCamera& GetCamera() const { return mCamera; }

    HCScannerCalibrationCallbackIF* SetCallback(HCScannerCalibrationCallbackIF* callback) override;
    HCScannerCalibrationCallbackIF* GetCallback() override;
    bool Calibrate(unsigned int mode, double* deviationX, double* deviationY) override;
    void AbortCalibration() override;
    void GetMaxCalibrationDeviation(double* deviationX, double* deviationY) const override;
    void SetROI(const HCRect& region) override;
    void GetROI(HCRect& region) const override;
    void GetROIMinSize(HCRect& region) const override;
    void GetROIMaxSize(HCRect& region) const override;
    void SetScannerData(unsigned int mode, HCScannerData_v1 data) override;
    void GetScannerData(HCScannerData_v1& data) const override;
    void SaveCalibration(unsigned int mode) const override;
    void ResetScannerData(unsigned int mode) override;

    // Reports of the shot being acquired (camera core's report thread).
    void AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32 done, UInt32 total) override;
    // Reports of a shot's correction (job thread); always false.
    bool CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data, unsigned int status,
                         unsigned int progress, unsigned int total) override;
    // Takes the back's piezo ranges.
    void OnConnect() override;

    void LinkChanged(HCLinkIF& partner) override { HCCameraState::LinkChanged(partner); }

    // The index of the shot the run waits for (0 between runs).
    unsigned int GetMultiShotIndex() const;

    // The deviation of a shot is kept as the bit pattern of a double in the
    // record's last field.
    static double Deviation(const HCScannerPos& position);
    static void SetDeviation(HCScannerPos& position, double deviation);

    // Shots narrower or lower than this leave the measurement window empty.
    static constexpr std::uint32_t kMinShotSide = 101;
    // The margin cut from every side of a corrected shot before measuring.
    static constexpr std::uint32_t kWindowMargin = 50;

private:
    explicit HCScannerCalibration(HCCamera& camera);
    // noexcept: the acquisition callback interface cannot throw from its destructor.
    ~HCScannerCalibration() noexcept override;

    // Makes the image of shot `index` and starts its acquisition; the lock
    // is held by `hold` and given up around the camera calls unless
    // `onReportThread`.
    void StartShot(std::unique_lock<std::mutex>& hold, unsigned int index, bool onReportThread);
    // Starts the correction of the completed shot (lock held).
    void StartShotCorrection(HCImage& image);
    // Ends the run with the error flag set (lock held).
    void EndRun(bool failed);
    // Measures the corrected shots of `count` shots of w x h (lock held); 0
    // on success.
    int Evaluate(std::uint32_t width, std::uint32_t height, std::uint32_t count);
    // Camera side of a run's end: aborts a shot still armed and disables the
    // acquisition, both without the lock; failures are logged.
    void StopAcquisition();
    // Drops every shot image (lock held).
    void ResetImages();
    bool RunEnded() const { return mError || mDone; }

    HCCamera& mCamera;
    std::atomic<HCScannerCalibrationCallbackIF*> mCallback{nullptr};

    mutable std::mutex mLock;
    std::condition_variable mRunEvent;
    std::uint64_t mBufferSize = 0;
    int mIsEnabled = 0;
    // A run is between its start and its cleanup.
    bool mRunning = false;
    std::array<HCImage*, eHCMaxNumShots> mImages{};
    // The shot's memory is still locked from its making (not yet complete).
    std::array<bool, eHCMaxNumShots> mShotLocked{};
    int mIsStarted = 0;
    unsigned int mShotIndex = 0;
    std::uint64_t mFirstImageID = 0;
    // Shots whose correction has finished in this run.
    unsigned int mCorrected = 0;
    CCSC_Piezo mPiezo{nullptr};
    double mDeviationX = 0.0;
    double mDeviationY = 0.0;
    int mError = 0;
    int mDone = 0;
    HCRect mROI{{0, 0}, {100, 100}};
    HCRange mPiezoRangeX{0.0, 1.0};
    HCRange mPiezoRangeY{0.0, 1.0};
    HCScannerData_v1 mScannerData{};
    std::atomic<bool> mAbort{false};
};
