// The white reference and its shading file: both byte orders, parts written
// and read alone, whole-file replacement, progress and failures, and the
// sensor data of a TIFF or DNG file.
#include "WhiteRef_Loden.h"

#include "TKMemory.h"
#include "TKString.h"
#include "TestProgress.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

namespace {

TKPath PathOf(const std::string& path)
{
    return TKPath(TKString(path.c_str()));
}

constexpr std::uint32_t kWidth = 40;
constexpr std::uint32_t kHeight = 30;

std::vector<std::uint16_t> Samples(std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint16_t> samples(kWidth * kHeight);
    for (auto& s : samples)
        s = std::uint16_t(random() % 16384);
    return samples;
}

std::vector<double> LinTable(std::uint64_t count)
{
    std::vector<double> table(count);
    for (std::uint64_t i = 0; i < count; ++i)
        table[i] = 1.0 + double(i) / 65536.0;
    return table;
}

// A filled 14-bit reference with a one-channel linearisation table.
void Fill(WhiteRef_Loden& ref, std::uint32_t seed = 1)
{
    const std::vector<std::uint16_t> samples = Samples(seed);
    ref.CreateFrom(samples.data(), kWidth, kHeight, 14, 4, 1);
    const std::vector<double> table = LinTable(1u << 14);
    ASSERT_EQ(ref.SetLinData(table.data(), table.size(), 14), 0);
    ref.SetCCDSerial(4711);
    ref.SetCameraModel(9);
    ref.SetIntegrationTime(0.25);
    ref.SetCreationTime(0x0102030405060708ll);
    ref.SetCCDBatch("BATCH-7");
    ref.SetSensorNr("1234567");
    ref.SetVersionSW(0x00030100);
}

std::string Bytes(const std::string& path)
{
    return readFile(path);
}

void PutBE(std::string& out, std::size_t at, std::uint64_t value, int bytes)
{
    for (int b = 0; b < bytes; ++b)
        out[at + std::size_t(b)] = char(std::uint8_t(value >> (8 * (bytes - 1 - b))));
}

} // namespace

TEST(LodenWhiteRef, WholeFileRoundTripsInTheWritersByteOrder)
{
    const TempFolder folder;
    WhiteRef_Loden ref;
    Fill(ref);
    const std::string file = folder / "1234567.REF";
    ASSERT_EQ(ref.Write(PathOf(file), nullptr), 0);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kAllParts), WhiteRef_Loden::kAllParts);

    const std::string bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), 512 + kWidth * kHeight * 2 + 8 * 16384);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x46\x48\x53\x57", 4));

    WhiteRef_Loden back;
    ASSERT_EQ(back.Read(PathOf(file), nullptr), 0);
    EXPECT_FALSE(back.IsSwapped());
    const ShadingFileHeader& h = back.GetHeader();
    EXPECT_EQ(h.version, 6u);
    EXPECT_EQ(h.ccdSerial, 4711u);
    EXPECT_EQ(h.cameraModel, 9u);
    EXPECT_EQ(h.integrationTime, 250u);
    EXPECT_EQ(h.width, kWidth);
    EXPECT_EQ(h.height, kHeight);
    EXPECT_EQ(h.bitsPerSample, 14u);
    EXPECT_EQ(h.linCount, 16384u);
    EXPECT_EQ(h.creationTime, 0x0102030405060708ll);
    EXPECT_STREQ(h.ccdBatch, "BATCH-7");
    EXPECT_STREQ(h.sensorNr, "1234567");
    EXPECT_EQ(h.versionSW, 0x00030100u);
    EXPECT_EQ(back.GetChannel(), 4u);
    ASSERT_EQ(back.GetSize(), kWidth * kHeight * 2 + 544);
    EXPECT_EQ(std::memcmp(back.GetData(), Samples(1).data(), kWidth * kHeight * 2), 0);
    ASSERT_EQ(back.GetLinCount(), 16384u);
    EXPECT_EQ(back.GetLinDepth(), 14u);
    EXPECT_EQ(back.GetLinData()[12345], LinTable(16384)[12345]);
    EXPECT_EQ(back.IsValid(WhiteRef_Loden::kAllParts), WhiteRef_Loden::kAllParts);
}

