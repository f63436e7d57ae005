// Development chains of the B family: a Bayer mosaic developed in one pass
// into interleaved 8-bit RGB of its size. They take the same 3 ints and 12
// doubles as the A family (DevelopmentSettings) and, of the four pointers,
// only the LUT (entry 2, max grey + 1 entries), which they do not own.
//
// B002 gives every 2x2 cell one colour: black level off, each channel capped
// at its white point, the folded matrix in fixed point (x1024), the LUT and a
// shift to 8 bits; the pixels between cell colours are their means.
#pragma once

#include "DarkroomExport.h"
#include "DevelopmentSettings.h"

class C3I1Matrix;
class CI2Matrix;

class DARKROOM_EXPORT BMBildEntwicklungB000 : public DevelopmentChain
{
public:
    virtual int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) = 0;
};

class DARKROOM_EXPORT BMBildEntwicklungB001 : public BMBildEntwicklungB000
{
public:
    static constexpr int kLutPointer = 2;

    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    int GetParameterLen(int& ints, int& doubles) override;
    // Keeps entry 2, the LUT; gives it back in entry 2.
    int SetParameter(void** pointers) override;
    int GetParameter(void** pointers) override;

    DevelopmentSettings Einstellungen;
    unsigned short* Lut = nullptr;
};

class DARKROOM_EXPORT BMBildEntwicklungB002 : public BMBildEntwicklungB001
{
public:
    // An output of another size than the mosaic, a missing buffer or LUT,
    // settings out of range or a black level beyond +-65535; nothing is
    // written.
    static constexpr int kRefused = 1;

    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
    // Also sets the white-point caps: gain j x max grey / largest gain.
    int SetParameter(int* ints, double* doubles) override;
    int SetParameter(void** pointers) override;

    int WeissPunkt[3] = {0x3fff, 0x3fff, 0x3fff};
};
