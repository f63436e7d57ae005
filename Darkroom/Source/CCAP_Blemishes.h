// The defect facade: sensor-defect correction through the interpolation
// interface with a defect list of its own, loaded from a camera's defect
// buffer. It corrects every listed defect in a raw image or three planes,
// the column defects of a binned readout, searches and corrects blinkers
// (flickering pixels) until few remain, scans blinkers into a caller's
// blinker buffer for a later correction, and marks hot spots into a
// caller's mark buffer (1 bit a pixel, whole 32-bit words a row) for a
// later correction. Parameters: block 251 ints 9 to 14 and 18 to 20, block
// 501 ints 0 and 1, pushed with block 1999 before each call.
//
// Codes: the interface's result (of the last correction for the blinker
// loop); -1 with no interface; kFacadeInvalidArguments (-3), before
// anything is pushed or called, for buffers that are missing, sizes below 1,
// planes that share pixels, a blinker or mark buffer not registered, or a
// mark buffer whose rows differ from the image's; a code the interface
// throws (7 for a mark buffer of the wrong width) is returned, never thrown
// on.
#pragma once

#include "CBlemishPixel.h"
#include "ColorCameraAlgorithm.h"

#include <functional>

// The repeated blinker search and correction: one pass empties the list,
// searches into it and corrects with it. Passes repeat while the last one
// found more point defects than `limit` and fewer than `maxPasses` ran;
// when the last pass still found more, `escalate` runs and one more pass
// follows. `found` receives the points of the ordinary passes. Returns the
// last correction's result.
struct BlinkerLoopSteps
{
    std::function<void(CBlemishPixel2&)> search;
    std::function<int(CBlemishPixel2&)> correct;
    std::function<void()> escalate;
};
DARKROOM_EXPORT int RunBlinkerLoop(const BlinkerLoopSteps& steps, int limit, int maxPasses, int& found);

class DARKROOM_EXPORT CCAP_Blemishes : public CCAP_Interface
{
public:
    static constexpr int kSearchBlock = 251;
    static constexpr int kCorrectionBlock = 501;

    explicit CCAP_Blemishes(HalmoInterpolationsInterface* interface);
    ~CCAP_Blemishes() override;

    int UpdateParameterFromInterface() override;
    int UpdateParameterToInterface() override;

    // The camera's defect buffer of `length` 16-bit words: the list's
    // reader's result (0, -1 for an unsupported format or version, -2 for a
    // truncated buffer); -3 for a missing buffer or a length below 1.
    int ReadFromBuffer(int length, unsigned short* words);
    int WriteToBuffer(int length, unsigned short* words);

    int ParameterConversion(int width, int height, unsigned short* pixels);
    int ParameterConversion(int width, int height, unsigned short* pixels, unsigned short* second);
    int ParameterConversion(int width, int height, unsigned short* red, unsigned short* green,
                            unsigned short* blue);

    int BlemishCorrect(int width, int height, unsigned short* pixels);
    int BlemishCorrectColumn(int width, int height, int first, int second, unsigned short* pixels);
    // Corrects with a list of the facade list's column defects, each double
    // column as its two columns; the facade's list stays.
    int BlemishCorrectColumn2(int width, int height, int first, int second, unsigned short* pixels);
    int BlemishCorrect(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue);
    int BlemishCorrect4Shot(int width, int height, int shot, unsigned short* red, unsigned short* green,
                            unsigned short* blue);
    int BlinkerSearchAndCorrect(int width, int height, unsigned short* pixels);
    int BlinkerSearchAndCorrect(int width, int height, unsigned short* pixels, CBereich_Offset* region);
    int ScanBlinkerSearch(int width, int height, unsigned short* pixels);
    int ScanBlinkerSearch(int width, int height, unsigned short* pixels, CBereich_Offset* region);
    int BlinkerSearch4Shot(int width, int height, unsigned short* red, unsigned short* green, unsigned short* blue);
    int BlinkerBufferCorrect4Shot(int width, int height, int shot, unsigned short* red, unsigned short* green,
                                  unsigned short* blue);
    int HotSpotMark(int width, int height, unsigned short* pixels);
    int HotSpotMark(int width, int height, unsigned short* pixels, unsigned short* second);
    int HotSpotCorrect(int width, int height, unsigned short* pixels);

    int SetBlinkerBuffer(int width, int height, unsigned short* pixels);
    int InitBlinkerBuffer();
    int SetHotSpotMBuffer(int wordsPerRow, int height, unsigned int* words);

    CBlemishPixel2 DefectList;
    CI2Matrix Image;
    CI2Matrix Red;  // also the second image of the two-image marking
    CI2Matrix Green;
    CI2Matrix Blue;
    CI4Matrix MarkMask;
    CI2Matrix BlinkerBuffer;
    int BlinkerSearchValue9;   // block 251 int 9
    int BlinkerSearchValue10;  // int 10
    int BlinkerSearchValue11;  // int 11
    int BlinkerSearchValue12;  // int 12
    int BlinkerSearchValue13;  // int 13
    int BlinkerSearchValue14;  // int 14
    int BlinkerCountLimit;
    int MaxBlinkerPasses;
    int BlinkersFound;
    int EscalationFactor;
    int HotSpotMarkId;
    int ExtractionThreshold;
    int ExtractionColumnOffset;
    int ExtractionRowOffset;
    int FourShotValue18;  // block 251 int 18
    int FourShotValue19;  // int 19
    int FourShotValue20;  // int 20
    int CorrectionValue0;  // block 501 int 0
    int CorrectionValue1;  // block 501 int 1

private:
    int BlinkerLoop(unsigned short* pixels, int width, int height, CBereich_Offset* region);
    bool MarkMaskFits(int height) const;
};
