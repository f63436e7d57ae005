#include "BVAlgorithmen1.h"
#include "BildAbtastung.h"
#include "BildAlgorithmenInterface1.h"
#include "BildVerdopplung000.h"
#include "BildVerdopplung001.h"
#include "CTimeTable.h"
#include "GaussFilter000.h"
#include "GaussZeilenFilter000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

std::unique_ptr<BildAlgorithmenInterface> NewInterface()
{
    return std::unique_ptr<BildAlgorithmenInterface>(CreateBildAlgorithmenInterface(16383));
}

// The sharpened in-between pixels written out from the smoothed images.
Plane SharpenedModel(Plane& in, int gain, int shift, int maxGrey)
{
    Plane out(2 * in.rows(), 2 * in.columns());
    BildVerdopplung(in.view(), out.view());
    Plane z(in.rows(), in.columns()), s(in.rows(), in.columns());
    GaussZeilenFilter000().ZeilenMittelung(1, in.view(), z.view());
    GaussZeilenFilter000().SpaltenMittelung(1, in.view(), s.view());
    const auto clamp = [maxGrey](long long v) { return static_cast<unsigned short>(std::clamp<long long>(v, 0, maxGrey)); };
    for (int i = 0; i + 1 < in.rows(); ++i)
        for (int j = 0; j + 1 < in.columns(); ++j) {
            const int p00 = in.at(i, j), p01 = in.at(i, j + 1), p10 = in.at(i + 1, j), p11 = in.at(i + 1, j + 1);
            const long long h = (p00 + p01) >> 1;
            out.at(2 * i, 2 * j + 1) = clamp(h + (((h - ((z.at(i, j) + z.at(i, j + 1)) >> 1)) * gain) >> shift));
            const long long v = (p00 + p10) >> 1;
            out.at(2 * i + 1, 2 * j) = clamp(v + (((v - ((s.at(i, j) + s.at(i + 1, j)) >> 1)) * gain) >> shift));
            const long long t = 2LL * (p00 + p01 + p10 + p11);
            const long long zs = z.at(i, j) + z.at(i, j + 1) + z.at(i + 1, j) + z.at(i + 1, j + 1);
            const long long ss = s.at(i, j) + s.at(i, j + 1) + s.at(i + 1, j) + s.at(i + 1, j + 1);
            out.at(2 * i + 1, 2 * j + 1) = clamp((t >> 3) + ((((t - zs - ss) >> 2) * gain) >> shift));
        }
    return out;
}

}  // namespace

TEST(Doubling, BilinearRulesAtTheInteriorAndTheLastRowAndColumn)
{
    Plane in({{10, 20}, {30, 60}});
    Plane out(4, 4);
    ASSERT_EQ(BildVerdopplung(in.view(), out.view()), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{10, 15, 20, 20}));
    EXPECT_EQ(out.row(1), (std::vector<int>{20, 30, 40, 40}));
    EXPECT_EQ(out.row(2), (std::vector<int>{30, 45, 60, 60}));
    EXPECT_EQ(out.row(3), (std::vector<int>{30, 45, 60, 60}));
    ASSERT_EQ(BildVerdopplung2(in.view(), out.view()), 0);
    EXPECT_EQ(out.row(1), (std::vector<int>{20, 35, 40, 40}));

    Plane single({{77}});
    Plane four(2, 2);
    ASSERT_EQ(BildVerdopplung(single.view(), four.view()), 0);
    EXPECT_EQ(four.pixels(), std::vector<unsigned short>(4, 77));
    ASSERT_EQ(BildVerdopplung2(single.view(), four.view()), 0);
    EXPECT_EQ(four.pixels(), std::vector<unsigned short>(4, 77));
}

TEST(Doubling, TheOutputMustBeExactlyTwiceTheInput)
{
    Plane in(3, 3, 5);
    for (const auto& size : {std::pair<int, int>{7, 6}, {6, 5}, {5, 6}}) {
        Plane out(size.first, size.second, 1);
        EXPECT_EQ(BildVerdopplung(in.view(), out.view()), -1);
        EXPECT_EQ(BildVerdopplung2(in.view(), out.view()), -1);
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 1));
    }
}

