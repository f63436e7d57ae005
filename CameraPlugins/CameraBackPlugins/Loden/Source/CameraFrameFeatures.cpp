// The frame-feature sets of the three frame slots: read from the back on
// connection, the common settings written, and only changed values sent.
#include "Camera.h"

namespace {

// The record exchanged with IsoCam. A back lists at most 60 features; the
// record has room for one more, because IsoCam fills no more entries than a
// record holds: only so does a back that lists too many show as one.
struct FeatureRecord {
    static constexpr fuint kMaxListed = 60;
    static constexpr fuint kRoom = kMaxListed + 1;
    fuint count = 0;
    fuint control = 0;
    FireC_FRAME_FEATURE features[kRoom] = {};

    FireC_FRAME_FEATURES* Get() { return reinterpret_cast<FireC_FRAME_FEATURES*>(this); }
};

constexpr fuint kListIds = 0x0B000000;
constexpr fuint kMinimums = 0x01000000;
constexpr fuint kMaximums = 0x02000000;
constexpr fuint kMasks = 0x03000000;
// A value query carries at most this many ids, a write this many values.
constexpr std::uint64_t kQueryChunk = 44;
constexpr std::uint64_t kWriteChunk = 11;

using FF = FrameFeatureTypes;

} // namespace

std::uint32_t Camera::GetFrameSetCount()
{
    TKCriticalSectionAutoBlock lock(featureLock);
    return std::uint32_t(frameSets.Count());
}

FireC_RES Camera::UpdateFrameFeatures()
{
    TKCriticalSectionAutoBlock lock(featureLock);
    frameSets.Reset();

    FeatureRecord record;
    record.count = FeatureRecord::kRoom;
    record.control = kListIds;
    if (const FireC_RES res = FireC_QueryFrame(mGUID, record.Get()); res != FireC_RES_OK)
        return res;
    const fuint n = record.features[0].value;
    if (n > record.count || n > FeatureRecord::kMaxListed)
        return FireC_RES_FAILED;

    TKList<FrameFeature> listed;
    for (fuint i = 0; i < n; ++i)
        listed.Append(FrameFeature{record.features[i].id, 0, 0, 0, 0});
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        FrameFeatureSet set;
        set.features = listed;
        set.frameIndex = frame;
        set.frameSize = 0;
        frameSets.Append(set);
    }

    for (std::uint64_t c = 0; c < n; c += kQueryChunk) {
        const std::uint64_t k = std::min<std::uint64_t>(kQueryChunk, n - c);
        const auto query = [&](fuint control) {
            record = FeatureRecord{};
            record.count = fuint(k);
            record.control = control;
            for (std::uint64_t i = 0; i < k; ++i)
                record.features[i].id = listed.Get(c + i)->id;
            return FireC_QueryFrame(mGUID, record.Get());
        };
        struct Limit {
            fuint control;
            std::uint16_t FrameFeature::*field;
        };
        for (const Limit limit : {Limit{kMinimums, &FrameFeature::min}, Limit{kMaximums, &FrameFeature::max},
                                  Limit{kMasks, &FrameFeature::mask}}) {
            if (const FireC_RES res = query(limit.control); res != FireC_RES_OK)
                return res;
            for (std::uint64_t i = 0; i < k; ++i)
                listed.Get(c + i)->*limit.field = std::uint16_t(record.features[i].value);
        }
        for (std::uint64_t s = 0; s < frameSets.Count(); ++s) {
            FrameFeatureSet& set = *frameSets.Get(s);
            if (const FireC_RES res = query(set.frameIndex); res != FireC_RES_OK)
                return res;
            for (std::uint64_t i = 0; i < k; ++i) {
                FrameFeature feature = *listed.Get(c + i);
                feature.value = std::uint16_t(record.features[i].value);
                *set.features.Get(c + i) = feature;
            }
        }
    }
    return FireC_RES_OK;
}

FireC_RES Camera::GetFrameFeatures(TKList<FrameFeature>& list, std::uint32_t frame)
{
    TKCriticalSectionAutoBlock lock(featureLock);
    if (frame >= frameSets.Count())
        return FireC_RES_ILLEGAL_PARAMETER;
    const TKList<FrameFeature>& features = frameSets.Get(frame)->features;
    if (list.Count() == 0) {
        list = features;
        return FireC_RES_OK;
    }
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        FrameFeature& wanted = *list.Get(i);
        bool found = false;
        for (std::uint64_t j = 0; j < features.Count() && !found; ++j)
            if (features.Get(j)->id == wanted.id) {
                wanted = *features.Get(j);
                found = true;
            }
        if (!found)
            return FireC_RES_ILLEGAL_PARAMETER;
    }
    return FireC_RES_OK;
}

