// Lab transformation interface: camera RGB to CIE L*a*b* against a white
// given in camera RGB, for single colours and in place for three 16-bit
// planes, and the a/b lightness histogram the automatic white balance is
// built on.
//
// Plane encoding: the red plane receives a* x lightness factor x chroma factor
// + 50 x lightness factor, the green plane L* x lightness factor, the blue
// plane b* scaled as a*; every value is limited to 0 ... 400 x lightness
// factor.
//
// Results: as documented per operation; -1 with nothing changed for a missing
// or mis-sized argument and for a conversion before the first white.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT HalmoLabTransformationsInterface
{
public:
    virtual ~HalmoLabTransformationsInterface();

    virtual int GetVersion(int& major, int& minor, int& revision) = 0;
    virtual int GetLastError() = 0;
    // 1 and nothing changed unless the matrix is 3 x 3.
    virtual int Init(DMatrix* rgbToXyz) = 0;
    // Stores the white and rebuilds the tables; -1 and nothing changed when
    // the white's largest channel is not positive or the settings give no
    // usable tables.
    virtual int SetWeiss(double r, double g, double b) = 0;
    virtual int GetWeiss(double& r, double& g, double& b) = 0;
    virtual int SetFaktor_L(double factor) = 0;
    virtual int GetFaktor_L(double& factor) = 0;
    virtual int SetFaktor_ab(double factor) = 0;
    virtual int GetFaktor_ab(double& factor) = 0;
    virtual int SetGwMax(int maxGrey) = 0;
    virtual int GetGwMax(int& maxGrey) = 0;
    virtual int SetTMAufloesung(int bits) = 0;
    virtual int GetTMAufloesung(int& bits) = 0;
    virtual int SetXYZAufloesung(int bits) = 0;
    virtual int GetXYZAufloesung(int& bits) = 0;
    virtual int Transformation(double r, double g, double b, double& L, double& a, double& bOut) = 0;
    virtual int Transformation(int r, int g, int b, int& L, int& a, int& bOut) = 0;
    // In place, fixed point; the number of clipped pixels.
    virtual int Transformation(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    // In place, double precision; 0.
    virtual int Transformationd(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    // The largest lightness per lightness-normalised chroma cell; the number
    // of clipped pixels. The histogram may not share pixels with the input.
    virtual int Berechne_abHistogrammL2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist) = 0;
};

DARKROOM_EXPORT HalmoLabTransformationsInterface* CreateHalmoLabTransformationsInterface();
