// Implementation of the colour-management interface.
//
// Matrices (letters as the comments use them): M balanced matrix (sensor
// terms -> XYZ as calibrated), K = W M, W white balance from the sensor white
// s to the working calibration colour c scaled by the RGB white's largest
// channel m, D from c to the monitor white, P XYZ -> monitor RGB, Q = P D,
// S = Q K, U = P (D W); N unbalanced and I inverse matrix. Every derived
// matrix starts as the identity. Every matrix setter refuses with -2 a
// matrix that does not have 3 rows and one column per term of its model.
//
// The chart calibration refuses with -2, leaving matrices, whites, model
// object and Lab vectors as they were, when the chart white has a component
// of 0 or below, when the white-patch index lies outside the chart vectors,
// when a fit cannot be solved or its matrix is not finite or all zero, and
// in the image form when the window of a patch that is not excluded counted
// no pixel.
#pragma once

#include "ColorCheckerFunktionen.h"
#include "HalmoFarbmanagementInterface.h"
#include "HalmoFarbtransformationsInterface1.h"
#include "KalibriereKoeffModell.h"

#include <memory>

class DARKROOM_EXPORT HalmoFarbmanagementInterface1 : public HalmoFarbmanagementInterface
{
public:
    HalmoFarbmanagementInterface1();
    ~HalmoFarbmanagementInterface1() override;
    HalmoFarbmanagementInterface1(const HalmoFarbmanagementInterface1&) = delete;
    HalmoFarbmanagementInterface1& operator=(const HalmoFarbmanagementInterface1&) = delete;

    int GetVersion(int& major, int& minor, int& build) override;
    int GetLastError() override;
    int SetMaxGw(int maxGrey) override;
    int GetMaxGw() override;

    int SetFarbtafelSpektrum(CI2Matrix* spectra, int n) override;
    int GetFarbtafelSpektrum(CI2Matrix* spectra, int& chartType) override;
    int SetFarbtafelSpektrum(CI2Matrix* spectra, int chartType, int whitePatch) override;
    int GetFarbtafelSpektrum(CI2Matrix* spectra, int& chartType, int& whitePatch) override;
    int SetLichtSpektrum(DVektor* samples, int first, int last, int step) override;
    int GetLichtSpektrum(DVektor* samples, int& first, int& last, int& step) override;
    int SetFilterSpektrum(DVektor* samples, int first, int last, int step) override;
    int GetFilterSpektrum(DVektor* samples, int& first, int& last, int& step) override;
    int SetXYZSpektrum(CIE_XYZVektor* samples, int first, int last, int step) override;
    int GetXYZSpektrum(CIE_XYZVektor* samples, int& first, int& last, int& step) override;
    int SetRGBSpektrum(Sensor_RGBVektor* samples, int first, int last, int step) override;
    int GetRGBSpektrum(Sensor_RGBVektor* samples, int& first, int& last, int& step) override;
    int GetXYZLichtSpektrum(CIE_XYZVektor* result) override;
    int GetRGBLichtSpektrum(Sensor_RGBVektor* result, int normalisation) override;
    int GetRGBFilterLichtSpektrum(Sensor_RGBVektor* result, int normalisation) override;

