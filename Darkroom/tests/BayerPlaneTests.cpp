#include "BVAlgorithmen1.h"
#include "BildAlgorithmenInterface1.h"
#include "CTimeTable.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

TEST(Companding, RootTableAndItsInverse)
{
    Plane image({{0, 16383, 4096, 20000}});
    ASSERT_EQ(Wurzelung00(image.view(), 16383, 8), 0);
    const int mid = static_cast<int>(std::sqrt(4096.0 / 16383) * 255 + 0.5);
    EXPECT_EQ(image.row(0), (std::vector<int>{0, 255, mid, 255}));  // above the maximum: the last entry

    Plane expanded({{0, 255, 128}});
    ASSERT_EQ(EntWurzelung00(expanded.view(), 16383, 8), 0);
    EXPECT_EQ(expanded.row(0), (std::vector<int>{0, 16383, (128 * 128 * 16383) / (255 * 255)}));

    Plane reduced({{16383, 0, 5000}});
    ASSERT_EQ(WurzelReduktion00(reduced.view(), 16383, 8), 0);
    const int t = static_cast<int>(std::sqrt(5000.0 / 16383) * 255 + 0.5);
    EXPECT_EQ(reduced.row(0), (std::vector<int>{16383, 0, (t * t * 16383) / (255 * 255)}));

    Plane untouched({{77}});
    EXPECT_EQ(EntWurzelung00(untouched.view(), 16383, 0), -1);
    EXPECT_EQ(Wurzelung00(untouched.view(), -1, 8), -1);
    EXPECT_EQ(WurzelReduktion00(untouched.view(), 16383, 17), -1);
    EXPECT_EQ(untouched.at(0, 0), 77);
}

TEST(WhiteBalance, LargestColourValueKeepsFactorOne)
{
    double colours[3] = {1, 2, 4};
    Plane mosaic({{100, 100, 100}, {100, 5000, 100}});
    ASSERT_EQ(WeissAbgleich00(mosaic.view(), 16383, colours, 0, 0), 0);
    EXPECT_EQ(mosaic.row(0), (std::vector<int>{400, 200, 400}));  // the odd last column takes the even factor
    EXPECT_EQ(mosaic.row(1), (std::vector<int>{200, 5000, 200}));

    Plane fixed({{100, 100}, {100, 5000}});
    ASSERT_EQ(WeissAbgleich01(fixed.view(), 16383, colours, 3, 0), 0);
    EXPECT_EQ(fixed.row(0), (std::vector<int>{100, 200}));  // offset 3: blue top left, red bottom right
    EXPECT_EQ(fixed.row(1), (std::vector<int>{200, 16383}));
}

TEST(WhiteBalance, FixedPointKeepsTheBlackLevel)
{
    double colours[3] = {1, 1.5, 1.5};
    Plane mosaic({{1000, 1000}, {1000, 1000}});
    ASSERT_EQ(WeissAbgleich01(mosaic.view(), 16383, colours, 0, 0), 0);
    EXPECT_EQ(mosaic.row(0), (std::vector<int>{1500, 1000}));

    double strong[3] = {1, 7.3, 2};
    Plane black({{256, 256}, {256, 256}});
    ASSERT_EQ(WeissAbgleich01(black.view(), 16383, strong, 1, 256), 0);
    EXPECT_EQ(black.pixels(), std::vector<unsigned short>(4, 256));

    double same[3] = {3, 3, 3};
    Plane unchanged({{1, 2}, {16383, 7}});
    ASSERT_EQ(WeissAbgleich01(unchanged.view(), 16383, same, 2, 100), 0);
    EXPECT_EQ(unchanged.pixels(), (std::vector<unsigned short>{1, 2, 16383, 7}));
}

TEST(WhiteBalance, RefusesColourValuesThatAreNotPositive)
{
    Plane mosaic({{10, 10}});
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        double colours[3] = {1, bad, 1};
        EXPECT_EQ(WeissAbgleich00(mosaic.view(), 16383, colours, 0, 0), -1);
        EXPECT_EQ(WeissAbgleich01(mosaic.view(), 16383, colours, 0, 0), -1);
    }
    EXPECT_EQ(mosaic.row(0), (std::vector<int>{10, 10}));
}

