#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>
#include <tuple>

using Image = CTIFFImageExpansion;

namespace {

constexpr unsigned short kPrivateTag = 50740;

// One value of each type the store keeps.
const auto kValues = std::make_tuple(true, 'x', static_cast<unsigned char>(200), static_cast<short>(-12345),
                                     static_cast<unsigned short>(54321), -123456789, 4000000000u,
                                     -(1LL << 50), ~0ULL, 3.14159, QString("Grüße"), QByteArray("\0\1\2bytes", 8));

QString Entity(std::size_t i) { return QString("%1Value").arg(i); }

template <typename Tuple, typename F, std::size_t... I>
void EachValue(const Tuple& values, F f, std::index_sequence<I...>)
{
    (f(I, std::get<I>(values)), ...);
}

template <typename F>
void EachValue(F f)
{
    EachValue(kValues, f, std::make_index_sequence<std::tuple_size<decltype(kValues)>::value>());
}

void StoreAll(Image& image)
{
    EachValue([&](std::size_t i, const auto& value) {
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Params", Entity(i), value)) << i;
    });
}

void ExpectAll(Image& image)
{
    EachValue([&](std::size_t i, const auto& expected) {
        std::decay_t<decltype(expected)> read{};
        EXPECT_TRUE(image.GetDNGPrivateDataParameter("Params", Entity(i), read)) << i;
        EXPECT_EQ(read, expected) << i;
    });
}

// The database image of the open image's tag, whose owner must be ours.
QByteArray StoredDatabase(Image& image)
{
    QByteArray owner;
    QByteArray data;
    EXPECT_EQ(image.DNGPrivateData(Image::GET, &owner, &data, nullptr), 0u);
    EXPECT_EQ(owner, "VELMORA");
    return data;
}

unsigned int PrivateTagOffset(const QString& path)
{
    Image image;
    unsigned short type = 0;
    unsigned int offset = 0;
    unsigned int count = 0;
    if (image.Open(path) != 0 || image.GetTagDataOffset(0, kPrivateTag, type, offset, count) != 0)
        return 0;
    return offset;
}

} // namespace

TEST(PrivateDataStore, TypedValuesSurviveCloseReopenAndAReadOnlySession)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "typed.tif");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_FALSE(image.HasDNGPrivateData("Params"));
        StoreAll(image);
        EXPECT_TRUE(image.HasDNGPrivateData("Params"));
        EXPECT_EQ(image.Close(), 0u);
    }
    const QByteArray written = TiffTest::ReadFile(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_FALSE(StoredDatabase(image).isEmpty());
        ExpectAll(image);

        int asInteger = 7;
        EXPECT_FALSE(image.GetDNGPrivateDataParameter("Params", Entity(9), asInteger)); // stored as double
        EXPECT_EQ(asInteger, 0);
        double missing = 1.0;
        EXPECT_FALSE(image.GetDNGPrivateDataParameter("Params", "absent", missing));
        EXPECT_FALSE(image.GetDNGPrivateDataParameter("Other", Entity(9), missing));
        EXPECT_EQ(image.Close(), 0u);
    }
    EXPECT_EQ(TiffTest::ReadFile(path), written);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

TEST(PrivateDataStore, RawSizeAndBestMatchReads)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "raw.tif");
    const char blob[] = "0123456789abcdefXYZ";
    constexpr unsigned long long kBytes = sizeof blob - 1;
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter("Blobs", "1Blob", 1, const_cast<char*>(blob), kBytes));
    }
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    unsigned long long size = 0;
    ASSERT_TRUE(image.GetDNGPrivateDataParameterSize("Blobs", "1Blob", size));
    EXPECT_EQ(size, kBytes);

    // Straight from the file, before anything loaded the entity.
    char buffer[kBytes];
    std::memset(buffer, '-', sizeof buffer);
    EXPECT_FALSE(image.GetDNGPrivateDataParameterBestMatchUnbuffered("Blobs", "1Blob", buffer, kBytes - 1));
    EXPECT_EQ(buffer[0], '-');
    ASSERT_TRUE(image.GetDNGPrivateDataParameterBestMatchUnbuffered("Blobs", "1Blob", buffer, kBytes));
    EXPECT_EQ(QByteArray(buffer, sizeof buffer), QByteArray(blob, kBytes));

    unsigned long long type = 0;
    void* data = nullptr;
    ASSERT_TRUE(image.GetDNGPrivateDataParameter("Blobs", "1Blob", type, &data, size));
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(size, kBytes);
    EXPECT_EQ(QByteArray(static_cast<const char*>(data), static_cast<int>(size)), QByteArray(blob, kBytes));
    EXPECT_FALSE(image.GetDNGPrivateDataParameterSize("Blobs", "absent", size));
}

