// The mask moire filter: the colour of a marked moire region is smoothed
// over the marked pixels only while unmarked pixels keep theirs, the three
// image forms agree, 8-bit results clamp at 255, the window narrows to the
// image, and aborts and refusals.
#include "AblaufUeberwachung.h"
#include "AntiMoireScenes.h"
#include "CTimeTable.h"
#include "MaskMoireFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using darkroom_test::BytePlane;
using darkroom_test::LargestDifference;
using darkroom_test::LargestStep;
using darkroom_test::MoireScene;
using Output = darkroom_test::MoireOutput;
using darkroom_test::Plane;

namespace {

constexpr int kRows = MoireScene::kRows;
constexpr int kColumns = MoireScene::kColumns;

// The mask marks the pattern half of the scene with `value`.
BytePlane PatternMask(int value)
{
    BytePlane mask(kRows, kColumns);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < MoireScene::kPatternColumns; ++x)
            mask.at(y, x) = static_cast<unsigned char>(value);
    return mask;
}

void SetParameters(MaskMoireFilter000& filter, int length, int threshold)
{
    int ints[2] = {length, threshold};
    filter.SetParameter(ints, nullptr);
}

// The scene in 8-bit planes (values / 16) and interleaved with a row
// stride of padding bytes beyond the pixels.
struct ByteScene
{
    static constexpr int kStride = 3 * kColumns + 5;
    BytePlane r{kRows, kColumns}, g{kRows, kColumns}, b{kRows, kColumns};
    BytePlane rgb{kRows, kStride};

    explicit ByteScene(const MoireScene& s)
    {
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                r.at(y, x) = static_cast<unsigned char>(s.r.at(y, x) / 16);
                g.at(y, x) = static_cast<unsigned char>(s.g.at(y, x) / 16);
                b.at(y, x) = static_cast<unsigned char>(s.b.at(y, x) / 16);
                rgb.at(y, 3 * x) = r.at(y, x);
                rgb.at(y, 3 * x + 1) = g.at(y, x);
                rgb.at(y, 3 * x + 2) = b.at(y, x);
            }
    }
};

}  // namespace

TEST(MaskMoire, MarkedPatternLosesItsColourSwingAndUnmarkedPixelsStayBitForBit)
{
    MaskMoireFilter000 filter;
    SetParameters(filter, 3, 20);
    MoireScene in;
    Output out;
    BytePlane mask = PatternMask(200);
    ASSERT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              0);
    // Up to the region's edge the mean takes marked pixels only.
    EXPECT_LT(LargestStep(out.r, 0, MoireScene::kPatternColumns), 100);
    EXPECT_LT(LargestStep(out.b, 0, MoireScene::kPatternColumns), 100);
    EXPECT_EQ(out.g.pixels(), in.g.pixels());
    EXPECT_EQ(LargestDifference(out.r, in.r, MoireScene::kPatternColumns, kColumns), 0);
    EXPECT_EQ(LargestDifference(out.b, in.b, MoireScene::kPatternColumns, kColumns), 0);

    // The same mask in 16 bits gives the same result.
    Plane wideMask(kRows, kColumns);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x)
            wideMask.at(y, x) = mask.at(y, x);
    Output wide;
    ASSERT_EQ(filter.Korrektur(wideMask.view(), in.r.view(), in.g.view(), in.b.view(), wide.r.view(), wide.g.view(),
                               wide.b.view()),
              0);
    EXPECT_EQ(wide.r.pixels(), out.r.pixels());
    EXPECT_EQ(wide.b.pixels(), out.b.pixels());
}

TEST(MaskMoire, MaskAtOrBelowTheThresholdLeavesEveryFormAsItWas)
{
    MaskMoireFilter000 filter;
    MoireScene in;
    Output out;
    BytePlane mask = PatternMask(20);
    ASSERT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              0);
    EXPECT_EQ(out.r.pixels(), in.r.pixels());
    EXPECT_EQ(out.b.pixels(), in.b.pixels());

    ByteScene bytes(in);
    BytePlane r(kRows, kColumns), g(kRows, kColumns), b(kRows, kColumns);
    ASSERT_EQ(filter.Korrektur(mask.view(), bytes.r.view(), bytes.g.view(), bytes.b.view(), r.view(), g.view(),
                               b.view()),
              0);
    EXPECT_EQ(r.bytes(), bytes.r.bytes());
    EXPECT_EQ(b.bytes(), bytes.b.bytes());
    BytePlane rgb(kRows, ByteScene::kStride);
    ASSERT_EQ(filter.Korrektur(kColumns, mask.view(), bytes.rgb.view(), rgb.view()), 0);
    EXPECT_EQ(rgb.bytes(), bytes.rgb.bytes());
}

