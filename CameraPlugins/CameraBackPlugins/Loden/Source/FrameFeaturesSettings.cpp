// Accessors of the frame-feature model: delays, data path, source, format,
// reduction, pixel clock and byte swap, scanner positions, acquisition
// blocks with their pins, and the whole settings at once.
#include "FrameFeatures.h"

#include <algorithm>

namespace {

using FF = FrameFeatureTypes;
using G1 = FF::FrmFeatModeGeneral1;

// The pin fields of event and action blocks, after the block type.
constexpr const FF::RegisterField* kEventPins = FF::FrmFeatEventBlock::kFields + 1;
constexpr const FF::RegisterField* kActionPins = FF::FrmFeatActionBlock::kFields + 1;

// What a pin accessor answers for a block of another type or a pin out of range.
constexpr std::uint32_t kRejected = 0xFFFFFFFF;

// Limits a 32-bit request; min > max gives min (masked).
std::uint32_t Limit32(std::uint32_t request, std::uint32_t min, std::uint32_t max, std::uint32_t mask)
{
    return std::max(min, std::min(request, max)) & mask;
}

FF::FrameFeatureId FlagsRegister(std::uint32_t n, bool notify)
{
    if (notify)
        return n < 16 ? FF::kFF_BlockNotify1 : FF::kFF_BlockNotify2;
    return n < 16 ? FF::kFF_BlockEnable1 : FF::kFF_BlockEnable2;
}

} // namespace

// ---- delays ----

int FrameFeatures::IsDelaySupported(DelayType type) const
{
    if (type >= kDelayTypes)
        return 0;
    return Present(kDelayRegisters[type].low) || Present(kDelayRegisters[type].high);
}

std::uint32_t FrameFeatures::GetMinDelay(DelayType type) const
{
    if (type >= kDelayTypes)
        return 0;
    return MinOf(kDelayRegisters[type].low) + 65536u * MinOf(kDelayRegisters[type].high);
}

std::uint32_t FrameFeatures::GetMaxDelay(DelayType type) const
{
    if (type >= kDelayTypes)
        return 0;
    return MaxOf(kDelayRegisters[type].low) + 65536u * MaxOf(kDelayRegisters[type].high);
}

std::uint32_t FrameFeatures::GetDelay(DelayType type) const
{
    if (type >= kDelayTypes)
        return 0;
    return Look(kDelayRegisters[type].low).Val() + 65536u * Look(kDelayRegisters[type].high).Val();
}

std::uint32_t FrameFeatures::DelayOf(DelayType type, int fromModel) const
{
    return fromModel ? data.delays.delay[type] : GetDelay(type);
}

std::uint32_t FrameFeatures::SetDelay(DelayType type, std::uint32_t delay)
{
    if (type >= kDelayTypes)
        return 0;
    if (!IsDelaySupported(type))
        return data.delays.delay[type];
    const Reg low = Look(kDelayRegisters[type].low);
    const Reg high = Look(kDelayRegisters[type].high);
    const auto joined = [&](std::uint16_t Description::*part) {
        return (low.present ? low.f.desc.*part : 0u) + 65536u * (high.present ? high.f.desc.*part : 0u);
    };
    return Store(data.delays.delay[type],
                 Limit32(delay, joined(&Description::min), joined(&Description::max), joined(&Description::mask)));
}

int FrameFeatures::IsDelaysSupported() const
{
    for (std::uint32_t t = 0; t < kDelayTypes - 1; ++t)
        if (IsDelaySupported(DelayType(t)))
            return 1;
    return 0;
}

FrameFeatures::Delays FrameFeatures::GetDelays(int fromModel) const
{
    if (fromModel)
        return data.delays;
    Delays delays{};
    for (std::uint32_t t = 0; t < kDelayTypes - 1; ++t)
        delays.delay[t] = GetDelay(DelayType(t));
    return delays;
}

