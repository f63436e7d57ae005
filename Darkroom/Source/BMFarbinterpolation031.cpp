#include "BMFarbinterpolation031.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

BMFarbinterpolation031::BMFarbinterpolation031()
{
    PassCount = 2 * IterationCount + 3;
    for (int k = 0; k < PassCount; ++k)
        StepBorder[k] = 2;
}

int BMFarbinterpolation031::Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                                        CI2Matrix* blue)
{
    const int code = BeginRun(region, bayer, red, green, blue);
    if (code != 0)
        return code;
    ShareScratchPlanes();
    WalkPass([this] {
        BayermaskenFarbuebernahme0();
        GruenAufBlauInterpolation();
        GruenAufRotInterpolation();
    });
    WalkPass([this] { GruenPikMarkierungAufRotUndBlau(); });
    // Only marked sites are recomputed; the marks do not change between the
    // iterations, so the fill never decides.
    GreenPeakIterations(257);
    RedBlueInitialisation();
    RedBluePeakIterations();
    RandSpiegelung(1, 1, 1, 1);
    ParameterExit();
    return 0;
}

bool BMFarbinterpolation031::GreenSiteNeedsCorrection(int, int, long long at) const
{
    return CellOf(&VerticalCurvature)[at] > CurvatureThreshold;
}

void BMFarbinterpolation031::BayermaskenFarbuebernahme0()
{
    *Green.topRight = Cell[1];
    *Green.bottomLeft = Cell[BayerColumns];
}

void BMFarbinterpolation031::GruenPikMarkierungAufRotUndBlau()
{
    const long long P = PlaneColumns;
    unsigned short* marks = CellOf(&VerticalCurvature);
    for (const long long at : {0LL, P + 1}) {
        unsigned short* g = Green.topLeft + at;
        marks[at] = static_cast<unsigned short>(std::min(Kruemmung1_1d(g, 1), Kruemmung1_1d(g, PlaneColumns)));
    }
}

void BMFarbinterpolation031::WeightedGreen(unsigned short* x, unsigned short* g)
{
    const long long h = KruemmungsInterpolation(x, 1);
    const long long eh = LastCurvatureError;
    const long long v = KruemmungsInterpolation(x, BayerColumns);
    const long long ev = LastCurvatureError;
    // Each estimate weighted by the other direction's fit error; the plain
    // mean when neither has one.
    const long long green = eh + ev == 0 ? (h + v) / 2 : (h * ev + v * eh) / (eh + ev);
    *g = static_cast<unsigned short>(Clamp(static_cast<long long>(static_cast<unsigned short>(green))));
}

void BMFarbinterpolation031::GruenAufRotInterpolation()
{
    WeightedGreen(Cell, Green.topLeft);
}

void BMFarbinterpolation031::GruenAufBlauInterpolation()
{
    WeightedGreen(Cell + BayerDiagonalPlus, Green.bottomRight);
}

int BMFarbinterpolation031::KruemmungsInterpolation(unsigned short* v, int a)
{
    const double k = GreenToColourRatio(v, a);
    const double gP = v[a];
    const double gM = v[-a];
    const double e = k * v[0];
    const double eM = k * v[-2 * a];
    const double eP = k * v[2 * a];
    // How far the fitted ratio misses the three pairs.
    const double error =
        std::max({std::fabs(gP + gM - 2.0 * e), std::fabs(eP + e - 2.0 * gP), std::fabs(e + eM - 2.0 * gM)});
    LastCurvatureEstimate = darkroom::TruncateToInt(e);
    LastCurvatureError = darkroom::TruncateToInt(error);
    return LastCurvatureEstimate;
}

float BMFarbinterpolation031::FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM)
{
    return GatedRecursion(c0, cP, cM, g0, gP, gM, false);
}