TEST(MaskMoire, WithoutAMaskEveryPixelTakesTheWindowMean)
{
    MaskMoireFilter000 filter;
    SetParameters(filter, 3, 20);
    MoireScene in;
    Output complete;
    ASSERT_EQ(filter.Korrektur(in.r.view(), in.g.view(), in.b.view(), complete.r.view(), complete.g.view(),
                               complete.b.view()),
              0);
    EXPECT_LT(LargestStep(complete.r, 0, 44), 100);
    EXPECT_LE(LargestDifference(complete.r, in.r, 52, kColumns), 2);
    EXPECT_EQ(std::string(filter.GetZeitTabelle()->Labels[0]), "Start Mask : 48 96 0 0 ");

    // A mask matrix without pixels runs the same complete form.
    Plane noPixels(kRows, kColumns);
    noPixels.view()->Pixels = nullptr;
    Output out;
    ASSERT_EQ(filter.Korrektur(noPixels.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              0);
    EXPECT_EQ(out.r.pixels(), complete.r.pixels());
    EXPECT_EQ(out.b.pixels(), complete.b.pixels());
}

TEST(MaskMoire, GreyStaysGreyAndBlackStaysBlack)
{
    MaskMoireFilter000 filter;
    SetParameters(filter, 2, 20);
    MoireScene in(1000, 1000, 1000, 1000, 1000);
    in.g.at(10, 10) = in.r.at(10, 10) = in.b.at(10, 10) = 0;
    BytePlane mask = PatternMask(255);
    Output out;
    ASSERT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              0);
    EXPECT_EQ(out.r.at(10, 10), 0);
    EXPECT_EQ(out.b.at(10, 10), 0);
    for (int x = 0; x < MoireScene::kPatternColumns; ++x) {
        if (x == 10)
            continue;
        EXPECT_NEAR(out.r.at(20, x), 1000, 2) << x;
        EXPECT_NEAR(out.b.at(20, x), 1000, 2) << x;
    }
}

TEST(MaskMoire, InterleavedAndPlaneFormsAgreeAlsoInPlace)
{
    MaskMoireFilter000 filter;
    SetParameters(filter, 3, 20);
    MoireScene scene;
    ByteScene in(scene);
    // A mask with a row stride beyond the width.
    BytePlane mask(kRows, kColumns + 7);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < MoireScene::kPatternColumns; ++x)
            mask.at(y, x) = 100;
    BytePlane planeMask = PatternMask(100);
    BytePlane r(kRows, kColumns), g(kRows, kColumns), b(kRows, kColumns);
    ASSERT_EQ(filter.Korrektur(planeMask.view(), in.r.view(), in.g.view(), in.b.view(), r.view(), g.view(),
                               b.view()),
              0);
    BytePlane rgb(kRows, ByteScene::kStride);
    ASSERT_EQ(filter.Korrektur(kColumns, mask.view(), in.rgb.view(), rgb.view()), 0);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            ASSERT_EQ(rgb.at(y, 3 * x), r.at(y, x)) << y << " " << x;
            ASSERT_EQ(rgb.at(y, 3 * x + 1), g.at(y, x)) << y << " " << x;
            ASSERT_EQ(rgb.at(y, 3 * x + 2), b.at(y, x)) << y << " " << x;
        }
    // The pattern's swing of 125 is gone.
    EXPECT_LE(std::abs(r.at(20, 20) - r.at(20, 21)), 8);

    // One buffer for input and output: the marked pixels are rewritten in place.
    ASSERT_EQ(filter.Korrektur(kColumns, mask.view(), in.rgb.view(), in.rgb.view()), 0);
    EXPECT_EQ(in.rgb.bytes(), rgb.bytes());
}

