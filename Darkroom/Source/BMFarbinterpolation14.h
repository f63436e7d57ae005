// The two older demosaic objects that the interpolation interface holds by
// value; the interface writes their max grey value directly.
#pragma once

#include "MemberAlgorithm.h"

class CBereichsAbbildung;
class CBereich_Offset;
class CI2Matrix;

class DARKROOM_EXPORT BMFarbinterpolation14 : public MemberAlgorithm
{
public:
    BMFarbinterpolation14();

    // Demosaics the region into red, green and blue planes with the region
    // mapping, using the two further planes as work images; 0 or an error
    // code.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue, CI2Matrix* work1, CI2Matrix* work2, CBereichsAbbildung* mapping);
};

class DARKROOM_EXPORT BMFarbinterpolation17 : public MemberAlgorithm
{
public:
    BMFarbinterpolation17();
};
