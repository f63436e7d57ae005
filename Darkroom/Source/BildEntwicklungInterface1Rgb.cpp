// The pipeline's RGB-stage handlers: the colour transformations with and
// without white, offset and tone table, the tone table alone, the two offset
// corrections and the noise and sharpening filters. Each hands the current
// RGB image and the image correction values to one operation of an owned
// interface and appends that operation's timing to the pipeline's table.
//
// The operations report their own failures in the image; a handler answers
// 0 once it has called its operation, and -1 with nothing written when the
// image slots or the tone table cannot serve the call.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "CTimeTable.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "PipelineStageValues.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

using namespace pipeline_stages;

namespace {

constexpr int kRefused = -1;

using PlainForm = int (HalmoFarbtransformationsInterface::*)(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int);
using FilterForm = int (HalmoInterpolationsInterface::*)(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                         CI2Matrix*, CI2Matrix*, CI2Matrix*);

// a - b, kept to the int range.
int Difference(int a, int b)
{
    return darkroom::TruncateToInt(static_cast<double>(a) - static_cast<double>(b));
}

// What the white forms of the colour transformation take: the white
// balance gains as a local copy, the offset, and max grey less the offset.
struct WhiteInputs
{
    WhiteInputs(const std::vector<int>& ints, const std::vector<double>& doubles)
        : offset(ints[kOffset]), range(Difference(ints[kMaxGrey], ints[kOffset]))
    {
        std::copy_n(doubles.begin() + kWhiteGains, 3, white.begin());
    }

    std::array<double, 3> white{};
    int offset;
    int range;
};

// A colour transformation without white on the current planes, in place.
int RunPlainTransformation(HalmoFarbtransformationsInterface& colour, PlainForm form, C3I2Matrizen* image,
                           int maxGrey, int algorithm, CTimeTable& table)
{
    if (!UsableImage(image))
        return kRefused;
    PlaneViews v(*image);
    (colour.*form)(&v.red, &v.green, &v.blue, maxGrey, algorithm);
    table.AddTimeTable(colour.GetZeittabelle());
    return 0;
}

// A filter reading the current planes and writing the work planes; the
// caller swaps the two images when it ran.
bool RunFilter(HalmoInterpolationsInterface& interpolation, FilterForm form, C3I2Matrizen* current,
               C3I2Matrizen* work, int phase, int algorithm, CTimeTable& table)
{
    if (!UsableImage(current) || !UsableImage(work) || !darkroom::SameSize(current, work) || !ValidPhase(phase))
        return false;
    PlaneViews in(*current);
    PlaneViews out(*work);
    // The filters read neighbours of every pixel they write.
    if (in.Overlap(out))
        return false;
    CBereich_Offset whole;
    whole.Init2(0, 0, current->Columns - 1, current->Rows - 1, phase);
    (interpolation.*form)(algorithm, &whole, &in.red, &in.green, &in.blue, &out.red, &out.green, &out.blue);
    table.AddTimeTable(interpolation.GetZeittabelleS(algorithm));
    table.AddTimeTable(interpolation.GetZeittabelleK(algorithm));
    return true;
}

}  // namespace

