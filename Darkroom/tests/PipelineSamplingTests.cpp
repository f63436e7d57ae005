// The pipeline's sampling, binning and highframe handlers against the
// interpolation operations they adapt, called directly with the arguments
// the handler owes them; their codes, timing and the swap of the RGB images.
#include "BildEntwicklungInterface1.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

using Handler = int (BildEntwicklungInterface1::*)(int);
using Planes = std::array<CI2Matrix*, 3>;

void SetPhase(BildEntwicklungInterface1& p, int phase)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetParameter(4000, ints.data(), doubles.data());
    ints[3] = phase;
    ASSERT_EQ(p.SetParameter(4000, ints.data(), doubles.data()), 0);
}

std::vector<std::string> Labels(const CTimeTable* t, int from = 0)
{
    std::vector<std::string> labels;
    for (int i = from; t && i < t->Count; ++i)
        labels.emplace_back(t->Labels[i]);
    return labels;
}

bool SamePixels(ColourImage& a, ColourImage& b)
{
    return a.red().pixels() == b.red().pixels() && a.green().pixels() == b.green().pixels() &&
           a.blue().pixels() == b.blue().pixels();
}

Planes PlanesOf(ColourImage& image)
{
    return {image.red().view(), image.green().view(), image.blue().view()};
}

// A pipeline whose current Bayer image is a seeded mosaic, with a current
// and a work RGB image of the given output size.
struct Slots
{
    Slots(int rows, int columns, int outRows, int outColumns, int phase)
        : mosaic(rows, columns), current(outRows, outColumns, 3), work(outRows, outColumns, 7)
    {
        mosaic.randomise(17, 4095);
        p.BayerImage = mosaic.view();
        p.RgbImage = current.view();
        p.WorkRgbImage = work.view();
        SetPhase(p, phase);
    }

    // The work image became the current one and the current one the work.
    bool Swapped() { return p.RgbImage == work.view() && p.WorkRgbImage == current.view(); }
    bool Unswapped() { return p.RgbImage == current.view() && p.WorkRgbImage == work.view(); }

    BildEntwicklungInterface1 p;
    Plane mosaic;
    ColourImage current;
    ColourImage work;
};

}  // namespace

// Each handler makes the work image what the operation makes of the mosaic
// with the Bayer phase, appends the operation's step table and swaps.
TEST(PipelineSampling, SamplingAndBinningMatchTheirOperation)
{
    using Operation = std::function<int(HalmoInterpolationsInterface&, int, int, CI2Matrix*, Planes)>;
    const Operation half = [](HalmoInterpolationsInterface& hi, int a, int phase, CI2Matrix* m, Planes o) {
        return hi.RGBAbtastung(a, phase, m, o[0], o[1], o[2]);
    };
    const Operation quarter = [](HalmoInterpolationsInterface& hi, int a, int phase, CI2Matrix* m, Planes o) {
        return hi.RGBAbtastung2(a, phase, m, o[0], o[1], o[2]);
    };
    const Operation binning = [](HalmoInterpolationsInterface& hi, int a, int phase, CI2Matrix* m, Planes o) {
        return hi.BinningInterpolation(a, phase, m, o[0], o[1], o[2]);
    };
    struct Case
    {
        const char* name;
        Handler handler;
        Operation operation;
        int algorithm;
        int phase;
        std::array<int, 4> sizes;  // mosaic rows, columns, output rows, columns
    };
    const Case cases[] = {
        {"half, greens averaged", &BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung, half, 17004, 1,
         {16, 20, 8, 10}},
        {"half, checkerboard green", &BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung, half, 17006, 3,
         {16, 20, 8, 10}},
        {"quarter", &BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung2, quarter, 0, 2, {16, 20, 4, 5}},
        {"binning", &BildEntwicklungInterface1::ProcessingBM_RGB_I2_Binning, binning, 5004, 0, {8, 40, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slots s(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3], c.phase);
        ASSERT_EQ((s.p.*c.handler)(c.algorithm), 0);
        EXPECT_TRUE(s.Swapped());
        const std::vector<std::string> appended = Labels(s.p.GetZeittabelle());

        HalmoInterpolationsInterface& hi = *s.p.StripeInterpolation(0);
        ColourImage expected(c.sizes[2], c.sizes[3], 7);
        ASSERT_EQ(c.operation(hi, c.algorithm, c.phase, s.mosaic.view(), PlanesOf(expected)), 0);
        EXPECT_TRUE(SamePixels(s.work, expected));
        EXPECT_EQ(appended, Labels(hi.GetZeittabelleS(c.algorithm)));
    }
}

TEST(PipelineSampling, SamplingAnswers0AndSwapsEvenWhenTheOperationFails)
{
    // Output planes of a size the binning of this mosaic does not make.
    Slots s(16, 20, 8, 10, 0);
    Plane r(8, 10), g(8, 10), b(8, 10);
    ASSERT_NE(s.p.StripeInterpolation(0)->BinningInterpolation(5004, 0, s.mosaic.view(), r.view(), g.view(), b.view()),
              0);
    EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Binning(5004), 0);
    EXPECT_TRUE(s.Swapped());
}

