#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

constexpr auto SET = CTIFFImageExpansion::SET;
constexpr auto GET = CTIFFImageExpansion::GET;

// Sets or clears an environment variable for one scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_hadOld = old != nullptr;
        if (m_hadOld)
            m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_hadOld)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_hadOld = false;
    std::string m_old;
};

TEST(NewImage, KindsThatMakeNothing)
{
    QTemporaryDir dir;
    const QString existing = TiffTest::WriteFile(dir, "keep.tif", "untouched");
    CTIFFImageExpansion image;
    EXPECT_EQ(image.New(existing, CTIFFImageExpansion::NOT_SUPPORTED), 680u);
    EXPECT_EQ(image.New(existing, CTIFFImageExpansion::DNG), 680u);
    EXPECT_EQ(image.New(existing, static_cast<CTIFFImageExpansion::EImage>(7)), 0u);
    EXPECT_FALSE(image.IsOpen());
    EXPECT_EQ(TiffTest::ReadFile(existing), QByteArray("untouched"));
}

TEST(NewImage, PlainKindHoldsOneEmptyDirectory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.tif");
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.New(path, CTIFFImageExpansion::PLAIN_TIFF), 0u);
        EXPECT_EQ(image.IFDCount(), 1u);
        QList<unsigned short> tags;
        EXPECT_EQ(image.GetTagList(0, tags), 0u);
        EXPECT_TRUE(tags.isEmpty());
        QByteArray text("one tag");
        EXPECT_EQ(image.ImageDescription(SET, 0, &text, nullptr), 0u);
    }
    CTIFFImageExpansion reopened;
    ASSERT_EQ(reopened.Open(path), 0u);
    EXPECT_EQ(reopened.IFDCount(), 1u);
    QByteArray back;
    EXPECT_EQ(reopened.ImageDescription(GET, 0, &back, nullptr), 0u);
    EXPECT_EQ(back, QByteArray("one tag\0", 8));
}

TEST(NewImage, ExifKindIsLabelledAndNamesItsArtist)
{
    struct Case
    {
        const char* user;
        const char* userName;
        const char* artist;
    };
    const Case cases[] = {{"ada", "grace", "ada"}, {nullptr, "grace", "grace"}, {nullptr, nullptr, "unknown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.artist);
        const ScopedVariable user("USER", c.user);
        const ScopedVariable userName("USERNAME", c.userName);
        QTemporaryDir dir;
        const QString path = dir.filePath("exif.tif");
        {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.New(path, CTIFFImageExpansion::TIFF_WITH_EXIF), 0u);
            ASSERT_EQ(image.Save(QString()), 0u);
        }
        CTIFFImageExpansion reopened;
        ASSERT_EQ(reopened.Open(path), 0u);
        for (const unsigned short tag : {254, 271, 282, 283, 296, 305, 315, 316, 34665})
            EXPECT_EQ(reopened.HasTag(0, tag), 0u) << tag;
        QByteArray artist;
        EXPECT_EQ(reopened.Artist(GET, 0, &artist, nullptr), 0u);
        EXPECT_EQ(artist, QByteArray(c.artist) + QByteArray(1, '\0'));
        QByteArray make;
        EXPECT_EQ(reopened.Make(GET, 0, &make, nullptr), 0u);
        EXPECT_EQ(make, QByteArray("Velmora\0", 8));
    }
}

QByteArray RunTool(const QString& program, const QStringList& arguments, int& exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(-1);
    exitCode = process.exitCode();
    return process.readAll();
}

// An 8-bit RGB strip with capture data, checked by exiftool's validator.
TEST(NewImage, ExifKindPassesExiftool)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is missing (scripts/packages.txt installs it)";
    QTemporaryDir dir;
    const QString path = dir.filePath("capture.tif");
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.New(path, CTIFFImageExpansion::TIFF_WITH_EXIF), 0u);
        QList<unsigned short> bits = {8, 8, 8};
        image.BitsPerSample(SET, 0, &bits, nullptr);
        EPhotometricInterpretation rgb = PhotometricRGB;
        image.PhotometricInterpretation(SET, 0, &rgb, nullptr);
        unsigned short samples = 3;
        image.SamplesPerPixel(SET, 0, &samples, nullptr);
        EPlanarConfiguration chunky = PlanarChunky;
        image.PlanarConfiguration(SET, 0, &chunky, nullptr);
        QByteArray pixels(8 * 4 * 3, '\x40');
        bool swapped = false;
        ASSERT_EQ(image.SetImageData(0, 8, 4, pixels.data(), static_cast<unsigned int>(pixels.size()),
                                     CompressionNone, swapped),
                  0u);
        URATIONAL64 time{1, 125};
        URATIONAL64 fNumber{8, 1};
        unsigned short iso = 100;
        unsigned short flash = 16;
        QByteArray date("2026:12:17 15:00:00");
        EXPECT_EQ(image.ExifExposureTime(SET, &time, nullptr), 0u);
        EXPECT_EQ(image.ExifFNumber(SET, &fNumber, nullptr), 0u);
        EXPECT_EQ(image.ExifISOSpeedRatings(SET, &iso, nullptr), 0u);
        EXPECT_EQ(image.ExifFlash(SET, &flash, nullptr), 0u);
        EXPECT_EQ(image.ExifDateTimeOriginal(SET, &date), 0u);
        QByteArray flashpix("0100");
        unsigned short sRGB = 1;
        EXPECT_EQ(image.DoExifUNDEFINED(SET, 40960, &flashpix), 0u);
        EXPECT_EQ(image.DoExifSHORT(SET, 40961, &sRGB, nullptr), 0u);
        ASSERT_EQ(image.Close(), 0u);
    }
    int exitCode = -1;
    const QByteArray validation =
        RunTool(exiftool, {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"), path}, exitCode);
    EXPECT_EQ(exitCode, 0) << validation.constData();
    EXPECT_TRUE(validation.contains("Validate") && validation.contains(": OK")) << validation.constData();

    const QByteArray exif = RunTool(exiftool, {QStringLiteral("-ExifIFD:all"), QStringLiteral("-n"), path}, exitCode);
    for (const char* line : {"Exposure Time", "F Number", "ISO", "Flash", "Date/Time Original", "Exif Version"})
        EXPECT_TRUE(exif.contains(line)) << line << "\n" << exif.constData();
    EXPECT_TRUE(exif.contains("0220"));
    EXPECT_TRUE(exif.contains("0.008"));
}

} // namespace
