#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"
#include "XmpTestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <thread>

using Image = CTIFFImageExpansion;
using XmpTest::Texts;
using XmpTest::Tree;

namespace {

QByteArray PacketOf(Image& image)
{
    QByteArray packet;
    image.XMPData(Image::GET, 0, &packet, nullptr);
    return packet;
}

QString Serial(const xmpDateTime& t)
{
    return QString("%1-%2-%3 %4:%5:%6").arg(t.year).arg(t.month).arg(t.day).arg(t.hour).arg(t.minute).arg(t.second);
}

} // namespace

TEST(XmpBinding, FirstWriteCreatesThePacketThatCloseStores)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "rating.tif");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        int rating = 9;
        EXPECT_FALSE(image.XMP_xmpRating(false, rating));
        rating = 4;
        EXPECT_TRUE(image.XMP_xmpRating(true, rating));
        QString title = "Title";
        QString language = "en";
        EXPECT_TRUE(image.XMP_dcTitle(true, title, language));
        EXPECT_EQ(language, "en");
        EXPECT_EQ(image.XMPData(Image::HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound); // not before Close
        EXPECT_EQ(image.Close(), 0u);
    }
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    const QDomDocument tree = Tree(PacketOf(image));
    EXPECT_EQ(Texts(tree.documentElement(), "xap:Rating"), QStringList{"4"});
    EXPECT_EQ(Texts(tree.documentElement(), "crs:Version"), QStringList{"3.6"}); // the defaults
    xmpDateTime modified;
    ASSERT_TRUE(image.XMP_xmpModifyDate(false, modified));
    const QDateTime stamp(QDate(modified.year, modified.month, modified.day),
                          QTime(modified.hour, modified.minute, modified.second));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentDateTime());
    QString title;
    EXPECT_TRUE(image.XMP_dcTitle(false, title, "en"));
    EXPECT_EQ(title, "Title");
}

// One forwarder of each shape and schema reaches the accessor of its name.
TEST(XmpBinding, ForwardersOfEveryShapeReachTheirAccessors)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "shapes.tif");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        QList<QString> creators{"A", "B"};
        EXPECT_TRUE(image.XMP_dcCreator(true, creators));
        bool fired = true;
        EXPECT_TRUE(image.XMP_exifFlashFired(true, fired));
        QList<SJobRef> jobs{{"job", "7", "u"}};
        EXPECT_TRUE(image.XMP_xmpBJJobRef(true, jobs));
        xmpRational altitude{512, 10};
        EXPECT_TRUE(image.XMP_exifGPSAltitude(true, altitude));
        xmpDateTime made{2012, 3, 4, 5, 6, 7};
        EXPECT_TRUE(image.XMP_tiffDateTime(true, made));
        QList<xmpRational> white{{3127, 10000}};
        EXPECT_TRUE(image.XMP_tiffWhitePoint(true, white));
        QString copyright = "mine";
        EXPECT_TRUE(image.XMP_tiffCopyright(true, copyright, "de"));
        double exposure = 1.5;
        EXPECT_TRUE(image.XMP_crsExposure(true, exposure));
    }
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(PacketOf(image)));
    QList<QString> creators;
    EXPECT_TRUE(packet.dcCreator(false, creators));
    EXPECT_EQ(creators, (QList<QString>{"A", "B"}));
    bool fired = false;
    EXPECT_TRUE(packet.exifFlashFired(false, fired));
    EXPECT_TRUE(fired);
    QList<SJobRef> jobs;
    EXPECT_TRUE(packet.xmpBJJobRef(false, jobs));
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].id, "7");
    xmpRational altitude;
    EXPECT_TRUE(packet.exifGPSAltitude(false, altitude));
    EXPECT_EQ(altitude.numerator, 512);
    xmpDateTime made;
    EXPECT_TRUE(packet.tiffDateTime(false, made));
    EXPECT_EQ(Serial(made), "2012-3-4 5:6:7");
    QList<xmpRational> white;
    EXPECT_TRUE(packet.tiffWhitePoint(false, white));
    ASSERT_EQ(white.size(), 1);
    EXPECT_EQ(white[0].denominator, 10000);
    QString copyright;
    EXPECT_TRUE(packet.tiffCopyright(false, copyright, "de"));
    EXPECT_EQ(copyright, "mine");
    double exposure = 0;
    EXPECT_TRUE(packet.crsExposure(false, exposure));
    EXPECT_EQ(exposure, 1.5);
}

