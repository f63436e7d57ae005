// Quality of a colour calibration: comparison charts of the chart's reference
// colours against what the current calibration makes of the measured
// patches, with the per-patch Lab differences, and the test image of the
// patches' chromaticities.
#include "CCNormierung.h"
#include "ColorCheckerFunktionen.h"
#include "DMatrizen001.h"
#include "FKalibrierung000.h"
#include "HalmoFarbmanagementInterface1.h"
#include "XYZRGBVergleich000.h"

#include <algorithm>

namespace {

constexpr int kLastModel = 78;
constexpr double kInverseTolerance = 1e-4;
constexpr int kInverseIterations = 1000;

struct Grid
{
    int rows;
    int columns;
};

// The grid of a chart type; rows 0 for a type without one.
Grid GridOfChartType(int type)
{
    switch (type) {
    case 1: return {12, 20};
    case 2: return {10, 14};
    case 3: return {4, 6};
    case 4:
    case 5: return {5, 10};
    case 6: return {10, 10};
    default: return {0, 0};
    }
}

bool UsablePlanes(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    auto usable = [](CI2Matrix* p) {
        return p && p->Rows > 0 && p->Columns > 0 && p->Pixels;
    };
    return usable(red) && usable(green) && usable(blue) && green->Rows == red->Rows &&
           blue->Rows == red->Rows && green->Columns == red->Columns && blue->Columns == red->Columns;
}

// Runs one comparison on a chart of the grid; an abort code thrown while it
// paints is its result.
template <typename Compare>
int Paint(const Grid& grid, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, Compare compare)
{
    XYZRGBVergleich000 chart(grid.rows, grid.columns);
    chart.Init(red, green, blue);
    try {
        compare(chart);
    } catch (int code) {
        return code;
    }
    return 0;
}

// Each normalised patch moved toward the second white by its saturation (S1)
// or by the excess of blue over red or red over blue (S2).
void Corrected(Sensor_RGBVektor& in, const CIE_XYZ& k, bool second, Sensor_RGBVektor& out)
{
    out.Count = 0;
    for (int i = 0; i < in.Count; ++i) {
        double r = in.GetElement(i)->Values[0], g = in.GetElement(i)->Values[1], b = in.GetElement(i)->Values[2];
        const double most = std::max({r, g, b});
        const double least = std::min({r, g, b});
        if (most > 0.0) {
            if (!second) {
                const double s = (most - least) / most;
                r *= 1.0 - s + s * k.X;
                g *= 1.0 - s + s * k.Y;
                b *= 1.0 - s + s * k.Z;
            } else {
                const double rn = (r - least) / most;
                const double bn = (b - least) / most;
                const double ur = bn > rn ? bn - rn : 0.0;
                const double ub = bn > rn ? 0.0 : rn - bn;
                r *= 1.0 - ur + ur * k.X;
                b *= 1.0 - ub + ub * k.Z;
            }
        }
        out.AddRGB(r, g, b);
    }
}

}  // namespace

// Shared preparation: model number, white-normalised patches and references
// balanced to the working calibration colour (against the balanced white, or
// the chart's white patch when chartWhiteBalance is set). -1 for a bad model,
// -2 for planes of no or different sizes or a row count below 1.
int HalmoFarbmanagementInterface1::PrepareQuality(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                  CI2Matrix* blue, Sensor_RGBVektor* judged, bool chartWhiteBalance,
                                                  QualityInputs& in)
{
    if (number != kKeepModel) {
        if (number < 0 || number > kLastModel)
            return -1;
        modelNumber = number;
    }
    if (!UsablePlanes(red, green, blue) || rows < 1)
        return -2;
    CCWeissAbgleichNorm(judged ? judged : &patches, whitePatch, &in.normalised);
    CIE_XYZ base = balancedWhite;
    if (chartWhiteBalance)
        CCGetWeiss(whitePatch, &chartReference, &base);
    CIE_XYZ factor(workingColour.X / base.X, workingColour.Y / base.Y, workingColour.Z / base.Z);
    CCWeissAbgleich(&chartReference, &factor, &in.references);
    return 0;
}

