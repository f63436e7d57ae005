// Demosaic 2035: 033's greens and peak iterations, with a red-blue
// initialisation that turns every measured red and blue into a colour
// quotient (colour / green - 1) kept in four single-precision line buffers
// rolling down the image two rows at a time; a missing red or blue is the
// green at the site times one plus the mean quotient of two neighbours. The
// colour recursion's gate opens when either second difference bends, and the
// border is left as the passes wrote it. Base of 035.
#pragma once

#include "BMFarbinterpolation033.h"
#include "DarkroomExport.h"

#include <memory>

class DARKROOM_EXPORT BMFarbinterpolation034 : public BMFarbinterpolation033
{
public:
    BMFarbinterpolation034();
    ~BMFarbinterpolation034() override;

    // 014's set-up, then the four line buffers (2 when one cannot be
    // allocated).
    int ParameterInitUndCheck() override;
    // Frees the line buffers, then 014's planes.
    int ParameterExit() override;
    void RotAufHellgruenInterpolation() override;
    void RotAufDunkelgruenInterpolation() override;
    void RotAufBlauInterpolation() override;
    void BlauAufHellgruenInterpolation() override;
    void BlauAufDunkelgruenInterpolation() override;
    void BlauAufRotInterpolation() override;
    float FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM) override;
    // ((qa + qb) / 2 + 1) x g[0], truncated and clamped.
    virtual int FarbKorrelation4(unsigned short* g, float qa, float qb);
    // What a line buffer keeps of the colour c[0] against the green g[0]:
    // (c - g) / g, with 1 for a green of 0.
    virtual float FarbQuotient1(unsigned short* c, unsigned short* g);

    std::unique_ptr<float[]> LineBuffer[4];
    // Blue of the row pair above the cells (row -1) and of the current one
    // (row +1); red of the current row (0) and of the next pair (+2). Entry
    // k holds column 2k - 1 (blue) or 2k (red) from the pass's first cell.
    float* BlueUpper;
    float* BlueLower;
    float* RedUpper;
    float* RedLower;
    // At the entries of column x + 1 (blue) and x + 2 (red) of the cell at
    // column x.
    float* BlueUpperWalker;
    float* BlueLowerWalker;
    float* RedUpperWalker;
    float* RedLowerWalker;

protected:
    void RedBlueInitialisation() override;
    bool CompletesBorder() const override { return false; }
    // The missing colour at g from the two stored values of its neighbours;
    // step picks the two greens beside the site.
    virtual int FromNeighbours(unsigned short* g, long long step, float first, float second);
};
