#include "RandBereiche000.h"
#include "RandBereiche001.h"
#include "RandBereiche002.h"
#include "RandBereiche003.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

constexpr unsigned short kUnwritten = 65535;

int Reflect(int x, int n)
{
    return x < 0 ? -x : (x > n - 1 ? 2 * (n - 1) - x : x);
}

CBereich_Offset Region(int r0, int c0, int r1, int c1, int redOffset = 0)
{
    CBereich_Offset region;
    region.Init2(c0, r0, c1, r1, redOffset);
    return region;
}

using StripeQuery = std::function<int(RandBereiche000&, CBereich_Offset*, CBereich_Offset*)>;

const std::vector<StripeQuery> kStripes = {
    [](RandBereiche000& b, CBereich_Offset* s, CBereich_Offset* t) { return b.GetLinkenRandBereich(s, t); },
    [](RandBereiche000& b, CBereich_Offset* s, CBereich_Offset* t) { return b.GetRechtenRandBereich(s, t); },
    [](RandBereiche000& b, CBereich_Offset* s, CBereich_Offset* t) { return b.GetOberenRandBereich(s, t); },
    [](RandBereiche000& b, CBereich_Offset* s, CBereich_Offset* t) { return b.GetUnterenRandBereich(s, t); },
};

// The image at the origin of a region at its origin, and its left stripe.
struct OriginRegion
{
    OriginRegion(int rows, int columns)
        : image(Numbered(rows, columns)), region(Region(0, 0, rows - 1, columns - 1)), borders(image.view(), &region)
    {
        borders.GetLinkenRandBereich(&source, &target);
    }
    Plane image;
    CBereich_Offset region;
    RandBereiche000 borders;
    CBereich_Offset source;
    CBereich_Offset target;
};

struct RegionCase
{
    const char* name;
    int rows;
    int columns;
    CBereich_Offset region;
    int width;
};

}  // namespace

