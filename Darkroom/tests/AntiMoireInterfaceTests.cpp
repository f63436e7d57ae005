// The anti-moire interface: version and block lengths, the parameter blocks
// and where they land, the progress callbacks, which filter an id runs,
// timing tables, and a run stopped by its callback returning 5.
#include "AntiMoireScenes.h"
#include "CTimeTable.h"
#include "HalmoAntiMoireInterface1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using darkroom_test::BytePlane;
using darkroom_test::MoireOutput;
using darkroom_test::MoireScene;
using darkroom_test::Plane;

namespace {

std::unique_ptr<HalmoAntiMoireInterface> NewInterface(int maxGrey = 16383)
{
    return std::unique_ptr<HalmoAntiMoireInterface>(CreateHalmoAntiMoireInterface(maxGrey));
}

HalmoAntiMoireInterface1& Concrete(HalmoAntiMoireInterface& i)
{
    return static_cast<HalmoAntiMoireInterface1&>(i);
}

std::vector<int> Ints(HalmoAntiMoireInterface& i, int id)
{
    std::vector<int> ints(2, -99);
    double doubles[3] = {};
    EXPECT_EQ(i.GetParameter(id, ints.data(), doubles), 0);
    return ints;
}

void SetInts(HalmoAntiMoireInterface& i, int id, int a, int b)
{
    int ints[2] = {a, b};
    double doubles[3] = {};
    EXPECT_EQ(i.SetParameter(id, ints, doubles), 0);
}

int calls = 0;
int Count(int, int)
{
    ++calls;
    return 0;
}
int Stop(int, int)
{
    ++calls;
    return 1;
}
int StopWithContext(int, int, unsigned long)
{
    return 1;
}
int StopWithPointer(int, int, void*)
{
    return 1;
}

void* Callback(int (*f)(int, int))
{
    return reinterpret_cast<void*>(f);
}

}  // namespace

TEST(AntiMoireInterface, VersionLastErrorAndBlockLengths)
{
    auto i = NewInterface();
    int major = 0, minor = 0, revision = 0;
    EXPECT_EQ(i->GetVersion(major, minor, revision), 0);
    EXPECT_EQ(major * 10000 + minor * 100 + revision, 10114);
    EXPECT_EQ(i->GetLastError(), 0);
    const struct
    {
        int id, ints, doubles;
    } lengths[] = {{8001, 2, 0}, {10001, 2, 0}, {1999, 2, 3}, {4711, 2, 3}};
    for (const auto& l : lengths) {
        int ints = 0, doubles = 0;
        EXPECT_EQ(i->GetParameterLen(l.id, ints, doubles), 0);
        EXPECT_EQ(ints, l.ints) << l.id;
        EXPECT_EQ(doubles, l.doubles) << l.id;
    }
}

TEST(AntiMoireInterface, BlocksReachTheirFiltersAndReadBackAsStored)
{
    auto i = NewInterface(4095);
    auto& c = Concrete(*i);
    // The factory's max grey reaches all three filters.
    EXPECT_EQ(Ints(*i, 1999)[0], 4095);
    EXPECT_EQ(c.Sigma003.MaxGrau, 4095);
    EXPECT_EQ(c.Mask.MaxGrau, 4095);
    EXPECT_EQ(Ints(*i, 8001), (std::vector<int>{10, 20}));
    EXPECT_EQ(Ints(*i, 10001), (std::vector<int>{10, 20}));
    EXPECT_EQ(Ints(*i, 1003)[0], 100);

    // A max grey of 0 or less is stored but not passed on.
    SetInts(*i, 1999, -5, 0);
    EXPECT_EQ(Ints(*i, 1999)[0], -5);
    EXPECT_EQ(c.Sigma004.MaxGrau, 4095);
    SetInts(*i, 1999, 1023, 0);
    EXPECT_EQ(c.Sigma003.MaxGrau, 1023);
    EXPECT_EQ(c.Sigma004.MaxGrau, 1023);
    EXPECT_EQ(c.Mask.MaxGrau, 1023);

    // The stored vectors read back as set; the filters keep at least 1.
    SetInts(*i, 8001, 0, 0);
    EXPECT_EQ(Ints(*i, 8001), (std::vector<int>{0, 0}));
    int filterInts[2] = {};
    for (SigmaMoireFilter000* f : {static_cast<SigmaMoireFilter000*>(&c.Sigma003),
                                   static_cast<SigmaMoireFilter000*>(&c.Sigma004)}) {
        f->GetParameter(filterInts, nullptr);
        EXPECT_EQ(filterInts[0], 1);
        EXPECT_EQ(filterInts[1], 1);
    }
    SetInts(*i, 10001, 4, 128);
    EXPECT_EQ(Ints(*i, 10001), (std::vector<int>{4, 128}));
    c.Mask.GetParameter(filterInts, nullptr);
    EXPECT_EQ(filterInts[0], 4);
    EXPECT_EQ(filterInts[1], 128);

    SetInts(*i, 1003, 0, 0);
    EXPECT_EQ(Ints(*i, 1003)[0], 1);

    // Unknown ids, and 1005 through the int form, change nothing.
    SetInts(*i, 1005, 77, 0);
    SetInts(*i, 4711, 1, 2);
    EXPECT_EQ(c.Ueberwachung.IntContext, 0u);
    std::vector<int> untouched = {-99, -99};
    EXPECT_EQ(Ints(*i, 4711), untouched);
    // A missing vector is refused.
    EXPECT_EQ(i->SetParameter(8001, nullptr, nullptr), -1);
    EXPECT_EQ(i->GetParameter(1002, static_cast<void**>(nullptr)), -1);
}

