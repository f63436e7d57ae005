// D-series variant 32, the demosaic of every development: variant 31 with
// the divisions by weight sums done in integers.
#pragma once

#include "BMFarbinterpolationD031.h"

class DARKROOM_EXPORT BMFarbinterpolationD032 : public BMFarbinterpolationD031
{
public:
    int FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b) override;
    // The same quotients along a row of sites by the vector kernel.
    int FarbDifferenzInterpolationZeile(unsigned short* d, unsigned short* g, int a, int b, long long cells) override;

protected:
    // The same curvature fits as the base's, a row at a time by the vector
    // kernel.
    void DirectionalGreensOfRow(long long cells) override;
    // The same hues as the base's, a row at a time by the vector kernel
    // (the base's cell by cell where the limits leave the kernel's range).
    void HuesOfRow(long long cells) override;
    // The same refined greens as the base's, a row at a time by the vector
    // kernel (the base's cell by cell where source and destination share
    // pixels).
    void RefinedGreensOfRow(long long cells) override;
    // Pass 3, the first two difference passes and the last the same way
    // (the base's cell by cell where the planes share pixels or the limits
    // leave the kernels' range).
    void GreenWeightsOfRow(long long cells) override;
    void DifferenceAdaptationOfRow(long long cells) override;
    void CurvatureReductionOfRow(long long cells) override;
    void ColourSumsOfRow(long long cells) override;

private:
    // The greens of the mosaic beside a row of red sites copied into the
    // green walker's plane.
    void CopyMosaicGreens(long long cells);
};
