// Filters along the rows and columns of 16-bit planes, shared by the fast
// smoothing functions and their abortable Bayer twins (not exported).
//
// A kernel filters sequences: n samples of `lanes` independent lines side by
// side, sample t of lane l at index t * lanes + l, so each step is a loop over
// the lanes (or over the whole buffer) that the compiler vectorises. The row
// and column passes gather the rows, or strips of columns, of a plane into
// such sequences (one per colour phase for a Bayer mosaic, so colours never
// mix), run the kernel and write the results back. A pass reads everything it
// needs before it writes, so its input and output may be the same plane.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <new>

namespace darkroom {

// A buffer from the heap; the int 2 when memory is short.
template <typename T>
std::unique_ptr<T[]> NewBuffer(std::size_t count)
{
    std::unique_ptr<T[]> buffer(new (std::nothrow) T[count == 0 ? 1 : count]);
    if (!buffer)
        throw 2;
    return buffer;
}

// Columns the column pass takes at a time: the most lanes a kernel gets.
constexpr int kMaxLanes = 32;

// (samples, n, lanes, results): filters n samples of each lane.
using SequenceKernel = std::function<void(const int*, int, int, int*)>;

enum class Phases {
    Plane,  // a row or column is one sequence
    Bayer,  // its even and its odd positions are two sequences
};

// Filters every row of `in` into the same row of `out` (same size). With a
// monitor, reports the row's pixels after each row is written.
void RowPass(const CI2Matrix* in, CI2Matrix* out, Phases phases, const SequenceKernel& kernel,
             AblaufUeberwachung* monitor);
// The same along the columns; with a monitor, each column is written and
// reported before the next one is touched.
void ColumnPass(const CI2Matrix* in, CI2Matrix* out, Phases phases, const SequenceKernel& kernel,
                AblaufUeberwachung* monitor);
// Sequence lengths and lane counts the passes hand to kernels of a plane.
std::size_t LongestSequence(const CI2Matrix* image);

// Binomial cascade of 2r truncating pair averages: output m is the
// (2s + 1)-tap binomial mean centred on m, s = min(r, m, n - 1 - m), so the
// first and last samples pass unchanged. Needs n >= 2r.
class GaussKernel
{
public:
    GaussKernel(int radius, std::size_t capacity);
    void operator()(const int* x, int n, int lanes, int* out) const;

private:
    int radius_;
    std::unique_ptr<int[]> a_;
    std::unique_ptr<int[]> b_;
};

// Running sums over windows of 2r + 1 samples: interior(sum) for the samples
// with a whole window, edge(sample) for the first and last r. Needs
// n >= 2r + 1 and lanes <= kMaxLanes.
template <typename Interior, typename Edge>
void WindowSums(int r, const int* x, int n, int lanes, int* out, Interior interior, Edge edge)
{
    const int w = 2 * r + 1;
    for (int t = 0; t < r; ++t)
        for (int l = 0; l < lanes; ++l)
            out[t * lanes + l] = edge(x[t * lanes + l]);
    long long s[kMaxLanes] = {};
    for (int t = 0; t < w; ++t)
        for (int l = 0; l < lanes; ++l)
            s[l] += x[t * lanes + l];
    for (int l = 0; l < lanes; ++l)
        out[r * lanes + l] = interior(s[l]);
    for (int k = w; k < n; ++k) {
        const int* entering = x + k * lanes;
        const int* leaving = x + (k - w) * lanes;
        int* o = out + (k - r) * lanes;
        for (int l = 0; l < lanes; ++l) {
            s[l] += entering[l] - leaving[l];
            o[l] = interior(s[l]);
        }
    }
    for (int t = n - r; t < n; ++t)
        for (int l = 0; l < lanes; ++l)
            out[t * lanes + l] = edge(x[t * lanes + l]);
}

// Mean of windows of 2r + 1 samples with the sequence mirrored about its
// first and its last sample (neither repeated). Needs n >= 2r + 1 and
// lanes <= kMaxLanes.
void ReflectedBoxMean(int r, const int* x, int n, int lanes, int* out);

// The Bayer Gauss and box smoothing with their checks, along the rows and
// the columns or (rowsToo false) the columns only; a monitor, when given,
// gets every finished row and column. Codes as the fast smoothing functions.
int BayerGauss(int r, CI2Matrix* in, CI2Matrix* out, bool rowsToo, AblaufUeberwachung* monitor);
int BayerBox(int r, CI2Matrix* in, CI2Matrix* out, bool rowsToo, AblaufUeberwachung* monitor);

// s / w truncated, for 0 <= s < 2^53 and 1 <= w < 2^32: the double quotient
// never rounds up to the next integer there, and it costs far less than an
// integer division.
inline int MeanOf(long long s, double w)
{
    return static_cast<int>(static_cast<double>(s) / w);
}

// Index of sample j of a sequence of n mirrored about its ends.
inline int Mirrored(int j, int n)
{
    return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j);
}

}  // namespace darkroom