    int SetMonitorColor(CIE_XYZ* red, CIE_XYZ* green, CIE_XYZ* blue, CIE_XYZ* white) override;
    int GetMonitorColor(CIE_XYZ* red, CIE_XYZ* green, CIE_XYZ* blue, CIE_XYZ* white) override;
    int SetCalibrationColor(CIE_XYZ* colour) override;
    int GetCalibrationColor(CIE_XYZ* colour) override;
    int SetCalibrationColor2(CIE_XYZ* colour, int tag, double temperature) override;
    int GetCalibrationColor2(CIE_XYZ* colour, int& tag, double& temperature) override;
    int SetCalibrationExcludeRange(int first, int end) override;
    int GetCalibrationExcludeRange(int& first, int& end) override;
    int SetCalibrationExcludeRange(IVektor* flags) override;
    int GetCalibrationExcludeRange(IVektor* flags) override;
    int SetCalibrationAVEbene(Sensor_RGB* plane) override;
    int GetCalibrationAVEbene(Sensor_RGB* plane) override;
    int GetSensorWhite(CIE_XYZ* xyz, Sensor_RGB* rgb) override;
    int GetSensorWhite(CIE_XYZ* xyz, Sensor_RGB* rgb, CIE_XYZ* balanced) override;
    int SetSensorWhite(CIE_XYZ* xyz) override;
    int SetColorChecker240XYZVektor(CIE_XYZVektor* v) override;
    int GetColorChecker240XYZVektor(CIE_XYZVektor* v) override;
    int SetColorCheckerXYZVektor(CIE_XYZVektor* v, int chartType, int whiteIndex) override;
    int GetColorCheckerXYZVektor(CIE_XYZVektor* v, int& chartType, int& whiteIndex) override;
    int SetColorCheckerRGBVektor(Sensor_RGBVektor* v) override;
    int GetColorCheckerRGBVektor(Sensor_RGBVektor* v) override;
    int SetCC240FarbtafelSuchePrm(ColorCheckerTafelsuche_Prm* p) override;
    int GetCC240FarbtafelSuchePrm(ColorCheckerTafelsuche_Prm* p) override;
    int SetCCFarbtafelSuchePrm(ColorTableSearch_Prm* p) override;
    int GetCCFarbtafelSuchePrm(ColorTableSearch_Prm* p) override;
    int SetCCFarbtafelSucheFlag(int flag) override;
    int GetCCFarbtafelSucheFlag(int& flag) override;

    int SetTransformationsMatrix(int model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) override;
    int GetTransformationsMatrix(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) override;
    int GetTransformationsMatrix1(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb,
                                  CIE_XYZ* ratio) override;
    int SetTransformationsMatrixXYZk(int model, DMatrix* matrix) override;
    int GetTransformationsMatrixXYZk(int& model, DMatrix* matrix) override;
    int SetTransformationsMatrixXYZk1(int model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb,
                                      CIE_XYZ* ratio) override;
    int GetTransformationsMatrixXYZk1(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb,
                                      CIE_XYZ* ratio) override;
    int SetTransformationsMatrixXYZPur(int model, DMatrix* matrix) override;
    int GetTransformationsMatrixXYZPur(int& model, DMatrix* matrix) override;
    int SetTransformationsMatrixXYZPur1(int model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) override;
    int GetTransformationsMatrixXYZPur1(int& model, DMatrix* matrix, CIE_XYZ* xyz, Sensor_RGB* rgb) override;
    int SetTransformationsMatrixXYZPurInvers(int model, DMatrix* matrix) override;
    int GetTransformationsMatrixXYZPurInvers(int& model, DMatrix* matrix) override;
    int SetSpektrenTransformationsMatrix(DMatrix* a) override;
    int GetSpektrenTransformationsMatrix(DMatrix* a) override;
    int GetTransformationsMatrizen(DMatrix* whiteBalance, DMatrix* monitor, CIE_XYZ* xyz, Sensor_RGB* rgb) override;
    int GetTransformationsMatrixSensorMonitor(int& model, DMatrix* matrix) override;
    int GetTransformationsMatrixSensorMonitor(DMatrix* matrix) override;
    int GetTransformationsMatrixXYZkMonitor(DMatrix* matrix) override;

    int CC240FarbtafelSuche(CI2Matrix* image, FarbTripelVektor* patches, FarbTripelVektor* deviations) override;
    int CCFarbtafelSuche(CI2Matrix* image, FarbTripelVektor* patches, FarbTripelVektor* deviations) override;
    int CCFarbtafelSuche(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, FarbTripelVektor* patches,
                         FarbTripelVektor* deviations) override;
    int Kalibrierung(int model, Sensor_RGBVektor* patches, CIE_LabVektor* lab1, CIE_LabVektor* lab2) override;
    int Kalibrierung(int model, CI2Matrix* image, CIE_LabVektor* lab1, CIE_LabVektor* lab2) override;

