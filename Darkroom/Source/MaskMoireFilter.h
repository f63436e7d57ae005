// Mask moire filter: removes colour moire from an RGB image inside the
// pixels that a caller's mask marks (mask value above MarkierSwl). In the
// marked pixels the chromaticities r = R/(R+G+B) and b = B/(R+G+B), scaled
// to ColMax, are replaced by their mean over the marked pixels of a
// (2L + 1) x (2L + 1) window, and R and B rebuilt from them and the pixel's
// unchanged G; unmarked pixels keep their colour. Without a mask (or with a
// mask matrix that has no pixels) every pixel takes the plain window mean.
//
// Three image forms: three 16-bit planes, three 8-bit planes, and one 8-bit
// plane of interleaved R, G, B bytes (width pixels per row, the row stride
// being the matrix's column count). Results are limited to [0, max grey],
// and further to the top of the output pixels (65535, or 255 in the 8-bit
// forms).
//
// Parameters: int 0 L, int 1 MarkierSwl, each kept at least 1 (10 and 20
// after construction). A run narrows L to fit the image (a window at most
// columns - 2 and rows - 2 wide, and at most 253) without changing the
// stored L. With a monitor attached one progress unit is one image row;
// every step reports the image's pixels. Runs return 0 or the int that
// stopped them: 2 when the work planes cannot be had, 7 when even a 3 x 3
// window does not fit, 8 for missing or mismatched planes and for outputs
// that share pixels with what the run still reads, or the monitor's abort
// code.
#pragma once

#include "BayerMatrix.h"
#include "MemberAlgorithm.h"

#include <vector>

class DARKROOM_EXPORT MaskMoireFilter000 : public MemberAlgorithm
{
public:
    static constexpr int kColMax = 32767;
    // Progress units per image row of a run.
    static constexpr int kUnitsPerRow = 10;

    MaskMoireFilter000();
    ~MaskMoireFilter000() override;

    // 16-bit planes with a 16-bit mask, or without a mask.
    virtual int Korrektur(CI2Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                          CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    virtual int Korrektur(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                          CI2Matrix* outGreen, CI2Matrix* outBlue);
    // 16-bit planes with an 8-bit mask.
    virtual int Korrektur(CI1Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                          CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    // 8-bit planes with an 8-bit mask, or without a mask.
    virtual int Korrektur(CI1Matrix* mask, CI1Matrix* inRed, CI1Matrix* inGreen, CI1Matrix* inBlue,
                          CI1Matrix* outRed, CI1Matrix* outGreen, CI1Matrix* outBlue);
    virtual int Korrektur(CI1Matrix* inRed, CI1Matrix* inGreen, CI1Matrix* inBlue, CI1Matrix* outRed,
                          CI1Matrix* outGreen, CI1Matrix* outBlue);
    // Interleaved 8-bit RGB rows of width pixels, with a mask of at least
    // width columns, or without a mask. Input and output may be one buffer.
    virtual int Korrektur(int width, CI1Matrix* mask, CI1Matrix* rgbIn, CI1Matrix* rgbOut);
    virtual int Korrektur(int width, CI1Matrix* rgbIn, CI1Matrix* rgbOut);

    // Progress units of a run on the plane: its rows x 10.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* plane);
    virtual int GetMaxSendCount(CBereich_Offset* region, CI1Matrix* plane);
    // Appends "label : rows columns 0 0 " under the run's next entry. 1.
    int UpdateZeitTabelle(const char* label);

private:
    struct Work;
    // A run on one image form: checks, work planes, the reduced (masked) or
    // the complete steps; a thrown int becomes the result.
    template <typename Form>
    int Run(Form& form, bool masked);
    // The three-plane forms, with or without a mask.
    template <typename Mask, typename M>
    int RunPlanes(const Mask* mask, M* inRed, M* inGreen, M* inBlue, M* outRed, M* outGreen, M* outBlue);
    template <typename Form>
    void Reduced(Form& form, Work& work);
    template <typename Form>
    void Complete(Form& form, Work& work);
    void Step(const char* label);
    // The window limit of the current image.
    int FittedLength(int rows, int columns);

    int rows_;
    int columns_;
    int entry_;
    int length_;     // L of the current run
    int threshold_;  // MarkierSwl of the current run
};
