// Clocks: the millisecond clock and sleep behind every poll, and the Toolkit's
// time stamps (seconds since 1970 in 48.16 fixed point) with their calendar
// form. Values made from the clock count local wall-clock time as if it were
// UTC; the calendar conversions count the record's fields as UTC.
#pragma once

#include "TKExport.h"

#include <cstdint>

using TKAbsoluteTime = std::int64_t;

struct TKDateTime {
    std::int16_t year;
    std::int16_t month;  // 1..12
    std::int16_t day;    // 1..31
    std::int16_t hour;   // 0..23
    std::int16_t minute; // 0..59
    std::int16_t second; // 0..59
    std::uint64_t fraction; // the low 16 bits of the absolute time
    std::int16_t dayOfWeek; // 1 Monday .. 7 Sunday
};

extern "C" {
// Wall-clock time of day in milliseconds, with a sub-millisecond fraction.
TK_EXPORT double tk_ticks_ms();
// Sleeps; answers 0, or -1 when a signal cut the wait short (not resumed).
TK_EXPORT int tk_sleep_ms(unsigned long ms);
}

TK_EXPORT TKAbsoluteTime TKGetCurrentAbsoluteTime();
TK_EXPORT TKAbsoluteTime TKGetAbsoluteTime(const TKDateTime* dateTime);
TK_EXPORT void TKGetDateTime(TKAbsoluteTime time, TKDateTime* dateTime);
TK_EXPORT double TKGetAbsoluteTimeSeconds(TKAbsoluteTime time);
// The current local date and time; fraction 0, day of week not set.
TK_EXPORT void TKGetTime(TKDateTime* dateTime);
