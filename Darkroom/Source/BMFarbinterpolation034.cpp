#include "BMFarbinterpolation034.h"

#include <new>
#include <utility>

BMFarbinterpolation034::BMFarbinterpolation034()
    : BlueUpper(nullptr),
      BlueLower(nullptr),
      RedUpper(nullptr),
      RedLower(nullptr),
      BlueUpperWalker(nullptr),
      BlueLowerWalker(nullptr),
      RedUpperWalker(nullptr),
      RedLowerWalker(nullptr)
{
    Weight = 0.8;
    WeightSingle = 0.8f;
}

BMFarbinterpolation034::~BMFarbinterpolation034() = default;

int BMFarbinterpolation034::ParameterInitUndCheck()
{
    const int code = BMFarbinterpolation014::ParameterInitUndCheck();
    if (code != 0)
        return code;
    for (auto& buffer : LineBuffer) {
        buffer.reset(new (std::nothrow) float[static_cast<std::size_t>(PlaneColumns)]);
        if (!buffer)
            return 2;
    }
    return 0;
}

int BMFarbinterpolation034::ParameterExit()
{
    for (auto& buffer : LineBuffer)
        buffer.reset();
    BlueUpper = BlueLower = RedUpper = RedLower = nullptr;
    BlueUpperWalker = BlueLowerWalker = RedUpperWalker = RedLowerWalker = nullptr;
    return BMFarbinterpolation014::ParameterExit();
}

float BMFarbinterpolation034::FarbQuotient1(unsigned short* c, unsigned short* g)
{
    const float green = g[0] == 0 ? 1.0f : static_cast<float>(g[0]);
    return (static_cast<float>(c[0]) - static_cast<float>(g[0])) / green;
}

int BMFarbinterpolation034::FarbKorrelation4(unsigned short* g, float qa, float qb)
{
    return Clamp(static_cast<double>(((qa + qb) / 2.0f + 1.0f) * static_cast<float>(g[0])));
}

int BMFarbinterpolation034::FromNeighbours(unsigned short* g, long long, float first, float second)
{
    return FarbKorrelation4(g, first, second);
}

void BMFarbinterpolation034::RedBlueInitialisation()
{
    InitPointerBereich();
    BlueUpper = LineBuffer[0].get();
    BlueLower = LineBuffer[1].get();
    RedUpper = LineBuffer[2].get();
    RedLower = LineBuffer[3].get();
    const long long C = BayerColumns;
    const long long P = PlaneColumns;
    // The first row pair, one cell beyond the row.
    const long long cells = WorkColumns / 2;
    for (long long j = 0; j <= cells; ++j) {
        unsigned short* x = BayerRow + 2 * j;
        unsigned short* g = Green.row + 2 * j;
        BlueUpper[j] = FarbQuotient1(x - C - 1, g - P - 1);
        RedUpper[j] = FarbQuotient1(x, g);
    }
    const int cellRows = WorkRows / 2;
    for (int row = 0; row < cellRows; ++row) {
        UpdatePointerUndWerteZeilenanfang();
        BlueUpperWalker = BlueUpper + 1;
        BlueLowerWalker = BlueLower + 1;
        RedUpperWalker = RedUpper + 1;
        RedLowerWalker = RedLower + 1;
        BlueLower[0] = FarbQuotient1(Cell + C - 1, Green.topLeft + P - 1);
        RedLower[0] = FarbQuotient1(Cell + 2 * C, Green.topLeft + 2 * P);
        while (Cell < CellEnd) {
            BayermaskenFarbuebernahme4();
            *BlueLowerWalker = FarbQuotient1(Cell + C + 1, Green.topLeft + P + 1);
            *RedLowerWalker = FarbQuotient1(Cell + 2 * C + 2, Green.topLeft + 2 * P + 2);
            TransferColours();
            UpdatePointerBayerzelle();
            ++BlueUpperWalker;
            ++BlueLowerWalker;
            ++RedUpperWalker;
            ++RedLowerWalker;
        }
        UpdatePointerZeilenende();
        std::swap(BlueUpper, BlueLower);
        std::swap(RedUpper, RedLower);
    }
}

void BMFarbinterpolation034::RotAufHellgruenInterpolation()
{
    *Red.topRight = static_cast<unsigned short>(FromNeighbours(Green.topRight, 1, RedUpperWalker[-1], RedUpperWalker[0]));
}

void BMFarbinterpolation034::RotAufDunkelgruenInterpolation()
{
    *Red.bottomLeft = static_cast<unsigned short>(
        FromNeighbours(Green.bottomLeft, PlaneColumns, RedUpperWalker[-1], RedLowerWalker[-1]));
}

void BMFarbinterpolation034::RotAufBlauInterpolation()
{
    const int a = FromNeighbours(Green.bottomRight, PlaneDiagonalPlus, RedUpperWalker[-1], RedLowerWalker[0]);
    const int b = FromNeighbours(Green.bottomRight, PlaneDiagonalMinus, RedUpperWalker[0], RedLowerWalker[-1]);
    *Red.bottomRight = static_cast<unsigned short>((a + b) / 2);
}

void BMFarbinterpolation034::BlauAufDunkelgruenInterpolation()
{
    *Blue.bottomLeft =
        static_cast<unsigned short>(FromNeighbours(Green.bottomLeft, 1, BlueLowerWalker[0], BlueLowerWalker[-1]));
}

void BMFarbinterpolation034::BlauAufHellgruenInterpolation()
{
    *Blue.topRight = static_cast<unsigned short>(
        FromNeighbours(Green.topRight, PlaneColumns, BlueLowerWalker[0], BlueUpperWalker[0]));
}

void BMFarbinterpolation034::BlauAufRotInterpolation()
{
    const int a = FromNeighbours(Green.topLeft, PlaneDiagonalPlus, BlueLowerWalker[0], BlueUpperWalker[-1]);
    const int b = FromNeighbours(Green.topLeft, PlaneDiagonalMinus, BlueLowerWalker[-1], BlueUpperWalker[0]);
    *Blue.topLeft = static_cast<unsigned short>((a + b) / 2);
}

float BMFarbinterpolation034::FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM)
{
    return GatedRecursion(c0, cP, cM, g0, gP, gM, true);
}
