#include "BoxKernels.h"

#include "ExactDivision.h"

namespace TARVIK_CPU_NS {
namespace {

// One row's running-sum mean: the sums in a serial loop, the divisions in a
// second loop that the compiler vectorises.
void RowMean(const unsigned short* x, unsigned short* o, int n, int r, float inverse, int* sums)
{
    const int w = 2 * r + 1;
    int s = 0;
    for (int t = 0; t < w; ++t)
        s += x[t];
    sums[r] = s;
    for (int k = w; k < n; ++k) {
        s += x[k] - x[k - w];
        sums[k - r] = s;
    }
    for (int t = 0; t < r; ++t)
        o[t] = x[t];
    for (int k = r; k < n - r; ++k)
        o[k] = static_cast<unsigned short>(DivideExactly(sums[k], inverse, w));
    for (int t = n - r; t < n; ++t)
        o[t] = x[t];
}

void BoxMean(const unsigned short* in, unsigned short* out, int rows, int columns, int r, unsigned short* ring,
             int* rowSums, int* columnSums)
{
    const int w = 2 * r + 1;
    const int slots = w + 1;
    const float inverse = 1.0f / static_cast<float>(w);
    const long long stride = columns;
    const auto slot = [&](int row) { return ring + (row % slots) * stride; };
    for (int row = 0; row < w; ++row)
        RowMean(in + row * stride, slot(row), columns, r, inverse, rowSums);
    for (int c = 0; c < columns; ++c)
        columnSums[c] = 0;
    for (int row = 0; row < w; ++row) {
        const unsigned short* m = slot(row);
        for (int c = 0; c < columns; ++c)
            columnSums[c] += m[c];
    }
    for (int row = 0; row < r; ++row) {
        const unsigned short* m = slot(row);
        unsigned short* o = out + row * stride;
        for (int c = 0; c < columns; ++c)
            o[c] = m[c];
    }
    for (int y = r; y < rows - r; ++y) {
        unsigned short* o = out + y * stride;
        for (int c = 0; c < columns; ++c)
            o[c] = static_cast<unsigned short>(DivideExactly(columnSums[c], inverse, w));
        const int entering = y + r + 1;
        if (entering >= rows)
            break;
        // Output row y is written before input row y + r + 1 is read, so
        // that in and out may be one plane.
        RowMean(in + entering * stride, slot(entering), columns, r, inverse, rowSums);
        const unsigned short* add = slot(entering);
        const unsigned short* remove = slot(y - r);
        for (int c = 0; c < columns; ++c)
            columnSums[c] += add[c] - remove[c];
    }
    for (int row = rows - r; row < rows; ++row) {
        const unsigned short* m = slot(row);
        unsigned short* o = out + row * stride;
        for (int c = 0; c < columns; ++c)
            o[c] = m[c];
    }
}

}  // namespace

extern const BoxKernels boxKernels = {BoxMean};

}  // namespace TARVIK_CPU_NS
