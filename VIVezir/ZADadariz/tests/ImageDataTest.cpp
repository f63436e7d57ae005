#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"
#include "TiffTestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using TiffTest::Bytes;
using TiffTest::WriteFile;

namespace {

constexpr auto GET = CTIFFImageExpansion::GET;
constexpr auto HAS = CTIFFImageExpansion::HAS;

// 4 x 2 pixels of 16 bits in two strips of one row each, at 300 and 308.
QString SixteenBitStrips(const QTemporaryDir& dir, bool big)
{
    Bytes b(big);
    b.Header(8);
    b.Directory(8,
                {{256, 3, 1, 4},
                 {257, 3, 1, 2},
                 {258, 3, 1, 16},
                 {259, 3, 1, 1},
                 {273, 4, 2, 200},
                 {278, 3, 1, 1},
                 {279, 4, 2, 208}},
                0);
    b.At(200);
    b.U32(300);
    b.U32(308);
    b.U32(8);
    b.U32(8);
    b.At(300);
    for (std::uint32_t v = 1; v <= 8; ++v)
        b.U16(v * 0x0101 + 0x1000);
    return WriteFile(dir, big ? "mm.tif" : "ii.tif", b.Data());
}

// A compressed 4 x 2 image in two tiles of 5 and 3 bytes, plus a strip of 2
// bytes that a tile reader must not touch.
QString TiledFile(const QTemporaryDir& dir)
{
    Bytes b(false);
    b.Header(8);
    b.Directory(8,
                {{256, 3, 1, 4},
                 {257, 3, 1, 2},
                 {259, 3, 1, 7},
                 {273, 4, 1, 400},
                 {279, 4, 1, 2},
                 {322, 3, 1, 2},
                 {323, 3, 1, 2},
                 {324, 4, 2, 200},
                 {325, 4, 2, 208}},
                0);
    b.At(200);
    b.U32(300);
    b.U32(305);
    b.U32(5);
    b.U32(3);
    b.At(300);
    b.Raw({'A', 'A', 'A', 'A', 'A', 'B', 'B', 'B'});
    b.At(400);
    b.Raw({'S', 'S'});
    return WriteFile(dir, "tiled.tif", b.Data());
}

TEST(ImageData, SixteenBitStripsArriveInHostOrder)
{
    for (const bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        QTemporaryDir dir;
        CTIFFImageExpansion image;
        ASSERT_EQ(image.Open(SixteenBitStrips(dir, big)), 0u);
        std::vector<unsigned short> pixels(8, 0);
        void* buffer = pixels.data();
        unsigned int size = 16;
        unsigned int width = 0;
        unsigned int height = 0;
        bool uncompressed = false;
        ECompression compression = CompressionJPEG;
        EXPECT_EQ(image.GetImageData(0, width, height, &buffer, size, true, uncompressed, compression, false), 0u);
        EXPECT_EQ(width, 4u);
        EXPECT_EQ(height, 2u);
        EXPECT_TRUE(uncompressed);
        EXPECT_EQ(compression, CompressionNone);
        EXPECT_EQ(size, 16u);
        for (unsigned int i = 0; i < 8; ++i)
            EXPECT_EQ(pixels[i], (i + 1) * 0x0101 + 0x1000);

        void* held = nullptr;
        unsigned int heldSize = 0;
        EXPECT_EQ(image.GetImageData(0, width, height, &held, heldSize, false, uncompressed, compression, true), 0u);
        ASSERT_EQ(heldSize, 16u);
        EXPECT_FALSE(uncompressed);
        const auto* bytes = static_cast<const unsigned char*>(held);
        EXPECT_EQ(bytes[0], big ? 0x11 : 0x01); // as stored in the file
        EXPECT_EQ(bytes[14], big ? 0x18 : 0x08);
    }
}

TEST(ImageData, ShortBufferKeepsTheStripsThatFit)
{
    QTemporaryDir dir;
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(SixteenBitStrips(dir, false)), 0u);
    std::vector<unsigned char> buffer(15, 0xEE);
    void* data = buffer.data();
    unsigned int size = 15;
    unsigned int width = 0;
    unsigned int height = 0;
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    EXPECT_EQ(image.GetImageData(0, width, height, &data, size, false, uncompressed, compression, false), 830u);
    EXPECT_EQ(buffer[0], 0x01);
    EXPECT_EQ(buffer[7], 0x14);
    EXPECT_EQ(buffer[8], 0xEE);
}

