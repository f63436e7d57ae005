// Chart calibration of the colour-management interface: three fits from the
// chart's patches and references (inverse, unbalanced and balanced matrix).
#include "CCNormierung.h"
#include "ColorCheckerFunktionen001.h"
#include "FKalibrierung000.h"
#include "FarbmanagementHelpers.h"
#include "HalmoFarbmanagementInterface1.h"

namespace {

constexpr int kLastModel = 78;
// Patches whose white-normalised colour lies above this on the plane are
// left out of the fits.
constexpr double kPlaneLimit = 0.01;

int Fit(KalibriereKoeffModell000& m, KalibriereKoeffModell000::Method method, Sensor_RGBVektor* rgb,
        CIE_XYZVektor* xyz, CIE_XYZ* white, IVektor* mask, DMatrix* matrix, CIE_LabVektor* lab)
{
    using Method = KalibriereKoeffModell000::Method;
    switch (method) {
    case Method::Sensitivity: return m.KalibriereKoeffModell_SG(rgb, xyz, white, mask, matrix, lab);
    case Method::SensitivityTwice: return m.KalibriereKoeffModell_SGG(rgb, xyz, white, mask, matrix, lab);
    case Method::Coupled: return m.KalibriereKoeffModell_K(rgb, xyz, white, mask, matrix, lab);
    default: return m.KalibriereKoeffModell_SU(rgb, xyz, white, mask, matrix, lab);
    }
}

// A fit that stores a matrix with meaning.
bool Usable(int result, const DMatrix& matrix)
{
    return result == 1 && darkroom::IsFinite(matrix) && !darkroom::IsAllZero(matrix);
}

}  // namespace

int HalmoFarbmanagementInterface1::Kalibrierung(int number, Sensor_RGBVektor* measured, CIE_LabVektor* lab1,
                                                CIE_LabVektor* lab2)
{
    if (number < 0 || number > kLastModel)
        return -1;
    if (!measured)
        return -2;
    modelNumber = number;
    darkroom::CopyVector(measured, &patches);
    if (chartType == 1)
        CC240Kalibrierung2(&chartReference, &patches);
    else if (chartType == 2)
        CC140Kalibrierung2(&chartReference, &patches);
    return Kalibrierung(lab1, lab2);
}

int HalmoFarbmanagementInterface1::RunChartSearch(CI2Matrix* image, IVektor* empty)
{
    if (searchFlag == 1)
        return ColorTableSearch(&cornerSearch, image, &patches, &patchStatistics, empty);
    return ColorCheckerTafelsuche(&cellSearch, image, &patches, &patchStatistics, empty);
}

int HalmoFarbmanagementInterface1::Kalibrierung(int number, CI2Matrix* image, CIE_LabVektor* lab1,
                                                CIE_LabVektor* lab2)
{
    if (number < 0 || number > kLastModel)
        return -1;
    modelNumber = number;
    patchStatistics.Create(chartReference.Count);
    patches.Create(chartReference.Count);
    IVektor empty(0);
    RunChartSearch(image, &empty);
    // A patch the search could not measure would be fitted as black.
    for (int i = 0; i < empty.Count; ++i)
        if (empty.Elements[i] != 0 && (i >= exclude.Count || exclude.Elements[i] == 0))
            return -2;
    if (chartType == 1)
        CC240Kalibrierung2(&chartReference, &patches);
    else if (chartType == 2)
        CC140Kalibrierung2(&chartReference, &patches);
    return Kalibrierung(lab1, lab2);
}

int HalmoFarbmanagementInterface1::Kalibrierung(CIE_LabVektor* lab1, CIE_LabVektor* lab2)
{
    if (patches.Count != exclude.Count) {
        matrixModel = unbalancedModel = inverseModel = modelNumber;
        CCGetWeiss(whitePatch, &patches, &rawRgbWhite);
        CCGetWeiss(whitePatch, &chartReference, &chartWhite);
        return -1;
    }
    if (!lab1 || whitePatch < 0 || whitePatch >= patches.Count || whitePatch >= chartReference.Count)
        return -2;
    Sensor_RGB rawWhite;
    CIE_XYZ referenceWhite;
    CCGetWeiss(whitePatch, &patches, &rawWhite);
    CCGetWeiss(whitePatch, &chartReference, &referenceWhite);
    if (referenceWhite.X == 0.0 || referenceWhite.Y == 0.0 || referenceWhite.Z == 0.0)
        return -2;

    // Sensor side balanced against the chart's own white patch.
    Sensor_RGBVektor normalised(0);
    CCWeissAbgleichNorm(&patches, whitePatch, &normalised);
    // Patches on the positive side of the plane are left out of this
    // calibration only.
    IVektor mask(exclude.Count);
    ColorCheckerFunktionen001 tools;
    if (tools.AVVektorEbenePlus(&normalised, &mask, &avPlane, kPlaneLimit) != 0)
        return -1;
    IVektor used(0);
    used.Create(&exclude);
    for (int i = 0; i < used.Count; ++i)
        if (mask.Elements[i] != 0)
            used.Elements[i] = 1;

    // Reference side balanced in XYZ so that the chart white maps onto the
    // calibration colour.
    CIE_XYZ factor(calibrationColour.X / referenceWhite.X, calibrationColour.Y / referenceWhite.Y,
                   calibrationColour.Z / referenceWhite.Z);
    CIE_XYZVektor balancedReferences(0);
    CCWeissAbgleich(&chartReference, &factor, &balancedReferences);
    Sensor_RGBVektor referencesAsRgb(0);
    CCBlindCopy(&chartReference, &referencesAsRgb);
    CIE_XYZVektor patchesAsXyz(0);
    CCBlindCopy(&patches, &patchesAsXyz);

    const CalibrationModelChoice choice = CalibrationModelFor(modelNumber);
    std::unique_ptr<KalibriereKoeffModell000> fitted = CreateCoefficientModel(choice.termSet);
    fitted->whiteIndex = whitePatch;
    DMatrix newInverse(3, 3), newUnbalanced(3, 3), newBalanced(3, 3);
    CIE_LabVektor first(0), second(0);
    CIE_XYZ white = sensorWhite;
    if (!Usable(Fit(*fitted, KalibriereKoeffModell000::Method::Uniform, &referencesAsRgb, &patchesAsXyz, &white,
                    &used, &newInverse, &first),
                newInverse) ||
        !Usable(Fit(*fitted, choice.method, &patches, &chartReference, &white, &used, &newUnbalanced, &first),
                newUnbalanced) ||
        !Usable(Fit(*fitted, choice.method, &normalised, &balancedReferences, &white, &used, &newBalanced,
                    lab2 ? &second : &first),
                newBalanced))
        return -2;

    matrixModel = unbalancedModel = inverseModel = modelNumber;
    rawRgbWhite = rawWhite;
    chartWhite = referenceWhite;
    workingColour = calibrationColour;
    sensorWhite = white;
    inverse.Init(&newInverse);
    unbalanced.Init(&newUnbalanced);
    balanced.Init(&newBalanced);
    model = std::move(fitted);
    CCGetWeiss(whitePatch, &normalised, &rgbWhite);
    CCGetWeiss(whitePatch, &balancedReferences, &balancedWhite);
    darkroom::CopyVector(&first, lab1);
    if (lab2)
        darkroom::CopyVector(&second, lab2);
    UpdateTransformationsMatrizen();
    return 0;
}
