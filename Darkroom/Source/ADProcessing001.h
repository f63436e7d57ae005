// The anisotropic-diffusion noise filter: N iterations of an 8-neighbour
// step c samples apart and a 4-diagonal step over each plane of an RGB
// image, or over each colour phase of a mosaic, in place; the greens of a
// mosaic as one merged image (or as two phases with the four-phase flag).
//
// Block 6001: int 21 N (8), int 22 arithmetic (1 double, 0 integer), int 23
// spacing c - 1 (2), int 24 kept, int 25 table flag for integer steps, int
// 26 four-phase flag; doubles 3 lambda (0.22) and 4 K (12.0). SetParameter0
// takes the green layout from the area's red offset and max grey M.
//
// A run calls the progress function with (0, total) and after every
// iteration with (i, total), i counting from 0; a non-zero answer throws
// the int 1, leaving the plane or phase in progress as it was. A run
// returns 0, or kTooSmall with nothing changed when a plane (a mosaic's
// phase) has fewer than 2 rows or columns or the three planes differ in
// size.
#pragma once

#include "ADDenoise.h"
#include "BayerMatrix.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT ADProcessing001
{
public:
    using Progress = int (*)(int done, int total);
    static constexpr int kAbort = 1;
    static constexpr int kTooSmall = 8;

    using PlainStep = void (*)(TImage*, TImage*, double, double, unsigned);
    using TableStep = void (*)(TImage*, TImage*, double, TImageAlgorithms001::Table*, unsigned);
    // One step form in double, table and integer arithmetic.
    struct StepSet
    {
        PlainStep inDoubles;
        TableStep fromTable;
        PlainStep inIntegers;
    };

    ADProcessing001();
    virtual ~ADProcessing001();
    ADProcessing001(const ADProcessing001&) = delete;
    ADProcessing001& operator=(const ADProcessing001&) = delete;

    // 3 N; the arguments are not read.
    virtual int GetMaxSendCount(CBereich_Offset*, CI2Matrix*);
    // The eight positions of block 6001. Return 0 (-1 without vectors).
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    // Green layout 1 for a red offset of 1 or 2, else 0; max grey. Returns 0
    // (-1 without an area).
    virtual int SetParameter0(CBereich_Offset* area, int maxGrey);

    int ExecuteADDenoiseFilter(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, Progress progress);
    int ExecuteADDenoiseFilterBayer(CI2Matrix* mosaic, Progress progress);

private:
    struct Run;
    unsigned Spacing() const;
    bool DoubleMode() const;
    bool TableMode() const;
    void BuildTables(double sp);
    // One step in the run's arithmetic, and N iterations of the two steps
    // of a plane or phase from a into a (b the partner), each reported.
    void Step(TImage* from, TImage* to, unsigned c, const StepSet& steps, TImageAlgorithms001::Table* table);
    void Iterate(TImage& a, TImage& b, Run& run, unsigned c, const StepSet& eight, TImageAlgorithms001::Table* eightTable,
                 const StepSet& four, TImageAlgorithms001::Table* fourTable);
    void PhasePass(CI2Matrix* mosaic, int row, int column, unsigned short max, Run& run);

    int iterations_;
    double lambda_;
    double k_;
    int arithmetic_;
    int greenLayout_;
    int spacingMinusOne_;
    int further_;
    int kept_;
    int tableFlag_;
    int fourPhase_;
    int maxGrey_;
    TImage phase_;
    TImage phasePartner_;
    TImage green_;
    TImage greenPartner_;
    TImage plane_;
    TImage planePartner_;
    TImageAlgorithms001::Table diagonalTable_;
    TImageAlgorithms001::Table eightTable_;
};
