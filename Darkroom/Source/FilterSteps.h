// Step recording shared by the filters that count one progress unit per
// step (not exported): a timing-table entry "label : rows rows 0 0 " under
// the filter's entry counter, and 100 pixels to a monitor whose unit is 100.
#pragma once

class AblaufUeberwachung;
class CTimeTable;

namespace darkroom {

constexpr int kPixelsPerStep = 100;

// Adds the entry and advances entry; nothing without a table.
void AddFilterStep(CTimeTable* table, int& entry, const char* label, int rows);
// Counts one step; nothing without a monitor. The monitor may throw its
// abort code.
void ReportFilterStep(AblaufUeberwachung* monitor);
// Makes one step one unit of the monitor, if there is one.
void StartFilterSteps(AblaufUeberwachung* monitor);

}  // namespace darkroom