FireC_RES Camera::SetFrameFeatures(TKList<FrameFeature>& list, std::uint32_t frame)
{
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock lock(featureLock);
    TKList<FrameFeature> changed(list);
    if (frame >= frameSets.Count() || list.Count() == 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    if (const FireC_RES res = GetFrameFeatures(changed, frame); res != FireC_RES_OK)
        return res;
    for (std::uint64_t i = list.Count(); i > 0; --i) {
        const std::uint16_t wanted = list.Get(i - 1)->value;
        if (wanted == changed.Get(i - 1)->value)
            changed.Delete(i - 1);
        else
            changed.Get(i - 1)->value = wanted;
    }
    if (changed.Count() == 0)
        return FireC_RES_OK;

    FrameFeatureSet& set = *frameSets.Get(frame);
    FeatureRecord record;
    const auto fill = [&](std::uint64_t k) {
        record = FeatureRecord{};
        record.count = fuint(k);
        record.control = set.frameIndex;
        for (std::uint64_t i = 0; i < k; ++i)
            record.features[i] = FireC_FRAME_FEATURE{changed.Get(i)->id, changed.Get(i)->value};
    };
    while (changed.Count() > kWriteChunk) {
        fill(kWriteChunk);
        if (const FireC_RES res = FireC_ConfigureFrameInterim(mGUID, record.Get()); res != FireC_RES_OK)
            return res;
        changed.Delete(0, kWriteChunk);
    }
    fill(changed.Count());
    if (const FireC_RES res = FireC_ConfigureFrame(mGUID, record.Get()); res != FireC_RES_OK)
        return res;
    for (fuint i = 0; i < record.count; ++i)
        for (std::uint64_t j = 0; j < set.features.Count(); ++j)
            if (set.features.Get(j)->id == record.features[i].id) {
                set.features.Get(j)->value = std::uint16_t(record.features[i].value);
                break;
            }
    return FireC_RES_OK;
}

FireC_RES Camera::ConfigureFrames()
{
    // SetFrameFeatures takes stateLock; taking it here first keeps the lock order.
    TKCriticalSectionAutoBlock state(stateLock);
    TKCriticalSectionAutoBlock lock(featureLock);
    const std::uint32_t width = mProperties.width;
    const std::uint32_t height = mProperties.height;
    const std::uint16_t x0 = std::uint16_t((width % 36) / 2);
    const std::uint16_t x1 = std::uint16_t(x0 + 36 * (width / 36));
    const std::uint16_t y1 = std::uint16_t(18 * (height / 18));

    const fuint ids[] = {FF::kFF_ModeGeneral1, FF::kFF_ModeGeneral2, FF::kFF_BinSkipX, FF::kFF_BinSkipY,
                         FF::kFF_AoiStartX,    FF::kFF_AoiStopX,     FF::kFF_AoiStartY, FF::kFF_AoiStopY};
    for (std::uint32_t j = 0; j < frameSets.Count(); ++j) {
        TKList<FrameFeature> list;
        for (const fuint id : ids)
            list.Append(FrameFeature{id, 0, 0, 0, 0});
        if (const FireC_RES res = GetFrameFeatures(list, j); res != FireC_RES_OK)
            return res;
        std::uint16_t& general1 = list.Get(0)->value;
        std::uint16_t& general2 = list.Get(1)->value;
        std::uint16_t& binSkipX = list.Get(2)->value;
        std::uint16_t& binSkipY = list.Get(3)->value;
        general1 = FF::FrmFeatModeGeneral1::frmheader.Put(general1, 1);
        general1 = FF::FrmFeatModeGeneral1::swap16.Put(general1, 0);
        if (j >= 1) {
            general1 = FF::FrmFeatModeGeneral1::pixclock.Put(general1, 3);
            general1 = FF::FrmFeatModeGeneral1::pixelbytes.Put(general1, 0);
            general2 = FF::FrmFeatModeGeneral2::multichannel.Put(general2, 1);
        }
        if (j == 1) {
            binSkipX = std::uint16_t((binSkipX & 0xFF00) | 0x01);
            binSkipY = FF::FrmFeatBinSkip::bin1.Put(binSkipY, 1);
            list.Get(4)->value = 0;
            list.Get(5)->value = 200;
            list.Get(6)->value = 0;
            list.Get(7)->value = 200;
        } else if (j == 2) {
            binSkipX = std::uint16_t((binSkipX & 0xFF00) | 0x81);
            binSkipY = FF::FrmFeatBinSkip::bin1.Put(binSkipY, 9);
            list.Get(4)->value = x0;
            list.Get(5)->value = x1;
            list.Get(6)->value = 0;
            list.Get(7)->value = y1;
        }
        if (const FireC_RES res = SetFrameFeatures(list, j); res != FireC_RES_OK)
            return res;
    }
    return FireC_RES_OK;
}
