#include "HalmoAWBInterface1.h"

#include "DMatrizen001.h"
#include "HKAWBProcessing000.h"
#include "ImageChecks.h"

#include <algorithm>
#include <new>

using darkroom::IsPlane;
using darkroom::SameSize;

namespace {
constexpr int kHistogramSize = 1000;
}  // namespace

HalmoAWBInterface::~HalmoAWBInterface() = default;

HalmoAWBInterface* CreateHalmoAWBInterface()
{
    return new (std::nothrow) HalmoAWBInterface1();
}

HalmoAWBInterface1::HalmoAWBInterface1()
{
    EinheitsMatrix(&rgbToXyz, 3);
    // A failed allocation leaves the plane empty; the computations that need
    // it then refuse.
    histogram.Create(kHistogramSize, kHistogramSize);
}

HalmoAWBInterface1::~HalmoAWBInterface1()
{
    histogram.Clear();
}

int HalmoAWBInterface1::GetVersion(int& major, int& minor, int& revision)
{
    major = 1;
    minor = 0;
    revision = 6;
    return 0;
}

int HalmoAWBInterface1::GetLastError()
{
    return 0;
}

int HalmoAWBInterface1::SetRGB_XYZ_Matrix(double* matrix)
{
    if (!matrix)
        return -1;
    std::copy(matrix, matrix + 9, rgbToXyz.Elements);
    return 0;
}

int HalmoAWBInterface1::GetRGB_XYZ_Matrix(double* matrix)
{
    if (!matrix)
        return -1;
    std::copy(rgbToXyz.Elements, rgbToXyz.Elements + 9, matrix);
    return 0;
}

int HalmoAWBInterface1::SetGwMax(int maxGrey)
{
    intParams[0] = maxGrey;
    return 0;
}

int HalmoAWBInterface1::GetGwMax(int& maxGrey)
{
    maxGrey = intParams[0];
    return 0;
}

int HalmoAWBInterface1::SetWeissIMax(double* rgb)
{
    if (!rgb)
        return -1;
    std::copy(rgb, rgb + 3, whiteMax);
    return 0;
}

int HalmoAWBInterface1::GetWeissIMax(double* rgb)
{
    if (!rgb)
        return -1;
    std::copy(whiteMax, whiteMax + 3, rgb);
    return 0;
}

int HalmoAWBInterface1::SetWeissIMin(double* rgb)
{
    if (!rgb)
        return -1;
    std::copy(rgb, rgb + 3, whiteMin);
    return 0;
}

int HalmoAWBInterface1::GetWeissIMin(double* rgb)
{
    if (!rgb)
        return -1;
    std::copy(whiteMin, whiteMin + 3, rgb);
    return 0;
}

int HalmoAWBInterface1::SetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    std::copy(ints, ints + 3, intParams);
    std::copy(doubles, doubles + 4, realParams);
    return 0;
}

int HalmoAWBInterface1::GetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    std::copy(intParams, intParams + 3, ints);
    std::copy(realParams, realParams + 4, doubles);
    return 0;
}

int HalmoAWBInterface1::GreyLimit() const
{
    const long long g = static_cast<long long>(intParams[0]) * intParams[2] / 100;
    return g > 0 ? static_cast<int>(std::min<long long>(g, 2147483647)) : 0;
}

int HalmoAWBInterface1::Compute(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist, double& col,
                                double& row, double* white, int& confidenceLine, int& confidenceLight,
                                bool ownReferenceL)
{
    const int limit = GreyLimit();
    if (!white || !IsPlane(red) || !IsPlane(green) || !IsPlane(blue) || !SameSize(red, green) ||
        !SameSize(red, blue) || !IsPlane(hist) || !hist->Pixels || limit == 0)
        return -1;
    HKAWBProcessing000 processing(limit, &rgbToXyz);
    processing.chromaScale = realParams[0];
    processing.maxCells = intParams[1];
    processing.cellPercent = realParams[2];
    if (ownReferenceL)
        processing.referenceL = realParams[3];
    if (!processing.Usable() || processing.referenceL == 100.0)
        return -1;
    double c = 0.0;
    double r = 0.0;
    double result[3];
    int line = 0;
    int light = 0;
    if (processing.SetWeissRef(whiteMin, whiteMax) != 0 ||
        processing.BerechneMaximaSchwerpunkt2(red, green, blue, hist, c, r) != 0 ||
        processing.GetWeissPrj(result, line, light) != 0)
        return -1;
    col = c;
    row = r;
    std::copy(result, result + 3, white);
    confidenceLine = line;
    confidenceLight = light;
    return 0;
}

int HalmoAWBInterface1::BerechneWeisspunkt(int, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, double* white,
                                           int& confidenceLine, int& confidenceLight)
{
    double col = 0.0;
    double row = 0.0;
    return Compute(red, green, blue, &histogram, col, row, white, confidenceLine, confidenceLight, true);
}

int HalmoAWBInterface1::BerechneWeisspunkt(int, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist,
                                           double& col, double& row, double* white, int& confidenceLine,
                                           int& confidenceLight)
{
    return Compute(red, green, blue, hist, col, row, white, confidenceLine, confidenceLight, false);
}

int HalmoAWBInterface1::AddWeisspunkt(int, CI2Matrix* hist, double* rgb, double& col, double& row, int value)
{
    const int limit = GreyLimit();
    if (!rgb || !IsPlane(hist) || limit == 0)
        return -1;
    HKAWBProcessing000 processing(limit, &rgbToXyz);
    processing.chromaScale = realParams[0];
    processing.maxCells = intParams[1];
    processing.cellPercent = realParams[2];
    double lab[3];
    if (!processing.Usable() || processing.SetWeissRef(whiteMin, whiteMax) != 0 ||
        processing.BerechneWeisspunktLab(rgb, lab) != 0)
        return -1;
    col = lab[0];
    row = lab[2];
    processing.ZeichneWeisspunkt(col, row, hist, value);
    return 0;
}
