// The facades through which the application and hardware cores call the
// processing steps on plain 16-bit buffers. A facade keeps the parameters of
// its step as public members with defaults, writes them into the interface's
// parameter blocks before each call, wraps the caller's buffers in views
// without copying pixels and calls one interface operation.
//
// CCAP_Interface is the base, and also used on its own: a bare base made over
// no interface creates and owns one, and the working facades are built over
// its interface pointer so that they share it; only the owner deletes it.
// CCAP_Zoom scales one plane by a fixed ratio over the image-algorithms
// interface.
//
// Other deliverables are built against these declarations; their order,
// including the order of the virtual operations, is fixed.
//
// Codes: what the interface operation returns is passed through (0 success;
// 2, 3, 5, 7, 8, 9 as the interface documents them). -1 means no interface or
// a too-short int vector, -2 a too-short double vector. The demosaic facade
// returns kInvalidArguments (-3), without touching the interface or any
// buffer, for a missing buffer or region, a width or height below 1, a
// region that does not lie inside the mosaic or a red offset outside 0 ... 3,
// and buffers that share pixels. The codes of CCAP_Zoom are told there.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class BildAlgorithmenInterface;
class CTimeTable;
class HalmoInterpolationsInterface;

class DARKROOM_EXPORT CCAP_Interface
{
public:
    // Over a given interface, or over a new one (max grey 16383) that this
    // facade owns when the pointer is null.
    explicit CCAP_Interface(HalmoInterpolationsInterface* interface);
    virtual ~CCAP_Interface();
    CCAP_Interface(const CCAP_Interface&) = delete;
    CCAP_Interface& operator=(const CCAP_Interface&) = delete;

    // 2.20.20; returns 0.
    virtual int GetVersion(int& major, int& minor, int& build);
    // 0.
    virtual int GetLastError();
    // Registers the plain progress callback, int (*)(int done, int total),
    // and the interval of its calls. Returns 0.
    virtual int SetProgressFunction(void* callback, int interval);
    // Registers the callback with context, int (*)(int done, int total,
    // unsigned long context), its interval and the context. Returns 0.
    virtual int SetProgressFunction_mC(void* callback, int interval, unsigned long context);
    // Read the general block 1999 into the members, or write the members
    // into it (the block's doubles stay the interface's). Return 0, -1 with
    // no interface.
    virtual int UpdateParameterFromInterface();
    virtual int UpdateParameterToInterface();
    // Max grey and second general value from or to the vectors: -1 for fewer
    // than 2 ints (or none), -2 for fewer than 3 doubles (or none), both
    // without change; else 0.
    virtual int UpdateParameterFromVektoren(int intCount, int doubleCount, int* ints, double* doubles);
    virtual int UpdateParameterToVektoren(int intCount, int doubleCount, int* ints, double* doubles);
    // The int and double counts of block 1999. Returns 0, -1 with no
    // interface.
    virtual int GetParameterLenFromInterface(int& intCount, int& doubleCount);
    // Nothing; returns 0.
    virtual int GetTimeTable(CTimeTable* table);

    int MaxGrey;
    // Int 1 of block 1999, read by the two-image noise-blinker marking.
    int SecondGeneralValue;
    HalmoInterpolationsInterface* Interface;
    bool OwnsInterface;
};

// The demosaic facade: a region of a Bayer mosaic into three planes of the
// region's size (row 0, column 0 is the region's first pixel).
class DARKROOM_EXPORT CCAP_ColorInterpolation : public CCAP_Interface
{
public:
    static constexpr int kInvalidArguments = -3;

    explicit CCAP_ColorInterpolation(HalmoInterpolationsInterface* interface);
    ~CCAP_ColorInterpolation() override;