TEST(LodenWhiteRef, BigEndianFileBuiltFromTheLayoutLoadsReversed)
{
    // Every field as the layout table places it, most significant byte first.
    const std::vector<std::uint16_t> samples = Samples(2);
    const std::uint32_t lin = 4;
    std::string file(512 + samples.size() * 2 + 8 * lin, '\0');
    PutBE(file, 0, 0x57534846, 4);
    PutBE(file, 4, 6, 4);
    PutBE(file, 8, 99, 4);
    PutBE(file, 12, 1500, 4);
    PutBE(file, 16, 11, 4);
    std::memcpy(&file[20], "LOT-42", 6);
    PutBE(file, 36, kWidth, 4);
    PutBE(file, 40, kHeight, 4);
    PutBE(file, 44, 14, 4);
    PutBE(file, 48, lin, 4);
    PutBE(file, 56, 0x1122334455667788ull, 8);
    std::memcpy(&file[64], "7654321", 7);
    file[80] = 1; // the software version is taken as stored
    for (std::size_t i = 0; i < samples.size(); ++i)
        PutBE(file, 512 + 2 * i, samples[i], 2);
    for (std::uint32_t i = 0; i < lin; ++i) {
        const double value = 0.5 + i;
        std::uint64_t bits;
        std::memcpy(&bits, &value, 8);
        PutBE(file, 512 + samples.size() * 2 + 8 * i, bits, 8);
    }
    const TempFolder folder;
    writeFile(folder / "be.REF", file);

    WhiteRef_Loden ref;
    ASSERT_EQ(ref.Read(PathOf(folder / "be.REF"), nullptr), 0);
    EXPECT_TRUE(ref.IsSwapped());
    const ShadingFileHeader& h = ref.GetHeader();
    EXPECT_EQ(h.magic, WhiteRef_Loden::kMagic);
    EXPECT_EQ(h.ccdSerial, 99u);
    EXPECT_EQ(h.integrationTime, 1500u);
    EXPECT_EQ(h.cameraModel, 11u);
    EXPECT_STREQ(h.ccdBatch, "LOT-42");
    EXPECT_EQ(h.width, kWidth);
    EXPECT_EQ(h.bitsPerSample, 14u);
    EXPECT_EQ(h.creationTime, 0x1122334455667788ll);
    EXPECT_STREQ(h.sensorNr, "7654321");
    EXPECT_EQ(h.versionSW, 1u);
    ASSERT_EQ(ref.GetDepth(), 14u);
    EXPECT_EQ(std::memcmp(ref.GetData(), samples.data(), samples.size() * 2), 0);
    ASSERT_EQ(ref.GetLinCount(), lin);
    EXPECT_EQ(ref.GetLinData()[3], 3.5);
}

TEST(LodenWhiteRef, OlderHeadersAreBroughtForward)
{
    struct Case {
        std::uint32_t stored;
        std::uint32_t after;
        bool sizesReset;
        bool linCleared;
    };
    const Case cases[] = {{1, 4, true, true}, {2, 4, false, true}, {3, 4, false, false},
                          {4, 4, false, false}, {5, 5, false, false}, {6, 6, false, false}};
    for (const Case& c : cases) {
        WhiteRef_Loden source;
        Fill(source);
        const TempFolder folder;
        const std::string file = folder / "old.REF";
        ASSERT_EQ(source.Write(PathOf(file), nullptr), 0);
        std::string bytes = Bytes(file);
        std::memcpy(&bytes[4], &c.stored, 4);
        writeFile(file, bytes);

        WhiteRef_Loden ref;
        ASSERT_EQ(ref.ReadHeader(PathOf(file), nullptr), 0) << c.stored;
        const ShadingFileHeader& h = ref.GetHeader();
        EXPECT_EQ(h.version, c.after);
        EXPECT_EQ(h.cameraModel, c.sizesReset ? 1u : 9u);
        EXPECT_EQ(h.width, c.sizesReset ? 3072u : kWidth);
        EXPECT_EQ(h.height, c.sizesReset ? 2048u : kHeight);
        EXPECT_EQ(h.bitsPerSample, 14u);
        EXPECT_EQ(h.linCount, c.linCleared ? 0u : 16384u);
        EXPECT_EQ(h.creationTime, c.stored <= 3 ? 0 : 0x0102030405060708ll);
        EXPECT_EQ(h.sensorNr[0], c.stored <= 4 ? '\0' : '1');
        EXPECT_EQ(h.versionSW, c.stored <= 5 ? 0u : 0x00030100u);
    }
}

TEST(LodenWhiteRef, AFileWithoutATableLeavesNoTableOfTheFileReadBefore)
{
    const TempFolder folder;
    WhiteRef_Loden with;
    Fill(with);
    ASSERT_EQ(with.Write(PathOf(folder / "with.REF"), nullptr), 0);
    WhiteRef_Loden without;
    Fill(without);
    ASSERT_EQ(without.SetLinData(nullptr, 0, 0), 0);
    ASSERT_EQ(without.Write(PathOf(folder / "without.REF"), nullptr), 0);

    WhiteRef_Loden ref;
    ASSERT_EQ(ref.Read(PathOf(folder / "with.REF"), nullptr), 0);
    ASSERT_EQ(ref.GetLinCount(), 16384u);
    ASSERT_EQ(ref.Read(PathOf(folder / "without.REF"), nullptr), 0);
    EXPECT_EQ(ref.GetLinCount(), 0u);
    EXPECT_EQ(ref.GetLinData(), nullptr);
    // Written again, header and file agree: no table.
    ASSERT_EQ(ref.Write(PathOf(folder / "again.REF"), nullptr), 0);
    EXPECT_EQ(Bytes(folder / "again.REF"), Bytes(folder / "without.REF"));
}

