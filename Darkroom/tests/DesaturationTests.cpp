#include "CTimeTable.h"
#include "FarbEntsaettigung.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr int M = 16383;

// One variant with the block's defaults (noise levels 10; 007 and 008 with
// sigma 10 and the grey limit 30).
using Desaturate = std::function<int(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*)>;

Desaturate Variant(int number, double level = 10.0, int limit = 30, double d3 = 0.5)
{
    using Full = int (*)(CBereich*, int, double, double, double, double, double, double, double, double,
                         CI2Matrix*, CI2Matrix*, CI2Matrix*);
    static constexpr Full kFull[] = {&FarbEntsaettigung001, &FarbEntsaettigung002, &FarbEntsaettigung003,
                                     &FarbEntsaettigung004, &FarbEntsaettigung005, &FarbEntsaettigung006};
    if (number <= 6)
        return [=](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
            return kFull[number - 1](a, M, level, level, level, d3, 2.0, 0.5, 0.0, 2.0, r, g, b);
        };
    const auto grey = number == 7 ? &FarbEntsaettigung007 : &FarbEntsaettigung008;
    return [=](CBereich* a, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b) {
        return grey(a, limit, level, d3, 2.0, 0.5, 0.0, 2.0, r, g, b);
    };
}

struct Colour
{
    int r, g, b;
    bool operator==(const Colour& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Colour& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// The variant on one pixel.
Colour OnPixel(const Desaturate& run, Colour c, int* result = nullptr)
{
    Plane r(1, 1, static_cast<unsigned short>(c.r)), g(1, 1, static_cast<unsigned short>(c.g)),
        b(1, 1, static_cast<unsigned short>(c.b));
    CBereich area;
    const int code = run(&area, r.view(), g.view(), b.view());
    if (result)
        *result = code;
    return {r.at(0, 0), g.at(0, 0), b.at(0, 0)};
}

}  // namespace

TEST(Desaturation, WeakColourTurnsGreyerAndStrongColourStays)
{
    struct Case
    {
        const char* name;
        int variant;
        Colour in;
        Colour out;
    };
    const Case cases[] = {
        // Defaults, sigma 10: knee 10 (value 5), end 20; pairs: knee 10, end 40.
        {"001 through the pair curves", 1, {110, 100, 90}, {105, 100, 95}},
        {"003 mean deviation 10 becomes 5", 3, {110, 100, 90}, {105, 100, 95}},
        {"004 the same with rounded curve", 4, {110, 100, 90}, {105, 100, 95}},
        {"001 difference at the end stays", 1, {140, 100, 60}, {140, 100, 60}},
        {"002 one difference at the end keeps both", 2, {140, 100, 95}, {140, 100, 95}},
        {"003 difference at its limit stays", 3, {140, 100, 100}, {140, 100, 100}},
        {"005 brightest at the curve end stays", 5, {20, 15, 10}, {20, 15, 10}},
        {"006 a channel equal to the mean keeps all", 6, {12, 10, 8}, {12, 10, 8}},
        {"006 a channel at its end keeps all", 6, {20, 14, 8}, {20, 14, 8}},
        {"007 brightest at the grey limit stays", 7, {30, 25, 20}, {30, 25, 20}},
        {"008 black stays", 8, {0, 0, 0}, {0, 0, 0}},
        {"008 brightest at the grey limit stays", 8, {30, 25, 20}, {30, 25, 20}},
    };
    for (const Case& c : cases) {
        int result = -9;
        EXPECT_EQ(OnPixel(Variant(c.variant), c.in, &result), c.out) << c.name;
        EXPECT_EQ(result, 0) << c.name;
    }
    // Grey stays grey in every variant; a dark weakly coloured pixel moves
    // toward its mean in the dark-pixel variants.
    for (int v = 1; v <= 8; ++v)
        EXPECT_EQ(OnPixel(Variant(v), {17, 17, 17}), (Colour{17, 17, 17})) << v;
    for (int v : {5, 7, 8}) {
        const Colour out = OnPixel(Variant(v), {14, 10, 6});
        EXPECT_LT(out.r, 14) << v;
        EXPECT_GE(out.r, 10) << v;
        EXPECT_GT(out.b, 6) << v;
    }
    EXPECT_EQ(OnPixel(Variant(7, 10.0, 0), {14, 10, 6}), (Colour{14, 10, 6}));
}

TEST(Desaturation, WorksOnlyInsideTheClippedArea)
{
    Plane r(6, 6, 110), g(6, 6, 100), b(6, 6, 90);
    CBereich area;
    area.Init(-1, 2, 2, 9);  // columns -1 ... 2 start at 0 and keep 4 columns; rows 2 ... 5
    ASSERT_EQ(Variant(3)(&area, r.view(), g.view(), b.view()), 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(r.at(y, x), y >= 2 && x < 4 ? 105 : 110) << y << " " << x;
}

TEST(Desaturation, RefusesCurvesThatDoNotFitAndPlanesThatDiffer)
{
    const struct
    {
        const char* name;
        Desaturate run;
    } cases[] = {
        {"knee beyond the end", Variant(3, 10.0, 30, 1.5)},
        {"end beyond M", Variant(4, 10000.0)},
        {"pair end beyond M", Variant(1, 5000.0)},
        {"negative noise level", Variant(6, -3.0)},
        {"negative grey limit", Variant(8, 10.0, -1)},
        {"grey limit beyond 16 bits", Variant(8, 10.0, 70000)},
    };
    for (const auto& c : cases) {
        int result = 0;
        EXPECT_EQ(OnPixel(c.run, {110, 100, 90}, &result), (Colour{110, 100, 90})) << c.name;
        EXPECT_EQ(result, -1) << c.name;
    }
    Plane r(2, 2), g(2, 2), b(2, 3);
    CBereich area;
    EXPECT_EQ(Variant(3)(&area, r.view(), g.view(), b.view()), -1);
    double fr = 0, fg = 0, fb = 0;
    BerechneKanalFaktoren(30, 30, 30, 10, fr, fg, fb);
    EXPECT_EQ(fr, 1.0);
    BerechneKanalFaktoren(50, 30, 10, 10, fr, fg, fb);
    EXPECT_EQ(fg, 2.0);
    EXPECT_EQ(fb, 1.0);
}

TEST(Desaturation, InterfaceSelectsTheVariantAndItsParameters)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(M));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    CBereich_Offset region;
    region.Init2(0, 0, 3, 2, 0);
    const auto run = [&](int id, Colour c) {
        Plane r(3, 4, static_cast<unsigned short>(c.r)), g(3, 4, static_cast<unsigned short>(c.g)),
            b(3, 4, static_cast<unsigned short>(c.b));
        EXPECT_EQ(hi.FarbEntsaettigung(id, &region, r.view(), g.view(), b.view()), 0) << id;
        return Colour{r.at(1, 1), g.at(1, 1), b.at(1, 1)};
    };
    // 12010 is no variant of its own and runs 003, which changes this pixel
    // (003 leaves the dark-pixel test to 005 ... 008).
    EXPECT_EQ(run(12010, {110, 100, 90}), (Colour{105, 100, 95}));
    // The default (12009, variant 008) and 12008 (007) only touch pixels
    // below the grey limit 10 x 3.
    EXPECT_EQ(run(-1, {110, 100, 90}), (Colour{110, 100, 90}));
    EXPECT_EQ(run(12008, {14, 10, 6}), OnPixel(Variant(7), {14, 10, 6}));
    EXPECT_EQ(run(-1, {14, 10, 6}), OnPixel(Variant(8), {14, 10, 6}));
    const std::vector<std::string> steps = {hi.SchrittTabelle->Labels[0], hi.SchrittTabelle->Labels[1]};
    EXPECT_EQ(steps, (std::vector<std::string>{"Start : 2 3 0 0", "Ende : 2 3 0 0"}));
    EXPECT_FALSE(hi.OperationLaeuft);
}
