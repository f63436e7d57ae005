#include "BMFarbinterpolation017.h"
#include "BMFarbinterpolation041.h"
#include "BMFarbinterpolation042.h"
#include "BMFarbinterpolation043.h"
#include "BMFarbinterpolation017_ZBS01.h"

#include "BayerRegions.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using darkroom_test::Mirrored;
using darkroom_test::Plane;
using darkroom_test::RegionOf;

namespace {

constexpr int kMaxGrey = 16383;

// A region of a mosaic and the three planes a run writes, all of the
// region's size.
struct OutputPlanes
{
    OutputPlanes(int rows, int columns, unsigned short fill)
        : red(rows, columns, fill), green(rows, columns, fill), blue(rows, columns, fill)
    {
    }
    Plane red;
    Plane green;
    Plane blue;
};

std::unique_ptr<BMFarbinterpolation017> Variant(int number)
{
    switch (number) {
    case 41:
        return std::make_unique<BMFarbinterpolation041>();
    case 42:
        return std::make_unique<BMFarbinterpolation042>();
    case 43:
        return std::make_unique<BMFarbinterpolation043>();
    case 19:
        return std::make_unique<BMFarbinterpolation017_ZBS01>();
    case 20:
        return std::make_unique<BMFarbinterpolation017_ZBS02>();
    case 21:
        return std::make_unique<BMFarbinterpolation017_ZBS03>();
    default:
        return std::make_unique<BMFarbinterpolation017>();
    }
}

int Clamp(int v)
{
    return std::clamp(v, 1, kMaxGrey);
}

// The cell formulas written out on (row, column) positions of the mosaic,
// visiting the cells of the pass area one after the other. X reads the
// mosaic; the planes are addressed at mosaic position minus the region's
// start.
class Reference
{
public:
    Reference(const Plane& mosaic, OutputPlanes& run, int firstRow, int firstColumn)
        : mosaic_(mosaic), run_(run), r0_(firstRow), c0_(firstColumn)
    {
    }

    void Run(int number, int row, int column, int rows, int columns)
    {
        for (int r = row; r < row + rows; r += 2)
            for (int c = column; c < column + columns; c += 2)
                switch (number) {
                case 41:
                    Cell041(r, c);
                    break;
                case 42:
                    Cell042(r, c);
                    break;
                case 43:
                    Cell043(r, c);
                    break;
                case 19:
                case 20:
                    CellRedDecided(r, c, number == 20);
                    break;
                default:
                    Cell017(r, c);
                }
    }

private:
    int X(int r, int c) const { return mosaic_.at(r, c); }
    unsigned short& P(Plane& p, int r, int c) { return p.at(r - r0_, c - c0_); }
    int G(int r, int c) { return P(run_.green, r, c); }
    void SetR(int r, int c, int v) { P(run_.red, r, c) = static_cast<unsigned short>(v); }
    void SetG(int r, int c, int v) { P(run_.green, r, c) = static_cast<unsigned short>(v); }
    void SetB(int r, int c, int v) { P(run_.blue, r, c) = static_cast<unsigned short>(v); }

    // The cell's four samples into their own planes.
    void CopyMeasured(int r, int c)
    {
        SetR(r, c, X(r, c));
        SetG(r, c + 1, X(r, c + 1));
        SetG(r + 1, c, X(r + 1, c));
        SetB(r + 1, c + 1, X(r + 1, c + 1));
    }

