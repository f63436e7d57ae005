#include "BildAlgorithmenInterface1.h"
#include "BVAlgorithmen0.h"
#include "BVAlgorithmen1.h"
#include "CTimeTable.h"
#include "SchachbrettFilter000.h"
#include "SchachbrettFilter001.h"
#include "SchachbrettFilter002.h"
#include "SchachbrettFilter003.h"
#include "SchachbrettFilter004.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using darkroom_test::Plane;

namespace {

// A tap as column offset, row offset and weight.
struct Tap
{
    int dx;
    int dy;
    int weight;
};

// A tap's pixel, the offsets reflected through the centre where they would
// leave the image.
int TapValue(const Plane& in, int y, int x, int dx, int dy)
{
    if (y + dy < 0 || y + dy >= in.rows())
        dy = -dy;
    if (x + dx < 0 || x + dx >= in.columns())
        dx = -dx;
    return in.at(y + dy, x + dx);
}

int WeightedSum(const Plane& in, int y, int x, const std::vector<Tap>& taps)
{
    int sum = 0;
    for (const Tap& t : taps)
        sum += t.weight * TapValue(in, y, x, t.dx, t.dy);
    return sum;
}

// The two 13-tap kernels of the plain checkerboard filter for one set.
struct Set000
{
    int whiteCentre, axis, nearDiagonal, farDiagonal, whiteShift, whiteOffset;
    int blackCentre, direct, knight, blackShift, blackOffset;
};

std::vector<Tap> WhiteTaps(const Set000& s)
{
    return {{0, 0, s.whiteCentre},   {0, -2, s.axis},         {2, 0, s.axis},          {0, 2, s.axis},
            {-2, 0, s.axis},         {1, -1, s.nearDiagonal}, {2, -2, s.farDiagonal},  {1, 1, s.nearDiagonal},
            {2, 2, s.farDiagonal},   {-1, 1, s.nearDiagonal}, {-2, 2, s.farDiagonal},  {-1, -1, s.nearDiagonal},
            {-2, -2, s.farDiagonal}};
}

std::vector<Tap> BlackTaps(const Set000& s)
{
    return {{0, 0, s.blackCentre}, {0, -1, s.direct}, {1, 0, s.direct},  {0, 1, s.direct},  {-1, 0, s.direct},
            {1, -2, s.knight},     {2, -1, s.knight}, {2, 1, s.knight},  {1, 2, s.knight},  {-1, 2, s.knight},
            {-2, 1, s.knight},     {-2, -1, s.knight}, {-1, -2, s.knight}};
}

bool IsWhite(int y, int x, int phase)
{
    return ((y + x) % 2 == 0) == (phase == 0);
}

Plane Model000(const Plane& in, int phase, const Set000& s)
{
    Plane out(in.rows(), in.columns());
    const auto white = WhiteTaps(s);
    const auto black = BlackTaps(s);
    for (int y = 0; y < in.rows(); ++y)
        for (int x = 0; x < in.columns(); ++x) {
            const bool w = IsWhite(y, x, phase);
            const int v = (WeightedSum(in, y, x, w ? white : black) >> (w ? s.whiteShift : s.blackShift)) +
                          (w ? s.whiteOffset : s.blackOffset);
            out.at(y, x) = static_cast<unsigned short>(v < 1 ? 0 : v);
        }
    return out;
}

const Set000 kDefault = {4, -2, 4, -1, 3, 0, 0, 3, -1, 2, 0};
const Set000 kSets[4] = {
    {44, -2, 8, -1, 6, 0, 0, 10, -1, 5, 0},
    {12, -2, 0, -1, 6, 8192, 0, 2, -1, 5, 8192},
    {4, 0, 1, 0, 3, 0, 0, 1, 0, 2, 0},
    {-20, -2, 8, -1, 6, 8192, -32, 10, -1, 5, 8192},
};

// Diagonal Laplacians of the detail measure: at a white square five groups
// centred on (-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1) weighted 1 1 4 1 1, at a
// black square four centred on (0, -1), (-1, 0), (1, 0), (0, 1).
Plane Model001(const Plane& in, int phase)
{
    Plane out(in.rows(), in.columns());
    const auto laplacian = [&](int y, int x, int cx, int cy) {
        const int s = TapValue(in, y, x, cx - 1, cy - 1) + TapValue(in, y, x, cx + 1, cy - 1) -
                      4 * TapValue(in, y, x, cx, cy) + TapValue(in, y, x, cx - 1, cy + 1) +
                      TapValue(in, y, x, cx + 1, cy + 1);
        return std::abs(s) >> 3;
    };
    for (int y = 0; y < in.rows(); ++y)
        for (int x = 0; x < in.columns(); ++x) {
            int v;
            if (IsWhite(y, x, phase))
                v = (laplacian(y, x, -1, -1) + laplacian(y, x, 1, -1) + 4 * laplacian(y, x, 0, 0) +
                     laplacian(y, x, -1, 1) + laplacian(y, x, 1, 1)) >> 3;
            else
                v = (laplacian(y, x, 0, -1) + laplacian(y, x, -1, 0) + laplacian(y, x, 1, 0) +
                     laplacian(y, x, 0, 1)) >> 2;
            out.at(y, x) = static_cast<unsigned short>(v);
        }
    return out;
}

// Kernels of colour phase interpolation, set 1: at the colour, between two
// colour pixels of a row, of a column, and diagonally between four.
Plane Model002Averaging(const Plane& in, int phase)
{
    const std::vector<Tap> centre = {{-2, -2, 1}, {0, -2, 2}, {2, -2, 1}, {-2, 0, 2}, {0, 0, 4},
                                     {2, 0, 2},   {-2, 2, 1}, {0, 2, 2},  {2, 2, 1}};
    const std::vector<Tap> horizontal = {{-1, -2, 1}, {1, -2, 1}, {-1, 0, 2}, {1, 0, 2}, {-1, 2, 1}, {1, 2, 1}};
    const std::vector<Tap> vertical = {{-2, -1, 1}, {0, -1, 2}, {2, -1, 1}, {-2, 1, 1}, {0, 1, 2}, {2, 1, 1}};
    const std::vector<Tap> diagonal = {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    Plane out(in.rows(), in.columns());
    for (int y = 0; y < in.rows(); ++y)
        for (int x = 0; x < in.columns(); ++x) {
            const bool colourRow = y % 2 == phase / 2;
            const bool colourColumn = x % 2 == phase % 2;
            int v;
            if (colourRow && colourColumn)
                v = WeightedSum(in, y, x, centre) >> 4;
            else if (colourRow)
                v = WeightedSum(in, y, x, horizontal) >> 3;
            else if (colourColumn)
                v = WeightedSum(in, y, x, vertical) >> 3;
            else
                v = WeightedSum(in, y, x, diagonal) >> 2;
            out.at(y, x) = static_cast<unsigned short>(v);
        }
    return out;
}

const std::pair<int, int> kSizes[] = {{4, 6}, {5, 7}, {6, 9}, {9, 8}, {10, 11}, {17, 16}};

}  // namespace

TEST(CheckerboardFilter000, EverySetMatchesItsKernelsAtEveryPixel)
{
    std::uint32_t seed = 100;
    for (const auto& size : kSizes) {
        for (int phase : {0, 1, 7}) {
            Plane in(size.first, size.second);
            in.randomise(seed++, 16383);
            Plane out(size.first, size.second);
            SchachbrettFilter000 defaults;
            ASSERT_EQ(defaults.Filterung(phase, in.view(), out.view()), 0);
            EXPECT_EQ(out.pixels(), Model000(in, phase, kDefault).pixels())
                << size.first << "x" << size.second << " phase " << phase;
            for (int set = 0; set < 4; ++set) {
                SchachbrettFilter000 filter;
                EXPECT_EQ(filter.SetFilterKoeffizienten(set), 0);
                ASSERT_EQ(filter.Filterung(phase, in.view(), out.view()), 0);
                EXPECT_EQ(out.pixels(), Model000(in, phase, kSets[set]).pixels())
                    << size.first << "x" << size.second << " phase " << phase << " set " << set;
            }
        }
    }
}

TEST(CheckerboardFilter000, FlatImagesKeepTheirLevelOrGiveTheHighPassCentre)
{
    Plane flat(7, 8, 1000);
    Plane out(7, 8);
    for (int set : {0, 2}) {
        SchachbrettFilter000 filter;
        filter.SetFilterKoeffizienten(set);
        filter.Filterung(0, flat.view(), out.view());
        EXPECT_EQ(out.pixels(), flat.pixels()) << set;
    }
    for (int set : {1, 3}) {
        SchachbrettFilter000 filter;
        filter.SetFilterKoeffizienten(set);
        filter.Filterung(1, flat.view(), out.view());
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(56, 8192)) << set;
    }
    SchachbrettFilter000 unchangedSet;
    unchangedSet.SetFilterKoeffizienten(2);
    EXPECT_EQ(unchangedSet.SetFilterKoeffizienten(4), 0);  // keeps set 2
    Plane in(7, 8);
    in.randomise(3, 16383);
    unchangedSet.Filterung(0, in.view(), out.view());
    EXPECT_EQ(out.pixels(), Model000(in, 0, kSets[2]).pixels());
}

