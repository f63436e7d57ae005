#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr auto SET = CTIFFImageExpansion::SET;
constexpr auto GET = CTIFFImageExpansion::GET;
constexpr auto SIZE = CTIFFImageExpansion::SIZE;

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

// Runs a tool with a fixed argument vector (no shell); with `output` its
// standard output goes to that file and only its messages come back.
QByteArray RunTool(const QString& program, const QStringList& arguments, int& exitCode,
                   const QString& output = QString())
{
    QProcess process;
    if (output.isEmpty())
        process.setProcessChannelMode(QProcess::MergedChannels);
    else
        process.setStandardOutputFile(output);
    process.start(program, arguments);
    process.waitForFinished(-1);
    exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return output.isEmpty() ? process.readAll() : process.readAllStandardError();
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

TEST(NewImage, DngKindHoldsAPreviewAndItsRawChild)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.dng");
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.New(path, CTIFFImageExpansion::DNG), 0u);
        EXPECT_EQ(image.IFDCount(), 2u);
        ASSERT_EQ(image.Save(QString()), 0u);
    }
    // IFD 0 lists IFD 1 in its SubIFDs and ends the chain of IFDs.
    const QByteArray file = TiffTest::ReadFile(path);
    const bool big = file.startsWith("MM");
    const std::uint32_t first = TiffTest::FileU32(file, 4, big);
    const std::uint16_t entries = TiffTest::FileU16(file, first, big);
    std::uint32_t child = 0;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::size_t at = first + 2 + 12 * std::size_t(i);
        if (TiffTest::FileU16(file, at, big) == 330) {
            EXPECT_EQ(TiffTest::FileU32(file, at + 4, big), 1u);
            child = TiffTest::FileU32(file, at + 8, big);
        }
    }
    EXPECT_EQ(TiffTest::FileU32(file, first + 2 + 12 * std::size_t(entries), big), 0u);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(TiffTest::FileU16(file, child + 2, big), 254); // NewSubfileType comes first

    CTIFFImageExpansion reopened;
    ASSERT_EQ(reopened.Open(path), 0u);
    ASSERT_EQ(reopened.IFDCount(), 2u);
    SSubfileType kind;
    EXPECT_EQ(reopened.SubfileType(GET, 0, &kind, nullptr), 0u);
    EXPECT_TRUE(kind.bReducedResolution);
    EXPECT_EQ(reopened.SubfileType(GET, 1, &kind, nullptr), 0u);
    EXPECT_FALSE(kind.bReducedResolution);
    QByteArray date;
    EXPECT_EQ(reopened.DateTime(GET, 0, &date, nullptr), 0u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}:\\d\\d:\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(date.left(19)))
                    .hasMatch())
        << date.constData();
    EXPECT_EQ(date.size(), 20);
    unsigned int size = 0;
    EXPECT_EQ(reopened.UniqueCameraModel(SIZE, nullptr, &size), 0u);
    EXPECT_EQ(size, 26u);
    QList<RATIONAL64> matrix;
    EXPECT_EQ(reopened.ColorMatrix1(GET, &matrix, nullptr), 0u);
    ASSERT_EQ(matrix.size(), 9);
    EXPECT_EQ(matrix[1].numerator, -2575);
    EXPECT_EQ(matrix[8].numerator, 12114);
    ECalibrationIlluminant light = IlluminantUnknown;
    EXPECT_EQ(reopened.CalibrationIlluminant1(GET, &light, nullptr), 0u);
    EXPECT_EQ(light, IlluminantD65);
    QByteArray pattern;
    EXPECT_EQ(reopened.CFAPattern(GET, 1, &pattern, nullptr), 0u);
    EXPECT_EQ(pattern, QByteArray("\x01\x00\x02\x01", 4));
    QList<unsigned short> white;
    EXPECT_EQ(reopened.WhiteLevel(GET, 1, &white, nullptr), 0u);
    EXPECT_EQ(white, QList<unsigned short>{16383});
    SActiveArea area;
    EXPECT_EQ(reopened.ActiveArea(GET, 1, &area, nullptr), 0u);
    EXPECT_EQ(area.nBottom + area.nRight, 2u);
}

// The raw ramp (7x + 13y) mod 16384 of a 4000 x 3000 mosaic.
constexpr unsigned int kRawWidth = 4000;
constexpr unsigned int kRawHeight = 3000;

