// The colour value of the image library: three doubles whose meaning the
// context sets (RGB in 0..1, CIE XYZ, Yxy, Lab, per-channel gains or
// exponents), with component arithmetic, and the CIE conversions relative
// to a white point the caller passes.
#pragma once

#include <cstdint>

class ImgPixel;

// The platform's colour record: 65535 is full intensity.
struct RGBColor {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
};

class ImgColor {
public:
    ImgColor() = default;
    ImgColor(double v) : mC{v, v, v} {}
    ImgColor(double c0, double c1, double c2) : mC{c0, c1, c2} {}
    explicit ImgColor(const double* p) : mC{p[0], p[1], p[2]} {}
    // Channels over the pixel's maximum; fewer than three channels give grey.
    explicit ImgColor(const ImgPixel& pixel);
    explicit ImgColor(const RGBColor& rgb);
    // Three numbers separated by white space; fewer throw
    // std::invalid_argument.
    explicit ImgColor(const char* text);

    // Each component * 65535 + 0.5, truncated; not clamped.
    operator RGBColor() const;

    ImgColor operator+=(const ImgColor& c);
    ImgColor operator-=(const ImgColor& c);
    ImgColor operator*=(const ImgColor& c);
    // A component divided by 0 becomes NaN.
    ImgColor operator/=(const ImgColor& c);
    ImgColor operator+=(double v);
    ImgColor operator-=(double v);
    ImgColor operator*=(double v);
    // Division by 0 makes all three NaN.
    ImgColor operator/=(double v);

    // Indexes other than 0, 1, 2 throw std::out_of_range.
    double& operator[](int i);
    double operator[](int i) const;
    void get(double out[3]) const;
    bool operator==(const ImgColor& c) const;

    double Max() const;
    double Min() const;
    double Sum() const;
    // Clamps each component into 0..1.
    void Constrain();

    static const ImgColor zero;
    static const ImgColor one;

private:
    double mC[3] = {0, 0, 0};
};

inline ImgColor operator+(ImgColor a, const ImgColor& b) { return a += b; }
inline ImgColor operator-(ImgColor a, const ImgColor& b) { return a -= b; }
inline ImgColor operator*(ImgColor a, const ImgColor& b) { return a *= b; }
inline ImgColor operator/(ImgColor a, const ImgColor& b) { return a /= b; }

double Dot(const ImgColor& a, const ImgColor& b);

ImgColor XYZ2xyz(const ImgColor& c);
ImgColor XYZ2Yxy(const ImgColor& c);
ImgColor Yxy2XYZ(const ImgColor& c);
ImgColor Yxy2Yuv(const ImgColor& c);
ImgColor Yuv2Yxy(const ImgColor& c);
ImgColor Yxy2Luv(const ImgColor& c, const ImgColor& white);
ImgColor Luv2Yxy(const ImgColor& c, const ImgColor& white);
ImgColor XYZ2Lab(const ImgColor& c, const ImgColor& white);
ImgColor Lab2XYZ(const ImgColor& c, const ImgColor& white);
