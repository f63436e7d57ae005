#include "CTIFFImage.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

using TiffTest::FileU16;
using TiffTest::FileU32;

namespace {

// Checks what every written file must show: the header names IFD 0, the
// last thing written, after which 512 zero bytes end the file (raw readers
// read such blocks at text offsets), and every entry is sorted; answers IFD
// 0's offset.
std::uint32_t CheckLayout(const QByteArray& file, bool big)
{
    EXPECT_EQ(file.left(2), big ? QByteArray("MM") : QByteArray("II"));
    EXPECT_EQ(FileU16(file, 2, big), 42);
    const std::uint32_t first = FileU32(file, 4, big);
    EXPECT_EQ(first % 2, 0u);
    const std::uint16_t count = FileU16(file, first, big);
    const std::uint32_t end = first + 2 + 12u * count + 4;
    EXPECT_EQ(end + 512, std::uint32_t(file.size()));
    EXPECT_EQ(file.mid(int(end)), QByteArray(512, '\0'));
    for (std::uint16_t i = 1; i < count; ++i)
        EXPECT_LT(FileU16(file, first + 2 + 12u * (i - 1), big), FileU16(file, first + 2 + 12u * i, big));
    return first;
}

// A new file: 64 x 2 8-bit image in two strips of 64 and 63 bytes (the odd
// one forces a pad byte), a 5-byte Software text and a 12-byte rational.
QString MakeStripFile(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    CTIFFImage image;
    EXPECT_EQ(image.New(path), 0u);
    const unsigned int width = 64;
    const unsigned int offsets[2] = {0, 0};
    const unsigned int sizes[2] = {64, 63};
    const unsigned int rational[2] = {72, 1};
    image.SetTag(0u, 256, TiffType::kLong, &width, 1);
    image.SetTag(0u, 273, TiffType::kLong, offsets, 2);
    image.SetTag(0u, 279, TiffType::kLong, sizes, 2);
    image.SetTag(0u, 305, TiffType::kAscii, "Tool", 5);
    image.SetTag(0u, 282, TiffType::kRational, rational, 1);
    image.SetFarData(0, 273, QByteArray(64, 'a').constData(), 64, false);
    image.SetFarData(0, 273, QByteArray(63, 'b').constData(), 63, true);
    EXPECT_EQ(image.Save(QString()), 0u);
    return path;
}

QList<QByteArray> Strips(CTIFFImage& image)
{
    EXPECT_EQ(image.GetFarDataStrip(0), 0u);
    CTag* tag = nullptr;
    image.GetTagInfoOnly(0u, 273, &tag);
    return tag ? tag->m_listFarData : QList<QByteArray>();
}

QList<unsigned int> StripOffsets(CTIFFImage& image)
{
    QList<unsigned int> offsets;
    QList<unsigned int> sizes;
    image.GetFarDataStripAreas(0u, offsets, sizes);
    return offsets;
}

} // namespace

TEST(ContainerWrite, NewWithoutChangesLeavesAnEmptyFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.tif");
    CTIFFImage image;
    ASSERT_EQ(image.New(path), 0u);
    EXPECT_EQ(image.Close(), 0u);
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(ContainerWrite, SaveWritesEvenlyPlacedDataAndEndsWithIFD0AndPadding)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    const QByteArray file = TiffTest::ReadFile(path);
    CheckLayout(file, false);
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    const QList<unsigned int> offsets = StripOffsets(image);
    ASSERT_EQ(offsets.size(), 2);
    EXPECT_EQ(offsets[0], 8u);
    EXPECT_EQ(offsets[1], 72u);
    const QList<QByteArray> strips = Strips(image);
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0], QByteArray(64, 'a'));
    EXPECT_EQ(strips[1], QByteArray(63, 'b'));
    unsigned short type = 0;
    unsigned int count = 0;
    unsigned int offset = 0;
    // The value area after the odd strip starts one pad byte later, at 136.
    ASSERT_EQ(image.GetTagDataOffset(0, 273, type, offset, count), 0u);
    EXPECT_EQ(offset, 136u);
    EXPECT_EQ(file.at(135), '\0');
    void* data = nullptr;
    ASSERT_EQ(image.GetTag(0u, 305, type, &data, count), 0u);
    EXPECT_STREQ(static_cast<const char*>(data), "Tool");
}