TEST(CheckerboardFilter000, RefusesOtherSizesAndSmallImages)
{
    Plane in(6, 6, 5);
    for (const auto& size : {std::pair<int, int>{7, 6}, {6, 7}}) {
        Plane out(size.first, size.second, 9);
        EXPECT_EQ(SchachbrettFilter000().Filterung(0, in.view(), out.view()), 1);
        EXPECT_EQ(SchachbrettFilter001().Filterung(0, in.view(), out.view()), 1);
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 9));
    }
    for (const auto& size : {std::pair<int, int>{3, 6}, {4, 5}}) {
        Plane small(size.first, size.second, 5);
        Plane out(size.first, size.second, 9);
        EXPECT_EQ(SchachbrettFilter000().Filterung(0, small.view(), out.view()), 1);
        EXPECT_EQ(SchachbrettFilter001().Filterung(0, small.view(), out.view()), 1);
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 9));
    }
    EXPECT_EQ(SchachbrettFilter000().Filterung(0, in.view(), in.view()), 1);
}

TEST(CheckerboardFilter001, MeasuresDiagonalLaplacians)
{
    std::uint32_t seed = 200;
    for (const auto& size : kSizes) {
        for (int phase : {0, 1}) {
            Plane in(size.first, size.second);
            in.randomise(seed++, 16383);
            Plane out(size.first, size.second);
            SchachbrettFilter001 filter;
            ASSERT_EQ(filter.Filterung(phase, in.view(), out.view()), 0);
            EXPECT_EQ(out.pixels(), Model001(in, phase).pixels())
                << size.first << "x" << size.second << " phase " << phase;
        }
    }
    Plane flat(6, 6, 700);
    Plane out(6, 6, 1);
    SchachbrettFilter001().Filterung(0, flat.view(), out.view());
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(36, 0));
}

