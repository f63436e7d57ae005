// The pipeline's RGB-stage handlers against the operations they adapt,
// called directly on a copy of the same image with the arguments the
// handler should pass; and what each records and swaps.
#include "BildAlgorithmenInterface.h"
#include "BildEntwicklungInterface1.h"
#include "CTimeTable.h"
#include "DMatrizen000.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

using darkroom_test::ColourImage;

namespace {

using Handler = int (BildEntwicklungInterface1::*)(int);

struct Correction
{
    int Offset = 0;
    int LutKind = 1;
    int MaxGrey = 4095;
    int Phase = 0;
    std::array<double, 3> White = {1.0, 1.0, 1.0};
    double Gamma = 1.0;
};

void SetCorrection(BildEntwicklungInterface1& p, const Correction& c)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetParameter(4000, ints.data(), doubles.data());
    ints[0] = c.Offset;
    ints[1] = c.LutKind;
    ints[2] = c.MaxGrey;
    ints[3] = c.Phase;
    std::copy(c.White.begin(), c.White.end(), doubles.begin());
    doubles[3] = c.Gamma;
    ASSERT_EQ(p.SetParameter(4000, ints.data(), doubles.data()), 0);
}

// The output state: ints 0 ... 7 and doubles 0 ... 5.
struct State
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> Ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> Doubles{};
};

State StateOf(BildEntwicklungInterface1& p)
{
    State s;
    p.GetParameter(6000, s.Ints.data(), s.Doubles.data());
    return s;
}

void SetStateOffset(BildEntwicklungInterface1& p, int offset)
{
    State s = StateOf(p);
    s.Ints[0] = offset;
    ASSERT_EQ(p.SetParameter(6000, s.Ints.data(), s.Doubles.data()), 0);
}

void Randomise(ColourImage& image, unsigned seed, int maxValue)
{
    image.red().randomise(seed, maxValue);
    image.green().randomise(seed + 1, maxValue);
    image.blue().randomise(seed + 2, maxValue);
}

// A new image holding image's pixels.
struct CopyOf : ColourImage
{
    explicit CopyOf(ColourImage& image) : ColourImage(image.red().rows(), image.red().columns())
    {
        red().pixels() = image.red().pixels();
        green().pixels() = image.green().pixels();
        blue().pixels() = image.blue().pixels();
    }
};

bool SamePixels(ColourImage& a, ColourImage& b)
{
    return a.red().pixels() == b.red().pixels() && a.green().pixels() == b.green().pixels() &&
           a.blue().pixels() == b.blue().pixels();
}

std::vector<std::string> Labels(const CTimeTable& t, int from)
{
    std::vector<std::string> labels;
    for (int i = from; i < t.Count; ++i)
        labels.emplace_back(t.Labels[i]);
    return labels;
}

std::vector<std::string> Labels(const CTimeTable* t)
{
    return t ? Labels(*t, 0) : std::vector<std::string>{};
}

struct Matrix3 : DMatrix
{
    explicit Matrix3(std::vector<double> v) : DMatrix(3, 3) { std::copy(v.begin(), v.end(), Elements); }
};

// A matrix that pushes bright samples past the range, so that every
// clipping level the handler passes shows in the result.
const std::vector<double> kGainy = {1.3, 0.2, -0.1, 0.1, 1.2, 0.1, 0.0, -0.2, 1.4};
const std::vector<double> kOther = {1.1, 0.1, 0.0, 0.2, 1.0, 0.1, 0.1, 0.0, 1.2};

// The pipeline with a 12 x 10 current image and a work image of its size.
struct RgbStage : ::testing::Test
{
    RgbStage() : current(12, 10), work(12, 10, 7)
    {
        Randomise(current, 11, 4095);
        p.RgbImage = current.view();
        p.WorkRgbImage = work.view();
        Matrix3 m(kGainy);
        Matrix3 other(kOther);
        HalmoFarbtransformationsInterface& colour = *p.StripeFarbtransformation(0);
        colour.Init(1, &m);
        colour.InitRG(1, &m, &other, 0);
        colour.InitBG(1, &other, &m, 0);
        colour.InitRB(1, &m, &other, 0);
    }

    CTimeTable& table() { return *p.GetZeittabelle(); }

    BildEntwicklungInterface1 p;
    ColourImage current;
    ColourImage work;
};

}  // namespace

