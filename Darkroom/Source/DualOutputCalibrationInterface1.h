// The implementation of the dual-output calibration interface: two integer
// parameter blocks (1000 measurement, 2000 estimation) in front of one
// estimator that it owns. A block change reaches the estimator at the next
// start of a calibration; the estimator's presets then still win for the
// calibration and region types that have one. Blocks the estimator cannot
// take (a bin width below 1, more than 16 extensions or fewer than none)
// are refused as a whole at that start, and every operation passes on the
// estimator's code.
#pragma once

#include "DualOutputCalibrationInterface.h"

#include <memory>

class DualOutputSplineSchaetzung001;
class VektorMatrixAlgorithmenInterface;

class DARKROOM_EXPORT DualOutputCalibrationInterface1 : public DualOutputCalibrationInterface
{
public:
    static constexpr int kMeasurementBlock = 1000;
    static constexpr int kEstimationBlock = 2000;
    static constexpr int kMeasurementInts = 7;
    static constexpr int kEstimationInts = 52;

    DualOutputCalibrationInterface1(VektorMatrixAlgorithmenInterface* vm, int maxGrey, int maxRows);
    ~DualOutputCalibrationInterface1() override;

    int GetVersion(int& major, int& minor, int& revision, int& build) override;
    int GetLastError() override;
    int SetParameter(int block, int* ints, double* doubles) override;
    int GetParameter(int block, int* ints, double* doubles) override;
    int GetParameterLen(int block, int& ints, int& doubles) override;
    int GetAktSplineDefLen() override;
    int GetAktSplineDefLen(int* definition) override;
    int InitCalibration() override;
    int InitCalibration(int width, int count, int* columns) override;
    int AddMessbild(int phase, int width, int height, unsigned short* pixels) override;
    // 0, or the estimator's code (the curves are then not written): a fit
    // that could not be inverted must not reach the firmware as zeros. At
    // most GetAktSplineDefLen() ints are written; a curve that would need
    // more is refused (-1).
    int SchaetzeLUTPrm(int zeroOffset, int* curves) override;
    int SchaetzeLUTPrm2(int zeroOffset, int* curves) override;
    int SetDiffVektoren(int length, int* bins, int* c0, int* c1, int* c2, int* c3) override;
    int GetDiffVektoren(int& length, int* bins, int* c0, int* c1, int* c2, int* c3) override;
    int SetAnzVektoren(int length, int* c0, int* c1, int* c2, int* c3) override;
    int GetAnzVektoren(int& length, int* c0, int* c1, int* c2, int* c3) override;
    int SetDiffBild(int slot, int width, int height, unsigned short* pixels) override;
    int GetDiffBild(int slot, int width, int height, unsigned short* pixels) override;
    int BerechneErweiterungsVektorenLen(int offset, int curve, int& length) override;
    int BerechneErweiterungsVektorenLen2(int offset, int curve, int& length) override;
    int BerechneErweiterungsVektoren(int offset, int curve, int capacity, int* weights, int* values) override;
    int BerechneErweiterungsVektoren2(int offset, int curve, int capacity, int* weights, int* values) override;

    DualOutputSplineSchaetzung001& Schaetzung() { return *estimator_; }

private:
    bool BlocksValid() const;
    void Push();
    void ReadBack();
    template <typename Estimate>
    int Estimated(int* curves, Estimate&& estimate);

    std::unique_ptr<DualOutputSplineSchaetzung001> estimator_;
    int measurement_[kMeasurementInts] = {};
    int estimation_[kEstimationInts] = {};
    bool changed_ = false;
};

// A new calibration interface; vm may be null (the estimator then makes its
// own vector/matrix interface).
DARKROOM_EXPORT DualOutputCalibrationInterface* CreateDualOutputCalibrationInterface(
    VektorMatrixAlgorithmenInterface* vm, int maxGrey, int maxRows);