TEST(Doubling, ThreePlanesIntoEightBitRgb)
{
    ColourImage in(1, 2);
    in.red().at(0, 0) = 16383;
    in.red().at(0, 1) = 64;
    in.green().at(0, 0) = 128;
    in.blue().at(0, 1) = 255 << 6;
    std::vector<unsigned char> bytes(2 * 4 * 3, 1);
    C3I1Matrix out;
    out.Init(2, 4, bytes.data());
    ASSERT_EQ(BildVerdopplung(in.view(), &out, 6), 0);
    EXPECT_EQ(bytes[0], 255);               // red of (0, 0)
    EXPECT_EQ(bytes[1], 2);                 // green of (0, 0)
    EXPECT_EQ(bytes[3], (16383 + 64) >> 7);  // red of (0, 1): the mean, shifted
    EXPECT_EQ(bytes[3 * 4 + 3 * 3 + 2], 255);
    EXPECT_EQ(BildVerdopplung(in.view(), &out, 32), -1);
    C3I1Matrix wrong;
    wrong.Init(2, 3, bytes.data());
    EXPECT_EQ(BildVerdopplung(in.view(), &wrong, 6), -1);
}

TEST(SubSampling, StepsOffsetsAndRefusals)
{
    Plane in = Numbered(5, 5);
    Plane out(3, 3, 9);
    ASSERT_EQ(BildUnterAbtastung(2, 0, 0, in.view(), out.view()), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(out.row(2), (std::vector<int>{400, 402, 404}));

    Plane offset(3, 3, 9);
    ASSERT_EQ(BildUnterAbtastung(2, 1, 1, in.view(), offset.view()), 0);
    EXPECT_EQ(offset.row(0), (std::vector<int>{101, 103, 9}));
    EXPECT_EQ(offset.row(1), (std::vector<int>{301, 303, 9}));
    EXPECT_EQ(offset.row(2), (std::vector<int>{9, 9, 9}));

    Plane untouched(3, 3, 9);
    EXPECT_EQ(BildUnterAbtastung(1, 0, 0, in.view(), untouched.view()), -1);
    Plane empty(0, 3);
    EXPECT_EQ(BildUnterAbtastung(2, 0, 0, in.view(), empty.view()), -2);
    EXPECT_EQ(BildUnterAbtastung(2, -1, 0, in.view(), untouched.view()), -1);
    EXPECT_EQ(untouched.pixels(), std::vector<unsigned short>(9, 9));

    // Sub-sampling reads ahead of what it writes, so one buffer serves both.
    Plane shared = Numbered(6, 6);
    CI2Matrix front;
    front.Init(3, 3, shared.view()->Pixels);
    ASSERT_EQ(BildUnterAbtastung(2, 1, 1, shared.view(), &front), 0);
    EXPECT_EQ(std::vector<int>(shared.pixels().begin(), shared.pixels().begin() + 9),
              (std::vector<int>{101, 103, 105, 301, 303, 305, 501, 503, 505}));
    Plane doubled = Numbered(2, 2);
    CI2Matrix onItself;
    onItself.Init(2, 2, doubled.view()->Pixels);
    EXPECT_EQ(BildVergroesserung(1, doubled.view(), &onItself), -1);
}

TEST(SubSampling, BayerCellsGoToThreePlanes)
{
    auto algorithms = NewInterface();
    Plane in = Numbered(4, 4);
    Plane out1(2, 2), out2(2, 2), out3(2, 2);
    algorithms->UnterAbtastung_BM_RGB(3, 3, in.view(), out1.view(), out2.view(), out3.view(), 0);
    EXPECT_EQ(out1.pixels(), (std::vector<unsigned short>{101, 103, 301, 303}));
    EXPECT_EQ(out2.pixels(), (std::vector<unsigned short>{100, 102, 300, 302}));
    EXPECT_EQ(out3.pixels(), (std::vector<unsigned short>{0, 2, 200, 202}));
    Plane stays(2, 2, 5);
    algorithms->UnterAbtastung_BM_RGB(1, 0, in.view(), stays.view(), stays.view(), stays.view(), 0);
    EXPECT_EQ(stays.pixels(), std::vector<unsigned short>(4, 5));
}

TEST(SubSampling, TwoThirdsNeedsThreeSpareRowsAndColumns)
{
    Plane six(6, 6);
    six.randomise(4, 16383);
    Plane out(4, 4, 9);
    ASSERT_EQ(BildUnterAbtastung_2_3(0, 0, six.view(), out.view()), 0);
    EXPECT_EQ(out.at(0, 2), 9);
    EXPECT_EQ(out.at(2, 0), 9);
    const auto a = [&](int y, int x) { return static_cast<int>(six.at(y, x)); };
    EXPECT_EQ(out.at(0, 0), (9 * a(0, 0) + 3 * a(0, 1) + 3 * a(1, 0) + a(1, 1)) >> 4);
    EXPECT_EQ(out.at(0, 1), (9 * a(0, 2) + 3 * a(0, 1) + 3 * a(1, 2) + a(1, 1)) >> 4);
    EXPECT_EQ(out.at(1, 0), (9 * a(2, 0) + 3 * a(1, 0) + 3 * a(2, 1) + a(1, 1)) >> 4);
    EXPECT_EQ(out.at(1, 1), (9 * a(2, 2) + 3 * a(1, 2) + 3 * a(2, 1) + a(1, 1)) >> 4);

    Plane flat(9, 9, 1234);
    Plane full(4, 4, 9);
    ASSERT_EQ(BildUnterAbtastung_2_3(0, 0, flat.view(), full.view()), 0);
    EXPECT_EQ(full.pixels(), std::vector<unsigned short>(16, 1234));

    Plane odd(3, 3, 9);  // its blocks would need four rows and columns
    EXPECT_EQ(BildUnterAbtastung_2_3(0, 0, flat.view(), odd.view()), -1);
    EXPECT_EQ(odd.pixels(), std::vector<unsigned short>(9, 9));
    Plane empty(4, 0);
    EXPECT_EQ(BildUnterAbtastung_2_3(0, 0, flat.view(), empty.view()), -2);
}

TEST(Enlargement, BlocksAndZeroPadding)
{
    Plane in({{1, 2}, {3, 4}});
    Plane out(7, 7, 9);
    ASSERT_EQ(BildVergroesserung(3, in.view(), out.view()), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{1, 1, 1, 2, 2, 2, 0}));
    EXPECT_EQ(out.row(5), (std::vector<int>{3, 3, 3, 4, 4, 4, 0}));
    EXPECT_EQ(out.row(6), std::vector<int>(7, 0));
    Plane small(5, 5, 9);
    EXPECT_EQ(BildVergroesserung(3, in.view(), small.view()), -1);
    EXPECT_EQ(BildVergroesserung(0, in.view(), out.view()), -1);

    Plane source = Numbered(5, 5);
    Plane sampled(4, 4, 9);
    ASSERT_EQ(BildAbtastung(2, source.view(), sampled.view()), 0);
    EXPECT_EQ(sampled.row(0), (std::vector<int>{0, 2, 4, 0}));
    EXPECT_EQ(sampled.row(2), (std::vector<int>{400, 402, 404, 0}));
    EXPECT_EQ(sampled.row(3), std::vector<int>(4, 0));
    Plane tooSmall(2, 2, 9);
    EXPECT_EQ(BildAbtastung(2, source.view(), tooSmall.view()), -1);
    EXPECT_EQ(tooSmall.pixels(), std::vector<unsigned short>(4, 9));
}

