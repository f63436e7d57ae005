#include "HCReportingWorker.h"

HCReportingWorker::HCReportingWorker(HCJobQueue& queue, int mode, HCCorrectionIF& correction)
    : HCDebug("HCReportingWorker", "")
    , HCWorker(queue, mode)
    , mCorrection(correction)
{
}

void HCReportingWorker::Completed() { HandOverDestination(); }

bool HCReportingWorker::SetProgress(unsigned int progress)
{
    HCWorker::SetProgress(progress);
    return ReportProgress(mCorrection, progress, GetTotal());
}

bool HCReportingWorker::SetProgress(unsigned int progress, unsigned int total)
{
    HCWorker::SetProgress(progress, total);
    return ReportProgress(mCorrection, progress, total);
}
