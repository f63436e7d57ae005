#include "ImgCurve.h"

#include "ImgColorFunc.h"
#include "ImgLibDebug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgCurve";
// The smallest gap MovePt keeps between neighbouring points.
constexpr double kMinGap = 1.0 / 255.0;
// SetGamma lays out at least this many points.
constexpr std::int32_t kGammaPoints = 10;
constexpr std::size_t kSavedHeader = 4;

double Clamp01(double v) { return std::min(std::max(v, 0.0), 1.0); }

std::uint16_t Scale(double v, double scale) { return std::uint16_t(std::int64_t(v * scale + 0.5)); }

double MaxValue(int bits) { return double((std::uint32_t(1) << bits) - 1); }

} // namespace

ImgCurve::ImgCurve(std::int32_t capacity, CurveMode mode, bool autoDestroy)
    : TKLink(0, autoDestroy), mMode(mode), mCapacity(std::max(capacity, std::int32_t(2)))
{
    SetDiagnosticName("ImgCurve");
    Allocate(capacity < 0 ? capacity : mCapacity);
    std::fill(mX.get(), mX.get() + mCapacity, 0.0);
    std::fill(mY.get(), mY.get() + mCapacity, 0.0);
    std::fill(mY2.get(), mY2.get() + mCapacity, 0.0);
    Identity();
    Prepare();
}

ImgCurve::ImgCurve(const ImgCurve& other, bool autoDestroy)
    : TKLink(0, autoDestroy), mMode(other.mMode), mCapacity(other.mCapacity)
{
    SetDiagnosticName("ImgCurve");
    Allocate(mCapacity);
    CopyPoints(other);
    Prepare();
}

ImgCurve* ImgCurve::Create(std::int32_t capacity, CurveMode mode, bool autoDestroy)
{
    return new ImgCurve(capacity, mode, autoDestroy);
}

ImgCurve* ImgCurve::Clone() const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    return new ImgCurve(*this, true);
}

ImgCurve& ImgCurve::operator=(const ImgCurve& other)
{
    if (this == &other)
        return *this;
    TKCriticalSectionAutoBlock guard(mCurveLock);
    TKCriticalSectionAutoBlock otherGuard(other.mCurveLock);
    Allocate(other.mCapacity);
    mMode = other.mMode;
    mCapacity = other.mCapacity;
    CopyPoints(other);
    return *this;
}

ImgCurve::~ImgCurve() = default;

void ImgCurve::Allocate(std::int32_t capacity)
{
    // A negative capacity fails here with the standard allocation exception.
    mX.reset(new double[capacity]);
    mY.reset(new double[capacity]);
    mY2.reset(new double[capacity]);
}

void ImgCurve::CopyPoints(const ImgCurve& other)
{
    mCount = other.mCount;
    std::copy(other.mX.get(), other.mX.get() + mCapacity, mX.get());
    std::copy(other.mY.get(), other.mY.get() + mCapacity, mY.get());
    std::copy(other.mY2.get(), other.mY2.get() + mCapacity, mY2.get());
    ForgetSegment();
}

void ImgCurve::Identity()
{
    mCount = 2;
    mX[0] = 0;
    mY[0] = 0;
    mX[1] = 1;
    mY[1] = 1;
    ForgetSegment();
}

void ImgCurve::Prepare()
{
    ForgetSegment();
    if (mMode == eSpline)
        ComputeSecondDerivatives();
}

void ImgCurve::ComputeSecondDerivatives()
{
    const std::int32_t n = mCount;
    std::vector<double> u(std::size_t(n), 0.0);
    mY2[0] = 0;
    mY2[n - 1] = 0;
    for (std::int32_t i = 1; i < n - 1; ++i) {
        const double sig = (mX[i] - mX[i - 1]) / (mX[i + 1] - mX[i - 1]);
        const double p = sig * mY2[i - 1] + 2;
        mY2[i] = (sig - 1) / p;
        const double d = (mY[i + 1] - mY[i]) / (mX[i + 1] - mX[i]) - (mY[i] - mY[i - 1]) / (mX[i] - mX[i - 1]);
        u[std::size_t(i)] = (6 * d / (mX[i + 1] - mX[i - 1]) - sig * u[std::size_t(i - 1)]) / p;
    }
    for (std::int32_t k = n - 2; k >= 0; --k)
        mY2[k] = mY2[k] * mY2[k + 1] + u[std::size_t(k)];
}

void ImgCurve::Reset()
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    Identity();
    Prepare();
}

