// The pipeline's Bayer-stage and demosaic handlers, called directly with the
// image slots filled by hand: each must leave exactly what the interface
// operation it adapts leaves on a copy, answer its result codes and record
// the output state.
#include "BildAlgorithmenInterface.h"
#include "BildEntwicklungInterface1.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DMatrizen000.h"
#include "DefektVektor.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

using Handler = int (BildEntwicklungInterface1::*)(int);

constexpr int kMaxGrey = 4095;
constexpr int kOffset = 64;

struct Block
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> Ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> Doubles{};
};

Block Read(BildEntwicklungInterface1& p, int id)
{
    Block b;
    p.GetParameter(id, b.Ints.data(), b.Doubles.data());
    return b;
}

// Changes some values of the correction block.
template <typename Change>
void Correct(BildEntwicklungInterface1& p, Change change)
{
    Block b = Read(p, 4000);
    change(b);
    p.SetParameter(4000, b.Ints.data(), b.Doubles.data());
}

// The image parameters a reference is recorded with.
void SetImageParameters(BildEntwicklungInterface1& p, int maxGrey, int time, int black)
{
    int ints[8] = {black, 0, maxGrey, 0, time, 0, 0, 0};
    double doubles[6] = {1, 1, 1, 1, 5000, 0};
    p.SetParameter(6000, ints, doubles);
}

// Camera RGB taken for XYZ both ways, so that colour temperature and gains
// can be converted.
void IdentityColourModel(HalmoFarbtransformationsInterface& colours)
{
    DMatrix identity(3, 3);
    const double one[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy_n(one, 9, identity.Elements);
    colours.Init_XYZ(0, &identity);
    colours.Init_XYZI(0, &identity);
}

Plane Mosaic(int rows, int columns, std::uint32_t seed)
{
    Plane m(rows, columns);
    m.randomise(seed, kMaxGrey);
    return m;
}

struct BayerSetup
{
    BayerSetup() : image(Mosaic(8, 8, 3)), original(image)
    {
        p.BayerDimension.Rows = 8;
        p.BayerDimension.Columns = 8;
        int list[5] = {1, 0, 0, 0, 0};
        p.SetParameter(3000, list, nullptr);
        p.BayerImage = image.view();
        Correct(p, [](Block& b) {
            b.Ints[0] = kOffset;
            b.Ints[2] = kMaxGrey;
        });
    }

    void SetBlack()
    {
        Plane shortRef(8, 8);
        shortRef.randomise(1, 200);
        blackShort = std::make_unique<Plane>(shortRef);
        blackLong = std::make_unique<Plane>(8, 8);
        blackLong->randomise(2, 300);
        SetImageParameters(p, kMaxGrey, 1000000, 0);
        p.SetSchwarzRefShort(blackShort->view());
        SetImageParameters(p, kMaxGrey, 3000000, 0);
        p.SetSchwarzRefLong(blackLong->view());
    }

    void SetWhite()
    {
        white = std::make_unique<Plane>(8, 8);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                white->at(r, c) = static_cast<unsigned short>(2500 + 97 * ((r * 8 + c) % 13));
        SetImageParameters(p, kMaxGrey, 3000000, kOffset);
        p.SetWeissRef(white->view());
    }

    int Applied() { return Read(p, 6000).Ints[5]; }

    // The current references (reading them puts their parameters in force,
    // so they are read after the output state).
    std::vector<unsigned short> CurrentBlack()
    {
        CI2Matrix m;
        p.GetSchwarzRefAkt(&m);
        return {m.Pixels, m.Pixels + static_cast<std::size_t>(m.Rows) * m.Columns};
    }
    std::vector<unsigned short> CurrentWhite()
    {
        CI2Matrix m;
        p.GetWeissRefAkt(&m);
        return {m.Pixels, m.Pixels + static_cast<std::size_t>(m.Rows) * m.Columns};
    }

    BildEntwicklungInterface1 p;
    Plane image;
    Plane original;
    std::unique_ptr<Plane> blackShort;
    std::unique_ptr<Plane> blackLong;
    std::unique_ptr<Plane> white;
    std::unique_ptr<BildAlgorithmenInterface> direct{CreateBildAlgorithmenInterface(16383)};
};

struct BayerFixture : ::testing::Test, BayerSetup
{
};

enum class Shading { None, Black, White, Both };

}  // namespace

