// Checkerboard detail measure: averaged magnitudes of the diagonal Laplacian
// of the white-square samples around every pixel. The white kernel (five
// groups) works on white squares, the black kernel (four groups) on black
// ones; each group is five taps weighted (1, 1, -4, 1, 1), the diagonal
// Laplacian of its centre. Phase 0 puts a white square at the top-left pixel.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT SchachbrettFilter001
{
public:
    static constexpr int kMaxTaps = 40;

    // Selects coefficient set 0.
    SchachbrettFilter001();
    virtual ~SchachbrettFilter001();

    // 0, or 1 with nothing written when the sizes differ, the images share
    // pixels or the image has fewer than 4 rows or 6 columns.
    virtual int Filterung(int phase, CI2Matrix* input, CI2Matrix* output);
    // 0, 1 columns differ (or too few), 2 rows differ (or too few).
    virtual int ParameterInitUndCheck(int phase, CI2Matrix* input, CI2Matrix* output);
    virtual int ParameterExit();
    // Offsets reflected at the top or left edge (position, count) and at the
    // bottom or right edge (position, limit, count). Return 0.
    virtual int UpdateOffset(int position, int count, int* base, int* working);
    virtual int UpdateOffset(int position, int limit, int count, int* base, int* working);
    // Linear offsets of count taps. Returns 0.
    virtual int UpdateOffsetP(int count, int* columnOffsets, int* rowOffsets, int* linear);
    virtual unsigned short FilterWeiss(unsigned short* p);
    virtual unsigned short FilterSchwarz(unsigned short* p);
    virtual int ZeilenFilterung(unsigned short* source, unsigned short* target);
    // Only set 0 exists; any other number changes nothing. Returns 0.
    virtual int SetFilterKoeffizienten(int set);

protected:
    struct Walker;

    CI2Matrix* input_;
    CI2Matrix* output_;
    int rows_;
    int columns_;
    bool startWhite_;
    bool endBlack_;
    int whiteColumns_[kMaxTaps];
    int whiteRows_[kMaxTaps];
    int baseWhiteColumns_[kMaxTaps];
    int baseWhiteRows_[kMaxTaps];
    int whiteLinear_[kMaxTaps];
    int whiteTapCount_;
    int blackColumns_[kMaxTaps];
    int blackRows_[kMaxTaps];
    int baseBlackColumns_[kMaxTaps];
    int baseBlackRows_[kMaxTaps];
    int blackLinear_[kMaxTaps];
    int blackTapCount_;
    int smallKernelLength_;
    int smallKernel_[20];
    int smallKernelShift_;
    int whiteGroupCount_;
    int whiteGroupWeights_[20];
    int whiteShift_;
    int blackGroupCount_;
    int blackGroupWeights_[20];
    int blackShift_;
};
