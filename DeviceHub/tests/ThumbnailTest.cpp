// Storage thumbnails: the expansion tables, the black level interpolated
// between the two thumbnail black references, its cache, and the limits of
// the caller's planes, over a camera whose camera core plays a back's storage.
#include "HCTestObjects.h"
#include "HCThumbnail.h"
#include "MockCameraTest.h"

#include "CCErrors.h"
#include "HCCameraErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

using ::testing::_;

namespace {

using Planes = std::array<std::vector<UInt16>, 3>;

constexpr UInt16 kGuard = 0xABCD;
constexpr std::size_t kGuardSamples = 4;

CCBlackRefHintInfo Entry(TKType type, UInt64 value, double time = 0)
{
    CCBlackRefHintInfo entry{};
    entry.blackRefType = type;
    std::memcpy(entry.data, &value, sizeof value);
    std::memcpy(entry.data + sizeof value, &time, sizeof time);
    return entry;
}

CCBlackRefHintInfo Offset(UInt64 value, double time = 0) { return Entry(eCCBlackRefType_Offset, value, time); }

Planes SamePlanes(std::vector<UInt16> samples) { return {samples, samples, samples}; }

// What the back's storage holds for the thumbnails of its images: it writes
// 8-bit samples when it keeps them compressed, never more than it is asked for.
struct FakeStorage {
    UInt32 width = 4;
    UInt32 height = 2;
    UInt32 depth = 16;
    TKType compression = eCompression_None;
    double time = 1.0;
    std::vector<CCBlackRefHintInfo> hint{Offset(0), Offset(0)};
    Planes thumbnail = SamePlanes({1000, 2000, 3000, 4000, 5000, 6000, 7000, 65535});
    std::map<UInt64, Planes> blackRefs;
    bool failBlackRef = false;
    std::vector<UInt32> thumbnailBytes;          // per request of the thumbnail
    std::vector<std::pair<UInt64, UInt32>> refBytes; // id and size per request of a black reference

    void Deliver(const Planes& planes, UInt32 bytes, void* plane0, void* plane1, void* plane2) const
    {
        void* const out[] = {plane0, plane1, plane2};
        const bool compressed = compression != eCompression_None;
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t count = std::min<std::size_t>(planes[c].size(), compressed ? bytes : bytes / 2);
            for (std::size_t i = 0; i < count; ++i) {
                if (compressed)
                    static_cast<UInt8*>(out[c])[i] = static_cast<UInt8>(planes[c][i]);
                else
                    static_cast<UInt16*>(out[c])[i] = planes[c][i];
            }
        }
    }
};

class ThumbnailTest : public MockCameraTest {
protected:
    void SetUp() override
    {
        MockCameraTest::SetUp();
        ON_CALL(core, StorageGetThumbnailInfo(_, _)).WillByDefault([this](UInt64, CCImageInfo* info) {
            info->dimX = storage.width;
            info->dimY = storage.height;
            info->bitsPerPixel = storage.depth;
            info->compression = storage.compression;
        });
        ON_CALL(core, StorageGetImageMetaData(_, _)).WillByDefault([this](UInt64, CCMetaData* meta) {
            meta->integrationTime = storage.time;
        });
        ON_CALL(core, StorageGetThumbnailBlackRefHint(_, _)).WillByDefault([this](UInt64, CCBlackRefHint* hint) {
            const auto held = static_cast<UInt32>(storage.hint.size());
            std::copy_n(storage.hint.begin(), std::min(held, hint->num), hint->blackRefHintInfo);
            hint->num = held;
        });
        ON_CALL(core, StorageGetThumbnailData(_, _, _, _, _))
            .WillByDefault([this](UInt64, UInt32 bytes, void* plane0, void* plane1, void* plane2) {
                storage.thumbnailBytes.push_back(bytes);
                storage.Deliver(storage.thumbnail, bytes, plane0, plane1, plane2);
            });
        ON_CALL(core, StorageGetThumbnailBlackRefData(_, _, _, _, _))
            .WillByDefault([this](UInt64 id, UInt32 bytes, void* plane0, void* plane1, void* plane2) {
                storage.refBytes.emplace_back(id, bytes);
                if (storage.failBlackRef)
                    throw CCBackNotAvailable_Error();
                storage.Deliver(storage.blackRefs.at(id), bytes, plane0, plane1, plane2);
            });
    }

    // The thumbnail of image 7 into planes of the given byte size (by
    // default the whole thumbnail), each followed by guard samples.
    Planes Serve(std::size_t planeBytes = 0)
    {
        if (planeBytes == 0)
            planeBytes = std::size_t{storage.width} * storage.height * 2;
        Planes planes;
        for (auto& plane : planes)
            plane.assign(planeBytes / 2 + kGuardSamples, kGuard);
        thumbnails.GetThumbnailData(*camera, 7, static_cast<UInt32>(planeBytes), planes[0].data(), planes[1].data(),
                                    planes[2].data());
        return planes;
    }

