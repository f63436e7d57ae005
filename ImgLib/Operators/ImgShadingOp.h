// Flat-field correction: every pixel of an image (input 0) is corrected
// with a gain taken from the same pixel of a shading reference (input 1),
// split into a colour part and a luminance part applied to their own
// degrees. The image passes through until both inputs fit each other.
#pragma once

#include "ImgColor.h"
#include "ImgMultiOp.h"

class ImgShadingOp : public ImgMultiOp {
public:
    explicit ImgShadingOp(ImgImage* image);

    void SetBlackOffset(double imageBlack, double referenceBlack, double outputBlack);
    void GetBlackOffset(double& imageBlack, double& referenceBlack, double& outputBlack) const;
    void SetRefColor(const ImgColor& color) { mRefColor = color; }
    // Signals a change: set the black levels and colour first.
    void SetCorrectionLevel(double colorShiftLevel, double luminanceLevel);

    void ImageChanged(ImgImage* image, std::uint32_t slot) override;
    void ProcessPage(ImgPage** inputs, ImgPage& output) override;

    // Corrects rows r0 to r1 - 1 (all rows when both are 0) of a buffer of
    // width x height pixels: three planes for 'RGB ', one Bayer plane for
    // 'RGGB', 'GRBG', 'GBRG' and 'BGGR' (parity from the buffer's row 0);
    // the reference always has three planes.
    template <typename T>
    static void ShadeBuffer(double imageBlack, double referenceBlack, double outputBlack, const ImgColor& refColor,
                            double colorShiftLevel, double luminanceLevel, std::uint32_t type, const T* image,
                            const T* reference, T* output, std::uint32_t depth, std::uint32_t width,
                            std::uint32_t height, std::uint32_t firstRow, std::uint32_t endRow);

private:
    double mImageBlack = 0;
    double mReferenceBlack = 0;
    double mOutputBlack = 0;
    ImgColor mRefColor{1, 1, 1};
    double colorShiftLevel = 1;
    double luminanceLevel = 1;
};