FrameFeatures::Delays FrameFeatures::SetDelays(std::uint32_t scanner, std::uint32_t pre, std::uint32_t exposure,
                                               std::uint32_t post, std::uint32_t flash)
{
    const Delays before = data.delays;
    const std::uint32_t wanted[kDelayTypes - 1] = {scanner, pre, exposure, post, flash};
    for (std::uint32_t t = 0; t < kDelayTypes - 1; ++t)
        if (IsDelaySupported(DelayType(t)))
            SetDelay(DelayType(t), wanted[t]);
    return before;
}

FrameFeatures::Delays FrameFeatures::SetDelays(const Delays& delays)
{
    return SetDelays(delays.delay[kDT_Scanner], delays.delay[kDT_Pre], delays.delay[kDT_Exposure],
                     delays.delay[kDT_Post], delays.delay[kDT_Flash]);
}

std::uint32_t FrameFeatures::SetDelay(std::uint32_t, std::uint32_t, int)
{
    return 0;
}

std::uint32_t FrameFeatures::GetDelay(std::uint32_t, int) const
{
    return 0;
}

// ---- data settings ----

template <class E>
E FrameFeatures::WholeValue(std::uint32_t id, E Data::*slot, int fromModel) const
{
    return fromModel ? data.*slot : E(Look(id).Val());
}

template <class E>
E FrameFeatures::SetWholeValue(std::uint32_t id, E Data::*slot, std::uint32_t request)
{
    const Reg reg = Look(id);
    if (!reg.present)
        return data.*slot;
    return Store(data.*slot, E(reg.Limit(request)));
}

template <class E>
E FrameFeatures::GeneralField(const RegisterField& field, E Data::*slot, int fromModel) const
{
    return fromModel ? data.*slot : E(Look(kFF_ModeGeneral1).Get(field));
}

template <class E>
E FrameFeatures::SetGeneralField(const RegisterField& field, E Data::*slot, std::uint32_t request)
{
    const Reg g = Look(kFF_ModeGeneral1);
    if (!g.present)
        return data.*slot;
    return Store(data.*slot, E(g.Limit(request, field)));
}

int FrameFeatures::IsDataFormatSupported() const
{
    return Present(kFF_Format);
}

FrameFeatures::DataFormatType FrameFeatures::GetDataFormat(int fromModel) const
{
    return WholeValue(kFF_Format, &Data::dataFmt, fromModel);
}

FrameFeatures::DataFormatType FrameFeatures::SetDataFormat(DataFormatType format)
{
    return SetWholeValue(kFF_Format, &Data::dataFmt, format);
}

int FrameFeatures::IsDataPathSupported() const
{
    return Present(kFF_DataPath);
}

FrameFeatures::DataPathType FrameFeatures::GetDataPath(int fromModel) const
{
    return WholeValue(kFF_DataPath, &Data::dataPath, fromModel);
}

FrameFeatures::DataPathType FrameFeatures::SetDataPath(DataPathType path)
{
    return SetWholeValue(kFF_DataPath, &Data::dataPath, path);
}

int FrameFeatures::IsDataSourceSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.Mask(G1::datasource) != 0;
}

FrameFeatures::DataSourceType FrameFeatures::GetDataSource(int fromModel) const
{
    return GeneralField(G1::datasource, &Data::dataSrc, fromModel);
}

FrameFeatures::DataSourceType FrameFeatures::SetDataSource(DataSourceType source)
{
    return SetGeneralField(G1::datasource, &Data::dataSrc, source);
}

int FrameFeatures::IsPixelClockSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.Mask(G1::pixclock) != 0;
}

FrameFeatures::PixelClockType FrameFeatures::GetPixelClock(int fromModel) const
{
    return GeneralField(G1::pixclock, &Data::pxlClk, fromModel);
}

FrameFeatures::PixelClockType FrameFeatures::SetPixelClock(PixelClockType clock)
{
    return SetGeneralField(G1::pixclock, &Data::pxlClk, clock);
}

