// Smoothing-spline fit of a short weighted sequence (the binned grey-level
// difference curves of the dual-output calibration). The sequence is first
// extended on both sides so that the ends of the fit are held: on the left by
// an odd reflection through a zero point, on the right by a point reflection
// through the last sample (or by further measured samples), and on both
// sides by repeating the end samples. A weighted least-squares system then
// gives B-spline coefficients with segmentLength samples per knot interval
// (constant, linear and quadratic pieces at the ends, cubic inside), of which
// the inner ones are kept.
//
// A fit whose normal matrix cannot be inverted (MInvers reports -4: a zero
// scale or values that are not finite) keeps no coefficients, answers -4 and
// records the failure in the object's timing table: zero coefficients would
// otherwise reach the back's firmware as a valid correction.
#pragma once

#include "DarkroomExport.h"

#include <memory>
#include <vector>

class CTimeTable;

class DARKROOM_EXPORT CSplineSchaetzung
{
public:
    // The result of a fit whose matrix could not be inverted.
    static constexpr int kNotInvertible = -4;

    CSplineSchaetzung();
    virtual ~CSplineSchaetzung();
    CSplineSchaetzung(const CSplineSchaetzung&) = delete;
    CSplineSchaetzung& operator=(const CSplineSchaetzung&) = delete;

    // Extension and fit. 0; -1 for fewer than 1 sample, a segment length
    // below 1 or missing arrays; kNotInvertible as above.
    int SplineKurvenSchaetzungMitOffset(int n, int h, int* weights, int* values, int zeroOffset);
    // The same with the right side extended from the caller's samples n ...
    // n + E - 1, which the arrays must hold.
    int SplineKurvenSchaetzungMitOffset2(int unused, int n, int h, int* weights, int* values, int zeroOffset);
    int BerechneErweiterungsVektoren(int n, int h, int* weights, int* values, int zeroOffset);
    int BerechneErweiterungsVektoren2(int unused, int n, int h, int* weights, int* values, int zeroOffset);
    // Fits the extended vectors. 0, -1 for too few knot intervals (fewer
    // than the kept coefficients need), kNotInvertible.
    int Spline3DStuetzpunktschaetzungPlus();
    // Entries 1 to 3 of ints get the extension factor, h and n (entry 0 is
    // left alone), doubles the coefficients. Returns their count.
    int UpdateSplineVektoren(int* ints, double* doubles);
    int GetErweiterungsVektorenLen(int& length);
    int GetErweiterungsVektoren(int capacity, int* weights, int* values);

    int XYVektorInit();
    int XYVektorErweiterung();
    int YNullPunktSpiegelungLinks();
    int XSpiegelungLinks();
    int YPunktSpiegelungRechts();
    int XSpiegelungRechts();
    int XYVektorErweiterungRechts();

    int segmentLength;
    int sampleCount;
    int zeroOffset;
    int extensionFactor;
    int leftExtension;
    std::vector<int> extendedWeights;
    std::vector<double> extendedValues;
    std::vector<double> coefficients;
    // The failures of the last fits, labelled.
    CTimeTable* Protokoll() const { return log_.get(); }

private:
    // Samples one extension step adds on each side.
    int Step() const { return segmentLength * (extensionFactor + 1); }
    bool Store(int n, int h, int* weights, int* values, int zero);
    // The reflections and end repeats shared by both extensions.
    int ExtendLeft();
    int FinishEnds();

    int* weights_;
    int* values_;
    std::unique_ptr<CTimeTable> log_;
};
