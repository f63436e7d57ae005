// Accessors of the frame-feature model: frame header and tail, the sensor
// region, binning and subsampling.
#include "FrameFeatures.h"

#include <algorithm>

namespace {

using FF = FrameFeatureTypes;
using MS = FF::FrmFeatModeSubsampling;
using BS = FF::FrmFeatBinSkip;
using G1 = FF::FrmFeatModeGeneral1;

constexpr FF::RegisterPair kStart{FF::kFF_AoiStartX, FF::kFF_AoiStartY};

// Per axis (0 x, 1 y): its BinSkip register and its fields of ModeSubsampling.
FF::FrameFeatureId BinSkipOf(int axis)
{
    return axis ? FF::kFF_BinSkipY : FF::kFF_BinSkipX;
}
const FF::RegisterField& BinningOf(int axis)
{
    return axis ? MS::binningy : MS::binningx;
}
const FF::RegisterField& EnableOf(int axis)
{
    return axis ? MS::enasuby : MS::enasubx;
}
const FF::RegisterField& TypeOf(int axis)
{
    return axis ? MS::subsamply : MS::subsamplx;
}
template <class T>
T& Of(FF::TypedPos<T>& pair, int axis)
{
    return axis ? pair.y : pair.x;
}
template <class T>
const T& Of(const FF::TypedPos<T>& pair, int axis)
{
    return axis ? pair.y : pair.x;
}
std::uint16_t& Of(FF::Pos& pos, int axis)
{
    return axis ? pos.y : pos.x;
}
const std::uint16_t& Of(const FF::Pos& pos, int axis)
{
    return axis ? pos.y : pos.x;
}

} // namespace

// ---- shared shapes ----

std::uint16_t FrameFeatures::MinOf(std::uint32_t id) const
{
    const Reg reg = Look(id);
    return reg.present ? reg.f.desc.min : 0;
}

std::uint16_t FrameFeatures::MaxOf(std::uint32_t id) const
{
    const Reg reg = Look(id);
    return reg.present ? reg.f.desc.max : 0;
}

std::uint16_t FrameFeatures::SetCoordinate(std::uint16_t& slot, std::uint32_t id, std::uint16_t request)
{
    const Reg reg = Look(id);
    if (!reg.present)
        return slot;
    return Store(slot, reg.Limit(request));
}

FrameFeatures::Pos FrameFeatures::PosOf(const Pos& slot, const RegisterPair& ids, int fromModel) const
{
    if (fromModel)
        return slot;
    return Pos{Look(ids.low).Val(), Look(ids.high).Val()};
}

FrameFeatures::Pos FrameFeatures::SetPosOf(Pos& slot, const RegisterPair& ids, std::uint16_t x, std::uint16_t y)
{
    const Pos before = slot;
    SetCoordinate(slot.x, ids.low, x);
    SetCoordinate(slot.y, ids.high, y);
    return before;
}

// ---- frame header, extended header, tail ----

int FrameFeatures::FlagOf(const RegisterField& field, int Data::*flag, int fromModel) const
{
    if (fromModel)
        return data.*flag;
    return int(Look(kFF_ModeGeneral1).Get(field));
}

int FrameFeatures::SetFlag(const RegisterField& field, int Data::*flag, int on)
{
    const Reg g = Look(kFF_ModeGeneral1);
    if (!g.present || g.Mask(field) == 0)
        return data.*flag;
    return Store(data.*flag, on ? 1 : 0);
}

int FrameFeatures::IsFrameHeaderSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.Mask(G1::frmheader) != 0;
}

int FrameFeatures::IsExtFrameHeaderSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.Mask(G1::extheader) != 0;
}

int FrameFeatures::IsFrameTailSupported() const
{
    const Reg g = Look(kFF_ModeGeneral1);
    return g.present && g.Mask(G1::frmtail) != 0;
}

int FrameFeatures::IsFrameHeaderEnabled(int fromModel) const
{
    return FlagOf(G1::frmheader, &Data::bFrmHdr, fromModel);
}

int FrameFeatures::IsExtFrameHeaderEnabled(int fromModel) const
{
    return FlagOf(G1::extheader, &Data::bExtFrmHdr, fromModel);
}

int FrameFeatures::IsFrameTailEnabled(int fromModel) const
{
    return FlagOf(G1::frmtail, &Data::bFrmTail, fromModel);
}

int FrameFeatures::SetFrameHeaderEnabled(int on)
{
    return SetFlag(G1::frmheader, &Data::bFrmHdr, on);
}

