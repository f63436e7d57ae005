#include "FrameFeatureTypes.h"

#include <iterator>

namespace {

template <std::size_t N>
const char* NameOf(const char* const (&names)[N], std::uint32_t value, const char* outside)
{
    return value < N && names[value] ? names[value] : outside;
}

constexpr const char* kFeatureNames[FrameFeatureTypes::kFrameFeatureIdCount] = {
    "kFF_ModeGeneral1", "kFF_ModeSubsampling", "kFF_ModeGeneral2", "kFF_ModeVideo", "kFF_DataPath",
    "kFF_DigitalGain", "kFF_Format", "kFF_GeneralOffset", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr,
    // 16
    "kFF_ModeInterleaced", "kFF_ModeCmosSensor", "kFF_ModeNonInterleaced", nullptr, nullptr, nullptr, nullptr,
    nullptr, "kFF_NotifyEvents", nullptr,
    // 26
    "kFF_BlockNotify1", "kFF_BlockNotify2", "kFF_BlockEnable1", "kFF_BlockEnable2", nullptr, nullptr,
    "kFF_FrameId1", "kFF_FrameId2", "kFF_FrameId3", "kFF_FrameId4", nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,
    // 42
    "kFF_FlashDelayLow", "kFF_FlashDelayHigh", "kFF_OwnCaptDelayLow", "kFF_OwnCaptDelayHigh", "kFF_NextScanPosX",
    "kFF_NextScanPosY", "kFF_ExposureDelayLow", "kFF_ExposureDelayHigh", "kFF_ActScanPosX", "kFF_ActScanPosY",
    "kFF_Repetitions", "kFF_ExpFineTicks", "kFF_PreDelayLow", "kFF_PreDelayHigh", "kFF_PostDelayLow",
    "kFF_PostDelayHigh", "kFF_CaptureDelayLow", "kFF_CaptureDelayHigh", "kFF_ActScannerDelayLow",
    "kFF_ActScannerDelayHigh", "kFF_NextScannerDelayLow", "kFF_NextScannerDelayHigh",
    // 64
    "kFF_AoiStartX", "kFF_AoiStopX", "kFF_AoiStartY", "kFF_AoiStopY", "kFF_AoiHfrStartX", "kFF_AoiHfrStopX",
    "kFF_AoiHfrStartY", "kFF_AoiHfrStopY", "kFF_AoiOscnStartX", "kFF_AoiOscnStopX", "kFF_AoiOscnStartY",
    "kFF_AoiOscnStopY", "kFF_BinSkipX", "kFF_BinSkipY", nullptr, nullptr,
    // 80
    "kFF_AcqBlock00", "kFF_AcqBlock01", "kFF_AcqBlock02", "kFF_AcqBlock03", "kFF_AcqBlock04", "kFF_AcqBlock05",
    "kFF_AcqBlock06", "kFF_AcqBlock07", "kFF_AcqBlock08", "kFF_AcqBlock09", "kFF_AcqBlock10", "kFF_AcqBlock11",
    "kFF_AcqBlock12", "kFF_AcqBlock13", "kFF_AcqBlock14", "kFF_AcqBlock15", "kFF_AcqBlock16", "kFF_AcqBlock17",
    "kFF_AcqBlock18", "kFF_AcqBlock19", "kFF_AcqBlock20"};

constexpr const char* kBlockNumbers[FrameFeatureTypes::kBlocks] = {
    "kAcqBlock00", "kAcqBlock01", "kAcqBlock02", "kAcqBlock03", "kAcqBlock04", "kAcqBlock05", "kAcqBlock06",
    "kAcqBlock07", "kAcqBlock08", "kAcqBlock09", "kAcqBlock10", "kAcqBlock11", "kAcqBlock12", "kAcqBlock13",
    "kAcqBlock14", "kAcqBlock15", "kAcqBlock16", "kAcqBlock17", "kAcqBlock18", "kAcqBlock19", "kAcqBlock20"};

constexpr const char* kBlockFlagNames[FrameFeatureTypes::kBlocks] = {
    "block00", "block01", "block02", "block03", "block04", "block05", "block06", "block07", "block08", "block09",
    "block10", "block11", "block12", "block13", "block14", "block15", "block16", "block17", "block18", "block19",
    "block20"};

const char* TrueFalse(int value)
{
    return value ? "true" : "false";
}

} // namespace

FILE* FrameFeatureTypes::sDebugStream = stderr;

// ---- names ----