TEST(LodenWhiteRef, WholeWritesReplaceTheFileAndPartsUpdateInPlace)
{
    const TempFolder folder;
    const std::string file = folder / "ref.REF";
    const std::string longer(600000, 'x');
    writeFile(file, longer);

    WhiteRef_Loden ref;
    Fill(ref);
    // A header alone changes the first 512 bytes only.
    ASSERT_EQ(ref.WriteHeader(PathOf(file), nullptr), 0);
    std::string bytes = Bytes(file);
    ASSERT_EQ(bytes.size(), longer.size());
    EXPECT_EQ(bytes.substr(512), longer.substr(512));

    // The whole file leaves no stale bytes of the older, longer one.
    ASSERT_EQ(ref.Write(PathOf(file), nullptr), 0);
    EXPECT_EQ(Bytes(file).size(), ref.FileSize());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

    // Parts 0 touch nothing; a missing file is not created.
    EXPECT_EQ(ref.Write(PathOf(folder / "none.REF"), 0, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "none.REF"));
    WhiteRef_Loden other;
    EXPECT_EQ(other.Read(PathOf(folder / "none.REF"), 0, nullptr), 0);
}

TEST(LodenWhiteRef, FailedWholeWriteLeavesTheOldFileAndNoTemporary)
{
    const TempFolder folder;
    const std::string file = folder / "ref.REF";
    writeFile(file, "old contents");
    WhiteRef_Loden ref;
    Fill(ref);
    ref.Adopt(nullptr, nullptr, kWidth, kHeight, 14, 4, 1); // data announced, none held
    EXPECT_EQ(ref.Write(PathOf(file), nullptr), -50);
    EXPECT_EQ(Bytes(file), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kAllParts), 0u);
}

TEST(LodenWhiteRef, FailedReadsKeepTheirOwnCodes)
{
    const TempFolder folder;
    WhiteRef_Loden ref;
    EXPECT_EQ(ref.Read(PathOf(folder / "missing.REF"), nullptr), -43);

    WhiteRef_Loden source;
    Fill(source);
    const std::string file = folder / "ref.REF";
    ASSERT_EQ(source.Write(PathOf(file), nullptr), 0);
    const std::string whole = Bytes(file);

    writeFile(file, whole.substr(0, 512 + 100)); // data cut short
    EXPECT_EQ(ref.Read(PathOf(file), nullptr), -39);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kData), 0u);

    std::string wrongMagic = whole;
    wrongMagic[0] = 'Q';
    writeFile(file, wrongMagic);
    WhiteRef_Loden fresh;
    EXPECT_EQ(fresh.Read(PathOf(file), nullptr), -50);
    EXPECT_EQ(fresh.IsValid(WhiteRef_Loden::kHeader), 0u);
}

TEST(LodenWhiteRef, DimensionsWhoseDataSizePassesSixtyFourBitsAreRefused)
{
    // 536903681 x 4294705160 samples of 8 bytes: 2^64 + 64 bytes, which a
    // 64-bit size wraps to 64.
    ShadingFileHeader header{};
    header.magic = WhiteRef_Loden::kMagic;
    header.version = WhiteRef_Loden::kVersion;
    header.width = 536903681u;
    header.height = 4294705160u;
    header.bitsPerSample = 64;
    std::string bytes(512 + 64, '\0');
    std::memcpy(&bytes[0], &header, sizeof header);
    const TempFolder folder;
    const std::string file = folder / "wrap.REF";
    writeFile(file, bytes);

    WhiteRef_Loden ref;
    EXPECT_EQ(ref.Read(PathOf(file), nullptr), -39);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kData), 0u);
    EXPECT_EQ(ref.GetData(), nullptr);
    // With a table after the data, the table cannot be found either.
    header.linCount = 4;
    std::memcpy(&bytes[0], &header, sizeof header);
    bytes.resize(512 + 64 + 32);
    writeFile(file, bytes);
    WhiteRef_Loden table;
    EXPECT_EQ(table.ReadLinData(PathOf(file), nullptr), -39);
    EXPECT_EQ(table.GetLinData(), nullptr);
}

