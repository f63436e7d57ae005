#include "ADProcessing001.h"
#include "HalmoInterpolationsInterface1.h"
#include "NoiseScenes.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::ColumnMean;
using darkroom_test::Deviation;
using darkroom_test::NoisyStep;
using darkroom_test::Plane;
using Steps = TImageAlgorithms001;

namespace {

// A one-plane image over a copy of the plane's pixels, with doubles.
struct Image
{
    explicit Image(const Plane& p) : image(static_cast<unsigned>(p.columns()), static_cast<unsigned>(p.rows()),
                                           static_cast<unsigned>(p.columns()), 1)
    {
        image.SetImageParams(image.GetWidth(), image.GetHeight(), image.GetLineLength(), 1, true);
        image.CopyFrom(p.pixels().data());
        image.Short2Double();
    }
    unsigned short at(int y, int x) const { return image.GetDataPtr()[y * image.GetLineLength() + x]; }
    TImage image;
};

}  // namespace

TEST(Diffusion, ConstantImagesStayInEveryForm)
{
    Steps::Table eight, diagonal;
    Steps::InitADLUT(&eight, 0.22, 12.0, kNeighbours8, 3, 1.0);
    Steps::InitADLUT(&diagonal, 0.22, 12.0, kNeighbours4Diagonal, 1, 1.0);
    using Form = std::function<void(TImage*, TImage*)>;
    const std::vector<std::pair<const char*, Form>> forms = {
        {"8NDouble", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_8NDouble(a, b, 0.22, 12.0, 3); }},
        {"4NDouble", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_4NDouble(a, b, 0.22, 12.0, 2); }},
        {"42NDouble", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_42NDouble(a, b, 0.22, 12.0, 1); }},
        {"8NOptStep", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_8NOptStep(a, b, 0.22, 12.0, 3); }},
        {"4NOptStep", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_4NOptStep(a, b, 0.22, 12.0, 1); }},
        {"42NOptStep", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_42NOptStep(a, b, 0.22, 12.0, 1); }},
        {"8NOptStepLUT", [&](TImage* a, TImage* b) { Steps::ADDenoiseStep_8NOptStepLUT(a, b, 0, &eight, 3); }},
        {"42NOptStepLUT", [&](TImage* a, TImage* b) { Steps::ADDenoiseStep_42NOptStepLUT(a, b, 0, &diagonal, 1); }},
        {"8NGDouble", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_8NGDouble(a, b, 0.22, 12.0, 2); }},
        {"8NGOptStep", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_8NGOptStep(a, b, 0.22, 12.0, 2); }},
        {"8NGOptStepLUT", [&](TImage* a, TImage* b) { Steps::ADDenoiseStep_8NGOptStepLUT(a, b, 0, &eight, 2); }},
        {"4NGDouble1", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_4NGDouble1(a, b, 0.22, 12.0, 1); }},
        {"4NGDouble2", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_4NGDouble2(a, b, 0.22, 12.0, 1); }},
        {"42NGOptStep1", [](TImage* a, TImage* b) { Steps::ADDenoiseStep_42NGOptStep1(a, b, 0.22, 12.0, 1); }},
        {"42NGOptStep2LUT", [&](TImage* a, TImage* b) { Steps::ADDenoiseStep_42NGOptStep2LUT(a, b, 0, &diagonal, 1); }},
    };
    const Plane constant(9, 11, 1234);
    for (const auto& form : forms) {
        Image in(constant), out(Plane(9, 11));
        form.second(&in.image, &out.image);
        if (std::string(form.first).find("Double") != std::string::npos)
            out.image.Double2Short(16383);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 11; ++x)
                ASSERT_EQ(out.at(y, x), 1234) << form.first << " " << y << " " << x;
    }
}

TEST(Diffusion, IntegerStepsCountSmallDifferencesAndLimitTheirResult)
{
    // Whole-plane form with K = 12 and c = 3: the RB form gets 24, so q = 64
    // and the axial Q = 16. lambda = 2 makes L8 = 512 / 2 = 256: the flux
    // shows one to one.
    for (int difference : {4, 5}) {
        Plane p(10, 10, 1000);
        p.at(5, 5) = static_cast<unsigned short>(1000 + difference);
        Image in(p), out(Plane(10, 10));
        Steps::ADDenoiseStep_8NOptStep(&in.image, &out.image, 2.0, 12.0, 3);
        EXPECT_EQ(out.at(5, 2), difference == 4 ? 1004 : 1000);  // axial, 3 to the left
        EXPECT_EQ(out.at(2, 2), 1000);                           // diagonal: Q = 8
    }
    // Results below 0 become 0, results with bit 14 set 16383.
    Plane low(6, 6, 0), high(6, 6, 16383);
    low.at(2, 2) = 5;
    high.at(2, 2) = 16380;
    Image lowIn(low), lowOut(Plane(6, 6)), highIn(high), highOut(Plane(6, 6));
    Steps::ADDenoiseStep_4NRBOptStep(&lowIn.image, &lowOut.image, 10.0, 12.0, 1);
    Steps::ADDenoiseStep_4NRBOptStep(&highIn.image, &highOut.image, 10.0, 12.0, 1);
    EXPECT_EQ(lowOut.at(2, 2), 0);
    EXPECT_EQ(highOut.at(2, 2), 16383);
}

