// Full-resolution one-pass development chains. Each walks the mosaic once,
// demosaics every developed pixel from its neighbours and writes it through
// the fixed-point matrix, the max-grey clamp, the LUT and the shift to 8
// bits. The mosaic needs an even number of columns.
//
// B003: bilinear, each channel capped at its white point, folded matrix.
// B004: as B003 with green at green sites smoothed by its diagonals.
// B005 ... B009 take the matrix as set and apply integer white-balance gains
// themselves; they suppress colour noise by a local green-noise estimate:
// B005 to B007 pull red and blue toward green by it, B008 and B009 shrink the
// colour differences to an interpolated green toward 0 by it.
// B005: noise from the residual of the smoothed green.
// B006: noise from a green high-pass.
// B007: noise from diagonal Laplacians of the greens; channels capped at max
//       grey.
// B008: as B007 on colour differences to the 4-neighbour green.
// B009: as B008 with a sharper 12-tap green at colour sites and a 13-tap
//       green at green sites.
// The pixels outside the developed band are 0: rows 0 and R - 1 and the
// first and last columns for B003 ... B005, rows 0 to 2 and R - 3 and more
// columns for B006 ... B009, which leave the last two rows unwritten.
#pragma once

#include "BMBildEntwicklungB002.h"

class DARKROOM_EXPORT BMBildEntwicklungB003 : public BMBildEntwicklungB002
{
public:
    // 0, or kRefused with nothing written (also for an odd column count).
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;

protected:
    enum class Member { Bilinear, SmoothedBilinear, SmoothedResidual, HighPass, Laplacian, Differences, SharpDifferences };
    // The sweep of one member, ending the table with the label.
    int Develop(CI2Matrix* mosaic, C3I1Matrix* output, Member member, const char* label);
};

class DARKROOM_EXPORT BMBildEntwicklungB004 : public BMBildEntwicklungB003
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungB005 : public BMBildEntwicklungB004
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungB006 : public BMBildEntwicklungB004
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungB007 : public BMBildEntwicklungB004
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungB008 : public BMBildEntwicklungB004
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};

class DARKROOM_EXPORT BMBildEntwicklungB009 : public BMBildEntwicklungB004
{
public:
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
};