// The highframe modes: the region the pipeline's geometry gives for the
// mosaic and the work image, the mode's operation, its step table, 0.
TEST(PipelineHighframe, ModesMatchTheirOperationOnTheModesRegion)
{
    using Form = int (HalmoInterpolationsInterface::*)(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*);
    using HI = HalmoInterpolationsInterface;
    struct Case
    {
        int id;
        Form form;
        int algorithm;
        int phase;
    };
    const Case cases[] = {
        {20, &HI::HighframeInterpolation1_ICX285AQ_4s, 3004, 0},
        {21, &HI::HighframeInterpolation2_ICX285AQ_4s, 3009, 1},
        {23, &HI::HighframeInterpolation1_ICX282AQ_2s, 3004, 2},
        {24, &HI::HighframeInterpolation2_ICX282AQ_2s, 3009, 3},
        {25, &HI::HighframeInterpolation1_ICX282AQ_8s, 3004, 0},
        {26, &HI::HighframeInterpolation2_ICX282AQ_8s, 3009, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Slots s(64, 256, 64, 64, c.phase);
        ASSERT_EQ(s.p.ProcessingBM_RGB_I2_Highframe(c.id, c.algorithm), 0);
        EXPECT_TRUE(s.Swapped());
        const std::vector<std::string> appended = Labels(s.p.GetZeittabelle());

        CBildDimension in;
        in.Init(s.mosaic.view());
        CBildDimension out;
        out.Rows = 64;
        out.Columns = 64;
        CBereich_Offset region;
        s.p.GetHighframeProcessingBrc(c.id, c.phase, &region, &in, &out);
        ColourImage expected(64, 64, 7);
        HalmoInterpolationsInterface& hi = *s.p.StripeInterpolation(0);
        const Planes o = PlanesOf(expected);
        const int answer = (hi.*c.form)(c.algorithm, &region, s.mosaic.view(), o[0], o[1], o[2]);
        ASSERT_EQ(answer, 0);
        EXPECT_TRUE(SamePixels(s.work, expected));
        EXPECT_EQ(appended, Labels(hi.GetZeittabelleS(c.algorithm)));
    }
}

TEST(PipelineHighframe, RegionWithoutRoomForTheBorderCopiesTheMosaicAndAnswers3)
{
    // Any function id: the whole mosaic from the red site is the region, so
    // a width of red column + 2 x border + 3 spans exactly 2 x border + 2.
    BildEntwicklungInterface1 probe;
    const int border = probe.StripeInterpolation(0)->GetMaxBMIRand(3004);
    ASSERT_GE(border, 0);
    const int columns = 1 + 2 * border + 3;
    for (const int id : {22, 20}) {
        SCOPED_TRACE(id);
        Slots s(2 * border + 8, columns, 2 * border + 8, columns, 1);
        ASSERT_EQ(s.p.ProcessingBM_RGB_I2_Highframe(id, 3004), 3);
        EXPECT_TRUE(s.Swapped());
        for (Plane* plane : {&s.work.red(), &s.work.green(), &s.work.blue()})
            EXPECT_EQ(plane->pixels(), s.mosaic.pixels());
        const CTimeTable& t = *s.p.GetZeittabelle();
        ASSERT_EQ(t.Count, 1);
        EXPECT_STREQ(t.Labels[0], "Copy ProcessingBM_RGB_I2_Highframe ");
        EXPECT_EQ(t.Steps[0], 1);
    }
    // One column more leaves room (for id 22 there is no operation, 4).
    Slots s(2 * border + 8, columns + 1, 2 * border + 8, columns + 1, 1);
    EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Highframe(22, 3004), 4);
}

