// The pipeline's processing entry points: the dimension checks, the loading
// of the selected blocks, the image slots each entry fills, the choice of
// which RGB image each step writes so that the result ends in the caller's
// planes, and the processing counter.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"
#include "PipelineListBlocks.h"
#include "PipelineStageValues.h"

#include <array>
#include <vector>

namespace {

using namespace pipeline_lists;

constexpr int kParallelBlock = 7000;
constexpr int kSelectionBlock = 5000;
constexpr int kGeneralBlock = 1999;  // the interpolation interface's max grey, black offset and gains
constexpr int kCounterWrap = 1000000;
constexpr int kOddSize = 3;
constexpr int kNothingToRun = 1;
constexpr int kNoScratch = -1;

// The position in "IDBE_PIPELINE_AUSWAHL_PRM" that numbers the variant of a block.
int SelectionPositionOf(int block)
{
    switch (block) {
    case kBayerList: return 0;
    case kRgbList: return 1;
    case kBayerToRgbList: return 2;
    case kParallelBlock: return 3;
    case 8000: return 4;
    case kScanList: return 5;
    case kFastPlanesList: return 6;
    case kFast8List: return 7;
    default: return -1;
    }
}

// A missing image or one without pixels.
template <typename M>
bool Missing(const M* image)
{
    return !pipeline_stages::HasPixels(image);
}

// The dimension checks refuse an odd side, and a missing image with the same code.
template <typename M>
bool Unfit(const M* image)
{
    return Missing(image) || image->Rows % 2 != 0 || image->Columns % 2 != 0;
}

bool Holds(const CI2Matrix& image, int rows, int columns)
{
    return !Missing(&image) && image.Rows == rows && image.Columns == columns;
}

bool Holds(const C3I2Matrizen& planes, int rows, int columns)
{
    return !Missing(&planes) && planes.Rows == rows && planes.Columns == columns;
}

// Gives a scratch image the size wanted, made anew only when it differs;
// false when it could not be made.
template <typename M>
bool Fit(M& scratch, int rows, int columns)
{
    if (Holds(scratch, rows, columns))
        return true;
    if (scratch.Create(rows, columns) == 0)
        return true;
    scratch.Clear();
    return false;
}

}  // namespace

int BildEntwicklungInterface1::ProtocolEntryRecord(int result)
{
    if (ProtocolCount >= 0 && ProtocolCount < kMaxProtocolRecords) {
        protocol_[static_cast<std::size_t>(ProtocolCount)] = {-1, 0, 0, 0, result, 0};
        ++ProtocolCount;
    }
    return result;
}

int BildEntwicklungInterface1::CheckDimProcessing(CI2Matrix* bayer, C3I2Matrizen* planes)
{
    return ProtocolEntryRecord(Unfit(bayer) || Unfit(planes) ? kOddSize : 0);
}

int BildEntwicklungInterface1::CheckDimProcessing(CI2Matrix* bayer)
{
    return ProtocolEntryRecord(Unfit(bayer) ? kOddSize : 0);
}

int BildEntwicklungInterface1::CheckDimProcessing(C3I2Matrizen* planes)
{
    return ProtocolEntryRecord(Unfit(planes) ? kOddSize : 0);
}

int BildEntwicklungInterface1::CheckDimProcessing(CI2Matrix* bayer, C3I1Matrix* rgb8)
{
    return ProtocolEntryRecord(Unfit(bayer) || Unfit(rgb8) ? kOddSize : 0);
}

// Reads the variant of block id that the selection block names, unless that
// variant is the one loaded last.
void BildEntwicklungInterface1::LoadSelectedBlock(int id)
{
    const int position = SelectionPositionOf(id);
    if (position < 0 || !functionList_)
        return;
    const int variant = BlockOf(kSelectionBlock)->Ints[static_cast<std::size_t>(position)];
    const auto slot = static_cast<std::size_t>(position);
    if (variant != SelectionNumber[slot]) {
        ReadParameterFromProzessPrm(id, variant, functionList_);
        SelectionNumber[slot] = variant;
    }
}

// Hands the black offset, the maximum grey value and the white balance gains
// to the interpolation interface (of every stripe when asked).
void BildEntwicklungInterface1::PassCorrectionValues(bool allStripes)
{
    const Block& correction = *BlockOf(kCorrectionBlock);
    const int slots = allStripes ? MaxStripeCount : 1;
    for (int slot = 0; slot < slots; ++slot) {
        HalmoInterpolationsInterface* interpolation = StripeInterpolation(slot);
        if (!interpolation)
            continue;
        std::array<int, kWorkInts> ints{};
        std::array<double, kWorkDoubles> doubles{};
        interpolation->GetParameter(kGeneralBlock, ints.data(), doubles.data());
        ints[0] = correction.Ints[2];
        ints[1] = correction.Ints[0];
        for (std::size_t k = 0; k < 3; ++k)
            doubles[k] = correction.Doubles[k];
        interpolation->SetParameter(kGeneralBlock, ints.data(), doubles.data());
    }
}

