// Packets the library writes, checked by independent readers: xmllint for
// well-formed XML, exiv2 and exiftool for the XMP they hold. Tools run with
// fixed argument vectors, no shell.
#include "addon_xmp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    ToolRun run;
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool ToolsPresent()
{
    for (const char* tool : {"xmllint", "exiv2", "exiftool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

#define SKIP_WITHOUT_TOOLS()                                                                  \
    if (!ToolsPresent())                                                                      \
    GTEST_SKIP() << "xmllint, exiv2 or exiftool missing (scripts/packages.txt installs them)"

// The lines of exiv2's listing that name the key.
QStringList Lines(const QString& listing, const QString& key)
{
    QStringList found;
    for (const QString& line : listing.split('\n'))
        if (line.startsWith(key + ' '))
            found << line.simplified();
    return found;
}

} // namespace

TEST(XmpToolCheck, WrittenPacketIsReadByIndependentTools)
{
    SKIP_WITHOUT_TOOLS();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CXmpAddon packet;
    double exposure = 0.5;
    packet.crsExposure(true, exposure);
    int rating = 3;
    packet.xmpRating(true, rating);
    xmpRational time{1, 125};
    packet.exifExposureTime(true, time);
    QList<QString> subject{"b", "a"};
    packet.dcSubject(true, subject);
    QString title = "Title";
    packet.dcTitle(true, title, "en");
    bool marked = true;
    packet.xmpRightsMarked(true, marked);
    QList<SJobRef> jobs{{"job", "7", "http://example.com/job"}};
    packet.xmpBJJobRef(true, jobs);
    // One property of each remaining shape, so that the readers see them all.
    bool fired = true;
    packet.exifFlashFired(true, fired);
    QList<int> iso{100, 200};
    packet.exifISOSpeedRatings(true, iso);
    QString comment = "Comment";
    packet.exifUserComment(true, comment, "x-default");
    xmpDateTime taken{2010, 5, 4, 10, 20, 30};
    packet.exifDateTimeOriginal(true, taken);
    packet.checkAndSetDefaults();
    const QString path = dir.filePath("f.xmp");
    ASSERT_TRUE(packet.saveFile(path, true));

    const ToolRun lint = RunTool("xmllint", {"--noout", path});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();

    const ToolRun exiv2 = RunTool("exiv2", {"-px", path});
    EXPECT_EQ(exiv2.exitCode, 0);
    EXPECT_TRUE(exiv2.err.isEmpty()) << exiv2.err.toStdString();
    EXPECT_EQ(Lines(exiv2.out, "Xmp.xmp.Rating"), QStringList{"Xmp.xmp.Rating XmpText 1 3"});
    EXPECT_EQ(Lines(exiv2.out, "Xmp.dc.subject"), QStringList{"Xmp.dc.subject XmpBag 2 b, a"});
    EXPECT_EQ(Lines(exiv2.out, "Xmp.crs.Exposure"), QStringList{"Xmp.crs.Exposure XmpText 3 0.5"});
    EXPECT_EQ(Lines(exiv2.out, "Xmp.exif.ExposureTime"), QStringList{"Xmp.exif.ExposureTime XmpText 5 1/125"});
    EXPECT_EQ(Lines(exiv2.out, "Xmp.exif.Flash/exif:Fired"), QStringList{"Xmp.exif.Flash/exif:Fired XmpText 4 True"});
    EXPECT_EQ(Lines(exiv2.out, "Xmp.exif.ISOSpeedRatings"), QStringList{"Xmp.exif.ISOSpeedRatings XmpSeq 2 100, 200"});
    EXPECT_EQ(Lines(exiv2.out, "Xmp.xmpBJ.JobRef[1]/stJob:name"),
              QStringList{"Xmp.xmpBJ.JobRef[1]/stJob:name XmpText 3 job"});

    const ToolRun exiftool = RunTool("exiftool", {"-XMP:all", "-G1", path});
    EXPECT_EQ(exiftool.exitCode, 0);
    for (const char* group : {"[XMP-crs]", "[XMP-xmp]", "[XMP-exif]", "[XMP-dc]", "[XMP-xmpRights]", "[XMP-xmpBJ]"})
        EXPECT_TRUE(exiftool.out.contains(group)) << group << "\n" << exiftool.out.toStdString();
}

// Packets of other writers stay readable after our writes: one namespace, one
// prefix, one holder per property.
TEST(XmpToolCheck, ForeignPacketsStayValidAfterOurWrites)
{
    SKIP_WITHOUT_TOOLS();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath("e.xmp");
    ASSERT_EQ(RunTool("exiftool", {"-o", made, "-XMP-xmp:Rating=2"}).exitCode, 0);
    QFile madeFile(made);
    ASSERT_TRUE(madeFile.open(QIODevice::ReadOnly));
    const QByteArray attributeForm =
        "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" "
        "xmlns:xap=\"http://ns.adobe.com/xap/1.0/\" xap:Rating=\"2\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    const struct
    {
        const char* what;
        QByteArray bytes;
    } packets[] = {{"prefix xmp", madeFile.readAll()},
                   {"attribute value", attributeForm},
                   {"no wrapper", "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
                                  "xmlns:xap=\"http://ns.adobe.com/xap/1.0/\"><xap:Rating>2</xap:Rating>"
                                  "</rdf:Description></rdf:RDF>"}};
    for (const auto& p : packets) {
        SCOPED_TRACE(p.what);
        CXmpAddon packet;
        ASSERT_TRUE(packet.parseFromBuffer(p.bytes));
        int rating = 0;
        EXPECT_TRUE(packet.xmpRating(false, rating));
        EXPECT_EQ(rating, 2);
        rating = 4;
        EXPECT_TRUE(packet.xmpRating(true, rating));
        packet.checkAndSetDefaults();
        const QString path = dir.filePath("out.xmp");
        ASSERT_TRUE(packet.saveFile(path, true));

        const ToolRun exiv2 = RunTool("exiv2", {"-px", path});
        EXPECT_EQ(exiv2.exitCode, 0);
        EXPECT_TRUE(exiv2.err.isEmpty()) << exiv2.err.toStdString();
        EXPECT_EQ(Lines(exiv2.out, "Xmp.xmp.Rating"), QStringList{"Xmp.xmp.Rating XmpText 1 4"});
        const ToolRun validate = RunTool("exiftool", {"-validate", "-warning", "-a", path});
        EXPECT_FALSE(validate.out.contains("Duplicate", Qt::CaseInsensitive)) << validate.out.toStdString();
    }
}
