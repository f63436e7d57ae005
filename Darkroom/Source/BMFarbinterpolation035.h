// Demosaic 2036: 034 with colour differences (colour - green) in the line
// buffers; a missing red or blue is the green at the site times the ratio of
// the two neighbours' colour sum to their green sum, and the colour
// recursion uses the same ratio of sums. Base of 036.
#pragma once

#include "BMFarbinterpolation034.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation035 : public BMFarbinterpolation034
{
public:
    // c - g.
    float FarbQuotient1(unsigned short* c, unsigned short* g) override;
    float FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM) override;
    // ((da + db) / (g[-step] + g[step]) + 1) x g[0], truncated and clamped;
    // a green sum of 0 counts as 1.
    virtual int FarbKorrelation5(unsigned short* g, int step, float da, float db);

protected:
    int FromNeighbours(unsigned short* g, long long step, float first, float second) override;
};
