// Demosaic 2037: after the three green passes (with 033's directional
// estimates) every measured red and blue becomes a reduced tone, its share of
// colour plus green on the tone scale; the tones are carried to the green
// sites, smoothed along the directions of least variation, turned at every
// green site into colour shares that sum to the tone scale, carried to the
// red and blue sites, and R, G and B are rebuilt everywhere from a colour
// sum derived from the green. Nine passes of border 4, each counting
// progress; the timing entries carry the output area, the pixel remainder
// and the units done. Base of 037 and 040.
#pragma once

#include "BMFarbinterpolation035.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation036 : public BMFarbinterpolation035
{
public:
    BMFarbinterpolation036();

    // 0, the set-up's code, or the thrown kAbort after ParameterExit.
    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;

    // Reduced tones at the red and blue site.
    void FarbtonBerechnung1();
    // The tones carried to the two green sites.
    void FarbtonBerechnung2();
    // Colour shares at the two green sites.
    void FarbtonBerechnung3();
    // The averaged tone from the four directions of FarbtonRichtungsMittelung2.
    int FarbtonRichtungsMittelung1();
    // Mean and variation of v along two columns, two rows and both diagonals.
    void FarbtonRichtungsMittelung2(const unsigned short* v);
    // The averaged value from the two directions of FarbtonRichtungsMittelung4.
    int FarbtonRichtungsMittelung3();
    // Mean and variation of v along the row and the column.
    void FarbtonRichtungsMittelung4(const unsigned short* v);
    // Mean of three samples along step s and their variation (at least 1).
    void FarbtonRichtungswerte1(const unsigned short* v, long long s, int direction);
    // Mean of the two neighbours along step s and their variation (at least 1).
    void FarbtonRichtungswerte2(const unsigned short* v, long long s, int direction);
    void RotPixelFarben();
    void HellgruenPixelFarben();
    void DunkelgruenPixelFarben();
    void BlauPixelFarben();
    // Colour sum of a site with reference green a and green share share.
    void FarbSummenberechnung2(int a, int share);
    // A share scaled by the colour sum, clamped.
    int Farbwertberechnung1(int share) const;
    // The remaining share T - y - z scaled by the colour sum, clamped.
    int Farbwertberechnung2(int y, int z) const;

    int ToneScale;
    int DirectionMeans[4];
    int DirectionVariations[4];
    long long ColourSum;

protected:
    bool CountsProgress() const override { return true; }
    void TimingEntry(const char* step) override;
};
