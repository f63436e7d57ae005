// The pipeline's frame: construction, the owned interfaces of every stripe,
// the pipeline's own parameter blocks and their records in parameter lists,
// the reset and the change of the stripe count.
#include "BildEntwicklungInterface1.h"

#include "BildAlgorithmenInterface.h"
#include "CTimeTable.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"
#include "ParameterRecords.h"
#include "PipelineFunctionBlocks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr int kOwnerKind = 3;
constexpr int kMaxGrey = 16383;
constexpr int kProtocolId = 9000;
constexpr std::string_view kUnknownName = "IDBE_UNBEKANNT_PRM";

// One block: its capacity, the values it exchanges (a list block exchanges
// a count and four ints per entry) and whether it is filed in lists.
struct BlockSpec
{
    int Id;
    const char* Name;
    int Capacity;
    int Ints;  // 0 for a list block
    int Doubles;
    bool Stored;
};

constexpr BlockSpec kBlocks[] = {
    {1000, "IDBE_BM_I2_PIPELINE_PRM", 80, 0, 0, true},
    {2000, "IDBE_RGB_I2_PIPELINE_PRM", 80, 0, 0, true},
    {3000, "IDBE_BM_RGB_I2_PRM", 20, 0, 0, true},
    {12000, "IDBE_BM_RGB_CI2_PRM", 20, 0, 0, true},
    {13000, "IDBE_BM_RGB_CI1_PRM", 20, 0, 0, true},
    {10000, "IDBE_SCAN_I2_PIPELINE_PRM", 80, 0, 0, true},
    {4000, "IDBE_BILD_KORREKTUR_PRM", 20, 11, 6, true},
    {6000, "IDBE_BILD_INOUT_PRM", 20, 8, 6, false},
    {11000, "IDBE_SCAN_INOUT_PRM", 20, 3, 0, false},
    {7000, "IDBE_PARALLEL_PRC_PRM", 20, 3, 0, true},
    {8000, "IDBE_FKT_STAERKE_PRM", 80, 0, 0, true},
    {5000, "IDBE_PIPELINE_AUSWAHL_PRM", 80, 8, 0, true},
};

// The blocks of a saved configuration, in the order they are written and read.
constexpr int kSavedBlocks[] = {1000, 2000, 3000, 12000, 13000, 4000, 7000, 8000, 5000, 10000};

const BlockSpec* SpecOf(int id)
{
    for (const BlockSpec& spec : kBlocks)
        if (spec.Id == id)
            return &spec;
    return nullptr;
}

int EntryLimit(const BlockSpec& spec)
{
    return std::min(BildEntwicklungInterface1::kMaxListEntries, (spec.Capacity - 1) / 4);
}

// The exchanged lengths of a block holding `block` ints.
void Lengths(const BlockSpec& spec, const std::vector<int>& ints, int& intCount, int& doubleCount)
{
    intCount = spec.Ints ? spec.Ints : ints[0] * 4 + 1;
    doubleCount = spec.Doubles;
}

}  // namespace

BildEntwicklungInterface* CreateBildEntwicklungInterface(int)
{
    return new BildEntwicklungInterface1();
}

int GetBildEntwicklungVersion(int& major, int& minor, int& revision, int& a, int& b, int& c, int& d)
{
    const std::unique_ptr<BildEntwicklungInterface> pipeline(CreateBildEntwicklungInterface(0));
    pipeline->GetVersion(major, minor, revision);
    a = 1;
    b = 1;
    c = minor;
    d = revision;
    return 0;
}

