// Edge smoothers of developed RGB images: they remove colour fringes and
// colour noise along edges and keep green, which carries the detail, as it
// is. Red and blue are taken as differences to green (offset by max grey M
// + 1); per pixel, guided by green's local detail b = |g - smoothed g| or
// its gradient, a difference moves toward its smoothed copy or shrinks
// toward M:
// 000 blend (b xs + a x) / (a + b) with a = |x - xs|;
// 001 shrink c (x - M) / (c + b) + M with c = |x - M|;
// 002 the blend of 000, then the shrink of 001;
// 003 the shrink with green's gradient for b, no smoothing;
// 004 red and blue themselves become their smoothed values plus green's
//     detail, limited to [0, M];
// 005 the blend with the gradients of green and of the difference.
//
// Sharpening block ints 0 (length L, at least 1) and 7 (type: 0 box, other
// Gauss); general block int 0 is M. Results: 0; 8 with nothing written for
// planes that are missing, differ in size, share pixels or are smaller than
// 2 x 2; otherwise the code a step threw (7 a window that does not fit, 2
// no memory, the monitor's abort). The inputs serve as work planes.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class AblaufUeberwachung;
class CTimeTable;

class DARKROOM_EXPORT KantenGlaettung000
{
public:
    static constexpr int kSizeMismatch = 8;
    static constexpr int kLengthIndex = 0;
    static constexpr int kTypeIndex = 7;

    KantenGlaettung000();
    virtual ~KantenGlaettung000();
    KantenGlaettung000(const KantenGlaettung000&) = delete;
    KantenGlaettung000& operator=(const KantenGlaettung000&) = delete;

    virtual int Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                          CI2Matrix* outB);
    // The per-pixel rule of the class on value plane x, green g, smoothed
    // copy xs (which takes the result) and smoothed green gs. Returns 0.
    virtual int Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs);
    // The area becomes the whole red input. Returns 0.
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    // Recorded steps of a run (8; 6 for 003 and 004; 10 for 005).
    virtual int GetMaxSendCount(CBereich_Offset*, CI2Matrix*);
    // Empties the timing table, makes one step one unit of the monitor and
    // records label. Returns 0.
    virtual int InitZeitTabelleUndUeberwachung(const char* label);
    // Adds "label : rows rows 0 0 " to the timing table and one unit to the
    // monitor. Returns 1.
    virtual int UpdateZeitTabelleUndUeberwachung(const char* label);
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* monitor);
    virtual int SetZeitTabelle(CTimeTable* table);
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    virtual int SetParameterHKIA(int* ints, double* doubles);
    virtual int GetParameterHKIA(int* ints, double* doubles);

protected:
    // Checks the planes, runs the steps and turns a thrown int into the
    // result.
    template <typename Steps>
    int Run(CI2Matrix* const planes[6], Steps&& steps);
    // Smooths with L and the type, recording the smoothing label.
    void Smooth(CI2Matrix* in, CI2Matrix* out);
    // Green's gradient into out, 0 in the first and last row, which the
    // gradient does not write.
    void Gradient(CI2Matrix* in, CI2Matrix* out, const char* label);
    void Record(const char* format, int value);

    CI2Matrix* in_[3];
    CI2Matrix* out_[3];
    CBereich area_;
    AblaufUeberwachung* monitor_;
    int entry_;
    CTimeTable* table_;
    int maxGrey_;
    int length_;
    int type_;
};

class DARKROOM_EXPORT KantenGlaettung001 : public KantenGlaettung000
{
public:
    int Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs) override;
};

class DARKROOM_EXPORT KantenGlaettung002 : public KantenGlaettung000
{
public:
    int Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs) override;
};

class DARKROOM_EXPORT KantenGlaettung003 : public KantenGlaettung000
{
public:
    int Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                  CI2Matrix* outB) override;
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    // The shrink of 001 with the gradient plane d for green's detail, into
    // result. Returns 0.
    virtual int Glaettung1(CI2Matrix* x, CI2Matrix* d, CI2Matrix* result);
};

class DARKROOM_EXPORT KantenGlaettung004 : public KantenGlaettung000
{
public:
    int Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                  CI2Matrix* outB) override;
    int Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs) override;
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
};

class DARKROOM_EXPORT KantenGlaettung005 : public KantenGlaettung000
{
public:
    int Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                  CI2Matrix* outB) override;
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    // The blend of 000 with the gradient dx of the difference and dg of
    // green in place of the local differences, into xs. Returns 0.
    virtual int Glaettung2(CI2Matrix* x, CI2Matrix* xs, CI2Matrix* dx, CI2Matrix* dg);
};
