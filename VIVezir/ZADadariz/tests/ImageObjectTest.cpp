#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <thread>
#include <vector>

using TiffTest::Bytes;
using TiffTest::ReadFile;
using TiffTest::WriteFile;

namespace {

constexpr unsigned short kPrivateTag = 50740;

// A little-endian file: width, a Software text and, when `tagType` is not 0,
// tag 50740 of that type holding `privateData` (at offset 200 unless it fits
// inline).
QString PrivateDataFile(const QTemporaryDir& dir, const QString& name, unsigned short tagType,
                        const QByteArray& privateData)
{
    Bytes b(false);
    b.Header(8);
    std::vector<TiffTest::Entry> entries = {{256, 3, 1, 16}, {305, 2, 5, 100}};
    if (tagType != 0) {
        const auto count = static_cast<std::uint32_t>(privateData.size());
        std::uint32_t value = 200;
        bool raw = false;
        if (count <= 4) {
            value = 0;
            for (int i = 0; i < privateData.size(); ++i)
                value |= std::uint32_t(static_cast<unsigned char>(privateData[i])) << (8 * i);
            raw = true;
        }
        entries.push_back({kPrivateTag, tagType, count, value, raw});
    }
    b.Directory(8, entries, 0);
    b.At(100);
    b.Raw({'T', 'o', 'o', 'l', 0});
    if (privateData.size() > 4) {
        b.At(200);
        for (const char c : privateData)
            b.Raw({static_cast<unsigned char>(c)});
    }
    return WriteFile(dir, name, b.Data());
}

bool HasEntity(CTIFFImageExpansion& image, const QString& table, const QString& entity)
{
    unsigned long long size = 0;
    return image.GetDNGPrivateDataParameterSize(table, entity, size);
}

QByteArray PrivateTagBytes(CTIFFImageExpansion& image)
{
    QByteArray owner;
    QByteArray data;
    EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::GET, &owner, &data, nullptr), 0u);
    return owner + QByteArray(1, '\0') + data;
}

TEST(ImageObject, NewObjectIsEmptyAndMissingFileLeavesItEmpty)
{
    QTemporaryDir dir;
    CTIFFImageExpansion image;
    EXPECT_EQ(image.GetBitDepth(), 16);
    EXPECT_FALSE(image.IsOpen());
    EXPECT_EQ(image.Close(), 0u);
    EXPECT_EQ(image.Open(dir.filePath("absent.tif")), 0u);
    EXPECT_FALSE(image.IsOpen());
    image.SetBitDepth(8);
    EXPECT_EQ(image.GetBitDepth(), 8);
}

TEST(ImageObject, ChangedDatabaseIsStoredByCloseAndReopens)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_FALSE(HasEntity(image, "Rating1", "Stars"));
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 4));
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Note", QString("kept")));
        EXPECT_EQ(image.Close(), 0u);
    }
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    const QByteArray tag = PrivateTagBytes(image);
    EXPECT_TRUE(tag.startsWith(QByteArray("VELMORA\0", 8)));
    int stars = 0;
    QString note;
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Stars", stars));
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Note", note));
    EXPECT_EQ(stars, 4);
    EXPECT_EQ(note, "kept");
    EXPECT_TRUE(HasEntity(image, "Rating1", "Stars"));
}

TEST(ImageObject, DatabaseWhoseLastEntityWasDeletedReopensEmptyAndTakesNewValues)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 4));
        EXPECT_EQ(image.Close(), 0u);
    }
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_TRUE(image.DeleteDNGPrivateData("Rating1", "Stars"));
        EXPECT_EQ(image.Close(), 0u);
    }
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_EQ(image.GetDNGPrivateData(), 0u);
        EXPECT_FALSE(HasEntity(image, "Rating1", "Stars"));
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 5));
        EXPECT_EQ(image.Close(), 0u);
    }
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    int stars = 0;
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Stars", stars));
    EXPECT_EQ(stars, 5);
}

TEST(ImageObject, DestroyingTheObjectStoresTheChange)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 2));
    }
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    int stars = 0;
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Stars", stars));
    EXPECT_EQ(stars, 2);
}

TEST(ImageObject, ParametersSetFromSeveralThreadsAreAllStored)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&image, t] {
                for (int i = 0; i < 50; ++i)
                    EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", QString("T%1_%2").arg(t).arg(i), i));
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    for (int t = 0; t < 4; ++t) {
        int value = -1;
        EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", QString("T%1_49").arg(t), value));
        EXPECT_EQ(value, 49);
    }
}