int FrameFeatures::IsDataSwapSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.Mask(G1::swap16) != 0;
}

FrameFeatures::SwapType FrameFeatures::GetDataSwap(int fromModel) const
{
    return GeneralField(G1::swap16, &Data::dataSwap, fromModel);
}

FrameFeatures::SwapType FrameFeatures::SetDataSwap(SwapType swap)
{
    // Automatic swapping is a setting of the host and is kept as it is.
    if (swap == kSWT_Auto && Present(kFF_ModeGeneral1))
        return Store(data.dataSwap, kSWT_Auto);
    return SetGeneralField(G1::swap16, &Data::dataSwap, swap);
}

int FrameFeatures::IsReduceTypeSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.f.desc.mask >= 0x4000;
}

FrameFeatures::ReduceType FrameFeatures::GetReduceType(int fromModel) const
{
    return fromModel ? data.dataReduction.type : ReduceType(Look(kFF_ModeGeneral1).Get(G1::reduce));
}

FrameFeatures::ReduceType FrameFeatures::SetReduceType(ReduceType type)
{
    const Reg g = Look(kFF_ModeGeneral1);
    if (!g.present)
        return data.dataReduction.type;
    return Store(data.dataReduction.type, ReduceType(g.Limit(type, G1::reduce)));
}

int FrameFeatures::IsDataReductionSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && (g.Mask(G1::reduce) != 0 || g.Mask(G1::pixelbytes) != 0);
}

int FrameFeatures::IsDataReductionEnabled(int fromModel) const
{
    if (fromModel)
        return data.dataReduction.enable;
    const Reg g = Look(kFF_ModeGeneral1);
    return !g.present || g.Get(G1::pixelbytes) == 0 ? 1 : 0;
}

int FrameFeatures::SetDataReductionEnabled(int on)
{
    const Reg g = Look(kFF_ModeGeneral1);
    if (!g.present)
        return data.dataReduction.enable;
    // Reduction is on while the back sends one byte per pixel.
    const std::uint32_t twoBytes =
        (g.Min(G1::pixelbytes) | ((on ? 0u : 1u) & g.Max(G1::pixelbytes))) & g.Mask(G1::pixelbytes);
    return Store(data.dataReduction.enable, int(1 - twoBytes));
}

FrameFeatures::DataReduction FrameFeatures::GetDataReduction(int fromModel) const
{
    if (fromModel)
        return data.dataReduction;
    const Reg g = Look(kFF_ModeGeneral1);
    if (!g.present)
        return DataReduction{0, kRT_Sqrt};
    return DataReduction{int(1 - g.Get(G1::pixelbytes)), ReduceType(g.Get(G1::reduce))};
}

FrameFeatures::DataReduction FrameFeatures::SetDataReduction(ReduceType type, int enable)
{
    const DataReduction before = data.dataReduction;
    SetReduceType(type);
    SetDataReductionEnabled(enable);
    return before;
}

// ---- scanner positions ----

int FrameFeatures::IsScannerPosXSupported() const
{
    return Present(kFF_ActScanPosX);
}

int FrameFeatures::IsScannerPosYSupported() const
{
    return Present(kFF_ActScanPosY);
}

std::uint16_t FrameFeatures::GetMinScannerPosX() const
{
    return MinOf(kFF_ActScanPosX);
}

std::uint16_t FrameFeatures::GetMaxScannerPosX() const
{
    return MaxOf(kFF_ActScanPosX);
}

std::uint16_t FrameFeatures::GetMinScannerPosY() const
{
    return MinOf(kFF_ActScanPosY);
}

std::uint16_t FrameFeatures::GetMaxScannerPosY() const
{
    return MaxOf(kFF_ActScanPosY);
}

std::uint16_t FrameFeatures::GetScannerPosX(int fromModel) const
{
    return GetScannerPos(fromModel).x;
}

std::uint16_t FrameFeatures::GetScannerPosY(int fromModel) const
{
    return GetScannerPos(fromModel).y;
}