// Every in-place handler leaves the image the operation makes of it with the
// arguments the handler owes it, appends that operation's table and answers 0.
TEST_F(RgbStage, InPlaceHandlersMatchTheirOperationCalledDirectly)
{
    const Correction correction{64, 1, 4095, 0, {1.6, 1.0, 1.3}, 1.0};
    using Planes = std::array<CI2Matrix*, 3>;
    struct Case
    {
        const char* name;
        Handler handler;
        int algorithm;
        // The operation run directly on the copy; returns its timing table.
        std::function<CTimeTable*(BildEntwicklungInterface1&, Planes, C3I2Matrizen*)> direct;
    };
    double white[3] = {1.6, 1.0, 1.3};
    const Case cases[] = {
        {"colour", &BildEntwicklungInterface1::ProcessingRGBFarbtransformation, 0,
         [](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->Transformation(v[0], v[1], v[2], 4095, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"colour RG", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG, 0,
         [](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->TransformationRG(v[0], v[1], v[2], 4095, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"colour BG", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationBG, 0,
         [](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->TransformationBG(v[0], v[1], v[2], 4095, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"colour RB", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationRB, 0,
         [](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->TransformationRB(v[0], v[1], v[2], 4095, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"white", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss, 0,
         [&](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->Transformation(v[0], v[1], v[2], 4095 - 64, white, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"white, offset", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset, 0,
         [&](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->TransformationO(v[0], v[1], v[2], 4095 - 64, white, 64, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"white, offset, limits", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset, 1,
         [&](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             q.StripeFarbtransformation(0)->TransformationO(v[0], v[1], v[2], 4095 - 64, white, 64, 1);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"white, offset, table", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut, 0,
         [&](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             auto* lut = const_cast<unsigned short*>(q.CombinedLut());
             q.StripeFarbtransformation(0)->TransformationO(v[0], v[1], v[2], 4095 - 64, white, 64, lut, 0);
             return q.StripeFarbtransformation(0)->GetZeittabelle();
         }},
        {"table", &BildEntwicklungInterface1::ProcessingLUTFarbtransformation, 0,
         [](BildEntwicklungInterface1& q, Planes, C3I2Matrizen* image) {
             auto* lut = const_cast<unsigned short*>(q.CombinedLut());
             q.StripeAlgorithmen(0)->LookUpTransformation2(q.LutMaximum(), lut, image, 0);
             return q.StripeAlgorithmen(0)->GetZeittabelle();
         }},
        {"offset, first form", &BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur, -1,
         [](BildEntwicklungInterface1& q, Planes v, C3I2Matrizen*) {
             int offset = 64;
             q.StripeInterpolation(0)->RGBDynamikanpassung2(-1, offset, v[0], v[1], v[2]);
             return q.StripeInterpolation(0)->GetZeittabelle(-1);
         }},
        {"offset, second form", &BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur2, 0,
         [](BildEntwicklungInterface1& q, Planes, C3I2Matrizen* image) {
             q.StripeAlgorithmen(0)->GrauwertAddition(-64, image, 0);
             return q.StripeAlgorithmen(0)->GetZeittabelle();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCorrection(p, correction);
        Randomise(current, 11, 4095);
        CopyOf original(current);
        CopyOf expected(current);
        const int before = table().Count;
        ASSERT_EQ((p.*c.handler)(c.algorithm), 0);
        const std::vector<std::string> appended = Labels(table(), before);
        EXPECT_EQ(p.RgbImage, current.view());
        EXPECT_EQ(p.WorkRgbImage, work.view());

        const CTimeTable* own = c.direct(p, {expected.red().view(), expected.green().view(), expected.blue().view()},
                                         expected.view());
        EXPECT_TRUE(SamePixels(current, expected));
        EXPECT_FALSE(SamePixels(current, original));
        EXPECT_EQ(appended, Labels(own));
    }
}

// After either table handler the output state holds the table's kind, its
// entry at the grey maximum as the new max grey, and its gamma.
TEST_F(RgbStage, TableHandlersRecordTheAppliedTable)
{
    const Handler handlers[] = {&BildEntwicklungInterface1::ProcessingLUTFarbtransformation,
                                &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut};
    for (const Handler handler : handlers) {
        for (const int kind : {0, 1}) {
            BildEntwicklungInterface1 q;
            ColourImage image(4, 6);
            Randomise(image, 3, 16383);
            q.RgbImage = image.view();
            Matrix3 m(kGainy);
            q.StripeFarbtransformation(0)->Init(1, &m);
            SetCorrection(q, {0, kind, 16383, 0, {1.0, 1.0, 1.0}, 2.2});
            ASSERT_EQ((q.*handler)(0), 0);
            ASSERT_EQ(q.LutMaximum(), 16383);
            const State s = StateOf(q);
            EXPECT_EQ(s.Ints[1], kind);
            EXPECT_EQ(s.Ints[2], q.CombinedLut()[16383]);
            EXPECT_EQ(s.Doubles[3], 2.2);
            EXPECT_EQ(s.Ints[0], 0);  // the offset is not the table's business
        }
    }
}

TEST_F(RgbStage, SecondOffsetCorrectionLowersSamplesAndTheRecordedOffset)
{
    SetStateOffset(p, 150);
    SetCorrection(p, {0, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0});
    CopyOf original(current);
    ASSERT_EQ(p.ProcessingRGBOffsetKorrektur2(0), 0);
    EXPECT_TRUE(SamePixels(current, original));
    EXPECT_EQ(StateOf(p).Ints[0], 150);

    SetCorrection(p, {100, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0});
    current.red().at(0, 0) = 100;
    current.green().at(0, 0) = 101;
    current.blue().at(0, 0) = 4095;
    ASSERT_EQ(p.ProcessingRGBOffsetKorrektur2(0), 0);
    EXPECT_EQ(current.red().at(0, 0), 0);
    EXPECT_EQ(current.green().at(0, 0), 1);
    EXPECT_EQ(current.blue().at(0, 0), 3995);
    EXPECT_EQ(StateOf(p).Ints[0], 50);
}

TEST_F(RgbStage, FirstOffsetCorrectionKeepsTheOffsetsItPassed)
{
    SetStateOffset(p, 80);
    SetCorrection(p, {64, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0});
    ASSERT_EQ(p.ProcessingRGBOffsetKorrektur(-1), 0);
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetParameter(4000, ints.data(), doubles.data());
    EXPECT_EQ(ints[0], 64);
    EXPECT_EQ(StateOf(p).Ints[0], 80);
}

// The filters read the current image and write the work image, which then
// becomes the current one; their step and collected tables follow.
TEST_F(RgbStage, FiltersWriteTheWorkImageAndSwap)
{
    struct Case
    {
        const char* name;
        Handler handler;
        std::function<int(HalmoInterpolationsInterface&, CBereich_Offset*, ColourImage&, ColourImage&)> direct;
    };
    const Case cases[] = {
        {"noise", &BildEntwicklungInterface1::ProcessingRGBNoiseFilter,
         [](HalmoInterpolationsInterface& hi, CBereich_Offset* region, ColourImage& in, ColourImage& out) {
             return hi.RauschFilter(-1, region, in.red().view(), in.green().view(), in.blue().view(),
                                    out.red().view(), out.green().view(), out.blue().view());
         }},
        {"sharpening", &BildEntwicklungInterface1::ProcessingRGBSharpFilter,
         [](HalmoInterpolationsInterface& hi, CBereich_Offset* region, ColourImage& in, ColourImage& out) {
             return hi.SchaerfeFilter(-1, region, in.red().view(), in.green().view(), in.blue().view(),
                                      out.red().view(), out.green().view(), out.blue().view());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BildEntwicklungInterface1 q;
        ColourImage first(24, 20);
        ColourImage second(24, 20, 9);
        Randomise(first, 5, 4095);
        q.RgbImage = first.view();
        q.WorkRgbImage = second.view();
        SetCorrection(q, {0, 1, 4095, 1, {1.0, 1.0, 1.0}, 1.0});
        CopyOf original(first);
        CopyOf input(first);
        ASSERT_EQ((q.*c.handler)(-1), 0);
        EXPECT_EQ(q.RgbImage, second.view());
        EXPECT_EQ(q.WorkRgbImage, first.view());
        const std::vector<std::string> appended = Labels(*q.GetZeittabelle(), 0);

        HalmoInterpolationsInterface& hi = *q.StripeInterpolation(0);
        CBereich_Offset whole;
        whole.Init2(0, 0, 19, 23, 1);
        ColourImage expected(24, 20, 9);
        ASSERT_EQ(c.direct(hi, &whole, input, expected), 0);
        EXPECT_TRUE(SamePixels(second, expected));
        EXPECT_FALSE(SamePixels(second, original));
        std::vector<std::string> tables = Labels(hi.GetZeittabelleS(-1));
        const std::vector<std::string> collected = Labels(hi.GetZeittabelleK(-1));
        tables.insert(tables.end(), collected.begin(), collected.end());
        EXPECT_EQ(appended, tables);

        // Twice: the first buffer is the current image again.
        ASSERT_EQ((q.*c.handler)(-1), 0);
        EXPECT_EQ(q.RgbImage, first.view());
        EXPECT_EQ(q.WorkRgbImage, second.view());
    }
}

// A handler that cannot serve the call answers -1 and writes nothing: no
// image, no table entry, no state, no swap.
TEST_F(RgbStage, HandlersRefuseSlotsAndTablesThatCannotServe)
{
    const Handler all[] = {
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformation,
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG,
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformationBG,
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformationRB,
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss,
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset,
        &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut,
        &BildEntwicklungInterface1::ProcessingLUTFarbtransformation,
        &BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur,
        &BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur2,
        &BildEntwicklungInterface1::ProcessingRGBNoiseFilter,
        &BildEntwicklungInterface1::ProcessingRGBSharpFilter,
    };
    SetCorrection(p, {10, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0});
    p.RgbImage = nullptr;
    for (const Handler handler : all)
        EXPECT_EQ((p.*handler)(0), -1);
    EXPECT_EQ(table().Count, 0);
    EXPECT_EQ(StateOf(p).Ints[0], 0);

    struct Case
    {
        const char* name;
        Handler handler;
        Correction correction;
        bool workIsCurrent;
        int workRows;
    };
    const Case cases[] = {
        // max grey less a negative offset lies past the table's last entry
        {"table beyond its end", &BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut,
         {-50, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0}, false, 12},
        {"no grey range for a table", &BildEntwicklungInterface1::ProcessingLUTFarbtransformation,
         {0, 1, 0, 0, {1.0, 1.0, 1.0}, 1.0}, false, 12},
        {"filter into its source", &BildEntwicklungInterface1::ProcessingRGBNoiseFilter,
         {0, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0}, true, 12},
        {"filter into another size", &BildEntwicklungInterface1::ProcessingRGBSharpFilter,
         {0, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0}, false, 10},
        {"filter with a phase beyond the cell", &BildEntwicklungInterface1::ProcessingRGBNoiseFilter,
         {0, 1, 4095, 4, {1.0, 1.0, 1.0}, 1.0}, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BildEntwicklungInterface1 q;
        ColourImage image(12, 10);
        Randomise(image, 2, 4095);
        ColourImage other(c.workRows, 10, 5);
        q.RgbImage = image.view();
        q.WorkRgbImage = c.workIsCurrent ? image.view() : other.view();
        SetCorrection(q, c.correction);
        const State before = StateOf(q);
        CopyOf original(image);
        EXPECT_EQ((q.*c.handler)(0), -1);
        EXPECT_TRUE(SamePixels(image, original));
        EXPECT_EQ(q.RgbImage, image.view());
        EXPECT_EQ(q.GetZeittabelle()->Count, 0);
        EXPECT_EQ(StateOf(q).Ints, before.Ints);
    }
}

// Through the RGB entry point: the noise filter writes the scratch image,
// the tone table follows on it, and the result reaches the caller's planes.
TEST(PipelineRgbEntry, FilterThenTableReachTheCallersPlanes)
{
    BildEntwicklungInterface1 p;
    SetCorrection(p, {0, 1, 4095, 0, {1.0, 1.0, 1.0}, 1.0});
    int list[9] = {2, 6, 0, -1, 0, 14, 0, 0, 0};
    ASSERT_EQ(p.SetParameter(2000, list, nullptr), 0);
    ColourImage image(24, 20);
    Randomise(image, 8, 4095);
    CopyOf input(image);
    ASSERT_EQ(p.Processing(image.view()), 0);

    ColourImage expected(24, 20);
    CBereich_Offset whole;
    whole.Init2(0, 0, 19, 23, 0);
    ASSERT_EQ(p.StripeInterpolation(0)->RauschFilter(-1, &whole, input.red().view(), input.green().view(),
                                                       input.blue().view(), expected.red().view(),
                                                       expected.green().view(), expected.blue().view()),
              0);
    auto* lut = const_cast<unsigned short*>(p.CombinedLut());
    ASSERT_NE(lut, nullptr);
    p.StripeAlgorithmen(0)->LookUpTransformation2(p.LutMaximum(), lut, expected.view(), 0);
    EXPECT_TRUE(SamePixels(image, expected));
}
