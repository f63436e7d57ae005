#include "HCThumbnail.h"

#include "HCCameraBase.h"
#include "HCDebug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Table = std::array<UInt16, 256>;

// Every depth above this one gives the same tables: square-root entries
// saturate from entry 1 on, linear entries lose every bit.
constexpr UInt32 kDeepestTable = 32;

bool IsKnownCompression(UInt32 compression)
{
    return compression == eCompression_None || compression == eCompression_8BITSQRT ||
           compression == eCompression_8BITLINR;
}

// Truncated toward zero and clamped to what a 16-bit sample holds; NaN is 0.
UInt16 SaturatedSample(double value)
{
    if (!(value > 0))
        return 0;
    return value < 65535.0 ? static_cast<UInt16>(value) : UInt16{65535};
}

// Entry i = (i / 254)^2 x (2^depth - 1), truncated; entry 255 = 2^depth - 1.
// Integer arithmetic gives the exact quotient (i^2 x top < 2^49).
void BuildSquareRoot(UInt32 depth, Table& table)
{
    const std::uint64_t top = (std::uint64_t{1} << depth) - 1;
    for (std::uint64_t i = 0; i < 255; ++i)
        table[i] = SaturatedSample(static_cast<double>(i * i * top / (254 * 254)));
    table[255] = SaturatedSample(static_cast<double>(top));
}

// Entry i = the low 16 bits of (i << (depth - 8)) | (i >> (16 - depth)): the
// 8 bits on top and as many of their high bits repeated below as fit. A
// shift by a negative count or by 32 places or more gives 0.
void BuildLinear(UInt32 depth, Table& table)
{
    const auto shifted = [](UInt32 value, long count, bool left) -> UInt32 {
        if (count < 0 || count >= 32)
            return 0;
        return left ? value << count : value >> count;
    };
    const long bits = static_cast<long>(depth);
    for (UInt32 i = 0; i < 256; ++i)
        table[i] = static_cast<UInt16>((shifted(i, bits - 8, true) | shifted(i, 16 - bits, false)) & 0xFFFFu);
}

// The expansion tables of one compression, one per depth, each built by the
// first thumbnail that needs it and kept for the life of the process.
struct ExpansionTables {
    std::array<std::once_flag, kDeepestTable + 1> built;
    std::array<Table, kDeepestTable + 1> tables;
};

const UInt16* ExpansionTable(UInt32 compression, UInt32 depth)
{
    static ExpansionTables squareRoot;
    static ExpansionTables linear;
    const bool isSquareRoot = compression == eCompression_8BITSQRT;
    ExpansionTables& kind = isSquareRoot ? squareRoot : linear;
    const UInt32 key = std::min(depth, kDeepestTable);
    std::call_once(kind.built[key], [&] {
        if (isSquareRoot)
            BuildSquareRoot(key, kind.tables[key]);
        else
            BuildLinear(key, kind.tables[key]);
    });
    return kind.tables[key].data();
}

// Looks up samples whose 16-bit results do not overlap their 8-bit sources.
void ExpandSeparate(const UInt16* __restrict table, const UInt8* __restrict bytes, UInt16* __restrict samples,
                    std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = table[bytes[i]];
}

// Expands in place from the top down: the 16-bit results of the upper half
// of the samples not yet expanded land on 8-bit samples already read, so
// each half is one loop without overlap.
void ExpandPlane(const UInt16* table, void* plane, std::size_t count)
{
    const auto* bytes = static_cast<const UInt8*>(plane);
    auto* samples = static_cast<UInt16*>(plane);
    while (count > 1) {
        const std::size_t start = (count + 1) / 2;
        ExpandSeparate(table, bytes + start, samples + start, count - start);
        count = start;
    }
    if (count == 1)
        samples[0] = table[bytes[0]];
}

std::size_t SamplesOf(const HCImageInfo_v1& info)
{
    return static_cast<std::size_t>(std::uint64_t{info.ImageDim.Dim.width} * info.ImageDim.Dim.height);
}

} // namespace

UInt64 HCBlackRefHintValue(const CCBlackRefHintInfo& entry)
{
    UInt64 value = 0;
    std::memcpy(&value, entry.data, sizeof value);
    return value;
}

