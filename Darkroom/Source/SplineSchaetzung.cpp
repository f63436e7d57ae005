#include "SplineSchaetzung.h"

#include "CTimeTable.h"
#include "DMatrizen000.h"
#include "DMatrizen001.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kRefused = -1;
constexpr double kTolerance = 0.001;
constexpr int kIterations = 1000;
constexpr int kMaxOrder = 4;

// Piece m (0 ... order - 1) of the uniform B-spline of the order at sample p
// of an interval of h samples.
double Piece(int order, int m, int p, int h)
{
    const double t = static_cast<double>(p) / h;
    if (order == 1)
        return 1.0;
    if (order == 2)
        return m == 0 ? t : 1.0 - t;
    const double half = p / (2.0 * h);
    const double q[3] = {half * t, (1.0 - half) * t + (0.5 + half) * (1.0 - t), (0.5 - half) * (1.0 - t)};
    if (order == 3)
        return q[m];
    const double third = p / (3.0 * h);
    switch (m) {
    case 0: return third * q[0];
    case 1: return (1.0 - third) * q[0] + (1.0 / 3 + third) * q[1];
    case 2: return (2.0 / 3 - third) * q[1] + (2.0 / 3 + third) * q[2];
    default: return (1.0 / 3 - third) * q[2];
    }
}

int OrderOf(int k, int n)
{
    const int edge = std::min(k, n - 1 - k);
    return std::min(edge + 1, kMaxOrder);
}

}  // namespace

CSplineSchaetzung::CSplineSchaetzung()
    : segmentLength(1),
      sampleCount(0),
      zeroOffset(0),
      extensionFactor(3),
      leftExtension(0),
      weights_(nullptr),
      values_(nullptr),
      log_(std::make_unique<CTimeTable>())
{
}

CSplineSchaetzung::~CSplineSchaetzung() = default;

bool CSplineSchaetzung::Store(int n, int h, int* weights, int* values, int zero)
{
    sampleCount = n;
    segmentLength = h;
    zeroOffset = zero;
    weights_ = weights;
    values_ = values;
    return n >= 1 && h >= 1 && weights && values;
}

int CSplineSchaetzung::XYVektorInit()
{
    if (sampleCount < 1 || !weights_ || !values_)
        return 1;
    const auto n = static_cast<std::size_t>(sampleCount);
    extendedValues.assign(values_, values_ + n);
    extendedWeights.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        extendedWeights[i] = weights_[i] != 0 ? 1 : 0;
    leftExtension = 0;
    return 0;
}

int CSplineSchaetzung::XYVektorErweiterung()
{
    if (extendedValues.empty())
        return 1;
    const auto e = static_cast<std::size_t>(Step());
    const double firstValue = extendedValues.front();
    const double lastValue = extendedValues.back();
    const int firstWeight = extendedWeights.front();
    const int lastWeight = extendedWeights.back();
    extendedValues.insert(extendedValues.begin(), e, firstValue);
    extendedValues.insert(extendedValues.end(), e, lastValue);
    extendedWeights.insert(extendedWeights.begin(), e, firstWeight);
    extendedWeights.insert(extendedWeights.end(), e, lastWeight);
    leftExtension += static_cast<int>(e);
    return 0;
}

namespace {

// The reflection span about a: indexes a - 1 - i and a + 1 + i for i < k.
long long ReflectionSpan(long long a, long long length)
{
    long long k = 2 * a + 1 > length ? length - a - 1 : a;
    return std::max(k, 0LL);
}

}  // namespace

namespace {

// Entries a - 1 - i take those of a + 1 + i (negated for an odd
// reflection), for as far as both sides reach.
template <typename T>
void ReflectAbout(std::vector<T>& v, long long a, bool negate)
{
    const long long length = static_cast<long long>(v.size());
    if (a < 0 || a >= length)
        return;
    for (long long i = 0; i < ReflectionSpan(a, length); ++i) {
        const T mirrored = v[static_cast<std::size_t>(a + 1 + i)];
        v[static_cast<std::size_t>(a - 1 - i)] = negate ? -mirrored : mirrored;
    }
}

}  // namespace

int CSplineSchaetzung::YNullPunktSpiegelungLinks()
{
    if (extendedValues.empty())
        return 1;
    ReflectAbout(extendedValues, static_cast<long long>(leftExtension) + zeroOffset, true);
    return 0;
}

int CSplineSchaetzung::XSpiegelungLinks()
{
    if (extendedWeights.empty())
        return 1;
    ReflectAbout(extendedWeights, static_cast<long long>(leftExtension) + zeroOffset, false);
    return 0;
}

int CSplineSchaetzung::YPunktSpiegelungRechts()
{
    if (extendedValues.empty())
        return 1;
    const long long e = Step();
    const long long c = static_cast<long long>(extendedValues.size()) - e - 1;
    for (long long i = 0; i < e && c - 1 - i >= 0; ++i)
        extendedValues[static_cast<std::size_t>(c + 1 + i)] =
            2 * extendedValues[static_cast<std::size_t>(c)] - extendedValues[static_cast<std::size_t>(c - 1 - i)];
    return 0;
}

int CSplineSchaetzung::XSpiegelungRechts()
{
    if (extendedWeights.empty())
        return 1;
    const long long e = Step();
    const long long c = static_cast<long long>(extendedWeights.size()) - e - 1;
    for (long long i = 0; i < e && c - 1 - i >= 0; ++i)
        extendedWeights[static_cast<std::size_t>(c + 1 + i)] = extendedWeights[static_cast<std::size_t>(c - 1 - i)];
    return 0;
}