TEST(ImageData, CompressedDataIsReadFromTiles)
{
    QTemporaryDir dir;
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(TiledFile(dir)), 0u);
    QByteArray all(8, '\0');
    void* data = all.data();
    unsigned int size = 8;
    unsigned int width = 0;
    unsigned int height = 0;
    bool uncompressed = true;
    ECompression compression = CompressionNone;
    EXPECT_EQ(image.GetImageData(0, width, height, &data, size, true, uncompressed, compression, false), 0u);
    EXPECT_EQ(all, QByteArray("AAAAABBB"));
    EXPECT_FALSE(uncompressed);
    EXPECT_EQ(compression, CompressionJPEG);

    for (const bool refer : {false, true}) {
        SCOPED_TRACE(refer ? "held" : "buffer");
        QByteArray tile(8, '.');
        void* target = refer ? nullptr : tile.data();
        unsigned int capacity = refer ? 0 : 8;
        unsigned int tileWidth = 0;
        unsigned int tileLength = 0;
        EXPECT_EQ(image.GetOneImageTileData(0, 1, tileWidth, tileLength, &target, capacity, false, uncompressed,
                                            compression, refer),
                  0u);
        EXPECT_EQ(tileWidth, 2u);
        EXPECT_EQ(tileLength, 2u);
        if (refer) {
            EXPECT_EQ(QByteArray(static_cast<const char*>(target), static_cast<int>(capacity)), QByteArray("BBB"));
        } else {
            EXPECT_EQ(tile, QByteArray("BBB....."));
        }
        // One past the last tile reads nothing.
        QByteArray untouched(8, '.');
        void* past = refer ? nullptr : untouched.data();
        unsigned int pastSize = refer ? 0 : 8;
        EXPECT_EQ(image.GetOneImageTileData(0, 2, tileWidth, tileLength, &past, pastSize, false, uncompressed,
                                            compression, refer),
                  0u);
        EXPECT_EQ(untouched, QByteArray(8, '.'));
        if (refer) {
            EXPECT_EQ(past, nullptr);
        }
    }
    QByteArray small(4, '.');
    void* target = small.data();
    unsigned int capacity = 4;
    unsigned int tileWidth = 0;
    unsigned int tileLength = 0;
    EXPECT_EQ(image.GetOneImageTileData(0, 0, tileWidth, tileLength, &target, capacity, false, uncompressed,
                                        compression, false),
              830u);
    EXPECT_EQ(small, QByteArray(4, '.'));
}

TEST(ImageData, SetImageDataWritesOneUncompressedStrip)
{
    QTemporaryDir dir;
    const QString path = TiledFile(dir);
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(path), 0u);
    QByteArray pixels("0123456789ABCDEF");
    bool swapped = true;
    EXPECT_EQ(image.SetImageData(0, 4, 4, pixels.data(), 16, CompressionJPEG, swapped), 0u);
    EXPECT_FALSE(swapped);
    ECompression compression = CompressionJPEG;
    EXPECT_EQ(image.Compression(GET, 0, &compression, nullptr), 0u);
    EXPECT_EQ(compression, CompressionNone);
    EXPECT_EQ(image.TileField(HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(image.HasTag(0, 322), TiffCode::kTagNotFound);
    SStripData strips;
    EXPECT_EQ(image.StripData(GET, 0, &strips, nullptr), 0u);
    EXPECT_EQ(strips.nRowsPerStrip, 4u);
    ASSERT_EQ(strips.listStripOffsets.size(), 1);
    EXPECT_EQ(strips.listStripOffsets.first() % 2, 0u);
    EXPECT_EQ(strips.listStripByteCounts, QList<unsigned int>{16});
    image.Close();

    const QByteArray file = TiffTest::ReadFile(path);
    EXPECT_EQ(file.mid(static_cast<int>(strips.listStripOffsets.first()), 16), pixels);
    CTIFFImageExpansion reopened;
    ASSERT_EQ(reopened.Open(path), 0u);
    QByteArray back(16, '\0');
    void* data = back.data();
    unsigned int size = 16;
    unsigned int width = 0;
    unsigned int height = 0;
    bool uncompressed = false;
    EXPECT_EQ(reopened.GetImageData(0, width, height, &data, size, false, uncompressed, compression, false), 0u);
    EXPECT_EQ(back, pixels);
    EXPECT_EQ(width, 4u);
}

TEST(ImageData, BufferReadCopiesDataReplacedInMemory)
{
    QTemporaryDir dir;
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(SixteenBitStrips(dir, false)), 0u);
    QByteArray fresh("freshbytes......");
    ASSERT_EQ(image.SetFarData(0, 273, fresh.data(), 16, false, false), 0u);
    QByteArray back(16, '\0');
    void* data = back.data();
    unsigned int size = 16;
    unsigned int width = 0;
    unsigned int height = 0;
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    EXPECT_EQ(image.GetImageData(0, width, height, &data, size, false, uncompressed, compression, false), 0u);
    EXPECT_EQ(back, fresh);
}

