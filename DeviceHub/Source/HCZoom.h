// The worker of type 'Zoom': rescales a planar RGB image by the zoom factor
// of its correction data (numerator / denominator), plane by plane, through
// the processing library's zoom. Works on a copy.
#pragma once

#include "HCReportingWorker.h"

#include <cstdint>

class HCCorrectionIF;

class HC_EXPORT HCZoom : public HCReportingWorker, public virtual HCDebug {
public:
    static constexpr std::uint32_t kImageTypeRGB = tk_fourcc("RGB ");

    HCZoom(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCZoom() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerZoom; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    // Three planes of ceil(width x factor) x ceil(height x factor) samples:
    // at least the zoom's output for every factor it supports.
    std::uint64_t GetTargetSize(void* data) const override;
    int Work(unsigned int threadIndex) override;
};