std::uint16_t FrameFeatures::SetScannerPosX(std::uint16_t x)
{
    return SetCoordinate(data.scannerpos[kSP_Act].x, kFF_ActScanPosX, x);
}

std::uint16_t FrameFeatures::SetScannerPosY(std::uint16_t y)
{
    return SetCoordinate(data.scannerpos[kSP_Act].y, kFF_ActScanPosY, y);
}

int FrameFeatures::IsScannerPosSupported() const
{
    return IsScannerPosXSupported() || IsScannerPosYSupported();
}

FrameFeatures::Pos FrameFeatures::GetScannerPos(int fromModel) const
{
    return PosOf(data.scannerpos[kSP_Act], kScannerPosRegisters[kSP_Act], fromModel);
}

FrameFeatures::Pos FrameFeatures::SetScannerPos(std::uint16_t x, std::uint16_t y)
{
    return SetPosOf(data.scannerpos[kSP_Act], kScannerPosRegisters[kSP_Act], x, y);
}

int FrameFeatures::IsNextScannerPosXSupported() const
{
    return Present(kFF_NextScanPosX);
}

int FrameFeatures::IsNextScannerPosYSupported() const
{
    return Present(kFF_NextScanPosY);
}

std::uint16_t FrameFeatures::GetMinNextScannerPosX() const
{
    return MinOf(kFF_NextScanPosX);
}

std::uint16_t FrameFeatures::GetMaxNextScannerPosX() const
{
    return MaxOf(kFF_NextScanPosX);
}

std::uint16_t FrameFeatures::GetMinNextScannerPosY() const
{
    return MinOf(kFF_NextScanPosY);
}

std::uint16_t FrameFeatures::GetMaxNextScannerPosY() const
{
    return MaxOf(kFF_NextScanPosY);
}

std::uint16_t FrameFeatures::GetNextScannerPosX(int fromModel) const
{
    return GetNextScannerPos(fromModel).x;
}

std::uint16_t FrameFeatures::GetNextScannerPosY(int fromModel) const
{
    return GetNextScannerPos(fromModel).y;
}

std::uint16_t FrameFeatures::SetNextScannerPosX(std::uint16_t x)
{
    return SetCoordinate(data.scannerpos[kSP_Next].x, kFF_NextScanPosX, x);
}

std::uint16_t FrameFeatures::SetNextScannerPosY(std::uint16_t y)
{
    return SetCoordinate(data.scannerpos[kSP_Next].y, kFF_NextScanPosY, y);
}

int FrameFeatures::IsNextScannerPosSupported() const
{
    return IsNextScannerPosXSupported() || IsNextScannerPosYSupported();
}

FrameFeatures::Pos FrameFeatures::GetNextScannerPos(int fromModel) const
{
    return PosOf(data.scannerpos[kSP_Next], kScannerPosRegisters[kSP_Next], fromModel);
}

FrameFeatures::Pos FrameFeatures::SetNextScannerPos(std::uint16_t x, std::uint16_t y)
{
    return SetPosOf(data.scannerpos[kSP_Next], kScannerPosRegisters[kSP_Next], x, y);
}

// ---- acquisition blocks ----

int FrameFeatures::IsBlockSupported(std::uint32_t n) const
{
    return n < kBlocks ? Present(AcqBlockId(n)) : 0;
}

std::uint32_t FrameFeatures::GetBlockType(std::uint32_t n, int fromModel) const
{
    if (n >= kBlocks)
        return kBT_None;
    return fromModel ? std::uint32_t(data.blocks[n].type) : Look(AcqBlockId(n)).Get(FrmFeatBlock::blocktype);
}

int FrameFeatures::BlockFlagSupported(std::uint32_t n, bool notify) const
{
    if (n >= kBlocks)
        return 0;
    const Reg flags = Look(FlagsRegister(n, notify));
    return flags.present ? (flags.f.desc.mask >> (n % 16)) & 1 : 0;
}

