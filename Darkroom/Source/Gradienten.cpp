#include "Gradienten.h"

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstdlib>

using namespace darkroom;

namespace {

bool Pair(const CI2Matrix* in, const CI2Matrix* out)
{
    return IsPlane(in) && IsPlane(out) && SameSize(in, out);
}

// out[i] = f(in + i, columns) for the storage-order indices first ... last.
// The run goes forward, so an output that is the input reads the values
// written before.
template <typename F>
int StorageWalk(CI2Matrix* in, CI2Matrix* out, long long first, long long last, F f)
{
    if (!Pair(in, out))
        return -1;
    const long long columns = in->Columns;
    for (long long i = first; i <= last; ++i)
        out->Pixels[i] = Low16(f(in->Pixels + i, columns));
    return 0;
}

// Rows 1 ... R - 2 in storage order.
template <typename F>
int InnerRows(CI2Matrix* in, CI2Matrix* out, F f)
{
    if (!Pair(in, out))
        return -1;
    const long long columns = in->Columns;
    return StorageWalk(in, out, columns, (in->Rows - 1LL) * columns - 1, f);
}

int Abs(int v)
{
    return std::abs(v);
}

// |a + b - 2p| + |a - b| of the pixel p and its neighbours at -o and +o.
int Curvature(const unsigned short* p, long long o)
{
    const int a = p[-o];
    const int b = p[o];
    return Abs(a + b - 2 * p[0]) + Abs(a - b);
}

long long Harmonic(long long k1, long long k2)
{
    return k1 + k2 == 0 ? 1 : 2 * k1 * k2 / (k1 + k2);
}

// Every pixel of one row: |p(c + d) - p(c - d)| for d <= c < C - d, else 0.
int RowDifference(CI2Matrix* in, CI2Matrix* out, int d)
{
    if (!Pair(in, out))
        return -1;
    const int columns = in->Columns;
    for (int y = 0; y < in->Rows; ++y) {
        const unsigned short* s = RowOf(in, y);
        unsigned short* t = RowOf(out, y);
        for (int x = 0; x < columns; ++x)
            t[x] = x >= d && x < columns - d ? static_cast<unsigned short>(Abs(s[x + d] - s[x - d])) : 0;
    }
    return 0;
}

// Every pixel of one column: |p(r + d) - p(r - d)| for d <= r < R - d, else
// 0. The walk goes column by column, top to bottom; planes that share no
// pixels give the same result row by row.
int ColumnDifference(CI2Matrix* in, CI2Matrix* out, int d)
{
    if (!Pair(in, out))
        return -1;
    const int rows = in->Rows;
    const long long columns = in->Columns;
    const auto value = [&](int y, long long x) -> unsigned short {
        if (y < d || y >= rows - d)
            return 0;
        const unsigned short* s = in->Pixels + y * columns + x;
        return static_cast<unsigned short>(Abs(s[d * columns] - s[-d * columns]));
    };
    if (Overlaps(in, out)) {
        for (long long x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                out->Pixels[y * columns + x] = value(y, x);
    } else {
        for (int y = 0; y < rows; ++y)
            for (long long x = 0; x < columns; ++x)
                out->Pixels[y * columns + x] = value(y, x);
    }
    return 0;
}

// Runs f on three pairs after checking all of them.
template <typename F>
int ThreePairs(CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2, CI2Matrix* out3,
               F f)
{
    if (!Pair(in1, out1) || !Pair(in2, out2) || !Pair(in3, out3))
        return -1;
    f(in1, out1);
    f(in2, out2);
    f(in3, out3);
    return 0;
}

}  // namespace

int SchnellerGradient(CI2Matrix* in, CI2Matrix* out)
{
    return InnerRows(in, out, [](const unsigned short* p, long long c) {
        return Abs(p[1] - p[-1]) + Abs(p[c] - p[-c]) / 2;
    });
}

int SchnellerGradient2(CI2Matrix* in, CI2Matrix* out)
{
    if (!Pair(in, out))
        return -1;
    const long long c = in->Columns;
    for (int y = 2; y < in->Rows - 2; ++y) {
        const unsigned short* s = RowOf(in, y);
        unsigned short* t = RowOf(out, y);
        for (int x = 2; x < in->Columns - 2; ++x)
            t[x] = Low16(Abs(s[x + 2] - s[x - 2]) + Abs(s[x + 2 * c] - s[x - 2 * c]) / 2);
    }
    return 0;
}

int SchnellerDiagonalerGradient(CI2Matrix* in, CI2Matrix* out)
{
    if (!Pair(in, out))
        return -1;
    const int columns = in->Columns;
    for (int y = 0; y < in->Rows; ++y) {
        unsigned short* t = RowOf(out, y);
        if (y == 0) {
            std::fill_n(t, columns, 0);
            continue;
        }
        const unsigned short* above = RowOf(in, y - 1);
        const unsigned short* here = RowOf(in, y);
        if (columns > 0)
            t[0] = 0;
        for (int x = 1; x < columns; ++x)
            t[x] = Low16(Abs(above[x - 1] - here[x]) + Abs(above[x] - here[x - 1]) / 2);
    }
    return 0;
}

int SchnellerGradient(CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2,
                      CI2Matrix* out3)
{
    return ThreePairs(in1, in2, in3, out1, out2, out3,
                      [](CI2Matrix* in, CI2Matrix* out) { SchnellerGradient(in, out); });
}

int MinimaleNachbarDifferenz(CI2Matrix* in, CI2Matrix* out)
{
    return InnerRows(in, out, [](const unsigned short* p, long long c) {
        const int v = p[0];
        return std::min({Abs(p[-1] - v), Abs(p[1] - v), Abs(p[-c] - v), Abs(p[c] - v)});
    });
}

int AchsparallelesKruemmungsMass1(CI2Matrix* in, CI2Matrix* out)
{
    return InnerRows(in, out,
                     [](const unsigned short* p, long long c) { return Curvature(p, 1) + Curvature(p, c); });
}

int AchsparallelesKruemmungsMass2(CI2Matrix* in, CI2Matrix* out)
{
    return InnerRows(in, out,
                     [](const unsigned short* p, long long c) { return Harmonic(Curvature(p, 1), Curvature(p, c)); });
}

namespace {

// Rows 1 ... R - 2 in storage order without the first and the last pixel,
// whose up-left or down-right neighbour lies outside the plane.
template <typename F>
int DiagonalWalk(CI2Matrix* in, CI2Matrix* out, F f)
{
    if (!Pair(in, out))
        return -1;
    const long long columns = in->Columns;
    return StorageWalk(in, out, columns + 1, (in->Rows - 1LL) * columns - 2, f);
}

}  // namespace

int DiagonalesKruemmungsMass1(CI2Matrix* in, CI2Matrix* out)
{
    return DiagonalWalk(in, out, [](const unsigned short* p, long long c) {
        return Curvature(p, c + 1) + Curvature(p, c - 1);
    });
}

int DiagonalesKruemmungsMass2(CI2Matrix* in, CI2Matrix* out)
{
    return DiagonalWalk(in, out, [](const unsigned short* p, long long c) {
        return Harmonic(Curvature(p, c + 1), Curvature(p, c - 1));
    });
}

int DiagonalesKruemmungsMass1(CI2Matrix* in1, CI2Matrix* in2, CI2Matrix* in3, CI2Matrix* out1, CI2Matrix* out2,
                              CI2Matrix* out3)
{
    return ThreePairs(in1, in2, in3, out1, out2, out3,
                      [](CI2Matrix* in, CI2Matrix* out) { DiagonalesKruemmungsMass1(in, out); });
}

int RichtungsKruemmungsMass1(int dx, int dy, CI2Matrix* in, CI2Matrix* out)
{
    if (!Pair(in, out))
        return -1;
    long long sx = dx;
    long long sy = dy;
    if (sy < 0 || (sy == 0 && sx < 0)) {
        sx = -sx;
        sy = -sy;
    }
    const long long ax = std::llabs(sx);
    const long long columns = in->Columns;
    const long long offset = sy * columns + sx;
    for (long long y = sy; y <= in->Rows - 1 - sy; ++y)
        for (long long x = ax; x <= columns - 1 - ax; ++x) {
            const long long i = y * columns + x;
            out->Pixels[i] = Low16(Curvature(in->Pixels + i, offset));
        }
    return 0;
}

int AbsDifferenzWaagerecht(CI2Matrix* in, CI2Matrix* out)
{
    return RowDifference(in, out, 1);
}

int AbsDifferenzWaagerecht2(CI2Matrix* in, CI2Matrix* out)
{
    return RowDifference(in, out, 2);
}

int AbsDifferenzSenkrecht(CI2Matrix* in, CI2Matrix* out)
{
    return ColumnDifference(in, out, 1);
}

int AbsDifferenzSenkrecht2(CI2Matrix* in, CI2Matrix* out)
{
    return ColumnDifference(in, out, 2);
}