void BildEntwicklungInterface1::CountProcessingCall()
{
    if (++ProcessingCount >= kCounterWrap)
        ProcessingCount = 0;
}

int BildEntwicklungInterface1::ActiveEntries(int block)
{
    int count = 0;
    GetPipelineFktAnzReal(count, BlockOf(block)->Ints.data());
    return count;
}

int BildEntwicklungInterface1::ImageCopies(int block)
{
    int count = 0;
    GetBildCopyAnz(count, BlockOf(block)->Ints.data());
    return count;
}

// The start of an entry with a dimension check: a fresh protocol holding the
// check's record, then (when the images fit) the processing counter, the
// parameter sets in force and a fresh timing table.
template <typename Check>
int BildEntwicklungInterface1::StartRun(Check check)
{
    ProtocolCount = 0;
    if (const int r = check(); r != 0)
        return r;
    CountProcessingCall();
    ProcessingPrm();
    timeTable_->Reset();
    return 0;
}

int BildEntwicklungInterface1::ProcessingPrm()
{
    for (int id : {kBayerList, kRgbList, kBayerToRgbList, kFastPlanesList, kFast8List, kParallelBlock, kScanList})
        LoadSelectedBlock(id);
    const bool bayer = ActiveEntries(kBayerList) > 0;
    const bool rgb = ActiveEntries(kRgbList) > 0;
    if (ActiveEntries(kBayerToRgbList) == 0)
        return kNothingToRun;
    PassCorrectionValues(false);
    int result = 0;
    if (bayer)
        result += ProcessingBayerPipelinePrm();
    result += ProcessingBM_RGBPrm(0);
    if (rgb)
        result += ProcessingRGBPipelinePrm();
    return result;
}

int BildEntwicklungInterface1::Processing(CI2Matrix* bayer, C3I2Matrizen* planes)
{
    if (const int r = StartRun([&] { return CheckDimProcessing(bayer, planes); }); r != 0)
        return r;
    InputImage = bayer;
    OutputPlanes = planes;
    BayerDimension.Init(bayer);
    const bool withBayer = ActiveEntries(kBayerList) > 0;
    const bool withRgb = ActiveEntries(kRgbList) > 0;
    if (ActiveEntries(kBayerToRgbList) == 0)
        return kNothingToRun;
    PassCorrectionValues(true);
    if (ImageCopies(kBayerList) > 0 && !Fit(ScratchMosaic, bayer->Rows, bayer->Columns))
        return kNoScratch;
    BayerImage = bayer;
    // The demosaic writes the work image and swaps, then k filters each swap
    // once more: k + 1 swaps in all bring the result into the caller's planes.
    const int k = ImageCopies(kRgbList);
    if (k == 0) {
        RgbImage = WorkRgbImage = planes;
    } else {
        if (!Fit(ScratchRgb, planes->Rows, planes->Columns))
            return kNoScratch;
        WorkRgbImage = k % 2 == 0 ? planes : &ScratchRgb;
        RgbImage = k % 2 == 0 ? &ScratchRgb : planes;
    }
    int result = 0;
    if (withBayer)
        result += ProcessingBayerPipeline();
    result += ProcessingBM_RGB(0);
    if (withRgb)
        result += ProcessingRGBPipeline();
    return result;
}

int BildEntwicklungInterface1::Processing(CI2Matrix* bayer)
{
    if (const int r = StartRun([&] { return CheckDimProcessing(bayer); }); r != 0)
        return r;
    InputImage = bayer;
    BayerDimension.Init(bayer);
    if (ActiveEntries(kBayerList) == 0)
        return kNothingToRun;
    PassCorrectionValues(false);
    if (ImageCopies(kBayerList) > 0 && !Fit(ScratchMosaic, bayer->Rows, bayer->Columns))
        return kNoScratch;
    // Every Bayer-stage function works in place on the caller's image, so
    // the result is there when the walk ends: nothing is copied back.
    BayerImage = bayer;
    return ProcessingBayerPipeline();
}

