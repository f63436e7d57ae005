// The development demosaic gives the same bits whatever its work planes
// held before the call, on every red offset, odd sizes and narrow regions.
#include "BMFarbinterpolationD032.h"
#include "CpuDispatch.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

using darkroom_test::Plane;

namespace {

// The development demosaic with its work planes filled before the passes
// run: 0, a constant, or seeded noise.
class PrefilledPlanes : public BMFarbinterpolationD032
{
public:
    enum Fill { kZeros, kOnes, kNoise };
    explicit PrefilledPlanes(Fill fill) : fill_(fill)
    {
        int ints[9] = {0, 0, 2000, 100, 2, 8, 100, 1, 0};
        double doubles[1] = {0.8};
        SetParameter(ints, doubles);
    }
    int ParameterInitUndCheck() override
    {
        const int code = BMFarbinterpolationD032::ParameterInitUndCheck();
        if (code != 0)
            return code;
        std::mt19937 generator(7);
        for (CI2Matrix& plane : WorkPlane) {
            const long long n = static_cast<long long>(plane.Rows) * plane.Columns;
            for (long long i = 0; i < n; ++i)
                plane.Pixels[i] = fill_ == kZeros ? 0 : fill_ == kOnes ? 65535 : static_cast<unsigned short>(generator());
        }
        return 0;
    }

private:
    Fill fill_;
};

struct Out
{
    Out(int rows, int columns) : planes{Plane(rows, columns), Plane(rows, columns), Plane(rows, columns)} {}
    std::array<Plane, 3> planes;
};

Out DemosaicWith(PrefilledPlanes::Fill fill, Plane& mosaic, int firstRow, int firstColumn, int lastRow, int lastColumn,
        int redOffset)
{
    PrefilledPlanes variant(fill);
    CBereich_Offset region;
    region.Init2(firstColumn, firstRow, lastColumn, lastRow, redOffset);
    Out out(lastRow - firstRow + 1, lastColumn - firstColumn + 1);
    EXPECT_EQ(variant.Interpolate(&region, mosaic.view(), out.planes[0].view(), out.planes[1].view(),
                                  out.planes[2].view()),
              0);
    return out;
}

}  // namespace

TEST(DevelopmentDemosaic, ResultDoesNotDependOnWhatTheWorkPlanesHeld)
{
    const struct
    {
        int rows, columns, firstRow, firstColumn, lastRow, lastColumn;
    } cases[] = {
        {64, 64, 0, 0, 63, 63},    // square, even
        {45, 71, 0, 0, 44, 70},    // odd both ways
        {60, 80, 13, 7, 50, 72},   // region at odd origin inside the mosaic
        {120, 48, 0, 0, 119, 47},  // a narrow stripe
        {30, 34, 0, 0, 29, 33},    // hardly wider than the border
        {12, 90, 0, 0, 11, 89},    // fewer rows than the border
    };
    for (const auto& c : cases) {
        Plane mosaic(c.rows, c.columns);
        mosaic.randomise(static_cast<std::uint32_t>(c.rows * 131 + c.columns), 16383);
        for (int offset = 0; offset < 4; ++offset) {
            const Out reference = DemosaicWith(PrefilledPlanes::kZeros, mosaic, c.firstRow, c.firstColumn, c.lastRow,
                                      c.lastColumn, offset);
            for (const auto fill : {PrefilledPlanes::kOnes, PrefilledPlanes::kNoise}) {
                const Out out = DemosaicWith(fill, mosaic, c.firstRow, c.firstColumn, c.lastRow, c.lastColumn, offset);
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(out.planes[k].pixels(), reference.planes[k].pixels())
                        << c.rows << "x" << c.columns << " offset " << offset << " fill " << fill << " plane " << k;
            }
        }
    }
}

namespace {

// Greens and differences over the whole 16-bit range, with runs of equal
// greens (zero weights and activities) and greens of 0 (raised to 1).
Plane KernelInput(int rows, int columns, std::uint32_t seed, bool green)
{
    Plane plane(rows, columns);
    std::mt19937 generator(seed);
    for (auto& p : plane.pixels()) {
        const unsigned r = generator() % 8;
        p = static_cast<unsigned short>(r == 0 ? 0 : r == 1 ? 65535 : r == 2 && green ? 1000 : generator());
    }
    return plane;
}

// Runs both instruction-set levels and restores the level found.
class DevelopmentDemosaicKernels : public ::testing::Test
{
protected:
    void TearDown() override { SetCpuLevelForTesting(initial_); }
    static constexpr CpuLevel kLevels[] = {CpuLevel::Baseline, CpuLevel::X86_64_V3};

private:
    CpuLevel initial_ = ActiveCpuLevel();
};

}  // namespace