int FrameFeatures::SetExtFrameHeaderEnabled(int on)
{
    return SetFlag(G1::extheader, &Data::bExtFrmHdr, on);
}

int FrameFeatures::SetFrameTailEnabled(int on)
{
    return SetFlag(G1::frmtail, &Data::bFrmTail, on);
}

// ---- region: start coordinates ----

int FrameFeatures::IsPosXSupported() const
{
    return Present(kFF_AoiStartX);
}

int FrameFeatures::IsPosYSupported() const
{
    return Present(kFF_AoiStartY);
}

std::uint16_t FrameFeatures::GetMinPosX() const
{
    return MinOf(kFF_AoiStartX);
}

std::uint16_t FrameFeatures::GetMaxPosX() const
{
    return MaxOf(kFF_AoiStartX);
}

std::uint16_t FrameFeatures::GetMinPosY() const
{
    return MinOf(kFF_AoiStartY);
}

std::uint16_t FrameFeatures::GetMaxPosY() const
{
    return MaxOf(kFF_AoiStartY);
}

std::uint16_t FrameFeatures::GetPosX(int fromModel) const
{
    return GetPos(fromModel).x;
}

std::uint16_t FrameFeatures::GetPosY(int fromModel) const
{
    return GetPos(fromModel).y;
}

std::uint16_t FrameFeatures::SetPosX(std::uint16_t x)
{
    return SetCoordinate(data.region.pos.x, kFF_AoiStartX, x);
}

std::uint16_t FrameFeatures::SetPosY(std::uint16_t y)
{
    return SetCoordinate(data.region.pos.y, kFF_AoiStartY, y);
}

int FrameFeatures::IsPosSupported() const
{
    return IsPosXSupported() || IsPosYSupported();
}

FrameFeatures::Pos FrameFeatures::GetPos(int fromModel) const
{
    return PosOf(data.region.pos, kStart, fromModel);
}

FrameFeatures::Pos FrameFeatures::SetPos(std::uint16_t x, std::uint16_t y)
{
    return SetPosOf(data.region.pos, kStart, x, y);
}

// ---- region: sizes ----

std::uint16_t FrameFeatures::SizeOf(std::uint32_t start, std::uint32_t stop) const
{
    const Reg end = Look(stop);
    if (!end.present)
        return 0;
    return std::uint16_t(end.Val() - Look(start).Val());
}

std::uint16_t FrameFeatures::SetSize(std::uint16_t& slot, std::uint16_t origin, std::uint32_t stop,
                                     std::uint16_t request)
{
    const Reg end = Look(stop);
    if (!end.present)
        return slot;
    // In 16 bits, as the back's registers are.
    const std::uint16_t room = std::uint16_t(end.f.desc.max - origin);
    const std::uint16_t size = std::uint16_t(std::max(end.f.desc.min, std::min(request, room)) & end.f.desc.mask);
    return Store(slot, size);
}

int FrameFeatures::IsWidthSupported() const
{
    return Present(kFF_AoiStopX);
}

int FrameFeatures::IsHeightSupported() const
{
    return Present(kFF_AoiStopY);
}

std::uint16_t FrameFeatures::GetMinWidth() const
{
    return IsWidthSupported() ? std::uint16_t(MinOf(kFF_AoiStopX) - MinOf(kFF_AoiStartX)) : 0;
}

std::uint16_t FrameFeatures::GetMaxWidth() const
{
    return IsWidthSupported() ? std::uint16_t(MaxOf(kFF_AoiStopX) - MinOf(kFF_AoiStartX)) : 0;
}

std::uint16_t FrameFeatures::GetMinHeight() const
{
    return IsHeightSupported() ? std::uint16_t(MinOf(kFF_AoiStopY) - MinOf(kFF_AoiStartY)) : 0;
}

std::uint16_t FrameFeatures::GetMaxHeight() const
{
    return IsHeightSupported() ? std::uint16_t(MaxOf(kFF_AoiStopY) - MinOf(kFF_AoiStartY)) : 0;
}

std::uint16_t FrameFeatures::GetWidth(int fromModel) const
{
    return GetDim(fromModel).w;
}

std::uint16_t FrameFeatures::GetHeight(int fromModel) const
{
    return GetDim(fromModel).h;
}

std::uint16_t FrameFeatures::SetWidth(std::uint16_t w)
{
    return SetSize(data.region.dim.w, data.region.pos.x, kFF_AoiStopX, w);
}

