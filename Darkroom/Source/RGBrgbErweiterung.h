// Term objects of the chromaticity calibrations: a colour expands into three
// brightness terms (R, G, B) and 3, 6 or 9 chromaticity terms (r, g, b and
// their powers, with S = R + G + B raised to 1.0 when below it), and a matrix
// with rows x, brightness, y turns a colour back into XYZ.
#pragma once

#include "DMatrizen000.h"
#include "DarkroomExport.h"
#include "FarbWerte.h"

class DARKROOM_EXPORT RGBrgbErweiterung000
{
public:
    static constexpr int kMaxTerms = 50;

    RGBrgbErweiterung000(const RGBrgbErweiterung000&) = default;
    RGBrgbErweiterung000& operator=(const RGBrgbErweiterung000&) = default;
    virtual ~RGBrgbErweiterung000();

    // The DVektor forms refuse (-1, nothing written) a vector shorter than
    // the term count.
    virtual int UpdateVektor_RGB(int r, int g, int b, DVektor* out);
    virtual int UpdateVektor_RGB(int r, int g, int b, double* out);
    virtual int InitVektor_RGB(Sensor_RGB* rgb);
    virtual int UpdateVektor_rgb(int r, int g, int b, DVektor* out);
    virtual int UpdateVektor_rgb(int r, int g, int b, double* out);
    virtual int InitVektor_rgb(Sensor_RGB* rgb);
    virtual int UpdateVektor_RGB(double r, double g, double b, double* out);
    virtual int UpdateVektor_rgb(double r, double g, double b, double* out) = 0;
    // XYZ of a colour through a matrix of rows x, Y, y (row length
    // lengthrgb): x and y clamped to 0 and scaled down to a sum of 1. -1 with
    // nothing written when the matrix holds fewer than 3 lengthrgb values.
    virtual int ComputeXYZ(double r, double g, double b, DMatrix* matrix, double& X, double& Y, double& Z);
    // The same with rows x, I, y: X + Y + Z = I.
    virtual int ComputeXYZ1(double r, double g, double b, DMatrix* matrix, double& X, double& Y, double& Z);

    int lengthRGB;
    double termsRGB[kMaxTerms];
    int lengthrgb;
    double termsrgb[kMaxTerms];

protected:
    RGBrgbErweiterung000();

private:
    // x, brightness, y of the colour with the clamping and scaling applied.
    bool Chromaticity(double r, double g, double b, DMatrix* matrix, double& x, double& l, double& y);
};

class DARKROOM_EXPORT RGBrgbErweiterung001 : public RGBrgbErweiterung000
{
public:
    RGBrgbErweiterung001();
    using RGBrgbErweiterung000::UpdateVektor_rgb;
    int UpdateVektor_rgb(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBrgbErweiterung002 : public RGBrgbErweiterung000
{
public:
    RGBrgbErweiterung002();
    using RGBrgbErweiterung000::UpdateVektor_rgb;
    int UpdateVektor_rgb(double r, double g, double b, double* out) override;
};

class DARKROOM_EXPORT RGBrgbErweiterung003 : public RGBrgbErweiterung000
{
public:
    RGBrgbErweiterung003();
    using RGBrgbErweiterung000::UpdateVektor_rgb;
    int UpdateVektor_rgb(double r, double g, double b, double* out) override;
};