TEST_F(DevelopmentDemosaicKernels, DifferenceRowGivesTheQuotientsOfTheSiteBySiteOne)
{
    constexpr int kRows = 9;
    constexpr int kColumns = 203;
    BMFarbinterpolationD032 variant;
    for (const CpuLevel level : kLevels) {
        SetCpuLevelForTesting(level);
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            Plane green = KernelInput(kRows, kColumns, seed, true);
            const Plane start = KernelInput(kRows, kColumns, seed + 1000, false);
            // Diagonal neighbours, then axial ones; row 4, odd and even
            // first sites, row lengths around a vector's width.
            for (const auto& [a, b] : {std::array<int, 2>{kColumns - 1, kColumns + 1}, {1, kColumns}}) {
                for (const int first : {2, 3}) {
                    for (const long long cells : {1LL, 7LL, 33LL, 98LL}) {
                        Plane expected = start;
                        Plane actual = start;
                        unsigned short* const e = &expected.at(4, first);
                        unsigned short* const g = &green.at(4, first);
                        for (long long j = 0; j < cells; ++j)
                            variant.FarbDifferenzInterpolation(e + 2 * j, g + 2 * j, a, b);
                        variant.FarbDifferenzInterpolationZeile(&actual.at(4, first), g, a, b, cells);
                        ASSERT_EQ(actual.pixels(), expected.pixels())
                            << "seed " << seed << " offsets " << a << "," << b << " first " << first << " cells "
                            << cells << " level " << static_cast<int>(level);
                    }
                }
            }
        }
    }
}

namespace {

// The directional greens of a row of cells, open to the test.
class CurvatureProbe : public BMFarbinterpolationD032
{
public:
    void setMaxGrey(int maxGrey) { MaxGrau = maxGrey; }
    void greensOfRow(unsigned short* redSite, unsigned short* work, int columns, long long cells)
    {
        M = redSite;
        W[kWork1] = work;
        MosaicColumns = columns;
        OutColumns = columns;
        DirectionalGreensOfRow(cells);
    }
};

}  // namespace

TEST_F(DevelopmentDemosaicKernels, CurvatureRowGivesTheFitsOfTheSiteBySiteOne)
{
    constexpr int kRows = 11;
    constexpr int kColumns = 211;
    CurvatureProbe variant;
    for (const CpuLevel level : kLevels) {
        SetCpuLevelForTesting(level);
        // Max greys below the minimum output, of the development, of 16 bits.
        for (const int maxGrey : {0, 16383, 65535}) {
            variant.setMaxGrey(maxGrey);
            for (std::uint32_t seed = 1; seed <= 30; ++seed) {
                Plane mosaic = KernelInput(kRows, kColumns, seed, true);
                for (const int first : {2, 3}) {
                    for (const long long cells : {1LL, 9LL, (kColumns - 5 - first) / 2LL}) {
                        Plane expected(kRows, kColumns);
                        Plane actual(kRows, kColumns);
                        unsigned short* const red = &mosaic.at(4, first);
                        unsigned short* const blue = &mosaic.at(5, first + 1);
                        for (int j = 0; j < cells; ++j) {
                            const auto fit = [&variant](unsigned short* v) {
                                return std::array<int, 2>{variant.KruemmungsInterpolation(v, 1),
                                                          variant.KruemmungsInterpolation(v, kColumns)};
                            };
                            const auto [redW, redS] = fit(red + 2 * j);
                            const auto [blueW, blueS] = fit(blue + 2 * j);
                            expected.at(4, first + 2 * j) = static_cast<unsigned short>(redW);
                            expected.at(4, first + 2 * j + 1) = static_cast<unsigned short>(redS);
                            expected.at(5, first + 2 * j + 1) = static_cast<unsigned short>(blueW);
                            expected.at(5, first + 2 * j + 2) = static_cast<unsigned short>(blueS);
                        }
                        variant.greensOfRow(red, &actual.at(4, first), kColumns, cells);
                        ASSERT_EQ(actual.pixels(), expected.pixels())
                            << "seed " << seed << " first " << first << " cells " << cells << " max grey "
                            << maxGrey << " level " << static_cast<int>(level);
                    }
                }
            }
        }
    }
}

