#include "ImgGaussBlurOp.h"
#include "ImgGaussKernel.h"
#include "ImgLibTestSupport.h"
#include "ImgMemImage.h"
#include "ImgPixel.h"
#include "ImgPixmap.h"
#include "ImgSepConvOp.h"
#include "PixmapTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Mode = ImgSpatialOp::ImgEdgeHandling;

const std::uint16_t kFill[3] = {4000, 123, 65000};

ImgMemImage* RandomImage(std::uint32_t nx, std::uint32_t ny, std::uint32_t seed)
{
    std::mt19937 random(seed);
    auto* p = new ImgPixmap(nx, ny, 3, 16, kPixOrderPlanar, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, random() & 0xFFFF);
    return new ImgMemImage(p, true);
}

// Position i of an extended line of n samples: repeated edge, or repeated
// mirror with the edge sample included; -1 for the fill value.
std::int64_t Outside(std::int64_t i, std::int64_t n, Mode mode)
{
    if (i >= 0 && i < n)
        return i;
    switch (mode) {
    case ImgSpatialOp::cEdgeExtend:
        return i < 0 ? 0 : n - 1;
    case ImgSpatialOp::cEdgeReflect: {
        std::int64_t m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    default:
        return -1;
    }
}

// A plain separable convolution in double precision with the integer taps
// of the operator's kernel, one rounding at the end.
std::vector<double> Reference(const ImgPixmap& in, std::uint32_t c, const std::vector<double>& taps, Mode mode)
{
    const std::int64_t nx = in.GetDim().nx, ny = in.GetDim().ny, r = std::int64_t(taps.size()) / 2;
    const auto at = [&](std::int64_t x, std::int64_t y) -> double {
        const std::int64_t sx = Outside(x, nx, mode), sy = Outside(y, ny, mode);
        return sx < 0 || sy < 0 ? kFill[c] : GetSample(in, std::uint32_t(sx), std::uint32_t(sy), c);
    };
    std::vector<double> across(std::size_t(nx * (ny + 2 * r)));
    for (std::int64_t y = -r; y < ny + r; ++y)
        for (std::int64_t x = 0; x < nx; ++x) {
            double s = 0;
            for (std::int64_t j = 0; j < std::int64_t(taps.size()); ++j)
                s += taps[std::size_t(j)] * at(x - r + j, y);
            across[std::size_t((y + r) * nx + x)] = s / 32768;
        }
    std::vector<double> out(std::size_t(nx * ny));
    for (std::int64_t y = 0; y < ny; ++y)
        for (std::int64_t x = 0; x < nx; ++x) {
            double s = 0;
            for (std::int64_t j = 0; j < std::int64_t(taps.size()); ++j)
                s += taps[std::size_t(j)] * across[std::size_t((y + j) * nx + x)];
            const bool cropped = mode == ImgSpatialOp::cEdgeCrop && (x < r || y < r || x >= nx - r || y >= ny - r);
            out[std::size_t(y * nx + x)] = cropped ? kFill[c] : s / 32768;
        }
    return out;
}

std::vector<double> FullTaps(double sigma)
{
    const std::unique_ptr<Img1DKernel<int>> k(ImgGaussKernel(sigma, 32768, 0, 1).NewFilter(15));
    std::vector<double> taps;
    for (std::uint32_t i = k->Dim(); i-- > 1;)
        taps.push_back(k->Fetch()[i]);
    for (std::uint32_t i = 0; i < k->Dim(); ++i)
        taps.push_back(k->Fetch()[i]);
    return taps;
}

} // namespace

