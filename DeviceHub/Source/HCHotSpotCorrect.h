// The worker of type 'HSpt': repairs the pixels that the worker of type 'HSMk'
// marked in the correction data's hot-spot buffer, then drops the buffer.
// Works in place.
#pragma once

#include "HCInPlaceWorker.h"

#include <cstdint>
#include <memory>

class CCAP_Blemishes;

class HC_EXPORT HCHotSpotCorrect : public HCInPlaceWorker, public virtual HCDebug {
public:
    HCHotSpotCorrect(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCHotSpotCorrect() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerHotSpotCorrect; }
    int Work(unsigned int threadIndex) override;

private:
    std::unique_ptr<CCAP_Blemishes> mFacade;
};
