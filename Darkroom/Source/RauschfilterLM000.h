// Locally adaptive noise filters of 16-bit planes. Every pixel becomes a
// blend of itself and a low-passed value; the weight of the low-passed value
// falls as a local structure measure (the absolute difference of a once and
// a twice low-passed image) rises to a threshold, and at or above the
// threshold the pixel keeps its value, so edges and texture stay.
//
// Three planes are filtered as green plus the colour differences red - green
// and blue - green (offset by max grey + 1): filter A smooths green on its
// own structure, filter B smooths each difference where both green and the
// difference itself are flat, with the combined threshold
// trunc(sqrt(Tg^2 + Tc^2)). One plane runs filter A; a mosaic runs filter A
// on each 2 x 2 phase at half size (a last odd row or column passes through).
//
// Block 6001 ints 4 ... 15 are the low-pass types (1 Gauss, any other box)
// and radii of TP1, TP2 (green) and TP3, TP4 (red, then blue); ints 16, 17,
// 18 the green, red and blue thresholds. General block int 0 is max grey M.
//
// Results: 0; 8 with nothing written when planes are missing, differ in size
// or share pixels (a mosaic may be filtered in place) or are smaller than
// 2 x 2; otherwise the code a step threw: 2 no memory, 7 a low-pass window
// that does not fit the plane, 8 low-pass sizes, or the monitor's abort code.
// The three-plane form uses its inputs as work planes.
//
// RauschfilterLM010 takes the structure measure from a distance-2 gradient
// of the first low-pass and the second low-pass from the input itself.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <functional>

class AblaufUeberwachung;
class CTimeTable;

class DARKROOM_EXPORT RauschfilterLM000
{
public:
    static constexpr int kNoMemory = 2;
    static constexpr int kWindowTooLarge = 7;
    static constexpr int kSizeMismatch = 8;
    // Positions in the int vector of block 6001.
    static constexpr int kFirstLowPassIndex = 4;
    static constexpr int kGreenThresholdIndex = 16;
    static constexpr int kRedThresholdIndex = 17;
    static constexpr int kBlueThresholdIndex = 18;

    RauschfilterLM000();
    virtual ~RauschfilterLM000();
    RauschfilterLM000(const RauschfilterLM000&) = delete;
    RauschfilterLM000& operator=(const RauschfilterLM000&) = delete;

    virtual int Filterung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                          CI2Matrix* outB);
    virtual int Filterung(CI2Matrix* in, CI2Matrix* out);
    virtual int FilterungBayermask(CI2Matrix* in, CI2Matrix* out);
    // Filter A: structure measure into work, blend into out; the green weight
    // plane becomes work. Returns 0.
    virtual int FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold, int type1, int radius1,
                        int type2, int radius2);
    // Filter B: own structure measure into work, blend with the green weight
    // plane into out. Returns 0.
    virtual int FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int greenThreshold, int combinedThreshold,
                        int type3, int radius3, int type4, int radius4);
    // The area becomes the whole first input plane. Returns 0.
    virtual int ParameterInitUndCheck();
    // Frees the owned planes. Returns 0.
    virtual int ParameterExit();
    // Progress units of a three-plane and of a one-plane run (15 and 4); the
    // arguments are not read.
    virtual int GetMaxSendCount(CBereich_Offset*, CI2Matrix*);
    virtual int GetMaxSendCount0(CBereich_Offset*, CI2Matrix*);
    // Records a step "label a b " and reports one unit to the monitor.
    virtual int UpdateUeberwachung(const char* label, int a, int b);
    // Adds "label : rows rows 0 0 " to the timing table under the entry
    // counter, which then advances. Returns 1.
    virtual int UpdateZeitTabelle(const char* label);
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* monitor);
    virtual int SetZeitTabelle(CTimeTable* table);
    // Ints 4 ... 18 of block 6001, not validated. Return 1 (-1 without ints).
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    // Int 0 of the general block is M. Return 1 (-1 without ints).
    virtual int SetParameterHKIA(int* ints, double* doubles);
    virtual int GetParameterHKIA(int* ints, double* doubles);

    // Radius < 1 copies; type 1 Gauss, other types box. Throws 7 or 8 when
    // the low-pass refuses the planes. Returns 0.
    int TPFilter(int type, int radius, CI2Matrix* in, CI2Matrix* out);
    // lowPassed := x where d >= T, else (x d + s (T - d)) / T. Returns 0; 1
    // (lowPassed) or 2 (structure) with nothing written for a size mismatch.
    int WichtungsFilterA(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* structure, int threshold);
    // lowPassed := x where F > Tg or E > Tc, else the blend with the smaller
    // of F / Tg and E / Tc as the weight of x (E decides ties).
    int WichtungsFilterB(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* greenStructure, int greenThreshold,
                         CI2Matrix* ownStructure, int combinedThreshold);
    // The size check of a weighting B: 0, or 1 (lowPassed) or 2 (a
    // structure plane) for a plane that is missing or differs from in.
    static int WeightingPlanes(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* greenStructure,
                               CI2Matrix* ownStructure);

