#include "DualOutputCalibrationInterface1.h"

#include "BayerMatrix.h"
#include "DualOutputSplineSchaetzung001.h"

#include <algorithm>

namespace {

constexpr int kRefused = -1;
constexpr int kExtensions = DualOutputSplineSchaetzung001::kMaxExtensions;
// Positions in block 2000.
constexpr int kSpacings = 4;
constexpr int kLengths = kSpacings + kExtensions;
constexpr int kFlags = kLengths + kExtensions;

// A caller's buffer seen as a plane, not copied.
CI2Matrix Wrap(int width, int height, unsigned short* pixels)
{
    CI2Matrix m;
    m.Init(height, width, pixels);
    return m;
}

}  // namespace

DualOutputCalibrationInterface1::DualOutputCalibrationInterface1(VektorMatrixAlgorithmenInterface* vm, int maxGrey,
                                                                 int maxRows)
    : estimator_(std::make_unique<DualOutputSplineSchaetzung001>(vm, maxGrey, maxRows))
{
    ReadBack();
}

DualOutputCalibrationInterface1::~DualOutputCalibrationInterface1() = default;

bool DualOutputCalibrationInterface1::BlocksValid() const
{
    const int extensions = estimation_[3];
    return measurement_[0] >= 1 && extensions >= 0 && extensions <= kExtensions;
}

void DualOutputCalibrationInterface1::Push()
{
    estimator_->SetKalibrierTyp(estimation_[0]);
    estimator_->SetMessbereichTyp(measurement_[2]);
    CBereich region;
    region.Init(measurement_[3], measurement_[4], measurement_[5], measurement_[6]);
    estimator_->SetParameterMessung(&region, measurement_[0], measurement_[1]);
    estimator_->SetParameterSchaetzung(estimation_[1], estimation_[2], estimation_[3], estimation_ + kSpacings,
                                       estimation_ + kLengths, estimation_ + kFlags);
}

void DualOutputCalibrationInterface1::ReadBack()
{
    estimator_->GetKalibrierTyp(estimation_[0]);
    estimator_->GetMessbereichTyp(measurement_[2]);
    CBereich region;
    estimator_->GetParameterMessung(&region, measurement_[0], measurement_[1]);
    measurement_[3] = region.FirstColumn;
    measurement_[4] = region.FirstRow;
    measurement_[5] = region.LastColumn;
    measurement_[6] = region.LastRow;
    estimator_->GetParameterSchaetzung(estimation_[1], estimation_[2], estimation_[3], estimation_ + kSpacings,
                                       estimation_ + kLengths, estimation_ + kFlags);
}

int DualOutputCalibrationInterface1::GetVersion(int& major, int& minor, int& revision, int& build)
{
    major = 1;
    minor = 1;
    revision = 4;
    build = 1;
    return 0;
}

int DualOutputCalibrationInterface1::GetLastError()
{
    return 0;
}

int DualOutputCalibrationInterface1::SetParameter(int block, int* ints, double*)
{
    if (!ints)
        return 0;
    if (block == kMeasurementBlock) {
        std::copy(ints, ints + kMeasurementInts, measurement_);
        changed_ = true;
    } else if (block == kEstimationBlock) {
        std::copy(ints, ints + kEstimationInts, estimation_);
        changed_ = true;
    }
    return 0;
}

int DualOutputCalibrationInterface1::GetParameter(int block, int* ints, double*)
{
    if (!ints)
        return 0;
    if (block == kMeasurementBlock)
        std::copy(measurement_, measurement_ + kMeasurementInts, ints);
    else if (block == kEstimationBlock)
        std::copy(estimation_, estimation_ + kEstimationInts, ints);
    return 0;
}

int DualOutputCalibrationInterface1::GetParameterLen(int block, int& ints, int& doubles)
{
    if (block == kMeasurementBlock || block == kEstimationBlock) {
        ints = block == kMeasurementBlock ? kMeasurementInts : kEstimationInts;
        doubles = 0;
    }
    return 0;
}

int DualOutputCalibrationInterface1::GetAktSplineDefLen()
{
    return estimator_->GetAktSplineDefLen();
}

int DualOutputCalibrationInterface1::GetAktSplineDefLen(int* definition)
{
    return estimator_->GetAktSplineDefLen(definition);
}

int DualOutputCalibrationInterface1::InitCalibration()
{
    if (changed_ && !BlocksValid())
        return kRefused;
    if (changed_)
        Push();
    return estimator_->Init();
}

