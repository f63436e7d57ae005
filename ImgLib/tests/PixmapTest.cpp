#include "ImgColor.h"
#include "ImgColorFunc.h"
#include "ImgColorSample.h"
#include "ImgLibTestSupport.h"
#include "PixmapTestSupport.h"
#include "ImgLut.h"
#include "ImgMem.h"
#include "ImgPage.h"
#include "ImgPixel.h"
#include "ImgPixelCopy.h"
#include "ImgPixmap.h"
#include "ImgStrideArray.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Sets the spare-row count for a scope.
class SpareRows {
public:
    explicit SpareRows(std::uint32_t count) : mOld(ImgPixmap::SetSpareRows(count)) {}
    ~SpareRows() { ImgPixmap::SetSpareRows(mOld); }

private:
    std::uint32_t mOld;
};

// Every sample of the pixmap as a flat list, channel by channel.
std::vector<std::uint32_t> Samples(const ImgPixmap& p)
{
    std::vector<std::uint32_t> all;
    const ImgDim& d = p.GetDim();
    for (std::uint32_t c = 0; c < d.nc; ++c)
        for (std::uint32_t y = 0; y < d.ny; ++y)
            for (std::uint32_t x = 0; x < d.nx; ++x)
                all.push_back(GetSample(p, x, y, c));
    return all;
}

// A channel-dependent table function: channel c scales by (c + 1) / 4.
class ChannelScale : public ImgColorFunc {
public:
    ChannelScale() : ImgColorFunc(false) {}
    void operator()(double& v, std::uint32_t channel) override { v = v * (channel + 1) / 4; }
};

} // namespace