// Every set and delete marks the private data, whatever it answered, so the
// next Close writes the tag; deletions reach the file.
TEST(PrivateDataStore, SetsAndDeletesMarkTheDataAndReachTheFile)
{
    struct Case
    {
        const char* what;
        bool (*change)(Image&);
        bool result;
        bool tableKept;
        bool entityKept;
    };
    const Case cases[] = {
        {"empty text keeps the earlier value",
         [](Image& i) { return i.SetDNGPrivateDataParameter("Params", "1Text", QString()); }, true, true, true},
        {"delete of an absent table fails", [](Image& i) { return i.DeleteDNGPrivateData("Absent"); }, false, true,
         true},
        {"delete of an absent entity fails",
         [](Image& i) { return i.DeleteDNGPrivateData("Params", "Absent"); }, false, true, true},
        {"delete of the entity", [](Image& i) { return i.DeleteDNGPrivateData("Params", "1Text"); }, true, true,
         false},
        {"delete of the table", [](Image& i) { return i.DeleteDNGPrivateData("Params"); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = TiffTest::GreyFile(dir, "marks.tif");
        {
            Image image;
            ASSERT_EQ(image.Open(path), 0u);
            ASSERT_TRUE(image.SetDNGPrivateDataParameter("Params", "1Text", QString("earlier")));
            ASSERT_TRUE(image.SetDNGPrivateDataParameter("Params", "2Int", 6));
            ASSERT_TRUE(image.SetDNGPrivateDataParameter("Keep", "1Int", 5));
        }
        const unsigned int before = PrivateTagOffset(path);
        {
            Image image;
            ASSERT_EQ(image.Open(path), 0u);
            EXPECT_EQ(c.change(image), c.result);
            EXPECT_EQ(image.Close(), 0u);
        }
        EXPECT_NE(PrivateTagOffset(path), before); // the tag was written again
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_EQ(image.HasDNGPrivateData("Params"), c.tableKept);
        EXPECT_TRUE(image.HasDNGPrivateData("Keep"));
        QString text;
        EXPECT_EQ(image.GetDNGPrivateDataParameter("Params", "1Text", text), c.entityKept);
        EXPECT_EQ(text, c.entityKept ? "earlier" : "");
    }
}

// The database is saved straight into the entry behind the owner's name:
// images smaller and larger than the room first set aside, and one that
// outgrows the entry it replaces, read back whole after a reopen.
TEST(PrivateDataStore, DatabaseImagesOfAnySizeLandInTheEntryWhole)
{
    const auto blob = [](int bytes, char seed) {
        QByteArray value(bytes, '\0');
        for (int i = 0; i < bytes; ++i)
            value[i] = static_cast<char>(seed + i * 7);
        return value;
    };
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "sizes.tif");
    const QByteArray small = blob(100, 'a');
    const QByteArray large = blob(300000, 'b');
    const QByteArray larger = blob(700000, 'c');
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter("Blobs", "1Small", small));
        ASSERT_EQ(image.Flush(), 0u);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter("Blobs", "2Large", large));
        ASSERT_EQ(image.Flush(), 0u);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter("Blobs", "2Large", larger));
        EXPECT_EQ(image.Close(), 0u);
    }
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    EXPECT_GT(StoredDatabase(image).size(), larger.size() + small.size());
    QByteArray read;
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Blobs", "1Small", read));
    EXPECT_EQ(read, small);
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Blobs", "2Large", read));
    EXPECT_EQ(read, larger);
}

TEST(PrivateDataStore, ClosedImageHasNoStore)
{
    Image image;
    int value = 3;
    EXPECT_FALSE(image.SetDNGPrivateDataParameter("Params", "1Int", value));
    EXPECT_FALSE(image.HasDNGPrivateData("Params"));
    EXPECT_FALSE(image.GetDNGPrivateDataParameter("Params", "1Int", value));
}

// exiftool rewrites the file and moves the block of tag 50740; the store
// holds no absolute position, so every value reads back the same.
TEST(PrivateDataStore, ValuesReadTheSameAfterAnotherToolMovedTheTag)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed (scripts/ installs it)";
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "moved.tif");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        StoreAll(image);
    }
    const unsigned int before = PrivateTagOffset(path);
    ASSERT_EQ(TiffTest::RunTool(exiftool, {"-q", "-overwrite_original", "-Artist=x", path}).exitCode, 0);
    ASSERT_NE(PrivateTagOffset(path), 0u);
    EXPECT_NE(PrivateTagOffset(path), before);
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    ExpectAll(image);
}
