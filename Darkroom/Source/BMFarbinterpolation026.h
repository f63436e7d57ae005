// Demosaic with a colour-ratio model: the greens of 014, then two peak
// iterations that re-estimate the green at red and blue sites from the
// green-to-colour ratio of the same-colour neighbours (blended with the
// current value, only where the previous iteration changed it by more than a
// threshold), red and blue initialised by a ratio-model colour correlation,
// and two such iterations of red and blue against the final green.
//
// After the green passes the curvature planes serve as scratch planes that
// alternate with the output planes: the red scratch is the vertical-curvature
// plane, the green and the blue scratch the horizontal-curvature plane.
#pragma once

#include "BMFarbinterpolation014.h"
#include "DarkroomExport.h"

class DARKROOM_EXPORT BMFarbinterpolation026 : public BMFarbinterpolation014
{
public:
    // Eight passes of border 2, weight 0.8, two iterations, change
    // threshold 100.
    BMFarbinterpolation026();

    int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                    CI2Matrix* blue) override;
    // Int 2 the peak threshold of 014 (unused here), double 0 the blending
    // weight. Both return 1.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    // Ratio-model colour correlation.
    int FarbKorrelation3(unsigned short* g, unsigned short* c, int i, int j) override;
    // The re-estimated green of a red or blue site (P in the mosaic, Q in the
    // green source); writes nothing.
    int PikKorrektur(unsigned short* P, unsigned short* Q) override;
    // The re-estimated red or blue C[0] against the green G.
    virtual int PikKorrektur1(unsigned short* G, unsigned short* C);
    // c at the centre from the reference g and the ratios c / g of the
    // neighbours on the plus and minus side.
    virtual float FarbRekursion(int c0, int cP, int cM, int g0, int gP, int gM);

    double Weight;
    float WeightSingle;
    int IterationIndex;
    int IterationCount;
    CI2Matrix* GreenScratch;
    CI2Matrix* RedScratch;
    CI2Matrix* BlueScratch;
    int ChangeThreshold;

protected:
    // The run from the green passes to the red-blue iterations, with the
    // timing entries of each step.
    int RunColourRatioModel(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue);
    // The start of a run with an emptied timing table and its first entry.
    int BeginTimedRun(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
    void ShareScratchPlanes();
    // The green iterations, the scratch filled with fill first.
    void GreenPeakIterations(unsigned short fill);
    // Whether the green of the red or blue site at plane offset at of the
    // current cell is recomputed: where it changed by more than the change
    // threshold in the previous iteration.
    virtual bool GreenSiteNeedsCorrection(int target, int source, long long at) const;
    // Red and blue at every site before the red-blue iterations.
    virtual void RedBlueInitialisation();
    void RedBluePeakIterations();
    // Mirroring of the border (026 to 033; 034 onwards keep it as written).
    virtual bool CompletesBorder() const { return true; }
    // Appends the step's entry to the timing table under the next number.
    void TimingEntry(const char* step) override;
    int TimingStep = 0;
    // The blend w x current + (1 - w) x estimate, truncated and clamped.
    int Blend(int current, float estimate) const;
    // The blend with the estimate closer to the current value (h on a tie).
    int BlendCloser(int current, float h, float v) const;
};