TEST(ImageData, DescriptionTagsFollowTheirTypeRules)
{
    QTemporaryDir dir;
    Bytes b(false);
    b.Header(8);
    b.Directory(8, {{256, 3, 1, 4}, {273, 8, 1, 100}, {279, 4, 1, 2}, {324, 8, 1, 100}, {325, 4, 1, 2}}, 0);
    CTIFFImageExpansion image;
    ASSERT_EQ(image.Open(WriteFile(dir, "odd.tif", b.Data())), 0u);
    EXPECT_EQ(image.ImageSize(HAS, 0, nullptr, nullptr), TiffCode::kTagNotFound);
    SSize extent{7, 7};
    EXPECT_EQ(image.ImageSize(GET, 0, &extent, nullptr), TiffCode::kTagNotFound);
    SStripData strips;
    EXPECT_EQ(image.StripData(GET, 0, &strips, nullptr), 0u);
    EXPECT_TRUE(strips.listStripOffsets.isEmpty());
    EXPECT_EQ(strips.listStripByteCounts, QList<unsigned int>{2});
    STileField tiles;
    EXPECT_EQ(image.TileField(GET, 0, &tiles, nullptr), TiffCode::kTagNotFound);
    EXPECT_EQ(image.StripData(CTIFFImageExpansion::SIZE, 0, &strips, nullptr), ImageCode::kNotSupported);

    CTIFFImageExpansion closed;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int size = 0;
    void* data = nullptr;
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    EXPECT_EQ(closed.GetImageData(0, width, height, &data, size, false, uncompressed, compression, true),
              TiffCode::kNotOpen);
}

// SetImageData writes the caller's strip without copying it first: once it
// returns, the image holds no reference to the caller's bytes, whether its
// flush wrote them (read back from the file) or failed (a copy is kept for
// the next write).
TEST(ImageData, SetImageDataKeepsNoReferenceToTheCallersStrip)
{
    const QByteArray pixels("0123456789ABCDEF");
    for (const bool flushFails : {false, true}) {
        SCOPED_TRACE(flushFails ? "failed flush" : "flushed");
        QTemporaryDir dir;
        const QString path = dir.filePath("strip.tif");
        CTIFFImageExpansion image;
        ASSERT_EQ(image.New(path, CTIFFImageExpansion::PLAIN_TIFF), 0u);
        if (flushFails) {
            ASSERT_EQ(image.AddIFD(0, true), 0u); // an empty IFD cannot be written
        }
        {
            std::vector<char> callers(pixels.begin(), pixels.end());
            bool swapped = false;
            EXPECT_EQ(image.SetImageData(0, 4, 4, callers.data(), 16, CompressionNone, swapped), 0u);
            std::fill(callers.begin(), callers.end(), 'x');
        } // freed: a reference left behind is a use after free
        for (const bool refer : {false, true}) {
            QByteArray back(16, '\0');
            void* data = refer ? nullptr : back.data();
            unsigned int size = 16;
            unsigned int width = 0;
            unsigned int height = 0;
            bool uncompressed = false;
            ECompression compression = CompressionNone;
            EXPECT_EQ(image.GetImageData(0, width, height, &data, size, false, uncompressed, compression, refer), 0u);
            ASSERT_EQ(size, 16u);
            EXPECT_EQ(QByteArray(static_cast<const char*>(data), 16), pixels) << refer;
        }
        if (flushFails) {
            const unsigned int width = 1;
            ASSERT_EQ(image.SetTag(1, 256, TiffType::kLong, const_cast<unsigned int*>(&width), 1), 0u);
        }
        ASSERT_EQ(image.Close(), 0u);
        CTIFFImageExpansion reopened;
        ASSERT_EQ(reopened.Open(path), 0u);
        SStripData strips;
        ASSERT_EQ(reopened.StripData(GET, 0, &strips, nullptr), 0u);
        ASSERT_EQ(strips.listStripOffsets.size(), 1);
        EXPECT_EQ(TiffTest::ReadFile(path).mid(static_cast<int>(strips.listStripOffsets.first()), 16), pixels);
    }
}

} // namespace
