// The back object's arithmetic without a back: frame blocks, pin
// encodings, the geometry of the two-half sensors, the frame header, the
// black-reference test, file names and the text commands' words.
#include "BackMgr_Loden.h"
#include "Back_Loden.h"
#include "FrameBlocks.h"
#include "TKCommonTime.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using FF = FrameFeatureTypes;

TKList<Camera::FrameFeature> Features(std::initializer_list<std::pair<std::uint32_t, std::uint16_t>> values)
{
    TKList<Camera::FrameFeature> list;
    for (const auto& [id, value] : values)
        list.Append(Camera::FrameFeature{id, value, 0, 0xFFFF, 0xFFFF});
    return list;
}

std::uint16_t ValueOf(const TKList<Camera::FrameFeature>& list, std::uint32_t id)
{
    for (std::uint64_t i = 0; i < list.Count(); ++i)
        if (list.Get(i)->id == id)
            return list.Get(i)->value;
    return 0xDEAD;
}

HEADER13 Header(std::uint16_t firstColumn, std::uint16_t endColumn, std::uint16_t firstRow, std::uint16_t endRow,
                std::uint32_t ticks = 0)
{
    HEADER13 header{};
    const auto put = [&header](std::size_t offset, std::uint32_t value, std::size_t words) {
        for (std::size_t i = 0; i < words; ++i) {
            header.bytes[offset + 2 * i] = std::uint8_t(value >> (8 * i));
            header.bytes[offset + 2 * i + 1] = 0xEE; // the high bytes are not read
        }
    };
    put(12, firstRow, 2);
    put(16, endRow, 2);
    put(20, firstColumn, 2);
    put(24, endColumn, 2);
    put(28, ticks, 3);
    return header;
}

} // namespace

TEST(LodenFrameBlocks, SwitchBlocksInTheirWordsAndLeaveTheOtherBits)
{
    TKList<Camera::FrameFeature> list = Features({{28, 0}, {29, 0}, {26, 0}, {27, 0}});
    Loden::FrameBlocks blocks(list);
    blocks.EnableBlock(9, true);
    EXPECT_EQ(ValueOf(list, 28), 0x0200);
    EXPECT_EQ(ValueOf(list, 26), 0x0200);
    blocks.DisableBlock(9, false);
    EXPECT_EQ(ValueOf(list, 28), 0x0000);
    EXPECT_EQ(ValueOf(list, 26), 0x0000);

    blocks.EnableBlock(16, true);
    EXPECT_EQ(ValueOf(list, 29), 0x0001);
    EXPECT_EQ(ValueOf(list, 27), 0x0001);
    blocks.EnableBlock(20, false);
    EXPECT_EQ(ValueOf(list, 29), 0x0011);
    EXPECT_EQ(ValueOf(list, 27), 0x0001);

    TKList<Camera::FrameFeature> second = Features({{29, 0xFFFF}, {27, 0xFFE0}});
    Loden::FrameBlocks high(second);
    high.DisableBlock(19, true);
    EXPECT_EQ(ValueOf(second, 29), 0xFFF7);
    EXPECT_EQ(ValueOf(second, 27), 0xFFE8);
}

TEST(LodenFrameBlocks, BlockValuesAreTheListsOwnEntries)
{
    TKList<Camera::FrameFeature> list = Features({{93, 0x0281}, {54, 1}, {55, 2}, {93, 0x0281}});
    Loden::FrameBlocks blocks(list);
    blocks.GetBlockValue(13) &= 0x000F;
    EXPECT_EQ(list.Get(3)->value, 0x0001);  // a later entry of the same id wins
    EXPECT_EQ(list.Get(0)->value, 0x0281);
    blocks.GetPredelayHighValue() = 7;
    EXPECT_EQ(ValueOf(list, 55), 7);
    EXPECT_FALSE(blocks.HasBlockValue(12));
    EXPECT_THROW(blocks.GetBlockValue(12), std::logic_error);
    EXPECT_THROW(blocks.EnableBlock(3, false), std::logic_error); // no enable word in the list
}

