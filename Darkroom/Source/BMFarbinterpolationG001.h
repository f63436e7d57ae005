// G-series demosaics G001 and G002: whole-plane stages. Green from the
// checkerboard primitive, colour minus green along the colour rows of red and
// of blue (means between the samples), the rows between filled by means of
// the rows above and below, and red and blue rebuilt as green plus their
// difference, kept within the grey range. G002 sharpens the interpolated
// green (Gauss sharpening) before the differences.
#pragma once

#include "BMFarbinterpolationG000.h"

class DARKROOM_EXPORT BMFarbinterpolationG001 : public BMFarbinterpolationG000
{
public:
    // Planes missing, of another size than the mosaic or sharing pixels, a
    // mosaic with fewer than 2 columns, or a red offset outside 0 ... 3;
    // nothing is written.
    static constexpr long kRefused = -1;

    // 0 or kRefused; a monitor's abort code is thrown on.
    long Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    // 4 (one per stage).
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image) override;
    // 4.
    int GetMaxRand() override;

    // The checkerboard primitive of the mosaic into the green plane, the
    // board on the greens for parity 1 when red or blue is at the top left.
    virtual int InterpolateGruen(int parity, CI2Matrix* raw, CI2Matrix* green);
    // Signed 16-bit sample minus green along the colour rows of the phase
    // (the Bayer position of the colour), the means of two neighbours
    // between the samples, the row ends from their nearest sample.
    virtual int FarbdifferenzInFarbzeile(int phase, CI2Matrix* raw, CI2Matrix* green, CI2Matrix* differences);
    // The rows between the colour rows of the phase from the means of the
    // rows above and below; an outer row copies its neighbour.
    virtual int FarbdifferenzInGruenzeile(int phase, CI2Matrix* differences);
    // The differences become green plus difference, within min ... max grey.
    virtual int FarbRekonstruktion(CI2Matrix* green, CI2Matrix* differences);

protected:
    // The stages from the differences on, each reporting a unit.
    void DifferencesAndReconstruction(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                      CI2Matrix* blue);
    // One progress unit to the monitor, then the timing entry.
    void EndStage(const char* label);
    // The checks and the start of a run; false when refused.
    bool Begin(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
};

class DARKROOM_EXPORT BMFarbinterpolationG002 : public BMFarbinterpolationG001
{
public:
    long Interpolate(int redOffset, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    // 5.
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image) override;
    // G001's border plus 2.
    int GetMaxRand() override;
    // Gauss sharpening of the interpolated green into the green plane,
    // limited by the max grey.
    virtual int SchaerfungGruen(CI2Matrix* interpolated, CI2Matrix* green);
};