namespace {

// The hues of a row of cells, by the kernel and site by site.
class HueProbe : public BMFarbinterpolationD032
{
public:
    void setMaxGrey(int maxGrey) { MaxGrau = maxGrey; }
    void huesOfRow(bool byKernel, unsigned short* redSite, int mosaicColumns, unsigned short* const work[3],
                   int columns, long long cells)
    {
        M = redSite;
        W[kWork1] = work[0];
        W[kWork2] = work[1];
        W[kWork3] = work[2];
        MosaicColumns = mosaicColumns;
        MosaicDiagonalMinus = mosaicColumns - 1;
        MosaicDiagonalPlus = mosaicColumns + 1;
        OutColumns = columns;
        OutDiagonalMinus = columns - 1;
        OutDiagonalPlus = columns + 1;
        if (byKernel)
            HuesOfRow(cells);
        else
            BMFarbinterpolationD031::HuesOfRow(cells);
    }
};

}  // namespace

TEST_F(DevelopmentDemosaicKernels, HueRowGivesTheSharesOfTheSiteBySiteOne)
{
    // The mosaic wider than the work planes, so that a mixed-up stride shows.
    constexpr int kRows = 9;
    constexpr int kMosaicColumns = 219;
    constexpr int kColumns = 205;
    HueProbe variant;
    for (const CpuLevel level : kLevels) {
        SetCpuLevelForTesting(level);
        for (const int maxGrey : {0, 16383, 65535}) {
            variant.setMaxGrey(maxGrey);
            for (std::uint32_t seed = 1; seed <= 30; ++seed) {
                Plane mosaic = KernelInput(kRows, kMosaicColumns, seed, true);
                const Plane greens = KernelInput(kRows, kColumns, seed + 500, true);
                const Plane start = KernelInput(kRows, kColumns, seed + 1000, false);
                for (const int first : {2, 3}) {
                    for (const long long cells : {1LL, 9LL, 33LL, (kColumns - 4 - first) / 2LL}) {
                        std::array<Plane, 3> expected = {greens, start, start};
                        std::array<Plane, 3> actual = expected;
                        const auto run = [&](bool byKernel, std::array<Plane, 3>& planes) {
                            unsigned short* const work[3] = {&planes[0].at(3, first), &planes[1].at(3, first),
                                                             &planes[2].at(3, first)};
                            variant.huesOfRow(byKernel, &mosaic.at(3, first + 5), kMosaicColumns, work, kColumns,
                                              cells);
                        };
                        run(false, expected);
                        run(true, actual);
                        for (int k = 1; k < 3; ++k)
                            ASSERT_EQ(actual[k].pixels(), expected[k].pixels())
                                << "seed " << seed << " first " << first << " cells " << cells << " max grey "
                                << maxGrey << " plane " << k << " level " << static_cast<int>(level);
                    }
                }
            }
        }
    }
}

namespace {

// A refinement pass's row of cells, by the kernel and site by site.
class RefinementProbe : public BMFarbinterpolationD032
{
public:
    void setMaxGrey(int maxGrey) { MaxGrau = maxGrey; }
    void refineRow(bool byKernel, Plane& source, Plane& destination, int row, int sourceColumn, int column,
                   long long cells)
    {
        Mosaic = source.view();
        WalkPlane[kGreen] = destination.view();
        M = &source.at(row, sourceColumn);
        W[kGreen] = &destination.at(row, column);
        MosaicColumns = source.view()->Columns;
        OutColumns = destination.view()->Columns;
        if (byKernel)
            RefinedGreensOfRow(cells);
        else
            BMFarbinterpolationD031::RefinedGreensOfRow(cells);
    }
};

}  // namespace

TEST_F(DevelopmentDemosaicKernels, RefinementRowGivesTheGreensOfTheSiteBySiteOne)
{
    constexpr int kRows = 11;
    constexpr int kSourceColumns = 223;
    constexpr int kColumns = 207;
    RefinementProbe variant;
    for (const CpuLevel level : kLevels) {
        SetCpuLevelForTesting(level);
        for (const int maxGrey : {0, 16383, 65535}) {
            variant.setMaxGrey(maxGrey);
            for (std::uint32_t seed = 1; seed <= 30; ++seed) {
                Plane source = KernelInput(kRows, kSourceColumns, seed, true);
                const Plane start = KernelInput(kRows, kColumns, seed + 700, false);
                for (const int first : {2, 3}) {
                    for (const long long cells : {1LL, 9LL, 33LL, (kColumns - 5 - first) / 2LL}) {
                        Plane expected = start;
                        Plane actual = start;
                        variant.refineRow(false, source, expected, 4, first + 7, first, cells);
                        variant.refineRow(true, source, actual, 4, first + 7, first, cells);
                        ASSERT_EQ(actual.pixels(), expected.pixels())
                            << "seed " << seed << " first " << first << " cells " << cells << " max grey "
                            << maxGrey << " level " << static_cast<int>(level);
                    }
                }
            }
        }
    }
}