TEST(WhiteBalance, ThreePlanesAndTheInterfaceModes)
{
    double colours[3] = {2, 1, 4};
    ColourImage planes(1, 1, 1000);
    ASSERT_EQ(WeissAbgleich00(planes.red().view(), planes.green().view(), planes.blue().view(), 16383, colours, 0),
              0);
    EXPECT_EQ(planes.red().at(0, 0), 2000);
    EXPECT_EQ(planes.green().at(0, 0), 4000);
    EXPECT_EQ(planes.blue().at(0, 0), 1000);

    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    double third[3] = {3, 1, 1};
    Plane floating({{1000, 1000}});
    Plane fixed({{1000, 1000}});
    algorithms->WeissAbgleich(16383, third, 0, 0, floating.view(), 1);
    algorithms->WeissAbgleich(16383, third, 0, 0, fixed.view(), 0);
    EXPECT_EQ(floating.at(0, 1), 3000);
    EXPECT_EQ(fixed.at(0, 1), (1000 * static_cast<int>(3.0f * 1024.0)) >> 10);
    EXPECT_STREQ(algorithms->GetZeittabelle()->Labels[1], "WeissAbgleich");
}

TEST(CheckerboardSmoothing, BoardPositionsAndGaps)
{
    Plane flat(5, 7, 321);
    Plane out(5, 7);
    ASSERT_EQ(SchachbrettFilter00(flat.view(), out.view(), 0), 0);
    EXPECT_EQ(out.pixels(), flat.pixels());

    Plane in(5, 7);
    in.randomise(5, 16383);
    ASSERT_EQ(SchachbrettFilter00(in.view(), out.view(), 1), 0);
    const auto s = [&](int y, int x) { return static_cast<int>(in.at(y, x)); };
    // Phase 1: (y, x) is a board position when y + x is odd.
    EXPECT_EQ(out.at(2, 1), (4 * s(2, 1) + s(1, 0) + s(1, 2) + s(3, 0) + s(3, 2)) >> 3);
    EXPECT_EQ(out.at(2, 2), (s(2, 1) + s(2, 3) + s(1, 2) + s(3, 2)) >> 2);
    EXPECT_EQ(out.at(2, 5), s(2, 5));  // a board position in column W - 2 is copied
    EXPECT_EQ(out.at(0, 6), s(0, 5));  // odd width: the last gap of row 0 takes its left neighbour
    EXPECT_EQ(out.at(0, 0), s(0, 1));
    EXPECT_EQ(out.at(0, 2), (s(0, 1) + s(0, 3)) >> 1);
    EXPECT_EQ(out.at(2, 0), (s(1, 0) + s(3, 0)) >> 1);
    EXPECT_EQ(out.at(1, 0), s(1, 0));

    Plane other(5, 6, 9);
    EXPECT_EQ(SchachbrettFilter00(in.view(), other.view(), 0), 1);
    EXPECT_EQ(SchachbrettFilter01(in.view(), in.view(), 0), 1);
    EXPECT_EQ(other.pixels(), std::vector<unsigned short>(30, 9));
}

TEST(CheckerboardSmoothing, DiagonalFillTouchesOnlyTheOppositeSites)
{
    Plane mosaic(5, 5);
    mosaic.randomise(6, 16383);
    const Plane before(mosaic);
    ASSERT_EQ(SchachbrettFilter02(mosaic.view(), 0), 0);
    const auto s = [&](int y, int x) { return static_cast<int>(before.at(y, x)); };
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            if (y % 2 == 0 || x % 2 == 0) {
                EXPECT_EQ(mosaic.at(y, x), before.at(y, x));
            }
        }
    }
    EXPECT_EQ(mosaic.at(1, 1), (s(0, 0) + s(0, 2) + s(2, 0) + s(2, 2)) >> 2);
    EXPECT_EQ(mosaic.at(3, 3), (s(2, 2) + s(2, 4) + s(4, 2) + s(4, 4)) >> 2);

    Plane edge(4, 4);
    edge.randomise(8, 16383);
    const Plane edgeBefore(edge);
    const auto e = [&](int y, int x) { return static_cast<int>(edgeBefore.at(y, x)); };
    ASSERT_EQ(SchachbrettFilter02(edge.view(), 0), 0);
    EXPECT_EQ(edge.at(3, 1), (e(2, 0) + e(2, 2)) >> 1);  // last row: two neighbours
    EXPECT_EQ(edge.at(3, 3), e(2, 2));                   // corner: one
    EXPECT_EQ(SchachbrettFilter02(edge.view(), 4), -1);
}

