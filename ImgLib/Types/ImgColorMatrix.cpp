#include "ImgColorMatrix.h"

#include "ImgLibDebug.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgColorMatrix";

// Matrices this close to singular are refused: their inverse would carry
// no usable precision. Negative determinants (mirrored axes) are fine.
constexpr double kSingular = 1e-6;

ImgColorMatrix Inverse(const ImgColorMatrix& m) { return Inv(m, Det(m)); }

} // namespace

ImgColorMatrix::ImgColorMatrix() : ImgColorMatrix(1, 1, 1) {}

ImgColorMatrix::ImgColorMatrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6,
                               double m7, double m8)
    : mM{m0, m1, m2, m3, m4, m5, m6, m7, m8}
{
}

ImgColorMatrix::ImgColorMatrix(const double (&m)[3][3]) { *this = m; }

ImgColorMatrix::ImgColorMatrix(double a, double b, double c) : mM{a, 0, 0, 0, b, 0, 0, 0, c} {}

ImgColorMatrix::ImgColorMatrix(const char* text)
{
    double m[9];
    if (text == nullptr || std::sscanf(text, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &m[0], &m[1], &m[2], &m[3],
                                       &m[4], &m[5], &m[6], &m[7], &m[8]) != 9)
        ImgRaise(std::invalid_argument("std::invalid_argument"), kSource, 85);
    std::memcpy(mM, m, sizeof mM);
}

ImgColorMatrix& ImgColorMatrix::operator=(const double (&m)[3][3])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            mM[3 * r + c] = m[r][c];
    return *this;
}

void ImgColorMatrix::SetIdentity() { *this = ImgColorMatrix(); }

void ImgColorMatrix::RowM(const ImgColor& c)
{
    for (int r = 0; r < 3; ++r)
        for (int j = 0; j < 3; ++j)
            mM[3 * r + j] *= c[j];
}

ImgColorMatrix& ImgColorMatrix::operator*=(const ImgColorMatrix& b) { return *this = *this * b; }

ImgColorMatrix ImgColorMatrix::operator!() const { return Inverse(*this); }

bool ImgColorMatrix::operator==(const ImgColorMatrix& b) const
{
    for (int i = 0; i < 9; ++i)
        if (mM[i] != b.mM[i])
            return false;
    return true;
}

double* ImgColorMatrix::operator[](std::int16_t row)
{
    if (row < 0 || row > 2)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 154);
    return mM + 3 * row;
}

const double* ImgColorMatrix::operator[](std::int16_t row) const
{
    if (row < 0 || row > 2)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, 162);
    return mM + 3 * row;
}

double Det(const ImgColorMatrix& m)
{
    const double* e = m.Elements();
    return e[0] * (e[4] * e[8] - e[5] * e[7]) - e[1] * (e[3] * e[8] - e[5] * e[6]) +
           e[2] * (e[3] * e[7] - e[4] * e[6]);
}

ImgColorMatrix Inv(const ImgColorMatrix& m, double det)
{
    if (!(std::fabs(det) > kSingular))
        ImgRaise(std::domain_error("std::domain_error"), kSource, 250);
    const double* e = m.Elements();
    return ImgColorMatrix((e[4] * e[8] - e[5] * e[7]) / det, (e[2] * e[7] - e[1] * e[8]) / det,
                          (e[1] * e[5] - e[2] * e[4]) / det, (e[5] * e[6] - e[3] * e[8]) / det,
                          (e[0] * e[8] - e[2] * e[6]) / det, (e[2] * e[3] - e[0] * e[5]) / det,
                          (e[3] * e[7] - e[4] * e[6]) / det, (e[1] * e[6] - e[0] * e[7]) / det,
                          (e[0] * e[4] - e[1] * e[3]) / det);
}

ImgColorMatrix operator*(const ImgColorMatrix& a, const ImgColorMatrix& b)
{
    const double* x = a.Elements();
    const double* y = b.Elements();
    double p[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            p[3 * r + c] = x[3 * r] * y[c] + x[3 * r + 1] * y[3 + c] + x[3 * r + 2] * y[6 + c];
    return ImgColorMatrix(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
}

ImgColor operator*(const ImgColorMatrix& a, const ImgColor& c)
{
    const double* e = a.Elements();
    return ImgColor(e[0] * c[0] + e[1] * c[1] + e[2] * c[2], e[3] * c[0] + e[4] * c[1] + e[5] * c[2],
                    e[6] * c[0] + e[7] * c[1] + e[8] * c[2]);
}

void Solve(const ImgColorMatrix& a, const ImgColor& y, ImgColor& x) { x = Inverse(a) * y; }

ImgMonitorColorSpace::ImgMonitorColorSpace(double leadingValue, double rx, double ry, double gx, double gy,
                                           double bx, double by, double wx, double wy, const char* text)
    : leading(leadingValue), redX(rx), redY(ry), greenX(gx), greenY(gy), blueX(bx), blueY(by), whiteX(wx),
      whiteY(wy), name{}
{
    if (text != nullptr)
        std::strncpy(name, text, kNameSize - 1);
}

void GetMonitorMat(const ImgMonitorColorSpace& s, ImgColorMatrix& m)
{
    ImgColorMatrix primaries(s.redX, s.greenX, s.blueX, s.redY, s.greenY, s.blueY, 1 - s.redX - s.redY,
                             1 - s.greenX - s.greenY, 1 - s.blueX - s.blueY);
    const ImgColor white(s.whiteX, s.whiteY, 1 - s.whiteX - s.whiteY);
    primaries.RowM(Inverse(primaries) * white);
    m = primaries;
}

void ConnectXYZMat(const ImgColorMatrix& a, const ImgColorMatrix& b, ImgColorMatrix& c)
{
    ImgColorMatrix result = Inverse(b);
    result.RowM(b * ImgColor::one);
    c = result * a;
}
