#include "BlemishFunktionen3.h"

#include "CBlemishPixel.h"

#include <algorithm>

namespace {

struct Window
{
    int firstColumn, firstRow, lastColumn, lastRow;

    bool Meets(const SpaltenDefekt& d) const
    {
        return d.snr >= firstColumn && d.snr <= lastColumn && d.znr_first <= lastRow && d.znr_last >= firstRow;
    }
};

Window MakeWindow(int firstColumn, int firstRow, int columns, int rows)
{
    return {firstColumn, firstRow, firstColumn + columns - 1, firstRow + rows - 1};
}

int ColumnCount(const CBlemishPixel2* list)
{
    return std::clamp(list->Spaltendefekte, 0, list->SDV->akt_anz);
}

} // namespace

int GetSpaBlemishAnz(int firstColumn, int firstRow, int columns, int rows, CBlemishPixel2* list)
{
    if (!list)
        return 0;
    const Window w = MakeWindow(firstColumn, firstRow, columns, rows);
    const int k = ColumnCount(list);
    return static_cast<int>(std::count_if(list->SDV->V.begin(), list->SDV->V.begin() + k,
                                          [&w](const SpaltenDefekt& d) { return w.Meets(d); }));
}

int GetSpaBlemish(int firstColumn, int firstRow, int columns, int rows, CBlemishPixel2* list, int n,
                  unsigned short* column, unsigned short* first, unsigned short* length)
{
    if (!list || n <= 0 || !column || !first || !length)
        return 0;
    const Window w = MakeWindow(firstColumn, firstRow, columns, rows);
    const int k = ColumnCount(list);
    int written = 0;
    for (int i = 0; i < k && written < n; ++i) {
        const SpaltenDefekt& d = list->SDV->V[static_cast<std::size_t>(i)];
        if (!w.Meets(d))
            continue;
        const int top = std::max(d.znr_first, w.firstRow);
        const int bottom = std::min(d.znr_last, w.lastRow);
        column[written] = static_cast<unsigned short>(d.snr);
        first[written] = static_cast<unsigned short>(top);
        length[written] = static_cast<unsigned short>(bottom - top + 1);
        ++written;
    }
    return written;
}

int SetSpaBlemish(int m, const unsigned short* column, const unsigned short* first, const unsigned short* length,
                  CBlemishPixel2* list)
{
    if (!list)
        return 0;
    if (m > 0 && column && first && length)
        for (int i = 0; i < m; ++i)
            list->SDV->AddSpaltenDefekt(column[i], first[i], first[i] + length[i] - 1);
    return list->Spaltendefekte = list->SDV->akt_anz;
}

int SetSpaBlemish2(CBlemishPixel2* source, CBlemishPixel2* target)
{
    if (!source || !target || source == target)
        return target ? target->Spaltendefekte : 0;
    target->Reset();
    const int k = ColumnCount(source);
    for (int i = 0; i < k; ++i) {
        const SpaltenDefekt& d = source->SDV->V[static_cast<std::size_t>(i)];
        target->SDV->AddSpaltenDefekt(d.snr, d.znr_first, d.znr_last);
    }
    const int pairs = std::clamp(source->DoppelSpaltendefekte, 0, source->DSDV->akt_anz);
    for (int i = 0; i < pairs; ++i) {
        const DoppelSpaltenDefekt& d = source->DSDV->V[static_cast<std::size_t>(i)];
        target->SDV->AddSpaltenDefekt(d.snr, d.znr_first, d.znr_last);
        target->SDV->AddSpaltenDefekt(d.snr + 1, d.znr_first, d.znr_last);
    }
    return target->Spaltendefekte = target->SDV->akt_anz;
}
