// Demosaic 2034: 026's passes with a flat-area shortcut in the directional
// green estimates (the four-neighbour mean where the horizontal and the
// vertical green sums agree within the change threshold) and the
// curvature-gated colour recursion of 030. Base of 034.
#pragma once

#include "BMFarbinterpolation030.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation033 : public BMFarbinterpolation030
{
public:
    void GruenAufBlauInterpolation() override;
    void GruenAufRotInterpolation() override;
    float FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM) override;

protected:
    // The two direction estimates at the site x, written at plane offset at.
    void DirectionEstimates(unsigned short* x, long long at);
};
