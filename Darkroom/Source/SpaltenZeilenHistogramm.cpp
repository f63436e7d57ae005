#include "SpaltenZeilenHistogramm.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>

using darkroom::IsPlane;
using darkroom::PixelCount;
using darkroom::TruncateToInt;

namespace {
constexpr int kMarkerValue = 16383;
constexpr int kAxisValue = 8192;
}  // namespace

SpaltenZeilenHistogramm::SpaltenZeilenHistogramm()
{
    InitMomente();
}

SpaltenZeilenHistogramm::~SpaltenZeilenHistogramm() = default;

bool SpaltenZeilenHistogramm::HasPlane() const
{
    return plane && IsPlane(plane);
}

int SpaltenZeilenHistogramm::SetHistogramm(CI2Matrix* p)
{
    plane = p;
    return 0;
}

int SpaltenZeilenHistogramm::InitMomente()
{
    sumRowRow = sumColCol = sumRowCol = sumRow = sumCol = 0.0;
    sumWeight = 0;
    return 0;
}

int SpaltenZeilenHistogramm::BerechneMomente()
{
    if (!HasPlane())
        return -1;
    for (long long r = 0; r < plane->Rows; ++r) {
        const unsigned short* row = darkroom::RowOf(plane, r);
        for (long long j = 0; j < plane->Columns; ++j) {
            const long long v = row[j];
            if (v == 0)
                continue;
            const long long c = j + 1;
            sumWeight += v;
            sumRow += static_cast<double>(r * v);
            sumCol += static_cast<double>(c * v);
            const double rd = static_cast<double>(r);
            const double cd = static_cast<double>(c);
            const double vd = static_cast<double>(v);
            sumRowRow += rd * rd * vd;
            sumRowCol += rd * cd * vd;
            sumColCol += cd * cd * vd;
        }
    }
    return 0;
}

int SpaltenZeilenHistogramm::ZeichneHaeufigkeitsellipseInHistogramm()
{
    // The variances divide by N - 1.
    if (!HasPlane() || sumWeight < 2)
        return -1;
    const double n = static_cast<double>(sumWeight);
    const double mr = sumRow / n;
    const double mc = sumCol / n;
    const double vrr = (sumRowRow - sumRow * sumRow / n) / (n - 1.0);
    const double vcc = (sumColCol - sumCol * sumCol / n) / (n - 1.0);
    const double vrc = (sumRowCol - sumRow * sumCol / n) / (n - 1.0);
    const double m = (vrr + vcc) / 2.0;
    const double d = m * m - vrr * vcc + vrc * vrc;
    lambda1 = lambda2 = axis1Row = axis1Col = axis2Row = axis2Col = 0.0;
    if (d > 0.0) {
        lambda1 = m + std::sqrt(d);
        lambda2 = m - std::sqrt(d);
        if (vrc == 0.0) {
            // Without covariance the axes are the plane's own; the general
            // formula would divide 0 by 0 there.
            const bool rowsWider = vrr >= vcc;
            axis1Row = axis2Col = rowsWider ? 1.0 : 0.0;
            axis1Col = axis2Row = rowsWider ? 0.0 : 1.0;
        } else {
            const double lambdas[2] = {lambda1, lambda2};
            double* rows[2] = {&axis1Row, &axis2Row};
            double* cols[2] = {&axis1Col, &axis2Col};
            for (int k = 0; k < 2; ++k) {
                const double diff = vrr - lambdas[k];
                *rows[k] = vrc * std::sqrt(1.0 / (vrc * vrc + diff * diff));
                *cols[k] = -(diff / vrc) * *rows[k];
            }
        }
    }
    const double s1 = 3.0 * std::sqrt(std::max(0.0, lambda1));
    const double s2 = 3.0 * std::sqrt(std::max(0.0, lambda2));
    const double points[5][2] = {{mr, mc},
                                 {mr + s1 * axis1Row, mc + s1 * axis1Col},
                                 {mr + s2 * axis2Row, mc + s2 * axis2Col},
                                 {mr - s1 * axis1Row, mc - s1 * axis1Col},
                                 {mr - s2 * axis2Row, mc - s2 * axis2Col}};
    for (const auto& p : points)
        MatrixBelegungQuadrat(TruncateToInt(p[0]), TruncateToInt(p[1]), kMarkerValue);
    return 0;
}

int SpaltenZeilenHistogramm::BelegeHaeufigkeitsellipse(double* out)
{
    if (!out || sumWeight == 0)
        return -1;
    const double n = static_cast<double>(sumWeight);
    out[0] = sumCol / n;
    out[1] = sumRow / n;
    out[2] = std::sqrt(lambda2);
    out[3] = std::sqrt(lambda1);
    out[4] = axis1Col;
    out[5] = axis2Col;
    out[6] = axis1Row;
    out[7] = axis2Row;
    return 0;
}

int SpaltenZeilenHistogramm::ZeichneKoordinatenAchsenInHistogramm()
{
    if (!HasPlane())
        return -1;
    MatrixBelegungZeile(plane->Rows / 2, kAxisValue);
    MatrixBelegungSpalte(plane->Columns / 2, kAxisValue);
    return 0;
}

