// The raw image buffer: ownership, resizing, the typed copies and the
// depth-conversion tables.
#include "Image_Loden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

namespace {

int gReleases = 0;
void CountRelease(void* buffer)
{
    ++gReleases;
    delete[] static_cast<std::uint16_t*>(buffer);
}

class SyncCounting : public Image_Loden {
public:
    using Image_Loden::Image_Loden;
    void Sync() override { ++syncs; }
    int syncs = 0;
};

// A 16-bit image whose sample at (row, column, c) is row * 100 + column * 4 + c.
Image_Loden Numbered(std::uint32_t width, std::uint32_t height, std::uint32_t channels = 1)
{
    Image_Loden image(width, height, 16, 1, channels);
    auto* s = static_cast<std::uint16_t*>(image.GetData());
    for (std::uint32_t r = 0; r < height; ++r)
        for (std::uint32_t c = 0; c < width; ++c)
            for (std::uint32_t k = 0; k < channels; ++k)
                s[(r * width + c) * channels + k] = std::uint16_t(r * 100 + c * 4 + k);
    return image;
}

std::uint16_t At(const Image_Loden& image, std::uint32_t row, std::uint32_t column, std::uint32_t channel = 0)
{
    const auto* s = static_cast<const std::uint16_t*>(image.GetData());
    return s[(std::uint64_t(row) * image.GetWidth() + column) * image.GetChannelPerPixel() + channel];
}

} // namespace

TEST(LodenImage, SizeAndBytesPerSampleFollowTheDepth)
{
    const Image_Loden a(10, 8, 14, 4, 1);
    EXPECT_EQ(a.GetBytesPerPixel(), 2u);
    EXPECT_EQ(a.GetSize(), 160u);
    EXPECT_TRUE(a.IsOwner());
    const Image_Loden b(3, 2, 24, 1, 3);
    EXPECT_EQ(b.GetBytesPerPixel(), 3u);
    EXPECT_EQ(b.GetSize(), 54u);
    const Image_Loden empty(0, 5, 16, 1, 1);
    EXPECT_EQ(empty.GetData(), nullptr);
    EXPECT_EQ(Image_Loden::ComputeSize(0xFFFFFFFF, 0xFFFFFFFF, 64, 0xFFFFFFFF), ~std::uint64_t(0));
}

TEST(LodenImage, BorrowedBufferIsReleasedOnceByWhicheverStepLetsItGo)
{
    const auto borrow = [] { return new std::uint16_t[12](); };
    const std::vector<std::function<void(Image_Loden&)>> letGo = {
        [](Image_Loden& i) { i.Reset(); },
        [](Image_Loden& i) { i.ResetData(); },
        [](Image_Loden& i) { i.AllocateData(4, 3, 16, 1); }, // same size, but borrowed: replaced
        [](Image_Loden& i) { i.Resize(4, 3, 1, 0); },
        [](Image_Loden&) {}, // destruction
    };
    for (std::size_t n = 0; n < letGo.size(); ++n) {
        gReleases = 0;
        {
            Image_Loden image(borrow(), &CountRelease, 4, 3, 16, 1, 1);
            letGo[n](image);
            image.Adopt(nullptr, nullptr, 0, 0, 0, 0, 0);
        }
        EXPECT_EQ(gReleases, 1) << "case " << n;
    }
}

TEST(LodenImage, AllocateDataKeepsAnOwnedBufferOfTheSameSize)
{
    Image_Loden image = Numbered(4, 3);
    const void* before = image.GetData();
    image.AllocateData(4, 3, 16, 1);
    EXPECT_EQ(image.GetData(), before);
    EXPECT_EQ(At(image, 2, 3), 212);
    image.AllocateData(4, 4, 16, 1);
    EXPECT_EQ(image.GetSize(), 32u);
}