TEST(ImgGaussBlurOp, MatchesAPlainSeparableConvolutionAtEveryEdgeRule)
{
    const struct {
        std::uint32_t nx, ny;
    } sizes[] = {{301, 203}, {131, 7}, {3, 5}};
    const Mode modes[] = {ImgSpatialOp::cEdgeExtend, ImgSpatialOp::cEdgeReflect, ImgSpatialOp::cEdgeFill,
                          ImgSpatialOp::cEdgeCrop};
    for (const double sigma : {1.5, 0.0}) {
        const std::vector<double> taps = FullTaps(sigma);
        for (const auto& size : sizes) {
            ImgMemImage* source = RandomImage(size.nx, size.ny, size.nx * 31 + size.ny);
            ImgPixmap in(size.nx, size.ny, 3, 16, kPixOrderPlanar, nullptr);
            source->GetSubTile(ImgTile(0, 0, 0, size.nx, size.ny, 3, 0), in, ImgIndex::zero, nullptr);
            for (const Mode mode : modes) {
                SCOPED_TRACE("sigma " + std::to_string(sigma) + ", " + std::to_string(size.nx) + "x" +
                             std::to_string(size.ny) + ", mode " + std::to_string(int(mode)));
                ImgGaussBlurOp blur(sigma, source);
                blur.SetFillValue(ImgPixel(kFill[0], kFill[1], kFill[2], 16));
                blur.SetEdgeHandling(mode);
                ImgPixmap out(size.nx, size.ny, 3, 16, kPixOrderPlanar, nullptr);
                blur.GetSubTile(ImgTile(0, 0, 0, size.nx, size.ny, 3, 0), out, ImgIndex::zero, nullptr);
                for (std::uint32_t c = 0; c < 3; ++c) {
                    const std::vector<double> expected = Reference(in, c, taps, mode);
                    for (std::uint32_t y = 0; y < size.ny; ++y)
                        for (std::uint32_t x = 0; x < size.nx; ++x)
                            ASSERT_NEAR(double(GetSample(out, x, y, c)), expected[y * size.nx + x], 1.0)
                                << x << "," << y << "," << c;
                }
                blur.SetInput(nullptr, 0);
            }
            delete source;
        }
    }
}

TEST(ImgSepConvOp, PassesThroughUntilAKernelIsSetAndSubsampledRequestsFollowTheRule)
{
    ImgMemImage* source = RandomImage(200, 150, 7);
    {
        ImgSepConvOp op(source);
        ImgPage* page = op.GetPage(ImgIndex(0, 0, 0, 0), 1);
        ASSERT_NE(page, nullptr);
        page->Unlock();
        EXPECT_EQ(op.GetPageTable().GetCount(), 0u);

        const double ones[] = {1, 1};
        op._SetXYKernel(Img1DKernel<double>(2, ones, 3, kImgKernelOddSym)); // (1 1 1) / 3
        std::uint32_t mx = 0, my = 0;
        op.GetKernelSize(mx, my);
        EXPECT_EQ(mx, 2u);
        EXPECT_EQ(my, 2u);
        page = op.GetPage(ImgIndex(0, 0, 0, 0), 2); // bypassed
        page->Unlock();
        EXPECT_EQ(op.GetPageTable().GetCount(), 0u);
        op.SetSubsHandling(ImgSpatialOp::cSubsFromFullRes);
        ImgPixmap half(100, 75, 3, 16, kPixOrderPlanar, nullptr);
        ImgTile tile(0, 0, 0, 100, 75, 3, 0);
        tile.SetSubsampling(2);
        op.GetSubTile(tile, half, ImgIndex::zero, nullptr);
        ImgPixmap full(200, 150, 3, 16, kPixOrderPlanar, nullptr);
        op.GetSubTile(ImgTile(0, 0, 0, 200, 150, 3, 0), full, ImgIndex::zero, nullptr);
        for (std::uint32_t y = 0; y < 75; ++y)
            for (std::uint32_t x = 0; x < 100; ++x)
                ASSERT_EQ(GetSample(half, x, y, 1), GetSample(full, 2 * x, 2 * y, 1)) << x << "," << y;
        op.SetInput(nullptr, 0);
    }
    delete source;
}
