#include "ColorCameraAlgorithm.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"

#include <cstddef>

namespace {

constexpr int kMaxGreyDefault = 16383;
constexpr int kSecondGeneralDefault = 50;
// Parameter blocks and pointer blocks of the interface.
constexpr int kGeneralBlock = 1999;
constexpr int kDemosaicBlock = 2000;
constexpr int kSieveRangesBlock = 4001;
constexpr int kCallbackBlock = 1002;
constexpr int kCallbackWithContextBlock = 1004;
// Room for any block's vectors and for the pointer list of any pointer block.
constexpr int kIntRoom = 40;
constexpr int kDoubleRoom = 30;
// The lengths the base hands its own vector transfer.
constexpr int kGeneralIntLength = 3;
constexpr int kGeneralDoubleLength = 4;
constexpr int kMinGeneralInts = 2;
constexpr int kMinGeneralDoubles = 3;
// Demosaic ids of the entry points.
constexpr int kPureId = 2133;
constexpr int kPureTestId = 2041;
constexpr int kPureLastId = 2119;
constexpr int kPureMacLastId = 2120;
constexpr int kFastId = 2018;

struct Vectors
{
    int ints[kIntRoom] = {};
    double doubles[kDoubleRoom] = {};
};

// The caller's buffers and region can be wrapped: every buffer exists, the
// sizes are positive, the region lies inside the mosaic with a red offset of
// 0 ... 3, and no two buffers share a pixel.
bool ArgumentsUsable(int width, int height, const unsigned short* raw, const CBereich_Offset* region,
                     const unsigned short* red, const unsigned short* green, const unsigned short* blue)
{
    if (width < 1 || height < 1 || !raw || !region || !red || !green || !blue)
        return false;
    if (region->FirstRow < 0 || region->FirstColumn < 0 || region->FirstRow > region->LastRow ||
        region->FirstColumn > region->LastColumn || region->LastRow >= height || region->LastColumn >= width)
        return false;
    if (region->RotOffset < 0 || region->RotOffset > 3)
        return false;
    const std::size_t pixel = sizeof(unsigned short);
    const std::size_t rawBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * pixel;
    const std::size_t planeBytes = static_cast<std::size_t>(region->LastRow - region->FirstRow + 1) *
                                   static_cast<std::size_t>(region->LastColumn - region->FirstColumn + 1) * pixel;
    const unsigned short* planes[3] = {red, green, blue};
    for (int k = 0; k < 3; ++k) {
        if (darkroom::Overlaps(raw, rawBytes, planes[k], planeBytes))
            return false;
        for (int m = k + 1; m < 3; ++m)
            if (darkroom::Overlaps(planes[k], planeBytes, planes[m], planeBytes))
                return false;
    }
    return true;
}

}  // namespace

CCAP_Interface::CCAP_Interface(HalmoInterpolationsInterface* interface)
    : MaxGrey(kMaxGreyDefault),
      SecondGeneralValue(kSecondGeneralDefault),
      Interface(interface),
      OwnsInterface(interface == nullptr)
{
    if (!Interface)
        Interface = CreateHalmoInterpolationsInterface(kMaxGreyDefault);
}

CCAP_Interface::~CCAP_Interface()
{
    if (OwnsInterface)
        delete Interface;
}

int CCAP_Interface::GetVersion(int& major, int& minor, int& build)
{
    major = 2;
    minor = 20;
    build = 20;
    return 0;
}

int CCAP_Interface::GetLastError()
{
    return 0;
}

int CCAP_Interface::SetProgressFunction(void* callback, int interval)
{
    if (!Interface)
        return -1;
    darkroom::RegisterProgress(Interface, kCallbackBlock, callback, interval);
    return 0;
}

int CCAP_Interface::SetProgressFunction_mC(void* callback, int interval, unsigned long context)
{
    if (!Interface)
        return -1;
    darkroom::RegisterProgress(Interface, kCallbackWithContextBlock, callback, interval);
    darkroom::RegisterProgressContext(Interface, context);
    return 0;
}

