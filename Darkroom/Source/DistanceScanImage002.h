// Shift measurement between the shots of a micro-scan, the base of the two
// measuring families (gradient histograms: DistanceScanImage003/004; axis
// shifts: DistanceScanImage005/006).
//
// The base holds the shot list, three working green images, the parameter
// set, the calibration of the edge threshold, the edge marking, the time
// table and progress, and the walk over the shots that turns the measured
// shifts into pixel positions and those into corrected piezo values.
//
// Errors are thrown as ints: 2 when a buffer cannot be had, 9 when too few
// edge pixels are found, a fit is degenerate, or a shot has no signal (mean
// 0) or the maximum grey value leaves no gradient classes (at most 1), and
// the monitor's abort code. Every operation releases its buffers first.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "DarkroomExport.h"
#include "PiezoScanParameter.h"

#include <memory>

class HalmoInterpolationsInterface;

class DARKROOM_EXPORT DistanceScanImage002
{
public:
    static constexpr int kIntParameters = 7;
    static constexpr int kDoubleParameters = 4;
    // Grid cells a walk may have.
    static constexpr int kMaxShots = 100;

    explicit DistanceScanImage002(HalmoInterpolationsInterface* interpolation);
    virtual ~DistanceScanImage002();
    DistanceScanImage002(const DistanceScanImage002&) = delete;
    DistanceScanImage002& operator=(const DistanceScanImage002&) = delete;

    // Marks the edge pixels of one shot: its green over the region into
    // green, the edge codes into mark (both of the region's size). Returns
    // the number of marked pixels, or -1 for arguments that do not fit.
    virtual int KantenMarkierung(CBereich_Offset* region, CI2Matrix* shot, CI2Matrix* green, CI2Matrix* mark);
    // Sizes and allocates the working images for Region.
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    // Working images 0 and 1 become views of the two images.
    virtual int ParameterInitUndCheck1(CI2Matrix* green, CI2Matrix* mark);
    virtual int ParameterExit1();
    // Current records = target records.
    virtual int InitPosAktuell();
    // Corrected piezo values from the measured positions, by
    // CalibrationVariant. 0, or 9 when a corrected value was not finite.
    virtual int BerechnePosAbsolut();
    // GradientSquareThreshold keeps about MinEdgeCount straight-ramp pixels.
    virtual int SchwellenKalibrierung();
    // Edge codes of the reference image into the compare image; the count.
    virtual int KantenMarkierung();
    // Direction class of component c with half range n: 0 ... 2n.
    virtual int GetGradIndex(double c, int n);
    // Progress units of a position correction over nx x ny shots.
    virtual int GetMaxSendCount(int nx, int ny);
    virtual int UpdateZeitTabelle(const char* label);
    virtual int UpdateZeitTabelleUndAblaufUeberwachung(const char* label);
    virtual int InitZeitTabelleUndAblaufUeberwachung(const char* label);
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* monitor);
    // The 7 ints and 4 doubles of the calibration block. The half width of
    // the histogram smoothing is kept in 0 ... 100 and the class minimum at
    // 0 or more.
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);

    // The pair frame: working images for the region, the family's
    // preparation, shot a's green into slot 0, the threshold calibration,
    // shot b's green into slot 1, then step; the releases run also when an
    // int is thrown. -1 for a region that does not fit both shots.
    template <typename Step>
    int PairFrame(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, Step step)
    {
        if (!FitsShot(region, a) || !FitsShot(region, b))
            return -1;
        Region = region;
        try {
            ParameterInitUndCheck();
            PrepareFamily();
            RowStartSlot = 0;
            LoadGreen(a, 0, false);
            SchwellenKalibrierung();
            ReferenceSlot = 0;
            CompareSlot = 1;
            LoadGreen(b, 1, false);
            step();
        } catch (int) {
            ReleaseFamily();
            ParameterExit();
            throw;
        }
        ReleaseFamily();
        ParameterExit();
        return 0;
    }
    // The time table of the last run (owned).
    CTimeTable* GetTimeTable() { return TimeTable.get(); }

    int ShotsX;
    int ShotsY;
    CI2Matrix* Shots;
    PiezoPxlPos* TargetPositions;
    PiezoPxlPos* CurrentPositions;
    CBereich_Offset* Region;
    int ShotCount;
    int RowStartShot;
    int ShotIndex;
    CI2Matrix WorkImage[3];
    double WorkMean[3];
    int RowStartSlot;
    int ReferenceSlot;
    int CompareSlot;
    int WorkImageCount;
    int MaxGrey;
    int GradientSquareThreshold;
    int StraightnessTolerance;
    int NegativeMaxGrey;
    int MinEdgeCount;
    int SpareParameter;
    int MinClassCount;
    int SmoothingHalfWidth;
    double PiezoMinX;
    double PiezoMaxX;
    double PiezoMinY;
    double PiezoMaxY;
    unsigned int CalibrationVariant;
    int CircleMethod;
    double ShiftX;
    double ShiftY;
    AblaufUeberwachung* Monitor;
    int TimeEntryNumber;
    std::unique_ptr<CTimeTable> TimeTable;
    HalmoInterpolationsInterface* InterpolationInterface;
    bool OwnsInterpolationInterface;

protected:
    // The walk over the shots of a position correction; the family's own
    // preparation, release and measurement come in through the hooks.
    int Walk(CBereich_Offset* region, int nx, int ny, CI2Matrix* shots, PiezoPxlPos* target, PiezoPxlPos* current,
             double* means);
    // The distance measurement of a pair (without time entries).
    int MeasurePair(CBereich_Offset* region, CI2Matrix* a, CI2Matrix* b, double& dx, double& dy)
    {
        return PairFrame(region, a, b, [&] {
            MeasureSlots(false);
            dx = ShiftX;
            dy = ShiftY;
        });
    }
    virtual void PrepareFamily() {}
    virtual void ReleaseFamily() {}
    // Measures ReferenceSlot against CompareSlot into ShiftX, ShiftY; with
    // timed set, also adds the family's time entry and progress unit.
    virtual void MeasureSlots(bool timed) = 0;
    // Green of shot into slot s and its mean into WorkMean[s]; optionally
    // with the two time entries. Throws 9 for a shot without signal.
    void LoadGreen(CI2Matrix* shot, int slot, bool timed);
    // The region inside the shot, with at least 3 x 3 pixels.
    static bool FitsShot(const CBereich_Offset* region, const CI2Matrix* shot);

private:
    void ReleaseWorkImages();
    bool ownsWorkImages_;
};
