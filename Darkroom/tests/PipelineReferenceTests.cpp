#include "BildAlgorithmenInterface.h"
#include "BildEntwicklungInterface1.h"
#include "HalmoInterpolationsInterface.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

struct ImageSettings
{
    int MaxGrey = 16383;
    int Time = 0;
    int FirstRow = 0;
    int FirstColumn = 0;
    int Black = 0;
};

void SetImage(BildEntwicklungInterface1& p, const ImageSettings& s)
{
    int ints[8] = {s.Black, 0, s.MaxGrey, 0, s.Time, 0, s.FirstRow, s.FirstColumn};
    double doubles[6] = {};
    p.SetParameter(6000, ints, doubles);
}

void SetBayerSize(BildEntwicklungInterface1& p, int rows, int columns)
{
    p.BayerDimension.Rows = rows;
    p.BayerDimension.Columns = columns;
}

// The Bayer-to-RGB list in force: one entry of function id.
void SetBayerToRgb(BildEntwicklungInterface1& p, int id)
{
    int list[5] = {1, id, 0, 0, 0};
    p.SetParameter(3000, list, nullptr);
}

void SetCorrection(BildEntwicklungInterface1& p, int maxGrey, int lutKind, int inverse, double gamma,
                   int windowMode = 0)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetParameter(4000, ints.data(), doubles.data());
    ints[1] = lutKind;
    ints[2] = maxGrey;
    ints[9] = windowMode;
    ints[10] = inverse;
    doubles[3] = gamma;
    p.SetParameter(4000, ints.data(), doubles.data());
}

std::vector<unsigned short> Pixels(const CI2Matrix& m)
{
    return std::vector<unsigned short>(m.Pixels, m.Pixels + static_cast<std::size_t>(m.Rows) * m.Columns);
}

// Two black references of 8 x 8 taken at 1 s and 3 s, a full-sensor image.
struct BlackFixture : ::testing::Test
{
    BlackFixture() : shortRef(8, 8), longRef(8, 8)
    {
        shortRef.randomise(1, 400);
        longRef.randomise(2, 4000);
        SetBayerSize(p, 8, 8);
        SetBayerToRgb(p, 0);
        SetReferences(16383, 16383);
    }

    void SetReferences(int shortMax, int longMax)
    {
        SetImage(p, {shortMax, 1000000});
        p.SetSchwarzRefShort(shortRef.view());
        SetImage(p, {longMax, 3000000});
        p.SetSchwarzRefLong(longRef.view());
    }

    std::vector<unsigned short> Current()
    {
        CI2Matrix current;
        p.GetSchwarzRefAkt(&current);
        return Pixels(current);
    }

    BildEntwicklungInterface1 p;
    Plane shortRef;
    Plane longRef;
};

}  // namespace

TEST_F(BlackFixture, CurrentReferenceIsInterpolatedBetweenTheTwoIntegrationTimes)
{
    struct Case
    {
        int Time;
        bool Valid;
        long long WeightShort;  // 0 with WeightLong 0: a plain copy of the long reference
        long long WeightLong;
    };
    const Case cases[] = {
        {3000000, true, 0, 0},     // at the long time: the long reference
        {5000000, true, 0, 0},     // beyond it: the same
        {1000000, true, 512, 0},   // at the short time: the short reference
        {2000000, true, 256, 256}, // midway
        {999999, false, 0, 0},     // below the short time: nothing derived
    };
    for (const Case& c : cases) {
        SetImage(p, {16383, c.Time});
        p.UpdateSchwarzRef();
        ASSERT_EQ(p.SchwarzRefValid(), c.Valid) << c.Time;
        if (!c.Valid)
            continue;
        std::vector<unsigned short> expected = longRef.pixels();
        if (c.WeightShort + c.WeightLong > 0)
            for (std::size_t i = 0; i < expected.size(); ++i)
                expected[i] = static_cast<unsigned short>(
                    (c.WeightShort * shortRef.pixels()[i] + c.WeightLong * longRef.pixels()[i])
                    / (c.WeightShort + c.WeightLong));
        EXPECT_EQ(Current(), expected) << c.Time;
    }
}

