// The device handle's connection, its update sequence against the simulated
// back, the catalogue, and the back's data sets.
#include "LodenBackFixture.h"

#include "TKMemory.h"
#include "TestProgress.h"

#include <cstring>
#include <vector>

namespace {

using Model = SimLodenBack::Model;

std::vector<Camera::FrameFeature> Features(Camera& camera, std::uint32_t frame)
{
    TKList<Camera::FrameFeature> list;
    EXPECT_EQ(camera.GetFrameFeatures(list, frame), FireC_RES_OK);
    std::vector<Camera::FrameFeature> out;
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        out.push_back(*list.Get(i));
    return out;
}

std::uint16_t Value(Camera& camera, std::uint32_t frame, std::uint32_t id)
{
    for (const Camera::FrameFeature& f : Features(camera, frame))
        if (f.id == id)
            return f.value;
    ADD_FAILURE() << "no feature " << id;
    return 0;
}

} // namespace

TEST_F(LodenBack, ConnectRunsTheTenUpdateStepsAndCachesWhatTheBackHolds)
{
    const LodenLog log;
    Connected();
    Camera& c = *camera;
    EXPECT_TRUE(c.IsConnected());

    const char* const steps[] = {" fetching frame features",
                                 " configure in camera common settings like endianes",
                                 " get camera specific information( serials, ...)",
                                 " read blemish data",
                                 " get linearization data",
                                 " get flash info for whiteref",
                                 " read whiteref header",
                                 " read calibration data for orientation sensor",
                                 " read factor for temperatur value (hardcoded!)",
                                 " read default scanner pos",
                                 " ready."};
    const std::string text = log.Contents();
    std::size_t at = 0;
    for (const char* step : steps) {
        at = text.find(std::string("FireC_RES Camera::Update()") + step + "\n", at);
        EXPECT_NE(at, std::string::npos) << step;
    }

    // Frame-feature sets, with the back's limits and the common settings.
    ASSERT_EQ(c.GetFrameSetCount(), 3u);
    const std::vector<Camera::FrameFeature> still = Features(c, 0);
    // Listed in two blocks of ids: 37 registers and the 21 acquisition blocks.
    ASSERT_EQ(still.size(), 58u);
    EXPECT_EQ(still[0].id, 0u);
    EXPECT_EQ(still.back().id, 100u);
    EXPECT_EQ(Value(c, 0, 0), 0x0340); // frame header on, swap off
    EXPECT_EQ(Value(c, 1, 0), 0x0260); // and one byte per pixel at 16384 kHz
    EXPECT_EQ(Value(c, 2, 2), 0x0200);
    EXPECT_EQ(Value(c, 1, 65), 200);
    EXPECT_EQ(Value(c, 2, 64), 12);
    EXPECT_EQ(Value(c, 2, 65), 4980);
    EXPECT_EQ(Value(c, 2, 67), 6660);
    EXPECT_EQ(Value(c, 2, 76), 0x81);
    EXPECT_EQ(Value(c, 2, 77), 9);
    for (const Camera::FrameFeature& f : still)
        if (f.id == 65) {
            EXPECT_EQ(f.max, 4992);
            EXPECT_EQ(f.mask, 0xFFFF);
        } else if (f.id == 86) {
            EXPECT_EQ(f.mask, 0xFFF0); // only the pin fields of a block
        } else if (f.id == 84) {
            EXPECT_EQ(f.mask, 0); // a delay block names its registers for good
        }
    // The back holds what the cache says.
    Edit([](SimLodenBack& b) {
        EXPECT_EQ(b.features.Find(65)->value[2], 4980);
        EXPECT_EQ(b.features.Find(0)->value[0], 0x0340);
    });

    EXPECT_STREQ(c.GetCtrlBoardNr(), "CB40217");
    EXPECT_STREQ(c.GetCCDBoardNr(), "CC73301");
    EXPECT_STREQ(c.GetSensorNr(), "1234567");
    EXPECT_STREQ(c.GetCameraNr(), "L75H042"); // seven characters stored without a terminator
    // The back's own defect list, and a table from its response: straight
    // up to the knee, below the line towards full well.
    Edit([&c](SimLodenBack& b) {
        ASSERT_EQ(c.GetBlemishSize(), b.blemishList.size());
        EXPECT_EQ(std::memcmp(c.GetBlemishData(), b.blemishList.data(), b.blemishList.size()), 0);
    });
    ASSERT_EQ(c.GetLinearizationSize(), 65536u);
    for (std::uint64_t channel = 0; channel < 4; ++channel) {
        const double* table = c.GetLinearizationData() + channel * 16384;
        for (std::uint64_t i = 1; i < 8000; ++i)
            ASSERT_NEAR(table[i], 1.0, 1e-9) << channel << ":" << i;
        EXPECT_GT(table[13000], 1.003) << channel;
        EXPECT_LT(table[13000], 1.2) << channel;
    }
    EXPECT_EQ(c.GetFlashSize(Camera::kIdWhiteRef, 0), 256u * 1024);
    EXPECT_EQ(c.GetWhiteRefHeader().Magic(), Camera::WhiteRefHeader::kMagic);
    EXPECT_EQ(c.GetWhiteRefHeader().Dimension1(), 4992u);
    EXPECT_EQ(c.GetWhiteRefHeader().Dimension2(), 6668u);
    EXPECT_EQ(c.GetWhiteRefHeader().BitsPerSample(), 14u);
    EXPECT_EQ(c.GetOrientationParam().p1, 520);
    EXPECT_EQ(c.GetOrientationParam().g, 500);
    EXPECT_EQ(c.GetTemperatureFactor(), 0.01);
    EXPECT_EQ(c.GetScannerPatternCount(), 2u);
    EXPECT_EQ(c.GetScannerPositions(4).Count(), 4u);
    EXPECT_EQ(c.GetScannerPositions(16).Count(), 16u);

    EXPECT_EQ(c.Connect(nullptr, nullptr), FireC_RES_CAMERA_ALREADY_CONNECTED);
    EXPECT_EQ(c.Disconnect(), FireC_RES_OK);
    EXPECT_EQ(c.Disconnect(), FireC_RES_CAMERA_DISCONNECTED);
    EXPECT_EQ(sim->ValidMark(), SimCamera::kReleasedMark);
}

