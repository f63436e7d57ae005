#include "AblaufUeberwachung.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"
#include "ProzessPrmListe.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

std::unique_ptr<HalmoInterpolationsInterface> NewInterface(int maxGrey = 4095)
{
    return std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(maxGrey));
}

HalmoInterpolationsInterface1& Concrete(HalmoInterpolationsInterface& interface)
{
    return static_cast<HalmoInterpolationsInterface1&>(interface);
}

struct BlockValues
{
    int id;
    std::vector<int> ints;
    std::vector<double> doubles;
};

// Every block and id with values after CreateHalmoInterpolationsInterface(4095).
const std::vector<BlockValues> kDefaults = {
    {1, {10000, 10, 0, 1, 10}, {20, 20, 10, 40, 10, 40, 20, 2, 10, 2, 10}},
    {251, {1, 300, -300, 500, -300, 250, 0, 0, 0, 100, 500, 1, 1, 5, 5, 2, 8, 8, 20, 4, 2, 259, 509, 1000, 1},
     {0.5, 0.5, 0.5}},
    {501, {0, 0, 0, 0}, {0}},
    {1999, {4095, 50}, {1, 1, 1}},
    {2000, {0, 0, 2000, 100, 2, 1, 100, 1, 0}, {0.8}},
    {3001, {1}, {}},
    {4001, {200, 400, 4000, 5000, 200, 400, 4000, 5000}, {}},
    {5001, {5, 0, 1, 1, 1, 1}, {}},
    {6001, {5, 0, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 128, 128, 128, 0, 0, 8, 1, 2, 1, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0.01, 0.05, 350, 0.22, 12, 0}},
    {7001, {1, 20, 50, 400}, {}},
    {8001, {10, 20}, {}},
    {11001, {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 256, 256, 6, 6}, {}},
    {12001, {}, {10, 10, 10, 0.5, 2, 0, 2, 0.5, 3}},
    {13001, {7}, {100, 197.5, 42}},
    {14001, {}, {0.125, 0.5, 0.2989, 0.5866, 0.1145}},
    {16001, {576, 40, 3}, {2.6}},
    {17001, {0, 0}, {}},
    {18001, {2133, 6009, 11013, 7003, 14003, 12009, 259, 509, 19003, 17006, 20002, 262}, {}},
    {19001, {0, 0, 0}, std::vector<double>(20, 0.0)},
    {20001, {3}, {0.4, 0.2}},
    {21001, {0, 0, 0}, std::vector<double>(12, 0.0)},
    // Ids that read part of a block, or a value of the interface.
    {1001, {0, 0}, {}},
    {1003, {100}, {}},
    {2001, {4095}, {}},
    {4002, {200, 400, 4000, 5000}, {}},
    {4008, {200, 400, 4000, 5000}, {}},
    {2015, {2000}, {}},
    {2027, {}, {0.8}},
    {2031, {100}, {}},
};

// A marker that no block holds, to see what a call wrote.
constexpr int kUntouched = -12345;

struct Vectors
{
    std::vector<int> ints = std::vector<int>(64, kUntouched);
    std::vector<double> doubles = std::vector<double>(64, kUntouched);
};

Vectors Read(HalmoInterpolationsInterface& interface, int id)
{
    Vectors v;
    EXPECT_EQ(interface.GetParameter(id, v.ints.data(), v.doubles.data()), 0) << id;
    return v;
}

void ExpectValues(const Vectors& v, const BlockValues& want)
{
    for (std::size_t i = 0; i < want.ints.size(); ++i)
        EXPECT_EQ(v.ints[i], want.ints[i]) << "id " << want.id << " int " << i;
    EXPECT_EQ(v.ints[want.ints.size()], kUntouched) << "id " << want.id << " writes past its ints";
    for (std::size_t i = 0; i < want.doubles.size(); ++i)
        EXPECT_DOUBLE_EQ(v.doubles[i], want.doubles[i]) << "id " << want.id << " double " << i;
    EXPECT_EQ(v.doubles[want.doubles.size()], kUntouched) << "id " << want.id << " writes past its doubles";
}

}  // namespace

TEST(InterpolationInterface, FactoryGivesVersionsAndSize)
{
    auto interface = NewInterface();
    int v[4] = {};
    EXPECT_EQ(interface->GetVersion(v[0], v[1], v[2]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{2, 70, 34}));
    EXPECT_EQ(interface->GetVersion(v[0], v[1], v[2], v[3]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 4), (std::vector<int>{2, 70, 34, 1}));
    EXPECT_EQ(interface->GetLastError(), 0);
    EXPECT_EQ(GetSizeOfHalmoInterpolationsInterface(), static_cast<int>(sizeof(HalmoInterpolationsInterface1)));
    // The searches built with new count on the interface's monitor, which stops with 5.
    auto& concrete = Concrete(*interface);
    EXPECT_EQ(concrete.Ueberwachung.AbortCode, 5);
    for (const MemberAlgorithm* search : {static_cast<MemberAlgorithm*>(concrete.ClusterSuche3.get()),
                                          static_cast<MemberAlgorithm*>(concrete.ClusterSuche5.get()),
                                          static_cast<MemberAlgorithm*>(concrete.SpaltenSuche2.get())})
        EXPECT_EQ(search->Monitor, &concrete.Ueberwachung);
}

