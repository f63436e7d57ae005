#include "HKAWBProcessing000.h"

#include "DMatrizen001.h"
#include "FarbWerte.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoLabTransformationsInterface.h"
#include "ImageChecks.h"
#include "SpaltenZeilenHistogramm.h"

#include <algorithm>
#include <cmath>

using darkroom::TruncateToInt;

namespace {

constexpr int kLinearModel = 1;
constexpr int kReferenceMarker = 8192;
constexpr int kResultMarker = 4096;

// The largest channel (the first unless a later one is strictly larger), 1
// when it is negative; 0 stays 0 and is refused by the callers.
double Scale(const double* rgb)
{
    double m = rgb[0];
    if (rgb[1] > m)
        m = rgb[1];
    if (rgb[2] > m)
        m = rgb[2];
    return m < 0.0 ? 1.0 : m;
}

}  // namespace

HKAWBProcessing000::HKAWBProcessing000(int limit, DMatrix* rgbToXyz)
    : greyLimit(limit),
      toXyz(CreateHalmoFarbtransformationsInterface(16383)),
      toRgb(CreateHalmoFarbtransformationsInterface(16383)),
      labConverter(CreateHalmoLabTransformationsInterface())
{
    if (!rgbToXyz || rgbToXyz->Rows != 3 || rgbToXyz->Columns != 3 || !toXyz || !toRgb || !labConverter)
        return;
    DMatrix copy(3, 3);
    copy.Init(rgbToXyz);
    DMatrix inverse(3, 3);
    toXyz->Init(kLinearModel, &copy);
    // -4: the matrix has no usable inverse; any other code leaves the last
    // iterate, which is used.
    if (MInvers(&copy, &inverse, 1e-4, 1000) == -4)
        return;
    toRgb->Init(kLinearModel, &inverse);
    labConverter->Init(&copy);
    usable = true;
}

HKAWBProcessing000::~HKAWBProcessing000() = default;

int HKAWBProcessing000::WhiteXyz(double* xyz)
{
    const double m = Scale(refMid);
    if (m == 0.0 || !usable)
        return -1;
    const double w = greyLimit / m;
    toXyz->Transformation(w * refMid[0], w * refMid[1], w * refMid[2], xyz[0], xyz[1], xyz[2], 0);
    return 0;
}

int HKAWBProcessing000::SetWeissRef(double* low, double* mid, double* high)
{
    if (!low || !mid || !high)
        return -1;
    const double m[3] = {mid[0], mid[1], mid[2]};
    if (Scale(m) == 0.0)
        return -1;
    double lowLab[3];
    double highLab[3];
    const double keep[3] = {refMid[0], refMid[1], refMid[2]};
    std::copy(m, m + 3, refMid);
    if (BerechneWeisspunktLab(low, lowLab) != 0 || BerechneWeisspunktLab(high, highLab) != 0) {
        std::copy(keep, keep + 3, refMid);
        return -1;
    }
    std::copy(low, low + 3, refLow);
    std::copy(high, high + 3, refHigh);
    std::copy(lowLab, lowLab + 3, labLow);
    std::copy(highLab, highLab + 3, labHigh);
    return 0;
}

int HKAWBProcessing000::SetWeissRef(double* low, double* high)
{
    if (!low || !high)
        return -1;
    // The middle white: the high reference's chroma relative to the low one,
    // halved toward neutral and turned back into camera RGB.
    const double keep[3] = {refMid[0], refMid[1], refMid[2]};
    std::copy(low, low + 3, refMid);
    double half[3];
    double mid[3];
    if (BerechneWeisspunktLab(high, half) != 0) {
        std::copy(keep, keep + 3, refMid);
        return -1;
    }
    half[0] = (half[0] - 500.0) / 2.0 + 500.0;
    half[2] = (half[2] - 500.0) / 2.0 + 500.0;
    if (BerechneWeisspunktRGB(half, mid) != 0) {
        std::copy(keep, keep + 3, refMid);
        return -1;
    }
    double lowCopy[3] = {low[0], low[1], low[2]};
    double highCopy[3] = {high[0], high[1], high[2]};
    if (SetWeissRef(lowCopy, mid, highCopy) != 0) {
        std::copy(keep, keep + 3, refMid);
        return -1;
    }
    return 0;
}

int HKAWBProcessing000::BerechneMaximaSchwerpunkt(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                  CI2Matrix* hist, double& col, double& row)
{
    return BerechneMaximaSchwerpunkt2(red, green, blue, hist, col, row);
}

int HKAWBProcessing000::BerechneMaximaSchwerpunkt2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                   CI2Matrix* hist, double& col, double& row)
{
    if (BerechneL_abMatrix2(red, green, blue, hist) != 0)
        return -1;
    double c = 0.0;
    double r = 0.0;
    if (BerechneUndZeichneMaximaSchwerpunkt(hist, c, r) != 0)
        return -1;
    col = c;
    row = r;
    centroid[0] = c;
    centroid[1] = 1000.0;
    centroid[2] = r;
    BerechneWeisspunktProjektion();
    ZeichneWeisspunkt(labLow[0], labLow[2], hist, kReferenceMarker);
    ZeichneWeisspunkt(labHigh[0], labHigh[2], hist, kReferenceMarker);
    ZeichneWeisspunkt(projected[0], projected[2], hist, kResultMarker);
    return 0;
}

