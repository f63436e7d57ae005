// The worker of type 'Stch': removes the seam between the halves of a frame
// read out through two outputs, in place, with the processing library's
// destitch. The step tolerance of the destitch follows the digital gain of
// each image unless the console command "Tolerance" fixed a value.
#pragma once

#include "HCReportingWorker.h"

#include <cstdint>
#include <memory>
#include <mutex>

class CCAP_Destitch;
class HCCorrectionIF;

class HC_EXPORT HCStitch : public HCReportingWorker, public virtual HCDebug {
public:
    HCStitch(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCStitch() noexcept(false) override;

    // The step tolerance for a digital gain: the table's value at the gains
    // 1 to 5, linear between them, the end values outside (a gain that is
    // no number counts as 1).
    static double RawGain2StepTolerance(double gain);

    unsigned int GetType() const override { return eHCWorkerStitch; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    std::uint64_t GetTargetSize(void*) const override { return 0; }
    int Work(unsigned int threadIndex) override;

    void Help(const TKList<TKString>& params, int level) override;
    int DoHandleTSM(const TKList<TKString>& params) override;
    // "Tolerance [auto|<value>]": a fixed tolerance, or back to the gain's.
    void Tolerance(const TKList<TKString>& params, int level);

private:
    static const TKList<Command<HCStitch>>& sCommands();
    // The tolerance an image of that gain gets now.
    double ToleranceFor(double gain) const;

    // Made without an interface: the facade owns one of its own.
    const std::unique_ptr<CCAP_Destitch> mDestitch;
    // The console's thread sets these while a job thread may read them.
    mutable std::mutex mToleranceLock;
    double mStaticTolerance = 0;
    bool mToleranceIsStatic = false;
};
