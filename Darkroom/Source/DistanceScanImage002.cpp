#include "DistanceScanImage002.h"

#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"
#include "PixelPosKalibrierung000.h"
#include "ScanGradients.h"
#include "Segmentierung.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

using namespace darkroom;
using namespace darkroom::scan;

namespace {

constexpr int kGreenAlgorithm = 2133;
constexpr int kMaxInterpolationInts = 100;
constexpr int kMaxInterpolationDoubles = 100;
// Gradients of 16-bit samples stay below this; a larger maximum grey value
// needs no more histogram classes.
constexpr int kMaxGradientClasses = 65536;

}  // namespace

DistanceScanImage002::DistanceScanImage002(HalmoInterpolationsInterface* interpolation)
    : ShotsX(0), ShotsY(0), Shots(nullptr), TargetPositions(nullptr), CurrentPositions(nullptr), Region(nullptr),
      ShotCount(0), RowStartShot(0), ShotIndex(0), WorkMean{0.0, 0.0, 0.0}, RowStartSlot(0), ReferenceSlot(0),
      CompareSlot(1), WorkImageCount(3), MaxGrey(16383), GradientSquareThreshold(1000000),
      StraightnessTolerance(100), NegativeMaxGrey(-16383), MinEdgeCount(10000), SpareParameter(80),
      MinClassCount(0), SmoothingHalfWidth(1), PiezoMinX(0.0), PiezoMaxX(255.0), PiezoMinY(0.0), PiezoMaxY(255.0),
      CalibrationVariant(0), CircleMethod(0), ShiftX(0.0), ShiftY(0.0), Monitor(nullptr), TimeEntryNumber(0),
      InterpolationInterface(interpolation), OwnsInterpolationInterface(false), ownsWorkImages_(false)
{
    if (interpolation) {
        int ints[kMaxInterpolationInts] = {};
        double doubles[kMaxInterpolationDoubles] = {};
        interpolation->GetParameter(2, ints, doubles);
        MaxGrey = ints[0];
    } else {
        InterpolationInterface = CreateHalmoInterpolationsInterface(16383);
        OwnsInterpolationInterface = true;
    }
    TimeTable = std::make_unique<CTimeTable>();
}

DistanceScanImage002::~DistanceScanImage002()
{
    ReleaseWorkImages();
    if (OwnsInterpolationInterface)
        delete InterpolationInterface;
}

void DistanceScanImage002::ReleaseWorkImages()
{
    for (CI2Matrix& image : WorkImage) {
        if (ownsWorkImages_)
            image.Clear();
        image.Init(0, 0, nullptr);
    }
    ownsWorkImages_ = false;
}

bool DistanceScanImage002::FitsShot(const CBereich_Offset* region, const CI2Matrix* shot)
{
    return region && IsPlane(shot) && region->FirstRow >= 0 && region->FirstColumn >= 0 &&
           region->LastRow - region->FirstRow >= 2 && region->LastColumn - region->FirstColumn >= 2 &&
           region->LastRow < shot->Rows && region->LastColumn < shot->Columns;
}

int DistanceScanImage002::ParameterInitUndCheck()
{
    ReleaseWorkImages();
    ShotCount = ShotsX * ShotsY;
    const int rows = Region->LastRow - Region->FirstRow + 1;
    const int columns = Region->LastColumn - Region->FirstColumn + 1;
    ownsWorkImages_ = true;
    for (int s = 0; s < WorkImageCount; ++s)
        if (WorkImage[s].Create(rows, columns) != 0)
            throw 2;
    NegativeMaxGrey = -MaxGrey;
    return 0;
}

int DistanceScanImage002::ParameterExit()
{
    ReleaseWorkImages();
    return 0;
}

int DistanceScanImage002::ParameterInitUndCheck1(CI2Matrix* green, CI2Matrix* mark)
{
    ReleaseWorkImages();
    WorkImage[0].Init(green->Rows, green->Columns, green->Pixels);
    WorkImage[1].Init(mark->Rows, mark->Columns, mark->Pixels);
    NegativeMaxGrey = -MaxGrey;
    return 0;
}

int DistanceScanImage002::ParameterExit1()
{
    ReleaseWorkImages();
    return 0;
}

int DistanceScanImage002::InitPosAktuell()
{
    for (int k = 0; k < ShotCount; ++k)
        CurrentPositions[k] = TargetPositions[k];
    return 0;
}

int DistanceScanImage002::BerechnePosAbsolut()
{
    std::unique_ptr<PixelPosKalibrierung000> variant;
    switch (CalibrationVariant) {
    case 1:
        variant = std::make_unique<PixelPosKalibrierung001>(PiezoMinX, PiezoMaxX, PiezoMinY, PiezoMaxY);
        break;
    case 2:
        variant = std::make_unique<PixelPosKalibrierung002>(PiezoMinX, PiezoMaxX, PiezoMinY, PiezoMaxY);
        break;
    case 3:
        variant = std::make_unique<PixelPosKalibrierung003>(PiezoMinX, PiezoMaxX, PiezoMinY, PiezoMaxY);
        break;
    default:
        variant = std::make_unique<PixelPosKalibrierung000>(PiezoMinX, PiezoMaxX, PiezoMinY, PiezoMaxY);
        break;
    }
    variant->PiezoPosUpdate(ShotsX, ShotsY, CurrentPositions, TargetPositions);
    // A degenerate measurement (two shots at one position) leaves values
    // that are not finite; the limit check has replaced them, and the caller
    // learns that the step did not succeed.
    return variant->NonFiniteCount > 0 ? 9 : 0;
}

