// The development chains as the interpolation interface runs them: the
// chain of the id built for each call from the stored development block,
// the step and collecting tables around it, and refusals passed on.
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "DevelopmentChainHelpers.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace darkroom_test;
using namespace darkroom_test::chains;

namespace {

constexpr int kBlock = 21001;
constexpr int kRows = 24;
constexpr int kColumns = 96;

// An interface with the development block and its four pointers set: the
// green work plane, the half-size work planes and the LUT.
struct ChainInterface
{
    explicit ChainInterface(const ChainSetup& s, int rows = kRows, int columns = kColumns)
        : interface(CreateHalmoInterpolationsInterface(s.maxGrey)), green(rows, columns),
          half(rows / 2, columns / 2), lut(ToneLut(s.maxGrey))
    {
        Set(s);
        SetPointers(lut.data());
    }
    void Set(const ChainSetup& s)
    {
        int ints[3] = {s.black, s.maxGrey, s.redOffset};
        double doubles[12] = {};
        std::copy(s.gains.begin(), s.gains.end(), doubles);
        std::copy(s.matrix.begin(), s.matrix.end(), doubles + 3);
        ASSERT_EQ(interface->SetParameter(kBlock, ints, doubles), 0);
    }
    void SetPointers(unsigned short* table)
    {
        void* pointers[4] = {green.view(), half.view(), table, nullptr};
        ASSERT_EQ(interface->SetParameter(kBlock, pointers), 0);
    }
    HalmoInterpolationsInterface1& hi() { return static_cast<HalmoInterpolationsInterface1&>(*interface); }

    std::unique_ptr<HalmoInterpolationsInterface> interface;
    Plane green;
    ColourImage half;
    std::vector<unsigned short> lut;
};

bool HasLabel(CTimeTable* table, const std::string& label)
{
    for (int i = 0; i < table->Count; ++i)
        if (label == table->Labels[i])
            return true;
    return false;
}

}  // namespace

TEST(ChainDispatch, IdChoosesTheChainOfEachOutputForm)
{
    struct Case
    {
        int id;
        const char* planesStep;  // a step only the three-plane chain records
        const char* rgb8Step;    // a step only the 8-bit chain records
    };
    const Case cases[] = {
        {21002, "SchachbrettFilter00", "SchachbrettFilter00"},
        {21009, "SchachbrettFilter00", "SchachbrettFilter00"},
        {21008, "BM2 Create", "BM2 Create"},
        {21103, "SchachbrettFilter00", "BMBildEntwicklungB001"},
        {21111, "SchachbrettFilter00", "BMBildEntwicklungB009"},
        {21203, "SchachbrettFilter00", "RB-Gruen-Mittelungen"},
        {21209, "SchachbrettFilter00", "B-Gruen-Mittelungen"},
        {0, "SchachbrettFilter00", "SchachbrettFilter00"},
    };
    ChainInterface ci(kNeutral);
    Plane mosaic = GreyWedge(kRows, kColumns);
    const std::vector<std::string> frame = {"0 Start : 24 96 0 0", "1 Ende : 24 96 0 0"};
    for (const Case& c : cases) {
        const std::string what = "id " + std::to_string(c.id);
        ColourImage planes(kRows, kColumns);
        ASSERT_EQ(ci.interface->BayermaskenInterpolationPlus(c.id, mosaic.view(), planes.view()), 0) << what;
        EXPECT_EQ(Labels(ci.interface->GetZeittabelleS(c.id)), frame) << what;
        CTimeTable* chainSteps = ci.interface->GetZeittabelleK(c.id);
        ASSERT_GT(chainSteps->Count, 1) << what;
        EXPECT_STREQ(chainSteps->Labels[0], "Start") << what;
        EXPECT_TRUE(HasLabel(chainSteps, c.planesStep)) << what;

        std::vector<unsigned char> bytes(kRows * kColumns * 3);
        C3I1Matrix rgb = Rgb8(bytes, kRows, kColumns);
        ci.Set(kNeutral);
        ASSERT_EQ(ci.interface->BayermaskenInterpolationPlus(c.id, mosaic.view(), &rgb), 0) << what;
        EXPECT_EQ(Labels(ci.interface->GetZeittabelleS(c.id)), frame) << what;
        chainSteps = ci.interface->GetZeittabelleK(c.id);
        EXPECT_STREQ(chainSteps->Labels[0], "Start") << what;
        EXPECT_TRUE(HasLabel(chainSteps, c.rgb8Step)) << what;
        EXPECT_FALSE(ci.hi().DemosaicLaeuft) << what;
        EXPECT_FALSE(ci.hi().Blocks[HalmoInterpolationsInterface1::kBMInterpolationPlus].IsSet) << what;
    }
}

