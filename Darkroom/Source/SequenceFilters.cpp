#include "SequenceFilters.h"

#include "ImageChecks.h"
#include "Kernels/CascadeKernels.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace darkroom {

namespace {

void Report(AblaufUeberwachung* monitor, int pixels)
{
    if (monitor)
        monitor->UpdatePixelCounter(pixels);
}

}  // namespace

void RowPass(const CI2Matrix* in, CI2Matrix* out, Phases phases, const SequenceKernel& kernel,
             AblaufUeberwachung* monitor)
{
    const int columns = in->Columns;
    const auto samples = NewBuffer<int>(static_cast<std::size_t>(columns));
    const auto results = NewBuffer<int>(static_cast<std::size_t>(columns));
    int* x = samples.get();
    int* y = results.get();
    // The even positions first, then the odd ones.
    const int evens = phases == Phases::Bayer ? (columns + 1) / 2 : columns;
    for (int row = 0; row < in->Rows; ++row) {
        const unsigned short* s = RowOf(in, row);
        unsigned short* d = RowOf(out, row);
        if (phases == Phases::Plane) {
            Cascade().widen(s, x, columns);
            kernel(x, columns, 1, y);
            Cascade().narrow(y, d, columns);
        } else {
            for (int c = 0; c < columns; ++c)
                x[c / 2 + (c % 2) * evens] = s[c];
            if (evens > 0)
                kernel(x, evens, 1, y);
            if (columns - evens > 0)
                kernel(x + evens, columns - evens, 1, y + evens);
            for (int c = 0; c < columns; ++c)
                d[c] = static_cast<unsigned short>(y[c / 2 + (c % 2) * evens]);
        }
        Report(monitor, columns);
    }
}

void ColumnPass(const CI2Matrix* in, CI2Matrix* out, Phases phases, const SequenceKernel& kernel,
                AblaufUeberwachung* monitor)
{
    const int rows = in->Rows;
    const int columns = in->Columns;
    const std::size_t size = static_cast<std::size_t>(rows) * kMaxLanes;
    const auto samples = NewBuffer<int>(size);
    const auto results = NewBuffer<int>(size);
    int* x = samples.get();
    int* y = results.get();
    const int evens = phases == Phases::Bayer ? (rows + 1) / 2 : rows;
    for (int first = 0; first < columns; first += kMaxLanes) {
        const int lanes = std::min(kMaxLanes, columns - first);
        // Row `row` of the strip lies at sequence position `slot`: the even
        // rows first, then the odd ones.
        const auto slot = [&](int row) {
            return static_cast<std::size_t>(phases == Phases::Plane ? row : row / 2 + (row % 2) * evens) * lanes;
        };
        for (int row = 0; row < rows; ++row) {
            const unsigned short* s = RowOf(in, row) + first;
            int* target = x + slot(row);
            for (int l = 0; l < lanes; ++l)
                target[l] = s[l];
        }
        if (evens > 0)
            kernel(x, evens, lanes, y);
        if (rows - evens > 0)
            kernel(x + static_cast<std::size_t>(evens) * lanes, rows - evens, lanes,
                   y + static_cast<std::size_t>(evens) * lanes);
        if (monitor) {
            for (int l = 0; l < lanes; ++l) {
                for (int row = 0; row < rows; ++row)
                    RowOf(out, row)[first + l] = static_cast<unsigned short>(y[slot(row) + l]);
                Report(monitor, rows);
            }
        } else {
            for (int row = 0; row < rows; ++row) {
                unsigned short* d = RowOf(out, row) + first;
                const int* source = y + slot(row);
                for (int l = 0; l < lanes; ++l)
                    d[l] = static_cast<unsigned short>(source[l]);
            }
        }
    }
}

std::size_t LongestSequence(const CI2Matrix* image)
{
    return std::max(static_cast<std::size_t>(image->Columns), static_cast<std::size_t>(image->Rows) * kMaxLanes);
}

GaussKernel::GaussKernel(int radius, std::size_t capacity)
    : radius_(radius), a_(NewBuffer<int>(capacity)), b_(NewBuffer<int>(capacity))
{
}

// Level k of the cascade at sample t (t >= k) is the mean of level k - 1 at t
// and t - 1; the buffer holds one level of every sample at a time. Output s
// near the start is level 2s at sample 2s, output n - 1 - s near the end
// level 2s at the last sample, and the others level 2r at sample m + r.
void GaussKernel::operator()(const int* x, int n, int lanes, int* out) const
{
    const int r = radius_;
    const std::size_t width = static_cast<std::size_t>(lanes);
    const std::size_t total = static_cast<std::size_t>(n) * width;
    const std::size_t last = static_cast<std::size_t>(n - 1) * width;
    int* level = a_.get();
    int* next = b_.get();
    std::copy(x, x + total, level);
    std::copy(x, x + width, out);
    std::copy(x + last, x + total, out + last);
    const CascadeKernels& kernels = Cascade();
    for (int k = 1; k <= 2 * r; ++k) {
        const std::size_t first = static_cast<std::size_t>(k) * width;
        kernels.pairMeans(level + first, level + first - width, next + first, static_cast<long long>(total - first));
        std::swap(level, next);
        const int s = k / 2;
        if (k % 2 == 0 && s < r) {
            std::copy(level + 2 * s * width, level + (2 * s + 1) * width, out + s * width);
            std::copy(level + last, level + total, out + static_cast<std::size_t>(n - 1 - s) * width);
        }
    }
    if (n - r > r)
        std::copy(level + 2 * r * width, level + total, out + r * width);
}

void ReflectedBoxMean(int r, const int* x, int n, int lanes, int* out)
{
    const double w = 2.0 * r + 1.0;
    long long s[kMaxLanes] = {};
    for (int l = 0; l < lanes; ++l) {
        s[l] = x[l];
        for (int j = 1; j <= r; ++j)
            s[l] += 2LL * x[j * lanes + l];
        out[l] = MeanOf(s[l], w);
    }
    for (int m = 1; m < n; ++m) {
        const int* entering = x + Mirrored(m + r, n) * lanes;
        const int* leaving = x + Mirrored(m - r - 1, n) * lanes;
        int* o = out + m * lanes;
        for (int l = 0; l < lanes; ++l) {
            s[l] += entering[l] - leaving[l];
            o[l] = MeanOf(s[l], w);
        }
    }
}

}  // namespace darkroom