std::uint16_t FrameFeatures::SetHeight(std::uint16_t h)
{
    return SetSize(data.region.dim.h, data.region.pos.y, kFF_AoiStopY, h);
}

int FrameFeatures::IsDimSupported() const
{
    return IsWidthSupported() || IsHeightSupported();
}

FrameFeatures::Dim FrameFeatures::GetDim(int fromModel) const
{
    if (fromModel)
        return data.region.dim;
    return Dim{SizeOf(kFF_AoiStartX, kFF_AoiStopX), SizeOf(kFF_AoiStartY, kFF_AoiStopY)};
}

FrameFeatures::Dim FrameFeatures::SetDim(std::uint16_t w, std::uint16_t h)
{
    const Dim before = data.region.dim;
    SetWidth(w);
    SetHeight(h);
    return before;
}

// ---- region: the whole ----

int FrameFeatures::IsSensorRegionSupported() const
{
    return IsPosSupported() || IsDimSupported();
}

FrameFeatures::Region FrameFeatures::GetSensorRegion(int fromModel) const
{
    return Region{GetPos(fromModel), GetDim(fromModel)};
}

FrameFeatures::Region FrameFeatures::SetSensorRegion(std::uint16_t x, std::uint16_t y, std::uint16_t w,
                                                     std::uint16_t h)
{
    const Region before = data.region;
    SetPos(x, y);
    // Here the stop coordinate is limited, not the size.
    const auto size = [this](std::uint16_t& slot, std::uint16_t origin, std::uint32_t stop, std::uint16_t request) {
        const Reg end = Look(stop);
        if (end.present)
            Store(slot, std::uint16_t(end.Limit(std::uint32_t(origin) + request) - origin));
    };
    size(data.region.dim.w, data.region.pos.x, kFF_AoiStopX, w);
    size(data.region.dim.h, data.region.pos.y, kFF_AoiStopY, h);
    return before;
}

FrameFeatures::Region FrameFeatures::SetSensorRegion(const Region& region)
{
    return SetSensorRegion(region.pos.x, region.pos.y, region.dim.w, region.dim.h);
}

FrameFeatures::Region FrameFeatures::SetSensorRegion(const Pos& pos, const Dim& dim)
{
    return SetSensorRegion(pos.x, pos.y, dim.w, dim.h);
}

// ---- binning ----

int FrameFeatures::IsBinningFactorXSupported() const
{
    return bBin.x || bBin1.x || bBin2.x;
}

int FrameFeatures::IsBinningFactorYSupported() const
{
    return bBin.y || bBin1.y || bBin2.y;
}

int FrameFeatures::IsBinningFactorSupported() const
{
    return IsBinningFactorXSupported() || IsBinningFactorYSupported();
}

std::uint16_t FrameFeatures::BinningMin(int axis) const
{
    const Reg ms = Look(kFF_ModeSubsampling);
    if (Of(bBin, axis) && ms.present)
        return std::uint16_t(ms.Min(BinningOf(axis)));
    const Reg bs = Look(BinSkipOf(axis));
    if ((Of(bBin1, axis) || Of(bBin2, axis)) && bs.present) {
        std::uint32_t least = 0;
        if (Of(bBin1, axis))
            least = std::max(least, bs.Min(BS::bin1));
        if (Of(bBin2, axis))
            least = std::max(least, bs.Min(BS::bin2));
        return std::uint16_t(least);
    }
    return 1;
}

std::uint16_t FrameFeatures::BinningMax(int axis) const
{
    const Reg ms = Look(kFF_ModeSubsampling);
    if (Of(bBin, axis) && ms.present)
        return std::uint16_t(ms.Max(BinningOf(axis)));
    const Reg bs = Look(BinSkipOf(axis));
    if ((Of(bBin1, axis) || Of(bBin2, axis)) && bs.present) {
        if (Of(bBin1, axis) && Of(bBin2, axis))
            return std::uint16_t(std::min(bs.Max(BS::bin1), bs.Max(BS::bin2)));
        return std::uint16_t(Of(bBin1, axis) ? bs.Max(BS::bin1) : bs.Max(BS::bin2));
    }
    return 1;
}

std::uint16_t FrameFeatures::BinningFactor(int axis, int fromModel) const
{
    if (fromModel)
        return Of(data.binFac, axis);
    const Reg ms = Look(kFF_ModeSubsampling);
    if (Of(bBin, axis) && ms.present)
        return std::uint16_t(ms.Get(BinningOf(axis)));
    const Reg bs = Look(BinSkipOf(axis));
    if (Of(bBin1, axis))
        return std::uint16_t(bs.Get(BS::bin1));
    if (Of(bBin2, axis))
        return std::uint16_t(bs.Get(BS::bin2));
    return 1;
}

