#include "BoxKernels.h"

#include "ExactDivision.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace TARVIK_CPU_NS {
namespace {

// out[i] = start + the sum over t <= i of entering[t] - leaving[t], for i
// below count: the running sum of a sliding window. Its loop-carried
// addition would cost a cycle a sample; with AVX2 eight samples are summed
// at a time by an in-register prefix sum, with the same integer results.
void RunningSums(const unsigned short* entering, const unsigned short* leaving, int count, int start, int* out)
{
    int i = 0;
    int s = start;
#if defined(__AVX2__)
    __m256i carry = _mm256_set1_epi32(start);
    const __m256i third = _mm256_set1_epi32(3);
    const __m256i last = _mm256_set1_epi32(7);
    for (; i + 8 <= count; i += 8) {
        const __m256i in = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + i)));
        const __m256i gone = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + i)));
        __m256i d = _mm256_sub_epi32(in, gone);
        // Prefix sums within each half, then the low half's total into the
        // high half, then the sum before these eight.
        d = _mm256_add_epi32(d, _mm256_slli_si256(d, 4));
        d = _mm256_add_epi32(d, _mm256_slli_si256(d, 8));
        const __m256i lowTotal = _mm256_permutevar8x32_epi32(d, third);
        d = _mm256_add_epi32(d, _mm256_blend_epi32(_mm256_setzero_si256(), lowTotal, 0xF0));
        d = _mm256_add_epi32(d, carry);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), d);
        carry = _mm256_permutevar8x32_epi32(d, last);
    }
    s = _mm256_cvtsi256_si32(carry);
#endif
    for (; i < count; ++i) {
        s += entering[i] - leaving[i];
        out[i] = s;
    }
}

// One row's running-sum mean: the sums in a serial loop, the divisions in a
// second loop that the compiler vectorises.
void RowMean(const unsigned short* x, unsigned short* o, int n, int r, float inverse, int* sums)
{
    const int w = 2 * r + 1;
    int s = 0;
    for (int t = 0; t < w; ++t)
        s += x[t];
    sums[r] = s;
    RunningSums(x + w, x, n - w, s, sums + r + 1);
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

// Window sums of 2r + 1 samples along one colour sequence of n samples,
// mirrored about its first and its last sample: the start, the middle and
// the end each in a loop of its own, so no sample needs a mirror test.
void ReflectedSums(const unsigned short* x, int n, int r, int* sums)
{
    int s = x[0];
    for (int j = 1; j <= r; ++j)
        s += 2 * x[j];
    sums[0] = s;
    for (int m = 1; m <= r; ++m) {
        s += x[m + r] - x[r + 1 - m];
        sums[m] = s;
    }
    RunningSums(x + 2 * r + 1, x, n - 2 * r - 1, s, sums + r + 1);
    s = sums[n - r - 1];
    for (int m = n - r; m < n; ++m) {
        s += x[2 * n - 2 - m - r] - x[m - r - 1];
        sums[m] = s;
    }
}

// Both colour sequences of one row: split into two runs, each filtered
// into its own run of means, merged back; every loop runs over contiguous
// samples so that the compiler vectorises it. samples holds 2 (columns + 1)
// values.
void BayerRowMean(const unsigned short* x, unsigned short* o, int columns, int r, float inverse, int* sums,
                  unsigned short* samples)
{
    const int w = 2 * r + 1;
    const int evens = (columns + 1) / 2;
    const int odds = columns / 2;
    unsigned short* even = samples;
    unsigned short* odd = samples + evens;
    unsigned short* means = samples + columns;
    for (int k = 0; k < odds; ++k) {
        even[k] = x[2 * k];
        odd[k] = x[2 * k + 1];
    }
    if (evens > odds)
        even[odds] = x[columns - 1];
    for (int phase = 0; phase < 2; ++phase) {
        const int n = phase == 0 ? evens : odds;
        ReflectedSums(samples + phase * evens, n, r, sums);
        unsigned short* m = means + phase * evens;
        for (int k = 0; k < n; ++k)
            m[k] = static_cast<unsigned short>(DivideExactly(sums[k], inverse, w));
    }
    const unsigned short* evenMeans = means;
    const unsigned short* oddMeans = means + evens;
    for (int k = 0; k < odds; ++k) {
        o[2 * k] = evenMeans[k];
        o[2 * k + 1] = oddMeans[k];
    }
    if (evens > odds)
        o[columns - 1] = evenMeans[odds];
}

// The mirrored position of sample j in a sequence of n.
int Mirror(int j, int n)
{
    return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j);
}

