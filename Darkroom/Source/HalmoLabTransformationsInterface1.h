// Implementation of the Lab transformation interface: a normalised matrix, its
// fixed-point copy and three look-up tables, rebuilt from the white.
#pragma once

#include "HalmoLabTransformationsInterface.h"

#include <vector>

class DARKROOM_EXPORT HalmoLabTransformationsInterface1 : public HalmoLabTransformationsInterface
{
public:
    HalmoLabTransformationsInterface1();
    ~HalmoLabTransformationsInterface1() override;
    HalmoLabTransformationsInterface1(const HalmoLabTransformationsInterface1&) = delete;
    HalmoLabTransformationsInterface1& operator=(const HalmoLabTransformationsInterface1&) = delete;

    int GetVersion(int& major, int& minor, int& revision) override;
    int GetLastError() override;
    int Init(DMatrix* rgbToXyz) override;
    int SetWeiss(double r, double g, double b) override;
    int GetWeiss(double& r, double& g, double& b) override;
    int SetFaktor_L(double factor) override;
    int GetFaktor_L(double& factor) override;
    int SetFaktor_ab(double factor) override;
    int GetFaktor_ab(double& factor) override;
    int SetGwMax(int maxGrey) override;
    int GetGwMax(int& maxGrey) override;
    int SetTMAufloesung(int bits) override;
    int GetTMAufloesung(int& bits) override;
    int SetXYZAufloesung(int bits) override;
    int GetXYZAufloesung(int& bits) override;
    int Transformation(double r, double g, double b, double& L, double& a, double& bOut) override;
    int Transformation(int r, int g, int b, int& L, int& a, int& bOut) override;
    int Transformation(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int Transformationd(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int Berechne_abHistogrammL2(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist) override;

    // The smallest n >= 1 with 2^n >= a.
    virtual int GetMax2erPotenz(int a);
    // Rebuilds the normalised matrix, the integer matrix and the tables from
    // the stored white; -1 and nothing changed when that is not possible.
    virtual int InitTML();
    virtual int InitIntegerKonstanten();
    virtual int InitLutYtoL();
    virtual int InitLutXYZtoXYZ();
    virtual int InitLutLInverFaktor();
    virtual double Wurzel3(double t);
    virtual int Transformation_xyz(double r, double g, double b, double& x, double& y, double& z);
    // f(t) of the CIE 1976 L*a*b* formulas.
    virtual double Transformation2_xyz(double t);
    // Scaled lightness of a normalised Y.
    virtual double Transformation2_L(double y);
    virtual double Transformation_a(double fx, double fy);
    virtual double Transformation_b(double fy, double fz);
    // Fixed-point X, Y, Z, each limited to the table range.
    virtual int Transformation_xyz(int r, int g, int b, int& x, int& y, int& z);
    virtual int Transformation_a(int fx, int fy);
    virtual int Transformation_b(int fy, int fz);

    DMatrix rgbToXyz{3, 3};
    double whiteR = 0.0;
    double whiteG = 0.0;
    double whiteB = 0.0;
    int gwMax = 16383;
    double factorL = 1.0;
    double factorAb = 1.0;
    double factorLab = 1.0;
    double offsetAb = 50.0;
    // Set by SetFaktor_ab; until then they follow the factors of construction.
    int scaleA = 500;
    int scaleB = 200;
    int tmBits = 10;
    int xyzBits = 14;
    int greyBits = 14;
    int coeffShift = 0;
    int xyzShift = 0;
    int lutLength = 65536;
    DMatrix normMatrix{3, 3};
    int intMatrix[9] = {};
    std::vector<int> lutL;
    std::vector<int> lutF;
    std::vector<int> lutLInv;

    // True once a white has built the tables.
    bool ready = false;

private:
    // One pixel by the fixed-point steps; L, a, b unscaled by the offset.
    void FixedPoint(int r, int g, int b, int& L, int& a, int& bOut) const;
    bool PlanesUsable(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) const;
};