TEST(InterpolationInterface, EveryBlockReadsItsDefaultAfterTheFactory)
{
    auto interface = NewInterface(4095);
    for (const BlockValues& block : kDefaults)
        ExpectValues(Read(*interface, block.id), block);
    // The factory gave the binning object factor 3; the block keeps 5.
    EXPECT_EQ(Concrete(*interface).Binning.GetFactor(), 3);
    for (const auto& block : Concrete(*interface).Blocks)
        EXPECT_FALSE(block.IsSet);
}

TEST(InterpolationInterface, BlocksRoundTripAndIdsOfOneRecordShareIt)
{
    auto interface = NewInterface();
    for (const BlockValues& block : kDefaults) {
        if (block.id == 1003 || block.id == 2015 || block.id == 2027 || block.id == 2031)
            continue;  // an interval of at least 1, and the read-only ids
        BlockValues written = block;
        for (std::size_t i = 0; i < written.ints.size(); ++i)
            written.ints[i] = 7 + static_cast<int>(i) + block.id % 97;
        for (std::size_t i = 0; i < written.doubles.size(); ++i)
            written.doubles[i] = 0.25 * static_cast<double>(i + 1);
        if (block.id == 1) {
            written.ints[2] = 1;  // the two search switches read back as 0 or 1
            written.ints[3] = 0;
        }
        std::vector<int> ints = written.ints;
        std::vector<double> doubles = written.doubles;
        ints.resize(64);
        doubles.resize(64);
        ASSERT_EQ(interface->SetParameter(block.id, ints.data(), doubles.data()), 0) << block.id;
        ExpectValues(Read(*interface, block.id), written);
    }
    // 252 is one of the ids of the blinker block, 5003 of the binning block.
    int ints[40] = {};
    double doubles[30] = {};
    ints[9] = 321;
    interface->SetParameter(252, ints, doubles);
    EXPECT_EQ(Read(*interface, 251).ints[9], 321);
    EXPECT_EQ(Read(*interface, 5003).ints[0], Read(*interface, 5001).ints[0]);
}

