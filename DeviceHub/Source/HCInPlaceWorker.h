// The common frame of the single-thread workers that correct an image in its
// own memory and report their progress to the camera's correction part:
// no target memory, one thread, the progress reports, and a completion
// that never lets a destination memory (which such a worker never writes)
// replace the image's samples.
#pragma once

#include "HCReportingWorker.h"

#include <cstdint>

class HCCorrectionIF;

class HC_EXPORT HCInPlaceWorker : public HCReportingWorker, public virtual HCDebug {
public:
    HCInPlaceWorker(HCJobQueue& queue, HCCorrectionIF& correction);

    unsigned int GetMaxThreadCount() const override { return 1; }
    std::uint64_t GetTargetSize(void*) const override { return 0; }
    void Completed() override;

protected:
    // The image's memory, which must also be the step's destination.
    static HCMemoryIF& InPlaceMemory(const WorkPrologue& step);
    // Logs a failed library call on "Allways" with the worker's source, line
    // and function, as "<what> failed with <result>!".
    static void LogFailure(const char* source, int line, const char* function, const char* what, int result);
};