TEST_F(BayerFixture, ShadingHandlersAnswerTheirCodesAndShadeLikeTheInterface)
{
    struct Case
    {
        const char* Name;
        Handler Run;
        bool Black;
        bool White;
        int MaxGrey;
        int Result;
        int Applied;
        Shading Expected;
    };
    const Case cases[] = {
        {"black without reference", &BildEntwicklungInterface1::ProcessingBlackShading, false, true, kMaxGrey, 2, -1,
         Shading::None},
        {"black", &BildEntwicklungInterface1::ProcessingBlackShading, true, false, kMaxGrey, 0, 1, Shading::Black},
        {"black without grey range", &BildEntwicklungInterface1::ProcessingBlackShading, true, false, 0, 2, 1,
         Shading::None},
        {"white without reference", &BildEntwicklungInterface1::ProcessingWhiteShading, true, false, kMaxGrey, 2, -1,
         Shading::None},
        {"white", &BildEntwicklungInterface1::ProcessingWhiteShading, false, true, kMaxGrey, 0, 2, Shading::White},
        {"white without grey range", &BildEntwicklungInterface1::ProcessingWhiteShading, false, true, 0, 2, 2,
         Shading::None},
        {"both, neither valid", &BildEntwicklungInterface1::ProcessingBlackWhiteShading, false, false, kMaxGrey, 2,
         -1, Shading::None},
        {"both, only black valid", &BildEntwicklungInterface1::ProcessingBlackWhiteShading, true, false, kMaxGrey, 2,
         -1, Shading::None},
        {"both, only white valid", &BildEntwicklungInterface1::ProcessingBlackWhiteShading, false, true, kMaxGrey, 0,
         2, Shading::White},
        {"both", &BildEntwicklungInterface1::ProcessingBlackWhiteShading, true, true, kMaxGrey, 0, 3, Shading::Both},
        {"both without grey range", &BildEntwicklungInterface1::ProcessingBlackWhiteShading, true, true, 0, 2, 3,
         Shading::None},
    };
    for (const Case& c : cases) {
        BayerSetup f;
        if (c.Black)
            f.SetBlack();
        if (c.White)
            f.SetWhite();
        Correct(f.p, [&](Block& b) { b.Ints[2] = c.MaxGrey; });
        EXPECT_EQ((f.p.*c.Run)(0), c.Result) << c.Name;
        EXPECT_EQ(f.Applied(), c.Applied) << c.Name;
        Plane expected(f.original);
        std::vector<unsigned short> black;
        std::vector<unsigned short> white;
        if (c.Expected == Shading::Black || c.Expected == Shading::Both)
            black = f.CurrentBlack();
        if (c.Expected == Shading::White || c.Expected == Shading::Both)
            white = f.CurrentWhite();
        CI2Matrix b;
        CI2Matrix w;
        b.Init(8, 8, black.data());
        w.Init(8, 8, white.data());
        if (c.Expected == Shading::Black)
            f.direct->BlackShading(kMaxGrey, kOffset, expected.view(), &b, 0);
        else if (c.Expected == Shading::White)
            f.direct->WhiteShading(kMaxGrey, kOffset, expected.view(), &w, 0);
        else if (c.Expected == Shading::Both)
            f.direct->BlackWhiteShading(kMaxGrey, kOffset, expected.view(), &b, &w, 0);
        EXPECT_EQ(f.image.pixels(), expected.pixels()) << c.Name;
        EXPECT_EQ(f.image.pixels() != f.original.pixels(), c.Expected != Shading::None) << c.Name;
    }
}