TEST(XmpBinding, DateStampGivesBothCaptureDatesTheSameSecond)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "now.tif");
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    EXPECT_EQ(image.XMP_exifSetDateTimeNowHelper(), 0);
    const QDateTime after = QDateTime::currentDateTime();
    xmpDateTime original;
    xmpDateTime digitized;
    ASSERT_TRUE(image.XMP_exifDateTimeOriginal(false, original));
    ASSERT_TRUE(image.XMP_exifDateTimeDigitized(false, digitized));
    EXPECT_EQ(Serial(original), Serial(digitized));
    const QDateTime stamp(QDate(original.year, original.month, original.day),
                          QTime(original.hour, original.minute, original.second));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    xmpDateTime none;
    EXPECT_FALSE(image.XMP_xmpCreateDate(false, none)); // no other date is written
    EXPECT_FALSE(image.XMP_tiffDateTime(false, none));

    EXPECT_EQ(image.Close(), 0u); // the stamp marked the packet
    ASSERT_EQ(image.Open(path), 0u);
    EXPECT_TRUE(image.XMP_exifDateTimeOriginal(false, original));
}

// A write survives Flush (read back from the file); a Close after that with
// no further change leaves the file's bytes alone.
TEST(XmpBinding, FlushReloadsThePacketAndAnUnchangedCloseWritesNothing)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "flush.tif");
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    QString make = "Maker";
    ASSERT_TRUE(image.XMP_tiffMake(true, make));
    ASSERT_EQ(image.Flush(), 0u);
    make.clear();
    EXPECT_TRUE(image.XMP_tiffMake(false, make));
    EXPECT_EQ(make, "Maker");
    const QByteArray flushed = TiffTest::ReadFile(path);
    EXPECT_EQ(image.Close(), 0u);
    EXPECT_EQ(TiffTest::ReadFile(path), flushed);
}

TEST(XmpBinding, PacketThatDoesNotParseStartsEmpty)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "broken.tif");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        QByteArray broken("<x:xmpmeta><rdf:RDF><unclosed");
        ASSERT_EQ(image.XMPData(Image::SET, 0, &broken, nullptr), 0u);
        ASSERT_EQ(image.Close(), 0u);
    }
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    int rating = 7;
    EXPECT_FALSE(image.XMP_xmpRating(false, rating));
    rating = 3;
    EXPECT_TRUE(image.XMP_xmpRating(true, rating));
    ASSERT_EQ(image.Flush(), 0u);
    CXmpAddon packet;
    ASSERT_TRUE(packet.parseFromBuffer(PacketOf(image)));
    EXPECT_TRUE(packet.xmpRating(false, rating));
    EXPECT_EQ(rating, 3);
}

// A write the accessor refuses (the property is held twice) still marks the
// packet, so Close writes it back with the defaults.
TEST(XmpBinding, RefusedWriteStillMarksThePacket)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "twice.tif");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        QByteArray twice = XmpTest::Packet(xmpBasicUriPrefix, xmpBasicUri,
                                           "<xap:Rating>1</xap:Rating><xap:Rating>2</xap:Rating>");
        ASSERT_EQ(image.XMPData(Image::SET, 0, &twice, nullptr), 0u);
        ASSERT_EQ(image.Close(), 0u);
    }
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    int rating = 5;
    EXPECT_FALSE(image.XMP_xmpRating(true, rating));
    EXPECT_EQ(image.Close(), 0u);
    ASSERT_EQ(image.Open(path), 0u);
    const QDomDocument tree = Tree(PacketOf(image));
    EXPECT_EQ(Texts(tree.documentElement(), "xap:Rating"), (QStringList{"1", "2"}));
    EXPECT_EQ(Texts(tree.documentElement(), "crs:Version"), QStringList{"3.6"});
}

