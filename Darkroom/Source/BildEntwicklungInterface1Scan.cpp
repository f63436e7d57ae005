// The pipeline's scan-stage handlers: the shots of a multi-shot scan are
// placed into the four accumulator planes, the assembly is completed,
// balanced and written out through the piezo-scan interface. Each answers 0
// when the operation succeeded (for every shot, in the assembly), else 1,
// and records one labelled entry per call in the pipeline's timing table.
#include "BildEntwicklungInterface1.h"

#include "AssembleScanParameter.h"
#include "CTimeTable.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"
#include "PipelineStageValues.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace pipeline_stages;

namespace {

constexpr int kFailed = 1;

// Four usable accumulators of one size, no two sharing pixels.
bool AccumulatorsReady(const CI2Matrix& red, const CI2Matrix& green, const CI2Matrix& green2, const CI2Matrix& blue)
{
    return darkroom::SeparatePlanesOfMosaicSize(&red, &green, &green2, &blue);
}

void Clear(CI2Matrix& plane)
{
    std::fill_n(plane.Pixels, static_cast<std::size_t>(darkroom::PixelCount(&plane)), 0);
}

// The position record of the whole grid: indices 0, 0 and the grid counts.
RGBScanPosition WholeGrid(const std::vector<int>& grid)
{
    return RGBScanPosition(0, 0, grid[kGridColumns], grid[kGridRows]);
}

}  // namespace

int BildEntwicklungInterface1::ProcessingBMV_RGGB_ScanAssemble(int algorithm)
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const std::vector<int>& grid = BlockOf(kScanGridBlock)->Ints;
    const int rows = grid[kGridRows];
    const int columns = grid[kGridColumns];
    // The shot number is divided by a grid count, which the reset leaves at 0.
    if (!AccumulatorsReady(AccumulatorRed, AccumulatorGreen, AccumulatorGreen2, AccumulatorBlue) ||
        !ValidPhase(phase) || rows < 1 || columns < 1 || ScanShotCount < 0 || (ScanShotCount > 0 && !ScanShots))
        return kFailed;
    for (CI2Matrix* plane : {&AccumulatorRed, &AccumulatorGreen, &AccumulatorGreen2, &AccumulatorBlue})
        Clear(*plane);
    const bool byRows = grid[kShotOrder] == 0;
    RGBScanPosition position(0, 0, columns, rows);
    int result = 0;
    for (int i = 0; i < ScanShotCount; ++i) {
        position.PosX = byRows ? i % columns : i / rows;
        position.PosY = byRows ? i / columns : i % rows;
        const int answer = piezo_->AssembleStep(algorithm, phase, &position, ScanShots[i], &AccumulatorRed,
                                                &AccumulatorGreen, &AccumulatorGreen2, &AccumulatorBlue);
        timeTable_->AddEintrag(i + 1, "ProcessingBMV_RGGB_ScanAssemble");
        if (answer != 0)
            result = kFailed;
    }
    return result;
}

int BildEntwicklungInterface1::ProcessingRGGB_ScanComplete(int algorithm)
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    if (!AccumulatorsReady(AccumulatorRed, AccumulatorGreen, AccumulatorGreen2, AccumulatorBlue) || !ValidPhase(phase))
        return kFailed;
    RGBScanPosition position = WholeGrid(BlockOf(kScanGridBlock)->Ints);
    const int answer = piezo_->CompleteAssemble(algorithm, phase, &position, &AccumulatorRed, &AccumulatorGreen,
                                                &AccumulatorGreen2, &AccumulatorBlue);
    timeTable_->AddEintrag(1, "ProcessingRGGB_ScanComplete");
    return answer == 0 ? 0 : kFailed;
}

int BildEntwicklungInterface1::ProcessingRGGB_ScanBalance(int algorithm)
{
    if (!AccumulatorsReady(AccumulatorRed, AccumulatorGreen, AccumulatorGreen2, AccumulatorBlue))
        return kFailed;
    const std::vector<int>& correction = BlockOf(kCorrectionBlock)->Ints;
    RGBScanPosition position = WholeGrid(BlockOf(kScanGridBlock)->Ints);
    const int answer = piezo_->ScanBalance(algorithm, &position, correction[kOffset], correction[kMaxGrey],
                                           &AccumulatorRed, &AccumulatorGreen, &AccumulatorGreen2, &AccumulatorBlue);
    timeTable_->AddEintrag(1, "ProcessingRGGB_ScanBalance");
    return answer == 0 ? 0 : kFailed;
}

int BildEntwicklungInterface1::ProcessingRGGB_RGB_ScanOut(int algorithm)
{
    if (!AccumulatorsReady(AccumulatorRed, AccumulatorGreen, AccumulatorGreen2, AccumulatorBlue))
        return kFailed;
    CBereich whole;
    whole.Init(0, 0, AccumulatorRed.Columns - 1, AccumulatorRed.Rows - 1);
    const int answer = piezo_->ScanOut(algorithm, &whole, BlockOf(kCorrectionBlock)->Ints[kMaxGrey], &AccumulatorRed,
                                       &AccumulatorGreen, &AccumulatorGreen2, &AccumulatorBlue);
    timeTable_->AddEintrag(1, "ProcessingRGGB_RGB_ScanOut");
    return answer == 0 ? 0 : kFailed;
}
