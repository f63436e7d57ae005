#include "ColorCameraAlgorithm.h"
#include "DarkroomPending.h"
#include "DemosaicBorderTiles.h"
#include "HalmoInterpolationsInterface1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using darkroom_test::Plane;
using darkroom_test::Planes;
using darkroom_test::RegionOf;

namespace {

constexpr int kMaxGrey = 16383;

std::vector<int> Ints(HalmoInterpolationsInterface* interface, int block, int count)
{
    int ints[40] = {};
    double doubles[30] = {};
    interface->GetParameter(block, ints, doubles);
    return std::vector<int>(ints, ints + count);
}

int Fast(CCAP_ColorInterpolation& facade, Plane& raw, CBereich_Offset& region, Planes& out)
{
    return facade.InterpolateFast(raw.columns(), raw.rows(), raw.pixels().data(), &region,
                                  out.red.pixels().data(), out.green.pixels().data(), out.blue.pixels().data());
}

TEST(ColorInterpolationFacade, FastDemosaicOfAFrameEqualsStitchedSixteenTiles)
{
    const int rows = 96;
    const int columns = 128;
    Plane raw(rows, columns);
    raw.randomise(31, kMaxGrey);
    CCAP_Interface owner(nullptr);
    CCAP_ColorInterpolation facade(owner.Interface);
    CBereich_Offset frame = RegionOf(0, 0, rows - 1, columns - 1, 2);
    Planes whole(rows, columns);
    ASSERT_EQ(Fast(facade, raw, frame, whole), 0);
    const Planes stitched = darkroom_test::StitchTiles(
        {0, 20, 51, 70, rows}, {0, 32, 60, 97, columns}, 2,
        [&](CBereich_Offset& tile, Planes& out) { return Fast(facade, raw, tile, out); });
    EXPECT_EQ(stitched.red.pixels(), whole.red.pixels());
    EXPECT_EQ(stitched.green.pixels(), whole.green.pixels());
    EXPECT_EQ(stitched.blue.pixels(), whole.blue.pixels());
}

TEST(ColorInterpolationFacade, BareBaseOwnsTheInterfaceAndOtherFacadesShareIt)
{
    auto owner = std::make_unique<CCAP_Interface>(nullptr);
    EXPECT_TRUE(owner->OwnsInterface);
    HalmoInterpolationsInterface* shared = owner->Interface;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Ints(shared, 1999, 1)[0], kMaxGrey);
    {
        CCAP_ColorInterpolation facade(shared);
        EXPECT_FALSE(facade.OwnsInterface);
        EXPECT_EQ(facade.Interface, shared);
        facade.BorderMode = 6;
        EXPECT_EQ(facade.UpdateParameterToInterface(), 0);
    }
    // The facade is gone, the interface and what it was given stay.
    EXPECT_EQ(Ints(shared, 2000, 9)[8], 6);
    owner.reset();

    int major = 0, minor = 0, build = 0;
    CCAP_ColorInterpolation own(nullptr);
    EXPECT_TRUE(own.OwnsInterface);
    EXPECT_EQ(own.GetVersion(major, minor, build), 0);
    EXPECT_EQ(std::vector<int>({major, minor, build}), std::vector<int>({2, 20, 20}));
    EXPECT_EQ(own.GetLastError(), 0);
    EXPECT_EQ(own.GetTimeTable(nullptr), 0);
    int intCount = 0, doubleCount = 0;
    EXPECT_EQ(own.GetParameterLenFromInterface(intCount, doubleCount), 0);
    EXPECT_EQ(std::vector<int>({intCount, doubleCount}), std::vector<int>({2, 3}));
}

TEST(ColorInterpolationFacade, ShortVectorsAreRefusedWithoutChange)
{
    CCAP_Interface base(nullptr);
    int ints[3] = {4095, 7, 0};
    double doubles[4] = {};
    const struct
    {
        int intCount;
        int doubleCount;
        int* ints;
        double* doubles;
        int result;
    } cases[] = {
        {1, 3, ints, doubles, -1},
        {2, 3, nullptr, doubles, -1},
        {2, 2, ints, doubles, -2},
        {2, 3, ints, nullptr, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base.UpdateParameterFromVektoren(c.intCount, c.doubleCount, c.ints, c.doubles), c.result);
        EXPECT_EQ(base.UpdateParameterToVektoren(c.intCount, c.doubleCount, c.ints, c.doubles), c.result);
        EXPECT_EQ(base.MaxGrey, kMaxGrey);
        EXPECT_EQ(ints[0], 4095);
    }
    EXPECT_EQ(base.UpdateParameterFromVektoren(2, 3, ints, doubles), 0);
    EXPECT_EQ(base.MaxGrey, 4095);
    EXPECT_EQ(base.SecondGeneralValue, 7);
}

