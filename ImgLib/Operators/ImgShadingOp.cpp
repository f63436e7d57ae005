#include "ImgShadingOp.h"

#include "ImgLibDebug.h"
#include "ImgPage.h"
#include "TKFourCC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr double kWeights[3] = {0.299, 0.587, 0.114};

double Luminance(const double* v) { return v[0] * kWeights[0] + v[1] * kWeights[1] + v[2] * kWeights[2]; }

// The mosaic colour (0 red, 1 green, 2 blue) at (x mod 2) + 2 (y mod 2),
// or null for three planes.
const int* MosaicTable(std::uint32_t type)
{
    static const int rggb[4] = {0, 1, 1, 2};
    static const int grbg[4] = {1, 0, 2, 1};
    static const int gbrg[4] = {1, 2, 0, 1};
    static const int bggr[4] = {2, 1, 1, 0};
    switch (type) {
    case tk_fourcc("RGB "):
        return nullptr;
    case tk_fourcc("RGGB"):
        return rggb;
    case tk_fourcc("GRBG"):
        return grbg;
    case tk_fourcc("GBRG"):
        return gbrg;
    case tk_fourcc("BGGR"):
        return bggr;
    default:
        ImgRaise(std::invalid_argument("source image type is invalid"), "ImgLib/Include/ImgShadingOp", 228);
    }
}

} // namespace

ImgShadingOp::ImgShadingOp(ImgImage* image) : ImgMultiOp(2, 0)
{
    SetDiagnosticName("ImgShadingOp");
    StopProcessing(true);
    SetInput(image, 0);
}

void ImgShadingOp::SetBlackOffset(double imageBlack, double referenceBlack, double outputBlack)
{
    mImageBlack = imageBlack;
    mReferenceBlack = referenceBlack;
    mOutputBlack = outputBlack;
}

void ImgShadingOp::GetBlackOffset(double& imageBlack, double& referenceBlack, double& outputBlack) const
{
    imageBlack = mImageBlack;
    referenceBlack = mReferenceBlack;
    outputBlack = mOutputBlack;
}

void ImgShadingOp::SetCorrectionLevel(double colorShift, double luminance)
{
    colorShiftLevel = colorShift;
    luminanceLevel = luminance;
    SetAltered();
}

void ImgShadingOp::ImageChanged(ImgImage* image, std::uint32_t slot)
{
    ImgMultiOp::ImageChanged(image, slot);
    ImgImage* const picture = GetInput(0);
    ImgImage* const reference = GetInput(1);
    if (picture != nullptr && reference != nullptr) {
        ImgDim a, b;
        picture->GetDim(a);
        reference->GetDim(b);
        const char* mismatch = nullptr;
        if (a.nx != b.nx || a.ny != b.ny || a.nc != b.nc || a.ni != b.ni)
            mismatch = ": image size mismatch";
        else if (picture->GetDepth() != reference->GetDepth())
            mismatch = ": image depth mismatch";
        // Pages are read as three planes: fewer channels cannot be corrected.
        else if (picture->GetChannels() != reference->GetChannels() || picture->GetColorChannels() < 3)
            mismatch = ": channel mismatch";
        if (mismatch == nullptr) {
            StopProcessing(false);
            return;
        }
        if (ImgLogOn(0))
            DebugStream() << "virtual void ImgShadingOp::ImageChanged(ImgImage *, UInt32)" << mismatch << "\n";
    }
    StopProcessing(true);
}

void ImgShadingOp::ProcessPage(ImgPage** inputs, ImgPage& output)
{
    const ImgDim& d = output.GetDim();
    const std::uint32_t rgb = tk_fourcc("RGB ");
    if (output.GetDepth() <= 8)
        ShadeBuffer(mImageBlack, mReferenceBlack, mOutputBlack, mRefColor, colorShiftLevel, luminanceLevel, rgb,
                    static_cast<const std::uint8_t*>(inputs[0]->GetData()),
                    static_cast<const std::uint8_t*>(inputs[1]->GetData()),
                    static_cast<std::uint8_t*>(output.GetData()), 8, d.nx, d.ny, 0, 0);
    else
        ShadeBuffer(mImageBlack, mReferenceBlack, mOutputBlack, mRefColor, colorShiftLevel, luminanceLevel, rgb,
                    static_cast<const std::uint16_t*>(inputs[0]->GetData()),
                    static_cast<const std::uint16_t*>(inputs[1]->GetData()),
                    static_cast<std::uint16_t*>(output.GetData()), output.GetDepth(), d.nx, d.ny, 0, 0);
}

template <typename T>
void ImgShadingOp::ShadeBuffer(double a, double b, double c, const ImgColor& refColor, double L1, double L2,
                               std::uint32_t type, const T* image, const T* reference, T* output,
                               std::uint32_t depth, std::uint32_t width, std::uint32_t height, std::uint32_t r0,
                               std::uint32_t r1)
{
    const int* const mosaic = MosaicTable(type);
    const double m = std::ldexp(1.0, int(depth)) - 1;
    const double R[3] = {refColor[0] - b, refColor[1] - b, refColor[2] - b};
    const double YR = Luminance(R);
    const std::size_t plane = std::size_t(width) * height;
    if (r0 == 0 && r1 == 0)
        r1 = height;
    const auto sample = [m](double v) { return T(std::min(std::clamp(v, 0.0, 1.0) * m + 0.5, m)); };
    for (std::uint32_t y = r0; y < r1; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * width + x;
            double G[3] = {1, 1, 1};
            double p[3], g1[3], pg[3];
            bool dark = false;
            for (int k = 0; k < 3; ++k) {
                p[k] = reference[k * plane + i] / m - b;
                dark = dark || !(p[k] > 0);
            }
            // A reference at or below its black has no gain: the pixel
            // passes with gain 1.
            if (!dark) {
                for (int k = 0; k < 3; ++k) {
                    g1[k] = (R[k] / p[k]) * L1 + (1 - L1);
                    pg[k] = p[k] * g1[k];
                }
                const double toSameLuminance = Luminance(p) / Luminance(pg);
                for (int k = 0; k < 3; ++k)
                    pg[k] *= toSameLuminance;
                const double toReference = (YR / Luminance(pg)) * L2 + (1 - L2);
                double gain[3];
                bool finite = true;
                for (int k = 0; k < 3; ++k) {
                    gain[k] = g1[k] * toSameLuminance * toReference;
                    finite = finite && std::isfinite(gain[k]);
                }
                if (finite)
                    std::memcpy(G, gain, sizeof G);
            }
            if (mosaic == nullptr) {
                for (int k = 0; k < 3; ++k)
                    output[k * plane + i] = sample((image[k * plane + i] / m - a) * G[k] + c);
            } else {
                const int k = mosaic[(x % 2) + 2 * (y % 2)];
                output[i] = sample((image[i] / m - a) * G[k] + c);
            }
        }
}

template void ImgShadingOp::ShadeBuffer<std::uint8_t>(double, double, double, const ImgColor&, double, double,
                                                      std::uint32_t, const std::uint8_t*, const std::uint8_t*,
                                                      std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                                                      std::uint32_t, std::uint32_t);
template void ImgShadingOp::ShadeBuffer<std::uint16_t>(double, double, double, const ImgColor&, double, double,
                                                       std::uint32_t, const std::uint16_t*, const std::uint16_t*,
                                                       std::uint16_t*, std::uint32_t, std::uint32_t, std::uint32_t,
                                                       std::uint32_t, std::uint32_t);
