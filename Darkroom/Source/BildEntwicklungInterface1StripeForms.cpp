// The stripe forms of the sampling, highframe and RGB-stage handlers: each
// runs its single-pass operation once per stripe, on the stripe's own
// interface set and at the same time as the other stripes, then appends the
// stripes' timing in stripe order and, where the stripes wrote a second
// image, joins them and makes it the current one. An image that cannot be
// cut, or that the single pass would refuse, goes to the single pass.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "CTimeTable.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "PipelineStageValues.h"

#include <array>
#include <cstddef>
#include <utility>

using namespace pipeline_stages;

namespace {

// The border of the sampling forms, and of the filters.
constexpr int kSamplingBorder = 4;
constexpr int kFilterBorder = 32;
// Highframe stripe results, as the single pass answers them.
constexpr int kHighframeCopied = 3;
constexpr int kHighframeFailed = 4;

}  // namespace

int BildEntwicklungInterface1::RunSamplingStripes(SamplingOperation operation, int algorithm, int factor)
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const bool cut = BayerToRgbReady(BayerImage, RgbImage, WorkRgbImage, phase)
                     && ChooseStripeCount([&] { return IstParallelisierungBM_RGBMoeglich(kSamplingBorder); }) > 1
                     && (factor == 2 ? InitParallelisierungsStrukturenBM_RGB_2(kSamplingBorder)
                                     : InitParallelisierungsStrukturenBM_RGB_4(kSamplingBorder))
                            == 0;
    if (!cut) {
        StripeCountInUse = 1;
        return factor == 2 ? ProcessingBM_RGB_I2_Abtastung(algorithm) : ProcessingBM_RGB_I2_Abtastung2(algorithm);
    }
    const int result = RunStripes([&](int k) {
        const auto s = static_cast<std::size_t>(k);
        return (StripeInterpolation(k)->*operation)(algorithm, StripeRegion[s].RotOffset, &StripeBayer[s],
                                                    &StripeRed[s], &StripeGreen[s], &StripeBlue[s]);
    });
    AppendStripeInterpolationTables(algorithm);
    CopyParallelisierungsBildRGB();
    std::swap(RgbImage, WorkRgbImage);
    return result;
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung_OpenMP(int algorithm)
{
    return RunSamplingStripes(&HalmoInterpolationsInterface::RGBAbtastung, algorithm, 2);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Abtastung2_OpenMP(int algorithm)
{
    return RunSamplingStripes(&HalmoInterpolationsInterface::RGBAbtastung2, algorithm, 4);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Highframe_OpenMP(int id, int algorithm)
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const HighframeForm form = HighframeFormOf(id);
    HalmoInterpolationsInterface* own = StripeInterpolation(0);
    const int border = own->GetMaxBMIRand(algorithm);
    const bool cut = form && BayerToRgbReady(BayerImage, RgbImage, WorkRgbImage, phase)
                     && ChooseStripeCount([&] { return IstParallelisierungBM_RGBHFMoeglich(border); }) > 1
                     && InitParallelisierungsStrukturenBM_RGB_HF(id, border) == 0;
    if (!cut) {
        StripeCountInUse = 1;
        return ProcessingBM_RGB_I2_Highframe(id, algorithm);
    }
    // Each stripe's own result: 0, copied or failed.
    std::array<int, kMaxStripes> results{};
    results.fill(kHighframeFailed);
    RunStripes([&](int k) {
        const auto s = static_cast<std::size_t>(k);
        if (RoomForBorder(StripeRegion[s], border)) {
            results[s] = (StripeInterpolation(k)->*form)(algorithm, &StripeRegion[s], &StripeBayer[s], &StripeRed[s],
                                                         &StripeGreen[s], &StripeBlue[s]) != 0
                             ? kHighframeFailed
                             : 0;
        } else {
            BildAlgorithmenInterface* algorithms = StripeAlgorithmen(k);
            for (CI2Matrix* plane : {&StripeRed[s], &StripeGreen[s], &StripeBlue[s]})
                algorithms->BildCopy(&StripeBayer[s], plane, 0);
            results[s] = kHighframeCopied;
        }
        return results[s];
    });
    int sum = 0;
    for (int k = 0; k < StripeCountInUse; ++k) {
        const int result = results[static_cast<std::size_t>(k)];
        if (result == kHighframeCopied)
            timeTable_->AddEintrag(1, kHighframeCopyLabel);
        else
            timeTable_->AddTimeTable(own->GetZeittabelleS(algorithm));
        AppendInterpolationTables(StripeInterpolation(k), algorithm);
        sum += result;
    }
    CopyParallelisierungsBildRGBHF();
    std::swap(RgbImage, WorkRgbImage);
    return sum;
}

// The in-place colour, table and offset forms: op(stripe) on the current
// image's stripes, then each stripe's timing as table(stripe) gives it.
int BildEntwicklungInterface1::RunInPlaceStripes(const std::function<int(int)>& single,
                                                 const std::function<int(int)>& op,
                                                 const std::function<CTimeTable*(int)>& table, int algorithm)
{
    if (!UsableImage(RgbImage) || ChooseStripeCount([&] { return IstParallelisierungRGB_RGBMoeglich(0); }) < 2
        || InitParallelisierungsStrukturenRGB(0) != 0) {
        StripeCountInUse = 1;
        return single(algorithm);
    }
    RunStripes(op);
    for (int k = 0; k < StripeCountInUse; ++k)
        timeTable_->AddTimeTable(table(k));
    return 0;
}

int BildEntwicklungInterface1::RunColourStripes(ColourStripeStep step, int algorithm)
{
    const auto single = [&](int a) { return (this->*step.Single)(a); };
    const auto table = [&](int k) { return StripeFarbtransformation(k)->GetZeittabelle(); };
    return RunInPlaceStripes(
        single,
        [&](int k) {
            const auto s = static_cast<std::size_t>(k);
            return step.Apply(*StripeFarbtransformation(k), StripeRed[s], StripeGreen[s], StripeBlue[s]);
        },
        table, algorithm);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformation_OpenMP(int algorithm)
{
    const int maxGrey = BlockOf(kCorrectionBlock)->Ints[kMaxGrey];
    return RunColourStripes({&BildEntwicklungInterface1::ProcessingRGBFarbtransformation,
                             [&](HalmoFarbtransformationsInterface& c, CI2Matrix& r, CI2Matrix& g, CI2Matrix& b) {
                                 return c.Transformation(&r, &g, &b, maxGrey, algorithm);
                             }},
                            algorithm);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG_OpenMP(int algorithm)
{
    const int maxGrey = BlockOf(kCorrectionBlock)->Ints[kMaxGrey];
    return RunColourStripes({&BildEntwicklungInterface1::ProcessingRGBFarbtransformationRG,
                             [&](HalmoFarbtransformationsInterface& c, CI2Matrix& r, CI2Matrix& g, CI2Matrix& b) {
                                 return c.TransformationRG(&r, &g, &b, maxGrey, algorithm);
                             }},
                            algorithm);
}

// The white forms: the gains as a local copy per stripe (an operation may
// write into them), the offset, and max grey less the offset.
BildEntwicklungInterface1::WhiteStripeValues BildEntwicklungInterface1::WhiteValues()
{
    const Block& correction = *BlockOf(kCorrectionBlock);
    WhiteStripeValues v;
    v.Offset = correction.Ints[kOffset];
    v.Range = darkroom::TruncateToInt(static_cast<double>(correction.Ints[kMaxGrey]) - v.Offset);
    std::copy_n(correction.Doubles.begin() + kWhiteGains, 3, v.White.begin());
    return v;
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss_OpenMP(int algorithm)
{
    const WhiteStripeValues v = WhiteValues();
    return RunColourStripes({&BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeiss,
                             [&](HalmoFarbtransformationsInterface& c, CI2Matrix& r, CI2Matrix& g, CI2Matrix& b) {
                                 std::array<double, 3> white = v.White;
                                 return c.Transformation(&r, &g, &b, v.Range, white.data(), algorithm);
                             }},
                            algorithm);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset_OpenMP(int algorithm)
{
    const WhiteStripeValues v = WhiteValues();
    return RunColourStripes({&BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffset,
                             [&](HalmoFarbtransformationsInterface& c, CI2Matrix& r, CI2Matrix& g, CI2Matrix& b) {
                                 std::array<double, 3> white = v.White;
                                 return c.TransformationO(&r, &g, &b, v.Range, white.data(), v.Offset, algorithm);
                             }},
                            algorithm);
}

int BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut_OpenMP(int algorithm)
{
    UpdateLUTs();
    const WhiteStripeValues v = WhiteValues();
    // The single pass refuses a table that does not cover the range.
    if (!CombinedLutReady() || v.Range < 0 || v.Range > lutMax_)
        return ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut(algorithm);
    unsigned short* lut = combinedLut_.data();
    const int result =
        RunColourStripes({&BildEntwicklungInterface1::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut,
                          [&](HalmoFarbtransformationsInterface& c, CI2Matrix& r, CI2Matrix& g, CI2Matrix& b) {
                              std::array<double, 3> white = v.White;
                              return c.TransformationO(&r, &g, &b, v.Range, white.data(), v.Offset, lut, algorithm);
                          }},
                         algorithm);
    if (StripeCountInUse > 1)
        RecordAppliedLut();
    return result;
}

int BildEntwicklungInterface1::ProcessingLUTFarbtransformation_OpenMP(int algorithm)
{
    UpdateLUTs();
    if (!CombinedLutReady())
        return ProcessingLUTFarbtransformation(algorithm);
    const auto single = [&](int a) { return ProcessingLUTFarbtransformation(a); };
    const int result = RunInPlaceStripes(
        single,
        [&](int k) {
            return StripeAlgorithmen(k)->LookUpTransformation2(lutMax_, combinedLut_.data(),
                                                               &StripePlanes[static_cast<std::size_t>(k)], algorithm);
        },
        [&](int k) { return StripeAlgorithmen(k)->GetZeittabelle(); }, algorithm);
    if (StripeCountInUse > 1)
        RecordAppliedLut();
    return result;
}

int BildEntwicklungInterface1::ProcessingRGBOffsetKorrektur2_OpenMP(int algorithm)
{
    const int offset = BlockOf(kCorrectionBlock)->Ints[kOffset];
    const int minus = darkroom::TruncateToInt(-static_cast<double>(offset));
    const auto single = [&](int a) { return ProcessingRGBOffsetKorrektur2(a); };
    const int result = RunInPlaceStripes(
        single,
        [&](int k) {
            return StripeAlgorithmen(k)->GrauwertAddition(minus, &StripePlanes[static_cast<std::size_t>(k)],
                                                          algorithm);
        },
        [&](int k) { return StripeAlgorithmen(k)->GetZeittabelle(); }, algorithm);
    if (StripeCountInUse > 1) {
        int& applied = BlockOf(kImageStateBlock)->Ints[kStateOffset];
        applied = darkroom::TruncateToInt(static_cast<double>(applied) - offset);
    }
    return result;
}

// The filters read the current image's stripes (odd ones from a copy) and
// write the work image's and the alternate image's; the join makes one image
// of them, which becomes the current one.
int BildEntwicklungInterface1::RunFilterStripes(FilterOperation operation, int algorithm, int (BildEntwicklungInterface1::*single)(int))
{
    const int phase = BlockOf(kCorrectionBlock)->Ints[kBayerPhase];
    const bool ready = UsableImage(RgbImage) && UsableImage(WorkRgbImage) && darkroom::SameSize(RgbImage, WorkRgbImage)
                       && ValidPhase(phase) && !PlaneViews(*RgbImage).Overlap(PlaneViews(*WorkRgbImage));
    if (!ready || ChooseStripeCount([&] { return IstParallelisierungRGB_RGBMoeglich(kFilterBorder); }) < 2
        || InitParallelisierungsStrukturenRGB_RGB(kFilterBorder) != 0) {
        StripeCountInUse = 1;
        return (this->*single)(algorithm);
    }
    RunStripes([&](int k) {
        const auto s = static_cast<std::size_t>(k);
        return (StripeInterpolation(k)->*operation)(algorithm, &StripeRegion[s], &StripeInRed[s], &StripeInGreen[s],
                                                    &StripeInBlue[s], &StripeRed[s], &StripeGreen[s],
                                                    &StripeBlue[s]);
    });
    AppendStripeInterpolationTables(algorithm);
    CopyParallelisierungsBildRGB();
    std::swap(RgbImage, WorkRgbImage);
    return 0;
}

int BildEntwicklungInterface1::ProcessingRGBNoiseFilter_OpenMP(int algorithm)
{
    return RunFilterStripes(static_cast<FilterOperation>(&HalmoInterpolationsInterface::RauschFilter), algorithm,
                            &BildEntwicklungInterface1::ProcessingRGBNoiseFilter);
}

int BildEntwicklungInterface1::ProcessingRGBSharpFilter_OpenMP(int algorithm)
{
    return RunFilterStripes(static_cast<FilterOperation>(&HalmoInterpolationsInterface::SchaerfeFilter), algorithm,
                            &BildEntwicklungInterface1::ProcessingRGBSharpFilter);
}
