#include "CCRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

std::string Text(const TKString& text) { return text.GetCString(kTKEncodingUTF8); }

PIMetaData RandomWire(unsigned seed)
{
    PIMetaData wire{};
    std::mt19937 random(seed);
    auto* bytes = reinterpret_cast<UInt8*>(&wire);
    for (std::size_t i = 0; i < sizeof wire; ++i)
        bytes[i] = static_cast<UInt8>(random());
    // Doubles from random bytes may be NaN; fields are compared bytewise.
    return wire;
}

bool SameBytes(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n) == 0; }

} // namespace

TEST(CameraHubStatusText, AnswersTheTableTextOrUnknownError)
{
    const struct {
        TKStatus status;
        const char* text;
    } rows[] = {{0, "no error"},
                {-50, "bad parameter"},
                {1004, "invalid size"},
                {1017, "camera busy"},
                {2001, "no body-plugins available"},
                {5, "unknown-error"},
                {-1, "unknown-error"}};
    for (const auto& row : rows)
        EXPECT_STREQ(QVPStatusText(row.status), row.text) << row.status;
}

TEST(CameraHubPIStringConversion, TakesTheCountAndNeverMoreThan255Units)
{
    PIString text{};
    EXPECT_EQ(Text(CCStringFromPI(text)), "");
    for (auto& unit : text.units)
        unit = 'a';
    text.count = 255;
    EXPECT_EQ(CCStringFromPI(text).GetLength(), 255u);
    // A count past the record's end reads what the record holds.
    text.count = 300;
    EXPECT_EQ(CCStringFromPI(text).GetLength(), 255u);
    text.AssignASCII("NoBodyPlugin");
    EXPECT_EQ(text.count, 12);
    EXPECT_EQ(Text(CCStringFromPI(text)), "NoBodyPlugin");
}

TEST(CameraHubMetaDataConversion, InitialValuesAreThoseOfAFreshAcquisition)
{
    const CCMetaData meta = CCInitialMetaData();
    EXPECT_EQ(meta.version, 1u);
    EXPECT_EQ(meta.rotation, -1);
    EXPECT_EQ(meta.inclination, -1);
    EXPECT_EQ(meta.digitalGain, 1.0);
    EXPECT_EQ(meta.analogGain, 1.0);
    EXPECT_EQ(meta.exposureTime.denominator, 1u);
    EXPECT_EQ(meta.distance.numerator, 0u);
    EXPECT_EQ(meta.modeWords[3], 1);
    EXPECT_EQ(meta.numShots, 0u);
    EXPECT_EQ(meta.wordCount, 0u);
}

TEST(CameraHubMetaDataConversion, BackRecordsTravelWholeWithAtMostSixteenWords)
{
    PIMetaData wire = RandomWire(7);
    wire.wordCount = 20;
    CCMetaData meta = CCInitialMetaData();
    CCCopyMetaData(wire, meta);
    EXPECT_EQ(meta.version, 1u);
    EXPECT_EQ(meta.imageSource, wire.imageSource);
    // Every field but the padding, range by range.
    const std::pair<std::size_t, std::size_t> fields[] = {{8, 20}, {24, 50}, {56, 132}, {136, 204}, {208, 236}};
    for (const auto& [from, to] : fields)
        EXPECT_TRUE(SameBytes(reinterpret_cast<const UInt8*>(&meta) + from, reinterpret_cast<const UInt8*>(&wire) + from,
                              to - from))
            << from;
    EXPECT_TRUE(SameBytes(meta.shotData, wire.shotData, sizeof wire.shotData));
    EXPECT_EQ(meta.isBlackRefRequired, wire.isBlackRefRequired);
    EXPECT_EQ(meta.wordCount, 16u);
    EXPECT_TRUE(SameBytes(meta.words, wire.words, sizeof wire.words));

    meta.wordCount = 3;
    const PIMetaData back = CCWireMetaData(meta);
    EXPECT_EQ(back.imageSource, meta.imageSource);
    EXPECT_EQ(back.padding0, 0u);
    EXPECT_EQ(back.wordCount, 3u);
    EXPECT_EQ(back.words[2], meta.words[2]);
    EXPECT_EQ(back.words[3], 0);
}

