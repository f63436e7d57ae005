#include "CCAP_Binning.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

#include <algorithm>

CCAP_Binning::CCAP_Binning(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface), BinningValues{7, 1, 1, 1, 2, 1}, DefectList(nullptr), SmearValues{0.0, 257.0, 27.44}
{
}

CCAP_Binning::~CCAP_Binning() = default;

int CCAP_Binning::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kBinningBlock,
                        [this](const darkroom::FacadeBlock& b) { std::copy_n(b.ints, 6, BinningValues); });
    return 0;
}

int CCAP_Binning::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kBinningBlock,
                        [this](darkroom::FacadeBlock& b) { std::copy_n(BinningValues, 6, b.ints); });
    Interface->BinningActivateBlemishKorrektur(DefectList);
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

int CCAP_Binning::UpdateParameterSmearFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    darkroom::ReadBlock(Interface, kSmearBlock, [this](const darkroom::FacadeBlock& b) {
        BinningValues[0] = b.ints[0];
        std::copy_n(b.doubles, 3, SmearValues);
    });
    return 0;
}

int CCAP_Binning::UpdateParameterSmearToInterface()
{
    if (!Interface)
        return -1;
    darkroom::EditBlock(Interface, kSmearBlock, [this](darkroom::FacadeBlock& b) {
        b.ints[0] = BinningValues[0];
        std::copy_n(SmearValues, 3, b.doubles);
    });
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

namespace {

// The raw buffer and `count` output buffers wrapped, or false with nothing
// changed when any is missing, a size is below 1 or two share pixels.
bool WrapRawAndOutputs(int rawWidth, int rawHeight, unsigned short* raw, CI2Matrix& rawView, int outWidth,
                       int outHeight, int count, unsigned short* const* out, CI2Matrix* const* views)
{
    if (!darkroom::Wrappable(rawWidth, rawHeight, raw) || !darkroom::Wrappable(outWidth, outHeight, out[0]))
        return false;
    const void* spans[4] = {raw};
    std::size_t bytes[4] = {darkroom::PlaneBytes(rawWidth, rawHeight)};
    for (int i = 0; i < count; ++i) {
        if (!out[i])
            return false;
        spans[1 + i] = out[i];
        bytes[1 + i] = darkroom::PlaneBytes(outWidth, outHeight);
    }
    if (!darkroom::Disjoint(spans, bytes, 1 + count))
        return false;
    rawView.Init(rawHeight, rawWidth, raw);
    for (int i = 0; i < count; ++i)
        views[i]->Init(outHeight, outWidth, out[i]);
    return true;
}

}  // namespace

int CCAP_Binning::ParameterConversion(int rawWidth, int rawHeight, unsigned short* raw, int outWidth,
                                      int outHeight, unsigned short* out)
{
    unsigned short* const outs[1] = {out};
    CI2Matrix* const views[1] = {&Red};
    return WrapRawAndOutputs(rawWidth, rawHeight, raw, Raw, outWidth, outHeight, 1, outs, views)
               ? 0
               : darkroom::kFacadeInvalidArguments;
}

int CCAP_Binning::ParameterConversion(int rawWidth, int rawHeight, unsigned short* raw, int outWidth,
                                      int outHeight, unsigned short* red, unsigned short* green,
                                      unsigned short* blue)
{
    unsigned short* const outs[3] = {red, green, blue};
    CI2Matrix* const views[3] = {&Red, &Green, &Blue};
    return WrapRawAndOutputs(rawWidth, rawHeight, raw, Raw, outWidth, outHeight, 3, outs, views)
               ? 0
               : darkroom::kFacadeInvalidArguments;
}

int CCAP_Binning::ParameterConversionSmear(int width, int height, unsigned short* pixels)
{
    if (!darkroom::Wrappable(width, height, pixels))
        return darkroom::kFacadeInvalidArguments;
    Raw.Init(height, width, pixels);
    return 0;
}

int CCAP_Binning::RunInterpolation(bool subsampled, int rawWidth, int rawHeight, int phase, unsigned short* raw,
                                   int outWidth, int outHeight, unsigned short* red, unsigned short* green,
                                   unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (phase < 0 || phase > 3 ||
        ParameterConversion(rawWidth, rawHeight, raw, outWidth, outHeight, red, green, blue) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return subsampled ? Interface->BinningInterpolation(5004, phase, &Raw, &Red, &Green, &Blue)
                      : Interface->BinningInterpolationOhneSubsampling(5004, phase, &Raw, &Red, &Green, &Blue);
}

int CCAP_Binning::Interpolate(int rawWidth, int rawHeight, int phase, unsigned short* raw, int outWidth,
                              int outHeight, unsigned short* red, unsigned short* green, unsigned short* blue)
{
    return RunInterpolation(true, rawWidth, rawHeight, phase, raw, outWidth, outHeight, red, green, blue);
}

int CCAP_Binning::InterpolateWithoutSubsampling(int rawWidth, int rawHeight, int phase, unsigned short* raw,
                                                int outWidth, int outHeight, unsigned short* red,
                                                unsigned short* green, unsigned short* blue)
{
    return RunInterpolation(false, rawWidth, rawHeight, phase, raw, outWidth, outHeight, red, green, blue);
}

int CCAP_Binning::Create(int rawWidth, int rawHeight, unsigned short* raw, int outWidth, int outHeight,
                         unsigned short* out)
{
    if (!Interface)
        return -1;
    if (ParameterConversion(rawWidth, rawHeight, raw, outWidth, outHeight, out) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterToInterface();
    return Interface->BinningCreate(5002, &Raw, &Red);
}

int CCAP_Binning::RunSmear(Smear kind, int width, int height, unsigned short* pixels)
{
    if (!Interface)
        return -1;
    if (ParameterConversionSmear(width, height, pixels) != 0)
        return darkroom::kFacadeInvalidArguments;
    UpdateParameterSmearToInterface();
    switch (kind) {
    case Smear::Pure: return Interface->Entschmierung(13003, &Raw);
    case Smear::PureKodak: return Interface->KodakEntschmierung(13002, &Raw);
    case Smear::Binned: return Interface->BinningEntschmierung(13003, &Raw);
    case Smear::BinnedKodak: return Interface->KodakBinningEntschmierung(13002, &Raw);
    }
    return -1;
}

int CCAP_Binning::DesmearPur(int width, int height, unsigned short* pixels)
{
    return RunSmear(Smear::Pure, width, height, pixels);
}

int CCAP_Binning::DesmearPurKodak(int width, int height, unsigned short* pixels)
{
    return RunSmear(Smear::PureKodak, width, height, pixels);
}

int CCAP_Binning::Desmear(int width, int height, unsigned short* pixels)
{
    return RunSmear(Smear::Binned, width, height, pixels);
}

int CCAP_Binning::DesmearKodak(int width, int height, unsigned short* pixels)
{
    return RunSmear(Smear::BinnedKodak, width, height, pixels);
}
