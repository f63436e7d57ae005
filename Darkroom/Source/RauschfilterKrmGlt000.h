// Noise filters that repeat one curvature smoothing pass a set number of
// times per colour. On three planes red and blue are smoothed as colour
// differences to green (offset by max grey + 1) and rebuilt on the smoothed
// green, so colour noise and brightness noise are smoothed apart and colour
// edges stay where they are. On one plane the red pass count applies; on a
// mosaic each of the four phases is smoothed as a plane of its own.
//
// The three classes differ only in the curvature filter of one pass:
// 000 CKrmGltFilter002, 001 CKrmGltFilter006 and 002 CKrmGltFilter008, both
// with the constant c (block 6001 int 34, used as max(c, 1)).
//
// Results: 0; 2 when a phase plane cannot be allocated; 8 with nothing
// written when the planes are missing, differ in size or share pixels, or a
// mosaic is smaller than 2 x 2; otherwise the monitor's abort code. The
// inputs serve as work planes and come back changed (red and blue as colour
// differences).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class AblaufUeberwachung;
class CTimeTable;

class DARKROOM_EXPORT RauschfilterKrmGlt000
{
public:
    // Positions in the int vector of block 6001.
    static constexpr int kGreenPassesIndex = 31;
    static constexpr int kRedPassesIndex = 32;
    static constexpr int kBluePassesIndex = 33;
    static constexpr int kConstantIndex = 34;
    static constexpr int kSizeMismatch = 8;
    static constexpr int kNoMemory = 2;

    RauschfilterKrmGlt000();
    virtual ~RauschfilterKrmGlt000();

    virtual int Filterung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                          CI2Matrix* outB);
    virtual int Filterung(CI2Matrix* in, CI2Matrix* out);
    virtual int FilterungBayermask(CI2Matrix* in, CI2Matrix* out);
    // One pass over the area (or the whole plane) with this class's filter.
    virtual int Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out);
    virtual int Glaettung(CI2Matrix* in, CI2Matrix* out);
    // The area becomes the whole first input plane. Returns 0.
    virtual int ParameterInitUndCheck();
    // Frees the phase planes. Returns 0.
    virtual int ParameterExit();
    // Progress units of a three-plane run (2 + each colour's passes, at
    // least 1 each) and of a one-plane run; the arguments are not read.
    virtual int GetMaxSendCount(CBereich_Offset*, CI2Matrix*);
    virtual int GetMaxSendCount0(CBereich_Offset*, CI2Matrix*);
    // Records a step "label a b " and reports one unit to the monitor.
    virtual int UpdateUeberwachung(const char* label, int a, int b);
    // Adds "label : rows rows 0 0 " to the timing table under the entry
    // counter, which then advances.
    virtual int UpdateZeitTabelle(const char* label);
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* monitor);
    virtual int SetZeitTabelle(CTimeTable* table);
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);

protected:
    // Runs a form: the start steps, then work; an int thrown inside becomes
    // the result after the work planes are freed.
    template <typename Work>
    int Run(CI2Matrix* firstIn, Work&& work);
    // n passes of plane through out, alternating the two; out ends with the
    // result (a copy of plane for n < 1).
    void PassSeries(CI2Matrix* plane, CI2Matrix* out, int n, bool wholePlane, const char* label,
                    const char* copyLabel);

    CI2Matrix* in_[3];
    CI2Matrix* out_[3];
    CBereich area_;
    AblaufUeberwachung* monitor_;
    int entry_;
    CTimeTable* table_;
    int maxGrey_;
    int greenPasses_;
    int redPasses_;
    int bluePasses_;
    CI2Matrix phase_;
    CI2Matrix phaseResult_;
};

class DARKROOM_EXPORT RauschfilterKrmGlt001 : public RauschfilterKrmGlt000
{
public:
    RauschfilterKrmGlt001();

    int Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out) override;
    int Glaettung(CI2Matrix* in, CI2Matrix* out) override;
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;

protected:
    int constant_;
};

// The curvature smoothing repeated with the counts of block 6001 ints 5
// (green), 9 (red; one plane and mosaic) and 13 (blue), the positions of
// the first low-pass radii of the locally adaptive filters; max grey stays
// 16383.
class DARKROOM_EXPORT RauschfilterLM200 : public RauschfilterKrmGlt000
{
public:
    static constexpr int kGreenCountIndex = 5;
    static constexpr int kRedCountIndex = 9;
    static constexpr int kBlueCountIndex = 13;

    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
};

class DARKROOM_EXPORT RauschfilterKrmGlt002 : public RauschfilterKrmGlt001
{
public:
    int Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out) override;
    int Glaettung(CI2Matrix* in, CI2Matrix* out) override;
};