int FrameFeatures::BlockFlag(std::uint32_t n, bool notify, int fromModel) const
{
    if (n >= kBlocks)
        return 0;
    if (fromModel)
        return notify ? data.blocks[n].notify : data.blocks[n].enable;
    return (Look(FlagsRegister(n, notify)).Val() >> (n % 16)) & 1;
}

int FrameFeatures::SetBlockFlag(std::uint32_t n, bool notify, int on)
{
    if (n >= kBlocks)
        return 0;
    int& slot = notify ? data.blocks[n].notify : data.blocks[n].enable;
    if (!BlockFlagSupported(n, notify))
        return slot;
    return Store(slot, on ? 1 : 0);
}

int FrameFeatures::IsBlockEnableSupported(std::uint32_t n) const
{
    return BlockFlagSupported(n, false);
}

int FrameFeatures::IsBlockNotificationSupported(std::uint32_t n) const
{
    return BlockFlagSupported(n, true);
}

int FrameFeatures::IsBlockEnabled(std::uint32_t n, int fromModel) const
{
    return BlockFlag(n, false, fromModel);
}

int FrameFeatures::IsBlockNotificationEnabled(std::uint32_t n, int fromModel) const
{
    return BlockFlag(n, true, fromModel);
}

int FrameFeatures::SetBlockEnabled(std::uint32_t n, int on)
{
    return SetBlockFlag(n, false, on);
}

int FrameFeatures::SetBlockNotification(std::uint32_t n, int on)
{
    return SetBlockFlag(n, true, on);
}

// ---- pins of a block ----

namespace {

// The pin fields of a block type: its inputs (type 0) or outputs (type 1).
struct PinFields {
    FF::BlockType type;
    const FF::RegisterField* fields;
    std::uint32_t count;
};
constexpr PinFields kEvents{FF::kBT_WaitForPinEvent, kEventPins, 4};
constexpr PinFields kActions{FF::kBT_PinAction, kActionPins, 6};

// Whether block n of a model has pin k of the kind, by the mask field;
// 0 for a block of another type, a missing register or k out of range.
std::uint32_t PinMask(const FrameFeatures::Reg& reg, const FF::Block& block, const PinFields& pins, std::uint32_t k)
{
    if (k >= pins.count || block.type != pins.type || !reg.present)
        return 0;
    return reg.Mask(pins.fields[k]);
}

} // namespace

int FrameFeatures::IsPinEventSupported(std::uint32_t n, std::uint32_t k) const
{
    return n < kBlocks ? int(PinMask(Look(AcqBlockId(n)), data.blocks[n], kEvents, k)) : 0;
}

int FrameFeatures::IsPinActionSupported(std::uint32_t n, std::uint32_t k) const
{
    return n < kBlocks ? int(PinMask(Look(AcqBlockId(n)), data.blocks[n], kActions, k)) : 0;
}

std::uint32_t FrameFeatures::GetNumberOfInputPins(std::uint32_t n) const
{
    std::uint32_t pins = 0;
    for (std::uint32_t k = 0; k < kEvents.count; ++k)
        pins += IsPinEventSupported(n, k) != 0 ? 1u : 0u;
    return pins;
}

std::uint32_t FrameFeatures::GetNumberOfOutputPins(std::uint32_t n) const
{
    std::uint32_t pins = 0;
    for (std::uint32_t k = 0; k < kActions.count; ++k)
        pins += IsPinActionSupported(n, k) != 0 ? 1u : 0u;
    return pins;
}

std::uint32_t FrameFeatures::GetPinEvent(std::uint32_t n, std::uint32_t k, int fromModel) const
{
    if (n >= kBlocks || k >= kEvents.count || data.blocks[n].type != kEvents.type)
        return kRejected;
    if (fromModel)
        return data.blocks[n].val[k];
    const Reg reg = Look(AcqBlockId(n));
    return reg.present ? reg.Get(kEventPins[k]) : kRejected;
}