TEST(CameraHubMetaDataConversion, ABodyAddsOnlyTheFieldsUpToTheWhiteBalance)
{
    CCMetaData meta = CCInitialMetaData();
    meta.multishotIndex = 3;
    meta.isShaded = 1;
    meta.wordCount = 1;
    meta.words[0] = 77;
    const PIMetaData sent = CCWireMetaDataForBody(meta);
    EXPECT_EQ(sent.multishotIndex, 0u);
    EXPECT_EQ(sent.wordCount, 0u);
    EXPECT_EQ(sent.rotation, -1);

    const PIMetaData answer = RandomWire(11);
    CCCopyMetaDataFromBody(answer, meta);
    EXPECT_EQ(meta.aperture.numerator, answer.aperture.numerator);
    EXPECT_TRUE(SameBytes(meta.whiteBalance, answer.whiteBalance, sizeof meta.whiteBalance));
    EXPECT_EQ(meta.multishotIndex, 3u);
    EXPECT_EQ(meta.isShaded, 1u);
    EXPECT_EQ(meta.wordCount, 1u);
    EXPECT_EQ(meta.words[0], 77);
}

TEST(CameraHubScannerDataConversion, KeepsAtMostThirtySixEntriesAndSaysSo)
{
    PIScannerData wire{};
    wire.header0 = 4;
    wire.count = 40;
    for (UInt32 i = 0; i < kScannerPositions; ++i)
        wire.entries[i].value = i + 100;
    CCScannerData data{};
    CCCopyScannerData(wire, data);
    EXPECT_EQ(data.header0, 4u);
    EXPECT_EQ(data.count, 36u);
    EXPECT_EQ(data.entries[35].value, 135u);

    // Read back by the plug-in, the record never claims more than it holds.
    data.count = 40;
    const PIScannerData sent = CCWireScannerData(data);
    EXPECT_EQ(sent.count, 36u);
    data.count = 2;
    const PIScannerData few = CCWireScannerData(data);
    EXPECT_EQ(few.count, 2u);
    EXPECT_EQ(few.entries[1].value, 101u);
    EXPECT_EQ(few.entries[2].value, 0u);
}

TEST(CameraHubVersionConversion, PacksMajorMinorAndBuild)
{
    PIVersion version{};
    version.major = 0x1203;
    version.minor = 0x45;
    version.build = 0x12345;
    EXPECT_EQ(CCPackVersion(version), 0x03452345u);

    PIBodyMetaData body{};
    body.vendor = tk_fourcc("QUIL");
    body.lensName.AssignASCII("80 mm");
    body.firmware = version;
    body.firmware.text.AssignASCII("fw");
    CCBodyMetaData meta;
    CCCopyBodyMetaData(body, meta);
    EXPECT_EQ(meta.vendor, tk_fourcc("QUIL"));
    EXPECT_EQ(Text(meta.lensName), "80 mm");
    EXPECT_EQ(meta.firmware.version, 0x03452345u);
    EXPECT_EQ(Text(meta.firmware.text), "fw");
}

TEST(CameraHubImageInfoConversion, CopiesTheNineWireFieldsBehindTheVersion)
{
    const PIImageInfo wire{1, 2, 3, tk_fourcc("1Sht"), tk_fourcc("RGB "), 6, 7, 8, 9};
    CCImageInfo info{};
    info.version = 1;
    CCCopyImageInfo(wire, info);
    EXPECT_EQ(info.version, 1u);
    EXPECT_EQ(info.dimX, 1u);
    EXPECT_EQ(info.imageType, tk_fourcc("RGB "));
    EXPECT_EQ(info.imageFormat, 9u);
    const PIImageInfo back = CCWireImageInfo(info);
    EXPECT_EQ(std::memcmp(&back, &wire, sizeof wire), 0);
}
