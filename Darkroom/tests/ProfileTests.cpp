#include "BayermatrixProfile.h"
#include "CTimeTable.h"
#include "TestImages.h"
#include "VektorMatrixAlgorithmenInterface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

// Arrays for the four Bayer positions.
struct Pairs
{
    explicit Pairs(int n) : positions(4, std::vector<int>(n, -7)), values(4, std::vector<int>(n, -7)) {}
    std::vector<std::vector<int>> positions;
    std::vector<std::vector<int>> values;
};

using BayerStatistic = int (*)(CI2Matrix*, int, int, int, int*, int*, int*, int*, int*, int*, int*, int*);

int Statistic(BayerStatistic f, Plane& image, int first, int last, int capacity, Pairs& out)
{
    return f(image.view(), first, last, capacity, out.positions[0].data(), out.values[0].data(),
             out.positions[1].data(), out.values[1].data(), out.positions[2].data(), out.values[2].data(),
             out.positions[3].data(), out.values[3].data());
}

}  // namespace

TEST(Profiles, CutsCompareTheirCapacityWithTheEntriesWritten)
{
    Plane image = Numbered(4, 6);
    std::vector<int> positions(8, -1), values(8, -1);
    EXPECT_EQ(BayermatrixZeilenschnitt_0(image.view(), 1, 2, positions.data(), values.data()), 0);
    ASSERT_EQ(BayermatrixZeilenschnitt_0(image.view(), 1, 3, positions.data(), values.data()), 3);
    EXPECT_EQ(std::vector<int>(positions.begin(), positions.begin() + 3), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 3), (std::vector<int>{100, 102, 104}));
    ASSERT_EQ(BayermatrixZeilenschnitt_1(image.view(), 3, 3, positions.data(), values.data()), 3);
    EXPECT_EQ(values[2], 305);
    EXPECT_EQ(BayermatrixZeilenschnitt(image.view(), 0, 5, positions.data(), values.data()), 0);
    EXPECT_EQ(BayermatrixZeilenschnitt(image.view(), 4, 6, positions.data(), values.data()), 0);  // row outside

    Plane odd = Numbered(2, 5);  // three even columns, two odd ones
    EXPECT_EQ(BayermatrixZeilenschnitt_0(odd.view(), 0, 2, positions.data(), values.data()), 0);
    EXPECT_EQ(BayermatrixZeilenschnitt_1(odd.view(), 0, 2, positions.data(), values.data()), 2);

    Plane tall = Numbered(8, 4);
    EXPECT_EQ(BayermatrixSpaltenschnitt_0(tall.view(), 1, 3, positions.data(), values.data()), 0);
    ASSERT_EQ(BayermatrixSpaltenschnitt_0(tall.view(), 1, 4, positions.data(), values.data()), 4);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 4), (std::vector<int>{1, 201, 401, 601}));
    EXPECT_EQ(BayermatrixSpaltenschnitt(tall.view(), 1, 4, positions.data(), values.data()), 0);  // 8 rows
    EXPECT_EQ(BayermatrixSpaltenschnitt(tall.view(), 1, 8, positions.data(), values.data()), 8);
    EXPECT_EQ(BayermatrixSpaltenschnitt_1(tall.view(), 3, 4, positions.data(), values.data()), 4);
    EXPECT_EQ(positions[3], 7);
    EXPECT_EQ(BayermatrixSpaltenschnitt_1(tall.view(), -1, 4, positions.data(), values.data()), 0);
}

TEST(Profiles, EvenOddCutAndItsInverseKeepLow16Bits)
{
    Plane image = Numbered(2, 4);
    std::vector<int> even(2), odd(2);
    ASSERT_EQ(BayermatrixZeilenschnitt_01(image.view(), 1, 2, even.data(), odd.data()), 2);
    EXPECT_EQ(even, (std::vector<int>{100, 102}));
    EXPECT_EQ(odd, (std::vector<int>{101, 103}));
    even = {70000, -1};
    ASSERT_EQ(BayermatrixZeilenschnittInvers_01(image.view(), 0, 2, even.data(), odd.data()), 2);
    EXPECT_EQ(image.row(0), (std::vector<int>{4464, 101, 65535, 103}));
    EXPECT_EQ(BayermatrixZeilenschnittInvers_01(image.view(), 0, 1, even.data(), odd.data()), 0);
}