TEST(InterpolationInterface, UnknownIdsAndMissingVectorsChangeNothing)
{
    auto interface = NewInterface();
    int ints[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    double doubles[64] = {1, 2, 3};
    for (int id : {0, -1, 3, 502, 2002, 99999}) {
        EXPECT_EQ(interface->SetParameter(id, ints, doubles), 0) << id;
        const Vectors v = Read(*interface, id);
        EXPECT_EQ(v.ints[0], kUntouched) << id;
        EXPECT_EQ(v.doubles[0], kUntouched) << id;
    }
    // A block with ints or doubles to copy refuses a missing vector.
    const struct
    {
        int id;
        bool ints;
        bool doubles;
    } refusals[] = {{1, false, true}, {1, true, false}, {12001, true, false}, {2001, false, true},
                    {1003, false, true}, {4008, false, true}};
    for (const auto& r : refusals) {
        const Vectors before = Read(*interface, r.id);
        EXPECT_EQ(interface->SetParameter(r.id, r.ints ? ints : nullptr, r.doubles ? doubles : nullptr), -1) << r.id;
        EXPECT_EQ(interface->GetParameter(r.id, r.ints ? ints : nullptr, r.doubles ? doubles : nullptr), -1) << r.id;
        const Vectors after = Read(*interface, r.id);
        EXPECT_EQ(after.ints, before.ints) << r.id;
        EXPECT_EQ(after.doubles, before.doubles) << r.id;
    }
    EXPECT_EQ(interface->GetParameter(2027, ints, nullptr), -1);
    // A block without doubles does not read its double vector.
    EXPECT_EQ(interface->SetParameter(3001, ints, nullptr), 0);
    EXPECT_EQ(Read(*interface, 3001).ints[0], 1);
}

TEST(InterpolationInterface, LengthsAndNames)
{
    auto interface = NewInterface();
    const struct
    {
        int id;
        int ints;
        int doubles;
        const char* name;
    } cases[] = {
        {12345, 40, 20, "ID_UNBEKANNT_PRM"},       {8001, 40, 20, "ID_UNBEKANNT_PRM"},
        {16001, 40, 20, "ID_UNBEKANNT_PRM"},       {1003, 40, 20, "ID_UNBEKANNT_PRM"},
        {6001, 40, 6, "ID_NOISEFILTER_PRM"},       {12001, 0, 9, "ID_FARBENTSAETTIGUNG_PRM"},
        {502, 40, 20, "ID_UNBEKANNT_PRM"},         {503, 4, 1, "ID_BLEMISH_KORREKTUR_PRM"},
        {5003, 6, 0, "ID_BINNING_INTERPOLATION_PRM"}, {254, 25, 3, "ID_BLEMISH_SUCHE_BLK_PRM"},
        {10, 5, 11, "ID_BLEMISH_SUCHE_PRM"},       {21001, 3, 12, "ID_BMINTERPOLATION_PLUS_PRM"},
    };
    for (const auto& c : cases) {
        int ints = 0;
        int doubles = 0;
        char name[64] = {};
        EXPECT_EQ(interface->GetParameterLen(c.id, ints, doubles), 0);
        EXPECT_EQ(ints, c.ints) << c.id;
        EXPECT_EQ(doubles, c.doubles) << c.id;
        EXPECT_EQ(interface->GetParameterName(c.id, name), 0);
        EXPECT_STREQ(name, c.name) << c.id;
    }
    EXPECT_EQ(interface->GetParameterName(1, nullptr), -1);
}

TEST(InterpolationInterface, BlocksReachTheirMembers)
{
    auto interface = NewInterface(4095);
    auto& concrete = Concrete(*interface);
    int ints[64] = {};
    double doubles[64] = {};

    // Max grey: 0 is stored but not applied; a value above 0 reaches the members.
    EXPECT_EQ(concrete.SiebMoire007.MaxGrau, 4095);
    interface->SetParameter(2001, ints, doubles);
    EXPECT_EQ(Read(*interface, 1999).ints[0], 0);
    EXPECT_TRUE(concrete.Blocks[HalmoInterpolationsInterface1::kAllgemein].IsSet);
    EXPECT_EQ(concrete.HFB008.MaxGrau, 4095);
    ints[0] = 1023;
    ints[1] = 7;
    interface->SetParameter(1999, ints, doubles);
    EXPECT_EQ(Read(*interface, 1999).ints[1], 7);
    for (int maxGrey : {concrete.Farbinterpolation14.MaxGrau, concrete.HFB008.MaxGrau, concrete.Binning.MaxGrau,
                        concrete.BlinkerSucheB001.MaxGrau, concrete.RGBDSKorrektur003.MaxGrau,
                        concrete.NoisefilterHALMO.MaxGrau, concrete.NoisefilterSUSAN.MaxGrau})
        EXPECT_EQ(maxGrey, 1023);

    // The progress interval is at least 1 and reaches the sieve filters' counters.
    for (int interval : {0, -5}) {
        ints[0] = interval;
        interface->SetParameter(1003, ints, doubles);
        EXPECT_EQ(Read(*interface, 1003).ints[0], 1);
        EXPECT_EQ(concrete.SiebMoire007.Zaehler.CallbackInterval, 1);
    }

    // 1001 sets the demosaic sieve-moire switches as ints 0 and 1 of block 2000.
    ints[0] = 1;
    ints[1] = 0;
    interface->SetParameter(1001, ints, doubles);
    EXPECT_EQ(Read(*interface, 2000).ints[0], 1);
    EXPECT_EQ(Read(*interface, 2000).ints[1], 0);
    EXPECT_TRUE(concrete.SiebMoireAn);

    // 4008 fills the second half of block 4001 and only filter 007.
    const int high[4] = {1, 2, 3, 4};
    interface->SetParameter(4008, const_cast<int*>(high), doubles);
    std::vector<int> sieve = Read(*interface, 4001).ints;
    sieve.resize(8);
    EXPECT_EQ(sieve, (std::vector<int>{200, 400, 4000, 5000, 1, 2, 3, 4}));
    concrete.SiebMoire006.GetParameter(ints, doubles);
    EXPECT_EQ(ints[0], 200);

    // Members keep their own limits; the stored block keeps what was set.
    int noisy[64] = {};
    noisy[4] = 50;
    noisy[6] = -3;
    interface->SetParameter(2000, noisy, doubles);
    concrete.FarbGlaettung1.GetParameter(ints, doubles);
    EXPECT_EQ(ints[4], 10);
    EXPECT_EQ(ints[6], 0);
    EXPECT_EQ(Read(*interface, 2000).ints[4], 50);
    EXPECT_EQ(concrete.RandModus, 0);

    // The search switches come back from the interface.
    int search[5] = {500, 1, 7, 0, 1};
    interface->SetParameter(1, search, doubles);
    EXPECT_TRUE(concrete.SpaltenSucheAn);
    EXPECT_FALSE(concrete.ClusterSucheAn);
    EXPECT_EQ(Read(*interface, 1).ints[2], 1);
}

namespace {

int gStopAnswer = 0;
int gCalls = 0;

int CountedCallback(int, int)
{
    ++gCalls;
    return gStopAnswer;
}

int ContextCallback(int, int, unsigned long)
{
    return 0;
}

int PointerCallback(int, int, void*)
{
    return 0;
}

// Reaches the boundary that every operation runs its algorithm through.
class GuardedInterface : public HalmoInterpolationsInterface1
{
public:
    using HalmoInterpolationsInterface1::RunGuarded;
};

}  // namespace

TEST(InterpolationInterface, ProgressCallbacksAreRegisteredByPointerBlocks)
{
    auto interface = NewInterface();
    auto& monitor = Concrete(*interface).Ueberwachung;
    int context = 0;
    void* pointers[4] = {reinterpret_cast<void*>(&CountedCallback)};
    interface->SetParameter(1002, pointers);
    EXPECT_EQ(monitor.Mode, 1);
    EXPECT_EQ(Concrete(*interface).SiebMoire006.Zaehler.Mode, 1);
    void* back[4] = {};
    interface->GetParameter(1002, back);
    EXPECT_EQ(back[0], pointers[0]);

    void* none[4] = {};
    interface->SetParameter(1004, none);
    EXPECT_EQ(monitor.Mode, 0);

    void* withPointer[4] = {reinterpret_cast<void*>(&PointerCallback), &context};
    interface->SetParameter(1006, withPointer);
    EXPECT_EQ(monitor.Mode, 3);
    EXPECT_EQ(monitor.PointerContext, &context);
    void* withContext[4] = {reinterpret_cast<void*>(&ContextCallback)};
    interface->SetParameter(1004, withContext);
    EXPECT_EQ(monitor.Mode, 2);

    void* count[4] = {reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1234))};
    interface->SetParameter(1005, count);
    EXPECT_EQ(monitor.IntContext, 0x1234u);
    // The sieve filters report to the same client with the same context.
    EXPECT_EQ(Concrete(*interface).SiebMoire006.Zaehler.IntContext, 0x1234u);
    EXPECT_EQ(Concrete(*interface).SiebMoire007.Zaehler.IntContext, 0x1234u);

    void* plus[4] = {&context, nullptr, &monitor, &count};
    interface->SetParameter(21001, plus);
    void* plusBack[4] = {};
    interface->GetParameter(21001, plusBack);
    EXPECT_EQ(std::vector<void*>(plusBack, plusBack + 4), std::vector<void*>(plus, plus + 4));
    EXPECT_EQ(interface->SetParameter(1002, static_cast<void**>(nullptr)), -1);
    EXPECT_EQ(interface->SetParameter(77, static_cast<void**>(nullptr)), 0);
}

