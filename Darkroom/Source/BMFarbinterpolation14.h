// The two older demosaic objects that the interpolation interface holds by
// value, on the older frame: the work area keeps a margin of 2 from the
// mosaic's edges and the output area one of 2 from the planes' edges (or,
// with the region's KeepPosition flag, lies at the mosaic's own
// coordinates); the frame's mapping is copied to the caller's record when
// one is given, and without KeepPosition the ring around the area is
// mirrored. The interface writes their max grey value (MaxGrau) directly.
//
// 14: five passes. Green along rows and along columns from a local
// green-to-colour ratio (the red and blue planes hold the two estimates
// meanwhile), the curvature of each estimate into the two activity planes
// the caller lends, their activity-weighted mean, a correction of isolated
// green peaks at the red and blue samples, and red and blue by colour
// differences that avoid saturated samples.
// 17: one pass of the fast cell kernel with truncating divisions.
#pragma once

#include "BMFarbinterpolation.h"
#include "MemberAlgorithm.h"

class CBereichsAbbildung;
class CBereich_Offset;
class CI2Matrix;

// What both older variants share: the run's frame and the cell walk.
class DARKROOM_EXPORT OlderDemosaicVariant : public MemberAlgorithm, public BMFarbinterpolation
{
public:
    // Missing or overlapping planes, planes of different sizes, a red offset
    // outside 0 ... 3 or an area that the margins leave without a cell;
    // nothing is written.
    static constexpr int kRefused = -1;
    static constexpr int kMargin = 2;

    OlderDemosaicVariant();

protected:
    // Stores the arguments, takes the max grey, runs ParameterInitUndCheck
    // and copies the mapping; false when refused.
    bool BeginRun(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                  CBereichsAbbildung* mapping);
    // The mirrored ring unless the region keeps its position. Returns 1.
    int EndRun();
    // One walk over the cells of the work area; with inner, the first and
    // last cell row and column are skipped.
    template <typename CellOperation>
    void Walk(CellOperation&& op, bool inner = false)
    {
        InitPointerBereich();
        const int cellRows = WorkRows / 2;
        const int cells = WorkColumns / 2;
        for (int row = 0; row < cellRows; ++row) {
            UpdatePointerUndWerteZeilenanfang();
            for (int cell = 0; Cell < CellEnd; ++cell) {
                if (!inner || (row > 0 && row < cellRows - 1 && cell > 0 && cell < cells - 1))
                    op();
                UpdatePointerBayerzelle();
            }
            UpdatePointerZeilenende();
        }
    }
    // A value kept within min ... max grey.
    int Limited(long long v) const;
};

class DARKROOM_EXPORT BMFarbinterpolation14 : public OlderDemosaicVariant
{
public:
    static constexpr int kPeakThreshold = 2000;

    BMFarbinterpolation14();

    // Region, Bayer image, red, green and blue planes, then the vertical-
    // and the horizontal-activity plane (each of the output planes' size)
    // and the mapping record (or null). 1, or kRefused.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue, CI2Matrix* verticalActivity, CI2Matrix* horizontalActivity,
                            CBereichsAbbildung* mapping);
    // The frame's check, then the peak threshold 2000.
    int ParameterInitUndCheck(int inputRowMargin, int inputColumnMargin, int outputRowMargin,
                              int outputColumnMargin) override;

    // Ratio estimate of green at the red or blue sample p along step s.
    virtual int KruemmungsInterpolation(unsigned short* p, int s);
    // Green plus the colour difference of the wanted colour's neighbours at
    // x -+ xs (green at g -+ gs), a saturated side left out; 0 ... 16383.
    virtual int FarbKorrelation3(unsigned short* g, unsigned short* x, int gs, int xs);
    // Peak correction of the green g[0] at the red or blue sample x; returns
    // the green the site keeps.
    virtual int PikKorrektur(unsigned short* x, unsigned short* g);

    int PeakThreshold = kPeakThreshold;

private:
    unsigned short* At(CI2Matrix* plane) const;
    void GreenEstimates();
    void Activities();
    void WeightedGreens();
    void Colours();

    CI2Matrix* VerticalActivity = nullptr;
    CI2Matrix* HorizontalActivity = nullptr;
};

class DARKROOM_EXPORT BMFarbinterpolation17 : public OlderDemosaicVariant
{
public:
    BMFarbinterpolation17();

    // Region, Bayer image, red, green and blue planes and the mapping
    // record (or null). 1, or kRefused.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue, CBereichsAbbildung* mapping);
    // The cell at the current cursors.
    virtual void BayermaskenInterpolation();
};
