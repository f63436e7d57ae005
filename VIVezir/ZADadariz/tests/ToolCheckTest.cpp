// Files the container writes, checked by independent tools: libtiff's
// tiffcmp, tiffinfo and tiffdump, and exiftool's validator. The fixtures are
// made by libtiff's own tools from a generated 16-bit RGB image.
#include "CTIFFImage.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdlib>
#include <random>

namespace {

bool ToolsPresent()
{
    for (const char* tool : {"raw2tiff", "tiffset", "tiffcp", "tiffcmp", "tiffinfo", "tiffdump", "exiftool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

struct ToolResult
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

ToolResult RunTool(const QTemporaryDir& dir, const QString& command)
{
    const QString out = dir.filePath("tool.out");
    const QString err = dir.filePath("tool.err");
    const QString line = QStringLiteral("cd '%1' && %2 >'%3' 2>'%4'").arg(dir.path(), command, out, err);
    const int status = std::system(line.toLocal8Bit().constData());
    return ToolResult{WEXITSTATUS(status), TiffTest::ReadFile(out), TiffTest::ReadFile(err)};
}

// The four fixtures: strips in the order raw2tiff writes them, the same in
// big-endian order, 8-row strips, and 64 x 64 tiles.
QStringList MakeFixtures(const QTemporaryDir& dir)
{
    constexpr int kWidth = 96;
    constexpr int kHeight = 80;
    QByteArray raw(kWidth * kHeight * 3 * 2, '\0');
    std::mt19937 random(43);
    for (char& byte : raw)
        byte = static_cast<char>(random() & 0xFF);
    TiffTest::WriteFile(dir, "raw.bin", raw);
    const QString steps[] = {
        QStringLiteral("raw2tiff -w %1 -l %2 -b 3 -d short -i pixel -p rgb -c none raw.bin base.tif")
            .arg(kWidth)
            .arg(kHeight),
        QStringLiteral("tiffset -s 282 72 base.tif"),
        QStringLiteral("tiffset -s 283 72 base.tif"),
        QStringLiteral("tiffset -s 296 2 base.tif"),
        QStringLiteral("tiffcp -B base.tif bigendian.tif"),
        QStringLiteral("tiffcp -s -r 8 base.tif strips.tif"),
        QStringLiteral("tiffcp -t -w 64 -l 64 base.tif tiles.tif"),
    };
    for (const QString& step : steps)
        EXPECT_EQ(RunTool(dir, step).exitCode, 0) << step.toStdString();
    return {QStringLiteral("base.tif"), QStringLiteral("bigendian.tif"), QStringLiteral("strips.tif"),
            QStringLiteral("tiles.tif")};
}

// tiffdump lists each directory's offset and its entries: both directories
// and entries as the container wrote them must be even and sorted.
void ExpectSortedEvenDump(const QTemporaryDir& dir, const QString& file)
{
    const ToolResult dump = RunTool(dir, QStringLiteral("tiffdump %1").arg(file));
    ASSERT_EQ(dump.exitCode, 0);
    const QRegularExpression directory(QStringLiteral("^Directory \\d+: offset (\\d+)"));
    const QRegularExpression entry(QStringLiteral("^\\S+ \\((\\d+)\\) "));
    int previous = -1;
    for (const QString& line : QString::fromLatin1(dump.out).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch d = directory.match(line);
        if (d.hasMatch()) {
            EXPECT_EQ(d.captured(1).toULongLong() % 2, 0u) << line.toStdString();
            previous = -1;
            continue;
        }
        const QRegularExpressionMatch e = entry.match(line);
        if (e.hasMatch()) {
            EXPECT_GT(e.captured(1).toInt(), previous) << line.toStdString();
            previous = e.captured(1).toInt();
        }
    }
}

// Every value area written after the fixture's end lies at an even offset.
void ExpectEvenValueAreas(const QString& path, qint64 oldEnd)
{
    CTIFFImage image;
    ASSERT_EQ(image.Open(path), 0u);
    for (unsigned int i = 0; i < image.IFDCount(); ++i) {
        QList<unsigned short> tags;
        image.GetTagList(i, tags);
        for (const unsigned short tag : tags) {
            unsigned short type = 0;
            unsigned int offset = 0;
            unsigned int count = 0;
            if (image.GetTagDataOffset(i, tag, type, offset, count) == 0 && offset >= oldEnd) {
                EXPECT_EQ(offset % 2, 0u) << "tag " << tag;
            }
        }
    }
}

void ExpectToolsAgree(const QTemporaryDir& dir, const QString& fixture, const QString& written, qint64 oldEnd)
{
    SCOPED_TRACE(written.toStdString());
    EXPECT_EQ(RunTool(dir, QStringLiteral("tiffcmp %1 %2").arg(fixture, written)).exitCode, 0);
    const ToolResult info = RunTool(dir, QStringLiteral("tiffinfo -D %1").arg(written));
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    ExpectSortedEvenDump(dir, written);
    ExpectEvenValueAreas(dir.filePath(written), oldEnd);
    // The validator answers for the written file as for the fixture (only the
    // file name differs in its report).
    const QByteArray expected = RunTool(dir, QStringLiteral("exiftool -validate -warning -a %1").arg(fixture)).out;
    const QByteArray actual = RunTool(dir, QStringLiteral("exiftool -validate -warning -a %1").arg(written)).out;
    EXPECT_TRUE(expected.contains("Validate")) << expected.toStdString();
    EXPECT_EQ(actual, expected);
}

} // namespace

TEST(ToolCheck, FlushAndSaveKeepImageDataAndPleaseTheTools)
{
    if (!ToolsPresent())
        GTEST_SKIP() << "libtiff-tools or exiftool missing (scripts/packages.txt installs them)";
    QTemporaryDir dir;
    for (const QString& fixture : MakeFixtures(dir)) {
        SCOPED_TRACE(fixture.toStdString());
        const QString flushed = QStringLiteral("flushed-") + fixture;
        const QString saved = QStringLiteral("saved-") + fixture;
        ASSERT_TRUE(QFile::copy(dir.filePath(fixture), dir.filePath(flushed)));
        const qint64 oldEnd = QFileInfo(dir.filePath(flushed)).size();
        CTIFFImage image;
        ASSERT_EQ(image.Open(dir.filePath(flushed)), 0u);
        const char software[] = "Tarvik test";
        ASSERT_EQ(image.SetTag(0u, 305, TiffType::kAscii, software, sizeof software), 0u);
        ASSERT_EQ(image.Flush(), 0u);
        ExpectToolsAgree(dir, fixture, flushed, oldEnd);
        ASSERT_EQ(image.Save(dir.filePath(saved)), 0u);
        ExpectToolsAgree(dir, fixture, saved, 0);
        EXPECT_TRUE(RunTool(dir, QStringLiteral("tiffinfo %1").arg(saved)).out.contains("Tarvik test"));
    }
}

TEST(ToolCheck, ExifValuesSurviveARewrite)
{
    if (!ToolsPresent())
        GTEST_SKIP() << "libtiff-tools or exiftool missing (scripts/packages.txt installs them)";
    QTemporaryDir dir;
    MakeFixtures(dir);
    ASSERT_EQ(RunTool(dir, QStringLiteral("exiftool -q -overwrite_original -ExposureTime=1/125 -FNumber=8 strips.tif"))
                  .exitCode,
              0);
    {
        CTIFFImage image;
        ASSERT_EQ(image.Open(dir.filePath("strips.tif")), 0u);
        ASSERT_NE(image.GetExifIFD(), nullptr);
        const char make[] = "Maker";
        ASSERT_EQ(image.SetTag(0u, 271, TiffType::kAscii, make, sizeof make), 0u);
        ASSERT_EQ(image.Close(), 0u);
    }
    const ToolResult values = RunTool(dir, QStringLiteral("exiftool -s3 -ExposureTime -FNumber -Make strips.tif"));
    EXPECT_EQ(values.out, QByteArray("1/125\n8.0\nMaker\n"));
}