const char* FrameFeatureTypes::DelayType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kDT_Scanner", "kDT_Pre",   "kDT_Exposure",
                                        "kDT_Post",    "kDT_Flash", "kDT_NextScanner"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::DataPathType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kDP_Sensor2FireWire", "kDP_Sensor2Flash", "kDP_Flash2FireWire",
                                        "kDP_Sensor2RAM"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::DataSourceType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kDS_Sensor", "kDS_GrayX", "kDS_GrayY", "kDS_Grid"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::DataFormatType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kDF_Raw", "kDF_DNG", "kDF_JPGLQ", "kDF_JPGHQ"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::ReduceType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kRT_Sqrt", "kRT_Low", "kRT_High"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::PixelClockType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kPC_12288kHz", "kPC_18432kHz", "kPC_24576kHz",
                                        "kPC_16384kHz", "kPC_36864kHz", "kPC_32768kHz"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::SwapType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kSWT_Off", "kSWT_2Byte", "kSWT_Auto"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::ScannerPosType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kSP_Act", "kSP_Next"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::BlockType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kBT_WaitForPinEvent", "kBT_PinAction",      "kBT_Delay",     "kBT_Fixed",
                                        "kBT_StartTimer",      "kBT_WaitForTimer",   "kBT_ScannerPos"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::PinEventType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kPE_None",        "kPE_LowLevel",   "kPE_HighLevel", nullptr,
                                        "kPE_FallingEdge", "kPE_RisingEdge", "kPE_BoothEdges"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::PinActionType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kPA_None", "kPA_LowLevel", "kPA_HighLevel", "kPA_ToggleLevel"};
    return NameOf(names, value, "invalid");
}

const char* FrameFeatureTypes::BlockNumber2Str(std::uint32_t value)
{
    return NameOf(kBlockNumbers, value, "invalid");
}

const char* FrameFeatureTypes::FrameFeatureId2Str(std::uint32_t value)
{
    return NameOf(kFeatureNames, value, "unknown");
}

const char* FrameFeatureTypes::SubsamplingType2Str(std::uint32_t value)
{
    static const char* const names[] = {"kST_Factor2Pattern1100", "kST_Factor2Pattern1010", "kST_Factor2Pattern0101",
                                        "kST_Factor2Pattern0011"};
    return NameOf(names, value, "unknown");
}

const char* FrameFeatureTypes::PixelBytesText(std::uint32_t value)
{
    return value ? "2bpp" : "1bpp";
}

const char* FrameFeatureTypes::StableTransText(std::uint32_t value)
{
    return value ? "reduced-speed" : "max-speed";
}

const char* FrameFeatureTypes::BlackCorrectionText(std::uint32_t value)
{
    return value == 0 ? "dead-only" : value == 3 ? "all" : "unknown";
}

FrameFeatureTypes::RegisterField FrameFeatureTypes::FrmFeatBlockFlags1::Block(std::uint8_t n)
{
    return {NameOf(kBlockFlagNames, n, "block"), std::uint8_t(n % 16), 1, FieldStyle::Flag, nullptr};
}

// ---- register tables read backwards ----

bool FrameFeatureTypes::DelayTypeOfRegister(std::uint32_t id, DelayType& type)
{
    for (std::uint32_t t = 0; t < kDelayTypes; ++t)
        if (kDelayRegisters[t].low == id || kDelayRegisters[t].high == id) {
            type = DelayType(t);
            return true;
        }
    return false;
}

bool FrameFeatureTypes::ScannerPosTypeOfRegister(std::uint32_t id, ScannerPosType& type)
{
    for (std::uint32_t t = 0; t < 2; ++t)
        if (kScannerPosRegisters[t].low == id || kScannerPosRegisters[t].high == id) {
            type = ScannerPosType(t);
            return true;
        }
    return false;
}

// ---- debug output ----

FILE* FrameFeatureTypes::GetDebugStream()
{
    return sDebugStream;
}

FILE* FrameFeatureTypes::SetDebugStream(FILE* stream)
{
    FILE* before = sDebugStream;
    sDebugStream = stream;
    return before;
}

int FrameFeatureTypes::printf(const char* format, ...)
{
    if (!sDebugStream)
        return 0;
    va_list args;
    va_start(args, format);
    const int written = std::vfprintf(sDebugStream, format, args);
    va_end(args);
    return written < 0 ? 0 : written;
}

void FrameFeatureTypes::PrintTabs(int level)
{
    for (int i = 0; i < level; ++i)
        printf("  ");
}

void FrameFeatureTypes::PrintBool(const char* name, int value, int level)
{
    PrintTabs(level);
    printf("%s=%s\n", name, TrueFalse(value));
}

