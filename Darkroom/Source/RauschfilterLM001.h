// Variants of the locally adaptive noise filter (RauschfilterLM000), each
// built on the one before:
// 001 low-passes the structure measure once more before it weights a pixel;
// 002 runs every low-pass along rows only and the whole filter twice, the
//     result transposed after each pass, so rows and then columns are
//     filtered with a cost per pixel independent of the radius (types: 1
//     Gauss, 2 window sum, others window mean);
// 003 as 002, with the low-passed value a weighted mean of the once
//     low-passed image whose weights max(T - smoothed measure, 0) fall to 0
//     at structure.
// Parameters, results and entry forms are those of RauschfilterLM000. The
// transposing variants leave the caller's input planes holding intermediate
// data of the second pass with rows and columns exchanged; the outputs end
// in the input's orientation.
#pragma once

#include "RauschfilterLM000.h"

class DARKROOM_EXPORT RauschfilterLM001 : public RauschfilterLM000
{
public:
    ~RauschfilterLM001() override;

    int ParameterExit() override;
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    int GetMaxSendCount0(CBereich_Offset*, CI2Matrix*) override;

    // Filter A and B with the structure measure low-passed into weight.
    // Return 0.
    int FilterA2(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, int threshold, int type1,
                 int radius1, int type2, int radius2);
    int FilterB2(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, int greenThreshold,
                 int combinedThreshold, int type3, int radius3, int type4, int radius4);

protected:
    void CreatePlanes(int rows, int columns, bool withWeight) override;
    void PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold) override;
    void PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first) override;
    void OrientPhasePlanes(int rows, int columns) override;

    // The first low-pass into scratch, the second into out, the structure
    // measure into scratch and its low-pass into weight; the low-passes
    // along rows only when rowsOnly.
    void SmoothedWeightSteps(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, Thresholds t,
                             int type1, int radius1, int type2, int radius2, bool rowsOnly);

    CI2Matrix scratch_;
};

class DARKROOM_EXPORT RauschfilterLM002 : public RauschfilterLM001
{
public:
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    int GetMaxSendCount0(CBereich_Offset*, CI2Matrix*) override;

    // target takes the exchanged size of source and its transposed pixels.
    // Returns 0; throws 8 when target cannot hold them.
    virtual int Spiegelung(CI2Matrix* source, CI2Matrix* target);
    // Exchanges the plane's row and column counts. Returns 0.
    virtual int SpiegelungP(CI2Matrix* plane);
    // target takes the size and the pixels of source. Returns 0; throws 8
    // when target cannot hold them.
    virtual int CopySpiegelung(CI2Matrix* source, CI2Matrix* target);
    // Between the passes: the outputs become the inputs and the scratch
    // planes turn with them. Return 0.
    virtual int SpiegelungHinRGB();
    virtual int SpiegelungHinR();

    // One row-wise pass of filter A (B), its result transposed into out.
    // Return 0.
    int FilterA2Z(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, int threshold, int type1,
                  int radius1, int type2, int radius2);
    int FilterB2Z(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, int greenThreshold,
                  int combinedThreshold, int type3, int radius3, int type4, int radius4);
    // Row (column) low-passes: radius < 1 copies; type 1 Gauss, 2 window
    // sum, others window mean. Throw 7 or 8 when the pass refuses. Return 0.
    int TPFilterZ(int type, int radius, CI2Matrix* in, CI2Matrix* out);
    int TPFilterS(int type, int radius, CI2Matrix* in, CI2Matrix* out);

protected:
    void PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold) override;
    void PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first) override;
    int PassCount() const override;
    void TurnPlanes(bool threePlanes) override;
    void TurnPhase() override;
    // The owned planes that turn with the scratch plane.
    virtual void TurnScratchPlanes();

private:
    void RowPass(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, Thresholds t, int type1,
                 int radius1, int type2, int radius2);
};

class DARKROOM_EXPORT RauschfilterLM003 : public RauschfilterLM002
{
public:
    ~RauschfilterLM003() override;

    int ParameterExit() override;
    int GetMaxSendCount(CBereich_Offset*, CI2Matrix*) override;
    int GetMaxSendCount0(CBereich_Offset*, CI2Matrix*) override;

    // P1 input, P2 output, P3 weight, P4 scratch, P5 normaliser, P6 once
    // low-passed. Return 0.
    virtual int FilterA3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5, CI2Matrix* p6,
                          int threshold, int type1, int radius1, int type2, int radius2);
    virtual int FilterB3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5, CI2Matrix* p6,
                          int greenThreshold, int combinedThreshold, int type3, int radius3, int type4, int radius4);
    // The weighted row (column) mean of values with weights, normalised by
    // normaliser; radius < 1 copies values. Return 0.
    int TPFilter2Z(int radius, CI2Matrix* values, CI2Matrix* out, CI2Matrix* weights, CI2Matrix* normaliser);
    int TPFilter2S(int radius, CI2Matrix* values, CI2Matrix* out, CI2Matrix* weights, CI2Matrix* normaliser);

protected:
    // How the structure measure of a pass is made from the once (P6) and
    // twice (P2) low-passed planes, into P2.
    enum class Measure
    {
        Difference,            // |P6 - P2|
        BrightnessNormalised,  // scaled by the inverse root of P2
        ColourNormalised,      // scaled by the inverse root of |P2 - M|
    };
    // Filter A3Z or B3Z: steps 1 ... 9 iterations times (each further one
    // filtering the result of the one before), then the result transposed
    // into P2; fewer than 1 iteration transposes P1 unfiltered.
    void SmoothedPasses(CI2Matrix* const p[6], Thresholds t, int type1, int radius1, int type2, int radius2,
                        int iterations, Measure measure);
    // Writes the measure into twice; overridden where a table scales it.
    virtual void StructureMeasure(CI2Matrix* once, CI2Matrix* twice, Measure measure);
    // The complement of the smoothed measure P3 into P4, its row sums into
    // P5, the weighted mean of values into P2, then the blend of P1 by P3
    // into P4.
    void WeightedMeanSteps(CI2Matrix* const p[6], CI2Matrix* values, Thresholds t, int radius);
    // P4 transposed into P2.
    void TransposeResult(CI2Matrix* const p[6], Thresholds t);
    void CreatePlanes(int rows, int columns, bool withWeight) override;
    // The number of filter B iterations and the measure of filter A (B).
    virtual int ColourIterations() const;
    virtual Measure MeasureOf(bool colour) const;
    void PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold) override;
    void PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first) override;
    void TurnScratchPlanes() override;
    void OrientPhasePlanes(int rows, int columns) override;

    CI2Matrix normaliser_;
    CI2Matrix onceLowPassed_;
};
