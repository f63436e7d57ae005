// The raw image, preview, thumbnail, correction, blemish and image-name
// records through the plug-in's entry points, on both roads: a container
// file (a DNG carrying the container's own private data) and a file the
// bridge created.
#include "RawDngImageFixture.h"

#include <cstring>

using namespace ImageTest;

TEST_F(RawDngImageRecords, ContainerRawInfoWritesTheTagsOfItsLayout)
{
    const struct
    {
        const char* name;
        RFPImageInfo info;
        int status;
        QList<unsigned short> bits;   // BitsPerSample afterwards
        unsigned int photometric;     // afterwards
        QByteArray cfa;               // CFAPattern afterwards
        RFPImageInfo back;            // GET afterwards
    } cases[] = {
        {"14-bit RGGB", Info(64, 48, 14, "RGGB"), 0, {16}, 32803, QByteArray("\0\1\1\2", 4), Info(64, 48, 14, "RGGB")},
        {"8-bit BGGR, JPEG", Info(64, 48, 8, "BGGR", Id("JPEG")), 0, {8}, 32803, QByteArray("\2\1\1\0", 4),
         Info(64, 48, 8, "BGGR", Id("JPEG"))},
        {"17-bit GRBG", Info(64, 48, 17, "GRBG"), 0, {17}, 32803, QByteArray("\1\0\2\1", 4), Info(64, 48, 17, "GRBG")},
        {"16-bit planes", Info(64, 48, 16, "RGB "), 0, {16, 16, 16}, 34892, QByteArray(), Info(64, 48, 16, "RGB ")},
        // Refused before size and compression: the file's 4 x 4 raw stays.
        {"Gray", Info(64, 48, 14, "Gray"), 1009, {16}, 32803, QByteArray("\0\1\1\2", 4), Info(4, 4, 14, "RGGB")},
        // No layout tags, but size and compression; the file's own mosaic is
        // GRBG.
        {"unknown code", Info(64, 48, 12, "XYZW"), 0, {16}, 32803, QByteArray("\1\0\2\1", 4), Info(64, 48, 12, "GRBG")},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QVPHandle file = ContainerFile("info.dng");
        ASSERT_NE(file, nullptr);
        if (row.status != 0) { // the file's own raw directory as it came
            ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(4, 4, 14, "RGGB")), 0);
        }
        EXPECT_EQ(m_api->Set(file, Id("RawI"), row.info), row.status);
        RFPImageInfo back{};
        ASSERT_EQ(m_api->Get(file, Id("RawI"), back), 0);
        EXPECT_EQ(back.width, row.back.width);
        EXPECT_EQ(back.height, row.back.height);
        EXPECT_EQ(back.bitsPerSample, row.back.bitsPerSample);
        EXPECT_EQ(Code(back.layout), Code(row.back.layout));
        EXPECT_EQ(back.compression, row.back.compression);
        EXPECT_TRUE(m_api->Has(file, Id("RawI")));
        Done(file);

        Inspect written(File("info.dng"));
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(written.Bits(kRawIfd), row.bits);
        EXPECT_EQ(written.Photometric(kRawIfd), row.photometric);
        EXPECT_EQ(written.Cfa(kRawIfd), row.cfa);
    }
}

