#include "AssembleScanParameter.h"

RGBScanPosition::RGBScanPosition() : RGBScanPosition(0, 0, 2, 2) {}

RGBScanPosition::RGBScanPosition(int posX, int posY, int stepX, int stepY)
    : PosX(posX), PosY(posY), StepX(stepX), StepY(stepY)
{
}

RGBRotPosition::RGBRotPosition() : RGBRotPosition(0, 0, 2, 2) {}

RGBRotPosition::RGBRotPosition(int posX, int posY, int stepX, int stepY)
    : PosX(posX), PosY(posY), StepX(stepX), StepY(stepY)
{
}
