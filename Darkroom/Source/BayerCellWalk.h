// The pointer walk that the demosaic base classes share: a work area of a
// Bayer mosaic that starts on a red pixel, visited one 2 x 2 cell at a time
// together with the matching output area of three planes, and the border of
// those planes mirrored around the output area.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

struct DARKROOM_EXPORT BayerCellWalk
{
    struct PlanePointers
    {
        unsigned short* row;
        unsigned short* topLeft;
        unsigned short* topRight;
        unsigned short* bottomLeft;
        unsigned short* bottomRight;
    };

    // Row pointers at the first cell of the work and the output area.
    void PlaceRows(const CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
    // Cell pointers at the start of the current cell row.
    void StartCellRow();
    // The next cell, the cell n cells on, and the next cell row.
    void NextCell() { NextCells(1); }
    void NextCells(long long n);
    void NextCellRow();
    // Shrinks the output area by the given rings and mirrors each plane
    // around it; false when a plane could not be mirrored (nothing written
    // to it).
    bool ShrinkAndMirror(int top, int left, int bottom, int right, CI2Matrix* red, CI2Matrix* green,
                         CI2Matrix* blue);
    bool Mirror(CI2Matrix* plane) const;

    unsigned short* BayerRow = nullptr;
    unsigned short* BayerRowEnd = nullptr;
    unsigned short* Cell = nullptr;
    unsigned short* CellEnd = nullptr;
    PlanePointers Red{};
    PlanePointers Green{};
    PlanePointers Blue{};

    int BayerRows = 0;
    int BayerColumns = 0;
    int BayerRows2 = 0;
    int BayerColumns2 = 0;

    // Work area in mosaic coordinates.
    int WorkRow = 0;
    int WorkColumn = 0;
    int WorkRows = 0;
    int WorkColumns = 0;

    // Size of the output planes and its doubles.
    int PlaneRows = 0;
    int PlaneColumns = 0;
    int PlaneRows2 = 0;
    int PlaneColumns2 = 0;

    // Output area in plane coordinates.
    int OutRow = 0;
    int OutColumn = 0;
    int OutRows = 0;
    int OutColumns = 0;
};
