#include "ADProcessing001.h"

#include "ImageChecks.h"

#include <algorithm>

using Steps = TImageAlgorithms001;

namespace {

constexpr int kIterationsIndex = 21;
constexpr int kArithmeticIndex = 22;
constexpr int kSpacingIndex = 23;
constexpr int kKeptIndex = 24;
constexpr int kTableIndex = 25;
constexpr int kFourPhaseIndex = 26;
constexpr int kLambdaIndex = 3;
constexpr int kEdgeIndex = 4;
constexpr unsigned short kGreenMax = 16383;

// The steps of each pass in the three arithmetics.
constexpr ADProcessing001::StepSet kEightPlane = {&Steps::ADDenoiseStep_8NDouble, &Steps::ADDenoiseStep_8NOptStepLUT,
                                                  &Steps::ADDenoiseStep_8NOptStep};
constexpr ADProcessing001::StepSet kDiagonalPlane = {
    &Steps::ADDenoiseStep_42NDouble, &Steps::ADDenoiseStep_42NOptStepLUT, &Steps::ADDenoiseStep_42NOptStep};
constexpr ADProcessing001::StepSet kEightPhase = {
    &Steps::ADDenoiseStep_8NRBDouble, &Steps::ADDenoiseStep_8NRBOptStepLUT, &Steps::ADDenoiseStep_8NRBOptStep};
constexpr ADProcessing001::StepSet kDiagonalPhase = {
    &Steps::ADDenoiseStep_42NRBDouble, &Steps::ADDenoiseStep_42NRBOptStepLUT, &Steps::ADDenoiseStep_42NRBOptStep};
constexpr ADProcessing001::StepSet kEightGreen = {
    &Steps::ADDenoiseStep_8NGDouble, &Steps::ADDenoiseStep_8NGOptStepLUT, &Steps::ADDenoiseStep_8NGOptStep};
constexpr ADProcessing001::StepSet kPattern1 = {
    &Steps::ADDenoiseStep_4NGDouble1, &Steps::ADDenoiseStep_42NGOptStep1LUT, &Steps::ADDenoiseStep_42NGOptStep1};
constexpr ADProcessing001::StepSet kPattern2 = {
    &Steps::ADDenoiseStep_4NGDouble2, &Steps::ADDenoiseStep_42NGOptStep2LUT, &Steps::ADDenoiseStep_42NGOptStep2};

// A usable plane of at least 2 x 2.
bool Filterable(const CI2Matrix* p)
{
    return darkroom::IsPlane(p) && p->Rows >= 2 && p->Columns >= 2;
}

unsigned short SampleMax(int maxGrey)
{
    return static_cast<unsigned short>(std::clamp(maxGrey, 0, 65535));
}

}  // namespace

// The progress of one run: its total and the iteration counter.
struct ADProcessing001::Run
{
    Progress progress;
    int total;
    int done;

    void Start() const
    {
        if (progress)
            progress(0, total);
    }
    void Report()
    {
        if (!progress)
            return;
        const int answer = progress(done, total);
        ++done;
        if (answer != 0)
            throw kAbort;
    }
};

ADProcessing001::ADProcessing001()
    : iterations_(8),
      lambda_(0.22),
      k_(12.0),
      arithmetic_(1),
      greenLayout_(0),
      spacingMinusOne_(2),
      further_(1),
      kept_(1),
      tableFlag_(0),
      fourPhase_(0),
      maxGrey_(0x3fff)
{
}

ADProcessing001::~ADProcessing001() = default;

int ADProcessing001::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 3 * iterations_;
}

int ADProcessing001::SetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    iterations_ = ints[kIterationsIndex];
    arithmetic_ = ints[kArithmeticIndex];
    spacingMinusOne_ = ints[kSpacingIndex];
    kept_ = ints[kKeptIndex];
    tableFlag_ = ints[kTableIndex];
    fourPhase_ = ints[kFourPhaseIndex];
    lambda_ = doubles[kLambdaIndex];
    k_ = doubles[kEdgeIndex];
    return 0;
}

