// Two more filters of the locally adaptive kind (RauschfilterLM000), which no
// interface id selects:
// RauschfilterLM100 blends each pixel with its once low-passed value rather
// than the twice low-passed one (the structure measure is the same), with
// max grey fixed at 16383;
// RauschFilterA000 offers filter A and B alone, with Gauss radius-1
// low-passes and thresholds of 128, and records nothing; its weighting B
// lets the larger of F / Tg and E / Tc in integer division decide which
// blend applies.
#pragma once

#include "RauschfilterLM000.h"

class DARKROOM_EXPORT RauschfilterLM100 : public RauschfilterLM000
{
public:
    int FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold, int type1, int radius1, int type2,
                int radius2) override;
    int FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int greenThreshold, int combinedThreshold,
                int type3, int radius3, int type4, int radius4) override;
    // Max grey is not a parameter of this filter: refused (-1), nothing
    // changes.
    int SetParameterHKIA(int* ints, double* doubles) override;
    int GetParameterHKIA(int* ints, double* doubles) override;

private:
    void OnceLowPassed(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, bool colour, int type1, int radius1,
                       int type2, int radius2);
};

class DARKROOM_EXPORT RauschFilterA000
{
public:
    RauschFilterA000();
    virtual ~RauschFilterA000();
    RauschFilterA000(const RauschFilterA000&) = delete;
    RauschFilterA000& operator=(const RauschFilterA000&) = delete;

    // Filter A; work becomes the green weight plane. Returns 0 (-1 with
    // nothing written for planes that are missing or differ in size).
    int FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work);
    // Filter B with the green weight plane of the last filter A. Returns 0
    // (-1 with nothing written before any filter A, or for planes that do
    // not fit).
    int FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work);
    // Low-pass of the radius: type 1 Gauss, other types box; throws 7 or 8
    // when it refuses. Returns 0.
    int TPFilter(int type, int radius, CI2Matrix* in, CI2Matrix* out);
    int WichtungsFilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold);
    // Returns 0; 1 (out) or 2 (a structure plane) with nothing written for a
    // size mismatch.
    int WichtungsFilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* greenStructure, int greenThreshold,
                         CI2Matrix* ownStructure, int combinedThreshold);

private:
    // The two low-passes into work and out and the structure measure into
    // work; false when the planes do not fit.
    bool Structure(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work);

    int type1_;
    int radius1_;
    int type2_;
    int radius2_;
    int unused_[4];
    int thresholdA_;
    int thresholdB_;
    CI2Matrix* greenWeight_;
};
