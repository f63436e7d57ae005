// Steps of the development demosaic along a row of sites two samples apart,
// per instruction-set level (CpuDispatch.h).
#pragma once

#include "CpuDispatch.h"

struct DemosaicRowKernels
{
    // The biased difference (bias 16383) at `count` sites two samples apart
    // from d[0] on, each from its neighbours at +-a and +-b, every neighbour
    // weighted by the green distance of the opposite one and each direction
    // by the green activity of the other; g holds green at the same
    // positions. Quotients truncate toward zero, exactly as integer
    // division does. The neighbours must not be sites of the same call.
    void (*interpolateSites)(unsigned short* d, const unsigned short* g, long long a, long long b,
                             long long count);
    // The green estimate at `count` sites two samples apart from v[0] on:
    // the least-squares curvature fit of the samples at 0, +-stride and
    // +-2 stride (each raised by 128) in single precision, truncated,
    // lowered by 128 and limited to lowest ... highest (highest at least
    // lowest), into out[0], out[2], ...
    void (*curvatureSites)(const unsigned short* v, long long stride, unsigned short* out, long long count,
                           int lowest, int highest);
    // The hue shares at `count` sites two samples apart from x[0] on, a
    // colour site of the mosaic x whose diagonal neighbours (x strides
    // xMinus, xPlus) hold the partner colour; y holds the two directional
    // greens of the site at y[0] and y[1] (y strides yMinus, yPlus along
    // the same diagonals). For each direction k the partner colour at the
    // site is estimated along both diagonals, guided by that direction's
    // greens and limited to lowest ... highest (0 <= lowest <= highest <=
    // 65535), the two estimates weighted by each other's error; then
    // colour and partner as shares (scale, 0 ... 32767) of colour + green +
    // partner go to colourHue[k] and partnerHue[k]. All of it in the
    // arithmetic of the site-by-site code, bit for bit. The four planes
    // must not overlap.
    void (*hueSites)(const unsigned short* x, long long xMinus, long long xPlus, const unsigned short* y,
                     long long yMinus, long long yPlus, unsigned short* colourHue, unsigned short* partnerHue,
                     long long count, int lowest, int highest, int scale);
    // The refined green at `count` sites two samples apart from v[0] on:
    // the curvature fits along 1 and along stride (as curvatureSites),
    // each with its error |v[0] - fit| + |v[d] - v[-d]| before the limit,
    // weighted by each other's error, into out[0], out[2], ... The two
    // planes must not overlap.
    void (*errorWeightedSites)(const unsigned short* v, long long stride, unsigned short* out, long long count,
                               int lowest, int highest);
    // Green at `count` sites two samples apart: the two directional greens
    // greens[0] and greens[1], each weighted by the other direction's hue
    // curvature (the curvature measures of hueA and hueB along 2 at the
    // site, along stride one sample right of it), into out[0], out[2], ...
    // out must not overlap the inputs.
    void (*weightedGreenSites)(const unsigned short* greens, const unsigned short* hueA, const unsigned short* hueB,
                               long long stride, unsigned short* out, long long count);
    // The biased difference (bias 16383) of the raw colour x (limited to
    // maxGrey, 0 ... 65535) and green g at `count` sites two samples apart,
    // cored toward 0 by the mismatch of green and raw beside it along 1 and
    // along the strides, into out[0], out[2], ... out must not overlap the
    // inputs.
    void (*differenceAdaptationSites)(const unsigned short* x, long long strideX, const unsigned short* g,
                                      long long strideG, unsigned short* out, long long count, int maxGrey);
    // The curvature-reduced biased difference at `count` sites two samples
    // apart from source[0] on, from the neighbours at +-2 and +-stride, into
    // target[0], target[2], ... No target sample may be read as a source
    // sample (target and source interleave in one plane).
    void (*curvatureReductionSites)(const unsigned short* source, unsigned short* target, long long stride,
                                    long long count);
    // d[i] + g[i] - 16383 limited to 0 ... maxGrey (at least 0), for
    // `count` samples in a row; the planes must not overlap.
    void (*addGreen)(unsigned short* d, const unsigned short* g, long long count, int maxGrey);
};

namespace cpu_baseline {
extern const DemosaicRowKernels demosaicRowKernels;
}
namespace cpu_v3 {
extern const DemosaicRowKernels demosaicRowKernels;
}

inline const DemosaicRowKernels& DemosaicRows()
{
    return *KernelForCpu(&cpu_baseline::demosaicRowKernels, &cpu_v3::demosaicRowKernels);
}