TEST(LodenPins, LevelsGoToTheirFieldsMaskedToTheFieldWidth)
{
    EXPECT_EQ(Back_Loden::GetOutPin({1, 2}, true), 0x0020);
    EXPECT_EQ(Back_Loden::GetOutPin({1, 2}, false), 0x0010);
    EXPECT_EQ(Back_Loden::GetOutPin({9, 1}, true), 0x4000); // pin limited to 6
    EXPECT_EQ(Back_Loden::GetOutPin({0, 1}, true), 0x0010); // and to 1
    EXPECT_EQ(Back_Loden::GetInPin({2, 1}, true), 0x0080);
    EXPECT_EQ(Back_Loden::GetInPin({2, 1}, false), 0x0100);
    EXPECT_EQ(Back_Loden::GetInPinLevel(7, false), 7);
    EXPECT_EQ(Back_Loden::GetInPinLevel(3, false), 0);
    // The default end pin: 3 - 5 as a 16-bit value, both edges once masked.
    EXPECT_EQ(Back_Loden::GetInPin({2, 65534}, true), 6 << 7);
    EXPECT_EQ(Back_Loden::GetInPin({4, 65534}, true), 6 << 13);
    EXPECT_EQ(Back_Loden::GetOutPin({6, 65534}, true), 2 << 14);
}

TEST(LodenPins, PinArraysKeepTheOtherPinsOfAWord)
{
    tPinArray pins[7] = {};
    Back_Loden::IOPin2PinArray({17, 2}, true, pins);
    EXPECT_EQ(pins[1], 0x2u);
    Back_Loden::IOPin2PinArray({16, 1}, false, pins);
    EXPECT_EQ(pins[0], 0x80000000u);
    Back_Loden::IOPin2PinArray({1, 1}, true, pins);
    EXPECT_EQ(pins[0], 0x80000001u);
    Back_Loden::IOPin2PinArray({16, 0}, true, pins);
    EXPECT_EQ(pins[0], 0x00000001u);
    EXPECT_THROW(Back_Loden::IOPin2PinArray({0, 1}, true, pins), XAssertion);
    EXPECT_THROW(Back_Loden::IOPin2PinArray({112, 1}, true, pins), XAssertion);
    EXPECT_EQ(pins[0], 0x00000001u);
}

TEST(LodenGeometry, OverviewRegionsOfTheTwoHalfSensorAlignToTheirPeriods)
{
    struct Row {
        int b;
        std::uint32_t x, y, width, height;
    };
    const Row rows[] = {{2, 0, 0, 6000, 8000}, {3, 0, 0, 6000, 7998}, {4, 0, 0, 6000, 8000}, {5, 6, 0, 5988, 8000},
                        {6, 0, 0, 6000, 7998}, {7, 4, 0, 5992, 7994}, {8, 0, 0, 6000, 8000}};
    for (const Row& row : rows) {
        std::uint32_t x = 0, y = 0, width = 6000, height = 8000;
        binningregion_loden86(row.b, row.b, 1, x, y, width, height);
        EXPECT_EQ(x, row.x) << row.b;
        EXPECT_EQ(y, row.y) << row.b;
        EXPECT_EQ(width, row.width) << row.b;
        EXPECT_EQ(height, row.height) << row.b;
    }
}

TEST(LodenGeometry, BinnedWidthsCountEachHalfOnItsOwn)
{
    std::uint32_t width = 0, height = 0;
    binninggroesse_loden86(3, 3, 1, 0, 0, 6000, 8000, &width, &height);
    EXPECT_EQ(width, 2000u);
    EXPECT_EQ(height, 2666u);
    binninggroesse_loden86(2, 2, 1, 0, 0, 6000, 8000, &width, &height);
    EXPECT_EQ(width, 3000u);
    binninggroesse_loden86(3, 3, 1, 3000, 0, 600, 600, &width, &height);
    EXPECT_EQ(width, 200u); // wholly right of the seam
}