namespace {

void Open(const char* name, int level)
{
    FrameFeatureTypes::PrintTabs(level);
    FrameFeatureTypes::printf("%s={\n", name);
}

void Close(int level)
{
    FrameFeatureTypes::PrintTabs(level);
    FrameFeatureTypes::printf("}\n");
}

void Number(const char* name, unsigned long long value, int level)
{
    FrameFeatureTypes::PrintTabs(level);
    FrameFeatureTypes::printf("%s=%llu,\n", name, value);
}

void Named(const char* name, std::uint32_t value, const char* text, int level)
{
    FrameFeatureTypes::PrintTabs(level);
    FrameFeatureTypes::printf("%s=%u/\"%s\",\n", name, value, text);
}

} // namespace

void FrameFeatureTypes::PrintRegister(const char* name, std::uint16_t value, const RegisterField* fields,
                                      std::size_t count, int level)
{
    Open(name, level);
    for (std::size_t i = 0; i < count; ++i) {
        const RegisterField& f = fields[i];
        const auto v = static_cast<unsigned short>(f.Get(value));
        PrintTabs(level + 1);
        switch (f.style) {
        case FieldStyle::Flag:
            printf("%s=%s,\n", f.name, TrueFalse(v));
            break;
        case FieldStyle::Number:
            printf("%s=%hu/0x%hx,\n", f.name, v, v);
            break;
        case FieldStyle::Named:
            printf("%s=%hu/0x%hx/\"%s\",\n", f.name, v, v, f.text ? f.text(v) : "");
            break;
        case FieldStyle::PlusOne:
            printf("%s=%u,\n", f.name, unsigned(v) + 1);
            break;
        }
    }
    Close(level);
}

void FrameFeatureTypes::PrintAcqBlock(const char* name, std::uint16_t value, int level)
{
    switch (FrmFeatBlock::blocktype.Get(value)) {
    case kBT_WaitForPinEvent:
        Print(name, value, FrmFeatEventBlock::kFields, level);
        break;
    case kBT_PinAction:
        Print(name, value, FrmFeatActionBlock::kFields, level);
        break;
    case kBT_Delay:
    case kBT_StartTimer:
    case kBT_ScannerPos:
        Print(name, value, FrmFeatIndirectValueBlock::kFields, level);
        break;
    case kBT_WaitForTimer:
        Print(name, value, FrmFeatWaitTimerBlock::kFields, level);
        break;
    default:
        Print(name, value, FrmFeatBlock::kFields, level);
        break;
    }
}