int HKAWBProcessing000::GetWeissPrj(double* white, int& line, int& light)
{
    double rgb[3];
    if (!white || BerechneWeisspunktRGB(projected, rgb) != 0)
        return -1;
    std::copy(rgb, rgb + 3, whiteRgb);
    std::copy(rgb, rgb + 3, white);
    line = confidenceLine;
    light = confidenceLight;
    return 0;
}

int HKAWBProcessing000::BerechneL_abMatrix(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist)
{
    return BerechneL_abMatrix2(red, green, blue, hist);
}

int HKAWBProcessing000::BerechneL_abMatrix2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist)
{
    if (!usable)
        return -1;
    labConverter->SetFaktor_L(10.0);
    labConverter->SetFaktor_ab(chromaScale);
    labConverter->SetGwMax(greyLimit);
    if (labConverter->SetWeiss(refMid[0], refMid[1], refMid[2]) != 0)
        return -1;
    const int clipped = labConverter->Berechne_abHistogrammL2(red, green, blue, hist);
    if (clipped < 0)
        return -1;
    clippedCount = clipped;
    return 0;
}

int HKAWBProcessing000::BerechneUndZeichneMaximaSchwerpunkt(CI2Matrix* hist, double& col, double& row)
{
    const double s = 10.0 * referenceL;
    const double den = std::fabs(s - 1000.0);
    if (den == 0.0)
        return -1;
    SpaltenZeilenHistogramm h;
    if (h.BerechneUndZeichneMaximaSchwerpunkt(hist, col, row, maxCells, cellPercent) != 0)
        return -1;
    double d = s - h.valueThreshold;
    if (clippedCount > maxCells)
        d = -den;
    confidenceLight = std::max(0, 100 - TruncateToInt(25.0 * d / den));
    return 0;
}

int HKAWBProcessing000::ZeichneWeisspunkt(double x, double y, CI2Matrix* hist, int value)
{
    SpaltenZeilenHistogramm h;
    h.SetHistogramm(hist);
    return h.MatrixBelegungQuadrat(TruncateToInt(y), TruncateToInt(x), value);
}

int HKAWBProcessing000::BerechneWeisspunktLab(double* rgb, double* out)
{
    double white[3];
    if (!rgb || !out || WhiteXyz(white) != 0)
        return -1;
    const double m = Scale(rgb);
    if (m == 0.0)
        return -1;
    const double w = greyLimit / m;
    double xyz[3];
    toXyz->Transformation(w * rgb[0], w * rgb[1], w * rgb[2], xyz[0], xyz[1], xyz[2], 0);
    CIE_XYZ whiteXyz(white[0], white[1], white[2]);
    CIE_Lab lab;
    if (lab.XYZInit(xyz[0], xyz[1], xyz[2], &whiteXyz) != 1)
        return -1;
    const double k = lab.L > 1.0 ? 100.0 / lab.L : 1.0;
    out[0] = 500.0 + 10.0 * chromaScale * k * lab.a;
    out[1] = 10.0 * lab.L;
    out[2] = 500.0 + 10.0 * chromaScale * k * lab.b;
    return 0;
}

int HKAWBProcessing000::BerechneWeisspunktRGB(double* lab3, double* out)
{
    double white[3];
    if (!lab3 || !out || chromaScale == 0.0 || WhiteXyz(white) != 0)
        return -1;
    CIE_Lab lab(lab3[1] / 10.0, (lab3[0] - 500.0) / (10.0 * chromaScale), (lab3[2] - 500.0) / (10.0 * chromaScale));
    CIE_XYZ whiteXyz(white[0], white[1], white[2]);
    double xyz[3];
    lab.ConvertToXYZ(xyz[0], xyz[1], xyz[2], &whiteXyz);
    double rgb[3];
    toRgb->Transformation(xyz[0], xyz[1], xyz[2], rgb[0], rgb[1], rgb[2], 0);
    const double m = Scale(rgb);
    if (m == 0.0)
        return -1;
    for (int i = 0; i < 3; ++i)
        out[i] = rgb[i] / m;
    return 0;
}

int HKAWBProcessing000::BerechneAbstand_ab(double* p, double* q, double& d)
{
    if (!p || !q)
        return -1;
    d = std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[2] - p[2]) * (q[2] - p[2]));
    return 0;
}

int HKAWBProcessing000::BerechneWeisspunktProjektion()
{
    const double e[2] = {labHigh[0] - labLow[0], labHigh[2] - labLow[2]};
    double n = e[0] * e[0] + e[1] * e[1];
    if (n == 0.0)
        n = 1.0;
    const double t = -(e[0] * (labLow[0] - centroid[0]) + e[1] * (labLow[2] - centroid[2])) / n;
    projT = t;
    double tc = t;
    if (t < -projMargin)
        tc = -projMargin;
    else if (t > 1.0 + projMargin)
        tc = 1.0 + projMargin;
    projected[0] = labLow[0] + tc * e[0];
    projected[1] = centroid[1];
    projected[2] = labLow[2] + tc * e[1];
    const double overshoot = t < 0.0 ? -t : t > 1.0 ? t - 1.0 : 0.0;
    double segment = 0.0;
    BerechneAbstand_ab(labLow, labHigh, segment);
    if (segment <= 0.0)
        segment = 1.0;
    BerechneAbstand_ab(projected, centroid, projDistance);
    const double q = (overshoot * segment + projDistance) / segment;
    confidenceLine = std::max(0, TruncateToInt(100.0 - projScale * q));
    return 0;
}
