#include "Blemish4ShotBlinkerSuche000.h"

#include "BVAlgorithmen0.h"
#include "BlemishFunktionen4.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "ImageChecks.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kAllocationFailed = 2;
// Blinker block positions of the three parameters.
constexpr int kStepFactorInt = 18;
constexpr int kShiftInt = 19;
constexpr int kIncrementInt = 20;

struct Colour
{
    int weight;
    int firstStep;
    const char* labels[3];
};

const Colour kColours[3] = {
    {1, 1, {"Rot-Waagerecht", "Rot-Spiegel", "Rot-Senkrecht"}},
    {4, 4, {"Gruen-Waagerechtrecht", "Gruen-Spiegel", "Gruen-Senkrecht"}},
    {16, 7, {"Blau-Waagerecht", "Blau-Spiegel", "Blau-Senkrecht"}},
};

bool SingleColour(unsigned short mark)
{
    return mark == 1 || mark == 4 || mark == 16;
}

void Clear(CI2Matrix& m)
{
    if (m.Pixels)
        m.Clear();
    m.Rows = 0;
    m.Columns = 0;
}

bool Allocate(CI2Matrix& m, int rows, int columns)
{
    if (m.Create(rows, columns) != 0)
        return false;
    std::memset(m.Pixels, 0, static_cast<std::size_t>(rows) * columns * sizeof(unsigned short));
    return true;
}

} // namespace

Blemish4ShotBlinkerSuche000::Blemish4ShotBlinkerSuche000() : timeTable(std::make_unique<CTimeTable>()) {}

Blemish4ShotBlinkerSuche000::~Blemish4ShotBlinkerSuche000()
{
    ParameterExit();
}

int Blemish4ShotBlinkerSuche000::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    stepFactor = ints[kStepFactorInt];
    shift = ints[kShiftInt];
    markIncrement = ints[kIncrementInt];
    return 1;
}

int Blemish4ShotBlinkerSuche000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[kStepFactorInt] = stepFactor;
    ints[kShiftInt] = shift;
    ints[kIncrementInt] = markIncrement;
    return 1;
}

int Blemish4ShotBlinkerSuche000::AddLogEintrag(const char* label, int step)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label, areaRows, areaColumns, 0, 0);
    timeTable->AddEintrag(step, text);
    return 0;
}

int Blemish4ShotBlinkerSuche000::Suchen(CBereich* a, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                        CBlemishPixel2* list)
{
    return Search(Form::List, a, red, green, blue, list, nullptr);
}

int Blemish4ShotBlinkerSuche000::Suchen(CBereich* a, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                        CI2Matrix* marks)
{
    return Search(Form::Marks, a, red, green, blue, nullptr, marks);
}

int Blemish4ShotBlinkerSuche000::SuchenE(CBereich* a, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                         CI2Matrix* marks)
{
    return Search(Form::Extended, a, red, green, blue, nullptr, marks);
}

int Blemish4ShotBlinkerSuche000::Search(Form form, CBereich* a, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                        CBlemishPixel2* list, CI2Matrix* marks)
{
    if (!darkroom::RegionInside(a, red) || !darkroom::IsPlane(green) || !darkroom::IsPlane(blue) ||
        !darkroom::SameSize(red, green) || !darkroom::SameSize(red, blue))
        return -1;
    const int rows = a->LastRow - a->FirstRow + 1;
    const int columns = a->LastColumn - a->FirstColumn + 1;
    if (form == Form::List ? !list
                           : (!darkroom::IsPlane(marks) || marks->Rows < rows || marks->Columns < columns ||
                              darkroom::Overlaps(marks, red) || darkroom::Overlaps(marks, green) ||
                              darkroom::Overlaps(marks, blue)))
        return -1;

    planes[0] = red;
    planes[1] = green;
    planes[2] = blue;
    area = a;
    areaRows = rows;
    areaColumns = columns;
    timeTable->Reset();
    if (form == Form::List)
        AddLogEintrag("Start", 0);
    else
        AddLogEintrag("Start Suche", 0);
    struct Release
    {
        Blemish4ShotBlinkerSuche000& search;
        ~Release() { search.ParameterExit(); }
    } release{*this};
    ParameterInitUndCheck();
    for (int k = 0; k < 3; ++k) {
        const Colour& colour = kColours[k];
        ParameterInitUndCheck(planes[k]);
        BlinkerFilter4Shot(colour.weight, stepFactor, shift, current, &horizontalMarks);
        AddLogEintrag(colour.labels[0], colour.firstStep);
        BildSpiegelung(current, &transposed);
        AddLogEintrag(colour.labels[1], colour.firstStep + 1);
        BlinkerFilter4Shot(colour.weight, stepFactor, shift, &transposed, &verticalMarks);
        AddLogEintrag(colour.labels[2], colour.firstStep + 2);
    }
    if (form == Form::List)
        BlemishExtraktion(list);
    else if (form == Form::Marks)
        BlemishExtraktion(marks);
    else
        BlemishExtraktionE(marks);
    AddLogEintrag("Extraktion", 10);
    return 0;
}

