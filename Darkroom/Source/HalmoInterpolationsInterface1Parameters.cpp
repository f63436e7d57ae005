// The stored parameter blocks of the interpolation interface: their lengths,
// names and defaults, and what setting a block does to the members that
// take it.
#include "HalmoInterpolationsInterface1.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Interface = HalmoInterpolationsInterface1;

// Ids, record, name and the ints and doubles a block copies. A block without
// a name has no entry of its own for the length and name queries.
struct BlockInfo
{
    Interface::BlockIndex index;
    int ids[8];
    const char* name;
    int ints;
    int doubles;
};

constexpr BlockInfo kBlocks[] = {
    {Interface::kBlemishSuche, {1, 2, 5, 7, 9, 10}, "ID_BLEMISH_SUCHE_PRM", 5, 11},
    {Interface::kBlemishSucheBlk, {251, 252, 253, 254}, "ID_BLEMISH_SUCHE_BLK_PRM", 25, 3},
    {Interface::kBlemishKorrektur, {501, 503, 504, 505, 506, 507, 508, 509}, "ID_BLEMISH_KORREKTUR_PRM", 4, 1},
    {Interface::kAllgemein, {1999}, "ID_HKI_ALLGEMEIN_PRM", 2, 3},
    {Interface::kBMInterpolation, {2000}, "ID_BMINTERPOLATION_PRM", 9, 1},
    {Interface::kHFInterpolation, {3001}, "ID_HFINTERPOLATION_PRM", 1, 0},
    {Interface::kSiebMoire, {4001}, "ID_SIEBMOIREFILTER_PRM", 8, 0},
    {Interface::kBinning, {5001, 5003}, "ID_BINNING_INTERPOLATION_PRM", 6, 0},
    {Interface::kNoisefilter, {6001}, "ID_NOISEFILTER_PRM", 40, 6},
    {Interface::kBPMoire, {7001}, "ID_BPMOIREFILTER_PRM", 4, 0},
    {Interface::kSchaerfe, {11001}, "ID_SCHAERFEFILTER_PRM", 14, 0},
    {Interface::kFarbEntsaettigung, {12001}, "ID_FARBENTSAETTIGUNG_PRM", 0, 9},
    {Interface::kEntschmierung, {13001}, "ID_ENTSCHMIERUNG_PRM", 1, 3},
    {Interface::kRGBDynamik, {14001}, "ID_RGB_DYNAMIK_PRM", 0, 5},
    {Interface::kProcessing, {18001}, "ID_PROCESSING_PRM", 12, 0},
    {Interface::kVerzeichnung, {19001}, "ID_VERZEICHNUNG_PRM", 3, 20},
    {Interface::kHDRI, {20001}, "ID_HDRI_PRM", 1, 2},
    {Interface::kBMInterpolationPlus, {21001}, "ID_BMINTERPOLATION_PLUS_PRM", 3, 12},
    {Interface::kSigmaMoire, {8001}, nullptr, 2, 0},
    {Interface::kDestitch, {16001}, nullptr, 3, 1},
    {Interface::kAbtastung, {17001}, nullptr, 2, 0},
};

// An id without a named block: its name and the largest lengths of all blocks.
constexpr const char* kUnknownName = "ID_UNBEKANNT_PRM";
constexpr int kLargestInts = 40;
constexpr int kLargestDoubles = 20;

// Ids without a record of their own.
constexpr int kSwitchesId = 1001;          // block 2000 ints 0 and 1
constexpr int kIntervalId = 1003;          // progress callback interval
constexpr int kMaxGreyId = 2001;           // block 1999 int 0
constexpr int kSiebMoireLowId = 4002;      // block 4001 ints 0 to 3
constexpr int kSiebMoireHighId = 4008;     // block 4001 ints 4 to 7
constexpr int kPeakThresholdId = 2015;     // block 2000 int 2, read only
constexpr int kBlendWeightId = 2027;       // block 2000 double 0, read only
constexpr int kCurvatureThresholdId = 2031;  // block 2000 int 3, read only
// Pointer ids.
constexpr int kCallbackId = 1002;
constexpr int kCallbackWithContextId = 1004;
constexpr int kContextId = 1005;
constexpr int kCallbackWithPointerId = 1006;
constexpr int kPlusPointersId = 21001;
constexpr int kPlusPointers = 4;

// The blocks of the sieve-moire filters take four ints each.
constexpr int kSiebMoireHalf = 4;