unsigned short Ramp(unsigned int x, unsigned int y) { return static_cast<unsigned short>((7 * x + 13 * y) % 16384); }

// Where the 16-bit grey image of a decoder's TIFF differs from the ramp:
// empty when it equals it.
std::string RampMismatch(const QString& tiff)
{
    CTIFFImageExpansion decoded;
    if (decoded.Open(tiff) != 0)
        return "the decoder's TIFF does not open";
    SSize extent;
    decoded.ImageSize(GET, 0, &extent, nullptr);
    if (extent.nWidth != kRawWidth || extent.nHeight != kRawHeight)
        return "size " + std::to_string(extent.nWidth) + " x " + std::to_string(extent.nHeight);
    std::vector<unsigned short> pixels(std::size_t(kRawWidth) * kRawHeight);
    void* buffer = pixels.data();
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int bytes = static_cast<unsigned int>(pixels.size() * 2);
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    const unsigned int code =
        decoded.GetImageData(0, width, height, &buffer, bytes, true, uncompressed, compression, false);
    if (code != 0)
        return "reading the decoder's pixels answers " + std::to_string(code);
    for (unsigned int y = 0; y < kRawHeight; ++y)
        for (unsigned int x = 0; x < kRawWidth; ++x)
            if (pixels[std::size_t(y) * kRawWidth + x] != Ramp(x, y))
                return "pixel " + std::to_string(x) + ", " + std::to_string(y) + " is " +
                       std::to_string(pixels[std::size_t(y) * kRawWidth + x]);
    return std::string();
}

