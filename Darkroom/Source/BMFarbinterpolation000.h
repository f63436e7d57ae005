// Base of the current family of Bayer demosaic variants. It does not
// interpolate: it aligns the caller's region to a red pixel with even sizes,
// walks pointers over that work area one 2 x 2 cell at a time, shrinks the
// area by a border before every pass of a variant, mirrors the unfinished
// border of the output planes, counts processed pixels into progress units
// and owns a timing table. A variant supplies Interpolate and its per-cell
// operations.
//
// Every cell of the walk has the same layout: red top left, light green
// (red row) top right, dark green (blue row) bottom left, blue bottom right.
// The output planes are region-relative: plane row 0, column 0 is the
// region's first row and column.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerCellWalk.h"
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "DarkroomExport.h"

#include <memory>

class DARKROOM_EXPORT BMFarbinterpolation000 : public BayerCellWalk
{
public:
    static constexpr int kMaxPasses = 20;
    // Thrown by a progress callback that asks to stop.
    static constexpr int kAbort = 3;
    // Returned for a region, mosaic or planes the walk cannot serve: missing
    // or overlapping planes, planes of different sizes or smaller than the
    // region, a red offset outside 0 ... 3, or an area that the borders of
    // the passes and the final mirroring leave too small to mirror from.
    static constexpr int kRegionRefused = -3;

    BMFarbinterpolation000();
    virtual ~BMFarbinterpolation000();
    BMFarbinterpolation000(const BMFarbinterpolation000&) = delete;
    BMFarbinterpolation000& operator=(const BMFarbinterpolation000&) = delete;

    // Region, Bayer mosaic, then the red, green and blue planes. 0, the code
    // of ParameterInitUndCheck, or the thrown kAbort.
    virtual int Interpolate(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green,
                            CI2Matrix* blue) = 0;
    // Work and output area of the stored region; 0, or kRegionRefused.
    virtual int ParameterInitUndCheck();
    // Returns 1.
    virtual int ParameterExit();
    // Shrinks work and output area by the current pass's border and enters
    // the pass.
    virtual void UpdateArbeitsbereich();
    virtual void InitPointerBereich();
    virtual void UpdatePointerUndWerteZeilenanfang();
    virtual void UpdatePointerBayerzelle();
    virtual void UpdatePointerZeilenende();
    // Shrinks the output area by the given rings and mirrors the three
    // working planes around it. Returns 1.
    virtual int RandSpiegelung(int top, int left, int bottom, int right);
    // Fills everything of the plane outside the output area by mirroring,
    // the edge pixel repeated. Returns 1, or kRegionRefused with nothing
    // written when the area does not lie in the plane or is narrower than a
    // border it would have to fill.
    virtual int RandSpiegelung(CI2Matrix* plane);
    // Intermediate planes are never used; both return 0.
    virtual int CopyZB();
    virtual int CopyZB(CI2Matrix* source, CI2Matrix* target);
    // The border a caller adds around a region: the first pass's border plus
    // the borders of all passes.
    virtual int GetMaxRand();
    // Progress after one cell row: 2 x output columns pixels. A callback
    // that asks to stop ends the run with ParameterExit and the thrown
    // kAbort.
    virtual void UpdatePixelCounter();
    virtual long SetCountMsg(void* callback);
    virtual long SetCountMsgmC(void* callback);
    // Progress units a run over region will report, plus one;
    // kRegionRefused for a missing region or mosaic or a bad red offset.
    // The mosaic's pixels are not read.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* bayer);
    // No parameters here; both return 1.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);

    // Arguments of the current run (not owned).
    CBereich_Offset* Region;
    CI2Matrix* Bayer;
    CI2Matrix* RedPlane;
    CI2Matrix* GreenPlane;
    CI2Matrix* BluePlane;

    // The region as origin and size.
    CGBereich RegionGeometry;

    int PassCount;
    int PassIndex;
    int StepBorder[kMaxPasses];
    int StartRemainder;  // pixel remainder at the start of every run
    int StepPixelsPerUnit[kMaxPasses];
    // Pixel remainder, current pixels per unit, units done, units total,
    // unit interval, context and callbacks; its abort code is kAbort.
    AblaufUeberwachung Progress;

    // The planes written (the caller's; intermediate planes are never
    // used). The pointer set, the mosaic's and the planes' sizes and the work
    // and output areas are those of BayerCellWalk.
    CI2Matrix* WorkRed;
    CI2Matrix* WorkGreen;
    CI2Matrix* WorkBlue;

    int MinGrey;
    int MaxGrey;

    std::unique_ptr<CTimeTable> TimeTable;

protected:
    // Mirroring rings of the final RandSpiegelung: top and left, bottom and
    // right.
    struct FinalRings
    {
        int topLeft;
        int bottomRight;
    };
    virtual FinalRings FinalMirroring() const;

    // The start of every run: stores the arguments, runs
    // ParameterInitUndCheck (and ParameterExit when it refuses) and enters
    // the first pass. 0 to go on, else the code to return.
    int BeginRun(CBereich_Offset* region, CI2Matrix* bayer, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
    // Final mirroring and ParameterExit. Returns 0.
    int EndRun();

private:
    // Aligned work area of Region over Bayer; false when nothing is left.
    bool AlignWorkArea();
    bool PlanesUsable() const;
};