TEST(InterpolationInterface, AStopRequestBecomesTheOperationsResult)
{
    GuardedInterface interface;
    AblaufUeberwachung& monitor = interface.Ueberwachung;
    void* pointers[1] = {reinterpret_cast<void*>(&CountedCallback)};
    interface.SetParameter(1002, pointers);

    struct Case
    {
        const char* name;
        int stopAnswer;
        std::function<int()> step;
        int result;
    } cases[] = {
        {"finished", 0, [&] { monitor.UpdatePixelCounter(500 * 1000); return 0; }, 0},
        {"stopped on the monitor", 1, [&] { monitor.UpdatePixelCounter(500 * 1000); return 0; }, 5},
        {"stopped inside a variant", 0, [] () -> int { throw 3; }, 3},
    };
    for (const Case& c : cases) {
        gStopAnswer = c.stopAnswer;
        gCalls = 0;
        monitor.ResetCounter();
        monitor.UnitsTotal = 1000;
        bool seenRunning = false;
        const int result = interface.RunGuarded(interface.OperationLaeuft, [&] {
            seenRunning = interface.OperationLaeuft;
            return c.step();
        });
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_TRUE(seenRunning) << c.name;
        EXPECT_FALSE(interface.OperationLaeuft) << c.name;
    }
    // After a stop the monitor was brought to its end; the final report asked
    // to stop again and was ignored.
    EXPECT_EQ(monitor.UnitsDone, 1000);
    EXPECT_EQ(gCalls, 1);
}

// A variant that counts on a monitor of its own frees its work before its
// abort code leaves, and a later run starts from the carried-over rest.
TEST(InterpolationInterface, OwnCountersCleanUpBeforeTheirAbortLeaves)
{
    AblaufUeberwachung counter(3);
    void* callback = reinterpret_cast<void*>(&CountedCallback);
    counter.SetCountMsg(callback);
    counter.CallbackInterval = 1;
    int cleanUps = 0;
    gStopAnswer = 0;
    EXPECT_EQ(counter.UpdatePixelCounter(999, [&] { ++cleanUps; }), 1);
    gStopAnswer = 1;
    try {
        counter.UpdatePixelCounter(1, [&] { ++cleanUps; });
        ADD_FAILURE() << "no abort";
    } catch (int code) {
        EXPECT_EQ(code, 3);
    }
    EXPECT_EQ(cleanUps, 1);
    gStopAnswer = 0;
    counter.StartRest = 600;
    counter.ResetCounter();
    counter.StartRun();
    EXPECT_EQ(counter.PixelRest, 600);
}

TEST(InterpolationInterface, CreateAndDeleteCyclesReleaseEverything)
{
    // Under the address sanitizer a leak or a double release fails the run.
    for (int i = 0; i < 10; ++i) {
        HalmoInterpolationsInterface* interface = CreateHalmoInterpolationsInterface(16383 - i);
        int ints[40] = {16383 - i};
        double doubles[30] = {};
        interface->SetParameter(1999, ints, doubles);
        delete interface;
    }
}

TEST(InterpolationInterface, TimingTablesOfAlgorithmIds)
{
    auto interface = NewInterface();
    auto& concrete = Concrete(*interface);
    CTimeTable* spare = interface->GetZeittabelle(5);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(spare->Count, 0);
    EXPECT_EQ(interface->GetZeittabelle(7002), nullptr);
    EXPECT_EQ(interface->GetZeittabelle(7003), nullptr);
    const struct
    {
        int id;
        CTimeTable* table;
    } owned[] = {{10, concrete.ClusterSuche4->GetZeitTabelle()}, {11, concrete.ClusterSuche5->GetZeitTabelle()},
                 {252, concrete.BlinkerSuche001.GetZeitTabelle()}, {259, concrete.BlinkerSucheB001.GetZeitTabelle()},
                 {272, concrete.SpaltenSuche1->GetZeitTabelle()}, {273, concrete.SpaltenSuche2->GetZeitTabelle()},
                 {4003, concrete.SiebMoire002.GetZeitTabelle()}, {4008, concrete.SiebMoire007.GetZeitTabelle()},
                 {8005, concrete.SigmaMoire004.GetZeitTabelle()}, {9002, concrete.FarbGlaettung1.GetZeitTabelle()}};
    for (const auto& o : owned) {
        EXPECT_NE(o.table, nullptr) << o.id;
        EXPECT_EQ(interface->GetZeittabelle(o.id), o.table) << o.id;
    }
    // The moire and hue ids keep their own tables for every query; every
    // other id gives the step and collecting tables.
    EXPECT_EQ(interface->GetZeittabelleK(4003), interface->GetZeittabelle(4003));
    EXPECT_EQ(interface->GetZeittabelleS(9003), interface->GetZeittabelle(9003));
    EXPECT_EQ(interface->GetZeittabelleS(252), concrete.SchrittTabelle.get());
    EXPECT_EQ(interface->GetZeittabelleK(252), concrete.SammelTabelle.get());
    EXPECT_NE(concrete.SchrittTabelle.get(), concrete.SammelTabelle.get());
}

