// How the frame-feature model turns the back's feature values into its
// capability flags and settings, and its settings back into feature values.
#include "FrameFeatures.h"

#include <initializer_list>

namespace {

using FF = FrameFeatureTypes;
using MS = FF::FrmFeatModeSubsampling;
using BS = FF::FrmFeatBinSkip;
using G1 = FF::FrmFeatModeGeneral1;

// The pin fields of event and action blocks, after the block type.
constexpr const FF::RegisterField* kEventPins = FF::FrmFeatEventBlock::kFields + 1;
constexpr const FF::RegisterField* kActionPins = FF::FrmFeatActionBlock::kFields + 1;

// A field's value where the back lets the host write it, else 0.
std::uint32_t Writable(const FrameFeatures::Reg& reg, const FF::RegisterField& field)
{
    return reg.Mask(field) != 0 ? reg.Get(field) : 0;
}

// Puts a field into a value where the back lets the host write it.
void PutWritable(std::uint16_t& value, const FrameFeatures::Reg& reg, const FF::RegisterField& field,
                 std::uint32_t fieldValue)
{
    if (reg.Mask(field) != 0)
        value = field.Put(value, fieldValue);
}

// Appends the model's copy of a feature with a new value (none when missing).
void Append(TKList<FrameFeatures::FrameFeature>& list, const FrameFeatures::Reg& reg, std::uint16_t value)
{
    if (reg.present)
        list.Append(FrameFeatures::FrameFeature{reg.f.desc, value});
}

} // namespace

// ---- capability flags ----

namespace {

// A capability flag pair: each axis set when its register is present and
// lets the host write some bit of its field.
FrameFeatures::FlagPair FlagsOf(const FrameFeatures::Reg& x, const FF::RegisterField& xField,
                                 const FrameFeatures::Reg& y, const FF::RegisterField& yField)
{
    return {std::uint16_t(x.present && x.Mask(xField) != 0), std::uint16_t(y.present && y.Mask(yField) != 0)};
}

} // namespace

void FrameFeatures::UpdateBinning()
{
    const Reg ms = Look(kFF_ModeSubsampling);
    const Reg bx = Look(kFF_BinSkipX);
    const Reg by = Look(kFF_BinSkipY);
    bBin = FlagsOf(ms, MS::binningx, ms, MS::binningy);
    bBin1 = FlagsOf(bx, BS::bin1, by, BS::bin1);
    bBin2 = FlagsOf(bx, BS::bin2, by, BS::bin2);
}

void FrameFeatures::UpdateSubsampling()
{
    const Reg ms = Look(kFF_ModeSubsampling);
    const Reg bx = Look(kFF_BinSkipX);
    const Reg by = Look(kFF_BinSkipY);
    bSubsEnbl = FlagsOf(ms, MS::enasubx, ms, MS::enasuby);
    bSubsType = FlagsOf(ms, MS::subsamplx, ms, MS::subsamply);
    bSubs1 = FlagsOf(bx, BS::skip1, by, BS::skip1);
    bSubs2 = FlagsOf(bx, BS::skip2, by, BS::skip2);
}

// ---- settings from the values ----

namespace {

// The binning factor of one axis: bin1 or bin2 of its BinSkip register,
// else the binning field of ModeSubsampling, else 1.
std::uint16_t BinningFromValues(const FrameFeatures::Reg& binSkip, const FrameFeatures::Reg& ms,
                                const FF::RegisterField& binning)
{
    if (binSkip.present && (binSkip.Mask(BS::bin1) != 0 || binSkip.Mask(BS::bin2) != 0))
        return std::uint16_t(binSkip.Mask(BS::bin1) != 0 ? binSkip.Get(BS::bin1) : binSkip.Get(BS::bin2));
    if (ms.present && ms.Mask(binning) != 0)
        return std::uint16_t(ms.Get(binning));
    return 1;
}

// The subsampling of one axis: a skip factor of its BinSkip register, else
// the pattern type of ModeSubsampling (a missing ModeSubsampling reads as
// the absent record, so its enable comes out 0).
FF::SubsamplingValue SubsamplingFromValues(const FrameFeatures::Reg& binSkip, const FrameFeatures::Reg& ms,
                                           const FF::RegisterField& enable, const FF::RegisterField& type)
{
    const int enabled = ms.Mask(enable) != 0 ? int(ms.Get(enable)) : 1;
    if (binSkip.present && (binSkip.Mask(BS::skip1) != 0 || binSkip.Mask(BS::skip2) != 0)) {
        const std::uint32_t skip = binSkip.Mask(BS::skip1) != 0 ? binSkip.Get(BS::skip1) : binSkip.Get(BS::skip2);
        return {enabled, FF::kST_Factor2Pattern0011, std::uint16_t(1 + skip)};
    }
    if (ms.present && ms.Mask(type) != 0)
        return {enabled, FF::SubsamplingType(ms.Get(type)), 0};
    return {ms.Mask(enable) != 0 ? int(ms.Get(enable)) : 0, FF::kST_Factor2Pattern0011, 1};
}

} // namespace

