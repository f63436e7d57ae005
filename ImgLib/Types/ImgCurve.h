// An editable gradation curve: a few control points in the unit square,
// evaluated by straight segments or by a natural cubic spline. A node of the
// change graph without inputs; edits never signal, the owner calls
// SetAltered. Editing and queries take the curve lock; evaluation takes
// none and remembers the last segment, so one curve is evaluated by one
// thread at a time.
//
// Packed form (16-bit words): n, then y and x of each point scaled by
// 2^bits - 1. Saved form: the mode as a 32-bit integer, then the packed form
// with 12 bits; 4n + 8 bytes.
#pragma once

#include "TKCriticalSection.h"
#include "TKLink.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ImgCurve : public TKLink {
public:
    enum CurveMode : std::int32_t { eLinear = 0, eSpline = 1 };

    static constexpr int kSavedBits = 12;

    // The identity's two points; a capacity below 2 holds 2.
    ImgCurve(std::int32_t capacity, CurveMode mode, bool autoDestroy);
    ImgCurve(const ImgCurve& other, bool autoDestroy);
    static ImgCurve* Create(std::int32_t capacity, CurveMode mode, bool autoDestroy);
    // An auto-destroying copy, made under this curve's lock.
    ImgCurve* Clone() const;
    ImgCurve& operator=(const ImgCurve& other);
    ~ImgCurve() override;

    void Reset();
    void SetMode(CurveMode mode);
    CurveMode GetMode() const { return mMode; }
    void Init();
    bool AddPt(std::int32_t i, double x, double y);
    bool RmvPt(std::int32_t i);
    bool SetPt(std::int32_t i, double x, double y);
    bool MovePt(std::int32_t i, double dx, double dy);
    // Fewer than two points leave the curve as it is.
    void SetXY(const double* xs, const double* ys, std::int32_t n);
    // Ten or more points along the inverse of a film-type exponential curve
    // of the gamma; a curve that cannot hold ten points throws
    // std::length_error and stays as it was.
    void SetGamma(double gamma);
    // Reads a packed table of tableLength words; fewer than two points leave
    // the curve as it is, a table shorter than its count says throws
    // std::invalid_argument. Answers the count.
    std::int32_t Unpack(const std::uint16_t* table, std::size_t tableLength, int bits);
    // Reads a saved block of size bytes, with the same checks as Unpack; a
    // mode other than linear or spline throws std::invalid_argument.
    std::int32_t Restore(const std::uint8_t* block, std::size_t size);

    bool GetPt(std::int32_t i, double& x, double& y) const;
    bool FindPt(std::int32_t& index, double x, double y, double toleranceX, double toleranceY) const;
    bool Touched(std::int32_t& segment, double& y, double x, double yReference, double tolerance);
    double operator()(double x);
    bool IsUnity() const;
    bool operator==(const ImgCurve& other) const;
    // Writes 2n + 1 words into the table.
    std::uint16_t* Pack(int bits, std::uint16_t* table) const;
    std::vector<std::uint16_t> Pack(int bits) const;
    std::vector<std::uint8_t> Save() const;

    double Linear(double x);
    double Spline(double x);
    double InvLinear(double y);
    double InvSpline(double y);
    double LocateX(double x);
    double LocateY(double y);

    std::int32_t GetCount() const { return mCount; }
    std::int32_t GetCapacity() const { return mCapacity; }
    TKCriticalSection& CurveLock() const { return mCurveLock; }

private:
    void Allocate(std::int32_t capacity);
    void CopyPoints(const ImgCurve& other);
    void Identity();
    void ForgetSegment()
    {
        mSegHi = 1;
        mSegLo = 0;
    }
    // Recomputes the second derivatives in spline mode.
    void Prepare();
    void ComputeSecondDerivatives();
    // Sets the remembered segment around v among the values.
    void Locate(const double* values, double v);
    // The formula of the remembered segment at x, in the mode given.
    double Interpolate(double x, CurveMode mode) const;
    // Takes count points through read(i, x, y), clamped into 0..1.
    template <typename Read>
    void TakePoints(std::int32_t count, Read read);

    CurveMode mMode;
    std::int32_t mCapacity;
    std::int32_t mCount = 2;
    std::int32_t mSegHi = 1;
    std::int32_t mSegLo = 0;
    std::unique_ptr<double[]> mX;
    std::unique_ptr<double[]> mY;
    std::unique_ptr<double[]> mY2;
    mutable TKCriticalSection mCurveLock;
};
