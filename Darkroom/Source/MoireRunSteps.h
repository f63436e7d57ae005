// The step entries that the whole-image moire filters (sigma and mask) write
// into their timing tables: each entry carries the step's label, the image's
// rows and columns and two zeros, under an entry number counted from 0 in
// every run; and how their owners run them on a monitor.
#pragma once

#include "AblaufUeberwachung.h"
#include "CTimeTable.h"

#include <cstdio>

namespace darkroom {

// A step label that ends in a number: "prefix" followed by the value and
// one space.
struct StepLabel
{
    char text[CTimeTable::kLabelSize];

    StepLabel(const char* prefix, int value) { std::snprintf(text, sizeof text, "%s%d ", prefix, value); }
};

// Appends "label : rows columns 0 0 " as entry `entry` and advances it.
inline void AddRunStep(CTimeTable* table, int& entry, const char* label, int rows, int columns)
{
    if (!table)
        return;
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label, rows, columns, 0, 0);
    table->AddEintrag(entry++, text);
}

// A whole-image filter run on an owner's monitor: counters reset, the run's
// units as the total, the run, then the total reported once more. The run's
// result, or the int thrown inside it (the monitor's abort code among them).
template <typename Run>
int CountedRun(AblaufUeberwachung& monitor, int total, Run&& run)
{
    try {
        monitor.ResetCounter();
        monitor.UnitsTotal = total;
        const int result = run();
        monitor.UpdatePixelCounter(total);
        return result;
    } catch (int code) {
        return code;
    }
}

}  // namespace darkroom
