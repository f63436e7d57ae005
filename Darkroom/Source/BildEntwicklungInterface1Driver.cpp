// The pipeline driver: the walks over the function lists, the lazy loading of
// each function's parameter set, the dispatch from a function id to its
// handler (or its stripe form) and the processing protocol.
#include "BildEntwicklungInterface1.h"

#include "CTimeTable.h"
#include "ImageChecks.h"
#include "PipelineListBlocks.h"

#include <array>

namespace {

using namespace pipeline_lists;

constexpr int kIsoPosition = 4;
constexpr int kLastCatalogueId = 40;

int BayerToRgbListOf(int mode)
{
    return mode == 1 ? kFastPlanesList : mode == 2 ? kFast8List : kBayerToRgbList;
}

// One function list unpacked; a list the block cannot hold unpacks empty.
struct Entries
{
    int n = 0;
    std::array<int, BildEntwicklungInterface1::kMaxListEntries> ids{};
    std::array<int, BildEntwicklungInterface1::kMaxListEntries> numbers{};
    std::array<int, BildEntwicklungInterface1::kMaxListEntries> algorithms{};
    std::array<int, BildEntwicklungInterface1::kMaxListEntries> skips{};
};

// Unpacks the list of block id; an unknown block or a list of more entries
// than the driver reads gives an empty list.
Entries Unpack(BildEntwicklungInterface1& pipeline, int block)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    Entries e;
    if (pipeline.GetParameter(block, ints.data(), nullptr) != 0
        || pipeline.SetPipelinePrm(ints.data(), e.n, e.ids.data(), e.numbers.data(), e.algorithms.data(),
                                   e.skips.data())
               != 0)
        e.n = 0;
    return e;
}

}  // namespace

// Runs `run` (id, parameter number, algorithm) for each entry not skipped
// and sums the results; with strength mapping the number goes through the
// function's strength table for the image's ISO value first.
template <typename Run>
int BildEntwicklungInterface1::WalkList(int block, bool strengthMapping, Run run)
{
    const Entries e = Unpack(*this, block);
    const int iso = BlockOf(kCorrectionBlock)->Ints[kIsoPosition];
    int sum = 0;
    for (int k = 0; k < e.n; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (e.skips[i] != 0)
            continue;
        int number = e.numbers[i];
        if (strengthMapping)
            UpdateStaerkePrmNr(e.ids[i], iso, number);
        sum += run(e.ids[i], number, e.algorithms[i]);
    }
    return sum;
}

// Only the first entry of a Bayer-to-RGB list counts.
template <typename Run>
int BildEntwicklungInterface1::FirstEntry(int mode, Run run)
{
    const Entries e = Unpack(*this, BayerToRgbListOf(mode));
    return e.n >= 1 && e.skips[0] == 0 ? run(e.ids[0], e.numbers[0], e.algorithms[0]) : 0;
}

int BildEntwicklungInterface1::ProcessingBayerPipeline()
{
    return WalkList(kBayerList, false, [this](int id, int p, int a) { return ProcessingFunction(id, p, a); });
}

int BildEntwicklungInterface1::ProcessingBM_RGB(int mode)
{
    return FirstEntry(mode, [this](int id, int p, int a) { return ProcessingFunction(id, p, a); });
}

int BildEntwicklungInterface1::ProcessingRGBPipeline()
{
    return WalkList(kRgbList, true, [this](int id, int p, int a) { return ProcessingFunction(id, p, a); });
}

int BildEntwicklungInterface1::ProcessingScanPipeline()
{
    return WalkList(kScanList, true, [this](int id, int p, int a) { return ProcessingFunction(id, p, a); });
}

int BildEntwicklungInterface1::ProcessingBayerPipelinePrm()
{
    return WalkList(kBayerList, false, [this](int id, int p, int) { return ProcessingFunctionPrm(id, p); });
}

int BildEntwicklungInterface1::ProcessingBM_RGBPrm(int mode)
{
    return FirstEntry(mode, [this](int id, int p, int) { return ProcessingFunctionPrm(id, p); });
}

int BildEntwicklungInterface1::ProcessingRGBPipelinePrm()
{
    return WalkList(kRgbList, true, [this](int id, int p, int) { return ProcessingFunctionPrm(id, p); });
}

int BildEntwicklungInterface1::ProcessingFunctionPrm(int id, int number)
{
    LoadFunctionSetIfStale(id, number);
    return 0;
}

int BildEntwicklungInterface1::ProcessingFunction(int id, int number, int algorithm)
{
    int loaded = 1;
    int result = -1;
    if (id >= 0 && id <= kLastCatalogueId) {
        loaded = LoadFunctionSetIfStale(id, number) ? 1 : 0;
        result = RunHandler(id, algorithm);
    }
    // A run that would write more records than the protocol holds keeps the
    // first ones; the functions still run.
    if (ProtocolCount >= 0 && ProtocolCount < kMaxProtocolRecords) {
        double ms = 0.0;
        timeTable_->GetAktDifTime(ms);
        protocol_[static_cast<std::size_t>(ProtocolCount)] = {id, number, algorithm, loaded, result,
                                                              darkroom::TruncateToInt(ms)};
        ++ProtocolCount;
    }
    return result;
}