    // Every plane, without its guard samples, holds the expected samples.
    static void ExpectPlanes(const Planes& planes, const Planes& expected)
    {
        for (std::size_t c = 0; c < 3; ++c) {
            SCOPED_TRACE("plane " + std::to_string(c));
            const std::vector<UInt16> served(planes[c].begin(), planes[c].end() - kGuardSamples);
            EXPECT_EQ(served, expected[c]);
            EXPECT_THAT(std::vector<UInt16>(planes[c].end() - kGuardSamples, planes[c].end()),
                        ::testing::Each(kGuard));
        }
    }

    // The thumbnail's samples less one black level in every plane.
    Planes Less(UInt16 level) const
    {
        Planes expected = storage.thumbnail;
        for (auto& plane : expected)
            for (auto& sample : plane)
                sample = sample > level ? static_cast<UInt16>(sample - level) : UInt16{0};
        return expected;
    }

    FakeStorage storage;
    HCThumbnail thumbnails;
};

HCImageInfo_v1 Info(UInt32 width, UInt32 height, UInt32 depth, UInt32 compression)
{
    HCImageInfo_v1 info{};
    info.ImageDim.Dim.width = width;
    info.ImageDim.Dim.height = height;
    info.ImageDim.BitsPerPixel = depth;
    info.Compression = compression;
    return info;
}

// Every 8-bit value expanded through the table of a compression and depth.
std::vector<UInt16> ExpandedRamp(UInt32 compression, UInt32 depth)
{
    std::vector<UInt16> planes[3];
    for (auto& plane : planes) {
        plane.assign(256, 0);
        auto* bytes = reinterpret_cast<UInt8*>(plane.data());
        for (int i = 0; i < 256; ++i)
            bytes[i] = static_cast<UInt8>(i);
    }
    HCThumbnail::UncompressThumbnailData(Info(256, 1, depth, compression), 512, planes[0].data(), planes[1].data(),
                                         planes[2].data());
    EXPECT_EQ(planes[1], planes[0]);
    EXPECT_EQ(planes[2], planes[0]);
    return planes[0];
}

// The layer's log goes to a file of the test's own.
class ThumbnailExpansion : public LogCapture {};

// Depth 16 goes first: every later depth must get a table of its own.
TEST_F(ThumbnailExpansion, TablesFollowTheirScaleAtEveryDepth)
{
    for (const UInt32 depth : {16u, 9u, 10u, 11u, 12u, 13u, 14u, 15u}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const double top = std::ldexp(1.0, static_cast<int>(depth)) - 1;
        const std::vector<UInt16> squareRoot = ExpandedRamp(eCompression_8BITSQRT, depth);
        const std::vector<UInt16> linear = ExpandedRamp(eCompression_8BITLINR, depth);
        for (UInt32 i = 0; i < 256; ++i) {
            SCOPED_TRACE("sample " + std::to_string(i));
            const double square = i < 255 ? std::pow(i / 254.0, 2) * top : top;
            EXPECT_EQ(squareRoot[i], static_cast<UInt16>(std::trunc(square)));
            // The 8 bits repeated to 16, then cut to the depth.
            EXPECT_EQ(linear[i], (i * 257) >> (16 - depth));
        }
        EXPECT_EQ(squareRoot[254], top);
        EXPECT_EQ(linear[255], top);
    }
}