int CCAP_Interface::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    Vectors v;
    Interface->GetParameter(kGeneralBlock, v.ints, v.doubles);
    UpdateParameterFromVektoren(kGeneralIntLength, kGeneralDoubleLength, v.ints, v.doubles);
    return 0;
}

int CCAP_Interface::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    Vectors v;
    Interface->GetParameter(kGeneralBlock, v.ints, v.doubles);
    UpdateParameterToVektoren(kGeneralIntLength, kGeneralDoubleLength, v.ints, v.doubles);
    Interface->SetParameter(kGeneralBlock, v.ints, v.doubles);
    return 0;
}

int CCAP_Interface::UpdateParameterFromVektoren(int intCount, int doubleCount, int* ints, double* doubles)
{
    if (intCount < kMinGeneralInts || !ints)
        return -1;
    if (doubleCount < kMinGeneralDoubles || !doubles)
        return -2;
    MaxGrey = ints[0];
    SecondGeneralValue = ints[1];
    return 0;
}

int CCAP_Interface::UpdateParameterToVektoren(int intCount, int doubleCount, int* ints, double* doubles)
{
    if (intCount < kMinGeneralInts || !ints)
        return -1;
    if (doubleCount < kMinGeneralDoubles || !doubles)
        return -2;
    ints[0] = MaxGrey;
    ints[1] = SecondGeneralValue;
    return 0;
}

int CCAP_Interface::GetParameterLenFromInterface(int& intCount, int& doubleCount)
{
    if (!Interface)
        return -1;
    Interface->GetParameterLen(kGeneralBlock, intCount, doubleCount);
    return 0;
}

int CCAP_Interface::GetTimeTable(CTimeTable*)
{
    return 0;
}