// The Bayer box mean streamed down the rows: the row means of the rows a
// step needs are kept in a ring of 4r + 4 rows, and each colour phase of
// the rows has its own column sums, moved by one sample of that phase per
// output row.
void BayerBoxMean(const unsigned short* in, unsigned short* out, int rows, int columns, int r, unsigned short* ring,
                  int* rowSums, int* columnSums, unsigned short* samples)
{
    const int w = 2 * r + 1;
    const int slots = 4 * r + 4;
    const float inverse = 1.0f / static_cast<float>(w);
    const long long stride = columns;
    const auto slot = [&](int row) { return ring + (row % slots) * stride; };
    int meansDone = 0;  // rows whose row means are in the ring
    const auto meansUpTo = [&](int last) {
        for (; meansDone <= last && meansDone < rows; ++meansDone)
            BayerRowMean(in + meansDone * stride, slot(meansDone), columns, r, inverse, rowSums, samples);
    };
    for (int y = 0; y < rows; ++y) {
        const int phase = y % 2;
        const int n = (rows + 1 - phase) / 2;
        const int m = y / 2;
        // Row y of the output is written only after every input row that
        // a later step reads, so in and out may be one plane.
        meansUpTo(y + 2 * r + 1);
        int* sums = columnSums + phase * stride;
        if (m == 0) {
            const unsigned short* first = slot(phase);
            for (int c = 0; c < columns; ++c)
                sums[c] = first[c];
            for (int j = 1; j <= r; ++j) {
                const unsigned short* next = slot(phase + 2 * j);
                for (int c = 0; c < columns; ++c)
                    sums[c] += 2 * next[c];
            }
        } else {
            const unsigned short* add = slot(phase + 2 * Mirror(m + r, n));
            const unsigned short* remove = slot(phase + 2 * Mirror(m - r - 1, n));
            for (int c = 0; c < columns; ++c)
                sums[c] += add[c] - remove[c];
        }
        unsigned short* o = out + y * stride;
        for (int c = 0; c < columns; ++c)
            o[c] = static_cast<unsigned short>(DivideExactly(sums[c], inverse, w));
    }
}

// Sums of the even window of 2c samples (c - 1 before, c after) along one
// row, mirrored with the end samples repeated (-k reads k - 1, n - 1 + k
// reads n - k).
void EvenRowSums(const unsigned short* x, int n, int c, int* sums)
{
    int s = x[c - 1] + x[c];
    for (int j = 0; j <= c - 2; ++j)
        s += 2 * x[j];
    sums[0] = s;
    for (int k = 1; k < c; ++k) {
        s += x[k + c] - x[c - k - 1];
        sums[k] = s;
    }
    RunningSums(x + 2 * c, x, n - 2 * c, s, sums + c);
    s = sums[n - c - 1];
    for (int k = n - c; k < n; ++k) {
        s += x[2 * n - 1 - k - c] - x[k - c];
        sums[k] = s;
    }
}

// The mirrored position of row j of an even window over n rows.
int EvenMirror(int j, int n)
{
    return j < 0 ? -j - 1 : (j >= n ? 2 * n - 1 - j : j);
}

// The even box mean streamed down the rows: the row sums of the rows a
// step needs stay in a ring of 2c + 2 rows, and one column sum per column
// moves down by one row per output row.
void EvenBoxMean(const unsigned short* in, unsigned short* out, int rows, int columns, int c, int* ring,
                 int* columnSums)
{
    const int slots = 2 * c + 2;
    const int area = 4 * c * c;
    const float inverse = 1.0f / static_cast<float>(area);
    const long long stride = columns;
    const auto slot = [&](int row) { return ring + (row % slots) * stride; };
    int sumsDone = 0;  // rows whose row sums are in the ring
    const auto sumsUpTo = [&](int last) {
        for (; sumsDone <= last && sumsDone < rows; ++sumsDone)
            EvenRowSums(in + sumsDone * stride, columns, c, slot(sumsDone));
    };
    sumsUpTo(c);
    for (int x = 0; x < columns; ++x)
        columnSums[x] = 0;
    for (int j = -(c - 1); j <= c; ++j) {
        const int* h = slot(EvenMirror(j, rows));
        for (int x = 0; x < columns; ++x)
            columnSums[x] += h[x];
    }
    for (int y = 0;; ++y) {
        unsigned short* o = out + y * stride;
        for (int x = 0; x < columns; ++x)
            o[x] = static_cast<unsigned short>(DivideExactly(columnSums[x], inverse, area));
        if (y + 1 >= rows)
            break;
        // Output row y is written before input row y + c + 1 is read, so in
        // and out may be one plane.
        sumsUpTo(y + 1 + c);
        const int* add = slot(EvenMirror(y + 1 + c, rows));
        const int* remove = slot(EvenMirror(y - c + 1, rows));
        for (int x = 0; x < columns; ++x)
            columnSums[x] += add[x] - remove[x];
    }
}

}  // namespace

extern const BoxKernels boxKernels = {BoxMean, BayerBoxMean, EvenBoxMean};

}  // namespace TARVIK_CPU_NS