TEST_F(BlackFixture, LongExposuresAreWeightedWithoutOverflow)
{
    // 10 s between references 1 s and 20 s: (tL - t) 256 exceeds 32 bits.
    SetImage(p, {16383, 20000000});
    p.SetSchwarzRefLong(longRef.view());
    SetImage(p, {16383, 10000000});
    p.UpdateSchwarzRef();
    ASSERT_TRUE(p.SchwarzRefValid());
    const std::vector<unsigned short> current = Current();
    for (std::size_t i = 0; i < current.size(); ++i)
        ASSERT_EQ(current[i], (2560LL * shortRef.pixels()[i] + 2304LL * longRef.pixels()[i]) / 4864) << i;
}

TEST_F(BlackFixture, TimesTooCloseToWeighTakeTheNearerReference)
{
    // References 3 ms apart: both weights come out 0 in 1/256 s.
    SetImage(p, {16383, 1003000});
    p.SetSchwarzRefLong(longRef.view());
    for (const auto& [time, nearer] : {std::pair{1001000, &shortRef}, std::pair{1002000, &longRef}}) {
        SetImage(p, {16383, time});
        p.UpdateSchwarzRef();
        ASSERT_TRUE(p.SchwarzRefValid());
        EXPECT_EQ(Current(), nearer->pixels()) << time;
    }
}

TEST_F(BlackFixture, CurrentReferenceTakesTheImagesGreyRange)
{
    SetImage(p, {4095, 3000000});  // 12-bit image, 14-bit references
    p.UpdateSchwarzRef();
    std::vector<unsigned short> expected = longRef.pixels();
    for (auto& v : expected)
        v = static_cast<unsigned short>(v >> 2);
    EXPECT_EQ(Current(), expected);

    longRef.at(0, 0) = 4200;  // above the references' range: clipped
    SetReferences(4095, 4095);  // 14-bit image, 12-bit references
    SetImage(p, {16383, 3000000});
    p.UpdateSchwarzRef();
    expected = longRef.pixels();
    for (auto& v : expected)
        v = static_cast<unsigned short>(std::min(v * 4, 16383));
    EXPECT_EQ(Current(), expected);

    SetReferences(4095, 16383);  // references of different ranges are not combined
    p.UpdateSchwarzRef();
    EXPECT_FALSE(p.SchwarzRefValid());
}

TEST_F(BlackFixture, DerivesAgainOnlyWhenSomethingChanged)
{
    SetImage(p, {16383, 3000000});
    p.UpdateSchwarzRef();
    const std::vector<unsigned short> first = Current();
    longRef.pixels()[0] = static_cast<unsigned short>(longRef.pixels()[0] + 1);
    p.UpdateSchwarzRef();
    EXPECT_EQ(Current(), first) << "nothing changed: the current reference stays";

    p.SetSchwarzRefLong(longRef.view());  // a new long reference alone
    EXPECT_FALSE(p.SchwarzRefValid());
    p.UpdateSchwarzRef();
    EXPECT_EQ(Current(), longRef.pixels());

    SetBayerToRgb(p, 16);  // a Bayer-to-RGB function without references
    p.UpdateSchwarzRef();
    EXPECT_FALSE(p.SchwarzRefValid());
}

TEST_F(BlackFixture, CroppedImageTakesTheWindowOfTheReferences)
{
    SetBayerSize(p, 4, 2);
    SetImage(p, {16383, 2000000, 3, 6});
    p.UpdateSchwarzRef();
    ASSERT_TRUE(p.SchwarzRefValid());
    CI2Matrix current;
    p.GetSchwarzRefAkt(&current);
    ASSERT_EQ(current.Rows, 4);
    ASSERT_EQ(current.Columns, 2);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(current.Pixels[r * 2 + c], (shortRef.at(3 + r, 6 + c) + longRef.at(3 + r, 6 + c)) / 2);

    // A window reaching past the references has nothing to cut from.
    SetImage(p, {16383, 2000000, 3, 7});
    p.UpdateSchwarzRef();
    EXPECT_FALSE(p.SchwarzRefValid());
}

TEST_F(BlackFixture, HighframeModeUsesTheReducedReadoutOfTheReferences)
{
    SetBayerToRgb(p, 23);
    p.BayerDimension.Rows = 4;
    SetImage(p, {16383, 3000000});
    p.UpdateSchwarzRef();
    ASSERT_TRUE(p.SchwarzRefValid());
    CI2Matrix reduced;
    p.CreateHighframeBinningBild(23, longRef.view(), &reduced);
    CI2Matrix current;
    p.GetSchwarzRefAkt(&current);
    EXPECT_EQ(reduced.Rows, 4);
    EXPECT_EQ(Pixels(current), Pixels(reduced));
    reduced.Clear();
}

