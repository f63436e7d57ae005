// Common base of 031 and 033 (no algorithm id of its own): 026 with a
// curvature threshold, peak corrections that search several directions and
// stop early where the current value already agrees with an estimate, and
// the green ratio estimate in single precision.
#pragma once

#include "BMFarbinterpolation026.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation030 : public BMFarbinterpolation026
{
public:
    // 026's passes; curvature threshold 100.
    BMFarbinterpolation030();

    // Int 2 the peak threshold of 014 (unused), int 3 the curvature
    // threshold, double 0 the blending weight. Both return 1.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // The least-squares green-to-colour ratio in single precision, not
    // clamped.
    int KruemmungsInterpolation(unsigned short* v, int a) override;
    // Tries the horizontal, vertical, falling and rising direction; the
    // current value stays as soon as one estimate is within the change
    // threshold, else the blend with the closest estimate.
    int PikKorrektur(unsigned short* P, unsigned short* Q) override;
    // The same over the horizontal and the vertical direction.
    int PikKorrektur1(unsigned short* G, unsigned short* C) override;

    int CurvatureThreshold;
    // The last green ratio estimate and (031) its fit error.
    int LastCurvatureEstimate;
    int LastCurvatureError;

protected:
    // Sign of the peak the colour recursion may correct: 0 none, +1 the
    // colour and the reference bend the same way, -1 opposite ways. Strict:
    // both second differences must exceed the curvature threshold; relaxed:
    // one is enough, opposite signs only when both exceed it.
    int PeakSign(int c0, int cP, int cM, int g0, int gP, int gM, bool relaxed) const;
    // The 026 recursion behind the gate, on the negated colours for a
    // peak of opposite sign.
    float GatedRecursion(int c0, int cP, int cM, int g0, int gP, int gM, bool relaxed);
};