TEST_F(ThumbnailExpansion, TablesAreBuiltOnceWhileThreadsRaceForThem)
{
    std::vector<std::vector<UInt16>> first(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < first.size(); ++t)
        threads.emplace_back([&, t] {
            for (UInt32 depth = 9; depth <= 16; ++depth)
                first[t] = ExpandedRamp(t % 2 ? eCompression_8BITSQRT : eCompression_8BITLINR, 25 - depth);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(first[0], ExpandedRamp(eCompression_8BITLINR, 9));
    EXPECT_EQ(first[1], ExpandedRamp(eCompression_8BITSQRT, 9));
}

TEST_F(ThumbnailExpansion, StaysInsideTheBufferAndRefusesUnknownCompressions)
{
    struct Row {
        const char* name;
        UInt32 compression;
        std::size_t planeBytes;
        std::vector<UInt16> expected; // the first 4 samples of each plane of 8 (the thumbnail is 4 x 1)
        const char* assertion;
    } const rows[] = {
        {"whole thumbnail", eCompression_8BITLINR, 16, {257, 514, 771, 1028}, "(none)"},
        {"buffer of 3 samples", eCompression_8BITLINR, 6, {257, 514, 771, 0x0807}, "(none)"},
        {"no compression", eCompression_None, 16, {0x0201, 0x0403, 0x0605, 0x0807}, "(none)"},
        {"unknown compression", tk_fourcc("JPEG"), 16, {0x0201, 0x0403, 0x0605, 0x0807},
         "IsKnownCompression(info.Compression)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<UInt16> planes[3];
        for (auto& plane : planes) {
            plane.assign(8, kGuard);
            auto* bytes = reinterpret_cast<UInt8*>(plane.data());
            for (int i = 0; i < 8; ++i)
                bytes[i] = static_cast<UInt8>(i + 1);
        }
        EXPECT_EQ(assertionText([&] {
                      HCThumbnail::UncompressThumbnailData(Info(4, 1, 16, row.compression), row.planeBytes,
                                                           planes[0].data(), planes[1].data(), planes[2].data());
                  }),
                  row.assertion);
        for (const auto& plane : planes) {
            EXPECT_EQ(std::vector<UInt16>(plane.begin(), plane.begin() + 4), row.expected);
            EXPECT_THAT(std::vector<UInt16>(plane.begin() + 4, plane.end()), ::testing::Each(kGuard));
        }
    }
}

TEST_F(ThumbnailTest, InfoAlwaysNamesSixteenBitSamples)
{
    storage.compression = eCompression_8BITSQRT;
    HCImageInfo_v1 info{};
    HCThumbnail::GetThumbnailInfo(*camera, 7, info);
    EXPECT_EQ(info.Compression, 0u);
    EXPECT_EQ(info.ImageDim.Dim.width, 4u);
    EXPECT_EQ(info.ImageDim.BitsPerPixel, 16u);
}

// Offsets 100 at time 0 and 300 at time 2 give 200 at time 1; the level is
// clamped to a sample's range and reference 1 without a time adds nothing.
TEST_F(ThumbnailTest, BlackLevelIsInterpolatedBetweenTheReferencesByTime)
{
    struct Row {
        const char* name;
        CCBlackRefHintInfo first;
        CCBlackRefHintInfo second;
        double time;
        UInt16 level;
    } const rows[] = {
        {"halfway", Offset(100), Offset(300, 2.0), 1.0, 200},
        {"extrapolated", Offset(100), Offset(300, 2.0), 3.0, 400},
        {"reference 1 without a time", Offset(100), Offset(300, 0.0), 1.0, 100},
        {"above the range", Offset(0), Offset(60000, 1.0), 2.0, 65535},
        {"below zero", Offset(300), Offset(100, 1.0), 3.0, 0},
        {"offset in the low 16 bits", Offset(0x10000 + 50), Offset(0x10000 + 50, 1.0), 1.0, 50},
        {"only one offset of 0", Offset(0), Offset(500, 1.0), 1.0, 500},
        {"two offsets of 0 only expand", Offset(0), Offset(0, 1.0), 1.0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HCThumbnail fresh;
        storage.hint = {row.first, row.second};
        storage.time = row.time;
        Planes planes;
        for (auto& plane : planes)
            plane.assign(8 + kGuardSamples, kGuard);
        fresh.GetThumbnailData(*camera, 7, 16, planes[0].data(), planes[1].data(), planes[2].data());
        ExpectPlanes(planes, Less(row.level));
    }
    EXPECT_TRUE(storage.refBytes.empty());
}

TEST_F(ThumbnailTest, TheLevelIsRebuiltOnlyWhenTimeMovesMoreThanAFiftiethOrAReferenceChanges)
{
    storage.hint = {Offset(100), Offset(300, 2.0)};
    const struct {
        double time;
        UInt64 secondOffset;
        UInt16 level;
    } steps[] = {
        {1.0, 300, 200},  // built
        {1.04, 300, 200}, // reused
        {1.06, 300, 206}, // rebuilt
        {1.06, 500, 312}, // another reference
        {1.02, 500, 312}, // within 0.05 of the last build
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time);
        storage.time = step.time;
        storage.hint[1] = Offset(step.secondOffset, 2.0);
        ExpectPlanes(Serve(), Less(step.level));
    }
}

// Black reference images, kept compressed as the thumbnail is, give every
// sample of every plane a level of its own.
TEST_F(ThumbnailTest, BlackReferenceImagesGiveEachSampleItsOwnLevel)
{
    storage.compression = eCompression_8BITLINR; // 16 bits: v x 257
    storage.width = 2;
    storage.height = 1;
    storage.thumbnail = {std::vector<UInt16>{200, 200}, {201, 201}, {202, 202}};
    storage.blackRefs[31] = {std::vector<UInt16>{1, 2}, {3, 4}, {5, 6}};
    storage.blackRefs[32] = {std::vector<UInt16>{11, 12}, {13, 14}, {15, 16}};
    storage.hint = {Entry(eCCBlackRefType_ImageID, 31), Entry(eCCBlackRefType_ImageID, 32, 4.0)};
    storage.time = 2.0;
    // Levels halfway between the references: 6, 7 | 8, 9 | 10, 11 (x 257).
    ExpectPlanes(Serve(), {std::vector<UInt16>{194 * 257, 193 * 257}, {193 * 257, 192 * 257}, {192 * 257, 191 * 257}});
    EXPECT_EQ(storage.thumbnailBytes, std::vector<UInt32>{2});
    EXPECT_EQ(storage.refBytes, (std::vector<std::pair<UInt64, UInt32>>{{31, 2}, {32, 2}}));
}

// The reference planes hold 16-bit samples: a reference is asked for as many
// bytes as they hold, also when the back names a deeper sample.
TEST_F(ThumbnailTest, BlackReferencesAreAskedForNoMoreThanTheirPlanesHold)
{
    storage.hint = {Offset(0), Entry(eCCBlackRefType_ImageID, 32, 1.0)};
    storage.blackRefs[32] = SamePlanes(std::vector<UInt16>(8, 10));
    for (const auto& row : std::initializer_list<std::pair<UInt32, UInt32>>{{14, 16}, {8, 8}, {24, 16}}) {
        SCOPED_TRACE(row.first);
        HCThumbnail fresh;
        storage.depth = row.first;
        storage.refBytes.clear();
        Planes planes;
        for (auto& plane : planes)
            plane.assign(8, 0);
        fresh.GetThumbnailData(*camera, 7, 16, planes[0].data(), planes[1].data(), planes[2].data());
        EXPECT_EQ(storage.refBytes, (std::vector<std::pair<UInt64, UInt32>>{{32, row.second}}));
    }
}

TEST_F(ThumbnailTest, AnotherSizeReplacesTheCachedPlanes)
{
    storage.hint = {Offset(100), Offset(300, 2.0)};
    for (const auto& size : std::initializer_list<std::pair<UInt32, UInt32>>{{2, 1}, {4, 2}, {3, 1}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        storage.width = size.first;
        storage.height = size.second;
        storage.thumbnail = SamePlanes(std::vector<UInt16>(size.first * size.second, 1000));
        ExpectPlanes(Serve(), Less(200));
    }
}

// A caller's planes smaller than the thumbnail: the back is asked for what
// fits, and expansion and subtraction stop there.
TEST_F(ThumbnailTest, ACallersSmallPlanesAreNeverOverrun)
{
    storage.compression = eCompression_8BITLINR;
    storage.thumbnail = SamePlanes({10, 20, 30, 40, 50, 60, 70, 80});
    storage.hint = {Offset(257), Offset(257, 1.0)};
    const Planes planes = Serve(6);
    EXPECT_EQ(storage.thumbnailBytes, std::vector<UInt32>{3});
    ExpectPlanes(planes, SamePlanes({9 * 257, 19 * 257, 29 * 257}));
}

TEST_F(ThumbnailTest, BrokenHintsAndCompressionsAssertAndLeaveTheStorageUsable)
{
    const struct {
        const char* name;
        std::vector<CCBlackRefHintInfo> hint;
        TKType compression;
        const char* assertion;
    } rows[] = {
        {"one entry", {Offset(100)}, eCompression_None, "blackRefHint.num == eNumThumbBlackRefs"},
        {"three entries", {Offset(1), Offset(2), Offset(3)}, eCompression_None,
         "blackRefHint.num == eNumThumbBlackRefs"},
        {"an entry of no known type", {Offset(100), Entry(0, 5)}, eCompression_None, "false"},
        {"unknown compression", {Offset(100), Offset(100)}, tk_fourcc("JPEG"), "IsKnownCompression(info.Compression)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        storage.hint = row.hint;
        storage.compression = row.compression;
        storage.thumbnailBytes.clear();
        Planes planes;
        EXPECT_EQ(assertionText([&] { planes = Serve(); }), row.assertion);
        EXPECT_TRUE(storage.thumbnailBytes.empty());
    }
    storage.hint = {Offset(100), Offset(300, 2.0)};
    storage.compression = eCompression_None;
    ExpectPlanes(Serve(), Less(200));
}

// A reference that fails to arrive leaves no table built from the one
// before it: the next thumbnail rebuilds from what the back names.
TEST_F(ThumbnailTest, AFailedReferenceDownloadIsNotServedFromTheOldLevel)
{
    storage.hint = {Offset(100), Offset(300, 2.0)};
    ExpectPlanes(Serve(), Less(200));

    storage.hint[1] = Entry(eCCBlackRefType_ImageID, 32, 2.0);
    storage.blackRefs[32] = SamePlanes(std::vector<UInt16>(8, 500));
    storage.failBlackRef = true;
    EXPECT_THROW(Serve(), HCBackNotAvailable_Error);
    storage.failBlackRef = false;
    ExpectPlanes(Serve(), Less(300));
}

} // namespace