TEST(SharpenedDoubling, FirstRowAndColumnUseTheMirroredSmoothing)
{
    Plane in(4, 4);
    in.at(0, 0) = 1000;
    Plane out(8, 8);
    BildVerdopplung000 doubling;
    EXPECT_EQ(doubling.Verdopplung(16383, in.view(), out.view()), 0);
    EXPECT_EQ(out.at(0, 0), 1000);
    EXPECT_EQ(out.at(0, 1), 625);  // 500 + (500 - (500 + 250) / 2)
    EXPECT_EQ(out.at(1, 0), 625);
    EXPECT_EQ(out.at(1, 1), 375);  // 2000 / 8 + (2000 - 750 - 750) / 4
}

TEST(SharpenedDoubling, MatchesTheFormulasAndClamps)
{
    std::uint32_t seed = 40;
    for (int gain : {0, 1, 3}) {
        for (int shift : {0, 2}) {
            Plane in(7, 9);
            in.randomise(seed++, 16383);
            Plane out(14, 18);
            BildVerdopplung000 doubling;
            int prm[2] = {gain, shift};
            ASSERT_EQ(doubling.SetParameter(prm, nullptr), 1);
            doubling.Verdopplung(16383, in.view(), out.view());
            EXPECT_EQ(out.pixels(), SharpenedModel(in, gain, shift, 16383).pixels()) << gain << " " << shift;
            if (gain == 0) {
                Plane plain(14, 18);
                BildVerdopplung(in.view(), plain.view());
                EXPECT_EQ(out.pixels(), plain.pixels());
            }
        }
    }
    Plane spike(5, 5);
    spike.at(2, 2) = 16383;
    Plane out(10, 10);
    BildVerdopplung000 strong;
    int prm[2] = {8, 0};
    strong.SetParameter(prm, nullptr);
    strong.Verdopplung(16383, spike.view(), out.view());
    EXPECT_EQ(out.at(4, 5), 16383);  // 8191 + 8 (8191 - 6143), clamped
    EXPECT_EQ(out.at(4, 1), 0);      // 0 + 8 (0 - 2047) becomes 0
}