void FrameFeatures::UpdateData()
{
    const Reg g = Look(kFF_ModeGeneral1);
    if (!g.present) {
        data.bFrmHdr = data.bExtFrmHdr = data.bFrmTail = 0;
        data.dataSrc = kDS_Sensor;
        data.dataReduction = DataReduction{0, kRT_Sqrt};
        data.pxlClk = kPC_12288kHz;
        data.dataSwap = kSWT_Off;
    } else {
        data.bFrmHdr = int(Writable(g, G1::frmheader));
        data.bExtFrmHdr = int(Writable(g, G1::extheader));
        data.bFrmTail = int(Writable(g, G1::frmtail));
        data.dataSrc = DataSourceType(Writable(g, G1::datasource));
        data.pxlClk = PixelClockType(Writable(g, G1::pixclock));
        data.dataSwap = SwapType(Writable(g, G1::swap16));
        // One byte per pixel means data reduction is on.
        data.dataReduction.enable = g.Mask(G1::pixelbytes) != 0 && g.Get(G1::pixelbytes) == 0 ? 1 : 0;
        data.dataReduction.type = ReduceType(Writable(g, G1::reduce));
    }

    const Reg startX = Look(kFF_AoiStartX);
    const Reg stopX = Look(kFF_AoiStopX);
    const Reg startY = Look(kFF_AoiStartY);
    const Reg stopY = Look(kFF_AoiStopY);
    data.region.pos = Pos{startX.Val(), startY.Val()};
    data.region.dim = Dim{std::uint16_t(stopX.present ? stopX.Val() - data.region.pos.x : 0),
                          std::uint16_t(stopY.present ? stopY.Val() - data.region.pos.y : 0)};

    const Reg ms = Look(kFF_ModeSubsampling);
    const Reg bx = Look(kFF_BinSkipX);
    const Reg by = Look(kFF_BinSkipY);
    data.binFac = Pos{BinningFromValues(bx, ms, MS::binningx), BinningFromValues(by, ms, MS::binningy)};
    data.subs.x = SubsamplingFromValues(bx, ms, MS::enasubx, MS::subsamplx);
    data.subs.y = SubsamplingFromValues(by, ms, MS::enasuby, MS::subsamply);

    for (std::uint32_t t = 0; t < kDelayTypes; ++t)
        data.delays.delay[t] =
            std::uint32_t(Look(kDelayRegisters[t].low).Val()) + 65536u * Look(kDelayRegisters[t].high).Val();

    data.dataPath = DataPathType(Look(kFF_DataPath).Val());
    data.dataFmt = DataFormatType(Look(kFF_Format).Val());

    for (std::uint32_t kind = 0; kind < 2; ++kind)
        data.scannerpos[kind] =
            Pos{Look(kScannerPosRegisters[kind].low).Val(), Look(kScannerPosRegisters[kind].high).Val()};

    const Reg enable[2] = {Look(kFF_BlockEnable1), Look(kFF_BlockEnable2)};
    const Reg notify[2] = {Look(kFF_BlockNotify1), Look(kFF_BlockNotify2)};
    for (std::uint32_t n = 0; n < kBlocks; ++n) {
        Block& block = data.blocks[n];
        const std::uint32_t bit = n % 16;
        block.enable = (enable[n / 16].Val() >> bit) & 1;
        block.notify = (notify[n / 16].Val() >> bit) & 1;
        for (std::uint32_t& word : block.val)
            word = 0;
        const Reg reg = Look(AcqBlockId(n));
        if (!reg.present) {
            block.type = kBT_None;
            continue;
        }
        block.type = BlockType(reg.Get(FrmFeatBlock::blocktype));
        const std::uint32_t index = reg.Get(FrmFeatIndirectValueBlock::index);
        switch (block.type) {
        case kBT_WaitForPinEvent:
            for (std::uint32_t k = 0; k < 4; ++k)
                block.val[k] = reg.Get(kEventPins[k]);
            break;
        case kBT_PinAction:
            for (std::uint32_t k = 0; k < 6; ++k)
                block.val[k] = reg.Get(kActionPins[k]);
            break;
        case kBT_Delay:
        case kBT_StartTimer: {
            DelayType type;
            block.val[0] = DelayTypeOfRegister(index, type) ? type : 0xFFFFFFFF;
            break;
        }
        case kBT_WaitForTimer:
            block.val[0] = reg.Get(FrmFeatWaitTimerBlock::block);
            break;
        case kBT_ScannerPos: {
            ScannerPosType kind;
            block.val[0] = ScannerPosTypeOfRegister(index, kind) ? kind : 0xFFFFFFFF;
            break;
        }
        default:
            break;
        }
    }
}

// ---- feature values from the settings ----

