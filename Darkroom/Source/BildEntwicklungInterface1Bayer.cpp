// The pipeline's Bayer-stage handlers and its three demosaic handlers. Each
// handler takes its numbers from the pipeline's blocks, calls one or two
// operations of the stripe-0 interfaces, records what it applied in the
// output state and appends the interfaces' timing to the pipeline's table.
// The Bayer-stage handlers change the current Bayer image in place.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "CTimeTable.h"
#include "DMatrizen000.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kCorrection = 4000;
constexpr int kInOut = 6000;
constexpr int kLowPassBlock = 1100;
constexpr int kBlemishBlock = 503;
constexpr int kLlidaCycle = 1000000;

// Ints of the correction block.
enum CorrectionInt {
    kBlackOffset = 0,
    kMaxGrey = 2,
    kPhase = 3,
    kFirstSensorRow = 5,
    kFirstSensorColumn = 6,
    kShadingType = 7,
    kWhiteCorrectionType = 8
};
// Ints and doubles of the output state.
enum InOutInt { kLutKindApplied = 1, kMaxGreyOut = 2, kShadingApplied = 5 };
enum InOutDouble { kGammaApplied = 3, kTemperatureApplied = 4, kTintApplied = 5 };

// Shading results.
constexpr int kSizeDiffers = 1;
constexpr int kNotShaded = 2;
// Demosaic results.
constexpr int kGreyCopy = 3;
constexpr int kInterpolationFailed = 4;
constexpr int kEightBitMaximum = 255;

void AppendTable(CTimeTable& to, CTimeTable* from)
{
    if (from)
        to.AddTimeTable(from);
}

// The smallest k >= 1 with 2^k >= value.
int BitsFor(int value)
{
    int k = 1;
    while (k < 31 && (std::int64_t{1} << k) < value)
        ++k;
    return k;
}

}  // namespace

void BildEntwicklungInterface1::AppendInterpolationTables(HalmoInterpolationsInterface* interpolation, int number)
{
    AppendTable(*timeTable_, interpolation->GetZeittabelleS(number));
    AppendTable(*timeTable_, interpolation->GetZeittabelleK(number));
}

// One shading with its reference brought up to date: 2 with -1 recorded when
// the reference is missing; 2 without a grey range, 1 when the interface
// finds the reference of another size, else 0, with applied recorded.
int BildEntwicklungInterface1::RunShading(bool valid, int applied, const ShadingStep& shade)
{
    std::vector<int>& state = BlockOf(kInOut)->Ints;
    if (!valid) {
        state[kShadingApplied] = -1;
        return kNotShaded;
    }
    const std::vector<int>& correction = BlockOf(kCorrection)->Ints;
    BildAlgorithmenInterface* algorithms = StripeAlgorithmen(0);
    int result = kNotShaded;
    if (correction[kMaxGrey] > 0)
        result = shade(*algorithms, correction[kMaxGrey], correction[kBlackOffset]) != 0 ? kSizeDiffers : 0;
    state[kShadingApplied] = applied;
    AppendTable(*timeTable_, algorithms->GetZeittabelle());
    return result;
}

int BildEntwicklungInterface1::ProcessingBlackShading(int algorithm)
{
    UpdateSchwarzRef();
    return RunShading(blackValid_, 1, [&](BildAlgorithmenInterface& a, int maxGrey, int offset) {
        return a.BlackShading(maxGrey, offset, BayerImage, &blackAkt_, algorithm);
    });
}

int BildEntwicklungInterface1::ProcessingWhiteShading(int algorithm)
{
    UpdateWeissRef();
    return RunShading(whiteValid_, 2, [&](BildAlgorithmenInterface& a, int maxGrey, int offset) {
        return a.WhiteShading(maxGrey, offset, BayerImage, &whiteAkt_, algorithm);
    });
}

int BildEntwicklungInterface1::ProcessingBlackWhiteShading(int algorithm)
{
    UpdateSchwarzRef();
    UpdateWeissRef();
    // Without a black reference only the white shading is possible; it
    // brings its reference up to date once more, which finds it current.
    if (whiteValid_ && !blackValid_)
        return ProcessingWhiteShading(algorithm);
    return RunShading(whiteValid_, 3, [&](BildAlgorithmenInterface& a, int maxGrey, int offset) {
        return a.BlackWhiteShading(maxGrey, offset, BayerImage, &blackAkt_, &whiteAkt_, algorithm);
    });
}

