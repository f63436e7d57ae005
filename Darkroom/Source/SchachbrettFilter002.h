// Interpolates one colour phase of a Bayer mosaic to every pixel: each output
// pixel is a weighted sum of input pixels at fixed offsets, shifted right and
// offset by a constant, with the kernel chosen by where the pixel lies
// relative to the colour's pixels. Near the borders the offsets are mirrored
// so every tap stays inside the image and on the same colour.
//
// Coefficient sets: 0 colour minus interpolated green (+ 8192), 1 colour
// averaging, 2 wider colour averaging.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT SchachbrettFilter002
{
public:
    static constexpr int kMaxTaps = 40;

    // One kernel: current and stored offsets, combined pixel offsets,
    // coefficients, shift and addend.
    struct Kernel
    {
        int columnOffsets[kMaxTaps];
        int rowOffsets[kMaxTaps];
        int storedColumnOffsets[kMaxTaps];
        int storedRowOffsets[kMaxTaps];
        int combinedOffsets[kMaxTaps];
        int taps;
        int coefficients[kMaxTaps];
        int shift;
        int addend;
    };

    // Selects set 0.
    SchachbrettFilter002();
    virtual ~SchachbrettFilter002();

    // phase: the Bayer position 0 ... 3 of the colour (bit 0 its column
    // parity, bit 1 its row parity). 0, or 1 with nothing written when the
    // check refuses.
    virtual int Filterung(int phase, CI2Matrix* input, CI2Matrix* output);
    // 0; 1 columns differ (or fewer than 8, or a phase outside 0 ... 3, or
    // the images share pixels); 2 rows differ (or fewer than 8).
    virtual int ParameterInitUndCheck(int phase, CI2Matrix* input, CI2Matrix* output);
    virtual int ParameterExit();
    // Offsets mirrored at the near border (index, count) and the far border
    // (index, limit, count). Return 0.
    virtual int UpdateOffset(int index, int count, int* stored, int* current);
    virtual int UpdateOffset(int index, int limit, int count, int* stored, int* current);
    // Combined offsets: row offset x columns + column offset. Returns 0.
    virtual int UpdateOffsetP(int count, int* columnOffsets, int* rowOffsets, int* combined);
    // Kernel values at the pixel p points to (16 bits, not clamped).
    virtual unsigned short FilterZentrum(unsigned short* p);
    virtual unsigned short FilterZentriert(unsigned short* p);
    virtual unsigned short FilterWaagerecht(unsigned short* p);
    virtual unsigned short FilterSenkrecht(unsigned short* p);
    // A colour row (Zentrum and Waagerecht) and another row (Zentriert and
    // Senkrecht). Return 0.
    virtual int ZeilenFilterungZentrum(unsigned short* source, unsigned short* target);
    virtual int ZeilenFilterungZentriert(unsigned short* source, unsigned short* target);
    // 1 colour averaging, 2 wider colour averaging, any other number colour
    // minus green. Returns 0.
    virtual int SetFilterKoeffizienten(int set);
    virtual int SetFilterKoeffizienten_FarbeMinusGruen();
    virtual int SetFilterKoeffizienten_FarbeMittelung();
    virtual int SetFilterKoeffizienten_FarbeMittelung2();

protected:
    // Pixels of one kind alternate with the other kind along a row: first is
    // applied at the row's pixels of the first kind.
    int FilterRow(unsigned short* source, unsigned short* target, Kernel& first, Kernel& other,
                  unsigned short (SchachbrettFilter002::*firstFilter)(unsigned short*),
                  unsigned short (SchachbrettFilter002::*otherFilter)(unsigned short*));
    // Row offsets of a kernel for row y.
    void SetRowOffsets(Kernel& kernel, int y);
    unsigned short Apply(const Kernel& kernel, const unsigned short* p) const;

    int rows_;
    int columns_;
    bool firstOfFirstKind_;  // first pixel of the current row
    bool lastOfFirstKind_;   // last pixel of the current row
    bool rowZeroIsColour_;
    bool lastRowIsColour_;
    Kernel zentrum_;
    Kernel zentriert_;
    Kernel senkrecht_;
    Kernel waagerecht_;
};