    // Red left of and above the cell, blue at its red and green sites, from
    // the colour differences to the greens in the plane.
    void Colours017(int r, int c)
    {
        const int R = X(r, c), Gr = X(r, c + 1), Gb = X(r + 1, c), B = X(r + 1, c + 1);
        const int dR0 = R - G(r, c), dRW = X(r, c - 2) - G(r, c - 2), dRN = X(r - 2, c) - G(r - 2, c),
                  dRNW = X(r - 2, c - 2) - G(r - 2, c - 2);
        SetR(r, c - 1, Clamp(X(r, c - 1) + ((dR0 + dRW) >> 1)));
        SetR(r - 1, c, Clamp(X(r - 1, c) + ((dR0 + dRN) >> 1)));
        SetR(r - 1, c - 1, Clamp(G(r - 1, c - 1) + ((dR0 + dRW + dRN + dRNW) >> 2)));
        const int dB0 = B - G(r + 1, c + 1), dBN = X(r - 1, c + 1) - G(r - 1, c + 1),
                  dBW = X(r + 1, c - 1) - G(r + 1, c - 1), dBNW = X(r - 1, c - 1) - G(r - 1, c - 1);
        SetB(r, c + 1, Clamp(Gr + ((dB0 + dBN) >> 1)));
        SetB(r + 1, c, Clamp(Gb + ((dB0 + dBW) >> 1)));
        SetB(r, c, Clamp(G(r, c) + ((dB0 + dBN + dBW + dBNW) >> 2)));
    }

    void Cell017(int r, int c)
    {
        const int R = X(r, c), Gr = X(r, c + 1), Gb = X(r + 1, c), B = X(r + 1, c + 1);
        CopyMeasured(r, c);
        {
            const int h = 2 * R - X(r, c - 2) - X(r, c + 2), v = 2 * R - X(r - 2, c) - X(r + 2, c);
            SetG(r, c, Clamp(std::abs(h) < std::abs(v) ? ((X(r, c - 1) + Gr) >> 1) + (h >> 2)
                                                       : ((X(r - 1, c) + Gb) >> 1) + (v >> 2)));
        }
        {
            const int h = 2 * B - X(r + 1, c - 1) - X(r + 1, c + 3), v = 2 * B - X(r - 1, c + 1) - X(r + 3, c + 1);
            SetG(r + 1, c + 1, Clamp(std::abs(h) < std::abs(v) ? ((Gb + X(r + 1, c + 2)) >> 1) + (h >> 2)
                                                               : ((Gr + X(r + 2, c + 1)) >> 1) + (v >> 2)));
        }
        Colours017(r, c);
    }

    // The greens left of and above the cell's red site, from the bilinear
    // greens along the smoother direction.
    void ReestimateGreenSites(int r, int c)
    {
        {
            const int g = X(r, c - 1);
            const int h = 2 * g - X(r, c - 3) - X(r, c + 1), v = 2 * g - X(r - 2, c - 1) - X(r + 2, c - 1);
            SetG(r, c - 1, Clamp(std::abs(h) < std::abs(v) ? ((G(r, c - 2) + G(r, c)) >> 1) + h / 4
                                                           : ((G(r - 1, c - 1) + G(r + 1, c - 1)) >> 1) + v / 4));
        }
        {
            const int g = X(r - 1, c);
            const int h = 2 * g - X(r - 1, c - 2) - X(r - 1, c + 2), v = 2 * g - X(r - 3, c) - X(r + 1, c);
            SetG(r - 1, c, Clamp(std::abs(h) < std::abs(v) ? ((G(r - 1, c - 1) + G(r - 1, c + 1)) >> 1) + h / 4
                                                           : ((G(r - 2, c) + G(r, c)) >> 1) + v / 4));
        }
    }

