#include "HalmoLabTransformationsInterface1.h"

#include "FarbWerte.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

using darkroom::ClampToGrey;
using darkroom::IsPlane;
using darkroom::Overlaps;
using darkroom::PixelCount;
using darkroom::SameSize;
using darkroom::TruncateToInt;

namespace {

// Table sizes beyond these are refused as a failed allocation: 2^20 covers
// every useful cube-root resolution, the reciprocal table grows with the
// lightness factor.
constexpr int kMaxXyzBits = 20;
constexpr int kMaxTmBits = 24;
constexpr long long kMaxReciprocalEntries = 1LL << 24;

// Products of table entries, matrix coefficients and colours exceed 64 bits
// only with extreme settings; these keep them exact.
using Wide = __int128;

// The largest of three values.
double LargestOf(double a, double b, double c)
{
    double m = a;
    if (b > m)
        m = b;
    if (c > m)
        m = c;
    return m;
}

}  // namespace

HalmoLabTransformationsInterface::~HalmoLabTransformationsInterface() = default;

HalmoLabTransformationsInterface* CreateHalmoLabTransformationsInterface()
{
    return new (std::nothrow) HalmoLabTransformationsInterface1();
}

HalmoLabTransformationsInterface1::HalmoLabTransformationsInterface1()
{
    greyBits = GetMax2erPotenz(16383);
    std::fill(rgbToXyz.Elements, rgbToXyz.Elements + 9, 0.0);
    std::fill(normMatrix.Elements, normMatrix.Elements + 9, 0.0);
}

HalmoLabTransformationsInterface1::~HalmoLabTransformationsInterface1() = default;

int HalmoLabTransformationsInterface1::GetVersion(int& major, int& minor, int& revision)
{
    major = 1;
    minor = 0;
    revision = 1;
    return 0;
}

int HalmoLabTransformationsInterface1::GetLastError()
{
    return 0;
}

int HalmoLabTransformationsInterface1::Init(DMatrix* m)
{
    if (!m || m->Rows != 3 || m->Columns != 3 || !m->Elements)
        return 1;
    std::copy(m->Elements, m->Elements + 9, rgbToXyz.Elements);
    return 0;
}

int HalmoLabTransformationsInterface1::SetWeiss(double r, double g, double b)
{
    const double old[3] = {whiteR, whiteG, whiteB};
    whiteR = r;
    whiteG = g;
    whiteB = b;
    if (InitTML() != 0) {
        whiteR = old[0];
        whiteG = old[1];
        whiteB = old[2];
        return -1;
    }
    return 0;
}

int HalmoLabTransformationsInterface1::GetWeiss(double& r, double& g, double& b)
{
    if (!ready)
        return -1;
    r = whiteR;
    g = whiteG;
    b = whiteB;
    return InitTML() == 0 ? 0 : -1;
}

int HalmoLabTransformationsInterface1::SetFaktor_L(double factor)
{
    factorL = factor;
    factorLab = factor * factorAb;
    offsetAb = 50.0 * factor;
    return 0;
}

int HalmoLabTransformationsInterface1::GetFaktor_L(double& factor)
{
    factor = factorL;
    return 0;
}

int HalmoLabTransformationsInterface1::SetFaktor_ab(double factor)
{
    factorAb = factor;
    factorLab = factorL * factor;
    scaleA = TruncateToInt(500.0 * factorLab);
    scaleB = TruncateToInt(200.0 * factorLab);
    return 0;
}

int HalmoLabTransformationsInterface1::GetFaktor_ab(double& factor)
{
    factor = factorAb;
    return 0;
}

int HalmoLabTransformationsInterface1::SetGwMax(int maxGrey)
{
    gwMax = maxGrey;
    return 0;
}

int HalmoLabTransformationsInterface1::GetGwMax(int& maxGrey)
{
    maxGrey = gwMax;
    return 0;
}

