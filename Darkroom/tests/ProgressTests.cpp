#include "AblaufUeberwachung.h"
#include "CTimeTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Call
{
    int done;
    int total;
};

std::vector<Call> gCalls;
int gAnswer = 0;

int Record(int done, int total)
{
    gCalls.push_back({done, total});
    return gAnswer;
}

int RecordWithContext(int done, int total, void* context)
{
    *static_cast<int*>(context) += 1;
    return Record(done, total);
}

class MonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gCalls.clear();
        gAnswer = 0;
    }
};

}  // namespace

TEST_F(MonitorTest, CallsBackOnlyOnMultiplesOfTheInterval)
{
    AblaufUeberwachung monitor(5);
    monitor.SetCountMsg(reinterpret_cast<void*>(&Record));
    EXPECT_EQ(monitor.UpdatePixelCounter(99999), 1);
    EXPECT_EQ(monitor.UnitsDone, 99);
    EXPECT_EQ(monitor.PixelRest, 999);
    EXPECT_TRUE(gCalls.empty());
    monitor.UpdatePixelCounter(1);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].done, 100);
    EXPECT_EQ(gCalls[0].total, 1000);
}

TEST_F(MonitorTest, CapsAtTheTotalAndCompletesOnce)
{
    AblaufUeberwachung monitor(5);
    monitor.SetCountMsg(reinterpret_cast<void*>(&Record));
    monitor.UpdatePixelCounter(2000000);
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_EQ(gCalls[0].done, 1000);
    monitor.CompleteMonitoring();  // already at the total: no call
    EXPECT_EQ(gCalls.size(), 1u);

    monitor.ResetCounter();
    monitor.UnitsTotal = 950;
    monitor.UpdatePixelCounter(900000);  // 900 units, a multiple of 100
    EXPECT_EQ(gCalls.size(), 2u);
    monitor.CompleteMonitoring();  // 950 is no multiple of 100
    EXPECT_EQ(monitor.UnitsDone, 950);
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(MonitorTest, ANonZeroAnswerThrowsTheAbortCode)
{
    AblaufUeberwachung monitor(5);
    int context = 0;
    monitor.PointerContext = &context;
    monitor.SetCountMsgmCV(reinterpret_cast<void*>(&RecordWithContext));
    EXPECT_EQ(monitor.Mode, 3);
    gAnswer = 1;
    try {
        monitor.UpdatePixelCounter(100000);
        FAIL() << "no abort";
    } catch (int code) {
        EXPECT_EQ(code, 5);
    }
    EXPECT_EQ(context, 1);
    monitor.SetCountMsgmCV(nullptr);
    EXPECT_EQ(monitor.Mode, 0);
}

TEST_F(MonitorTest, UnitSizeChangesRescaleThePendingPixels)
{
    AblaufUeberwachung monitor(0);
    monitor.UpdatePixelCounter(600);
    EXPECT_EQ(monitor.SetSendCountIntervall(500), 1);
    EXPECT_EQ(monitor.PixelRest, 300);
    EXPECT_EQ(monitor.SetSendCountIntervall(0), -1);
    EXPECT_EQ(monitor.PixelsPerUnit, 500);
    monitor.CallbackInterval = 0;  // owners fill it directly
    EXPECT_EQ(monitor.UpdatePixelCounter(10), -1);
    EXPECT_EQ(monitor.PixelRest, 300);
}

TEST(TimeTable, KeepsTheFirstEntriesWhenFull)
{
    auto table = std::make_unique<CTimeTable>();
    for (int i = 0; i < 2001; ++i)
        table->AddEintrag(i, "step");
    EXPECT_EQ(table->Count, 1999);
    EXPECT_EQ(table->Steps[1998], 1998);
    EXPECT_EQ(table->Steps[1999], 2000);
    double ms = 0;
    table->GetAktTime(ms);
    EXPECT_EQ(ms, table->Times[1998]);
    EXPECT_GT(ms, 0.0);
}

TEST(TimeTable, AppendsOtherTablesAsFarAsTheyFit)
{
    auto big = std::make_unique<CTimeTable>();
    auto small = std::make_unique<CTimeTable>();
    for (int i = 0; i < 1500; ++i)
        big->AddEintrag(i, "big");
    for (int i = 0; i < 1000; ++i)
        small->AddEintrag(i, "small");
    small->AddTimeTable(big.get());
    EXPECT_EQ(small->Count, 2000);
    EXPECT_STREQ(small->Labels[1999], "big");
    small->AddEintrag(7, "last");
    EXPECT_EQ(small->Count, 1999);
    EXPECT_STREQ(small->Labels[1999], "last");
}

TEST(TimeTable, LongLabelsAreCutAndShortQueriesGiveZero)
{
    auto table = std::make_unique<CTimeTable>();
    double ms = -1;
    table->GetAktDifTime(ms);
    EXPECT_EQ(ms, 0.0);
    const std::string longLabel(200, 'x');
    table->AddEintrag(0, longLabel.c_str());
    EXPECT_EQ(std::strlen(table->Labels[0]), 79u);
    table->GetAktDifTime(ms);
    EXPECT_EQ(ms, 0.0);
    table->GetTime(5, ms);
    EXPECT_EQ(ms, 0.0);
    table->GetTime(0, ms);
    EXPECT_EQ(ms, table->Times[0]);
    EXPECT_EQ(table->Reset(), 0);
    EXPECT_EQ(table->Count, 0);
}
