// Colour-management interface: one object holds a camera's colour state
// (chart references and measurements, chart-search parameters, calibration
// colour and whites, monitor primaries, spectra, the calibration model and
// the colour matrices with the transformations bound to them) and converts
// colours with it. The application core creates one per job through the
// factory and deletes it through the virtual destructor, so the order of the
// virtual operations is part of the library's interface.
//
// Results are int codes; nothing throws. -1 refuses a calibration model
// number outside 0 ... 78 (and a missing argument of the simple operations);
// -2 refuses a matrix that does not have 3 rows and one column per term of
// its model, a calibration that would store matrices without meaning, and
// planes or row counts a chart cannot be drawn on (see
// HalmoFarbmanagementInterface1.h). Operations that draw catch the abort code
// of the progress monitoring and return it.
//
// GetFarbtafelSpektrum frees the pixels the given plane holds and gives it a
// new buffer of its own: the plane must own its pixels (Create) or hold none,
// never wrap a caller's buffer (Init).
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbTripelVektor.h"

class ColorCheckerTafelsuche_Prm;
class ColorTableSearch_Prm;

class DARKROOM_EXPORT HalmoFarbmanagementInterface
{
public:
    virtual ~HalmoFarbmanagementInterface();

    virtual int GetVersion(int& major, int& minor, int& build) = 0;
    virtual int GetLastError() = 0;
    virtual int SetMaxGw(int maxGrey) = 0;
    virtual int GetMaxGw() = 0;

    // Spectra.
    virtual int SetFarbtafelSpektrum(CI2Matrix* spectra, int n) = 0;
    virtual int GetFarbtafelSpektrum(CI2Matrix* spectra, int& chartType) = 0;
    virtual int SetFarbtafelSpektrum(CI2Matrix* spectra, int chartType, int whitePatch) = 0;
    virtual int GetFarbtafelSpektrum(CI2Matrix* spectra, int& chartType, int& whitePatch) = 0;
    virtual int SetLichtSpektrum(DVektor* samples, int first, int last, int step) = 0;
    virtual int GetLichtSpektrum(DVektor* samples, int& first, int& last, int& step) = 0;
    virtual int SetFilterSpektrum(DVektor* samples, int first, int last, int step) = 0;
    virtual int GetFilterSpektrum(DVektor* samples, int& first, int& last, int& step) = 0;
    virtual int SetXYZSpektrum(CIE_XYZVektor* samples, int first, int last, int step) = 0;
    virtual int GetXYZSpektrum(CIE_XYZVektor* samples, int& first, int& last, int& step) = 0;
    virtual int SetRGBSpektrum(Sensor_RGBVektor* samples, int first, int last, int step) = 0;
    virtual int GetRGBSpektrum(Sensor_RGBVektor* samples, int& first, int& last, int& step) = 0;
    virtual int GetXYZLichtSpektrum(CIE_XYZVektor* result) = 0;
    virtual int GetRGBLichtSpektrum(Sensor_RGBVektor* result, int normalisation) = 0;
    virtual int GetRGBFilterLichtSpektrum(Sensor_RGBVektor* result, int normalisation) = 0;

