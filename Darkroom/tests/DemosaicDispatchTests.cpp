#include "BMFarbinterpolation017.h"
#include "BMFarbinterpolation017_ZBS01.h"
#include "BMFarbinterpolation041.h"
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;

std::unique_ptr<HalmoInterpolationsInterface1> NewInterface(int maxGrey = kMaxGrey)
{
    return std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(maxGrey)));
}

struct Planes
{
    Planes(int rows, int columns) : red(rows, columns), green(rows, columns), blue(rows, columns) {}
    Plane red;
    Plane green;
    Plane blue;
};

CBereich_Offset Region(int firstRow, int firstColumn, int lastRow, int lastColumn, int redOffset)
{
    CBereich_Offset region;
    region.Init2(firstColumn, firstRow, lastColumn, lastRow, redOffset);
    return region;
}

int Dispatch(HalmoInterpolationsInterface1& interface, int id, CBereich_Offset& region, Plane& mosaic, Planes& out)
{
    return interface.BayermaskenInterpolationOhneRand(id, &region, mosaic.view(), out.red.view(), out.green.view(),
                                                      out.blue.view());
}

struct RegionCase
{
    int firstRow;
    int firstColumn;
    int lastRow;
    int lastColumn;
};

// The whole mosaic, an odd-sized inner region and one that starts before it.
const RegionCase kRegions[] = {{0, 0, 47, 63}, {3, 5, 40, 56}, {-3, -1, 30, 44}};

class DispatchMatchesVariant : public ::testing::TestWithParam<std::tuple<int, int, RegionCase>>
{
};

TEST_P(DispatchMatchesVariant, OnFourteenBitMosaics)
{
    const auto [id, redOffset, r] = GetParam();
    Plane mosaic(48, 64);
    mosaic.randomise(static_cast<std::uint32_t>(id + redOffset), kMaxGrey);
    CBereich_Offset region = Region(r.firstRow, r.firstColumn, r.lastRow, r.lastColumn, redOffset);
    const int rows = r.lastRow - r.firstRow + 1;
    const int columns = r.lastColumn - r.firstColumn + 1;

    Planes direct(rows, columns);
    std::unique_ptr<BMFarbinterpolation017> variant =
        id == 2042 ? std::make_unique<BMFarbinterpolation041>() : std::make_unique<BMFarbinterpolation017>();
    ASSERT_EQ(variant->Interpolate(&region, mosaic.view(), direct.red.view(), direct.green.view(), direct.blue.view()),
              0);

    auto interface = NewInterface();
    Planes dispatched(rows, columns);
    ASSERT_EQ(Dispatch(*interface, id, region, mosaic, dispatched), 0);
    EXPECT_EQ(dispatched.red.pixels(), direct.red.pixels());
    EXPECT_EQ(dispatched.green.pixels(), direct.green.pixels());
    EXPECT_EQ(dispatched.blue.pixels(), direct.blue.pixels());
}

INSTANTIATE_TEST_SUITE_P(FastVariants, DispatchMatchesVariant,
                         ::testing::Combine(::testing::Values(2018, 2042), ::testing::Values(0, 1, 2, 3),
                                            ::testing::ValuesIn(kRegions)));

TEST(DemosaicDispatch, FlatMosaicComesBackExact)
{
    auto interface = NewInterface();
    for (int id : {2018, 2042, 2016}) {
        Plane mosaic(40, 52, 1234);
        Planes out(40, 52);
        CBereich_Offset region = Region(0, 0, 39, 51, 1);
        ASSERT_EQ(Dispatch(*interface, id, region, mosaic, out), 0) << id;
        for (const Plane* plane : {&out.red, &out.green, &out.blue})
            EXPECT_EQ(plane->pixels(), mosaic.pixels()) << id;
    }
}

int gStopAfter = 0;
int gReports = 0;

int StoppingCallback(int, int)
{
    return ++gReports >= gStopAfter ? 1 : 0;
}