bool IsPointerId(int id)
{
    return id == kCallbackId || id == kCallbackWithContextId || id == kContextId || id == kCallbackWithPointerId ||
           id == kPlusPointersId;
}

const BlockInfo* InfoOf(int id)
{
    for (const BlockInfo& info : kBlocks)
        for (int blockId : info.ids)
            if (blockId == id && blockId != 0)
                return &info;
    return nullptr;
}

const BlockInfo* NamedInfoOf(int id)
{
    const BlockInfo* info = InfoOf(id);
    return info && info->name ? info : nullptr;
}

template <typename T>
void Fill(T* target, std::initializer_list<T> values)
{
    std::copy(values.begin(), values.end(), target);
}

}  // namespace

void HalmoInterpolationsInterface1::FillBlockDefaults()
{
    ParameterBlock& search = Blocks[kBlemishSuche];
    for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
             &PunktSuche2, &PunktSuche4, &ClusterSuche1, ClusterSuche3.get(), ClusterSuche4.get(),
             ClusterSuche5.get(), &NLPSuche, SpaltenSuche1.get(), SpaltenSuche2.get()})
        member->GetParameter(search.Ints, search.Doubles);

    ParameterBlock& blinker = Blocks[kBlemishSucheBlk];
    for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
             &BlinkerSuche001, &BlinkerSuche002, &BlinkerSuche003, &BlinkerSuche005, &BlinkerSucheA001,
             &BlinkerSucheA002, &BlinkerSucheB001})
        member->GetParameter(blinker.Ints, blinker.Doubles);
    // Filter values of search-and-correct, the four-shot search's own
    // defaults, the search and correction ids, the rounds.
    Fill(blinker.Ints + 15, {2, 8, 8, 20, 4, 2, 259, 509, 1000, 1});
    Fill(blinker.Doubles, {0.5, 0.5, 0.5});

    ParameterBlock& correction = Blocks[kBlemishKorrektur];
    for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
             &Korrektur2, &Korrektur003, &Korrektur007, &ClusterKorrektur3, &ClusterGlaettung2, &DSKorrektur004,
             &RGBKorrektur000, &RGBKorrektur001, &RGBDSKorrektur000, &RGBDSKorrektur003})
        member->GetParameter(correction.Ints, correction.Doubles);

    Fill(Blocks[kAllgemein].Ints, {16383, 0});
    Fill(Blocks[kAllgemein].Doubles, {1.0, 1.0, 1.0});

    ParameterBlock& demosaic = Blocks[kBMInterpolation];
    Fill(demosaic.Ints, {0, 0, 2000, 100, 2, 1, 100, 1, 0});
    Fill(demosaic.Doubles, {0.8});
    FarbGlaettung1.GetParameter(demosaic.Ints, demosaic.Doubles);
    FarbGlaettung2.GetParameter(demosaic.Ints, demosaic.Doubles);

    Fill(Blocks[kHFInterpolation].Ints, {1});

    for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
             &SiebMoire002, &SiebMoire003, &SiebMoire005, &SiebMoire006, &SiebMoire007})
        member->GetParameter(Blocks[kSiebMoire].Ints, Blocks[kSiebMoire].Doubles);

    Fill(Blocks[kBinning].Ints, {Binning.GetFactor(), 0, 1, 1, 1, 1});

    ParameterBlock& noise = Blocks[kNoisefilter];
    int maxGrey = 0;
    bool lutType = false;
    NoisefilterHALMO.GetParameter(&maxGrey, &noise.Doubles[0], &noise.Ints[0], &lutType, &noise.Doubles[1]);
    noise.Ints[1] = lutType ? 1 : 0;
    NoisefilterSUSAN.GetParameter(&maxGrey, &noise.Ints[2], &noise.Doubles[2], &noise.Ints[3]);
    // A newly built local-mean filter: twelve low-pass settings of 1 and the
    // green, red and blue thresholds of 128; a newly built diffusion filter:
    // iterations, arithmetic, spacing, a kept value, table and phase flags,
    // time step and edge constant.
    std::fill(noise.Ints + 4, noise.Ints + 16, 1);
    Fill(noise.Ints + 16, {128, 128, 128});
    Fill(noise.Ints + 21, {8, 1, 2, 1, 0, 0});
    Fill(noise.Doubles + 3, {0.22, 12.0});

    Fill(Blocks[kBPMoire].Ints, {1, 20, 50, 400});
    SigmaMoire003.GetParameter(Blocks[kSigmaMoire].Ints, Blocks[kSigmaMoire].Doubles);
    SigmaMoire004.GetParameter(Blocks[kSigmaMoire].Ints, Blocks[kSigmaMoire].Doubles);
    Fill(Blocks[kSchaerfe].Ints, {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 256, 256, 6, 6});
    Fill(Blocks[kFarbEntsaettigung].Doubles, {10.0, 10.0, 10.0, 0.5, 2.0, 0.0, 2.0, 0.5, 3.0});
    Fill(Blocks[kEntschmierung].Ints, {7});
    Fill(Blocks[kEntschmierung].Doubles, {100.0, 197.5, 42.0});
    Fill(Blocks[kRGBDynamik].Doubles, {0.125, 0.5, 0.2989, 0.5866, 0.1145});
    Fill(Blocks[kDestitch].Ints, {576, 40, 3});
    Fill(Blocks[kDestitch].Doubles, {2.6});
    Fill(Blocks[kProcessing].Ints, {2133, 6009, 11013, 7003, 14003, 12009, 259, 509, 19003, 17006, 20002, 262});
    Fill(Blocks[kHDRI].Ints, {3});
    Fill(Blocks[kHDRI].Doubles, {0.4, 0.2});
}

