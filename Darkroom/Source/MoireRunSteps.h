// The step entries that the whole-image moire filters (sigma and mask) write
// into their timing tables: each entry carries the step's label, the image's
// rows and columns and two zeros, under an entry number counted from 0 in
// every run.
#pragma once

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

}  // namespace darkroom
