#include "CDualOutputCorrectionRR00.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "TRGGBBitmapDestitchHV.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <memory>
#include <random>
#include <vector>

using darkroom_test::Plane;

namespace {

// A frame read out in segments: the middle third (columns 72 ... 167 of 240)
// 3 % brighter than the outer thirds, with noise of a photon count.
Plane DualReadout(int rows, int columns, unsigned seed)
{
    Plane p(rows, columns);
    std::mt19937 generator(seed);
    const int s1 = columns / 3 - 8, s2 = 2 * columns / 3 + 8;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double level = (c >= s1 && c < s2) ? 1030.0 : 1000.0;
            std::normal_distribution<double> noise(level, std::sqrt(level));
            p.at(r, c) = static_cast<unsigned short>(std::lround(noise(generator)));
        }
    return p;
}

// Mean over all rows of the 8 columns from c (two cells of each colour of
// a row): the level that a dithered transition shows from a distance.
double BlockMean(const Plane& p, int c)
{
    double sum = 0;
    for (int r = 0; r < p.rows(); ++r)
        for (int x = c; x < c + 8; ++x)
            sum += p.at(r, x);
    return sum / (8.0 * p.rows());
}

// The largest level jump between neighbouring blocks across a seam's band.
double LargestJump(const Plane& p, int seam)
{
    double largest = 0;
    for (int c = seam - 48; c + 16 <= seam + 48; c += 8)
        largest = std::max(largest, std::abs(BlockMean(p, c + 8) - BlockMean(p, c)));
    return largest;
}

// A frame whose middle third (from the seam v - 24 to 2v - 24 with
// v = (columns + 48) / 3) has a 2 % higher gain, with mild noise.
Plane GainSegments(int rows, int columns, unsigned seed)
{
    Plane p(rows, columns);
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> noise(-3, 3);
    const int v = (columns + 48) / 3;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.at(r, c) = static_cast<unsigned short>((c >= v - 24 && c < 2 * v - 24 ? 1020 : 1000) + noise(generator));
    return p;
}

double ColumnMean(const Plane& p, int c)
{
    double sum = 0;
    for (int r = 0; r < p.rows(); ++r)
        sum += p.at(r, c) + p.at(r, c + 1);
    return sum / (2.0 * p.rows());
}

// The level step between the cells on either side of a vertical seam.
double SeamStep(const Plane& p, int seam)
{
    return std::abs(ColumnMean(p, seam) - ColumnMean(p, seam - 2));
}

}  // namespace

TEST(SeamCorrection, DissolvesADualReadoutStep)
{
    Plane frame = DualReadout(96, 240, 3);
    const Plane before(frame);
    CDualOutputCorrectionRR00 corrector;
    int ints[3] = {576, 40, 1};  // the band is limited to the 96 rows
    double doubles[1] = {2.6};
    corrector.SetParameter(ints, doubles);
    ASSERT_EQ(corrector.Destitch(frame.view()), 0);
    for (int seam : {72, 168}) {
        ASSERT_GT(LargestJump(before, seam), 20.0) << seam;
        // Measured: 28 -> 5 and 30 -> 4.
        EXPECT_LT(LargestJump(frame, seam), LargestJump(before, seam) / 3) << seam;
    }
    // Outside the two bands (columns 24 ... 215) nothing changes.
    for (int r = 0; r < 96; ++r)
        for (int c : {0, 23, 216, 239})
            ASSERT_EQ(frame.at(r, c), before.at(r, c)) << r << " " << c;
}