TEST(LodenGeometry, OverviewAndDetailDescriptionsFollowTheType)
{
    std::uint32_t x = 0, y = 0, w = 0, h = 0;
    Back_Loden::OverviewRegion(4992, 6668, 4, Back_Loden::kL75H, x, y, w, h);
    EXPECT_EQ(std::vector<std::uint32_t>({x, y, w, h}), std::vector<std::uint32_t>({0, 0, 4992, 6664}));
    Back_Loden::OverviewRegion(4992, 6668, 5, Back_Loden::kL75H, x, y, w, h);
    EXPECT_EQ(std::vector<std::uint32_t>({x, y, w, h}), std::vector<std::uint32_t>({6, 0, 4980, 6660}));
    Back_Loden::OverviewRegion(6000, 8000, 5, Back_Loden::kL86H, x, y, w, h);
    EXPECT_EQ(x, 6u);
    EXPECT_EQ(x + w, 5994u);

    PIImageInfo info{};
    Back_Loden::GetImageInfo(tk_fourcc("Live"), Back_Loden::kL75H, 4992, 6668, 14, 0x12, 5, PIRect{}, info);
    EXPECT_EQ(info.dimX, 996u);
    EXPECT_EQ(info.dimY, 1332u);
    EXPECT_EQ(info.compression, tk_fourcc("SQRT"));
    EXPECT_EQ(info.imageType, tk_fourcc("RGGB"));
    Back_Loden::GetImageInfo(tk_fourcc("Detl"), Back_Loden::kL75H, 4992, 6668, 14, 0x12, 5, PIRect{100, 50, 300, 200},
                             info);
    EXPECT_EQ(std::vector<std::uint32_t>({info.dimX, info.dimY, info.posX, info.posY}),
              std::vector<std::uint32_t>({300, 200, 100, 50}));
    Back_Loden::GetImageInfo(tk_fourcc("16St"), Back_Loden::kKELD, 6000, 8000, 14, 0x32, 5, PIRect{}, info);
    EXPECT_EQ(info.dimX, 6000u);
    EXPECT_EQ(info.imageType, tk_fourcc("BGGR"));
    EXPECT_EQ(info.imageFormat, tk_fourcc("RAW "));
    Back_Loden::GetImageInfo(tk_fourcc("XXXX"), Back_Loden::kKELD, 6000, 8000, 14, 0x12, 5, PIRect{}, info);
    EXPECT_EQ(info.dimX, 0u);
    EXPECT_EQ(info.imageFormat, 0u);
}

TEST(LodenFrameHeader, GeometryComesFromTheHeaderAndMustLieInsideTheSensor)
{
    PIImageInfo info{};
    ASSERT_TRUE(Back_Loden::Header2ImageInfo(Header(24, 6024, 6, 8005), tk_fourcc("1Sht"), 14, 0x12, 1,
                                             Back_Loden::kL86H, 6000, 8000, info));
    EXPECT_EQ(std::vector<std::uint32_t>({info.dimX, info.dimY, info.posX, info.posY}),
              std::vector<std::uint32_t>({6000, 8000, 0, 0}));
    EXPECT_EQ(info.compression, 0u);

    ASSERT_TRUE(Back_Loden::Header2ImageInfo(Header(24, 6024, 6, 8005), tk_fourcc("Live"), 14, 0x12, 3,
                                             Back_Loden::kL86H, 6000, 8000, info));
    EXPECT_EQ(info.dimX, 2000u);
    EXPECT_EQ(info.compression, tk_fourcc("SQRT"));
    ASSERT_TRUE(Back_Loden::Header2ImageInfo(Header(24, 4992 + 24, 6, 6668 + 5), tk_fourcc("Live"), 14, 0x12, 3,
                                             Back_Loden::kL75H, 4992, 6668, info));
    EXPECT_EQ(info.dimX, 4992u / 3);

    struct Bad {
        const char* why;
        HEADER13 header;
    };
    const Bad bad[] = {{"ends past the sensor", Header(24, 6025, 6, 8005)},
                       {"rows past the sensor", Header(24, 6024, 6, 8006)},
                       {"ends before it starts", Header(124, 100, 6, 8005)},
                       {"empty", Header(24, 24, 6, 5)},
                       {"all zero", HEADER13{}}};
    for (const Bad& b : bad) {
        PIImageInfo untouched{};
        untouched.dimX = 77;
        EXPECT_FALSE(Back_Loden::Header2ImageInfo(b.header, tk_fourcc("1Sht"), 14, 0x12, 1, Back_Loden::kL86H, 6000,
                                                  8000, untouched))
            << b.why;
        EXPECT_EQ(untouched.dimX, 77u) << b.why;
    }
}

