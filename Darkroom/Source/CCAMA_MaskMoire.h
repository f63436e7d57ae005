// The anti-moire mask facade: the mask-guided moire correction (id 10002)
// on 16-bit planes, on 8-bit planes, or in the mode form on one 8-bit input
// and output whose widths differ from the mask's, after writing block 1999
// int 0 (max grey) and block 10001 ints 0 and 1. Codes as CCAMA_Interface.
#pragma once

#include "CCAMA_Interface.h"

class DARKROOM_EXPORT CCAMA_MaskMoire : public CCAMA_Interface
{
public:
    explicit CCAMA_MaskMoire(HalmoAntiMoireInterface* interface);
    ~CCAMA_MaskMoire() override;

    // Each sets its views (all height x width but in the mode form, where
    // each plane has its own width); 1, or kFacadeInvalidArguments.
    int ParameterConversion(int width, int height, unsigned char* mask, unsigned short* red,
                            unsigned short* green, unsigned short* blue, unsigned short* redOut,
                            unsigned short* greenOut, unsigned short* blueOut);
    int ParameterConversion(int width, int height, unsigned char* mask, unsigned char* red, unsigned char* green,
                            unsigned char* blue, unsigned char* redOut, unsigned char* greenOut,
                            unsigned char* blueOut);
    int ParameterConversion(int maskMode, int height, int maskWidth, unsigned char* mask, int inWidth,
                            unsigned char* in, int outWidth, unsigned char* out);
    int Filter(int width, int height, unsigned char* mask, unsigned short* red, unsigned short* green,
               unsigned short* blue, unsigned short* redOut, unsigned short* greenOut, unsigned short* blueOut);
    int Filter(int width, int height, unsigned char* mask, unsigned char* red, unsigned char* green,
               unsigned char* blue, unsigned char* redOut, unsigned char* greenOut, unsigned char* blueOut);
    int Filter(int maskMode, int height, int maskWidth, unsigned char* mask, int inWidth, unsigned char* in,
               int outWidth, unsigned char* out);

    CI1Matrix Mask;
    CI2Matrix InRed;
    CI2Matrix InGreen;
    CI2Matrix InBlue;
    CI2Matrix OutRed;
    CI2Matrix OutGreen;
    CI2Matrix OutBlue;
    CI1Matrix InRed8;
    CI1Matrix InGreen8;
    CI1Matrix InBlue8;
    CI1Matrix OutRed8;
    CI1Matrix OutGreen8;
    CI1Matrix OutBlue8;
    int MaskMode;
    int MaskValue0;  // block 10001 int 0
    int MaskValue1;  // block 10001 int 1

private:
    void Push();
};