TEST(ContainerWrite, MetadataFlushLeavesStripsWhereTheyAreAndTheOldFileReadable)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    const QByteArray before = TiffTest::ReadFile(path);
    {
        CTIFFImage image;
        ASSERT_EQ(image.Open(path), 0u);
        image.SetTag(0u, 305, TiffType::kAscii, "Other tool", 11);
        ASSERT_EQ(image.Flush(), 0u);
    }
    const QByteArray after = TiffTest::ReadFile(path);
    // Everything before the old end is untouched except the 8-byte header.
    EXPECT_EQ(after.mid(8, before.size() - 8), before.mid(8));
    EXPECT_LT(after.size() - before.size(), 200 + 512);
    CheckLayout(after, false);
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    EXPECT_EQ(StripOffsets(image), (QList<unsigned int>{8, 72}));
    void* data = nullptr;
    unsigned short type = 0;
    unsigned int count = 0;
    ASSERT_EQ(image.GetTag(0u, 305, type, &data, count), 0u);
    EXPECT_STREQ(static_cast<const char*>(data), "Other tool");
}

TEST(ContainerWrite, ReplacedStripsAreAllWrittenAfterTheOldEnd)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    const qint64 oldEnd = QFileInfo(path).size();
    {
        CTIFFImage image;
        ASSERT_EQ(image.Open(path), 0u);
        image.SetFarData(0, 273, QByteArray(64, 'c').constData(), 64, false);
        image.SetFarData(0, 273, QByteArray(63, 'd').constData(), 63, true);
        ASSERT_EQ(image.Close(), 0u);
    }
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    const QList<unsigned int> offsets = StripOffsets(image);
    ASSERT_EQ(offsets.size(), 2);
    EXPECT_GE(offsets[0], oldEnd);
    EXPECT_EQ(offsets[0] % 2, 0u);
    EXPECT_EQ(offsets[1] % 2, 0u);
    EXPECT_EQ(Strips(image), (QList<QByteArray>{QByteArray(64, 'c'), QByteArray(63, 'd')}));
    // Save drops the superseded bytes: the old strips no longer take room.
    ASSERT_EQ(image.Save(QString()), 0u);
    EXPECT_EQ(StripOffsets(image), (QList<unsigned int>{8, 72}));
    EXPECT_EQ(Strips(image), (QList<QByteArray>{QByteArray(64, 'c'), QByteArray(63, 'd')}));
    EXPECT_EQ(QFileInfo(path).size(), oldEnd);
}