int HalmoLabTransformationsInterface1::SetTMAufloesung(int bits)
{
    tmBits = bits;
    return 0;
}

int HalmoLabTransformationsInterface1::GetTMAufloesung(int& bits)
{
    bits = tmBits;
    return 0;
}

int HalmoLabTransformationsInterface1::SetXYZAufloesung(int bits)
{
    xyzBits = bits;
    return 0;
}

int HalmoLabTransformationsInterface1::GetXYZAufloesung(int& bits)
{
    bits = xyzBits;
    return 0;
}

int HalmoLabTransformationsInterface1::GetMax2erPotenz(int a)
{
    int n = 1;
    while (n < 31 && (1LL << n) < a)
        ++n;
    return n;
}

int HalmoLabTransformationsInterface1::InitTML()
{
    // Everything is checked before anything changes, so a refused white
    // leaves the tables of the last one.
    const double m = LargestOf(whiteR, whiteG, whiteB);
    if (!(m > 0.0) || !std::isfinite(m) || !std::isfinite(factorL) || tmBits < 0 || tmBits > kMaxTmBits ||
        xyzBits < 0 || xyzBits > kMaxXyzBits)
        return -1;
    const int shift = tmBits + greyBits - xyzBits;
    if (shift < 0)
        return -1;
    const double w[3] = {whiteR * gwMax / m, whiteG * gwMax / m, whiteB * gwMax / m};
    const double* e = rgbToXyz.Elements;
    double norm[9];
    for (int row = 0; row < 3; ++row) {
        const double n = e[row * 3] * w[0] + e[row * 3 + 1] * w[1] + e[row * 3 + 2] * w[2];
        if (n == 0.0 || !std::isfinite(n))
            return -1;
        for (int c = 0; c < 3; ++c)
            norm[row * 3 + c] = e[row * 3 + c] / n;
    }
    if (!(*std::max_element(norm, norm + 9) > 0.0))
        return -1;
    const long long reciprocal = 8LL * std::max(0, TruncateToInt(100.0 * factorL));
    if (reciprocal > kMaxReciprocalEntries)
        return -1;
    try {
        std::copy(norm, norm + 9, normMatrix.Elements);
        InitIntegerKonstanten();
        InitLutYtoL();
        InitLutXYZtoXYZ();
        InitLutLInverFaktor();
    } catch (const std::bad_alloc&) {
        ready = false;
        return -1;
    }
    ready = true;
    return 0;
}

int HalmoLabTransformationsInterface1::InitIntegerKonstanten()
{
    const double mmax = *std::max_element(normMatrix.Elements, normMatrix.Elements + 9);
    coeffShift = GetMax2erPotenz(TruncateToInt(0.5 + std::ldexp(1.0, tmBits) / mmax));
    for (int i = 0; i < 9; ++i)
        intMatrix[i] = TruncateToInt(std::ldexp(normMatrix.Elements[i], coeffShift));
    xyzShift = tmBits + greyBits - xyzBits;
    return 0;
}

int HalmoLabTransformationsInterface1::InitLutYtoL()
{
    std::vector<int> table(std::size_t{4} << xyzBits);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = TruncateToInt(Transformation2_L(std::ldexp(static_cast<double>(i), xyzShift - coeffShift)));
    lutL.swap(table);
    return 0;
}

int HalmoLabTransformationsInterface1::InitLutXYZtoXYZ()
{
    std::vector<int> table(std::size_t{4} << xyzBits);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double t = std::ldexp(static_cast<double>(i), xyzShift - coeffShift);
        table[i] = TruncateToInt(std::ldexp(Transformation2_xyz(t), xyzBits));
    }
    lutF.swap(table);
    lutLength = static_cast<int>(lutF.size());
    return 0;
}

