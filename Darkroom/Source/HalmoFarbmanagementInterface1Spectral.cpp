// Spectral calibration of the colour-management interface: the balanced
// matrix fitted between the sensor's and the observer's spectra, charts
// simulated from reflectance spectra, and the sensor's spectra reconstructed
// from a measured chart.
#include "DMatrizen001.h"
#include "FarbVektorFunktionen.h"
#include "FarbmanagementHelpers.h"
#include "HalmoFarbmanagementInterface1.h"
#include "SchnelleMittelung.h"
#include "SpektrenKalibrierung001.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kLastModel = 78;
constexpr int kPseudoChartHalfWidth = 20;
// Rows of the chart spectra darker than this mean, or nearly proportional to
// an earlier row, are not used; patches likewise.
constexpr double kRowLevel = 100.0;
constexpr double kPatchLevel = 25.0;
constexpr double kRegularisation = 0.001;
constexpr double kInverseTolerance = 1e-7;
constexpr int kInverseIterations = 1000;

// Wavelength of chart-spectra column k in whole nanometres.
int WavelengthOf(CI2Matrix& spectra, int k)
{
    return spectra.Pixels[k] / 10;
}

double Reflectance(CI2Matrix& spectra, int row, int k)
{
    return spectra.Pixels[static_cast<long long>(row) * spectra.Columns + k] / 10000.0;
}

}  // namespace

int HalmoFarbmanagementInterface1::SetSpektrenTransformationsMatrix(DMatrix* a)
{
    SpektrenKalibrierung001 fit;
    return fit.SetSpektrenTransformationsMatrix(&rgbSpectrum, &xyzSpectrum, &rgbWhite, &sensorWhite, a, &balanced) ==
                   0
               ? 0
               : -2;
}

int HalmoFarbmanagementInterface1::GetSpektrenTransformationsMatrix(DMatrix* a)
{
    SpektrenKalibrierung001 fit;
    return fit.GetSpektrenTransformationsMatrix(&rgbSpectrum, &xyzSpectrum, &rgbWhite, &sensorWhite, a, &balanced) ==
                   0
               ? 0
               : -2;
}

int HalmoFarbmanagementInterface1::SpektrenKalibrierung(int mode, CIE_LabVektor* lab)
{
    if (mode < 0 || mode > 2)
        return -1;
    spectralMode = mode;
    if (mode == 1) {
        whitePatch = 0;
        CreateFarbtafelAusSpektrum(&rgbSpectrum, &patches, kPseudoChartHalfWidth);
        CreateFarbtafelAusSpektrum(&xyzSpectrum, &chartReference, kPseudoChartHalfWidth);
        if (Kalibrierung(lab, nullptr) != 0)
            return -1;
    } else {
        Sensor_RGBVektor rgb(0);
        CIE_XYZVektor xyz(0);
        RGBSpektrumMalLichtSpektrum(&rgb);
        XYZSpektrumMalLichtSpektrum(&xyz);
        if (mode == 0)
            RGBVektorNormierung2(&rgb);
        else
            RGBVektorNormierung1(&rgb);
        SpektrenKalibrierung001 fit;
        Sensor_RGB fittedRgbWhite;
        CIE_XYZ fittedWhite;
        DMatrix fitted(3, 3);
        CIE_LabVektor differences(0);
        if (fit.Kalibrierung(&rgb, &xyz, &fittedRgbWhite, &fittedWhite, &fitted, lab ? &differences : nullptr) != 0)
            return -2;
        modelNumber = 0;
        model = CreateCoefficientModel(2);
        balanced.Init(&fitted);
        rgbWhite = fittedRgbWhite;
        sensorWhite = fittedWhite;
        if (lab)
            darkroom::CopyVector(&differences, lab);
    }
    UpdateTransformationsMatrizen();
    return 0;
}

int HalmoFarbmanagementInterface1::FarbtafelSpektrenKalibrierung(int number, CIE_LabVektor* lab1,
                                                                 CIE_LabVektor* lab2)
{
    if (number < 0 || number > kLastModel)
        return -1;
    modelNumber = number;
    BerechneColorCheckerXYZVektorAusSpektren();
    BerechneColorCheckerRGBVektorAusSpektren(1);
    excludeFirst = 0;
    excludeEnd = 0;
    exclude.Create(chartReference.Count);
    SetCalibrationExcludeRange();
    return Kalibrierung(lab1, lab2);
}