TEST(Profiles, BayerMeansByPositionAndRange)
{
    Plane image = Numbered(5, 8);
    Pairs out(4);
    ASSERT_EQ(Statistic(BayermatrixZeilensumme, image, 2, 5, 10, out), 2);  // rows 0 ... 3 only
    // Positions 0 and 2: columns 2 and 4; 1 and 3: columns 3 and 5.
    EXPECT_EQ(out.values[0][1], 203);
    EXPECT_EQ(out.values[1][1], 204);
    EXPECT_EQ(out.values[2][1], 303);
    EXPECT_EQ(out.values[3][0], 104);
    EXPECT_EQ(out.positions[0][1], 2);
    EXPECT_EQ(out.positions[3][1], 3);
    EXPECT_EQ(out.values[0][2], -7);

    Pairs columns(4);
    ASSERT_EQ(Statistic(BayermatrixSpaltensumme, image, 0, 3, 4, columns), 2);
    // Column pair (2, 3) over the rows 0 and 2 (positions 0, 1) and 1 and 3 (2, 3).
    EXPECT_EQ(columns.values[0][1], 102);
    EXPECT_EQ(columns.values[1][1], 103);
    EXPECT_EQ(columns.values[2][1], 202);
    EXPECT_EQ(columns.positions[1][1], 3);
    EXPECT_EQ(columns.positions[2][1], 2);

    EXPECT_EQ(Statistic(BayermatrixZeilensumme, image, 5, 7, 10, out), 0);   // partner column 8 is outside
    EXPECT_EQ(Statistic(BayermatrixZeilensumme, image, 4, 7, 10, out), 2);   // columns 4, 5, 6, 7
    EXPECT_EQ(Statistic(BayermatrixZeilensumme, image, 5, 4, 10, out), 0);   // empty range
    EXPECT_EQ(Statistic(BayermatrixZeilensumme, image, -2, 4, 10, out), 0);
}

TEST(Profiles, BayerDeviationExtremesAndFloatStatistics)
{
    Plane image(4, 4, 0);
    image.at(0, 0) = 10;
    image.at(0, 2) = 13;
    Pairs out(4);
    ASSERT_EQ(Statistic(BayermatrixZeilenstreuung, image, 0, 2, 4, out), 2);
    EXPECT_EQ(out.values[0][0], 20);  // sqrt(4.5) = 2.12 -> 2 -> 20
    ASSERT_EQ(Statistic(BayermatrixZeilenstreuung, image, 0, 0, 4, out), 2);
    EXPECT_EQ(out.values[0][0], 0);  // a single sample
    ASSERT_EQ(Statistic(BayermatrixZeilenmaxima, image, 0, 2, 4, out), 2);
    EXPECT_EQ(out.values[0][0], 13);
    ASSERT_EQ(Statistic(BayermatrixSpaltenminima, image, 0, 2, 4, out), 2);
    EXPECT_EQ(out.values[0][0], 0);
    EXPECT_EQ(out.values[0][1], 0);

    Plane five = Numbered(5, 4);  // odd rows: the last row has no partner
    EXPECT_EQ(Statistic(BayermatrixZeilenstreuung, five, 0, 2, 10, out), 2);
    EXPECT_EQ(Statistic(BayermatrixZeilenstreuung, five, 0, 2, 3, out), 2);

    std::vector<int> p[4];
    std::vector<float> m[4], d[4];
    for (int k = 0; k < 4; ++k) {
        p[k].assign(4, -7);
        m[k].assign(4, -7);
        d[k].assign(4, -7);
    }
    Plane rows = Numbered(6, 6);
    // The first 2 x capacity bytes of every array are cleared: 3 entries here.
    ASSERT_EQ(BayermatrixZeilensummeE(rows.view(), 0, 2, 0, 1, 6, p[0].data(), m[0].data(), d[0].data(), p[1].data(),
                                      m[1].data(), d[1].data(), p[2].data(), m[2].data(), d[2].data(), p[3].data(),
                                      m[3].data(), d[3].data()),
              1);
    EXPECT_EQ(std::vector<float>(m[0].begin() + 1, m[0].end()), (std::vector<float>{0.0f, 0.0f, -7.0f}));
    const int count = BayermatrixZeilensummeE(rows.view(), 0, 2, 0, 5, 4, p[0].data(), m[0].data(), d[0].data(),
                                              p[1].data(), m[1].data(), d[1].data(), p[2].data(), m[2].data(),
                                              d[2].data(), p[3].data(), m[3].data(), d[3].data());
    ASSERT_EQ(count, 2);  // rows 0 ... 3 (capacity 4)
    EXPECT_FLOAT_EQ(m[0][1], 201.0f);
    EXPECT_FLOAT_EQ(m[3][0], 102.0f);
    EXPECT_NEAR(d[0][0], std::sqrt(2.0), 1e-6);
    EXPECT_EQ(p[2][1], 3);
    BayermatrixZeilensummeE(rows.view(), 0, 0, 0, 1, 4, p[0].data(), m[0].data(), d[0].data(), p[1].data(),
                            m[1].data(), d[1].data(), p[2].data(), m[2].data(), d[2].data(), p[3].data(), m[3].data(),
                            d[3].data());
    EXPECT_TRUE(std::isnan(d[0][0]));  // one sample: 0 / 0
}

