#include "ImgLibTestSupport.h"
#include "PixmapTestSupport.h"
#include "ImgPage.h"
#include "ImgPixelCopy.h"
#include "ImgPixmap.h"
#include "ImgTransformCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A locked page that gives its lock back when it goes.
struct Page {
    ImgPage page;
    Page(std::uint32_t nx, std::uint32_t ny, std::uint32_t nc, std::uint32_t depth)
        : page(ImgIndex(0, 0, 0, 0), nx, ny, nc, depth, 1)
    {
        std::memset(page.GetData(), 0, page.GetSize());
    }
    ~Page() { page.Unlock(); }
    std::uint32_t Get(std::uint32_t x, std::uint32_t y, std::uint32_t c)
    {
        const std::uint64_t i = (std::uint64_t(c) * page.GetDim().ny + y) * page.GetDim().nx + x;
        if (page.GetDepth() <= 8)
            return static_cast<std::uint8_t*>(page.GetData())[i];
        return static_cast<std::uint16_t*>(page.GetData())[i];
    }
    void Set(std::uint32_t x, std::uint32_t y, std::uint32_t c, std::uint32_t v)
    {
        const std::uint64_t i = (std::uint64_t(c) * page.GetDim().ny + y) * page.GetDim().nx + x;
        if (page.GetDepth() <= 8)
            static_cast<std::uint8_t*>(page.GetData())[i] = std::uint8_t(v);
        else
            static_cast<std::uint16_t*>(page.GetData())[i] = std::uint16_t(v);
    }
};

// The samples of a pixmap's channel c, row by row.
std::vector<std::uint32_t> Rows(const ImgPixmap& p, std::uint32_t c)
{
    std::vector<std::uint32_t> all;
    for (std::uint32_t y = 0; y < p.GetDim().ny; ++y)
        for (std::uint32_t x = 0; x < p.GetDim().nx; ++x)
            all.push_back(GetSample(p, x, y, c));
    return all;
}

// The source column and row that a plain turn shows at destination (x, y)
// of a source of sw x sh.
void ReferenceSource(int rotation, bool flip, std::uint32_t sw, std::uint32_t sh, std::uint32_t x, std::uint32_t y,
                     std::uint32_t& sx, std::uint32_t& sy)
{
    const std::uint32_t dw = rotation % 2 == 1 ? sh : sw;
    if (flip)
        x = dw - 1 - x;
    switch (rotation) {
    case 0: sx = x, sy = y; break;
    case 1: sx = sw - 1 - y, sy = x; break;
    case 2: sx = sw - 1 - x, sy = sh - 1 - y; break;
    default: sx = y, sy = sh - 1 - x; break;
    }
}

struct Orientation {
    ImgRotation rotation;
    bool flip;
};
const Orientation kOrientations[] = {
    {kImgRotation0, false},  {kImgRotation90, false}, {kImgRotation180, false}, {kImgRotation270, false},
    {kImgRotation0, true},   {kImgRotation90, true},  {kImgRotation180, true},  {kImgRotation270, true},
};

// The orientation that undoes another.
ImgTransformCopy Inverse(const Orientation& o)
{
    return ImgTransformCopy(o.flip ? o.rotation : ImgRotation((4 - o.rotation) % 4), o.flip);
}

} // namespace