// The handler of a catalogue id; its stripe form when stripe interface sets
// exist.
int BildEntwicklungInterface1::RunHandler(int id, int algorithm)
{
    const bool striped = MaxStripeCount >= 2;
    switch (id) {
    case 0:
        return striped ? ProcessingBM_RGB_I2_Interpolation_OpenMP(algorithm)
                       : ProcessingBM_RGB_I2_Interpolation(algorithm);
    case 1: return ProcessingBlackShading(algorithm);
    case 2: return ProcessingWhiteShading(algorithm);
    case 3: return ProcessingBlackWhiteShading(algorithm);
    case 4: return ProcessingBMBlemishKorrektur(algorithm);
    case 5: return ProcessingBMBlinkerKorrektur(algorithm);
    case 6: return striped ? ProcessingRGBNoiseFilter_OpenMP(algorithm) : ProcessingRGBNoiseFilter(algorithm);
    case 7: return striped ? ProcessingRGBSharpFilter_OpenMP(algorithm) : ProcessingRGBSharpFilter(algorithm);
    case 8: return ProcessingRGBOffsetKorrektur(algorithm);
    case 10:
        return striped ? ProcessingRGBFarbtransformation_OpenMP(algorithm)
                       : ProcessingRGBFarbtransformation(algorithm);
    case 11:
        return striped ? ProcessingRGBFarbtransformationRG_OpenMP(algorithm)
                       : ProcessingRGBFarbtransformationRG(algorithm);
    case 12: return ProcessingRGBFarbtransformationBG(algorithm);
    case 13: return ProcessingRGBFarbtransformationRB(algorithm);
    case 14:
        return striped ? ProcessingLUTFarbtransformation_OpenMP(algorithm)
                       : ProcessingLUTFarbtransformation(algorithm);
    case 15: return ProcessingWhiteCorrection(algorithm);
    case 16:
        return striped ? ProcessingBM_RGB_I2_Abtastung_OpenMP(algorithm) : ProcessingBM_RGB_I2_Abtastung(algorithm);
    case 17:
        return striped ? ProcessingRGBOffsetKorrektur2_OpenMP(algorithm) : ProcessingRGBOffsetKorrektur2(algorithm);
    case 18:
        return striped ? ProcessingRGBFarbtransformationMitWeiss_OpenMP(algorithm)
                       : ProcessingRGBFarbtransformationMitWeiss(algorithm);
    case 19: return ProcessingBM_RGB_I2_Binning(algorithm);
    case 20: case 21: case 23: case 24: case 25: case 26:
        return striped ? ProcessingBM_RGB_I2_Highframe_OpenMP(id, algorithm)
                       : ProcessingBM_RGB_I2_Highframe(id, algorithm);
    case 22: return ProcessingBMLLIDAFilter(algorithm);
    case 27:
        return striped ? ProcessingBM_RGB_I2_Abtastung2_OpenMP(algorithm)
                       : ProcessingBM_RGB_I2_Abtastung2(algorithm);
    case 28: return ProcessingShadingNachTyp(algorithm);
    case 29: return ProcessingWhiteCorrectionTint(algorithm);
    case 30: return ProcessingWhiteCorrectionRGB(algorithm);
    case 31: return ProcessingWhiteCorrection2(algorithm);
    case 32: return ProcessingBMV_RGGB_ScanAssemble(algorithm);
    case 33: return ProcessingRGGB_ScanComplete(algorithm);
    case 34: return ProcessingRGGB_ScanBalance(algorithm);
    case 35: return ProcessingRGGB_RGB_ScanOut(algorithm);
    case 36:
        return striped ? ProcessingBM_RGB_I2_InterpolationFast_OpenMP(algorithm)
                       : ProcessingBM_RGB_I2_InterpolationFast(algorithm);
    case 37:
        return striped ? ProcessingBM_RGB_I2_InterpolationFast2_OpenMP(algorithm)
                       : ProcessingBM_RGB_I2_InterpolationFast2(algorithm);
    case 38:
        return striped ? ProcessingRGBFarbtransformationMitWeissMitOffset_OpenMP(algorithm)
                       : ProcessingRGBFarbtransformationMitWeissMitOffset(algorithm);
    case 40:
        return striped ? ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut_OpenMP(algorithm)
                       : ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut(algorithm);
    default:
        // 9 and 39 only load their sets: the colour matrix and the virtual
        // tone curve are taken up by the functions that follow them.
        return 0;
    }
}