TEST(ImageObject, ReadOnlySessionChangesNoByte)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 3));
    }
    const QByteArray before = ReadFile(path);
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        int stars = 0;
        int width = 0;
        EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Stars", stars));
        EXPECT_FALSE(image.XMP_exifPixelXDimension(false, width));
        EXPECT_EQ(image.Close(), 0u);
    }
    EXPECT_EQ(ReadFile(path), before);
}

// Tags 50740 the loader refuses; each keeps its bytes through a Close, and
// setters and deleters fail.
TEST(ImageObject, RefusedPrivateDataIsNeverReplaced)
{
    struct Case
    {
        const char* name;
        unsigned short type;
        QByteArray data;
        unsigned int code;
    };
    const Case cases[] = {
        {"other owner", 1, QByteArray("OTHERMK\0IIII-their-data", 23), ImageCode::kForeignOwner},
        {"undefined type", 7, QByteArray("VELMORA\0IIII", 12), ImageCode::kBadPrivateDataTag},
        {"shorter than the owner", 1, QByteArray("VELMO", 5), ImageCode::kBadPrivateDataTag},
        {"the owner without its zero", 1, QByteArray("VELMORA", 7), ImageCode::kBadPrivateDataTag},
        {"inline value", 1, QByteArray("VEL", 3), ImageCode::kPrivateDataNotInFile},
        {"broken database", 1, QByteArray("VELMORA\0IIII\x01\x02", 14), ImageCode::kDatabaseOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = PrivateDataFile(dir, "refused.tif", c.type, c.data);
        const QByteArray before = ReadFile(path);
        {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.Open(path), 0u);
            EXPECT_FALSE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 1));
            EXPECT_FALSE(image.DeleteDNGPrivateData("Rating1", "Stars"));
            EXPECT_EQ(image.GetDNGPrivateData(), c.code);
            EXPECT_EQ(image.Close(), 0u);
        }
        EXPECT_EQ(ReadFile(path), before);
    }
}

TEST(ImageObject, ChangedPacketIsStoredWithDefaultsAndOnlyOnce)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    int width = 4000;
    EXPECT_TRUE(image.XMP_exifPixelXDimension(true, width));
    EXPECT_EQ(image.Flush(), 0u);
    QByteArray packet;
    ASSERT_EQ(image.XMPData(CTIFFImageExpansion::GET, 0, &packet, nullptr), 0u);
    EXPECT_TRUE(packet.contains("PixelXDimension"));
    EXPECT_TRUE(packet.contains("crs:"));
    width = 0;
    EXPECT_TRUE(image.XMP_exifPixelXDimension(false, width));
    EXPECT_EQ(width, 4000);

    const QByteArray flushed = ReadFile(path);
    EXPECT_EQ(image.Flush(), 0u);
    EXPECT_EQ(ReadFile(path), flushed);
}

TEST(ImageObject, UnchangedEmptyPacketCreatesNoTag)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    const QByteArray before = ReadFile(path);
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        int width = 0;
        image.XMP_exifPixelXDimension(false, width);
        EXPECT_EQ(image.XMPData(CTIFFImageExpansion::HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    }
    EXPECT_EQ(ReadFile(path), before);
}

TEST(ImageObject, FlushAndSaveReloadTheDatabaseFromTheWrittenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.tif");
    CTIFFImageExpansion image;
    ASSERT_EQ(image.New(path, CTIFFImageExpansion::PLAIN_TIFF), 0u);
    unsigned int width = 16;
    ASSERT_EQ(image.SetTag(0u, 256, TiffType::kLong, &width, 1), 0u);
    EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 5));
    EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Label", QString("Red")));
    EXPECT_EQ(image.Save(QString()), 0u);
    EXPECT_TRUE(QFile::exists(path));
    int stars = 0;
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Stars", stars));
    EXPECT_EQ(stars, 5);

    EXPECT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "Stars", 1));
    EXPECT_EQ(image.Flush(), 0u);
    EXPECT_TRUE(image.GetDNGPrivateDataParameter("Rating1", "Stars", stars));
    EXPECT_EQ(stars, 1);
    EXPECT_TRUE(image.DeleteDNGPrivateData("Rating1", "Stars"));
    EXPECT_EQ(image.Close(), 0u);

    CTIFFImageExpansion reopened;
    ASSERT_EQ(reopened.Open(path), 0u);
    EXPECT_FALSE(HasEntity(reopened, "Rating1", "Stars"));
    EXPECT_TRUE(HasEntity(reopened, "Rating1", "Label"));
}

