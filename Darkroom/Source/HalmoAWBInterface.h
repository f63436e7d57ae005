// Automatic white balance: estimates the white of a developed camera image
// (three 16-bit planes, camera RGB) from the brightest cells of its
// lightness-normalised a/b chroma histogram, projected onto the line between
// two reference whites, and returns it as camera RGB with its largest channel
// 1, with a line confidence and a lightness confidence.
//
// Results: 0; -1 with nothing written for missing or mis-sized planes or
// outputs, a matrix that cannot be inverted, a reference white without a
// positive channel, a chroma scale of 0, a grey limit of 0 or less, or a
// reference lightness of 100.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT HalmoAWBInterface
{
public:
    virtual ~HalmoAWBInterface();

    virtual int GetVersion(int& major, int& minor, int& revision) = 0;
    virtual int GetLastError() = 0;
    // Nine values, row by row.
    virtual int SetRGB_XYZ_Matrix(double* matrix) = 0;
    virtual int GetRGB_XYZ_Matrix(double* matrix) = 0;
    virtual int SetGwMax(int maxGrey) = 0;
    virtual int GetGwMax(int& maxGrey) = 0;
    virtual int SetWeissIMax(double* rgb) = 0;
    virtual int GetWeissIMax(double* rgb) = 0;
    virtual int SetWeissIMin(double* rgb) = 0;
    virtual int GetWeissIMin(double* rgb) = 0;
    // ints: grey maximum, number of maxima cells, grey-limit percentage;
    // doubles: chroma scale, (stored only), percentage of cells taken as
    // maxima, reference lightness.
    virtual int SetParameter(int* ints, double* doubles) = 0;
    virtual int GetParameter(int* ints, double* doubles) = 0;
    virtual int BerechneWeisspunkt(int mode, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, double* white,
                                   int& confidenceLine, int& confidenceLight) = 0;
    // The same into the caller's histogram plane (1000 x 1000; smaller ones
    // skip the cells outside), also giving the centroid of the maxima.
    virtual int BerechneWeisspunkt(int mode, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* hist,
                                   double& col, double& row, double* white, int& confidenceLine,
                                   int& confidenceLight) = 0;
    // Marks the chroma position of a camera-RGB colour in the plane.
    virtual int AddWeisspunkt(int mode, CI2Matrix* hist, double* rgb, double& col, double& row, int value) = 0;
};

DARKROOM_EXPORT HalmoAWBInterface* CreateHalmoAWBInterface();
