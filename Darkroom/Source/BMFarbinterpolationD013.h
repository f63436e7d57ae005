// D-series variant 13: the missing colour at red and blue sites by a
// green-guided correlation along both diagonals, hue smoothing only where a
// hue peak stands higher than a threshold (a mask in work plane 1 keeps
// later iterations to the sites still active), hues at the greens in
// floating point, and only the first seven passes shrink the work area.
#pragma once

#include "BMFarbinterpolationD012.h"

class DARKROOM_EXPORT BMFarbinterpolationD013 : public BMFarbinterpolationD012
{
public:
    BMFarbinterpolationD013();

    // Int entry 6 (peak threshold, a negative value becomes 0), then the
    // base's entries.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // Smoothing walkers: hues, green, candidates and the mask in work plane 1.
    int InitPointerBereich6() override;
    int InitPointerBereich6_1() override;
    int FarbtonAufRotBerechnung() override;
    int FarbtonAufBlauBerechnung() override;
    int FarbtonAufRotBerechnungNeu() override;
    int FarbtonAufBlauBerechnungNeu() override;

    // Estimates of X at the centre from its two neighbours along sx, once
    // guided by Y and once by Z (strides sy).
    virtual int FarbKorrelation4_0(unsigned short* x, unsigned short* y, unsigned short* z, int sx, int sy);
    // Estimates of X and of Y at the centre, both guided by Z.
    virtual int FarbKorrelation4_1(unsigned short* x, unsigned short* y, unsigned short* z, int s);
    // Smoothing candidate of a hue sample; clears its mask word when it has
    // no peak above the threshold.
    virtual int FarbtonGlaettungM(unsigned short* h, unsigned short* g, unsigned short* mask);
    // Applies a candidate and re-activates the diagonal neighbours.
    virtual int FarbtonGlaettung1M(unsigned short* c, unsigned short* h, unsigned short* mask);
    // Red and blue hues at a green site, in single precision.
    virtual int FarbtonInterpolationFloat(unsigned short* red, unsigned short* blue, unsigned short* green);
    // The same in integers, and with each weighted sum divided through the
    // reciprocal table; for variants, no pass here calls them.
    virtual int FarbtonInterpolationInt(unsigned short* red, unsigned short* blue, unsigned short* green);
    using BMFarbinterpolationD008::FarbtonInterpolation;
    virtual int FarbtonInterpolation(unsigned short* red, unsigned short* blue, unsigned short* green);

protected:
    void RunHueSmoothing() override;
    void HuesAtGreenSites() override;
    // Guided estimate of the target at the centre; sets value and error k.
    void GuidedEstimate(int k, long long g0, long long gm, long long gp, long long tm, long long tp);
    // The two diagonal estimates of each value, combined by their errors:
    // run (anti-diagonal strides, then main-diagonal strides) and combine.
    template <typename Correlate>
    void AlongBothDiagonals(Correlate&& correlate, int& first, int& second);
    // A hue at a green site in integers: directional estimates weighted by
    // green, mixed by the hue activities; weighted(w1, x1, w2, x2) divides
    // w1 x1 + w2 x2 by the positive w1 + w2.
    template <typename Weighted>
    void IntegerHueAtGreen(unsigned short* h, const unsigned short* g, Weighted&& weighted) const;

    int SmoothingCounters[2] = {};
    int PeakThreshold = 100;
    int CorrelationValue[2] = {};
    int CorrelationError[2] = {};
};