int CSplineSchaetzung::XYVektorErweiterungRechts()
{
    if (extendedValues.empty())
        return 1;
    const std::size_t e = static_cast<std::size_t>(Step());
    const std::size_t start = extendedValues.size() - e;
    for (std::size_t i = 0; i < e; ++i) {
        const std::size_t source = static_cast<std::size_t>(sampleCount) + i;
        extendedValues[start + i] = values_[source];
        extendedWeights[start + i] = weights_[source] != 0 ? 1 : 0;
    }
    return 0;
}

int CSplineSchaetzung::ExtendLeft()
{
    if (XYVektorInit() != 0)
        return kRefused;
    XYVektorErweiterung();
    YNullPunktSpiegelungLinks();
    XSpiegelungLinks();
    return 0;
}

int CSplineSchaetzung::FinishEnds()
{
    extendedWeights.front() = 1;
    extendedWeights.back() = 1;
    XYVektorErweiterung();
    return 0;
}

int CSplineSchaetzung::BerechneErweiterungsVektoren(int n, int h, int* weights, int* values, int zero)
{
    if (!Store(n, h, weights, values, zero) || ExtendLeft() != 0)
        return kRefused;
    YPunktSpiegelungRechts();
    XSpiegelungRechts();
    return FinishEnds();
}

int CSplineSchaetzung::BerechneErweiterungsVektoren2(int, int n, int h, int* weights, int* values, int zero)
{
    if (!Store(n, h, weights, values, zero) || ExtendLeft() != 0)
        return kRefused;
    XYVektorErweiterungRechts();
    return FinishEnds();
}

int CSplineSchaetzung::Spline3DStuetzpunktschaetzungPlus()
{
    coefficients.clear();
    const int h = segmentLength;
    if (h < 1 || extendedValues.empty())
        return kRefused;
    const int N = static_cast<int>(extendedValues.size()) / h;
    const int kept = N - 3 * (extensionFactor + 1) - 1;
    const int first = extensionFactor + 2;
    // Every coefficient needs its neighbours of its own order inside the
    // system, and the kept ones must exist.
    if (N < 2 * kMaxOrder || kept < 1 || first + kept > N)
        return kRefused;
    auto y = [&](int interval, int p) { return extendedValues[static_cast<std::size_t>(interval) * h + p]; };
    auto w = [&](int interval, int p) { return extendedWeights[static_cast<std::size_t>(interval) * h + p]; };
    DMatrix M(N, N);
    std::fill(M.Elements, M.Elements + static_cast<std::size_t>(N) * N, 0.0);
    DVektor b(N);
    for (int k = 0; k < N; ++k) {
        const int o = OrderOf(k, N);
        double rhs = 0;
        for (int m = 0; m < o; ++m)
            for (int p = 0; p < h; ++p)
                rhs += Piece(o, m, p, h) * y(k + m, p) * w(k + m, p);
        b.Elements[k] = rhs;
        for (int m = 0; m < o; ++m)
            for (int m2 = 0; m2 < o; ++m2) {
                double sum = 0;
                for (int p = 0; p < h; ++p)
                    sum += Piece(o, m, p, h) * Piece(o, m2, p, h) * w(k + m, p);
                M.Elements[static_cast<std::size_t>(k) * N + (k + m - m2)] += sum;
            }
    }
    DMatrix inverse(N, N);
    const int inverted = MInvers(&M, &inverse, kTolerance, kIterations);
    if (inverted == kNotInvertible) {
        char label[80];
        std::snprintf(label, sizeof label, "MInvers %d: spline of %d intervals not estimated", inverted, N);
        log_->AddEintrag(inverted, label);
        return kNotInvertible;
    }
    DVektor c(N);
    MatrixVektorMultiplikation(&inverse, &b, &c);
    coefficients.assign(c.Elements + first, c.Elements + first + kept);
    return 0;
}

int CSplineSchaetzung::SplineKurvenSchaetzungMitOffset(int n, int h, int* weights, int* values, int zero)
{
    const int code = BerechneErweiterungsVektoren(n, h, weights, values, zero);
    return code != 0 ? code : Spline3DStuetzpunktschaetzungPlus();
}

int CSplineSchaetzung::SplineKurvenSchaetzungMitOffset2(int unused, int n, int h, int* weights, int* values,
                                                        int zero)
{
    const int code = BerechneErweiterungsVektoren2(unused, n, h, weights, values, zero);
    return code != 0 ? code : Spline3DStuetzpunktschaetzungPlus();
}

int CSplineSchaetzung::UpdateSplineVektoren(int* ints, double* doubles)
{
    if (ints) {
        ints[1] = extensionFactor;
        ints[2] = segmentLength;
        ints[3] = sampleCount;
    }
    if (doubles)
        std::copy(coefficients.begin(), coefficients.end(), doubles);
    return static_cast<int>(coefficients.size());
}

int CSplineSchaetzung::GetErweiterungsVektorenLen(int& length)
{
    if (extendedValues.empty())
        return kRefused;
    length = static_cast<int>(extendedValues.size());
    return 0;
}

int CSplineSchaetzung::GetErweiterungsVektoren(int capacity, int* weights, int* values)
{
    const int length = static_cast<int>(extendedValues.size());
    if (length == 0 || capacity < length || !weights || !values)
        return kRefused;
    for (int i = 0; i < length; ++i) {
        weights[i] = extendedWeights[static_cast<std::size_t>(i)];
        const double v = extendedValues[static_cast<std::size_t>(i)] + 0.5;
        values[i] = static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
    }
    return 0;
}