TEST(PipelineReducedReadout, HeightsOfTheReducedReferences)
{
    BildEntwicklungInterface1 p;
    int binning[6] = {3, 0, 1, 1, 1, 1};
    double none[1] = {};
    ASSERT_EQ(p.StripeInterpolation(0)->SetParameter(5001, binning, none), 0);
    Plane full(21, 16);
    full.randomise(5, 16383);
    // The 4-line mode rounds up, then to even.
    const std::pair<int, int> cases[] = {{19, 7}, {20, 6}, {21, 6}, {24, 11}, {26, 3}};
    for (const auto& [id, rows] : cases) {
        CI2Matrix reduced;
        EXPECT_EQ(p.CreateHighframeBinningBild(id, full.view(), &reduced), 0) << id;
        EXPECT_EQ(reduced.Rows, rows) << id;
        EXPECT_EQ(reduced.Columns, 16) << id;
        reduced.Clear();
    }
    CI2Matrix untouched;
    p.CreateHighframeBinningBild(16, full.view(), &untouched);
    EXPECT_EQ(untouched.Pixels, nullptr);

    // With the red site at an odd column the last columns hold no whole
    // group: they come out 0 every time, not left as the memory was.
    int correction[11] = {0, 1, 0, 3};
    double gains[6] = {1, 1, 1, 1, 5000, 0};
    p.SetParameter(4000, correction, gains);
    CI2Matrix reduced;
    ASSERT_EQ(p.CreateHighframeBinningBild(23, full.view(), &reduced), 0);
    EXPECT_EQ(reduced.Pixels[15], 0);
    EXPECT_EQ(reduced.Pixels[10 * 16 + 15], 0);
    reduced.Clear();
}

TEST_F(BlackFixture, GettersRestoreTheParametersRecordedWithTheReference)
{
    SetImage(p, {255, 42});
    CI2Matrix view;
    p.GetSchwarzRefShort(&view);
    EXPECT_EQ(view.Pixels, shortRef.view()->Pixels);
    std::array<int, 8> ints{};
    std::array<double, 6> doubles{};
    p.GetParameter(6000, ints.data(), doubles.data());
    EXPECT_EQ(ints[2], 16383);
    EXPECT_EQ(ints[4], 1000000);
}

TEST_F(BlackFixture, ResetForgetsReferencesAndTables)
{
    SetImage(p, {16383, 3000000});
    p.UpdateSchwarzRef();
    SetCorrection(p, 255, 0, 0, 1.0);
    p.UpdateLUTs();
    ASSERT_NE(p.CombinedLut(), nullptr);
    p.ResetFunktionsPrm();
    CI2Matrix view;
    p.GetSchwarzRefLong(&view);
    EXPECT_EQ(view.Pixels, nullptr);
    p.GetSchwarzRefAkt(&view);
    EXPECT_EQ(view.Pixels, nullptr);
    EXPECT_FALSE(p.SchwarzRefValid());
    EXPECT_EQ(p.CombinedLut(), nullptr);
    EXPECT_EQ(p.LutMaximum(), 0);
    p.UpdateSchwarzRef();
    EXPECT_FALSE(p.SchwarzRefValid());
}