protected:
    // The thresholds of a filter A step (colour false: own is T) or of a
    // filter B step (own is Tc, green is Tg).
    struct Thresholds
    {
        bool colour;
        int own;
        int green;
    };
    // Runs a form: the start steps, then work; an int thrown inside becomes
    // the result after the owned planes are freed and the caller's planes
    // have their sizes back.
    int Run(CI2Matrix* const in[3], CI2Matrix* const out[3], const std::function<void()>& work);
    // Checks a mosaic form's planes; the output may be the input itself.
    static bool UsableMosaic(CI2Matrix* in, CI2Matrix* out);
    // Creates an owned plane, throwing 2 when it cannot be had.
    static void CreatePlane(CI2Matrix& plane, int rows, int columns);
    // trunc(sqrt(green threshold^2 + own^2)).
    int CombinedThreshold(int ownThreshold) const;
    // The threshold of a mosaic phase: red, green, green, blue.
    int PhaseThreshold(int phase) const;
    // The low-pass setting k (0 ... 11) of ints 4 ... 15.
    int LowPass(int k) const { return lowPass_[k]; }
    // Weighting A or B of in and lowPassed by structure into lowPassed,
    // recorded under labelA (T, 0) or labelB (Tg, Tc).
    void BlendStep(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* structure, Thresholds t, const char* labelA,
                   const char* labelB);

    // The steps the three forms share, which the variants change.
    // The scratch planes of a run at the given size, with the weight plane
    // (work) when withWeight; throw 2 when one cannot be had.
    virtual void CreatePlanes(int rows, int columns, bool withWeight);
    // One filter A (B) of the class on the planes of a run; B reads the
    // low-pass settings from first on.
    virtual void PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold);
    virtual void PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first);
    // 1, or 2 for the variants that filter rows, turn and filter again.
    virtual int PassCount() const;
    // Between two passes: the outputs become the inputs (of three planes or
    // of one), or the phase result the phase, and the scratch planes turn.
    virtual void TurnPlanes(bool threePlanes);
    virtual void TurnPhase();
    // Brings the owned half-size planes into the mosaic's orientation.
    virtual void OrientPhasePlanes(int rows, int columns);

    CI2Matrix* in_[3];
    CI2Matrix* out_[3];
    CBereich area_;
    AblaufUeberwachung* monitor_;
    int entry_;
    CTimeTable* table_;
    int maxGrey_;
    int lowPass_[12];
    int redThreshold_;
    int greenThreshold_;
    int blueThreshold_;
    CI2Matrix* greenWeight_;
    CI2Matrix work_;
    CI2Matrix phase_;
    CI2Matrix phaseResult_;
};

class DARKROOM_EXPORT RauschfilterLM010 : public RauschfilterLM000
{
public:
    int FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold, int type1, int radius1, int type2,
                int radius2) override;
    int FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int greenThreshold, int combinedThreshold,
                int type3, int radius3, int type4, int radius4) override;
};
