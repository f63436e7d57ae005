// Demosaic 2032: green at red and blue sites from the horizontal and the
// vertical ratio fit, each weighted by the other's fit error; the sites whose
// green bends more than the curvature threshold are marked, and only those
// take part in the green peak iterations. Red and blue as in 026, with the
// curvature-gated colour recursion. The marks live in the vertical-curvature
// plane until the red-blue iterations reuse it.
#pragma once

#include "BMFarbinterpolation030.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation031 : public BMFarbinterpolation030
{
public:
    // Seven passes of border 2.
    BMFarbinterpolation031();

    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    void GruenAufBlauInterpolation() override;
    void GruenAufRotInterpolation() override;
    // The ratio fit in double precision; also stores its fit error.
    int KruemmungsInterpolation(unsigned short* v, int a) override;
    float FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM) override;
    // The measured greens into the green plane, unclamped.
    virtual void BayermaskenFarbuebernahme0();
    // The smaller of the green's horizontal and vertical curvature at the
    // red and the blue site, as their marks.
    virtual void GruenPikMarkierungAufRotUndBlau();

protected:
    // Marked sites only.
    bool GreenSiteNeedsCorrection(int target, int source, long long at) const override;
    // Green at the site x of the mosaic, written to g.
    void WeightedGreen(unsigned short* x, unsigned short* g);
};