TEST_F(RawDngImageRecords, ContainerRawInfoReadsPatternsOfThreeAndFiveEntries)
{
    const struct
    {
        QByteArray pattern;
        const char* layout;
    } cases[] = {{QByteArray("\0\1\2", 3), "RGB "}, {QByteArray("\0\1\1\2\1", 5), "UNKN"}, {QByteArray("\2\7\1\0", 4), ""}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.layout);
        ASSERT_TRUE(WriteContainerDng(File("pattern.dng")));
        {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.Open(File("pattern.dng")), 0);
            QByteArray pattern = row.pattern;
            ASSERT_EQ(image.CFAPattern(Op::SET, kRawIfd, &pattern, nullptr), 0);
            EPhotometricInterpretation cfa = PhotometricCFA;
            image.PhotometricInterpretation(Op::SET, kRawIfd, &cfa, nullptr);
            ASSERT_EQ(image.Close(), 0);
        }
        QVPHandle file = Opened("pattern.dng");
        ASSERT_NE(file, nullptr);
        RFPImageInfo info{};
        ASSERT_EQ(m_api->Get(file, Id("RawI"), info), 0);
        // "B", an unknown index (a zero byte), "G", "R".
        const UInt32 expected = row.layout[0] != '\0' ? IdOf(row.layout)
                                                      : (UInt32('B') << 24 | UInt32('G') << 8 | UInt32('R'));
        EXPECT_EQ(info.layout, expected) << Code(info.layout);
        m_api->Close(file);
        m_open.clear();
    }
}

// Every info record on both roads: version before size; sizes one off.
TEST_F(RawDngImageRecords, FixedSizeRecordsCheckVersionBeforeSize)
{
    QVPHandle container = ContainerFile("checks.dng");
    QVPHandle bridge = BridgeFile("checks-bridge.dng");
    ASSERT_NE(container, nullptr);
    ASSERT_NE(bridge, nullptr);
    const struct
    {
        const char* id;
        UInt64 size;
    } records[] = {{"RawI", 20}, {"PrvI", 20}, {"TmbI", 20}, {"PTbI", 20}, {"Corr", 104}, {"ImgN", 512}};
    std::vector<std::uint8_t> buffer(1024);
    for (QVPHandle file : {container, bridge}) {
        for (const auto& record : records) {
            SCOPED_TRACE(std::string(record.id) + (file == container ? " container" : " bridge"));
            const UInt32 id = IdOf(record.id);
            const struct
            {
                UInt32 version;
                UInt64 size;
                int status;
            } cases[] = {{0, record.size, 1003}, {2, record.size + 1, 1003}, {1, record.size - 1, 1004},
                         {1, record.size + 1, 1004}};
            for (const auto& row : cases) {
                EXPECT_EQ(m_api->Set(file, id, buffer.data(), row.size, row.version), row.status);
                EXPECT_EQ(m_api->Get(file, id, buffer.data(), row.size, row.version), row.status);
            }
        }
    }
}

TEST_F(RawDngImageRecords, ContainerRawDataKeepsMosaicsAndPlanes)
{
    constexpr unsigned int width = 64;
    constexpr unsigned int height = 48;
    const std::vector<std::uint16_t> ramp = Ramp(width, height, 14);
    QVPHandle file = ContainerFile("mosaic.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(width, height, 14, "RGGB")), 0);

    // A record naming another image is accepted without effect on SET and
    // refused on GET.
    QVPData other = QVPRecord(Id("RawD"), 0, const_cast<std::uint16_t*>(ramp.data()), ramp.size() * 2, 1);
    EXPECT_EQ(m_api->Set(file, other), 0);
    EXPECT_EQ(m_api->Get(file, other), 1008);

    ASSERT_EQ(m_api->Set(file, Id("RawD"), ramp.data(), ramp.size() * 2), 0);
    std::vector<std::uint16_t> back(ramp.size());
    ASSERT_EQ(m_api->Get(file, Id("RawD"), back.data(), back.size() * 2), 0);
    EXPECT_TRUE(back == ramp);
    EXPECT_TRUE(m_api->Has(file, Id("RawD")));
    EXPECT_EQ(m_api->Delete(file, Id("RawD")), 200);

    // Three planes: red, green, blue.
    const std::size_t pixels = std::size_t(width) * height;
    std::vector<std::uint16_t> planes(pixels * 3);
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i] = std::uint16_t(i * 7 + i / pixels);
    ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(width, height, 16, "RGB ")), 0);
    ASSERT_EQ(m_api->Set(file, Id("RawD"), planes.data(), planes.size() * 2), 0);
    std::vector<std::uint16_t> planesBack(planes.size());
    ASSERT_EQ(m_api->Get(file, Id("RawD"), planesBack.data(), planesBack.size() * 2), 0);
    EXPECT_TRUE(planesBack == planes);
    // Anything but exactly three planes would run past one of the blocks.
    for (const std::size_t samples : {planes.size() - 1, planes.size() + 1, pixels}) {
        SCOPED_TRACE(samples);
        std::vector<std::uint16_t> wrong(samples);
        EXPECT_EQ(m_api->Set(file, Id("RawD"), wrong.data(), wrong.size() * 2), 1009);
        EXPECT_EQ(m_api->Get(file, Id("RawD"), wrong.data(), wrong.size() * 2), 1008);
    }
    Done(file);

    // The file holds the planes as LinearRaw triples.
    Inspect written(File("mosaic.dng"));
    ASSERT_TRUE(written.ok);
    const std::vector<std::uint8_t> stored = written.Pixels(kRawIfd);
    ASSERT_EQ(stored.size(), planes.size() * 2);
    const auto* triples = reinterpret_cast<const std::uint16_t*>(stored.data());
    for (const std::size_t p : {std::size_t(0), std::size_t(1), pixels - 1})
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(triples[p * 3 + c], planes[c * pixels + p]) << p << " " << c;
}