TEST(ImgPixmap, StepsAndBufferSizeFollowTheLayout)
{
    struct Case {
        const char* name;
        ImgPixOrder order;
        std::uint32_t nx, ny, nc, depth, spare;
        std::uint64_t pixelBytes, rowBytes, channelOffset, size;
    } const cases[] = {
        {"interleaved 8-bit", kPixOrderInterleaved, 100, 50, 3, 8, 0, 3, 300, 1, 15000},
        {"interleaved 8-bit, 2 spare rows", kPixOrderInterleaved, 100, 50, 3, 8, 2, 3, 300, 1, 15600},
        {"planar 16-bit", kPixOrderPlanar, 10, 10, 3, 16, 0, 2, 20, 200, 600},
        {"planar 16-bit, 2 spare rows", kPixOrderPlanar, 10, 10, 3, 16, 2, 2, 20, 240, 720},
        {"line-interleaved 16-bit", kPixOrderLineInterleaved, 10, 4, 3, 16, 0, 2, 60, 20, 240},
        {"depth 12 takes two bytes", kPixOrderInterleaved, 4, 4, 1, 12, 0, 2, 8, 2, 32},
        {"depth 1 takes one byte", kPixOrderInterleaved, 4, 4, 1, 1, 0, 1, 4, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpareRows spare(c.spare);
        ImgPixmap p(c.nx, c.ny, c.nc, c.depth, c.order, nullptr);
        EXPECT_EQ(p.GetPixelBytes(), c.pixelBytes);
        EXPECT_EQ(p.GetRowBytes(), c.rowBytes);
        EXPECT_EQ(p.GetChannelOffset(), c.channelOffset);
        EXPECT_EQ(p.GetMemSize(), c.size);
        EXPECT_EQ(ImgPixmap::GetMemSize(c.nx, c.ny, c.nc, c.depth), c.size);
        EXPECT_TRUE(p.OwnsBuffer());
    }
}

TEST(ImgPixmap, ASpareRowChangeLaterNeverMakesAPixmapPassItsBuffer)
{
    ImgPixmap p(10, 10, 3, 16, kPixOrderPlanar, nullptr);
    SpareRows spare(4);
    EXPECT_EQ(p.GetMemSize(), 600u);
    p.Erase(); // would write 840 bytes with the new count
    p.Clear();
    // A copy keeps the layout it copies, with the buffer to match.
    ImgPixmap copy(p);
    EXPECT_EQ(copy.GetChannelOffset(), 200u);
    EXPECT_EQ(copy.GetMemSize(), 600u);
    EXPECT_EQ(ImgLib::SetSpareRows(4), 4u);
}

TEST(ImgPixmap, LocateChecksBufferThenBoundsAndFollowsTheChannelMap)
{
    ImgPixmap empty(kPixOrderInterleaved);
    EXPECT_THROW(empty.Locate(5, 5, 0), XAssertion);
    ImgPixmap p(4, 3, 3, 8, kPixOrderInterleaved, nullptr);
    EXPECT_THROW(p.Locate(4, 0, 0), std::out_of_range);
    EXPECT_THROW(p.Locate(0, 3, 0), std::out_of_range);
    EXPECT_THROW(p.Locate(0, 0, 3), std::out_of_range);
    EXPECT_EQ(p.Locate(1, 2, 1) - p.GetBaseAddress(), 2 * 12 + 3 + 1);
    const std::uint32_t map[] = {2, 1, 0};
    p.SetChannelMap(map);
    EXPECT_EQ(p.Locate(0, 0, 0), p.GetBaseAddress() + 2);
}

TEST(ImgPixmap, BuffersAreOwnedOnlyWhenAllocatedAndCopiesGetTheirOwn)
{
    const std::uint32_t buffersBefore = ImgMem::gBuffers;
    std::vector<std::uint8_t> mine(4 * 3 * 3, 7);
    {
        ImgPixmap onMine(4, 3, 3, 8, kPixOrderInterleaved, mine.data());
        EXPECT_FALSE(onMine.OwnsBuffer());
        EXPECT_EQ(onMine.GetBaseAddress(), mine.data());
        ImgPixmap copy(onMine);
        EXPECT_TRUE(copy.OwnsBuffer());
        EXPECT_NE(copy.GetBaseAddress(), mine.data());
        auto clone = onMine.Clone();
        EXPECT_EQ(clone->GetDim(), onMine.GetDim());
        EXPECT_EQ(clone->GetPixOrder(), kPixOrderInterleaved);
        EXPECT_NE(clone->GetBaseAddress(), mine.data());
        ImgPixmap structure(onMine, true);
        EXPECT_EQ(structure.GetBaseAddress(), nullptr);
        EXPECT_EQ(structure.GetRowBytes(), 12u);
        ImgPixmap assigned(1, 1, 1, 16, kPixOrderPlanar, nullptr);
        assigned = onMine;
        EXPECT_EQ(assigned.GetDim(), onMine.GetDim());
        EXPECT_TRUE(assigned.OwnsBuffer());
        EXPECT_EQ(ImgMem::gBuffers, buffersBefore + 3);
    }
    EXPECT_EQ(ImgMem::gBuffers, buffersBefore);
    EXPECT_EQ(mine[0], 7);
}

TEST(ImgPixmap, EraseAndClearSetTheWholeBuffer)
{
    SpareRows spare(1);
    ImgPixmap p8(3, 2, 2, 8, kPixOrderPlanar, nullptr);
    ImgPixmap p16(3, 2, 2, 16, kPixOrderInterleaved, nullptr);
    ImgPixmap p4(3, 2, 1, 4, kPixOrderInterleaved, nullptr);
    const auto bytes = [](const ImgPixmap& p) {
        return std::vector<std::uint8_t>(p.GetBaseAddress(), p.GetBaseAddress() + p.GetMemSize());
    };
    p8.Erase();
    EXPECT_EQ(bytes(p8), std::vector<std::uint8_t>(p8.GetMemSize(), 255));
    p4.Erase();
    EXPECT_EQ(bytes(p4), std::vector<std::uint8_t>(p4.GetMemSize(), 15));
    std::memset(p16.GetBaseAddress(), 0x55, p16.GetMemSize());
    p16.Erase();
    EXPECT_EQ(bytes(p16), std::vector<std::uint8_t>(p16.GetMemSize(), 0));
    p8.Clear();
    EXPECT_EQ(bytes(p8), std::vector<std::uint8_t>(p8.GetMemSize(), 0));
}

TEST(ImgPixmap, GetPixelReadsAsManyChannelsAsThePixelHas)
{
    ImgPixmap p(2, 2, 3, 16, kPixOrderLineInterleaved, nullptr);
    p.Clear();
    SetSample(p, 1, 1, 0, 1000);
    SetSample(p, 1, 1, 1, 2000);
    SetSample(p, 1, 1, 2, 65535);
    ImgPixel one(1, 16);
    one[0] = 9;
    ImgPoint at;
    at.h = 1;
    at.v = 1;
    p.GetPixel(at, one);
    EXPECT_EQ(one.GetSize(), 1u);
    EXPECT_EQ(one[0], 1000);
    auto all = p.GetPixel(at);
    EXPECT_EQ(*all, ImgPixel(1000, 2000, 65535, 16));
    ImgColor color;
    p.GetColor(at, color);
    EXPECT_DOUBLE_EQ(color[2], 1.0);
    at.h = 2;
    EXPECT_THROW(p.GetPixel(at, one), std::out_of_range);
}

TEST(ImgColorFill, FillsTheRectangleAndNothingElse)
{
    ImgPixmap p(8, 5, 3, 8, kPixOrderInterleaved, nullptr);
    p.Clear();
    p.Fill(Rect(1, 2, 3, 5), ImgPixel(10, 20, 30, 8));
    for (std::uint32_t y = 0; y < 5; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) {
            const bool inside = y >= 1 && y < 3 && x >= 2 && x < 5;
            for (std::uint32_t c = 0; c < 3; ++c)
                ASSERT_EQ(GetSample(p, x, y, c), inside ? 10u * (c + 1) : 0u) << x << "," << y << "," << c;
        }
}

TEST(ImgColorFill, ChannelsAndValuesFollowThePixelAndTheDepth)
{
    // A one-channel pixel writes channel 0 only.
    ImgPixmap p16(4, 4, 3, 16, kPixOrderPlanar, nullptr);
    p16.Clear();
    ImgPixel grey(1, 16);
    grey[0] = 1000;
    p16.Fill(Rect(0, 0, 4, 4), grey);
    EXPECT_EQ(GetSample(p16, 3, 3, 0), 1000u);
    EXPECT_EQ(GetSample(p16, 3, 3, 1), 0u);

    // An 8-bit pixmap keeps the low 8 bits.
    ImgPixmap p8(2, 2, 1, 8, kPixOrderInterleaved, nullptr);
    ImgPixel big(1, 16);
    big[0] = 300;
    p8.Fill(Rect(0, 0, 2, 2), big);
    EXPECT_EQ(GetSample(p8, 1, 1, 0), 44u);

    // All four channels of a four-channel pixmap, in every layout.
    for (ImgPixOrder order : {kPixOrderInterleaved, kPixOrderPlanar, kPixOrderLineInterleaved}) {
        ImgPixmap p4(3, 3, 4, 16, order, nullptr);
        p4.Clear();
        p4.Fill(Rect(0, 0, 3, 3), ImgPixel(1, 2, 3, 4, 16));
        for (std::uint32_t c = 0; c < 4; ++c)
            EXPECT_EQ(GetSample(p4, 2, 2, c), c + 1) << "order " << order;
        p4.Erase(Rect(1, 1, 2, 2));
        EXPECT_EQ(GetSample(p4, 1, 1, 3), 0u);
        EXPECT_EQ(GetSample(p4, 2, 2, 3), 4u);
    }
}

TEST(ImgColorFill, RectanglesOutsideAreRefusedByThePixmapAndClippedByTheFunction)
{
    ImgPixmap p(4, 4, 1, 8, kPixOrderInterleaved, nullptr);
    p.Clear();
    const ImgPixel white(255, 255, 255, 8);
    EXPECT_THROW(p.Fill(Rect(0, 0, 5, 4), white), std::out_of_range);
    EXPECT_THROW(p.Erase(Rect(0, 3, 4, 2)), std::out_of_range); // inverted
    ImgColor color;
    EXPECT_THROW(p.GetColor(Rect(-1, 0, 2, 2), color), std::out_of_range);
    EXPECT_THROW(ImgColorFill(p, Rect(2, 0, 1, 4), white), std::invalid_argument);
    EXPECT_EQ(Samples(p), std::vector<std::uint32_t>(16, 0));

    // Partly outside: the part inside is filled, nothing beyond is touched.
    ImgColorFill(p, Rect(-2, 2, 100, 100), white);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(GetSample(p, x, y, 0), x >= 2 ? 255u : 0u);
    // Entirely outside: nothing.
    ImgColorFill(p, Rect(10, 10, 12, 12), ImgPixel(1, 1, 1, 8));
    ImgColorSample(p, Rect(10, 10, 12, 12), color, 1.0, nullptr);
    EXPECT_TRUE(std::isnan(color[0]));
}

TEST(ImgColorSample, MeanAndMaximumOverTheRectangle)
{
    ImgPixmap rgb(2, 2, 3, 8, kPixOrderInterleaved, nullptr);
    rgb.Clear();
    SetSample(rgb, 1, 0, 0, 255);
    SetSample(rgb, 0, 1, 0, 255);
    ImgColor mean;
    ImgColorSample(rgb, Rect(0, 0, 2, 2), mean, 1.0, nullptr);
    EXPECT_EQ(mean, ImgColor(0.5, 0, 0));
    ImgColorSample(rgb, Rect(0, 0, 2, 2), mean, 2.0, nullptr);
    EXPECT_EQ(mean, ImgColor(0.25, 0, 0));
    ImgColor top;
    ImgMaxColorSample(rgb, Rect(0, 0, 2, 2), top, 1.0, nullptr);
    EXPECT_EQ(top, ImgColor(1, 0, 0));

    // Empty: the mean has no value, the maximum is 0.
    ImgColorSample(rgb, Rect(0, 1, 2, 1), mean, 1.0, nullptr);
    EXPECT_TRUE(std::isnan(mean[0]) && std::isnan(mean[1]) && std::isnan(mean[2]));
    ImgMaxColorSample(rgb, Rect(0, 1, 2, 1), top, 1.0, nullptr);
    EXPECT_EQ(top, ImgColor(0, 0, 0));

    // One channel gives grey.
    ImgPixmap full(3, 3, 1, 16, kPixOrderPlanar, nullptr);
    full.Fill(Rect(0, 0, 3, 3), ImgPixel(65535, 0, 0, 16));
    ImgColorSample(full, Rect(0, 0, 3, 3), mean, 1.0, nullptr);
    EXPECT_EQ(mean, ImgColor(1, 1, 1));
    ImgPixmap grey(2, 2, 1, 8, kPixOrderInterleaved, nullptr);
    grey.Fill(Rect(0, 0, 2, 2), ImgPixel(51, 0, 0, 8));
    grey.GetColor(Rect(0, 0, 2, 2), mean);
    EXPECT_NEAR(mean[0], 0.2, 1e-12);
    EXPECT_NEAR(mean[2], 0.2, 1e-12);
}

TEST(ImgColorSample, ATableMapsEachChannelThroughItsOwnEntries)
{
    ImgPixmap rgb(2, 1, 3, 8, kPixOrderPlanar, nullptr);
    rgb.Fill(Rect(0, 0, 1, 2), ImgPixel(255, 255, 255, 8));
    ChannelScale scale;
    ImgLut lut(256, 16, 3);
    lut.SetColorFunc(&scale);
    ImgColor mean;
    ImgColorSample(rgb, Rect(0, 0, 1, 2), mean, 1.0, &lut);
    // Entries are out of 65535, the divisor uses the pixmap's 8 bits.
    const double full = 65535.0 / 255.0;
    EXPECT_NEAR(mean[0], full * 0.25, 0.01);
    EXPECT_NEAR(mean[1], full * 0.5, 0.01);
    EXPECT_NEAR(mean[2], full * 0.75, 0.01);
    ImgColor top;
    ImgMaxColorSample(rgb, Rect(0, 0, 1, 2), top, 1.0, &lut);
    EXPECT_NEAR(top[2], full * 0.75, 0.01);
    EXPECT_EQ(lut.GetHoldCount(), 0u);

    ImgLut narrow(256, 8);
    EXPECT_THROW(ImgColorSample(rgb, Rect(0, 0, 1, 2), mean, 1.0, &narrow), std::invalid_argument);
    EXPECT_THROW(ImgMaxColorSample(rgb, Rect(0, 0, 1, 2), mean, 1.0, &narrow), std::invalid_argument);
    ImgLut short4(16, 16, 3);
    EXPECT_THROW(ImgColorSample(rgb, Rect(0, 0, 1, 2), mean, 1.0, &short4), std::invalid_argument);
    lut.SetColorFunc(nullptr);
}

TEST(ImgStrideArray, PointersAndStepsOnPixmapsAndPages)
{
    ImgPixmap rgb(100, 50, 3, 8, kPixOrderInterleaved, nullptr);
    ImgStrideArray<std::uint8_t> a(rgb, 10, 5, 0, 1);
    EXPECT_EQ(a.mRowStep, 300u);
    EXPECT_EQ(a.mColStep, 3u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(a.mChannelPtrs[c] - rgb.GetBaseAddress(), 1530 + c);
    EXPECT_EQ(a.mChannelPtrs[3], nullptr);
    ImgStrideArray<std::uint8_t> sub(rgb, 10, 5, 0, 2);
    EXPECT_EQ(sub.mRowStep, 600u);
    EXPECT_EQ(sub.mColStep, 6u);
    ImgStrideArray<std::uint8_t> one(a, 2);
    EXPECT_EQ(one.mCurrent, a.mChannelPtrs[2]);
    EXPECT_EQ(one.GetChannelCount(), 1u);

    ImgPixmap planar(100, 50, 3, 16, kPixOrderPlanar, nullptr);
    ImgStrideArray<std::uint16_t> b(planar, 10, 5, 1, 1);
    const auto* base = reinterpret_cast<const std::uint16_t*>(planar.GetBaseAddress());
    EXPECT_EQ(b.mRowStep, 100u);
    EXPECT_EQ(b.mColStep, 1u);
    EXPECT_EQ(b.mChannelPtrs[0] - base, 5000 + 510);
    EXPECT_EQ(b.mChannelPtrs[1] - base, 10000 + 510);
    EXPECT_EQ(b.mChannelPtrs[2], nullptr);
    EXPECT_THROW(ImgStrideArray<std::uint16_t>(planar, 0, 0, 3, 1), std::out_of_range);

    ImgPage page(ImgIndex(0, 0, 0, 0), 128, 128, 3, 16, 1);
    ImgStrideArray<std::uint16_t> c(page, 0, 0, 2);
    EXPECT_EQ(c.mChannelPtrs[0] - static_cast<std::uint16_t*>(page.GetData()), 32768);
    EXPECT_EQ(c.mChannelPtrs[1], nullptr);
    page.Unlock();
}

TEST(ImgStrideArray, ViewsHoldAtMostFifteenChannelsAndCopiesOfMoreAreRefused)
{
    ImgPixmap wide(2, 2, 20, 8, kPixOrderPlanar, nullptr);
    ImgStrideArray<std::uint8_t> from(wide, 0, 0, 0, 1);
    EXPECT_EQ(from.GetChannelCount(), 15u);
    ImgStrideArray<std::uint8_t> last(wide, 0, 0, 17, 1);
    EXPECT_EQ(last.GetChannelCount(), 3u);
    std::vector<std::uint8_t> raw(2 * 2 * 20);
    ImgStrideArray<std::uint8_t> to(raw.data(), 1, 2, 20, 4, 8);
    EXPECT_THROW(ImgCopyStride(from, to, 2, 2, 16), std::length_error);
    EXPECT_THROW(ImgCopyStride(last, to, 2, 2, 4), std::length_error);
    EXPECT_NO_THROW(ImgCopyStride(from, to, 2, 2, 15));
}

TEST(ImgCopyStride, ConvertsTheDepthByShifting)
{
    struct Case {
        const char* name;
        std::uint32_t sourceDepth, destinationDepth, in, out;
    } const cases[] = {
        {"16 to 8", 16, 8, 0xABCD, 0xAB},
        {"12 to 8", 12, 8, 0x0ABC, 0xAB},
        {"8 to 16", 8, 16, 0xFF, 0xFF00},
        {"8 in 16 bits to 8", 8, 8, 0xC3, 0xC3},
        {"16 to 16", 16, 16, 0xABCD, 0xABCD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows of one sample, the source's rows two samples apart.
        auto run = [&](auto* in, auto* out) {
            using S = std::remove_pointer_t<decltype(in)>;
            using D = std::remove_pointer_t<decltype(out)>;
            in[0] = S(c.in);
            in[2] = S(c.in);
            ImgStrideArray<S> from(in, 1, 2, 1, 0, c.sourceDepth);
            ImgStrideArray<D> to(out, 1, 1, 1, 0, c.destinationDepth);
            ImgCopyStride(from, to, 1, 2, 1);
            EXPECT_EQ(std::uint32_t(out[0]), c.out);
            EXPECT_EQ(std::uint32_t(out[1]), c.out);
            EXPECT_EQ(std::uint32_t(out[2]), 0u);
        };
        std::uint16_t wideIn[3] = {};
        std::uint8_t narrowIn[3] = {};
        std::uint16_t wideOut[3] = {};
        std::uint8_t narrowOut[3] = {};
        if (c.sourceDepth == 8 && c.destinationDepth == 16)
            run(narrowIn, wideOut);
        else if (c.destinationDepth == 8)
            run(wideIn, narrowOut);
        else
            run(wideIn, wideOut);
    }
}

TEST(ImgCopyStride, WholeInterleavedPixelsCopyRowsAndTouchNothingAround)
{
    for (const std::uint32_t depth : {8u, 16u}) {
        ImgPixmap from(6, 5, 3, depth, kPixOrderInterleaved, nullptr);
        ImgPixmap to(9, 4, 3, depth, kPixOrderInterleaved, nullptr);
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t y = 0; y < 5; ++y)
                for (std::uint32_t x = 0; x < 6; ++x)
                    SetSample(from, x, y, c, y * 30 + x * 3 + c);
        to.Clear();
        ImgPixelCopy::sDefaultPixelCopy(from, ImgIndex(1, 2, 0, 0), to, ImgIndex(4, 1, 0, 0), ImgDim(4, 3, 3, 1), 1);
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t y = 0; y < 4; ++y)
                for (std::uint32_t x = 0; x < 9; ++x) {
                    const bool copied = x >= 4 && x < 8 && y >= 1;
                    ASSERT_EQ(GetSample(to, x, y, c), copied ? (y + 1) * 30 + (x - 3) * 3 + c : 0u)
                        << depth << ": " << x << "," << y << "," << c;
                }
    }
}

TEST(ImgCopyStride, LutCopyUsesTheTableStepPerChannelAndHomCopyKeepsToItsRows)
{
    std::vector<std::uint16_t> table(512);
    for (std::uint32_t i = 0; i < 512; ++i)
        table[i] = std::uint16_t(i * 3);
    std::uint8_t in[2][2] = {{5, 6}, {7, 8}}; // two planes of two samples
    std::uint16_t out[2][2] = {};
    ImgStrideArray<std::uint8_t> from(&in[0][0], 1, 2, 2, 2, 8);
    ImgStrideArray<std::uint16_t> to(&out[0][0], 1, 2, 2, 2, 16);
    ImgLUTCopyStride(from, to, table.data(), 256, 2, 1, 2);
    EXPECT_EQ(out[0][1], 18);
    EXPECT_EQ(out[1][0], (256 + 7) * 3);

    std::vector<std::uint8_t> source(40);
    for (std::uint32_t i = 0; i < source.size(); ++i)
        source[i] = std::uint8_t(i + 1);
    std::vector<std::uint8_t> destination(60, 0xEE);
    ImgHomCopy(source.data(), destination.data(), 7, 3, 9, 13);
    for (std::uint32_t i = 0; i < destination.size(); ++i) {
        const std::uint32_t row = i / 13, col = i % 13;
        const std::uint8_t want = row < 3 && col < 7 ? source[row * 9 + col] : 0xEE;
        ASSERT_EQ(destination[i], want) << i;
    }
}

TEST(ImgPage, CopyPageCopiesTheOverlapPlaneByPlane)
{
    ImgPage source(ImgIndex(0, 0, 0, 0), 4, 3, 2, 16, 1);
    ImgPage destination(ImgIndex(0, 0, 0, 0), 5, 5, 3, 16, 1);
    auto* s = static_cast<std::uint16_t*>(source.GetData());
    auto* d = static_cast<std::uint16_t*>(destination.GetData());
    for (std::uint32_t i = 0; i < 4 * 3 * 2; ++i)
        s[i] = std::uint16_t(i + 1);
    std::fill(d, d + 5 * 5 * 3, 0);
    // From (1, 1, channel 0) to (3, 0, channel 2): 2 columns, 2 rows, 1 channel.
    ImgPage::CopyPage(source, 1, 1, 0, destination, 3, 0, 2, 2);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < 5; ++y)
            for (std::uint32_t x = 0; x < 5; ++x) {
                const bool copied = c == 2 && y < 2 && x >= 3;
                const std::uint16_t want = copied ? s[(y + 1) * 4 + (x - 3 + 1)] : 0;
                ASSERT_EQ(d[(c * 5 + y) * 5 + x], want) << x << "," << y << "," << c;
            }
    // A start past a page copies nothing.
    ImgPage::CopyPage(source, 4, 0, 0, destination, 0, 0, 0, 2);
    EXPECT_EQ(d[0], 0);
    source.Unlock();
    destination.Unlock();
}
