// D-series variant 12 and the base of every later one: the first green
// estimate is collected in the red plane, then a single pass re-estimates
// green at the green sites by a curvature fit whose two directions are
// weighted by their own fit errors (two passes fewer than variant 1).
#pragma once

#include "BMFarbinterpolationD008.h"

class DARKROOM_EXPORT BMFarbinterpolationD012 : public BMFarbinterpolationD008
{
public:
    int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // The red plane, holding the first green estimate, becomes the mosaic.
    int ChangeTopologieBMtoGruen() override;
    // Pass 3 writes green into the red plane.
    int InitPointerBereich3() override;

    // Walker of the green refinement: rows of the frame's mosaic, green
    // walker on the green plane.
    virtual int InitPointerBereich1_1();
    virtual int GruenAufBlauInterpolation1();
    virtual int GruenAufRotInterpolation1();
    // Curvature fit that keeps |centre - estimate| + |E - W| as its error.
    virtual int KruemmungsInterpolation1(unsigned short* v, int stride);
    virtual int KruemmungsInterpolation1W(unsigned short* v);
    virtual int KruemmungsInterpolation1S(unsigned short* v);

protected:
    int PassesOfCall() override;
    // From the first green estimate (pass 3, in the red plane) to the final
    // green plane, on the green topology; the cells are red-aligned after.
    virtual void RunGreenRefinement();
    // One refinement pass: copy the first estimate at the red and blue
    // sites, re-estimate the green sites.
    void RunRefinementPass(int (BMFarbinterpolationD001::*walker)());
    // A refinement pass's work for a row of cells from the walkers on: the
    // first estimate's greens copied, the red and blue sites re-estimated
    // (GruenAufBlauInterpolation1 and GruenAufRotInterpolation1 per cell).
    virtual void RefinedGreensOfRow(long long cells);
    // Green at a site from its two error-weighted directional fits.
    int ErrorWeightedGreen(unsigned short* v);

    int LastCurvatureError = 0;
};