CCAP_ColorInterpolation::CCAP_ColorInterpolation(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      SiebMoireSwitch(1),
      SiebMoireVariantSwitch(1),
      Range1Centre(10),
      Range1Width(20),
      Range2Centre(4500),
      Range2Width(1000),
      Range3Centre(1),
      Range3Width(2),
      Range4Centre(450),
      Range4Width(1000),
      DemosaicValue7(1),
      DemosaicValue4(2),
      DemosaicValue5(8),
      DemosaicValue6(100),
      BorderMode(1)
{
}

CCAP_ColorInterpolation::~CCAP_ColorInterpolation() = default;

int CCAP_ColorInterpolation::UpdateParameterFromInterface()
{
    if (!Interface)
        return -1;
    CCAP_Interface::UpdateParameterFromInterface();
    Vectors demosaic;
    Interface->GetParameter(kDemosaicBlock, demosaic.ints, demosaic.doubles);
    SiebMoireSwitch = demosaic.ints[0];
    SiebMoireVariantSwitch = demosaic.ints[1];
    DemosaicValue4 = demosaic.ints[4];
    DemosaicValue5 = demosaic.ints[5];
    DemosaicValue6 = demosaic.ints[6];
    DemosaicValue7 = demosaic.ints[7];
    BorderMode = demosaic.ints[8];
    Vectors ranges;
    Interface->GetParameter(kSieveRangesBlock, ranges.ints, ranges.doubles);
    int* centres[4] = {&Range1Centre, &Range2Centre, &Range3Centre, &Range4Centre};
    int* widths[4] = {&Range1Width, &Range2Width, &Range3Width, &Range4Width};
    for (int k = 0; k < 4; ++k) {
        const long long low = ranges.ints[2 * k];
        const long long high = ranges.ints[2 * k + 1];
        *centres[k] = static_cast<int>((low + high) / 2);
        *widths[k] = static_cast<int>(high - low);
    }
    return 0;
}

int CCAP_ColorInterpolation::UpdateParameterToInterface()
{
    if (!Interface)
        return -1;
    Vectors demosaic;
    Interface->GetParameter(kDemosaicBlock, demosaic.ints, demosaic.doubles);
    demosaic.ints[0] = SiebMoireSwitch;
    demosaic.ints[1] = SiebMoireVariantSwitch;
    demosaic.ints[4] = DemosaicValue4;
    demosaic.ints[5] = DemosaicValue5;
    demosaic.ints[6] = DemosaicValue6;
    demosaic.ints[7] = DemosaicValue7;
    demosaic.ints[8] = BorderMode;
    Interface->SetParameter(kDemosaicBlock, demosaic.ints, demosaic.doubles);
    Vectors ranges;
    Interface->GetParameter(kSieveRangesBlock, ranges.ints, ranges.doubles);
    const int centres[4] = {Range1Centre, Range2Centre, Range3Centre, Range4Centre};
    const int widths[4] = {Range1Width, Range2Width, Range3Width, Range4Width};
    for (int k = 0; k < 4; ++k) {
        ranges.ints[2 * k] = centres[k] - widths[k] / 2;
        ranges.ints[2 * k + 1] = centres[k] + widths[k] / 2;
    }
    Interface->SetParameter(kSieveRangesBlock, ranges.ints, ranges.doubles);
    CCAP_Interface::UpdateParameterToInterface();
    return 0;
}

int CCAP_ColorInterpolation::ParameterConversion(int width, int height, unsigned short* raw,
                                                 CBereich_Offset* region, unsigned short* red,
                                                 unsigned short* green, unsigned short* blue)
{
    if (!ArgumentsUsable(width, height, raw, region, red, green, blue))
        return kInvalidArguments;
    RawView.Init(height, width, raw);
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    RedView.Init(rows, columns, red);
    GreenView.Init(rows, columns, green);
    BlueView.Init(rows, columns, blue);
    Region.Set(region);
    Region.RotOffset = region->RotOffset;
    // The output planes hold the region only.
    Region.KeepPosition = false;
    return 0;
}

int CCAP_ColorInterpolation::Interpolate(int id, int width, int height, unsigned short* raw,
                                         CBereich_Offset* region, unsigned short* red, unsigned short* green,
                                         unsigned short* blue)
{
    if (!Interface)
        return -1;
    if (!ArgumentsUsable(width, height, raw, region, red, green, blue))
        return kInvalidArguments;
    UpdateParameterToInterface();
    ParameterConversion(width, height, raw, region, red, green, blue);
    return Interface->BayermaskenInterpolation(id, &Region, &RawView, &RedView, &GreenView, &BlueView);
}

int CCAP_ColorInterpolation::InterpolateWithSwitch(int sieve, int id, int width, int height, unsigned short* raw,
                                                   CBereich_Offset* region, unsigned short* red,
                                                   unsigned short* green, unsigned short* blue)
{
    SiebMoireSwitch = sieve;
    return Interpolate(id, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolatePur(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                            unsigned short* red, unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(0, kPureId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolatePurMac(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                               unsigned short* red, unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(0, kPureId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolatePurTest(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                                unsigned short* red, unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(0, kPureTestId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolatePurMacTest(int width, int height, unsigned short* raw,
                                                   CBereich_Offset* region, unsigned short* red,
                                                   unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(0, kPureTestId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolatePurLast(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                                unsigned short* red, unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(0, kPureLastId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolatePurMacLast(int width, int height, unsigned short* raw,
                                                   CBereich_Offset* region, unsigned short* red,
                                                   unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(0, kPureMacLastId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolateWithAntiSieveMoire(int width, int height, unsigned short* raw,
                                                           CBereich_Offset* region, unsigned short* red,
                                                           unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(1, kPureId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolateWithAntiSieveMoireLast(int width, int height, unsigned short* raw,
                                                               CBereich_Offset* region, unsigned short* red,
                                                               unsigned short* green, unsigned short* blue)
{
    return InterpolateWithSwitch(1, kPureLastId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::InterpolateFast(int width, int height, unsigned short* raw, CBereich_Offset* region,
                                             unsigned short* red, unsigned short* green, unsigned short* blue)
{
    return Interpolate(kFastId, width, height, raw, region, red, green, blue);
}

int CCAP_ColorInterpolation::GetMaxRandInterpolateFast()
{
    if (!Interface)
        return -1;
    UpdateParameterToInterface();
    return Interface->GetMaxBMIRand(kFastId);
}

int CCAP_ColorInterpolation::GetMaxRandInterpolatePur()
{
    if (!Interface)
        return -1;
    UpdateParameterToInterface();
    return Interface->GetMaxBMIRand(kPureId);
}