TEST(ImgTransformCopy, TurnsAThreeByTwoPixmapIntoEveryOrientation)
{
    enum { A = 1, B, C, D, E, F };
    struct Case {
        Orientation o;
        std::uint32_t w, h;
        std::vector<std::uint32_t> rows;
    } const cases[] = {
        {{kImgRotation0, false}, 3, 2, {A, B, C, D, E, F}},
        {{kImgRotation90, false}, 2, 3, {C, F, B, E, A, D}},
        {{kImgRotation180, false}, 3, 2, {F, E, D, C, B, A}},
        {{kImgRotation270, false}, 2, 3, {D, A, E, B, F, C}},
        {{kImgRotation0, true}, 3, 2, {C, B, A, F, E, D}},
        {{kImgRotation90, true}, 2, 3, {F, C, E, B, D, A}},
        {{kImgRotation180, true}, 3, 2, {D, E, F, A, B, C}},
        {{kImgRotation270, true}, 2, 3, {A, D, B, E, C, F}},
    };
    for (const std::uint32_t depth : {8u, 16u}) {
        // Channel c holds letter * scale + c, so channels cannot be mixed up.
        const std::uint32_t scale = depth == 8 ? 10 : 1000;
        ImgPixmap source(3, 2, 2, depth, kPixOrderInterleaved, nullptr);
        Page sourcePage(3, 2, 2, depth);
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 3; ++x)
                for (std::uint32_t c = 0; c < 2; ++c) {
                    SetSample(source, x, y, c, (y * 3 + x + 1) * scale + c);
                    sourcePage.Set(x, y, c, (y * 3 + x + 1) * scale + c);
                }
        for (const Case& k : cases) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " rotation " << k.o.rotation << " flip "
                                            << k.o.flip);
            const ImgTransformCopy engine(k.o.rotation, k.o.flip);
            std::vector<std::uint32_t> want[2];
            for (std::uint32_t c = 0; c < 2; ++c)
                for (std::uint32_t letter : k.rows)
                    want[c].push_back(letter * scale + c);

            // Pixmap to pixmap.
            ImgPixmap turned(k.w, k.h, 2, depth, kPixOrderPlanar, nullptr);
            engine(source, turned);
            EXPECT_EQ(Rows(turned, 0), want[0]);
            EXPECT_EQ(Rows(turned, 1), want[1]);

            // Page to pixmap.
            ImgPixmap fromPage(k.w, k.h, 2, depth, kPixOrderLineInterleaved, nullptr);
            engine(sourcePage.page, 0, 0, 0, fromPage, ImgIndex::zero);
            EXPECT_EQ(Rows(fromPage, 1), want[1]);

            // Pixmap to page.
            Page toPage(k.w, k.h, 2, depth);
            engine(source, ImgIndex::zero, 1, toPage.page, 0, 0, 0);
            for (std::uint32_t i = 0; i < k.w * k.h; ++i)
                EXPECT_EQ(toPage.Get(i % k.w, i / k.w, 0), want[0][i]) << i;

            // And back: the inverse orientation restores the source.
            ImgPixmap back(3, 2, 2, depth, kPixOrderInterleaved, nullptr);
            Inverse(k.o)(turned, back);
            EXPECT_EQ(Rows(back, 0), Rows(source, 0));
            EXPECT_EQ(Rows(back, 1), Rows(source, 1));
        }
    }
}

TEST(ImgTransformCopy, RotateFindsTheSourceRectangleOfADestinationTile)
{
    // The documented examples.
    ImgTransformCopy quarter(kImgRotation90, false);
    std::int32_t x = 0, y = 0;
    quarter.Rotate(x, y, 4, 3, 1, 1, false);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
    x = y = 0;
    quarter.Rotate(x, y, 4, 3, 1, 1, true);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 3);

    // Every orientation: the source rectangle Rotate names, copied through
    // the engine, is the destination tile, and the inverse maps it back.
    constexpr std::uint32_t sw = 13, sh = 9;
    ImgPixmap source(sw, sh, 1, 16, kPixOrderInterleaved, nullptr);
    for (std::uint32_t yy = 0; yy < sh; ++yy)
        for (std::uint32_t xx = 0; xx < sw; ++xx)
            SetSample(source, xx, yy, 0, yy * 100 + xx);
    std::mt19937 random(7);
    for (const Orientation& o : kOrientations) {
        SCOPED_TRACE(testing::Message() << "rotation " << o.rotation << " flip " << o.flip);
        const ImgTransformCopy engine(o.rotation, o.flip);
        const bool sideways = o.rotation % 2 == 1;
        const std::uint32_t dw = sideways ? sh : sw, dh = sideways ? sw : sh;
        ImgPixmap whole(dw, dh, 1, 16, kPixOrderInterleaved, nullptr);
        engine(source, whole);
        for (int trial = 0; trial < 20; ++trial) {
            const std::uint32_t tw = 1 + random() % dw, th = 1 + random() % dh;
            const auto tx = std::int32_t(random() % (dw - tw + 1)), ty = std::int32_t(random() % (dh - th + 1));
            std::int32_t sx = tx, sy = ty;
            engine.Rotate(sx, sy, dw, dh, tw, th, false);
            ImgPixmap tile(tw, th, 1, 16, kPixOrderInterleaved, nullptr);
            engine(source, ImgIndex(sx, sy, 0, 0), tile, ImgIndex::zero, tile.GetDim(), 1);
            for (std::uint32_t yy = 0; yy < th; ++yy)
                for (std::uint32_t xx = 0; xx < tw; ++xx)
                    ASSERT_EQ(GetSample(tile, xx, yy, 0), GetSample(whole, tx + xx, ty + yy, 0));
            engine.Rotate(sx, sy, sw, sh, sideways ? th : tw, sideways ? tw : th, true);
            EXPECT_EQ(sx, tx);
            EXPECT_EQ(sy, ty);
        }
    }
}