    void Cell041(int r, int c)
    {
        SetG(r, c, (X(r, c - 1) + X(r, c + 1) + X(r - 1, c) + X(r + 1, c)) >> 2);
        SetG(r + 1, c + 1, (X(r + 1, c) + X(r + 1, c + 2) + X(r, c + 1) + X(r + 2, c + 1)) >> 2);
        ReestimateGreenSites(r, c);
        SetR(r - 2, c - 2, X(r - 2, c - 2));
        const int dRNW = X(r - 2, c - 2) - G(r - 2, c - 2), dRN = X(r - 2, c) - G(r - 2, c),
                  dRW = X(r, c - 2) - G(r, c - 2), dR0 = X(r, c) - G(r, c);
        SetR(r - 2, c - 1, Clamp(G(r - 2, c - 1) + (dRNW + dRN) / 2));
        SetR(r - 1, c - 2, Clamp(G(r - 1, c - 2) + (dRNW + dRW) / 2));
        SetR(r - 1, c - 1, Clamp(G(r - 1, c - 1) + (dRNW + dRN + dRW + dR0) / 4));
        SetB(r - 1, c - 1, X(r - 1, c - 1));
        const int dB0 = X(r - 1, c - 1) - G(r - 1, c - 1), dBN = X(r - 3, c - 1) - G(r - 3, c - 1),
                  dBW = X(r - 1, c - 3) - G(r - 1, c - 3), dBNW = X(r - 3, c - 3) - G(r - 3, c - 3);
        SetB(r - 2, c - 1, Clamp(G(r - 2, c - 1) + (dB0 + dBN) / 2));
        SetB(r - 1, c - 2, Clamp(G(r - 1, c - 2) + (dB0 + dBW) / 2));
        SetB(r - 2, c - 2, Clamp(G(r - 2, c - 2) + (dB0 + dBN + dBW + dBNW) / 4));
    }

    // Bilinear estimates everywhere first, re-estimated greens at the green
    // sites, then red and blue of the cell up-left from the differences of
    // the estimates.
    void Cell042(int r, int c)
    {
        SetG(r, c, (X(r, c - 1) + X(r, c + 1) + X(r - 1, c) + X(r + 1, c)) >> 2);
        SetG(r + 1, c + 1, (X(r + 1, c) + X(r + 1, c + 2) + X(r, c + 1) + X(r + 2, c + 1)) >> 2);
        SetB(r, c, (X(r - 1, c + 1) + X(r + 1, c - 1) + X(r - 1, c - 1) + X(r + 1, c + 1)) >> 2);
        SetR(r + 1, c + 1, (X(r, c + 2) + X(r + 2, c) + X(r, c) + X(r + 2, c + 2)) >> 2);
        ReestimateGreenSites(r, c);
        const auto dB = [&](int i, int j) { return P(run_.blue, i, j) - G(i, j); };
        const auto dR = [&](int i, int j) { return P(run_.red, i, j) - G(i, j); };
        SetB(r - 2, c - 1, Clamp(G(r - 2, c - 1) + (dB(r - 2, c - 2) + dB(r - 2, c)) / 2));
        SetB(r - 1, c - 2, Clamp(G(r - 1, c - 2) + (dB(r - 2, c - 2) + dB(r, c - 2)) / 2));
        SetB(r - 1, c - 1,
             Clamp(G(r - 1, c - 1) + (dB(r - 2, c - 2) + dB(r - 2, c) + dB(r, c - 2) + dB(r, c)) / 4));
        SetR(r - 2, c - 1, Clamp(G(r - 2, c - 1) + (dR(r - 1, c - 1) + dR(r - 3, c - 1)) / 2));
        SetR(r - 1, c - 2, Clamp(G(r - 1, c - 2) + (dR(r - 1, c - 1) + dR(r - 1, c - 3)) / 2));
        SetR(r - 2, c - 2, Clamp(G(r - 2, c - 2) + (dR(r - 1, c - 1) + dR(r - 3, c - 1) + dR(r - 1, c - 3) +
                                                    dR(r - 3, c - 3)) / 4));
    }

    // Both greens decided by the red sample's second differences; with the
    // curvature term a quarter of the red's difference is added and limited.
    void CellRedDecided(int r, int c, bool withCurvature)
    {
        CopyMeasured(r, c);
        const int h = 2 * X(r, c) - X(r, c - 2) - X(r, c + 2), v = 2 * X(r, c) - X(r - 2, c) - X(r + 2, c);
        const bool horizontal = std::abs(h) < std::abs(v);
        int g0 = horizontal ? (X(r, c - 1) + X(r, c + 1)) >> 1 : (X(r - 1, c) + X(r + 1, c)) >> 1;
        int g1 = horizontal ? (X(r + 1, c) + X(r + 1, c + 2)) >> 1 : (X(r, c + 1) + X(r + 2, c + 1)) >> 1;
        if (withCurvature) {
            g0 = Clamp(g0 + (horizontal ? h >> 2 : v >> 2));
            g1 = Clamp(g1 + (horizontal ? h >> 2 : v >> 2));
        }
        SetG(r, c, g0);
        SetG(r + 1, c + 1, g1);
        Colours017(r, c);
    }

