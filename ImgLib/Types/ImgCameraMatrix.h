// The colour matrix from a camera's RGB to a reference colour space, in
// one of two forms. Model -1 is the library's own 3 x 6 form: a linear
// 3 x 3 part (coefficients 0..8, row order) and three normalised cross
// terms stored term by term: 9 + i weighs r g / s, 12 + i r b / s and
// 15 + i g b / s in output i, with s = r + g + b. Models 0 to 78 are
// transformation models of the processing library's colour management,
// whose coefficients are kept here without being interpreted and travel
// to it as a DMatrix of columns x rows in the same linear order.
#pragma once

#include "ImgColor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DMatrix;
class ImgColorMatrix;

// A camera matrix's description apart from its coefficients, as the
// 64-byte block that calibration files store.
struct ImgCameraMatrixParam {
    std::int32_t model = -1;
    std::uint32_t reserved = 0; // written as 0
    ImgColor whiteXYZ;
    ImgColor sensorRGB;
    std::uint32_t rows = 3;
    std::uint32_t columns = 6;
};
static_assert(sizeof(ImgColor) == 24, "a colour is three doubles");
static_assert(offsetof(ImgCameraMatrixParam, model) == 0, "model at 0");
static_assert(offsetof(ImgCameraMatrixParam, reserved) == 4, "reserved at 4");
static_assert(offsetof(ImgCameraMatrixParam, whiteXYZ) == 8, "white XYZ at 8");
static_assert(offsetof(ImgCameraMatrixParam, sensorRGB) == 32, "sensor RGB at 32");
static_assert(offsetof(ImgCameraMatrixParam, rows) == 56, "rows at 56");
static_assert(offsetof(ImgCameraMatrixParam, columns) == 60, "columns at 60");
static_assert(sizeof(ImgCameraMatrixParam) == 64, "the record is 64 bytes");

class ImgCameraMatrix {
public:
    static constexpr std::int32_t kOwnForm = -1;
    static constexpr std::uint32_t kOwnSize = 18;

    // The identity of the 3 x 6 form, colours zero.
    ImgCameraMatrix();
    ImgCameraMatrix(double c0, double c1, double c2, double c3, double c4, double c5, double c6, double c7,
                    double c8, double c9, double c10, double c11, double c12, double c13, double c14, double c15,
                    double c16, double c17);
    // 18 coefficients of the 3 x 6 form.
    explicit ImgCameraMatrix(const double* c);
    // rows x columns coefficients from c.
    ImgCameraMatrix(const ImgCameraMatrixParam& p, const double* c);

    // rows x columns zeros; the colours stay. Negative sizes throw
    // std::invalid_argument.
    void CreateMatrix(std::int32_t model, std::int32_t rows, std::int32_t columns);
    std::uint32_t GetMatrixSize(std::uint32_t* rows = nullptr, std::uint32_t* columns = nullptr) const;
    // The 3 x 6 form with m as its linear part; the colours stay.
    ImgCameraMatrix& operator=(const ImgColorMatrix& m);
    // m applied after cam (which must be another object in the 3 x 6
    // form); the colours stay.
    void SetMatrix(const ImgCameraMatrix& cam, const ImgColorMatrix& m);
    void SetMatrix(std::int32_t model, std::uint32_t rows, std::uint32_t columns, const double* c,
                   const ImgColor& whiteXYZ, const ImgColor& sensorRGB);
    void SetMatrix(const ImgCameraMatrixParam& p, const double* c);
    void SetIdentity();

    // Index outside 0 .. rows x columns - 1: std::out_of_range.
    double& operator[](std::int16_t i);
    double operator[](std::int16_t i) const;
    // Coefficients compared bit for bit.
    bool operator==(const ImgCameraMatrix& other) const;
    bool operator!=(const ImgCameraMatrix& other) const { return !(*this == other); }

    ImgCameraMatrixParam GetParam() const;
    std::int32_t GetModel() const { return mModel; }
    const ImgColor& GetWhiteXYZ() const { return mWhiteXYZ; }
    const ImgColor& GetSensorRGB() const { return mSensorRGB; }
    const double* Coefficients() const { return mCoefficients.data(); }

    // Exchange with the colour management: the DMatrix gets columns rows
    // and rows columns, the coefficients in the same linear order.
    void ToDMatrix(DMatrix& m) const;
    // Rows from the DMatrix's columns, columns from its rows.
    void SetMatrix(std::int32_t model, const DMatrix& m, const ImgColor& whiteXYZ, const ImgColor& sensorRGB);

private:
    std::int32_t mModel = kOwnForm;
    ImgColor mWhiteXYZ;
    ImgColor mSensorRGB;
    std::uint32_t mRows = 3;
    std::uint32_t mColumns = 6;
    std::vector<double> mCoefficients;
};

// a applied to c in the 3 x 6 form, each output clamped into 0..1; black
// (r + g + b = 0) stays black. a must hold 18 coefficients.
ImgColor operator*(const ImgCameraMatrix& a, const ImgColor& c);
