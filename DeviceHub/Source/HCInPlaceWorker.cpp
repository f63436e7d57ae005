#include "HCInPlaceWorker.h"

#include "HCCorrectionData.h"
#include "HCJobIF.h"

#include <cstdio>

HCInPlaceWorker::HCInPlaceWorker(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCInPlaceWorker", "")
    , HCReportingWorker(queue, kModeInPlace, correction)
{
}

void HCInPlaceWorker::Completed()
{
    HCJobIF* const job = GetJob();
    const auto* const data = job != nullptr ? static_cast<HCCorrectionData*>(job->GetData()) : nullptr;
    if (data != nullptr && data->GetMemory(HCCorrectionData::eDestination) != nullptr)
        HCWorker::Completed();
    else
        HandOverDestination();
}

HCMemoryIF& HCInPlaceWorker::InPlaceMemory(const WorkPrologue& step)
{
    if (&step.Source() != &step.Destination())
        HCRaiseAssertion("theSrcBuffer && theSrcBuffer == theDstBuffer", __FILE__, __LINE__);
    return step.Source();
}

void HCInPlaceWorker::LogFailure(const char* source, int line, const char* function, const char* what, int result)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s(%d): %s: %s failed with %d!", source, line, function, what, result);
    HCLogLine(eHCDebugAllways, text);
}