TEST(ImgPixelCopy, PageToPixmapCopiesWhatBothHold)
{
    Page page(128, 128, 1, 8);
    for (std::uint32_t x = 0; x < 128; ++x)
        page.Set(x, 0, 0, x);
    ImgPixmap narrow(64, 1, 1, 8, kPixOrderInterleaved, nullptr);
    narrow.Erase(); // 255 everywhere
    ImgPixelCopy::sDefaultPixelCopy(page.page, 100, 0, 0, narrow, ImgIndex::zero);
    EXPECT_EQ(GetSample(narrow, 0, 0, 0), 100u);
    EXPECT_EQ(GetSample(narrow, 27, 0, 0), 127u);
    EXPECT_EQ(GetSample(narrow, 28, 0, 0), 255u);
    // A start outside the page copies nothing.
    narrow.Erase();
    ImgPixelCopy::sDefaultPixelCopy(page.page, 128, 0, 0, narrow, ImgIndex::zero);
    ImgTransformCopy(kImgRotation90, false)(page.page, 0, 128, 0, narrow, ImgIndex::zero);
    EXPECT_EQ(Rows(narrow, 0), std::vector<std::uint32_t>(64, 255));
}

TEST(ImgPixelCopy, DepthsConvertBetweenPixmaps)
{
    ImgPixmap p8(2, 1, 1, 8, kPixOrderInterleaved, nullptr);
    ImgPixmap p16(2, 1, 1, 16, kPixOrderInterleaved, nullptr);
    SetSample(p8, 0, 0, 0, 0x80);
    SetSample(p8, 1, 0, 0, 0xFF);
    ImgPixelCopy::sDefaultPixelCopy(p8, p16);
    EXPECT_EQ(GetSample(p16, 0, 0, 0), 0x8000u);
    EXPECT_EQ(GetSample(p16, 1, 0, 0), 0xFF00u);
    SetSample(p16, 0, 0, 0, 0xABCD);
    ImgTransformCopy(kImgRotation180, false)(p16, p8);
    EXPECT_EQ(GetSample(p8, 1, 0, 0), 0xABu);
}

TEST(ImgPixelCopy, PixmapToPageReadsEveryFactorthPixelAndCopiesThePartThatExists)
{
    ImgPixmap big(256, 256, 2, 16, kPixOrderPlanar, nullptr);
    for (std::uint32_t y = 0; y < 256; ++y)
        for (std::uint32_t x = 0; x < 256; ++x)
            for (std::uint32_t c = 0; c < 2; ++c)
                SetSample(big, x, y, c, y * 256 + x + c);
    Page page(128, 128, 2, 16);
    ImgPixelCopy::sDefaultPixelCopy(big, ImgIndex::zero, 2, page.page, 0, 0, 0);
    EXPECT_EQ(page.Get(0, 0, 0), 0u);
    EXPECT_EQ(page.Get(3, 5, 1), 10u * 256 + 6 + 1);
    EXPECT_EQ(page.Get(127, 127, 0), 254u * 256 + 254);

    // From (200, 0) only 56 columns exist (28 at factor 2): they are
    // copied and the rest of the page keeps its samples.
    Page part(128, 4, 1, 16);
    part.Set(127, 0, 0, 7);
    ImgPixelCopy::sDefaultPixelCopy(big, ImgIndex(200, 0, 0, 0), 1, part.page, 0, 0, 0);
    EXPECT_EQ(part.Get(55, 3, 0), 3u * 256 + 255);
    EXPECT_EQ(part.Get(56, 0, 0), 0u);
    EXPECT_EQ(part.Get(127, 0, 0), 7u);
    ImgPixelCopy::sDefaultPixelCopy(big, ImgIndex(200, 0, 0, 0), 2, part.page, 0, 0, 0);
    EXPECT_EQ(part.Get(27, 1, 0), 2u * 256 + 254);
    EXPECT_EQ(part.Get(28, 1, 0), 1u * 256 + 228); // left from the copy before
}

TEST(ImgTransformCopy, ATileAtSubsamplingTwoFillsThePageTurned)
{
    ImgPixmap source(100, 50, 1, 16, kPixOrderInterleaved, nullptr);
    for (std::uint32_t y = 0; y < 50; ++y)
        for (std::uint32_t x = 0; x < 100; ++x)
            SetSample(source, x, y, 0, y * 100 + x + 1);
    Page page(128, 128, 1, 16);
    ImgTile tile(0, 0, 100, 50, 0);
    tile.channels = 1;
    tile.SetSubsampling(2);
    ImgTransformCopy(kImgRotation90, false)(source, tile, page.page, 0, 0, 0);
    // The 50 x 25 subsampled tile turned: 25 columns, 50 rows.
    for (std::uint32_t y = 0; y < 50; ++y)
        for (std::uint32_t x = 0; x < 25; ++x) {
            std::uint32_t sx, sy;
            ReferenceSource(1, false, 50, 25, x, y, sx, sy);
            ASSERT_EQ(page.Get(x, y, 0), GetSample(source, sx * 2, sy * 2, 0)) << x << "," << y;
        }
    EXPECT_EQ(page.Get(25, 0, 0), 0u);
    EXPECT_EQ(page.Get(0, 50, 0), 0u);
}
