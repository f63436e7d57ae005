#include "ImgImage.h"
#include "ImgLibTestSupport.h"
#include "ImgMem.h"
#include "ImgMemImage.h"
#include "ImgPage.h"
#include "ImgPixelCopy.h"
#include "ImgPixmap.h"
#include "PixmapTestSupport.h"
#include "TKProgressIF.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

std::uint32_t Pattern(std::uint32_t x, std::uint32_t y, std::uint32_t c) { return (x * 7 + y * 131 + c * 4099) & 0xFFFF; }

// A 16-bit image whose samples follow Pattern, served as temporary pages;
// it counts the pages asked of it and can refuse one position.
class PatternImage : public ImgImage {
public:
    PatternImage(std::uint32_t nx, std::uint32_t ny, std::uint32_t nc, std::uint32_t colour)
        : ImgImage(0, 0), mDim(nx, ny, nc, 1), mColour(colour)
    {
    }
    void GetDim(ImgDim& dim) const override { dim = mDim; }
    std::uint32_t GetDepth() const override { return 16; }
    std::uint32_t GetColorChannels() const override { return mColour; }
    ImgPage* GetPage(const ImgIndex& index, std::uint32_t s) override
    {
        {
            std::lock_guard<std::mutex> guard(mLock);
            requests.push_back(index);
        }
        if (refuse && *refuse == index)
            return nullptr;
        const std::uint32_t nx = std::min(128u, (mDim.nx - std::uint32_t(index.x)) / s);
        const std::uint32_t ny = std::min(128u, (mDim.ny - std::uint32_t(index.y)) / s);
        const std::uint32_t nc = index.channel != 0 ? 1 : mColour;
        auto* page = new ImgTempPage(index, nx, ny, nc, 16, s);
        auto* data = static_cast<std::uint16_t*>(page->GetData());
        for (std::uint32_t c = 0; c < nc; ++c)
            for (std::uint32_t y = 0; y < ny; ++y)
                for (std::uint32_t x = 0; x < nx; ++x)
                    data[(c * ny + y) * nx + x] = std::uint16_t(
                        Pattern(std::uint32_t(index.x) + x * s, std::uint32_t(index.y) + y * s, index.channel + c));
        return page;
    }

    std::vector<ImgIndex> requests;
    const ImgIndex* refuse = nullptr;

private:
    ImgDim mDim;
    std::uint32_t mColour;
    std::mutex mLock;
};

// Throws from the page-to-pixmap copy of one page column.
class FailingCopy : public ImgPixelCopy {
public:
    using ImgPixelCopy::operator();
    void operator()(ImgPage& page, std::uint32_t x, std::uint32_t y, std::uint32_t channel, ImgPixmap& destination,
                    const ImgIndex& origin) const override
    {
        if (page.GetIndex().x == 128)
            throw std::runtime_error("copy failed");
        ImgPixelCopy::operator()(page, x, y, channel, destination, origin);
    }
};

} // namespace