int BildEntwicklungInterface1::ProcessingShadingNachTyp(int algorithm)
{
    switch (BlockOf(kCorrection)->Ints[kShadingType]) {
    case 0: return 0;
    case 1: return ProcessingBlackShading(algorithm);
    case 2: return ProcessingWhiteShading(algorithm);
    case 3: return ProcessingBlackWhiteShading(algorithm);
    default: return kNotShaded;
    }
}

// Balances the mosaic to its strongest channel with the given gains and
// records them as applied.
void BildEntwicklungInterface1::BalanceMosaic(std::array<double, 3> gains, int algorithm)
{
    const std::vector<int>& correction = BlockOf(kCorrection)->Ints;
    BildAlgorithmenInterface* algorithms = StripeAlgorithmen(0);
    if (correction[kMaxGrey] > 0)
        algorithms->WeissAbgleich(correction[kMaxGrey], gains.data(), correction[kPhase], correction[kBlackOffset],
                                  BayerImage, algorithm);
    std::copy(gains.begin(), gains.end(), BlockOf(kInOut)->Doubles.begin());
}

int BildEntwicklungInterface1::ProcessingWhiteCorrection(int algorithm)
{
    const std::vector<double>& stored = BlockOf(kCorrection)->Doubles;
    BalanceMosaic({stored[0], stored[1], stored[2]}, algorithm);
    AppendTable(*timeTable_, StripeAlgorithmen(0)->GetZeittabelle());
    return 0;
}

int BildEntwicklungInterface1::ProcessingWhiteCorrectionRGB(int algorithm)
{
    ProcessingWhiteCorrection(algorithm);
    std::vector<double>& applied = BlockOf(kInOut)->Doubles;
    double temperature = 5000.0;
    double tint = 0.0;
    StripeFarbtransformation(0)->TransformationRGBFarbtemperatur(applied[0], applied[1], applied[2], temperature,
                                                                  tint, 0);
    applied[kTemperatureApplied] = temperature;
    applied[kTintApplied] = tint;
    return 0;
}

int BildEntwicklungInterface1::ProcessingWhiteCorrectionTint(int algorithm)
{
    const std::vector<double>& stored = BlockOf(kCorrection)->Doubles;
    const double temperature = stored[4];
    const double tint = stored[5];
    std::array<double, 3> gains{};
    StripeFarbtransformation(0)->TransformationRGBFarbtemperaturInvers(gains[0], gains[1], gains[2], temperature,
                                                                        tint, 0);
    BalanceMosaic(gains, algorithm);
    std::vector<double>& applied = BlockOf(kInOut)->Doubles;
    applied[kTemperatureApplied] = temperature;
    applied[kTintApplied] = tint;
    AppendTable(*timeTable_, StripeAlgorithmen(0)->GetZeittabelle());
    return 0;
}

int BildEntwicklungInterface1::ProcessingWhiteCorrection2(int algorithm)
{
    switch (BlockOf(kCorrection)->Ints[kWhiteCorrectionType]) {
    case 0:
        if (!RgbWhiteCorrectionLoaded)
            ReadFunktionsPrmFromListe(30, 0);
        return ProcessingWhiteCorrectionRGB(algorithm);
    case 1:
        if (!TintWhiteCorrectionLoaded)
            ReadFunktionsPrmFromListe(29, 0);
        return ProcessingWhiteCorrectionTint(algorithm);
    default: return ProcessingWhiteCorrectionRGB(algorithm);
    }
}

int BildEntwicklungInterface1::ProcessingBMLLIDAFilter(int algorithm)
{
    BildAlgorithmenInterface* algorithms = StripeAlgorithmen(0);
    if (++LlidaCount >= kLlidaCycle)
        LlidaCount = 0;
    if (LlidaCount == ProcessingCount) {
        algorithms->RekursiverTiefpassStep(BayerImage, algorithm);
    } else {
        // First run or missed frames: a new reference from this frame, with
        // as many bits as the grey range needs.
        LlidaCount = ProcessingCount;
        std::array<int, kWorkInts> ints{};
        std::array<double, kWorkDoubles> doubles{};
        algorithms->GetParameter(kLowPassBlock, ints.data(), doubles.data());
        ints[1] = BitsFor(BlockOf(kCorrection)->Ints[kMaxGrey]);
        algorithms->SetParameter(kLowPassBlock, ints.data(), doubles.data());
        algorithms->InitRekursivenTiefpassReferenz(BayerImage, algorithm);
    }
    AppendTable(*timeTable_, algorithms->GetZeittabelle());
    return 0;
}

