#include "KreisZeichnung.h"
#include "TestImages.h"
#include "Testmuster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

TEST(TestPatterns, CheckerboardsAndMarkedCells)
{
    Plane board(2, 4);
    ASSERT_EQ(BildSchachbrett(2, 1, 9, 0, board.view()), 0);
    EXPECT_EQ(board.row(0), (std::vector<int>{9, 9, 0, 0}));
    EXPECT_EQ(board.row(1), (std::vector<int>{0, 0, 9, 9}));
    ASSERT_EQ(BildSchachbrettCode(2, 1, 1, 0, 9, 0, 5, board.view()), 0);
    EXPECT_EQ(board.row(0), (std::vector<int>{9, 9, 5, 5}));
    EXPECT_EQ(board.row(1), (std::vector<int>{0, 0, 9, 9}));
    Plane plain(2, 4);
    BildSchachbrett(2, 1, 9, 0, plain.view());
    ASSERT_EQ(BildSchachbrettCode(2, 1, 2, 0, 9, 0, 5, board.view()), 0);  // cell beyond the width
    EXPECT_EQ(board.pixels(), plain.pixels());
    EXPECT_EQ(BildSchachbrett(0, 1, 9, 0, board.view()), -1);

    Plane banded(11, 2);
    ASSERT_EQ(BildSchachbrettCode2(2, 1, -1, -1, 100, 0, 300, banded.view()), 0);
    EXPECT_EQ(banded.at(0, 0), 300);  // cell (0, 0) is the marked one
    for (int row : {1, 2, 3, 4, 6, 8})
        EXPECT_EQ(banded.at(row, 0), row % 2 == 0 ? 100 : 0) << row;
    EXPECT_EQ(banded.at(5, 0), 0);
    EXPECT_EQ(banded.at(10, 0), 200);  // band value (100 + 300) / 2
}

TEST(TestPatterns, SinesRingsAndSpots)
{
    Plane sine(4, 8);
    ASSERT_EQ(BildSinus(2, 0, 0, 1000, sine.view()), 0);
    EXPECT_EQ(sine.row(0), sine.row(3));
    const std::vector<int> first = sine.row(0);
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 4), (std::vector<int>{500, 1000, 500, 0}));

    Plane rings(9, 9, 7);
    EXPECT_EQ(BildRadiusSinus(-1, 0, 100, rings.view()), 1);
    EXPECT_EQ(rings.pixels(), std::vector<unsigned short>(81, 7));
    ASSERT_EQ(BildRadiusSinus(0, 0, 100, rings.view()), 0);
    EXPECT_EQ(rings.pixels(), std::vector<unsigned short>(81, 100));

    Plane spot(30, 30);
    ASSERT_EQ(BildGauss(12, 15, 10, 1000, spot.view()), 0);
    EXPECT_EQ(spot.at(15, 12), 1000);
    EXPECT_EQ(spot.at(15, 22), 606);
    EXPECT_EQ(spot.at(5, 12), 606);
    EXPECT_EQ(BildGauss(1, 1, 0, 1, spot.view()), -1);
    Plane spot2(30, 30);
    ASSERT_EQ(BildGauss2(12.0, 15.0, 10.0, 1000.0, spot2.view()), 0);
    EXPECT_EQ(spot2.pixels(), spot.pixels());
}

