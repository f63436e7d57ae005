// The worker of type 'Mesh': assembles the Bayer shots of a 4-, 16- or
// 36-shot micro-scan series, one shot per step, into planar RGB of once,
// twice or three times the shot's width and height. The series' destination
// and a fourth (second green) plane travel with the correction data from shot
// to shot; the assembly facade keeps the running assembly between the shots.
// Works on a copy.
#pragma once

#include "HCReportingWorker.h"

#include <cstdint>
#include <memory>

class CCSC_Assemble;
class HCCorrectionIF;

class HC_EXPORT HCMesh : public HCReportingWorker, public virtual HCDebug {
public:
    static constexpr std::uint32_t kImageTypeRGB = tk_fourcc("RGB ");
    static constexpr std::uint32_t kPixelOrderPlanar = tk_fourcc("PLAN");

    HCMesh(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCMesh() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerMesh; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    // The series' destination: three planes of 16-bit samples of the
    // assembled size, in 64 bits; 0 for a shot count the assembly does not
    // know.
    std::uint64_t GetTargetSize(void* data) const override;
    int Work(unsigned int threadIndex) override;
    void Completed() override;

    // The side factor of a series: 1, 2 or 3 for 4, 16 or 36 shots, else 0.
    static unsigned int SideFactor(std::uint32_t numShots);

private:
    std::unique_ptr<CCSC_Assemble> mAssemble;
};
