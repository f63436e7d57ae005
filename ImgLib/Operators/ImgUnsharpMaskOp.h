// Sharpens by adding the difference between a pixel and its Gaussian blur,
// scaled by an amount. With a threshold above 0 a pixel is sharpened only
// as far as it stands out from the mean of its neighbourhood, so flat
// areas and noise stay as they are. A new deviation asked for while tiles
// are being computed waits until the last of them ends.
#pragma once

#include "ImgKernel.h"
#include "ImgSpatialOp.h"

#include <memory>

class ImgUnsharpMaskOp : public ImgSpatialOp {
public:
    static ImgUnsharpMaskOp* Create(ImgImage* input);
    explicit ImgUnsharpMaskOp(ImgImage* input);
    ImgUnsharpMaskOp(double stdDev, double amount, double threshold);

    // size 0 lets the kernel choose its radius; a deviation below 1e-4
    // switches sharpening off.
    void SetStdDeviation(double sigma, std::uint32_t size);
    // The threshold is a fraction of full scale; 0 sharpens every pixel.
    void SetSharpening(double amount, double threshold);

    void OnEndGetTile() override;
    void ProcessPage(ImgPixmap& source, ImgPage* output, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                     std::uint32_t height) override;

private:
    void DoSetStdDeviation(double sigma, std::uint32_t size);

    std::unique_ptr<Img1DKernel<int>> mKernel;
    double mStdDev = 1.0;
    double mAmount = 1.0;
    double mThreshold = 0;
    bool mPending = false;
    double mPendingStdDev = 0;
    std::uint32_t mPendingSize = 0;
};
