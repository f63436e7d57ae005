#include "ImgGaussKernel.h"
#include "ImgLibTestSupport.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "ImgUnsharpMaskOp.h"
#include "PixmapTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

ImgMemImage* MakeImage(std::uint32_t nx, std::uint32_t ny, std::uint32_t depth, bool flat)
{
    std::mt19937 random(nx * 131 + ny);
    auto* p = new ImgPixmap(nx, ny, 3, depth, kPixOrderPlanar, nullptr);
    const std::uint32_t mask = (1u << depth) - 1u;
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, flat ? (1000u * (c + 1)) & mask : random() & mask);
    return new ImgMemImage(p, true);
}

ImgPixmap Fetch(ImgImage& image, std::uint32_t nx, std::uint32_t ny)
{
    ImgPixmap pixmap(nx, ny, 3, image.GetDepth(), kPixOrderPlanar, nullptr);
    image.GetSubTile(ImgTile(0, 0, 0, nx, ny, 3, 0), pixmap, ImgIndex::zero, nullptr);
    return pixmap;
}

std::int64_t Mirror(std::int64_t i, std::int64_t n)
{
    const std::int64_t m = ((i % (2 * n)) + 2 * n) % (2 * n);
    return m < n ? m : 2 * n - 1 - m;
}

// Sharpening written plainly for one sample: a blur with the integer taps
// (the pass across rounded as samples are), a mean over the n x n box of
// the reflected image, and the combination in double precision.
double Expected(const ImgPixmap& in, std::uint32_t c, std::int64_t x, std::int64_t y,
                const std::vector<int>& k, double amount, double threshold)
{
    const std::int64_t nx = in.GetDim().nx, ny = in.GetDim().ny, n = std::int64_t(k.size());
    const double M = std::pow(2.0, in.GetDepth()) - 1;
    const auto at = [&](std::int64_t px, std::int64_t py) {
        return double(GetSample(in, std::uint32_t(Mirror(px, nx)), std::uint32_t(Mirror(py, ny)), c));
    };
    double blur = 0;
    for (std::int64_t j = -(n - 1); j <= n - 1; ++j) {
        double s = 0;
        for (std::int64_t i = -(n - 1); i <= n - 1; ++i)
            s += at(x + i, y + j) * k[std::size_t(std::llabs(i))];
        blur += std::floor((s + 16383) / 32768) * k[std::size_t(std::llabs(j))];
    }
    const double v = at(x, y);
    double e = v * 32768 - blur;
    if (threshold > 0) {
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j)
            for (std::int64_t i = 0; i < n; ++i)
                sum += at(x - n / 2 + i, y - n / 2 + j);
        const double mean = std::floor((sum + double(n * n / 2)) / double(n * n));
        const double t = std::floor(M * threshold + 0.5);
        const double low = std::floor(t / 4), high = std::min(t, M);
        const double contrast = std::fabs(v - mean);
        if (contrast < low)
            return v;
        if (contrast < high)
            e *= std::pow((contrast - low) / (high - low), 2);
    }
    return std::clamp(v + e / std::floor(32768 / amount + 0.5), 0.0, M);
}

} // namespace

TEST(ImgUnsharpMaskOp, MatchesAPlainUnsharpMaskWithAndWithoutThreshold)
{
    const struct {
        std::uint32_t nx, ny, depth;
        double sigma, amount, threshold;
    } cases[] = {
        {131, 77, 16, 1.0, 1.5, 0},  {131, 77, 16, 1.0, 1.0, 0.05}, {141, 9, 8, 1.5, 0.7, 0.5},
        {5, 3, 16, 1.0, 2.0, 0},    {3, 5, 8, 1.0, 1.0, 0.2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.nx) + "x" + std::to_string(k.ny) + " depth " + std::to_string(k.depth) +
                     " threshold " + std::to_string(k.threshold));
        ImgMemImage* source = MakeImage(k.nx, k.ny, k.depth, false);
        {
            ImgUnsharpMaskOp usm(k.sigma, 1.0, 0);
            usm.SetInput(source, 0);
            usm.SetSharpening(k.amount, k.threshold);
            const std::unique_ptr<Img1DKernel<int>> kernel(ImgGaussKernel(k.sigma, 32768, 0, 1).NewFilter(15));
            const std::vector<int> taps(kernel->Fetch(), kernel->Fetch() + kernel->Dim());
            const ImgPixmap in = Fetch(*source, k.nx, k.ny);
            const ImgPixmap out = Fetch(usm, k.nx, k.ny);
            for (std::uint32_t c = 0; c < 3; ++c)
                for (std::uint32_t y = 0; y < k.ny; ++y)
                    for (std::uint32_t x = 0; x < k.nx; ++x)
                        ASSERT_NEAR(double(GetSample(out, x, y, c)),
                                    Expected(in, c, x, y, taps, k.amount, k.threshold), 1.0)
                            << x << "," << y << "," << c;
            usm.SetInput(nullptr, 0);
        }
        delete source;
    }
}

TEST(ImgUnsharpMaskOp, FlatImagesAndZeroSettingsStayAsTheyAre)
{
    ImgMemImage* flat = MakeImage(150, 140, 16, true);
    ImgMemImage* noisy = MakeImage(150, 140, 16, false);
    {
        ImgUnsharpMaskOp usm(flat);
        for (const double threshold : {0.0, 0.3}) {
            usm.SetSharpening(3.0, threshold);
            const ImgPixmap out = Fetch(usm, 150, 140);
            for (std::uint32_t c = 0; c < 3; ++c)
                for (std::uint32_t y = 0; y < 140; ++y)
                    for (std::uint32_t x = 0; x < 150; ++x)
                        ASSERT_EQ(GetSample(out, x, y, c), 1000u * (c + 1));
        }
        usm.SetInput(noisy, 0);
        const ImgPixmap in = Fetch(*noisy, 150, 140);
        usm.SetSharpening(0.0, 0.0);
        const ImgPixmap noAmount = Fetch(usm, 150, 140);
        usm.SetSharpening(1.0, 0.0);
        usm.SetStdDeviation(5e-5, 0);
        const ImgPixmap noSigma = Fetch(usm, 150, 140);
        for (std::uint32_t y = 0; y < 140; ++y)
            for (std::uint32_t x = 0; x < 150; ++x) {
                ASSERT_EQ(GetSample(noAmount, x, y, 2), GetSample(in, x, y, 2));
                ASSERT_EQ(GetSample(noSigma, x, y, 2), GetSample(in, x, y, 2));
            }
        EXPECT_THROW(usm.SetStdDeviation(-1, 0), std::invalid_argument);
        try {
            usm.SetSharpening(-1, -1);
            ADD_FAILURE();
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "ImgUnsharpMaskOp: amount is negative");
        }
        usm.SetInput(nullptr, 0);
    }
    delete flat;
    delete noisy;
}