int HalmoLabTransformationsInterface1::InitLutLInverFaktor()
{
    const long long n = std::max(0, TruncateToInt(100.0 * factorL));
    // Entry 0 always exists, so a lightness of 0 finds it.
    std::vector<int> table(static_cast<std::size_t>(std::max(1LL, 8 * n)), 0);
    const long long numerator = n << tmBits;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const long long d = static_cast<long long>(i);
        table[i] = static_cast<int>((numerator + d / 2) / d);
    }
    lutLInv.swap(table);
    return 0;
}

double HalmoLabTransformationsInterface1::Wurzel3(double t)
{
    return CIE_Lab().Wurzel3(t);
}

int HalmoLabTransformationsInterface1::Transformation_xyz(double r, double g, double b, double& x, double& y,
                                                          double& z)
{
    const double* n = normMatrix.Elements;
    x = n[0] * r + n[1] * g + n[2] * b;
    y = n[3] * r + n[4] * g + n[5] * b;
    z = n[6] * r + n[7] * g + n[8] * b;
    return 0;
}

double HalmoLabTransformationsInterface1::Transformation2_xyz(double t)
{
    return t > 0.008856 ? Wurzel3(t) : 7.787 * t + 16.0 / 116.0;
}

double HalmoLabTransformationsInterface1::Transformation2_L(double y)
{
    return y > 0.008856 ? factorL * (116.0 * Wurzel3(y) - 16.0) : factorL * 903.3 * y;
}

double HalmoLabTransformationsInterface1::Transformation_a(double fx, double fy)
{
    return 500.0 * (fx - fy) * factorLab;
}

double HalmoLabTransformationsInterface1::Transformation_b(double fy, double fz)
{
    return 200.0 * (fy - fz) * factorLab;
}

int HalmoLabTransformationsInterface1::Transformation_xyz(int r, int g, int b, int& x, int& y, int& z)
{
    // Wide sums: the same values as 32-bit ones wherever those do not
    // overflow, and no overflow for any int colour.
    int* out[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row) {
        const Wide sum = static_cast<Wide>(intMatrix[row * 3]) * r + static_cast<Wide>(intMatrix[row * 3 + 1]) * g +
                         static_cast<Wide>(intMatrix[row * 3 + 2]) * b;
        *out[row] = static_cast<int>(std::clamp<Wide>(sum >> xyzShift, 0, lutLength - 1));
    }
    return 0;
}

int HalmoLabTransformationsInterface1::Transformation_a(int fx, int fy)
{
    return static_cast<int>(((static_cast<Wide>(fx) - fy) * scaleA) >> xyzBits);
}

int HalmoLabTransformationsInterface1::Transformation_b(int fy, int fz)
{
    return static_cast<int>(((static_cast<Wide>(fy) - fz) * scaleB) >> xyzBits);
}

void HalmoLabTransformationsInterface1::FixedPoint(int r, int g, int b, int& L, int& a, int& bOut) const
{
    auto* self = const_cast<HalmoLabTransformationsInterface1*>(this);
    int x = 0;
    int y = 0;
    int z = 0;
    self->Transformation_xyz(r, g, b, x, y, z);
    L = lutL[static_cast<std::size_t>(y)];
    a = self->Transformation_a(lutF[static_cast<std::size_t>(x)], lutF[static_cast<std::size_t>(y)]);
    bOut = self->Transformation_b(lutF[static_cast<std::size_t>(y)], lutF[static_cast<std::size_t>(z)]);
}

int HalmoLabTransformationsInterface1::Transformation(double r, double g, double b, double& L, double& a,
                                                      double& bOut)
{
    if (!ready)
        return -1;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    Transformation_xyz(r, g, b, x, y, z);
    const double fy = Transformation2_xyz(y);
    L = Transformation2_L(y);
    a = Transformation_a(Transformation2_xyz(x), fy);
    bOut = Transformation_b(fy, Transformation2_xyz(z));
    return 0;
}

int HalmoLabTransformationsInterface1::Transformation(int r, int g, int b, int& L, int& a, int& bOut)
{
    if (!ready)
        return -1;
    FixedPoint(r, g, b, L, a, bOut);
    return 0;
}