TEST(InterpolationInterface, ProgressCountersCarryAcrossCalls)
{
    auto interface = NewInterface();
    auto& concrete = Concrete(*interface);
    EXPECT_EQ(concrete.InitZeitManagement(4008, 11, 22, 33, 444), 0);
    EXPECT_EQ(concrete.Ueberwachung.UnitsTotal, 444);
    EXPECT_EQ(concrete.SiebMoire007.Zaehler.UnitsTotal, 444);
    int rest = -1;
    int start = -1;
    int done = -1;
    concrete.GetZeitManagement(4008, rest, start, done);
    EXPECT_EQ(std::vector<int>({rest, start, done}), std::vector<int>({11, 22, 33}));
    concrete.SiebMoire007.Zaehler.StartRun();
    EXPECT_EQ(concrete.SiebMoire007.Zaehler.PixelRest, 22);
    // Ids without counters leave the outputs alone.
    rest = start = done = -1;
    concrete.GetZeitManagement(6009, rest, start, done);
    EXPECT_EQ(std::vector<int>({rest, start, done}), std::vector<int>({-1, -1, -1}));
    Plane image(64, 48);
    CBereich_Offset region;
    region.Init2(0, 0, 47, 63, 0);
    EXPECT_EQ(concrete.GetMaxSendCount(6009, &region, image.view()), 0);
    EXPECT_EQ(concrete.GetMaxSendCount(6009, nullptr, nullptr), 0);
    EXPECT_EQ(concrete.GetMaxSendCountMitRand(6009, &region, image.view()), 0);
    EXPECT_EQ(concrete.GetMaxSendCountMitRand(6009, nullptr, nullptr), 0);
}

namespace {

// Counts one unit per region pixel and needs a border of 3 for id 1 only.
class CountingInterface : public HalmoInterpolationsInterface1
{
public:
    int GetMaxBMIRand(int id) override { return id == 1 ? 3 : 0; }
    int GetMaxSendCount(int, CBereich_Offset* region, CI2Matrix* image) override
    {
        seen.push_back({image->Rows, image->Columns, region->RotOffset});
        return (region->LastRow - region->FirstRow + 1) * (region->LastColumn - region->FirstColumn + 1);
    }
    std::vector<std::vector<int>> seen;
};

}  // namespace

TEST(InterpolationInterface, ProgressUnitsWithBorderCountTheStripesTwice)
{
    CountingInterface interface;
    Plane image(37, 45);
    CBereich_Offset region;
    region.Init2(7, 5, 31, 27, 1);
    EXPECT_EQ(interface.GetMaxSendCountMitRand(2, &region, image.view()), 23 * 25);
    interface.seen.clear();
    region.FirstRow = 0;
    region.LastRow = 22;
    region.RotOffset = 3;
    // Core, then the left stripe (23 + 16 rows, 3 + 16 columns) and the top
    // stripe (3 + 16 rows, 25 + 16 columns), both starting at row -8 and column -1.
    EXPECT_EQ(interface.GetMaxSendCountMitRand(1, &region, image.view()), 23 * 25 + 2 * 39 * 19 + 2 * 19 * 41);
    EXPECT_EQ(interface.seen, (std::vector<std::vector<int>>{{37, 45, 3}, {39, 19, 2}, {19, 41, 2}}));
}

