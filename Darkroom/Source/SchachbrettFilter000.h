// Checkerboard filter with two 13-tap linear kernels (a centre and 12 taps)
// and numbered coefficient sets. The white kernel works on the squares of
// the mosaic's greens, the black kernel on the others; phase 0 puts a white
// square at the top-left pixel, any other value a black one.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT SchachbrettFilter000
{
public:
    static constexpr int kTaps = 12;

    // The default coefficient set.
    SchachbrettFilter000();
    virtual ~SchachbrettFilter000();

    // Filters the whole input into the output. 0, or 1 with nothing written
    // when the sizes differ, the images share pixels or the image has fewer
    // than 4 rows or 6 columns.
    virtual int Filterung(int phase, CI2Matrix* input, CI2Matrix* output);
    // Sizes from the stored planes; 0, 1 columns differ (or too few), 2 rows
    // differ (or too few).
    virtual int ParameterInitUndCheck(int phase);
    // Nothing to free. Returns 0.
    virtual int ParameterExit();
    // Offsets reflected at the top or left (position) and at the bottom or
    // right (position, limit) edge. Return 0.
    virtual int UpdateOffset(int position, int* base, int* working);
    virtual int UpdateOffset(int position, int limit, int* base, int* working);
    // Linear offsets of the white and of the black kernel.
    virtual int UpdatePOffset();
    virtual int UpdateP2Offset();
    // Kernel values at the pixel p points to; below 1 gives 0.
    virtual unsigned short FilterWeiss(unsigned short* p);
    virtual unsigned short FilterSchwarz(unsigned short* p);
    // Filters one row.
    virtual int ZeilenFilterung(unsigned short* source, unsigned short* target);
    // Coefficient set 0 ... 3; any other number keeps the current set.
    // Returns 0.
    virtual int SetFilterKoeffizienten(int set);

protected:
    struct Walker;

    // Set 0 ... 3, or the constructor's default for -1.
    void LoadCoefficients(int set);

    CI2Matrix* input_;
    CI2Matrix* output_;
    int rows_;
    int columns_;
    bool startWhite_;
    bool endBlack_;
    int tapCount_;
    int whiteColumns_[20];
    int whiteRows_[20];
    int blackColumns_[20];
    int blackRows_[20];
    int baseWhiteColumns_[20];
    int baseWhiteRows_[20];
    int baseBlackColumns_[20];
    int baseBlackRows_[20];
    int whiteLinear_[kTaps];
    int blackLinear_[kTaps];
    int whiteWeights_[kTaps + 1];  // centre, then one per tap
    int whiteShift_;
    int whiteOffset_;
    int blackWeights_[kTaps + 1];
    int blackShift_;
    int blackOffset_;
};
