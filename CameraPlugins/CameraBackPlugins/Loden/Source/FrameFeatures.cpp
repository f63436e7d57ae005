// The frame-feature model: construction, the description cache, the
// feature list, reading the back and flushing changes to it.
#include "FrameFeatures.h"

#include <algorithm>

namespace {

// The frame-features record exchanged with IsoCam, built in place.
template <std::uint32_t Room>
struct FeatureRecord {
    fuint count = 0;
    fuint control = 0;
    FireC_FRAME_FEATURE features[Room] = {};

    FireC_FRAME_FEATURES* Get() { return reinterpret_cast<FireC_FRAME_FEATURES*>(this); }
};

// The list of ids is asked with one entry of room beyond the most a back
// may list: IsoCam fills no more entries than the record has, so only
// then does a back that lists too many show as one.
using IdListRecord = FeatureRecord<FrameFeatures::kMaxFeatures + 1>;
using ChunkRecord = FeatureRecord<FrameFeatures::kMaxFeatures>;

} // namespace

TKList<FrameFeatures::CameraDesc> FrameFeatures::sCameraDescs;
TKCriticalSection FrameFeatures::sCameraDescsCS;

// ---- construction and copies ----

void FrameFeatures::SetDefaults()
{
    data = Data{};
    data.binFac = Pos{1, 1};
    data.subs.x = SubsamplingValue{0, kST_Factor2Pattern0011, 1};
    data.subs.y = SubsamplingValue{0, kST_Factor2Pattern0011, 0};
    data.dataSwap = kSWT_Auto;
    for (Block& block : data.blocks)
        block.type = kBT_None;
    bBin = bBin1 = bBin2 = bSubsEnbl = bSubsType = bSubs1 = bSubs2 = FlagPair{0, 0};
    dirty = 0;
}

FrameFeatures::FrameFeatures(int debugOn) : debug(debugOn ? 1 : 0)
{
    SetDefaults();
    Trace("FrameFeatures::FrameFeatures(int)");
}

FrameFeatures::FrameFeatures(std::uint64_t cameraGuid, std::uint32_t frameIdx, int debugOn)
    : guid(cameraGuid), idx(frameIdx & 0x00FFFFFF), debug(debugOn ? 1 : 0)
{
    SetDefaults();
    Trace("FrameFeatures::FrameFeatures(UInt64, UInt32, int)");
    Update();
}

FrameFeatures::FrameFeatures(std::uint64_t cameraGuid, std::uint32_t frameIdx, const Data& settings,
                             const DataFlags& flags, int debugOn)
    : guid(cameraGuid), idx(frameIdx & 0x00FFFFFF), debug(debugOn ? 1 : 0)
{
    SetDefaults();
    Trace("FrameFeatures::FrameFeatures(UInt64, UInt32, const Data&, const DataFlags&, int)");
    Update();
    SetData(settings, flags);
}

FrameFeatures::FrameFeatures(const FrameFeatures& other) : FrameFeatureTypes(other)
{
    TKCriticalSectionAutoBlock source(other.lock);
    CopyFrom(other);
    Trace("FrameFeatures::FrameFeatures(const FrameFeatures&)");
}

FrameFeatures& FrameFeatures::operator=(const FrameFeatures& other)
{
    if (&other == this)
        return *this;
    TKCriticalSectionAutoBlock target(lock);
    CopyFrom(other);
    if (debug)
        printf("%s: %p <- %p\n", "FrameFeatures& FrameFeatures::operator=(const FrameFeatures&)",
               static_cast<const void*>(this), static_cast<const void*>(&other));
    return *this;
}

FrameFeatures& FrameFeatures::operator()(const FrameFeatures& other)
{
    return *this = other;
}

void FrameFeatures::Trace(const char* signature) const
{
    if (debug)
        printf("%s: %p\n", signature, static_cast<const void*>(this));
}

void FrameFeatures::CopyFrom(const FrameFeatures& other)
{
    guid = other.guid;
    idx = other.idx;
    faets = other.faets;
    bBin = other.bBin;
    bBin1 = other.bBin1;
    bBin2 = other.bBin2;
    bSubsEnbl = other.bSubsEnbl;
    bSubsType = other.bSubsType;
    bSubs1 = other.bSubs1;
    bSubs2 = other.bSubs2;
    dirty = other.dirty;
    data = other.data;
    debug = other.debug;
}

FrameFeatures::~FrameFeatures()
{
    Trace("FrameFeatures::~FrameFeatures()");
    guid = 0;
    idx = 0;
    bBin = bBin1 = bBin2 = bSubsEnbl = bSubsType = bSubs1 = bSubs2 = FlagPair{0, 0};
    dirty = 0;
    data = Data{};
    debug = 0;
}