TEST(CheckerboardDifference, AbsoluteOnEvenSitesWrappedOffsetElsewhere)
{
    Plane a({{5, 5}, {5, 5}});
    Plane d(2, 2);
    ASSERT_EQ(SchachbrettDifferenz00(a.view(), a.view(), d.view(), 0, 8192), 0);
    EXPECT_EQ(d.pixels(), (std::vector<unsigned short>{0, 8192, 8192, 0}));
    Plane b({{7, 7}, {7, 7}});
    ASSERT_EQ(SchachbrettDifferenz00(a.view(), b.view(), d.view(), 1, 0), 0);
    EXPECT_EQ(d.pixels(), (std::vector<unsigned short>{65534, 2, 2, 65534}));
    Plane other(2, 3);
    EXPECT_EQ(SchachbrettDifferenz00(a.view(), b.view(), other.view(), 0, 0), 1);
}

TEST(Sharpening, InteriorFormulaBordersCopiedAndClamped)
{
    Plane flat(4, 5, 900);
    Plane out(4, 5);
    ASSERT_EQ(GaussSchaerfung00(flat.view(), out.view(), 16383), 0);
    EXPECT_EQ(out.pixels(), flat.pixels());

    Plane in({{0, 0, 0}, {0, 800, 0}, {0, 0, 0}});
    Plane sharp(3, 3, 7);
    ASSERT_EQ(GaussSchaerfung00(in.view(), sharp.view(), 1000), 0);
    EXPECT_EQ(sharp.at(1, 1), 1000);  // 1600 - 400, clamped
    EXPECT_EQ(sharp.at(0, 1), 0);
    Plane dip({{800, 800, 800}, {800, 0, 800}, {800, 800, 800}});
    ASSERT_EQ(GaussSchaerfung00(dip.view(), sharp.view(), 1000), 0);
    EXPECT_EQ(sharp.at(1, 1), 0);  // 0 - 400
    EXPECT_EQ(GaussSchaerfung00(in.view(), in.view(), 1000), 1);

    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    algorithms->GaussSchaerfungsFilter(16383, flat.view(), out.view(), 0);
    EXPECT_STREQ(algorithms->GetZeittabelle()->Labels[1], "GaussSchaerfungsFilter");
}

TEST(HalfSizeSplit, NeighbourMeansWithoutAGreenImage)
{
    Plane m(4, 4);
    m.randomise(9, 16383);
    const auto s = [&](int y, int x) { return static_cast<int>(m.at(y, x)); };
    ColourImage planes(2, 2);
    ASSERT_EQ(ExtractRGBAusBayermatrix(0, m.view(), planes.view()), 0);
    // Offset 0 samples the green at (0, 1), (0, 3), (2, 1), (2, 3).
    EXPECT_EQ(planes.green().at(1, 0), s(2, 1));
    EXPECT_EQ(planes.red().at(1, 0), (s(2, 0) + s(2, 2)) >> 1);
    EXPECT_EQ(planes.blue().at(1, 0), (s(1, 1) + s(3, 1)) >> 1);
    EXPECT_EQ(planes.red().at(0, 0), s(0, 0));  // row 0: the left neighbour only
    EXPECT_EQ(planes.blue().at(0, 0), s(1, 1));  // row 0: the one below
    EXPECT_EQ(planes.red().at(1, 1), s(2, 2));  // last column: the left neighbour
    EXPECT_EQ(planes.blue().at(1, 1), (s(1, 3) + s(3, 3)) >> 1);

    std::vector<unsigned char> rgb(2 * 2 * 3);
    C3I1Matrix bytes;
    bytes.Init(2, 2, rgb.data());
    ASSERT_EQ(ExtractRGBAusBayermatrix(0, m.view(), &bytes, 6), 0);
    EXPECT_EQ(rgb[3 * 2 + 0], (planes.red().at(1, 0) >> 6) & 0xFF);
    EXPECT_EQ(rgb[3 * 3 + 2], (planes.blue().at(1, 1) >> 6) & 0xFF);
}