TEST(TestPatterns, NoiseIsRepeatablePerSeedAndHasItsSpread)
{
    Plane a(64, 64), b(64, 64), c(64, 64);
    const int last = BildRauschen(17, 5000, 100, a.view());
    EXPECT_EQ(BildRauschen(17, 5000, 100, b.view()), last);
    EXPECT_EQ(a.pixels(), b.pixels());
    BildRauschen(18, 5000, 100, c.view());
    EXPECT_NE(a.pixels(), c.pixels());
    Plane empty(0, 0);
    EXPECT_EQ(BildRauschen(17, 5000, 100, empty.view()), 17);

    for (auto noise : {BildRauschen, BildRauschenGauss}) {
        Plane p(128, 128);
        noise(3, 8000, 200, p.view());
        const double n = static_cast<double>(p.pixels().size());
        const double mean = std::accumulate(p.pixels().begin(), p.pixels().end(), 0.0) / n;
        double squares = 0;
        for (unsigned short v : p.pixels())
            squares += (v - mean) * (v - mean);
        EXPECT_NEAR(mean, 8000, 5);
        EXPECT_NEAR(std::sqrt(squares / n), 200, 8);
    }
    Plane zero(8, 8), one(8, 8);
    BildRauschenGauss(5, 100, 0, zero.view());
    BildRauschenGauss(5, 100, 1, one.view());
    EXPECT_EQ(zero.pixels(), one.pixels());  // sigma 0 acts as 1
}

TEST(TestPatterns, SiemensStarAndColourWheel)
{
    Plane star(40, 40, 1);
    ASSERT_EQ(BildSiemenssternWueller(star.view(), 5.0, 15.0, 512, 12288, 8, 0.0, -1, -1), 0);
    EXPECT_EQ(star.at(17, 23), 512);    // upper right of the disk: lo
    EXPECT_EQ(star.at(23, 23), 12288);  // lower right: hi
    EXPECT_EQ(star.at(17, 17), 12288);  // upper left: hi
    EXPECT_EQ(star.at(0, 0), 1);        // beyond the outer radius: untouched
    EXPECT_EQ(star.at(20, 30), 12288);  // angle 0 on the spokes: lo + 2 amp
    Plane defaults(40, 40, 1);
    BildSiemenssternWueller(defaults.view(), 0.0, 0.0, 512, 12288, 144, 0.0, -1, -1);
    EXPECT_NE(defaults.at(39, 39), 1);  // outer radius 0: the farthest corner
    EXPECT_EQ(defaults.at(0, 0), 1);    // at exactly that distance

    ColourImage wheel(21, 21);
    ASSERT_EQ(BildFarbkreis(wheel.view(), 16383, -1, -1), 0);
    EXPECT_EQ(std::vector<int>({wheel.red().at(10, 15), wheel.green().at(10, 15), wheel.blue().at(10, 15)}),
              (std::vector<int>{16383, 0, 0}));
    EXPECT_EQ(std::vector<int>({wheel.red().at(10, 5), wheel.green().at(10, 5), wheel.blue().at(10, 5)}),
              (std::vector<int>{0, 16383, 0}));
    EXPECT_EQ(wheel.blue().at(5, 10), 16383);  // straight up: plane 2 at full value
    EXPECT_EQ(BildFarbkreis(wheel.view(), -1, 0, 0), -1);
}

TEST(Drawing, LinesRectanglesAndCirclesUndoThemselves)
{
    Plane p(6, 6, 100);
    ASSERT_EQ(XORGerade0(p.view(), 0, 0, 0, 3, 7), 0);
    EXPECT_EQ(p.row(0), (std::vector<int>{99, 99, 99, 100, 100, 100}));
    XORGerade0(p.view(), 2, 2, 2, 2, 7);
    EXPECT_EQ(p.at(2, 2), 100);
    Plane steep(6, 6);
    XORGerade0(steep.view(), 5, 0, -4000000, 3, 1);  // far outside: only the steps in the plane draw
    EXPECT_EQ(steep.at(5, 0), 1);
    EXPECT_EQ(steep.at(0, 0), 1);

    Plane r(5, 6);
    ASSERT_EQ(XORRechteck0(r.view(), 1, 3, 1, 4, 1), 0);
    int changed = 0;
    for (unsigned short v : r.pixels())
        changed += v;
    EXPECT_EQ(changed, 10);
    EXPECT_EQ(r.at(2, 1), 1);
    EXPECT_EQ(r.at(2, 2), 0);
    Plane line(1, 6);
    EXPECT_EQ(XORRechteck0(line.view(), 0, 0, 0, 5, 1), -1);

    Plane image(40, 40);
    image.randomise(9, 16383);
    image.at(0, 0) = 40000;  // above 14 bits: loses its top bits when met
    const Plane original = image;
    XORKreis0(image.view(), 20, 20, 20, 35, 0x1555);
    EXPECT_NE(image.pixels(), original.pixels());
    XORKreis0(image.view(), 20, 20, 20, 35, 0x1555);
    EXPECT_EQ(image.pixels(), original.pixels());
    XORKreis0(image.view(), 0, 0, 0, 0, 0);
    EXPECT_EQ(image.at(0, 0), 40000 & 16383);

    Plane arc(40, 40), full(40, 40);
    XORKreis1(arc.view(), 20, 20, 20, 30, 1, 3.141592653589);
    XORKreis0(full.view(), 20, 20, 20, 30, 1);
    EXPECT_EQ(arc.at(20, 30), 1);  // starts at the given point
    EXPECT_EQ(arc.at(10, 20), 1);  // a quarter turn counter-clockwise is up
    EXPECT_EQ(arc.at(30, 20), 0);  // the lower half is not drawn
    EXPECT_EQ(full.at(30, 20), 1);
}