TEST(ColorInterpolationFacade, ParametersTravelAsBlocks)
{
    CCAP_ColorInterpolation facade(nullptr);
    facade.MaxGrey = 4095;
    ASSERT_EQ(facade.UpdateParameterToInterface(), 0);
    EXPECT_EQ(Ints(facade.Interface, 4001, 8), std::vector<int>({0, 20, 4000, 5000, 0, 2, -50, 950}));
    const std::vector<int> demosaic = Ints(facade.Interface, 2000, 9);
    EXPECT_EQ(std::vector<int>({demosaic[0], demosaic[1], demosaic[4], demosaic[5], demosaic[6], demosaic[7],
                                demosaic[8]}),
              std::vector<int>({1, 1, 2, 8, 100, 1, 1}));
    EXPECT_EQ(Ints(facade.Interface, 1999, 2), std::vector<int>({4095, 50}));

    // Pulled back, an odd width loses one: (8, 12) is centre 10, width 4.
    int ranges[40] = {8, 12, 4000, 5000, 0, 2, -50, 950};
    double none[30] = {};
    facade.Interface->SetParameter(4001, ranges, none);
    int block[40] = {0, 1, 0, 0, 3, 4, 5, 6, 0};
    facade.Interface->SetParameter(2000, block, none);
    facade.Range1Width = 5;
    ASSERT_EQ(facade.UpdateParameterFromInterface(), 0);
    EXPECT_EQ(facade.Range1Centre, 10);
    EXPECT_EQ(facade.Range1Width, 4);
    EXPECT_EQ(facade.Range4Centre, 450);
    EXPECT_EQ(facade.Range4Width, 1000);
    EXPECT_EQ(std::vector<int>({facade.SiebMoireSwitch, facade.SiebMoireVariantSwitch, facade.DemosaicValue4,
                                facade.DemosaicValue5, facade.DemosaicValue6, facade.DemosaicValue7,
                                facade.BorderMode}),
              std::vector<int>({0, 1, 3, 4, 5, 6, 0}));
    EXPECT_EQ(facade.MaxGrey, 4095);
}

TEST(ColorInterpolationFacade, EntryPointsSetTheSieveSwitchAndRunTheirIds)
{
    CCAP_ColorInterpolation facade(nullptr);
    Plane raw(40, 48);
    raw.randomise(3, kMaxGrey);
    CBereich_Offset frame = RegionOf(0, 0, 39, 47, 0);
    Planes afterSieve(40, 48), afterPure(40, 48), out(40, 48);
    const auto call = [&](auto entry, Planes& planes) {
        return (facade.*entry)(48, 40, raw.pixels().data(), &frame, planes.red.pixels().data(),
                               planes.green.pixels().data(), planes.blue.pixels().data());
    };
    // The development demosaic (2133) needs a border of 30, which leaves no
    // border stripe to take out of a frame this small: the pure entry points
    // pass that code (8) on, after pushing their switch.
    EXPECT_EQ(call(&CCAP_ColorInterpolation::InterpolateWithAntiSieveMoire, out), 8);
    EXPECT_EQ(Ints(facade.Interface, 2000, 1)[0], 1);
    ASSERT_EQ(call(&CCAP_ColorInterpolation::InterpolateFast, afterSieve), 0);
    EXPECT_EQ(Ints(facade.Interface, 2000, 1)[0], 1);
    EXPECT_EQ(call(&CCAP_ColorInterpolation::InterpolatePur, out), 8);
    ASSERT_EQ(call(&CCAP_ColorInterpolation::InterpolateFast, afterPure), 0);
    EXPECT_EQ(Ints(facade.Interface, 2000, 1)[0], 0);
    EXPECT_EQ(afterSieve.green.pixels(), afterPure.green.pixels());
    EXPECT_EQ(afterSieve.red.pixels(), afterPure.red.pixels());

    EXPECT_EQ(facade.GetMaxRandInterpolateFast(), 6);
    EXPECT_EQ(facade.GetMaxRandInterpolatePur(), 30);
}

TEST(ColorInterpolationFacade, OutputPlanesHaveTheRegionsSize)
{
    CCAP_ColorInterpolation facade(nullptr);
    Plane raw(64, 128);
    raw.randomise(17, kMaxGrey);
    CBereich_Offset region = RegionOf(10, 0, 19, 99, 1);
    region.KeepPosition = true;
    // Each plane holds 10 x 100 pixels; a guard follows it.
    constexpr unsigned short kGuard = 0xBEEF;
    std::vector<unsigned short> red(1000 + 16, kGuard), green(1000 + 16, kGuard), blue(1000 + 16, kGuard);
    ASSERT_EQ(facade.InterpolateFast(128, 64, raw.pixels().data(), &region, red.data(), green.data(), blue.data()),
              0);
    EXPECT_EQ(facade.RedView.Rows, 10);
    EXPECT_EQ(facade.RedView.Columns, 100);
    EXPECT_FALSE(facade.Region.KeepPosition);
    for (const auto* plane : {&red, &green, &blue}) {
        for (int i = 0; i < 1000; ++i)
            ASSERT_NE((*plane)[i], kGuard) << i;
        for (int i = 1000; i < 1016; ++i)
            ASSERT_EQ((*plane)[i], kGuard) << i;
    }
}