BildEntwicklungInterface1::BildEntwicklungInterface1()
    : InputImage(nullptr),
      OutputPlanes(nullptr),
      Output8(nullptr),
      BayerImage(nullptr),
      RgbImage(nullptr),
      WorkRgbImage(nullptr),
      ScanShots(nullptr),
      ScanShotCount(0),
      MaxStripeCount(1),
      StripeCountInUse(1),
      ParallelFunction(0),
      CurrentParameterNumber{},
      SelectionNumber{},
      ReloadFlag{},
      RgbWhiteCorrectionLoaded(false),
      TintWhiteCorrectionLoaded(false),
      ProtocolCount(0),
      ProcessingCount(0),
      LlidaCount(-2),
      parallelChanged_(false),
      strengthChanged_(false),
      protocol_{},
      functionList_(nullptr),
      defects_(nullptr),
      blackFunction_(-1),
      whiteFunction_(-1),
      blackValid_(false),
      whiteValid_(false),
      lutMax_(0),
      lutKind_(-1),
      lutInverse_(-1),
      lutGamma_(0.0),
      curveRenewed_(false)
{
    for (int tag : {4, 4, 5, 6, 6, 6, 5, 4})
        strengthTables_.emplace_back(tag);
    for (const BlockSpec& spec : kBlocks)
        blocks_.push_back(Block{std::vector<int>(static_cast<std::size_t>(spec.Capacity)),
                                std::vector<double>(static_cast<std::size_t>(spec.Capacity))});
    algorithms_[0].reset(CreateBildAlgorithmenInterface(kMaxGrey));
    interpolations_[0].reset(CreateHalmoInterpolationsInterface(kMaxGrey));
    colours_[0].reset(CreateHalmoFarbtransformationsInterface(kMaxGrey));
    piezo_.reset(CreateHalmoPiezoScanKalibrierungsInterface(interpolations_[0].get()));
    timeTable_ = std::make_unique<CTimeTable>();
    ResetFunktionsPrm();
}

BildEntwicklungInterface1::~BildEntwicklungInterface1()
{
    // The scan interface works on the interpolation interface: it goes first.
    piezo_.reset();
    // The derived references are the pipeline's; the client's stay its own.
    blackAkt_.Clear();
    whiteAkt_.Clear();
    // The red, green and blue accumulators are views of the caller's planes.
    ScratchMosaic.Clear();
    ScratchMosaic2.Clear();
    ScratchRgb.Clear();
    AlternateRgbOutput.Clear();
    AlternateRgbInput.Clear();
    AlternateOutput8.Clear();
    AccumulatorGreen2.Clear();
}

BildAlgorithmenInterface* BildEntwicklungInterface1::StripeAlgorithmen(int slot) const
{
    return slot >= 0 && slot < kMaxStripes ? algorithms_[static_cast<std::size_t>(slot)].get() : nullptr;
}

HalmoInterpolationsInterface* BildEntwicklungInterface1::StripeInterpolation(int slot) const
{
    return slot >= 0 && slot < kMaxStripes ? interpolations_[static_cast<std::size_t>(slot)].get() : nullptr;
}

HalmoFarbtransformationsInterface* BildEntwicklungInterface1::StripeFarbtransformation(int slot) const
{
    return slot >= 0 && slot < kMaxStripes ? colours_[static_cast<std::size_t>(slot)].get() : nullptr;
}

int BildEntwicklungInterface1::GetVersion(int& major, int& minor, int& revision)
{
    major = 1;
    minor = 0;
    revision = 0;
    return 0;
}

int BildEntwicklungInterface1::GetLastError()
{
    return 0;
}

BildEntwicklungInterface1::Block* BildEntwicklungInterface1::BlockOf(int id)
{
    for (std::size_t k = 0; k < std::size(kBlocks); ++k)
        if (kBlocks[k].Id == id)
            return &blocks_[k];
    return nullptr;
}

// Whether every entry of a list names a function that works on the mosaic
// alone: in the Bayer stage there are no RGB planes for a function to read
// or write.
bool BildEntwicklungInterface1::MosaicFunctionsOnly(const int* ints, int n)
{
    for (int k = 0; k < n; ++k) {
        int stage = -1;
        GetFunktionsTyp(ints[1 + 4 * k], stage);
        if (stage == 1 || stage == 2 || stage >= 5)
            return false;
    }
    return true;
}

