// The scanner calibration file: a new file, the header fields, keyed
// position lists, files of the other byte order and of older versions,
// broken files, and whole-file replacement on every write.
#include "ScanCal_Loden.h"

#include "TKString.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TKPath PathOf(const std::string& path)
{
    return TKPath(TKString(path.c_str()));
}

using Pair = ScanCal_Loden::ScannerPair;

Pair PairOf(std::uint32_t seed)
{
    std::mt19937 random(seed);
    Pair pair;
    for (auto& b : pair.bytes)
        b = std::uint8_t(random());
    return pair;
}

TKList<Pair> ListOf(std::initializer_list<std::uint32_t> seeds)
{
    TKList<Pair> list;
    for (const std::uint32_t seed : seeds)
        list.Append(PairOf(seed));
    return list;
}

// The pairs of a list as seeds, found by comparing with PairOf.
std::vector<std::uint32_t> SeedsOf(const TKList<Pair>& list, std::uint32_t highestSeed = 64)
{
    std::vector<std::uint32_t> seeds;
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        std::uint32_t found = ~0u;
        for (std::uint32_t s = 0; s <= highestSeed && found == ~0u; ++s)
            if (std::memcmp(PairOf(s).bytes, list.Get(i)->bytes, sizeof(Pair)) == 0)
                found = s;
        seeds.push_back(found);
    }
    return seeds;
}

std::uint64_t Little(const std::string& bytes, std::size_t at, int width)
{
    std::uint64_t value = 0;
    for (int b = width - 1; b >= 0; --b)
        value = (value << 8) | std::uint8_t(bytes.at(at + std::size_t(b)));
    return value;
}

void PutBig(std::string& out, std::size_t at, std::uint64_t value, int width)
{
    for (int b = 0; b < width; ++b)
        out[at + std::size_t(b)] = char(std::uint8_t(value >> (8 * (width - 1 - b))));
}

ino_t Inode(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

TEST(LodenScanCal, SetPathOnAMissingFileCreatesAHeaderOfVersionFour)
{
    const TempFolder folder;
    const std::string file = folder / "calibration.scf";
    ScanCal_Loden cal;
    ASSERT_EQ(cal.SetPath(PathOf(file)), 0);
    EXPECT_TRUE(cal.HasPath());
    EXPECT_EQ(cal.FileSize(), 516u);
    const std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size(), 516u);
    EXPECT_EQ(Little(bytes, 0, 4), 0x53434246u);
    EXPECT_EQ(Little(bytes, 4, 4), 4u);
    EXPECT_EQ(Little(bytes, 28, 4), 1u);
    EXPECT_EQ(bytes.find_first_not_of('\0', 32), std::string::npos) << "everything after the model is zero";
    EXPECT_EQ(cal.GetVersion(), 4u);
    EXPECT_EQ(cal.GetCameraModel(), 1u);
}

TEST(LodenScanCal, WithoutAPathEveryOperationAnswersItsNoPathValue)
{
    const TempFolder folder;
    ScanCal_Loden cal;
    EXPECT_EQ(cal.SetPath(PathOf(folder.path())), -50) << "a folder";
    EXPECT_EQ(cal.SetPath(TKPath()), -50) << "no path at all";
    EXPECT_FALSE(cal.HasPath());
    EXPECT_EQ(cal.GetVersion(), 0xFFFFFFFFu);
    EXPECT_EQ(cal.GetCCDSerial(), 0xFFFFFFFFu);
    EXPECT_EQ(cal.GetCameraModel(), 0xFFFFFFFFu);
    EXPECT_EQ(cal.GetCreationTime(), 0);
    char batch[16];
    std::memset(batch, 'x', sizeof batch);
    EXPECT_EQ(cal.GetBatchNumber(batch), -36);
    EXPECT_EQ(std::string(batch, 16), std::string(16, '\0'));
    EXPECT_EQ(cal.SetCCDSerial(5), -36);
    EXPECT_EQ(cal.SetCCDBatch("0123456789abcdef"), -36);
    EXPECT_EQ(cal.ReadHeader(), -36);
    EXPECT_EQ(cal.WriteHeader(), -36);
    TKList<Pair> list = ListOf({1});
    EXPECT_EQ(cal.GetScannerPositions(list, 4), -36);
    EXPECT_EQ(list.Count(), 1u) << "the list is left as it was";
    EXPECT_EQ(cal.SetScannerPositions(list, 4), -36);
}

