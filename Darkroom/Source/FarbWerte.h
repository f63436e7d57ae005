// Colour values: a generic triple and the CIE XYZ, xyY, xIy and L*a*b* values
// and the sensor RGB value. Each holds three doubles in the order its name
// gives; none derives from another. The application core builds them itself,
// so the component order is part of the library's interface.
#pragma once

#include "DarkroomExport.h"

class DARKROOM_EXPORT FarbTripel
{
public:
    FarbTripel();
    FarbTripel(double first, double second, double third);
    FarbTripel(const FarbTripel&) = default;
    FarbTripel& operator=(const FarbTripel&) = default;
    virtual ~FarbTripel();

    // Components 0, 1, 2.
    double Values[3];
};

class DARKROOM_EXPORT CIE_XYZ
{
public:
    CIE_XYZ();
    CIE_XYZ(double x, double y, double z);
    CIE_XYZ(const CIE_XYZ&) = default;
    CIE_XYZ& operator=(const CIE_XYZ&) = default;
    virtual ~CIE_XYZ();

    double X;
    double Y;
    double Z;
};

class DARKROOM_EXPORT Sensor_RGB
{
public:
    Sensor_RGB();
    Sensor_RGB(double r, double g, double b);
    Sensor_RGB(const Sensor_RGB&) = default;
    Sensor_RGB& operator=(const Sensor_RGB&) = default;
    virtual ~Sensor_RGB();

    double R;
    double G;
    double B;
};

// Chromaticity x, y with the luminance Y stored between them.
class DARKROOM_EXPORT CIE_xYy
{
public:
    CIE_xYy();
    // From X, Y, Z: (X / S, Y, Y / S) with S = X + Y + Z, or (0, Y, 0) when S <= 0.
    CIE_xYy(double X, double Y, double Z);
    CIE_xYy(const CIE_xYy&) = default;
    CIE_xYy& operator=(const CIE_xYy&) = default;
    virtual ~CIE_xYy();

    double x;
    double Y;
    double y;
};

// Chromaticity x, y with the sum I = X + Y + Z stored between them.
class DARKROOM_EXPORT CIE_xIy
{
public:
    CIE_xIy();
    // From X, Y, Z: (X / S, S, Y / S), or (0, S, 0) when S <= 0.
    CIE_xIy(double X, double Y, double Z);
    CIE_xIy(const CIE_xIy&) = default;
    CIE_xIy& operator=(const CIE_xIy&) = default;
    virtual ~CIE_xIy();

    double x;
    double I;
    double y;
};

// CIE 1976 L*a*b* relative to a white.
class DARKROOM_EXPORT CIE_Lab
{
public:
    CIE_Lab();
    CIE_Lab(double l, double a, double b);
    CIE_Lab(const CIE_Lab&) = default;
    CIE_Lab& operator=(const CIE_Lab&) = default;
    virtual ~CIE_Lab();

    // L, a, b of an XYZ colour (negative components taken as 0) against the
    // white. 1, or -1 and nothing changed for a missing white or a white
    // with a component of 0.
    virtual int XYZInit(double X, double Y, double Z, CIE_XYZ* white);
    // The XYZ colour of this value against the white, by the cube of every
    // component (no linear segment). 1, or -1 for a missing white.
    virtual int ConvertToXYZ(double& X, double& Y, double& Z, CIE_XYZ* white);
    // Cube root as exp(ln(x) / 3).
    virtual double Wurzel3(double x);
    // The CIE companding: Wurzel3(x) above 0.008856, else 7.787 x + 16 / 116.
    virtual double Wurzel3a(double x);
    // Delta E*ab to the other value.
    virtual double Abstand(CIE_Lab* other);

    double L;
    double a;
    double b;
};

DARKROOM_EXPORT double CIELab_Abstand(CIE_Lab* first, CIE_Lab* second);
