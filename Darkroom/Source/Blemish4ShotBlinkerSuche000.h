// Blinker search on the three assembled colour planes of a four-shot
// capture. A defective sensor pixel spoils a two-by-two block of the plane
// of its own colour; the four-shot step filter runs over every plane along
// the rows and, on a transposed copy, along the columns. Each pass adds its
// colour's weight (red 1, green 4, blue 16) into the row marks or the
// column marks; a pixel is a blinker when one colour alone flagged it, the
// same colour in both directions.
//
// Ints 18, 19 and 20 of the blinker block: step factor (20), shift (4) and
// the increment added to a mark image per blinker (2).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>

class CBlemishPixel2;
class CTimeTable;

class DARKROOM_EXPORT Blemish4ShotBlinkerSuche000
{
public:
    Blemish4ShotBlinkerSuche000();
    virtual ~Blemish4ShotBlinkerSuche000();
    Blemish4ShotBlinkerSuche000(const Blemish4ShotBlinkerSuche000&) = delete;
    Blemish4ShotBlinkerSuche000& operator=(const Blemish4ShotBlinkerSuche000&) = delete;

    // The list's points become the blinkers of the area, relative to its
    // first row and column; the list's sensor size becomes the area's.
    virtual int Suchen(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel2* list);
    // Adds the increment at each blinker of the mark image (area-sized rows).
    virtual int Suchen(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* marks);
    // Overwrites the mark image with row marks + 2 x column marks: bit 0
    // red along rows, bit 1 red along columns, bits 2, 3 green, 4, 5 blue.
    virtual int SuchenE(CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* marks);
    // Each search returns 0, or -1 with nothing written when the area does
    // not lie inside the red plane, the planes differ in size, the target is
    // missing or smaller than the area, or a mark image shares pixels with a
    // plane. Throws 2 when its work images cannot be allocated.

    virtual int ParameterInitUndCheck();
    virtual int ParameterInitUndCheck(CI2Matrix* plane);
    virtual int ParameterExit();
    virtual int BlemishExtraktion(CBlemishPixel2* list);
    virtual int BlemishExtraktion(CI2Matrix* marks);
    virtual int BlemishExtraktionE(CI2Matrix* marks);
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    virtual int AddLogEintrag(const char* label, int step);

    CTimeTable* GetZeitTabelle() { return timeTable.get(); }

    int stepFactor = 20;
    int shift = 4;
    int markIncrement = 2;

private:
    enum class Form { List, Marks, Extended };
    int Search(Form form, CBereich* area, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel2* list,
               CI2Matrix* marks);
    // The transposed plane takes the column marks turned back into the
    // area's orientation.
    void ColumnMarksInAreaOrientation();
    // Calls found(index in the area) for every pixel flagged by one colour
    // alone, the same in both directions.
    template <typename Found>
    void EverySingleColourBlinker(Found&& found);

    CI2Matrix* planes[3] = {};
    CBereich* area = nullptr;
    int planeRows = 0;
    int planeColumns = 0;
    int areaRows = 0;
    int areaColumns = 0;
    CI2Matrix horizontalMarks;
    CI2Matrix verticalMarks;
    CI2Matrix areaCopy;
    CI2Matrix transposed;
    CI2Matrix* current = nullptr;
    std::unique_ptr<CTimeTable> timeTable;
};