TEST(Profiles, PlainStatistics)
{
    Plane image = Numbered(7, 5);
    std::vector<int> positions(8, -7), values(8, -7);
    ASSERT_EQ(MatrixZeilensumme(image.view(), 1, 3, 10, positions.data(), values.data()), 6);
    EXPECT_EQ(values[5], 502);
    EXPECT_EQ(values[6], -7);
    ASSERT_EQ(MatrixSpaltenmaxima(image.view(), 0, 6, 10, positions.data(), values.data()), 4);
    EXPECT_EQ(values[3], 603);
    ASSERT_EQ(MatrixSpaltenminima(image.view(), 2, 6, 3, positions.data(), values.data()), 2);
    EXPECT_EQ(values[1], 201);
    EXPECT_EQ(MatrixZeilenminima(image.view(), 1, 5, 10, positions.data(), values.data()), 0);

    std::vector<int> p(6, -7);
    std::vector<float> mean(6, -7), sd(6, -7);
    EXPECT_EQ(MatrixZeilensummeE(image.view(), 0, 4, 3, 5, 6, p.data(), mean.data(), sd.data()), 6);
    EXPECT_EQ(p[2], -7);
    EXPECT_EQ(p[4], 4);
    EXPECT_FLOAT_EQ(mean[4], 402.0f);
    EXPECT_NEAR(sd[3], std::sqrt(2.5), 1e-6);
    EXPECT_EQ(MatrixZeilensummeE(image.view(), 0, 4, 3, 5, 5, p.data(), mean.data(), sd.data()), 0);
    EXPECT_EQ(MatrixSpaltensummeE(image.view(), 1, 2, 0, 6, 3, p.data(), mean.data(), sd.data()), 3);
    EXPECT_FLOAT_EQ(mean[2], 302.0f);
}

