// Fast demosaic 042: every colour re-interpolated, the measured samples
// included. Bilinear estimates of all missing values come first, then the
// greens at the green sites are re-estimated along the smoother direction
// and red and blue follow from the colour differences of the bilinear
// estimates. Each visit completes the cell up and to the left.
#pragma once

#include "BMFarbinterpolation041.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation042 : public BMFarbinterpolation041
{
public:
    void BayermaskenInterpolation() override;

protected:
    void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                          long long cells, const darkroom::DemosaicFrame& f) override;
};