int FrameFeatures::SetDebugEnabled(int on)
{
    const int before = debug;
    debug = on ? 1 : 0;
    return before;
}

// ---- description cache ----

namespace {

template <class List>
auto* EntryOf(List& descs, std::uint64_t guid)
{
    for (auto* node = descs.Element(0); node; node = node->Next())
        if (static_cast<FrameFeatures::CameraDesc&>(*node).guid == guid)
            return &static_cast<FrameFeatures::CameraDesc&>(*node);
    return static_cast<FrameFeatures::CameraDesc*>(nullptr);
}

} // namespace

bool FrameFeatures::FindDescriptions(std::uint64_t cameraGuid, TKList<Description>& out)
{
    TKCriticalSectionAutoBlock cache(sCameraDescsCS);
    const CameraDesc* entry = EntryOf(sCameraDescs, cameraGuid);
    if (!entry)
        return false;
    out = entry->descs;
    return true;
}

bool FrameFeatures::FindDescription(std::uint64_t cameraGuid, FrameFeatureId id, Description& out)
{
    TKCriticalSectionAutoBlock cache(sCameraDescsCS);
    const CameraDesc* entry = EntryOf(sCameraDescs, cameraGuid);
    if (!entry)
        return false;
    for (const auto* node = entry->descs.Element(0); node; node = node->Next())
        if (static_cast<const Description&>(*node).id == id) {
            out = *node;
            return true;
        }
    return false;
}

FireC_RES FrameFeatures::UpdateDescriptions(std::uint64_t cameraGuid, int refresh)
{
    TKCriticalSectionAutoBlock cache(sCameraDescsCS);
    CameraDesc* entry = EntryOf(sCameraDescs, cameraGuid);
    if (entry && !refresh)
        return FireC_RES_OK;
    TKList<Description> descs;
    const FireC_RES res = ReadDescriptions(cameraGuid, descs);
    if (res != FireC_RES_OK) {
        // Only a complete list is kept: the next use asks the back again.
        for (std::uint64_t i = 0; i < sCameraDescs.Count(); ++i)
            if (sCameraDescs.Get(i)->guid == cameraGuid) {
                sCameraDescs.Delete(i);
                break;
            }
        return res;
    }
    if (entry)
        entry->descs = descs;
    else
        sCameraDescs.Append(CameraDesc{cameraGuid, descs});
    return FireC_RES_OK;
}

FireC_RES FrameFeatures::ReadDescriptions(std::uint64_t cameraGuid, TKList<Description>& descs)
{
    IdListRecord list;
    list.count = kMaxFeatures + 1;
    list.control = kListIds;
    if (const FireC_RES res = FireC_QueryFrame(cameraGuid, list.Get()); res != FireC_RES_OK)
        return res;
    const fuint n = list.features[0].value;
    if (n > kMaxFeatures)
        return FireC_RES_FAILED;
    for (fuint i = 0; i < n; ++i)
        descs.Append(Description{FrameFeatureId(list.features[i].id), 0, 0xFFFF, 0xFFFF});

    struct Limit {
        fuint control;
        std::uint16_t Description::*field;
    };
    for (std::uint64_t c = 0; c < n; c += kQueryChunk) {
        const std::uint64_t k = std::min<std::uint64_t>(kQueryChunk, n - c);
        for (const Limit limit : {Limit{kMinimums, &Description::min}, Limit{kMaximums, &Description::max},
                                  Limit{kMasks, &Description::mask}}) {
            ChunkRecord record;
            record.count = fuint(k);
            record.control = limit.control;
            for (std::uint64_t i = 0; i < k; ++i)
                record.features[i].id = descs.Get(c + i)->id;
            if (const FireC_RES res = FireC_QueryFrame(cameraGuid, record.Get()); res != FireC_RES_OK)
                return res;
            for (std::uint64_t i = 0; i < k; ++i)
                descs.Get(c + i)->*limit.field = std::uint16_t(record.features[i].value);
        }
    }
    return FireC_RES_OK;
}

FireC_RES FrameFeatures::GetDescriptions(std::uint64_t cameraGuid, TKList<FrameFeature>& out)
{
    TKCriticalSectionAutoBlock cache(sCameraDescsCS);
    out.Reset();
    if (const FireC_RES res = UpdateDescriptions(cameraGuid, 0); res != FireC_RES_OK)
        return res;
    const CameraDesc* entry = EntryOf(sCameraDescs, cameraGuid);
    if (!entry)
        return FireC_RES_FRAME_FEATURE_INTERNAL;
    for (const auto* node = entry->descs.Element(0); node; node = node->Next())
        out.Append(FrameFeature{*node, 0});
    return FireC_RES_OK;
}