TEST(CheckerboardFilter002, AveragingMatchesItsKernelsAtEveryPixel)
{
    std::uint32_t seed = 300;
    for (const auto& size : {std::pair<int, int>{8, 8}, {9, 11}, {12, 9}, {16, 17}}) {
        for (int phase = 0; phase < 4; ++phase) {
            Plane in(size.first, size.second);
            in.randomise(seed++, 16383);
            Plane out(size.first, size.second);
            SchachbrettFilter002 filter;
            filter.SetFilterKoeffizienten(1);
            ASSERT_EQ(filter.Filterung(phase, in.view(), out.view()), 0);
            EXPECT_EQ(out.pixels(), Model002Averaging(in, phase).pixels())
                << size.first << "x" << size.second << " phase " << phase;
        }
    }
}

TEST(CheckerboardFilter002, FlatImagesAndTheReflectedTaps)
{
    Plane flat(9, 10, 3000);
    Plane out(9, 10);
    for (int set : {1, 2}) {
        SchachbrettFilter002 filter;
        filter.SetFilterKoeffizienten(set);
        ASSERT_EQ(filter.Filterung(2, flat.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), flat.pixels()) << set;
    }
    SchachbrettFilter002 difference;  // set 0 from the constructor
    ASSERT_EQ(difference.Filterung(1, flat.view(), out.view()), 0);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(90, 8192));

    // Phase 2: row 0 is no colour row and (0, 0) lies between two colour
    // pixels of its column; the taps one row up and two columns left are
    // reflected to one row down and two columns right.
    Plane in(8, 8);
    in.randomise(31, 16383);
    SchachbrettFilter002 averaging;
    averaging.SetFilterKoeffizienten(1);
    Plane averaged(8, 8);
    ASSERT_EQ(averaging.Filterung(2, in.view(), averaged.view()), 0);
    EXPECT_EQ(averaged.at(0, 0), (4 * in.at(1, 0) + 4 * in.at(1, 2)) >> 3);

    Plane small(7, 8, 1);
    Plane smallOut(7, 8, 9);
    EXPECT_EQ(SchachbrettFilter002().Filterung(0, small.view(), smallOut.view()), 1);
    Plane wide(8, 9, 9);
    Plane square(8, 8, 1);
    EXPECT_EQ(SchachbrettFilter002().Filterung(0, square.view(), wide.view()), 1);
    EXPECT_EQ(SchachbrettFilter002().Filterung(4, square.view(), square.view()), 1);
    EXPECT_EQ(smallOut.pixels(), std::vector<unsigned short>(56, 9));
    // Each refusal on its own, nothing written: fewer than 8 columns, a
    // phase outside 0 ... 3, an output sharing the input's pixels.
    Plane narrow(8, 7, 1), narrowOut(8, 7, 9), squareOut(8, 8, 9);
    EXPECT_EQ(SchachbrettFilter002().Filterung(1, narrow.view(), narrowOut.view()), 1);
    EXPECT_EQ(narrowOut.pixels(), std::vector<unsigned short>(56, 9));
    for (int phase : {-1, 4})
        EXPECT_EQ(SchachbrettFilter002().Filterung(phase, square.view(), squareOut.view()), 1) << phase;
    EXPECT_EQ(squareOut.pixels(), std::vector<unsigned short>(64, 9));
    Plane buffer(1, 65, 1);
    CI2Matrix first, second;
    first.Init(8, 8, buffer.view()->Pixels);
    second.Init(8, 8, buffer.view()->Pixels + 1);
    EXPECT_EQ(SchachbrettFilter002().Filterung(0, &first, &second), 1);
    EXPECT_EQ(buffer.pixels(), std::vector<unsigned short>(65, 1));
}

