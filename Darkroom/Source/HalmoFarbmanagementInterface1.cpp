#include "HalmoFarbmanagementInterface1.h"

#include "DMatrizen001.h"
#include "FarbmanagementHelpers.h"
#include "XYZFunktionen000.h"

#include <algorithm>

namespace {

constexpr int kVersion[3] = {1, 9, 25};

}  // namespace

HalmoFarbmanagementInterface::~HalmoFarbmanagementInterface() = default;

HalmoFarbmanagementInterface* CreateHalmoFarbmanagementInterface(int maxGrey)
{
    auto* object = new HalmoFarbmanagementInterface1();
    object->SetMaxGw(maxGrey);
    return object;
}

HalmoFarbmanagementInterface1::HalmoFarbmanagementInterface1()
{
    InitXYZSpektrum(&xyzSpectrum, xyzRange.first, xyzRange.last, xyzRange.step);
    InitXYZSpektrum(&rgbSpectrum, rgbRange.first, rgbRange.last, rgbRange.step);
    // The single default sample of the light and the filter is a flat 1.
    lightSpectrum.Elements[0] = 1.0;
    filterSpectrum.Elements[0] = 1.0;
    SetCalibrationExcludeRange();
    for (DMatrix* m : {&inverse, &unbalanced, &balanced, &xyzk, &whiteBalance, &monitorBalance,
                       &sensorWhiteMonitor, &xyzkMonitor, &monitorMatrix, &sensorMonitor})
        EinheitsMatrix(m, 3);
    model = CreateCoefficientModel(2);
}

HalmoFarbmanagementInterface1::~HalmoFarbmanagementInterface1()
{
    chartSpectra.Clear();
}

int HalmoFarbmanagementInterface1::GetVersion(int& major, int& minor, int& build)
{
    major = kVersion[0];
    minor = kVersion[1];
    build = kVersion[2];
    return 0;
}

int HalmoFarbmanagementInterface1::GetLastError()
{
    return 0;
}

int HalmoFarbmanagementInterface1::SetMaxGw(int value)
{
    maxGrey = value;
    return 0;
}

int HalmoFarbmanagementInterface1::GetMaxGw()
{
    return maxGrey;
}

int HalmoFarbmanagementInterface1::SetMonitorColor(CIE_XYZ* red, CIE_XYZ* green, CIE_XYZ* blue, CIE_XYZ* white)
{
    if (!red || !green || !blue || !white)
        return -1;
    monitorRed = *red;
    monitorGreen = *green;
    monitorBlue = *blue;
    monitorWhite = *white;
    UpdateTransformationsMatrizen();
    return 0;
}