// ---- feature list ----

FrameFeatures::Reg FrameFeatures::Look(std::uint32_t id) const
{
    TKCriticalSectionAutoBlock guard(lock);
    for (const auto* node = faets.Element(0); node; node = node->Next())
        if (static_cast<const FrameFeature&>(*node).desc.id == id)
            return Reg{*node, true};
    return Reg{kAbsent, false};
}

int FrameFeatures::GetFrameFeature(FrameFeatureId id, FrameFeature& out) const
{
    const Reg reg = Look(id);
    out = reg.present ? reg.f : FrameFeature{};
    return reg.present ? 1 : 0;
}

int FrameFeatures::GetFrameFeatures(FrameFeature* features, std::uint32_t count) const
{
    if (!features && count != 0)
        return 0;
    TKCriticalSectionAutoBlock guard(lock);
    int found = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const Reg reg = Look(features[i].desc.id);
        features[i] = reg.f;
        found += reg.present ? 1 : 0;
    }
    return found;
}

int FrameFeatures::SetFrameFeatures(const TKList<FrameFeature>& list)
{
    TKCriticalSectionAutoBlock guard(lock);
    int stored = 0;
    for (const auto* entry = list.Element(0); entry; entry = entry->Next()) {
        const FrameFeature& wanted = *entry;
        for (auto* node = faets.Element(0); node; node = node->Next()) {
            FrameFeature& feature = *node;
            if (feature.desc.id != wanted.desc.id)
                continue;
            feature.val = Reg{feature, true}.Limit(wanted.val);
            ++stored;
            break;
        }
    }
    return stored;
}

std::uint16_t FrameFeatures::Reg::Limit(std::uint32_t request) const
{
    std::uint32_t r = std::min<std::uint32_t>(request, f.desc.max);
    r = std::max<std::uint32_t>(f.desc.min, r);
    return std::uint16_t(r & f.desc.mask);
}

std::uint16_t FrameFeatures::Reg::Limit(std::uint32_t request, const RegisterField& field) const
{
    std::uint32_t r = std::min(request, Max(field));
    r = std::max(Min(field), r);
    return std::uint16_t(r & Mask(field));
}

// ---- reading and writing the back ----

FireC_RES FrameFeatures::Update()
{
    TKList<FrameFeature> fresh;
    {
        TKCriticalSectionAutoBlock guard(lock);
        faets.Reset();
    }
    if (const FireC_RES res = GetDescriptions(guid, fresh); res != FireC_RES_OK)
        return res;
    {
        TKCriticalSectionAutoBlock guard(lock);
        faets = fresh;
    }
    const std::uint64_t n = fresh.Count();
    for (std::uint64_t c = 0; c < n; c += kQueryChunk) {
        const std::uint64_t k = std::min<std::uint64_t>(kQueryChunk, n - c);
        ChunkRecord record;
        record.count = fuint(k);
        record.control = idx;
        for (std::uint64_t i = 0; i < k; ++i)
            record.features[i].id = fresh.Get(c + i)->desc.id;
        if (const FireC_RES res = FireC_QueryFrame(guid, record.Get()); res != FireC_RES_OK)
            return res;
        TKCriticalSectionAutoBlock guard(lock);
        for (std::uint64_t i = 0; i < k && c + i < faets.Count(); ++i)
            faets.Get(c + i)->val = std::uint16_t(record.features[i].value);
    }
    UpdateBinning();
    UpdateSubsampling();
    UpdateData();
    if (debug)
        Print("FireC_RES FrameFeatures::Update()");
    return FireC_RES_OK;
}

std::uint32_t FrameFeatures::GetDirtyFrameFeatures(TKList<FrameFeature>& list) const
{
    TKCriticalSectionAutoBlock guard(lock);
    std::uint32_t removed = 0;
    for (std::uint64_t i = list.Count(); i > 0; --i) {
        const FrameFeature& entry = *list.Get(i - 1);
        const Reg held = Look(entry.desc.id);
        if (!held.present || held.f.val == entry.val) {
            list.Delete(i - 1);
            ++removed;
        }
    }
    return removed;
}

