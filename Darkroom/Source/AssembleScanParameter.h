// The place of one shot in the grid of a multi-shot scan.
//
// PosX and PosY are the column and row offsets of the shot in plane pixels
// (0 ... StepX - 1, 0 ... StepY - 1); StepX and StepY are the plane columns
// and rows per Bayer cell, which is also the number of scan positions along
// each axis (2 for a 4-shot scan, 4 for a 16-shot scan, 6 for a 36-shot
// scan). The records are plain values; the hardware core builds them itself,
// so the field order is fixed.
#pragma once

#include "DarkroomExport.h"

// A scan position anchors the top-left sample of every Bayer cell.
class DARKROOM_EXPORT RGBScanPosition
{
public:
    RGBScanPosition();
    RGBScanPosition(int posX, int posY, int stepX, int stepY);

    int PosX;
    int PosY;
    int StepX;
    int StepY;
};

// A red-anchored position: the offsets anchor the red sample of every cell.
class DARKROOM_EXPORT RGBRotPosition
{
public:
    RGBRotPosition();
    RGBRotPosition(int posX, int posY, int stepX, int stepY);

    int PosX;
    int PosY;
    int StepX;
    int StepY;
};
