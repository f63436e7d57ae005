// The binning facade: the interface's demosaic of a binned readout into
// three planes (with or without column sub-sampling), the making of a
// binned image and the four de-smear operations. It holds block 5001 ints 0
// to 5 (int 0, the binning factor, is also int 0 of the de-smear block
// 13001), the de-smear block's three doubles and the caller's defect list
// for the binned column correction, pushes them before each call and
// returns the interface's result. Buffers it cannot wrap (missing, sizes
// below 1, shared pixels) and a Bayer phase outside 0 ... 3 are refused with
// kFacadeInvalidArguments (-3) before anything is pushed.
#pragma once

#include "ColorCameraAlgorithm.h"

class CBlemishPixel2;

class DARKROOM_EXPORT CCAP_Binning : public CCAP_Interface
{
public:
    static constexpr int kBinningBlock = 5001;
    static constexpr int kSmearBlock = 13001;

    explicit CCAP_Binning(HalmoInterpolationsInterface* interface);
    ~CCAP_Binning() override;

    int UpdateParameterFromInterface() override;
    // Block 5001, the binned column correction switched on with the defect
    // list or off without one, then block 1999.
    int UpdateParameterToInterface() override;
    virtual int UpdateParameterSmearFromInterface();
    virtual int UpdateParameterSmearToInterface();

    int ParameterConversion(int rawWidth, int rawHeight, unsigned short* raw, int outWidth, int outHeight,
                            unsigned short* out);
    int ParameterConversion(int rawWidth, int rawHeight, unsigned short* raw, int outWidth, int outHeight,
                            unsigned short* red, unsigned short* green, unsigned short* blue);
    int ParameterConversionSmear(int width, int height, unsigned short* pixels);

    int Interpolate(int rawWidth, int rawHeight, int phase, unsigned short* raw, int outWidth, int outHeight,
                    unsigned short* red, unsigned short* green, unsigned short* blue);
    int InterpolateWithoutSubsampling(int rawWidth, int rawHeight, int phase, unsigned short* raw, int outWidth,
                                      int outHeight, unsigned short* red, unsigned short* green,
                                      unsigned short* blue);
    int Create(int rawWidth, int rawHeight, unsigned short* raw, int outWidth, int outHeight, unsigned short* out);
    int DesmearPur(int width, int height, unsigned short* pixels);
    int DesmearPurKodak(int width, int height, unsigned short* pixels);
    int Desmear(int width, int height, unsigned short* pixels);
    int DesmearKodak(int width, int height, unsigned short* pixels);

    CI2Matrix Raw;
    CI2Matrix Red;
    CI2Matrix Green;
    CI2Matrix Blue;
    int BinningValues[6];  // block 5001 ints 0 to 5; 0 is the binning factor
    CBlemishPixel2* DefectList;
    double SmearValues[3];  // block 13001 doubles 0 to 2

private:
    enum class Smear { Pure, PureKodak, Binned, BinnedKodak };
    int RunSmear(Smear kind, int width, int height, unsigned short* pixels);
    int RunInterpolation(bool subsampled, int rawWidth, int rawHeight, int phase, unsigned short* raw, int outWidth,
                         int outHeight, unsigned short* red, unsigned short* green, unsigned short* blue);
};
