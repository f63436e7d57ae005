#include "DWT00.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace darkroom;

namespace {

constexpr int kLowestLevel = 2;
constexpr int kHighestLevel = 15;
// The Haar factor as the library writes it, slightly below 1 / sqrt(2).
constexpr double kHaar = 0.707106781186547;

bool PowerOfTwo(long long n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

int Log2(long long n)
{
    int level = 0;
    while ((1LL << level) < n)
        ++level;
    return level;
}

bool Overlap(const double* a, const double* b, long long n)
{
    const std::size_t bytes = static_cast<std::size_t>(n) * sizeof(double);
    return Overlaps(a, bytes, b, bytes);
}

// c0 x0 + c1 x1 + c2 x2 + c3 x3, summed in this order.
double Taps(const double* c, double x0, double x1, double x2, double x3)
{
    return c[0] * x0 + c[1] * x1 + c[2] * x2 + c[3] * x3;
}

}  // namespace

DWT00::DWT00(int level) : level_(std::clamp(level, kLowestLevel, kHighestLevel))
{
    const std::size_t half = static_cast<std::size_t>(1) << (level_ - 1);
    a_.assign(half, 0.0);
    b_.assign(half, 0.0);
    staged_.assign(2 * half, 0.0);
    coefficients_.assign(2 * half, 0.0);
}

DWT00::~DWT00() = default;

int DWT00::Transformation(int n, double* samples, double* coefficients)
{
    if (n < 4 || n > (1 << level_) || !samples || !coefficients)
        return -1;
    if (PowerOfTwo(n))
        return TransformationP(Log2(n), samples, coefficients);
    const int N = 1 << Log2(n);
    std::copy_n(samples, n, staged_.data());
    for (int j = n; j < N; ++j)
        staged_[j] = staged_[2 * n - 1 - j];
    if (TransformationP(Log2(N), staged_.data(), coefficients_.data()) != 0)
        return -1;
    std::copy_n(coefficients_.data(), n, coefficients);
    return 0;
}

int DWT00::ITransformation(int n, double* coefficients, double* samples)
{
    if (!PowerOfTwo(n))
        return -1;
    return ITransformationP(Log2(n), coefficients, samples);
}

int DWT00::TransformationP(int level, double* samples, double* coefficients)
{
    if (level < 2 || level > level_ || !samples || !coefficients)
        return -1;
    int size = 1 << level;
    if (Overlap(samples, coefficients, size)) {
        std::copy_n(samples, size, staged_.data());
        samples = staged_.data();
    }
    double* input = samples;
    double* target = a_.data();
    double* other = b_.data();
    while (size > 4) {
        TransformationP0(size, input, target, coefficients + size / 2);
        input = target;
        std::swap(target, other);
        size /= 2;
    }
    TransformationP0(4, input, coefficients, coefficients + 2);
    return 0;
}

int DWT00::ITransformationP(int level, double* coefficients, double* samples)
{
    if (level < 2 || level > level_ - 1 || !coefficients || !samples)
        return -1;
    const int size = 1 << level;
    // Merging reads the details of a level only after the output below them
    // is written, so one shared array works; a shifted overlap does not.
    if (coefficients != samples && Overlap(coefficients, samples, size)) {
        std::copy_n(coefficients, size, coefficients_.data());
        coefficients = coefficients_.data();
    }
    ITransformationP0(4, coefficients, coefficients + 2, samples);
    for (int i = 3; i <= level; ++i)
        ITransformationP0(1 << i, samples, coefficients + (1 << (i - 1)), samples);
    return 0;
}

int DWT00::LHVermischung(int m, double* approximation, double* details, double* out)
{
    if (m < 0 || !approximation || !details || !out)
        return -1;
    for (int i = 0; i < m; ++i) {
        out[2 * i] = approximation[i];
        out[2 * i + 1] = details[i];
    }
    return 0;
}

DWT01::DWT01(int level) : DWT00(level)
{
    const double s3 = std::sqrt(3.0);
    const double d = 4.0 * std::sqrt(2.0);
    const double c0 = (1.0 + s3) / d;
    const double c1 = (3.0 + s3) / d;
    const double c2 = (3.0 - s3) / d;
    const double c3 = (1.0 - s3) / d;
    const double split[4] = {c0, c1, c2, c3};
    const double splitDetail[4] = {c3, -c2, c1, -c0};
    const double mergeEven[4] = {c2, c1, c0, c3};
    const double mergeOdd[4] = {c3, -c0, c1, -c2};
    std::copy_n(split, 4, split_);
    std::copy_n(splitDetail, 4, splitDetail_);
    std::copy_n(mergeEven, 4, mergeEven_);
    std::copy_n(mergeOdd, 4, mergeOdd_);
}

int DWT01::TransformationP0(int n, double* x, double* approximation, double* details)
{
    if (n < 4 || n % 2 != 0 || !x || !approximation || !details)
        return -1;
    for (int j = 0; j + 4 <= n; j += 2) {
        approximation[j / 2] = Taps(split_, x[j], x[j + 1], x[j + 2], x[j + 3]);
        details[j / 2] = Taps(splitDetail_, x[j], x[j + 1], x[j + 2], x[j + 3]);
    }
    // The last pair wraps around to the start.
    approximation[n / 2 - 1] = Taps(split_, x[n - 2], x[n - 1], x[0], x[1]);
    details[n / 2 - 1] = Taps(splitDetail_, x[n - 2], x[n - 1], x[0], x[1]);
    return 0;
}

int DWT01::ITransformationP0(int n, double* approximation, double* details, double* y)
{
    if (n < 4 || n % 2 != 0 || n > static_cast<int>(a_.size()) || !approximation || !details || !y)
        return -1;
    double* a = a_.data();
    LHVermischung(n / 2, approximation, details, a);
    y[0] = Taps(mergeEven_, a[n - 2], a[n - 1], a[0], a[1]);
    y[1] = Taps(mergeOdd_, a[n - 2], a[n - 1], a[0], a[1]);
    for (int j = 0; j + 4 <= n; j += 2) {
        y[j + 2] = Taps(mergeEven_, a[j], a[j + 1], a[j + 2], a[j + 3]);
        y[j + 3] = Taps(mergeOdd_, a[j], a[j + 1], a[j + 2], a[j + 3]);
    }
    return 0;
}

DWT02::DWT02(int level) : DWT00(level) {}

int DWT02::TransformationP0(int n, double* x, double* approximation, double* details)
{
    if (n < 2 || n % 2 != 0 || !x || !approximation || !details)
        return -1;
    for (int i = 0; i < n / 2; ++i) {
        const double p = x[2 * i];
        const double q = x[2 * i + 1];
        approximation[i] = kHaar * (p + q);
        details[i] = kHaar * (p - q);
    }
    return 0;
}

int DWT02::ITransformationP0(int n, double* approximation, double* details, double* y)
{
    if (n < 2 || n % 2 != 0 || n > static_cast<int>(a_.size()) || !approximation || !details || !y)
        return -1;
    double* a = a_.data();
    LHVermischung(n / 2, approximation, details, a);
    for (int i = 0; i < n / 2; ++i) {
        y[2 * i] = kHaar * (a[2 * i] + a[2 * i + 1]);
        y[2 * i + 1] = kHaar * (a[2 * i] - a[2 * i + 1]);
    }
    return 0;
}
