// A chain of noise-filter steps read from a process-parameter record, run
// through the noise facade on raw 16-bit buffers; the output of one step is
// the input of the next (the inputs are overwritten with the intermediate
// results).
//
// The record's int vector holds two parameter sets of block 6001 (ints 0 ...
// 49 and 50 ... 99), the number of steps n (int 100) and n selectors (ints
// 101 ...); its double vector the sets' doubles (0 ... 19, 20 ... 39). A
// selector s picks set s / 10 and the filter of step s % 10: 6003 SUSAN,
// 6006 diffusion, 6005 local mean, 6009 separable local mean, 6018 and 6017
// curvature, 6005 for the rest.
//
// ProzessFilter returns 0; the first non-zero result of a step, which ends
// the chain; -1 for a missing record, buffer or facade or a size below 1;
// -2 when the int vector does not hold int 100 and the n selectors; -3 when
// a selector lies outside 0 ... 19 (nothing runs then). With n < 1 the
// outputs receive copies of the inputs.
#pragma once

#include "DarkroomExport.h"

class CCAP_NoiseFilter;
class ProzessPrm;

class DARKROOM_EXPORT NoiseReduction
{
public:
    explicit NoiseReduction(CCAP_NoiseFilter* facade);
    virtual ~NoiseReduction();
    NoiseReduction(const NoiseReduction&) = delete;
    NoiseReduction& operator=(const NoiseReduction&) = delete;

    virtual int ProzessFilter(ProzessPrm* record, int width, int height, unsigned short* red, unsigned short* green,
                              unsigned short* blue, unsigned short* redOut, unsigned short* greenOut,
                              unsigned short* blueOut, double* unused);
    virtual int ProzessFilter(ProzessPrm* record, int width, int height, unsigned short* in, unsigned short* out,
                              double* unused);
    // Loads set 0 or 1 of the vectors into the facade: -1 for fewer than 120
    // ints, -2 for fewer than 40 doubles, -3 for another set, each without
    // change; else 0.
    virtual int UpdateCCAPParameterFromVektoren(int set, int intCount, int doubleCount, int* ints, double* doubles);

private:
    template <typename Step>
    int Chain(ProzessPrm* record, int planes, unsigned short* const in[3], unsigned short* const out[3], Step&& step);

    int algorithms_[10];
    CCAP_NoiseFilter* facade_;
};