TEST(ImgImage, TilesAreClippedToTheImageAndTheMarginsFilled)
{
    PatternImage image(64, 64, 1, 1);
    ImgTile tile(-10, -5, 100, 50, 0);
    tile.channels = 1;
    ImgFill fill;
    ImgTile clipped = tile;
    ASSERT_TRUE(image.TestTile(clipped, fill));
    EXPECT_EQ(clipped.origin.x, 0);
    EXPECT_EQ(clipped.origin.y, 0);
    EXPECT_EQ(clipped.width, 64u);
    EXPECT_EQ(clipped.height, 45u);
    EXPECT_EQ(fill.left, 10u);
    EXPECT_EQ(fill.top, 5u);
    EXPECT_EQ(fill.right, 26u);
    EXPECT_EQ(fill.bottom, 0u);
    EXPECT_EQ(fill.noFill, 1u);

    // A pixmap with a margin of its own around the tile's place: the fill
    // stays inside that place.
    ImgPixmap pixmap(102, 52, 1, 16, kPixOrderInterleaved, nullptr);
    pixmap.Clear();
    ImgPixel fillValue(1, 16);
    fillValue[0] = 65535;
    image.SetFillValue(fillValue);
    image.GetSubTile(tile, pixmap, ImgIndex(1, 1, 0, 0), nullptr);
    for (std::uint32_t y = 0; y < 52; ++y)
        for (std::uint32_t x = 0; x < 102; ++x) {
            const bool place = x >= 1 && x < 101 && y >= 1 && y < 51;
            const bool inside = x >= 11 && x < 75 && y >= 6;
            const std::uint32_t want = !place ? 0 : inside ? Pattern(x - 11, y - 6, 0) : 65535;
            ASSERT_EQ(GetSample(pixmap, x, y, 0), want) << x << "," << y;
        }

    // Subsampling 2 on a 300-wide image: 150 available columns.
    PatternImage wide(300, 10, 1, 1);
    ImgTile sub(0, 0, 200, 1, 0);
    sub.channels = ImgTile::kAllChannels;
    sub.SetSubsampling(2);
    ASSERT_TRUE(wide.TestTile(sub, fill));
    EXPECT_EQ(sub.width, 150u);
    EXPECT_EQ(fill.right, 50u);
    EXPECT_EQ(sub.channels, 1u);

    // Refusals.
    ImgTile badChannel(0, 0, 1, 4, 4, 1, 0);
    EXPECT_FALSE(image.TestTile(badChannel, fill));
    EXPECT_THROW(image.GetSubTile(badChannel, pixmap, ImgIndex::zero, nullptr), std::out_of_range);
    ImgPixmap narrow(99, 50, 1, 16, kPixOrderInterleaved, nullptr);
    image.requests.clear();
    EXPECT_THROW(image.GetSubTile(tile, narrow, ImgIndex::zero, nullptr), std::length_error);
    EXPECT_TRUE(image.requests.empty());
    EXPECT_EQ(image.GetTileRefCount(), 0u);
}

TEST(ImgImage, PagesAreRequestedRowByRowWithTheColourGroupFirst)
{
    PatternImage image(400, 200, 4, 3);
    ImgTile tile(100, 0, 0, 200, 130, 4, 0);
    ImgPixmap pixmap(200, 130, 4, 16, kPixOrderPlanar, nullptr);
    image.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
    const std::vector<std::pair<int, int>> want = {{0, 0},   {0, 3}, {128, 0}, {128, 3}, {256, 0}, {256, 3},
                                                   {0, 0},   {0, 3}, {128, 0}, {128, 3}, {256, 0}, {256, 3}};
    ASSERT_EQ(image.requests.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(image.requests[i].x, want[i].first) << i;
        EXPECT_EQ(image.requests[i].channel, std::uint32_t(want[i].second)) << i;
        EXPECT_EQ(image.requests[i].y, i < 6 ? 0 : 128) << i;
    }
    for (std::uint32_t c = 0; c < 4; ++c)
        for (std::uint32_t y = 0; y < 130; y += 3)
            for (std::uint32_t x = 0; x < 200; ++x)
                ASSERT_EQ(GetSample(pixmap, x, y, c), Pattern(100 + x, y, c)) << x << "," << y << "," << c;

    // A tile that starts inside the colour group still gets every channel.
    image.requests.clear();
    ImgPixmap two(5, 5, 3, 16, kPixOrderInterleaved, nullptr);
    image.GetSubTile(ImgTile(0, 0, 1, 5, 5, 3, 0), two, ImgIndex::zero, nullptr);
    EXPECT_EQ(GetSample(two, 4, 4, 0), Pattern(4, 4, 1));
    EXPECT_EQ(GetSample(two, 4, 4, 2), Pattern(4, 4, 3));

    ImgPixel pixel(4, 16);
    ImgPoint at;
    at.h = 300;
    at.v = 150;
    image.GetPixel(at, pixel);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(pixel[c], Pattern(300, 150, std::uint32_t(c)));
}