TEST_F(RawDngImageRecords, ContainerPreviewIsSwappedByItsByteOrder)
{
    const std::vector<std::uint8_t> block = Pattern(64, 5);
    std::vector<std::uint8_t> swapped = block;
    for (std::size_t i = 0; i < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    enum class Order { kTrue, kFalse, kAbsent };
    const struct
    {
        const char* name;
        UInt32 bits;
        Order order;
        bool expectSwapped;
    } cases[] = {
        {"16 bits, machine order", 16, Order::kTrue, false}, {"16 bits, other order", 16, Order::kFalse, true},
        {"9 bits, other order", 9, Order::kFalse, true},     {"8 bits, other order", 8, Order::kFalse, false},
        {"17 bits, other order", 17, Order::kFalse, false},  {"16 bits, file order as machine", 16, Order::kAbsent, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QVPHandle file = ContainerFile("preview.dng");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(m_api->Set(file, Id("PrvI"), Info(4, 4, row.bits, "ILV ")), 0);
        ASSERT_EQ(m_api->Set(file, Id("PrvD"), block.data(), block.size()), 0);
        Done(file);
        if (row.order != Order::kTrue) {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.Open(File("preview.dng")), 0);
            if (row.order == Order::kFalse)
                ASSERT_TRUE(image.SetDNGPrivateDataParameter(QStringLiteral("PreviewImageData1"),
                                                             QStringLiteral("1ByteOrder"), false));
            else
                ASSERT_TRUE(image.DeleteDNGPrivateData(QStringLiteral("PreviewImageData1"), QStringLiteral("1ByteOrder")));
            ASSERT_EQ(image.Close(), 0);
        }
        file = Opened("preview.dng");
        ASSERT_NE(file, nullptr);
        std::vector<std::uint8_t> back(block.size());
        ASSERT_EQ(m_api->Get(file, Id("PrvD"), back.data(), back.size()), 0);
        EXPECT_TRUE(back == (row.expectSwapped ? swapped : block));
        m_api->Close(file);
        m_open.clear();
    }
}

TEST_F(RawDngImageRecords, ContainerPreviewAndThumbnailTables)
{
    QVPHandle file = ContainerFile("tables.dng");
    ASSERT_NE(file, nullptr);
    for (const char* id : {"PrvI", "PrvD", "TmbI", "TmbD"}) {
        SCOPED_TRACE(id);
        const UInt32 code = IdOf(id);
        EXPECT_FALSE(m_api->Has(file, code));
        EXPECT_EQ(m_api->Delete(file, code), 170);
    }
    // A missing preview description is an error; a missing thumbnail's reads
    // as cleared.
    RFPImageInfo info{};
    EXPECT_EQ(m_api->Get(file, Id("PrvI"), info), 1008);
    EXPECT_EQ(m_api->Get(file, Id("TmbI"), info), 0);
    EXPECT_EQ(Code(info.layout), "UNKN");
    EXPECT_EQ(info.width, 0u);

    // Blocks of fewer than two bytes are accepted and not stored.
    const std::uint8_t one = 7;
    EXPECT_EQ(m_api->Set(file, Id("TmbD"), &one, 1), 0);
    EXPECT_FALSE(m_api->Has(file, Id("TmbD")));

    const RFPImageInfo thumbnail = Info(16, 12, 8, "ILV ", Id("LINR"));
    ASSERT_EQ(m_api->Set(file, Id("TmbI"), thumbnail), 0);
    ASSERT_EQ(m_api->Get(file, Id("TmbI"), info), 0);
    EXPECT_EQ(std::memcmp(&info, &thumbnail, sizeof(info)), 0);
    const std::vector<std::uint8_t> pixels = Pattern(16 * 12 * 3, 1);
    ASSERT_EQ(m_api->Set(file, Id("TmbD"), pixels.data(), pixels.size()), 0);
    EXPECT_TRUE(m_api->Has(file, Id("TmbD")));
    std::vector<std::uint8_t> back(pixels.size());
    ASSERT_EQ(m_api->Get(file, Id("TmbD"), back.data(), back.size()), 0);
    EXPECT_TRUE(back == pixels);
    EXPECT_EQ(m_api->Get(file, Id("TmbD"), back.data(), back.size() - 1), 1008);
    EXPECT_EQ(m_api->Delete(file, Id("TmbD")), 0);
    EXPECT_FALSE(m_api->Has(file, Id("TmbD")));
    EXPECT_TRUE(m_api->Has(file, Id("TmbI")));
}

TEST_F(RawDngImageRecords, ContainerPublicThumbnailLandsInterleavedInDirectoryZero)
{
    QVPHandle file = ContainerFile("public.dng");
    ASSERT_NE(file, nullptr);
    RFPImageInfo info{};
    ASSERT_EQ(m_api->Set(file, Id("PTbI"), Info(6, 4, 8, "Gray")), 0);
    ASSERT_EQ(m_api->Get(file, Id("PTbI"), info), 0);
    EXPECT_EQ(Code(info.layout), "Gray");
    EXPECT_EQ(info.bitsPerSample, 8u);

    constexpr unsigned int width = 6;
    constexpr unsigned int height = 4;
    constexpr std::size_t pixels = width * height;
    ASSERT_EQ(m_api->Set(file, Id("PTbI"), Info(width, height, 8, "RGB ")), 0);
    ASSERT_EQ(m_api->Get(file, Id("PTbI"), info), 0);
    EXPECT_EQ(Code(info.layout), "RGB ");
    const std::vector<std::uint8_t> planes = Pattern(pixels * 3, 9);
    EXPECT_EQ(m_api->Set(file, Id("PTbD"), planes.data(), planes.size() - 1), 1009);
    ASSERT_EQ(m_api->Set(file, Id("PTbD"), planes.data(), planes.size()), 0);
    EXPECT_TRUE(m_api->Has(file, Id("PTbD")));
    std::vector<std::uint8_t> back(planes.size());
    EXPECT_EQ(m_api->Get(file, Id("PTbD"), back.data(), back.size()), 200);
    EXPECT_EQ(m_api->Delete(file, Id("PTbI")), 200);
    Done(file);

    Inspect written(File("public.dng"));
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.Photometric(0), 2u);
    EXPECT_EQ(written.Bits(0), (QList<unsigned short>{8, 8, 8}));
    EPlanarConfiguration planar = PlanarSeparate;
    ASSERT_EQ(written.image.PlanarConfiguration(Op::GET, 0, &planar, nullptr), 0);
    EXPECT_EQ(planar, PlanarChunky);
    const std::vector<std::uint8_t> stored = written.Pixels(0);
    ASSERT_EQ(stored.size(), planes.size());
    for (std::size_t p = 0; p < pixels; ++p)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(stored[p * 3 + c], planes[c * pixels + p]) << p << " " << c;
}

