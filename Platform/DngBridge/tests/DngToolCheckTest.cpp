// Independent readers check the bridge's layout: dcraw and LibRaw find the
// raw samples, the CFA pattern and the levels; exiftool and libtiff accept
// the file's structure.
#include "DngBridgeTestFiles.h"

#include "CTIFFImageExpansion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace DngTestFiles;

namespace {

constexpr unsigned int kWidth = 4000;
constexpr unsigned int kHeight = 3000;

class DngToolCheck : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_written = WriteRampDng(s_dir->filePath(QStringLiteral("ramp.dng")), kWidth, kHeight, 14);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_written); }

    static QTemporaryDir* s_dir;
    static bool s_written;
};

QTemporaryDir* DngToolCheck::s_dir = nullptr;
bool DngToolCheck::s_written = false;

} // namespace

TEST_F(DngToolCheck, DcrawAndLibRawReadTheRampBack)
{
    if (!HaveTool(QStringLiteral("dcraw")) || !HaveTool(QStringLiteral("unprocessed_raw")))
        GTEST_SKIP() << "dcraw or libraw-bin missing (scripts/packages.txt installs them)";
    const QString dir = s_dir->path();
    const std::vector<std::uint16_t> ramp = Ramp(kWidth, kHeight, 14);

    for (const ToolSamples& read : RawSamplesByTools(dir, QStringLiteral("ramp.dng"))) {
        SCOPED_TRACE(read.reader.toStdString());
        EXPECT_EQ(read.width, kWidth) << read.error.constData();
        EXPECT_EQ(read.height, kHeight);
        EXPECT_TRUE(read.samples == ramp);
    }
}

TEST_F(DngToolCheck, LibRawSeesPatternBlackAndWhite)
{
    if (!HaveTool(QStringLiteral("raw-identify")))
        GTEST_SKIP() << "libraw-bin missing (scripts/packages.txt installs it)";
    const ToolResult identify = RunTool(s_dir->path(), QStringLiteral("raw-identify"), {QStringLiteral("-v"), QStringLiteral("ramp.dng")});
    ASSERT_EQ(identify.exitCode, 0) << identify.err.constData();
    for (const char* expected : {"Filter pattern: RGGB", "black: 256", "Highlight linearity limits: 16383"})
        EXPECT_TRUE(identify.out.contains(expected)) << expected << "\n" << identify.out.constData();
}

TEST_F(DngToolCheck, ExiftoolAndTiffinfoAcceptTheFile)
{
    if (!HaveTool(QStringLiteral("exiftool")) || !HaveTool(QStringLiteral("tiffinfo")))
        GTEST_SKIP() << "exiftool or libtiff-tools missing (scripts/packages.txt installs them)";
    const QList<QByteArray> complaints = ExiftoolComplaints(s_dir->path(), QStringLiteral("ramp.dng"));
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join('\n').constData();
    const ToolResult tiffinfo = RunTool(s_dir->path(), QStringLiteral("tiffinfo"), {QStringLiteral("-D"), QStringLiteral("ramp.dng")});
    EXPECT_EQ(tiffinfo.exitCode, 0);
    EXPECT_TRUE(tiffinfo.err.isEmpty()) << tiffinfo.err.constData();
}

// A LinearRaw image: the host's three planes come back from dcraw as the
// three samples of each pixel.
TEST(DngLinearRawToolCheck, DcrawReadsThePlanesBack)
{
    if (!HaveTool(QStringLiteral("dcraw")))
        GTEST_SKIP() << "dcraw missing (scripts/packages.txt installs it)";
    QTemporaryDir dir;
    constexpr unsigned int width = 60;
    constexpr unsigned int height = 40;
    const std::size_t pixels = std::size_t(width) * height;
    std::vector<std::uint16_t> planes(pixels * 3);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t p = 0; p < pixels; ++p)
            planes[c * pixels + p] = std::uint16_t(1000 * (c + 1) + p);
    {
        DngHelper dng(PathOf(dir.filePath(QStringLiteral("linear.dng"))), kDNGTypeOwn);
        ASSERT_EQ(dng.CreateOstraneDNG(), 0);
        PublicData* pub = dng.GetPublicData();
        pub->rawWidth = width;
        pub->rawHeight = height;
        pub->rawLayout = DngBlockStore::FourCC('R', 'G', 'B', ' ');
        pub->rawBitsPerSample = 16;
        ASSERT_EQ(dng.WriteImageData(planes.data(), planes.size() * 2), 0);
        ASSERT_EQ(dng.Flush(), 0);
    }
    std::vector<std::uint16_t> back(planes.size());
    ASSERT_EQ(Open(dir.filePath(QStringLiteral("linear.dng")))->ReadImageData(back.data(), back.size() * 2), 0);
    EXPECT_TRUE(back == planes);

    const ToolResult dcraw = RunTool(dir.path(), QStringLiteral("dcraw"),
                                     {QStringLiteral("-D"), QStringLiteral("-4"), QStringLiteral("-T"), QStringLiteral("linear.dng")});
    ASSERT_EQ(dcraw.exitCode, 0) << dcraw.err.constData();
    unsigned int w = 0;
    unsigned int h = 0;
    const std::vector<std::uint16_t> samples = SamplesOfTiff(dir.filePath(QStringLiteral("linear.tiff")), w, h);
    ASSERT_EQ(samples.size(), planes.size());
    for (std::size_t p = 0; p < pixels; p += 97)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(samples[p * 3 + c], planes[c * pixels + p]) << p << " " << c;
}