// A function id of no highframe mode on a region with room has no
// operation: 4, the step table of the algorithm, and the images swapped.
TEST(PipelineHighframe, NoHighframeIdAnswers4AndStillSwaps)
{
    Slots s(64, 256, 64, 64, 0);
    const std::vector<unsigned short> work = s.work.red().pixels();
    EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Highframe(22, 3004), 4);
    EXPECT_TRUE(s.Swapped());
    EXPECT_EQ(s.work.red().pixels(), work);
    EXPECT_EQ(Labels(s.p.GetZeittabelle()), Labels(s.p.StripeInterpolation(0)->GetZeittabelleS(3004)));
}

// Slots that cannot serve: sampling and binning answer -1, highframe 4;
// nothing is written, timed or swapped.
TEST(PipelineSampling, SlotsThatCannotServeAreRefused)
{
    struct Case
    {
        const char* name;
        std::function<void(Slots&)> spoil;
    };
    const Case cases[] = {
        {"no Bayer image", [](Slots& s) { s.p.BayerImage = nullptr; }},
        {"no current image", [](Slots& s) { s.p.RgbImage = nullptr; }},
        {"no work image", [](Slots& s) { s.p.WorkRgbImage = nullptr; }},
        {"phase beyond the cell", [](Slots& s) { SetPhase(s.p, 4); }},
        {"work planes in the mosaic",
         [](Slots& s) {
             CI2Matrix* m = s.mosaic.view();
             s.work.view()->Init(8, 10, m->Pixels, m->Pixels + 80, m->Pixels + 160);
         }},
    };
    const Handler handlers[] = {&BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung,
                                &BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung2,
                                &BildEntwicklungInterface1::ProcessingBM_RGB_I2_Binning};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Handler handler : handlers) {
            Slots s(16, 20, 8, 10, 0);
            c.spoil(s);
            C3I2Matrizen* current = s.p.RgbImage;
            C3I2Matrizen* work = s.p.WorkRgbImage;
            const std::vector<unsigned short> mosaic = s.mosaic.pixels();
            EXPECT_EQ((s.p.*handler)(17004), -1);
            EXPECT_EQ(s.p.RgbImage, current);
            EXPECT_EQ(s.p.WorkRgbImage, work);
            EXPECT_EQ(s.mosaic.pixels(), mosaic);
            EXPECT_EQ(s.p.GetZeittabelle()->Count, 0);
        }
        Slots s(16, 20, 8, 10, 0);
        c.spoil(s);
        C3I2Matrizen* current = s.p.RgbImage;
        const std::vector<unsigned short> mosaic = s.mosaic.pixels();
        EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Highframe(20, 3004), 4);
        EXPECT_EQ(s.p.RgbImage, current);
        EXPECT_EQ(s.mosaic.pixels(), mosaic);
        EXPECT_EQ(s.p.GetZeittabelle()->Count, 0);
    }
}