TEST_F(BayerFixture, ShadingOfAnImageOfAnotherSizeThanTheReferenceAnswersOne)
{
    SetBlack();
    SetWhite();
    Plane narrow = Mosaic(8, 6, 4);
    const Plane before(narrow);
    p.BayerImage = narrow.view();
    for (Handler run : {&BildEntwicklungInterface1::ProcessingBlackShading,
                        &BildEntwicklungInterface1::ProcessingWhiteShading,
                        &BildEntwicklungInterface1::ProcessingBlackWhiteShading}) {
        EXPECT_EQ((p.*run)(0), 1);
        EXPECT_EQ(narrow.pixels(), before.pixels());
    }
}

TEST_F(BayerFixture, ShadingByTypeRunsTheShadingItNames)
{
    struct Case
    {
        int Type;
        int Result;
        int Applied;  // 0: the default, nothing recorded
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 2, 0}, {-1, 2, 0}};
    for (const Case& c : cases) {
        BayerSetup f;
        f.SetBlack();
        f.SetWhite();
        SetImageParameters(f.p, kMaxGrey, 3000000, kOffset);
        Correct(f.p, [&](Block& b) { b.Ints[7] = c.Type; });
        EXPECT_EQ(f.p.ProcessingShadingNachTyp(0), c.Result) << c.Type;
        EXPECT_EQ(f.Applied(), c.Applied) << c.Type;
        EXPECT_EQ(f.image.pixels() == f.original.pixels(), c.Applied == 0) << c.Type;
    }
}

TEST_F(BayerFixture, WhiteCorrectionBalancesLikeTheInterfaceAndRecordsTheGains)
{
    struct Case
    {
        std::array<double, 3> Gains;
        int Algorithm;
        int MaxGrey;
        bool Changes;
    };
    const Case cases[] = {
        {{0.8, 1.0, 0.6}, 0, kMaxGrey, true},  // fixed point
        {{0.8, 1.0, 0.6}, 1, kMaxGrey, true},  // floating point
        {{0.0, 1.0, 0.6}, 0, kMaxGrey, false}, // a gain of 0: no change
        {{0.8, 1.0, 0.6}, 0, 0, false},        // no grey range: no change
        {{1.0, 1.0, 1.0}, 1, kMaxGrey, false}, // balanced already
    };
    for (const Case& c : cases) {
        BayerSetup f;
        Correct(f.p, [&](Block& b) {
            b.Ints[2] = c.MaxGrey;
            b.Ints[3] = 2;
            std::copy(c.Gains.begin(), c.Gains.end(), b.Doubles.begin());
        });
        EXPECT_EQ(f.p.ProcessingWhiteCorrection(c.Algorithm), 0);
        Plane expected(f.original);
        std::array<double, 3> gains = c.Gains;
        if (c.MaxGrey > 0)
            f.direct->WeissAbgleich(c.MaxGrey, gains.data(), 2, kOffset, expected.view(), c.Algorithm);
        EXPECT_EQ(f.image.pixels(), expected.pixels()) << c.Algorithm;
        EXPECT_EQ(f.image.pixels() != f.original.pixels(), c.Changes) << c.Algorithm;
        const Block out = Read(f.p, 6000);
        EXPECT_EQ((std::array<double, 3>{out.Doubles[0], out.Doubles[1], out.Doubles[2]}), c.Gains);
    }
}

