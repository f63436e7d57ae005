#include "CCAP_AntiSieveMoire.h"

#include "CCAP_FacadeSupport.h"
#include "HalmoInterpolationsInterface.h"

namespace {

constexpr int kGeneralBlock = 1999;
constexpr int kRangesBlock = 4001;

}  // namespace

CCAP_AntiSieveMoire::CCAP_AntiSieveMoire(HalmoInterpolationsInterface* interface)
    : CCAP_Interface(interface),
      Range1Centre(10),
      Range1Width(20),
      Range2Centre(4500),
      Range2Width(1000),
      Range3Centre(1),
      Range3Width(2),
      Range4Centre(450),
      Range4Width(1000)
{
}

CCAP_AntiSieveMoire::~CCAP_AntiSieveMoire() = default;

int CCAP_AntiSieveMoire::Run(int id, int firstInt, int centreA, int widthA, int centreB, int widthB, int width,
                             int height, unsigned short* const* in, CBereich_Offset* region,
                             unsigned short* const* out)
{
    if (!Interface)
        return -1;
    if (!darkroom::WrapRegionViews(*this, width, height, in[0], in[1], in[2], region, out[0], out[1], out[2]))
        return darkroom::kFacadeInvalidArguments;
    darkroom::EditBlock(Interface, kGeneralBlock, [this](darkroom::FacadeBlock& b) { b.ints[0] = MaxGrey; });
    darkroom::EditBlock(Interface, kRangesBlock, [&](darkroom::FacadeBlock& b) {
        b.ints[firstInt] = centreA - widthA / 2;
        b.ints[firstInt + 1] = centreA + widthA / 2;
        b.ints[firstInt + 2] = centreB - widthB / 2;
        b.ints[firstInt + 3] = centreB + widthB / 2;
    });
    return Interface->SiebMoireFilter(id, &Region, &InRed, &InGreen, &InBlue, &OutRed, &OutGreen, &OutBlue);
}

int CCAP_AntiSieveMoire::FilterAbsolut(int width, int height, unsigned short* red, unsigned short* green,
                                       unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                                       unsigned short* greenOut, unsigned short* blueOut)
{
    unsigned short* const in[3] = {red, green, blue};
    unsigned short* const out[3] = {redOut, greenOut, blueOut};
    return Run(4007, 0, Range1Centre, Range1Width, Range2Centre, Range2Width, width, height, in, region, out);
}

int CCAP_AntiSieveMoire::FilterRelativ(int width, int height, unsigned short* red, unsigned short* green,
                                       unsigned short* blue, CBereich_Offset* region, unsigned short* redOut,
                                       unsigned short* greenOut, unsigned short* blueOut)
{
    unsigned short* const in[3] = {red, green, blue};
    unsigned short* const out[3] = {redOut, greenOut, blueOut};
    return Run(4008, 4, Range3Centre, Range3Width, Range4Centre, Range4Width, width, height, in, region, out);
}