TEST_F(RawDngImageRecords, ContainerGrayThumbnailIsOneBlackIsZeroSample)
{
    QVPHandle file = ContainerFile("gray.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Set(file, Id("PTbI"), Info(8, 8, 8, "Gray")), 0);
    Done(file);
    Inspect written(File("gray.dng"));
    ASSERT_TRUE(written.ok);
    EXPECT_EQ(written.Photometric(0), 1u);
    EXPECT_EQ(written.Bits(0), QList<unsigned short>{8});
    unsigned short samples = 0;
    ASSERT_EQ(written.image.SamplesPerPixel(Op::GET, 0, &samples, nullptr), 0);
    EXPECT_EQ(samples, 1);
}

TEST_F(RawDngImageRecords, ContainerCorrectionWritesLevelsOfTheStoredDepth)
{
    const struct
    {
        const char* name;
        const char* layout; // "" leaves the file's raw directory alone
        UInt32 bits;
        unsigned int photometric;
        QList<unsigned int> black;
        QList<unsigned short> white;
    } cases[] = {
        {"CFA 14 bits", "RGGB", 14, 32803, {256}, {16383}},
        {"CFA 16 bits", "RGGB", 16, 32803, {256}, {65535}},
        {"CFA 12 bits", "GRBG", 12, 32803, {256}, {4095}},
        {"LinearRaw 15 bits", "RGB ", 15, 34892, {256, 256, 256}, {32767, 32767, 32767}},
        {"CFA, depth never given", "", 0, 32803, {256}, {16383}},
        // The levels the file came with stay.
        {"RGB directory", "", 0, 2, {0}, {16383}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteContainerDng(File("corr.dng")));
        if (row.photometric == 2) {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.Open(File("corr.dng")), 0);
            EPhotometricInterpretation rgb = PhotometricRGB;
            image.PhotometricInterpretation(Op::SET, kRawIfd, &rgb, nullptr);
            ASSERT_EQ(image.Close(), 0);
        }
        QVPHandle file = Opened("corr.dng");
        ASSERT_NE(file, nullptr);
        if (row.layout[0] != '\0') {
            ASSERT_EQ(m_api->Set(file, Id("RawI"), Info(4, 4, row.bits, row.layout)),
                      0);
        }
        const RFPCorrectionMetaData sent = Correction();
        ASSERT_EQ(m_api->Set(file, Id("Corr"), sent), 0);
        RFPCorrectionMetaData back{};
        ASSERT_EQ(m_api->Get(file, Id("Corr"), back), 0);
        RFPCorrectionMetaData expected = sent;
        expected.Reserved2 = 70000 & 0xFFFF;
        if (row.photometric == 2)
            expected.BlackOffset = 0;
        EXPECT_EQ(std::memcmp(&back, &expected, sizeof(back)), 0);
        Done(file);

        Inspect written(File("corr.dng"));
        ASSERT_TRUE(written.ok);
        QList<unsigned int> black;
        QList<unsigned short> white;
        written.image.BlackLevel(Op::GET, kRawIfd, &black, nullptr);
        written.image.WhiteLevel(Op::GET, kRawIfd, &white, nullptr);
        EXPECT_EQ(black, row.black);
        EXPECT_EQ(white, row.white);
    }
}

