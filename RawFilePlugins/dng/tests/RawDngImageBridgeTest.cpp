// The image records on the bridge road: files the plug-in created, a file
// with Marlo65 data only, and what the bridge keeps of each record.
#include "RawDngImageFixture.h"

#include "DngBridgeStatus.h"
#include "XDebug.h"

#include <QFile>

#include <cstring>

using namespace ImageTest;

TEST_F(RawDngImageRecords, BridgeRawInfoKeepsStorageWidthAndSignificantDepth)
{
    QVPHandle file = BridgeFile("raw.dng");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(m_api->Has(file, Id("RawI")));
    EXPECT_TRUE(m_api->Has(file, Id("RawD")));
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(64, 48, 14, "RGGB", Id("JPEG"))), 0);
    // Until the bridge writes the file it knows the storage width only.
    RFPImageInfo info{};
    ASSERT_EQ(m_api->Get(file, Id("RawI"), info), 0);
    EXPECT_EQ(info.bitsPerSample, 16u);
    EXPECT_EQ(Code(info.layout), "RGGB");
    EXPECT_EQ(info.compression, 0u);
    const std::vector<std::uint16_t> ramp = Ramp(64, 48, 14);
    ASSERT_EQ(m_api->Set(file, Id("RawD"), ramp.data(), ramp.size() * 2), 0);
    ASSERT_EQ(m_api->Flush(file), 0);
    ASSERT_EQ(m_api->Get(file, Id("RawI"), info), 0);
    EXPECT_EQ(info.bitsPerSample, 14u);

    // A later depth replaces the earlier one.
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(64, 48, 12, "RGGB")), 0);
    Done(file);
    {
        const auto stored = Open(File("raw.dng"));
        PublicData pub{};
        OstranePrivateData ostrane{};
        ASSERT_EQ(stored->GetPublicData(pub), 0);
        delete[] pub.array;
        ASSERT_EQ(stored->GetOstranePrivateData(ostrane), 0);
        EXPECT_EQ(pub.rawSampleBits, 16u);
        EXPECT_EQ(pub.rawBitsPerSample, 12u);
        EXPECT_EQ(ostrane.backBitsPerPixel, 12u);
    }

    file = BridgeFile("eight.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(64, 48, 8, "GBRG")), 0);
    ASSERT_EQ(m_api->Get(file, Id("RawI"), info), 0);
    EXPECT_EQ(info.bitsPerSample, 8u);
    EXPECT_EQ(Code(info.compression), "SQRT");
}

TEST_F(RawDngImageRecords, BridgePlanesOfAnotherSizeAreRefusedAndTheFileStillFlushes)
{
    constexpr std::size_t pixels = 16 * 12;
    QVPHandle file = BridgeFile("planes.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(16, 12, 16, "RGB ")), 0);
    ASSERT_EQ(m_api->Set(file, Id("Corr"), Correction()), 0);
    std::vector<std::uint16_t> planes(pixels * 3 + 1);
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = std::uint16_t(i);
    for (const std::size_t samples : {pixels * 3 + 1, pixels * 3 - 1, pixels}) {
        SCOPED_TRACE(samples);
        EXPECT_EQ(m_api->Set(file, Id("RawD"), planes.data(), samples * 2), DngBridgeStatus::kRawSizeMismatch);
    }
    EXPECT_EQ(m_api->Flush(file), 0);
    ASSERT_EQ(m_api->Set(file, Id("RawD"), planes.data(), pixels * 6), 0);
    Done(file);
    file = Opened("planes.dng");
    ASSERT_NE(file, nullptr);
    std::vector<std::uint16_t> back(pixels * 3);
    ASSERT_EQ(m_api->Get(file, Id("RawD"), back.data(), back.size() * 2), 0);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), planes.begin()));
    RFPCorrectionMetaData correction{};
    ASSERT_EQ(m_api->Get(file, Id("Corr"), correction), 0);
    EXPECT_EQ(correction.BlackOffset, 256u);
}