double HCBlackRefHintTime(const CCBlackRefHintInfo& entry)
{
    double time = 0;
    std::memcpy(&time, entry.data + sizeof(UInt64), sizeof time);
    return time;
}

void HCThumbnail::GetThumbnailInfo(const HCCameraBase& camera, UInt64 imageId, HCImageInfo_v1& info)
{
    camera.StorageGetThumbnailInfo(imageId, info);
    info.Compression = eCompression_None;
}

void HCThumbnail::GetThumbnailData(HCCameraBase& camera, UInt64 imageId, UInt32 planeBytes, void* plane0,
                                   void* plane1, void* plane2)
{
    const std::lock_guard<std::mutex> lock(mLock);
    HCImageInfo_v1 info{};
    camera.StorageGetThumbnailInfo(imageId, info);
    // Refused before the back writes into the caller's planes.
    HC_ASSERT(IsKnownCompression(info.Compression));
    const bool shade = PrepareThumbnailShading(camera, imageId, info);
    const bool compressed = info.Compression != eCompression_None;
    // Compressed samples are 8 bits: the back fills the first half of each plane.
    camera.StorageGetThumbnailData(imageId, compressed ? planeBytes >> 1 : planeBytes, plane0, plane1, plane2);
    if (compressed)
        UncompressThumbnailData(info, planeBytes, plane0, plane1, plane2);
    if (shade)
        ShadeThumbnail(planeBytes, plane0, plane1, plane2);
}

void HCThumbnail::PurgeThumbnailShadingData()
{
    const std::lock_guard<std::mutex> lock(mLock);
    PurgeLocked();
}

void HCThumbnail::UncompressThumbnailData(const HCImageInfo_v1& info, std::size_t planeBytes, void* plane0,
                                          void* plane1, void* plane2)
{
    HC_ASSERT(IsKnownCompression(info.Compression));
    if (info.Compression == eCompression_None)
        return;
    const UInt16* table = ExpansionTable(info.Compression, info.ImageDim.BitsPerPixel);
    const std::size_t count = std::min(SamplesOf(info), planeBytes / 2);
    for (void* plane : {plane0, plane1, plane2})
        ExpandPlane(table, plane, count);
}

void HCThumbnail::InterpolateBlackLevel(const UInt16* r0, const UInt16* r1, double factor, UInt16* levels,
                                        std::size_t count)
{
    // Clamped without branches (NaN goes to 0) so that the loop vectorises.
    for (std::size_t i = 0; i < count; ++i) {
        const double low = r0[i];
        double level = low + (static_cast<double>(r1[i]) - low) * factor;
        level = level > 0.0 ? level : 0.0;
        level = level < 65535.0 ? level : 65535.0;
        levels[i] = static_cast<UInt16>(static_cast<std::int32_t>(level));
    }
}

void HCThumbnail::SubtractBlackLevel(UInt16* samples, const UInt16* levels, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const UInt16 value = samples[i];
        const UInt16 level = levels[i];
        samples[i] = value > level ? static_cast<UInt16>(value - level) : UInt16{0};
    }
}

bool HCThumbnail::PrepareThumbnailShading(HCCameraBase& camera, UInt64 imageId, const HCImageInfo_v1& info)
{
    HCImageMetaData_v1 meta{};
    camera.StorageGetImageMetaData(imageId, meta);
    const double time = meta.IntegrationTime;

    std::array<CCBlackRefHintInfo, eNumThumbBlackRefs> entries{};
    CCBlackRefHint blackRefHint{1, eNumThumbBlackRefs, entries.data()};
    camera.StorageGetThumbnailBlackRefHint(imageId, blackRefHint);
    HC_ASSERT(blackRefHint.num == eNumThumbBlackRefs);

    if (info.ImageDim.Dim.width != mInfo.ImageDim.Dim.width || info.ImageDim.Dim.height != mInfo.ImageDim.Dim.height)
        PurgeLocked();
    mInfo = info;

    const auto isNoOffset = [](const CCBlackRefHintInfo& entry) {
        return entry.blackRefType == eCCBlackRefType_Offset && HCBlackRefHintValue(entry) == 0;
    };
    const bool shade = !(isNoOffset(entries[0]) && isNoOffset(entries[1]));
    if (!shade)
        return false;
    try {
        const bool first = UpdateThumbnailBlackRef(camera, 0, entries[0]);
        const bool second = UpdateThumbnailBlackRef(camera, 1, entries[1]);
        const bool stale = mTableTime == 0 || !(std::fabs(time - mTableTime) <= 0.05) || mTables[0].empty();
        if (first || second || stale)
            UpdateThumbnailShadingTable(time);
    } catch (...) {
        // A reference may now hold its new entry without the tables built
        // from it: the next thumbnail rebuilds them.
        mTableTime = 0;
        throw;
    }
    return true;
}

