#include "BMFarbinterpolation033.h"

#include <cstdlib>

void BMFarbinterpolation033::DirectionEstimates(unsigned short* x, long long at)
{
    const int alongRow = x[-1] + x[1];
    const int alongColumn = x[-BayerColumns] + x[BayerColumns];
    int horizontal;
    int vertical;
    if (std::abs(alongRow - alongColumn) < ChangeThreshold) {
        horizontal = (alongRow + alongColumn) >> 2;
        vertical = horizontal;
    } else {
        horizontal = KruemmungsInterpolation(x, 1);
        vertical = KruemmungsInterpolation(x, BayerColumns);
    }
    Red.topLeft[at] = static_cast<unsigned short>(horizontal);
    Blue.topLeft[at] = static_cast<unsigned short>(vertical);
}

void BMFarbinterpolation033::GruenAufRotInterpolation()
{
    DirectionEstimates(Cell, 0);
}

void BMFarbinterpolation033::GruenAufBlauInterpolation()
{
    DirectionEstimates(Cell + BayerDiagonalPlus, PlaneDiagonalPlus);
}

float BMFarbinterpolation033::FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM)
{
    return GatedRecursion(c0, cP, cM, g0, gP, gM, false);
}
