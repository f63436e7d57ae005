// Piezo position calibration: from the measured pixel positions of the shots
// of a micro-scan and the piezo values that produced them, new piezo values
// that should move every shot to its wanted pixel position, limited to the
// actuator's range.
//
// Record k belongs to shot k, row k / ShotsX. Measured records hold the
// nominal piezo values and the measured positions; target records hold the
// wanted positions and receive the new piezo values.
#pragma once

#include "DarkroomExport.h"
#include "PiezoScanParameter.h"

// Two neighbours per shot: the shot's pixel error expressed in the measured
// pixel steps to two neighbours, applied as the same mix of their piezo
// steps.
class DARKROOM_EXPORT PixelPosKalibrierung000
{
public:
    PixelPosKalibrierung000(double piezoMinX, double piezoMaxX, double piezoMinY, double piezoMaxY);
    virtual ~PixelPosKalibrierung000();

    // Stores the arrays and computes the targets' piezo values. 0; 1 when
    // the variant declines (targets untouched); -1 for a grid the variant
    // cannot work on.
    virtual int PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target);
    virtual int UpdatePiezoPos(int k, int a, int b);
    // Rounds every target piezo value to a whole number inside the limits.
    // A value that is not a number keeps the nominal value; infinite values
    // go to the limits; both are counted in NonFiniteCount. Returns 0.
    virtual int GrenzPruefung();

    int ShotsX;
    int ShotsY;
    PiezoPxlPos* Measured;
    PiezoPxlPos* Target;
    double PiezoMinX;
    double PiezoMaxX;
    double PiezoMinY;
    double PiezoMaxY;
    int GainPercent;
    // Target values the last limit check found not finite.
    int NonFiniteCount;

protected:
    // The arrays and a grid of at least minX x minY shots.
    bool Accept(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target, int minX, int minY);
    // The rows of the wanted positions run along y.
    bool RowsRunAlongY() const;
    // The start of the per-row variants: the arrays and at least two shots
    // per row (-1), rows along y when declined (1), then shot 0 keeps its
    // nominal piezo values (0).
    int BeginRowUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target, bool declineRowsAlongY);
};

// Scale per row: each shot's pixel error converted with its row's (along the
// rows) and the row step's (across) piezo-per-pixel ratio.
class DARKROOM_EXPORT PixelPosKalibrierung001 : public PixelPosKalibrierung000
{
public:
    using PixelPosKalibrierung000::PixelPosKalibrierung000;
    int PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target) override;
};

// Error along the row, chained from the row start; declines rows along y.
class DARKROOM_EXPORT PixelPosKalibrierung002 : public PixelPosKalibrierung000
{
public:
    using PixelPosKalibrierung000::PixelPosKalibrierung000;
    int PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target) override;
};

// A symmetric 2 x 2 model of piezo step to pixel step per row; declines rows
// along y.
class DARKROOM_EXPORT PixelPosKalibrierung003 : public PixelPosKalibrierung000
{
public:
    using PixelPosKalibrierung000::PixelPosKalibrierung000;
    int PiezoPosUpdate(int shotsX, int shotsY, PiezoPxlPos* measured, PiezoPxlPos* target) override;
};