TEST(PipelineWhiteReference, ShadingImageOfTheReferenceOrOfItsWindow)
{
    Plane white(8, 8);
    white.randomise(3, 600);
    for (auto& v : white.pixels())
        v = static_cast<unsigned short>(v + 3000);
    const std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane whole(8, 8);
    ASSERT_EQ(algorithms->CreateWhiteShading(16383, 64, white.view(), whole.view(), 0), 0);
    Plane window(4, 4);
    Plane cut(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            cut.at(r, c) = white.at(2 + r, 4 + c);
    ASSERT_EQ(algorithms->CreateWhiteShading(16383, 64, cut.view(), window.view(), 0), 0);

    BildEntwicklungInterface1 p;
    SetBayerToRgb(p, 0);
    SetBayerSize(p, 8, 8);
    SetImage(p, {16383, 0, 0, 0, 64});
    p.SetWeissRef(white.view());
    p.UpdateWeissRef();
    ASSERT_TRUE(p.WeissRefValid());
    CI2Matrix current;
    p.GetWeissRefAkt(&current);
    EXPECT_EQ(Pixels(current), whole.pixels());

    // A cropped image: window mode 0 cuts the whole reference's shading
    // image, any other mode makes the shading image of the cut reference.
    SetBayerSize(p, 4, 4);
    SetImage(p, {16383, 0, 2, 4, 0});
    p.UpdateWeissRef();
    ASSERT_TRUE(p.WeissRefValid());
    p.GetWeissRefAkt(&current);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(current.Pixels[r * 4 + c], whole.at(2 + r, 4 + c));
    SetCorrection(p, 16383, 0, 0, 1.0, 1);
    SetImage(p, {16383, 0, 2, 2, 0});
    p.UpdateWeissRef();
    ASSERT_TRUE(p.WeissRefValid());
    SetImage(p, {16383, 0, 2, 4, 0});
    p.UpdateWeissRef();
    p.GetWeissRefAkt(&current);
    EXPECT_EQ(Pixels(current), window.pixels());

    // An odd-sized reference gives no shading image.
    Plane odd(7, 8, 3000);
    SetBayerSize(p, 7, 8);
    SetImage(p, {16383, 0, 0, 0, 64});
    p.SetWeissRef(odd.view());
    p.UpdateWeissRef();
    EXPECT_FALSE(p.WeissRefValid());
}

TEST(PipelineLuts, GammaAndCombinedTablesFollowTheCorrectionSettings)
{
    BildEntwicklungInterface1 p;
    const std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    std::vector<unsigned short> expected(256);
    struct Case
    {
        int Kind;
        int Inverse;
        double Gamma;
        double Exponent;  // 0: the sRGB curve
    };
    const Case cases[] = {{0, 0, 0.0, 1.0}, {0, 0, -2.0, 1.0}, {0, 0, 2.2, 2.2}, {0, 1, 2.0, 0.5}, {1, 0, 2.2, 0.0}};
    for (const Case& c : cases) {
        SetCorrection(p, 255, c.Kind, c.Inverse, c.Gamma);
        p.UpdateLUTs();
        ASSERT_EQ(p.LutMaximum(), 255);
        if (c.Exponent > 0)
            algorithms->CreatePowLut2(255, c.Exponent, expected.data(), 0);
        else
            algorithms->Create_sRGBLut(255, expected.data(), 0);
        EXPECT_EQ(std::vector<unsigned short>(p.GammaLut(), p.GammaLut() + 256), expected) << c.Kind << c.Gamma;
        for (int i = 0; i <= 255; ++i)
            ASSERT_EQ(p.CombinedLut()[i], p.CurveLut()[p.GammaLut()[i]]) << i;
    }
}

TEST(PipelineLuts, CurveIsRenewedByLoadingTheLutFunctionsOnly)
{
    BildEntwicklungInterface1 p;
    SetCorrection(p, 255, 0, 0, 1.0);
    p.UpdateLUTs();
    const std::vector<unsigned short> identity(p.CombinedLut(), p.CombinedLut() + 256);
    EXPECT_EQ(identity[100], 100);

    // A new curve in the image-algorithm interface is not seen by an update
    // with unchanged settings, nor by getting the LUT function's set.
    int curveInts[1] = {2};
    double curveDoubles[8] = {1, 1, 2.0, 0.5, 1, 0, 1, 0};
    p.StripeAlgorithmen(0)->SetParameter(1400, curveInts, curveDoubles);
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetFunktionsParameter(14, 0, ints.data(), doubles.data());
    p.UpdateLUTs();
    EXPECT_EQ(std::vector<unsigned short>(p.CombinedLut(), p.CombinedLut() + 256), identity);

    for (int id : {14, 39, 22}) {
        SCOPED_TRACE(id);
        p.StripeAlgorithmen(0)->SetParameter(1400, curveInts, curveDoubles);
        p.ReadFunktionsPrmFromListe(id, 0);
        p.UpdateLUTs();
        EXPECT_EQ(p.CombinedLut()[128], p.CurveLut()[128]);
        EXPECT_NE(p.CombinedLut()[128], 128);
    }
}

TEST(PipelineLuts, NewGreyRangeRemakesEveryTable)
{
    BildEntwicklungInterface1 p;
    SetCorrection(p, 0, 0, 0, 1.0);
    p.UpdateLUTs();  // no grey range yet: no table
    EXPECT_EQ(p.CombinedLut(), nullptr);

    SetCorrection(p, 255, 0, 0, 1.0);
    p.UpdateLUTs();
    // The curve renewed for a larger range by loading the LUT function: the
    // gamma table must grow with it.
    SetCorrection(p, 1023, 0, 0, 1.0);
    p.ReadFunktionsPrmFromListe(14, 0);
    p.UpdateLUTs();
    ASSERT_EQ(p.LutMaximum(), 1023);
    EXPECT_EQ(p.GammaLut()[1023], 1023);
    EXPECT_EQ(p.CombinedLut()[1023], 1023);

    SetCorrection(p, 0, 0, 0, 1.0);  // a range of 0 keeps the last one
    p.UpdateLUTs();
    EXPECT_EQ(p.LutMaximum(), 1023);
    EXPECT_EQ(p.CombinedLut()[700], 700);
}

TEST(PipelineProcessingInput, ReadoutModesSizeAndFillTheInput)
{
    BildEntwicklungInterface1 p;
    const std::unique_ptr<HalmoInterpolationsInterface> interpolation(CreateHalmoInterpolationsInterface(16383));
    struct Case
    {
        int Id;
        int FullRows;
        int Rows;
        int Columns;
    };
    const Case cases[] = {{25, 64, 8, 16}, {25, 65, 9, 16}, {23, 33, 17, 16}, {20, 30, 8, 16},
                          {16, 33, 16, 8}, {27, 33, 8, 4},  {0, 33, 33, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        Plane full(c.FullRows, 16);
        full.randomise(7, 16383);
        Plane input(c.FullRows, 16, 9);
        ASSERT_EQ(p.CreateProcessingInput2(c.Id, 0, full.view(), input.view()), 0);
        EXPECT_EQ(input.view()->Rows, c.Rows);
        EXPECT_EQ(input.view()->Columns, c.Columns);
        CI2Matrix expected;
        expected.Create(c.Rows, c.Columns);
        std::fill_n(expected.Pixels, c.Rows * c.Columns, 9);
        CBereich_Offset region;
        region.Init2(0, 0, 15, c.FullRows - 1, 0);
        if (c.Id == 25)
            interpolation->HighframeInterpolationC_ICX282AQ_8s(-1, &region, full.view(), &expected);
        else if (c.Id == 23)
            interpolation->HighframeInterpolationC_ICX282AQ_2s(-1, &region, full.view(), &expected);
        else if (c.Id == 20)
            interpolation->HighframeInterpolationC_ICX285AQ_4s(-1, &region, full.view(), &expected);
        else if (c.Id == 0)
            p.StripeAlgorithmen(0)->BildCopy(full.view(), &expected, 0);
        else
            p.StripeAlgorithmen(0)->UnterAbtastung(c.Id == 27 ? 4 : 2, 0, 0, full.view(), &expected, 0);
        EXPECT_EQ(Pixels(*input.view()), Pixels(expected));
        expected.Clear();
    }
}

TEST(PipelineProcessingInput, InputTooSmallOrListNotOneEntryLeavesItUntouched)
{
    BildEntwicklungInterface1 p;
    Plane full(16, 16, 100);
    Plane small(15, 16, 7);
    EXPECT_EQ(p.CreateProcessingInput2(25, 0, full.view(), small.view()), -1);
    EXPECT_EQ(small.view()->Rows, 15);
    EXPECT_EQ(small.pixels(), std::vector<unsigned short>(15 * 16, 7));
    // Enough pixels in a shape the mode's height would overrun.
    Plane wide(1, 512, 7);
    EXPECT_EQ(p.CreateProcessingInput2(23, 0, full.view(), wide.view()), -1);
    EXPECT_EQ(wide.view()->Rows, 1);

    Plane input(16, 16, 7);
    int two[9] = {2, 16, 0, 0, 0, 0, 0, 0, 0};
    p.SetParameter(3000, two, nullptr);
    EXPECT_EQ(p.CreateProcessingInput(full.view(), input.view()), 0);
    EXPECT_EQ(input.view()->Rows, 16);
    EXPECT_EQ(input.pixels(), std::vector<unsigned short>(256, 7));

    SetBayerToRgb(p, 16);
    EXPECT_EQ(p.CreateProcessingInput(full.view(), input.view()), 0);
    EXPECT_EQ(input.view()->Rows, 8);
    EXPECT_EQ(input.view()->Columns, 8);
    EXPECT_EQ(input.pixels()[0], 100);
}