TEST(DemosaicDispatch, StopRequestReturnsThreeAndTheVariantRunsAgain)
{
    auto interface = NewInterface();
    void* callback[4] = {reinterpret_cast<void*>(&StoppingCallback)};
    interface->SetParameter(1002, callback);
    int interval[1] = {1};
    interface->SetParameter(1003, interval, nullptr);
    // 10000 pixels make a progress unit: a few units.
    Plane mosaic(192, 256);
    mosaic.randomise(7, kMaxGrey);
    CBereich_Offset region = Region(0, 0, 191, 255, 0);
    Planes out(192, 256);

    gReports = 0;
    gStopAfter = 2;
    EXPECT_EQ(Dispatch(*interface, 2018, region, mosaic, out), 3);
    EXPECT_EQ(gReports, 2);
    // The interface's own monitor was not involved: no completion report.
    EXPECT_EQ(interface->Ueberwachung.UnitsDone, 0);

    gReports = 0;
    gStopAfter = 1 << 30;
    EXPECT_EQ(Dispatch(*interface, 2018, region, mosaic, out), 0);
    EXPECT_GT(gReports, 2);
}

TEST(DemosaicDispatch, HeldVariantIsKeptForItsNumberAndReplacedForAnother)
{
    auto interface = NewInterface();
    EXPECT_EQ(interface->Farbinterpolation000Nummer, -1);
    EXPECT_EQ(interface->GetMaxBMIRand(2018), 6);
    const BMFarbinterpolation000* first = interface->Farbinterpolation000;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(interface->UpdateFarbinterpolation000(17), 0);
    EXPECT_EQ(interface->Farbinterpolation000, first);

    EXPECT_EQ(interface->GetMaxBMIRand(2042), BMFarbinterpolation041().GetMaxRand());
    EXPECT_EQ(interface->Farbinterpolation000Nummer, 41);
    EXPECT_NE(dynamic_cast<BMFarbinterpolation041*>(interface->Farbinterpolation000), nullptr);

    // Numbers the holder does not know leave the held variant as it was.
    const BMFarbinterpolation000* held = interface->Farbinterpolation000;
    for (const auto& [number, code] : {std::pair{15, 7}, std::pair{44, 7}}) {
        try {
            interface->UpdateFarbinterpolation000(number);
            ADD_FAILURE() << number << " was accepted";
        } catch (int thrown) {
            EXPECT_EQ(thrown, code) << number;
        }
        EXPECT_EQ(interface->Farbinterpolation000, held);
        EXPECT_EQ(interface->Farbinterpolation000Nummer, 41);
    }
}

TEST(DemosaicDispatch, SeriesHoldersKnowOnlyTheirOwnNumbers)
{
    auto interface = NewInterface();
    interface->UpdateFarbinterpolation000(41);
    using Holder = int (HalmoInterpolationsInterface1::*)(int);
    const struct
    {
        Holder holder;
        int number;
        int code;
    } cases[] = {
        {&HalmoInterpolationsInterface1::UpdateFarbinterpolationD000, 0, 7},
        {&HalmoInterpolationsInterface1::UpdateFarbinterpolationD000, 5, 7},
        {&HalmoInterpolationsInterface1::UpdateFarbinterpolationD000, 41, 7},
        {&HalmoInterpolationsInterface1::UpdateFarbinterpolationD000, 33, 7},
        {&HalmoInterpolationsInterface1::UpdateFarbinterpolationG000, 0, 7},
        {&HalmoInterpolationsInterface1::UpdateFarbinterpolationG000, 4, 7},
    };
    for (const auto& c : cases) {
        try {
            (interface.get()->*c.holder)(c.number);
            ADD_FAILURE() << c.number << " was accepted";
        } catch (int thrown) {
            EXPECT_EQ(thrown, c.code) << c.number;
        }
    }
    // The series are independent: no refusal touched another series.
    EXPECT_EQ(interface->FarbinterpolationD000Nummer, -1);
    EXPECT_EQ(interface->FarbinterpolationG000Nummer, -1);
    EXPECT_EQ(interface->Farbinterpolation000Nummer, 41);
}