    // Colours, whites, chart vectors, exclusions and search parameters.
    virtual int SetMonitorColor(CIE_XYZ* red, CIE_XYZ* green, CIE_XYZ* blue, CIE_XYZ* white) = 0;
    virtual int GetMonitorColor(CIE_XYZ* red, CIE_XYZ* green, CIE_XYZ* blue, CIE_XYZ* white) = 0;
    virtual int SetCalibrationColor(CIE_XYZ* colour) = 0;
    virtual int GetCalibrationColor(CIE_XYZ* colour) = 0;
    virtual int SetCalibrationColor2(CIE_XYZ* colour, int tag, double temperature) = 0;
    virtual int GetCalibrationColor2(CIE_XYZ* colour, int& tag, double& temperature) = 0;
    virtual int SetCalibrationExcludeRange(int first, int end) = 0;
    virtual int GetCalibrationExcludeRange(int& first, int& end) = 0;
    virtual int SetCalibrationExcludeRange(IVektor* flags) = 0;
    virtual int GetCalibrationExcludeRange(IVektor* flags) = 0;
    virtual int SetCalibrationAVEbene(Sensor_RGB* plane) = 0;
    virtual int GetCalibrationAVEbene(Sensor_RGB* plane) = 0;
    virtual int GetSensorWhite(CIE_XYZ* xyz, Sensor_RGB* rgb) = 0;
    virtual int GetSensorWhite(CIE_XYZ* xyz, Sensor_RGB* rgb, CIE_XYZ* balanced) = 0;
    virtual int SetSensorWhite(CIE_XYZ* xyz) = 0;
    virtual int SetColorChecker240XYZVektor(CIE_XYZVektor* v) = 0;
    virtual int GetColorChecker240XYZVektor(CIE_XYZVektor* v) = 0;
    virtual int SetColorCheckerXYZVektor(CIE_XYZVektor* v, int chartType, int whiteIndex) = 0;
    virtual int GetColorCheckerXYZVektor(CIE_XYZVektor* v, int& chartType, int& whiteIndex) = 0;
    virtual int SetColorCheckerRGBVektor(Sensor_RGBVektor* v) = 0;
    virtual int GetColorCheckerRGBVektor(Sensor_RGBVektor* v) = 0;
    virtual int SetCC240FarbtafelSuchePrm(ColorCheckerTafelsuche_Prm* p) = 0;
    virtual int GetCC240FarbtafelSuchePrm(ColorCheckerTafelsuche_Prm* p) = 0;
    virtual int SetCCFarbtafelSuchePrm(ColorTableSearch_Prm* p) = 0;
    virtual int GetCCFarbtafelSuchePrm(ColorTableSearch_Prm* p) = 0;
    virtual int SetCCFarbtafelSucheFlag(int flag) = 0;
    virtual int GetCCFarbtafelSucheFlag(int& flag) = 0;

    // Matrices.
    virtual int SetTransformationsMatrix(int model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) = 0;
    virtual int GetTransformationsMatrix(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) = 0;
    virtual int GetTransformationsMatrix1(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb,
                                          CIE_XYZ* ratio) = 0;
    virtual int SetTransformationsMatrixXYZk(int model, DMatrix* matrix) = 0;
    virtual int GetTransformationsMatrixXYZk(int& model, DMatrix* matrix) = 0;
    virtual int SetTransformationsMatrixXYZk1(int model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb,
                                              CIE_XYZ* ratio) = 0;
    virtual int GetTransformationsMatrixXYZk1(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb,
                                              CIE_XYZ* ratio) = 0;
    virtual int SetTransformationsMatrixXYZPur(int model, DMatrix* matrix) = 0;
    virtual int GetTransformationsMatrixXYZPur(int& model, DMatrix* matrix) = 0;
    virtual int SetTransformationsMatrixXYZPur1(int model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) = 0;
    virtual int GetTransformationsMatrixXYZPur1(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) = 0;
    virtual int SetTransformationsMatrixXYZPurInvers(int model, DMatrix* matrix) = 0;
    virtual int GetTransformationsMatrixXYZPurInvers(int& model, DMatrix* matrix) = 0;
    virtual int SetSpektrenTransformationsMatrix(DMatrix* a) = 0;
    virtual int GetSpektrenTransformationsMatrix(DMatrix* a) = 0;
    virtual int GetTransformationsMatrizen(DMatrix* whiteBalance, DMatrix* monitor, CIE_XYZ* xyz,
                                           Sensor_RGB* rgb) = 0;
    virtual int GetTransformationsMatrixSensorMonitor(int& model, DMatrix* matrix) = 0;
    virtual int GetTransformationsMatrixSensorMonitor(DMatrix* matrix) = 0;
    virtual int GetTransformationsMatrixXYZkMonitor(DMatrix* matrix) = 0;

    // Chart search and calibration.
    virtual int CC240FarbtafelSuche(CI2Matrix* image, FarbTripelVektor* patches, FarbTripelVektor* deviations) = 0;
    virtual int CCFarbtafelSuche(CI2Matrix* image, FarbTripelVektor* patches, FarbTripelVektor* deviations) = 0;
    virtual int CCFarbtafelSuche(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, FarbTripelVektor* patches,
                                 FarbTripelVektor* deviations) = 0;
    virtual int Kalibrierung(int model, Sensor_RGBVektor* patches, CIE_LabVektor* lab1, CIE_LabVektor* lab2) = 0;
    virtual int Kalibrierung(int model, CI2Matrix* image, CIE_LabVektor* lab1, CIE_LabVektor* lab2) = 0;