// Every operation is called once. The ones whose algorithm is not in the
// library yet answer 999, returned or thrown; the list shrinks as they come.
TEST(InterpolationInterface, EverySlotRunsOrReportsThatItIsNotBuilt)
{
    auto interface = NewInterface();
    auto& concrete = Concrete(*interface);
    auto list = std::unique_ptr<ProzessPrmListe>(CreateProzessPrmListe());
    Plane a(8, 8, 100), b(8, 8, 200), c(8, 8, 300), d(8, 8, 400), e(8, 8), f(8, 8), g(8, 8), h(8, 8);
    ColourImage colour(8, 8, 10);
    CI2Matrix* series[1] = {a.view()};
    std::vector<unsigned char> rgbPixels(8 * 8 * 3);
    C3I1Matrix rgb8;
    rgb8.Rows = 8;
    rgb8.Columns = 8;
    rgb8.Pixels = rgbPixels.data();
    CBereich region;
    region.Init(0, 0, 7, 7);
    CBereich_Offset regionOffset;
    regionOffset.Init2(0, 0, 7, 7, 0);
    CBereichsAbbildung mapping;
    CBlemishPixel list0;
    CBlemishPixel1 list1;
    CBlemishPixel2 list2;
    CI4Matrix mask;
    mask.Create(8, 1);
    CTimeTable table;
    int ref = 0;
    int ints[64] = {};
    double doubles[64] = {};
    void* pointers[20] = {};
    char name[64] = {};

    const std::vector<std::pair<std::string, std::function<int()>>> slots = {
        {"GetVersion(int&, int&, int&)", [&] { return interface->GetVersion(ref, ref, ref); }},
        {"GetVersion(int&, int&, int&, int&)", [&] { return interface->GetVersion(ref, ref, ref, ref); }},
        {"GetLastError()", [&] { return interface->GetLastError(); }},
        {"SetParameter(int, int*, double*)", [&] { return interface->SetParameter(1, ints, doubles); }},
        {"GetParameter(int, int*, double*)", [&] { return interface->GetParameter(1, ints, doubles); }},
        {"SetParameter(int, void**)", [&] { return interface->SetParameter(1, pointers); }},
        {"GetParameter(int, void**)", [&] { return interface->GetParameter(1, pointers); }},
        {"GetParameterLen(int, int&, int&)", [&] { return interface->GetParameterLen(1, ref, ref); }},
        {"GetParameterName(int, char*)", [&] { return interface->GetParameterName(1, name); }},
        {"WriteParameterToProzessPrm(ProzessPrmListe*, int)", [&] { return interface->WriteParameterToProzessPrm(list.get(), 1); }},
        {"ReadParameterFromProzessPrm(ProzessPrmListe*, int)", [&] { return interface->ReadParameterFromProzessPrm(list.get(), 1); }},
        {"WriteParameterToProzessPrm(int, int, ProzessPrmListe*)", [&] { return interface->WriteParameterToProzessPrm(1, 1, list.get()); }},
        {"ReadParameterFromProzessPrm(int, int, ProzessPrmListe*)", [&] { return interface->ReadParameterFromProzessPrm(1, 1, list.get()); }},
        {"DeleteParameterFromProzessPrm(int, int, ProzessPrmListe*)", [&] { return interface->DeleteParameterFromProzessPrm(1, 1, list.get()); }},
        {"GetParameterNummernFromProzessPrm(int, int, int&, int*, ProzessPrmListe*)", [&] { return interface->GetParameterNummernFromProzessPrm(1, 1, ref, ints, list.get()); }},
        {"BlemishSuchen(int, CI2Matrix*, CBlemishPixel*)", [&] { return interface->BlemishSuchen(1, a.view(), &list0); }},
        {"BlemishSuchen(int, CI2Matrix*, CBlemishPixel1*)", [&] { return interface->BlemishSuchen(1, a.view(), &list1); }},
        {"BlemishSuchen(int, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlemishSuchen(1, a.view(), &list2); }},
        {"BlinkerSuchen(int, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlinkerSuchen(1, a.view(), &list2); }},
        {"BlinkerSuchen(int, CBereich*, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlinkerSuchen(1, &region, a.view(), &list2); }},
        {"BlinkerSuchenUndKorrigieren(int, CI2Matrix*)", [&] { return interface->BlinkerSuchenUndKorrigieren(1, a.view()); }},
        {"BlinkerSuchenUndKorrigieren(int, CI2Matrix*, CI2Matrix*)", [&] { return interface->BlinkerSuchenUndKorrigieren(1, a.view(), b.view()); }},
        {"BlinkerSuchen(int, CI2Matrix*, CI2Matrix*)", [&] { return interface->BlinkerSuchen(1, a.view(), b.view()); }},
        {"BlinkerSuchen(int, CBereich*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BlinkerSuchen(1, &region, a.view(), b.view()); }},
        {"BlinkerExtraktion(int, CI2Matrix*, CBlemishPixel2*, int, int)", [&] { return interface->BlinkerExtraktion(1, a.view(), &list2, 1, 1); }},
        {"BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlinkerSuchen4Shot(1, a.view(), b.view(), c.view(), &list2); }},
        {"BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlinkerSuchen4Shot(1, &region, a.view(), b.view(), c.view(), &list2); }},
        {"BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BlinkerSuchen4Shot(1, a.view(), b.view(), c.view(), d.view()); }},
        {"BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BlinkerSuchen4Shot(1, &region, a.view(), b.view(), c.view(), d.view()); }},
        {"RauschBlinkerMarkieren(int, CI2Matrix*, CI4Matrix*)", [&] { return interface->RauschBlinkerMarkieren(1, a.view(), &mask); }},
        {"RauschBlinkerMarkieren(int, CI2Matrix*, CI2Matrix*, CI4Matrix*)", [&] { return interface->RauschBlinkerMarkieren(1, a.view(), b.view(), &mask); }},
        {"RauschBlinkerKorrigieren(int, CI2Matrix*, CI4Matrix*)", [&] { return interface->RauschBlinkerKorrigieren(1, a.view(), &mask); }},
        {"BlemishNLPSuchen(int, int, CI2Matrix**, int*, CBlemishPixel2*)", [&] { return interface->BlemishNLPSuchen(1, 1, series, ints, &list2); }},
        {"BlemishSpaltenSuchen(int, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlemishSpaltenSuchen(1, a.view(), &list2); }},
        {"BlemishKorrektur(int, CI2Matrix*, CBlemishPixel*)", [&] { return interface->BlemishKorrektur(1, a.view(), &list0); }},
        {"BlemishKorrektur(int, CI2Matrix*, CBlemishPixel1*)", [&] { return interface->BlemishKorrektur(1, a.view(), &list1); }},
        {"BlemishKorrektur(int, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlemishKorrektur(1, a.view(), &list2); }},
        {"BlemishKorrekturSpalte(int, int, int, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlemishKorrekturSpalte(1, 1, 1, a.view(), &list2); }},
        {"BlemishKorrekturSpalte2(int, int, int, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->BlemishKorrekturSpalte2(1, 1, 1, a.view(), &list2); }},
        {"RGBBlemishKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->RGBBlemishKorrektur(1, a.view(), b.view(), c.view(), &list2); }},
        {"RGBBlemishKorrektur(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*)", [&] { return interface->RGBBlemishKorrektur(1, 1, a.view(), b.view(), c.view(), &list2); }},
        {"BayermaskenInterpolation(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BayermaskenInterpolation(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"BayermaskenInterpolation(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBereichsAbbildung*)", [&] { return interface->BayermaskenInterpolation(1, &regionOffset, a.view(), b.view(), c.view(), d.view(), e.view(), f.view(), &mapping); }},
        {"BayermaskenInterpolationPlus(int, CI2Matrix*, C3I2Matrizen*)", [&] { return interface->BayermaskenInterpolationPlus(1, a.view(), colour.view()); }},
        {"BayermaskenInterpolationPlus(int, CI2Matrix*, C3I1Matrix*)", [&] { return interface->BayermaskenInterpolationPlus(1, a.view(), &rgb8); }},
        {"BayermaskenInterpolationGruen(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BayermaskenInterpolationGruen(1, &regionOffset, a.view(), b.view()); }},
        {"GetMaxBMIRand(int)", [&] { return interface->GetMaxBMIRand(1); }},
        {"GetMaxBMIPlusRand(int)", [&] { return interface->GetMaxBMIPlusRand(1); }},
        {"HighframeInterpolationC(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX282AQ_8s(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX282AQ_2s(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX285AQ_4s(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX629CQZ_2_10(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX629CQZ_4_10(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX629CQZ_4_20(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_EOTR_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_EOTR_4s(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_EOTR_4s1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_EOTR_4s1(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationC_ICX629CQZ_pur(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationC_ICX629CQZ_pur(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolation1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1_ICX282AQ_8s(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1_ICX282AQ_2s(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1_ICX285AQ_4s(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1_ICX629CQZ_2_10(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1_ICX629CQZ_4_10(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation1_ICX629CQZ_4_20(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2_ICX282AQ_8s(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2_ICX282AQ_2s(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2_ICX285AQ_4s(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2_ICX629CQZ_2_10(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2_ICX629CQZ_4_10(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolation2_ICX629CQZ_4_20(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolationGrau2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HighframeInterpolationGrau2_ICX285AQ_4s(1, &regionOffset, a.view(), b.view()); }},
        {"BinningInterpolation(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BinningInterpolation(1, 1, a.view(), b.view(), c.view(), d.view()); }},
        {"BinningInterpolationOhneSubsampling(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BinningInterpolationOhneSubsampling(1, 1, a.view(), b.view(), c.view(), d.view()); }},
        {"BinningReconstruction(int, int, CI2Matrix*, CI2Matrix*)", [&] { return interface->BinningReconstruction(1, 1, a.view(), b.view()); }},
        {"BinningCreate(int, CI2Matrix*, CI2Matrix*)", [&] { return interface->BinningCreate(1, a.view(), b.view()); }},
        {"BinningSubsampling(int, CI2Matrix*, CI2Matrix*)", [&] { return interface->BinningSubsampling(1, a.view(), b.view()); }},
        {"BinningActivateBlemishKorrektur(CBlemishPixel2*)", [&] { return interface->BinningActivateBlemishKorrektur(&list2); }},
        {"SiebMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->SiebMoireFilter(1, &regionOffset, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"BandpassMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->BandpassMoireFilter(1, &regionOffset, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"SigmaMoireFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->SigmaMoireFilter(1, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"FarbtonGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->FarbtonGlaettung(1, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->VerzeichnungsKorrektur(1, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->VerzeichnungsKorrektur(1, a.view(), b.view(), c.view()); }},
        {"RauschFilterBM(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RauschFilterBM(6018, &regionOffset, a.view(), b.view()); }},
        {"RauschFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RauschFilter(6018, &regionOffset, a.view(), b.view()); }},
        {"RauschFilter(int, CI2Matrix*)", [&] { return interface->RauschFilter(6018, a.view()); }},
        {"RauschFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RauschFilter(6018, &regionOffset, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"RauschFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RauschFilter(6018, a.view(), b.view(), c.view()); }},
        {"SchaerfeFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->SchaerfeFilter(1, &regionOffset, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"SchaerfeFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->SchaerfeFilter(1, a.view(), b.view(), c.view()); }},
        {"HDRIFilter(int, CI2Matrix*)", [&] { return interface->HDRIFilter(1, a.view()); }},
        {"HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HDRIFilter(1, &regionOffset, a.view(), b.view()); }},
        {"HDRIFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HDRIFilter(1, a.view(), b.view(), c.view()); }},
        {"HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->HDRIFilter(1, &regionOffset, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"FarbEntsaettigung(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->FarbEntsaettigung(1, &regionOffset, a.view(), b.view(), c.view()); }},
        {"RGBDynamikanpassung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RGBDynamikanpassung(1, 1, a.view(), b.view(), c.view()); }},
        {"RGBDynamikanpassung2(int, int&, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RGBDynamikanpassung2(1, ref, a.view(), b.view(), c.view()); }},
        {"Entschmierung(int, CI2Matrix*)", [&] { return interface->Entschmierung(1, a.view()); }},
        {"BinningEntschmierung(int, CI2Matrix*)", [&] { return interface->BinningEntschmierung(1, a.view()); }},
        {"KodakEntschmierung(int, CI2Matrix*)", [&] { return interface->KodakEntschmierung(1, a.view()); }},
        {"KodakBinningEntschmierung(int, CI2Matrix*)", [&] { return interface->KodakBinningEntschmierung(1, a.view()); }},
        {"Destitch(int, CI2Matrix*)", [&] { return interface->Destitch(16003, a.view()); }},
        {"RGBAbtastung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RGBAbtastung(1, 1, a.view(), b.view(), c.view(), d.view()); }},
        {"RGBAbtastung2(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->RGBAbtastung2(1, 1, a.view(), b.view(), c.view(), d.view()); }},
        {"TiefpassGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->TiefpassGlaettung(1, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"UnterAbtastung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return interface->UnterAbtastung(1, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"GetZeittabelle(int)", [&] { interface->GetZeittabelle(1); return 0; }},
        {"GetZeittabelleS(int)", [&] { interface->GetZeittabelleS(1); return 0; }},
        {"GetZeittabelleK(int)", [&] { interface->GetZeittabelleK(1); return 0; }},
        {"BlemishClusterSuchen(int, CI2Matrix*, CBlemishPixel2*)", [&] { return concrete.BlemishClusterSuchen(1, a.view(), &list2); }},
        {"BlemishKorrekturOhneRand(int, CI2Matrix*, CBlemishPixel2*)", [&] { return concrete.BlemishKorrekturOhneRand(1, a.view(), &list2); }},
        {"BlemishKorrekturMitRand(int, CI2Matrix*, CBlemishPixel2*)", [&] { return concrete.BlemishKorrekturMitRand(1, a.view(), &list2); }},
        {"BlemishKorrekturRand(int, int, CI2Matrix*, CBlemishPixel2*)", [&] { return concrete.BlemishKorrekturRand(1, 1, a.view(), &list2); }},
        {"BayermaskenInterpolationOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.BayermaskenInterpolationOhneRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"BayermaskenInterpolationMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.BayermaskenInterpolationMitRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"BayermaskenInterpolationRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.BayermaskenInterpolationRand(1, 1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"BayermaskenInterpolationGruenOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.BayermaskenInterpolationGruenOhneRand(1, &regionOffset, a.view(), b.view()); }},
        {"BayermaskenInterpolationGruenMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.BayermaskenInterpolationGruenMitRand(1, &regionOffset, a.view(), b.view()); }},
        {"BayermaskenInterpolationGruenRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.BayermaskenInterpolationGruenRand(1, 1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolation1OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation1OhneRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation1MitRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation1Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation1Rand(1, 1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation2OhneRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation2MitRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation2Rand(1, 1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2xOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation2xOhneRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2xMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation2xMitRand(1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolation2xRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolation2xRand(1, 1, &regionOffset, a.view(), b.view(), c.view(), d.view()); }},
        {"HighframeInterpolationGrau2OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolationGrau2OhneRand(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationGrau2MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolationGrau2MitRand(1, &regionOffset, a.view(), b.view()); }},
        {"HighframeInterpolationGrau2Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.HighframeInterpolationGrau2Rand(1, 1, &regionOffset, a.view(), b.view()); }},
        {"SchaerfeFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*)", [&] { return concrete.SchaerfeFilter(1, a.view(), b.view(), c.view(), d.view(), e.view(), f.view()); }},
        {"UpdateFarbinterpolation000(int)", [&] { return concrete.UpdateFarbinterpolation000(17); }},
        {"UpdateFarbinterpolationD000(int)", [&] { return concrete.UpdateFarbinterpolationD000(32); }},
        {"UpdateFarbinterpolationG000(int)", [&] { return concrete.UpdateFarbinterpolationG000(3); }},
        {"CreateAntiMoireBildStrukturen(CBereich_Offset*, CI2Matrix*)", [&] { return concrete.CreateAntiMoireBildStrukturen(&regionOffset, a.view()); }},
        {"DeleteAntiMoireBildStrukturen()", [&] { return concrete.DeleteAntiMoireBildStrukturen(); }},
        {"AddSiebMoireZeittabelle(CTimeTable*)", [&] { return concrete.AddSiebMoireZeittabelle(&table); }},
        {"CreateGruenHilfsbild(CBereich_Offset*)", [&] { return concrete.CreateGruenHilfsbild(&regionOffset); }},
        {"CreateGruenHilfsbild(int, int)", [&] { return concrete.CreateGruenHilfsbild(1, 1); }},
        {"CreateRGBHilfsbilder(CBereich_Offset*)", [&] { return concrete.CreateRGBHilfsbilder(&regionOffset); }},
        {"CreateRGBHilfsbilder(int, int)", [&] { return concrete.CreateRGBHilfsbilder(1, 1); }},
        {"DeleteHilfsbilder()", [&] { return concrete.DeleteHilfsbilder(); }},
        {"InitZeitManagement(int, int, int, int, int)", [&] { return concrete.InitZeitManagement(1, 1, 1, 1, 1); }},
        {"GetZeitManagement(int, int&, int&, int&)", [&] { return concrete.GetZeitManagement(1, ref, ref, ref); }},
        {"GetMaxSendCount(int, CBereich_Offset*, CI2Matrix*)", [&] { return concrete.GetMaxSendCount(1, &regionOffset, a.view()); }},
        {"GetMaxSendCountMitRand(int, CBereich_Offset*, CI2Matrix*)", [&] { return concrete.GetMaxSendCountMitRand(1, &regionOffset, a.view()); }},
        {"GetMaxSendCountBlemish(int, CI2Matrix*, CBlemishPixel2*)", [&] { return concrete.GetMaxSendCountBlemish(1, a.view(), &list2); }},
    };
    ASSERT_EQ(slots.size(), 150u);

    const std::vector<std::string> expected;
    std::vector<std::string> placeholders;
    for (const auto& slot : slots) {
        int code = 0;
        try {
            code = slot.second();
        } catch (int thrown) {
            EXPECT_EQ(thrown, kOperationNotBuilt) << slot.first;
            code = thrown;
        }
        if (code == kOperationNotBuilt)
            placeholders.push_back(slot.first);
    }
    std::cout << placeholders.size() << " of " << slots.size() << " operations are placeholders:\n";
    for (const std::string& p : placeholders)
        std::cout << "  " << p << "\n";
    EXPECT_EQ(placeholders, expected);
}