TEST(HalfSizeSplit, AGreenImageEqualToTheMosaicGivesGrey)
{
    Plane m(6, 6);
    m.randomise(10, 16383);
    for (int offset = 0; offset < 4; ++offset) {
        ColourImage planes(3, 3);
        ASSERT_EQ(ExtractRGBAusBayermatrix(offset, m.view(), m.view(), planes.view()), 0);
        EXPECT_EQ(planes.red().pixels(), planes.green().pixels());
        EXPECT_EQ(planes.blue().pixels(), planes.green().pixels());
        ColourImage shrunk(3, 3);
        ASSERT_EQ(ExtractRGBAusBayermatrix3(offset, m.view(), m.view(), shrunk.view()), 0);
        EXPECT_EQ(shrunk.red().pixels(), planes.green().pixels());
    }
}

TEST(HalfSizeSplit, ShrinkingPullsTheInteriorDifferenceTowardZero)
{
    Plane m(6, 6, 1000);
    Plane g(6, 6, 1000);
    // Offset 0: the sample of (1, 1) is (2, 3); its red neighbours (2, 2), (2, 4).
    m.at(2, 2) = 1400;
    m.at(2, 4) = 1400;
    g.at(2, 3) = 1100;  // t = |1000 - 1100| = 100
    ColourImage plain(3, 3), shrunk(3, 3);
    ASSERT_EQ(ExtractRGBAusBayermatrix(0, m.view(), g.view(), plain.view()), 0);
    ASSERT_EQ(ExtractRGBAusBayermatrix3(0, m.view(), g.view(), shrunk.view()), 0);
    EXPECT_EQ(plain.red().at(1, 1), 1100 + 400);
    EXPECT_EQ(shrunk.red().at(1, 1), 1100 + 300);
}

TEST(HalfSizeSplit, RefusesSizeErrors)
{
    Plane m(5, 5);
    Plane g(5, 4);
    ColourImage enough(3, 3);
    ColourImage half(2, 2, 9);
    EXPECT_EQ(ExtractRGBAusBayermatrix(0, m.view(), g.view(), enough.view()), -1);
    // Offset 0 on 5 rows samples rows 0, 2, 4: three rows, more than 5 / 2.
    EXPECT_EQ(ExtractRGBAusBayermatrix(0, m.view(), half.view()), -1);
    EXPECT_EQ(ExtractRGBAusBayermatrix(2, m.view(), half.view()), 0);
    EXPECT_EQ(ExtractRGBAusBayermatrix(4, m.view(), enough.view()), -1);
    std::vector<unsigned char> rgb(27);
    C3I1Matrix bytes;
    bytes.Init(3, 3, rgb.data());
    EXPECT_EQ(ExtractRGBAusBayermatrix(0, m.view(), &bytes, 32), -1);
}

TEST(QuarterSizeSplit, UsesWholeFourByFourBlocks)
{
    Plane m(9, 9);
    m.randomise(12, 16383);
    ColourImage planes(2, 2);
    ASSERT_EQ(ExtractRGBAusBayermatrix2(0, m.view(), planes.view()), 0);
    const auto s = [&](int y, int x) { return static_cast<int>(m.at(y, x)); };
    const int A = (s(0, 0) + s(0, 2) + s(2, 0) + s(2, 2)) >> 2;
    const int C = (s(1, 1) + s(1, 3) + s(3, 1) + s(3, 3)) >> 2;
    const int F = (s(1, 2) + s(3, 2) + s(2, 1) + s(2, 3)) >> 2;
    const int E = (s(0, 1) + s(2, 1) + s(1, 0) + s(1, 2)) >> 2;
    const int G = (3 * (E + F) + s(0, 3) + s(3, 0)) >> 3;
    EXPECT_EQ(planes.green().at(0, 0), G);
    EXPECT_EQ(planes.red().at(0, 0), std::max(0, G + ((A + s(2, 2) - E - F) >> 1)));
    EXPECT_EQ(planes.blue().at(0, 0), std::max(0, G + ((C + s(1, 1) - E - F) >> 1)));

    ColourImage again(2, 2);
    for (int i = 0; i < 9; ++i) {
        m.at(8, i) = 0;
        m.at(i, 8) = 0;
    }
    ASSERT_EQ(ExtractRGBAusBayermatrix2(0, m.view(), again.view()), 0);
    EXPECT_EQ(again.red().pixels(), planes.red().pixels());
    EXPECT_EQ(ExtractRGBAusBayermatrix2(5, m.view(), again.view()), -1);
}