TEST_F(BayerFixture, WhiteCorrectionsReportAndTakeColourTemperatureAndTint)
{
    std::unique_ptr<HalmoFarbtransformationsInterface> colours(CreateHalmoFarbtransformationsInterface(16383));
    IdentityColourModel(*colours);
    IdentityColourModel(*p.StripeFarbtransformation(0));
    const std::array<double, 3> stored = {0.7, 1.0, 0.55};
    Correct(p, [&](Block& b) {
        std::copy(stored.begin(), stored.end(), b.Doubles.begin());
        b.Doubles[4] = 4200.0;
        b.Doubles[5] = 0.01;
    });

    // Gains in, temperature and tint reported.
    EXPECT_EQ(p.ProcessingWhiteCorrectionRGB(0), 0);
    double temperature = 5000.0;
    double tint = 0.0;
    colours->TransformationRGBFarbtemperatur(stored[0], stored[1], stored[2], temperature, tint, 0);
    Block out = Read(p, 6000);
    EXPECT_EQ(out.Doubles[4], temperature);
    EXPECT_EQ(out.Doubles[5], tint);
    Plane expected(original);
    std::array<double, 3> gains = stored;
    direct->WeissAbgleich(kMaxGrey, gains.data(), 0, kOffset, expected.view(), 0);
    EXPECT_EQ(image.pixels(), expected.pixels());
    EXPECT_GT(temperature, 1000.0);

    // Temperature and tint in, gains computed from them.
    image.pixels() = original.pixels();
    EXPECT_EQ(p.ProcessingWhiteCorrectionTint(0), 0);
    std::array<double, 3> computed{};
    colours->TransformationRGBFarbtemperaturInvers(computed[0], computed[1], computed[2], 4200.0, 0.01, 0);
    EXPECT_GT(std::min({computed[0], computed[1], computed[2]}), 0.0);
    out = Read(p, 6000);
    EXPECT_EQ((std::array<double, 3>{out.Doubles[0], out.Doubles[1], out.Doubles[2]}), computed);
    EXPECT_EQ(out.Doubles[4], 4200.0);
    EXPECT_EQ(out.Doubles[5], 0.01);
    Plane expectedTint(original);
    direct->WeissAbgleich(kMaxGrey, computed.data(), 0, kOffset, expectedTint.view(), 0);
    EXPECT_EQ(image.pixels(), expectedTint.pixels());
}

TEST_F(BayerFixture, WhiteCorrectionByTypeLoadsItsSetOnceAndRunsTheNamedForm)
{
    struct Case
    {
        int Type;
        bool RgbLoaded;
        bool TintLoaded;
        double Temperature;  // recorded: the reported one for RGB, the stored one for tint
    };
    const Case cases[] = {{0, true, false, -1.0}, {1, false, true, 4200.0}, {2, false, false, -1.0}};
    for (const Case& c : cases) {
        BayerSetup f;
        IdentityColourModel(*f.p.StripeFarbtransformation(0));
        Correct(f.p, [&](Block& b) {
            b.Ints[8] = c.Type;
            b.Doubles[0] = 0.7;
            b.Doubles[2] = 0.55;
            b.Doubles[4] = 4200.0;
        });
        EXPECT_EQ(f.p.ProcessingWhiteCorrection2(0), 0);
        EXPECT_EQ(f.p.RgbWhiteCorrectionLoaded, c.RgbLoaded) << c.Type;
        EXPECT_EQ(f.p.TintWhiteCorrectionLoaded, c.TintLoaded) << c.Type;
        const Block out = Read(f.p, 6000);
        if (c.Temperature > 0) {
            EXPECT_EQ(out.Doubles[4], c.Temperature) << c.Type;
        } else {
            EXPECT_EQ(out.Doubles[0], 0.7) << c.Type;
        }
        EXPECT_NE(f.image.pixels(), f.original.pixels()) << c.Type;
    }
}

