#include "Testmuster.h"

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace darkroom;

namespace {

constexpr double kTwoPi = 6.283185307178;
constexpr double kHalfPi = 1.5707963267945;
constexpr double kPi = 3.141592653589;
constexpr double kHalfRange = 1073741823.5;

// Numbers uniform over 0 ... 2147483647 from a generator of its own.
class Draw
{
public:
    explicit Draw(int seed) : generator_(static_cast<std::uint32_t>(seed)), last_(seed) {}
    int operator()()
    {
        last_ = static_cast<int>(generator_() >> 1);
        return last_;
    }
    int Last() const { return last_; }

private:
    std::mt19937 generator_;
    int last_;
};

unsigned short Stored(double v)
{
    return Low16(TruncateToInt(v));
}

// Pixel v (truncated) raised to 0, kept to 16 bits.
unsigned short NonNegative(double v)
{
    return Low16(std::max(TruncateToInt(v), 0));
}

// f(x, y) for every pixel, x = j - cx and y = -(i - cy) (so the centre's own
// row has y = -0 and the angle left of the centre is -pi).
template <typename F>
void Geometric(CI2Matrix* plane, int cx, int cy, F f)
{
    for (int i = 0; i < plane->Rows; ++i) {
        const double y = -static_cast<double>(static_cast<long long>(i) - cy);
        unsigned short* row = RowOf(plane, i);
        for (int j = 0; j < plane->Columns; ++j)
            f(row[j], static_cast<double>(static_cast<long long>(j) - cx), y);
    }
}

int Toggle(int value, int va, int vb)
{
    return value == vb ? va : vb;
}

// The checkerboard with first(i), the value of row i's first cell, in place
// of va.
template <typename First>
void Board(int w, int h, int vb, CI2Matrix* plane, First first)
{
    int e = vb;
    for (int i = 0; i < plane->Rows; ++i) {
        const int va = first(i);
        if (i % h == 0)
            e = Toggle(e, va, vb);
        int f = e == vb ? va : vb;
        unsigned short* row = RowOf(plane, i);
        for (int j = 0; j < plane->Columns; ++j) {
            if (j % w == 0)
                f = Toggle(f, va, vb);
            row[j] = Low16(f);
        }
    }
}

void MarkCell(int w, int h, int bx, int by, int mark, CI2Matrix* plane)
{
    const long long x0 = static_cast<long long>(std::max(bx, 0)) * w;
    const long long y0 = static_cast<long long>(std::max(by, 0)) * h;
    if (x0 >= plane->Columns || y0 >= plane->Rows)
        return;
    const long long x1 = std::min<long long>(x0 + w, plane->Columns);
    const long long y1 = std::min<long long>(y0 + h, plane->Rows);
    for (long long y = y0; y < y1; ++y)
        std::fill(RowOf(plane, y) + x0, RowOf(plane, y) + x1, Low16(mark));
}

}  // namespace

int BildRauschen(int seed, int mean, int sigma, CI2Matrix* plane)
{
    if (!IsPlane(plane))
        return -1;
    const double m = std::max(mean, 1);
    const double scale = std::max(sigma, 1) / (2147483647.0 / std::sqrt(12.0));
    Draw draw(seed);
    const long long n = PixelCount(plane);
    for (long long i = 0; i < n; ++i)
        plane->Pixels[i] = NonNegative((draw() - kHalfRange) * scale + 0.5 + m);
    return draw.Last();
}

int BildRauschenGauss(int seed, int mean, int sigma, CI2Matrix* plane)
{
    if (!IsPlane(plane))
        return -1;
    const double m = std::max(mean, 1);
    const double scale = std::max(sigma, 1) / 2147483647.0;
    Draw draw(seed);
    const long long n = PixelCount(plane);
    for (long long i = 0; i < n; ++i) {
        double s = 0.0;
        for (int k = 0; k < 12; ++k)
            s += draw() - kHalfRange;
        plane->Pixels[i] = NonNegative(s * scale + 0.5 + m);
    }
    return draw.Last();
}

int BildSinus(int nx, int ny, int lo, int hi, CI2Matrix* plane)
{
    if (!IsPlane(plane))
        return -1;
    const auto frequency = [](int size, int count) {
        const double period = static_cast<double>(size) / count;
        return period == 0.0 ? 0.0 : 6.283185307 / period;
    };
    const double wx = frequency(plane->Columns, nx);
    const double wy = frequency(plane->Rows, ny);
    const double middle = (static_cast<double>(hi) + lo) / 2.0;
    const double amplitude = (static_cast<double>(hi) - lo) / 2.0;
    for (int i = 0; i < plane->Rows; ++i) {
        const double rowPhase = i * wy;
        unsigned short* row = RowOf(plane, i);
        for (int j = 0; j < plane->Columns; ++j)
            row[j] = Stored(middle + amplitude * std::sin(j * wx + rowPhase));
    }
    return 0;
}

int BildRadiusSinus(int n, int lo, int hi, CI2Matrix* plane)
{
    if (!IsPlane(plane))
        return -1;
    const double period = static_cast<double>(plane->Columns) / n;
    if (period < 0.0)
        return 1;
    const double middle = (static_cast<double>(lo) + hi) / 2.0;
    const double amplitude = (static_cast<double>(hi) - lo) / 2.0;
    Geometric(plane, plane->Columns / 2, plane->Rows / 2, [&](unsigned short& p, double x, double y) {
        p = Stored(middle + amplitude * std::cos(std::sqrt(x * x + y * y) * kTwoPi / period));
    });
    return 0;
}

