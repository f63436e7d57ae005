// Box mean of 16-bit planes over an even 2c x 2c window that reaches c - 1
// pixels up and left and c pixels down and right of its pixel, the plane
// mirrored with the edge pixel repeated. The running sums and row steps are
// those of the odd box filters (KastenFilter.h), with one more step for the
// first output row; source and destination may be the same image.
//
// Throws 8 when the destination's size differs (or an image is missing or
// overlaps in part), 7 when c < 1 or 2c > columns - 2 or 2c > rows - 2, and 2
// for exhausted memory. With a monitor, each output row after the first is
// reported.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"
#include "BoxRing.h"
#include "DarkroomExport.h"

#include <cstdint>

class DARKROOM_EXPORT AKastenFilter000
{
public:
    AKastenFilter000();
    virtual ~AKastenFilter000();
    AKastenFilter000(const AKastenFilter000&) = delete;
    AKastenFilter000& operator=(const AKastenFilter000&) = delete;

    // Filters source into destination. Returns 1.
    virtual int KastenMittelung(int c, CI2Matrix* source, CI2Matrix* destination);
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    // Sums the current source row into the ring and the column sums.
    virtual int ZeilenFilter0();
    // Sums source row c - 1; the column sums so far are doubled first.
    virtual int ZeilenFilter1();
    // Sums source row c and writes output row 0.
    virtual int ZeilenFilter1_2();
    // Sums the current source row and writes the next output row.
    virtual int ZeilenFilter2();
    // Writes the next output row from a mirrored row's sums.
    virtual int ZeilenFilter3();

    AblaufUeberwachung* Ueberwachung;  // not owned; null after construction

private:
    CI2Matrix* source_;
    CI2Matrix* destination_;
    int radius_;
    int area_;
    darkroom::BoxRun<unsigned short, std::uint32_t, std::int64_t, darkroom::EvenWindow> run_;
};