int BildEntwicklungInterface1::ProcessingBMBlinkerKorrektur(int algorithm)
{
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    interpolation->BlinkerSuchenUndKorrigieren(algorithm, BayerImage);
    AppendTable(*timeTable_, interpolation->GetZeittabelleS(algorithm));
    return 0;
}

int BildEntwicklungInterface1::ProcessingBMBlemishKorrektur(int algorithm)
{
    if (!defects_)
        return 0;
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    // The defects are in sensor coordinates: the correction subtracts the
    // image's origin on the sensor.
    std::array<int, kWorkInts> ints{};
    std::array<double, kWorkDoubles> doubles{};
    interpolation->GetParameter(kBlemishBlock, ints.data(), doubles.data());
    const std::vector<int>& correction = BlockOf(kCorrection)->Ints;
    ints[0] = correction[kFirstSensorRow];
    ints[1] = correction[kFirstSensorColumn];
    interpolation->SetParameter(kBlemishBlock, ints.data(), doubles.data());
    interpolation->BlemishKorrektur(algorithm, BayerImage, defects_);
    AppendTable(*timeTable_, interpolation->GetZeittabelleS(algorithm));
    return 0;
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_Interpolation(int algorithm)
{
    // Without both images there is nothing to interpolate or copy.
    if (!BayerImage || !WorkRgbImage)
        return kInterpolationFailed;
    const int rows = BayerImage->Rows;
    const int columns = BayerImage->Columns;
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, BlockOf(kCorrection)->Ints[kPhase]);
    CI2Matrix red;
    CI2Matrix green;
    CI2Matrix blue;
    red.Init(WorkRgbImage->Rows, WorkRgbImage->Columns, WorkRgbImage->Red);
    green.Init(WorkRgbImage->Rows, WorkRgbImage->Columns, WorkRgbImage->Green);
    blue.Init(WorkRgbImage->Rows, WorkRgbImage->Columns, WorkRgbImage->Blue);
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    const int needed = 2 * interpolation->GetMaxBMIRand(algorithm) + 2;
    int result = 0;
    if (needed < columns - 1 && needed < rows - 1) {
        if (interpolation->BayermaskenInterpolation(algorithm, &region, BayerImage, &red, &green, &blue) != 0)
            result = kInterpolationFailed;
        AppendInterpolationTables(interpolation, algorithm);
    } else {
        // Too small for the algorithm's border: the mosaic as a grey image.
        BildAlgorithmenInterface* algorithms = StripeAlgorithmen(0);
        for (CI2Matrix* plane : {&red, &green, &blue})
            algorithms->BildCopy(BayerImage, plane, 0);
        timeTable_->AddEintrag(1, "Copy ProcessingBM_RGB_I2_Interpolation ");
        result = kGreyCopy;
    }
    std::swap(RgbImage, WorkRgbImage);
    return result;
}

// The first scratch mosaic of the input's size and the scratch planes of
// half the output's.
void BildEntwicklungInterface1::SizeFastScratch(int outRows, int outColumns)
{
    if (InputImage && (ScratchMosaic.Rows != InputImage->Rows || ScratchMosaic.Columns != InputImage->Columns))
        ScratchMosaic.Create(InputImage->Rows, InputImage->Columns);
    if (ScratchRgb.Rows != outRows / 2 || ScratchRgb.Columns != outColumns / 2)
        ScratchRgb.Create(outRows / 2, outColumns / 2);
}

int BildEntwicklungInterface1::InitInterpolationFastZB()
{
    if (OutputPlanes)
        SizeFastScratch(OutputPlanes->Rows, OutputPlanes->Columns);
    return 0;
}

