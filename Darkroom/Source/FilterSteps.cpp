#include "FilterSteps.h"

#include "AblaufUeberwachung.h"
#include "CTimeTable.h"
#include "GaussFilter000.h"
#include "ImageChecks.h"
#include "KastenFilter.h"

#include <algorithm>
#include <cstdio>

namespace darkroom {

void AddFilterStep(CTimeTable* table, int& entry, const char* label, int rows)
{
    if (!table)
        return;
    // A label too long for the table's entry is cut, like every entry.
    char text[CTimeTable::kLabelSize];
    if (std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label ? label : "", rows, rows, 0, 0) < 0)
        text[0] = '\0';
    table->AddEintrag(entry++, text);
}

void RecordFilterStep(CTimeTable* table, int& entry, AblaufUeberwachung* monitor, const char* label, int a, int b,
                      int rows)
{
    char text[CTimeTable::kLabelSize];
    if (std::snprintf(text, sizeof text, "%s %d %d ", label ? label : "", a, b) < 0)
        text[0] = '\0';
    AddFilterStep(table, entry, text, rows);
    ReportFilterStep(monitor);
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

bool UsablePlanes(std::initializer_list<CI2Matrix*> planes)
{
    const CI2Matrix* first = *planes.begin();
    for (const CI2Matrix* p : planes)
        if (!IsPlane(p) || p->Rows < 1 || p->Columns < 1 || !SameSize(p, first))
            return false;
    for (auto a = planes.begin(); a != planes.end(); ++a)
        for (auto b = a + 1; b != planes.end(); ++b)
            if (Overlaps(*a, *b))
                return false;
    return true;
}

void SmoothPlane(bool box, int radius, CI2Matrix* in, CI2Matrix* out)
{
    constexpr int kSizes = 8;
    constexpr int kWindow = 7;
    if (box) {
        KastenFilter000 filter;
        filter.KastenMittelung(radius, in, out);
        return;
    }
    GaussFilter000 filter;
    const int answer = filter.GaussMittelung(radius, in, out);
    if (answer < 0)
        throw answer == -1 ? kSizes : kWindow;
}

void CheckStep(int code)
{
    if (code != 0)
        throw code;
}

void PassUnpairedEdges(const CI2Matrix* in, CI2Matrix* out)
{
    if (in->Pixels == out->Pixels)
        return;
    const long long width = in->Columns;
    if (in->Rows % 2 != 0)
        std::copy_n(RowOf(in, in->Rows - 1), width, RowOf(out, out->Rows - 1));
    if (in->Columns % 2 != 0)
        for (long long r = 0; r < in->Rows; ++r)
            RowOf(out, r)[width - 1] = RowOf(in, r)[width - 1];
}

}  // namespace darkroom