int HalmoFarbmanagementInterface1::BerechneColorCheckerXYZVektorAusSpektren()
{
    const int patchCount = std::max(chartSpectra.Rows - 1, 0);
    chartReference.Create(patchCount);
    chartReference.Count = 0;
    for (int p = 1; p <= patchCount; ++p) {
        double sum[3] = {0, 0, 0};
        for (int k = 0; k < chartSpectra.Columns; ++k) {
            const int lambda = WavelengthOf(chartSpectra, k);
            double x = 0, y = 0, z = 0, light = 0;
            GetXYZSpektrumWert(lambda, x, y, z);
            GetLichtSpektrumWert(lambda, light);
            const double r = Reflectance(chartSpectra, p, k) * light;
            sum[0] += r * x;
            sum[1] += r * y;
            sum[2] += r * z;
        }
        chartReference.AddXYZ(sum[0], sum[1], sum[2]);
    }
    whitePatch = chartSpectraWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::BerechneColorCheckerRGBVektorAusSpektren(int normalisation)
{
    const int patchCount = std::max(chartSpectra.Rows - 1, 0);
    patches.Create(patchCount);
    patches.Count = 0;
    patchStatistics.Create(patchCount);
    patchStatistics.Count = 0;
    for (int p = 1; p <= patchCount; ++p) {
        double sum[3] = {0, 0, 0};
        for (int k = 0; k < chartSpectra.Columns; ++k) {
            const int lambda = WavelengthOf(chartSpectra, k);
            double r = 0, g = 0, b = 0, light = 0, filter = 0;
            GetRGBSpektrumWert(lambda, r, g, b);
            GetLichtSpektrumWert(lambda, light);
            GetFilterSpektrumWert(lambda, filter);
            const double f = Reflectance(chartSpectra, p, k) * light * filter;
            sum[0] += f * r;
            sum[1] += f * g;
            sum[2] += f * b;
        }
        patches.AddRGB(sum[0], sum[1], sum[2]);
        // Photon noise of a computed patch; a negative response has none.
        patchStatistics.AddRGB(std::sqrt(std::max(sum[0], 0.0)), std::sqrt(std::max(sum[1], 0.0)),
                               std::sqrt(std::max(sum[2], 0.0)));
    }
    if (normalisation == 0)
        RGBVektorNormierung0();
    else
        RGBVektorNormierung1();
    return 0;
}

int HalmoFarbmanagementInterface1::BerechneRGBSpektrenAusFarbtafel()
{
    const int columns = chartSpectra.Columns;
    if (chartSpectra.Rows != patches.Count + 1 || columns < 2)
        return -1;
    IVektor rowMarks(0), patchMarks(0);
    MatrixZeilenKorrelation(&chartSpectra, kRowLevel, &rowMarks);
    RGBVektorKorrelation(&patches, kPatchLevel, &patchMarks);
    std::vector<int> used;
    for (int p = 0; p < patches.Count; ++p)
        if (rowMarks.Elements[p + 1] == 0 && patchMarks.Elements[p] == 0)
            used.push_back(p);
    const int m = static_cast<int>(used.size());
    if (m < columns + 1)
        return -2;

    double floor[3] = {0, 0, 0};
    for (int p = 0; p < patches.Count; ++p)
        for (int c = 0; c < 3; ++c)
            floor[c] = std::max(floor[c], patches.GetElement(p)->Values[c] / 1000.0);
    std::vector<double> lightFilter(static_cast<std::size_t>(columns));
    for (int k = 0; k < columns; ++k) {
        double light = 0, filter = 0;
        GetLichtSpektrumWert(WavelengthOf(chartSpectra, k), light);
        GetFilterSpektrumWert(WavelengthOf(chartSpectra, k), filter);
        lightFilter[static_cast<std::size_t>(k)] = light * filter;
    }

    DMatrix solution(3, columns);
    for (int c = 0; c < 3; ++c) {
        // Weighted equations A s = y of the used patches.
        DMatrix a(m, columns), at(columns, m), normal(columns, columns), inverseNormal(columns, columns),
            pseudo(columns, m);
        DVektor y(m), s(columns);
        for (int j = 0; j < m; ++j) {
            const int p = used[static_cast<std::size_t>(j)];
            const double w = std::max(patchStatistics.GetElement(p)->Values[c], floor[c]);
            if (!(w > 0.0))
                return -2;
            y.Elements[j] = patches.GetElement(p)->Values[c] / w;
            for (int k = 0; k < columns; ++k)
                a.Elements[static_cast<long long>(j) * columns + k] =
                    Reflectance(chartSpectra, p + 1, k) * lightFilter[static_cast<std::size_t>(k)] / w;
        }
        MatrixTransponierung(&a, &at);
        MatrixMultiplikation(&at, &a, &normal);
        for (int k = 0; k < columns; ++k)
            normal.Elements[static_cast<long long>(k) * columns + k] -= kRegularisation;
        if (MInvers(&normal, &inverseNormal, kInverseTolerance, kInverseIterations) == -4)
            return -2;
        MatrixMultiplikation(&inverseNormal, &at, &pseudo);
        MatrixVektorMultiplikation(&pseudo, &y, &s);
        for (int k = 0; k < columns; ++k) {
            if (!std::isfinite(s.Elements[k]))
                return -2;
            solution.Elements[static_cast<long long>(c) * columns + k] = s.Elements[k];
        }
    }
    rgbSpectrum.Create(columns);
    rgbSpectrum.Count = 0;
    for (int k = 0; k < columns; ++k)
        rgbSpectrum.AddRGB(solution.Elements[k], solution.Elements[columns + k], solution.Elements[2 * columns + k]);
    rgbRange = {WavelengthOf(chartSpectra, 0), WavelengthOf(chartSpectra, columns - 1),
                (chartSpectra.Pixels[1] - chartSpectra.Pixels[0]) / 10};
    return 0;
}