int BildEntwicklungInterface1::SetParameter(int id, int* ints, double* doubles)
{
    const BlockSpec* spec = SpecOf(id);
    Block* block = BlockOf(id);
    if (!spec || !block || !ints || (spec->Doubles > 0 && !doubles))
        return -1;
    if (spec->Ints == 0) {
        const int n = ints[0];
        if (n < 0 || n > EntryLimit(*spec) || (id == 1000 && !MosaicFunctionsOnly(ints, n)))
            return -1;
        std::copy_n(ints, 4 * n + 1, block->Ints.begin());
    } else {
        std::copy_n(ints, spec->Ints, block->Ints.begin());
        std::copy_n(doubles, spec->Doubles, block->Doubles.begin());
    }
    if (id == 7000) {
        parallelChanged_ = true;
        UpdateParallelPrc();
    } else if (id == 8000) {
        strengthChanged_ = true;
        UpdateFktStaerkePrmFromListe();
    }
    return 0;
}

int BildEntwicklungInterface1::GetParameter(int id, int* ints, double* doubles)
{
    if (!ints)
        return -1;
    if (id == kProtocolId) {
        ints[0] = ProtocolCount;
        for (int r = 0; r < ProtocolCount; ++r)
            std::copy_n(protocol_[static_cast<std::size_t>(r)].begin(), kProtocolInts, ints + 1 + r * kProtocolInts);
        return 0;
    }
    const BlockSpec* spec = SpecOf(id);
    const Block* block = BlockOf(id);
    if (!spec || !block || (spec->Doubles > 0 && !doubles))
        return -1;
    int intCount = 0;
    int doubleCount = 0;
    Lengths(*spec, block->Ints, intCount, doubleCount);
    std::copy_n(block->Ints.begin(), intCount, ints);
    std::copy_n(block->Doubles.begin(), doubleCount, doubles);
    return 0;
}

int BildEntwicklungInterface1::GetParameterLen(int id, int& ints, int& doubles)
{
    if (id == kProtocolId) {
        ints = ProtocolCount * kProtocolInts + 1;
        doubles = 0;
        return 0;
    }
    if (const BlockSpec* spec = SpecOf(id)) {
        Lengths(*spec, BlockOf(id)->Ints, ints, doubles);
        return 0;
    }
    // Any other id: one pair of arrays of this size serves every block.
    ints = 0;
    doubles = 0;
    for (std::size_t k = 0; k < std::size(kBlocks); ++k) {
        int i = 0;
        int d = 0;
        Lengths(kBlocks[k], blocks_[k].Ints, i, d);
        ints = std::max(ints, i);
        doubles = std::max(doubles, d);
    }
    return 0;
}

int BildEntwicklungInterface1::GetParameterName(int id, char* name)
{
    return GetParameterName(id, name, kNameCapacity);
}

int BildEntwicklungInterface1::GetParameterName(int id, char* name, int size)
{
    const BlockSpec* spec = SpecOf(id);
    return pipeline_blocks::CopyName(spec ? std::string_view(spec->Name) : kUnknownName, name, size);
}

int BildEntwicklungInterface1::WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list)
{
    const BlockSpec* spec = SpecOf(id);
    if (!spec || !list)
        return -1;
    return ParameterRecords::Write(*this, kOwnerKind, id, number, list);
}

int BildEntwicklungInterface1::ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list)
{
    const BlockSpec* spec = SpecOf(id);
    if (!spec || !list)
        return -1;
    const int key[ParameterRecords::kKeyLength] = {kOwnerKind, id, number};
    ProzessPrm record;
    if (list->Get(ParameterRecords::kKeyLength, key, record) != 0)
        return 0;
    // The record overwrites the block's current values up to the block's
    // length (a list block: its capacity); SetParameter then checks the count.
    std::array<int, kWorkInts> ints{};
    std::array<double, kWorkDoubles> doubles{};
    GetParameter(id, ints.data(), doubles.data());
    const int intLength = spec->Ints ? spec->Ints : spec->Capacity;
    std::copy_n(record.IPrm, std::clamp(record.IPrmLen, 0, intLength), ints.begin());
    std::copy_n(record.DPrm, std::clamp(record.DPrmLen, 0, spec->Doubles), doubles.begin());
    return SetParameter(id, ints.data(), doubles.data());
}

