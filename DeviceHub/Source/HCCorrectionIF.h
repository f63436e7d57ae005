// The two sides of a camera's correction part: HCCorrectionIF is what the
// workers report their progress to; HCCorrectionCallbackIF is implemented by
// the objects that start corrections and receives the status words of each
// job (HCCorrectionStatus.h).
#pragma once

#include "HCExport.h"
#include "HCLinkIF.h"

#include <cstdint>

class HCCorrectionData;
class HCImage;
class HCJobIF;

class HC_EXPORT HCCorrectionIF {
public:
    // Worker type, the job, the worker's state, its progress and total; a
    // true answer asks the worker to stop.
    virtual bool CorrectionReady(unsigned int workerType, const HCJobIF& job, unsigned int workerState,
                                 unsigned int progress, unsigned int total) = 0;
    virtual ~HCCorrectionIF() noexcept(false);
};

class HC_EXPORT HCCorrectionCallbackIF : public virtual HCLinkIF {
public:
    // Context id, image, data, status word, progress word and total word.
    // The answer to a progress report asks for an abort; the answer to a
    // job's end report is ignored.
    virtual bool CorrectionReady(std::uint64_t context, HCImage& image, const HCCorrectionData& data,
                                 unsigned int status, unsigned int progress, unsigned int total) = 0;
    ~HCCorrectionCallbackIF() noexcept(false) override;
};