std::uint32_t FrameFeatures::GetPinAction(std::uint32_t n, std::uint32_t k, int fromModel) const
{
    if (n >= kBlocks || k >= kActions.count || data.blocks[n].type != kActions.type)
        return kRejected;
    if (fromModel)
        return data.blocks[n].val[k];
    return Look(AcqBlockId(n)).present ? Look(AcqBlockId(n)).Get(kActionPins[k]) : 0;
}

std::uint32_t FrameFeatures::SetPinEvent(std::uint32_t n, std::uint32_t k, PinEventType event, int enable)
{
    if (n >= kBlocks || k >= kEvents.count || data.blocks[n].type != kEvents.type)
        return kRejected;
    const std::uint32_t before = data.blocks[n].val[k];
    if (IsPinEventSupported(n, k)) {
        Store(data.blocks[n].val[k], std::uint32_t(event));
        Store(data.blocks[n].enable, enable ? 1 : 0);
    }
    return before;
}

std::uint32_t FrameFeatures::SetPinAction(std::uint32_t n, std::uint32_t k, PinActionType action, int enable)
{
    if (n >= kBlocks || k >= kActions.count || data.blocks[n].type != kActions.type)
        return kRejected;
    const std::uint32_t before = data.blocks[n].val[k];
    if (IsPinActionSupported(n, k)) {
        Store(data.blocks[n].val[k], std::uint32_t(action));
        Store(data.blocks[n].enable, enable ? 1 : 0);
    }
    return before;
}

FrameFeatures::PinEvents FrameFeatures::SetPinEvent(std::uint32_t n, const PinEvents& events, int enable)
{
    PinEvents before{{kPE_None, kPE_None, kPE_None, kPE_None}};
    if (n >= kBlocks || data.blocks[n].type != kEvents.type)
        return before;
    for (std::uint32_t k = 0; k < kEvents.count; ++k) {
        before.pin[k] = PinEventType(data.blocks[n].val[k]);
        if (IsPinEventSupported(n, k))
            Store(data.blocks[n].val[k], std::uint32_t(events.pin[k]));
    }
    Store(data.blocks[n].enable, enable ? 1 : 0);
    return before;
}

FrameFeatures::PinActions FrameFeatures::SetPinAction(std::uint32_t n, const PinActions& actions, int enable)
{
    PinActions before{{kPA_None, kPA_None, kPA_None, kPA_None, kPA_None, kPA_None}};
    if (n >= kBlocks || data.blocks[n].type != kActions.type)
        return before;
    for (std::uint32_t k = 0; k < kActions.count; ++k) {
        before.pin[k] = PinActionType(data.blocks[n].val[k]);
        if (IsPinActionSupported(n, k))
            Store(data.blocks[n].val[k], std::uint32_t(actions.pin[k]));
    }
    Store(data.blocks[n].enable, enable ? 1 : 0);
    return before;
}

// ---- scanner-position blocks ----

int FrameFeatures::IndirectValues(std::uint32_t n, Reg& first, Reg& second) const
{
    first = second = Reg{kAbsent, false};
    const Reg reg = Look(AcqBlockId(n));
    if (!reg.present)
        return -1;
    const std::uint32_t count = reg.Get(FrmFeatIndirectValueBlock::count);
    const std::uint32_t index = reg.Get(FrmFeatIndirectValueBlock::index);
    if (count >= 1)
        first = Look(index);
    if (count >= 2)
        second = Look(index + 1);
    for (std::uint32_t i = 0; i < count; ++i)
        if (Present(index + i))
            return 1;
    return 0;
}

FrameFeatures::Pos FrameFeatures::GetScannerPos(std::uint32_t n, int fromModel) const
{
    if (n >= kBlocks || data.blocks[n].type != kBT_ScannerPos || data.blocks[n].val[0] > kSP_Next)
        return Pos{0, 0};
    if (fromModel)
        return data.scannerpos[data.blocks[n].val[0]];
    Reg first;
    Reg second;
    if (IndirectValues(n, first, second) <= 0)
        return Pos{0, 0};
    return Pos{first.Val(), second.Val()};
}