void FrameFeatureTypes::PrintBlockFlags(const char* name, std::uint16_t value, std::uint32_t firstBlock, int level)
{
    Open(name, level);
    const std::uint32_t count = firstBlock == 0 ? 16 : kBlocks - firstBlock;
    for (std::uint32_t n = 0; n < count; ++n)
        PrintBool(kBlockFlagNames[firstBlock + n], (value >> n) & 1, level + 1);
    if (firstBlock != 0) {
        const RegisterField res = FrmFeatBlockFlags2::res;
        PrintRegister("flags", value, &res, 1, level + 1);
    }
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const Pos& pos, int level)
{
    Open(name, level);
    Number("x", pos.x, level + 1);
    Number("y", pos.y, level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const Dim& dim, int level)
{
    Open(name, level);
    Number("w", dim.w, level + 1);
    Number("h", dim.h, level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const Region& region, int level)
{
    Open(name, level);
    Print("pos", region.pos, level + 1);
    Print("dim", region.dim, level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const SubsamplingValue& value, int level)
{
    Open(name, level);
    PrintBool("enable", value.enable, level + 1);
    Named("type", value.type, SubsamplingType2Str(value.type), level + 1);
    Number("factor", value.factor, level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const TypedPos<SubsamplingValue>& value, int level)
{
    Open(name, level);
    Print("x", value.x, level + 1);
    Print("y", value.y, level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const Delays& delays, int level)
{
    Open(name, level);
    for (std::uint32_t t = 0; t < kDelayTypes; ++t)
        Number(DelayType2Str(t), delays.delay[t], level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const DataReduction& reduction, int level)
{
    Open(name, level);
    PrintBool("enable", reduction.enable, level + 1);
    Named("type", reduction.type, ReduceType2Str(reduction.type), level + 1);
    Close(level);
}

namespace {

// Pin fields pin1, pin2, ... with their names.
template <class T>
void PrintPins(const char* name, const char* field, const T* pins, std::uint32_t count,
               const char* (*text)(std::uint32_t), int level)
{
    Open(name, level);
    for (std::uint32_t i = 0; i < count; ++i) {
        FrameFeatureTypes::PrintTabs(level + 1);
        FrameFeatureTypes::printf("%s%u=%u/\"%s\",\n", field, i + 1, std::uint32_t(pins[i]), text(pins[i]));
    }
    Close(level);
}

} // namespace

void FrameFeatureTypes::Print(const char* name, const PinEvents& events, int level)
{
    PrintPins(name, "pin", events.pin, std::uint32_t(std::size(events.pin)), &PinEventType2Str, level);
}

void FrameFeatureTypes::Print(const char* name, const PinActions& actions, int level)
{
    PrintPins(name, "pin", actions.pin, std::uint32_t(std::size(actions.pin)), &PinActionType2Str, level);
}

void FrameFeatureTypes::Print(const char* name, const Block& block, int level)
{
    Open(name, level);
    PrintBool("enable", block.enable, level + 1);
    PrintBool("notify", block.notify, level + 1);
    Named("type", block.type, BlockType2Str(block.type), level + 1);
    switch (block.type) {
    case kBT_WaitForPinEvent:
        PrintPins("pinevents", "pin", block.val, 4, &PinEventType2Str, level + 1);
        break;
    case kBT_PinAction:
        PrintPins("pinactions", "pin", block.val, 6, &PinActionType2Str, level + 1);
        break;
    case kBT_Delay:
    case kBT_StartTimer:
        Named("delay", block.val[0], DelayType2Str(block.val[0]), level + 1);
        break;
    case kBT_WaitForTimer:
        Named("block", block.val[0], BlockNumber2Str(block.val[0]), level + 1);
        break;
    case kBT_ScannerPos:
        Named("scannerpos", block.val[0], ScannerPosType2Str(block.val[0]), level + 1);
        break;
    default:
        break;
    }
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const Data& data, int level)
{
    Open(name, level);
    PrintBool("bFrmHdr", data.bFrmHdr, level + 1);
    PrintBool("bExtFrmHdr", data.bExtFrmHdr, level + 1);
    PrintBool("bFrmTail", data.bFrmTail, level + 1);
    Print("region", data.region, level + 1);
    Print("binFac", data.binFac, level + 1);
    Print("subs", data.subs, level + 1);
    Print("delays", data.delays, level + 1);
    Named("dataPath", data.dataPath, DataPathType2Str(data.dataPath), level + 1);
    Named("dataSrc", data.dataSrc, DataSourceType2Str(data.dataSrc), level + 1);
    Named("dataFmt", data.dataFmt, DataFormatType2Str(data.dataFmt), level + 1);
    Print("dataReduction", data.dataReduction, level + 1);
    Named("pxlClk", data.pxlClk, PixelClockType2Str(data.pxlClk), level + 1);
    Named("dataSwap", data.dataSwap, SwapType2Str(data.dataSwap), level + 1);
    Print(ScannerPosType2Str(kSP_Act), data.scannerpos[kSP_Act], level + 1);
    Print(ScannerPosType2Str(kSP_Next), data.scannerpos[kSP_Next], level + 1);
    for (std::uint32_t b = 0; b < kBlocks; ++b)
        Print(BlockNumber2Str(b), data.blocks[b], level + 1);
    Close(level);
}

void FrameFeatureTypes::Print(const char* name, const DataFlags& flags, int level)
{
    Open(name, level);
    PrintBool("bFrmHdr", flags.bFrmHdr, level + 1);
    PrintBool("bExtFrmHdr", flags.bExtFrmHdr, level + 1);
    PrintBool("bFrmTail", flags.bFrmTail, level + 1);
    PrintBool("region", flags.region, level + 1);
    PrintBool("binFac", flags.binFac, level + 1);
    PrintBool("subs", flags.subs, level + 1);
    for (std::uint32_t t = 0; t < kDelayTypes; ++t)
        PrintBool(DelayType2Str(t), flags.delays[t], level + 1);
    PrintBool("dataPath", flags.dataPath, level + 1);
    PrintBool("dataSrc", flags.dataSrc, level + 1);
    PrintBool("dataFmt", flags.dataFmt, level + 1);
    PrintBool("dataReduction", flags.dataReduction, level + 1);
    PrintBool("pxlClk", flags.pxlClk, level + 1);
    PrintBool("dataSwap", flags.dataSwap, level + 1);
    PrintBool(ScannerPosType2Str(kSP_Act), flags.scannerpos[kSP_Act], level + 1);
    PrintBool(ScannerPosType2Str(kSP_Next), flags.scannerpos[kSP_Next], level + 1);
    for (std::uint32_t b = 0; b < kBlocks; ++b)
        PrintBool(BlockNumber2Str(b), flags.blocks[b], level + 1);
    Close(level);
}