int BildEntwicklungInterface1::Processing(C3I2Matrizen* planes)
{
    if (const int r = StartRun([&] { return CheckDimProcessing(planes); }); r != 0)
        return r;
    OutputPlanes = planes;
    if (ActiveEntries(kRgbList) == 0)
        return kNothingToRun;
    PassCorrectionValues(false);
    const int k = ImageCopies(kRgbList);
    RgbImage = WorkRgbImage = planes;
    if (k > 0) {
        if (!Fit(ScratchRgb, planes->Rows, planes->Columns))
            return kNoScratch;
        WorkRgbImage = &ScratchRgb;
    }
    const int result = ProcessingRGBPipeline();
    // After an odd number of swaps the result lies in the scratch planes.
    if (RgbImage == &ScratchRgb)
        StripeAlgorithmen(0)->BildCopy(&ScratchRgb, planes, 0);
    return result;
}

int BildEntwicklungInterface1::ProcessingFast(CI2Matrix* bayer, C3I2Matrizen* planes)
{
    if (const int r = StartRun([&] { return CheckDimProcessing(bayer, planes); }); r != 0)
        return r;
    InputImage = bayer;
    OutputPlanes = planes;
    BayerDimension.Init(bayer);
    if (ActiveEntries(kFastPlanesList) == 0)
        return kNothingToRun;
    UpdateLUTs();
    BayerImage = bayer;
    WorkRgbImage = planes;
    return ProcessingBM_RGB(1);
}

int BildEntwicklungInterface1::ProcessingFast(CI2Matrix* bayer, C3I1Matrix* rgb8)
{
    if (const int r = StartRun([&] { return CheckDimProcessing(bayer, rgb8); }); r != 0)
        return r;
    InputImage = bayer;
    Output8 = rgb8;
    BayerDimension.Init(bayer);
    if (ActiveEntries(kFast8List) == 0)
        return kNothingToRun;
    UpdateLUTs();
    return ProcessingBM_RGB(2);
}

int BildEntwicklungInterface1::ProcessingScan(int count, CI2Matrix** shots, C3I2Matrizen* planes)
{
    ProtocolCount = 0;
    CountProcessingCall();
    // The scan has no dimension check of its own, but its shots and planes
    // must exist before any stage may touch them.
    bool missing = count < 1 || !shots || Missing(planes);
    for (int i = 0; !missing && i < count; ++i)
        missing = Missing(shots[i]);
    if (missing)
        return kOddSize;
    for (int id : {kBayerList, kRgbList, kScanList, kParallelBlock})
        LoadSelectedBlock(id);
    OutputPlanes = planes;
    timeTable_->Reset();
    const bool withBayer = ActiveEntries(kBayerList) > 0;
    const bool withRgb = ActiveEntries(kRgbList) > 0;
    if (ActiveEntries(kScanList) == 0)
        return kNothingToRun;
    PassCorrectionValues(false);
    // The filters need the assembled scan in a copy; the shots are
    // assembled one by one and cannot take one.
    if (ImageCopies(kBayerList) > 0)
        return kNothingToRun;
    ScanShotCount = count;
    ScanShots = shots;
    // The scan stages write the current image in place; the k swaps of the
    // RGB filters then bring the result into the caller's planes.
    const int k = ImageCopies(kRgbList);
    RgbImage = WorkRgbImage = planes;
    if (k > 0) {
        if (!Fit(ScratchRgb, planes->Rows, planes->Columns))
            return kNoScratch;
        RgbImage = k % 2 == 1 ? &ScratchRgb : planes;
        WorkRgbImage = k % 2 == 1 ? planes : &ScratchRgb;
    }
    AccumulatorRed.Init(RgbImage->Rows, RgbImage->Columns, RgbImage->Red);
    AccumulatorGreen.Init(RgbImage->Rows, RgbImage->Columns, RgbImage->Green);
    AccumulatorBlue.Init(RgbImage->Rows, RgbImage->Columns, RgbImage->Blue);
    AccumulatorGreen2.Clear();
    if (AccumulatorGreen2.Create(RgbImage->Rows, RgbImage->Columns) != 0) {
        AccumulatorGreen2.Clear();
        return kNoScratch;
    }
    BayerDimension.Init(shots[0]);
    int result = 0;
    if (withBayer) {
        for (int i = 0; i < count; ++i) {
            InputImage = BayerImage = shots[i];
            BayerDimension.Init(shots[i]);
            result += ProcessingBayerPipeline();
        }
    }
    result += ProcessingScanPipeline();
    if (withRgb)
        result += ProcessingRGBPipeline();
    return result;
}

int BildEntwicklungInterface1::ProcessingReset()
{
    ProcessingCount = 0;
    LlidaCount = -2;
    return 0;
}

int BildEntwicklungInterface1::GetHighframeProcessingBrc(int id, int phase, CBereich_Offset* region)
{
    if (!BayerImage || !WorkRgbImage)
        return -1;
    CBildDimension in;
    CBildDimension out;
    in.Init(BayerImage);
    out.Init(WorkRgbImage);
    return GetHighframeProcessingBrc(id, phase, region, &in, &out);
}
