// The frame of the workers that report their progress to the camera's
// correction part: each progress update is passed on, and a true answer
// stops the worker. Completion hands the destination memory over to the
// image unless a worker completes differently.
#pragma once

#include "HCWorker.h"

class HCCorrectionIF;

class HC_EXPORT HCReportingWorker : public HCWorker, public virtual HCDebug {
public:
    HCReportingWorker(HCJobQueue& queue, int mode, HCCorrectionIF& correction);

    void Completed() override;
    bool SetProgress(unsigned int progress) override;
    bool SetProgress(unsigned int progress, unsigned int total) override;

protected:
    HCCorrectionIF& Correction() const { return mCorrection; }

private:
    HCCorrectionIF& mCorrection;
};
