#include "TKCommonTime.h"
#include "TKGestalt.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {
TKDateTime date(int y, int mo, int d, int h, int mi, int s)
{
    TKDateTime t{};
    t.year = std::int16_t(y);
    t.month = std::int16_t(mo);
    t.day = std::int16_t(d);
    t.hour = std::int16_t(h);
    t.minute = std::int16_t(mi);
    t.second = std::int16_t(s);
    return t;
}
} // namespace

TEST(TKAbsoluteTime, CalendarConversions)
{
    struct Case {
        TKDateTime date;
        long long seconds;
        int dayOfWeek;
    };
    const Case cases[] = {
        {date(1970, 1, 1, 0, 0, 0), 0, 4},
        {date(1970, 1, 1, 0, 0, 1), 1, 4},
        {date(2001, 1, 1, 0, 0, 0), 978307200, 1},
        {date(2000, 2, 29, 12, 30, 15), 951827415, 2},
        {date(1969, 12, 31, 23, 59, 59), -1, 3},
        {date(2026, 12, 16, 21, 25, 8), 1797456308, 3},
    };
    for (const auto& c : cases) {
        const TKAbsoluteTime t = TKGetAbsoluteTime(&c.date);
        EXPECT_EQ(t, c.seconds * 65536) << c.date.year << "-" << c.date.month << "-" << c.date.day;
        TKDateTime back{};
        TKGetDateTime(t, &back);
        EXPECT_EQ(back.year, c.date.year);
        EXPECT_EQ(back.month, c.date.month);
        EXPECT_EQ(back.day, c.date.day);
        EXPECT_EQ(back.hour, c.date.hour);
        EXPECT_EQ(back.minute, c.date.minute);
        EXPECT_EQ(back.second, c.date.second);
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek);
    }
    TKDateTime friday{};
    TKGetDateTime(65536LL * 86400 + 5, &friday);
    EXPECT_EQ(friday.day, 2);
    EXPECT_EQ(friday.hour, 0);
    EXPECT_EQ(friday.fraction, 5u);
    EXPECT_EQ(friday.dayOfWeek, 5);
    // Months beyond December run on into the next year.
    const TKDateTime thirteenth = date(2025, 13, 1, 0, 0, 0);
    const TKDateTime january = date(2026, 1, 1, 0, 0, 0);
    EXPECT_EQ(TKGetAbsoluteTime(&thirteenth), TKGetAbsoluteTime(&january));
    EXPECT_DOUBLE_EQ(TKGetAbsoluteTimeSeconds(98304), 1.5);
    EXPECT_DOUBLE_EQ(TKGetAbsoluteTimeSeconds(-65536), -1.0);
}

TEST(TKAbsoluteTime, CurrentTimeIsLocalWallClockInWholeSeconds)
{
    const TKAbsoluteTime now = TKGetCurrentAbsoluteTime();
    EXPECT_EQ(now & 0xFFFF, 0);
    TKDateTime local{};
    TKGetTime(&local);
    TKDateTime fromNow{};
    TKGetDateTime(now, &fromNow);
    // The same local calendar day (give or take a midnight between the calls).
    EXPECT_NEAR(double(TKGetAbsoluteTime(&local) >> 16), double(now >> 16), 2.0);
    EXPECT_EQ(fromNow.fraction, 0u);
}

TEST(TKGestalt, MachineFacts)
{
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    EXPECT_EQ(TKGetNumAvailableCPUs(), online);
    EXPECT_GE(TKGetNumCPUs(), TKGetNumAvailableCPUs());
    const TKCpuInfo info;
    EXPECT_EQ(info.GetPhysicalCores(), online);
    EXPECT_EQ(info.GetLogicalCores(), online);
    EXPECT_EQ(info.GetPhyiscalCpus(), online);
    EXPECT_EQ(info.GetPhysicalCoresPerCpu(), 1);
    EXPECT_EQ(info.GetLogicalCoresPerCpu(), 1);
    EXPECT_EQ(info.GetEndianess(), 1u);
    EXPECT_EQ(info.GetCpuType(), 2u);
    EXPECT_TRUE(isIntel);
    EXPECT_EQ(GenuineIntel(), 0u);
    EXPECT_EQ(tk_get_cpuinfo(nullptr), -1);
    std::uint16_t a = 0, b = 0, c = 0, d = 0, e = 0;
    EXPECT_EQ(CPUCount(&a, &b, &c, &d, &e), 0);
    EXPECT_EQ(c, online);
    EXPECT_EQ(e, 1);
    EXPECT_GT(TKGetPhysicalMemorySize(), 0u);
    EXPECT_GT(TKGetTotalVirtualMemorySize(), 0u);
    EXPECT_GT(TKGetMemoryUsage(), 0u);
}

TEST(TKClock, TicksAdvanceWithSleep)
{
    const double before = tk_ticks_ms();
    EXPECT_EQ(tk_sleep_ms(20), 0);
    EXPECT_GE(tk_ticks_ms() - before, 19.0);
}