TEST(LodenFrameHeader, MetadataTakesTimesSamplingAndShotFromHeaderAndSettings)
{
    const Camera::OrientationParam orientation{-480, 520, -470, 530, 500};
    const Camera::ScannerPair pair{1, 2, 1003, 2004};
    HEADER13 header = Header(24, 100, 6, 100, 4000);
    header.bytes[8] = 0x21;
    header.bytes[56] = 0xC4; // raw temperature 2500
    header.bytes[58] = 0x09;
    struct Row {
        double exposure;
        TKURat32_t expected;
    };
    // The host sets the time: one beyond 32 bits either way stays at the end of the range.
    const Row rows[] = {{0.004, {1, 250}}, {2.6, {3, 1}},         {1.0, {1, 1}},
                        {0.0, {0, 99}},    {1e12, {0xFFFFFFFFu, 1}}, {1e-12, {1, 0xFFFFFFFFu}}};
    for (const Row& row : rows) {
        PIMetaData meta{};
        meta.exposureTime.denominator = 99;
        meta.aperture = TKURat32_t{8, 1};
        Back_Loden::Header2MetaData(header, orientation, 0.01, 7, 40, 100, 2, 4, pair, true, tk_fourcc("1SDm"),
                                    row.exposure, meta);
        EXPECT_EQ(meta.exposureTime.numerator, row.expected.numerator) << row.exposure;
        EXPECT_EQ(meta.exposureTime.denominator, row.expected.denominator) << row.exposure;
        EXPECT_DOUBLE_EQ(meta.integrationTime, 1.0);
        EXPECT_DOUBLE_EQ(meta.demoireeLevel, 1.0);
        EXPECT_DOUBLE_EQ(meta.temperature, 25.0);
        EXPECT_EQ(std::vector<UInt16>(meta.modeWords, meta.modeWords + 4), std::vector<UInt16>({1, 3, 2, 1}));
        EXPECT_EQ(meta.imageSource, tk_fourcc("TETH"));
        EXPECT_EQ(meta.numShots, 4u);
        EXPECT_EQ(meta.imageCounter, 7u);
        EXPECT_EQ(meta.asaSensor, 40u);
        EXPECT_EQ(meta.asaUser, 100u);
        EXPECT_EQ(meta.multishotIndex, 2u);
        EXPECT_EQ(meta.shotPosition[0], 1u);
        EXPECT_EQ(meta.shotPosition[1], 2u);
        double x = 0, y = 0;
        std::memcpy(&x, meta.shotData, 8);
        std::memcpy(&y, meta.shotData + 8, 8);
        EXPECT_DOUBLE_EQ(x, 1003.0);
        EXPECT_DOUBLE_EQ(y, 2004.0);
        EXPECT_EQ(meta.furtherWord, 1u);
        EXPECT_GE(meta.rotation, 0);
        EXPECT_LT(meta.rotation, 360);
        EXPECT_EQ(meta.aperture.numerator, 8u); // the fields not set keep the caller's values
    }
}