void FrameFeatures::CollectData(TKList<FrameFeature>& list) const
{
    TKCriticalSectionAutoBlock guard(lock);
    list.Reset();

    const Reg g = Look(kFF_ModeGeneral1);
    std::uint16_t general1 = g.Val();
    PutWritable(general1, g, G1::frmheader, data.bFrmHdr != 0);
    PutWritable(general1, g, G1::extheader, data.bExtFrmHdr != 0);
    PutWritable(general1, g, G1::frmtail, data.bFrmTail != 0);
    PutWritable(general1, g, G1::datasource, data.dataSrc);
    PutWritable(general1, g, G1::pixelbytes, data.dataReduction.enable == 0 ? 1 : 0);
    PutWritable(general1, g, G1::reduce, data.dataReduction.type);
    PutWritable(general1, g, G1::pixclock, data.pxlClk);
    PutWritable(general1, g, G1::swap16, data.dataSwap & 1);
    Append(list, g, general1);

    const Region& r = data.region;
    Append(list, Look(kFF_AoiStartX), r.pos.x);
    Append(list, Look(kFF_AoiStopX), std::uint16_t(r.pos.x + r.dim.w));
    Append(list, Look(kFF_AoiStartY), r.pos.y);
    Append(list, Look(kFF_AoiStopY), std::uint16_t(r.pos.y + r.dim.h));

    const auto binSkip = [&](std::uint32_t id, std::uint16_t binning, std::uint16_t factor) {
        const Reg reg = Look(id);
        std::uint16_t value = reg.Val();
        // A skip count is the factor less one, in four bits (factor 0 gives 15).
        const std::uint32_t skip = std::uint32_t(factor - 1) & 0xF;
        PutWritable(value, reg, BS::bin1, binning);
        PutWritable(value, reg, BS::bin2, binning);
        PutWritable(value, reg, BS::skip1, skip);
        PutWritable(value, reg, BS::skip2, skip);
        Append(list, reg, value);
    };
    binSkip(kFF_BinSkipX, data.binFac.x, data.subs.x.factor);
    binSkip(kFF_BinSkipY, data.binFac.y, data.subs.y.factor);
    const Reg ms = Look(kFF_ModeSubsampling);
    std::uint16_t subsampling = ms.Val();
    PutWritable(subsampling, ms, MS::binningx, data.binFac.x);
    PutWritable(subsampling, ms, MS::binningy, data.binFac.y);
    PutWritable(subsampling, ms, MS::enasubx, data.subs.x.enable != 0);
    PutWritable(subsampling, ms, MS::enasuby, data.subs.y.enable != 0);
    PutWritable(subsampling, ms, MS::subsamplx, data.subs.x.type);
    PutWritable(subsampling, ms, MS::subsamply, data.subs.y.type);
    Append(list, ms, subsampling);

    for (std::uint32_t t = 0; t < kDelayTypes; ++t) {
        Append(list, Look(kDelayRegisters[t].low), std::uint16_t(data.delays.delay[t] & 0xFFFF));
        Append(list, Look(kDelayRegisters[t].high), std::uint16_t(data.delays.delay[t] >> 16));
    }

    Append(list, Look(kFF_DataPath), std::uint16_t(data.dataPath));
    Append(list, Look(kFF_Format), std::uint16_t(data.dataFmt));

    // The flag registers gather every block's bits and are listed last.
    Reg enable[2] = {Look(kFF_BlockEnable1), Look(kFF_BlockEnable2)};
    Reg notify[2] = {Look(kFF_BlockNotify1), Look(kFF_BlockNotify2)};
    for (std::uint32_t n = 0; n < kBlocks; ++n) {
        const Block& block = data.blocks[n];
        const RegisterField bit{"block", std::uint8_t(n % 16), 1, FieldStyle::Flag, nullptr};
        PutWritable(enable[n / 16].f.val, enable[n / 16], bit, block.enable != 0);
        PutWritable(notify[n / 16].f.val, notify[n / 16], bit, block.notify != 0);
        const Reg reg = Look(AcqBlockId(n));
        if (!reg.present || (block.type != kBT_WaitForPinEvent && block.type != kBT_PinAction))
            continue;
        std::uint16_t value = reg.Val();
        if (block.type == kBT_WaitForPinEvent) {
            for (std::uint32_t k = 0; k < 4; ++k)
                PutWritable(value, reg, kEventPins[k], block.val[k]);
        } else {
            for (std::uint32_t k = 0; k < 6; ++k)
                PutWritable(value, reg, kActionPins[k], block.val[k]);
        }
        Append(list, reg, value);
    }
    for (const Reg& flags : {enable[0], enable[1], notify[0], notify[1]})
        Append(list, flags, flags.Val());

    CollectScannerPos(list);
}

void FrameFeatures::CollectScannerPos(TKList<FrameFeature>& list) const
{
    // A position register the back does not let the host write (the
    // current position on many backs) keeps its value.
    for (std::uint32_t kind = 0; kind < 2; ++kind) {
        const Reg x = Look(kScannerPosRegisters[kind].low);
        const Reg y = Look(kScannerPosRegisters[kind].high);
        Append(list, x, x.f.desc.mask != 0 ? data.scannerpos[kind].x : x.Val());
        Append(list, y, y.f.desc.mask != 0 ? data.scannerpos[kind].y : y.Val());
    }
}
