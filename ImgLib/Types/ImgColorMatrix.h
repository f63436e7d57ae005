// The image library's 3 x 3 matrix of doubles for linear colour
// conversions, with colours as column vectors (M applied to c is M c), and
// a display's primaries and white point with the matrices derived from
// them. Every inversion refuses a matrix whose determinant is within 1e-6
// of 0 with std::domain_error.
#pragma once

#include "ImgColor.h"

#include <cstdint>

class ImgColorMatrix {
public:
    // The identity.
    ImgColorMatrix();
    ImgColorMatrix(double m0, double m1, double m2, double m3, double m4, double m5, double m6, double m7,
                   double m8);
    explicit ImgColorMatrix(const double (&m)[3][3]);
    // diag(a, b, c).
    ImgColorMatrix(double a, double b, double c);
    // Nine numbers in row order; fewer throw std::invalid_argument.
    explicit ImgColorMatrix(const char* text);

    ImgColorMatrix& operator=(const double (&m)[3][3]);
    void SetIdentity();
    // M becomes M diag(c).
    void RowM(const ImgColor& c);
    // M becomes M B: B applies first.
    ImgColorMatrix& operator*=(const ImgColorMatrix& b);
    ImgColorMatrix operator!() const;
    bool operator==(const ImgColorMatrix& b) const;
    bool operator!=(const ImgColorMatrix& b) const { return !(*this == b); }
    // Rows other than 0, 1, 2 throw std::out_of_range.
    double* operator[](std::int16_t row);
    const double* operator[](std::int16_t row) const;

    const double* Elements() const { return mM; }

private:
    double mM[9];
};

double Det(const ImgColorMatrix& m);
// The inverse of m, whose determinant the caller passes.
ImgColorMatrix Inv(const ImgColorMatrix& m, double det);
ImgColorMatrix operator*(const ImgColorMatrix& a, const ImgColorMatrix& b);
ImgColor operator*(const ImgColorMatrix& a, const ImgColor& c);
// x becomes the inverse of a times y.
void Solve(const ImgColorMatrix& a, const ImgColor& y, ImgColor& x);

// A display's primaries and white as chromaticities; the leading value is
// carried along and read by nothing here.
struct ImgMonitorColorSpace {
    static constexpr std::size_t kNameSize = 64;

    ImgMonitorColorSpace(double leading, double redX, double redY, double greenX, double greenY, double blueX,
                         double blueY, double whiteX, double whiteY, const char* name);

    double leading;
    double redX, redY;
    double greenX, greenY;
    double blueX, blueY;
    double whiteX, whiteY;
    // Zero-terminated; a longer name is cut.
    char name[kNameSize];
};

// The display's RGB to XYZ matrix: RGB (1, 1, 1) gives the white's
// chromaticity triple (x, y, 1 - x - y).
void GetMonitorMat(const ImgMonitorColorSpace& s, ImgColorMatrix& m);
// c = Inv(b) diag(b (1, 1, 1)) a.
void ConnectXYZMat(const ImgColorMatrix& a, const ImgColorMatrix& b, ImgColorMatrix& c);