namespace {

// Pass 3 and the first two and the last difference passes over a row of
// cells, by the kernels and site by site, on a mosaic and six planes of
// their own.
class PassProbe : public BMFarbinterpolationD032
{
public:
    enum Pass { kGreenWeights, kDifferenceAdaptation, kCurvatureReduction, kColourSums };
    struct Planes
    {
        Plane mosaic;
        std::array<Plane, 6> planes;  // work 1 ... 3, red, green, blue
    };
    void setMaxGrey(int maxGrey) { MaxGrau = maxGrey; }
    void runRow(Pass pass, bool byKernel, Planes& p, int row, int mosaicColumn, int column, long long cells)
    {
        Mosaic = p.mosaic.view();
        RotBild = p.planes[3].view();
        GruenBild = p.planes[4].view();
        BlauBild = p.planes[5].view();
        M = &p.mosaic.at(row, mosaicColumn);
        for (int k = 0; k < kWalkers; ++k) {
            WalkPlane[k] = p.planes[static_cast<std::size_t>(k)].view();
            W[k] = &p.planes[static_cast<std::size_t>(k)].at(row, column);
        }
        MosaicColumns = p.mosaic.view()->Columns;
        OutColumns = p.planes[0].view()->Columns;
        TwiceOutColumns = 2 * OutColumns;
        if (pass == kGreenWeights)
            byKernel ? GreenWeightsOfRow(cells) : BMFarbinterpolationD031::GreenWeightsOfRow(cells);
        else if (pass == kDifferenceAdaptation)
            byKernel ? DifferenceAdaptationOfRow(cells) : BMFarbinterpolationD031::DifferenceAdaptationOfRow(cells);
        else if (pass == kCurvatureReduction)
            byKernel ? CurvatureReductionOfRow(cells) : BMFarbinterpolationD031::CurvatureReductionOfRow(cells);
        else
            byKernel ? ColourSumsOfRow(cells) : BMFarbinterpolationD031::ColourSumsOfRow(cells);
    }
};

}  // namespace

TEST_F(DevelopmentDemosaicKernels, WeightAndDifferenceRowsGiveTheSamplesOfTheSiteBySiteOnes)
{
    constexpr int kRows = 11;
    constexpr int kMosaicColumns = 221;
    constexpr int kColumns = 203;
    PassProbe variant;
    for (const CpuLevel level : kLevels) {
        SetCpuLevelForTesting(level);
        for (const int maxGrey : {0, 16383, 65535}) {
            variant.setMaxGrey(maxGrey);
            for (std::uint32_t seed = 1; seed <= 12; ++seed) {
                // Work plane 1 and green hold greens; the hue and colour
                // planes hold any 16-bit sample.
                const auto plane = [seed](std::uint32_t k, bool green) {
                    return KernelInput(kRows, kColumns, seed * 10 + k, green);
                };
                const PassProbe::Planes start{
                    KernelInput(kRows, kMosaicColumns, seed, true),
                    {plane(0, true), plane(1, false), plane(2, false), plane(3, false), plane(4, true),
                     plane(5, false)}};
                for (const auto pass : {PassProbe::kGreenWeights, PassProbe::kDifferenceAdaptation,
                                        PassProbe::kCurvatureReduction, PassProbe::kColourSums}) {
                    for (const int first : {2, 3}) {
                        for (const long long cells : {1LL, 9LL, 33LL, (kColumns - 6 - first) / 2LL}) {
                            PassProbe::Planes expected = start;
                            PassProbe::Planes actual = start;
                            variant.runRow(pass, false, expected, 4, first + 9, first, cells);
                            variant.runRow(pass, true, actual, 4, first + 9, first, cells);
                            for (std::size_t k = 0; k < start.planes.size(); ++k)
                                ASSERT_EQ(actual.planes[k].pixels(), expected.planes[k].pixels())
                                    << "pass " << pass << " seed " << seed << " first " << first << " cells "
                                    << cells << " max grey " << maxGrey << " plane " << k << " level "
                                    << static_cast<int>(level);
                        }
                    }
                }
            }
        }
    }
}

TEST(DevelopmentDemosaicArithmetic, SingleReciprocalIsTheRoundedDoubleOne)
{
    // The kernels divide in single precision where the library's table
    // holds the double reciprocal rounded: equal over every divisor they see.
    for (int n = 1; n < (1 << 20); ++n) {
        const volatile float divisor = static_cast<float>(n);
        ASSERT_EQ(1.0f / divisor, static_cast<float>(1.0 / n)) << n;
    }
}