TEST(CheckerboardFilter002, WiderAveragingAndColourMinusGreenAtAColourPixel)
{
    Plane in(10, 10);
    in.randomise(44, 16383);
    const auto p = [&](int y, int x) { return static_cast<int>(in.at(y, x)); };
    Plane out(10, 10);
    SchachbrettFilter002 wide;
    wide.SetFilterKoeffizienten(2);
    ASSERT_EQ(wide.Filterung(0, in.view(), out.view()), 0);
    // (4, 5): a colour row between two colour pixels.
    EXPECT_EQ(out.at(4, 5), (2 * p(2, 4) + 2 * p(2, 6) + p(4, 2) + 3 * p(4, 4) + 3 * p(4, 6) + p(4, 8) +
                             2 * p(6, 4) + 2 * p(6, 6)) >> 4);
    SchachbrettFilter002 difference;
    ASSERT_EQ(difference.Filterung(0, in.view(), out.view()), 0);
    const int sum = p(2, 3) + p(2, 5) + p(3, 2) - 10 * p(3, 4) + p(3, 6) - 10 * p(4, 3) + 32 * p(4, 4) -
                    10 * p(4, 5) + p(5, 2) - 10 * p(5, 4) + p(5, 6) + p(6, 3) + p(6, 5);
    EXPECT_EQ(out.at(4, 4), static_cast<unsigned short>((sum >> 5) + 8192));
}