bool HalmoLabTransformationsInterface1::PlanesUsable(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) const
{
    return ready && IsPlane(red) && IsPlane(green) && IsPlane(blue) && SameSize(red, green) &&
           SameSize(red, blue);
}

int HalmoLabTransformationsInterface1::Transformation(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!PlanesUsable(red, green, blue))
        return -1;
    const int limit = TruncateToInt(400.0 * factorL);
    const int offset = TruncateToInt(offsetAb);
    const int clippedL = TruncateToInt(200.0 * factorL);
    int clipped = 0;
    const long long count = PixelCount(red);
    for (long long i = 0; i < count; ++i) {
        const int r = red->Pixels[i];
        const int g = green->Pixels[i];
        const int b = blue->Pixels[i];
        int L = 0;
        int a = 0;
        int bb = 0;
        FixedPoint(r, g, b, L, a, bb);
        if (r >= gwMax || g >= gwMax || b >= gwMax) {
            L = clippedL;
            ++clipped;
        }
        red->Pixels[i] = ClampToGrey(static_cast<long long>(a) + offset, limit);
        green->Pixels[i] = ClampToGrey(L, limit);
        blue->Pixels[i] = ClampToGrey(static_cast<long long>(bb) + offset, limit);
    }
    return clipped;
}

int HalmoLabTransformationsInterface1::Transformationd(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!PlanesUsable(red, green, blue))
        return -1;
    const int limit = TruncateToInt(400.0 * factorL);
    const long long count = PixelCount(red);
    for (long long i = 0; i < count; ++i) {
        const int r = red->Pixels[i];
        const int g = green->Pixels[i];
        const int b = blue->Pixels[i];
        double L = 0.0;
        double a = 0.0;
        double bb = 0.0;
        Transformation(static_cast<double>(r), static_cast<double>(g), static_cast<double>(b), L, a, bb);
        if (r >= gwMax || g >= gwMax || b >= gwMax)
            L = 200.0 * factorL;
        red->Pixels[i] = ClampToGrey(TruncateToInt(a + offsetAb), limit);
        green->Pixels[i] = ClampToGrey(TruncateToInt(L), limit);
        blue->Pixels[i] = ClampToGrey(TruncateToInt(bb + offsetAb), limit);
    }
    return 0;
}

int HalmoLabTransformationsInterface1::Berechne_abHistogrammL2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                              CI2Matrix* hist)
{
    if (!PlanesUsable(red, green, blue) || !IsPlane(hist) || Overlaps(hist, red) || Overlaps(hist, green) ||
        Overlaps(hist, blue))
        return -1;
    std::fill(hist->Pixels, hist->Pixels + PixelCount(hist), static_cast<unsigned short>(0));
    const int offset = TruncateToInt(offsetAb);
    const long long lastReciprocal = static_cast<long long>(lutLInv.size()) - 1;
    int clipped = 0;
    const long long count = PixelCount(red);
    for (long long i = 0; i < count; ++i) {
        const int r = red->Pixels[i];
        const int g = green->Pixels[i];
        const int b = blue->Pixels[i];
        if (r >= gwMax || g >= gwMax || b >= gwMax) {
            ++clipped;
            continue;
        }
        int L = 0;
        int a = 0;
        int bb = 0;
        FixedPoint(r, g, b, L, a, bb);
        const Wide inverse = lutLInv[static_cast<std::size_t>(std::clamp<long long>(L, 0, lastReciprocal))];
        const Wide column = offset + ((inverse * a) >> tmBits);
        const Wide row = offset + ((inverse * bb) >> tmBits);
        if (column < 0 || column >= hist->Columns || row < 0 || row >= hist->Rows)
            continue;
        unsigned short& cell = hist->Pixels[static_cast<long long>(row) * hist->Columns + static_cast<long long>(column)];
        const unsigned short value = ClampToGrey(L, 65535);
        if (value > cell)
            cell = value;
    }
    return clipped;
}
