// The vocabulary of a FireWire back's frame features: the feature ids, the
// bit layouts of the 16-bit register values, the enumerations of the typed
// settings and the records of the frame-feature model, with their names and
// debug dumps. Ids, bit positions and values are what the back expects and
// reports. The frame-feature model derives from this class; the Loden
// device handle uses the ids and register layouts directly.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>

class FrameFeatureTypes {
public:
    // ---- feature ids (the back may have any subset) ----
    enum FrameFeatureId : std::uint32_t {
        kFF_ModeGeneral1 = 0,
        kFF_ModeSubsampling = 1,
        kFF_ModeGeneral2 = 2,
        kFF_ModeVideo = 3,
        kFF_DataPath = 4,
        kFF_DigitalGain = 5,
        kFF_Format = 6,
        kFF_GeneralOffset = 7,
        kFF_ModeInterleaced = 16,
        kFF_ModeCmosSensor = 17,
        kFF_ModeNonInterleaced = 18,
        kFF_NotifyEvents = 24,
        kFF_BlockNotify1 = 26,
        kFF_BlockNotify2 = 27,
        kFF_BlockEnable1 = 28,
        kFF_BlockEnable2 = 29,
        kFF_FrameId1 = 32,
        kFF_FrameId2 = 33,
        kFF_FrameId3 = 34,
        kFF_FrameId4 = 35,
        kFF_FlashDelayLow = 42,
        kFF_FlashDelayHigh = 43,
        kFF_OwnCaptDelayLow = 44,
        kFF_OwnCaptDelayHigh = 45,
        kFF_NextScanPosX = 46,
        kFF_NextScanPosY = 47,
        kFF_ExposureDelayLow = 48,
        kFF_ExposureDelayHigh = 49,
        kFF_ActScanPosX = 50,
        kFF_ActScanPosY = 51,
        kFF_Repetitions = 52,
        kFF_ExpFineTicks = 53,
        kFF_PreDelayLow = 54,
        kFF_PreDelayHigh = 55,
        kFF_PostDelayLow = 56,
        kFF_PostDelayHigh = 57,
        kFF_CaptureDelayLow = 58,
        kFF_CaptureDelayHigh = 59,
        kFF_ActScannerDelayLow = 60,
        kFF_ActScannerDelayHigh = 61,
        kFF_NextScannerDelayLow = 62,
        kFF_NextScannerDelayHigh = 63,
        kFF_AoiStartX = 64,
        kFF_AoiStopX = 65,
        kFF_AoiStartY = 66,
        kFF_AoiStopY = 67,
        kFF_AoiHfrStartX = 68,
        kFF_AoiHfrStopX = 69,
        kFF_AoiHfrStartY = 70,
        kFF_AoiHfrStopY = 71,
        kFF_AoiOscnStartX = 72,
        kFF_AoiOscnStopX = 73,
        kFF_AoiOscnStartY = 74,
        kFF_AoiOscnStopY = 75,
        kFF_BinSkipX = 76,
        kFF_BinSkipY = 77,
        kFF_AcqBlock00 = 80,
        kFF_AcqBlock20 = 100,
    };
    static constexpr std::uint32_t kFrameFeatureIdCount = 101;
    static constexpr std::uint32_t AcqBlockId(std::uint32_t block) { return kFF_AcqBlock00 + block; }

