// The current UTC time as the classic 24-character text the library's text
// files carry in their header, e.g. "Tue Dec 15 15:57:02 2026", followed by
// its newline. Written without the process locale.
#pragma once

#include <array>
#include <cstdio>
#include <ctime>
#include <string>

namespace darkroom {

inline std::string UtcTimeText()
{
    static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", kDays[static_cast<std::size_t>(utc.tm_wday % 7)],
                  kMonths[static_cast<std::size_t>(utc.tm_mon % 12)], utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  utc.tm_year + 1900);
    return text;
}

}  // namespace darkroom
