// Shift between two shots from their edges: every straight-ramp edge pixel of
// the reference gives the shift's component along its gradient (brightness
// difference over gradient magnitude). The components are collected in
// histograms over the gradient direction, four sectors (+x, -x, +y, -y) of
// 2n + 1 classes, smoothed around the ring of sectors, folded so that
// opposite directions fall together, and the shift is fitted to them: as the
// diameter of a circle through the origin (CircleMethod other than 1) or by
// linear least squares (CircleMethod 1).
//
// A compared shot displaced by (sx, sy) against the reference measures about
// (-sx, -sy).
#pragma once

#include "DistanceScanImage002.h"

#include <array>

class DARKROOM_EXPORT DistanceScanImage003 : public DistanceScanImage002
{
public:
    enum Sector { kPlusX = 0, kMinusX = 1, kPlusY = 2, kMinusY = 3 };
    static constexpr int kClasses = 201;

    explicit DistanceScanImage003(HalmoInterpolationsInterface* interpolation);
    ~DistanceScanImage003() override;

    // The walk over nx x ny shots; measured positions into current, corrected
    // piezo values into target, each shot's mean grey value into means.
    // 0, 9 when a corrected value was not finite, -1 for arguments that do
    // not fit; thrown ints as the base describes.
    virtual int PositionsKorrektur(CBereich_Offset* region, int nx, int ny, CI2Matrix* shots, PiezoPxlPos* target,
                                   PiezoPxlPos* current, double* means);
    // Diagnostics: the measurement of a pair and the picture of its classes
    // and fitted circle.
    virtual int VerschiebungsKreis(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, CI2Matrix* picture);
    // Diagnostics: the class picture of a pair.
    virtual int GradientenVerschiebungsHistogramm(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b,
                                                  CI2Matrix* picture);
    // Diagnostics: one shot against a copy of itself displaced by (dx, dy).
    // The region is shrunk by |dx|, |dy| on every side and then moved by
    // (dx, dy); -1 when nothing would be left of it.
    virtual int GradientenVerschiebungsHistogramm(CBereich_Offset* region, CI2Matrix* shot, int dx, int dy,
                                                  CI2Matrix* picture);
    // The shift between two shots. 0, -1 for arguments that do not fit.
    virtual int DistanceMeasure(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx, double& dy);
    virtual int ParameterInitGrad();
    virtual int ParameterExitGrad();
    // Green of shot k into slot s; its mean into WorkMean[s] and means[k].
    virtual int BerechneGruenBild(int k, int s, double* means);
    // ReferenceSlot against CompareSlot into ShiftX, ShiftY.
    virtual int BerechneBildAbstand();
    // Diagnostics on the loaded pair (see the class picture operations).
    virtual int GradientenVerschiebungsHistogramm(CI2Matrix* picture);
    virtual int GradientenVerschiebungsHistogrammAusRichtungsVektoren0(CI2Matrix* picture);
    virtual int GradientenVerschiebungsHistogrammAusBildern0(CI2Matrix* picture);
    virtual int VerschiebungsKreis(CI2Matrix* picture);
    // Per-pixel circle fit in integer arithmetic (the opposite sign).
    virtual int VerschiebungsAbstand(double& dx, double& dy);
    virtual int GradientenVermessung();
    virtual int GradientenZusammenfassungInit();
    virtual int GradientenZusammenfassung();
    // The running sum over (predecessor, sector, successor) into out.
    virtual int GradientenZusammenfassung(int* previous, int* sector, int* following, int* out);
    virtual int GradientenZusammenfassung(double* previous, double* sector, double* following, double* out);
    virtual int UpdateGradXY(double c, double v, int* count, double* sum);
    virtual int VerschiebungsKreisParameter();
    virtual int VerschiebungsKreisParameterKMS();
    virtual int VerschiebungsKreisParameterVVS();
    virtual int VerschiebungsRichtungsUeberlagerung();

    int GradIndexCentre;
    int GradIndexMax;
    // Raw and smoothed histograms per sector: counts and sums of components.
    std::array<std::array<int, kClasses>, 4> RawCount;
    std::array<std::array<double, kClasses>, 4> RawSum;
    std::array<std::array<int, kClasses>, 4> SmoothCount;
    std::array<std::array<double, kClasses>, 4> SmoothSum;

protected:
    void PrepareFamily() override { ParameterInitGrad(); }
    void ReleaseFamily() override { ParameterExitGrad(); }
    void MeasureSlots(bool timed) override;

private:
    // Unit normal of class i of a sector.
    void Normal(int sector, int i, double& x, double& y) const;
    // Calls f(mean, normal x, normal y, count) for every smoothed class
    // with more than MinClassCount pixels.
    template <typename F>
    void ForEachClass(F f) const;
    // Class points, the circle of the shift and its diameter.
    void DrawClasses(CI2Matrix* picture, bool saturate);
    void DrawCircle(CI2Matrix* picture, double cx, double cy, bool overwrite);
    // The four smoothing passes and the fold.
    void Summarise();
};

// The object that the piezo-scan interface measures with.
class DARKROOM_EXPORT DistanceScanImage004 : public DistanceScanImage003
{
public:
    explicit DistanceScanImage004(HalmoInterpolationsInterface* interpolation);
};
