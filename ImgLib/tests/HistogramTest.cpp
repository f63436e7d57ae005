#include "ImgAutoHistogramm.h"
#include "ImgHistogramm.h"
#include "ImgLibTestSupport.h"
#include "ImgMemImage.h"
#include "ImgNormHistogramm.h"
#include "ImgPixmap.h"
#include "PixmapTestSupport.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <memory>

#include <random>
#include <stdexcept>
#include <vector>

namespace {

ImgPixmap* RandomPixmap(std::uint32_t nx, std::uint32_t ny, std::uint32_t depth, ImgPixOrder order)
{
    std::mt19937 random(nx + depth);
    auto* p = new ImgPixmap(nx, ny, 3, depth, order, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, random() & ((1u << depth) - 1u));
    return p;
}

// Counts of one channel over a rectangle, counted plainly.
std::vector<std::uint32_t> Direct(const ImgPixmap& p, std::uint32_t c, std::uint32_t x0, std::uint32_t y0,
                                  std::uint32_t x1, std::uint32_t y1)
{
    std::vector<std::uint32_t> counts(std::size_t(1) << p.GetDepth());
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x)
            ++counts[GetSample(p, x, y, c)];
    return counts;
}

std::vector<std::uint32_t> Counts(const ImgHistogramm& h, std::uint32_t c)
{
    return {h.GetHisto(c), h.GetHisto(c) + h.GetBins()};
}

} // namespace

TEST(ImgHistogramm, ImagesMemoryImagesAndPixmapsCountTheirRegionAlike)
{
    auto* pixmap = RandomPixmap(300, 200, 12, kPixOrderInterleaved);
    ImgMemImage image(pixmap, true);
    const ImgBounds roi{0.25, 0.25, 0.75, 0.75}; // rows 50..149, columns 75..224
    ImgHistogramm viaImage(3), viaMemory(3), viaPixmap(3);
    for (ImgHistogramm* h : {&viaImage, &viaMemory, &viaPixmap})
        h->SetRoi(&roi);
    viaImage.Sample(static_cast<ImgImage&>(image), 1);
    viaMemory.Sample(image, 1);
    viaPixmap.Sample(*pixmap, 1);
    for (std::uint32_t c = 0; c < 3; ++c) {
        const auto expected = Direct(*pixmap, c, 75, 50, 225, 150);
        EXPECT_EQ(Counts(viaImage, c), expected);
        EXPECT_EQ(Counts(viaMemory, c), expected);
        EXPECT_EQ(Counts(viaPixmap, c), expected);
    }
    EXPECT_EQ(viaImage.GetBins(), 4096u);
    EXPECT_EQ(viaImage.GetScale(), 150.0 * 100.0);

    // A tile that leaves the pixmap counts the part inside it.
    ImgHistogramm clipped(3);
    clipped.Sample(*pixmap, ImgTile(250, 150, 0, 100, 100, 3, 0));
    EXPECT_EQ(Counts(clipped, 2), Direct(*pixmap, 2, 250, 150, 300, 200));

    const ImgBounds thin{0.1, 0.5, 0.9, 0.501}; // less than one column
    ImgHistogramm empty(3);
    empty.SetRoi(&thin);
    EXPECT_THROW(empty.Sample(*pixmap, 1), std::out_of_range);
    EXPECT_THROW(empty.GetHisto(0), XAssertion); // never sampled
    EXPECT_THROW(viaImage.GetSample(3, 0), std::out_of_range);
    EXPECT_THROW(viaImage.GetSample(0, 4096), std::out_of_range);
}

TEST(ImgNormHistogramm, ResampledFractionsSumToOneWithTheirExtremes)
{
    std::unique_ptr<ImgPixmap> pixmap(RandomPixmap(120, 90, 12, kPixOrderPlanar));
    ImgHistogramm raw(3);
    raw.Sample(*pixmap, 1);
    const ImgNormHistogramm perChannel(3, 256, raw);
    const ImgNormHistogramm summed(1, 256, raw);
    double total = 0;
    for (std::uint32_t c = 0; c < 3; ++c) {
        double sum = 0;
        for (std::uint32_t i = 0; i < 256; ++i)
            sum += perChannel.GetSample(c, i);
        EXPECT_NEAR(sum, 1.0, 1e-12);
        total += sum;
    }
    double one = 0;
    for (std::uint32_t i = 0; i < 256; ++i) {
        one += summed.GetSample(0, i);
        EXPECT_LE(summed.GetSample(0, i), summed.GetMax());
        EXPECT_GE(summed.GetSample(0, i), summed.GetMin());
    }
    EXPECT_NEAR(one, 1.0, 1e-12);
    EXPECT_NEAR(total, 3.0, 1e-12);

    // Fewer raw bins than target bins: linear steps between raw bins.
    std::unique_ptr<ImgPixmap> ramp(new ImgPixmap(64, 64, 1, 6, kPixOrderPlanar, nullptr));
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
            SetSample(*ramp, x, y, 0, x <= y ? x : y); // count of value v falls as v rises
    ImgHistogramm coarse(1);
    coarse.Sample(*ramp, 1);
    const ImgNormHistogramm fine(1, 256, coarse);
    EXPECT_DOUBLE_EQ(fine.GetSample(0, 0), coarse.GetSample(0, 0) / 4096.0);
    EXPECT_DOUBLE_EQ(fine.GetSample(0, 2), (coarse.GetSample(0, 0) + coarse.GetSample(0, 1)) / 2 / 4096.0);
    EXPECT_DOUBLE_EQ(fine.GetMax(), fine.GetSample(0, 0));
    EXPECT_DOUBLE_EQ(fine.GetMin(), fine.GetSample(0, 255));
    EXPECT_THROW(fine.GetSample(1, 0), std::out_of_range);
}

TEST(ImgAutoHistogramm, SamplesAgainOnChangeOnlyWhileEnabled)
{
    auto* pixmap = new ImgPixmap(40, 30, 3, 8, kPixOrderPlanar, nullptr);
    pixmap->Erase(Rect(0, 0, 30, 40));
    ImgMemImage image(pixmap, true);
    {
        ImgAutoHistogramm auto_(&image, 1);
        EXPECT_EQ(auto_.GetSample(1, 0), 1200u);
        auto_.Enable(false);
        SetSample(*pixmap, 0, 0, 1, 7);
        image.SetAltered();
        EXPECT_EQ(auto_.GetSample(1, 7), 0u);
        auto_.Enable(true);
        EXPECT_EQ(auto_.GetSample(1, 7), 1u);
        SetSample(*pixmap, 1, 0, 1, 7);
        image.SetAltered();
        EXPECT_EQ(auto_.GetSample(1, 7), 2u);
    }
}

TEST(ImgHistogramm, SamplesAboveTheDepthCountInTheTopBin)
{
    ImgPixmap pixmap(3, 1, 1, 12, kPixOrderInterleaved, nullptr);
    SetSample(pixmap, 0, 0, 0, 7);
    SetSample(pixmap, 1, 0, 0, 4095);
    SetSample(pixmap, 2, 0, 0, 65535);
    ImgHistogramm h(1);
    h.Sample(pixmap, 1);
    ASSERT_EQ(h.GetBins(), 4096u);
    EXPECT_EQ(h.GetSample(0, 7), 1u);
    EXPECT_EQ(h.GetSample(0, 4095), 2u);
}
