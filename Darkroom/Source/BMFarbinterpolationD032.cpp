#include "BMFarbinterpolationD032.h"

#include "Kernels/DemosaicRowKernels.h"
#include "PlaneSets.h"

int BMFarbinterpolationD032::FarbDifferenzInterpolation(unsigned short* d, unsigned short* g, int a, int b)
{
    InterpolateDifference(d, g, a, b, [](long long numerator, long long weights) -> long long {
        // The same quotient in 32 bits where both operands fit, a far
        // shorter division than the 64-bit one.
        if (numerator >= -2147483647LL && numerator <= 2147483647LL && weights <= 2147483647LL)
            return static_cast<int>(numerator) / static_cast<int>(weights);
        return numerator / weights;
    });
    return 0;
}

int BMFarbinterpolationD032::FarbDifferenzInterpolationZeile(unsigned short* d, unsigned short* g, int a, int b,
                                                             long long cells)
{
    DemosaicRows().interpolateSites(d, g, a, b, cells);
    return 0;
}

void BMFarbinterpolationD032::DirectionalGreensOfRow(long long cells)
{
    const DemosaicRowKernels& kernels = DemosaicRows();
    const long long ms = MosaicColumns;
    const int s = OutColumns;
    // Clamp's limits: a max grey below the minimum output leaves the minimum.
    const int lowest = MinOutput;
    const int highest = MaxGrau > MinOutput ? MaxGrau : MinOutput;
    unsigned short* const w = W[kWork1];
    const unsigned short* const blueSite = M + ms + 1;
    kernels.curvatureSites(blueSite, 1, w + s + 1, cells, lowest, highest);
    kernels.curvatureSites(blueSite, ms, w + s + 2, cells, lowest, highest);
    kernels.curvatureSites(M, 1, w, cells, lowest, highest);
    kernels.curvatureSites(M, ms, w + 1, cells, lowest, highest);
}

void BMFarbinterpolationD032::HuesOfRow(long long cells)
{
    const int lowest = MinOutput;
    const int highest = MaxGrau > MinOutput ? MaxGrau : MinOutput;
    if (lowest < 0 || highest > 65535 || HueScale < 0 || HueScale > 32767) {
        BMFarbinterpolationD031::HuesOfRow(cells);
        return;
    }
    const DemosaicRowKernels& kernels = DemosaicRows();
    const long long ms = MosaicColumns;
    const int s = OutColumns;
    // Red site: blue is the partner; blue site: red is.
    kernels.hueSites(M, MosaicDiagonalMinus, MosaicDiagonalPlus, W[kWork1], OutDiagonalMinus, OutDiagonalPlus,
                     W[kWork2], W[kWork3], cells, lowest, highest, HueScale);
    kernels.hueSites(M + ms + 1, MosaicDiagonalMinus, MosaicDiagonalPlus, W[kWork1] + s + 1, OutDiagonalMinus,
                     OutDiagonalPlus, W[kWork3] + s + 1, W[kWork2] + s + 1, cells, lowest, highest, HueScale);
}

void BMFarbinterpolationD032::RefinedGreensOfRow(long long cells)
{
    const int lowest = MinOutput;
    const int highest = MaxGrau > MinOutput ? MaxGrau : MinOutput;
    if (lowest < 0 || highest > 65535 || !Mosaic || !WalkPlane[kGreen] ||
        darkroom::Overlaps(Mosaic, WalkPlane[kGreen])) {
        BMFarbinterpolationD031::RefinedGreensOfRow(cells);
        return;
    }
    const long long ms = MosaicColumns;
    const long long s = OutColumns;
    CopyMosaicGreens(cells);
    const DemosaicRowKernels& kernels = DemosaicRows();
    kernels.errorWeightedSites(M + ms + 1, ms, W[kGreen] + s + 1, cells, lowest, highest);
    kernels.errorWeightedSites(M, ms, W[kGreen], cells, lowest, highest);
}

void BMFarbinterpolationD032::CopyMosaicGreens(long long cells)
{
    const long long ms = MosaicColumns;
    const long long s = OutColumns;
    unsigned short* const green = W[kGreen];
    for (long long j = 0; j < 2 * cells; j += 2) {
        green[j + 1] = M[j + 1];
        green[j + s] = M[j + ms];
    }
}

void BMFarbinterpolationD032::GreenWeightsOfRow(long long cells)
{
    // The pass writes the plane its green walker stands on and reads the
    // mosaic and the work planes, which are the demosaic's own.
    if (!Mosaic || !WalkPlane[kGreen] || darkroom::Overlaps(Mosaic, WalkPlane[kGreen])) {
        BMFarbinterpolationD031::GreenWeightsOfRow(cells);
        return;
    }
    const long long s = OutColumns;
    CopyMosaicGreens(cells);
    const DemosaicRowKernels& kernels = DemosaicRows();
    kernels.weightedGreenSites(W[kWork1], W[kWork2], W[kWork3], 2 * s, W[kGreen], cells);
    kernels.weightedGreenSites(W[kWork1] + s + 1, W[kWork2] + s + 1, W[kWork3] + s + 1, 2 * s, W[kGreen] + s + 1,
                               cells);
}

void BMFarbinterpolationD032::DifferenceAdaptationOfRow(long long cells)
{
    if (MaxGrau < 0 || MaxGrau > 65535 || !darkroom::SeparatePlanes(Mosaic, RotBild, GruenBild, BlauBild)) {
        BMFarbinterpolationD031::DifferenceAdaptationOfRow(cells);
        return;
    }
    const long long ms = MosaicColumns;
    const long long s = OutColumns;
    const DemosaicRowKernels& kernels = DemosaicRows();
    kernels.differenceAdaptationSites(M, ms, W[kGreen], s, W[kRed] + 1, cells, MaxGrau);
    kernels.differenceAdaptationSites(M + ms + 1, ms, W[kGreen] + s + 1, s, W[kBlue] + s + 2, cells, MaxGrau);
}

void BMFarbinterpolationD032::CurvatureReductionOfRow(long long cells)
{
    // Each site reads its plane only at positions the pass does not write.
    if (!darkroom::SeparatePlanes(Mosaic, RotBild, GruenBild, BlauBild)) {
        BMFarbinterpolationD031::CurvatureReductionOfRow(cells);
        return;
    }
    const long long s = OutColumns;
    const DemosaicRowKernels& kernels = DemosaicRows();
    kernels.curvatureReductionSites(W[kRed] + 1, W[kRed], 2 * s, cells);
    kernels.curvatureReductionSites(W[kBlue] + s + 2, W[kBlue] + s + 1, 2 * s, cells);
}

void BMFarbinterpolationD032::ColourSumsOfRow(long long cells)
{
    if (MaxGrau < 0 || !darkroom::SeparatePlanes(Mosaic, RotBild, GruenBild, BlauBild)) {
        BMFarbinterpolationD031::ColourSumsOfRow(cells);
        return;
    }
    const long long s = OutColumns;
    const DemosaicRowKernels& kernels = DemosaicRows();
    for (unsigned short* plane : {W[kRed], W[kBlue]})
        for (const long long row : {0LL, s})
            kernels.addGreen(plane + row, W[kGreen] + row, 2 * cells, MaxGrau);
}