    // The 017 cell without the curvature term; the differences at this cell
    // use its greens before the limit.
    void Cell043(int r, int c)
    {
        const int R = X(r, c), Gr = X(r, c + 1), Gb = X(r + 1, c), B = X(r + 1, c + 1);
        CopyMeasured(r, c);
        const int g0 = std::abs(2 * R - X(r, c - 2) - X(r, c + 2)) < std::abs(2 * R - X(r - 2, c) - X(r + 2, c))
                           ? (Gr + X(r, c - 1)) >> 1
                           : (Gb + X(r - 1, c)) >> 1;
        SetG(r, c, Clamp(g0));
        const int g1 =
            std::abs(2 * B - X(r + 1, c - 1) - X(r + 1, c + 3)) < std::abs(2 * B - X(r - 1, c + 1) - X(r + 3, c + 1))
                ? (Gb + X(r + 1, c + 2)) >> 1
                : (Gr + X(r + 2, c + 1)) >> 1;
        SetG(r + 1, c + 1, Clamp(g1));
        const int t = (R - g0) + (X(r, c - 2) - G(r, c - 2));
        SetR(r, c - 1, Clamp(X(r, c - 1) + (t >> 1)));
        SetR(r - 1, c, Clamp(X(r - 1, c) + ((R - g0 + X(r - 2, c) - G(r - 2, c)) >> 1)));
        SetR(r - 1, c - 1,
             Clamp(G(r - 1, c - 1) + ((t + X(r - 2, c) - G(r - 2, c) + X(r - 2, c - 2) - G(r - 2, c - 2)) >> 2)));
        const int s = (B - g1) + (X(r - 1, c + 1) - G(r - 1, c + 1));
        SetB(r, c + 1, Clamp(Gr + (s >> 1)));
        SetB(r + 1, c, Clamp(Gb + ((B - g1 + X(r + 1, c - 1) - G(r + 1, c - 1)) >> 1)));
        SetB(r, c, Clamp(g0 + ((s + X(r + 1, c - 1) - G(r + 1, c - 1) + X(r - 1, c - 1) - G(r - 1, c - 1)) >> 2)));
    }

    const Plane& mosaic_;
    OutputPlanes& run_;
    int r0_;
    int c0_;
};

struct RegionCase
{
    const char* name;
    int mosaicRows, mosaicColumns;
    int firstRow, firstColumn, lastRow, lastColumn;
};

// Odd sizes, starts before the mosaic and regions reaching past it.
const RegionCase kRegions[] = {
    {"WholeOddMosaic", 37, 45, 0, 0, 36, 44},
    {"NegativeStart", 40, 44, -3, -1, 30, 40},
    {"InsideAndPastTheEnd", 48, 60, 5, 6, 52, 58},
};

struct Scene
{
    const char* name;
    int low, high;  // mosaic values drawn from low ... high
};

// Full 14-bit noise drives every clamp; values 0 ... 4 make the two
// directions tie often and push results below the minimum grey.
const Scene kScenes[] = {{"Noise14Bit", 0, kMaxGrey}, {"TinyValues", 0, 4}};

void PrintTo(const RegionCase& c, std::ostream* os)
{
    *os << c.name;
}

void PrintTo(const Scene& s, std::ostream* os)
{
    *os << s.name;
}

using Param = std::tuple<int, RegionCase, int, Scene>;

std::string CaseName(const ::testing::TestParamInfo<Param>& caseInfo)
{
    const auto& [number, regionCase, redOffset, scene] = caseInfo.param;
    return "V0" + std::to_string(number) + "_" + regionCase.name + "_Red" + std::to_string(redOffset) + "_" +
           scene.name;
}

class FastVariants : public ::testing::TestWithParam<Param>
{
};

}  // namespace