TEST_F(RawDngImageRecords, ContainerCorrectionBlackComesFromTheTagThenTheEntity)
{
    ASSERT_TRUE(WriteContainerDng(File("black.dng")));
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(File("black.dng")), 0);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter(QStringLiteral("CorrectionMetaData1"),
                                                     QStringLiteral("1BlackOffset"), 200));
        ASSERT_EQ(image.DeleteTag(kRawIfd, 50714), 0u);
        ASSERT_EQ(image.Close(), 0);
    }
    QVPHandle file = Opened("black.dng");
    ASSERT_NE(file, nullptr);
    RFPCorrectionMetaData back{};
    ASSERT_EQ(m_api->Get(file, Id("Corr"), back), 0);
    EXPECT_EQ(back.BlackOffset, 200u);
    ASSERT_EQ(m_api->Set(file, Id("Corr"), Correction()), 0);
    ASSERT_EQ(m_api->Get(file, Id("Corr"), back), 0);
    EXPECT_EQ(back.BlackOffset, 256u);

    // DELETE drops the table but not the level tags.
    EXPECT_TRUE(m_api->Has(file, Id("Corr")));
    EXPECT_EQ(m_api->Delete(file, Id("Corr")), 0);
    EXPECT_EQ(m_api->Delete(file, Id("Corr")), 170);
    EXPECT_FALSE(m_api->Has(file, Id("Corr")));
    ASSERT_EQ(m_api->Get(file, Id("Corr"), back), 0);
    RFPCorrectionMetaData onlyBlack{};
    onlyBlack.BlackOffset = 256;
    EXPECT_EQ(std::memcmp(&back, &onlyBlack, sizeof(back)), 0);
}

