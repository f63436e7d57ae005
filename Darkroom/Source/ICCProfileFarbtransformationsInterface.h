// ICC-profile transformation interface: converts single colours and, in
// place, three 16-bit planes through a chain of ICC profiles (colour
// management by lcms2). Profiles are added one after another, from a file or
// a memory block; the first is the source, each further one continues the
// chain from where the previous one left it (a device space is taken up by
// the next profile as its input, a profile connection space by the next
// profile as its output). The chain is prepared once by InitTransformation.
//
// Encoding of the three values, single colours and planes alike: fractions,
// where a plane value v stands for v / maxValue.
//   RGB, grey and other device spaces: 0 ... 1 as they are.
//   CIE L*a*b*: L* / 100, (a* + 128) / 255, (b* + 128) / 255.
//   CIE XYZ: X, Y, Z x 32768 / 65535 (1.0 is 1.99997, the ICC 16-bit range).
//   CMY: ink percentages / 100.
// The chain's first input and last output must have three channels.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

// Rendering intents at the ICC numbers.
enum icRenderingIntent
{
    icPerceptual = 0,
    icRelativeColorimetric = 1,
    icSaturation = 2,
    icAbsoluteColorimetric = 3
};

// Interpolation wished for the profiles' tables; the colour-management
// module chooses the interpolation of each table itself, so both are taken.
enum icXformInterp
{
    icInterpLinear = 0,
    icInterpTetrahedral = 1
};

// Kind of transform asked of a profile; only the colour transform exists.
enum icXformLutType
{
    icXformLutColor = 0,
    icXformLutNamedColor = 1,
    icXformLutPreview = 2,
    icXformLutGamut = 3
};

// Results of AddProfile.
enum IccProfileStatus
{
    kIccOk = 0,
    // The file cannot be opened or is not a readable profile.
    kIccCantOpenProfile = 1,
    // The profile's input space is not the space the chain has reached.
    kIccBadSpaceLink = 2,
    // A missing argument, an unknown intent, interpolation or transform kind.
    kIccBadArgument = 4
};

class DARKROOM_EXPORT ICCProfileFarbtransformationsInterface
{
public:
    virtual ~ICCProfileFarbtransformationsInterface();

    virtual int GetVersion(int& major, int& minor, int& revision) = 0;
    virtual int GetLastError() = 0;
    // Drops the chain; 0.
    virtual int ResetProfile() = 0;
    // Appends the profile in the file (a status above); a refused profile
    // leaves the chain as it was. useMultiProcessElements: whether a
    // profile's floating-point tables are used when it has them (they
    // always are where present).
    virtual int AddProfile(const char* path, icRenderingIntent intent, icXformInterp interpolation,
                           icXformLutType lutType, bool useMultiProcessElements) = 0;
    // Appends the profile held in the block; the block is read at once.
    virtual int AddProfile(unsigned char* data, unsigned int size, icRenderingIntent intent,
                           icXformInterp interpolation, icXformLutType lutType, bool useMultiProcessElements) = 0;
    // Prepares the chain: 0, or -1 when there is no chain or it cannot be
    // built (then the transformations refuse).
    virtual int InitTransformation() = 0;
    // One colour in the encoding above; 0, or -1 with nothing written
    // without a prepared chain.
    virtual int Transformation(double c1, double c2, double c3, double& o1, double& o2, double& o3) = 0;
    // Three planes of one size in place, values as fractions of maxValue,
    // results limited to 0 ... maxValue; 0, or -1 with nothing changed for
    // planes of different sizes, maxValue below 1 or without a prepared
    // chain.
    virtual int Transformation(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, int maxValue) = 0;
};

// A new implementation; the argument is not used.
DARKROOM_EXPORT ICCProfileFarbtransformationsInterface* CreateICCProfileFarbtransformationsInterface(int unused);