int DistanceScanImage002::SchwellenKalibrierung()
{
    if (MaxGrey <= 1)
        throw 9;
    std::vector<int> histogram;
    try {
        histogram.assign(static_cast<std::size_t>(std::min(MaxGrey, kMaxGradientClasses)), 0);
    } catch (const std::bad_alloc&) {
        throw 2;
    }
    int top = 0;
    ForEachInterior(WorkImage[RowStartSlot], [&](const Neighbours& p) {
        const IntGradient g = IntegerGradient(p, StraightnessTolerance);
        if (g.ox < g.lim && g.oy < g.lim) {
            const int cls = g.g >= MaxGrey ? MaxGrey - 1 : static_cast<int>(g.g);
            ++histogram[static_cast<std::size_t>(cls)];
            top = std::max(top, cls);
        }
    });
    const auto [i, sum] = SumFromTop(histogram, top, MinEdgeCount);
    GradientSquareThreshold = SquareOfClass(i);
    if (sum < MinEdgeCount)
        throw 9;
    return 0;
}

int DistanceScanImage002::GetGradIndex(double c, int n)
{
    const long long v = static_cast<long long>(n) + TruncateToInt(c * n / kDiagonal);
    return static_cast<int>(std::clamp<long long>(v, 0, 2LL * n));
}

int DistanceScanImage002::KantenMarkierung()
{
    CI2Matrix& out = WorkImage[CompareSlot];
    int count = 0;
    const int n = 100;
    ForEachInterior(WorkImage[ReferenceSlot], [&](const Neighbours& p) {
        unsigned short& mark = RowOf(&out, p.row)[p.column];
        mark = 0;
        const long long m = p.gx() * p.gx() + p.gy() * p.gy();
        if (m <= GradientSquareThreshold)
            return;
        const IntGradient g = IntegerGradient(p, StraightnessTolerance);
        if (!(g.ox < g.lim && g.oy < g.lim))
            return;
        const double cx = static_cast<double>(p.gx()) / static_cast<double>(g.g);
        const double cy = static_cast<double>(p.gy()) / static_cast<double>(g.g);
        int code = 0;
        if (std::fabs(cy) > std::fabs(cx))
            code = GetGradIndex(cx, n) + (cy < 0 ? 6 * n : 2 * n);
        else
            code = GetGradIndex(cy, n) + (cx < 0 ? 4 * n : 0);
        mark = static_cast<unsigned short>(code);
        ++count;
    });
    return count;
}

int DistanceScanImage002::KantenMarkierung(CBereich_Offset* region, CI2Matrix* shot, CI2Matrix* green,
                                           CI2Matrix* mark)
{
    if (!FitsShot(region, shot) || !IsPlane(green) || !IsPlane(mark))
        return -1;
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    if (green->Rows != rows || green->Columns != columns || !SameSize(green, mark) || Overlaps(green, mark))
        return -1;
    Region = region;
    ParameterInitUndCheck1(green, mark);
    RowStartSlot = ReferenceSlot = 0;
    CompareSlot = 1;
    try {
        const int code = InterpolationInterface->BayermaskenInterpolationGruen(kGreenAlgorithm, region, shot, green);
        if (code != 0)
            throw code;
        SchwellenKalibrierung();
        const int count = KantenMarkierung();
        ParameterExit1();
        return count;
    } catch (int) {
        ParameterExit1();
        throw;
    }
}

int DistanceScanImage002::GetMaxSendCount(int nx, int ny)
{
    return 3 * nx * ny + 2;
}

int DistanceScanImage002::UpdateZeitTabelle(const char* label)
{
    const int rows = Region ? Region->LastRow - Region->FirstRow + 1 : 0;
    const int columns = Region ? Region->LastColumn - Region->FirstColumn + 1 : 0;
    char text[CTimeTable::kLabelSize * 2];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label ? label : "", rows, columns, 0, 0);
    TimeTable->AddEintrag(TimeEntryNumber++, text);
    return 1;
}

int DistanceScanImage002::UpdateZeitTabelleUndAblaufUeberwachung(const char* label)
{
    UpdateZeitTabelle(label);
    if (Monitor)
        Monitor->UpdatePixelCounter(1);
    return 0;
}

int DistanceScanImage002::InitZeitTabelleUndAblaufUeberwachung(const char* label)
{
    if (Monitor)
        Monitor->SetSendCountIntervall(1);
    TimeTable->Reset();
    return UpdateZeitTabelleUndAblaufUeberwachung(label);
}

