// Calibration adapter: runs a colour calibration from a chart image or from
// measured chart patches in one call, then transforms RGB planes into XYZ or
// monitor RGB with the calibrated matrix, on a colour-management interface
// it owns. The client fills chartReference (and may change the other
// settings) before calibrating.
#pragma once

#include "BayerMatrix.h"
#include "ColorCheckerFunktionen.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"
#include "FarbWerte.h"

#include <memory>

class HalmoFarbmanagementInterface;

class DARKROOM_EXPORT MacAnpassungFM
{
public:
    MacAnpassungFM();
    virtual ~MacAnpassungFM();
    MacAnpassungFM(const MacAnpassungFM&) = delete;
    MacAnpassungFM& operator=(const MacAnpassungFM&) = delete;

    // n entries, all 0 (nothing excluded); 0, or -1 for n below 0.
    int InitAusblendVektor(int n);
    // Calibration from a raw chart mosaic (searched with searchGrid); 0, -1
    // for a missing image. The calibration's own results are in labErrors
    // and matrix.
    int FarbkalibrierungAusBild(CI2Matrix* chart);
    // Calibration from measured patches; 0, -1 for missing patches.
    int FarbkalibrierungAusVektor(Sensor_RGBVektor* patches);
    // X, Y, Z planes from R, G, B planes (all of the red plane's size),
    // truncated and limited to 0 ... 65535; 0, or -1 with nothing written
    // for missing planes or planes of other sizes.
    int FarbtransformationRGBnachXYZ(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* x, CI2Matrix* y,
                                     CI2Matrix* z);
    // The three planes into monitor RGB in place; the interface's checks
    // apply. 0, or -1 for missing planes.
    int FarbtransformationRGBnachMonitor(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);

    int chartType = 1;
    int whitePatch = 113;
    CIE_XYZVektor chartReference{240};
    IVektor excludeMask{240};
    CIE_LabVektor labErrors{0};
    int modelNumber = 0;
    DMatrix matrix{3, 3};
    CIE_XYZ whiteXYZ{0.0, 0.0, 0.0};
    Sensor_RGB sensorWhite{0.0, 0.0, 0.0};
    CIE_XYZ calibrationColour{0.3127, 0.3291, 0.358};
    CIE_XYZ monitorRed{0.64, 0.33, 0.03};
    CIE_XYZ monitorGreen{0.29, 0.70, 0.01};
    CIE_XYZ monitorBlue{0.15, 0.06, 0.79};
    CIE_XYZ monitorWhite{0.3127, 0.3291, 0.358};
    ColorCheckerTafelsuche_Prm searchGrid;
    std::unique_ptr<HalmoFarbmanagementInterface> colourManagement;

private:
    void LoadChart();
};
