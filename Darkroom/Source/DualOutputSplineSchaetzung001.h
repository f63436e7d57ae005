// The estimator of the dual-output calibration: from measurement images it
// collects, per Bayer position and grey level, how the left output's value
// differs from the right output's at the same rows (two stripes mirrored
// about the centre column), fits a cubic spline over the whole level range
// and finer extension splines over the low levels, and encodes the
// coefficients in the integer format of the back's firmware:
//
//   [0] segments S, [1] main knot spacing s, [2] main intervals m,
//   m + 3 coefficients x 1024, then per extension its spacing a, its
//   intervals k and k + 3 coefficients x 1024.
//
// Whatever would run past the 64 spline values, the vectors or the image is
// refused (-1) without writing; the estimation checks its whole parameter
// set before the first fit, and refuses a main length that the writer would
// round up to one more interval than the fit gives. A fit whose matrix cannot be inverted
// answers CSplineSchaetzung::kNotInvertible and writes nothing, so no zero
// curve reaches the firmware; the failure is recorded in Protokoll().
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"
#include "DualOutputStatistik001.h"

#include <array>
#include <memory>
#include <vector>

class CTimeTable;
class VektorMatrixAlgorithmenInterface;

class DARKROOM_EXPORT DualOutputSplineSchaetzung001
{
public:
    static constexpr int kSplineValues = 64;
    static constexpr int kMaxExtensions = 16;
    static constexpr int kDiffImageZero = 8192;
    // The longest firmware array: the 64 values, the segment count and the
    // main spacing and intervals.
    static constexpr int kMaxFirmwareInts = kSplineValues + 3;

    // vm may be null: the estimator then creates and owns one.
    DualOutputSplineSchaetzung001(VektorMatrixAlgorithmenInterface* vm, int maxGrey, int maxRows);
    virtual ~DualOutputSplineSchaetzung001();
    DualOutputSplineSchaetzung001(const DualOutputSplineSchaetzung001&) = delete;
    DualOutputSplineSchaetzung001& operator=(const DualOutputSplineSchaetzung001&) = delete;

    // Applies the presets of the region and calibration types and empties
    // the statistics.
    virtual int Init();
    virtual int Init(int width, int count, int* columns);
    // Moves both stripes outward until neither holds a listed column.
    virtual int BerechneMessbereichOffset(int width, int count, int* columns);
    // Adds one measurement image whose origin has the given Bayer phase.
    // -1 for a missing image or stripes that leave it.
    virtual int AddBild(int phase, CI2Matrix* image);
    // Fits the curves: header (4 ints, [0] kept) and 64 values.
    virtual int SchaetzeSplinePrm(int zeroOffset, int* header, double* values);
    virtual int SchaetzeSplinePrm2(int zeroOffset, int* header, double* values);

    // -1 when the header announces more values than the 64 there are.
    static int ConvertSchaetzWerteInFirmwareFormat(int* header, double* values, int* firmware);
    // The check's code for an invalid array, nothing written.
    static int ConvertFirmwareFormatInSchaetzWerte(int* firmware, int* header, double* values);
    // 0, or the position (from 1) of the first bad field.
    static int CheckFirmwareFormat(int* firmware);
    static int MultipliziereSchaetzWerte(double factor, int* header, double* values);

    // Firmware-array length of the current parameters, the main intervals
    // rounded as the writer rounds them (-1 for a spacing below 1); of a
    // given array (-1 when it is invalid).
    int GetAktSplineDefLen();
    static int GetAktSplineDefLen(int* firmware);

    int SetDiffVektoren(int length, int* bins, int* d0, int* d1, int* d2, int* d3);
    int GetDiffVektoren(int& length, int* bins, int* d0, int* d1, int* d2, int* d3);
    int SetAnzVektoren(int length, int* c0, int* c1, int* c2, int* c3);
    int GetAnzVektoren(int& length, int* c0, int* c1, int* c2, int* c3);
    // 1 for a negative slot, 2 for too few rows, 3 (get) for too few columns.
    int SetDiffBild(int slot, CI2Matrix* image);
    int GetDiffBild(int slot, CI2Matrix* image);

    // A bin width below 1 is refused (-1).
    int SetParameterMessung(CBereich* region, int binWidth, int minCount);
    int GetParameterMessung(CBereich* region, int& binWidth, int& minCount);
    // E outside 0 ... 16 is refused (-1); A, B and F hold 16 entries out.
    int SetParameterSchaetzung(int channel, int mainSpacing, int count, int* spacings, int* lengths, int* flags);
    int GetParameterSchaetzung(int& channel, int& mainSpacing, int& count, int* spacings, int* lengths,
                               int* flags);
    int SetKalibrierTyp(int type);
    int GetKalibrierTyp(int& type);
    int SetMessbereichTyp(int type);
    int GetMessbereichTyp(int& type);

    // Segment index below 0: the main spline (both forms extend it the
    // first way). 0 and length 0 for an index of
    // E or more; -1 when the fit refuses.
    int BerechneErweiterungsVektorenLen(int zeroOffset, int segment, int& length);
    int BerechneErweiterungsVektorenLen2(int zeroOffset, int segment, int& length);
    int BerechneErweiterungsVektoren(int zeroOffset, int segment, int capacity, int* weights, int* values);
    int BerechneErweiterungsVektoren2(int zeroOffset, int segment, int capacity, int* weights, int* values);

    int Offset() const { return offset_; }
    int VectorLength() const { return length_; }
    // Failures of the fits, labelled.
    CTimeTable* Protokoll() const { return log_.get(); }

private:
    struct Selected
    {
        const int* counts;
        const int* diffs;
        std::vector<int> ownCounts;
        std::vector<int> ownDiffs;
    };
    int Bins() const;
    void Allocate(int length);
    Selected Prepare();
    int Estimate(int zeroOffset, int* header, double* values);
    // Why the estimation parameters cannot give a firmware curve for the
    // prepared vectors and the zero bin o, or null when they can.
    const char* RefusedParameters(int o) const;
    int Extension(bool second, int zeroOffset, int segment, int* length, int capacity, int* weights,
                  int* values);
    bool StripesInside(int columns) const;
    int Record(int code, const char* what);

    VektorMatrixAlgorithmenInterface* vm_;
    bool ownsVm_;
    int maxGrey_;
    int maxRows_;
    std::array<std::vector<int>, 8> profiles_;
    int length_;
    std::vector<int> bins_;
    std::array<std::vector<int>, 4> diffs_;
    std::array<std::vector<int>, 4> counts_;
    int calibrationType_ = 2;
    int binWidth_ = 16;
    int minCount_ = 4;
    int channel_ = -1;
    int mainSpacing_ = 64;
    int extensions_ = 0;
    std::array<int, kMaxExtensions> spacings_{};
    std::array<int, kMaxExtensions> lengths_{};
    std::array<int, kMaxExtensions> flags_{};
    DualOutputStatistik001 statistics_;
    int regionType_ = 0;
    CBereich region_;
    int offset_ = 0;
    std::array<int, 4> header_{};
    std::array<double, kSplineValues> values_{};
    bool diffsFromOutside_ = false;
    bool countsFromOutside_ = false;
    std::unique_ptr<CTimeTable> log_;
};