std::uint16_t FrameFeatures::SetBinning(int axis, std::uint16_t factor)
{
    std::uint16_t& slot = Of(data.binFac, axis);
    const Reg ms = Look(kFF_ModeSubsampling);
    if (Of(bBin, axis) && ms.present)
        return Store(slot, ms.Limit(factor, BinningOf(axis)));
    const Reg bs = Look(BinSkipOf(axis));
    if (!bs.present)
        return slot;
    if (Of(bBin1, axis))
        return Store(slot, bs.Limit(factor, BS::bin1));
    if (Of(bBin2, axis))
        return Store(slot, bs.Limit(factor, BS::bin2));
    return slot;
}

std::uint16_t FrameFeatures::GetMinBinningFactorX() const
{
    return BinningMin(0);
}

std::uint16_t FrameFeatures::GetMinBinningFactorY() const
{
    return BinningMin(1);
}

std::uint16_t FrameFeatures::GetMaxBinningFactorX() const
{
    return BinningMax(0);
}

std::uint16_t FrameFeatures::GetMaxBinningFactorY() const
{
    return BinningMax(1);
}

std::uint16_t FrameFeatures::GetBinningFactorX(int fromModel) const
{
    return BinningFactor(0, fromModel);
}

std::uint16_t FrameFeatures::GetBinningFactorY(int fromModel) const
{
    return BinningFactor(1, fromModel);
}

std::uint16_t FrameFeatures::SetBinningFactorX(std::uint16_t factor)
{
    return SetBinning(0, factor);
}

std::uint16_t FrameFeatures::SetBinningFactorY(std::uint16_t factor)
{
    return SetBinning(1, factor);
}

FrameFeatures::Pos FrameFeatures::GetBinningFactor(int fromModel) const
{
    if (fromModel)
        return data.binFac;
    const Reg ms = Look(kFF_ModeSubsampling);
    Pos factor{1, 1};
    if ((bBin.x || bBin.y) && ms.present) {
        for (int axis = 0; axis < 2; ++axis)
            if (Of(bBin, axis))
                Of(factor, axis) = std::uint16_t(ms.Get(BinningOf(axis)));
        return factor;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const Reg bs = Look(BinSkipOf(axis));
        if (Of(bBin1, axis) && bs.present)
            Of(factor, axis) = std::uint16_t(bs.Get(BS::bin1));
        else if (Of(bBin2, axis) && bs.present)
            Of(factor, axis) = std::uint16_t(bs.Get(BS::bin2));
    }
    return factor;
}

FrameFeatures::Pos FrameFeatures::SetBinningFactor(std::uint16_t x, std::uint16_t y)
{
    const Pos before = data.binFac;
    const Pos request{x, y};
    const Reg ms = Look(kFF_ModeSubsampling);
    if ((bBin.x || bBin.y) && ms.present) {
        for (int axis = 0; axis < 2; ++axis)
            if (Of(bBin, axis))
                Store(Of(data.binFac, axis), ms.Limit(Of(request, axis), BinningOf(axis)));
        return before;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const Reg bs = Look(BinSkipOf(axis));
        if (Of(bBin1, axis) && bs.present)
            Store(Of(data.binFac, axis), bs.Limit(Of(request, axis), BS::bin1));
        else if (Of(bBin2, axis) && bs.present)
            Store(Of(data.binFac, axis), bs.Limit(Of(request, axis), BS::bin2));
    }
    return before;
}

// ---- subsampling: enables ----

int FrameFeatures::SubsamplingEnabled(int axis, int fromModel) const
{
    if (fromModel)
        return Of(data.subs, axis).enable;
    const Reg ms = Look(kFF_ModeSubsampling);
    if (Of(bSubsEnbl, axis) && ms.present)
        return int(ms.Get(EnableOf(axis)));
    return Of(bSubs1, axis) || Of(bSubsType, axis) ? 1 : 0;
}

int FrameFeatures::SetSubsamplingEnabled(int axis, int on)
{
    int& slot = Of(data.subs, axis).enable;
    const Reg ms = Look(kFF_ModeSubsampling);
    if (!Of(bSubsEnbl, axis) || !ms.present)
        return slot;
    const RegisterField& field = EnableOf(axis);
    const std::uint32_t bit = (ms.Min(field) | ((on ? 1u : 0u) & ms.Max(field))) & ms.Mask(field);
    return Store(slot, int(bit));
}