int BildEntwicklungInterface1::ProcessingRGBFarbtransformation(int algorithm)
{
    return RunPlainTransformation(*colours_[0], &HalmoFarbtransformationsInterface::Transformation, RgbImage,
                                  BlockOf(kCorrectionBlock)->Ints[kMaxGrey], algorithm, *timeTable_);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG(int algorithm)
{
    return RunPlainTransformation(*colours_[0], &HalmoFarbtransformationsInterface::TransformationRG, RgbImage,
                                  BlockOf(kCorrectionBlock)->Ints[kMaxGrey], algorithm, *timeTable_);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationBG(int algorithm)
{
    return RunPlainTransformation(*colours_[0], &HalmoFarbtransformationsInterface::TransformationBG, RgbImage,
                                  BlockOf(kCorrectionBlock)->Ints[kMaxGrey], algorithm, *timeTable_);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationRB(int algorithm)
{
    return RunPlainTransformation(*colours_[0], &HalmoFarbtransformationsInterface::TransformationRB, RgbImage,
                                  BlockOf(kCorrectionBlock)->Ints[kMaxGrey], algorithm, *timeTable_);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss(int algorithm)
{
    if (!UsableImage(RgbImage))
        return kRefused;
    const Block& correction = *BlockOf(kCorrectionBlock);
    WhiteInputs in(correction.Ints, correction.Doubles);
    PlaneViews v(*RgbImage);
    colours_[0]->Transformation(&v.red, &v.green, &v.blue, in.range, in.white.data(), algorithm);
    timeTable_->AddTimeTable(colours_[0]->GetZeittabelle());
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset(int algorithm)
{
    if (!UsableImage(RgbImage))
        return kRefused;
    const Block& correction = *BlockOf(kCorrectionBlock);
    WhiteInputs in(correction.Ints, correction.Doubles);
    PlaneViews v(*RgbImage);
    colours_[0]->TransformationO(&v.red, &v.green, &v.blue, in.range, in.white.data(), in.offset, algorithm);
    timeTable_->AddTimeTable(colours_[0]->GetZeittabelle());
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut(int algorithm)
{
    if (!UsableImage(RgbImage))
        return kRefused;
    UpdateLUTs();
    const Block& correction = *BlockOf(kCorrectionBlock);
    WhiteInputs in(correction.Ints, correction.Doubles);
    // The transformation looks the table up at every level up to its range:
    // a range the table does not cover (a negative offset, a grey range the
    // table could not be made for) would read past its end.
    if (!CombinedLutReady() || in.range < 0 || in.range > lutMax_)
        return kRefused;
    PlaneViews v(*RgbImage);
    colours_[0]->TransformationO(&v.red, &v.green, &v.blue, in.range, in.white.data(), in.offset,
                                 combinedLut_.data(), algorithm);
    timeTable_->AddTimeTable(colours_[0]->GetZeittabelle());
    RecordAppliedLut();
    return 0;
}

int BildEntwicklungInterface1::ProcessingLUTFarbtransformation(int algorithm)
{
    if (!UsableImage(RgbImage))
        return kRefused;
    UpdateLUTs();
    if (!CombinedLutReady())
        return kRefused;
    algorithms_[0]->LookUpTransformation2(lutMax_, combinedLut_.data(), RgbImage, algorithm);
    timeTable_->AddTimeTable(algorithms_[0]->GetZeittabelle());
    RecordAppliedLut();
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur(int algorithm)
{
    if (!UsableImage(RgbImage))
        return kRefused;
    // The operation writes back the offset it used; the pipeline keeps its own.
    int offset = BlockOf(kCorrectionBlock)->Ints[kOffset];
    PlaneViews v(*RgbImage);
    interpolations_[0]->RGBDynamikanpassung2(algorithm, offset, &v.red, &v.green, &v.blue);
    timeTable_->AddTimeTable(interpolations_[0]->GetZeittabelle(algorithm));
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur2(int algorithm)
{
    if (!UsableImage(RgbImage))
        return kRefused;
    const int offset = BlockOf(kCorrectionBlock)->Ints[kOffset];
    algorithms_[0]->GrauwertAddition(Difference(0, offset), RgbImage, algorithm);
    timeTable_->AddTimeTable(algorithms_[0]->GetZeittabelle());
    int& applied = BlockOf(kImageStateBlock)->Ints[kStateOffset];
    applied = Difference(applied, offset);
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBNoiseFilter(int algorithm)
{
    const auto form = static_cast<FilterForm>(&HalmoInterpolationsInterface::RauschFilter);
    if (!RunFilter(*interpolations_[0], form, RgbImage, WorkRgbImage, BlockOf(kCorrectionBlock)->Ints[kBayerPhase],
                   algorithm, *timeTable_))
        return kRefused;
    std::swap(RgbImage, WorkRgbImage);
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBSharpFilter(int algorithm)
{
    const auto form = static_cast<FilterForm>(&HalmoInterpolationsInterface::SchaerfeFilter);
    if (!RunFilter(*interpolations_[0], form, RgbImage, WorkRgbImage, BlockOf(kCorrectionBlock)->Ints[kBayerPhase],
                   algorithm, *timeTable_))
        return kRefused;
    std::swap(RgbImage, WorkRgbImage);
    return 0;
}

bool BildEntwicklungInterface1::CombinedLutReady() const
{
    return lutMax_ > 0 && combinedLut_.size() == static_cast<std::size_t>(lutMax_) + 1;
}

void BildEntwicklungInterface1::RecordAppliedLut()
{
    Block& state = *BlockOf(kImageStateBlock);
    state.Ints[kStateLutKind] = lutKind_;
    state.Ints[kStateMaxGrey] = combinedLut_[static_cast<std::size_t>(lutMax_)];
    state.Doubles[kStateGamma] = lutGamma_;
}