TEST(SeamCorrection, LeavesStructureAndRowsWithoutPartnersAlone)
{
    Plane frame = DualReadout(96, 240, 4);
    for (int r = 0; r < 96; ++r)
        frame.at(r, 66) = 5000;  // a line next to the first seam
    for (int r = 10; r < 20; ++r)
        for (int c = 72; c < 72 + 24; ++c)
            frame.at(r, c) = 9000;  // the right list of these rows holds no fitting value
    const Plane before(frame);
    CDualOutputCorrectionRR00 corrector;
    int ints[3] = {576, 40, 1};
    double doubles[1] = {2.6};
    corrector.SetParameter(ints, doubles);
    ASSERT_EQ(corrector.Destitch(frame.view()), 0);
    for (int r = 0; r < 96; ++r) {
        EXPECT_EQ(frame.at(r, 66), 5000) << r;
        for (int c = 24; c < 120; ++c) {
            if (r >= 10 && r < 20) {
                ASSERT_EQ(frame.at(r, c), before.at(r, c)) << r << " " << c;
            } else if (c != 66) {
                ASSERT_NE(frame.at(r, c), 5000) << "structure used as a value, " << r << " " << c;
            }
        }
    }
}

TEST(SeamCorrection, FlagsSelectTheSeamsAndTheHorizontalVariantIgnoresThem)
{
    // Upper and lower halves of different level: the horizontal seam.
    Plane frame = DualReadout(96, 96, 5);
    for (int r = 48; r < 96; ++r)
        for (int c = 0; c < 96; ++c)
            frame.at(r, c) = static_cast<unsigned short>(frame.at(r, c) + 40);
    const Plane before(frame);
    int ints[3] = {64, 40, 0};
    double doubles[1] = {2.6};
    CDualOutputCorrectionRR00 none;
    none.SetParameter(ints, doubles);
    ASSERT_EQ(none.Destitch(frame.view()), 0);
    EXPECT_EQ(frame.pixels(), before.pixels());

    CDualOutputCorrectionRR01 horizontal;
    horizontal.SetParameter(ints, doubles);
    ASSERT_EQ(horizontal.Destitch(frame.view()), 0);
    const auto rowMean = [&](const Plane& p, int r0) {
        double sum = 0;
        for (int r = r0; r < r0 + 8; ++r)
            for (int c = 0; c < 96; ++c)
                sum += p.at(r, c);
        return sum / (8.0 * 96);
    };
    EXPECT_GT(rowMean(before, 48) - rowMean(before, 40), 30.0);
    EXPECT_LT(rowMean(frame, 48) - rowMean(frame, 40), 15.0);
    // The band is rows 16 ... 79; the rows outside it keep their values.
    for (int c = 0; c < 96; ++c) {
        EXPECT_EQ(frame.at(15, c), before.at(15, c));
        EXPECT_EQ(frame.at(80, c), before.at(80, c));
    }
}

TEST(SeamCorrection, StripsThatDoNotFitTheListsOrTheStripeAreRefused)
{
    std::vector<unsigned short> strip(700 * 4, 1000);
    const std::vector<unsigned short> original(strip);
    EXPECT_EQ(DualOutputCorrection01(656, 4, strip.data(), 40, 2.6f), -1);
    EXPECT_EQ(DualOutputCorrection01(96, 4, strip.data(), 0, 2.6f), -1);
    EXPECT_EQ(DualOutputCorrection02(96, 4, strip.data(), 120, 2.6f), -1);
    EXPECT_EQ(DualOutputCorrection01(96, 4, nullptr, 40, 2.6f), -1);
    EXPECT_EQ(strip, original);
    EXPECT_EQ(DualOutputCorrection01(655, 4, strip.data(), 40, 2.6f), 0);
    CDualOutputCorrectionRR00 corrector;
    EXPECT_EQ(corrector.Destitch(nullptr), -1);
}