TEST(ColorInterpolationFacade, UnusableBuffersAndRegionsAreRefused)
{
    CCAP_ColorInterpolation facade(nullptr);
    Plane raw(32, 40, 300);
    Planes out(32, 40, 7);
    unsigned short* r = out.red.pixels().data();
    unsigned short* g = out.green.pixels().data();
    unsigned short* b = out.blue.pixels().data();
    unsigned short* mosaic = raw.pixels().data();
    CBereich_Offset frame = RegionOf(0, 0, 31, 39, 0);
    CBereich_Offset pastRight = RegionOf(0, 0, 31, 40, 0);
    CBereich_Offset beforeTop = RegionOf(-2, 0, 31, 39, 0);
    CBereich_Offset inverted = RegionOf(5, 0, 4, 39, 0);
    CBereich_Offset badOffset = RegionOf(0, 0, 31, 39, 4);
    const struct
    {
        const char* name;
        int width;
        int height;
        unsigned short* raw;
        CBereich_Offset* region;
        unsigned short* red;
        unsigned short* green;
    } cases[] = {
        {"no mosaic", 40, 32, nullptr, &frame, r, g},
        {"no region", 40, 32, mosaic, nullptr, r, g},
        {"no plane", 40, 32, mosaic, &frame, nullptr, g},
        {"zero width", 0, 32, mosaic, &frame, r, g},
        {"past the right", 40, 32, mosaic, &pastRight, r, g},
        {"before the top", 40, 32, mosaic, &beforeTop, r, g},
        {"inverted", 40, 32, mosaic, &inverted, r, g},
        {"red offset 4", 40, 32, mosaic, &badOffset, r, g},
        {"shared plane", 40, 32, mosaic, &frame, r, r},
        {"plane over the mosaic", 40, 32, mosaic, &frame, r, mosaic},
    };
    facade.BorderMode = 6;
    const std::vector<int> block = Ints(facade.Interface, 2000, 9);
    for (const auto& c : cases) {
        EXPECT_EQ(facade.InterpolateFast(c.width, c.height, c.raw, c.region, c.red, c.green, b),
                  CCAP_ColorInterpolation::kInvalidArguments)
            << c.name;
        // Refused before anything was pushed or written.
        EXPECT_EQ(Ints(facade.Interface, 2000, 9), block) << c.name;
    }
    for (const Plane* plane : {&out.red, &out.green, &out.blue})
        for (unsigned short v : plane->pixels())
            ASSERT_EQ(v, 7);
}

std::vector<unsigned long> gContexts;

int RecordContext(int, int, unsigned long context)
{
    gContexts.push_back(context);
    return 0;
}

TEST(ColorInterpolationFacade, ProgressContextReachesTheCallback)
{
    CCAP_Interface owner(nullptr);
    CCAP_ColorInterpolation facade(owner.Interface);
    const unsigned long context = 0x5A5A12345678UL;
    ASSERT_EQ(owner.SetProgressFunction_mC(reinterpret_cast<void*>(&RecordContext), 1, context), 0);
    Plane raw(96, 128);
    raw.randomise(8, kMaxGrey);
    CBereich_Offset frame = RegionOf(0, 0, 95, 127, 3);
    Planes out(96, 128);
    gContexts.clear();
    ASSERT_EQ(Fast(facade, raw, frame, out), 0);
    ASSERT_FALSE(gContexts.empty());
    // The interface's closing report carries the registered context.
    EXPECT_EQ(gContexts.back(), context);
}

int gStopReports = 0;

int StopAtSecondReport(int, int)
{
    return ++gStopReports == 2;
}

TEST(ColorInterpolationFacade, StopRequestFromTheCallbackReturnsThree)
{
    CCAP_Interface owner(nullptr);
    CCAP_ColorInterpolation facade(owner.Interface);
    ASSERT_EQ(owner.SetProgressFunction(reinterpret_cast<void*>(&StopAtSecondReport), 1), 0);
    Plane raw(192, 256);
    raw.randomise(4, kMaxGrey);
    CBereich_Offset frame = RegionOf(0, 0, 191, 255, 0);
    Planes out(192, 256);
    gStopReports = 0;
    EXPECT_EQ(Fast(facade, raw, frame, out), 3);
}

}  // namespace

// The last Mac entry point runs D019 (id 2120): a flat frame comes back flat
// inside that variant's border.
TEST(ColorInterpolationFacade, LastMacEntryRunsTheStagedHueVariant)
{
    CCAP_ColorInterpolation facade(nullptr);
    Plane raw(64, 72, 5000);
    CBereich_Offset frame = RegionOf(0, 0, 63, 71, 1);
    Planes out(64, 72);
    ASSERT_EQ(facade.InterpolatePurMacLast(72, 64, raw.pixels().data(), &frame, out.red.pixels().data(),
                                           out.green.pixels().data(), out.blue.pixels().data()),
              0);
    const int border = facade.Interface->GetMaxBMIRand(2120);
    EXPECT_EQ(border, 18);
    for (int r = border; r < 64 - border; ++r)
        for (int c = border; c < 72 - border; ++c)
            ASSERT_EQ(out.green.at(r, c), 5000) << r << "," << c;
}
