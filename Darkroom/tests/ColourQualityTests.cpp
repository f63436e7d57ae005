#include "ColourReferenceChart.h"
#include "TestImages.h"
#include "RGBrgbErweiterung.h"
#include "XYZRGBVergleich000.h"

#include <gtest/gtest.h>

#include <vector>

using darkroom_test::Plane;
using namespace colour_test;

namespace {

struct Planes
{
    Planes(int rows, int columns) : red(rows, columns, 7), green(rows, columns, 7), blue(rows, columns, 7) {}
    std::vector<int> At(int r, int c) { return {red.at(r, c), green.at(r, c), blue.at(r, c)}; }
    Plane red, green, blue;
};

}  // namespace

TEST(ComparisonChart, PatchLayoutAndClamping)
{
    XYZRGBVergleich000 grid(4, 6);
    EXPECT_EQ(grid.patchWidth * 1000 + grid.patchHeight, 166150);
    Planes p(100, 120);
    grid.Init(p.red.view(), p.green.view(), p.blue.view());
    EXPECT_EQ(grid.patchWidth * 1000 + grid.patchHeight, 20025);

    // One 100 x 100 patch: inner area from 4 to 96, halves of 46 rows, the
    // tongues a third of the width wide and half a half high.
    Planes one(100, 100);
    XYZRGBVergleich000 chart(1, 1);
    chart.Init(one.red.view(), one.green.view(), one.blue.view());
    RGBIntTripel upper(1, 2, 3), lower(4, 5, 6);
    chart.FarbfeldMalen(0, 0, &upper, &lower);
    const std::vector<int> u = {1, 2, 3}, l = {4, 5, 6}, frame = {0, 0, 0};
    struct Probe
    {
        int r, c;
        std::vector<int> want;
    };
    const Probe probes[] = {{2, 2, frame},  {10, 10, u},  {49, 10, u},  {50, 10, l}, {96, 96, l}, {97, 50, frame},
                            {27, 34, l},    {26, 34, u},  {27, 65, u},  {60, 40, u}, {73, 64, u}, {74, 40, l},
                            {50, 33, l}};
    for (const Probe& probe : probes)
        EXPECT_EQ(one.At(probe.r, probe.c), probe.want) << probe.r << "," << probe.c;

    // Painted values: truncated, then clamped to 14 bits; patch k runs down
    // the columns.
    Planes three(30, 30);
    XYZRGBVergleich000 colours(3, 1);
    colours.Init(three.red.view(), three.green.view(), three.blue.view());
    FarbTripelVektor v(0);
    v.AddFarbTripel(-5, 20000, 123.9);
    v.AddFarbTripel(1, 2, 3);
    colours.FarbvergleichsTafel(&v);
    EXPECT_EQ(three.At(6, 15), (std::vector<int>{0, 16383, 123}));
    EXPECT_EQ(three.At(16, 15), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(three.At(26, 15), (std::vector<int>{0, 16383, 123}));  // past the count: element 0
}

TEST(ComparisonChart, RectanglesAreClippedToThePlane)
{
    Plane plane(4, 6);
    CBereich rect;
    rect.Init(4, 1, 9, 1);  // columns 4 ... 9 of row 1
    SetRectInI2MatrixAufWert(&rect, plane.view(), 0x10005);
    EXPECT_EQ(plane.row(1), (std::vector<int>{0, 0, 0, 0, 5, 5}));
    rect.Init(8, 2, 9, 2);  // wholly to the right: the last column
    SetRectInI2MatrixAufWert(&rect, plane.view(), 9);
    EXPECT_EQ(plane.row(2), (std::vector<int>{0, 0, 0, 0, 0, 9}));
    rect.Init(-5, -3, -1, 3);  // wholly to the left: nothing
    SetRectInI2MatrixAufWert(&rect, plane.view(), 9);
    EXPECT_EQ(plane.row(3), (std::vector<int>(6, 0)));
}

// After a calibration on exact data of a chart whose white is the
// calibration colour (so that every balance is the identity) every quality
// measure finds the chart reproduced: all Lab differences about 0, one per
// patch.
TEST(CalibrationQuality, ExactCalibrationReproducesTheChart)
{
    Chart chart(true);
    auto f = NewInterface();
    chart.Load(*f);
    CIE_LabVektor fit(0);
    ASSERT_EQ(f->Kalibrierung(0, &chart.rgb, &fit, nullptr), 0);

    Planes p(80, 120);
    using Measure = std::function<int(HalmoFarbmanagementInterface1&, CIE_LabVektor*)>;
    CI2Matrix* red = p.red.view();
    CI2Matrix* green = p.green.view();
    CI2Matrix* blue = p.blue.view();
    const std::pair<const char*, Measure> measures[] = {
        {"transformations", [&](auto& g, auto* lab) { return g.KalibrierungsGuete(0, 4, red, green, blue, lab); }},
        {"xyz", [&](auto& g, auto* lab) { return g.KalibrierungsGueteXYZ(0, 4, red, green, blue, lab); }},
        {"s1", [&](auto& g, auto* lab) { return g.KalibrierungsGueteS1(0, 4, red, green, blue, lab); }},
    };
    for (const auto& [name, measure] : measures) {
        CIE_LabVektor lab(0);
        lab.AddLab(9, 9, 9);
        ASSERT_EQ(measure(*f, &lab), 0) << name;
        ASSERT_EQ(lab.Count, 24) << name;
        for (int k = 0; k < 24; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(lab.GetElement(k)->Values[c], 0.0, 1e-4) << name << " " << k;
    }

    // The chart-type grid (type 3: 4 x 6) draws the references over the
    // fitted colours in monitor RGB; with an exact fit both halves agree.
    Planes q(80, 120);
    ASSERT_EQ(f->KalibrierungsGuete(0, q.red.view(), q.green.view(), q.blue.view()), 0);
    for (int k = 0; k < 24; ++k) {
        const int r = (k % 4) * 20, c = (k / 4) * 20;
        const std::vector<int> top = q.At(r + 6, c + 3 + 2), bottom = q.At(r + 13, c + 3 + 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(top[i], bottom[i], 1) << k;
        EXPECT_EQ(q.At(r + 1, c + 1), (std::vector<int>{0, 0, 0})) << k;  // the frame
    }

    // A refused model number and a chart type without a grid.
    Planes untouched(80, 120);
    CIE_LabVektor lab(0);
    lab.AddLab(9, 9, 9);
    CI2Matrix* planes[3] = {untouched.red.view(), untouched.green.view(), untouched.blue.view()};
    EXPECT_EQ(f->KalibrierungsGuete(79, 4, planes[0], planes[1], planes[2], &lab), -1);
    EXPECT_EQ(lab.Count, 1);
    EXPECT_EQ(f->modelNumber, 0);
    EXPECT_EQ(f->KalibrierungsGuete(78, 0, planes[0], planes[1], planes[2], &lab), -2);
    EXPECT_EQ(f->modelNumber, 78);
    // Planes smaller than a patch's frame are painted within their bounds.
    Planes tiny(2, 3);
    CI2Matrix* small[3] = {tiny.red.view(), tiny.green.view(), tiny.blue.view()};
    EXPECT_EQ(f->KalibrierungsGuete(0, 4, small[0], small[1], small[2], &lab), 0);
    EXPECT_EQ(f->KalibrierungsGueteXYZ(0, 4, small[0], small[1], small[2], &lab), 0);
    EXPECT_EQ(f->KalibrierungsGueteS2(0, 4, small[0], small[1], small[2], &lab), 0);
    EXPECT_EQ(f->KalibrierungsGueteB(&chart.rgb, 4, small[0], small[1], small[2], &lab), 0);
    EXPECT_EQ(f->ShowXYZFarbtafel(4, small[0], small[1], small[2]), 0);
    f->SetColorCheckerXYZVektor(&chart.xyz, 7, kWhitePatch);
    EXPECT_EQ(f->KalibrierungsGuete(0, planes[0], planes[1], planes[2]), 0);
    EXPECT_EQ(untouched.red.pixels(), std::vector<unsigned short>(80 * 120, 7));
}

TEST(CalibrationQuality, ChartsOfStoredColoursAndTestImage)
{
    Chart chart;
    auto f = NewInterface();
    chart.Load(*f);
    f->SetColorCheckerRGBVektor(&chart.rgb);
    Planes p(40, 60);
    EXPECT_EQ(f->ShowRGBFarbtafel(2, p.red.view(), p.green.view(), p.blue.view()), 0);
    // 2 rows of 12 columns of 5 x 20 pixels: patch 3 sits in row 1, column 1.
    const double* v = chart.rgb.GetElement(3)->Values;
    EXPECT_EQ(p.At(30, 7), (std::vector<int>{int(v[0]), int(v[1]), int(v[2])}));
    EXPECT_EQ(f->ShowXYZFarbtafel(0, p.red.view(), p.green.view(), p.blue.view()), -2);

    // The chromaticity triangle of the patches with a ramp of the white's
    // chromaticity below it.
    Planes t(40 + 8, 40);
    EXPECT_EQ(f->Testbild(t.red.view(), t.green.view(), t.blue.view(), 1000, 2, 8, 4000), 0);
    const double f1 = 1.0 / 41;
    EXPECT_EQ(t.At(39, 0)[0], int(1 * f1 * 1000));
    EXPECT_EQ(t.At(0, 39), (std::vector<int>{0, 0, 0}));
    const double* w = chart.rgb.GetElement(kWhitePatch)->Values;
    const double sum = w[0] + w[1] + w[2];
    const double most = std::max({w[0], w[1], w[2]}) / sum;
    EXPECT_EQ(t.At(45, 20)[1], int(w[1] / sum * 4000.0 / (40 * most) * 20));
    Planes wrong(40, 40);
    EXPECT_EQ(Create_rgb_Testbild(&chart.rgb, 0, wrong.red.view(), wrong.green.view(), wrong.blue.view(), 1000, 2, 8,
                                  4000),
              -1);
}

TEST(ComparisonChart, TestImagePatterns)
{
    Planes p(4, 4);
    struct Case
    {
        int (*make)(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int);
        int r, c;
        std::vector<int> want;
    };
    const Case cases[] = {{CreateRGBTestbild, 1, 2, {14, 14, 12}},  {CreateRGBTestbild1, 1, 2, {14, 14, 12}},
                          {CreateRGBTestbild2, 1, 2, {14, 12, 14}}, {CreateRGBTestbild3, 1, 2, {12, 14, 14}},
                          {CreateRGBTestbild4, 1, 1, {10, 12, 10}}, {CreateRGBTestbild4, 3, 2, {12, 10, 10}},
                          {CreateRGBTestbild4, 0, 3, {12, 10, 10}}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.make(p.red.view(), p.green.view(), p.blue.view(), 10, 2), 1);
        EXPECT_EQ(p.At(c.r, c.c), c.want) << c.r << "," << c.c;
    }
    EXPECT_EQ(Create_rgb_Testbild(p.red.view(), p.green.view(), p.blue.view(), 500), 1);
    EXPECT_EQ(p.At(0, 0), (std::vector<int>{100, 400, 0}));
    // g = 1 - 1/5 - 3/5 comes out a little below 0.2 and is truncated.
    EXPECT_EQ(p.At(3, 1), (std::vector<int>{200, 99, 200}));
    Planes wide(4, 5);
    EXPECT_EQ(CreateRGBTestbild(wide.red.view(), wide.green.view(), wide.blue.view(), 10, 2), -1);
    EXPECT_EQ(wide.At(0, 0), (std::vector<int>{7, 7, 7}));
}

// The chromaticity models' chart: always 240 patches on a 12 x 20 grid, the
// lower half M times the XYZ the chromaticity matrix gives.
TEST(ComparisonChart, ChromaticityModelChart)
{
    Planes p(192, 240);  // patches of 12 x 16 pixels
    XYZRGBVergleich000 chart(12, 20);
    chart.Init(p.red.view(), p.green.view(), p.blue.view());
    RGBrgbErweiterung001 ext;
    // Rows x and y on the chromaticities, Y on R, G, B.
    ASSERT_EQ(ext.lengthrgb, 3);
    DMatrix c(3, 3);
    const double rows[9] = {0.6, 0.0, 0.1, 2.0, 2.0, 2.0, 0.0, 0.6, 0.1};
    std::copy(rows, rows + 9, c.Elements);
    DMatrix m(3, 3);
    EinheitsMatrix(&m, 3);
    FarbTripelVektor ref(0);
    Sensor_RGBVektor rgb(0);
    for (int k = 0; k < 240; ++k) {
        ref.AddFarbTripel(k, 2 * k, 3 * k);
        rgb.AddRGB(100 + k, 200, 300 - k);
    }
    EXPECT_EQ(chart.FarbvergleichsTafel(&ref, &rgb, &ext, &c, &m), 1);
    for (int k : {0, 13, 239}) {
        const int r = (k % 12) * 16, col = (k / 12) * 12;
        double x = 0, y = 0, z = 0;
        ext.ComputeXYZ(100 + k, 200, 300 - k, &c, x, y, z);
        EXPECT_GT(y, 0.0);
        EXPECT_LT(y, 16383.0);
        EXPECT_EQ(p.At(r + 5, col + 4), (std::vector<int>{k, 2 * k, 3 * k})) << k;
        EXPECT_EQ(p.At(r + 11, col + 4), (std::vector<int>{std::clamp(int(x), 0, 16383), std::clamp(int(y), 0, 16383),
                                                           std::clamp(int(z), 0, 16383)}))
            << k;
    }
    DMatrix small(1, 1);
    EXPECT_EQ(chart.FarbvergleichsTafel1(&ref, &rgb, &ext, &small, &m), -1);
}