int SpaltenZeilenHistogramm::BerechneUndZeichneHaeufigkeitsellipse(CI2Matrix* p, double* out)
{
    if (!out || !p || !IsPlane(p))
        return -1;
    SetHistogramm(p);
    InitMomente();
    BerechneMomente();
    if (ZeichneHaeufigkeitsellipseInHistogramm() != 0)
        return -1;
    BelegeHaeufigkeitsellipse(out);
    ZeichneKoordinatenAchsenInHistogramm();
    return 0;
}

int SpaltenZeilenHistogramm::BerechneWertHistogramm()
{
    if (!HasPlane())
        return -1;
    valueHistogram.assign(static_cast<std::size_t>(valueLimit) + 1, 0.0);
    valueThreshold = valueLimit;
    nonZeroCells = 0.0;
    const long long count = PixelCount(plane);
    for (long long i = 0; i < count; ++i) {
        const int v = plane->Pixels[i];
        if (v < valueLimit) {
            if (v > 0)
                nonZeroCells += 1.0;
            valueHistogram[static_cast<std::size_t>(v)] += 1.0;
        } else {
            valueHistogram[static_cast<std::size_t>(valueLimit)] += 1.0;
        }
    }
    return 0;
}

int SpaltenZeilenHistogramm::BerechneWertHistogrammGrenzeOben(int maxCells, double percent)
{
    if (valueHistogram.size() != static_cast<std::size_t>(valueLimit) + 1)
        return 1;
    valueThreshold = 1;
    long long allowance = TruncateToInt(nonZeroCells * percent / 100.0);
    if (allowance > maxCells)
        allowance = maxCells;
    long long sum = 0;
    for (int i = valueLimit - 1; i >= 1; --i) {
        sum += static_cast<long long>(valueHistogram[static_cast<std::size_t>(i)]);
        if (sum > allowance) {
            valueThreshold = i;
            break;
        }
    }
    return 0;
}

int SpaltenZeilenHistogramm::BerechneMaximaSchwerpunkt(double& meanRow, double& meanCol)
{
    if (!HasPlane())
        return -1;
    double rowSum = 0.0;
    double colSum = 0.0;
    long long cells = 0;
    for (long long r = 0; r < plane->Rows; ++r) {
        const unsigned short* row = darkroom::RowOf(plane, r);
        for (long long j = 0; j < plane->Columns; ++j) {
            const int v = row[j];
            if (v != 0 && v < valueLimit && v >= valueThreshold) {
                rowSum += static_cast<double>(r);
                colSum += static_cast<double>(j + 1);
                ++cells;
            }
        }
    }
    if (cells == 0) {
        meanRow = meanCol = -1.0;
        return 0;
    }
    meanRow = rowSum / static_cast<double>(cells);
    meanCol = colSum / static_cast<double>(cells);
    return 0;
}

int SpaltenZeilenHistogramm::BerechneUndZeichneMaximaSchwerpunkt(CI2Matrix* p, double& col, double& row, int maxCells,
                                                                double percent)
{
    if (!p || !IsPlane(p))
        return -1;
    SetHistogramm(p);
    BerechneWertHistogramm();
    BerechneWertHistogrammGrenzeOben(maxCells, percent);
    BerechneMaximaSchwerpunkt(row, col);
    MatrixBelegungQuadrat(TruncateToInt(row + 0.5), TruncateToInt(col + 0.5), kMarkerValue);
    ZeichneKoordinatenAchsenInHistogramm();
    return 0;
}

int SpaltenZeilenHistogramm::MatrixBelegungQuadrat(int row, int col, int value)
{
    if (!HasPlane() || plane->Rows <= 0 || plane->Columns <= 0)
        return -1;
    const auto v = static_cast<unsigned short>(value);
    const long long h = markerHalf;
    for (long long i = static_cast<long long>(row) - h; i < static_cast<long long>(row) + h; ++i) {
        const long long r = std::clamp<long long>(i, 0, plane->Rows - 1);
        for (long long j = static_cast<long long>(col) - h; j < static_cast<long long>(col) + h; ++j)
            darkroom::RowOf(plane, r)[std::clamp<long long>(j, 0, plane->Columns - 1)] = v;
    }
    return 0;
}

int SpaltenZeilenHistogramm::MatrixBelegungZeile(int row, int value)
{
    if (!HasPlane() || row < 0 || row >= plane->Rows)
        return 1;
    std::fill(darkroom::RowOf(plane, row), darkroom::RowOf(plane, row) + plane->Columns,
              static_cast<unsigned short>(value));
    return 0;
}

int SpaltenZeilenHistogramm::MatrixBelegungSpalte(int col, int value)
{
    if (!HasPlane() || col < 0 || col >= plane->Columns)
        return 1;
    for (long long r = 0; r < plane->Rows; ++r)
        darkroom::RowOf(plane, r)[col] = static_cast<unsigned short>(value);
    return 0;
}
