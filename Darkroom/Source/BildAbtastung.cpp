#include "BildAbtastung.h"

#include "ImageChecks.h"

#include <algorithm>

using namespace darkroom;

namespace {

bool ValidPair(const CI2Matrix* in, const CI2Matrix* out)
{
    return IsPlane(in) && IsPlane(out);
}

// Enlargement and doubling write ahead of what they still have to read, so
// they need an output that shares no pixels with the input. The sub-samplings
// read ahead of what they write and work on one buffer too.
bool SeparatePair(const CI2Matrix* in, const CI2Matrix* out)
{
    return ValidPair(in, out) && !Overlaps(in, out);
}

// Writes the bilinear doubling of in through put(y, x, value): the 2 x 2
// output block of every input pixel g with its right (r), lower (d) and
// diagonal (e) neighbours; the last row and column repeat their values.
template <bool kTwoPixelDiagonal, typename Put>
void DoubleInto(const CI2Matrix* in, Put put)
{
    const int rows = in->Rows;
    const int columns = in->Columns;
    for (int i = 0; i < rows; ++i) {
        const unsigned short* p = RowOf(in, i);
        const unsigned short* below = i + 1 < rows ? RowOf(in, i + 1) : nullptr;
        const int y = 2 * i;
        for (int j = 0; j < columns; ++j) {
            const int x = 2 * j;
            const int g = p[j];
            const bool lastColumn = j + 1 == columns;
            const int r = lastColumn ? g : p[j + 1];
            if (below) {
                const int d = below[j];
                const int e = lastColumn ? d : below[j + 1];
                put(y, x, g);
                put(y, x + 1, (g + r) >> 1);
                put(y + 1, x, (g + d) >> 1);
                if (lastColumn)
                    put(y + 1, x + 1, (g + d) >> 1);
                else
                    put(y + 1, x + 1, kTwoPixelDiagonal ? (g + e) >> 1 : (g + r + d + e) >> 2);
            } else {
                put(y, x, g);
                put(y + 1, x, g);
                put(y, x + 1, (g + r) >> 1);
                put(y + 1, x + 1, (g + r) >> 1);
            }
        }
    }
}

bool IsDoubleOf(const CI2Matrix* in, int outRows, int outColumns)
{
    return 2LL * in->Rows == outRows && 2LL * in->Columns == outColumns;
}

template <bool kTwoPixelDiagonal>
int DoublePlane(CI2Matrix* in, CI2Matrix* out)
{
    if (!SeparatePair(in, out) || !IsDoubleOf(in, out->Rows, out->Columns))
        return -1;
    DoubleInto<kTwoPixelDiagonal>(in, [out](int y, int x, int value) {
        RowOf(out, y)[x] = static_cast<unsigned short>(value);
    });
    return 0;
}

}  // namespace

int BildUnterAbtastung(int step, int rowOffset, int columnOffset, CI2Matrix* in, CI2Matrix* out)
{
    if (step < 2)
        return -1;
    if (!out || out->Rows < 1 || out->Columns < 1)
        return -2;
    if (!ValidPair(in, out) || rowOffset < 0 || columnOffset < 0)
        return -1;
    const auto filled = [step](int outSize, int inSize, int offset) {
        if (inSize <= offset)
            return 0;
        const long long available = (static_cast<long long>(inSize) - offset + step - 1) / step;
        return static_cast<int>(std::min<long long>(outSize, available));
    };
    const int rows = filled(out->Rows, in->Rows, rowOffset);
    const int columns = filled(out->Columns, in->Columns, columnOffset);
    for (int i = 0; i < rows; ++i) {
        const unsigned short* s = RowOf(in, rowOffset + static_cast<long long>(i) * step) + columnOffset;
        unsigned short* t = RowOf(out, i);
        for (int j = 0; j < columns; ++j)
            t[j] = s[static_cast<long long>(j) * step];
    }
    return 0;
}