TEST(LodenImage, ResizeCropsAndExtendsAroundTheOffsets)
{
    Image_Loden image = Numbered(10, 8);
    const void* before = image.GetData();
    image.Resize(10, 8, 0, 0);
    EXPECT_EQ(image.GetData(), before);

    image.Resize(6, 4, 2, 3);
    ASSERT_EQ(image.GetWidth(), 6u);
    ASSERT_EQ(image.GetHeight(), 4u);
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 6; ++c)
            EXPECT_EQ(At(image, r, c), (r + 2) * 100 + (c + 3) * 4);

    Image_Loden grown = Numbered(10, 8);
    grown.Resize(12, 10, -1, -1);
    for (std::uint32_t r = 0; r < 8; ++r)
        for (std::uint32_t c = 0; c < 10; ++c)
            ASSERT_EQ(At(grown, r + 1, c + 1), r * 100 + c * 4);
    EXPECT_TRUE(grown.IsOwner());
}

TEST(LodenImage, CopyFromASmallerSourceCopiesNothingButSyncs)
{
    SyncCounting image(4, 4, 16, 1, 1);
    std::fill_n(static_cast<std::uint16_t*>(image.GetData()), 16, std::uint16_t(7));
    const std::vector<std::uint16_t> source(9, 1);
    image.CopyFrom(source.data(), 3, 3, 16, 1, 1);
    EXPECT_EQ(At(image, 0, 0), 7);
    EXPECT_EQ(image.syncs, 1);
    // A larger source fills the whole image from its top-left part.
    const Image_Loden big = Numbered(6, 5);
    image.CopyFrom(big.GetData(), 6, 5, 16, 1, 1);
    EXPECT_EQ(At(image, 3, 3), 312);
    EXPECT_EQ(image.syncs, 2);
}