int FrameFeatures::IsSubsamplingXEnableSupported() const
{
    return bSubsEnbl.x;
}

int FrameFeatures::IsSubsamplingYEnableSupported() const
{
    return bSubsEnbl.y;
}

int FrameFeatures::IsSubsamplingXEnabled(int fromModel) const
{
    return SubsamplingEnabled(0, fromModel);
}

int FrameFeatures::IsSubsamplingYEnabled(int fromModel) const
{
    return SubsamplingEnabled(1, fromModel);
}

int FrameFeatures::SetSubsamplingXEnabled(int on)
{
    return SetSubsamplingEnabled(0, on);
}

int FrameFeatures::SetSubsamplingYEnabled(int on)
{
    return SetSubsamplingEnabled(1, on);
}

// ---- subsampling: factors ----

int FrameFeatures::IsSubsamplingFactorXSupported() const
{
    return bSubs1.x || bSubs2.x;
}

int FrameFeatures::IsSubsamplingFactorYSupported() const
{
    return bSubs1.y || bSubs2.y;
}

int FrameFeatures::IsSubsamplingFactorSupported() const
{
    return IsSubsamplingFactorXSupported() || IsSubsamplingFactorYSupported();
}

std::uint16_t FrameFeatures::SubsamplingMin(int axis) const
{
    const Reg bs = Look(BinSkipOf(axis));
    if ((Of(bSubs1, axis) || Of(bSubs2, axis)) && bs.present) {
        std::uint32_t least = 0;
        if (Of(bSubs1, axis))
            least = std::max(least, bs.Min(BS::skip1));
        if (Of(bSubs2, axis))
            least = std::max(least, bs.Min(BS::skip2));
        return std::uint16_t(1 + least);
    }
    return Of(bSubsType, axis) ? 2 : 1;
}

std::uint16_t FrameFeatures::SubsamplingMax(int axis) const
{
    const Reg bs = Look(BinSkipOf(axis));
    if ((Of(bSubs1, axis) || Of(bSubs2, axis)) && bs.present) {
        if (Of(bSubs1, axis) && Of(bSubs2, axis))
            return std::uint16_t(1 + std::min(bs.Max(BS::skip1), bs.Max(BS::skip2)));
        return std::uint16_t(1 + (Of(bSubs1, axis) ? bs.Max(BS::skip1) : bs.Max(BS::skip2)));
    }
    return Of(bSubsType, axis) ? 2 : 1;
}

std::uint16_t FrameFeatures::SubsamplingFactor(int axis, int fromModel) const
{
    if (fromModel)
        return Of(data.subs, axis).factor;
    const Reg bs = Look(BinSkipOf(axis));
    if (Of(bSubs1, axis) && bs.present)
        return std::uint16_t(1 + bs.Get(BS::skip1));
    if (Of(bSubs2, axis) && bs.present)
        return std::uint16_t(1 + bs.Get(BS::skip2));
    return Of(bSubsType, axis) ? 2 : 1;
}

std::uint16_t FrameFeatures::SetSubsamplingFactorOf(int axis, std::uint16_t factor)
{
    std::uint16_t& slot = Of(data.subs, axis).factor;
    const Reg bs = Look(BinSkipOf(axis));
    if ((Of(bSubs1, axis) || Of(bSubs2, axis)) && bs.present) {
        // The register holds the skip count, the factor less one (16-bit: 0 becomes 0xFFFF).
        const std::uint16_t skip = bs.Limit(std::uint16_t(factor - 1), Of(bSubs1, axis) ? BS::skip1 : BS::skip2);
        return Store(slot, std::uint16_t(skip + 1));
    }
    if (Of(bSubsType, axis))
        return Store(slot, std::uint16_t(2));
    return slot;
}

void FrameFeatures::StoreSkipFactor(int axis, std::uint16_t factor)
{
    // The factor itself limited to the skip field, as the pair and record
    // setters do.
    const Reg bs = Look(BinSkipOf(axis));
    if (!bs.present)
        return;
    if (Of(bSubs1, axis))
        Store(Of(data.subs, axis).factor, bs.Limit(factor, BS::skip1));
    else if (Of(bSubs2, axis))
        Store(Of(data.subs, axis).factor, bs.Limit(factor, BS::skip2));
}

std::uint16_t FrameFeatures::GetMinSubsamplingFactorX() const
{
    return SubsamplingMin(0);
}