TEST_F(RawDngImageRecords, ContainerBlemishLengthsAndBuffer)
{
    QVPHandle file = ContainerFile("blemish.dng");
    ASSERT_NE(file, nullptr);
    std::uint8_t sentinel = 0;
    QVPData record = QVPRecord(Id("Blem"), 0, &sentinel, 99);
    EXPECT_EQ(m_api->Get(file, record), 1008);
    EXPECT_EQ(record.pData, nullptr);
    EXPECT_EQ(record.length, 0u);
    EXPECT_FALSE(m_api->Has(file, Id("Blem")));

    const struct
    {
        UInt64 bytes;
        int status;
    } cases[] = {{10, 1004}, {11, 0}, {3071999, 0}, {3072000, 1004}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bytes);
        const std::vector<std::uint8_t> block = Pattern(unsigned(row.bytes), unsigned(row.bytes));
        EXPECT_EQ(m_api->Set(file, Id("Blem"), block.data(), block.size()), row.status);
        if (row.status != 0)
            continue;
        // The caller's pointer and length are replaced by the plug-in's.
        record = QVPRecord(Id("Blem"), 0, &sentinel, 1);
        ASSERT_EQ(m_api->Get(file, record), 0);
        ASSERT_NE(record.pData, &sentinel);
        ASSERT_EQ(record.length, row.bytes);
        EXPECT_EQ(std::memcmp(record.pData, block.data(), block.size()), 0);
    }
    EXPECT_EQ(m_api->Set(file, Id("Blem"), &sentinel, 11, 2), 1003);
    EXPECT_TRUE(m_api->Has(file, Id("Blem")));
    Done(file);

    // Kept with the file.
    file = Opened("blemish.dng");
    ASSERT_NE(file, nullptr);
    record = QVPRecord(Id("Blem"), 0, &sentinel, 1);
    ASSERT_EQ(m_api->Get(file, record), 0);
    EXPECT_EQ(record.length, 3071999u);
    EXPECT_EQ(m_api->Delete(file, Id("Blem")), 0);
    EXPECT_EQ(m_api->Delete(file, Id("Blem")), 170);
    EXPECT_FALSE(m_api->Has(file, Id("Blem")));
}

namespace {

QString RawFileNameOf(const QString& file)
{
    CTIFFImageExpansion image;
    QString name;
    if (image.Open(file) == 0)
        image.XMP_crsRawFileName(false, name);
    return name;
}

} // namespace