TEST(LodenImage, CopyWritesTheExtentOnlyAndRefusesWhatDoesNotFit)
{
    const Image_Loden source = Numbered(8, 6);
    const auto* s = static_cast<const std::uint16_t*>(source.GetData());
    struct Case {
        const char* name;
        Image_Loden::Position destination;
        Image_Loden::Position from;
        Image_Loden::Dimension extent;
        bool written;
    };
    const Case cases[] = {
        {"inner block", {1, 2}, {2, 3}, {3, 4}, true},
        {"whole rows", {0, 0}, {1, 0}, {4, 8}, true},
        {"row beyond the source", {0, 0}, {3, 0}, {4, 8}, false},
        {"row beyond the destination", {3, 0}, {0, 0}, {4, 8}, false},
        {"column beyond", {0, 5}, {0, 0}, {1, 4}, false},
        {"empty extent", {0, 0}, {0, 0}, {0, 3}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint16_t> destination(8 * 6, 0xFFFF);
        Image_Loden::Copy<std::uint16_t, std::uint16_t>(destination.data(), 8, 6, 16, 1, 1, s, 8, 6, 16, 1, 1,
                                                        &c.destination, &c.from, &c.extent);
        std::size_t changed = 0;
        for (std::uint32_t r = 0; r < 6; ++r)
            for (std::uint32_t col = 0; col < 8; ++col) {
                const bool inside = r >= c.destination.row && r < c.destination.row + c.extent.rows &&
                                    col >= c.destination.column && col < c.destination.column + c.extent.columns;
                const std::uint16_t v = destination[r * 8 + col];
                if (c.written && inside) {
                    EXPECT_EQ(v, (r - c.destination.row + c.from.row) * 100 +
                                     (col - c.destination.column + c.from.column) * 4)
                        << c.name;
                } else {
                    changed += v != 0xFFFF;
                }
            }
        EXPECT_EQ(changed, 0u) << c.name;
    }
}

TEST(LodenImage, CopyBetweenChannelCountsRepeatsOrAveragesOrRefuses)
{
    const std::uint8_t grey[2] = {10, 20};
    std::uint8_t rgb[6] = {};
    Image_Loden::Copy<std::uint8_t, std::uint8_t>(rgb, 2, 1, 8, 1, 3, grey, 2, 1, 8, 1, 1);
    EXPECT_EQ(std::vector<int>(rgb, rgb + 6), (std::vector<int>{10, 10, 10, 20, 20, 20}));

    const std::uint16_t three[3] = {1, 2, 4};
    std::uint16_t four[4] = {};
    Image_Loden::Copy<std::uint16_t, std::uint16_t>(four, 1, 1, 16, 1, 4, three, 1, 1, 16, 1, 3);
    EXPECT_EQ(std::vector<int>(four, four + 4), (std::vector<int>{1, 2, 4, 2}));

    std::uint16_t back[3] = {9, 9, 9};
    Image_Loden::Copy<std::uint16_t, std::uint16_t>(back, 1, 1, 16, 1, 3, four, 1, 1, 16, 1, 4);
    EXPECT_EQ(std::vector<int>(back, back + 3), (std::vector<int>{9, 9, 9}));

    // Converting while spreading one channel over three, in a region.
    const std::uint8_t grey8[4] = {0xAB, 0x80, 0x01, 0xFF};
    std::uint16_t wide[2 * 2 * 3] = {};
    Image_Loden::Copy<std::uint16_t, std::uint8_t>(wide, 2, 2, 16, 1, 3, grey8, 2, 2, 8, 1, 1);
    EXPECT_EQ(wide[0], 0xABAB);
    EXPECT_EQ(wide[5], 0x8080);
    EXPECT_EQ(wide[11], 0xFFFF);
}

TEST(LodenImage, RegionCopiesMatchWholeRowCopiesForEveryTileSize)
{
    const std::uint32_t w = 37;
    const std::uint32_t h = 23;
    std::vector<std::uint16_t> source(w * h);
    std::iota(source.begin(), source.end(), std::uint16_t(0));
    for (auto& v : source)
        v = std::uint16_t(v % 16384);
    std::vector<std::uint8_t> whole(w * h);
    Image_Loden::Copy<std::uint8_t, std::uint16_t>(whole.data(), w, h, 8, 1, 1, source.data(), w, h, 14, 1, 1);
    for (const std::uint32_t tile : {1u, 5u, 16u, 37u}) {
        std::vector<std::uint8_t> tiled(w * h);
        for (std::uint32_t r = 0; r < h; r += tile)
            for (std::uint32_t c = 0; c < w; c += tile) {
                const Image_Loden::Position at{r, c};
                const Image_Loden::Dimension extent{std::min(tile, h - r), std::min(tile, w - c)};
                Image_Loden::Copy<std::uint8_t, std::uint16_t>(tiled.data(), w, h, 8, 1, 1, source.data(), w, h, 14,
                                                               1, 1, &at, &at, &extent);
            }
        EXPECT_EQ(tiled, whole) << "tile " << tile;
    }
}

TEST(LodenImage, RegionAndIntersectsOrPlacesAnEmptyRegionAtTheNearEnd)
{
    struct Case {
        Image_Loden::Region a;
        Image_Loden::Region b;
        std::int32_t start;
        std::int64_t length;
    };
    const Case cases[] = {
        {{0, 10}, {4, 10}, 4, 6},  {{4, 10}, {0, 10}, 4, 6},   {{0, 10}, {2, 3}, 2, 3},
        {{0, 10}, {20, 5}, 10, 0}, {{20, 5}, {0, 10}, 20, 0}, {{-5, 10}, {-8, 3}, -5, 0}, {{-5, 10}, {-8, 4}, -5, 1},
    };
    for (const Case& c : cases) {
        const Image_Loden::Region r = Image_Loden::RegionAnd(c.a, c.b);
        EXPECT_EQ(r.start, c.start);
        EXPECT_EQ(r.length, c.length);
    }
}

// ---- depth tables ----

TEST(LodenPixelConverter, KnownConversions)
{
    struct Case {
        unsigned s;
        unsigned d;
        std::uint64_t v;
        std::uint64_t entry;
    };
    const Case cases[] = {{8, 16, 0xAB, 0xABAB}, {8, 16, 0x80, 0x8080},     {16, 8, 0x8000, 0x7F},
                          {16, 8, 0x0100, 0x00}, {12, 16, 4095, 65535},      {12, 16, 2048, 32775},
                          {14, 16, 1, 4},        {14, 8, 8192, 127},         {3, 8, 5, 182},
                          {16, 32, 0x1234, 0x12341234}, {8, 16, 0xFF, 0xFFFF}};
    for (const Case& c : cases)
        EXPECT_EQ(LodenPixels::ConvertValue(c.v, c.s, c.d), c.entry) << c.s << "->" << c.d << " of " << c.v;
    const PixelConverterLUT<std::uint16_t, std::uint32_t, 16, 32> wide(16, 32);
    EXPECT_EQ(wide.Convert(0xBEEF), 0xBEEFu * 65537u);
}

namespace {

// Checks a converter against the rules over every source value, and past
// the top of the depth.
template <class S, class D>
void CheckEverySource(unsigned s, unsigned d)
{
    const PixelConverterLUT<S, D, sizeof(S) * 8, sizeof(D) * 8> table(s, d);
    ASSERT_TRUE(table.IsValid());
    const std::uint64_t top = LodenPixels::MaxOf(s);
    const std::uint64_t topD = LodenPixels::MaxOf(d);
    std::uint64_t previous = 0;
    for (std::uint64_t v = 0; v <= top; ++v) {
        const std::uint64_t e = table.Convert(S(v));
        if (s >= d) {
            // Narrowing truncates the exact ratio (exact in double below 2^53).
            ASSERT_EQ(e, std::uint64_t(std::floor(double(v) * double(topD) / double(top)))) << s << "->" << d;
        } else {
            // Widening keeps the source in the top bits and stays within one
            // step of the exact ratio.
            ASSERT_EQ(e >> (d - s), v) << s << "->" << d;
            ASSERT_LE(std::fabs(double(e) - double(v) * double(topD) / double(top)), 1.0) << s << "->" << d;
        }
        ASSERT_GE(e, previous);
        previous = e;
    }
    EXPECT_EQ(table.Convert(0), 0u);
    EXPECT_EQ(std::uint64_t(table.Convert(S(top))), topD);
    // Runs of samples (converted without the table) give the same entries,
    // for every value the element can hold.
    if constexpr (sizeof(S) <= 2) {
        std::vector<S> all(std::size_t(LodenPixels::MaxOf(sizeof(S) * 8)) + 1);
        std::iota(all.begin(), all.end(), S(0));
        std::vector<D> run(all.size());
        table.ConvertRun(all.data(), run.data(), all.size());
        for (std::size_t v = 0; v < all.size(); ++v)
            ASSERT_EQ(run[v], table.Convert(S(v))) << s << "->" << d << " of " << v;
    }
    // Values above the depth convert like its largest value.
    const std::uint64_t elementTop = LodenPixels::MaxOf(sizeof(S) * 8);
    for (const std::uint64_t beyond : {top + 1, (top + elementTop) / 2, elementTop}) {
        if (beyond > top && beyond <= elementTop) {
            EXPECT_EQ(std::uint64_t(table.Convert(S(beyond))), topD) << s << "->" << d << " of " << beyond;
        }
    }
}

} // namespace

TEST(LodenPixelConverter, EverySourceValueUpToSixteenBits)
{
    for (unsigned s = 1; s <= 16; ++s)
        for (const unsigned d : {1u, 3u, 8u, 12u, 14u, 16u}) {
            if (s <= 8 && d <= 8)
                CheckEverySource<std::uint8_t, std::uint8_t>(s, d);
            if (s <= 8)
                CheckEverySource<std::uint8_t, std::uint16_t>(s, d);
            if (d <= 8)
                CheckEverySource<std::uint16_t, std::uint8_t>(s, d);
            CheckEverySource<std::uint16_t, std::uint16_t>(s, d);
        }
    for (const unsigned d : {17u, 24u, 32u})
        CheckEverySource<std::uint16_t, std::uint32_t>(16, d);
}

TEST(LodenPixelConverter, DeepSourcesAreComputedWithoutOverflow)
{
    const PixelConverterLUT<std::uint64_t, std::uint8_t, 64, 8> narrow(64, 8);
    EXPECT_EQ(narrow.Table(), nullptr);
    EXPECT_EQ(narrow.Convert(~std::uint64_t(0)), 255);
    EXPECT_EQ(narrow.Convert(std::uint64_t(1) << 63), 127);
    const PixelConverterLUT<std::uint32_t, std::uint64_t, 32, 64> widen(32, 64);
    EXPECT_EQ(widen.Convert(0x89ABCDEF), 0x89ABCDEF89ABCDEFull);
    const PixelConverterLUT<std::uint32_t, std::uint16_t, 32, 16> past(20, 16);
    EXPECT_EQ(past.Convert(0xFFFFFFFF), 0xFFFF);
    const PixelConverterLUT<std::uint8_t, std::uint16_t, 8, 16> refused(9, 16);
    EXPECT_FALSE(refused.IsValid());
}