TEST(MaskMoire, ResultsClampAtTheTopOfTheirPixelsInsteadOfWrapping)
{
    // Magenta pixels (r + b near ColMax) around one bright green pixel: its
    // rebuilt red is about 1000.
    MaskMoireFilter000 filter;
    SetParameters(filter, 1, 20);
    BytePlane r(8, 8, 255), g(8, 8, 1), b(8, 8, 255), mask(8, 8, 255);
    r.at(4, 4) = b.at(4, 4) = 0;
    g.at(4, 4) = 255;
    BytePlane outR(8, 8), outG(8, 8), outB(8, 8);
    ASSERT_EQ(filter.Korrektur(mask.view(), r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 0);
    EXPECT_EQ(outR.at(4, 4), 255);
    EXPECT_EQ(outB.at(4, 4), 255);

    // Red pixels around a bright green one with a max grey above 16 bits:
    // the rebuilt red is about 116500.
    filter.MaxGrau = 100000;
    Plane wideR(8, 8, 65535), wideG(8, 8, 1), wideB(8, 8, 0), wideMask(8, 8, 255);
    wideR.at(4, 4) = 0;
    wideG.at(4, 4) = 65535;
    Plane wideOutR(8, 8), wideOutG(8, 8), wideOutB(8, 8);
    ASSERT_EQ(filter.Korrektur(wideMask.view(), wideR.view(), wideG.view(), wideB.view(), wideOutR.view(),
                               wideOutG.view(), wideOutB.view()),
              0);
    EXPECT_EQ(wideOutR.at(4, 4), 65535);
}

TEST(MaskMoire, WindowNarrowsToTheImageAndTheStoredLengthStays)
{
    MaskMoireFilter000 filter;
    SetParameters(filter, 200, 20);
    MoireScene in;
    Output out;
    BytePlane mask = PatternMask(255);
    ASSERT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              0);
    // 96 columns allow L = 46, 48 rows L = 22.
    const CTimeTable* table = filter.GetZeitTabelle();
    ASSERT_GE(table->Count, 4);
    EXPECT_STREQ(table->Labels[0], "Start Sigma : 48 96 0 0 ");
    EXPECT_STREQ(table->Labels[1], "Convert : 48 96 0 0 ");
    EXPECT_STREQ(table->Labels[3], "Normierungsfaktoren FilterLen = 22  : 48 96 0 0 ");
    int back[2] = {};
    filter.GetParameter(back, nullptr);
    EXPECT_EQ(back[0], 200);
}

TEST(MaskMoire, ProgressCountsRowsAndAnAbortReturnsTheCode)
{
    MaskMoireFilter000 filter;
    SetParameters(filter, 3, 20);
    AblaufUeberwachung monitor(5);
    filter.SetAblaufUeberwachung(&monitor);
    MoireScene in;
    Output out;
    BytePlane mask = PatternMask(255);
    monitor.UnitsTotal = filter.GetMaxSendCount(nullptr, in.r.view());
    EXPECT_EQ(monitor.UnitsTotal, 480);
    ASSERT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              0);
    EXPECT_EQ(monitor.PixelsPerUnit, kColumns);
    EXPECT_EQ(monitor.UnitsDone, 480);

    monitor.ResetCounter();
    monitor.CallbackInterval = 1;
    monitor.SetCountMsg(reinterpret_cast<void*>(+[](int, int) { return 1; }));
    EXPECT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                               out.b.view()),
              5);
}

TEST(MaskMoire, RefusesImagesAndPlanesThatDoNotFit)
{
    MaskMoireFilter000 filter;
    Plane small(4, 40, 100), s2(4, 40, 100), s3(4, 40, 100), o1(4, 40), o2(4, 40), o3(4, 40);
    EXPECT_EQ(filter.Korrektur(small.view(), s2.view(), s3.view(), o1.view(), o2.view(), o3.view()), 7);

    Plane r(16, 16, 100), g(16, 16, 100), b(16, 16, 100), outR(16, 16), outG(16, 16), outB(16, 16);
    Plane narrow(16, 15);
    BytePlane mask(16, 16, 255), otherMask(15, 16, 255);
    EXPECT_EQ(filter.Korrektur(mask.view(), r.view(), g.view(), b.view(), outR.view(), narrow.view(), outB.view()), 8);
    EXPECT_EQ(filter.Korrektur(otherMask.view(), r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()),
              8);
    EXPECT_EQ(filter.Korrektur(mask.view(), r.view(), nullptr, b.view(), outR.view(), outG.view(), outB.view()), 8);
    // The 16-bit outputs hold scratch while the inputs are still read.
    EXPECT_EQ(filter.Korrektur(mask.view(), r.view(), g.view(), b.view(), r.view(), g.view(), b.view()), 8);

    BytePlane rgb(16, 47), rgbOut(16, 48);
    EXPECT_EQ(filter.Korrektur(16, mask.view(), rgb.view(), rgbOut.view()), 8);
    EXPECT_EQ(filter.Korrektur(-1, rgbOut.view(), rgbOut.view()), 8);
}
