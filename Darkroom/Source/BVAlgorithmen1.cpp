#include "BVAlgorithmen1.h"

#include "ImageChecks.h"
#include "RowBands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

using namespace darkroom;

namespace {

// ---- companding ----

// T[i] = trunc(sqrt(i / max) * D + 0.5) for i = 0 ... max; null when memory
// is short (thrown as the int 2 by the callers).
std::unique_ptr<int[]> RootTable(int maxGrey, long long d)
{
    std::unique_ptr<int[]> table(new (std::nothrow) int[static_cast<std::size_t>(maxGrey) + 1]);
    if (!table)
        throw 2;
    for (int i = 0; i <= maxGrey; ++i)
        table[i] = TruncateToInt(std::sqrt(static_cast<double>(i) / maxGrey) * static_cast<double>(d) + 0.5);
    return table;
}

bool CompandingArguments(const CI2Matrix* image, int maxGrey, int bits, int maxBits)
{
    return IsPlane(image) && maxGrey >= 0 && bits >= 1 && bits <= maxBits;
}

// (v * v * max) / (d * d), formed without overflow.
unsigned short Expand(unsigned long long v, unsigned long long maxGrey, unsigned long long d)
{
    return static_cast<unsigned short>((v * v * maxGrey) / (d * d));
}

// ---- white balance ----

struct WhiteFactors
{
    float red;
    float green;
    float blue;
};

bool Factors(const double* colours, WhiteFactors& k)
{
    if (!colours)
        return false;
    const float r = static_cast<float>(colours[0]);
    const float g = static_cast<float>(colours[1]);
    const float b = static_cast<float>(colours[2]);
    if (!(r > 0) || !(g > 0) || !(b > 0) || !std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return false;
    float m = r;
    if (g > m)
        m = g;
    if (b > m)
        m = b;
    k = {m / r, m / g, m / b};
    return true;
}

// Factors of the cell positions (even row even column, even row odd column,
// odd row even column, odd row odd column).
void CellFactors(const WhiteFactors& k, int redOffset, float (&cell)[4])
{
    switch (redOffset) {
    case 1: cell[0] = k.green; cell[1] = k.red; cell[2] = k.blue; cell[3] = k.green; break;
    case 2: cell[0] = k.green; cell[1] = k.blue; cell[2] = k.red; cell[3] = k.green; break;
    case 3: cell[0] = k.blue; cell[1] = k.green; cell[2] = k.green; cell[3] = k.red; break;
    default: cell[0] = k.red; cell[1] = k.green; cell[2] = k.green; cell[3] = k.blue; break;
    }
}

// Floating-point balance of n pixels with factor k.
struct FloatBalance
{
    FloatBalance(float factor, int black, int maxGrey)
        : k(factor), offset(static_cast<float>(black) * (1.0f - factor)), max(maxGrey)
    {
    }
    unsigned short operator()(unsigned short v) const
    {
        const float x = k * static_cast<float>(v) + offset;
        if (x > static_cast<float>(max))
            return static_cast<unsigned short>(max);
        if (x < 0)
            return 0;
        return static_cast<unsigned short>(static_cast<int>(x));
    }
    float k;
    float offset;
    int max;
};

// Fixed-point balance: K = trunc(k * 1024), x = (black (1024 - K) + K v) >> 10.
struct FixedBalance
{
    FixedBalance(float factor, int black, int maxGrey)
        : k(TruncateToInt(static_cast<double>(factor) * 1024.0)),
          offset(static_cast<long long>(black) * (1024 - static_cast<long long>(k))),
          max(maxGrey)
    {
    }
    unsigned short operator()(unsigned short v) const
    {
        const long long x = (offset + static_cast<long long>(k) * v) >> 10;
        return ClampToGrey(x, max);
    }
    int k;
    long long offset;
    int max;
};

template <typename Balance>
int BalanceMosaic(CI2Matrix* mosaic, int maxGrey, double* colours, int redOffset, int black)
{
    WhiteFactors k{};
    if (!Factors(colours, k) || !IsPlane(mosaic) || maxGrey < 0 || maxGrey > 65535)
        return -1;
    float cell[4];
    CellFactors(k, redOffset, cell);
    // Rows stand on their own: large mosaics are balanced in bands side by side.
    ForEachRowBand(mosaic->Rows, mosaic->Columns, 2, [&](long long first, long long count) {
        for (long long y = first; y < first + count; ++y) {
            const Balance even(cell[2 * (y % 2)], black, maxGrey);
            const Balance odd(cell[2 * (y % 2) + 1], black, maxGrey);
            unsigned short* p = RowOf(mosaic, y);
            const int columns = mosaic->Columns;
            int x = 0;
            for (; x + 1 < columns; x += 2) {
                p[x] = even(p[x]);
                p[x + 1] = odd(p[x + 1]);
            }
            if (x < columns)
                p[x] = even(p[x]);
        }
    });
    return 0;
}

// ---- half-size splits ----

struct HalfSplit
{
    int rho;             // row of the sampled green pixel in its cell
    int e;               // its column
    int sampledRows;     // rows rho, rho + 2, ... below H
    int sampledColumns;  // columns e, e + 2, ... below W
};

bool PlanHalfSplit(int redOffset, const CI2Matrix* mosaic, const CI2Matrix* green, int outRows, int outColumns,
                   HalfSplit& plan)
{
    if (!IsPlane(mosaic) || (green && (!IsPlane(green) || !SameSize(green, mosaic))))
        return false;
    if (outRows < mosaic->Rows / 2 || outColumns < mosaic->Columns / 2)
        return false;
    if (redOffset < 0 || redOffset > 3 || mosaic->Rows < 2 || mosaic->Columns < 2)
        return false;
    plan.rho = redOffset / 2;
    plan.e = 1 - redOffset % 2;
    plan.sampledRows = (mosaic->Rows - plan.rho + 1) / 2;
    plan.sampledColumns = (mosaic->Columns - plan.e + 1) / 2;
    return outRows >= plan.sampledRows && outColumns >= plan.sampledColumns;
}

int TowardZero(int d, int t)
{
    return d > 0 ? std::max(d - t, 0) : std::min(d + t, 0);
}

// Walks the sampled pixels and hands put(i, j, R, G, B) the colours of each.
// Without a green image every difference is taken against the sampled pixel.
template <typename Put>
void SplitHalf(const HalfSplit& plan, const CI2Matrix* m, const CI2Matrix* g, bool shrink, Put put)
{
    const int rows = m->Rows;
    const int columns = m->Columns;
    for (int i = 0; i < plan.sampledRows; ++i) {
        const int y = plan.rho + 2 * i;
        const unsigned short* mr = RowOf(m, y);
        const unsigned short* up = y > 0 ? RowOf(m, y - 1) : nullptr;
        const unsigned short* down = y + 1 < rows ? RowOf(m, y + 1) : nullptr;
        const unsigned short* gr = g ? RowOf(g, y) : nullptr;
        const unsigned short* gUp = g && up ? RowOf(g, y - 1) : nullptr;
        const unsigned short* gDown = g && down ? RowOf(g, y + 1) : nullptr;
        const bool borderRow = y == 0 || y == rows - 1;
        const bool shrinkRow = shrink && i > 0 && i < plan.sampledRows - 1;
        for (int j = 0; j < plan.sampledColumns; ++j) {
            const int x = plan.e + 2 * j;
            const int G = g ? gr[x] : mr[x];
            const auto diff = [&](const unsigned short* mosaicRow, const unsigned short* greenRow, int column) {
                return mosaicRow[column] - (g ? greenRow[column] : G);
            };
            const bool firstColumn = x == 0;
            const bool lastColumn = x == columns - 1;
            const int dL = firstColumn ? 0 : diff(mr, gr, x - 1);
            const int dR = lastColumn ? 0 : diff(mr, gr, x + 1);
            const int dU = up ? diff(up, gUp, x) : 0;
            const int dD = down ? diff(down, gDown, x) : 0;
            int redDiff;
            if (firstColumn)
                redDiff = dR;
            else if (borderRow || lastColumn)
                redDiff = dL;
            else
                redDiff = (dL + dR) >> 1;
            int blueDiff;
            if (y == 0)
                blueDiff = dD;
            else if (y == rows - 1)
                blueDiff = dU;
            else
                blueDiff = (dU + dD) >> 1;
            if (shrinkRow && gr && !firstColumn && !lastColumn) {
                const int t = std::abs(mr[x] - gr[x]);
                redDiff = TowardZero(redDiff, t);
                blueDiff = TowardZero(blueDiff, t);
            }
            put(i, j, std::max(0, G + redDiff), G, std::max(0, G + blueDiff));
        }
    }
}

int SplitIntoPlanes(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I2Matrizen* planes, bool shrink)
{
    HalfSplit plan{};
    if (!IsPlanes(planes) || !PlanHalfSplit(redOffset, mosaic, green, planes->Rows, planes->Columns, plan))
        return -1;
    const long long columns = planes->Columns;
    SplitHalf(plan, mosaic, green, shrink, [&](int i, int j, int r, int g, int b) {
        const long long index = i * columns + j;
        planes->Red[index] = static_cast<unsigned short>(r);
        planes->Green[index] = static_cast<unsigned short>(g);
        planes->Blue[index] = static_cast<unsigned short>(b);
    });
    return 0;
}

int SplitIntoRgb(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I1Matrix* rgb, int shift)
{
    HalfSplit plan{};
    if (!rgb || rgb->Rows < 0 || rgb->Columns < 0 || shift < 0 || shift > 31 ||
        !PlanHalfSplit(redOffset, mosaic, green, rgb->Rows, rgb->Columns, plan))
        return -1;
    if (!rgb->Pixels && plan.sampledRows > 0 && plan.sampledColumns > 0)
        return -1;
    const long long rowBytes = 3LL * rgb->Columns;
    SplitHalf(plan, mosaic, green, false, [&](int i, int j, int r, int g, int b) {
        unsigned char* p = rgb->Pixels + i * rowBytes + 3LL * j;
        p[0] = static_cast<unsigned char>((r >> shift) & 0xFF);
        p[1] = static_cast<unsigned char>((g >> shift) & 0xFF);
        p[2] = static_cast<unsigned char>((b >> shift) & 0xFF);
    });
    return 0;
}

}  // namespace

// ---- companding ----

int Wurzelung00(CI2Matrix* image, int maxGrey, int bits)
{
    if (!CompandingArguments(image, maxGrey, bits, 16))
        return -1;
    const std::unique_ptr<int[]> table = RootTable(maxGrey, (1LL << bits) - 1);
    const long long n = PixelCount(image);
    for (long long i = 0; i < n; ++i)
        image->Pixels[i] = static_cast<unsigned short>(table[std::min<int>(image->Pixels[i], maxGrey)]);
    return 0;
}

int EntWurzelung00(CI2Matrix* image, int maxGrey, int bits)
{
    if (!CompandingArguments(image, maxGrey, bits, 31))
        return -1;
    const unsigned long long d = (1ULL << bits) - 1;
    const long long n = PixelCount(image);
    for (long long i = 0; i < n; ++i)
        image->Pixels[i] = Expand(image->Pixels[i], static_cast<unsigned long long>(maxGrey), d);
    return 0;
}

int WurzelReduktion00(CI2Matrix* image, int maxGrey, int bits)
{
    if (!CompandingArguments(image, maxGrey, bits, 16))
        return -1;
    const unsigned long long d = (1ULL << bits) - 1;
    const std::unique_ptr<int[]> table = RootTable(maxGrey, static_cast<long long>(d));
    const long long n = PixelCount(image);
    for (long long i = 0; i < n; ++i) {
        const int t = table[std::min<int>(image->Pixels[i], maxGrey)];
        image->Pixels[i] = Expand(static_cast<unsigned long long>(t), static_cast<unsigned long long>(maxGrey), d);
    }
    return 0;
}

// ---- white balance ----

int WeissAbgleich00(CI2Matrix* mosaic, int maxGrey, double* colours, int redOffset, int black)
{
    return BalanceMosaic<FloatBalance>(mosaic, maxGrey, colours, redOffset, black);
}

int WeissAbgleich01(CI2Matrix* mosaic, int maxGrey, double* colours, int redOffset, int black)
{
    return BalanceMosaic<FixedBalance>(mosaic, maxGrey, colours, redOffset, black);
}

int WeissAbgleich00(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int maxGrey, double* colours, int black)
{
    WhiteFactors k{};
    if (!Factors(colours, k) || !IsPlane(red) || !IsPlane(green) || !IsPlane(blue) || !SameSize(red, green) ||
        !SameSize(red, blue) || maxGrey < 0 || maxGrey > 65535)
        return -1;
    const long long n = PixelCount(red);
    const FloatBalance balances[3] = {{k.red, black, maxGrey}, {k.green, black, maxGrey}, {k.blue, black, maxGrey}};
    unsigned short* planes[3] = {red->Pixels, green->Pixels, blue->Pixels};
    for (int c = 0; c < 3; ++c)
        for (long long i = 0; i < n; ++i)
            planes[c][i] = balances[c](planes[c][i]);
    return 0;
}

// ---- checkerboard filters ----

int SchachbrettFilter00(CI2Matrix* source, CI2Matrix* destination, int phase)
{
    if (!IsPlane(source) || !IsPlane(destination) || !SameSize(source, destination) ||
        Overlaps(source, destination) || (source->Columns < 2 && source->Rows > 0))
        return 1;
    const int rows = source->Rows;
    const int columns = source->Columns;
    const int a = phase & 1;
    const auto isBoard = [a](int y, int x) { return ((y + x + a) & 1) == 0; };
    for (int y = 0; y < rows; ++y) {
        const unsigned short* s = RowOf(source, y);
        unsigned short* d = RowOf(destination, y);
        if (y == 0 || y == rows - 1) {
            for (int x = 0; x < columns; ++x) {
                if (isBoard(y, x))
                    d[x] = s[x];
                else if (x == 0)
                    d[x] = s[1];
                else if (x == columns - 1)
                    d[x] = s[columns - 2];
                else
                    d[x] = static_cast<unsigned short>((s[x - 1] + s[x + 1]) >> 1);
            }
            continue;
        }
        const unsigned short* up = RowOf(source, y - 1);
        const unsigned short* down = RowOf(source, y + 1);
        for (int x = 0; x < columns; ++x) {
            const bool edge = x == 0 || x == columns - 1;
            if (isBoard(y, x)) {
                if (edge || x == columns - 2)
                    d[x] = s[x];
                else
                    d[x] = static_cast<unsigned short>(
                        (4 * s[x] + up[x - 1] + up[x + 1] + down[x - 1] + down[x + 1]) >> 3);
            } else if (edge) {
                d[x] = static_cast<unsigned short>((up[x] + down[x]) >> 1);
            } else {
                d[x] = static_cast<unsigned short>((s[x - 1] + s[x + 1] + up[x] + down[x]) >> 2);
            }
        }
    }
    return 0;
}

int SchachbrettFilter01(CI2Matrix* source, CI2Matrix* destination, int phase)
{
    return SchachbrettFilter00(source, destination, phase);
}

int SchachbrettFilter02(CI2Matrix* mosaic, int redOffset)
{
    if (!IsPlane(mosaic) || redOffset < 0 || redOffset > 3)
        return -1;
    const int rows = mosaic->Rows;
    const int columns = mosaic->Columns;
    const int firstRow = 1 - redOffset / 2;
    const int firstColumn = 1 - redOffset % 2;
    for (int y = firstRow; y < rows; y += 2) {
        const unsigned short* up = y > 0 ? RowOf(mosaic, y - 1) : nullptr;
        const unsigned short* down = y + 1 < rows ? RowOf(mosaic, y + 1) : nullptr;
        unsigned short* p = RowOf(mosaic, y);
        for (int x = firstColumn; x < columns; x += 2) {
            int sum = 0;
            int count = 0;
            for (const unsigned short* row : {up, down}) {
                if (!row)
                    continue;
                if (x > 0) {
                    sum += row[x - 1];
                    ++count;
                }
                if (x + 1 < columns) {
                    sum += row[x + 1];
                    ++count;
                }
            }
            if (count == 4)
                p[x] = static_cast<unsigned short>(sum >> 2);
            else if (count == 2)
                p[x] = static_cast<unsigned short>(sum >> 1);
            else if (count == 1)
                p[x] = static_cast<unsigned short>(sum);
        }
    }
    return 0;
}

int SchachbrettDifferenz00(CI2Matrix* a, CI2Matrix* b, CI2Matrix* d, int phase, int offset)
{
    if (!IsPlane(a) || !IsPlane(b) || !IsPlane(d) || !SameSize(a, b) || !SameSize(a, d))
        return 1;
    const int parity = phase & 1;
    for (int y = 0; y < a->Rows; ++y) {
        const unsigned short* pa = RowOf(a, y);
        const unsigned short* pb = RowOf(b, y);
        unsigned short* pd = RowOf(d, y);
        for (int x = 0; x < a->Columns; ++x) {
            const int diff = pa[x] - pb[x];
            if (((y + x + parity) & 1) == 0)
                pd[x] = static_cast<unsigned short>(std::abs(diff));
            else
                pd[x] = static_cast<unsigned short>(static_cast<long long>(offset) + diff);
        }
    }
    return 0;
}

int GaussSchaerfung00(CI2Matrix* source, CI2Matrix* destination, int maxGrey)
{
    if (!IsPlane(source) || !IsPlane(destination) || !SameSize(source, destination) ||
        Overlaps(source, destination))
        return 1;
    const int rows = source->Rows;
    const int columns = source->Columns;
    if (columns < 1)
        return 0;
    for (int y = 0; y < rows; ++y) {
        const unsigned short* s = RowOf(source, y);
        unsigned short* d = RowOf(destination, y);
        if (y == 0 || y == rows - 1) {
            std::copy_n(s, columns, d);
            continue;
        }
        const unsigned short* up = RowOf(source, y - 1);
        const unsigned short* down = RowOf(source, y + 1);
        d[0] = s[0];
        for (int x = 1; x < columns - 1; ++x) {
            const int c = s[x];
            d[x] = ClampToGrey(2 * c - ((s[x - 1] + s[x + 1] + up[x] + down[x] + 4 * c) >> 3), maxGrey);
        }
        if (columns > 1)
            d[columns - 1] = s[columns - 1];
    }
    return 0;
}

// ---- splits ----

int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I2Matrizen* planes)
{
    if (!green)
        return -1;
    return SplitIntoPlanes(redOffset, mosaic, green, planes, false);
}

