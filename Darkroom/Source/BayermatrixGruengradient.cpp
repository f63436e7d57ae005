#include "BayermatrixGruengradient.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>

using namespace darkroom;

namespace {

// Neighbours of a green p and of the non-green x to its right.
struct Pair
{
    int p, ul, ur, dl, dr;  // the green and its diagonal neighbours
    int W, E, N, S;         // the four green neighbours of x
};

bool EmptyMosaic(const CI2Matrix* mosaic)
{
    return !IsPlane(mosaic) || mosaic->Rows < 2 || mosaic->Columns < 1 || !mosaic->Pixels;
}

bool UsableOutput(const CI2Matrix* mosaic, const CI2Matrix* output)
{
    return IsPlane(output) && SameSize(mosaic, output) && output->Pixels && !Overlaps(mosaic, output);
}

// Walks the pairs; put(row, column of p, pair) writes the two outputs of a
// pair at columns p and p + 1; clear(row, column) writes a 0 at a pixel the
// walk does not compute.
template <typename Put, typename Clear>
void WalkGreens(int redOffset, const CI2Matrix* m, Put put, Clear clear)
{
    const int rows = m->Rows;
    const int columns = m->Columns;
    for (int x = 0; x < columns; ++x) {
        clear(0, x);
        clear(rows - 1, x);
    }
    const int firstInRowOne = (redOffset == 1 || redOffset == 2) ? 1 : 2;
    for (int y = 1; y < rows - 1; ++y) {
        const int first = (y % 2 == 1) ? firstInRowOne : 3 - firstInRowOne;
        const unsigned short* up = RowOf(m, y - 1);
        const unsigned short* row = RowOf(m, y);
        const unsigned short* down = RowOf(m, y + 1);
        for (int x = 0; x < std::min(first, columns); ++x)
            clear(y, x);
        int p = first;
        for (; p + 2 < columns; p += 2) {
            const Pair n{row[p], up[p - 1], up[p + 1], down[p - 1], down[p + 1],
                         row[p],  row[p + 2], up[p + 1], down[p + 1]};
            put(y, p, n);
        }
        for (int x = std::max(p, first); x < columns; ++x)
            clear(y, x);
    }
}

template <typename AtGreen, typename AtOther>
int GradientPlane(int redOffset, CI2Matrix* mosaic, CI2Matrix* output, AtGreen atGreen, AtOther atOther)
{
    if (EmptyMosaic(mosaic))
        return 1;
    if (!UsableOutput(mosaic, output))
        return 2;
    WalkGreens(
        redOffset, mosaic,
        [&](int y, int p, const Pair& n) {
            unsigned short* o = RowOf(output, y);
            o[p] = static_cast<unsigned short>(atGreen(n));
            o[p + 1] = static_cast<unsigned short>(atOther(n));
        },
        [&](int y, int x) { RowOf(output, y)[x] = 0; });
    return 0;
}

int DiagonalSum(const Pair& n)
{
    return std::abs(n.ul - n.p) + std::abs(n.ur - n.p) + std::abs(n.dl - n.p) + std::abs(n.dr - n.p);
}

int Cross(const Pair& n)
{
    return std::abs(n.W - n.E) + std::abs(n.N - n.S);
}

int MeanOfFour(const Pair& n)
{
    return (std::abs(n.N - n.W) + std::abs(n.E - n.S) + std::abs(n.E - n.N) + std::abs(n.S - n.W)) >> 2;
}

}  // namespace

int BayermatrixGruengradient_00(int redOffset, CI2Matrix* mosaic, CI2Matrix* output)
{
    return GradientPlane(
        redOffset, mosaic, output, [](const Pair& n) { return std::abs(n.ur - n.p) + std::abs(n.ul - n.p); }, Cross);
}

int BayermatrixGruengradient_01(int redOffset, CI2Matrix* mosaic, CI2Matrix* output)
{
    return GradientPlane(
        redOffset, mosaic, output,
        [](const Pair& n) {
            return std::abs((n.ul + n.dl - n.ur - n.dr) >> 1) + std::abs((n.ul + n.ur - n.dl - n.dr) >> 1);
        },
        Cross);
}

