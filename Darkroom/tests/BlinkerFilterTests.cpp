// The same-colour contrast filters that mark blinking pixels.
#include "BlemishFunktionen4.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using darkroom_test::Plane;

constexpr int kThreshold = 500;
constexpr int kOffset = 100;
// 1024 * 2000 / (100 + 1000), the contrast of 3000 against 1000.
constexpr int kBrightContrast = 1861;

// Every filter under test, run with the default parameters.
struct Filter
{
    const char* name;
    int (*run)(int threshold, int offset, CI2Matrix* image, CI2Matrix* contrast);
};

const Filter kFilters[] = {
    {"3BM", [](int t, int o, CI2Matrix* i, CI2Matrix* c) { return BlinkerFilter3BM(t, o, i, c); }},
    {"4BM", [](int t, int o, CI2Matrix* i, CI2Matrix* c) { return BlinkerFilter4BM(t, o, 1, i, c); }},
};

int NonzeroCount(const Plane& p)
{
    int n = 0;
    for (unsigned short v : p.pixels())
        n += v != 0;
    return n;
}

TEST(BlinkerFilter, DetectsLoneBrightPixelsOnlyAmongTheCentres)
{
    struct Case
    {
        const char* name;
        int rows, columns, row, column;
        bool detected;
    };
    const Case cases[] = {
        {"first centre", 12, 16, 2, 4, true},
        {"last centre", 12, 16, 9, 13, true},
        {"middle", 12, 16, 6, 8, true},
        {"column 2", 12, 16, 6, 2, false},
        {"column 3", 12, 16, 6, 3, false},
        {"row 1", 12, 16, 1, 8, false},
        {"row rows-2", 12, 16, 10, 8, false},
        {"column columns-2", 12, 16, 6, 14, false},
        {"odd width, last centre", 9, 11, 4, 8, true},
    };
    for (const auto& f : kFilters)
        for (const auto& c : cases)
        {
            Plane image(c.rows, c.columns, 1000);
            image.at(c.row, c.column) = 3000;
            Plane contrast(c.rows, c.columns, 7);
            EXPECT_EQ(f.run(kThreshold, kOffset, image.view(), contrast.view()), 1) << f.name << " " << c.name;
            EXPECT_EQ(NonzeroCount(contrast), c.detected ? 1 : 0) << f.name << " " << c.name;
            EXPECT_EQ(contrast.at(c.row, c.column) != 0, c.detected) << f.name << " " << c.name;
        }
}

TEST(BlinkerFilter, WritesTheSmallestContrast)
{
    Plane image(10, 12, 1000);
    image.at(4, 6) = 3000;
    image.at(6, 6) = 1500; // the down neighbour: 1024 * 1500 / 1600 = 960
    Plane contrast(10, 12);
    BlinkerFilter3BM(kThreshold, kOffset, image.view(), contrast.view());
    EXPECT_EQ(contrast.at(4, 6), 960);
    BlinkerFilter4BM(kThreshold, kOffset, 1, image.view(), contrast.view());
    EXPECT_EQ(contrast.at(4, 6), 961);

    // Very strong contrasts are limited to 16 bits.
    Plane dark(10, 12, 0);
    dark.at(4, 6) = 65535;
    BlinkerFilter3BM(1, 1, dark.view(), contrast.view());
    EXPECT_EQ(contrast.at(4, 6), 65535);
    BlinkerFilter4BM(1, 1, 1, dark.view(), contrast.view());
    EXPECT_EQ(contrast.at(4, 6), 65535);

    // A flat image gives nothing at all.
    Plane flat(10, 12, 1000);
    for (const auto& f : kFilters)
    {
        EXPECT_EQ(f.run(kThreshold, kOffset, flat.view(), contrast.view()), 1) << f.name;
        EXPECT_EQ(NonzeroCount(contrast), 0) << f.name;
    }
}

TEST(BlinkerFilter, NeighboursOnTheWrongSideOrAtTheThreshold)
{
    struct Case
    {
        const char* name;
        int brighterRow, brighterColumn; // a neighbour made brighter than the centre
        int threshold;
        int limit;
        int expected3BM, expected4BM;
    };
    // The brighter neighbour's contrast: 1024 * 1000 / (100 + 3000) = 330.
    const Case cases[] = {
        {"up-right brighter, limit 2", 2, 8, kThreshold, 2, 0, 331},
        {"up-right brighter, limit 1", 2, 8, kThreshold, 1, 0, 0},
        {"left brighter, limit 2", 4, 4, kThreshold, 2, 0, 0},
        {"none brighter, threshold at the contrast", -1, -1, kBrightContrast, 1, 0, kBrightContrast + 1},
        {"none brighter, threshold just below", -1, -1, kBrightContrast - 1, 1, kBrightContrast, kBrightContrast + 1},
        {"none brighter, limit 0", -1, -1, kThreshold, 0, kBrightContrast, 0},
    };
    for (const auto& c : cases)
    {
        Plane image(10, 12, 1000);
        image.at(4, 6) = 3000;
        if (c.brighterRow >= 0)
            image.at(c.brighterRow, c.brighterColumn) = 4000;
        Plane contrast(10, 12);
        BlinkerFilter3BM(c.threshold, kOffset, image.view(), contrast.view());
        EXPECT_EQ(contrast.at(4, 6), c.expected3BM) << c.name;
        BlinkerFilter4BM(c.threshold, kOffset, c.limit, image.view(), contrast.view());
        EXPECT_EQ(contrast.at(4, 6), c.expected4BM) << c.name;
    }
}

TEST(BlinkerFilter, RefusesBadParametersAndPlanesWithoutWriting)
{
    Plane image(10, 12, 1000);
    image.at(4, 6) = 3000;
    Plane contrast(10, 12, 7);
    Plane narrow(10, 11, 7);
    CI2Matrix missing;
    struct Case
    {
        const char* name;
        int threshold, offset;
        CI2Matrix* image;
        CI2Matrix* contrast;
    };
    const Case cases[] = {
        {"threshold 0", 0, kOffset, image.view(), contrast.view()},
        {"offset 0", kThreshold, 0, image.view(), contrast.view()},
        {"sizes differ", kThreshold, kOffset, image.view(), narrow.view()},
        {"contrast is the image", kThreshold, kOffset, image.view(), image.view()},
        {"no image", kThreshold, kOffset, nullptr, contrast.view()},
        {"image without pixels", kThreshold, kOffset, [&] { missing.Rows = 10; missing.Columns = 12; return &missing; }(),
         contrast.view()},
    };
    for (const auto& f : kFilters)
        for (const auto& c : cases)
        {
            EXPECT_EQ(f.run(c.threshold, c.offset, c.image, c.contrast), -1) << f.name << " " << c.name;
            EXPECT_EQ(contrast.pixels(), std::vector<unsigned short>(120, 7)) << f.name << " " << c.name;
            EXPECT_EQ(narrow.pixels(), std::vector<unsigned short>(110, 7)) << f.name << " " << c.name;
            EXPECT_EQ(image.at(4, 6), 3000) << f.name << " " << c.name;
        }
}

TEST(BlinkerFilter, TinyImagesHaveNoCentres)
{
    for (const auto& f : kFilters)
        for (int size : {0, 1, 4, 5})
        {
            Plane image(size, size + 2, 5);
            Plane contrast(size, size + 2, 7);
            EXPECT_EQ(f.run(kThreshold, kOffset, image.view(), contrast.view()), 1) << f.name << " " << size;
            EXPECT_EQ(NonzeroCount(contrast), 0) << f.name << " " << size;
        }
}

} // namespace