TEST(ContainerWrite, SubDirectoriesAndExifAreLinkedWithWrittenOffsets)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.tif");
    {
        CTIFFImage image;
        ASSERT_EQ(image.New(path), 0u);
        const unsigned short one = 1;
        image.SetTag(0u, 254, TiffType::kShort, &one, 1);
        ASSERT_EQ(image.AddIFD(0, false), 0u); // IFD 1: first child of IFD 0
        ASSERT_EQ(image.AddIFD(0, false), 0u); // IFD 2: second child
        ASSERT_EQ(image.AddIFD(1, false), 0u); // IFD 3: only child of IFD 1
        for (unsigned int i = 1; i <= 3; ++i) {
            const unsigned short value = static_cast<unsigned short>(10 + i);
            image.SetTag(i, 254, TiffType::kShort, &value, 1);
            const unsigned int stale = 1234; // a stray Exif pointer outside IFD 0
            image.SetTag(i, 34665, TiffType::kLong, &stale, 1);
        }
        ASSERT_EQ(image.AddExifIFD(), 0u);
        const unsigned int exposure[2] = {1, 125};
        ASSERT_EQ(image.SetExifTag(33434, TiffType::kRational, exposure, 1), 0u);
        ASSERT_EQ(image.Save(QString()), 0u);
    }
    const QByteArray file = TiffTest::ReadFile(path);
    const std::uint32_t first = CheckLayout(file, false);
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    ASSERT_EQ(image.IFDCount(), 4u);
    // IFD 0 has two children: SubIFDs is LONG 2 in a value area right before it.
    unsigned short type = 0;
    unsigned int offset = 0;
    unsigned int count = 0;
    ASSERT_EQ(image.GetTagDataOffset(0, 330, type, offset, count), 0u);
    EXPECT_EQ(type, TiffType::kLong);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(offset + 8, first);
    EXPECT_EQ(image.GetTagDataOffset(1, 330, type, offset, count), TiffCode::kInlineValue);
    for (unsigned int i = 0; i < 4; ++i) {
        void* data = nullptr;
        ASSERT_EQ(image.GetTag(i, 254, type, &data, count), 0u);
        EXPECT_EQ(*static_cast<unsigned short*>(data), i == 0 ? 1 : (i == 1 ? 11 : (i == 2 ? 13 : 12))) << i;
        EXPECT_EQ(image.HasTag(i, 34665), i == 0 ? 0u : TiffCode::kTagNotFound) << i;
    }
    void* data = nullptr;
    ASSERT_EQ(image.GetExifTag(33434, type, &data, count), 0u);
    EXPECT_EQ(static_cast<unsigned int*>(data)[1], 125u);
}

// A failed write is undone in memory; a large value the writer does not
// rewrite (kept, not copied, by the undo) survives for the next try.
TEST(ContainerWrite, AFailedFlushLeavesFileAndContainerAsTheyWere)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    const QByteArray before = TiffTest::ReadFile(path);
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    ASSERT_EQ(image.AddIFD(0, true), 0u);
    QByteArray large(100000, '\0');
    for (int i = 0; i < large.size(); ++i)
        large[i] = char(i * 7);
    ASSERT_EQ(image.SetTag(1u, 50740, TiffType::kByte, large.constData(), unsigned(large.size())), 0u);
    // With IFD 0 empty the write fails at its directory, the last one
    // written, after every value area was.
    QList<unsigned short> tags;
    image.GetTagList(0, tags);
    for (const unsigned short tag : tags)
        image.DeleteTag(0u, tag);
    EXPECT_EQ(image.Flush(), TiffCode::kNoEntries);
    const QByteArray failed = TiffTest::ReadFile(path);
    EXPECT_EQ(failed.left(8), before.left(8));
    // Still dirty: the next flush tries again, and succeeds once there is an
    // entry to write.
    EXPECT_EQ(image.Flush(), TiffCode::kNoEntries);
    const unsigned int width = 5;
    image.SetTag(0u, 256, TiffType::kLong, &width, 1);
    EXPECT_EQ(image.Flush(), 0u);
    CTIFFImage reopened;
    ASSERT_EQ(reopened.Open(path), 0u);
    EXPECT_EQ(reopened.HasTag(0u, 305), TiffCode::kTagNotFound);
    EXPECT_EQ(reopened.HasTag(0u, 256), 0u);
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    ASSERT_EQ(reopened.GetTag(1u, 50740, type, &data, count), 0u);
    ASSERT_EQ(count, unsigned(large.size()));
    EXPECT_EQ(QByteArray(static_cast<const char*>(data), int(count)), large);
}