TEST_P(FastVariants, FollowTheCellFormulasAndMirrorTheRest)
{
    const auto& [number, rc, redOffset, scene] = GetParam();
    Plane mosaic(rc.mosaicRows, rc.mosaicColumns);
    mosaic.randomise(1000u * static_cast<unsigned>(redOffset) + 17u, scene.high - scene.low);
    for (auto& p : mosaic.pixels())
        p = static_cast<unsigned short>(p + scene.low);
    const int rows = rc.lastRow - rc.firstRow + 1, columns = rc.lastColumn - rc.firstColumn + 1;
    CBereich_Offset region = RegionOf(rc.firstRow, rc.firstColumn, rc.lastRow, rc.lastColumn, redOffset);

    OutputPlanes run(rows, columns, 0);
    auto variant = Variant(number);
    ASSERT_EQ(variant->Interpolate(&region, mosaic.view(), run.red.view(), run.green.view(), run.blue.view()), 0);

    // What the planes held before does not show anywhere.
    OutputPlanes other(rows, columns, 0);
    other.red.randomise(5, 65535);
    other.green.randomise(6, 65535);
    other.blue.randomise(7, 65535);
    ASSERT_EQ(Variant(number)->Interpolate(&region, mosaic.view(), other.red.view(), other.green.view(),
                                           other.blue.view()),
              0);
    EXPECT_EQ(other.red.pixels(), run.red.pixels());
    EXPECT_EQ(other.green.pixels(), run.green.pixels());
    EXPECT_EQ(other.blue.pixels(), run.blue.pixels());

    // The kept area matches the formulas cell by cell; the pass area is the
    // kept one with the mirrored rings (1, or 2 at the bottom and right of
    // 041, whose last cell row and column get no red and blue).
    const int keptRow = variant->OutRow, keptColumn = variant->OutColumn;
    const int keptRows = variant->OutRows, keptColumns = variant->OutColumns;
    const bool upLeft = number == 41 || number == 42;
    const int trailing = upLeft ? 2 : 1;
    OutputPlanes expected(rows, columns, 0);
    Reference reference(mosaic, expected, rc.firstRow, rc.firstColumn);
    const int passRow = keptRow - 1 + rc.firstRow, passColumn = keptColumn - 1 + rc.firstColumn;
    reference.Run(number, passRow, passColumn, keptRows + 1 + trailing, keptColumns + 1 + trailing);
    // The pass is the aligned work area less the variant's border.
    auto aligned = Variant(number);
    aligned->GetMaxSendCount(&region, mosaic.view());
    const int border = upLeft ? 4 : 2;
    ASSERT_EQ(passRow, aligned->WorkRow + border);
    ASSERT_EQ(passColumn, aligned->WorkColumn + border);
    ASSERT_EQ(keptRows + 1 + trailing, aligned->WorkRows - 2 * border);
    ASSERT_EQ(keptColumns + 1 + trailing, aligned->WorkColumns - 2 * border);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const int si = Mirrored(i, keptRow, keptRows), sj = Mirrored(j, keptColumn, keptColumns);
            ASSERT_EQ(run.red.at(i, j), expected.red.at(si, sj)) << "red " << i << "," << j;
            ASSERT_EQ(run.green.at(i, j), expected.green.at(si, sj)) << "green " << i << "," << j;
            ASSERT_EQ(run.blue.at(i, j), expected.blue.at(si, sj)) << "blue " << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(Demosaic, FastVariants,
                         ::testing::Combine(::testing::Values(17, 41, 42, 43, 19, 20, 21), ::testing::ValuesIn(kRegions),
                                            ::testing::Values(0, 1, 2, 3), ::testing::ValuesIn(kScenes)),
                         CaseName);

TEST(FastDemosaic, FlatImageComesBackExact)
{
    for (int number : {17, 41, 42, 43, 19, 20, 21})
        for (int value : {1, 777, kMaxGrey})
            for (int redOffset = 0; redOffset < 4; ++redOffset) {
                SCOPED_TRACE(testing::Message() << number << " " << value << " " << redOffset);
                Plane mosaic(33, 47, static_cast<unsigned short>(value));
                CBereich_Offset region = RegionOf(-2, 1, 31, 46, redOffset);
                OutputPlanes run(34, 46, 0);
                ASSERT_EQ(Variant(number)->Interpolate(&region, mosaic.view(), run.red.view(), run.green.view(),
                                                       run.blue.view()),
                          0);
                for (const Plane* p : {&run.red, &run.green, &run.blue})
                    ASSERT_TRUE(std::all_of(p->pixels().begin(), p->pixels().end(),
                                            [&](unsigned short v) { return v == value; }));
            }
}

TEST(FastDemosaic, LinearRampsComeBackWithinTheTruncation)
{
    // Each colour a plane in (row, column); second differences vanish, so
    // only the halving and quartering shifts and divisions can cost one.
    const auto redAt = [](int r, int c) { return 2000 + 30 * r + 50 * c; };
    const auto greenAt = [](int r, int c) { return 3000 + 20 * r + 40 * c; };
    const auto blueAt = [](int r, int c) { return 1500 + 40 * r + 20 * c; };
    for (int number : {17, 41, 42, 43, 19, 20, 21})
        for (int redOffset = 0; redOffset < 4; ++redOffset) {
            SCOPED_TRACE(testing::Message() << number << " " << redOffset);
            Plane mosaic(64, 64);
            for (int r = 0; r < 64; ++r)
                for (int c = 0; c < 64; ++c) {
                    const bool redRow = (r % 2) == redOffset / 2, redColumn = (c % 2) == redOffset % 2;
                    mosaic.at(r, c) = static_cast<unsigned short>(
                        redRow && redColumn ? redAt(r, c) : (!redRow && !redColumn ? blueAt(r, c) : greenAt(r, c)));
                }
            CBereich_Offset region = RegionOf(0, 0, 63, 63, redOffset);
            OutputPlanes run(64, 64, 0);
            auto variant = Variant(number);
            ASSERT_EQ(variant->Interpolate(&region, mosaic.view(), run.red.view(), run.green.view(), run.blue.view()),
                      0);
            for (int r = variant->OutRow; r < variant->OutRow + variant->OutRows; ++r)
                for (int c = variant->OutColumn; c < variant->OutColumn + variant->OutColumns; ++c) {
                    ASSERT_NEAR(run.red.at(r, c), redAt(r, c), 1) << r << "," << c;
                    ASSERT_NEAR(run.green.at(r, c), greenAt(r, c), 1) << r << "," << c;
                    ASSERT_NEAR(run.blue.at(r, c), blueAt(r, c), 1) << r << "," << c;
                }
        }
}

TEST(FastDemosaic, CellByCellWalkGivesTheRowResult)
{
    Plane mosaic(40, 52);
    mosaic.randomise(31, kMaxGrey);
    CBereich_Offset region = RegionOf(1, -2, 38, 50, 3);
    for (int number : {17, 41, 42, 43, 19, 20, 21}) {
        SCOPED_TRACE(number);
        OutputPlanes rows(38, 53, 0), cells(38, 53, 0);
        ASSERT_EQ(Variant(number)->Interpolate(&region, mosaic.view(), rows.red.view(), rows.green.view(),
                                               rows.blue.view()),
                  0);

        auto variant = Variant(number);
        variant->Region = &region;
        variant->Bayer = mosaic.view();
        variant->RedPlane = cells.red.view();
        variant->GreenPlane = cells.green.view();
        variant->BluePlane = cells.blue.view();
        ASSERT_EQ(variant->ParameterInitUndCheck(), 0);
        variant->PassIndex = 0;
        variant->InitPointerBereich();
        while (variant->BayerRow < variant->BayerRowEnd) {
            variant->UpdatePointerUndWerteZeilenanfang();
            while (variant->Cell < variant->CellEnd) {
                variant->BayermaskenInterpolation();
                variant->UpdatePointerBayerzelle();
            }
            variant->UpdatePointerZeilenende();
        }
        const int trailing = number == 41 || number == 42 ? 2 : 1;
        variant->RandSpiegelung(1, 1, trailing, trailing);
        EXPECT_EQ(cells.red.pixels(), rows.red.pixels());
        EXPECT_EQ(cells.green.pixels(), rows.green.pixels());
        EXPECT_EQ(cells.blue.pixels(), rows.blue.pixels());
    }
}

namespace {

int StopAtOnce(int, int)
{
    return 1;
}

}  // namespace

TEST(FastDemosaic, ProgressAbortThrowsThreeAndLeavesTheObjectUsable)
{
    Plane mosaic(64, 64);
    mosaic.randomise(3, kMaxGrey);
    CBereich_Offset region = RegionOf(0, 0, 63, 63, 1);
    for (int number : {17, 41, 42, 43, 19, 20, 21}) {
        SCOPED_TRACE(number);
        auto variant = Variant(number);
        variant->StepPixelsPerUnit[0] = 64;  // a unit after every cell row
        variant->Progress.UnitsTotal = variant->GetMaxSendCount(&region, mosaic.view());
        variant->SetCountMsg(reinterpret_cast<void*>(&StopAtOnce));
        OutputPlanes stopped(64, 64, 0);
        int code = 0;
        try {
            variant->Interpolate(&region, mosaic.view(), stopped.red.view(), stopped.green.view(),
                                 stopped.blue.view());
        } catch (int thrown) {
            code = thrown;
        }
        EXPECT_EQ(code, 3);
        EXPECT_EQ(variant->Progress.UnitsDone, 1);

        variant->SetCountMsg(nullptr);
        OutputPlanes again(64, 64, 0), fresh(64, 64, 0);
        ASSERT_EQ(variant->Interpolate(&region, mosaic.view(), again.red.view(), again.green.view(), again.blue.view()),
                  0);
        ASSERT_EQ(Variant(number)->Interpolate(&region, mosaic.view(), fresh.red.view(), fresh.green.view(),
                                               fresh.blue.view()),
                  0);
        EXPECT_EQ(again.green.pixels(), fresh.green.pixels());
        EXPECT_EQ(again.blue.pixels(), fresh.blue.pixels());
    }
}

// 043 limits through a table made by its constructor: a max grey set later
// does not lower the limit, and samples beyond 14 bits stay inside the
// table and its range.
TEST(FastDemosaic, LimitTableOf043IsFixedAtConstructionAndBoundsEveryIndex)
{
    CBereich_Offset region = RegionOf(0, 0, 47, 47, 0);
    for (int high : {kMaxGrey, 65535}) {
        Plane mosaic(48, 48);
        mosaic.randomise(static_cast<std::uint32_t>(high), high);
        BMFarbinterpolation043 variant;
        variant.MaxGrey = 4095;
        OutputPlanes run(48, 48, 0);
        ASSERT_EQ(variant.Interpolate(&region, mosaic.view(), run.red.view(), run.green.view(), run.blue.view()), 0);
        int largest = 0;
        for (const Plane* p : {&run.red, &run.green, &run.blue})
            for (unsigned short v : p->pixels()) {
                ASSERT_GE(v, 1);
                largest = std::max<int>(largest, v);
            }
        // Interpolated values reach above 4095 but never above 16383 (the
        // measured samples are copied as they are).
        EXPECT_GT(largest, 4095) << high;
        for (int r = variant.OutRow; r < variant.OutRow + variant.OutRows; ++r)
            for (int c = variant.OutColumn; c < variant.OutColumn + variant.OutColumns; ++c) {
                if ((r + c) % 2 == 0) {  // red and blue sites: interpolated green
                    ASSERT_LE(run.green.at(r, c), kMaxGrey) << high << " " << r << "," << c;
                }
            }
    }
}