TEST(Drawing, CircleMeasurements)
{
    Plane flat(30, 30, 1000);
    int mean = 0, sd = 0, low = 0, high = 0;
    ASSERT_EQ(KreisStatistik0(flat.view(), 15, 15, 15, 25, mean, sd, 1.0, 1.0), 0);
    EXPECT_EQ(mean, 1000);
    EXPECT_EQ(sd, 0);
    KreisStatistik0(flat.view(), 15, 15, 15, 15, mean, sd, 1.0, 1.0);  // one sample
    EXPECT_EQ(mean, 1000);
    EXPECT_EQ(sd, -1);
    KreisExtrema0(flat.view(), 500, 500, 500, 510, low, high);
    EXPECT_EQ(low, -1);
    EXPECT_EQ(high, -1);
    KreisStatistik0(flat.view(), 500, 500, 500, 510, mean, sd, 1.0, 1.0);
    EXPECT_EQ(mean, -1);

    Plane halves(30, 30, 100);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 30; ++x)
            halves.at(y, x) = 300;
    KreisExtrema0(halves.view(), 15, 15, 15, 25, low, high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 300);
    KreisStatistik0(halves.view(), 15, 15, 15, 25, mean, sd, 10.0, 1.0);
    EXPECT_NEAR(mean, 2000, 100);
    EXPECT_NEAR(sd, 100, 2);
}

TEST(Drawing, HugeCirclesMeetTheSamePixelsAsEverySampleWould)
{
    Plane image(40, 40);
    image.randomise(21, 16383);
    for (const auto& circle : {std::vector<int>{-5000, 20, 10, 20}, std::vector<int>{300, -700, 5, 39},
                               std::vector<int>{20, 90000, 20, 1}}) {
        const double cr = circle[0], cc = circle[1];
        const double radius = std::hypot(circle[2] - cr, circle[3] - cc);
        const double start = std::atan2(-(circle[2] - cr), circle[3] - cc);
        const int n = static_cast<int>(1 + 6.283185307178 * radius);
        long long count = 0, sum = 0;
        for (int k = 0; k < n; ++k) {
            const double t = 6.283185307178 * k / n + start;
            const int column = static_cast<int>(cc + radius * std::cos(t) + 0.5);
            const int row = static_cast<int>(cr - radius * std::sin(t) + 0.5);
            if (row >= 0 && row < 40 && column >= 0 && column < 40) {
                ++count;
                sum += image.at(row, column);
            }
        }
        ASSERT_GT(count, 1);
        int mean = 0, sd = 0;
        KreisStatistik0(image.view(), circle[0], circle[1], circle[2], circle[3], mean, sd, 1000.0, 1.0);
        EXPECT_EQ(mean, static_cast<int>(static_cast<double>(sum) / count * 1000.0));
    }
}