TEST_F(BayerFixture, LlidaFilterStepsOnlyOnTheNextProcessingCall)
{
    Plane second = Mosaic(8, 8, 9);
    const Plane secondBefore(second);
    // The first call of a series starts a reference and leaves the frame.
    p.ProcessingCount = 1;
    EXPECT_EQ(p.ProcessingBMLLIDAFilter(0), 0);
    EXPECT_EQ(image.pixels(), original.pixels());
    EXPECT_EQ(p.LlidaCount, 1);
    // The next call filters its frame against that reference.
    p.ProcessingCount = 2;
    p.BayerImage = second.view();
    EXPECT_EQ(p.ProcessingBMLLIDAFilter(0), 0);
    Plane first(original);
    Plane expected(secondBefore);
    Block lowPass;
    direct->GetParameter(1100, lowPass.Ints.data(), lowPass.Doubles.data());
    lowPass.Ints[1] = 12;
    direct->SetParameter(1100, lowPass.Ints.data(), lowPass.Doubles.data());
    direct->InitRekursivenTiefpassReferenz(first.view(), 0);
    direct->RekursiverTiefpassStep(expected.view(), 0);
    EXPECT_EQ(second.pixels(), expected.pixels());
    EXPECT_NE(second.pixels(), secondBefore.pixels());
    // A second run within the same call starts afresh.
    Plane third = Mosaic(8, 8, 10);
    const Plane thirdBefore(third);
    p.BayerImage = third.view();
    EXPECT_EQ(p.ProcessingBMLLIDAFilter(0), 0);
    EXPECT_EQ(third.pixels(), thirdBefore.pixels());
    EXPECT_EQ(p.LlidaCount, 2);
}

TEST_F(BayerFixture, LlidaRestartSetsTheBitsOfTheGreyRangeAndTheCounterWraps)
{
    const std::pair<int, int> bits[] = {{16383, 14}, {4095, 12}, {4096, 12}, {4097, 13}, {1, 1}, {0, 1}};
    for (const auto& [maxGrey, k] : bits) {
        Correct(p, [&](Block& b) { b.Ints[2] = maxGrey; });
        p.LlidaCount = -2;
        p.ProcessingBMLLIDAFilter(0);
        Block lowPass;
        p.StripeAlgorithmen(0)->GetParameter(1100, lowPass.Ints.data(), lowPass.Doubles.data());
        EXPECT_EQ(lowPass.Ints[1], k) << maxGrey;
    }
    // A restart at processing count 0 sets the LLIDA counter to 0; from
    // 999999 it advances to 0 again, which follows that count: a step.
    Correct(p, [&](Block& b) { b.Ints[2] = kMaxGrey; });
    p.ProcessingCount = 0;
    p.LlidaCount = -2;
    p.ProcessingBMLLIDAFilter(0);
    p.LlidaCount = 999999;
    image.pixels() = Mosaic(8, 8, 11).pixels();
    const std::vector<unsigned short> before = image.pixels();
    p.ProcessingBMLLIDAFilter(0);
    EXPECT_EQ(p.LlidaCount, 0);
    EXPECT_NE(image.pixels(), before);
}

TEST_F(BayerFixture, BlinkerCorrectionIsTheInterfacesAndAnswersZero)
{
    Plane bright(16, 16, 1000);
    bright.at(6, 7) = 4000;
    bright.at(9, 4) = 3900;
    Plane expected(bright);
    p.BayerImage = bright.view();
    EXPECT_EQ(p.ProcessingBMBlinkerKorrektur(-1), 0);
    std::unique_ptr<HalmoInterpolationsInterface> interpolation(CreateHalmoInterpolationsInterface(16383));
    interpolation->BlinkerSuchenUndKorrigieren(-1, expected.view());
    EXPECT_EQ(bright.pixels(), expected.pixels());
    EXPECT_LT(bright.at(6, 7), 4000);
    // A missing image: the interface refuses, the handler still answers 0.
    p.BayerImage = nullptr;
    EXPECT_EQ(p.ProcessingBMBlinkerKorrektur(-1), 0);
}