TEST(ImageObject, PrivateDataBlobReadsOwnerAndData)
{
    const QByteArray plain("IIII-database-bytes");
    struct Case
    {
        const char* name;
        QByteArray tag;
        QByteArray owner;
        QByteArray data;
    };
    const Case cases[] = {
        {"plain database", QByteArray("VELMORA\0", 8) + plain, "VELMORA", plain},
        {"compressed block", QByteArray("VELMORA\0", 8) + qCompress(plain), "VELMORA", plain},
        {"no NUL", QByteArray("VELMORA-ALL"), "VELMORA-ALL", "VELMORA-ALL"},
        // Declares 1.2 GB: left as it is rather than inflated.
        {"huge claim", QByteArray("OWN\0", 4) + QByteArray("\x49\x49\x49\x2a-rest", 9), "OWN",
         QByteArray("\x49\x49\x49\x2a-rest", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = PrivateDataFile(dir, "blob.tif", 1, c.tag);
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        QByteArray owner("stale");
        QByteArray data("stale");
        EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::GET, &owner, &data, nullptr), 0u);
        EXPECT_EQ(owner, c.owner);
        EXPECT_EQ(data, c.data);
        unsigned int size = 0;
        EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::SIZE, nullptr, nullptr, &size), 0u);
        EXPECT_EQ(size, static_cast<unsigned int>(c.tag.size()));
    }
}