TEST(Profiles, RadialStatisticsAndCircleCut)
{
    Plane image(21, 21, 100);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 21; ++x)
            image.at(y, x) = 300;
    std::vector<int> radii(6, -7), values(6, -7);
    ASSERT_EQ(MatrixRadialeMinima(image.view(), 10, 10, 10, 15, 6, radii.data(), values.data()), 5);
    EXPECT_EQ(std::vector<int>(radii.begin(), radii.begin() + 5), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_EQ(MatrixRadialeKontraste(image.view(), 10, 10, 15, 15, 6, radii.data(), values.data()), 5);
    EXPECT_EQ(values[4], 500);
    EXPECT_EQ(MatrixRadialeMaxima(image.view(), 10, 10, 15, 15, 4, radii.data(), values.data()), 0);
    EXPECT_EQ(MatrixRadialeMaxima(image.view(), 10, 10, 10, 10, 4, radii.data(), values.data()), 0);
    ASSERT_EQ(MatrixRadialeMittelwerte(image.view(), 30, 30, 30, 34, 6, radii.data(), values.data()), 4);
    EXPECT_EQ(values[3], -1);  // the circles lie outside the image
    ASSERT_EQ(MatrixRadialeKontraste(image.view(), 30, 30, 30, 34, 6, radii.data(), values.data()), 4);
    EXPECT_EQ(values[0], 0);

    std::vector<int> angles(4, -7), samples(4, -7);
    ASSERT_EQ(Kreisschnitt(image.view(), 10, 10, 10, 15, 4, angles.data(), samples.data(), 8, 2.0), 4);
    EXPECT_EQ(angles, (std::vector<int>{0, 785, 1570, 2356}));
    EXPECT_EQ(samples, (std::vector<int>{100, 300, 300, 300}));  // right, upper right, up, upper left
    EXPECT_EQ(Kreisschnitt(image.view(), 10, 10, 10, 15, 3, angles.data(), samples.data(), 8, 2.0), 0);
    ASSERT_EQ(Kreisschnitt(image.view(), 10, 10, 10, 40, 4, angles.data(), samples.data(), 8, 2.0), 4);
    EXPECT_EQ(samples[0], -1);
}

TEST(VectorMatrixInterface, VersionCountsAndThePhaseAwareProfile)
{
    int v[7] = {};
    EXPECT_EQ(GetVektorMatrixAlgorithmenVersion(v[0], v[1], v[2], v[3], v[4], v[5], v[6]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 7), (std::vector<int>{1, 1, 2, 1, 1, 1, 2}));
    std::unique_ptr<VektorMatrixAlgorithmenInterface> algorithms(CreateVektorMatrixAlgorithmenInterface(0));
    int ints = -1, doubles = -1;
    algorithms->GetParameterLen(1000, ints, doubles);
    EXPECT_EQ(ints + doubles, 0);
    EXPECT_EQ(algorithms->GetZeittabelle()->Count, 0);

    Plane image = Numbered(4, 8);
    Pairs plain(2), phased(2);
    int count = -1;
    algorithms->BayermatrixZeilenSumme(image.view(), 2, 3, 4, plain.positions[0].data(), plain.values[0].data(),
                                       plain.positions[1].data(), plain.values[1].data(), plain.positions[2].data(),
                                       plain.values[2].data(), plain.positions[3].data(), plain.values[3].data(),
                                       count, 0);
    EXPECT_EQ(count, 2);
    const auto phase = [&](int p, int first) {
        count = -1;
        algorithms->BayermatrixZeilenSumme(p, image.view(), first, first + 1, 4, phased.positions[0].data(),
                                           phased.values[0].data(), phased.positions[1].data(), phased.values[1].data(),
                                           phased.positions[2].data(), phased.values[2].data(),
                                           phased.positions[3].data(), phased.values[3].data(), count, 0);
    };
    phase(1, 2);  // even first column: pairs 0 and 1, 2 and 3 exchanged
    EXPECT_EQ(phased.values[0], plain.values[1]);
    EXPECT_EQ(phased.values[1], plain.values[0]);
    EXPECT_EQ(phased.values[3], plain.values[2]);
    phase(1, 3);  // odd first column: in place
    EXPECT_EQ(phased.values[0][0], 3);
    phase(3, 2);  // pair 0: odd row, odd column
    EXPECT_EQ(phased.values[0], plain.values[3]);
    phase(0, -1);  // s outside 0 ... 3: nothing, the count is not written
    EXPECT_EQ(count, -1);

    std::vector<int> angles(8), samples(8);
    algorithms->KreisSchnitt(image.view(), 1, 1, 1, 2, 8, angles.data(), samples.data(), 8, 1.0, count, 0);
    EXPECT_EQ(count, 8);
}