int DualOutputCalibrationInterface1::InitCalibration(int width, int count, int* columns)
{
    if (changed_ && !BlocksValid())
        return kRefused;
    if (changed_)
        Push();
    return estimator_->Init(width, count, columns);
}

int DualOutputCalibrationInterface1::AddMessbild(int phase, int width, int height, unsigned short* pixels)
{
    CI2Matrix image = Wrap(width, height, pixels);
    return estimator_->AddBild(phase, &image);
}

template <typename Estimate>
int DualOutputCalibrationInterface1::Estimated(int* curves, Estimate&& estimate)
{
    int header[4] = {};
    double values[DualOutputSplineSchaetzung001::kSplineValues] = {};
    const int code = estimate(header, values);
    if (code != 0)
        return code;
    int converted[DualOutputSplineSchaetzung001::kMaxFirmwareInts] = {};
    if (!curves || DualOutputSplineSchaetzung001::ConvertSchaetzWerteInFirmwareFormat(header, values, converted) != 0)
        return kRefused;
    // The caller's array holds the announced length and no more.
    const int length = DualOutputSplineSchaetzung001::GetAktSplineDefLen(converted);
    if (length < 1 || length > estimator_->GetAktSplineDefLen())
        return kRefused;
    std::copy(converted, converted + length, curves);
    return 0;
}

int DualOutputCalibrationInterface1::SchaetzeLUTPrm(int zeroOffset, int* curves)
{
    return Estimated(curves, [&](int* h, double* v) { return estimator_->SchaetzeSplinePrm(zeroOffset, h, v); });
}

int DualOutputCalibrationInterface1::SchaetzeLUTPrm2(int zeroOffset, int* curves)
{
    return Estimated(curves, [&](int* h, double* v) { return estimator_->SchaetzeSplinePrm2(zeroOffset, h, v); });
}

int DualOutputCalibrationInterface1::SetDiffVektoren(int length, int* bins, int* c0, int* c1, int* c2, int* c3)
{
    return estimator_->SetDiffVektoren(length, bins, c0, c1, c2, c3);
}

int DualOutputCalibrationInterface1::GetDiffVektoren(int& length, int* bins, int* c0, int* c1, int* c2, int* c3)
{
    return estimator_->GetDiffVektoren(length, bins, c0, c1, c2, c3);
}

int DualOutputCalibrationInterface1::SetAnzVektoren(int length, int* c0, int* c1, int* c2, int* c3)
{
    return estimator_->SetAnzVektoren(length, c0, c1, c2, c3);
}

int DualOutputCalibrationInterface1::GetAnzVektoren(int& length, int* c0, int* c1, int* c2, int* c3)
{
    return estimator_->GetAnzVektoren(length, c0, c1, c2, c3);
}

int DualOutputCalibrationInterface1::SetDiffBild(int slot, int width, int height, unsigned short* pixels)
{
    CI2Matrix image = Wrap(width, height, pixels);
    return estimator_->SetDiffBild(slot, &image);
}

int DualOutputCalibrationInterface1::GetDiffBild(int slot, int width, int height, unsigned short* pixels)
{
    CI2Matrix image = Wrap(width, height, pixels);
    return estimator_->GetDiffBild(slot, &image);
}

int DualOutputCalibrationInterface1::BerechneErweiterungsVektorenLen(int offset, int curve, int& length)
{
    return estimator_->BerechneErweiterungsVektorenLen(offset, curve, length);
}

int DualOutputCalibrationInterface1::BerechneErweiterungsVektorenLen2(int offset, int curve, int& length)
{
    return estimator_->BerechneErweiterungsVektorenLen2(offset, curve, length);
}

int DualOutputCalibrationInterface1::BerechneErweiterungsVektoren(int offset, int curve, int capacity, int* weights,
                                                                  int* values)
{
    return estimator_->BerechneErweiterungsVektoren(offset, curve, capacity, weights, values);
}

int DualOutputCalibrationInterface1::BerechneErweiterungsVektoren2(int offset, int curve, int capacity,
                                                                   int* weights, int* values)
{
    return estimator_->BerechneErweiterungsVektoren2(offset, curve, capacity, weights, values);
}

DualOutputCalibrationInterface* CreateDualOutputCalibrationInterface(VektorMatrixAlgorithmenInterface* vm,
                                                                     int maxGrey, int maxRows)
{
    return new DualOutputCalibrationInterface1(vm, maxGrey, maxRows);
}