TEST(SeamCorrection, InterfaceDispatchesTheCorrectors)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    int ints[3] = {64, 40, 3};
    double doubles[1] = {2.6};
    ASSERT_EQ(hi.SetParameter(16001, ints, doubles), 0);
    for (int id : {16003, 16004}) {
        Plane a = DualReadout(96, 240, 6), b(a);
        ASSERT_EQ(hi.Destitch(id, a.view()), 0);
        std::unique_ptr<CDualOutputCorrectionRR00> direct =
            id == 16003 ? std::make_unique<CDualOutputCorrectionRR00>() : std::make_unique<CDualOutputCorrectionRR01>();
        direct->SetParameter(ints, doubles);
        ASSERT_EQ(direct->Destitch(b.view()), 0);
        EXPECT_EQ(a.pixels(), b.pixels()) << id;
    }
    EXPECT_EQ(std::string(hi.SchrittTabelle->Labels[1]), "Ende : 96 240 0 0");

    // 16002 takes its seam flags from the block, every other id corrects the
    // horizontal seam.
    ints[2] = 1;
    ASSERT_EQ(hi.SetParameter(16001, ints, doubles), 0);
    for (int id : {16002, 0}) {
        Plane a = GainSegments(320, 192, 7), b(a);
        ASSERT_EQ(hi.Destitch(id, a.view()), 0);
        TRGGBBitmapDestitchHV direct(b.pixels().data(), 192, 320);
        direct.flags = id == 16002 ? 1 : 2;
        direct.hvDestitch();
        EXPECT_EQ(a.pixels(), b.pixels()) << id;
    }
}

TEST(GainDestitch, RemovesTheGainStepAtAVerticalSeam)
{
    // 192 columns: v = 80, seams at columns 56 and 136; 320 rows give the
    // seams 160 rows in each half, the shortest that is corrected.
    Plane frame = GainSegments(320, 192, 1);
    const Plane before(frame);
    TRGGBBitmapDestitchHV corrector(frame.pixels().data(), 192, 320);
    corrector.flags = 1;
    corrector.hvDestitch();
    for (int seam : {56, 136}) {
        ASSERT_GT(SeamStep(before, seam), 15.0) << seam;
        // Measured: 20 -> about 1.
        EXPECT_LT(SeamStep(frame, seam), 4.0) << seam;
    }
}

TEST(GainDestitch, LeavesFlatImagesAndUnselectedSeamsAlone)
{
    Plane flat(320, 192, 1000);
    TRGGBBitmapDestitchHV level(flat.pixels().data(), 192, 320);
    level.flags = 3;
    level.hvDestitch();
    EXPECT_EQ(flat.pixels(), std::vector<unsigned short>(320 * 192, 1000));

    Plane frame = GainSegments(320, 192, 2);
    const Plane before(frame);
    TRGGBBitmapDestitchHV none(frame.pixels().data(), 192, 320);
    none.flags = 0;
    none.hvDestitch();
    EXPECT_EQ(frame.pixels(), before.pixels());
    // Too short for four sample points: nothing happens, nothing is read
    // outside the image.
    Plane small = GainSegments(40, 64, 3);
    const Plane smallBefore(small);
    TRGGBBitmapDestitchHV tiny(small.pixels().data(), 64, 40);
    tiny.flags = 3;
    tiny.hvDestitch();
    EXPECT_EQ(small.pixels(), smallBefore.pixels());
}

TEST(GainDestitch, CorrectedValuesAboveSixteenBitsRescaleTheInput)
{
    // A bright frame whose middle segment is 5 % brighter, with a bright
    // line left of the first seam (outside the measuring windows) that the
    // ramp lifts past 65535.
    Plane frame(320, 192);
    for (int r = 0; r < 320; ++r)
        for (int c = 0; c < 192; ++c)
            frame.at(r, c) = static_cast<unsigned short>(c >= 56 && c < 136 ? 64000 : 61000);
    for (int r = 0; r < 320; ++r)
        frame.at(r, 40) = frame.at(r, 41) = 65000;
    ASSERT_GT(SeamStep(frame, 56), 2900.0);
    TRGGBBitmapDestitchHV corrector(frame.pixels().data(), 192, 320);
    corrector.flags = 1;
    EXPECT_LT(corrector.hvDestitch(), 65536);
    // The input came back scaled (no wrapped values near 0), the step gone.
    EXPECT_GT(*std::min_element(frame.pixels().begin(), frame.pixels().end()), 50000);
    EXPECT_LT(SeamStep(frame, 56), 1000.0);
    EXPECT_LT(frame.at(100, 40), 65535);
}