int HalmoFarbmanagementInterface1::GetMonitorColor(CIE_XYZ* red, CIE_XYZ* green, CIE_XYZ* blue, CIE_XYZ* white)
{
    if (!red || !green || !blue || !white)
        return -1;
    *red = monitorRed;
    *green = monitorGreen;
    *blue = monitorBlue;
    *white = monitorWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::SetCalibrationColor(CIE_XYZ* colour)
{
    if (!colour)
        return -1;
    calibrationColour = *colour;
    workingColour = *colour;
    double dy = 0.0;
    GetPlanckTemperatur2(colour, calibrationTemperature, dy);
    calibrationTemperatureTag = -1;
    UpdateTransformationsMatrizen();
    return 0;
}

int HalmoFarbmanagementInterface1::GetCalibrationColor(CIE_XYZ* colour)
{
    if (!colour)
        return -1;
    *colour = calibrationColour;
    return 0;
}

int HalmoFarbmanagementInterface1::SetCalibrationColor2(CIE_XYZ* colour, int tag, double temperature)
{
    if (!colour)
        return -1;
    workingColour = *colour;
    calibrationColour = *colour;
    calibrationTemperature = temperature;
    calibrationTemperatureTag = tag;
    UpdateTransformationsMatrizen();
    return 0;
}

int HalmoFarbmanagementInterface1::GetCalibrationColor2(CIE_XYZ* colour, int& tag, double& temperature)
{
    if (!colour)
        return -1;
    *colour = calibrationColour;
    tag = calibrationTemperatureTag;
    temperature = calibrationTemperature;
    return 0;
}

int HalmoFarbmanagementInterface1::SetCalibrationExcludeRange(int first, int end)
{
    excludeFirst = first;
    excludeEnd = end;
    return SetCalibrationExcludeRange();
}

int HalmoFarbmanagementInterface1::SetCalibrationExcludeRange()
{
    std::fill_n(exclude.Elements, std::max(exclude.Count, 0), 0);
    // Only flags inside the vector are written.
    for (int i = std::max(excludeFirst, 0); i < std::min(excludeEnd, exclude.Count); ++i)
        exclude.Elements[i] = 1;
    return 0;
}

int HalmoFarbmanagementInterface1::GetCalibrationExcludeRange(int& first, int& end)
{
    first = excludeFirst;
    end = excludeEnd;
    return 0;
}

int HalmoFarbmanagementInterface1::SetCalibrationExcludeRange(IVektor* flags)
{
    if (!flags)
        return -1;
    exclude.Create(flags);
    return 0;
}

int HalmoFarbmanagementInterface1::GetCalibrationExcludeRange(IVektor* flags)
{
    if (!flags)
        return -1;
    flags->Create(&exclude);
    return 0;
}

int HalmoFarbmanagementInterface1::SetCalibrationAVEbene(Sensor_RGB* plane)
{
    if (!plane)
        return -1;
    avPlane = *plane;
    return 0;
}

int HalmoFarbmanagementInterface1::GetCalibrationAVEbene(Sensor_RGB* plane)
{
    if (!plane)
        return -1;
    *plane = avPlane;
    return 0;
}

int HalmoFarbmanagementInterface1::GetSensorWhite(CIE_XYZ* xyz, Sensor_RGB* rgb)
{
    if (!xyz || !rgb)
        return -1;
    *xyz = sensorWhite;
    *rgb = rgbWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::GetSensorWhite(CIE_XYZ* xyz, Sensor_RGB* rgb, CIE_XYZ* balanced)
{
    if (!balanced || GetSensorWhite(xyz, rgb) != 0)
        return -1;
    *balanced = balancedWhite;
    return 0;
}

int HalmoFarbmanagementInterface1::SetSensorWhite(CIE_XYZ* xyz)
{
    if (!xyz)
        return -1;
    balancedWhite = *xyz;
    return 0;
}

int HalmoFarbmanagementInterface1::SetColorChecker240XYZVektor(CIE_XYZVektor* v)
{
    if (!v)
        return -1;
    darkroom::CopyVector(v, &chartReference);
    chartType = 1;
    whitePatch = 113;
    return v->Count;
}

int HalmoFarbmanagementInterface1::GetColorChecker240XYZVektor(CIE_XYZVektor* v)
{
    if (!v)
        return -1;
    // Only elements both vectors hold are copied.
    const int n = std::min({v->Count, chartReference.Count, static_cast<int>(v->Storage.size())});
    for (int i = 0; i < n; ++i)
        v->Storage[i] = chartReference.Storage[i];
    return n;
}

int HalmoFarbmanagementInterface1::SetColorCheckerXYZVektor(CIE_XYZVektor* v, int type, int whiteIndex)
{
    if (!v)
        return -1;
    darkroom::CopyVector(v, &chartReference);
    chartType = type;
    whitePatch = whiteIndex;
    return v->Count;
}

int HalmoFarbmanagementInterface1::GetColorCheckerXYZVektor(CIE_XYZVektor* v, int& type, int& whiteIndex)
{
    if (!v)
        return -1;
    darkroom::CopyVector(&chartReference, v);
    type = chartType;
    whiteIndex = whitePatch;
    return chartReference.Count;
}

int HalmoFarbmanagementInterface1::SetColorCheckerRGBVektor(Sensor_RGBVektor* v)
{
    if (!v)
        return -1;
    darkroom::CopyVector(v, &patches);
    return v->Count;
}

int HalmoFarbmanagementInterface1::GetColorCheckerRGBVektor(Sensor_RGBVektor* v)
{
    if (!v)
        return -1;
    darkroom::CopyVector(&patches, v);
    return patches.Count;
}

int HalmoFarbmanagementInterface1::SetCC240FarbtafelSuchePrm(ColorCheckerTafelsuche_Prm* p)
{
    if (!p)
        return -1;
    cellSearch = *p;
    return 0;
}

int HalmoFarbmanagementInterface1::GetCC240FarbtafelSuchePrm(ColorCheckerTafelsuche_Prm* p)
{
    if (!p)
        return -1;
    *p = cellSearch;
    return 0;
}

int HalmoFarbmanagementInterface1::SetCCFarbtafelSuchePrm(ColorTableSearch_Prm* p)
{
    if (!p)
        return -1;
    cornerSearch = *p;
    return 1;
}

int HalmoFarbmanagementInterface1::GetCCFarbtafelSuchePrm(ColorTableSearch_Prm* p)
{
    if (!p)
        return -1;
    *p = cornerSearch;
    return 0;
}

int HalmoFarbmanagementInterface1::SetCCFarbtafelSucheFlag(int flag)
{
    searchFlag = flag;
    return 0;
}

int HalmoFarbmanagementInterface1::GetCCFarbtafelSucheFlag(int& flag)
{
    flag = searchFlag;
    return 0;
}

int HalmoFarbmanagementInterface1::CC240FarbtafelSuche(CI2Matrix* image, FarbTripelVektor* found,
                                                       FarbTripelVektor* deviations)
{
    return ColorCheckerTafelsuche(&cellSearch, image, found, deviations);
}

int HalmoFarbmanagementInterface1::CCFarbtafelSuche(CI2Matrix* image, FarbTripelVektor* found,
                                                    FarbTripelVektor* deviations)
{
    return ColorTableSearch(&cornerSearch, image, found, deviations);
}

int HalmoFarbmanagementInterface1::CCFarbtafelSuche(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                                    FarbTripelVektor* found, FarbTripelVektor* deviations)
{
    return ColorTableSearch(&cornerSearch, red, green, blue, found, deviations);
}