int BildGauss(int x0, int y0, int sigma, int amp, CI2Matrix* plane)
{
    if (!IsPlane(plane) || sigma == 0)
        return -1;
    const double s = static_cast<double>(2LL * sigma * sigma);
    Geometric(plane, x0, y0, [&](unsigned short& p, double x, double y) {
        p = Stored(amp * std::exp(-(x * x + y * y) / s));
    });
    return 0;
}

int BildGauss2(double x0, double y0, double sigma, double amp, CI2Matrix* plane)
{
    if (!IsPlane(plane) || sigma == 0.0)
        return -1;
    const double s = 2.0 * sigma * sigma;
    for (int i = 0; i < plane->Rows; ++i) {
        const double dy = i - y0;
        unsigned short* row = RowOf(plane, i);
        for (int j = 0; j < plane->Columns; ++j) {
            const double dx = j - x0;
            row[j] = Stored(amp * std::exp(-(dx * dx + dy * dy) / s));
        }
    }
    return 0;
}

int BildSiemenssternWueller(CI2Matrix* plane, double rInner, double rOuter, double lo, double hi, int spokes,
                            double phase, int cx, int cy)
{
    if (!IsPlane(plane))
        return -1;
    const int columns = plane->Columns;
    const int rows = plane->Rows;
    if (cx < 0)
        cx = columns / 2;
    if (cy < 0)
        cy = rows / 2;
    const double amp = (hi - lo) / 2.0;
    if (rInner == 0.0)
        rInner = spokes / kTwoPi;
    else if (rInner < -1.0)
        rInner = spokes / (-rInner) / kTwoPi;
    const double left = cx;
    const double top = cy;
    const double right = static_cast<double>(columns) - cx;
    const double bottom = static_cast<double>(rows) - cy;
    if (rOuter == 0.0)
        rOuter = std::max({std::hypot(left, top), std::hypot(right, top), std::hypot(right, bottom),
                           std::hypot(left, bottom)});
    else if (rOuter < 0.0)
        rOuter = std::min({left, top, right, bottom});
    Geometric(plane, cx, cy, [&](unsigned short& p, double x, double y) {
        const double r = std::sqrt(x * x + y * y);
        if (!(r < rOuter))
            return;
        const double theta = std::atan2(y, x);
        double v;
        if (r > rInner)
            v = lo + amp + amp * std::cos(spokes * theta + phase);
        else
            v = theta > kHalfPi || (theta > -kHalfPi && theta < 0.0) ? hi : lo;
        p = NonNegative(v);
    });
    return 0;
}

int BildFarbkreis(C3I2Matrizen* planes, int max, int cx, int cy)
{
    if (!IsPlanes(planes) || max < 0)
        return -1;
    CI2Matrix red;
    CI2Matrix green;
    CI2Matrix blue;
    red.Init(planes->Rows, planes->Columns, planes->Red);
    green.Init(planes->Rows, planes->Columns, planes->Green);
    blue.Init(planes->Rows, planes->Columns, planes->Blue);
    if (cx < 0)
        cx = planes->Columns / 2;
    if (cy < 0)
        cy = planes->Rows / 2;
    const double h = max / 2.0;
    const double top = max;
    const auto limited = [top](double v) { return Stored(std::clamp(v, 0.0, top)); };
    long long index = 0;
    Geometric(&red, cx, cy, [&](unsigned short&, double x, double y) {
        const double theta = std::atan2(y, x);
        const double c = h * (1.0 + std::cos(2.0 * theta));
        const double s = h * (1.0 + std::sin(2.0 * theta - kHalfPi));
        double v[3] = {0.0, 0.0, 0.0};
        if (theta > 0.0 && theta < kHalfPi) {
            v[0] = c;
            v[2] = s;
        } else if (theta >= kHalfPi && theta < kPi) {
            v[1] = std::fabs(c);
            v[2] = s;
        } else if (theta >= kPi) {
            // all three 0
        } else if (theta >= -kHalfPi && theta <= 0.0) {
            v[0] = h + std::fabs(c / 2.0);
            v[1] = std::fabs(s / 2.0);
        } else {
            v[0] = std::fabs(s / 2.0);
            v[1] = h + std::fabs(c / 2.0);
        }
        red.Pixels[index] = limited(v[0]);
        green.Pixels[index] = limited(v[1]);
        blue.Pixels[index] = limited(v[2]);
        ++index;
    });
    return 0;
}

int BildSchachbrett(int w, int h, int va, int vb, CI2Matrix* plane)
{
    if (!IsPlane(plane) || w < 1 || h < 1)
        return -1;
    Board(w, h, vb, plane, [va](int) { return va; });
    return 0;
}

int BildSchachbrettCode(int w, int h, int bx, int by, int va, int vb, int mark, CI2Matrix* plane)
{
    if (BildSchachbrett(w, h, va, vb, plane) != 0)
        return -1;
    MarkCell(w, h, bx, by, mark, plane);
    return 0;
}

int BildSchachbrettCode2(int w, int h, int bx, int by, int va, int vb, int mark, CI2Matrix* plane)
{
    if (!IsPlane(plane) || w < 1 || h < 1)
        return -1;
    const int band = static_cast<int>((static_cast<long long>(va) + mark) / 2);
    Board(w, h, vb, plane, [=](int i) { return (i / h) % 5 == 0 ? band : va; });
    MarkCell(w, h, bx, by, mark, plane);
    return 0;
}
