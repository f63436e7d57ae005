// The box means of the fast smoothing (SchnelleKastenMittelung and its
// Bayer form) and of the even box filter as one streaming pass each, per instruction-set level
// (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct BoxKernels
{
    // Box mean of (2r + 1) x (2r + 1) of a rows x columns plane: each row's
    // running-sum mean (its first and last r samples copied) into a ring of
    // 2r + 2 rows, and down the columns the running-sum mean of those rows
    // (the first and last r rows copied). in and out may be the same plane:
    // an input row is read before its output row is written. Needs 2r + 1 at
    // most kLargestExactWindow, at least 2r + 1 rows and columns, a ring of
    // (2r + 2) x columns samples and two buffers of `columns` ints.
    void (*boxMean)(const unsigned short* in, unsigned short* out, int rows, int columns, int r,
                    unsigned short* ring, int* rowSums, int* columnSums);
    // The Bayer box mean (SchnelleKastenMittelungBM): each colour sequence of
    // a row and of a column filtered over 2r + 1 of its samples, mirrored
    // about its first and last sample. in and out may be the same plane.
    // Needs 2r + 1 at most kLargestExactWindow, at least 2r + 1 samples in
    // every sequence, a ring of (4r + 4) x columns samples, `columns` ints of
    // row sums, 2 x columns ints of column sums and 2 (columns + 1) samples.
    void (*bayerBoxMean)(const unsigned short* in, unsigned short* out, int rows, int columns, int r,
                         unsigned short* ring, int* rowSums, int* columnSums, unsigned short* samples);
    // The even box mean of AKastenFilter000: the sum over 2c x 2c pixels from
    // c - 1 before to c after the pixel in both directions, mirrored with the
    // edge pixel repeated, divided once by 4c^2. in and out may be the same
    // plane. Needs 4c^2 at most kLargestExactWindow, 2c + 2 rows and columns
    // or more, a ring of (2c + 2) x columns ints and `columns` ints.
    void (*evenBoxMean)(const unsigned short* in, unsigned short* out, int rows, int columns, int c, int* ring,
                        int* columnSums);
};

namespace cpu_baseline {
extern const BoxKernels boxKernels;
}
namespace cpu_v3 {
extern const BoxKernels boxKernels;
}

inline const BoxKernels& Box()
{
    return *KernelForCpu(&cpu_baseline::boxKernels, &cpu_v3::boxKernels);
}