TEST(AntiMoireInterface, PointerBlocksSetTheCallbacksAndReadBack)
{
    auto i = NewInterface();
    auto& monitor = Concrete(*i).Ueberwachung;
    int context = 0;
    const struct
    {
        int id;
        void* first;
        void* second;
        int mode;
    } blocks[] = {
        {1002, Callback(Count), nullptr, 1},
        {1004, reinterpret_cast<void*>(StopWithContext), nullptr, 2},
        {1006, reinterpret_cast<void*>(StopWithPointer), &context, 3},
        {1002, nullptr, nullptr, 0},
    };
    for (const auto& b : blocks) {
        void* set[2] = {b.first, b.second};
        EXPECT_EQ(i->SetParameter(b.id, set), 0);
        EXPECT_EQ(monitor.Mode, b.mode) << b.id;
        void* back[2] = {nullptr, nullptr};
        EXPECT_EQ(i->GetParameter(b.id, back), 0);
        EXPECT_EQ(back[0], b.first) << b.id;
        if (b.id == 1006) {
            EXPECT_EQ(back[1], b.second);
        }
    }
    void* value[1] = {reinterpret_cast<void*>(static_cast<std::uintptr_t>(1234))};
    EXPECT_EQ(i->SetParameter(1005, value), 0);
    EXPECT_EQ(monitor.IntContext, 1234u);
    void* back[1] = {nullptr};
    i->GetParameter(1005, back);
    EXPECT_EQ(back[0], value[0]);
}