TEST_F(LodenBack, EveryModelOfTheFamilyConnects)
{
    for (const Model model : {Model::L86H, Model::KELD}) {
        Connected(model);
        EXPECT_EQ(camera->GetProperties().width, 6000u);
        EXPECT_EQ(camera->GetProperties().height, 8000u);
        EXPECT_EQ(camera->GetProperties().bitsPerSample, 14u);
        EXPECT_EQ(Value(*camera, 2, 65), 5988); // 6000 mod 36 = 24: x0 = 12, x1 = 12 + 36 x 166
        // Large references take larger flash sets: at most 255 of them.
        EXPECT_LE(camera->GetDataSetInfo().Count(), 4u + 255u);
        Unplug();
    }
}

TEST_F(LodenBack, ABackThatFailsAStepIsNotConnected)
{
    struct Case {
        const char* name;
        std::function<void(SimLodenBack&)> change;
        FireC_RES expected;
    };
    const auto patchSet = [](std::uint8_t id, std::size_t at, std::uint8_t value) {
        return [=](SimLodenBack& b) { b.dataSets[{id, 0}][at] = value; };
    };
    const Case cases[] = {
        {"blemish magic", patchSet(86, 0, 0x46), FireC_RES_VERSION_INCORRECT},
        {"blemish sum", patchSet(86, 4, 0), FireC_RES_FAILED},
        {"blemish longer than read", patchSet(86, 2, 200), FireC_RES_FAILED},
        {"blemish announced too large", [](SimLodenBack& b) { b.announced[86] = 64u << 20; },
         FireC_RES_FALSE_DATA_LEN},
        {"linearity too short", [](SimLodenBack& b) { b.announced[88] = 600; }, FireC_RES_ILLEGAL_PARAMETER},
        {"linearity magic", patchSet(88, 0, 0x13), FireC_RES_FAILED},
        {"linearity count", patchSet(88, 4, 77), FireC_RES_FAILED},
        {"linearity unreadable", [](SimLodenBack& b) { b.unreadable.push_back(88); }, FireC_RES_UNKNOWN_DATA_ID},
        {"directory unreadable", [](SimLodenBack& b) { b.unreadable.push_back(94); }, FireC_RES_UNKNOWN_DATA_ID},
        {"white reference magic", [](SimLodenBack& b) { b.flashPatches[4] = 0; }, FireC_RES_FAILED},
        {"scanner magic", patchSet(96, 0, 0x15), FireC_RES_VERSION_INCORRECT},
        {"scanner sum", patchSet(96, 2, 0), FireC_RES_FAILED},
        {"orientation refused", [](SimLodenBack& b) { b.commandErrors[83] = 4; }, FireC_RES(23 + 4)},
    };
    for (const Case& c : cases) {
        Plug(Model::L75H, {});
        Edit(c.change);
        EXPECT_EQ(Handle().Connect(nullptr, nullptr), c.expected) << c.name;
        EXPECT_FALSE(camera->IsConnected()) << c.name;
        // Steps before the failing one stay cached.
        EXPECT_EQ(camera->GetFrameSetCount(), 3u) << c.name;
        EXPECT_STREQ(camera->GetCameraNr(), "L75H042") << c.name;
        EXPECT_EQ(sim->ValidMark(), SimCamera::kReleasedMark) << c.name;
        Unplug();
    }
}