// Forwarder calls of two threads on one image are served one after the
// other: every write of both is in the packet (run under TSan too).
TEST(XmpBinding, TwoThreadsShareOneImage)
{
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "threads.tif");
    Image image;
    ASSERT_EQ(image.Open(path), 0u);
    auto writer = [&image](bool (Image::*forwarder)(bool, int&)) {
        for (int i = 1; i <= 200; ++i) {
            int value = i;
            EXPECT_TRUE((image.*forwarder)(true, value));
            EXPECT_TRUE((image.*forwarder)(false, value));
            EXPECT_EQ(value, i);
        }
    };
    std::thread first(writer, &Image::XMP_tiffImageWidth);
    std::thread second(writer, &Image::XMP_crsContrast);
    first.join();
    second.join();
    int width = 0;
    int contrast = 0;
    EXPECT_TRUE(image.XMP_tiffImageWidth(false, width));
    EXPECT_TRUE(image.XMP_crsContrast(false, contrast));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(contrast, 200);
}

// The whole road through the independent tools: private data and packet
// written by one process, read by another and by exiftool and exiv2.
TEST(XmpBinding, EndToEndWithIndependentTools)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    const QString exiv2 = QStandardPaths::findExecutable("exiv2");
    if (exiftool.isEmpty() || exiv2.isEmpty())
        GTEST_SKIP() << "exiftool or exiv2 is not installed (scripts/ installs both)";
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "end.tif");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter("Rating1", "1Rating", 4));
        int rating = 4;
        ASSERT_TRUE(image.XMP_xmpRating(true, rating));
        ASSERT_EQ(image.Close(), 0u);
    }
    // A second process (a fork that opens the file afresh) reads both.
    EXPECT_EXIT(
        {
            Image image;
            int stored = 0;
            int rating = 0;
            const bool read = image.Open(path) == 0 &&
                              image.GetDNGPrivateDataParameter("Rating1", "1Rating", stored) &&
                              image.XMP_xmpRating(false, rating);
            std::_Exit(read && stored == 4 && rating == 4 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        QByteArray owner;
        QByteArray data;
        ASSERT_EQ(image.DNGPrivateData(Image::GET, &owner, &data, nullptr), 0u);
        EXPECT_EQ(owner, "VELMORA");
    }
    const TiffTest::ToolRun shown = TiffTest::RunTool(exiftool, {"-s3", "-XMP-xmp:Rating", path});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out.trimmed(), "4");
    const TiffTest::ToolRun decoded = TiffTest::RunTool(exiv2, {"-px", path});
    EXPECT_EQ(decoded.exitCode, 0) << decoded.err.constData();
    EXPECT_TRUE(decoded.out.contains("Xmp.xmp.Rating")) << decoded.out.constData();
}

// A packet exiftool wrote is read, and our write keeps it valid for exiv2.
TEST(XmpBinding, PacketWrittenByAnotherToolIsReadAndRewritten)
{
    const QString exiftool = QStandardPaths::findExecutable("exiftool");
    const QString exiv2 = QStandardPaths::findExecutable("exiv2");
    if (exiftool.isEmpty() || exiv2.isEmpty())
        GTEST_SKIP() << "exiftool or exiv2 is not installed (scripts/ installs both)";
    QTemporaryDir dir;
    const QString path = TiffTest::GreyFile(dir, "foreign.tif");
    ASSERT_EQ(TiffTest::RunTool(exiftool, {"-q", "-overwrite_original", "-XMP-xmp:Rating=2", path}).exitCode, 0);
    {
        Image image;
        ASSERT_EQ(image.Open(path), 0u);
        int rating = 0;
        EXPECT_TRUE(image.XMP_xmpRating(false, rating));
        EXPECT_EQ(rating, 2);
        rating = 4;
        EXPECT_TRUE(image.XMP_xmpRating(true, rating));
        ASSERT_EQ(image.Close(), 0u);
    }
    const TiffTest::ToolRun decoded = TiffTest::RunTool(exiv2, {"-px", path});
    EXPECT_EQ(decoded.exitCode, 0);
    EXPECT_TRUE(decoded.err.isEmpty()) << decoded.err.constData();
    QStringList ratings;
    for (const QByteArray& line : decoded.out.split('\n'))
        if (line.startsWith("Xmp.xmp.Rating"))
            ratings << QString::fromUtf8(line.simplified());
    ASSERT_EQ(ratings.size(), 1) << decoded.out.constData();
    EXPECT_TRUE(ratings[0].endsWith(" 4")) << ratings[0].toStdString();
}