TEST(ContainerWrite, BigEndianFilesStayBigEndianAndKeepLinkedDirectories)
{
    TiffTest::Bytes b(true);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 0x0102}, {273, 4, 1, 200}, {279, 4, 1, 6}, {305, 2, 6, 100}, {34853, 4, 1, 120}},
                0);
    b.At(100);
    b.Raw({'A', 'B', 'C', 'D', 'E', 0});
    b.Directory(120, {{1, 2, 2, 0x4E000000}, {2, 5, 1, 160}}, 0);
    b.At(160);
    b.U32(52);
    b.U32(1);
    b.At(200);
    b.Raw({1, 2, 3, 4, 5, 6});
    QTemporaryDir dir;
    const QString path = TiffTest::WriteFile(dir, "mm.tif", b.Data());
    const QString saved = dir.filePath("saved.tif");
    {
        CTIFFImage image;
        ASSERT_EQ(image.Open(path), 0u);
        const unsigned short width = 0x0304;
        image.SetTag(0u, 256, TiffType::kShort, &width, 1);
        ASSERT_EQ(image.Flush(), 0u);
        ASSERT_EQ(image.Save(saved), 0u);
        EXPECT_EQ(image.GetFullFileName(), saved);
    }
    for (const QString& file : {path, saved}) {
        CheckLayout(TiffTest::ReadFile(file), true);
        CTIFFImage image;
        ASSERT_EQ(image.Open(file), 0u);
        void* data = nullptr;
        unsigned short type = 0;
        unsigned int count = 0;
        ASSERT_EQ(image.GetTag(0u, 256, type, &data, count), 0u);
        EXPECT_EQ(*static_cast<unsigned short*>(data), 0x0304);
        ASSERT_EQ(image.GetTag(0u, 305, type, &data, count), 0u);
        EXPECT_STREQ(static_cast<const char*>(data), "ABCDE");
        EXPECT_EQ(Strips(image), QList<QByteArray>{QByteArray("\x01\x02\x03\x04\x05\x06")});
        CIFD* gps = image.GetIFD(0)->m_mapLinked.count(34853) ? image.GetIFD(0)->m_mapLinked.at(34853).get() : nullptr;
        ASSERT_NE(gps, nullptr);
        ASSERT_EQ(image.GetTag(gps, 2, type, &data, count), 0u);
        EXPECT_EQ(static_cast<unsigned int*>(data)[0], 52u);
    }
}

TEST(ContainerWrite, SaveKeepsTheTargetsPermissions)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    const QString target = dir.filePath("target.tif");
    QFile::copy(path, target);
    const QFileDevice::Permissions narrow = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(target, narrow));
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    ASSERT_EQ(image.Save(target), 0u);
    const QFileDevice::Permissions modeBits(0x7077); // owner, group, other
    EXPECT_EQ(QFile::permissions(target) & modeBits, narrow & modeBits);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary left
}

TEST(ContainerWrite, AStripThatCannotBeReadFailsTheSaveAndLeavesTheTarget)
{
    TiffTest::Bytes b(false);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 4}, {273, 4, 1, 5000}, {279, 4, 1, 16}}, 0); // strip beyond the end
    QTemporaryDir dir;
    const QString path = TiffTest::WriteFile(dir, "broken.tif", b.Data());
    const QByteArray before = TiffTest::ReadFile(path);
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    const unsigned short width = 5;
    image.SetTag(0u, 256, TiffType::kShort, &width, 1);
    EXPECT_EQ(image.Save(QString()), TiffCode::kFarDataUnreadable);
    EXPECT_EQ(image.Save(dir.filePath("copy.tif")), TiffCode::kFarDataUnreadable);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("copy.tif")));
    EXPECT_EQ(TiffTest::ReadFile(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    // A flush leaves the strip where the file says it is: nothing to read.
    EXPECT_EQ(image.Flush(), 0u);
}

TEST(ContainerWrite, ShortStripOffsetsBecomeLongInsteadOfWrapping)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("short.tif");
    CTIFFImage image;
    ASSERT_EQ(image.New(path), 0u);
    const unsigned short offsets[2] = {0, 0};
    const unsigned int sizes[2] = {70000, 4};
    image.SetTag(0u, 273, TiffType::kShort, offsets, 2);
    image.SetTag(0u, 279, TiffType::kLong, sizes, 2);
    image.SetFarData(0, 273, QByteArray(70000, 'a').constData(), 70000, false);
    image.SetFarData(0, 273, "tail", 4, true);
    ASSERT_EQ(image.Save(QString()), 0u);
    CTIFFImage reopened;
    ASSERT_EQ(reopened.Open(path), 0u);
    unsigned short type = 0;
    ASSERT_EQ(reopened.GetDataType(0, 273, type), 0u);
    EXPECT_EQ(type, TiffType::kLong);
    EXPECT_EQ(StripOffsets(reopened), (QList<unsigned int>{8, 70008}));
    EXPECT_EQ(Strips(reopened).value(1), QByteArray("tail"));
}