TEST(SharpenedDoubling, FlatImagesStayFlatInBothClasses)
{
    Plane in(5, 6, 3000);
    Plane out(10, 12);
    BildVerdopplung000().Verdopplung(16383, in.view(), out.view());
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(120, 3000));
    Plane again(10, 12);
    BildVerdopplung001().Verdopplung(16383, in.view(), again.view());
    EXPECT_EQ(again.pixels(), std::vector<unsigned short>(120, 3000));
}

TEST(SharpenedDoubling, RefusesSmallInputsAndWrongOutputs)
{
    for (const auto& size : {std::pair<int, int>{2, 5}, {5, 2}, {1, 1}}) {
        Plane in(size.first, size.second, 100);
        Plane out(2 * size.first, 2 * size.second, 7);
        EXPECT_EQ(BildVerdopplung001().Verdopplung(16383, in.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 7));
    }
    Plane in(4, 4, 100);
    Plane small(7, 8, 7);
    BildVerdopplung000 doubling;
    doubling.Verdopplung(16383, in.view(), small.view());
    EXPECT_EQ(small.pixels(), std::vector<unsigned short>(56, 7));
    int bad[2] = {1, 32};
    EXPECT_EQ(doubling.SetParameter(bad, nullptr), -1);
    int now[2] = {};
    doubling.GetParameter(now, nullptr);
    EXPECT_EQ(now[0], 1);
    EXPECT_EQ(now[1], 0);
}

TEST(SharpenedDoubling, ModeTwoSmoothsAndSharpensTheDoubledImage)
{
    Plane in(6, 5);
    in.randomise(77, 16383);
    Plane doubled(12, 10);
    BildVerdopplung000().Verdopplung(16383, in.view(), doubled.view());
    Plane smoothed(12, 10);
    GaussFilter000().GaussMittelung(1, doubled.view(), smoothed.view());
    Plane expected(12, 10);
    GaussSchaerfung00(smoothed.view(), expected.view(), 16383);

    auto algorithms = NewInterface();
    Plane out(12, 10);
    algorithms->PixelVerdopplung(16383, in.view(), out.view(), 2);
    EXPECT_EQ(out.pixels(), expected.pixels());
    CTimeTable* table = algorithms->GetZeittabelle();
    ASSERT_EQ(table->Count, 2);
    EXPECT_STREQ(table->Labels[0], "Start");
    EXPECT_STREQ(table->Labels[1], "PixelVerdopplung");
    EXPECT_EQ(table->Steps[1], 1);
}

TEST(SharpenedDoubling, ModeOneTakesGainAndShiftFromBlock1700)
{
    auto algorithms = NewInterface();
    Plane in(5, 5);
    in.randomise(78, 16383);
    Plane plain(10, 10);
    algorithms->PixelVerdopplung(0, in.view(), plain.view(), 0);  // mode 0 ignores the maximum
    Plane expected(10, 10);
    BildVerdopplung(in.view(), expected.view());
    EXPECT_EQ(plain.pixels(), expected.pixels());

    int prm[2] = {0, 0};
    algorithms->SetParameter(1700, prm, nullptr);
    Plane gainless(10, 10);
    algorithms->PixelVerdopplung(16383, in.view(), gainless.view(), 1);
    EXPECT_EQ(gainless.pixels(), expected.pixels());

    prm[0] = 2;
    prm[1] = 1;
    algorithms->SetParameter(1700, prm, nullptr);
    Plane sharpened(10, 10);
    algorithms->PixelVerdopplung(16383, in.view(), sharpened.view(), 1);
    EXPECT_EQ(sharpened.pixels(), SharpenedModel(in, 2, 1, 16383).pixels());
}