TEST_F(LodenBack, ABackListingMoreThanSixtyFeaturesIsNotConnected)
{
    Plug(Model::L75H, {});
    Edit([](SimLodenBack& b) {
        for (std::uint8_t id = 101; b.features.All().size() < 61; ++id)
            b.features.Add(SimFrameFeatures::Feature{id, 0, 0xFFFF, 0xFFFF, {id, id, id}});
    });
    EXPECT_EQ(Handle().Connect(nullptr, nullptr), FireC_RES_FAILED);
    EXPECT_FALSE(camera->IsConnected());
    Unplug();
}

TEST_F(LodenBack, APartitionShorterThanItsFieldsLeavesTheMissingTextsEmpty)
{
    Connected(Model::L75H, [](SimLodenBack& b) { b.announced[84] = 19; });
    EXPECT_STREQ(camera->GetCtrlBoardNr(), "CB40217");
    EXPECT_STREQ(camera->GetCCDBoardNr(), "CC73301");
    EXPECT_STREQ(camera->GetSensorNr(), "123"); // bytes 17 to 19 of the 20 read
    EXPECT_STREQ(camera->GetCameraNr(), "");
}

TEST_F(LodenBack, DirectoriesOfBothVersions)
{
    Connected(Model::L75H, [](SimLodenBack& b) { b.directoryVersion = 1; });
    EXPECT_EQ(camera->GetDataSetInfo().Count(), 1024u);
    EXPECT_EQ(camera->GetDataSetInfoBytes().Count(), 1024u);
    EXPECT_EQ(*camera->GetDataSetInfoBytes().Get(0), 'L');
    EXPECT_EQ(camera->GetFlashSize(Camera::kIdWhiteRef, 0), 256u * 1024);
    Unplug();

    // Three entries and five trailing bytes: 28 bytes, then 63.
    Connected(Model::L75H, {});
    Edit([](SimLodenBack& b) {
        const std::uint64_t set = b.WhiteRefSetBytes();
        b.dataSets[{94, 0}] = SimLodenDataSets::BuildDirectory(
            2, 1, b.blockSize,
            {SimLodenDataSets::EntryFor(90, 0, set, b.blockSize), SimLodenDataSets::EntryFor(96, 0, 256, b.blockSize),
             {33, 0, 0, 480, 0}},
            {1, 2, 3, 4, 5});
    });
    ASSERT_EQ(camera->UpdateFlashInfo(), FireC_RES_OK);
    EXPECT_EQ(sim->GetCounters().lastDataLength, 63u);
    EXPECT_EQ(camera->GetDataSetInfo().Count(), 3u);
    EXPECT_EQ(camera->GetDataSetInfoBytes().Count(), 5u);
    EXPECT_EQ(camera->GetFlashSize(33, 0), 0u); // no blocks, no size
    EXPECT_EQ(camera->GetFlashSize(90, 256), 0u);
}

