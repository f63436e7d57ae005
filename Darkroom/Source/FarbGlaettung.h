// Hue smoothing of demosaiced RGB planes: red and blue become chromaticities
// r K / (r + g + b) and b K / (r + g + b) (K = 32767); peaks of the
// chromaticities along the two diagonals are smoothed at the checkerboard
// sites (row + column even) guided by green, the gaps between them are
// interpolated again from their neighbours, and red and blue are rebuilt on
// green; green passes through.
//
// 000 converts, interpolates and rebuilds only; 001 adds the peak smoothing
// (block 2000 int 4: iterations, 0 ... 10; int 6: peak threshold T, at least
// 0); 002 interpolates in integers. The planes: red, green and blue input,
// then red chromaticity and output, marks and green output, blue
// chromaticity and output, all of one size and apart. Glaettung returns 0,
// -1 with nothing written for planes that do not fit, or the monitor's
// abort code.
#pragma once

#include "BayerMatrix.h"
#include "MemberAlgorithm.h"

class DARKROOM_EXPORT FarbGlaettung000 : public MemberAlgorithm
{
public:
    static constexpr int kScale = 0x7fff;

    FarbGlaettung000();

    virtual int Glaettung(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* redOut, CI2Matrix* marks,
                          CI2Matrix* blueOut);
    // Progress units of a run: 4 (2 per iteration more with smoothing).
    virtual int GetMaxSendCount(CBereich_Offset*, CI2Matrix*);
    // Adds "label : R C 0 0 " to the timing table.
    void UpdateZeitTabelle(const char* label);

    // A peak of *p over its neighbours offset apart: a - max or min - a, or 0.
    static int PikDetektion(const unsigned short* p, int offset);
    // The chromaticity interpolated between its neighbours offset apart,
    // weighted by the other's green difference to the site.
    static int FarbtonGlaettung(const unsigned short* hue, const unsigned short* green, int offset);

protected:
    FarbGlaettung000(std::initializer_list<IntSlot> ints);
    // The run of the class between the chromaticities and the copy of green.
    virtual void Smoothing();
    // Integer gap interpolation (002) instead of single precision.
    virtual bool IntegerInterpolation() const;
    void Step(const char* label);
    void Chromaticities();
    void Interpolation(bool integer);
    void Colours();

    CI2Matrix* planes_[6];
    int rows_;
    int columns_;
    int entry_;
};

class DARKROOM_EXPORT FarbGlaettung001 : public FarbGlaettung000
{
public:
    FarbGlaettung001();

    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;

protected:
    void Smoothing() override;
    int Iterations() const;
    int Threshold() const;
    void Marking(int threshold);
    void Iteration();
};

class DARKROOM_EXPORT FarbGlaettung002 : public FarbGlaettung001
{
protected:
    bool IntegerInterpolation() const override;
};
