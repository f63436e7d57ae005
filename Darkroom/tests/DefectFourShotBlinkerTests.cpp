// The four-shot step filter and blinker search on assembled colour planes,
// and black subtraction with blinker repair.
#include "Blemish4ShotBlinkerSuche000.h"
#include "BlemishFunktionen4.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DefectScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using darkroom_test::Plane;

// Every nonzero pixel as (row, column, value).
std::vector<std::tuple<int, int, int>> Nonzero(const Plane& p)
{
    std::vector<std::tuple<int, int, int>> out;
    for (int r = 0; r < p.rows(); ++r)
        for (int c = 0; c < p.columns(); ++c)
            if (p.at(r, c))
                out.emplace_back(r, c, p.at(r, c));
    return out;
}

void Block(Plane& p, int r, int c, unsigned short v)
{
    p.at(r, c) = p.at(r, c + 1) = p.at(r + 1, c) = p.at(r + 1, c + 1) = v;
}

TEST(FourShotFilter, MarksABrightBlockAndItsHalfSteppedRowsAndAccumulates)
{
    Plane image(8, 12, 1000);
    Block(image, 3, 5, 4000);
    Plane marks(8, 12);
    EXPECT_EQ(BlinkerFilter4Shot(4, 20, 4, image.view(), marks.view()), 0);
    using T = std::tuple<int, int, int>;
    EXPECT_EQ(Nonzero(marks), (std::vector<T>{{2, 5, 4}, {3, 5, 4}, {4, 5, 4}}));
    EXPECT_EQ(BlinkerFilter4Shot(4, 20, 4, image.view(), marks.view()), 0);
    EXPECT_EQ(Nonzero(marks), (std::vector<T>{{2, 5, 8}, {3, 5, 8}, {4, 5, 8}}));

    // A flat image and a mark image of another size.
    Plane flat(8, 12, 1000);
    Plane none(8, 12);
    EXPECT_EQ(BlinkerFilter4Shot(1, 20, 4, flat.view(), none.view()), 0);
    EXPECT_TRUE(Nonzero(none).empty());
    Plane wrong(8, 10);
    EXPECT_EQ(BlinkerFilter4Shot(1, 20, 4, image.view(), wrong.view()), -1);
}

TEST(FourShotFilter, BlackSubtractionRepairsOnlyPixelsAtTheThreshold)
{
    Plane image(12, 12, 1000);
    image.at(6, 6) = 9000;
    image.at(3, 8) = 3000;
    Plane black(12, 12, 100);
    black.at(1, 1) = 2000;
    Plane result(12, 12);
    EXPECT_EQ(SchwarzabzugMitBlinkerkorrektur(5000, image.view(), black.view(), result.view()), 0);
    EXPECT_EQ(result.at(1, 1), 0);
    EXPECT_EQ(result.at(3, 8), 2900);
    EXPECT_NEAR(result.at(6, 6), 900, 1);
    EXPECT_EQ(result.at(6, 7), 900);

    Plane small(12, 10);
    EXPECT_EQ(SchwarzabzugMitBlinkerkorrektur(5000, image.view(), black.view(), small.view()), -1);
    EXPECT_EQ(SchwarzabzugMitBlinkerkorrektur(5000, image.view(), black.view(), image.view()), -1);
}

struct Planes
{
    Plane red{16, 20, 1000}, green{16, 20, 1000}, blue{16, 20, 1000};
};

CBereich Area(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    CBereich a;
    a.Init(firstColumn, firstRow, lastColumn, lastRow);
    return a;
}

std::set<std::pair<int, int>> Search(Planes& p, CBereich area, CBlemishPixel2& list)
{
    Blemish4ShotBlinkerSuche000 search;
    EXPECT_EQ(search.Suchen(&area, p.red.view(), p.green.view(), p.blue.view(), &list), 0);
    return darkroom_test::ListedPoints(list);
}

TEST(FourShotSearch, AcceptsABlockThatOneColourFlagsInBothDirections)
{
    const CBereich whole = Area(0, 0, 15, 19);
    using Points = std::set<std::pair<int, int>>;
    {
        Planes p;
        Block(p.red, 6, 8, 4000);
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(1, 1);
        EXPECT_EQ(Search(p, whole, list), (Points{{6, 8}}));
        EXPECT_EQ(list.Punktdefekte, 1);
    }
    {
        Planes p;
        Block(p.red, 6, 8, 4000);
        Block(p.green, 6, 8, 4000);
        CBlemishPixel2 list;
        EXPECT_TRUE(Search(p, whole, list).empty()) << "two colours flag the block";
    }
    {
        // Inside an area the point is relative to its first row and column.
        Planes p;
        Block(p.blue, 6, 8, 4000);
        CBlemishPixel2 list;
        EXPECT_EQ(Search(p, Area(2, 3, 13, 16), list), (Points{{4, 5}}));
        EXPECT_EQ(list.Zeilenanzahl, 12);
        EXPECT_EQ(list.Spaltenanzahl, 14);
    }
}

TEST(FourShotSearch, MarkFormsAccumulateOrOverwriteAndTheTimingTableListsTheSteps)
{
    Planes p;
    Block(p.red, 6, 8, 4000);
    CBereich whole = Area(0, 0, 15, 19);
    Plane marks(16, 20);
    Blemish4ShotBlinkerSuche000 search;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(search.Suchen(&whole, p.red.view(), p.green.view(), p.blue.view(), marks.view()), 0);
    EXPECT_EQ(Nonzero(marks), (std::vector<std::tuple<int, int, int>>{{6, 8, 4}}));

    EXPECT_EQ(search.SuchenE(&whole, p.red.view(), p.green.view(), p.blue.view(), marks.view()), 0);
    EXPECT_EQ(marks.at(6, 8), 3);  // red along rows and along columns
    EXPECT_EQ(marks.at(5, 8), 1);  // along rows only
    EXPECT_EQ(marks.at(6, 7), 2);  // along columns only

    const CTimeTable& table = *search.GetZeitTabelle();
    ASSERT_EQ(table.Count, 11);
    EXPECT_EQ(std::string(table.Labels[0]), "Start Suche : 16 20 0 0 ");
    EXPECT_EQ(std::string(table.Labels[4]), "Gruen-Waagerechtrecht : 16 20 0 0 ");
    EXPECT_EQ(std::string(table.Labels[10]), "Extraktion : 16 20 0 0 ");
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(table.Steps[i], i);

    CBereich outside = Area(0, 0, 16, 19);
    EXPECT_EQ(search.Suchen(&outside, p.red.view(), p.green.view(), p.blue.view(), marks.view()), -1);
    Plane other(16, 18);
    EXPECT_EQ(search.Suchen(&whole, p.red.view(), other.view(), p.blue.view(), marks.view()), -1);
}

} // namespace
