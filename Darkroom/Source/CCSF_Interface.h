// The column-defect service: the column defects of a defect list inside a
// window of the sensor (first column, first row, width, height) as three
// plain arrays (column, first row, length in rows), their count, and the
// appending of such arrays to a list. Stateless; it forwards to the column
// functions of the defect lists, which answer 0 for a missing list or
// arrays.
#pragma once

#include "DarkroomExport.h"

class CBlemishPixel2;

class DARKROOM_EXPORT CCSF_Interface
{
public:
    CCSF_Interface();
    virtual ~CCSF_Interface();
    // 1.1.1; returns 1.
    virtual int GetVersion(int& major, int& minor, int& patch);
    // Returns 1.
    virtual int GetLastError();

    int GetColumnBlemishCount(int firstColumn, int firstRow, int width, int height, CBlemishPixel2* list);
    // At most `capacity` defects, in list order, clipped to the window's
    // rows; returns how many were written.
    int GetColumnBlemish(int firstColumn, int firstRow, int width, int height, CBlemishPixel2* list, int capacity,
                         unsigned short* columns, unsigned short* firstRows, unsigned short* lengths);
    // Appends `count` defects; returns the list's new column-defect count.
    int SetColumnBlemish(int count, unsigned short* columns, unsigned short* firstRows, unsigned short* lengths,
                         CBlemishPixel2* list);
};
