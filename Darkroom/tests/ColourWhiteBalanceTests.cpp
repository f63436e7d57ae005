#include "HKAWBProcessing000.h"
#include "HalmoAWBInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

using darkroom_test::Plane;

namespace {

// The camera sees linear sRGB primaries (D65).
double kSrgbToXyz[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};

struct Scene
{
    Plane red{64, 64}, green{64, 64}, blue{64, 64};
};

// Sixteen 16 x 16 patches of diffuse surfaces (one white, greys, colours)
// under an illuminant given in camera RGB, exposed so that the white patch
// reaches `exposure` in its largest channel, with a little noise.
Scene Patches(const double illuminant[3], double exposure)
{
    const double surfaces[16][3] = {
        {0.90, 0.90, 0.90}, {0.50, 0.50, 0.50}, {0.20, 0.20, 0.20}, {0.05, 0.05, 0.05},
        {0.60, 0.15, 0.10}, {0.15, 0.50, 0.15}, {0.10, 0.15, 0.50}, {0.60, 0.55, 0.10},
        {0.40, 0.25, 0.15}, {0.20, 0.30, 0.45}, {0.35, 0.10, 0.35}, {0.10, 0.40, 0.40},
        {0.30, 0.30, 0.30}, {0.45, 0.35, 0.05}, {0.25, 0.05, 0.05}, {0.05, 0.20, 0.05}};
    Scene s;
    std::mt19937 generator(34);
    std::uniform_int_distribution<int> noise(-2, 2);
    const double scale = exposure / 0.9;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c) {
            const double* surface = surfaces[(r / 16) * 4 + c / 16];
            Plane* planes[3] = {&s.red, &s.green, &s.blue};
            for (int k = 0; k < 3; ++k)
                planes[k]->at(r, c) =
                    static_cast<unsigned short>(std::lround(surface[k] * illuminant[k] * scale) + noise(generator));
        }
    return s;
}

std::unique_ptr<HalmoAWBInterface1> Balance(const double low[3], const double high[3])
{
    auto awb = std::make_unique<HalmoAWBInterface1>();
    awb->SetRGB_XYZ_Matrix(kSrgbToXyz);
    awb->SetWeissIMin(const_cast<double*>(low));
    awb->SetWeissIMax(const_cast<double*>(high));
    return awb;
}

}  // namespace

TEST(ColourWhiteBalance, EstimatesTheCastOfAKnownIlluminant)
{
    struct Case
    {
        const char* name;
        double illuminant[3];
        double low[3], high[3];
    };
    const Case cases[] = {
        {"warm light between cool and warm references", {1.0, 0.78, 0.5}, {1.0, 0.9, 0.75}, {1.0, 0.65, 0.3}},
        {"cool light", {0.7, 0.85, 1.0}, {0.85, 0.95, 1.0}, {0.55, 0.75, 1.0}},
    };
    for (const auto& c : cases) {
        Scene s = Patches(c.illuminant, 880);
        auto awb = Balance(c.low, c.high);
        double white[3] = {};
        int line = -1, light = -1;
        ASSERT_EQ(awb->BerechneWeisspunkt(0, s.red.view(), s.green.view(), s.blue.view(), white, line, light), 0)
            << c.name;
        const double m = std::max({c.illuminant[0], c.illuminant[1], c.illuminant[2]});
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(white[k], c.illuminant[k] / m, 0.03) << c.name << " channel " << k;
        EXPECT_EQ(std::max({white[0], white[1], white[2]}), 1.0) << c.name;
        // The white patch near L* 95 is brighter than the reference 85.
        EXPECT_GT(light, 100) << c.name;
        EXPECT_GT(line, 50) << c.name;
    }
}

