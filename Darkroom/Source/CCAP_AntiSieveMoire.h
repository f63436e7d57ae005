// The sieve-moire facade: the interface's sieve moire filter over a region
// of three planes into three planes of the region's size. Each filter
// writes block 1999 int 0 (max grey) and its two ranges of block 4001 (as
// low = centre - width / 2, high = centre + width / 2) and calls the
// interface with a fixed id: FilterAbsolut ranges 1 and 2 (ints 0 to 3) and
// 4007, FilterRelativ ranges 3 and 4 (ints 4 to 7) and 4008. Buffers it
// cannot wrap are refused with kFacadeInvalidArguments (-3) before anything
// is written; otherwise the interface's result.
#pragma once

#include "ColorCameraAlgorithm.h"

class DARKROOM_EXPORT CCAP_AntiSieveMoire : public CCAP_Interface
{
public:
    explicit CCAP_AntiSieveMoire(HalmoInterpolationsInterface* interface);
    ~CCAP_AntiSieveMoire() override;

    int FilterAbsolut(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                      CBereich_Offset* region, unsigned short* redOut, unsigned short* greenOut,
                      unsigned short* blueOut);
    int FilterRelativ(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue,
                      CBereich_Offset* region, unsigned short* redOut, unsigned short* greenOut,
                      unsigned short* blueOut);

    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    CBereich_Offset Region;
    int Range1Centre;
    int Range1Width;
    int Range2Centre;
    int Range2Width;
    int Range3Centre;
    int Range3Width;
    int Range4Centre;
    int Range4Width;

private:
    int Run(int id, int firstInt, int centreA, int widthA, int centreB, int widthB, int width, int height,
            unsigned short* const* in, CBereich_Offset* region, unsigned short* const* out);
};