TEST_F(LodenBack, TheWhiteReferenceIsReadAcrossFlashSets)
{
    Connected(Model::L75H, [](SimLodenBack& b) {
        b.whiteRef.width = 300;
        b.whiteRef.height = 200;
        b.blockSize = 1024;
        b.blocksPerSet = 8;
    });
    Camera& c = *camera;
    const std::uint64_t set = 8192;
    ASSERT_EQ(c.GetFlashSize(Camera::kIdWhiteRef, 0), set);
    TKMemory image;
    RecordingProgress progress;
    ASSERT_EQ(c.ReadWhiteRef(image, &progress), FireC_RES_OK);
    ASSERT_EQ(image.Size(), 300u * 200 * 2);
    const auto* samples = static_cast<const std::uint8_t*>(image.Buffer());
    Edit([&](SimLodenBack& b) {
        for (std::uint64_t i = 0; i < 300 * 200; ++i)
            ASSERT_EQ(samples[2 * i] | (samples[2 * i + 1] << 8), b.WhiteRefSample(i)) << i;
    });
    EXPECT_EQ(progress.reports.back(), std::make_pair(long(image.Size()), long(image.Size())));

    // Ranges that start and end inside sets, or end with a whole set.
    for (const auto& [offset, length] : {std::pair<std::uint64_t, std::uint64_t>{5000, 12000},
                                        {set, set}, {3 * set - 100, 100}, {0, 604}}) {
        std::vector<std::uint8_t> bytes(length);
        ASSERT_EQ(c.ReadWhiteRefData(bytes.data(), length, offset, nullptr), FireC_RES_OK);
        Edit([&](SimLodenBack& b) {
            for (std::uint64_t i = 0; i < length; ++i)
                ASSERT_EQ(bytes[i], b.FlashByte(offset + i)) << offset << "+" << i;
        });
    }

    // An image placed past what the sets hold is refused before it is read.
    Edit([](SimLodenBack& b) { b.flashPatches[9] = 0x40; }); // offset field 0x4000 + 512 units
    ASSERT_EQ(c.UpdateWhiteRefInfo(), FireC_RES_OK);
    EXPECT_EQ(c.ReadWhiteRef(image, nullptr), FireC_RES_NO_MEMORY);
    Edit([](SimLodenBack& b) { b.flashPatches[16] = 0; b.flashPatches[17] = 0; b.flashPatches[9] = 2; });
    ASSERT_EQ(c.UpdateWhiteRefInfo(), FireC_RES_OK);
    EXPECT_EQ(c.ReadWhiteRef(image, nullptr), FireC_RES_FAILED); // no width

    // A directory that lists a white-reference set of 1 GiB (16384 blocks of
    // 64 KiB) is broken: nothing is allocated for it.
    Edit([](SimLodenBack& b) {
        b.dataSets[{94, 0}] = SimLodenDataSets::BuildDirectory(
            2, 1, 65536, {SimLodenDataSets::EntryFor(90, 0, std::uint64_t(1) << 30, 65536)}, {});
    });
    ASSERT_EQ(c.UpdateFlashInfo(), FireC_RES_OK);
    ASSERT_EQ(c.GetFlashSize(Camera::kIdWhiteRef, 0), std::uint64_t(1) << 30);
    EXPECT_EQ(c.UpdateWhiteRefInfo(), FireC_RES_FAILED);
    EXPECT_EQ(c.ReadWhiteRefData(image.Buffer(), 604, 0, nullptr), FireC_RES_FAILED);
}