TEST_F(RawDngImageRecords, BridgePixmapsKeepTheirDescriptionAndData)
{
    QVPHandle file = BridgeFile("pixmaps.dng");
    ASSERT_NE(file, nullptr);
    const std::vector<std::uint8_t> preview = Pattern(300, 3);
    const std::vector<std::uint8_t> thumbnail = Pattern(900, 4);
    const struct
    {
        const char* info;
        const char* data;
        RFPImageInfo description;
        const std::vector<std::uint8_t>& pixels;
    } cases[] = {{"PrvI", "PrvD", Info(10, 10, 8, "ILV ", Id("SQRT")), preview},
                 {"TmbI", "TmbD", Info(10, 30, 8, "RGB "), thumbnail}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.info);
        EXPECT_FALSE(m_api->Has(file, IdOf(row.info)));
        EXPECT_FALSE(m_api->Has(file, IdOf(row.data)));
        RFPImageInfo info{};
        EXPECT_EQ(m_api->Get(file, IdOf(row.info), info), 1008);
        std::vector<std::uint8_t> back(row.pixels.size());
        EXPECT_EQ(m_api->Get(file, IdOf(row.data), back.data(), back.size()), 1008);
        EXPECT_EQ(m_api->Get(file, IdOf(row.data), back.data(), 0), -50);
        EXPECT_EQ(m_api->Get(file, IdOf(row.data), back.data(), back.size(), 2), 1003);

        ASSERT_EQ(m_api->Set(file, IdOf(row.info), row.description), 0);
        ASSERT_EQ(m_api->Set(file, IdOf(row.data), row.pixels.data(), row.pixels.size()), 0);
        EXPECT_TRUE(m_api->Has(file, IdOf(row.info)));
        EXPECT_TRUE(m_api->Has(file, IdOf(row.data)));
        ASSERT_EQ(m_api->Get(file, IdOf(row.info), info), 0);
        EXPECT_EQ(std::memcmp(&info, &row.description, sizeof(info)), 0);
        ASSERT_EQ(m_api->Get(file, IdOf(row.data), back.data(), back.size()), 0);
        EXPECT_TRUE(back == row.pixels);
    }

    // A thumbnail read tells whether its size differs from the public
    // thumbnail's block.
    const std::vector<std::uint8_t> publicThumbnail = Pattern(1000, 5);
    std::vector<std::uint8_t> back(thumbnail.size());
    for (const UInt64 publicBytes : {UInt64(1000), UInt64(900)}) {
        SCOPED_TRACE(publicBytes);
        ASSERT_EQ(m_api->Set(file, Id("PTbD"), publicThumbnail.data(), publicBytes), 0);
        QVPData record = QVPRecord(Id("TmbD"), 0, back.data(), back.size());
        record.reply = 7;
        ASSERT_EQ(m_api->Get(file, record), 0);
        EXPECT_EQ(record.reply, publicBytes == 900 ? 0 : 1);
    }
}

TEST_F(RawDngImageRecords, BridgeMarlo65FileDescribesPixmapsWithoutData)
{
    Marlo65PrivateData marlo{};
    marlo.pixmapBitsPerSample = 8;
    marlo.previewWidth = 320;
    marlo.previewHeight = 240;
    marlo.thumbnailWidth = 160;
    marlo.thumbnailHeight = 120;
    ASSERT_TRUE(WriteMarlo65Dng(File("marlo.dng"), PublicData{}, marlo));
    QVPHandle file = Opened("marlo.dng");
    ASSERT_NE(file, nullptr);
    const struct
    {
        const char* id;
        RFPImageInfo expected;
    } cases[] = {{"PrvI", Info(320, 240, 8, "RGB ", Id("LINR"))}, {"TmbI", Info(160, 120, 8, "RGB ", Id("LINR"))}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(m_api->Has(file, IdOf(row.id)));
        RFPImageInfo info{};
        ASSERT_EQ(m_api->Get(file, IdOf(row.id), info), 0);
        EXPECT_EQ(std::memcmp(&info, &row.expected, sizeof(info)), 0);
    }
    EXPECT_TRUE(m_api->Has(file, Id("PrvD")));
    std::vector<std::uint8_t> back(64);
    const QString log = File("debug.log");
    SetDebugLogFile(PathOf(log));
    EXPECT_EQ(m_api->Get(file, Id("PrvD"), back.data(), back.size()), 1008);
    SetDebugLogFile(TKPath());
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_EQ(text.count("int DNGFile::GetPreviewImageData(QVPData *, QVPProgress *, void *): data not available!\n"), 1)
        << text.constData();
    RFPImageInfo info{};
    ASSERT_EQ(m_api->Get(file, Id("PTbI"), info), 0);
    EXPECT_EQ(info.bitsPerSample, 8u);
}