TEST(Diffusion, FluxTablesHoldTheFluxOfEachDifferencePattern)
{
    Steps::Table table;
    Steps::InitADLUT(&table, 0.22, 12.0, kNeighbours8, 3, 1.0);
    ASSERT_EQ(table.size(), 131072u);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[65536], 0);
    Steps::InitADLUT(&table, 0.22, 12.0, kNeighbours4Axial, 1, 1.0);
    ASSERT_EQ(table.size(), 65536u);
    // Small differences flow linearly (2 d S), large ones are limited to K S,
    // with S = lambda 65536 / d.
    const double s = 0.22 * 65536;
    EXPECT_EQ(table[1], static_cast<int>(2 * s + 0.5));
    EXPECT_EQ(table[65535], static_cast<int>(-2 * s + 0.5));
    EXPECT_EQ(table[1000], static_cast<int>(12.0 * s + 0.5));
}

// Through the interface (6006) on three planes and on a mosaic: noise lower
// on both sides of a step that stays. The double steps limit the flux of
// large differences (noise well above K is pulled in by steps of K), the
// integer steps cut it off (only differences within the edge threshold
// flow), so each gets noise of its own range.
TEST(Diffusion, InterfaceLowersNoiseAndKeepsEdges)
{
    constexpr int kRows = 40, kColumns = 40, kEdge = 20;
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    CBereich_Offset region;
    region.Init2(0, 0, kColumns - 1, kRows - 1, 0);
    for (auto form : {darkroom_test::NoiseForm::Planes, darkroom_test::NoiseForm::Mosaic}) {
        for (int arithmetic : {1, 0}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(form)) + " arithmetic " + std::to_string(arithmetic));
            hi.Blocks[HalmoInterpolationsInterface1::kNoisefilter].Ints[22] = arithmetic;
            std::vector<Plane> in, out;
            for (int i = 0; i < 3; ++i) {
                in.push_back(NoisyStep(kRows, kColumns, 2000, 3000, kEdge, arithmetic == 1 ? 40.0 : 1.5, 60 + i));
                out.emplace_back(kRows, kColumns);
            }
            ASSERT_EQ(darkroom_test::RunNoiseOperation(hi, 6006, form, &region, in, out), 0);
            for (int i = 0; i < (form == darkroom_test::NoiseForm::Planes ? 3 : 1); ++i) {
                EXPECT_LT(Deviation(out[i], 2, 38, 2, 16), 0.7 * Deviation(in[i], 2, 38, 2, 16));
                EXPECT_LT(Deviation(out[i], 2, 38, 24, 38), 0.7 * Deviation(in[i], 2, 38, 24, 38));
                EXPECT_GT(ColumnMean(out[i], kEdge, 2, 38) - ColumnMean(out[i], kEdge - 1, 2, 38), 0.95 * 3000);
            }
        }
    }
}

namespace {

int calls = 0;
int stopAfter = 0;
std::vector<std::pair<int, int>> reports;

int Record(int done, int total)
{
    reports.emplace_back(done, total);
    return ++calls > stopAfter ? 1 : 0;
}

}  // namespace

TEST(Diffusion, ProgressCountsIterationsAndAnAbortLeavesThePlaneInProgress)
{
    std::vector<Plane> planes;
    for (int i = 0; i < 3; ++i)
        planes.push_back(NoisyStep(12, 12, 1000, 0, 0, 20.0, 70 + i));
    const std::vector<Plane> original(planes.begin(), planes.end());
    ADProcessing001 filter;
    calls = 0;
    reports.clear();
    stopAfter = 1000;
    std::vector<Plane> all(planes.begin(), planes.end());
    ASSERT_EQ(filter.ExecuteADDenoiseFilter(all[0].view(), all[1].view(), all[2].view(), &Record), 0);
    ASSERT_EQ(reports.size(), 25u);
    EXPECT_EQ(reports.front(), std::make_pair(0, 24));
    EXPECT_EQ(reports.back(), std::make_pair(23, 24));

    // The callback stops after the first iteration of the second plane.
    calls = 0;
    stopAfter = 1 + 8;
    int thrown = 0;
    try {
        filter.ExecuteADDenoiseFilter(planes[0].view(), planes[1].view(), planes[2].view(), &Record);
    } catch (int code) {
        thrown = code;
    }
    EXPECT_EQ(thrown, 1);
    EXPECT_EQ(planes[0].pixels(), all[0].pixels());
    EXPECT_EQ(planes[1].pixels(), original[1].pixels());
    EXPECT_EQ(planes[2].pixels(), original[2].pixels());

    // Planes too small, or of different sizes, are refused apart from an
    // abort.
    Plane thin(1, 12), other(12, 11);
    EXPECT_EQ(filter.ExecuteADDenoiseFilter(thin.view(), thin.view(), thin.view(), nullptr), ADProcessing001::kTooSmall);
    EXPECT_EQ(filter.ExecuteADDenoiseFilter(planes[0].view(), other.view(), planes[2].view(), nullptr),
              ADProcessing001::kTooSmall);
    Plane mosaic(3, 12);
    EXPECT_EQ(filter.ExecuteADDenoiseFilterBayer(mosaic.view(), nullptr), ADProcessing001::kTooSmall);
}

TEST(Diffusion, MosaicKeepsItsLastOddRowAndColumn)
{
    Plane mosaic = NoisyStep(13, 15, 3000, 0, 0, 30.0, 80);
    const Plane original(mosaic);
    ADProcessing001 filter;
    CBereich_Offset area;
    area.Init2(0, 0, 14, 12, 1);
    filter.SetParameter0(&area, 16383);
    ASSERT_EQ(filter.ExecuteADDenoiseFilterBayer(mosaic.view(), nullptr), 0);
    EXPECT_EQ(mosaic.row(12), original.row(12));
    for (int y = 0; y < 13; ++y)
        EXPECT_EQ(mosaic.at(y, 14), original.at(y, 14));
    EXPECT_NE(mosaic.pixels(), original.pixels());
}
