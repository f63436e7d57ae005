// Axis-shift measurement between two shots: the shift in x from edge pixels
// whose gradient runs mainly along x, the shift in y from those along y, each
// the mean of the brightness difference over the gradient component.
// DistanceScanImage005 uses the squared-gradient threshold of the base;
// DistanceScanImage006 calibrates one threshold per axis and marks edges of
// its own. A compared shot displaced by (sx, sy) measures about (-sx, -sy).
#pragma once

#include "DistanceScanImage002.h"

class DARKROOM_EXPORT DistanceScanImage005 : public DistanceScanImage002
{
public:
    explicit DistanceScanImage005(HalmoInterpolationsInterface* interpolation);

    // As DistanceScanImage003::PositionsKorrektur.
    virtual int PositionsKorrektur(CBereich_Offset* region, int nx, int ny, CI2Matrix* shots, PiezoPxlPos* target,
                                   PiezoPxlPos* current, double* means);
    // The shift between two shots; no time entries, no progress.
    virtual int DistanceMeasure(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx, double& dy);
    // ReferenceSlot against CompareSlot into ShiftX, ShiftY; 9 is thrown
    // when an axis has no more than MinClassCount pixels (x first).
    virtual int AchsenVerschiebung();

protected:
    void MeasureSlots(bool timed) override;
    // The measurement with the squared-gradient test, or with the per-axis
    // thresholds.
    int AxisShift(bool perAxis, int thresholdX, int thresholdY);
};

class DARKROOM_EXPORT DistanceScanImage006 : public DistanceScanImage005
{
public:
    explicit DistanceScanImage006(HalmoInterpolationsInterface* interpolation);

    // One threshold per axis, each keeping about MinEdgeCount / 2 pixels;
    // 9 is thrown when either axis has fewer.
    int SchwellenKalibrierung() override;
    // Edge marks: MaxGrey where x dominates (ties included), MaxGrey / 2
    // where y does; the count.
    int KantenMarkierung() override;
    using DistanceScanImage002::KantenMarkierung;
    int AchsenVerschiebung() override;

    int ThresholdX;
    int ThresholdY;
};