// A DNG made from the new kind checked by independent raw decoders.
TEST(NewImage, DngKindDecodesWithIndependentTools)
{
    QStringList tools;
    for (const char* name : {"exiftool", "dcraw", "unprocessed_raw", "raw-identify", "tiffdump"}) {
        tools.append(QStandardPaths::findExecutable(QString::fromLatin1(name)));
        if (tools.last().isEmpty())
            GTEST_SKIP() << name << " is missing (scripts/packages.txt installs it)";
    }
    const QString& exiftool = tools[0];
    const QString& dcraw = tools[1];
    const QString& unprocessed = tools[2];
    const QString& identify = tools[3];
    const QString& tiffdump = tools[4];

    QTemporaryDir dir;
    const QString path = dir.filePath("ramp.dng");
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.New(path, CTIFFImageExpansion::DNG), 0u);
        QByteArray preview(160 * 120 * 3, '\0');
        for (int i = 0; i < preview.size(); ++i)
            preview[i] = static_cast<char>(i % 251);
        bool swapped = false;
        ASSERT_EQ(image.SetImageData(0, 160, 120, preview.data(), static_cast<unsigned int>(preview.size()),
                                     CompressionNone, swapped),
                  0u);
        QByteArray rggb("\x00\x01\x01\x02", 4);
        EXPECT_EQ(image.CFAPattern(SET, 1, &rggb, nullptr), 0u);
        SDefaultCropSize crop{{kRawWidth, 1}, {kRawHeight, 1}};
        EXPECT_EQ(image.DefaultCropSize(SET, 1, &crop, nullptr), 0u);
        SActiveArea area{0, 0, kRawHeight, kRawWidth};
        EXPECT_EQ(image.ActiveArea(SET, 1, &area, nullptr), 0u);
        std::vector<unsigned short> raw(std::size_t(kRawWidth) * kRawHeight);
        for (unsigned int y = 0; y < kRawHeight; ++y)
            for (unsigned int x = 0; x < kRawWidth; ++x)
                raw[std::size_t(y) * kRawWidth + x] = Ramp(x, y);
        ASSERT_EQ(image.SetImageData(1, kRawWidth, kRawHeight, raw.data(),
                                     static_cast<unsigned int>(raw.size() * 2), CompressionNone, swapped),
                  0u);
        ASSERT_EQ(image.Close(), 0u);
    }

    int exitCode = -1;
    const QByteArray validation = RunTool(exiftool, {QStringLiteral("-validate"), QStringLiteral("-warning"),
                                                     QStringLiteral("-a"), path},
                                          exitCode);
    EXPECT_EQ(exitCode, 0) << validation.constData();
    EXPECT_TRUE(validation.contains(": OK")) << validation.constData();

    const QByteArray identified = RunTool(identify, {QStringLiteral("-v"), path}, exitCode);
    EXPECT_EQ(exitCode, 0) << identified.constData();
    for (const char* line : {"Image size:  4000 x 3000", "Filter pattern: RGGB", "Highlight linearity limits: 16383"})
        EXPECT_TRUE(identified.contains(line)) << line << "\n" << identified.constData();

    // The tags as tiffdump lists them: TYPE (code) count<values>. It does
    // not follow SubIFDs, so the raw IFD is dumped at its offset.
    const QByteArray preview = RunTool(tiffdump, {path}, exitCode);
    EXPECT_EQ(exitCode, 0);
    const QRegularExpressionMatch child =
        QRegularExpression(QStringLiteral("\\(330\\) LONG \\(4\\) 1<(\\d+)>")).match(QString::fromLatin1(preview));
    ASSERT_TRUE(child.hasMatch()) << preview.constData();
    const QByteArray mosaic = RunTool(tiffdump, {QStringLiteral("-o"), child.captured(1), path}, exitCode);
    EXPECT_EQ(exitCode, 0);
    struct Listed
    {
        bool raw;
        unsigned short tag;
        const char* entry;
    };
    const Listed listed[] = {
        {false, 254, "LONG (4) 1<1>"},          {false, 258, "SHORT (3) 3<8 8 8>"},
        {false, 50706, "BYTE (1) 4<0x1 0x1 00 00>"}, {false, 50708, "ASCII (2) 26<unknown camera equipment"},
        {false, 50721, "SRATIONAL (10) 9<0.9022 -0.2575 -0.047"}, {false, 50728, "RATIONAL (5) 3<1 1 1>"},
        {false, 50730, "SRATIONAL (10) 1<0>"},  {false, 50778, "SHORT (3) 1<21>"},
        {true, 254, "LONG (4) 1<0>"},           {true, 258, "SHORT (3) 1<16>"},
        {true, 262, "SHORT (3) 1<32803>"},      {true, 33421, "SHORT (3) 2<2 2>"},
        {true, 33422, "BYTE (1) 4<00 0x1 0x1 0x2>"}, {true, 50710, "BYTE (1) 3<00 0x1 0x2>"},
        {true, 50711, "SHORT (3) 1<1>"},        {true, 50713, "SHORT (3) 2<1 1>"},
        {true, 50714, "LONG (4) 1<0>"},         {true, 50717, "SHORT (3) 1<16383>"},
        {true, 50718, "RATIONAL (5) 2<1 1>"},   {true, 50720, "RATIONAL (5) 2<4000 3000>"},
        {true, 50733, "LONG (4) 1<0>"},         {true, 50829, "LONG (4) 4<0 0 3000 4000>"},
    };
    for (const Listed& l : listed) {
        // tiffdump names a tag it knows "Name (tag)", one it does not "tag (0x...)".
        const QByteArray number = QByteArray::number(l.tag);
        QByteArray line;
        for (const QByteArray& candidate : (l.raw ? mosaic : preview).split('\n'))
            if (candidate.startsWith(number + " (0x") || candidate.contains(" (" + number + ") "))
                line = candidate;
        EXPECT_TRUE(line.contains(l.entry)) << l.tag << ": " << line.constData();
    }

    const QString decoded = dir.filePath("dcraw.tiff");
    const QStringList dcrawArguments = {QStringLiteral("-D"), QStringLiteral("-4"), QStringLiteral("-T"),
                                        QStringLiteral("-c"), path};
    QByteArray messages = RunTool(dcraw, dcrawArguments, exitCode, decoded);
    EXPECT_EQ(exitCode, 0) << messages.constData();
    EXPECT_EQ(RampMismatch(decoded), std::string());

    messages = RunTool(unprocessed, {QStringLiteral("-T"), path}, exitCode);
    EXPECT_EQ(exitCode, 0) << messages.constData();
    EXPECT_EQ(RampMismatch(path + QStringLiteral(".tiff")), std::string());

    // A metadata-only flush moves directories, never the data.
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(path), 0u);
        QByteArray model("ramp camera");
        EXPECT_EQ(image.Model(SET, 0, &model, nullptr), 0u);
        ASSERT_EQ(image.Flush(), 0u);
    }
    QFile::remove(decoded);
    messages = RunTool(dcraw, dcrawArguments, exitCode, decoded);
    EXPECT_EQ(exitCode, 0) << messages.constData();
    EXPECT_EQ(RampMismatch(decoded), std::string());
}

} // namespace