TEST_F(RawDngImageRecords, ContainerImageNameCountsAndMirror)
{
    QVPHandle file = ContainerFile("name.dng");
    ASSERT_NE(file, nullptr);
    RFPString back{};
    ASSERT_EQ(m_api->Get(file, Id("ImgN"), back), 0);
    EXPECT_EQ(back.count, 0);

    const RFPString ten = Name(10);
    ASSERT_EQ(m_api->Set(file, Id("ImgN"), ten), 0);
    const struct
    {
        std::size_t count;
        int status;
        std::size_t readBack;
    } cases[] = {{256, 1004, 10}, {255, 0, 255}, {0, 0, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count);
        const RFPString name = Name(row.count, u'\u00e0');
        EXPECT_EQ(m_api->Set(file, Id("ImgN"), name), row.status);
        ASSERT_EQ(m_api->Get(file, Id("ImgN"), back), 0);
        ASSERT_EQ(back.count, row.readBack);
        if (row.status == 0) {
            EXPECT_EQ(std::memcmp(&back, &name, sizeof(back)), 0);
        }
    }
    Done(file);
    // The last non-empty name is mirrored; the empty one left it alone.
    const RFPString longest = Name(255, u'\u00e0');
    const QString mirrored = QString::fromUtf16(reinterpret_cast<const char16_t*>(longest.units), 255);
    EXPECT_EQ(RawFileNameOf(File("name.dng")), mirrored);

    // Another writer's long name reads as its first 255 units.
    {
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(File("name.dng")), 0);
        ASSERT_TRUE(image.SetDNGPrivateDataParameter(QStringLiteral("ImageName1"), QStringLiteral("1Name"),
                                                     QString(300, QChar('z'))));
        ASSERT_EQ(image.Close(), 0);
    }
    file = Opened("name.dng");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(m_api->Get(file, Id("ImgN"), back), 0);
    EXPECT_EQ(back.count, 255);
    EXPECT_EQ(back.units[254], u'z');
    EXPECT_EQ(m_api->Delete(file, Id("ImgN")), 0);
    EXPECT_FALSE(m_api->Has(file, Id("ImgN")));
    Done(file);
    EXPECT_EQ(RawFileNameOf(File("name.dng")), mirrored);
}

// The raw image records use the directory Open chose: the last one whose
// subfile flags are all clear, else directory 1.
TEST_F(RawDngImageRecords, ContainerRawRecordsUseTheLastFullResolutionDirectory)
{
    const struct
    {
        const char* name;
        bool reduced[3]; // directories 0 (the preview), 1 (the raw), 2 (added)
        unsigned int width;
    } cases[] = {
        {"0 and 2 qualify", {false, true, false}, 10},
        {"1 and 2 qualify", {true, false, false}, 10},
        {"only 0 qualifies", {false, true, true}, 8},
        {"none qualifies", {true, true, true}, 4},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(WriteContainerDng(File("directories.dng")));
        {
            CTIFFImageExpansion image;
            ASSERT_EQ(image.Open(File("directories.dng")), 0);
            ASSERT_EQ(image.AddIFD(1, true), 0u);
            std::vector<std::uint16_t> samples(10 * 10, 100);
            bool swapped = false;
            ASSERT_EQ(image.SetImageData(2, 10, 10, samples.data(), unsigned(samples.size() * 2), CompressionNone, swapped),
                      0u);
            EPhotometricInterpretation cfa = PhotometricCFA;
            image.PhotometricInterpretation(Op::SET, 2, &cfa, nullptr);
            QByteArray pattern("\0\1\1\2", 4);
            image.CFAPattern(Op::SET, 2, &pattern, nullptr);
            QList<unsigned short> bits = {16};
            image.BitsPerSample(Op::SET, 2, &bits, nullptr);
            for (unsigned int ifd = 0; ifd < 3; ++ifd) {
                SSubfileType flags;
                flags.bReducedResolution = row.reduced[ifd];
                ASSERT_EQ(image.SubfileType(Op::SET, ifd, &flags, nullptr), 0u);
            }
            ASSERT_EQ(image.Close(), 0u);
        }
        QVPHandle file = Opened("directories.dng");
        ASSERT_NE(file, nullptr);
        RFPImageInfo info{};
        ASSERT_EQ(m_api->Get(file, Id("RawI"), info), 0);
        EXPECT_EQ(info.width, row.width);
        m_api->Close(file);
        m_open.clear();
    }
}
