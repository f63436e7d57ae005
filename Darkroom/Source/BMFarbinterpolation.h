// Older base of Bayer demosaic variants. Like BMFarbinterpolation000 it
// walks pointers over a work area that starts on a red pixel, one 2 x 2 cell
// at a time, and mirrors the border of the output planes; unlike it, the
// work area keeps given margins from the mosaic's edges, the output area
// keeps given margins from the planes' edges (or, with bit 0 of the
// region's flag, lies at the mosaic's own coordinates), and there are no
// passes and no progress. Variants add their own Interpolate.
#pragma once

#include "BayerCellWalk.h"
#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation : public BayerCellWalk
{
public:
    BMFarbinterpolation();
    virtual ~BMFarbinterpolation();
    BMFarbinterpolation(const BMFarbinterpolation&) = delete;
    BMFarbinterpolation& operator=(const BMFarbinterpolation&) = delete;

    // Work and output area of the stored region, mosaic and planes with the
    // margins (input rows, input columns, output rows, output columns). 0,
    // or -1 with nothing changed when something is missing, the planes
    // differ in size or share pixels, the red offset lies outside 0 ... 3,
    // a margin is negative, or no cell is left.
    virtual int ParameterInitUndCheck(int inputRowMargin, int inputColumnMargin, int outputRowMargin,
                                      int outputColumnMargin);
    virtual void InitPointerBereich();
    virtual void UpdatePointerUndWerteZeilenanfang();
    virtual void UpdatePointerBayerzelle();
    virtual void UpdatePointerZeilenende();
    // Shrinks the output area by the given rings and mirrors the three
    // output planes around it. Returns 1.
    virtual int RandSpiegelung(int top, int left, int bottom, int right);
    // 1, or -1 with nothing written when the output area does not lie in
    // the plane or is narrower than a border it would fill.
    virtual int RandSpiegelung(CI2Matrix* plane);

    // Arguments of the current run (not owned).
    CBereich_Offset* Region;
    CI2Matrix* Bayer;
    CI2Matrix* RedPlane;
    CI2Matrix* GreenPlane;
    CI2Matrix* BluePlane;

    // The pointer set, sizes and areas are those of BayerCellWalk.
    int InputRowMargin;
    int InputColumnMargin;
    int OutputRowMargin;
    int OutputColumnMargin;

    // Which mosaic area went to which plane area.
    CBereichsAbbildung Mapping;

    int MinGrey;
    int MaxGrey;
};