int HalmoFarbmanagementInterface1::KalibrierungsGuete(int number, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    QualityInputs in;
    if (const int code = PrepareQuality(number, kNoRowCount, red, green, blue, nullptr, false, in))
        return code;
    const Grid grid = GridOfChartType(chartType);
    if (grid.rows == 0)
        return 0;
    RGBErweiterungVektor terms(0);
    model->InitRGBErweiterungsVektor(&in.normalised, &terms);
    return Paint(grid, red, green, blue, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafel(&in.references, &terms, &balanced, &sensorWhiteMonitor);
    });
}

int HalmoFarbmanagementInterface1::KalibrierungsGuete(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                      CI2Matrix* blue)
{
    QualityInputs in;
    if (const int code = PrepareQuality(number, rows, red, green, blue, nullptr, false, in))
        return code;
    RGBErweiterungVektor terms(0);
    model->InitRGBErweiterungsVektor(&in.normalised, &terms);
    return Paint({rows, in.normalised.Count / rows}, red, green, blue, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafel(&in.references, &terms, &balanced, &sensorWhiteMonitor);
    });
}

int HalmoFarbmanagementInterface1::KalibrierungsGuete(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                      CI2Matrix* blue, CIE_LabVektor* lab)
{
    QualityInputs in;
    if (const int code = PrepareQuality(number, rows, red, green, blue, nullptr, true, in))
        return code;
    DMatrix identity(3, 3);
    EinheitsMatrix(&identity, 3);
    HalmoFarbtransformationsInterface1 unchanged, monitor;
    unchanged.Init(-1, &identity);
    monitor.Init(-1, &xyzkMonitor);
    return Paint({rows, in.normalised.Count / rows}, red, green, blue, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafel(&in.references, &in.normalised, &toXyz, &toMonitor, &unchanged, &monitor, whitePatch,
                                  lab);
    });
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteXYZ(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                         CI2Matrix* blue, CIE_LabVektor* lab)
{
    QualityInputs in;
    if (const int code = PrepareQuality(number, rows, red, green, blue, nullptr, false, in))
        return code;
    return Paint({rows, in.normalised.Count / rows}, red, green, blue, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafelXYZ(&in.references, &in.normalised, model->extension, &xyzk, &xyzkMonitor,
                                     &whiteBalance, whitePatch, lab);
    });
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteB(Sensor_RGBVektor* rgb, int rows, CI2Matrix* red,
                                                       CI2Matrix* green, CI2Matrix* blue, CIE_LabVektor* lab)
{
    if (!rgb)
        return -2;
    QualityInputs in;
    if (const int code = PrepareQuality(kKeepModel, rows, red, green, blue, rgb, false, in))
        return code;
    return Paint({rows, patches.Count / rows}, red, green, blue, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafelB(&in.references, &in.normalised, &xyzkMonitor, whitePatch, lab);
    });
}