TEST(ContainerWrite, ByteRangesAndFileErrorCodes)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    QFile& file = image.GetInternalQFileObject();
    ASSERT_EQ(image.WriteToFileAddress(QByteArray("zz"), file, 8), 0u);
    QByteArray back;
    ASSERT_EQ(image.ReadFromFileAddress(back, 7, 4), 0u);
    EXPECT_EQ(back, QByteArray("\0zza", 4));
    char buffer[2] = {0, 0};
    void* target = buffer;
    ASSERT_EQ(image.ReadFromFileAddress(&target, 9, 2), 0u);
    EXPECT_EQ(QByteArray(buffer, 2), QByteArray("za"));

    QFile closed(dir.filePath("never.tif"));
    EXPECT_EQ(image.WriteToFileAddress(QByteArray("x"), closed, 0), TiffCode::kWriteNotOpen);
    EXPECT_EQ(image.ReadFromFileAddress(closed, back, 0, 1), TiffCode::kFileNotOpenForRead);
    EXPECT_EQ(CTIFFImage::GetQFileErrorCode(closed), 900u); // no error yet
    EXPECT_FALSE(closed.open(QIODevice::ReadOnly));
    EXPECT_EQ(CTIFFImage::GetQFileErrorCode(closed), 950u); // open error: 900 + 10 x 5
    image.Close();
    bool swap = false;
    EXPECT_EQ(image.DataMustBeSwaped(swap), TiffCode::kNotOpen);
    EXPECT_EQ(image.ReadFromFileAddress(back, 0, 1), TiffCode::kNotOpen);
}

TEST(ContainerWrite, AFlushThatWouldPassFourGiBFailsInsteadOfWrapping)
{
    QTemporaryDir dir;
    const QString path = MakeStripFile(dir, "strips.tif");
    const QByteArray before = TiffTest::ReadFile(path);
    constexpr qint64 kNearlyFourGiB = 0xFFFFFFF0LL; // sparse: takes no room on disk
    {
        QFile grow(path);
        ASSERT_TRUE(grow.open(QIODevice::ReadWrite));
        ASSERT_TRUE(grow.resize(kNearlyFourGiB));
    }
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    image.SetTag(0u, 305, TiffType::kAscii, "a longer software text", 23);
    EXPECT_EQ(image.Flush(), TiffCode::kOffsetTooLarge);
    EXPECT_EQ(QFileInfo(path).size(), kNearlyFourGiB);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(before.size()), before);
}

// A block size that does not fit the block array's int is refused, not
// wrapped to a negative length; the blocks already held stay.
TEST(ContainerWrite, FarDataLargerThanABlockCanHoldIsRefused)
{
    QTemporaryDir dir;
    CTIFFImage image;
    ASSERT_EQ(image.New(dir.filePath("huge.tif")), 0u);
    const unsigned int offset = 0;
    ASSERT_EQ(image.SetTag(0u, 273, TiffType::kLong, &offset, 1), 0u);
    ASSERT_EQ(image.SetFarData(0, 273, "kept", 4, false), 0u);
    const char text[] = "abc";
    EXPECT_EQ(image.SetFarData(0, 273, text, 0x80000000u, false), TiffCode::kValueTooLarge);
    EXPECT_EQ(image.SetFarData(0, 273, text, 0xFFFFFFFFu, true), TiffCode::kValueTooLarge);
    CTag* entry = nullptr;
    ASSERT_EQ(image.GetTag(0u, 273, &entry), 0u);
    ASSERT_EQ(entry->m_listFarData.size(), 1);
    EXPECT_EQ(entry->m_listFarData.first(), QByteArray("kept"));
}