TEST(ImgImage, FailuresAndCancelsLeaveNoPageLockedAndReachTheCaller)
{
    PatternImage image(300, 100, 1, 1);
    ImgPixmap pixmap(300, 100, 1, 16, kPixOrderInterleaved, nullptr);
    const ImgTile tile(0, 0, 0, 300, 100, 1, 0);
    const std::uint32_t pagesBefore = ImgMem::gPages;

    // Cancel at the first report after a page: that page is still copied.
    CancelAt cancel(1);
    pixmap.Clear();
    EXPECT_THROW(image.GetSubTile(tile, pixmap, ImgIndex::zero, &cancel), ImgUserAbort);
    ASSERT_GE(cancel.reports.size(), 2u);
    EXPECT_EQ(cancel.reports[0], std::make_pair(0L, 3L));
    EXPECT_EQ(image.requests.size(), 1u);
    EXPECT_EQ(GetSample(pixmap, 127, 99, 0), Pattern(127, 99, 0));
    EXPECT_EQ(GetSample(pixmap, 128, 0, 0), 0u);

    // A page that cannot be had.
    const ImgIndex missing(128, 0, 0, 0);
    image.refuse = &missing;
    try {
        image.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "page is null");
    }
    image.refuse = nullptr;

    // A copy that throws: the others finish, then the failure goes on.
    FailingCopy failing;
    image.SetCopyEngine(&failing);
    pixmap.Clear();
    EXPECT_THROW(image.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr), std::runtime_error);
    EXPECT_EQ(GetSample(pixmap, 299, 99, 0), Pattern(299, 99, 0));
    image.SetCopyEngine(&ImgPixelCopy::sDefaultPixelCopy);

    EXPECT_EQ(image.GetTileRefCount(), 0u);
    EXPECT_EQ(ImgMem::gPages, pagesBefore); // every temporary page was unlocked and freed
}

TEST(ImgImage, IteratePagesVisitsEachPageOnceWithItsExtent)
{
    PatternImage image(300, 200, 1, 1);
    struct Seen {
        std::vector<std::uint32_t> values;
    } seen;
    auto visit = [](ImgPage* page, std::uint32_t ox, std::uint32_t oy, std::uint32_t, std::uint32_t w,
                    std::uint32_t h, void* data) {
        auto* s = static_cast<Seen*>(data);
        s->values.insert(s->values.end(), {std::uint32_t(page->GetIndex().x), ox, oy, w, h});
    };
    image.IteratePages(ImgTile(100, 10, 0, 100, 5, 1, 0), visit, &seen, nullptr);
    EXPECT_EQ(seen.values, (std::vector<std::uint32_t>{0, 100, 10, 28, 5, 128, 0, 10, 72, 5}));
    ImgTile outside(-1, 0, 0, 10, 10, 1, 0);
    EXPECT_THROW(image.IteratePages(outside, visit, &seen, nullptr), std::out_of_range);
}

TEST(ImgImage, ASubsampledPageTakesEverySthSampleAcrossSourcePages)
{
    PatternImage image(400, 300, 1, 1);
    auto* page = new ImgTempPage(ImgIndex(0, 0, 0, 0), 128, 100, 1, 16, 3);
    image.GetSubsampledPage(*page);
    const auto* data = static_cast<const std::uint16_t*>(page->GetData());
    EXPECT_EQ(data[0], Pattern(0, 0, 0));
    EXPECT_EQ(data[42], Pattern(126, 0, 0));
    EXPECT_EQ(data[43], Pattern(129, 0, 0));
    EXPECT_EQ(data[43 * 128 + 43], Pattern(129, 129, 0));
    EXPECT_EQ(data[99 * 128 + 127], Pattern(381, 297, 0));
    page->Unlock();
}

namespace {

// A 16-bit three-channel pixmap whose samples follow Pattern.
ImgPixmap* PatternPixmap(std::uint32_t nx, std::uint32_t ny, std::uint32_t nc)
{
    auto* p = new ImgPixmap(nx, ny, nc, 16, kPixOrderInterleaved, nullptr);
    for (std::uint32_t c = 0; c < nc; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, Pattern(x, y, c));
    return p;
}

// The pixmap turned by a plain loop: sample (x, y, c) of the oriented image.
std::uint32_t Turned(std::uint32_t sw, std::uint32_t sh, int rotation, bool flip, std::uint32_t x, std::uint32_t y,
                     std::uint32_t c)
{
    const std::uint32_t dw = rotation % 2 == 1 ? sh : sw;
    if (flip)
        x = dw - 1 - x;
    std::uint32_t sx, sy;
    switch (rotation) {
    case 0: sx = x, sy = y; break;
    case 1: sx = sw - 1 - y, sy = x; break;
    case 2: sx = sw - 1 - x, sy = sh - 1 - y; break;
    default: sx = y, sy = sh - 1 - x; break;
    }
    return Pattern(sx, sy, c);
}

} // namespace