int BildEntwicklungInterface1::WriteParameterToProzessPrm(ProzessPrmListe* list, int number)
{
    for (int id : kSavedBlocks)
        WriteParameterToProzessPrm(id, number, list);
    return 0;
}

int BildEntwicklungInterface1::ReadParameterFromProzessPrm(ProzessPrmListe* list, int number)
{
    for (int id : kSavedBlocks)
        ReadParameterFromProzessPrm(id, number, list);
    return 0;
}

int BildEntwicklungInterface1::WriteParameterToFunktionsPrmListe(int number)
{
    return functionList_ ? WriteParameterToProzessPrm(functionList_, number) : 0;
}

int BildEntwicklungInterface1::ReadParameterFromFunktionsPrmListe(int number)
{
    return functionList_ ? ReadParameterFromProzessPrm(functionList_, number) : 0;
}

int BildEntwicklungInterface1::WriteParameterToFunktionsPrmListe(int id, int number)
{
    return functionList_ ? WriteParameterToProzessPrm(id, number, functionList_) : 0;
}

int BildEntwicklungInterface1::ReadParameterFromFunktionsPrmListe(int id, int number)
{
    return functionList_ ? ReadParameterFromProzessPrm(id, number, functionList_) : 0;
}

int BildEntwicklungInterface1::GetParameterNummern(int id, int max, int& count, int* numbers)
{
    return functionList_ ? GetParameterNummern(id, max, count, numbers, functionList_) : 0;
}

int BildEntwicklungInterface1::GetParameterNummern(int id, int max, int& count, int* numbers, ProzessPrmListe* list)
{
    const int result = ParameterRecords::SetNumbers(kOwnerKind, id, max, count, numbers, list);
    if (result == 0)
        std::stable_sort(numbers, numbers + count);
    return result;
}

int BildEntwicklungInterface1::DeleteParameterFromProzessPrm(int id, int number)
{
    return functionList_ ? DeleteParameterFromProzessPrm(id, number, functionList_) : 0;
}

int BildEntwicklungInterface1::DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list)
{
    return ParameterRecords::Delete(kOwnerKind, id, number, list);
}

int BildEntwicklungInterface1::SetFunktionsPrmListe(ProzessPrmListe* list)
{
    ResetFunktionsPrm();
    functionList_ = list;
    if (!list)
        return 0;
    ReadParameterFromProzessPrm(5000, 0, list);
    const std::vector<int>& selection = BlockOf(5000)->Ints;
    const std::pair<int, int> byselection[] = {{1000, 0}, {2000, 1}, {3000, 2}, {12000, 6},
                                               {13000, 7}, {7000, 3}, {8000, 4}};
    for (const auto& [id, slot] : byselection)
        ReadParameterFromProzessPrm(id, selection[static_cast<std::size_t>(slot)], list);
    ReadParameterFromProzessPrm(4000, 0, list);
    ReadParameterFromProzessPrm(10000, selection[5], list);
    return 0;
}

int BildEntwicklungInterface1::GetFunktionsPrmListe(ProzessPrmListe** list)
{
    if (!list)
        return -1;
    *list = functionList_;
    return 0;
}