TEST(ColourWhiteBalance, BothFormsAgreeAndThePictureShowsTheAnalysis)
{
    const double illuminant[3] = {1.0, 0.78, 0.5};
    const double low[3] = {1.0, 0.9, 0.75};
    const double high[3] = {1.0, 0.65, 0.3};
    Scene s = Patches(illuminant, 880);
    auto awb = Balance(low, high);
    int ints[3] = {};
    double doubles[4] = {};
    awb->GetParameter(ints, doubles);
    doubles[3] = 60.0;  // only the seven-argument form reads it
    awb->SetParameter(ints, doubles);

    double white7[3] = {}, white10[3] = {};
    int line7 = 0, light7 = 0, line10 = 0, light10 = 0;
    ASSERT_EQ(awb->BerechneWeisspunkt(0, s.red.view(), s.green.view(), s.blue.view(), white7, line7, light7), 0);
    Plane hist(1000, 1000);
    double col = 0, row = 0;
    ASSERT_EQ(awb->BerechneWeisspunkt(0, s.red.view(), s.green.view(), s.blue.view(), hist.view(), col, row, white10,
                                      line10, light10),
              0);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(white7[k], white10[k]);
    EXPECT_EQ(line7, line10);
    EXPECT_NE(light7, light10);
    EXPECT_EQ(std::vector<unsigned short>(awb->histogram.Pixels, awb->histogram.Pixels + 1000000), hist.pixels());

    // The neutral axes, the centroid square and the result's marker.
    EXPECT_EQ(hist.at(500, 10), 8192);
    EXPECT_EQ(hist.at(10, 500), 8192);
    EXPECT_EQ(hist.at(int(row + 0.5), int(col + 0.5)), 16383);
    double colOfWhite = 0, rowOfWhite = 0;
    Plane marks(1000, 1000);
    ASSERT_EQ(awb->AddWeisspunkt(0, marks.view(), white10, colOfWhite, rowOfWhite, 4096), 0);
    EXPECT_EQ(marks.at(int(rowOfWhite), int(colOfWhite)), 4096);
    EXPECT_EQ(hist.at(int(rowOfWhite), int(colOfWhite)), 4096);
    EXPECT_NEAR(colOfWhite, col, 8);
    EXPECT_NEAR(rowOfWhite, row, 8);
}

TEST(ColourWhiteBalance, DefaultReferencesGiveNeutralAndClippedScenesFullLightConfidence)
{
    const double grey[3] = {1.0, 1.0, 1.0};
    const double one[3] = {1.0, 1.0, 1.0};
    auto awb = Balance(one, one);
    struct Case
    {
        const char* name;
        int level;  // every pixel of every plane
        int light;  // expected lightness confidence
        bool centroidFound;
    };
    // Grey limit 1023 x 95 / 100 = 971: 971 is clipped, 970 is not.
    const Case cases[] = {{"all clipped", 971, 125, false}, {"just below the limit", 970, -1, true}};
    for (const auto& c : cases) {
        Plane r(16, 16, c.level), g(16, 16, c.level), b(16, 16, c.level), hist(1000, 1000);
        double white[3] = {}, col = 0, row = 0;
        int line = 0, light = 0;
        ASSERT_EQ(awb->BerechneWeisspunkt(0, r.view(), g.view(), b.view(), hist.view(), col, row, white, line, light),
                  0)
            << c.name;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(white[k], grey[k], 1e-5) << c.name;
        EXPECT_EQ(col != -1.0, c.centroidFound) << c.name;
        if (c.light >= 0) {
            EXPECT_EQ(light, c.light) << c.name;
        }
        // Line confidence: 100 less 50 x the centroid's chroma distance from
        // the neutral point.
        const double distance = std::hypot(col - 500.0, row - 500.0);
        EXPECT_EQ(line, std::max(0, int(100 - 50 * distance))) << c.name;
    }
}