TEST(ImageObject, BlobAccessorsRefuseNullArgumentsAndTinyValues)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    QByteArray empty;
    QByteArray one("x");
    EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::SET, &empty, nullptr, nullptr), ImageCode::kNullValue);
    EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::GET, &empty, nullptr, nullptr), ImageCode::kNullValue);
    EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::SIZE, nullptr, nullptr, nullptr), ImageCode::kNullSize);
    EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::SET, &empty, &empty, nullptr), 0u);
    EXPECT_EQ(image.DNGPrivateData(CTIFFImageExpansion::HAS, nullptr, nullptr, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(image.XMPData(CTIFFImageExpansion::SET, 0, nullptr, nullptr), ImageCode::kNullValue);
    EXPECT_EQ(image.XMPData(CTIFFImageExpansion::GET, 0, nullptr, nullptr), ImageCode::kNullValue);
    EXPECT_EQ(image.XMPData(CTIFFImageExpansion::SIZE, 0, nullptr, nullptr), ImageCode::kNullSize);
    EXPECT_EQ(image.XMPData(CTIFFImageExpansion::SET, 0, &one, nullptr), 0u);
    EXPECT_EQ(image.XMPData(CTIFFImageExpansion::HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(image.XMPData(CTIFFImageExpansion::GET, 3, &one, nullptr), TiffCode::kNoDirectory);
    EXPECT_TRUE(one.isEmpty());
}

TEST(ImageObject, ProfilesRefuseAShortBufferAndWriteNothing)
{
    QTemporaryDir dir;
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(PrivateDataFile(dir, "plain.tif", 0, {})), 0u);
    QByteArray profile(3144, '\0');
    for (int i = 0; i < profile.size(); ++i)
        profile[i] = static_cast<char>(i * 13);
    using Profile = unsigned int (CTIFFImageExpansion::*)(CTIFFImageExpansion::EOperation, void*, unsigned int*);
    for (const Profile member : {&CTIFFImageExpansion::VTIInputProfile,
                                 &CTIFFImageExpansion::VTIOriginalWorkingSpaceProfile}) {
        unsigned int size = static_cast<unsigned int>(profile.size());
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::SET, nullptr, &size), ImageCode::kNullValue);
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::SET, profile.data(), nullptr), ImageCode::kNullValue);
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::SET, profile.data(), &size), 0u);
        unsigned int stored = 0;
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::SIZE, nullptr, &stored), 0u);
        EXPECT_EQ(stored, 3144u);

        QByteArray buffer(3144, '.');
        unsigned int capacity = 3143;
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::GET, buffer.data(), &capacity), ImageCode::kBufferTooSmall);
        EXPECT_EQ(buffer, QByteArray(3144, '.'));
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::GET, buffer.data(), nullptr), ImageCode::kNullValue);
        capacity = 3144;
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::GET, buffer.data(), &capacity), 0u);
        EXPECT_EQ(buffer, profile);
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::DELETE, nullptr, nullptr), 0u);
        EXPECT_EQ((image.*member)(CTIFFImageExpansion::HAS, nullptr, nullptr), TiffCode::kTagNotFound);
    }
    // An empty profile tag is refused and leaves the buffer as it was.
    ASSERT_EQ(image.SetTag(0u, 50588, TiffType::kByte, profile.data(), 0), 0u);
    QByteArray buffer(4, '.');
    unsigned int capacity = 4;
    EXPECT_EQ(image.VTIInputProfile(CTIFFImageExpansion::GET, buffer.data(), &capacity), TiffCode::kTagNotFound);
    EXPECT_EQ(buffer, QByteArray(4, '.'));

    QByteArray blemish("\x01\x02\x03", 3);
    QByteArray one("x");
    EXPECT_EQ(image.VTIBlemishData(CTIFFImageExpansion::SET, &one, nullptr), 0u);
    EXPECT_EQ(image.VTIBlemishData(CTIFFImageExpansion::HAS, nullptr, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(image.VTIBlemishData(CTIFFImageExpansion::SET, &blemish, nullptr), 0u);
    QByteArray back;
    EXPECT_EQ(image.VTIBlemishData(CTIFFImageExpansion::GET, &back, nullptr), 0u);
    EXPECT_EQ(back, blemish);
}

TEST(ImageObject, StoredPacketPassesExiftoolAndXmllint)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (exiftool.isEmpty() || xmllint.isEmpty())
        GTEST_SKIP() << "exiftool or xmllint is missing (scripts/packages.txt installs them)";
    QTemporaryDir dir;
    const QString path = dir.filePath("gray.tif");
    {
        // A complete 4 x 4 grey image, so that only the packet is judged.
        CTIFFImageExpansion image;
        ASSERT_EQ(image.New(path, CTIFFImageExpansion::PLAIN_TIFF), 0u);
        QList<unsigned short> bits = {8};
        image.BitsPerSample(CTIFFImageExpansion::SET, 0, &bits, nullptr);
        EPhotometricInterpretation gray = PhotometricMinIsBlack;
        image.PhotometricInterpretation(CTIFFImageExpansion::SET, 0, &gray, nullptr);
        SResolution resolution{2, {72, 1}, {72, 1}};
        image.Resolution(CTIFFImageExpansion::SET, 0, &resolution, nullptr);
        QByteArray pixels(16, '\x80');
        bool swapped = false;
        ASSERT_EQ(image.SetImageData(0, 4, 4, pixels.data(), 16, CompressionNone, swapped), 0u);
        int width = 16;
        EXPECT_TRUE(image.XMP_exifPixelXDimension(true, width));
    }
    QProcess extract;
    extract.start(exiftool, {QStringLiteral("-b"), QStringLiteral("-XMP"), path});
    extract.waitForFinished(-1);
    const QByteArray packet = extract.readAllStandardOutput();
    ASSERT_FALSE(packet.isEmpty());
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("-")});
    lint.waitForStarted(-1);
    lint.write(packet);
    lint.closeWriteChannel();
    lint.waitForFinished(-1);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(exiftool, {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"), path});
    validate.waitForFinished(-1);
    // The packet's leading XML declaration stands in for the xpacket wrapper.
    for (const QByteArray& line : validate.readAll().split('\n')) {
        if (line.startsWith("Warning")) {
            EXPECT_TRUE(line.contains("XMP is missing xpacket wrapper")) << line.constData();
        }
    }
}

TEST(ImageObject, TextTagsCarryTheirTerminator)
{
    QTemporaryDir dir;
    const QString path = PrivateDataFile(dir, "plain.tif", 0, {});
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    EXPECT_EQ(image.GetASCII(0, 305), QByteArray("Tool\0", 5));
    EXPECT_EQ(image.SetASCII(0, 270, "Ramp"), 0u);
    EXPECT_EQ(image.GetASCII(0, 270), QByteArray("Ramp\0", 5));
    EXPECT_EQ(image.SetASCII(4, 270, "Ramp"), TiffCode::kNoDirectory);
    EXPECT_TRUE(image.GetASCII(0, 256).isEmpty());
    EXPECT_TRUE(image.GetASCII(0, 271).isEmpty());
}

} // namespace
