// Edge-sharpened doubling of a 16-bit plane: each in-between pixel is the
// bilinear value plus gain / 2^shift times the amount by which the input
// exceeds its row- or column-smoothed version along that direction, clamped
// to 0 ... maxGrey.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BildVerdopplung000
{
public:
    BildVerdopplung000();
    virtual ~BildVerdopplung000();
    BildVerdopplung000(const BildVerdopplung000&) = delete;
    BildVerdopplung000& operator=(const BildVerdopplung000&) = delete;

    // Doubles in into out (exactly twice its rows and columns; in at least
    // 3 x 3). Returns 0; when the check refuses, out is untouched. Throws the
    // int 2 when the work images cannot be allocated.
    virtual int Verdopplung(int maxGrey, CI2Matrix* in, CI2Matrix* out);
    // 0, or -1 (sizes): also frees the work images then. Allocates them.
    virtual int ParameterInitUndCheck();
    // Frees the work images. Returns 0.
    virtual int ParameterExit();
    // Writes the output from the input and the two smoothed images; 0, or -1
    // with nothing written when the sizes do not fit.
    virtual int PixelInterpolation(int maxGrey);
    // gain = ints[0], shift = ints[1] (0 ... 31); the doubles are not read.
    // Returns 1, or -1 and keeps the old values for a shift out of range.
    virtual int SetParameter(int* ints, double* doubles);
    // ints[0] = gain, ints[1] = shift. Returns 1.
    virtual int GetParameter(int* ints, double* doubles);

protected:
    // Steps of Verdopplung up to the freeing of the work images; false when
    // the check stopped it (out untouched).
    bool SharpenedDoubling(int maxGrey, CI2Matrix* in, CI2Matrix* out);

    CI2Matrix* input_;
    CI2Matrix* output_;
    CI2Matrix rowSmoothed_;
    CI2Matrix columnSmoothed_;
    int gain_;
    int shift_;
};
