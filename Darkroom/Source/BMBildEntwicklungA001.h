// Development chains of the A family: a Bayer mosaic developed at half
// resolution (green checkerboard filter, split into half-size planes,
// fixed-point colour matrix with the white balance folded in, optional tone
// LUT) and doubled back to full size, into three 16-bit planes or into
// interleaved 8-bit RGB.
//
// The chain takes its settings as 3 ints and 12 doubles (DevelopmentSettings)
// and four pointers: the green work plane of the mosaic's size, the half-size
// work planes (at least half the mosaic's rows and columns), the LUT of
// max grey + 1 entries (or null for none) and a further pointer it only
// keeps. It owns none of them.
#pragma once

#include "DarkroomExport.h"
#include "DevelopmentSettings.h"

class C3I1Matrix;
class C3I2Matrizen;
class CI2Matrix;

class DARKROOM_EXPORT BMBildEntwicklungA000 : public DevelopmentChain
{
public:
    virtual int Entwicklung(CI2Matrix* mosaic, C3I2Matrizen* output) = 0;
};

class DARKROOM_EXPORT BMBildEntwicklungA001 : public BMBildEntwicklungA000
{
public:
    static constexpr int kPointers = 4;
    // A missing or wrongly sized buffer, or settings out of range.
    static constexpr int kRefused = 1;

    // Develops the mosaic into three planes of its size. 0, or kRefused with
    // nothing written; the mosaic's rows and columns must be even.
    int Entwicklung(CI2Matrix* mosaic, C3I2Matrizen* output) override;
    using DevelopmentChain::GetParameter;
    using DevelopmentChain::SetParameter;
    int SetParameter(void** pointers) override;
    int GetParameter(void** pointers) override;
    // Develops the mosaic into interleaved 8-bit RGB of its size, each value
    // shifted right so that max grey fits 8 bits. 0 or kRefused.
    virtual int Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output);

    CI2Matrix* GruenArbeitsbild = nullptr;
    C3I2Matrizen* HalbeArbeitsbilder = nullptr;
    unsigned short* Lut = nullptr;
    void* WeitererZeiger = nullptr;

protected:
    // The steps that set the members of the family apart.
    enum class Split { Plain, GreenGuided, FilteredGreen };
    enum class ColourStep { Plain, LutWhenSet, ClippedLutWhenSet };
    struct Recipe
    {
        // White-balance a copy of the mosaic and develop the copy with the
        // colour matrix as set (the balance is then in the data).
        bool balancedCopy;
        // Run the green checkerboard filter into the green plane first.
        bool filterGreen;
        Split split;
        // Plain applies the LUT, when set, as a step of its own; the other
        // forms look it up within the matrix step and never separately.
        ColourStep colour;
        // Double the three planes with the diagonal in-between pixel of
        // BildVerdopplung2 (the 8-bit form always uses BildVerdopplung).
        bool secondDoubling;
    };
    // The member's steps; both forms of Entwicklung run them.
    virtual const Recipe& Steps() const;
    // The per-channel input limits of the clipped colour step.
    virtual const int* Limits() const;

private:
    // Filters, splits, transforms and looks up into the half-size view of
    // the work planes; false when a buffer or a size does not fit. Returns
    // the next step number in step.
    bool DevelopHalf(CI2Matrix* mosaic, int outRows, int outColumns, C3I2Matrizen& half, const Recipe& recipe,
                     const int* limits, int& step);
};