int ADProcessing001::GetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    ints[kIterationsIndex] = iterations_;
    ints[kArithmeticIndex] = arithmetic_;
    ints[kSpacingIndex] = spacingMinusOne_;
    ints[kKeptIndex] = kept_;
    ints[kTableIndex] = tableFlag_;
    ints[kFourPhaseIndex] = fourPhase_;
    doubles[kLambdaIndex] = lambda_;
    doubles[kEdgeIndex] = k_;
    return 0;
}

int ADProcessing001::SetParameter0(CBereich_Offset* area, int maxGrey)
{
    if (!area)
        return -1;
    greenLayout_ = area->RotOffset == 1 || area->RotOffset == 2 ? 1 : 0;
    maxGrey_ = maxGrey;
    return 0;
}

unsigned ADProcessing001::Spacing() const
{
    // A spacing below 1 would divide by 0 in the edge thresholds.
    return static_cast<unsigned>(std::max(spacingMinusOne_, 0)) + 1;
}

bool ADProcessing001::DoubleMode() const
{
    return arithmetic_ != 0;
}

bool ADProcessing001::TableMode() const
{
    return !DoubleMode() && tableFlag_ == 1;
}

void ADProcessing001::BuildTables(double sp)
{
    if (!TableMode())
        return;
    Steps::InitADLUT(&diagonalTable_, lambda_, k_, kNeighbours4Diagonal, 1, sp);
    Steps::InitADLUT(&eightTable_, lambda_, k_, kNeighbours8, static_cast<int>(Spacing()), sp);
}

void ADProcessing001::Step(TImage* from, TImage* to, unsigned c, const StepSet& steps, TImageAlgorithms001::Table* table)
{
    if (DoubleMode())
        steps.inDoubles(from, to, lambda_, k_, c);
    else if (TableMode())
        steps.fromTable(from, to, 0.0, table, c);
    else
        steps.inIntegers(from, to, lambda_, k_, c);
}

void ADProcessing001::Iterate(TImage& a, TImage& b, Run& run, unsigned c, const StepSet& eight,
                              TImageAlgorithms001::Table* eightTable, const StepSet& four,
                              TImageAlgorithms001::Table* fourTable)
{
    for (int n = 0; n < iterations_; ++n) {
        Step(&a, &b, c, eight, eightTable);
        Step(&b, &a, 1, four, fourTable);
        run.Report();
    }
}

int ADProcessing001::ExecuteADDenoiseFilter(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, Progress progress)
{
    for (const CI2Matrix* p : {p1, p2, p3})
        if (!Filterable(p) || !darkroom::SameSize(p, p1))
            return kTooSmall;
    Run run{progress, 3 * iterations_, 0};
    run.Start();
    const unsigned rows = static_cast<unsigned>(p1->Rows);
    const unsigned columns = static_cast<unsigned>(p1->Columns);
    plane_.SetImageParams(columns, rows, columns, 1, true);
    planePartner_.SetImageParams(columns, rows, columns, 1, true);
    BuildTables(1.0);
    const unsigned c = Spacing();
    for (CI2Matrix* p : {p1, p2, p3}) {
        plane_.CopyFrom(p->Pixels);
        if (DoubleMode())
            plane_.Short2Double();
        Iterate(plane_, planePartner_, run, c, kEightPlane, &eightTable_, kDiagonalPlane, &diagonalTable_);
        if (DoubleMode())
            plane_.Double2Short(SampleMax(maxGrey_));
        std::copy_n(plane_.GetDataPtr(), darkroom::PixelCount(p), p->Pixels);
    }
    return 0;
}

