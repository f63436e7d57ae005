// Gamma and sRGB curves as tables, applied to planes and to single values.
#include "LookUpTabellen.h"

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace darkroom;

namespace {

constexpr int kFullTable = 65536;

// The curves on 0 ... 1 with the constants and break points of the library's
// sRGB tables (0.00304 and 0.03928, compared strictly).
double Encode(double x)
{
    return x < 0.00304 ? 12.92 * x : 1.055 * std::pow(x, 0.416666666667) - 0.055;
}

double Decode(double v)
{
    return v < 0.03928 ? 0.077399380805 * v : std::pow((v + 0.055) / 1.055, 2.4);
}

double Exponent(double gamma)
{
    return gamma > 0.0 ? gamma : 1.0;
}

// 0 when n is usable, else the code of the gamma family.
int MaximumCode(int n)
{
    if (n < 0)
        return 1;
    if (n > 65535)
        return 2;
    return 0;
}

// entry i = round(n f(i / n)) for i = 0 ... n; with n = 0 the single entry 0.
template <typename F>
void BuildCurve(int n, unsigned short* table, F f)
{
    if (n == 0) {
        table[0] = 0;
        return;
    }
    const double top = n;
    for (int i = 0; i <= n; ++i)
        table[i] = Low16(TruncateToInt(top * f(i / top) + 0.5));
}

template <typename F>
int CurveTable(int n, unsigned short* table, F f)
{
    if (!table)
        return -1;
    if (const int code = MaximumCode(n))
        return code;
    BuildCurve(n, table, f);
    return 0;
}

// The curve through a table applied to three planes. fullTable: 65536
// entries, 0 beyond n; otherwise n + 1 entries and indices limited to n.
// blackAsOne: pixel 0 reads entry 1.
template <typename F>
int CurvePlanes(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, bool fullTable, bool blackAsOne, F f)
{
    if (!SamePlanes(red, green, blue))
        return -1;
    if (const int code = MaximumCode(n))
        return code;
    std::vector<unsigned short> table(fullTable ? kFullTable : static_cast<std::size_t>(n) + 1, 0);
    BuildCurve(n, table.data(), f);
    const unsigned top = fullTable ? kFullTable - 1 : static_cast<unsigned>(n);
    const unsigned low = blackAsOne ? 1 : 0;
    const long long count = PixelCount(red);
    for (CI2Matrix* plane : {red, green, blue})
        for (long long i = 0; i < count; ++i) {
            const unsigned p = std::max<unsigned>(plane->Pixels[i], low);
            plane->Pixels[i] = table[std::min(p, top)];
        }
    return 1;
}

template <typename F>
int CurveValues(int n, double& red, double& green, double& blue, F f)
{
    if (const int code = MaximumCode(n))
        return code;
    const double top = n;
    for (double* v : {&red, &green, &blue})
        if (*v > 0.0)
            *v = n == 0 ? 0.0 : top * f(*v / top);
    return 0;
}

}  // namespace

int CreateGammaLut(int n, unsigned short* table, double gamma)
{
    const double e = 1.0 / Exponent(gamma);
    return CurveTable(n, table, [e](double x) { return std::pow(x, e); });
}

int CreateInverseGammaLut(int n, unsigned short* table, double gamma)
{
    if (!table)
        return -1;
    if (const int code = MaximumCode(n))
        return code;
    std::fill_n(table, kFullTable, 0);
    const double e = Exponent(gamma);
    BuildCurve(n, table, [e](double x) { return std::pow(x, e); });
    return 0;
}

int CreatesRGBGammaLut(int n, unsigned short* table)
{
    return CurveTable(n, table, Encode);
}

int _CreateLut_sRGB(int n, unsigned short* table)
{
    return CreatesRGBGammaLut(n, table);
}

int CreateInversesRGBGammaLut(int n, unsigned short* table)
{
    return CurveTable(n, table, Decode);
}

int _GammaKorrektur(double gamma, int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    const double e = 1.0 / Exponent(gamma);
    return CurvePlanes(n, red, green, blue, true, true, [e](double x) { return std::pow(x, e); });
}

int _GammaKorrekturInvers(double gamma, int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    const double e = Exponent(gamma);
    return CurvePlanes(n, red, green, blue, true, true, [e](double x) { return std::pow(x, e); });
}

int _GammaKorrektur_sRGB(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return CurvePlanes(n, red, green, blue, true, true, Encode);
}

int _GammaKorrektur_sRGB2(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return CurvePlanes(n, red, green, blue, true, false, Encode);
}

int _GammaKorrekturInvers_sRGB(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return CurvePlanes(n, red, green, blue, false, true, Decode);
}

int _GammaKorrekturInvers_sRGB2(int n, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    return CurvePlanes(n, red, green, blue, false, false, Decode);
}

int _GammaKorrektur(double gamma, int n, double& red, double& green, double& blue)
{
    const double e = 1.0 / Exponent(gamma);
    return CurveValues(n, red, green, blue, [e](double x) { return std::pow(x, e); });
}

int _GammaKorrekturInvers(double gamma, int n, double& red, double& green, double& blue)
{
    const double e = Exponent(gamma);
    return CurveValues(n, red, green, blue, [e](double x) { return std::pow(x, e); });
}

int _GammaKorrektur_sRGB(int n, double& red, double& green, double& blue)
{
    return CurveValues(n, red, green, blue, Encode);
}

int _GammaKorrekturInvers_sRGB(int n, double& red, double& green, double& blue)
{
    return CurveValues(n, red, green, blue, Decode);
}