    // ---- enumerations of the settings ----
    enum DelayType : std::uint32_t { kDT_Scanner, kDT_Pre, kDT_Exposure, kDT_Post, kDT_Flash, kDT_NextScanner };
    static constexpr std::uint32_t kDelayTypes = 6;
    enum DataPathType : std::uint32_t { kDP_Sensor2FireWire, kDP_Sensor2Flash, kDP_Flash2FireWire, kDP_Sensor2RAM };
    enum DataSourceType : std::uint32_t { kDS_Sensor, kDS_GrayX, kDS_GrayY, kDS_Grid };
    enum DataFormatType : std::uint32_t { kDF_Raw, kDF_DNG, kDF_JPGLQ, kDF_JPGHQ };
    enum ReduceType : std::uint32_t { kRT_Sqrt, kRT_Low, kRT_High };
    // Not in frequency order.
    enum PixelClockType : std::uint32_t {
        kPC_12288kHz,
        kPC_18432kHz,
        kPC_24576kHz,
        kPC_16384kHz,
        kPC_36864kHz,
        kPC_32768kHz
    };
    enum SwapType : std::uint32_t { kSWT_Off, kSWT_2Byte, kSWT_Auto };
    enum ScannerPosType : std::uint32_t { kSP_Act, kSP_Next };
    enum BlockType : std::uint32_t {
        kBT_WaitForPinEvent,
        kBT_PinAction,
        kBT_Delay,
        kBT_Fixed,
        kBT_StartTimer,
        kBT_WaitForTimer,
        kBT_ScannerPos,
        kBT_None = 0xFFFFFFFF // the back has no such block
    };
    // 3 has no name.
    enum PinEventType : std::uint32_t {
        kPE_None = 0,
        kPE_LowLevel = 1,
        kPE_HighLevel = 2,
        kPE_FallingEdge = 4,
        kPE_RisingEdge = 5,
        kPE_BoothEdges = 6
    };
    enum PinActionType : std::uint32_t { kPA_None, kPA_LowLevel, kPA_HighLevel, kPA_ToggleLevel };
    static constexpr std::uint32_t kBlocks = 21; // BlockNumber 0 to 20
    enum SubsamplingType : std::uint32_t {
        kST_Factor2Pattern1100,
        kST_Factor2Pattern1010,
        kST_Factor2Pattern0101,
        kST_Factor2Pattern0011
    };

    // Constant names; "invalid" for a value out of range ("unknown" for ids
    // and subsampling types).
    static const char* DelayType2Str(std::uint32_t value);
    static const char* DataPathType2Str(std::uint32_t value);
    static const char* DataSourceType2Str(std::uint32_t value);
    static const char* DataFormatType2Str(std::uint32_t value);
    static const char* ReduceType2Str(std::uint32_t value);
    static const char* PixelClockType2Str(std::uint32_t value);
    static const char* SwapType2Str(std::uint32_t value);
    static const char* ScannerPosType2Str(std::uint32_t value);
    static const char* BlockType2Str(std::uint32_t value);
    static const char* PinEventType2Str(std::uint32_t value);
    static const char* PinActionType2Str(std::uint32_t value);
    static const char* BlockNumber2Str(std::uint32_t value);
    static const char* FrameFeatureId2Str(std::uint32_t value);
    static const char* SubsamplingType2Str(std::uint32_t value);

    // ---- register layouts ----
    // How a field prints: a flag as true/false, a number, a number with a
    // name, or a number shown one larger (counts stored minus one).
    enum class FieldStyle : std::uint8_t { Flag, Number, Named, PlusOne };
    struct RegisterField {
        const char* name;
        std::uint8_t shift;
        std::uint8_t width;
        FieldStyle style;
        const char* (*text)(std::uint32_t);

        constexpr std::uint16_t Mask() const { return std::uint16_t(((1u << width) - 1) << shift); }
        constexpr std::uint32_t Get(std::uint16_t value) const { return std::uint32_t(value & Mask()) >> shift; }
        constexpr std::uint16_t Put(std::uint16_t value, std::uint32_t field) const
        {
            return std::uint16_t((value & ~Mask()) | ((field << shift) & Mask()));
        }
    };

    static const char* PixelBytesText(std::uint32_t value);
    static const char* StableTransText(std::uint32_t value);
    static const char* BlackCorrectionText(std::uint32_t value);