TEST(ChainDispatch, GreyWedgeDevelopsToGreyThroughEveryFamily)
{
    ChainInterface ci(kNeutral);
    Plane wedge = GreyWedge(kRows, kColumns);
    for (int id : {21002, 21103, 21203}) {
        std::vector<unsigned char> bytes(kRows * kColumns * 3);
        C3I1Matrix rgb = Rgb8(bytes, kRows, kColumns);
        ASSERT_EQ(ci.interface->BayermaskenInterpolationPlus(id, wedge.view(), &rgb), 0) << id;
        ExpectGreyInsideSteps(bytes, wedge, ci.lut, 4, kRows - 4, 6, "id " + std::to_string(id));
    }
    // The three-plane form: R = G = B = LUT of the level inside every step.
    ColourImage planes(kRows, kColumns);
    ASSERT_EQ(ci.interface->BayermaskenInterpolationPlus(21002, wedge.view(), planes.view()), 0);
    for (int y = 0; y < kRows; ++y)
        for (int x = 6; x < kColumns; x += kStepWidth) {
            const int expected = ci.lut[wedge.at(y, x)];
            ASSERT_EQ(planes.red().at(y, x), expected) << y << "," << x;
            ASSERT_EQ(planes.green().at(y, x), expected) << y << "," << x;
            ASSERT_EQ(planes.blue().at(y, x), expected) << y << "," << x;
        }
}

TEST(ChainDispatch, EachCallTakesTheBlockAsItStandsThen)
{
    // A flat mosaic of 4000: neutral settings give the LUT of 4000; a
    // matrix of halves then gives the LUT of 2000, and without the LUT the
    // chain writes the level itself.
    ChainInterface ci(kNeutral);
    Plane flat(kRows, kColumns, 4000);
    const auto centre = [&](int id) {
        ColourImage planes(kRows, kColumns);
        EXPECT_EQ(ci.interface->BayermaskenInterpolationPlus(id, flat.view(), planes.view()), 0);
        return std::vector<int>{planes.red().at(12, 48), planes.green().at(12, 48), planes.blue().at(12, 48)};
    };
    const int lut4000 = ci.lut[4000];
    EXPECT_EQ(centre(21002), std::vector<int>(3, lut4000));
    // The block stays stored after a call: a second call develops the same.
    EXPECT_EQ(centre(21002), std::vector<int>(3, lut4000));

    ChainSetup halves = kNeutral;
    halves.matrix = {0.5, 0, 0, 0, 0.5, 0, 0, 0, 0.5};
    ci.Set(halves);
    EXPECT_EQ(centre(21002), std::vector<int>(3, ci.lut[2000]));
    ci.SetPointers(nullptr);
    EXPECT_EQ(centre(21002), std::vector<int>(3, 2000));
}

TEST(ChainDispatch, ChainRefusalIsPassedOnAndTheFrameStillClosed)
{
    ChainInterface ci(kNeutral);
    Plane mosaic = GreyWedge(kRows, kColumns);
    // Output not of the mosaic's size: every family refuses, nothing written.
    ColourImage small(kRows - 2, kColumns);
    EXPECT_NE(ci.interface->BayermaskenInterpolationPlus(21002, mosaic.view(), small.view()), 0);
    for (int id : {21002, 21103, 21203}) {
        std::vector<unsigned char> bytes((kRows - 2) * kColumns * 3, 7);
        C3I1Matrix rgb = Rgb8(bytes, kRows - 2, kColumns);
        EXPECT_NE(ci.interface->BayermaskenInterpolationPlus(id, mosaic.view(), &rgb), 0) << id;
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](unsigned char b) { return b == 7; })) << id;
        EXPECT_EQ(Labels(ci.interface->GetZeittabelleS(id)).size(), 2u) << id;
        EXPECT_FALSE(ci.hi().DemosaicLaeuft) << id;
    }
    // The A chains without their work planes.
    void* none[4] = {};
    ASSERT_EQ(ci.interface->SetParameter(kBlock, none), 0);
    ColourImage planes(kRows, kColumns);
    EXPECT_NE(ci.interface->BayermaskenInterpolationPlus(21002, mosaic.view(), planes.view()), 0);
    // Missing images: -1 before anything is touched.
    EXPECT_EQ(ci.interface->BayermaskenInterpolationPlus(21002, nullptr, planes.view()), -1);
    EXPECT_EQ(ci.interface->BayermaskenInterpolationPlus(21002, mosaic.view(), static_cast<C3I2Matrizen*>(nullptr)),
              -1);
    EXPECT_EQ(ci.interface->BayermaskenInterpolationPlus(21103, mosaic.view(), static_cast<C3I1Matrix*>(nullptr)),
              -1);
}

TEST(ChainDispatch, BorderWidthIsEightForTheWhiteBalancingChainOnly)
{
    ChainInterface ci(kNeutral);
    for (int id : {21002, 21007, 21009, 21111, 21209, 0})
        EXPECT_EQ(ci.interface->GetMaxBMIPlusRand(id), 4) << id;
    EXPECT_EQ(ci.interface->GetMaxBMIPlusRand(21008), 8);
}
