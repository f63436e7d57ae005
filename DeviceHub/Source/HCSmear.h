// The worker of type 'Smer': removes the smear of 14-bit live frames, in
// place, with the de-smear operations of the processing library. The
// correction depends on each image's integration time and binning and on
// the sensor's line readout and line summation times, which the worker reads
// from the back's description whenever the camera connects.
#pragma once

#include "HCCameraState.h"
#include "HCReportingWorker.h"

#include <cstdint>
#include <memory>
#include <mutex>

class HalmoInterpolationsInterface;
class HCCameraBase;
class HCCorrectionIF;

class HC_EXPORT HCSmear : public HCReportingWorker, public HCCameraState, public virtual HCDebug {
public:
    static constexpr std::uint32_t kSensorDalsa = tk_fourcc("DALS");
    static constexpr std::uint32_t kSensorKodak = tk_fourcc("KODA");
    // The de-smear block of the interpolation interface and the variant ids
    // of frames below and from a binning factor of 2.
    static constexpr int kSmearBlock = 13001;
    static constexpr int kBinnedVariant = 13002;
    static constexpr int kUnbinnedVariant = 13003;
    static constexpr int kMaxGrey = 0x3FFF;

    // The results of DeSmear besides 0 and the state of a stop.
    enum DeSmearFailure : int { eBlockSizeUnread = 1, eBlockUnread = 2, eOperationFailed = 3 };

    HCSmear(HCCameraBase& camera, HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCSmear() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerSmear; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    std::uint64_t GetTargetSize(void*) const override { return 0; }
    int Work(unsigned int threadIndex) override;

    void OnConnect() override { Update(); }
    // Takes the line times and sensor type from the back's description.
    void Update();

    // Times in seconds; each setter answers the previous value.
    double GetLineReadOutTime() const;
    double SetLineReadOutTime(double seconds);
    double GetLineSummationTime() const;
    double SetLineSummationTime(double seconds);
    unsigned int GetSensorType() const;
    unsigned int SetSensorType(unsigned int type);

    // De-smears rows x columns 16-bit pixels of that integration time (in
    // seconds) and binning factor: 0 when done, a DeSmearFailure, or the
    // state when a report answered stop.
    int DeSmear(unsigned short* pixels, unsigned int columns, int rows, double integrationTime, int binningFactor);

    // Releases the interpolation interface and clears the line times; only
    // the destruction may follow.
    void Reset();

    void Print(const TKList<TKString>& params, int level) override;

private:
    HCCameraBase& mCamera;
    std::unique_ptr<HalmoInterpolationsInterface> mInterpolation;
    // Update runs on the thread that reports the camera's change while a
    // job thread may read the values.
    mutable std::mutex mTimingLock;
    double mLineReadOutTime = 0;
    double mLineSummationTime = 0;
    unsigned int mSensorType = kSensorDalsa;
};
