// The worker of type 'ROI ': cuts the region of interest, a rectangle in
// sensor coordinates, out of an image. Pixels of the region that the image
// covers carry the image's values; the bands of the region the image does
// not cover show a checkerboard of full-scale and zero squares of 10 x 10
// pixels. Works on a copy; the output record gets the region's size and
// position.
//
// The region of a step is the one current when the step is prepared (its
// target size asked for): a region set between preparation and work takes
// effect from the next step on, so the step never writes past the
// destination sized for it.
#pragma once

#include "HCRecords.h"
#include "HCWorker.h"

#include <cstdint>
#include <mutex>

class HCCorrectionIF;

class HC_EXPORT HCROI : public HCWorker, public virtual HCDebug {
public:
    static constexpr std::uint32_t kImageTypeRGB = tk_fourcc("RGB ");
    static constexpr std::uint32_t kPixelOrderPlanar = tk_fourcc("PLAN");
    // Side of one checkerboard square, in pixels.
    static constexpr std::uint32_t kSquareSize = 10;

    // The correction interface is not needed: the worker reports nothing.
    HCROI(HCJobQueue& queue, HCCorrectionIF& correction);
    ~HCROI() noexcept(false) override;

    unsigned int GetType() const override { return eHCWorkerROI; }
    unsigned int GetMaxThreadCount() const override { return 1; }
    // Also takes the current region as the region of the data's step.
    std::uint64_t GetTargetSize(void* data) const override;
    int Work(unsigned int threadIndex) override;
    void Completed() override;
    // The worker reports no progress and cannot be stopped.
    bool SetProgress(unsigned int) override { return false; }
    bool SetProgress(unsigned int, unsigned int) override { return false; }

    // Each answers the previous value.
    HCRect SetRegion(const HCRect& region);
    HCRect GetRegion() const;
    HCPos SetPosition(const HCPos& position);
    HCPos GetPosition() const;
    HCDim SetDimension(const HCDim& dimension);
    HCDim GetDimension() const;

    // Fills the rectangle at position of that dimension inside a buffer of
    // bufferDim pixels of (bits + 7) / 8 bytes (1, 2, 4 or 8) with the
    // checkerboard of squares of squareDim; a pixel (c, r) of the rectangle
    // is bright (2^bits - 1) when floor((c - phase.x) / width) +
    // floor((r - phase.y) / height) is odd, else 0.
    void PSFill(void* buffer, const HCDim& bufferDim, const HCPos& position, const HCDim& dimension,
                unsigned int bits, const HCDim& squareDim, const HCPos& phase);

private:
    template <typename Pixel>
    static void FillSquares(Pixel* buffer, const HCDim& bufferDim, const HCPos& position, const HCDim& dimension,
                Pixel bright, const HCDim& squareDim, const HCPos& phase);
    // Crops one plane of w x h pixels at the image's sensor position into
    // one plane of the region.
    void CropPlane(std::uint8_t* destination, const std::uint8_t* source, const HCRect& region,
                   const HCImageInfo_v1& info, unsigned int bytesPerPixel);

    mutable std::mutex mRegionLock;
    HCRect mRegion{};
    // The region taken when a step was prepared, and the data it was
    // prepared for (compared, never dereferenced).
    mutable HCRect mPreparedRegion{};
    mutable const void* mPreparedData = nullptr;
    // The region the running step crops to; the record gets it at the end.
    HCRect mStepRegion{};
};