int HalmoFarbmanagementInterface1::SaturationQuality(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                     CI2Matrix* blue, CIE_LabVektor* lab, bool second)
{
    QualityInputs in;
    if (const int code = PrepareQuality(number, rows, red, green, blue, nullptr, false, in))
        return code;
    const CIE_XYZ k(balancedWhite.X / sensorWhite.X, balancedWhite.Y / sensorWhite.Y,
                    balancedWhite.Z / sensorWhite.Z);
    Sensor_RGBVektor corrected(0);
    Corrected(in.normalised, k, second, corrected);
    const int columns = (second ? patches.Count : in.normalised.Count) / rows;
    return Paint({rows, columns}, red, green, blue, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafel(&in.references, &corrected, model->extension, &xyzk, &xyzkMonitor, &whiteBalance,
                                  whitePatch, lab);
    });
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteS1(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                        CI2Matrix* blue, CIE_LabVektor* lab)
{
    return SaturationQuality(number, rows, red, green, blue, lab, false);
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteS2(int number, int rows, CI2Matrix* red, CI2Matrix* green,
                                                        CI2Matrix* blue, CIE_LabVektor* lab)
{
    return SaturationQuality(number, rows, red, green, blue, lab, true);
}

int HalmoFarbmanagementInterface1::KalibrierungsGueteSpektren(int number, CI2Matrix* red, CI2Matrix* green,
                                                              CI2Matrix* blue, int normalisation)
{
    if (number < 0 || number > kLastModel)
        return -1;
    modelNumber = number;
    if (!UsablePlanes(red, green, blue) || lightRange.step <= 0 || lightRange.step > 100)
        return -2;
    Sensor_RGBVektor rgb(0);
    CIE_XYZVektor xyz(0);
    RGBSpektrumMalLichtSpektrum(&rgb);
    XYZSpektrumMalLichtSpektrum(&xyz);
    if (normalisation == 1)
        RGBVektorNormierung1(&rgb);
    else
        RGBVektorNormierung2(&rgb);
    RGBErweiterungVektor terms(0);
    model->InitRGBErweiterungsVektor(&rgb, &terms);
    const int rows = 100 / lightRange.step;
    const int columns = (lightRange.last - lightRange.first) / (rows * lightRange.step);
    XYZRGBVergleich000 chart(rows, columns);
    chart.Init(red, green, blue);
    chart.FarbvergleichsTafel(&xyz, &terms, &balanced, &sensorWhiteMonitor);
    return 0;
}

int HalmoFarbmanagementInterface1::ShowXYZFarbtafel(int rows, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (rows <= 0 || !UsablePlanes(red, green, blue))
        return -2;
    return Paint({rows, chartReference.Count / rows}, red, green, blue,
                 [&](XYZRGBVergleich000& chart) { chart.FarbvergleichsTafel(&chartReference); });
}

int HalmoFarbmanagementInterface1::ShowRGBFarbtafel(int rows, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (rows <= 0 || !UsablePlanes(red, green, blue))
        return -2;
    return Paint({rows, patches.Count / rows}, red, green, blue,
                 [&](XYZRGBVergleich000& chart) { chart.FarbvergleichsTafel(&patches); });
}

int HalmoFarbmanagementInterface1::FarbGuete(CI2Matrix* red1, CI2Matrix* green1, CI2Matrix* blue1, CI2Matrix* red2,
                                             CI2Matrix* green2, CI2Matrix* blue2, CIE_LabVektor* lab)
{
    if (!UsablePlanes(red2, green2, blue2) || cornerSearch.patchesPerLine <= 0)
        return -2;
    Sensor_RGBVektor found(0);
    FarbTripelVektor deviations(0);
    ColorTableSearch(&cornerSearch, red1, green1, blue1, &found, &deviations);
    const Grid grid{cornerSearch.patchesPerLine, found.Count / cornerSearch.patchesPerLine};
    DMatrix monitorToXyz(3, 3);
    if (MInvers(&xyzkMonitor, &monitorToXyz, kInverseTolerance, kInverseIterations) == -4)
        return -2;
    KalibriereKoeffModell002 plain;
    CIE_XYZ whiteXyz;
    Sensor_RGB whiteRgb;
    CCGetWeiss(whitePatch, &chartReference, &whiteXyz);
    CCGetWeiss(whitePatch, &found, &whiteRgb);
    // The found patches are scaled so that the white patch's green is the
    // green the chart white should have on the monitor.
    const double* u = sensorWhiteMonitor.Elements;
    const double expectedGreen = u[3] * whiteXyz.X + u[4] * whiteXyz.Y + u[5] * whiteXyz.Z;
    const double factor = whiteRgb.G != 0.0 ? expectedGreen / whiteRgb.G : 1.0;
    for (int i = 0; i < found.Count; ++i)
        for (double& v : found.GetElement(i)->Values)
            v *= factor;
    return Paint(grid, red2, green2, blue2, [&](XYZRGBVergleich000& chart) {
        chart.FarbvergleichsTafel(&chartReference, &found, plain.extension, &monitorToXyz, &xyzkMonitor,
                                  &whiteBalance, whitePatch, lab);
    });
}

int HalmoFarbmanagementInterface1::Testbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int b, int c,
                                            int d)
{
    Create_rgb_Testbild(&patches, whitePatch, red, green, blue, a, b, c, d);
    return 0;
}