void HalmoInterpolationsInterface1::ApplyFactorySettings(int maxGrey)
{
    WriteMaxGrey(maxGrey);
    Binning.RekonstruktionsVariante = 3;
    Binning.SetFactor(3);
    Blocks[kAllgemein].Ints[0] = maxGrey;
    Blocks[kAllgemein].Ints[1] = 50;
}

void HalmoInterpolationsInterface1::WriteMaxGrey(int maxGrey)
{
    for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
             &Farbinterpolation14, &Farbinterpolation17, &SiebMoire002, &SiebMoire003, &SiebMoire005,
             &SiebMoire006, &SiebMoire007, &HF001, &HFA001, &HFA002, &HFA003, &HF007, &HFB001, &HFB002, &HFB004,
             &HFB006, &HFB007, &HFB008, &HFD002, &Korrektur2, &Korrektur003, &Korrektur007, &ClusterKorrektur3,
             &DSKorrektur000, &DSKorrektur004, &RGBKorrektur000, &RGBKorrektur001, &RGBDSKorrektur000,
             &RGBDSKorrektur003, &BlinkerSuche001, &BlinkerSuche002, &BlinkerSuche003, &BlinkerSuche005,
             &BlinkerSucheA001, &BlinkerSucheA002, &BlinkerSucheB001})
        member->MaxGrau = maxGrey;
    Binning.MaxGrau = maxGrey;
    ApplyNoiseFilters(maxGrey);
}

void HalmoInterpolationsInterface1::ApplyNoiseFilters(int maxGrey)
{
    const ParameterBlock& noise = Blocks[kNoisefilter];
    NoisefilterHALMO.SetParameter(maxGrey, noise.Doubles[0], noise.Ints[0], noise.Ints[1] != 0, noise.Doubles[1]);
    NoisefilterSUSAN.SetParameter(maxGrey, noise.Ints[2], noise.Doubles[2], noise.Ints[3]);
}

