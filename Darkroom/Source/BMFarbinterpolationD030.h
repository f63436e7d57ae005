// D-series variant 30 and the base of the demosaic every development runs:
// variant 18's green, then red and blue as differences to the finished
// green (biased by 16383), cored, moved to their sites with a curvature
// reduction, interpolated edge-directed to every pixel, refined N times and
// added back to green.
#pragma once

#include "BMFarbinterpolationD018.h"

#include <initializer_list>

class DARKROOM_EXPORT BMFarbinterpolationD030 : public BMFarbinterpolationD018
{
public:
    static constexpr int kDifferenceBias = 16383;

    BMFarbinterpolationD030();

    int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // A max grey above the bias would wrap the biased differences: 7 before
    // anything is allocated or written; otherwise the base's check.
    int ParameterInitUndCheck() override;
    // Walkers of the difference passes: mosaic and the three planes.
    int InitPointerBereich4() override;
    int InitPointerBereich5() override;

    // The biased difference mosaic - green at a red or blue site, cored by
    // the mismatch of green and raw green beside it.
    virtual int FarbDifferenzAnpassung(unsigned short* x, unsigned short* g, int strideX, int strideG);
    // Difference plus green, limited to 0 ... max grey.
    virtual int FarbAddition(unsigned short* d, unsigned short* g);
    // The difference at d from its neighbours at +-a and +-b, guided by green.
    virtual int FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b);
    // The same at `cells` sites two samples apart from d on (the
    // neighbours are no sites of the row); this one site by site.
    virtual int FarbDifferenzInterpolationZeile(unsigned short* d, unsigned short* g, int a, int b, long long cells);
    // The curvature-reduced difference of the source's neighbourhood.
    virtual int FarbDifferenzKruemmungsreduktion(unsigned short* source, unsigned short* target, int a, int b);

protected:
    int PassesOfCall() override;
    // The neighbour greens of one direction, raised to at least 1.
    struct Direction
    {
        long long plus, minus, weightPlus, weightMinus, activity;
    };
    static Direction DirectionAt(const unsigned short* g, int offset);
    // The first difference pass for a row of cells from the walkers on
    // (FarbDifferenzAnpassung at the red and the blue site per cell).
    virtual void DifferenceAdaptationOfRow(long long cells);
    // The second (FarbDifferenzKruemmungsreduktion at both sites per cell).
    virtual void CurvatureReductionOfRow(long long cells);
    // The last (FarbAddition at the four samples of both planes per cell).
    virtual void ColourSumsOfRow(long long cells);

private:
    // A site of the difference passes: the plane walker, its position in
    // the cell and the two neighbour offsets.
    struct DifferenceSite
    {
        Walker plane;
        int at;
        int a;
        int b;
    };
    void RunDifferencePasses();
    // One difference-interpolation pass over the sites of every cell.
    void DifferencePass(const char* label, std::initializer_list<DifferenceSite> sites);
};