void ImgCurve::SetMode(CurveMode mode)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    mMode = mode;
    Prepare();
}

void ImgCurve::Init()
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    Prepare();
}

bool ImgCurve::AddPt(std::int32_t i, double x, double y)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (mCount >= mCapacity || i < 0 || i >= mCount)
        return false;
    for (std::int32_t k = mCount; k > i; --k) {
        mX[k] = mX[k - 1];
        mY[k] = mY[k - 1];
    }
    mX[i] = x;
    mY[i] = y;
    ++mCount;
    Prepare();
    return true;
}

bool ImgCurve::RmvPt(std::int32_t i)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (mCount <= 2 || i < 0 || i >= mCount)
        return false;
    for (std::int32_t k = i; k < mCount - 1; ++k) {
        mX[k] = mX[k + 1];
        mY[k] = mY[k + 1];
    }
    --mCount;
    Prepare();
    return true;
}

bool ImgCurve::SetPt(std::int32_t i, double x, double y)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (i < 0 || i >= mCount)
        return false;
    mX[i] = Clamp01(x);
    mY[i] = Clamp01(y);
    Prepare();
    return true;
}

bool ImgCurve::MovePt(std::int32_t i, double dx, double dy)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (i < 0 || i >= mCount)
        return false;
    double x = mX[i] + dx;
    if (i == 0) {
        x = std::min(std::max(x, 0.0), mX[1] - kMinGap);
    } else {
        const double low = mX[i - 1] + kMinGap;
        const double high = i == mCount - 1 ? 1.0 : mX[i + 1] - kMinGap;
        if (x < low)
            x = low;
        else if (x > high)
            x = high;
    }
    mX[i] = x;
    mY[i] = Clamp01(mY[i] + dy);
    Prepare();
    return true;
}

void ImgCurve::SetXY(const double* xs, const double* ys, std::int32_t n)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    const std::int32_t count = std::min(n, mCapacity);
    if (count < 2)
        return;
    std::copy(xs, xs + count, mX.get());
    std::copy(ys, ys + count, mY.get());
    mCount = count;
    Prepare();
}

void ImgCurve::SetGamma(double gamma)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (mCapacity < kGammaPoints)
        ImgRaise(std::length_error("std::length_error"), kSource, __LINE__);
    ImgExpFunc exposure(1 / gamma);
    mCount = std::max(mCount, kGammaPoints);
    for (std::int32_t i = 0; i < mCount; ++i) {
        double t = double(i) / double(mCount - 1);
        mY[i] = t;
        exposure(t, 0);
        mX[i] = t;
    }
    mMode = eSpline;
    Prepare();
}

template <typename Read>
void ImgCurve::TakePoints(std::int32_t count, Read read)
{
    for (std::int32_t i = 0; i < count; ++i) {
        double x = 0;
        double y = 0;
        read(i, x, y);
        mX[i] = Clamp01(x);
        mY[i] = Clamp01(y);
    }
    mCount = count;
    ForgetSegment();
}

std::int32_t ImgCurve::Unpack(const std::uint16_t* table, std::size_t tableLength, int bits)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (tableLength < 1)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, __LINE__);
    const std::int32_t count = std::min(std::int32_t(table[0]), mCapacity);
    if (count < 2)
        return mCount;
    if (tableLength < 1 + 2 * std::size_t(count))
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, __LINE__);
    const double scale = MaxValue(bits);
    TakePoints(count, [&](std::int32_t i, double& x, double& y) {
        y = table[1 + 2 * i] / scale;
        x = table[2 + 2 * i] / scale;
    });
    return mCount;
}

std::int32_t ImgCurve::Restore(const std::uint8_t* block, std::size_t size)
{
    if (size < kSavedHeader + 2)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, __LINE__);
    std::int32_t mode = 0;
    std::memcpy(&mode, block, sizeof mode);
    if (mode != eLinear && mode != eSpline)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, __LINE__);
    std::vector<std::uint16_t> table((size - kSavedHeader) / 2);
    std::memcpy(table.data(), block + kSavedHeader, table.size() * 2);
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (std::min(std::int32_t(table[0]), mCapacity) < 2)
        return mCount;
    Unpack(table.data(), table.size(), kSavedBits);
    mMode = CurveMode(mode);
    Prepare();
    return mCount;
}

bool ImgCurve::GetPt(std::int32_t i, double& x, double& y) const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (i < 0 || i >= mCount)
        return false;
    x = mX[i];
    y = mY[i];
    return true;
}