std::uint16_t FrameFeatures::GetMinSubsamplingFactorY() const
{
    return SubsamplingMin(1);
}

std::uint16_t FrameFeatures::GetMaxSubsamplingFactorX() const
{
    return SubsamplingMax(0);
}

std::uint16_t FrameFeatures::GetMaxSubsamplingFactorY() const
{
    return SubsamplingMax(1);
}

std::uint16_t FrameFeatures::GetSubsamplingFactorX(int fromModel) const
{
    return SubsamplingFactor(0, fromModel);
}

std::uint16_t FrameFeatures::GetSubsamplingFactorY(int fromModel) const
{
    return SubsamplingFactor(1, fromModel);
}

std::uint16_t FrameFeatures::SetSubsamplingFactorX(std::uint16_t factor)
{
    return SetSubsamplingFactorOf(0, factor);
}

std::uint16_t FrameFeatures::SetSubsamplingFactorY(std::uint16_t factor)
{
    return SetSubsamplingFactorOf(1, factor);
}

FrameFeatures::Pos FrameFeatures::GetSubsamplingFactor(int fromModel) const
{
    if (fromModel)
        return Pos{data.subs.x.factor, data.subs.y.factor};
    const bool skips = bSubs1.x || bSubs1.y || bSubs2.x || bSubs2.y;
    Pos factor{1, 1};
    for (int axis = 0; axis < 2; ++axis) {
        const Reg bs = Look(BinSkipOf(axis));
        if (skips && Of(bSubs1, axis) && bs.present)
            Of(factor, axis) = std::uint16_t(1 + bs.Get(BS::skip1));
        else if (skips && Of(bSubs2, axis) && bs.present)
            Of(factor, axis) = std::uint16_t(1 + bs.Get(BS::skip2));
        else if (!skips && Of(bSubsType, axis))
            Of(factor, axis) = 2;
    }
    return factor;
}

FrameFeatures::Pos FrameFeatures::SetSubsamplingFactor(std::uint16_t x, std::uint16_t y)
{
    const Pos before{data.subs.x.factor, data.subs.y.factor};
    StoreSkipFactor(0, x);
    StoreSkipFactor(1, y);
    for (int axis = 0; axis < 2; ++axis)
        if (Of(bSubsType, axis))
            Store(Of(data.subs, axis).factor, std::uint16_t(2));
    return before;
}

FrameFeatures::TypedPos<FrameFeatures::SubsamplingValue> FrameFeatures::GetSubsampling(int fromModel) const
{
    if (fromModel)
        return data.subs;
    const bool skips = bSubs1.x || bSubs1.y || bSubs2.x || bSubs2.y;
    const Reg ms = Look(kFF_ModeSubsampling);
    TypedPos<SubsamplingValue> value{};
    for (int axis = 0; axis < 2; ++axis) {
        SubsamplingValue& v = Of(value, axis);
        const Reg bs = Look(BinSkipOf(axis));
        v.factor = 1;
        if (skips && Of(bSubs1, axis) && bs.present)
            v.factor = std::uint16_t(1 + bs.Get(BS::skip1));
        else if (skips && Of(bSubs2, axis) && bs.present)
            v.factor = std::uint16_t(1 + bs.Get(BS::skip2));
        v.type = ms.present && Of(bSubsType, axis) ? SubsamplingType(ms.Get(TypeOf(axis))) : kST_Factor2Pattern0011;
        v.enable = ms.present && Of(bSubsEnbl, axis) ? int(ms.Get(EnableOf(axis))) : 0;
    }
    return value;
}

FrameFeatures::TypedPos<FrameFeatures::SubsamplingValue>
FrameFeatures::SetSubsampling(const TypedPos<SubsamplingValue>& value)
{
    const TypedPos<SubsamplingValue> before = data.subs;
    StoreSkipFactor(0, value.x.factor);
    StoreSkipFactor(1, value.y.factor);
    const Reg ms = Look(kFF_ModeSubsampling);
    if (ms.present)
        for (int axis = 0; axis < 2; ++axis) {
            SubsamplingValue& slot = Of(data.subs, axis);
            const SubsamplingValue& wanted = Of(value, axis);
            if (Of(bSubsType, axis))
                Store(slot.type, SubsamplingType(ms.Limit(wanted.type, TypeOf(axis))));
            if (Of(bSubsEnbl, axis))
                Store(slot.enable, int(ms.Limit(std::uint32_t(wanted.enable), EnableOf(axis))));
        }
    return before;
}