int BildUnterAbtastung_2_3(int rowOffset, int columnOffset, CI2Matrix* in, CI2Matrix* out)
{
    if (!out || out->Columns < 1 || out->Rows < 1)
        return -2;
    if (!ValidPair(in, out) || rowOffset < 0 || columnOffset < 0)
        return -1;
    const auto span = [](int outSize, int inSize, int offset) {
        long long s = std::min<long long>(outSize, (2LL * (inSize - offset)) / 3) * 3 / 2;
        return std::min<long long>(s, static_cast<long long>(inSize) - offset - 3);
    };
    const long long spanRows = span(out->Rows, in->Rows, rowOffset);
    const long long spanColumns = span(out->Columns, in->Columns, columnOffset);
    const int blockRows = spanRows > 0 ? static_cast<int>((spanRows + 2) / 3) : 0;
    const int blockColumns = spanColumns > 0 ? static_cast<int>((spanColumns + 2) / 3) : 0;
    if (2LL * blockRows > out->Rows || 2LL * blockColumns > out->Columns)
        return -1;
    for (int k = 0; k < blockRows; ++k) {
        const unsigned short* a0 = RowOf(in, rowOffset + 3LL * k) + columnOffset;
        const unsigned short* a1 = a0 + in->Columns;
        const unsigned short* a2 = a1 + in->Columns;
        unsigned short* o0 = RowOf(out, 2LL * k);
        unsigned short* o1 = RowOf(out, 2LL * k + 1);
        for (int m = 0; m < blockColumns; ++m) {
            const int x = 3 * m;
            const int centre = a1[x + 1];
            o0[2 * m] = static_cast<unsigned short>((9 * a0[x] + 3 * a0[x + 1] + 3 * a1[x] + centre) >> 4);
            o0[2 * m + 1] = static_cast<unsigned short>((9 * a0[x + 2] + 3 * a0[x + 1] + 3 * a1[x + 2] + centre) >> 4);
            o1[2 * m] = static_cast<unsigned short>((9 * a2[x] + 3 * a1[x] + 3 * a2[x + 1] + centre) >> 4);
            o1[2 * m + 1] = static_cast<unsigned short>((9 * a2[x + 2] + 3 * a1[x + 2] + 3 * a2[x + 1] + centre) >> 4);
        }
    }
    return 0;
}

int BildAbtastung(int step, CI2Matrix* in, CI2Matrix* out)
{
    if (!ValidPair(in, out) || step < 1)
        return -1;
    if (static_cast<long long>(step) * out->Columns < in->Columns || static_cast<long long>(step) * out->Rows < in->Rows)
        return -1;
    const long long filledRows = (static_cast<long long>(in->Rows) + step - 1) / step;
    const long long filledColumns = (static_cast<long long>(in->Columns) + step - 1) / step;
    for (int i = 0; i < out->Rows; ++i) {
        unsigned short* t = RowOf(out, i);
        long long j = 0;
        if (i < filledRows) {
            const unsigned short* s = RowOf(in, static_cast<long long>(i) * step);
            for (; j < filledColumns; ++j)
                t[j] = s[static_cast<long long>(j) * step];
        }
        std::fill(t + j, t + out->Columns, 0);
    }
    return 0;
}

int BildVergroesserung(int factor, CI2Matrix* in, CI2Matrix* out)
{
    if (!SeparatePair(in, out) || factor < 1 || static_cast<long long>(factor) * in->Columns > out->Columns ||
        static_cast<long long>(factor) * in->Rows > out->Rows)
        return -1;
    const int filledRows = factor * in->Rows;
    const int filledColumns = factor * in->Columns;
    for (int i = 0; i < out->Rows; ++i) {
        unsigned short* t = RowOf(out, i);
        int j = 0;
        if (i < filledRows) {
            const unsigned short* s = RowOf(in, i / factor);
            for (; j < filledColumns; ++j)
                t[j] = s[j / factor];
        }
        std::fill(t + j, t + out->Columns, 0);
    }
    return 0;
}

int BildVerdopplung(CI2Matrix* in, CI2Matrix* out)
{
    return DoublePlane<false>(in, out);
}

int BildVerdopplung2(CI2Matrix* in, CI2Matrix* out)
{
    return DoublePlane<true>(in, out);
}

int BildVerdopplung(C3I2Matrizen* in, C3I1Matrix* out, int shift)
{
    if (!IsPlanes(in) || !out || shift < 0 || shift > 31)
        return -1;
    const int rows = in->Rows;
    const int columns = in->Columns;
    if (2LL * rows != out->Rows || 2LL * columns != out->Columns || (!out->Pixels && rows > 0 && columns > 0))
        return -1;
    const std::size_t outBytes = 3 * static_cast<std::size_t>(out->Rows) * static_cast<std::size_t>(out->Columns);
    const std::size_t planeBytes = 2 * static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    unsigned short* planes[3] = {in->Red, in->Green, in->Blue};
    for (unsigned short* plane : planes)
        if (Overlaps(plane, planeBytes, out->Pixels, outBytes))
            return -1;
    const long long outColumns = out->Columns;
    for (int channel = 0; channel < 3; ++channel) {
        CI2Matrix view;
        view.Init(rows, columns, planes[channel]);
        unsigned char* bytes = out->Pixels + channel;
        DoubleInto<false>(&view, [=](int y, int x, int value) {
            bytes[3 * (y * outColumns + x)] = static_cast<unsigned char>((value >> shift) & 0xFF);
        });
    }
    return 0;
}