int Blemish4ShotBlinkerSuche000::ParameterInitUndCheck()
{
    planeRows = planes[0]->Rows;
    planeColumns = planes[0]->Columns;
    bool allocated = Allocate(horizontalMarks, areaRows, areaColumns) &&
                     Allocate(verticalMarks, areaColumns, areaRows) && Allocate(transposed, areaColumns, areaRows);
    if (allocated && (areaRows != planeRows || areaColumns != planeColumns))
        allocated = Allocate(areaCopy, areaRows, areaColumns);
    if (!allocated)
        throw kAllocationFailed;
    return 0;
}

int Blemish4ShotBlinkerSuche000::ParameterInitUndCheck(CI2Matrix* plane)
{
    if (areaRows == planeRows && areaColumns == planeColumns) {
        current = plane;
    } else {
        BVA_CopyMatrix(area, plane, &areaCopy);
        current = &areaCopy;
    }
    return 0;
}

int Blemish4ShotBlinkerSuche000::ParameterExit()
{
    Clear(horizontalMarks);
    Clear(verticalMarks);
    Clear(areaCopy);
    Clear(transposed);
    current = nullptr;
    return 0;
}

void Blemish4ShotBlinkerSuche000::ColumnMarksInAreaOrientation()
{
    transposed.Rows = areaRows;
    transposed.Columns = areaColumns;
    BildSpiegelung(&verticalMarks, &transposed);
}

template <typename Found>
void Blemish4ShotBlinkerSuche000::EverySingleColourBlinker(Found&& found)
{
    ColumnMarksInAreaOrientation();
    const long long n = static_cast<long long>(areaRows) * areaColumns;
    for (long long i = 0; i < n; ++i) {
        const unsigned short mark = horizontalMarks.Pixels[i];
        if (mark == transposed.Pixels[i] && SingleColour(mark))
            found(i);
    }
}

int Blemish4ShotBlinkerSuche000::BlemishExtraktion(CBlemishPixel2* list)
{
    list->Zeilenanzahl = areaRows;
    list->Spaltenanzahl = areaColumns;
    list->PDV->akt_anz = 0;
    EverySingleColourBlinker([&](long long i) {
        list->PDV->AddPunktDefekt(static_cast<int>(i / areaColumns), static_cast<int>(i % areaColumns));
    });
    list->Punktdefekte = list->PDV->akt_anz;
    return 0;
}

int Blemish4ShotBlinkerSuche000::BlemishExtraktion(CI2Matrix* marks)
{
    EverySingleColourBlinker([&](long long i) {
        marks->Pixels[i] = static_cast<unsigned short>(marks->Pixels[i] + markIncrement);
    });
    return 0;
}

int Blemish4ShotBlinkerSuche000::BlemishExtraktionE(CI2Matrix* marks)
{
    ColumnMarksInAreaOrientation();
    const long long n = static_cast<long long>(areaRows) * areaColumns;
    for (long long i = 0; i < n; ++i)
        marks->Pixels[i] = static_cast<unsigned short>(horizontalMarks.Pixels[i] + 2 * transposed.Pixels[i]);
    return 0;
}