void ADProcessing001::PhasePass(CI2Matrix* mosaic, int row, int column, unsigned short max, Run& run)
{
    const unsigned w = phase_.GetWidth();
    const unsigned h = phase_.GetHeight();
    unsigned short* a = phase_.GetDataPtr();
    for (unsigned j = 0; j < h; ++j)
        for (unsigned i = 0; i < w; ++i)
            a[j * w + i] = darkroom::RowOf(mosaic, 2 * j + row)[2 * i + column];
    if (DoubleMode())
        phase_.Short2Double();
    const unsigned c = Spacing();
    Iterate(phase_, phasePartner_, run, c, kEightPhase, &eightTable_, kDiagonalPhase, &diagonalTable_);
    if (DoubleMode())
        phase_.Double2Short(max);
    for (unsigned j = 0; j < h; ++j)
        for (unsigned i = 0; i < w; ++i)
            darkroom::RowOf(mosaic, 2 * j + row)[2 * i + column] = a[j * w + i];
}

int ADProcessing001::ExecuteADDenoiseFilterBayer(CI2Matrix* mosaic, Progress progress)
{
    // Every phase needs 2 x 2 samples: the mosaic at least 4 x 4.
    if (!darkroom::IsPlane(mosaic) || mosaic->Rows < 4 || mosaic->Columns < 4)
        return kTooSmall;
    const unsigned w = static_cast<unsigned>(mosaic->Columns / 2);
    const unsigned h = static_cast<unsigned>(mosaic->Rows / 2);
    Run run{progress, (fourPhase_ == 1 ? 4 : 3) * iterations_, 0};
    run.Start();
    phase_.SetImageParams(w, h, w, 1, true);
    phasePartner_.SetImageParams(w, h, w, 1, true);
    BuildTables(2.0);
    // (row, column) of the two colour phases and the two greens in a cell.
    const int positions[2][4][2] = {{{0, 0}, {1, 1}, {0, 1}, {1, 0}}, {{1, 0}, {0, 1}, {0, 0}, {1, 1}}};
    const auto& at = positions[greenLayout_ == 1 ? 1 : 0];
    const unsigned short max = SampleMax(maxGrey_);
    PhasePass(mosaic, at[0][0], at[0][1], max, run);
    PhasePass(mosaic, at[1][0], at[1][1], max, run);
    if (fourPhase_ == 1) {
        PhasePass(mosaic, at[2][0], at[2][1], kGreenMax, run);
        PhasePass(mosaic, at[3][0], at[3][1], kGreenMax, run);
        return 0;
    }
    green_.SetImageParams(2 * w, h, 2 * w, 1, true);
    greenPartner_.SetImageParams(2 * w, h, 2 * w, 1, true);
    unsigned short* e = green_.GetDataPtr();
    for (unsigned j = 0; j < h; ++j)
        for (unsigned i = 0; i < w; ++i) {
            e[j * 2 * w + 2 * i] = darkroom::RowOf(mosaic, 2 * j + at[2][0])[2 * i + at[2][1]];
            e[j * 2 * w + 2 * i + 1] = darkroom::RowOf(mosaic, 2 * j + at[3][0])[2 * i + at[3][1]];
        }
    if (DoubleMode())
        green_.Short2Double();
    if (TableMode())
        Steps::InitADLUT(&diagonalTable_, lambda_, k_, kNeighbours4Diagonal, 1, 1.0);
    const unsigned c = Spacing();
    const bool second = greenLayout_ == 1;
    Iterate(green_, greenPartner_, run, c, kEightGreen, &eightTable_, second ? kPattern2 : kPattern1,
            &diagonalTable_);
    if (DoubleMode())
        green_.Double2Short(max);
    for (unsigned j = 0; j < h; ++j)
        for (unsigned i = 0; i < w; ++i) {
            darkroom::RowOf(mosaic, 2 * j + at[2][0])[2 * i + at[2][1]] = e[j * 2 * w + 2 * i];
            darkroom::RowOf(mosaic, 2 * j + at[3][0])[2 * i + at[3][1]] = e[j * 2 * w + 2 * i + 1];
        }
    return 0;
}