    int KalibrierungsGuete(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int KalibrierungsGuete(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int KalibrierungsGuete(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                           CIE_LabVektor* lab) override;
    int KalibrierungsGueteXYZ(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                              CIE_LabVektor* lab) override;
    int KalibrierungsGueteB(Sensor_RGBVektor* rgb, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                            CIE_LabVektor* lab) override;
    int KalibrierungsGueteS1(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                             CIE_LabVektor* lab) override;
    int KalibrierungsGueteS2(int kind, int variant, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                             CIE_LabVektor* lab) override;
    int KalibrierungsGueteSpektren(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                   int variant) override;
    int ShowXYZFarbtafel(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int ShowRGBFarbtafel(int kind, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int FarbGuete(CI2Matrix* red1, CI2Matrix* green1, CI2Matrix* blue1, CI2Matrix* red2, CI2Matrix* green2,
                  CI2Matrix* blue2, CIE_LabVektor* lab) override;

    int SpektrenKalibrierung(int mode, CIE_LabVektor* lab) override;
    int FarbtafelSpektrenKalibrierung(int model, CIE_LabVektor* lab1, CIE_LabVektor* lab2) override;

    int Transformation(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int TransformationXYZ(double R, double G, double B, double& X, double& Y, double& Z) override;
    int TransformationXYZPur(double R, double G, double B, double& X, double& Y, double& Z) override;
    int TransformationXYZPurInvers(double X, double Y, double Z, double& R, double& G, double& B) override;

    int CreateTageslichtSpektrum(double T, int first, int last, int step) override;
    int CreatePlanckSpektrum(double T, int first, int last, int step) override;
    int GetPlanckTemperatur(CIE_XYZ* white, double& T, double& a, double& b) override;
    int GetTageslichtTemperatur(CIE_XYZ* white, double& T, double& a, double& b) override;
    int SetPlanckTemperatur(CIE_XYZ* out, double T, double a, double b) override;
    int SetTageslichtTemperatur(CIE_XYZ* out, double T, double a, double b) override;
    int GetPlanckTemperatur(CIE_XYZ* white, double& T, double& tint) override;
    int GetTageslichtTemperatur(CIE_XYZ* white, double& T, double& dy) override;
    int SetPlanckTemperatur(CIE_XYZ* out, double T, double tint) override;
    int SetTageslichtTemperatur(CIE_XYZ* out, double T, double dy) override;
    int GetPlanckTemperatur2(CIE_XYZ* white, double& T, double& dy) override;
    int SetPlanckTemperatur2(CIE_XYZ* out, double T, double dy) override;

    int Testbild(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, int a, int b, int c, int d) override;
    int ShowShadingMatrix(CI2Matrix* image, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;

    int BerechneColorCheckerXYZVektorAusSpektren() override;
    int BerechneColorCheckerRGBVektorAusSpektren(int normalisation) override;
    int BerechneRGBWeissAusSpektren(Sensor_RGB* white) override;
    int BerechneXYZWeissAusSpektren(CIE_XYZ* white) override;
    int BerechneRGBSpektrenAusFarbtafel() override;

    // Operations of the implementation.
    // to / from scaled by b / a on the diagonal. 0; -1 and the matrix
    // unchanged when it is not 3 x 3, a <= 0 or from has a component <= 0.
    virtual int UpdateWeissabgleichMatrix(CIE_XYZ* from, CIE_XYZ* to, double a, double b, DMatrix* matrix);
    // M := diag(b / s) M, then s and b exchange. 0; -1 and nothing changed
    // when s has a component <= 0.
    virtual int UpdateTransformationsMatrizen_WeissabgleichNachKalibrierung();
    // Recomputes W, K, D, P, Q, S and U and binds the four transformations. 0.
    virtual int UpdateTransformationsMatrizen();
    // Replaces the model object by the one of the model's class. model; -1
    // for a model outside 0 ... 78.
    virtual int UpdateKKM(int model);
    // Calibrates with the stored model number, patches and references.
    virtual int Kalibrierung(CIE_LabVektor* lab1, CIE_LabVektor* lab2);
    // Every exclude flag 0, then flags first ... end - 1 (inside the vector) 1.
    virtual int SetCalibrationExcludeRange();
    virtual int GetXYZSpektrumWert(int wavelength, double& x, double& y, double& z);
    virtual int GetRGBSpektrumWert(int wavelength, double& r, double& g, double& b);
    virtual int GetLichtSpektrumWert(int wavelength, double& value);
    virtual int GetFilterSpektrumWert(int wavelength, double& value);
    virtual int RGBVektorNormierung0();
    virtual int RGBVektorNormierung1();
    virtual int RGBVektorNormierung1(Sensor_RGBVektor* v);
    virtual int RGBVektorNormierung2(Sensor_RGBVektor* v);
    virtual int RGBSpektrumMalFilterSpektrumMalLichtSpektrum(Sensor_RGBVektor* result);
    virtual int RGBSpektrumMalLichtSpektrum(Sensor_RGBVektor* result);
    virtual int XYZSpektrumMalLichtSpektrum(CIE_XYZVektor* result);

    // A sampled spectrum: first wavelength, last wavelength, step (nm).
    struct Range
    {
        int first;
        int last;
        int step;
    };

    CIE_XYZVektor xyzSpectrum{50};
    Range xyzRange{300, 790, 10};
    Sensor_RGBVektor rgbSpectrum{50};
    Range rgbRange{300, 790, 10};
    CI2Matrix chartSpectra;
    int chartSpectraType = 1;
    int chartSpectraWhite = 0;
    DVektor lightSpectrum{1};
    Range lightRange{0, 0, 1};
    DVektor filterSpectrum{1};
    Range filterRange{0, 0, 1};
    CIE_XYZVektor chartReference{240};
    Sensor_RGBVektor patches{240};
    Sensor_RGBVektor patchStatistics{1};
    int chartType = 1;
    int whitePatch = 113;
    ColorCheckerTafelsuche_Prm cellSearch;
    ColorTableSearch_Prm cornerSearch;
    int searchFlag = 0;
    int spectralMode = 0;
    int modelNumber = 0;
    int matrixModel = 0;
    int unbalancedModel = 0;
    int inverseModel = 0;
    DMatrix inverse{3, 3};           // I
    DMatrix unbalanced{3, 3};        // N
    DMatrix balanced{3, 3};          // M
    DMatrix xyzk{3, 3};              // K
    DMatrix whiteBalance{3, 3};      // W
    DMatrix monitorBalance{3, 3};    // D
    DMatrix sensorWhiteMonitor{3, 3};  // U
    DMatrix xyzkMonitor{3, 3};       // Q
    DMatrix monitorMatrix{3, 3};     // P
    DMatrix sensorMonitor{3, 3};     // S
    CIE_XYZ monitorRed{0.64, 0.33, 0.03};
    CIE_XYZ monitorGreen{0.29, 0.70, 0.01};
    CIE_XYZ monitorBlue{0.15, 0.06, 0.79};
    CIE_XYZ monitorWhite{0.9505, 1.0, 1.0891};
    CIE_XYZ calibrationColour{0.9642, 1.0, 0.8249};
    CIE_XYZ workingColour{0.9642, 1.0, 0.8249};  // c
    double calibrationTemperature = 5000.0;
    int calibrationTemperatureTag = 0;
    CIE_XYZ sensorWhite{0, 0, 0};    // s
    CIE_XYZ balancedWhite{0, 0, 0};  // b
    Sensor_RGB rgbWhite{0, 0, 0};    // w
    CIE_XYZ chartWhite{0, 0, 0};
    Sensor_RGB rawRgbWhite{0, 0, 0};
    int excludeFirst = 216;
    int excludeEnd = 228;
    IVektor exclude{240};
    Sensor_RGB avPlane{0, 0, 0};
    std::unique_ptr<KalibriereKoeffModell000> model;
    HalmoFarbtransformationsInterface1 toXyz;
    HalmoFarbtransformationsInterface1 toMonitor;
    HalmoFarbtransformationsInterface1 unbalancedTransform;
    HalmoFarbtransformationsInterface1 inverseTransform;
    int maxGrey = 0;

private:
    // The quality operation judges with the model object it finds.
    static constexpr int kKeepModel = -1000;
    // An operation that takes no row count.
    static constexpr int kNoRowCount = 1;
    struct QualityInputs
    {
        Sensor_RGBVektor normalised{0};
        CIE_XYZVektor references{0};
    };
    int PrepareQuality(int number, int rows, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                       Sensor_RGBVektor* judged, bool chartWhiteBalance, QualityInputs& in);
    int SaturationQuality(int number, int rows, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                          CIE_LabVektor* lab, bool second);
    int BindCheck(int model, DMatrix* matrix) const;
    int Normalised(Sensor_RGBVektor* result, int n, int normalisation);
    int OnLightSamples(FarbTripelVektor* result, FarbTripelVektor& spectrum, const Range& range, DVektor* filter);
    int RunChartSearch(CI2Matrix* image, IVektor* empty);
};