void HalmoInterpolationsInterface1::ApplyBlock(int index)
{
    ParameterBlock& block = Blocks[index];
    int* ints = block.Ints;
    double* doubles = block.Doubles;
    switch (index) {
    case kBlemishSuche:
        SpaltenSucheAn = ints[2] != 0;
        ClusterSucheAn = ints[3] != 0;
        for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
                 &PunktSuche2, &PunktSuche4, &ClusterSuche1, ClusterSuche3.get(), ClusterSuche4.get(),
                 ClusterSuche5.get(), &NLPSuche, SpaltenSuche1.get(), SpaltenSuche2.get()})
            member->SetParameter(ints, doubles);
        break;
    case kBlemishSucheBlk:
        for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
                 &BlinkerSuche001, &BlinkerSuche002, &BlinkerSuche003, &BlinkerSuche005, &BlinkerSucheA001,
                 &BlinkerSucheA002, &BlinkerSucheB001})
            member->SetParameter(ints, doubles);
        break;
    case kBlemishKorrektur:
        for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
                 &Korrektur2, &Korrektur003, &Korrektur007, &DSKorrektur000, &DSKorrektur004, &ClusterKorrektur3,
                 &ClusterGlaettung2, &RGBKorrektur000, &RGBKorrektur001, &RGBDSKorrektur000, &RGBDSKorrektur003})
            member->SetParameter(ints, doubles);
        break;
    case kAllgemein:
        SetParameter(kMaxGreyId, ints, nullptr);
        break;
    case kBMInterpolation:
        RandModus = ints[8];
        SiebMoireAn = ints[0] != 0;
        SiebMoireVariante = ints[1] != 0;
        FarbGlaettung1.SetParameter(ints, doubles);
        FarbGlaettung2.SetParameter(ints, doubles);
        break;
    case kHFInterpolation:
        HFRandModus = ints[0];
        break;
    case kSiebMoire:
        for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
                 &SiebMoire002, &SiebMoire003, &SiebMoire005, &SiebMoire006, &SiebMoire007})
            member->SetParameter(ints, doubles);
        break;
    case kBinning:
        Binning.SetFactor(ints[0]);
        BinningGlaettungAn = ints[1] != 0;
        BinningBoxRadius = ints[2];
        BinningGewichtEingang = ints[3];
        BinningGewichtGeglaettet = ints[4];
        BinningDefektModus = ints[5];
        break;
    case kNoisefilter:
        ApplyNoiseFilters(Blocks[kAllgemein].Ints[0]);
        break;
    case kSigmaMoire:
        SigmaMoire003.SetParameter(ints, doubles);
        SigmaMoire004.SetParameter(ints, doubles);
        break;
    default:
        break;
    }
}

int HalmoInterpolationsInterface1::SetParameter(int id, int* ints, double* doubles)
{
    switch (id) {
    case kSwitchesId:
        if (!ints)
            return -1;
        std::copy_n(ints, 2, Blocks[kBMInterpolation].Ints);
        SiebMoireAn = ints[0] != 0;
        SiebMoireVariante = ints[1] != 0;
        return 0;
    case kIntervalId: {
        if (!ints)
            return -1;
        const int interval = std::max(ints[0], 1);
        Ueberwachung.CallbackInterval = interval;
        SiebMoire006.Zaehler.CallbackInterval = interval;
        SiebMoire007.Zaehler.CallbackInterval = interval;
        PassProgressToVariant();
        return 0;
    }
    case kMaxGreyId:
        if (!ints)
            return -1;
        Blocks[kAllgemein].Ints[0] = ints[0];
        Blocks[kAllgemein].IsSet = true;
        if (ints[0] > 0)
            WriteMaxGrey(ints[0]);
        return 0;
    case kSiebMoireLowId:
    case kSiebMoireHighId: {
        if (!ints)
            return -1;
        ParameterBlock& block = Blocks[kSiebMoire];
        const bool high = id == kSiebMoireHighId;
        std::copy_n(ints, kSiebMoireHalf, block.Ints + (high ? kSiebMoireHalf : 0));
        if (high) {
            SiebMoire007.SetParameter(block.Ints, block.Doubles);
        } else {
            for (MemberAlgorithm* member : std::initializer_list<MemberAlgorithm*>{
                     &SiebMoire002, &SiebMoire003, &SiebMoire005, &SiebMoire006})
                member->SetParameter(block.Ints, block.Doubles);
        }
        return 0;
    }
    default:
        break;
    }
    const BlockInfo* info = InfoOf(id);
    if (!info)
        return 0;
    if ((info->ints > 0 && !ints) || (info->doubles > 0 && !doubles))
        return -1;
    ParameterBlock& block = Blocks[info->index];
    if (info->ints > 0)
        std::copy_n(ints, info->ints, block.Ints);
    if (info->doubles > 0)
        std::copy_n(doubles, info->doubles, block.Doubles);
    block.IsSet = true;
    ApplyBlock(info->index);
    return 0;
}