TEST(LodenScanCal, HeaderFieldsAreWrittenAtOnceAndReadBack)
{
    const TempFolder folder;
    const std::string file = folder / "calibration.scf";
    {
        ScanCal_Loden cal(PathOf(file));
        EXPECT_EQ(cal.SetCCDSerial(0x01020304), 0);
        EXPECT_EQ(cal.SetCameraModel(9), 0);
        EXPECT_EQ(cal.SetCreationTime(-0x0102030405060708ll), 0);
        EXPECT_EQ(cal.SetCCDBatch("BATCH-7\0\0\0\0\0\0\0\0"), 0);
    }
    const std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size(), 516u);
    EXPECT_EQ(Little(bytes, 8, 4), 0x01020304u);
    EXPECT_EQ(std::int64_t(Little(bytes, 16, 8)), -0x0102030405060708ll);
    EXPECT_EQ(Little(bytes, 28, 4), 9u);
    EXPECT_EQ(bytes.substr(32, 8), std::string("BATCH-7\0", 8));

    ScanCal_Loden again(PathOf(file));
    EXPECT_EQ(again.GetCCDSerial(), 0x01020304u);
    EXPECT_EQ(again.GetCameraModel(), 9u);
    EXPECT_EQ(again.GetCreationTime(), -0x0102030405060708ll);
    char batch[16];
    EXPECT_EQ(again.GetBatchNumber(batch), 0);
    EXPECT_STREQ(batch, "BATCH-7");
    EXPECT_FALSE(again.IsSwapped());
}

TEST(LodenScanCal, EveryWriteReplacesTheWholeFileAndAnUnchangedValueWritesNothing)
{
    const TempFolder folder;
    const std::string file = folder / "calibration.scf";
    ScanCal_Loden cal(PathOf(file));
    ASSERT_EQ(cal.SetScannerPositions(ListOf({1, 2}), 4), 0);
    const std::string before = readFile(file);

    // A second name for the old file: a write in place would change it too.
    const std::string keep = folder / "kept.scf";
    ASSERT_EQ(::link(file.c_str(), keep.c_str()), 0);
    const ino_t inode = Inode(file);
    ASSERT_EQ(cal.SetCCDSerial(0), 0) << "the present value";
    EXPECT_EQ(Inode(file), inode) << "an unchanged value writes nothing";

    ASSERT_EQ(cal.SetCCDSerial(77), 0);
    EXPECT_NE(Inode(file), inode);
    EXPECT_EQ(readFile(keep), before) << "the old file was not touched";
    const std::string after = readFile(file);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Little(after, 8, 4), 77u);
    EXPECT_EQ(after.substr(516), before.substr(516)) << "the records travel with the header";

    ASSERT_EQ(cal.SetScannerPositions(ListOf({3}), 4), 0);
    EXPECT_EQ(readFile(keep), before);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 2u) << "no temporary file is left behind";
}

TEST(LodenScanCal, PositionListsOfOneKeyAreReplacedAfterTheOtherKeys)
{
    const TempFolder folder;
    const std::string file = folder / "calibration.scf";
    ScanCal_Loden cal(PathOf(file));
    ASSERT_EQ(cal.SetScannerPositions(ListOf({1, 2, 3}), 4), 0);
    ASSERT_EQ(cal.SetScannerPositions(ListOf({10, 11}), 16), 0);
    ASSERT_EQ(cal.SetScannerPositions(ListOf({20, 21, 22, 23}), 4), 0);
    ASSERT_EQ(cal.SetScannerPositions(TKList<Pair>(), 16), 0) << "an empty list changes nothing";

    EXPECT_EQ(cal.DataSize(), 6u * 32);
    const std::string bytes = readFile(file);
    ASSERT_EQ(bytes.size(), 516u + 6 * 32);
    EXPECT_EQ(Little(bytes, 12, 4), 6u * 32);
    const std::uint32_t keys[] = {16, 16, 4, 4, 4, 4};
    for (std::size_t r = 0; r < 6; ++r) {
        EXPECT_EQ(Little(bytes, 516 + 32 * r, 4), keys[r]) << "record " << r;
        EXPECT_EQ(Little(bytes, 516 + 32 * r + 4, 4), 0u) << "reserved bytes of a new record";
    }

    ScanCal_Loden again(PathOf(file));
    TKList<Pair> list = ListOf({63});
    ASSERT_EQ(again.GetScannerPositions(list, 16), 0);
    EXPECT_EQ(SeedsOf(list), (std::vector<std::uint32_t>{10, 11}));
    ASSERT_EQ(again.GetScannerPositions(list, 4), 0);
    EXPECT_EQ(SeedsOf(list), (std::vector<std::uint32_t>{20, 21, 22, 23}));
    ASSERT_EQ(again.GetScannerPositions(list, 9), 0);
    EXPECT_EQ(list.Count(), 0u);
}