int BildEntwicklungInterface1::ResetFunktionsPrm()
{
    functionList_ = nullptr;
    defects_ = nullptr;
    ResetReferences();
    for (int id : {4000, 6000, 11000}) {
        Block* block = BlockOf(id);
        std::fill(block->Ints.begin(), block->Ints.end(), 0);
        std::fill(block->Doubles.begin(), block->Doubles.end(), 0.0);
    }
    RgbWhiteCorrectionLoaded = false;
    TintWhiteCorrectionLoaded = false;
    for (int id : {1000, 2000, 3000, 12000, 13000, 10000, 8000})
        BlockOf(id)->Ints[0] = 0;
    strengthChanged_ = false;
    CurrentParameterNumber.fill(-1);
    SelectionNumber.fill(-1);
    ReloadFlag.fill(1);
    // Each strength table: one row for ISO 100, one level, set 0, named
    // after the block it numbers.
    const int iso100[1] = {100};
    for (int k = 0; k < static_cast<int>(strengthTables_.size()); ++k) {
        static constexpr int kFirstIdOfTable[] = {6, 7, 14, 10, 9, 11, 22, 5};
        const int id = kFirstIdOfTable[k];
        int block = 0;
        char name[ProzessPrm::kNameSize] = {};
        ForEachInstance(id, false, [&](auto& owner, int blockId) {
            block = blockId;
            owner.GetParameterName(blockId, name);
        });
        strengthTables_[static_cast<std::size_t>(k)].Init(block, name, 1, iso100, 1, 0);
    }
    ProcessingCount = 0;
    LlidaCount = -2;
    ProtocolCount = 0;
    std::vector<int>& correction = BlockOf(4000)->Ints;
    correction[1] = 1;
    std::vector<double>& gains = BlockOf(4000)->Doubles;
    std::vector<double>& applied = BlockOf(6000)->Doubles;
    for (std::vector<double>* d : {&gains, &applied}) {
        (*d)[0] = (*d)[1] = (*d)[2] = (*d)[3] = 1.0;
        (*d)[4] = 5000.0;
        (*d)[5] = 0.0;
    }
    std::vector<int>& parallel = BlockOf(7000)->Ints;
    parallel[0] = 0;
    parallel[1] = 1;
    parallel[2] = 0;
    parallelChanged_ = false;
    std::vector<int>& selection = BlockOf(5000)->Ints;
    std::fill(selection.begin(), selection.end(), 0);
    return 0;
}

int BildEntwicklungInterface1::UpdateParallelPrc()
{
    if (!parallelChanged_)
        return 0;
    const std::vector<int>& parallel = BlockOf(7000)->Ints;
    ParallelFunction = parallel[0];
    const int wanted = std::clamp(parallel[1], 1, kMaxStripes);
    for (int slot = MaxStripeCount; slot < wanted; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        algorithms_[s].reset(CreateBildAlgorithmenInterface(kMaxGrey));
        interpolations_[s].reset(CreateHalmoInterpolationsInterface(kMaxGrey));
        colours_[s].reset(CreateHalmoFarbtransformationsInterface(kMaxGrey));
    }
    for (int slot = wanted; slot < MaxStripeCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        algorithms_[s].reset();
        interpolations_[s].reset();
        colours_[s].reset();
    }
    if (wanted != MaxStripeCount) {
        MaxStripeCount = wanted;
        ReloadFlag.fill(1);
    }
    parallelChanged_ = false;
    return 0;
}

int BildEntwicklungInterface1::UpdateFktStaerkePrmFromListe()
{
    if (!strengthChanged_)
        return 0;
    const std::vector<int>& entries = BlockOf(8000)->Ints;
    for (int k = 0; k < entries[0]; ++k) {
        const int* entry = entries.data() + 1 + 4 * k;
        ReadFunktionsStaerkePrmFromListe(entry[0], entry[1]);
        SetFunktionsStaerkeUndSkip(entry[0], entry[2], entry[3]);
    }
    strengthChanged_ = false;
    return 0;
}

int BildEntwicklungInterface1::SetBlemishPixel(CBlemishPixel2* defects)
{
    defects_ = defects;
    return 0;
}

int BildEntwicklungInterface1::GetBlemishPixel(CBlemishPixel2** defects)
{
    if (!defects)
        return -1;
    *defects = defects_;
    return 0;
}

CTimeTable* BildEntwicklungInterface1::GetZeittabelle()
{
    return timeTable_.get();
}