TEST(DemosaicDispatch, BorderWidthOfEveryKindOfId)
{
    auto interface = NewInterface();
    interface->UpdateFarbinterpolation000(41);
    const struct
    {
        int id;
        int border;
    } cases[] = {
        {2016, 60},  // no variant of its own
        {-1, 60},
        {2019, 60},  // built per call
        {2021, 60},
        {3002, interface->HF001.GetMaxRand()},
        {3015, interface->HFB008.GetMaxRand()},
        {2133, 30},  // the demosaic block's N = 2, M = 1
        {2116, 18},
        {2120, 18},
        {2204, 6},
        {2203, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(interface->GetMaxBMIRand(c.id), c.border) << c.id;
    // None of these replaced the held 0xx variant.
    EXPECT_EQ(interface->Farbinterpolation000Nummer, 41);
}

TEST(DemosaicDispatch, IdsWithoutAVariantRunTheDefault)
{
    auto interface = NewInterface();
    Plane mosaic(32, 32);
    mosaic.randomise(3, kMaxGrey);
    CBereich_Offset region = Region(0, 0, 31, 31, 2);
    Planes byDefault(32, 32), by2018(32, 32);
    EXPECT_EQ(Dispatch(*interface, 5, region, mosaic, byDefault), 0);
    EXPECT_EQ(Dispatch(*interface, 2018, region, mosaic, by2018), 0);
    EXPECT_EQ(byDefault.green.pixels(), by2018.green.pixels());
}

// Ids 2019 to 2021 run a variant made for the call.
TEST(DemosaicDispatch, PerCallIdsRunTheirVariant)
{
    auto interface = NewInterface();
    Plane mosaic(32, 36);
    mosaic.randomise(8, kMaxGrey);
    CBereich_Offset region = Region(1, 2, 30, 33, 1);
    const std::function<std::unique_ptr<BMFarbinterpolation017>()> makers[] = {
        [] { return std::make_unique<BMFarbinterpolation017_ZBS01>(); },
        [] { return std::make_unique<BMFarbinterpolation017_ZBS02>(); },
        [] { return std::make_unique<BMFarbinterpolation017_ZBS03>(); },
    };
    for (int k = 0; k < 3; ++k) {
        Planes dispatched(30, 32), direct(30, 32);
        ASSERT_EQ(Dispatch(*interface, 2019 + k, region, mosaic, dispatched), 0);
        ASSERT_EQ(makers[k]()->Interpolate(&region, mosaic.view(), direct.red.view(), direct.green.view(),
                                           direct.blue.view()),
                  0);
        EXPECT_EQ(dispatched.red.pixels(), direct.red.pixels()) << 2019 + k;
        EXPECT_EQ(dispatched.green.pixels(), direct.green.pixels()) << 2019 + k;
        EXPECT_EQ(dispatched.blue.pixels(), direct.blue.pixels()) << 2019 + k;
    }
    EXPECT_EQ(interface->Farbinterpolation000Nummer, -1);  // nothing held
}

TEST(DemosaicDispatch, RegionsOutsideTheImageOrPlanesTooSmallAreRefused)
{
    auto interface = NewInterface();
    Plane mosaic(32, 32, 100);
    Planes out(32, 32);
    CBereich_Offset pastBottom = Region(0, 0, 32, 31, 0);
    CBereich_Offset pastRight = Region(0, 0, 31, 40, 0);
    CBereich_Offset badOffset = Region(0, 0, 31, 31, 4);
    for (CBereich_Offset* region : {&pastBottom, &pastRight, &badOffset})
        EXPECT_EQ(Dispatch(*interface, 2018, *region, mosaic, out), HalmoInterpolationsInterface1::kRegionOutside);
    CBereich_Offset whole = Region(0, 0, 31, 31, 0);
    Planes small(16, 32);
    EXPECT_EQ(Dispatch(*interface, 2018, whole, mosaic, small), HalmoInterpolationsInterface1::kRegionOutside);
    EXPECT_EQ(interface->BayermaskenInterpolationOhneRand(2018, nullptr, mosaic.view(), out.red.view(),
                                                          out.green.view(), out.blue.view()),
              HalmoInterpolationsInterface1::kRegionOutside);
    EXPECT_EQ(interface->BayermaskenInterpolationOhneRand(2018, &whole, nullptr, out.red.view(), out.green.view(),
                                                          out.blue.view()),
              HalmoInterpolationsInterface1::kRegionOutside);
}

int ContextReports = 0;
int ContextsNotTheClients = 0;
constexpr unsigned long kClientContext = 0x5eed;

int ContextCallback(int, int, unsigned long context)
{
    ++ContextReports;
    ContextsNotTheClients += context != kClientContext;
    return 0;
}

TEST(DemosaicDispatch, HeldVariantTakesTheInterfaceSettings)
{
    auto interface = NewInterface(4095);
    int ints[40] = {3};
    double doubles[30] = {};
    interface->SetParameter(1003, ints, doubles);
    void* callback[4] = {reinterpret_cast<void*>(&ContextCallback)};
    interface->SetParameter(1004, callback);
    interface->UpdateFarbinterpolation000(17);
    BMFarbinterpolation000& variant = *interface->Farbinterpolation000;
    EXPECT_EQ(variant.MaxGrey, 4095);
    EXPECT_EQ(variant.Progress.CallbackInterval, 3);
    EXPECT_EQ(variant.Progress.Mode, 2);
    EXPECT_EQ(variant.Progress.IntContext, 0u);
    void* context[4] = {reinterpret_cast<void*>(kClientContext)};
    interface->SetParameter(1005, context);
    EXPECT_EQ(variant.Progress.IntContext, kClientContext);

    // A max grey set later reaches the kept variant on its next use.
    ints[0] = 1000;
    interface->SetParameter(2001, ints, doubles);
    interface->UpdateFarbinterpolation000(17);
    EXPECT_EQ(variant.MaxGrey, 1000);

    // The interval and callbacks reach a held variant when they are set.
    ints[0] = 5;
    interface->SetParameter(1003, ints, doubles);
    EXPECT_EQ(variant.Progress.CallbackInterval, 5);
    ints[0] = 1;
    interface->SetParameter(1003, ints, doubles);
    Plane mosaic(192, 256, 500);
    Planes out(192, 256);
    CBereich_Offset region = Region(0, 0, 191, 255, 0);
    ContextReports = 0;
    ContextsNotTheClients = 0;
    EXPECT_EQ(Dispatch(*interface, 2018, region, mosaic, out), 0);
    EXPECT_GT(ContextReports, 0);
    // Every report of the variant carries the client's context.
    EXPECT_EQ(ContextsNotTheClients, 0);
}

TEST(DemosaicDispatch, TimingAndProgressQueriesReachTheHeldVariant)
{
    auto interface = NewInterface();
    EXPECT_EQ(interface->InitZeitManagement(2042, 11, 22, 33, 44), 0);
    ASSERT_EQ(interface->Farbinterpolation000Nummer, 41);
    int rest = 0, start = 0, done = 0;
    interface->GetZeitManagement(2042, rest, start, done);
    EXPECT_EQ(std::vector<int>({rest, start, done}), std::vector<int>({11, 22, 33}));
    EXPECT_EQ(interface->Farbinterpolation000->Progress.UnitsTotal, 44);
    EXPECT_EQ(interface->GetZeittabelle(2042), interface->Farbinterpolation000->TimeTable.get());

    Plane mosaic(64, 96);
    CBereich_Offset region = Region(2, 3, 60, 90, 1);
    EXPECT_EQ(interface->GetMaxSendCount(2018, &region, mosaic.view()),
              BMFarbinterpolation017().GetMaxSendCount(&region, mosaic.view()));
    // Per-call ids have no held variant to count with.
    EXPECT_EQ(interface->GetMaxSendCount(2019, &region, mosaic.view()), 0);
    EXPECT_EQ(interface->Farbinterpolation000Nummer, 17);
}

}  // namespace