    // Block 1999 (base), then the members of block 2000 and the ranges of
    // block 4001 (as centre and width).
    int UpdateParameterFromInterface() override;
    // The members into blocks 2000 and 4001 (ranges as low and high), then
    // block 1999.
    int UpdateParameterToInterface() override;
    // Views over the caller's buffers: the mosaic height x width, each output
    // the region's size; the region is copied with its flag byte cleared.
    // Returns 0, or kInvalidArguments with nothing changed.
    int ParameterConversion(int width, int height, unsigned short* raw, CBereich_Offset* region,
                            unsigned short* red, unsigned short* green, unsigned short* blue);
    // Pushes the parameters, converts the arguments and runs the interface's
    // demosaic with its border for the id; the interface's result.
    int Interpolate(int id, int width, int height, unsigned short* raw, CBereich_Offset* region,
                    unsigned short* red, unsigned short* green, unsigned short* blue);
    // The entry points: each sets the sieve-moire switch (InterpolateFast
    // leaves it) and runs Interpolate with its id.
    int InterpolatePur(int width, int height, unsigned short* raw, CBereich_Offset* region, unsigned short* red,
                       unsigned short* green, unsigned short* blue);
    int InterpolatePurMac(int width, int height, unsigned short* raw, CBereich_Offset* region,
                          unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolatePurTest(int width, int height, unsigned short* raw, CBereich_Offset* region,
                           unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolatePurMacTest(int width, int height, unsigned short* raw, CBereich_Offset* region,
                              unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolatePurLast(int width, int height, unsigned short* raw, CBereich_Offset* region,
                           unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolatePurMacLast(int width, int height, unsigned short* raw, CBereich_Offset* region,
                              unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolateWithAntiSieveMoire(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                      unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolateWithAntiSieveMoireLast(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                          unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolateFast(int width, int height, unsigned short* raw, CBereich_Offset* region, unsigned short* red,
                        unsigned short* green, unsigned short* blue);
    // Push the parameters, then the border width the variant of the fast or
    // the pure demosaic cannot compute.
    virtual int GetMaxRandInterpolateFast();
    virtual int GetMaxRandInterpolatePur();

    CI2Matrix RawView;
    CI2Matrix RedView;
    CI2Matrix GreenView;
    CI2Matrix BlueView;
    CBereich_Offset Region;
    // Block 2000 int 0 and int 1.
    int SiebMoireSwitch;
    int SiebMoireVariantSwitch;
    // Block 4001 ints 2k and 2k + 1 as low = centre - width / 2 and
    // high = centre + width / 2.
    int Range1Centre;
    int Range1Width;
    int Range2Centre;
    int Range2Width;
    int Range3Centre;
    int Range3Width;
    int Range4Centre;
    int Range4Width;
    // Block 2000 ints 7, 4, 5, 6 and 8 (the border mode).
    int DemosaicValue7;
    int DemosaicValue4;
    int DemosaicValue5;
    int DemosaicValue6;
    int BorderMode;

private:
    int InterpolateWithSwitch(int sieve, int id, int width, int height, unsigned short* raw,
                              CBereich_Offset* region, unsigned short* red, unsigned short* green,
                              unsigned short* blue);
};

// Scales one 16-bit plane by multiplier : divisor (output : input): n : 1
// enlarges (not made even), 1 : d reduces and 2 : 3 reduces to two thirds
// (each output side made even), with an optional Gauss smoothing.
//
// Codes of ParameterConversion and BildZoom: 3 for an unsupported ratio, 1 or
// 2 for the number of output sides that differ from the expected size;
// kInvalidArguments (-3) for a missing buffer, a negative size or an output
// that shares pixels with the input; kStepRefuses (4) for sizes that the
// scaling or smoothing step would leave unprocessed (the ratio 1 : 1, the
// sharpened doubling of an input under 3 x 3, a smoothing radius that does
// not fit the plane); 2 when memory runs out. Nothing is written to the
// output when the result is not 0. GetOutputDimensionMin returns 2 for an
// unsupported ratio.
class DARKROOM_EXPORT CCAP_Zoom
{
public:
    static constexpr int kInvalidArguments = -3;
    static constexpr int kStepRefuses = 4;

    // Over a given interface, or over a new one (max grey 16383) that this
    // facade owns when the pointer is null.
    explicit CCAP_Zoom(BildAlgorithmenInterface* interface);
    virtual ~CCAP_Zoom();
    CCAP_Zoom(const CCAP_Zoom&) = delete;
    CCAP_Zoom& operator=(const CCAP_Zoom&) = delete;

    // The output size of an input for the ratio; 0 x 0 and 2 when the ratio
    // is unsupported.
    int GetOutputDimensionMin(int width, int height, int& outWidth, int& outHeight);
    // Checks the output size against the ratio and sets the two views.
    int ParameterConversion(int width, int height, unsigned short* in, int outWidth, int outHeight,
                            unsigned short* out);
    // Scales in into out; the option selects the doubling method of the 2 : 1
    // enlargement (0 bilinear, 1 and others sharpened).
    int BildZoom(int width, int height, unsigned short* in, int outWidth, int outHeight, unsigned short* out,
                 int option);

    int MaxGrey;
    BildAlgorithmenInterface* Interface;
    bool OwnsInterface;
    CI2Matrix InputView;
    CI2Matrix OutputView;
    int ZoomDivisor;
    int ZoomMultiplier;
    bool Smoothing;
};
