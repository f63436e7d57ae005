#include "FFT01.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace darkroom;

namespace {

constexpr int kLargestLevel = 15;

// The number of significant bits of n (n >= 1).
int SignificantBits(long long n)
{
    int bits = 0;
    while (n > 0) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

// p[j] for n <= j < N mirrors the samples about their end: p[j] = p[2n - 1 - j].
void Mirror(double* p, int n, int N)
{
    for (int j = n; j < N; ++j)
        p[j] = p[2 * n - 1 - j];
}

}  // namespace

int FFT01::PaddedLevel(long long n)
{
    int level = 0;
    while ((1LL << level) < n)
        ++level;
    return level;
}

FFT01::FFT01(int maxLevel) : level_(std::clamp(maxLevel, 1, kLargestLevel))
{
    const int size = 1 << level_;
    const int half = size / 2;
    sine_.resize(static_cast<std::size_t>(half));
    cosine_.resize(static_cast<std::size_t>(half));
    const double pi = std::acos(-1.0);
    for (int i = 0; i < half; ++i) {
        sine_[i] = std::sin(pi * i / half);
        cosine_[i] = std::cos(pi * i / half);
    }
    reversal_.resize(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        unsigned r = 0;
        for (int b = 0; b < level_; ++b)
            if (i & (1 << b))
                r |= 1u << (level_ - 1 - b);
        reversal_[i] = r;
    }
    stageReal_.assign(static_cast<std::size_t>(size), 0.0);
    stageImag_.assign(static_cast<std::size_t>(size), 0.0);
    resultReal_.assign(static_cast<std::size_t>(size), 0.0);
    resultImag_.assign(static_cast<std::size_t>(size), 0.0);
}

FFT01::~FFT01() = default;

int FFT01::TransformationP(int level, double* realIn, double* imagIn, double* realOut, double* imagOut)
{
    if (level < 1 || level > level_ || !realIn || !imagIn || !realOut || !imagOut)
        return -1;
    const int size = 1 << level;
    const std::size_t bytes = static_cast<std::size_t>(size) * sizeof(double);
    const bool inPlace = realIn == realOut && imagIn == imagOut;
    if (!inPlace && (Overlaps(realIn, bytes, realOut, bytes) || Overlaps(imagIn, bytes, imagOut, bytes) ||
                     Overlaps(realIn, bytes, imagOut, bytes) || Overlaps(imagIn, bytes, realOut, bytes)))
        return -1;
    // Decimation in time: the samples in bit-reversed order, then the
    // butterflies level by level, as the recursive even/odd split computes
    // them (level 1 without twiddle factors).
    const int shift = level_ - level;
    if (inPlace) {
        for (int k = 0; k < size; ++k) {
            const int j = static_cast<int>(reversal_[k] >> shift);
            if (j > k) {
                std::swap(realOut[k], realOut[j]);
                std::swap(imagOut[k], imagOut[j]);
            }
        }
    } else {
        for (int k = 0; k < size; ++k) {
            const unsigned j = reversal_[k] >> shift;
            realOut[k] = realIn[j];
            imagOut[k] = imagIn[j];
        }
    }
    for (int k = 0; k < size; k += 2) {
        const double er = realOut[k];
        const double ei = imagOut[k];
        const double orr = realOut[k + 1];
        const double oi = imagOut[k + 1];
        realOut[k] = er + orr;
        imagOut[k] = ei + oi;
        realOut[k + 1] = er - orr;
        imagOut[k + 1] = ei - oi;
    }
    for (int l = 2; l <= level; ++l) {
        const int half = 1 << (l - 1);
        const int stride = 1 << (level_ - l);
        for (int block = 0; block < size; block += 2 * half) {
            double* re = realOut + block;
            double* im = imagOut + block;
            for (int k = 0; k < half; ++k) {
                const double co = cosine_[static_cast<std::size_t>(k) * stride];
                const double si = sine_[static_cast<std::size_t>(k) * stride];
                const double xr = re[half + k];
                const double xi = im[half + k];
                const double tr = co * xr - si * xi;
                const double ti = co * xi + si * xr;
                const double er = re[k];
                const double ei = im[k];
                re[k] = er + tr;
                im[k] = ei + ti;
                re[half + k] = er - tr;
                im[half + k] = ei - ti;
            }
        }
    }
    return 0;
}

int FFT01::TransformationLanes(int level, double* re, double* im)
{
    if (level < 1 || level > level_ || !re || !im)
        return -1;
    FourierKernelsForCpu().transformLanes(level, level_, cosine_.data(), sine_.data(), re, im);
    return 0;
}

bool FFT01::TransformStaged(int n, int N)
{
    Mirror(stageReal_.data(), n, N);
    Mirror(stageImag_.data(), n, N);
    return TransformationP(PaddedLevel(N), stageReal_.data(), stageImag_.data(), resultReal_.data(),
                           resultImag_.data()) == 0;
}

int FFT01::TransformReal(int n, int N, double* realOut, double* imagOut)
{
    std::fill_n(stageImag_.data(), N, 0.0);
    if (!TransformStaged(n, N))
        return -1;
    std::copy_n(resultReal_.data(), n, realOut);
    std::copy_n(resultImag_.data(), n, imagOut);
    return 0;
}

int FFT01::Transformation(int n, double* samples, double* realOut, double* imagOut)
{
    if (n < 2 || n > (1 << level_) || !samples || !realOut || !imagOut)
        return -1;
    std::copy_n(samples, n, stageReal_.data());
    return TransformReal(n, 1 << PaddedLevel(n), realOut, imagOut);
}

int FFT01::Transformation(int n, double* realIn, double* imagIn, double* realOut, double* imagOut)
{
    if (n < 2 || n > (1 << level_) || !realIn || !imagIn || !realOut || !imagOut)
        return -1;
    const int N = 1 << PaddedLevel(n);
    std::copy_n(realIn, n, stageReal_.data());
    std::copy_n(imagIn, n, stageImag_.data());
    if (!TransformStaged(n, N))
        return -1;
    LenAnpassung(N, n, resultReal_.data(), realOut);
    LenAnpassung(N, n, resultImag_.data(), imagOut);
    return 0;
}

int FFT01::Transformation(int n, int* samples, double* realOut, double* imagOut)
{
    if (n < 1 || !samples || !realOut || !imagOut)
        return -1;
    const int level = SignificantBits(n);
    if (level > level_)
        return -1;
    for (int j = 0; j < n; ++j)
        stageReal_[j] = samples[j];
    return TransformReal(n, 1 << level, realOut, imagOut);
}

int FFT01::LenAnpassung(int N, int n, double* result, double* out)
{
    if (n < 1 || N < n || N < 2 || !result || !out)
        return -1;
    if (N == n) {
        std::copy_n(result, n, out);
        return 0;
    }
    for (long long i = 0; i < n; ++i)
        out[i] = result[(i * (n - 1) + N / 2) / (N - 1)];
    return 0;
}
