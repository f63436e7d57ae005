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

class DARKROOM_EXPORT BMBildEntwicklungB000 : public LutDevelopmentChain
{
public:
    virtual int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) = 0;
};

// B001 develops each 2x2 cell into one colour with the folded matrix, no
// caps, and leaves the last row (or two) and column unwritten.
class DARKROOM_EXPORT BMBildEntwicklungB001 : public BMBildEntwicklungB000
{
public:
    // An output of another size than the mosaic, a missing buffer or LUT,
    // a max grey outside 0 ... 65535 or a black level beyond +-65535;
    // nothing is written.
    static constexpr int kRefused = 1;

    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;

protected:
    // The mosaic and the output fit each other and the settings and LUT are
    // usable (the red offset is not looked at).
    bool CanDevelop(const CI2Matrix* mosaic, const C3I1Matrix* output) const;
    // The red offset, 0 for a value outside 0 ... 3.
    int Phase() const;
    // The cell walk: cells at even rows and columns from 2 to 3 before the
    // end, each cell's channels capped at caps (none for null), the pixels
    // between by means. Row 0 and the first column are 0; with clearRest
    // every row and column after the last cell is 0, else only the first row
    // and the first two columns after it. Ends the table with step 1, label.
    int DevelopCells(CI2Matrix* mosaic, C3I1Matrix* output, int phase, const int* caps, bool clearRest,
                     const char* label);
};

class DARKROOM_EXPORT BMBildEntwicklungB002 : public BMBildEntwicklungB001
{
public:
    // Also refuses a red offset outside 0 ... 3.
    int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output) override;
    // Also sets the white-point caps: gain j x max grey / largest gain.
    int SetParameter(int* ints, double* doubles) override;
    using BMBildEntwicklungB001::SetParameter;

    int WeissPunkt[3] = {0x3fff, 0x3fff, 0x3fff};
};