TEST_F(RawDngImageRecords, BridgePublicThumbnailPlanesLandInterleaved)
{
    constexpr unsigned int width = 6;
    constexpr unsigned int height = 4;
    constexpr std::size_t pixels = width * height;
    QVPHandle file = BridgeFile("public.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(8, 8, 14, "RGGB")), 0);
    ASSERT_EQ(m_api->Set(file, Id("PTbI"), Info(width, height, 8, "RGB ")), 0);
    const std::vector<std::uint8_t> planes = Pattern(pixels * 3, 2);
    ASSERT_EQ(m_api->Set(file, Id("PTbD"), planes.data(), planes.size()), 0);
    RFPImageInfo info{};
    ASSERT_EQ(m_api->Get(file, Id("PTbI"), info), 0);
    EXPECT_EQ(info.width, width);
    EXPECT_EQ(info.height, height);
    EXPECT_EQ(Code(info.layout), "RGB ");
    const std::vector<std::uint16_t> ramp = Ramp(8, 8, 14);
    ASSERT_EQ(m_api->Set(file, Id("RawD"), ramp.data(), ramp.size() * 2), 0);
    Done(file);

    Inspect written(File("public.dng"));
    ASSERT_TRUE(written.ok);
    const std::vector<std::uint8_t> stored = written.Pixels(0);
    ASSERT_EQ(stored.size(), planes.size());
    for (std::size_t p = 0; p < pixels; ++p)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(stored[p * 3 + c], planes[c * pixels + p]) << p << " " << c;

    // The host gets back the planes it sent.
    file = Opened("public.dng");
    ASSERT_NE(file, nullptr);
    std::vector<std::uint8_t> back(planes.size());
    ASSERT_EQ(m_api->Get(file, Id("PTbD"), back.data(), back.size()), 0);
    EXPECT_TRUE(back == planes);
}

TEST_F(RawDngImageRecords, BridgeCorrectionKeepsAllButTheReservedWords)
{
    QVPHandle file = BridgeFile("corr.dng");
    ASSERT_NE(file, nullptr);
    // The private record is there, without correction values.
    ASSERT_EQ(m_api->Set(file, Id("PrvI"), Info(4, 4, 8, "ILV ")), 0);
    EXPECT_FALSE(m_api->Has(file, Id("Corr")));
    RFPCorrectionMetaData back{};
    std::memset(&back, 0xAB, sizeof(back));
    ASSERT_EQ(m_api->Get(file, Id("Corr"), back), 0);
    const RFPCorrectionMetaData cleared{};
    EXPECT_EQ(std::memcmp(&back, &cleared, sizeof(back)), 0);

    const RFPCorrectionMetaData sent = Correction();
    ASSERT_EQ(m_api->Set(file, Id("Corr"), sent), 0);
    EXPECT_TRUE(m_api->Has(file, Id("Corr")));
    RFPCorrectionMetaData expected = sent;
    expected.Reserved = 0;
    expected.Reserved1 = 0;
    expected.Reserved2 = 0;
    ASSERT_EQ(m_api->Get(file, Id("Corr"), back), 0);
    EXPECT_EQ(std::memcmp(&back, &expected, sizeof(back)), 0);
    EXPECT_EQ(m_api->Delete(file, Id("Corr")), 1000);
}

TEST_F(RawDngImageRecords, BridgeImageNameKeepsEightBitNames)
{
    QVPHandle file = BridgeFile("name.dng");
    ASSERT_NE(file, nullptr);
    RFPString back{};
    EXPECT_FALSE(m_api->Has(file, Id("ImgN")));
    EXPECT_EQ(m_api->Get(file, Id("ImgN"), back), 1008);

    const struct
    {
        std::size_t count;
        std::size_t readBack;
    } cases[] = {{10, 10}, {255, 255}, {300, 255}, {0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count);
        const RFPString name = Name(row.count);
        ASSERT_EQ(m_api->Set(file, Id("ImgN"), name), 0);
        ASSERT_EQ(m_api->Get(file, Id("ImgN"), back), 0);
        EXPECT_TRUE(m_api->Has(file, Id("ImgN")));
        ASSERT_EQ(back.count, row.readBack);
        EXPECT_EQ(std::memcmp(back.units, name.units, sizeof(back.units)), 0);
    }
    // Blemish data is not kept on this road.
    std::uint8_t block[16] = {};
    EXPECT_EQ(m_api->Set(file, Id("Blem"), block, sizeof(block)), 1000);
    EXPECT_FALSE(m_api->Has(file, Id("Blem")));
}

// Another maker's DNG (read only): its thumbnail is described from
// PublicData as interleaved pixels, and its data comes from the bridge.
TEST_F(RawDngImageRecords, BridgeForeignFileDescribesItsThumbnailFromPublicData)
{
    ASSERT_TRUE(WriteForeignDng(File("foreign.dng"), 8, 6));
    QVPHandle file = Opened("foreign.dng");
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(m_api->Has(file, Id("TmbI")));
    EXPECT_TRUE(m_api->Has(file, Id("TmbD")));
    RFPImageInfo info{};
    ASSERT_EQ(m_api->Get(file, Id("TmbI"), info), 0);
    EXPECT_EQ(Code(info.layout), "ILV ");
    EXPECT_EQ(info.compression, 0u);
    std::vector<std::uint8_t> back(64);
    EXPECT_EQ(m_api->Get(file, Id("TmbD"), back.data(), back.size()), DngBridgeStatus::kNoData);
    EXPECT_EQ(m_api->Get(file, Id("PrvI"), info), 1008);
    RFPImageInfo raw{};
    ASSERT_EQ(m_api->Get(file, Id("RawI"), raw), 0);
    EXPECT_EQ(raw.width, 8u);
    EXPECT_EQ(raw.height, 6u);
    EXPECT_EQ(m_api->Set(file, Id("RawI"), raw), 1009);
}
