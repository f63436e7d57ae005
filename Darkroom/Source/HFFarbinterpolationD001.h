// Highframe demosaic of twice the rows and four plane columns per pattern
// period: every cell of 2 source rows and P source columns is sampled at
// four columns (0, k, P / 2, P / 2 + k, with k = P / 4 made odd) and gives a
// plane block of 4 rows and 4 columns. Block rows 0 and 2 come from the two
// cell rows, rows 1 and 3 are the means of their neighbours.
//
// All three planes have the size of the green plane. The red and blue values
// of the last block row (and red at the blue sites of the row above it) are
// left for the owner's border of GetMaxRand pixels, as are the first block
// row's blue values, which lean on plane rows above the working area.
//
// Interpolate refuses with -1, writing nothing, what the other highframe
// demosaics refuse (see HFFarbinterpolation.h).
#pragma once

#include "HFFarbinterpolation.h"

#include <array>

class DARKROOM_EXPORT HFFarbinterpolationD001 : public HFFarbinterpolationA000
{
public:
    explicit HFFarbinterpolationD001(int period);

    // The working area and sampled columns of the call. Returns 1 (-1
    // before a call has given a region and planes).
    int ParameterInitUndCheck() override;
    int Interpolate(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // Copies the four green sites of the current cell into the green plane.
    virtual int BayermaskenFarbuebernahme_Gruen1();
    // Green at the red or blue site in the cell's source column
    // sourceColumn, written to block column blockColumn: an even column is
    // the red site of cell row 0 (block row 0), an odd one the blue site of
    // cell row 1 (block row 2). The mean of the vertical or horizontal pair
    // that differs less, of all four when they differ equally.
    virtual int GruenAufFarbeInterpolation(int sourceColumn, int blockColumn);
    // The middle block rows of all three planes, or of green alone.
    virtual int GruenMittenInterpolation();
    virtual int GrauMittenInterpolation();
    // Red and blue in the sampled block rows, guided by green.
    virtual int RotAufGruenInterpolation();
    virtual int BlauAufGruenInterpolation();
    virtual int RotAufBlauInterpolation();
    virtual int BlauAufRotInterpolation();

    // Source column of block column m, 0 to 3.
    int AbgetasteteSpalte(int m) const { return sampledColumns_[static_cast<std::size_t>(m)]; }

protected:
    CI2Matrix* SizePlane() const override { return green; }

    // A red or blue site of the current cell with its green neighbours and
    // the same-colour pixels two away.
    struct Site
    {
        int x, up, down, left, right, up2, down2, left2, right2;
    };
    Site SiteAt(int sourceColumn) const;
    // Writes a green estimate at the block row of the site's colour.
    void SetSiteGreen(int sourceColumn, int blockColumn, int v);
    int G(int y, int x) const { return At(green, y, x); }

private:
    std::array<int, 4> sampledColumns_;
};

// D001 with green at the red and blue sites by the adaptive weighting of the
// vertical and horizontal means.
class DARKROOM_EXPORT HFFarbinterpolationD002 : public HFFarbinterpolationD001
{
public:
    explicit HFFarbinterpolationD002(int period);

    int GruenAufFarbeInterpolation(int sourceColumn, int blockColumn) override;
};