bool HCThumbnail::UpdateThumbnailBlackRef(const HCCameraBase& camera, unsigned int index,
                                          const CCBlackRefHintInfo& entry)
{
    ThumbBlackRef& ref = mBlackRefs[index];
    const bool changed = entry.blackRefType != ref.hint.blackRefType ||
                         HCBlackRefHintValue(entry) != HCBlackRefHintValue(ref.hint);
    const std::size_t count = SamplesOf(mInfo);
    for (auto& plane : ref.planes)
        if (plane.size() != count)
            plane.assign(count, 0);
    if (changed)
        ref.hint = entry;

    if (entry.blackRefType == eCCBlackRefType_Offset)
        SetThumbnailBlackRefImage(static_cast<UInt16>(HCBlackRefHintValue(entry) & 0xFFFFu), ref);
    else if (entry.blackRefType == eCCBlackRefType_ImageID)
        GetThumbnailBlackRefImage(camera, HCBlackRefHintValue(entry), ref);
    else
        HC_ASSERT(false);
    return changed;
}

void HCThumbnail::GetThumbnailBlackRefImage(const HCCameraBase& camera, UInt64 imageId, ThumbBlackRef& ref) const
{
    const std::uint64_t count = ref.planes[0].size();
    const bool compressed = mInfo.Compression != eCompression_None;
    const std::uint64_t bytesPerSample = compressed ? 1 : (std::uint64_t{mInfo.ImageDim.BitsPerPixel} + 7) / 8;
    // The planes hold 16-bit samples: a deeper reference is cut to what fits.
    const std::uint64_t bytes = count * std::min<std::uint64_t>(bytesPerSample, 2);
    HC_ASSERT(bytes <= std::numeric_limits<UInt32>::max());
    camera.StorageGetThumbnailBlackRefData(imageId, static_cast<UInt32>(bytes), ref.planes[0].data(),
                                           ref.planes[1].data(), ref.planes[2].data());
    if (compressed)
        UncompressThumbnailData(mInfo, count * 2, ref.planes[0].data(), ref.planes[1].data(), ref.planes[2].data());
}

void HCThumbnail::SetThumbnailBlackRefImage(UInt16 value, ThumbBlackRef& ref)
{
    for (auto& plane : ref.planes)
        std::fill(plane.begin(), plane.end(), value);
}

void HCThumbnail::UpdateThumbnailShadingTable(double integrationTime)
{
    const std::size_t count = SamplesOf(mInfo);
    for (auto& table : mTables)
        if (table.size() != count)
            table.assign(count, 0);
    // Reference 0 is the level at time 0, reference 1 the level at its own
    // time; without a time of its own reference 1 adds nothing.
    const double referenceTime = HCBlackRefHintTime(mBlackRefs[1].hint);
    const double factor = referenceTime != 0 ? integrationTime / referenceTime : 0;
    for (std::size_t c = 0; c < mTables.size(); ++c)
        InterpolateBlackLevel(mBlackRefs[0].planes[c].data(), mBlackRefs[1].planes[c].data(), factor,
                              mTables[c].data(), count);
    mTableTime = integrationTime;
}

void HCThumbnail::ShadeThumbnail(std::size_t planeBytes, void* plane0, void* plane1, void* plane2) const
{
    const std::size_t count = std::min(mTables[0].size(), planeBytes / 2);
    void* const planes[] = {plane0, plane1, plane2};
    for (std::size_t c = 0; c < mTables.size(); ++c)
        SubtractBlackLevel(static_cast<UInt16*>(planes[c]), mTables[c].data(), count);
}

void HCThumbnail::PurgeLocked()
{
    for (auto& ref : mBlackRefs) {
        ref.hint = {};
        for (auto& plane : ref.planes)
            plane = std::vector<UInt16>();
    }
    mInfo = {};
    for (auto& table : mTables)
        table = std::vector<UInt16>();
}
