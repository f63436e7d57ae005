#include "MacAnpassungFM.h"

#include "DMatrizen001.h"
#include "HalmoFarbmanagementInterface.h"
#include "ImageChecks.h"

using darkroom::IsPlane;
using darkroom::PixelCount;
using darkroom::SameSize;

namespace {

constexpr int kChartPatches = 240;

unsigned short Stored(double v)
{
    return darkroom::ClampToGrey(darkroom::TruncateToInt(v), 65535);
}

}  // namespace

MacAnpassungFM::MacAnpassungFM() : colourManagement(CreateHalmoFarbmanagementInterface(16383))
{
    EinheitsMatrix(&matrix, 3);
    InitAusblendVektor(kChartPatches);
    searchGrid.firstRowTop = 100;
    searchGrid.firstRowBottom = 800;
    searchGrid.secondRowTop = 900;
    searchGrid.rowCount = 4;
    searchGrid.firstColumnLeft = 100;
    searchGrid.firstColumnRight = 800;
    searchGrid.secondColumnLeft = 900;
    searchGrid.columnCount = 4;
    // Red pixels at the even rows and columns until the client says otherwise.
    searchGrid.bayerPhase = 0;
}

MacAnpassungFM::~MacAnpassungFM() = default;

int MacAnpassungFM::InitAusblendVektor(int n)
{
    if (n < 0)
        return -1;
    excludeMask.Create(n, 0);
    return 0;
}

void MacAnpassungFM::LoadChart()
{
    colourManagement->SetColorCheckerXYZVektor(&chartReference, chartType, whitePatch);
    colourManagement->SetCalibrationExcludeRange(&excludeMask);
    colourManagement->SetCalibrationColor(&calibrationColour);
}

int MacAnpassungFM::FarbkalibrierungAusBild(CI2Matrix* chart)
{
    if (!chart || !colourManagement)
        return -1;
    LoadChart();
    colourManagement->SetCC240FarbtafelSuchePrm(&searchGrid);
    colourManagement->Kalibrierung(modelNumber, chart, &labErrors, nullptr);
    colourManagement->GetTransformationsMatrix(modelNumber, &matrix, &whiteXYZ, &sensorWhite);
    return 0;
}

int MacAnpassungFM::FarbkalibrierungAusVektor(Sensor_RGBVektor* patches)
{
    if (!patches || !colourManagement)
        return -1;
    LoadChart();
    colourManagement->Kalibrierung(modelNumber, patches, &labErrors, nullptr);
    colourManagement->GetTransformationsMatrix(modelNumber, &matrix, &whiteXYZ, &sensorWhite);
    return 0;
}

int MacAnpassungFM::FarbtransformationRGBnachXYZ(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* x,
                                                 CI2Matrix* y, CI2Matrix* z)
{
    CI2Matrix* planes[6] = {red, green, blue, x, y, z};
    if (!colourManagement)
        return -1;
    for (CI2Matrix* p : planes)
        if (!IsPlane(p) || !SameSize(p, red))
            return -1;
    colourManagement->SetTransformationsMatrix(modelNumber, &matrix, &whiteXYZ, &sensorWhite);
    const long long count = PixelCount(red);
    for (long long i = 0; i < count; ++i) {
        double out[3] = {};
        colourManagement->TransformationXYZ(red->Pixels[i], green->Pixels[i], blue->Pixels[i], out[0], out[1],
                                            out[2]);
        x->Pixels[i] = Stored(out[0]);
        y->Pixels[i] = Stored(out[1]);
        z->Pixels[i] = Stored(out[2]);
    }
    return 0;
}

int MacAnpassungFM::FarbtransformationRGBnachMonitor(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    if (!colourManagement || !red || !green || !blue)
        return -1;
    colourManagement->SetTransformationsMatrix(modelNumber, &matrix, &whiteXYZ, &sensorWhite);
    colourManagement->SetMonitorColor(&monitorRed, &monitorGreen, &monitorBlue, &monitorWhite);
    colourManagement->Transformation(red, green, blue);
    return 0;
}
