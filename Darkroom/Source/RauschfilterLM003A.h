// Further variants of the separable locally adaptive noise filter
// (RauschfilterLM003):
// 003A repeats filter B of the colour differences N times (block int 19),
//      each time on the result of the time before;
// 003B divides the structure measure by the square root of the local
//      brightness (of the colour difference's distance from its zero point
//      for filter B) through the shared inverse-root table of knee a, scale
//      b and shift c (block ints 35 ... 37), so the thresholds act on the
//      difference relative to the photon noise;
// 003C rescales the three thresholds by the channel factors of the general
//      block (doubles 0 ... 2): threshold * largest factor / own factor;
// 013  takes the structure measure from the distance-2 horizontal difference
//      of the first row low-pass and averages the input itself.
#pragma once

#include "RauschfilterLM001.h"

class WurzelLuts000;

class DARKROOM_EXPORT RauschfilterLM003A : public RauschfilterLM003
{
public:
    static constexpr int kIterationsIndex = 19;

    RauschfilterLM003A();

    // 40 N + 25 for three planes (29 when N < 1), 21 for one plane.
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    int GetMaxSendCount0(CBereich_Offset*, CI2Matrix*) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

protected:
    int ColourIterations() const override;

    int iterations_;
};

class DARKROOM_EXPORT RauschfilterLM003B : public RauschfilterLM003A
{
public:
    static constexpr int kKneeIndex = 35;
    static constexpr int kScaleIndex = 36;
    static constexpr int kShiftIndex = 37;

    RauschfilterLM003B();

    // Reads ints 35 ... 37 after those of RauschfilterLM003A and brings the
    // tables up to date; GetParameter writes ints 4 ... 18 and 35 ... 37.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // Sets M and brings the tables up to date for it.
    int SetParameterHKIA(int* ints, double* doubles) override;

    // twice := (|once - twice| * L[min(twice, M)]) >> c. Returns 0.
    virtual int WichtungsBerechnung(CI2Matrix* once, CI2Matrix* twice);
    // twice := (|once - twice| * L[min(|twice - M|, M)]) >> c. Returns 0.
    virtual int WichtungsBerechnung2(CI2Matrix* once, CI2Matrix* twice);
    // Attaches the shared tables and brings them up to date. Returns 0.
    virtual int SetLutWurzel(WurzelLuts000* luts);
    // Rebuilds the tables when a, b, c or M differ from theirs. Returns 0, or
    // 1 without tables.
    virtual int UpdateLutWurzel();

protected:
    Measure MeasureOf(bool colour) const override;
    void StructureMeasure(CI2Matrix* once, CI2Matrix* twice, Measure measure) override;

    int knee_;
    int scale_;
    int shift_;
    WurzelLuts000* luts_;
};

class DARKROOM_EXPORT RauschfilterLM003C : public RauschfilterLM003B
{
public:
    RauschfilterLM003C();

    // M, the red, green and blue factors, then the thresholds rescaled.
    // Returns 0 (-1 without ints or doubles).
    int SetParameterHKIA(int* ints, double* doubles) override;
    int GetParameterHKIA(int* ints, double* doubles) override;

protected:
    double factors_[3];
};

class DARKROOM_EXPORT RauschfilterLM013 : public RauschfilterLM003
{
public:
    int FilterA3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5, CI2Matrix* p6,
                  int threshold, int type1, int radius1, int type2, int radius2) override;
    int FilterB3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5, CI2Matrix* p6,
                  int greenThreshold, int combinedThreshold, int type3, int radius3, int type4, int radius4) override;

private:
    void HorizontalPass(CI2Matrix* const p[6], Thresholds t, int type1, int radius1, int radius2);
};
