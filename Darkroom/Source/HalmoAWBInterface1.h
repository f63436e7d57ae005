// Implementation of the automatic white balance: settings and a working
// histogram plane; every computation runs on a fresh HKAWBProcessing000.
#pragma once

#include "DMatrizen000.h"
#include "HalmoAWBInterface.h"

class HKAWBProcessing000;

class DARKROOM_EXPORT HalmoAWBInterface1 : public HalmoAWBInterface
{
public:
    HalmoAWBInterface1();
    ~HalmoAWBInterface1() override;
    HalmoAWBInterface1(const HalmoAWBInterface1&) = delete;
    HalmoAWBInterface1& operator=(const HalmoAWBInterface1&) = delete;

    int GetVersion(int& major, int& minor, int& revision) override;
    int GetLastError() override;
    int SetRGB_XYZ_Matrix(double* matrix) override;
    int GetRGB_XYZ_Matrix(double* matrix) override;
    int SetGwMax(int maxGrey) override;
    int GetGwMax(int& maxGrey) override;
    int SetWeissIMax(double* rgb) override;
    int GetWeissIMax(double* rgb) override;
    int SetWeissIMin(double* rgb) override;
    int GetWeissIMin(double* rgb) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    int BerechneWeisspunkt(int mode, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, double* white,
                           int& confidenceLine, int& confidenceLight) override;
    int BerechneWeisspunkt(int mode, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist, double& col,
                           double& row, double* white, int& confidenceLine, int& confidenceLight) override;
    int AddWeisspunkt(int mode, CI2Matrix* hist, double* rgb, double& col, double& row, int value) override;

    DMatrix rgbToXyz{3, 3};
    double whiteMin[3] = {1.0, 1.0, 1.0};
    double whiteMax[3] = {1.0, 1.0, 1.0};
    int intParams[3] = {1023, 100, 95};
    double realParams[4] = {0.4, 10.0, 0.1, 85.0};
    CI2Matrix histogram;

private:
    int Compute(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist, double& col, double& row,
                double* white, int& confidenceLine, int& confidenceLight, bool ownReferenceL);
    // The grey limit of the parameters, or 0 when they give none.
    int GreyLimit() const;
};
