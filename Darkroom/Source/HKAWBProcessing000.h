// One white-balance computation: the chroma histogram of the planes against a
// middle reference white, the centroid of its brightest cells, its
// projection onto the line between two reference whites and the confidence
// numbers.
//
// A Lab triple here is (a', L', b'): L' = 10 L*, a' = 500 + 10 s k a*,
// b' = 500 + 10 s k b* with s the chroma scale and k = 100 / L* above L* = 1,
// else 1; the neutral axis is (500, 500). In the histogram plane the column
// is a', the row b'.
//
// Operations return 0, or -1 with their outputs untouched where a white
// without a positive channel, a chroma scale of 0 or a reference lightness of
// 100 would divide by zero.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"

#include <memory>

class HalmoFarbtransformationsInterface;
class HalmoLabTransformationsInterface;

class DARKROOM_EXPORT HKAWBProcessing000
{
public:
    // greyLimit: clip level and scale of all RGB to XYZ conversions.
    HKAWBProcessing000(int greyLimit, DMatrix* rgbToXyz);
    virtual ~HKAWBProcessing000();
    HKAWBProcessing000(const HKAWBProcessing000&) = delete;
    HKAWBProcessing000& operator=(const HKAWBProcessing000&) = delete;

    virtual int SetWeissRef(double* low, double* mid, double* high);
    // The middle white is found halfway in chroma between the two.
    virtual int SetWeissRef(double* low, double* high);
    virtual int BerechneMaximaSchwerpunkt(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist,
                                          double& col, double& row);
    virtual int BerechneMaximaSchwerpunkt2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist,
                                           double& col, double& row);
    virtual int GetWeissPrj(double* white, int& confidenceLine, int& confidenceLight);
    virtual int BerechneL_abMatrix(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist);
    virtual int BerechneL_abMatrix2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist);
    virtual int BerechneUndZeichneMaximaSchwerpunkt(CI2Matrix* hist, double& col, double& row);
    virtual int ZeichneWeisspunkt(double x, double y, CI2Matrix* hist, int value);
    virtual int BerechneWeisspunktLab(double* rgb, double* out);
    virtual int BerechneWeisspunktRGB(double* lab3, double* out);
    virtual int BerechneAbstand_ab(double* p, double* q, double& d);
    virtual int BerechneWeisspunktProjektion();

    // False when the matrix could not be inverted: nothing computes then.
    bool Usable() const { return usable; }

    double refLow[3] = {1.0, 1.0, 1.0};
    double refMid[3] = {1.0, 1.0, 1.0};
    double refHigh[3] = {1.0, 1.0, 1.0};
    double whiteRgb[3] = {1.0, 1.0, 1.0};
    double labLow[3] = {500.0, 1000.0, 500.0};
    double labHigh[3] = {500.0, 1000.0, 500.0};
    double centroid[3] = {-1.0, 1000.0, -1.0};
    double projected[3] = {500.0, 1000.0, 500.0};
    double projT = 0.0;
    double projMargin = 0.3;
    double projDistance = 0.0;
    double projScale = 50.0;
    int confidenceLine = 0;
    double chromaScale = 0.4;
    int confidenceLight = 0;
    int maxCells = 100;
    double cellPercent = 0.1;
    double referenceL = 85.0;
    int clippedCount = 0;
    int greyLimit;
    std::unique_ptr<HalmoFarbtransformationsInterface> toXyz;
    std::unique_ptr<HalmoFarbtransformationsInterface> toRgb;
    std::unique_ptr<HalmoLabTransformationsInterface> labConverter;

private:
    // XYZ of the middle white scaled to the grey limit; -1 without a
    // positive channel.
    int WhiteXyz(double* xyz);
    bool usable = false;
};
