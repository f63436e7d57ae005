// The worker of type 'DeBy': turns a Bayer mosaic into planar RGB of the same
// size. The mosaic is first balanced so that its three channels have the same
// mean, demosaiced through the processing library's interpolation facade, and
// the planes are scaled back by the inverse gains. Works on a copy.
#pragma once

#include "HCReportingWorker.h"

#include <cstdint>

class HCCorrectionIF;
struct HCImageInfo_v1;

class HC_EXPORT HCDeBayer : public HCReportingWorker, public virtual HCDebug {
public:
    static constexpr std::uint32_t kImageTypeRGB = tk_fourcc("RGB ");
    static constexpr std::uint32_t kPixelOrderPlanar = tk_fourcc("PLAN");
    static constexpr std::uint32_t eBayer_RGGB = tk_fourcc("RGGB");
    static constexpr std::uint32_t eBayer_GRBG = tk_fourcc("GRBG");
    static constexpr std::uint32_t eBayer_GBRG = tk_fourcc("GBRG");
    static constexpr std::uint32_t eBayer_BGGR = tk_fourcc("BGGR");

    HCDeBayer(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCDeBayer() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerDeBayer; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    // Three planes of width x height 16-bit samples, in 64 bits.
    std::uint64_t GetTargetSize(void* data) const override;
    int Work(unsigned int threadIndex) override;

    // The mean of the red, green and blue samples of a mosaic of the record's
    // size and Bayer type.
    static void GetExposureBalanceFromRaw(double* oBalance, const HCImageInfo_v1& info,
                                          const unsigned short* iImageData);
    // Scales every mosaic sample by the gain (R, G, B) of its channel.
    static void ApplyBalanceToRaw(const double* iBalance, const HCImageInfo_v1& info, unsigned short* ioImageData);
    // Scales the three planes R, G, B of width x height samples by the gains.
    static void ApplyBalanceToBmp(const double* iBalance, const HCImageInfo_v1& info, unsigned short* ioImageData);
};