int BayermatrixGruengradient_02(int redOffset, CI2Matrix* mosaic, CI2Matrix* output)
{
    return GradientPlane(
        redOffset, mosaic, output, [](const Pair& n) { return (DiagonalSum(n) * 724) >> 10; }, Cross);
}

int BayermatrixGruengradient_03(int redOffset, CI2Matrix* mosaic, CI2Matrix* output)
{
    return GradientPlane(
        redOffset, mosaic, output, [](const Pair& n) { return DiagonalSum(n) >> 2; }, MeanOfFour);
}

int BayermatrixGruengradient_03(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* output)
{
    if (EmptyMosaic(mosaic))
        return 1;
    if (!output || !output->Red || !output->Green || !output->Blue)
        return 2;
    CI2Matrix planes[3];
    planes[0].Init(output->Rows, output->Columns, output->Red);
    planes[1].Init(output->Rows, output->Columns, output->Green);
    planes[2].Init(output->Rows, output->Columns, output->Blue);
    for (const CI2Matrix& plane : planes)
        if (!UsableOutput(mosaic, &plane))
            return 2;
    WalkGreens(
        redOffset, mosaic,
        [&](int y, int p, const Pair& n) {
            unsigned short* o0 = RowOf(&planes[0], y);
            unsigned short* o1 = RowOf(&planes[1], y);
            unsigned short* o2 = RowOf(&planes[2], y);
            o0[p] = static_cast<unsigned short>((std::abs(n.ul - n.p) + std::abs(n.dr - n.p)) >> 1);
            o0[p + 1] = static_cast<unsigned short>((std::abs(n.E - n.N) + std::abs(n.S - n.W)) >> 1);
            o1[p] = static_cast<unsigned short>(DiagonalSum(n) >> 2);
            o1[p + 1] = static_cast<unsigned short>(MeanOfFour(n));
            o2[p] = static_cast<unsigned short>((std::abs(n.ur - n.p) + std::abs(n.dl - n.p)) >> 1);
            o2[p + 1] = static_cast<unsigned short>((std::abs(n.N - n.W) + std::abs(n.E - n.S)) >> 1);
        },
        [&](int y, int x) {
            for (CI2Matrix& plane : planes)
                RowOf(&plane, y)[x] = 0;
        });
    return 0;
}

int BayermatrixGrueninterpolation_01(int redOffset, CI2Matrix* mosaic, CI2Matrix* gradient, CI2Matrix* output)
{
    if (EmptyMosaic(mosaic))
        return 1;
    if (!UsableOutput(mosaic, gradient))
        return 2;
    if (!UsableOutput(mosaic, output) || Overlaps(gradient, output))
        return 3;
    WalkGreens(
        redOffset, mosaic,
        [&](int y, int p, const Pair& n) {
            const unsigned short* g = RowOf(gradient, y);
            const int x = p + 1;
            const int own = g[x];
            const int m = std::abs(g[p] - own);
            const int o = std::abs(g[x + 1] - own);
            const int t = std::abs(RowOf(gradient, y - 1)[x] - own);
            const int u = std::abs(RowOf(gradient, y + 1)[x] - own);
            const int v = std::max(std::max(m, o), std::max(t, u));
            const auto weight = [v](int d) { return d < 1 ? 1 : (v - (d >> 1)) / d + 1; };
            const int wm = weight(m);
            const int wo = weight(o);
            const int wt = weight(t);
            const int wu = weight(u);
            unsigned short* out = RowOf(output, y);
            out[p] = static_cast<unsigned short>(n.p);
            const long long weighted = static_cast<long long>(n.W) * wm + static_cast<long long>(n.E) * wo +
                                       static_cast<long long>(n.N) * wt + static_cast<long long>(n.S) * wu;
            out[x] = static_cast<unsigned short>(weighted / (static_cast<long long>(wm) + wo + wt + wu));
        },
        [&](int y, int x) { RowOf(output, y)[x] = 0; });
    return 0;
}