TEST(LodenWhiteRef, ProgressCoversTheWholeFileAndCanStopIt)
{
    const TempFolder folder;
    WhiteRef_Loden source;
    Fill(source);
    const std::string file = folder / "ref.REF";
    RecordingProgress writing;
    ASSERT_EQ(source.Write(PathOf(file), &writing), 0);
    ASSERT_FALSE(writing.reports.empty());
    const long total = long(source.FileSize());
    EXPECT_EQ(writing.reports.front(), std::make_pair(0L, total));
    EXPECT_EQ(writing.reports.back(), std::make_pair(total, total));

    WhiteRef_Loden ref;
    RecordingProgress stopAtOnce(1);
    EXPECT_EQ(ref.Read(PathOf(file), &stopAtOnce), -128);
    EXPECT_EQ(ref.GetData(), nullptr);

    RecordingProgress reading;
    ASSERT_EQ(ref.Read(PathOf(file), &reading), 0);
    EXPECT_EQ(reading.reports.back(), std::make_pair(total, total));
}

TEST(LodenWhiteRef, DataAloneReadsTheHeaderFirstWhenItIsNotValid)
{
    const TempFolder folder;
    WhiteRef_Loden source;
    Fill(source);
    const std::string file = folder / "ref.REF";
    ASSERT_EQ(source.Write(PathOf(file), nullptr), 0);

    WhiteRef_Loden ref;
    ASSERT_EQ(ref.ReadData(PathOf(file), nullptr), 0);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kHeader | WhiteRef_Loden::kData),
              WhiteRef_Loden::kHeader | WhiteRef_Loden::kData);
    EXPECT_EQ(ref.GetWidth(), kWidth);
    EXPECT_EQ(ref.GetLinData(), nullptr);
}

TEST(LodenWhiteRef, LinearisationTablesMustFitTheDepth)
{
    WhiteRef_Loden ref;
    const std::vector<double> table = LinTable(4 << 14);
    EXPECT_EQ(ref.SetLinData(table.data(), 1 << 14, 14), 0);
    EXPECT_EQ(ref.SetLinData(table.data(), 4 << 14, 14), 0);
    EXPECT_EQ(ref.SetLinData(table.data(), (1 << 14) + 1, 14), -50);
    const std::vector<std::uint16_t> samples = Samples(3);
    ref.CreateFrom(samples.data(), kWidth, kHeight, 14, 4, 1);
    EXPECT_EQ(ref.SetLinData(table.data(), 1 << 12, 12), -50);
    EXPECT_EQ(ref.SetLinData(nullptr, 0, 0), 0);
    EXPECT_EQ(ref.GetLinCount(), 0u);
    EXPECT_EQ(ref.GetHeader().linCount, 0u);
}

TEST(LodenWhiteRef, IntegrationTimeIsStoredInWholeMilliseconds)
{
    WhiteRef_Loden ref;
    ref.SetValid(WhiteRef_Loden::kHeader);
    ref.SetIntegrationTime(0.0105);
    EXPECT_EQ(ref.GetHeader().integrationTime, 10u);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kHeader), 0u);
    ref.SetValid(WhiteRef_Loden::kHeader);
    ref.SetIntegrationTime(0.0105);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kHeader), 0u);
    ref.SetValid(WhiteRef_Loden::kHeader);
    ref.SetIntegrationTime(0.010);
    EXPECT_EQ(ref.IsValid(WhiteRef_Loden::kHeader), WhiteRef_Loden::kHeader);
}

TEST(LodenWhiteRef, SensorDataOfATiffOrDngFile)
{
    const TempFolder folder;
    const std::size_t size = 64;
    struct Case {
        const char* name;
        std::string mark;
        std::size_t length;
        int result;
    };
    const Case cases[] = {
        {"little-endian", std::string("II*\0", 4), size + 2048, 0},
        {"big-endian", std::string("MM\0*", 4), size + 2048, 0},
        {"one byte short", std::string("II*\0", 4), size + 2047, -36},
        {"no TIFF mark", std::string("XX*\0", 4), size + 2048, -50},
    };
    for (const Case& c : cases) {
        std::string file(c.length, '\0');
        std::memcpy(&file[0], c.mark.data(), 4);
        for (std::size_t i = 2048; i < c.length; ++i)
            file[i] = char(i - 2048);
        writeFile(folder / "white.dng", file);
        TKMemory block(size);
        EXPECT_EQ(WhiteRef_Loden::ReadWhiteRefFromTiffOrDNG(PathOf(folder / "white.dng"), block, nullptr), c.result)
            << c.name;
        if (c.result != 0)
            continue;
        const auto* bytes = static_cast<const std::uint8_t*>(block.Buffer());
        const bool reversed = c.mark[0] == 'M';
        EXPECT_EQ(bytes[0], reversed ? 1 : 0) << c.name;
        EXPECT_EQ(bytes[1], reversed ? 0 : 1) << c.name;
    }
}