TEST(LodenScanCal, AFileOfTheOtherByteOrderAndAnOlderVersionIsReadAndBroughtForward)
{
    const TempFolder folder;
    const std::string file = folder / "calibration.scf";
    // Header and records as a machine of the other byte order writes them,
    // version 2, with a record area of three records and a partial fourth.
    std::string bytes(516 + 3 * 32 + 8, '\0');
    PutBig(bytes, 0, 0x53434246, 4);
    PutBig(bytes, 4, 2, 4);
    PutBig(bytes, 8, 4711, 4);
    PutBig(bytes, 12, 3 * 32 + 8, 4);
    PutBig(bytes, 16, 0x0102030405060708ull, 8);
    PutBig(bytes, 24, 0xA1A2A3A4, 4); // reserved, kept as stored
    PutBig(bytes, 28, 6, 4);
    std::memcpy(&bytes[32], "OLD-BATCH", 9);
    PutBig(bytes, 48, 0xFFFFFFFF, 4); // not yet reserved in version 2
    const std::uint32_t keys[] = {4, 9, 4};
    for (std::size_t r = 0; r < 3; ++r) {
        PutBig(bytes, 516 + 32 * r, keys[r], 4);
        PutBig(bytes, 516 + 32 * r + 4, 0xC0DE0000 + r, 4);
        const Pair pair = PairOf(std::uint32_t(30 + r));
        std::memcpy(&bytes[516 + 32 * r + 8], pair.bytes, sizeof pair.bytes);
    }
    std::memcpy(&bytes[516 + 96], "PARTIAL!", 8);
    writeFile(file, bytes);

    ScanCal_Loden cal;
    ASSERT_EQ(cal.SetPath(PathOf(file)), 0);
    EXPECT_EQ(cal.GetVersion(), 4u);
    EXPECT_EQ(cal.GetCCDSerial(), 4711u);
    EXPECT_EQ(cal.GetCreationTime(), 0x0102030405060708ll);
    EXPECT_EQ(cal.GetCameraModel(), 6u);
    EXPECT_EQ(cal.GetHeader().reserved2, 0u);
    EXPECT_EQ(cal.DataSize(), 3u * 32 + 8);
    TKList<Pair> list;
    ASSERT_EQ(cal.GetScannerPositions(list, 4), 0);
    EXPECT_EQ(SeedsOf(list), (std::vector<std::uint32_t>{30, 32}));

    // The new version went to disk at once, whole and in this machine's order.
    const std::string written = readFile(file);
    ASSERT_EQ(written.size(), bytes.size());
    EXPECT_EQ(Little(written, 0, 4), 0x53434246u);
    EXPECT_EQ(Little(written, 4, 4), 4u);
    EXPECT_EQ(Little(written, 8, 4), 4711u);
    EXPECT_EQ(Little(written, 48, 4), 0u);
    EXPECT_EQ(written.substr(24, 4), bytes.substr(24, 4));
    EXPECT_EQ(written.substr(32, 16), bytes.substr(32, 16));
    for (std::size_t r = 0; r < 3; ++r) {
        EXPECT_EQ(Little(written, 516 + 32 * r, 4), keys[r]);
        EXPECT_EQ(written.substr(516 + 32 * r + 4, 28), bytes.substr(516 + 32 * r + 4, 28)) << "as stored";
    }
    EXPECT_EQ(written.substr(516 + 96), "PARTIAL!");

    ScanCal_Loden again(PathOf(file));
    EXPECT_FALSE(again.IsSwapped());
    ASSERT_EQ(again.GetScannerPositions(list, 9), 0);
    EXPECT_EQ(SeedsOf(list), (std::vector<std::uint32_t>{31}));
}

TEST(LodenScanCal, AVersionOneHeaderGetsModelOneAndAnEmptyBatch)
{
    PiezoFileHeader header{};
    header.version = 1;
    header.cameraModel = 5;
    std::memcpy(header.ccdBatch, "B", 2);
    header.reserved2 = 3;
    EXPECT_TRUE(ScanCal_Loden::UpdateHeader(header));
    EXPECT_EQ(header.version, 4u);
    EXPECT_EQ(header.cameraModel, 1u);
    EXPECT_EQ(header.ccdBatch[0], 0);
    EXPECT_EQ(header.reserved2, 0u);
    EXPECT_FALSE(ScanCal_Loden::UpdateHeader(header));
    header.version = 7;
    EXPECT_FALSE(ScanCal_Loden::UpdateHeader(header));
}

TEST(LodenScanCal, BrokenFilesEndInClearErrors)
{
    const TempFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        int setPath;
    };
    std::string good(516, '\0');
    PutBig(good, 0, 0x46424353, 4); // this machine's order, read byte by byte
    PutBig(good, 4, 0x04000000, 4);
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string lyingArea = good;
    PutBig(lyingArea, 12, 0x20000000, 4); // one record claimed, none there
    const Case cases[] = {
        {"short header", good.substr(0, 300), -39},
        {"empty file", "", -39},
        {"unknown magic", badMagic, -50},
        {"record area beyond the file", lyingArea, 0},
    };
    for (const Case& c : cases) {
        const std::string file = folder / "broken.scf";
        writeFile(file, c.bytes);
        ScanCal_Loden cal;
        EXPECT_EQ(cal.SetPath(PathOf(file)), c.setPath) << c.name;
        TKList<Pair> list = ListOf({1});
        const int got = cal.GetScannerPositions(list, 0);
        EXPECT_EQ(list.Count(), 0u) << c.name;
        if (c.setPath == 0) {
            EXPECT_EQ(got, -39) << c.name;
            EXPECT_EQ(cal.SetScannerPositions(ListOf({2}), 0), -39) << c.name;
            EXPECT_EQ(readFile(file), c.bytes) << c.name << ": a failed write leaves the file as it was";
        }
    }
}