// A border algorithm that passes its input through must give back the
// region of the image (mirrored where the region leaves it): the core comes
// from the image, every stripe goes out with its margin and back without it.
TEST(BorderRegions, CoreAndStripesRestoreTheRegion)
{
    const RegionCase cases[] = {
        {"whole odd image", 37, 45, Region(0, 0, 36, 44), 3},
        {"inner odd region", 37, 45, Region(5, 7, 27, 31, 1), 2},
        {"negative start", 37, 45, Region(-5, -3, 20, 30, 2), 3},
        {"at the bottom right edge", 37, 45, Region(12, 20, 36, 44, 3), 5},
        {"reaching past the edge", 41, 33, Region(10, 9, 43, 35), 3},
        {"wide border on a small region", 31, 29, Region(3, 2, 16, 17), 4},
    };
    for (const RegionCase& c : cases) {
        Plane image = Numbered(c.rows, c.columns);
        CBereich_Offset region = c.region;
        RandBereiche000 borders(image.view(), &region);
        borders.SetRand(c.width);
        const int outRows = region.LastRow - region.FirstRow + 1;
        const int outColumns = region.LastColumn - region.FirstColumn + 1;
        ASSERT_EQ(borders.AusgabeZeilen, outRows) << c.name;
        ASSERT_EQ(borders.AusgabeSpalten, outColumns) << c.name;
        auto expected = [&](int i, int j) {
            return image.at(Reflect(region.FirstRow + i, c.rows), Reflect(region.FirstColumn + j, c.columns));
        };

        Plane output(outRows, outColumns, kUnwritten);
        CBereich core;
        borders.SetKernBrc(&core);
        for (int i = core.FirstRow; i <= core.LastRow; ++i)
            for (int j = core.FirstColumn; j <= core.LastColumn; ++j)
                output.at(i, j) = expected(i, j);
        for (const StripeQuery& query : kStripes) {
            CBereich_Offset source;
            CBereich_Offset target;
            EXPECT_EQ(query(borders, &source, &target), 1);
            // The stripe lies inside the output and beside the core.
            EXPECT_GE(target.FirstRow, 0) << c.name;
            EXPECT_GE(target.FirstColumn, 0) << c.name;
            EXPECT_LT(target.LastRow, outRows) << c.name;
            EXPECT_LT(target.LastColumn, outColumns) << c.name;
            const bool besideCore = target.LastRow < core.FirstRow || target.FirstRow > core.LastRow ||
                                    target.LastColumn < core.FirstColumn || target.FirstColumn > core.LastColumn;
            EXPECT_TRUE(besideCore) << c.name;

            Plane stripe(source.LastRow - source.FirstRow + 1, source.LastColumn - source.FirstColumn + 1);
            ASSERT_EQ(borders.CreateBrcAlgRandCopy(&source, image.view(), stripe.view()), 0) << c.name;
            EXPECT_EQ(borders.CopyBrc(&target, stripe.view(), output.view()), 0) << c.name;
        }
        int wrong = 0;
        for (int i = 0; i < outRows; ++i)
            for (int j = 0; j < outColumns; ++j)
                wrong += output.at(i, j) != expected(i, j);
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// Mirroring keeps every position's Bayer phase, and each stripe names the
// red offset of its own image.
TEST(BorderRegions, StripesKeepTheBayerPhase)
{
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        Plane image(23, 27);
        for (int r = 0; r < 23; ++r)
            for (int c = 0; c < 27; ++c)
                image.at(r, c) = (r % 2 == (redOffset >> 1)) && (c % 2 == (redOffset & 1));
        for (const CBereich_Offset& given : {Region(-7, -8, 15, 20, redOffset), Region(4, 3, 22, 26, redOffset)}) {
            CBereich_Offset region = given;
            RandBereiche000 borders(image.view(), &region);
            for (const StripeQuery& query : kStripes) {
                CBereich_Offset source;
                CBereich_Offset target;
                query(borders, &source, &target);
                Plane stripe(source.LastRow - source.FirstRow + 1, source.LastColumn - source.FirstColumn + 1);
                ASSERT_EQ(borders.CreateBrcAlgRandCopy(&source, image.view(), stripe.view()), 0);
                for (int i = 0; i < stripe.rows(); ++i)
                    for (int j = 0; j < stripe.columns(); ++j) {
                        const bool red = i % 2 == (source.RotOffset >> 1) && j % 2 == (source.RotOffset & 1);
                        ASSERT_EQ(stripe.at(i, j), red ? 1 : 0) << redOffset << " " << i << " " << j;
                    }
            }
        }
    }
}

TEST(BorderRegions, WidthsMarginsAndMirroredColumns)
{
    OriginRegion origin(30, 40);
    Plane& image = origin.image;
    RandBereiche000& borders = origin.borders;
    CBereich_Offset source = origin.source;
    CBereich_Offset target = origin.target;
    EXPECT_EQ(source.FirstColumn, -8);
    EXPECT_EQ(source.LastColumn, 10);
    Plane stripe(source.LastRow - source.FirstRow + 1, 19);
    ASSERT_EQ(borders.CreateBrcAlgRandCopy(&source, image.view(), stripe.view()), 0);
    for (int j = 0; j <= 8; ++j)
        EXPECT_EQ(stripe.at(8, j), image.at(0, 8 - j)) << j;

    const struct
    {
        int width;
        int margin;
    } widths[] = {{0, 6}, {1, 6}, {2, 6}, {5, 12}};
    for (const auto& w : widths) {
        borders.SetRand(w.width);
        borders.GetLinkenRandBereich(&source, &target);
        EXPECT_EQ(source.FirstColumn, -w.margin) << w.width;
    }

    // With red on odd rows and columns, a stripe starting at the odd
    // column -7 has red on its even columns.
    Plane wide(40, 60);
    for (const auto& start : {std::pair<int, int>{-7, 0}, std::pair<int, int>{-8, 1}}) {
        CBereich_Offset odd = Region(0, start.first + 8, 9, 30, 3);
        RandBereiche000 b(wide.view(), &odd);
        b.GetLinkenRandBereich(&source, &target);
        EXPECT_EQ(source.FirstColumn, start.first);
        EXPECT_EQ(source.RotOffset & 1, start.second);
    }
}

TEST(BorderRegions, RefusedCopiesLeaveTheStripeAlone)
{
    OriginRegion origin(12, 14);
    Plane& image = origin.image;
    RandBereiche000& borders = origin.borders;
    CBereich_Offset& source = origin.source;
    const int rows = source.LastRow - source.FirstRow + 1;
    const int columns = source.LastColumn - source.FirstColumn + 1;

    Plane shortStripe(rows - 1, columns, 7);
    EXPECT_EQ(borders.CreateBrcAlgRandCopy(&source, image.view(), shortStripe.view()), 1);
    EXPECT_EQ(shortStripe.pixels(), std::vector<unsigned short>(shortStripe.pixels().size(), 7));

    // A margin of 8 cannot be mirrored inside an image of 6 columns.
    Plane narrow = Numbered(12, 6);
    Plane stripe(rows, columns, 7);
    EXPECT_EQ(borders.CreateBrcAlgRandCopy(&source, narrow.view(), stripe.view()), 1);
    EXPECT_EQ(stripe.pixels(), std::vector<unsigned short>(stripe.pixels().size(), 7));
    EXPECT_EQ(borders.CreateBrcAlgRandCopy(nullptr, image.view(), stripe.view()), 1);
}

TEST(BorderRegions, CopyBackClipsToTheOutputAndTheStripe)
{
    Plane image = Numbered(20, 20);
    CBereich_Offset region = Region(0, 0, 9, 9);
    RandBereiche000 borders(image.view(), &region);
    Plane stripe = Numbered(30, 30);
    Plane output(10, 10, kUnwritten);
    CBereich_Offset target = Region(-1, 7, 2, 12);
    EXPECT_EQ(borders.CopyBrc(&target, stripe.view(), output.view()), 1);
    // Rows 0 .. 2 and columns 7 .. 9 are written from the stripe's margin on,
    // less the row skipped above the output.
    EXPECT_EQ(output.at(0, 7), stripe.at(9, 8));
    EXPECT_EQ(output.at(2, 9), stripe.at(11, 10));
    EXPECT_EQ(output.at(3, 7), kUnwritten);
    EXPECT_EQ(output.at(0, 6), kUnwritten);

    // A stripe smaller than the destination needs is read only as far as it goes.
    Plane small = Numbered(10, 10);
    Plane out2(10, 10, kUnwritten);
    CBereich_Offset full = Region(0, 0, 9, 9);
    EXPECT_EQ(borders.CopyBrc(&full, small.view(), out2.view()), 1);
    EXPECT_EQ(out2.at(1, 1), small.at(9, 9));
    EXPECT_EQ(out2.at(2, 2), kUnwritten);
}

TEST(BorderRegions, ColumnGroupsStartOnRedAndStayInTheImage)
{
    Plane image(40, 110);
    CBereich_Offset given = Region(0, 1, 19, 100, 0);
    RandBereiche001 groups(image.view(), &given, 1, 6);
    EXPECT_EQ(groups.Bereich.FirstColumn, 2);
    EXPECT_EQ(groups.Bereich.LastColumn, 103);
    EXPECT_EQ(groups.AusgabeSpalten, 102);

    // A last column beyond the image is pulled back by whole groups.
    CBereich_Offset late = Region(0, 100, 19, 200, 0);
    RandBereiche001 pulled(image.view(), &late, 1, 6);
    EXPECT_EQ(pulled.Bereich.LastColumn, 105);
    EXPECT_EQ((pulled.Bereich.LastColumn - 100 + 1) % 6, 0);

    // Destinations are in output columns, one per group.
    CBereich_Offset source;
    CBereich_Offset target;
    groups.SetRand(3);
    groups.GetRechtenRandBereich(&source, &target);
    EXPECT_EQ(target.FirstColumn, 102 / 6 - 3);
    EXPECT_EQ(target.LastColumn, 102 / 6 - 1);
    EXPECT_EQ(source.LastColumn - source.FirstColumn + 1, 3 * 6 + 2 * 8 * 6);

    // A divisor of 0 counts as 1 instead of dividing by zero.
    RandBereiche001 single(image.view(), &given, 0, 0);
    EXPECT_EQ(single.SpaltenDivisor, 1);
}

TEST(BorderRegions, SeparateRowAndColumnBorders)
{
    Plane image(60, 60);
    CBereich_Offset given = Region(10, 10, 29, 29, 0);
    RandBereiche003 borders(image.view(), &given, 1, 1, 1, 1);
    borders.SetRand(2, 4);
    CBereich_Offset source;
    CBereich_Offset target;
    borders.GetOberenRandBereich(&source, &target);
    EXPECT_EQ(source.FirstRow, 10 - 10);
    EXPECT_EQ(source.LastRow, 10 + 4 + 10 - 1);
    EXPECT_EQ(source.FirstColumn, 10 - 6);
    EXPECT_EQ(target.LastRow, 3);
    borders.GetLinkenRandBereich(&source, &target);
    EXPECT_EQ(target.LastColumn, 1);

    RandBereiche002 scaled(image.view(), &given, 1, 2, 3, 1);
    EXPECT_EQ(scaled.AusgabeZeilen, 20 * 3);
    EXPECT_EQ(scaled.AusgabeSpalten, 20 / 2);
    CBereich core;
    scaled.SetKernBrc(&core);
    EXPECT_EQ(core.FirstRow, 3 * 3);
    EXPECT_EQ(core.LastRow, 60 - 9 - 1);
}