TEST_F(LodenBack, ImageStoreMetadataAndThumbnails)
{
    Connected();
    Camera& c = *camera;
    std::uint32_t count = 0;
    ASSERT_EQ(c.GetNumberOfImages(count), FireC_RES_OK);
    EXPECT_EQ(count, 3u);
    std::vector<std::uint8_t> list(24);
    ASSERT_EQ(c.ReceiveImageList(list.data(), 24), FireC_RES_OK);
    EXPECT_EQ(list[8], 0x02);
    EXPECT_EQ(list[9], 0x10);
    ASSERT_EQ(c.SetDeleteImage(0x1002), FireC_RES_OK);
    ASSERT_EQ(c.SetDownloadFlag(0x0000000200000001ull), FireC_RES_OK);
    Edit([](SimLodenBack& b) {
        EXPECT_EQ(b.images, (std::vector<std::uint64_t>{0x1001, 0x1003}));
        EXPECT_EQ(b.downloaded, (std::vector<std::uint64_t>{0x0000000200000001ull}));
    });

    // Two version-9 records, upgraded from the last to the first.
    std::vector<std::uint8_t> records(960);
    ASSERT_EQ(c.ReceiveImageMetaData(records.data(), 960, 0x1003), FireC_RES_OK);
    for (std::size_t r = 0; r < 2; ++r) {
        const std::uint8_t* m = records.data() + 480 * r;
        EXPECT_EQ(m[8], 0x03);
        EXPECT_EQ(m[98], 0xFF);
        EXPECT_EQ(m[304], 25);
        EXPECT_EQ(m[344], 0);
        EXPECT_EQ(m[16], 0xEE); // versions from 6 on keep it
        EXPECT_EQ(m[83], 0);
        EXPECT_EQ(m[479], 0);
    }
    // 2^64 - 2 reads set 1 with the parameter 0.
    ASSERT_EQ(c.ReceiveImageMetaData(records.data(), 480, ~std::uint64_t(0) - 1), FireC_RES_OK);
    EXPECT_EQ(records[8], 0);
    EXPECT_EQ(c.ReceiveImageMetaData(records.data(), 479, 1), FireC_RES_ILLEGAL_PARAMETER);
    Edit([](SimLodenBack& b) { b.metaDataVersion = 0; });
    ASSERT_EQ(c.ReceiveImageMetaData(records.data(), 480, 0x1001), FireC_RES_OK);
    EXPECT_EQ(records[16] | (records[17] << 8), 1100);
    EXPECT_EQ(records[252] | (records[253] << 8), 0x2468);

    std::uint8_t r[10], g[10], b[10];
    ASSERT_EQ(c.ReceiveThumbnail(0x1001, r, g, b, 10), FireC_RES_OK);
    EXPECT_EQ(r[7], 7);
    EXPECT_EQ(g[7], 0x80);
    EXPECT_EQ(b[7], 0x01);
    EXPECT_EQ(c.ReceiveThumbnail(0x1001, r, nullptr, b, 10), FireC_RES_ILLEGAL_PARAMETER);
}

