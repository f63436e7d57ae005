// Fast demosaic with re-estimated greens: bilinear greens at red and blue
// sites, then the greens at green sites re-estimated along the smoother
// direction, then red and blue from colour differences. Each visit writes
// red and blue for the cell up and to the left of the visited one.
#pragma once

#include "BMFarbinterpolation017.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation041 : public BMFarbinterpolation017
{
public:
    // One pass with border 4, 10000 pixels per progress unit.
    BMFarbinterpolation041();

    void BayermaskenInterpolation() override;

protected:
    void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                          long long cells, const darkroom::DemosaicFrame& f) override;
    // The last cell row and column of the pass get no red and blue, so the
    // bottom and right rings of two are mirrored over; the border still
    // stays within GetMaxRand.
    FinalRings FinalMirroring() const override;
};