int ExtractRGBAusBayermatrix3(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I2Matrizen* planes)
{
    if (!green)
        return -1;
    return SplitIntoPlanes(redOffset, mosaic, green, planes, true);
}

int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* planes)
{
    return SplitIntoPlanes(redOffset, mosaic, nullptr, planes, false);
}

int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, CI2Matrix* green, C3I1Matrix* rgb, int shift)
{
    if (!green)
        return -1;
    return SplitIntoRgb(redOffset, mosaic, green, rgb, shift);
}

int ExtractRGBAusBayermatrix(int redOffset, CI2Matrix* mosaic, C3I1Matrix* rgb, int shift)
{
    return SplitIntoRgb(redOffset, mosaic, nullptr, rgb, shift);
}

int ExtractRGBAusBayermatrix2(int redOffset, CI2Matrix* mosaic, C3I2Matrizen* planes)
{
    if (!IsPlane(mosaic) || !IsPlanes(planes) || redOffset < 0 || redOffset > 3)
        return -1;
    // Positions (row, column) in the 4 x 4 block of r1, b1, g1 and g2.
    static const int kPositions[4][4][2] = {
        {{2, 2}, {1, 1}, {0, 3}, {3, 0}},
        {{2, 1}, {1, 2}, {0, 0}, {3, 3}},
        {{1, 2}, {2, 1}, {0, 0}, {3, 3}},
        {{1, 1}, {2, 2}, {0, 3}, {3, 0}},
    };
    const auto& pos = kPositions[redOffset];
    const int rho = redOffset / 2;
    const int sigma = redOffset % 2;
    const long long usedRows = std::min(4LL * planes->Rows, static_cast<long long>(mosaic->Rows - mosaic->Rows % 4));
    const long long usedColumns =
        std::min(4LL * planes->Columns, static_cast<long long>(mosaic->Columns - mosaic->Columns % 4));
    const long long columns = mosaic->Columns;
    for (long long bi = 0; bi < usedRows / 4; ++bi) {
        for (long long bj = 0; bj < usedColumns / 4; ++bj) {
            const unsigned short* block = mosaic->Pixels + 4 * bi * columns + 4 * bj;
            const auto at = [&](int row, int column) { return static_cast<int>(block[row * columns + column]); };
            const auto neighbours = [&](int row, int column) {
                return (at(row - 1, column) + at(row + 1, column) + at(row, column - 1) + at(row, column + 1)) >> 2;
            };
            int redSum = 0;
            int blueSum = 0;
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    redSum += at(rho + 2 * a, sigma + 2 * b);
                    blueSum += at(1 - rho + 2 * a, 1 - sigma + 2 * b);
                }
            const int A = redSum >> 2;
            const int C = blueSum >> 2;
            const int r1 = at(pos[0][0], pos[0][1]);
            const int b1 = at(pos[1][0], pos[1][1]);
            const int F = neighbours(pos[0][0], pos[0][1]);
            const int E = neighbours(pos[1][0], pos[1][1]);
            const int G = (3 * (E + F) + at(pos[2][0], pos[2][1]) + at(pos[3][0], pos[3][1])) >> 3;
            const long long index = bi * planes->Columns + bj;
            planes->Red[index] = static_cast<unsigned short>(std::max(0, G + ((A + r1 - E - F) >> 1)));
            planes->Green[index] = static_cast<unsigned short>(G);
            planes->Blue[index] = static_cast<unsigned short>(std::max(0, G + ((C + b1 - E - F) >> 1)));
        }
    }
    return 0;
}