TEST(ImgMemImage, TilesPagesAndPixelsShowThePixmapInEveryOrientation)
{
    ImgMemImage image(PatternPixmap(300, 200, 3), true);
    struct Request {
        std::int32_t x, y;
        std::uint32_t w, h, s;
    } const requests[] = {
        {0, 0, 300, 300, 1},    // whole (clipped to the oriented size)
        {100, 120, 70, 50, 1},  // across a page column and row
        {120, 90, 20, 60, 1},   // across page edges the other way
        {0, 0, 150, 150, 2},    // the whole image at subsampling 2
        {60, 100, 50, 30, 2},   // an inner tile at subsampling 2
    };
    for (int rotation = 0; rotation < 4; ++rotation)
        for (const bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << " flip " << flip);
            image.SetImageOrientation(ImgRotation(rotation), flip);
            ImgDim dim;
            image.GetDim(dim);
            EXPECT_EQ(dim.nx, rotation % 2 ? 200u : 300u);
            EXPECT_EQ(dim.ny, rotation % 2 ? 300u : 200u);
            for (const Request& r : requests) {
                SCOPED_TRACE(testing::Message() << "tile " << r.x << "," << r.y << " s " << r.s);
                ImgTile tile(r.x, r.y, 0, std::min(r.w, (dim.nx - r.x) / r.s), std::min(r.h, (dim.ny - r.y) / r.s),
                             3, 0);
                tile.SetSubsampling(r.s);
                // Whole interleaved pixels take the pixel walk, planar ones the channel walk.
                ImgPixmap direct(tile.width, tile.height, 3, 16, r.s == 1 ? kPixOrderInterleaved : kPixOrderPlanar,
                                 nullptr);
                image.GetSubTile(tile, direct, ImgIndex::zero, nullptr);
                for (std::uint32_t c = 0; c < 3; ++c)
                    for (std::uint32_t y = 0; y < tile.height; ++y)
                        for (std::uint32_t x = 0; x < tile.width; ++x) {
                            const std::uint32_t want = Turned(300, 200, rotation, flip, std::uint32_t(r.x) + x * r.s,
                                                              std::uint32_t(r.y) + y * r.s, c);
                            ASSERT_EQ(GetSample(direct, x, y, c), want) << x << "," << y << "," << c;
                        }
            }
            // Every page, at subsampling 1 and 2, holds the turned samples.
            for (const std::uint32_t s : {1u, 2u})
                for (std::uint32_t py = 0; py < dim.ny; py += 128 * s)
                    for (std::uint32_t px = 0; px < dim.nx; px += 128 * s) {
                        ImgPage* page = image.GetPage(ImgIndex(std::int32_t(px), std::int32_t(py), 0, 0), s);
                        ASSERT_NE(page, nullptr);
                        const ImgDim& pd = page->GetDim();
                        const auto* data = static_cast<const std::uint16_t*>(page->GetData());
                        for (std::uint32_t c = 0; c < pd.nc; ++c)
                            for (std::uint32_t y = 0; y < pd.ny; ++y)
                                for (std::uint32_t x = 0; x < pd.nx; ++x)
                                    ASSERT_EQ(data[(c * pd.ny + y) * pd.nx + x],
                                              Turned(300, 200, rotation, flip, px + x * s, py + y * s, c))
                                        << "page " << px << "," << py << " s " << s << " at " << x << "," << y;
                        page->Unlock();
                    }
            ImgPixel pixel(3, 16);
            ImgPoint at;
            at.h = std::int32_t(dim.nx - 1);
            at.v = 5;
            image.GetPixel(at, pixel);
            EXPECT_EQ(pixel[2], Turned(300, 200, rotation, flip, dim.nx - 1, 5, 2));
        }
    image.SetImageOrientation(kImgRotation90, false);
    ImgPixel first(3, 16);
    image.GetPixel(ImgPoint(), first);
    EXPECT_EQ(first[0], Pattern(299, 0, 0));
    ImgPage* page = image.GetPage(ImgIndex(0, 0, 0, 0), 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(static_cast<const std::uint16_t*>(page->GetData())[0], Pattern(299, 0, 0));
    EXPECT_EQ(static_cast<const std::uint16_t*>(page->GetData())[127 * 128], Pattern(172, 0, 0));
    page->Unlock();
}

