#include "ImgCameraMatrix.h"

#include "DMatrizen000.h"
#include "ImgColorMatrix.h"
#include "ImgLibDebug.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgCameraMatrix";

} // namespace

ImgCameraMatrix::ImgCameraMatrix() { SetIdentity(); }

ImgCameraMatrix::ImgCameraMatrix(double c0, double c1, double c2, double c3, double c4, double c5, double c6,
                                 double c7, double c8, double c9, double c10, double c11, double c12, double c13,
                                 double c14, double c15, double c16, double c17)
    : mCoefficients{c0, c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13, c14, c15, c16, c17}
{
}

ImgCameraMatrix::ImgCameraMatrix(const double* c) : mCoefficients(c, c + kOwnSize) {}

ImgCameraMatrix::ImgCameraMatrix(const ImgCameraMatrixParam& p, const double* c) { SetMatrix(p, c); }

void ImgCameraMatrix::CreateMatrix(std::int32_t model, std::int32_t rows, std::int32_t columns)
{
    if (rows < 0 || columns < 0)
        ImgRaise(std::invalid_argument("ImgCameraMatrix: negative matrix size"), kSource, __LINE__);
    mCoefficients.assign(std::size_t(rows) * std::size_t(columns), 0.0);
    mModel = model;
    mRows = std::uint32_t(rows);
    mColumns = std::uint32_t(columns);
}

std::uint32_t ImgCameraMatrix::GetMatrixSize(std::uint32_t* rows, std::uint32_t* columns) const
{
    if (rows != nullptr)
        *rows = mRows;
    if (columns != nullptr)
        *columns = mColumns;
    return mRows * mColumns;
}

ImgCameraMatrix& ImgCameraMatrix::operator=(const ImgColorMatrix& m)
{
    CreateMatrix(kOwnForm, 3, 6);
    std::copy(m.Elements(), m.Elements() + 9, mCoefficients.begin());
    return *this;
}

void ImgCameraMatrix::SetMatrix(const ImgCameraMatrix& cam, const ImgColorMatrix& m)
{
    // A copy, so that composing a matrix with itself reads the old values.
    const std::vector<double> c = cam.mCoefficients;
    const std::uint32_t size = cam.GetMatrixSize();
    CreateMatrix(kOwnForm, 3, 6);
    ImgAssert(size == kOwnSize, "cam.GetMatrixSize() == 18", kSource, 128);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                mCoefficients[std::size_t(3 * i + j)] += m[std::int16_t(i)][k] * c[std::size_t(3 * k + j)];
        for (int offset = 9; offset < 18; offset += 3)
            for (int k = 0; k < 3; ++k)
                mCoefficients[std::size_t(offset + i)] += m[std::int16_t(i)][k] * c[std::size_t(offset + k)];
    }
}

void ImgCameraMatrix::SetMatrix(std::int32_t model, std::uint32_t rows, std::uint32_t columns, const double* c,
                                const ImgColor& whiteXYZ, const ImgColor& sensorRGB)
{
    mCoefficients.assign(c, c + std::size_t(rows) * columns);
    mModel = model;
    mRows = rows;
    mColumns = columns;
    mWhiteXYZ = whiteXYZ;
    mSensorRGB = sensorRGB;
}

void ImgCameraMatrix::SetMatrix(const ImgCameraMatrixParam& p, const double* c)
{
    SetMatrix(p.model, p.rows, p.columns, c, p.whiteXYZ, p.sensorRGB);
}

void ImgCameraMatrix::SetIdentity() { *this = ImgColorMatrix(); }

double& ImgCameraMatrix::operator[](std::int16_t i)
{
    if (i < 0 || std::size_t(i) >= mCoefficients.size())
        ImgRaise(std::out_of_range("out_of_range"), kSource, 166);
    return mCoefficients[std::size_t(i)];
}

double ImgCameraMatrix::operator[](std::int16_t i) const
{
    if (i < 0 || std::size_t(i) >= mCoefficients.size())
        ImgRaise(std::out_of_range("out_of_range"), kSource, 174);
    return mCoefficients[std::size_t(i)];
}

bool ImgCameraMatrix::operator==(const ImgCameraMatrix& other) const
{
    return mModel == other.mModel && mWhiteXYZ == other.mWhiteXYZ && mSensorRGB == other.mSensorRGB &&
           mRows == other.mRows && mColumns == other.mColumns &&
           std::memcmp(mCoefficients.data(), other.mCoefficients.data(), mCoefficients.size() * sizeof(double)) ==
               0;
}

ImgCameraMatrixParam ImgCameraMatrix::GetParam() const
{
    ImgCameraMatrixParam p;
    p.model = mModel;
    p.whiteXYZ = mWhiteXYZ;
    p.sensorRGB = mSensorRGB;
    p.rows = mRows;
    p.columns = mColumns;
    return p;
}

void ImgCameraMatrix::ToDMatrix(DMatrix& m) const
{
    m.Create(int(mColumns), int(mRows));
    if (m.Elements != nullptr)
        std::copy(mCoefficients.begin(), mCoefficients.end(), m.Elements);
}

void ImgCameraMatrix::SetMatrix(std::int32_t model, const DMatrix& m, const ImgColor& whiteXYZ,
                                const ImgColor& sensorRGB)
{
    const std::uint32_t rows = m.Columns > 0 ? std::uint32_t(m.Columns) : 0;
    const std::uint32_t columns = m.Rows > 0 ? std::uint32_t(m.Rows) : 0;
    static const double kNone = 0;
    SetMatrix(model, rows, columns, m.Elements != nullptr ? m.Elements : &kNone, whiteXYZ, sensorRGB);
}

ImgColor operator*(const ImgCameraMatrix& a, const ImgColor& c)
{
    ImgAssert(a.GetMatrixSize() == ImgCameraMatrix::kOwnSize, "A.GetMatrixSize() == 18", kSource, 235);
    const double r = c[0], g = c[1], b = c[2];
    const double s = r + g + b;
    if (s == 0)
        return ImgColor::zero;
    const double* m = a.Coefficients();
    const double rg = r * g / s, rb = r * b / s, gb = g * b / s;
    ImgColor out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[3 * i] * r + m[3 * i + 1] * g + m[3 * i + 2] * b + m[9 + i] * rg + m[12 + i] * rb +
                                m[15 + i] * gb,
                            0.0, 1.0);
    return out;
}