TEST_F(LodenBack, BlocksSentToTheBackAndTheirLengthRules)
{
    Connected();
    Camera& c = *camera;
    std::vector<std::uint8_t> antimoire(136);
    for (std::size_t i = 0; i < antimoire.size(); ++i)
        antimoire[i] = std::uint8_t(i);
    ASSERT_EQ(c.SendAntimoireData(antimoire.data(), 136), FireC_RES_OK);
    std::uint8_t logo[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(c.SendLanguage(logo, 6), FireC_RES_OK);
    Edit([&](SimLodenBack& b) {
        EXPECT_EQ((b.written[{64, 0}]), antimoire);
        EXPECT_EQ((b.written[{5, 1}]), std::vector<std::uint8_t>(logo, logo + 6));
    });
    const std::uint32_t before = sim->GetCounters().dataToCamera;
    EXPECT_EQ(c.SendFPGA(logo, 0), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.SendFirmware(logo, 3145729), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.SendLogo(nullptr, 6), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(c.ReceiveLinearizationData(logo, 6), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(sim->GetCounters().dataToCamera, before);
}

TEST(LodenCatalogue, RowsAreFoundByVendorAndModel)
{
    const Camera byAnotherSerial(SimLodenBack::Guid(Model::L75H, 0xBEEF));
    EXPECT_STREQ(byAnotherSerial.GetProperties().familyName, "Loden");
    EXPECT_EQ(byAnotherSerial.GetProperties().width, 4992u);
    EXPECT_EQ(byAnotherSerial.GetProperties().pixelLayout, 18u);
    EXPECT_EQ(byAnotherSerial.GetProperties().flags, 0x00240002u);
    try {
        const Camera unknown((3910ull << 40) | (4ull << 16) | 1);
        FAIL() << "constructed";
    } catch (FireC_RES code) {
        EXPECT_EQ(code, FireC_RES_INIT_FAILED);
    }
    EXPECT_THROW(Camera(0x1234), FireC_RES);

    struct Family {
        std::uint64_t vendor;
        std::uint64_t model;
        bool loden, karst, drovak;
    };
    const Family families[] = {{3910, 2, true, false, false},  {3910, 6, true, false, false},
                               {3910, 7, true, false, false},  {3910, 3, false, true, false},
                               {1100, 32, false, true, false}, {1100, 37, false, true, false},
                               {3910, 1, false, false, true},  {1100, 25, false, false, true},
                               {1100, 26, false, false, true}, {3910, 4, false, false, false},
                               {1100, 2, false, false, false}};
    for (const Family& f : families) {
        const std::uint64_t g = (f.vendor << 40) | (f.model << 16) | 9;
        EXPECT_EQ(Camera::IsLoden(g), f.loden) << f.vendor << "/" << f.model;
        EXPECT_EQ(Camera::IsKarst(g), f.karst) << f.vendor << "/" << f.model;
        EXPECT_EQ(Camera::IsDrovak(g), f.drovak) << f.vendor << "/" << f.model;
        EXPECT_EQ(Camera::GetVendorID(g), f.vendor);
        EXPECT_EQ(Camera::GetSubsidaryID(g), f.model);
        EXPECT_EQ(Camera::GetDeviceID(g), 9u);
    }
}

TEST(LodenCatalogue, TicksAreQuarterMilliseconds)
{
    EXPECT_EQ(Camera::Ticks2MicroSeconds(4), 1000u);
    EXPECT_EQ(Camera::MicroSeconds2Ticks(999), 3u);
    EXPECT_DOUBLE_EQ(Camera::Ticks2Seconds(4000), 1.0);
    EXPECT_EQ(Camera::Seconds2Ticks(0.0105), 42u);
    EXPECT_EQ(Camera::Seconds2Ticks(-1.0), 0u);
}

TEST(LodenPartitionParameters, AnEntryIsFoundOnlyWhenItsStatedLengthFitsTheBlock)
{
    // Header of 16 bytes with the count at 12, then {id, length, bytes}.
    const auto put = [](std::vector<std::uint8_t>& block, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back(std::uint8_t(value >> shift));
    };
    std::vector<std::uint8_t> block(12, 0);
    put(block, 3);
    put(block, 5); // fits: 4 bytes
    put(block, 4);
    put(block, 0xAABBCCDD);
    put(block, 6); // fits exactly to the end of the block below
    put(block, 4);
    put(block, 0);
    const std::uint64_t fitting = block.size();
    put(block, 7); // claims 100 bytes, 4 follow
    put(block, 100);
    put(block, 0);

    EXPECT_EQ(Camera::GetPartitionHALMOParameter(block.data(), block.size(), 5), block.data() + 16);
    EXPECT_EQ(Camera::GetPartitionHALMOParameter(block.data(), block.size(), 6), block.data() + 28);
    EXPECT_EQ(Camera::GetPartitionHALMOParameter(block.data(), block.size(), 7), nullptr);
    // The same entry cut short by the block's length.
    EXPECT_EQ(Camera::GetPartitionHALMOParameter(block.data(), fitting - 1, 6), nullptr);
    EXPECT_EQ(Camera::GetPartitionHALMOParameter(block.data(), fitting, 6), block.data() + 28);
}