int HalmoInterpolationsInterface1::GetParameter(int id, int* ints, double* doubles)
{
    const ParameterBlock& demosaic = Blocks[kBMInterpolation];
    const bool wantsInt = id != kBlendWeightId;
    if (wantsInt && !ints && (id == kSwitchesId || id == kIntervalId || id == kMaxGreyId ||
                              id == kSiebMoireLowId || id == kSiebMoireHighId || id == kPeakThresholdId ||
                              id == kCurvatureThresholdId))
        return -1;
    switch (id) {
    case kSwitchesId:
        std::copy_n(demosaic.Ints, 2, ints);
        return 0;
    case kIntervalId:
        ints[0] = Ueberwachung.CallbackInterval;
        return 0;
    case kMaxGreyId:
        ints[0] = Blocks[kAllgemein].Ints[0];
        return 0;
    case kSiebMoireLowId:
        std::copy_n(Blocks[kSiebMoire].Ints, kSiebMoireHalf, ints);
        return 0;
    case kSiebMoireHighId:
        std::copy_n(Blocks[kSiebMoire].Ints + kSiebMoireHalf, kSiebMoireHalf, ints);
        return 0;
    case kPeakThresholdId:
        ints[0] = demosaic.Ints[2];
        return 0;
    case kCurvatureThresholdId:
        ints[0] = demosaic.Ints[3];
        return 0;
    case kBlendWeightId:
        if (!doubles)
            return -1;
        doubles[0] = demosaic.Doubles[0];
        return 0;
    default:
        break;
    }
    const BlockInfo* info = InfoOf(id);
    if (!info)
        return 0;
    if ((info->ints > 0 && !ints) || (info->doubles > 0 && !doubles))
        return -1;
    const ParameterBlock& block = Blocks[info->index];
    std::copy_n(block.Ints, info->ints, ints);
    std::copy_n(block.Doubles, info->doubles, doubles);
    if (info->index == kBlemishSuche) {
        ints[2] = SpaltenSucheAn ? 1 : 0;
        ints[3] = ClusterSucheAn ? 1 : 0;
    }
    return 0;
}

int HalmoInterpolationsInterface1::GetParameterLen(int id, int& ints, int& doubles)
{
    const BlockInfo* info = NamedInfoOf(id);
    ints = info ? info->ints : kLargestInts;
    doubles = info ? info->doubles : kLargestDoubles;
    return 0;
}

int HalmoInterpolationsInterface1::GetParameterName(int id, char* name)
{
    if (!name)
        return -1;
    const BlockInfo* info = NamedInfoOf(id);
    const char* text = info ? info->name : kUnknownName;
    std::memcpy(name, text, std::strlen(text) + 1);
    return 0;
}

int HalmoInterpolationsInterface1::SetParameter(int id, void** pointers)
{
    if (!IsPointerId(id))
        return 0;
    if (!pointers)
        return -1;
    switch (id) {
    case kCallbackId:
        Ueberwachung.SetCountMsg(pointers[0]);
        SiebMoire006.SetCountMsg(pointers[0]);
        SiebMoire007.SetCountMsg(pointers[0]);
        PassProgressToVariant();
        break;
    case kCallbackWithContextId:
        Ueberwachung.SetCountMsgmC(pointers[0]);
        SiebMoire006.SetCountMsgmC(pointers[0]);
        SiebMoire007.SetCountMsgmC(pointers[0]);
        PassProgressToVariant();
        break;
    case kContextId:
        // Every monitor that calls the client's context callback passes the
        // client's context, so a callback that takes it for a pointer gets
        // its own pointer from every step.
        Ueberwachung.IntContext = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointers[0]));
        SiebMoire006.Zaehler.IntContext = Ueberwachung.IntContext;
        SiebMoire007.Zaehler.IntContext = Ueberwachung.IntContext;
        PassProgressToVariant();
        break;
    case kCallbackWithPointerId:
        Ueberwachung.SetCountMsgmCV(pointers[0]);
        Ueberwachung.PointerContext = pointers[1];
        break;
    default:
        std::copy_n(pointers, kPlusPointers, PlusZeiger);
        break;
    }
    return 0;
}

int HalmoInterpolationsInterface1::GetParameter(int id, void** pointers)
{
    if (!IsPointerId(id))
        return 0;
    if (!pointers)
        return -1;
    switch (id) {
    case kCallbackId:
        pointers[0] = reinterpret_cast<void*>(Ueberwachung.Callback1);
        break;
    case kCallbackWithContextId:
        pointers[0] = reinterpret_cast<void*>(Ueberwachung.Callback2);
        break;
    case kContextId:
        pointers[0] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(Ueberwachung.IntContext));
        break;
    case kCallbackWithPointerId:
        pointers[0] = reinterpret_cast<void*>(Ueberwachung.Callback3);
        pointers[1] = Ueberwachung.PointerContext;
        break;
    default:
        std::copy_n(PlusZeiger, kPlusPointers, pointers);
        break;
    }
    return 0;
}