TEST_F(BayerFixture, BlemishCorrectionTakesDefectsInSensorCoordinates)
{
    Plane flat(16, 16, 1000);
    p.BayerImage = flat.view();
    // No defect list: nothing to do.
    flat.at(5, 6) = 3000;
    EXPECT_EQ(p.ProcessingBMBlemishKorrektur(-1), 0);
    EXPECT_EQ(flat.at(5, 6), 3000);

    // The image starts at sensor row 100, column 200.
    Correct(p, [](Block& b) {
        b.Ints[5] = 100;
        b.Ints[6] = 200;
    });
    CBlemishPixel2 defects;
    defects.PDV->AddPunktDefekt(105, 206);
    defects.Punktdefekte = 1;
    p.SetBlemishPixel(&defects);
    EXPECT_EQ(p.ProcessingBMBlemishKorrektur(-1), 0);
    EXPECT_EQ(flat.at(5, 6), 1000);
    Block used;
    p.StripeInterpolation(0)->GetParameter(503, used.Ints.data(), used.Doubles.data());
    EXPECT_EQ(used.Ints[0], 100);
    EXPECT_EQ(used.Ints[1], 200);

    // A defect that lies outside the image after the origin is subtracted.
    flat.at(5, 6) = 3000;
    const std::vector<unsigned short> before = flat.pixels();
    CBlemishPixel2 outside;
    outside.PDV->AddPunktDefekt(5, 6);
    outside.Punktdefekte = 1;
    p.SetBlemishPixel(&outside);
    EXPECT_EQ(p.ProcessingBMBlemishKorrektur(-1), 0);
    EXPECT_EQ(flat.pixels(), before);
}

namespace {

struct DemosaicSetup
{
    void Fill(int rows, int columns, std::uint32_t seed)
    {
        mosaic = std::make_unique<Plane>(Mosaic(rows, columns, seed));
        work = std::make_unique<ColourImage>(rows, columns);
        current = std::make_unique<ColourImage>(rows, columns);
        p.BayerImage = mosaic->view();
        p.WorkRgbImage = work->view();
        p.RgbImage = current->view();
        Correct(p, [](Block& b) {
            b.Ints[2] = kMaxGrey;
            b.Ints[3] = 1;
        });
    }

    BildEntwicklungInterface1 p;
    std::unique_ptr<Plane> mosaic;
    std::unique_ptr<ColourImage> work;
    std::unique_ptr<ColourImage> current;
};

struct DemosaicFixture : ::testing::Test, DemosaicSetup
{
};

std::string LastLabel(CTimeTable* table)
{
    return table->Count > 0 ? table->Labels[table->Count - 1] : "";
}

}  // namespace

TEST_F(DemosaicFixture, DemosaicInterpolatesLikeTheInterfaceAndSwapsTheRgbImages)
{
    for (int algorithm : {2018, 2133}) {
        Fill(96, 64, 21);
        EXPECT_EQ(p.ProcessingBM_RGB_I2_Interpolation(algorithm), 0) << algorithm;
        EXPECT_EQ(p.RgbImage, work->view());
        EXPECT_EQ(p.WorkRgbImage, current->view());
        std::unique_ptr<HalmoInterpolationsInterface> direct(CreateHalmoInterpolationsInterface(16383));
        ColourImage expected(96, 64);
        CBereich_Offset region;
        region.Init2(0, 0, 63, 95, 1);
        ASSERT_EQ(direct->BayermaskenInterpolation(algorithm, &region, mosaic->view(), expected.red().view(),
                                                   expected.green().view(), expected.blue().view()),
                  0);
        EXPECT_EQ(work->red().pixels(), expected.red().pixels()) << algorithm;
        EXPECT_EQ(work->green().pixels(), expected.green().pixels()) << algorithm;
        EXPECT_EQ(work->blue().pixels(), expected.blue().pixels()) << algorithm;
    }
}