TEST(ImgMemImage, AnOrientationChangeDuringTilesWaitsForTheLastOne)
{
    ImgMemImage image(PatternPixmap(30, 20, 1), true);
    image.PrepareProcessing();
    image.PrepareProcessing();
    image.SetImageOrientation(kImgRotation90, true);
    EXPECT_EQ(image.GetImageRotation(), kImgRotation0);
    image.FinishProcessing();
    EXPECT_EQ(image.GetImageRotation(), kImgRotation0);
    image.FinishProcessing();
    ImgRotation rotation;
    bool flip;
    image.GetImageOrientation(rotation, flip);
    EXPECT_EQ(rotation, kImgRotation90);
    EXPECT_TRUE(flip);
    ImgDim dim;
    image.GetDim(dim);
    EXPECT_EQ(dim.nx, 20u);
    // Without an orientation engine nothing is mapped or changed.
    image.SetCopyEngine(&ImgPixelCopy::sDefaultPixelCopy);
    image.GetDim(dim);
    EXPECT_EQ(dim.nx, 30u);
    image.SetImageOrientation(kImgRotation180, false);
    EXPECT_EQ(image.GetImageRotation(), kImgRotation0);
}

TEST(ImgMemImage, ExtraChannelsAreReadFromTheirOwnPixmapsUpToSixteen)
{
    ImgMemImage image(PatternPixmap(40, 30, 3), true);
    image.AddChannel();
    EXPECT_EQ(image.GetChannels(), 4u);
    std::uint32_t inPixmap = 9;
    ImgPixmap* extra = image.GetPixmap(0, 3, &inPixmap);
    EXPECT_EQ(inPixmap, 0u);
    EXPECT_EQ(extra->GetDim().nc, 1u);
    extra->Fill(Rect(0, 0, 30, 40), ImgPixel(777, 0, 0, 16));
    ImgPixel pixel(4, 16);
    ImgPoint at;
    at.h = 5;
    at.v = 6;
    image.GetPixel(at, pixel);
    EXPECT_EQ(pixel[2], Pattern(5, 6, 2));
    EXPECT_EQ(pixel[3], 777);
    ImgPixmap tile(4, 4, 2, 16, kPixOrderInterleaved, nullptr);
    image.GetSubTile(ImgTile(0, 0, 2, 4, 4, 2, 0), tile, ImgIndex::zero, nullptr);
    EXPECT_EQ(GetSample(tile, 3, 3, 0), Pattern(3, 3, 2));
    EXPECT_EQ(GetSample(tile, 3, 3, 1), 777u);
    ImgPage* page = image.GetPage(ImgIndex(0, 0, 3, 0), 1);
    EXPECT_EQ(page->GetDim().nc, 1u);
    EXPECT_EQ(static_cast<const std::uint16_t*>(page->GetData())[0], 777);
    page->Unlock();

    for (int i = 1; i < 16; ++i)
        image.AddChannel();
    EXPECT_EQ(image.GetChannels(), 19u);
    EXPECT_THROW(image.AddChannel(), std::out_of_range);
    EXPECT_EQ(image.GetChannels(), 19u);
    for (int i = 0; i < 16; ++i)
        image.DeleteChannel();
    EXPECT_EQ(image.GetChannels(), 3u);
    EXPECT_THROW(image.DeleteChannel(), std::out_of_range);
}

TEST(ImgSelection, SelectionsAreClippedAndRefusedDuringTiles)
{
    ImgMemImage image(PatternPixmap(100, 50, 3), true);
    image.SetSelection(ImgIndex(10, 10, 0, 0), ImgDim(1000, 1000, 3, 1), false);
    ImgDim dim;
    image.GetDim(dim);
    EXPECT_EQ(dim.nx, 90u);
    EXPECT_EQ(dim.ny, 40u);
    ImgPixel pixel(3, 16);
    image.GetPixel(ImgPoint(), pixel);
    EXPECT_EQ(pixel[1], Pattern(10, 10, 1));
    EXPECT_THROW(image.SetSelection(ImgIndex(100, 0, 0, 0), ImgDim(1, 1, 1, 1), false), std::out_of_range);

    LogCapture log;
    image.PrepareProcessing();
    image.SetSelection(ImgIndex(0, 0, 0, 0), ImgDim(5, 5, 3, 1), false);
    image.FinishProcessing();
    image.GetDim(dim);
    EXPECT_EQ(dim.nx, 90u);
    EXPECT_EQ(log.Count("ImgSelection: Parameter locked!"), 1);
    image.ResetSelection(false);
    image.GetDim(dim);
    EXPECT_EQ(dim.nx, 100u);
}
