// The sieve moire filters that the interpolation interface holds. Each takes
// two low/high pairs of the sieve-moire block, owns a timing table and counts
// its progress on a monitor of its own, which throws 3 when its callback asks
// to stop; the interface presets and reads that counter directly.
#pragma once

#include "AblaufUeberwachung.h"
#include "MemberAlgorithm.h"

class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT RGBMoireFilter002 : public MemberAlgorithm
{
public:
    static constexpr int kAbortCode = 3;

    explicit RGBMoireFilter002(int maxGrey);

    // Callbacks of the filter's own counter (modes 1 and 2).
    int SetCountMsg(void* callback);
    int SetCountMsgmC(void* callback);
    // Progress units of a run over the region of the image.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
    // Copies the three input planes into the outputs and corrects the sieve
    // moire there; 0, or the code of the parameter check with nothing
    // written.
    virtual int Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                          CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);

    AblaufUeberwachung Zaehler;

protected:
    RGBMoireFilter002(int maxGrey, int firstInt);
};

class DARKROOM_EXPORT RGBMoireFilter003 : public RGBMoireFilter002
{
public:
    using RGBMoireFilter002::RGBMoireFilter002;
};

class DARKROOM_EXPORT RGBMoireFilter005 : public RGBMoireFilter003
{
public:
    using RGBMoireFilter003::RGBMoireFilter003;
};

class DARKROOM_EXPORT RGBMoireFilter006 : public RGBMoireFilter002
{
public:
    using RGBMoireFilter002::RGBMoireFilter002;
};

// Takes ints 4 to 7 of the block.
class DARKROOM_EXPORT RGBMoireFilter007 : public RGBMoireFilter006
{
public:
    explicit RGBMoireFilter007(int maxGrey);
};