TEST_F(DemosaicFixture, DemosaicOfATooSmallImageCopiesTheMosaicIntoEveryPlane)
{
    // Algorithm 2018 needs a border of 6: more than 14 columns and rows.
    struct Case
    {
        int Rows;
        int Columns;
        int Result;
    };
    const Case cases[] = {{16, 15, 3}, {15, 16, 3}, {16, 16, 0}};
    for (const Case& c : cases) {
        Fill(c.Rows, c.Columns, 5);
        EXPECT_EQ(p.ProcessingBM_RGB_I2_Interpolation(2018), c.Result) << c.Rows << "x" << c.Columns;
        EXPECT_EQ(p.RgbImage, work->view());
        if (c.Result == 3) {
            for (Plane* plane : {&work->red(), &work->green(), &work->blue()})
                EXPECT_EQ(plane->pixels(), mosaic->pixels());
            EXPECT_EQ(LastLabel(p.GetZeittabelle()), "Copy ProcessingBM_RGB_I2_Interpolation ");
        }
    }
}

TEST_F(DemosaicFixture, DemosaicThatTheInterfaceRefusesAnswersFour)
{
    Fill(64, 64, 6);
    ColourImage small(32, 32);
    p.WorkRgbImage = small.view();
    EXPECT_EQ(p.ProcessingBM_RGB_I2_Interpolation(2018), 4);
    EXPECT_EQ(p.RgbImage, small.view());
    p.WorkRgbImage = nullptr;
    EXPECT_EQ(p.ProcessingBM_RGB_I2_Interpolation(2018), 4);
}

namespace {

struct FastFixtureSetup : DemosaicSetup
{
    void Prepare(int rows, int columns)
    {
        Fill(rows, columns, 31);
        Correct(p, [](Block& b) {
            b.Ints[0] = kOffset;
            b.Ints[1] = 0;
            b.Doubles[0] = 0.8;
            b.Doubles[2] = 0.6;
            b.Doubles[3] = 2.2;
        });
        p.UpdateLUTs();
        p.InputImage = mosaic->view();
        p.OutputPlanes = work->view();
    }

    // The block the handler hands to the interface: the pipeline's numbers,
    // the colour interface's matrix and the given scratch images.
    void Configure(HalmoInterpolationsInterface& direct, CI2Matrix* scratch, C3I2Matrizen* half,
                   unsigned short* lut)
    {
        Block b;
        b.Ints[0] = kOffset;
        b.Ints[1] = kMaxGrey;
        b.Ints[2] = 1;
        b.Doubles[0] = 0.8;
        b.Doubles[1] = 1.0;
        b.Doubles[2] = 0.6;
        DMatrix m(3, 3);
        p.StripeFarbtransformation(0)->GetMatrix(&m);
        std::copy_n(m.Elements, 9, b.Doubles.begin() + 3);
        direct.SetParameter(21001, b.Ints.data(), b.Doubles.data());
        void* pointers[4] = {scratch, half, lut, nullptr};
        direct.SetParameter(21001, pointers);
    }
};

struct FastFixture : ::testing::Test, FastFixtureSetup
{
};

}  // namespace