// The grouped sums give the looped kernels' results for the sets they are
// used with, at the mirrored borders too; the refusals are the base's.
TEST(CheckerboardFilter003, GroupedKernelsMatchTheLoopedOnes)
{
    std::uint32_t seed = 400;
    for (const auto& size : kSizes) {
        for (int phase : {0, 1}) {
            Plane in(size.first, size.second);
            in.randomise(seed++, 16383);
            for (int set : {-1, 0, 1}) {
                SchachbrettFilter003 grouped;
                grouped.SetFilterKoeffizienten(set);  // -1 keeps the default set
                Plane out(size.first, size.second);
                ASSERT_EQ(grouped.Filterung(phase, in.view(), out.view()), 0);
                EXPECT_EQ(out.pixels(), Model000(in, phase, set < 0 ? kDefault : kSets[set]).pixels())
                    << size.first << "x" << size.second << " phase " << phase << " set " << set;
            }
        }
    }
    Plane small(3, 6, 5);
    Plane out(3, 6, 9);
    EXPECT_EQ(SchachbrettFilter003().Filterung(0, small.view(), out.view()), 1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(18, 9));
}

TEST(CheckerboardFilter004, FixedKernelsMatchTheColourAveraging)
{
    std::uint32_t seed = 500;
    for (const auto& size : {std::pair<int, int>{8, 8}, {9, 11}, {12, 9}, {16, 17}}) {
        for (int phase = 0; phase < 4; ++phase) {
            Plane in(size.first, size.second);
            in.randomise(seed++, 16383);
            Plane out(size.first, size.second);
            SchachbrettFilter004 filter;
            ASSERT_EQ(filter.Filterung(phase, in.view(), out.view()), 0);
            EXPECT_EQ(out.pixels(), Model002Averaging(in, phase).pixels())
                << size.first << "x" << size.second << " phase " << phase;
        }
    }
    Plane square(8, 8, 1), squareOut(8, 8, 9), small(7, 8, 1), smallOut(7, 8, 9);
    EXPECT_EQ(SchachbrettFilter004().Filterung(4, square.view(), squareOut.view()), 1);
    EXPECT_EQ(SchachbrettFilter004().Filterung(0, small.view(), smallOut.view()), 1);
    EXPECT_EQ(squareOut.pixels(), std::vector<unsigned short>(64, 9));
    EXPECT_EQ(smallOut.pixels(), std::vector<unsigned short>(56, 9));
}

// The interface picks the filter by number; the objects' own tests cover
// what each computes.
TEST(CheckerboardInterface, NumbersSelectTheFilters)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane in(10, 12);
    in.randomise(55, 16383);
    const auto run = [&](int number, int phase) {
        Plane out(10, 12);
        algorithms->SchachbrettFilter(phase, in.view(), out.view(), number);
        return out;
    };
    Plane expected(10, 12);
    for (int number : {0, 9, -1}) {
        SchachbrettFilter00(in.view(), expected.view(), 1);
        EXPECT_EQ(run(number, 1).pixels(), expected.pixels()) << number;
    }
    for (int number : {1, 2, 3}) {
        SchachbrettFilter000 filter;
        filter.SetFilterKoeffizienten(number - 1);
        filter.Filterung(1, in.view(), expected.view());
        EXPECT_EQ(run(number, 1).pixels(), expected.pixels()) << number;
    }
    SchachbrettFilter001().Filterung(0, in.view(), expected.view());
    EXPECT_EQ(run(4, 0).pixels(), expected.pixels());
    for (int number : {5, 6, 7}) {
        SchachbrettFilter002 filter;
        filter.SetFilterKoeffizienten(number - 5);
        filter.Filterung(1, in.view(), expected.view());  // phase 2 becomes (2 + 1) % 2
        EXPECT_EQ(run(number, 2).pixels(), expected.pixels()) << number;
    }
    Plane copy(in);
    SchachbrettFilter02(copy.view(), 3);
    EXPECT_EQ(run(8, 3).pixels(), copy.pixels());
    CTimeTable* table = algorithms->GetZeittabelle();
    EXPECT_EQ(table->Count, 2);
    EXPECT_STREQ(table->Labels[1], "SchachbrettFilter");
}