    // Id 0.
    struct FrmFeatModeGeneral1 {
        static constexpr RegisterField overscan{"overscan", 0, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField imageshift{"imageshift", 1, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField swap16{"swap16", 2, 1, FieldStyle::Named, &SwapType2Str};
        static constexpr RegisterField datasource{"datasource", 3, 2, FieldStyle::Named, &DataSourceType2Str};
        static constexpr RegisterField pixclock{"pixclock", 5, 3, FieldStyle::Named, &PixelClockType2Str};
        static constexpr RegisterField pixelbytes{"pixelbytes", 8, 1, FieldStyle::Named, &PixelBytesText};
        static constexpr RegisterField frmheader{"frmheader", 9, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField extheader{"extheader", 10, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField shifttwo{"shifttwo", 11, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField frmtail{"frmtail", 12, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField stabletrans{"stabletrans", 13, 1, FieldStyle::Named, &StableTransText};
        static constexpr RegisterField reduce{"reduce", 14, 2, FieldStyle::Named, &ReduceType2Str};
        static constexpr RegisterField kFields[] = {overscan, imageshift, swap16,   datasource, pixclock,    pixelbytes,
                                                    frmheader, extheader, shifttwo, frmtail,    stabletrans, reduce};
    };
    // Id 2: read and kept, not mapped to settings.
    struct FrmFeatModeGeneral2 {
        static constexpr RegisterField blonoff{"blonoff", 0, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField blcorr{"blcorr", 1, 3, FieldStyle::Named, &BlackCorrectionText};
        static constexpr RegisterField res1{"res1", 4, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField channelcompens{"channelcompens", 8, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField multichannel{"multichannel", 9, 3, FieldStyle::PlusOne, nullptr};
        static constexpr RegisterField antimoire{"antimoire", 12, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField binstepx{"binstepx", 13, 1, FieldStyle::PlusOne, nullptr};
        static constexpr RegisterField binstepy{"binstepy", 14, 1, FieldStyle::PlusOne, nullptr};
        static constexpr RegisterField res2{"res2", 15, 1, FieldStyle::Number, nullptr};
        static constexpr RegisterField kFields[] = {blonoff,   blcorr,   res1,     channelcompens, multichannel,
                                                    antimoire, binstepx, binstepy, res2};
    };
    // Id 1.
    struct FrmFeatModeSubsampling {
        static constexpr RegisterField enasubx{"enasubx", 0, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField subsamplx{"subsamplx", 1, 3, FieldStyle::Named, &SubsamplingType2Str};
        static constexpr RegisterField enasuby{"enasuby", 4, 1, FieldStyle::Flag, nullptr};
        static constexpr RegisterField subsamply{"subsamply", 5, 3, FieldStyle::Named, &SubsamplingType2Str};
        static constexpr RegisterField binningy{"binningy", 8, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField binningx{"binningx", 12, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField kFields[] = {enasubx, subsamplx, enasuby, subsamply, binningy, binningx};
    };
    // Ids 76 (x) and 77 (y). A binning factor is stored as it is, a
    // subsampling factor f as f - 1.
    struct FrmFeatBinSkip {
        static constexpr RegisterField bin1{"bin1", 0, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField skip1{"skip1", 4, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField bin2{"bin2", 8, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField skip2{"skip2", 12, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField kFields[] = {bin1, skip1, bin2, skip2};
    };
    // Ids 26 (notify) and 28 (enable): bit n is block n (0 to 15).
    struct FrmFeatBlockFlags1 {
        static RegisterField Block(std::uint8_t n);
    };
    // Ids 27 (notify) and 29 (enable): bits 0 to 4 are blocks 16 to 20.
    struct FrmFeatBlockFlags2 {
        static constexpr RegisterField res{"res", 5, 11, FieldStyle::Number, nullptr};
    };
    // Acquisition block registers (ids 80 to 100): the block type in bits
    // 0-3, the other bits by type.
    struct FrmFeatBlock {
        static constexpr RegisterField blocktype{"blocktype", 0, 4, FieldStyle::Named, &BlockType2Str};
        static constexpr RegisterField res{"res", 4, 12, FieldStyle::Number, nullptr};
        static constexpr RegisterField kFields[] = {blocktype, res};
    };
    struct FrmFeatEventBlock { // type 0
        static constexpr RegisterField eventinpin1{"eventinpin1", 4, 3, FieldStyle::Named, &PinEventType2Str};
        static constexpr RegisterField eventinpin2{"eventinpin2", 7, 3, FieldStyle::Named, &PinEventType2Str};
        static constexpr RegisterField eventinpin3{"eventinpin3", 10, 3, FieldStyle::Named, &PinEventType2Str};
        static constexpr RegisterField eventinpin4{"eventinpin4", 13, 3, FieldStyle::Named, &PinEventType2Str};
        static constexpr RegisterField kFields[] = {FrmFeatBlock::blocktype, eventinpin1, eventinpin2, eventinpin3,
                                                    eventinpin4};
    };
    struct FrmFeatActionBlock { // type 1
        static constexpr RegisterField actionoutpin1{"actionoutpin1", 4, 2, FieldStyle::Named, &PinActionType2Str};
        static constexpr RegisterField actionoutpin2{"actionoutpin2", 6, 2, FieldStyle::Named, &PinActionType2Str};
        static constexpr RegisterField actionoutpin3{"actionoutpin3", 8, 2, FieldStyle::Named, &PinActionType2Str};
        static constexpr RegisterField actionoutpin4{"actionoutpin4", 10, 2, FieldStyle::Named, &PinActionType2Str};
        static constexpr RegisterField actionoutpin5{"actionoutpin5", 12, 2, FieldStyle::Named, &PinActionType2Str};
        static constexpr RegisterField actionoutpin6{"actionoutpin6", 14, 2, FieldStyle::Named, &PinActionType2Str};
        static constexpr RegisterField kFields[] = {FrmFeatBlock::blocktype, actionoutpin1, actionoutpin2,
                                                    actionoutpin3, actionoutpin4, actionoutpin5, actionoutpin6};
    };
    struct FrmFeatIndirectValueBlock { // types 2, 4, 6: value features index .. index + count - 1
        static constexpr RegisterField count{"count", 4, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField index{"index", 8, 8, FieldStyle::Named, &FrameFeatureId2Str};
        static constexpr RegisterField kFields[] = {FrmFeatBlock::blocktype, count, index};
    };
    struct FrmFeatWaitTimerBlock { // type 5
        static constexpr RegisterField res{"res", 4, 4, FieldStyle::Number, nullptr};
        static constexpr RegisterField block{"block", 8, 8, FieldStyle::Named, &BlockNumber2Str};
        static constexpr RegisterField kFields[] = {FrmFeatBlock::blocktype, res, block};
    };

    // Delay registers (low, high) by DelayType, and scanner-position
    // registers (x, y) by ScannerPosType.
    struct RegisterPair {
        FrameFeatureId low;
        FrameFeatureId high;
    };
    static constexpr RegisterPair kDelayRegisters[kDelayTypes] = {
        {kFF_ActScannerDelayLow, kFF_ActScannerDelayHigh}, {kFF_PreDelayLow, kFF_PreDelayHigh},
        {kFF_ExposureDelayLow, kFF_ExposureDelayHigh},     {kFF_PostDelayLow, kFF_PostDelayHigh},
        {kFF_FlashDelayLow, kFF_FlashDelayHigh},           {kFF_NextScannerDelayLow, kFF_NextScannerDelayHigh}};
    static constexpr RegisterPair kScannerPosRegisters[2] = {{kFF_ActScanPosX, kFF_ActScanPosY},
                                                             {kFF_NextScanPosX, kFF_NextScanPosY}};
    // The DelayType (or ScannerPosType) that an indirect block's first value
    // feature names; false for an id that names none.
    static bool DelayTypeOfRegister(std::uint32_t id, DelayType& type);
    static bool ScannerPosTypeOfRegister(std::uint32_t id, ScannerPosType& type);

    // ---- records of the model ----
    struct Pos {
        std::uint16_t x;
        std::uint16_t y;
    };
    struct Dim {
        std::uint16_t w;
        std::uint16_t h;
    };
    struct Region {
        Pos pos;
        Dim dim;
    };
    struct SubsamplingValue {
        int enable;
        SubsamplingType type;
        std::uint16_t factor;
    };
    template <class T>
    struct TypedPos {
        T x;
        T y;
    };
    static bool IsEqual(const SubsamplingValue& a, const SubsamplingValue& b)
    {
        return a.enable == b.enable && a.type == b.type && a.factor == b.factor;
    }
    static bool IsEqual(const TypedPos<SubsamplingValue>& a, const TypedPos<SubsamplingValue>& b)
    {
        return IsEqual(a.x, b.x) && IsEqual(a.y, b.y);
    }
    // Indexed by DelayType; numbers as the back defines them.
    struct Delays {
        std::uint32_t delay[kDelayTypes];
    };
    struct DataReduction {
        int enable;
        ReduceType type;
    };
    struct PinEvents {
        PinEventType pin[4];
    };
    struct PinActions {
        PinActionType pin[6];
    };
    // val holds, by type: pin events (type 0, words 0-3), pin actions
    // (type 1), a DelayType (types 2 and 4), a block number (type 5), a
    // ScannerPosType (type 6); type 3 uses none.
    struct Block {
        int enable;
        int notify;
        BlockType type;
        std::uint32_t val[6];
    };
    struct Data {
        int bFrmHdr;
        int bExtFrmHdr;
        int bFrmTail;
        Region region;
        Pos binFac;
        TypedPos<SubsamplingValue> subs;
        Delays delays;
        DataPathType dataPath;
        DataSourceType dataSrc;
        DataFormatType dataFmt;
        DataReduction dataReduction;
        PixelClockType pxlClk;
        SwapType dataSwap;
        Pos scannerpos[2];
        Block blocks[kBlocks];
    };
    // Which parts of a Data to apply (non-zero = apply), 41 in all.
    struct DataFlags {
        int bFrmHdr;
        int bExtFrmHdr;
        int bFrmTail;
        int region;
        int binFac;
        int subs;
        int delays[kDelayTypes];
        int dataPath;
        int dataSrc;
        int dataFmt;
        int dataReduction;
        int pxlClk;
        int dataSwap;
        int scannerpos[2];
        int blocks[kBlocks];
    };
    static_assert(sizeof(DataFlags) == 41 * sizeof(int), "41 flags");

    // ---- debug output ----
    static FILE* GetDebugStream();
    // Returns the stream used before.
    static FILE* SetDebugStream(FILE* stream);
    // Formatted text to the debug stream; the count written, 0 without a stream.
    static int printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void PrintTabs(int level);
    static void PrintBool(const char* name, int value, int level);
    // A register value dumped field by field.
    template <std::size_t N>
    static void Print(const char* name, std::uint16_t value, const RegisterField (&fields)[N], int level)
    {
        PrintRegister(name, value, fields, N, level);
    }
    static void PrintRegister(const char* name, std::uint16_t value, const RegisterField* fields, std::size_t count,
                              int level);
    // An acquisition block register, laid out by its block type.
    static void PrintAcqBlock(const char* name, std::uint16_t value, int level);
    static void PrintBlockFlags(const char* name, std::uint16_t value, std::uint32_t firstBlock, int level);
    static void Print(const char* name, const Pos& pos, int level);
    static void Print(const char* name, const Dim& dim, int level);
    static void Print(const char* name, const Region& region, int level);
    static void Print(const char* name, const SubsamplingValue& value, int level);
    static void Print(const char* name, const TypedPos<SubsamplingValue>& value, int level);
    static void Print(const char* name, const Delays& delays, int level);
    static void Print(const char* name, const DataReduction& reduction, int level);
    static void Print(const char* name, const PinEvents& events, int level);
    static void Print(const char* name, const PinActions& actions, int level);
    static void Print(const char* name, const Block& block, int level);
    static void Print(const char* name, const Data& data, int level);
    static void Print(const char* name, const DataFlags& flags, int level);

private:
    static FILE* sDebugStream;
};