int DistanceScanImage002::SetAblaufUeberwachung(AblaufUeberwachung* monitor)
{
    Monitor = monitor;
    return 1;
}

int DistanceScanImage002::SetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    StraightnessTolerance = ints[0];
    MinEdgeCount = ints[1];
    // A negative minimum would let empty classes (0 / 0) into the fits.
    MinClassCount = std::max(ints[2], 0);
    SpareParameter = ints[3];
    CalibrationVariant = static_cast<unsigned int>(ints[4]);
    // The running sum over a histogram of 2n + 1 classes needs 2w <= 2n.
    SmoothingHalfWidth = std::clamp(ints[5], 0, kGradIndexCentre);
    CircleMethod = ints[6];
    PiezoMinX = doubles[0];
    PiezoMaxX = doubles[1];
    PiezoMinY = doubles[2];
    PiezoMaxY = doubles[3];
    return 1;
}

int DistanceScanImage002::GetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    ints[0] = StraightnessTolerance;
    ints[1] = MinEdgeCount;
    ints[2] = MinClassCount;
    ints[3] = SpareParameter;
    ints[4] = static_cast<int>(CalibrationVariant);
    ints[5] = SmoothingHalfWidth;
    ints[6] = CircleMethod;
    doubles[0] = PiezoMinX;
    doubles[1] = PiezoMaxX;
    doubles[2] = PiezoMinY;
    doubles[3] = PiezoMaxY;
    return 1;
}

void DistanceScanImage002::LoadGreen(CI2Matrix* shot, int slot, bool timed)
{
    const int code =
        InterpolationInterface->BayermaskenInterpolationGruen(kGreenAlgorithm, Region, shot, &WorkImage[slot]);
    if (code != 0)
        throw code;
    if (timed)
        UpdateZeitTabelleUndAblaufUeberwachung("BayermaskenInterpolationGruen");
    double mean = 0.0;
    BildMittelwert(&WorkImage[slot], mean);
    WorkMean[slot] = mean;
    // Every shift is scaled by the ratio of two means.
    if (!(mean > 0.0))
        throw 9;
}

int DistanceScanImage002::Walk(CBereich_Offset* region, int nx, int ny, CI2Matrix* shots, PiezoPxlPos* target,
                               PiezoPxlPos* current, double* means)
{
    if (nx < 2 || ny < 1 || nx * static_cast<long long>(ny) > kMaxShots || !shots || !target || !current || !means)
        return -1;
    for (int k = 0; k < nx * ny; ++k)
        if (!FitsShot(region, &shots[k]))
            return -1;
    Region = region;
    ShotsX = nx;
    ShotsY = ny;
    Shots = shots;
    TargetPositions = target;
    CurrentPositions = current;
    auto next = [this](int s) { return s + 1 == WorkImageCount ? 0 : s + 1; };
    auto load = [&](int k, int slot) {
        LoadGreen(&Shots[k], slot, true);
        means[k] = WorkMean[slot];
        UpdateZeitTabelleUndAblaufUeberwachung("BildMittelwert");
    };
    // Shot k placed at the position of shot from, minus the measured shift.
    auto place = [&](int k, int from) {
        MeasureSlots(true);
        CurrentPositions[k].PosNormX = CurrentPositions[from].PosNormX - ShiftX;
        CurrentPositions[k].PosNormY = CurrentPositions[from].PosNormY - ShiftY;
    };
    try {
        InitZeitTabelleUndAblaufUeberwachung("Start PositionsKorrektur");
        ParameterInitUndCheck();
        PrepareFamily();
        InitPosAktuell();
        RowStartSlot = 0;
        RowStartShot = 0;
        ShotIndex = 0;
        load(0, RowStartSlot);
        ShotIndex = 1;
        SchwellenKalibrierung();
        UpdateZeitTabelleUndAblaufUeberwachung("SchwellenKalibrierung");
        for (int r = 0; r < ny; ++r) {
            ReferenceSlot = RowStartSlot;
            CompareSlot = next(ReferenceSlot);
            load(ShotIndex, CompareSlot);
            place(ShotIndex, ShotIndex - 1);
            ++ShotIndex;
            ReferenceSlot = CompareSlot;
            CompareSlot = next(ReferenceSlot);
            for (int c = 2; c < nx; ++c) {
                load(ShotIndex, CompareSlot);
                place(ShotIndex, ShotIndex - 1);
                ++ShotIndex;
                std::swap(ReferenceSlot, CompareSlot);
            }
            if (ShotIndex < ShotCount) {
                ReferenceSlot = RowStartSlot;
                load(ShotIndex, CompareSlot);
                place(ShotIndex, RowStartShot);
                RowStartShot = ShotIndex;
                ++ShotIndex;
                RowStartSlot = CompareSlot;
            }
        }
        const int result = BerechnePosAbsolut();
        UpdateZeitTabelleUndAblaufUeberwachung("BerechnePosAbsolut");
        ReleaseFamily();
        ParameterExit();
        return result;
    } catch (int) {
        ReleaseFamily();
        ParameterExit();
        throw;
    }
}