TEST(LodenFrameHeader, BlackReferencesFitWithinFifteenMinutesAQuarterOfTheTimeAndFiveDegrees)
{
    PIMetaData image{};
    image.dateTime = std::uint64_t(TKGetCurrentAbsoluteTime());
    image.integrationTime = 2.0;
    image.temperature = 30.0;
    struct Row {
        const char* what;
        std::int64_t ageSeconds;
        double integration;
        double temperature;
        std::uint32_t verdict;
    };
    const Row rows[] = {{"fits", 60, 2.2, 27.0, 3},
                        {"900 seconds old", 900, 2.0, 30.0, 3},
                        {"901 seconds old", 901, 2.0, 30.0, 0},
                        {"taken after the image", -100, 2.0, 30.0, 3},
                        {"too short", 10, 1.5, 30.0, 0},
                        {"too long", 10, 2.7, 30.0, 0},
                        {"too warm", 10, 2.0, 35.5, 0},
                        {"no temperature", 10, 2.0, 0.0, 3}};
    for (const Row& row : rows) {
        PIMetaData black{};
        black.dateTime = std::uint64_t(std::int64_t(image.dateTime) - row.ageSeconds * 65536);
        black.integrationTime = row.integration;
        black.temperature = row.temperature;
        EXPECT_EQ(Back_Loden::IsBlackRefValid(image, &black), row.verdict) << row.what;
    }
    EXPECT_EQ(Back_Loden::IsBlackRefValid(image, nullptr), 0u);

    // The host's times at the two ends of the range lie far apart.
    PIMetaData late = image;
    late.dateTime = 0x7FFFFFFFFFFFFFFFull;
    PIMetaData early = image;
    early.dateTime = 0x8000000000000000ull;
    EXPECT_EQ(Back_Loden::IsBlackRefValid(late, &early), 0u);
    EXPECT_EQ(Back_Loden::IsBlackRefValid(early, &late), 0u);
}

TEST(LodenBackTypes, LodenGuidsAndTheirTypes)
{
    const auto guid = [](std::uint64_t vendor, std::uint64_t model) { return (vendor << 40) | (model << 16) | 0x42; };
    EXPECT_TRUE(Back_Loden::IsValidGUID(guid(3910, 2)));
    EXPECT_FALSE(Back_Loden::IsValidGUID(guid(3910, 3)));
    EXPECT_FALSE(Back_Loden::IsValidGUID(guid(3910, 4)));
    EXPECT_FALSE(Back_Loden::IsValidGUID(guid(1100, 6)));
    EXPECT_EQ(Back_Loden::GetType(guid(3910, 6)), Back_Loden::kL86H);
    EXPECT_EQ(Back_Loden::GetType(guid(3910, 7)), Back_Loden::kKELD);
    EXPECT_THROW(Back_Loden::GetType(guid(3910, 3)), XAssertion);
}

TEST(LodenBackFiles, FileNamesFromTheBacksTextsTakeOnlyPlainCharacters)
{
    for (const char* good : {"1234567", "A", "cc-7_3"})
        EXPECT_TRUE(Back_Loden::IsSafeFileNameText(good)) << good;
    for (const char* bad : {"", "12345678", "../x", "a/b", "a b", ".", "x.REF", "\xC3\xA9"})
        EXPECT_FALSE(Back_Loden::IsSafeFileNameText(bad)) << bad;
    EXPECT_FALSE(Back_Loden::IsSafeFileNameText(nullptr));
}

TEST(LodenTextCommands, WordsArePartedByBlanksAndKeptByQuotes)
{
    struct Row {
        const char* line;
        std::vector<std::string> words;
    };
    const Row rows[] = {
        {"Debug on  Back", {"Debug", "on", "Back"}},
        {"\t a\tb ", {"a", "b"}},
        {"say \"two words\" 'and three more'", {"say", "two words", "and three more"}},
        {"'it\"s' \"don't\"", {"it\"s", "dont\""}}, // the quote in "don't" opens single quotes
        {"a\\ b c\\td \\\"q", {"a b", "c\td", "\"q"}},
        {"\"a\\tb\"", {"a\\tb"}},
        {"'' \"\" x", {"x"}},
        {"", {}},
    };
    for (const Row& row : rows) {
        const TKList<TKString> words = BackMgr_Loden::SplitWords(row.line);
        std::vector<std::string> texts;
        for (std::uint64_t i = 0; i < words.Count(); ++i)
            texts.push_back(words.Get(i)->GetCString());
        EXPECT_EQ(texts, row.words) << row.line;
    }
    EXPECT_THROW(BackMgr_Loden::SplitWords(nullptr), XAssertion);
}