FrameFeatures::Pos FrameFeatures::SetScannerPos(std::uint32_t n, const Pos& pos, int enable)
{
    if (n >= kBlocks || data.blocks[n].type != kBT_ScannerPos || data.blocks[n].val[0] > kSP_Next)
        return Pos{0, 0};
    Pos& slot = data.scannerpos[data.blocks[n].val[0]];
    Reg first;
    Reg second;
    const int values = IndirectValues(n, first, second);
    if (values < 0)
        return slot;
    if (values == 0)
        return Pos{0, 0};
    const Pos limited{first.present ? first.Limit(pos.x) : std::uint16_t(0),
                      second.present ? second.Limit(pos.y) : std::uint16_t(0)};
    const Pos before = Store(slot, limited);
    Store(data.blocks[n].enable, enable ? 1 : 0);
    return before;
}

// ---- whole settings ----

FrameFeatures::Data FrameFeatures::SetData(const Data& settings, const DataFlags& flags)
{
    const Data before = data;
    if (flags.bFrmHdr && IsFrameHeaderSupported())
        SetFrameHeaderEnabled(settings.bFrmHdr);
    if (flags.bExtFrmHdr && IsExtFrameHeaderSupported())
        SetExtFrameHeaderEnabled(settings.bExtFrmHdr);
    if (flags.bFrmTail && IsFrameTailSupported())
        SetFrameTailEnabled(settings.bFrmTail);
    if (flags.region)
        SetSensorRegion(settings.region);
    if (flags.binFac)
        SetBinningFactor(settings.binFac.x, settings.binFac.y);
    if (flags.subs)
        SetSubsampling(settings.subs);
    for (std::uint32_t t = 0; t < kDelayTypes; ++t)
        if (flags.delays[t])
            SetDelay(DelayType(t), settings.delays.delay[t]);
    if (flags.dataPath)
        SetDataPath(settings.dataPath);
    if (flags.dataSrc)
        SetDataSource(settings.dataSrc);
    if (flags.dataFmt)
        SetDataFormat(settings.dataFmt);
    if (flags.dataReduction)
        SetDataReduction(settings.dataReduction.type, settings.dataReduction.enable);
    if (flags.pxlClk)
        SetPixelClock(settings.pxlClk);
    if (flags.dataSwap)
        SetDataSwap(settings.dataSwap);
    if (flags.scannerpos[kSP_Act])
        SetScannerPos(settings.scannerpos[kSP_Act]);
    if (flags.scannerpos[kSP_Next])
        SetNextScannerPos(settings.scannerpos[kSP_Next]);
    for (std::uint32_t n = 0; n < kBlocks; ++n) {
        if (!flags.blocks[n])
            continue;
        const Block& block = settings.blocks[n];
        switch (block.type) {
        case kBT_WaitForPinEvent: {
            PinEvents events;
            for (std::uint32_t k = 0; k < kEvents.count; ++k)
                events.pin[k] = PinEventType(block.val[k]);
            SetPinEvent(n, events, block.enable);
            break;
        }
        case kBT_PinAction: {
            PinActions actions;
            for (std::uint32_t k = 0; k < kActions.count; ++k)
                actions.pin[k] = PinActionType(block.val[k]);
            SetPinAction(n, actions, block.enable);
            break;
        }
        case kBT_Fixed:
        case kBT_WaitForTimer:
            SetBlockEnabled(n, block.enable);
            break;
        case kBT_ScannerPos:
            if (block.val[0] <= kSP_Next)
                SetScannerPos(n, settings.scannerpos[block.val[0]], block.enable);
            break;
        default:
            break;
        }
    }
    if (debug)
        Print("Data FrameFeatures::SetData(const Data&, const DataFlags&)");
    return before;
}