    // Calibration quality and test charts.
    virtual int KalibrierungsGuete(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    virtual int KalibrierungsGuete(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    virtual int KalibrierungsGuete(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                   CIE_LabVektor* lab) = 0;
    virtual int KalibrierungsGueteXYZ(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                      CIE_LabVektor* lab) = 0;
    virtual int KalibrierungsGueteB(Sensor_RGBVektor* rgb, int variant, CI2Matrix* red, CI2Matrix* green,
                                    CI2Matrix* blue, CIE_LabVektor* lab) = 0;
    virtual int KalibrierungsGueteS1(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                     CIE_LabVektor* lab) = 0;
    virtual int KalibrierungsGueteS2(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                     CIE_LabVektor* lab) = 0;
    virtual int KalibrierungsGueteSpektren(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                           int variant) = 0;
    virtual int ShowXYZFarbtafel(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    virtual int ShowRGBFarbtafel(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    virtual int FarbGuete(CI2Matrix* red1, CI2Matrix* green1, CI2Matrix* blue1, CI2Matrix* red2, CI2Matrix* green2,
                          CI2Matrix* blue2, CIE_LabVektor* lab) = 0;

    // Spectral calibration.
    virtual int SpektrenKalibrierung(int mode, CIE_LabVektor* lab) = 0;
    virtual int FarbtafelSpektrenKalibrierung(int model, CIE_LabVektor* lab1, CIE_LabVektor* lab2) = 0;

    // Transformations.
    virtual int Transformation(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    virtual int TransformationXYZ(double R, double G, double B, double& X, double& Y, double& Z) = 0;
    virtual int TransformationXYZPur(double R, double G, double B, double& X, double& Y, double& Z) = 0;
    virtual int TransformationXYZPurInvers(double X, double Y, double Z, double& R, double& G, double& B) = 0;

    // Colour temperature.
    virtual int CreateTageslichtSpektrum(double T, int first, int last, int step) = 0;
    virtual int CreatePlanckSpektrum(double T, int first, int last, int step) = 0;
    virtual int GetPlanckTemperatur(CIE_XYZ* white, double& T, double& a, double& b) = 0;
    virtual int GetTageslichtTemperatur(CIE_XYZ* white, double& T, double& a, double& b) = 0;
    virtual int SetPlanckTemperatur(CIE_XYZ* out, double T, double a, double b) = 0;
    virtual int SetTageslichtTemperatur(CIE_XYZ* out, double T, double a, double b) = 0;
    virtual int GetPlanckTemperatur(CIE_XYZ* white, double& T, double& tint) = 0;
    virtual int GetTageslichtTemperatur(CIE_XYZ* white, double& T, double& dy) = 0;
    virtual int SetPlanckTemperatur(CIE_XYZ* out, double T, double tint) = 0;
    virtual int SetTageslichtTemperatur(CIE_XYZ* out, double T, double dy) = 0;
    virtual int GetPlanckTemperatur2(CIE_XYZ* white, double& T, double& dy) = 0;
    virtual int SetPlanckTemperatur2(CIE_XYZ* out, double T, double dy) = 0;

    // Images of the calibration.
    virtual int Testbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int b, int c, int d) = 0;
    virtual int ShowShadingMatrix(CI2Matrix* image, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;

    // Charts and whites from spectra.
    virtual int BerechneColorCheckerXYZVektorAusSpektren() = 0;
    virtual int BerechneColorCheckerRGBVektorAusSpektren(int normalisation) = 0;
    virtual int BerechneRGBWeissAusSpektren(Sensor_RGB* white) = 0;
    virtual int BerechneXYZWeissAusSpektren(CIE_XYZ* white) = 0;
    virtual int BerechneRGBSpektrenAusFarbtafel() = 0;
};

// A new object with the max grey set. The caller owns it.
DARKROOM_EXPORT HalmoFarbmanagementInterface* CreateHalmoFarbmanagementInterface(int maxGrey);
