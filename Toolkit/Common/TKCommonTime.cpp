#include "TKCommonTime.h"

#include <sys/select.h>
#include <sys/time.h>
#include <ctime>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date; months outside 1..12
// carry into the year, days outside the month run on into the next.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    year += (month - 1 >= 0 ? (month - 1) / 12 : (month - 12) / 12);
    month = ((month - 1) % 12 + 12) % 12 + 1;
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = yearOfEra + era * 400 + (month <= 2);
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

} // namespace

extern "C" double tk_ticks_ms()
{
    timeval now{};
    gettimeofday(&now, nullptr);
    return double(now.tv_sec) * 1000.0 + double(now.tv_usec) / 1000.0;
}

extern "C" int tk_sleep_ms(unsigned long ms)
{
    timeval timeout{};
    timeout.tv_sec = time_t(ms / 1000);
    timeout.tv_usec = suseconds_t((ms % 1000) * 1000);
    return select(0, nullptr, nullptr, nullptr, &timeout);
}

TKAbsoluteTime TKGetCurrentAbsoluteTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::int64_t seconds = std::int64_t(timegm(&local));
    return TKAbsoluteTime(std::uint64_t(seconds) << 16);
}

TKAbsoluteTime TKGetAbsoluteTime(const TKDateTime* dateTime)
{
    if (!dateTime)
        return 0;
    // The fields pass through the calendar's own widths: the year as 32 bits,
    // month, day, hour and minute as 8 bits.
    const std::int64_t year = std::int32_t(dateTime->year);
    const std::int64_t month = std::int8_t(dateTime->month);
    const std::int64_t day = std::int8_t(dateTime->day);
    const std::int64_t hour = std::int8_t(dateTime->hour);
    const std::int64_t minute = std::int8_t(dateTime->minute);
    const std::int64_t seconds =
        daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + std::int64_t(dateTime->second);
    return TKAbsoluteTime(std::uint64_t(seconds) << 16);
}

void TKGetDateTime(TKAbsoluteTime time, TKDateTime* dateTime)
{
    if (!dateTime)
        return;
    const std::int64_t seconds = time >> 16;
    const std::int64_t days = floorDiv(seconds, 86400);
    const std::int64_t inDay = seconds - days * 86400;
    std::int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(days, year, month, day);
    dateTime->year = std::int16_t(year);
    dateTime->month = std::int16_t(month);
    dateTime->day = std::int16_t(day);
    dateTime->hour = std::int16_t(inDay / 3600);
    dateTime->minute = std::int16_t(inDay % 3600 / 60);
    dateTime->second = std::int16_t(inDay % 60);
    dateTime->fraction = std::uint64_t(time) & 0xFFFF;
    // 1970-01-01 was a Thursday (4).
    dateTime->dayOfWeek = std::int16_t((floorDiv(days + 3, 7) * -7 + days + 3) + 1);
}

double TKGetAbsoluteTimeSeconds(TKAbsoluteTime time) { return double(time) / 65536.0; }

void TKGetTime(TKDateTime* dateTime)
{
    if (!dateTime)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    dateTime->year = std::int16_t(local.tm_year + 1900);
    dateTime->month = std::int16_t(local.tm_mon + 1);
    dateTime->day = std::int16_t(local.tm_mday);
    dateTime->hour = std::int16_t(local.tm_hour);
    dateTime->minute = std::int16_t(local.tm_min);
    dateTime->second = std::int16_t(local.tm_sec);
    dateTime->fraction = 0;
}