TEST(ColourWhiteBalance, ChromaPositionsAndBackToCameraRgb)
{
    DMatrix m(3, 3);
    std::copy(kSrgbToXyz, kSrgbToXyz + 9, m.Elements);
    HKAWBProcessing000 p(971, &m);
    ASSERT_TRUE(p.Usable());
    double low[3] = {1.0, 0.9, 0.75}, mid[3] = {0.9, 1.0, 0.8}, high[3] = {1.0, 0.65, 0.3};
    ASSERT_EQ(p.SetWeissRef(low, mid, high), 0);
    // The middle white is neutral at L* 100 whatever its brightness.
    double lab[3] = {};
    double dim[3] = {0.45, 0.5, 0.4};
    ASSERT_EQ(p.BerechneWeisspunktLab(dim, lab), 0);
    EXPECT_NEAR(lab[0], 500.0, 1e-9);
    EXPECT_NEAR(lab[1], 1000.0, 1e-9);
    EXPECT_NEAR(lab[2], 500.0, 1e-9);
    // The neutral point at L* 100 is the middle white, largest channel 1.
    double neutral[3] = {500.0, 1000.0, 500.0};
    double back[3] = {};
    ASSERT_EQ(p.BerechneWeisspunktRGB(neutral, back), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(back[k], mid[k], 1e-3) << k;  // mid's largest channel is 1
    // Chroma is normalised to lightness 100 on the way in, so a colour
    // comes back at L* 100 with its hue: a warm one stays warm.
    double warm[3] = {1.0, 0.65, 0.3};
    ASSERT_EQ(p.BerechneWeisspunktLab(warm, lab), 0);
    EXPECT_GT(lab[0], 500.0);
    EXPECT_GT(lab[2], 500.0);
    lab[1] = 1000.0;
    ASSERT_EQ(p.BerechneWeisspunktRGB(lab, back), 0);
    EXPECT_EQ(back[0], 1.0);
    EXPECT_GT(back[0], back[1]);
    EXPECT_GT(back[1], back[2]);
    EXPECT_GT(p.labHigh[0], 500.0);
    EXPECT_GT(p.labHigh[2], 500.0);
    // Two references: the middle white lies between them in chroma.
    ASSERT_EQ(p.SetWeissRef(low, high), 0);
    EXPECT_LT(p.refMid[2], low[2]);
    EXPECT_GT(p.refMid[2], high[2]);
    EXPECT_LT(p.labLow[2], 500.0);
    EXPECT_GT(p.labHigh[2], 500.0);
    // A black reference is refused and changes nothing.
    double black[3] = {0.0, 0.0, 0.0};
    const double keep = p.refMid[1];
    EXPECT_EQ(p.SetWeissRef(black, high), -1);
    EXPECT_EQ(p.refMid[1], keep);
}

TEST(ColourWhiteBalance, ProjectionOntoTheReferenceLine)
{
    struct Case
    {
        const char* name;
        double low[2], high[2], centroid[2];
        double projected[2];
        int line;
    };
    const Case cases[] = {
        {"on the segment", {400, 500}, {600, 500}, {450, 500}, {450, 500}, 100},
        {"beside the segment", {400, 500}, {600, 500}, {500, 600}, {500, 500}, 75},
        // t = 1.5: stops at 1.3, overshoot 0.5, distance 40 of a 200 segment.
        {"beyond the high reference", {400, 500}, {600, 500}, {700, 500}, {660, 500}, 65},
        {"before the low reference", {400, 500}, {600, 500}, {300, 500}, {340, 500}, 65},
        // Length 0: t = 0, the low reference.
        {"no segment", {500, 500}, {500, 500}, {500.5, 500}, {500, 500}, 75},
    };
    for (const auto& c : cases) {
        HKAWBProcessing000 p(971, nullptr);
        p.labLow[0] = c.low[0];
        p.labLow[2] = c.low[1];
        p.labHigh[0] = c.high[0];
        p.labHigh[2] = c.high[1];
        p.centroid[0] = c.centroid[0];
        p.centroid[2] = c.centroid[1];
        p.BerechneWeisspunktProjektion();
        EXPECT_DOUBLE_EQ(p.projected[0], c.projected[0]) << c.name;
        EXPECT_DOUBLE_EQ(p.projected[2], c.projected[1]) << c.name;
        EXPECT_EQ(p.confidenceLine, c.line) << c.name;
    }
}

TEST(ColourWhiteBalance, RefusalsWriteNothing)
{
    const double illuminant[3] = {1.0, 0.78, 0.5};
    Scene s = Patches(illuminant, 880);
    const double one[3] = {1.0, 1.0, 1.0};
    const double black[3] = {0.0, 0.0, 0.0};
    double zeros[9] = {};
    int ints[3] = {1023, 100, 95};
    double flatReference[4] = {0.4, 10.0, 0.1, 100.0};
    double noChroma[4] = {0.0, 10.0, 0.1, 85.0};
    Plane small(8, 8);
    struct Case
    {
        const char* name;
        std::function<void(HalmoAWBInterface1&)> setUp;
        CI2Matrix* green;
    };
    const Case cases[] = {
        {"matrix without an inverse", [&](HalmoAWBInterface1& a) { a.SetRGB_XYZ_Matrix(zeros); }, s.green.view()},
        {"reference lightness 100", [&](HalmoAWBInterface1& a) { a.SetParameter(ints, flatReference); },
         s.green.view()},
        {"chroma scale 0", [&](HalmoAWBInterface1& a) { a.SetParameter(ints, noChroma); }, s.green.view()},
        {"black reference", [&](HalmoAWBInterface1& a) { a.SetWeissIMax(const_cast<double*>(black)); },
         s.green.view()},
        {"grey limit 0", [&](HalmoAWBInterface1& a) { a.SetGwMax(0); }, s.green.view()},
        {"planes of different sizes", [](HalmoAWBInterface1&) {}, small.view()},
    };
    for (const auto& c : cases) {
        auto awb = Balance(one, one);
        c.setUp(*awb);
        double white[3] = {7, 7, 7};
        int line = 7, light = 7;
        EXPECT_EQ(awb->BerechneWeisspunkt(0, s.red.view(), c.green, s.blue.view(), white, line, light), -1) << c.name;
        EXPECT_EQ(white[0], 7) << c.name;
        EXPECT_EQ(line, 7) << c.name;
        EXPECT_EQ(light, 7) << c.name;
    }
}