TEST_F(FastFixture, FastDemosaicDevelopsLikeTheInterfaceAndRecordsTheOutputState)
{
    Prepare(64, 96);
    EXPECT_EQ(p.ProcessingBM_RGB_I2_InterpolationFast(0), 0);
    // Scratch sizes: the input's and half the output's.
    EXPECT_EQ(p.ScratchMosaic.Rows, 64);
    EXPECT_EQ(p.ScratchMosaic.Columns, 96);
    EXPECT_EQ(p.ScratchRgb.Rows, 32);
    EXPECT_EQ(p.ScratchRgb.Columns, 48);
    void* pointers[4] = {};
    p.StripeInterpolation(0)->GetParameter(21001, pointers);
    EXPECT_EQ(pointers[0], &p.ScratchMosaic);
    EXPECT_EQ(pointers[1], &p.ScratchRgb);
    EXPECT_EQ(pointers[2], p.CombinedLut());
    // No swap: the result is in the caller's planes.
    EXPECT_EQ(p.RgbImage, current->view());

    std::unique_ptr<HalmoInterpolationsInterface> direct(CreateHalmoInterpolationsInterface(16383));
    Plane scratch(64, 96);
    ColourImage half(32, 48);
    std::vector<unsigned short> lut(p.CombinedLut(), p.CombinedLut() + kMaxGrey + 1);
    Configure(*direct, scratch.view(), half.view(), lut.data());
    ColourImage expected(64, 96);
    ASSERT_EQ(direct->BayermaskenInterpolationPlus(21002, mosaic->view(), expected.view()), 0);
    EXPECT_EQ(work->red().pixels(), expected.red().pixels());
    EXPECT_EQ(work->green().pixels(), expected.green().pixels());
    EXPECT_EQ(work->blue().pixels(), expected.blue().pixels());

    const Block out = Read(p, 6000);
    EXPECT_EQ(out.Ints[1], 0);
    EXPECT_EQ(out.Ints[2], lut[kMaxGrey]);
    EXPECT_EQ(out.Doubles[0], 0.8);
    EXPECT_EQ(out.Doubles[2], 0.6);
    EXPECT_EQ(out.Doubles[3], 2.2);
}

TEST_F(FastFixture, FastDemosaicToEightBitsDevelopsLikeTheInterface)
{
    for (int algorithm : {0, 101, 201}) {
        FastFixtureSetup f;
        f.Prepare(64, 96);
        std::vector<unsigned char> bytes(64 * 96 * 3);
        C3I1Matrix output;
        output.Init(64, 96, bytes.data());
        f.p.Output8 = &output;
        BildEntwicklungInterface1& p = f.p;
        auto& mosaic = f.mosaic;
        EXPECT_EQ(p.ProcessingBM_RGB_I2_InterpolationFast2(algorithm), 0) << algorithm;
        EXPECT_EQ(p.ScratchRgb.Rows, 32);
        EXPECT_EQ(p.ScratchRgb.Columns, 48);
        std::unique_ptr<HalmoInterpolationsInterface> direct(CreateHalmoInterpolationsInterface(16383));
        Plane scratch(64, 96);
        ColourImage half(32, 48);
        std::vector<unsigned short> lut(p.CombinedLut(), p.CombinedLut() + kMaxGrey + 1);
        f.Configure(*direct, scratch.view(), half.view(), lut.data());
        std::vector<unsigned char> expectedBytes(bytes.size());
        C3I1Matrix expected;
        expected.Init(64, 96, expectedBytes.data());
        ASSERT_EQ(direct->BayermaskenInterpolationPlus(21002 + algorithm, mosaic->view(), &expected), 0);
        EXPECT_EQ(bytes, expectedBytes) << algorithm;
        EXPECT_EQ(Read(p, 6000).Ints[2], 255);
    }
}

TEST_F(FastFixture, FastDemosaicThatTheChainRefusesAnswersFour)
{
    // The chains develop even-sized mosaics only.
    Prepare(63, 96);
    EXPECT_EQ(p.ProcessingBM_RGB_I2_InterpolationFast(0), 4);
    std::vector<unsigned char> bytes(63 * 96 * 3);
    C3I1Matrix output;
    output.Init(63, 96, bytes.data());
    p.Output8 = &output;
    EXPECT_EQ(p.ProcessingBM_RGB_I2_InterpolationFast2(0), 4);
}

TEST_F(FastFixture, FastDemosaicWithATableOfAnotherGreyRangeUsesNoTable)
{
    Prepare(64, 96);
    // The grey range changed after the tables were made.
    Correct(p, [](Block& b) { b.Ints[2] = 16383; });
    EXPECT_EQ(p.ProcessingBM_RGB_I2_InterpolationFast(0), 0);
    void* pointers[4] = {};
    p.StripeInterpolation(0)->GetParameter(21001, pointers);
    EXPECT_EQ(pointers[2], nullptr);
    EXPECT_EQ(Read(p, 6000).Ints[2], 16383);
}