FireC_RES FrameFeatures::FlushFeatures(TKList<FrameFeature>& list, int mode)
{
    if (std::uint32_t(mode) > 2)
        return FireC_RES_ILLEGAL_PARAMETER;
    TKCriticalSectionAutoBlock guard(lock);
    while (list.Count() > 0) {
        const std::uint64_t k = std::min<std::uint64_t>(kWriteChunk, list.Count());
        ChunkRecord record;
        record.count = fuint(k);
        record.control = idx;
        for (std::uint64_t i = 0; i < k; ++i)
            record.features[i] = FireC_FRAME_FEATURE{list.Get(i)->desc.id, list.Get(i)->val};
        const fuint chunkMode = list.Count() > kWriteChunk ? 1 : fuint(mode);
        if (const FireC_RES res = FireC_ConfigureFrameEx(guid, record.Get(), chunkMode); res != FireC_RES_OK)
            return res;
        // The back holds what it accepted: the values are kept as written,
        // bits it does not let the host write included.
        for (std::uint64_t i = 0; i < k; ++i)
            for (auto* node = faets.Element(0); node; node = node->Next()) {
                FrameFeature& feature = *node;
                if (feature.desc.id == record.features[i].id) {
                    feature.val = std::uint16_t(record.features[i].value);
                    break;
                }
            }
        list.Delete(0, k);
    }
    return FireC_RES_OK;
}

FireC_RES FrameFeatures::Flush(int mode)
{
    if (std::uint32_t(mode) > 2)
        return FireC_RES_ILLEGAL_PARAMETER;
    TKCriticalSectionAutoBlock guard(lock);
    if (!dirty)
        return FireC_RES_OK;
    if (debug)
        Print("FireC_RES FrameFeatures::Flush(int)");
    TKList<FrameFeature> list;
    CollectData(list);
    if (debug)
        Print("collected:", list);
    GetDirtyFrameFeatures(list);
    if (debug)
        Print("dirty:", list);
    const FireC_RES res = FlushFeatures(list, mode);
    if (res == FireC_RES_OK)
        dirty = 0;
    return res;
}

// ---- debug output ----

namespace {

void PrintFeature(const FrameFeatures::FrameFeature& feature, int level)
{
    using FF = FrameFeatureTypes;
    const char* name = FF::FrameFeatureId2Str(feature.desc.id);
    FF::PrintTabs(level);
    FF::printf("%s(%u): val=%hu/0x%hx min=0x%hx max=0x%hx mask=0x%hx\n", name, unsigned(feature.desc.id),
               feature.val, feature.val, feature.desc.min, feature.desc.max, feature.desc.mask);
    switch (feature.desc.id) {
    case FF::kFF_ModeGeneral1:
        FF::Print(name, feature.val, FF::FrmFeatModeGeneral1::kFields, level + 1);
        break;
    case FF::kFF_ModeGeneral2:
        FF::Print(name, feature.val, FF::FrmFeatModeGeneral2::kFields, level + 1);
        break;
    case FF::kFF_ModeSubsampling:
        FF::Print(name, feature.val, FF::FrmFeatModeSubsampling::kFields, level + 1);
        break;
    case FF::kFF_BinSkipX:
    case FF::kFF_BinSkipY:
        FF::Print(name, feature.val, FF::FrmFeatBinSkip::kFields, level + 1);
        break;
    case FF::kFF_BlockEnable1:
    case FF::kFF_BlockNotify1:
        FF::PrintBlockFlags(name, feature.val, 0, level + 1);
        break;
    case FF::kFF_BlockEnable2:
    case FF::kFF_BlockNotify2:
        FF::PrintBlockFlags(name, feature.val, 16, level + 1);
        break;
    default:
        if (feature.desc.id >= FF::kFF_AcqBlock00 && feature.desc.id <= FF::kFF_AcqBlock20)
            FF::PrintAcqBlock(name, feature.val, level + 1);
        break;
    }
}

void PrintFlags(const char* name, const FrameFeatures::FlagPair& flags)
{
    FrameFeatureTypes::PrintTabs(1);
    FrameFeatureTypes::printf("%s={x=%s, y=%s}\n", name, flags.x ? "true" : "false", flags.y ? "true" : "false");
}

} // namespace

void FrameFeatures::Print(const char* title, const TKList<FrameFeature>& list)
{
    printf("%s\n", title);
    for (const auto* node = list.Element(0); node; node = node->Next())
        PrintFeature(*node, 1);
}

void FrameFeatures::Print(const char* title) const
{
    TKCriticalSectionAutoBlock guard(lock);
    printf("%s: %p\n", title, static_cast<const void*>(this));
    printf("  guid=0x%016llx, idx=%u, dirty=%d\n", static_cast<unsigned long long>(guid), idx, dirty);
    PrintFlags("bBin", bBin);
    PrintFlags("bBin1", bBin1);
    PrintFlags("bBin2", bBin2);
    PrintFlags("bSubsEnbl", bSubsEnbl);
    PrintFlags("bSubsType", bSubsType);
    PrintFlags("bSubs1", bSubs1);
    PrintFlags("bSubs2", bSubs2);
    for (const auto* node = faets.Element(0); node; node = node->Next())
        PrintFeature(*node, 1);
    FrameFeatureTypes::Print("data", data, 1);
}
