// Fast single-pass demosaic: green at red and blue sites along the direction
// with the smaller second difference of the site's own colour, measured
// pixels taken over unchanged, red and blue from averaged colour differences
// (colour minus green) of the nearest same-colour pixels. Red of a cell's
// green and blue positions is written while visiting the cells to the right,
// below and below-right.
#pragma once

#include "BMFarbinterpolation000.h"
#include "DarkroomExport.h"
#include "DemosaicFrame.h"

class DARKROOM_EXPORT BMFarbinterpolation017 : public BMFarbinterpolation000
{
public:
    // One pass with border 2, 10000 pixels per progress unit.
    BMFarbinterpolation017();

    // 0, kRegionRefused, or the thrown kAbort after ParameterExit.
    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // The base's set-up, then the diagonal steps.
    int ParameterInitUndCheck() override;
    // 6.
    int GetMaxRand() override;
    // The cell at the current cell pointers.
    virtual void BayermaskenInterpolation();

    // Steps to the diagonal neighbours one and two cells away, in the mosaic
    // (C its columns) and in the planes (P their columns): C - 1, C + 1,
    // 2C - 2, 2C + 2, P - 1, P + 1, 2P - 2, 2P + 2.
    int BayerDiagonal1Minus;
    int BayerDiagonal1Plus;
    int BayerDiagonal2Minus;
    int BayerDiagonal2Plus;
    int PlaneDiagonal1Minus;
    int PlaneDiagonal1Plus;
    int PlaneDiagonal2Minus;
    int PlaneDiagonal2Plus;

protected:
    darkroom::DemosaicFrame Frame() const;

    // Every cell from the current cell pointer to the cell end, with the same
    // result as BayermaskenInterpolation and UpdatePointerBayerzelle per
    // cell; leaves the pointers at the cell end.
    void InterpolateCellRow();
    // The cells of one row: x points to the first cell's red pixel, pr, pg
    // and pb to its top-left position in the planes.
    virtual void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                                  long long cells, const darkroom::DemosaicFrame& f);
    // One pass with the given border (also in the second entry) and 10000
    // pixels per progress unit.
    void SinglePass(int border);
};