int BildEntwicklungInterface1::InitInterpolationFastZB2()
{
    if (Output8)
        SizeFastScratch(Output8->Rows, Output8->Columns);
    return 0;
}

// The combined table when it covers the grey range the chains clamp to, else
// null (no tone table): a table of another range would be read past its end.
unsigned short* BildEntwicklungInterface1::FastDemosaicLut()
{
    return CombinedLutReady() && lutMax_ == BlockOf(kCorrection)->Ints[kMaxGrey] ? combinedLut_.data() : nullptr;
}

int BildEntwicklungInterface1::InitInterpolationFastPrm(int* ints, double* doubles, void** pointers)
{
    if (!ints || !doubles || !pointers)
        return -1;
    const Block* correction = BlockOf(kCorrection);
    ints[0] = correction->Ints[kBlackOffset];
    ints[1] = correction->Ints[kMaxGrey];
    ints[2] = correction->Ints[kPhase];
    std::copy_n(correction->Doubles.begin(), 3, doubles);
    DMatrix matrix(3, 3);
    if (StripeFarbtransformation(0)->GetMatrix(&matrix) == 0 && matrix.Rows == 3 && matrix.Columns == 3)
        std::copy_n(matrix.Elements, 9, doubles + 3);
    pointers[0] = &ScratchMosaic;
    pointers[1] = &ScratchRgb;
    pointers[2] = FastDemosaicLut();
    return 0;
}

// Reads the fast demosaic's block from the stripe-0 interpolation interface
// and fills it from the pipeline's settings.
void BildEntwicklungInterface1::PrepareFastDemosaicBlock(FastDemosaicBlock& block)
{
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    interpolation->GetParameter(kFastDemosaicBlock, block.Ints.data(), block.Doubles.data());
    interpolation->GetParameter(kFastDemosaicBlock, block.Pointers.data());
    InitInterpolationFastPrm(block.Ints.data(), block.Doubles.data(), block.Pointers.data());
}

// The output state after a fast demosaic: the gains and the table applied;
// without a table the output keeps the grey range, and 8-bit output tops
// out at 255.
void BildEntwicklungInterface1::RecordFastDemosaic(bool eightBit)
{
    Block* inOut = BlockOf(kInOut);
    std::copy_n(BlockOf(kCorrection)->Doubles.begin(), 3, inOut->Doubles.begin());
    if (FastDemosaicLut()) {
        RecordAppliedLut();
    } else {
        inOut->Ints[kLutKindApplied] = lutKind_;
        inOut->Ints[kMaxGreyOut] = BlockOf(kCorrection)->Ints[kMaxGrey];
        inOut->Doubles[kGammaApplied] = lutGamma_;
    }
    if (eightBit)
        inOut->Ints[kMaxGreyOut] = kEightBitMaximum;
}

// The fast demosaic in one pass: the block handed to the interface, then
// develop (interface, chain number) into the caller's output.
int BildEntwicklungInterface1::RunFastDemosaic(int algorithm, const FastStep& develop, bool eightBit)
{
    FastDemosaicBlock block;
    PrepareFastDemosaicBlock(block);
    HalmoInterpolationsInterface* interpolation = StripeInterpolation(0);
    interpolation->SetParameter(kFastDemosaicBlock, block.Ints.data(), block.Doubles.data());
    interpolation->SetParameter(kFastDemosaicBlock, block.Pointers.data());
    const int number = kFastDemosaicBlock + 1 + algorithm;
    const int result = develop(*interpolation, number) != 0 ? kInterpolationFailed : 0;
    AppendInterpolationTables(interpolation, number);
    RecordFastDemosaic(eightBit);
    return result;
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast(int algorithm)
{
    InitInterpolationFastZB();
    return RunFastDemosaic(
        algorithm,
        [&](HalmoInterpolationsInterface& i, int number) {
            return i.BayermaskenInterpolationPlus(number, InputImage, OutputPlanes);
        },
        false);
}

int BildEntwicklungInterface1::ProcessingBM_RGB_I2_InterpolationFast2(int algorithm)
{
    InitInterpolationFastZB2();
    return RunFastDemosaic(
        algorithm,
        [&](HalmoInterpolationsInterface& i, int number) {
            return i.BayermaskenInterpolationPlus(number, InputImage, Output8);
        },
        true);
}