bool ImgCurve::FindPt(std::int32_t& index, double x, double y, double toleranceX, double toleranceY) const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    for (std::int32_t i = 0; i < mCount; ++i) {
        if (std::abs(mX[i] - x) <= toleranceX && std::abs(mY[i] - y) <= toleranceY) {
            index = i;
            return true;
        }
    }
    return false;
}

bool ImgCurve::Touched(std::int32_t& segment, double& y, double x, double yReference, double tolerance)
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    y = (*this)(x);
    if (std::abs(y - yReference) > tolerance)
        return false;
    segment = mSegHi;
    return true;
}

void ImgCurve::Locate(const double* values, double v)
{
    if (values[mSegLo] <= v && v < values[mSegHi])
        return;
    std::int32_t lo = 0;
    std::int32_t hi = mCount - 1;
    while (hi - lo > 1) {
        const std::int32_t mid = (lo + hi) / 2;
        if (v < values[mid])
            hi = mid;
        else
            lo = mid;
    }
    mSegLo = lo;
    mSegHi = hi;
}

double ImgCurve::Interpolate(double x, CurveMode mode) const
{
    const double xlo = mX[mSegLo];
    const double xhi = mX[mSegHi];
    const double h = xhi - xlo;
    if (h == 0)
        return 0;
    const double ylo = mY[mSegLo];
    const double yhi = mY[mSegHi];
    switch (mode) {
    case eLinear:
        return ylo + (yhi - ylo) / h * (x - xlo);
    case eSpline: {
        const double a = (xhi - x) / h;
        const double b = (x - xlo) / h;
        return a * ylo + b * yhi + ((a * a * a - a) * mY2[mSegLo] + (b * b * b - b) * mY2[mSegHi]) * (h * h) / 6;
    }
    default:
        return 0;
    }
}

double ImgCurve::operator()(double x)
{
    if (x <= 0)
        return mY[0];
    if (x >= 1)
        return mY[mCount - 1];
    Locate(mX.get(), x);
    return Clamp01(Interpolate(x, mMode));
}

double ImgCurve::Linear(double x)
{
    Locate(mX.get(), x);
    return Interpolate(x, eLinear);
}

double ImgCurve::Spline(double x)
{
    Locate(mX.get(), x);
    return Interpolate(x, eSpline);
}

double ImgCurve::InvLinear(double y)
{
    Locate(mY.get(), y);
    const double dy = mY[mSegHi] - mY[mSegLo];
    if (dy == 0)
        return 0;
    return mX[mSegLo] + (y - mY[mSegLo]) * (mX[mSegHi] - mX[mSegLo]) / dy;
}

double ImgCurve::InvSpline(double y)
{
    Locate(mY.get(), y);
    return y;
}

double ImgCurve::LocateX(double x)
{
    Locate(mX.get(), x);
    return x;
}

double ImgCurve::LocateY(double y)
{
    Locate(mY.get(), y);
    return y;
}

bool ImgCurve::IsUnity() const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    return mX[0] == 0 && mY[0] == 0 && mX[1] == 1 && mY[1] == 1;
}

bool ImgCurve::operator==(const ImgCurve& other) const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    if (mMode != other.mMode || mCapacity != other.mCapacity || mCount != other.mCount)
        return false;
    return std::equal(mX.get(), mX.get() + mCount, other.mX.get()) &&
           std::equal(mY.get(), mY.get() + mCount, other.mY.get());
}

std::uint16_t* ImgCurve::Pack(int bits, std::uint16_t* table) const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    const double scale = MaxValue(bits);
    table[0] = std::uint16_t(mCount);
    for (std::int32_t i = 0; i < mCount; ++i) {
        table[1 + 2 * i] = Scale(mY[i], scale);
        table[2 + 2 * i] = Scale(mX[i], scale);
    }
    return table;
}

std::vector<std::uint16_t> ImgCurve::Pack(int bits) const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    std::vector<std::uint16_t> table(2 * std::size_t(mCount) + 1);
    Pack(bits, table.data());
    return table;
}

std::vector<std::uint8_t> ImgCurve::Save() const
{
    TKCriticalSectionAutoBlock guard(mCurveLock);
    const std::vector<std::uint16_t> table = Pack(kSavedBits);
    std::vector<std::uint8_t> block(4 * std::size_t(mCount) + 8, 0);
    const std::int32_t mode = mMode;
    std::memcpy(block.data(), &mode, sizeof mode);
    std::memcpy(block.data() + kSavedHeader, table.data(), table.size() * 2);
    return block;
}
