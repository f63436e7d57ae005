// RGB dynamic-range adaptation of a developed image (three 16-bit planes,
// in place): an offset proportional to a level is removed from every
// channel and the rest stretched back to full scale; then all three channels
// of a pixel are multiplied by one factor so that the level lands at a
// fraction of itself while the top of the range stays where it is.
// Variant 000 divides per pixel; 001 computes in single precision and takes
// the reciprocal of the luminance from the shared table (GetInverseLut).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT RGBDynamikanpassungIfc
{
public:
    virtual ~RGBDynamikanpassungIfc();
    // Adapts the planes in place for the input level. 0, or -1 with nothing
    // written when the planes are missing or differ in size, or when the
    // level and parameters leave nothing to stretch (maxGrey equal to the
    // offset, or the offset-removed level equal to maxGrey).
    virtual int DynamikanpassungMitEntsaettigung(int level, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    // The same, then level becomes the level the input level now has; a
    // refused call leaves it.
    virtual int DynamikanpassungMitEntsaettigung2(int& level, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) = 0;
    // Five doubles: target factor, offset factor, luminance weights of red,
    // green and blue; the ints are not used. 0, or -1 for a missing vector.
    virtual int SetParameter(int* ints, double* doubles) = 0;
    virtual int GetParameter(int* ints, double* doubles) = 0;
    // values[0] is the max grey. 0, or -1 for a missing vector or a max grey
    // below 1.
    virtual int SetParameterAllgemein(int* values, double* doubles) = 0;
};

class DARKROOM_EXPORT RGBDynamikanpassung000 : public RGBDynamikanpassungIfc
{
public:
    RGBDynamikanpassung000();
    ~RGBDynamikanpassung000() override;

    int DynamikanpassungMitEntsaettigung(int level, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int DynamikanpassungMitEntsaettigung2(int& level, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    int SetParameterAllgemein(int* values, double* doubles) override;

    int maxGrey;
    double targetFactor;
    double offsetFactor;
    double weightR;
    double weightG;
    double weightB;

protected:
    // The common set-up of one adaptation.
    struct Mapping
    {
        int target;     // h: where the level lands
        int offset;     // l: removed from every channel
        double stretch; // m = g / (g - l)
        double level;   // o: the level after offset and stretch
        double slope;   // t = (g - h) / (g - o)
    };
    // False when the planes or the mapping cannot be used.
    bool Prepare(int level, const CI2Matrix* red, const CI2Matrix* green, const CI2Matrix* blue,
                 Mapping& mapping) const;
};

class DARKROOM_EXPORT RGBDynamikanpassung001 : public RGBDynamikanpassung000
{
public:
    int DynamikanpassungMitEntsaettigung(int level, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) override;
};