TEST(AntiMoireInterface, SigmaIdsChooseTheFilterAndTablesFollowTheRun)
{
    auto i = NewInterface();
    SetInts(*i, 8001, 3, 20);
    // Before any run every table is empty; unknown ids give the interface's own.
    EXPECT_EQ(i->GetZeittabelle(1)->Count, 0);
    EXPECT_NE(i->GetZeittabelle(1), i->GetZeittabelle(8004));

    MoireScene in;
    const struct
    {
        int id;
        int table;
        const char* lastMeasure;
    } cases[] = {
        {8004, 8004, "Klassifizierung ParallelerGradientenBetragRelativ Len = 6  : 48 96 0 0 "},
        {8005, 8005, "Klassifizierung ParallelerGradientenBetragRelativ1 Len = 6  : 48 96 0 0 "},
        {4711, 8005, "Klassifizierung ParallelerGradientenBetragRelativ1 Len = 6  : 48 96 0 0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        MoireOutput out;
        ASSERT_EQ(i->SigmaMoireFilter(c.id, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                      out.b.view()),
                  0);
        const CTimeTable* table = i->GetZeittabelle(c.table);
        ASSERT_EQ(table->Count, 24);
        EXPECT_STREQ(table->Labels[4], c.lastMeasure);
        EXPECT_LT(darkroom_test::LargestStep(out.r, 0, 36), 100);
        EXPECT_EQ(Concrete(*i).Ueberwachung.UnitsDone, 23);
    }
}

TEST(AntiMoireInterface, MaskRunsInEveryFormMatchTheFilter)
{
    auto i = NewInterface();
    SetInts(*i, 10001, 3, 20);
    MoireScene in;
    BytePlane mask(MoireScene::kRows, MoireScene::kColumns, 0);
    for (int y = 0; y < MoireScene::kRows; ++y)
        for (int x = 0; x < 40; ++x)
            mask.at(y, x) = 200;
    MoireOutput viaInterface, direct;
    ASSERT_EQ(i->MaskMoireFilter(10002, mask.view(), in.r.view(), in.g.view(), in.b.view(), viaInterface.r.view(),
                                 viaInterface.g.view(), viaInterface.b.view()),
              0);
    MaskMoireFilter000 filter;
    int ints[2] = {3, 20};
    filter.SetParameter(ints, nullptr);
    ASSERT_EQ(filter.Korrektur(mask.view(), in.r.view(), in.g.view(), in.b.view(), direct.r.view(), direct.g.view(),
                               direct.b.view()),
              0);
    EXPECT_EQ(viaInterface.r.pixels(), direct.r.pixels());
    EXPECT_EQ(viaInterface.b.pixels(), direct.b.pixels());
    // Start, marks, digitising, norms, forward, two means, three copies, inverse.
    EXPECT_EQ(i->GetZeittabelle(10002)->Count, 11);
    EXPECT_EQ(Concrete(*i).Ueberwachung.UnitsTotal, 10 * MoireScene::kRows);

    // Any id runs the same filter; 8-bit planes and interleaved rows.
    BytePlane r(8, 8, 200), g(8, 8, 100), b(8, 8, 50), outR(8, 8, 0), outG(8, 8, 0), outB(8, 8, 0);
    EXPECT_EQ(i->MaskMoireFilter(1, mask.view(), r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()), 8);
    BytePlane smallMask(8, 8, 255);
    EXPECT_EQ(i->MaskMoireFilter(1, smallMask.view(), r.view(), g.view(), b.view(), outR.view(), outG.view(), outB.view()),
              0);
    EXPECT_EQ(outG.bytes(), g.bytes());
    BytePlane rgb(8, 24, 90), rgbOut(8, 24, 0);
    EXPECT_EQ(i->MaskMoireFilter(10002, 8, smallMask.view(), rgb.view(), rgbOut.view()), 0);
    // Grey stays grey up to the truncation of the chromaticities.
    for (std::size_t k = 0; k < rgb.bytes().size(); ++k)
        ASSERT_NEAR(rgbOut.bytes()[k], rgb.bytes()[k], 1) << k;
}

TEST(AntiMoireInterface, CallbackThatAsksToStopMakesEveryRunReturnFive)
{
    auto i = NewInterface();
    SetInts(*i, 8001, 3, 20);
    SetInts(*i, 10001, 3, 20);
    MoireScene in;
    MoireOutput out;
    BytePlane mask(MoireScene::kRows, MoireScene::kColumns, 255);

    // With the default period of 100 a sigma run (23 units) never calls back.
    calls = 0;
    void* stop[1] = {Callback(Stop)};
    i->SetParameter(1002, stop);
    EXPECT_EQ(i->SigmaMoireFilter(8005, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                  out.b.view()),
              0);
    EXPECT_EQ(calls, 0);

    SetInts(*i, 1003, 1, 0);
    EXPECT_EQ(i->SigmaMoireFilter(8004, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                  out.b.view()),
              5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(i->MaskMoireFilter(10002, mask.view(), in.r.view(), in.g.view(), in.b.view(), out.r.view(),
                                 out.g.view(), out.b.view()),
              5);
    void* withPointer[2] = {reinterpret_cast<void*>(StopWithPointer), nullptr};
    i->SetParameter(1006, withPointer);
    BytePlane rgb(MoireScene::kRows, 3 * MoireScene::kColumns, 90);
    EXPECT_EQ(i->MaskMoireFilter(10002, MoireScene::kColumns, mask.view(), rgb.view(), rgb.view()), 5);

    // Once the callback lets it go on, the filters run again.
    void* count[1] = {Callback(Count)};
    i->SetParameter(1002, count);
    EXPECT_EQ(i->SigmaMoireFilter(8004, in.r.view(), in.g.view(), in.b.view(), out.r.view(), out.g.view(),
                                  out.b.view()),
              0);
    EXPECT_GT(calls, 1);
}
