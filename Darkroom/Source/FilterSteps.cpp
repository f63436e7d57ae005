#include "FilterSteps.h"

#include "AblaufUeberwachung.h"
#include "CTimeTable.h"

#include <cstdio>

namespace darkroom {

void AddFilterStep(CTimeTable* table, int& entry, const char* label, int rows)
{
    if (!table)
        return;
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label ? label : "", rows, rows, 0, 0);
    table->AddEintrag(entry++, text);
}

void ReportFilterStep(AblaufUeberwachung* monitor)
{
    if (monitor)
        monitor->UpdatePixelCounter(kPixelsPerStep);
}

void StartFilterSteps(AblaufUeberwachung* monitor)
{
    if (monitor)
        monitor->SetSendCountIntervall(kPixelsPerStep);
}

}  // namespace darkroom
