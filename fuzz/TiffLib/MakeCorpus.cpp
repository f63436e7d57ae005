// Writes the seed files of the two fuzz targets with the container's and the
// image object's own writers (not run by the tests):
//   build/asan/fuzz/TiffLib/MakeTiffLibCorpus fuzz/TiffLib/corpus
#include "CTIFFImage.h"
#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

void SetImageTags(CTIFFImage& image, unsigned int index, unsigned int width, unsigned int height)
{
    const unsigned short eight = 8;
    const unsigned short one = 1;
    image.SetTag(index, 256, TiffType::kLong, &width, 1);
    image.SetTag(index, 257, TiffType::kLong, &height, 1);
    image.SetTag(index, 258, TiffType::kShort, &eight, 1);
    image.SetTag(index, 259, TiffType::kShort, &one, 1);
    image.SetTag(index, 262, TiffType::kShort, &one, 1);
    image.SetTag(index, 305, TiffType::kAscii, "seed", 5);
}

void Strips(const QString& path)
{
    CTIFFImage image;
    image.New(path);
    SetImageTags(image, 0, 8, 4);
    const unsigned int offsets[2] = {0, 0};
    const unsigned int sizes[2] = {16, 16};
    image.SetTag(0u, 273, TiffType::kLong, offsets, 2);
    image.SetTag(0u, 279, TiffType::kLong, sizes, 2);
    image.SetFarData(0, 273, QByteArray(16, 'a').constData(), 16, false);
    image.SetFarData(0, 273, QByteArray(16, 'b').constData(), 16, true);
    image.Save(QString());
}

void TreeWithExif(const QString& path)
{
    CTIFFImage image;
    image.New(path);
    SetImageTags(image, 0, 2, 2);
    const unsigned int offset = 0;
    const unsigned int size = 4;
    image.SetTag(0u, 273, TiffType::kLong, &offset, 1);
    image.SetTag(0u, 279, TiffType::kLong, &size, 1);
    image.SetFarData(0, 273, "abcd", 4, false);
    image.AddIFD(0, false);
    image.AddIFD(0, false);
    image.AddIFD(0, true);
    for (unsigned int i = 1; i < 4; ++i)
        SetImageTags(image, i, 1, 1);
    image.AddExifIFD();
    const unsigned int exposure[2] = {1, 125};
    image.SetExifTag(33434, TiffType::kRational, exposure, 1);
    image.Save(QString());
}

void Tiles(const QString& path)
{
    CTIFFImage image;
    image.New(path);
    SetImageTags(image, 0, 32, 16);
    const unsigned int tile = 16;
    const unsigned int offsets[2] = {0, 0};
    const unsigned int sizes[2] = {256, 256};
    image.SetTag(0u, 322, TiffType::kLong, &tile, 1);
    image.SetTag(0u, 323, TiffType::kLong, &tile, 1);
    image.SetTag(0u, 324, TiffType::kLong, offsets, 2);
    image.SetTag(0u, 325, TiffType::kLong, sizes, 2);
    image.SetFarData(0, 324, QByteArray(256, 'x').constData(), 256, false);
    image.SetFarData(0, 324, QByteArray(256, 'y').constData(), 256, true);
    image.Save(QString());
}

// A big-endian file: the container writes only little-endian files of its
// own, so a hand-made big-endian directory is opened and saved through it,
// which keeps its byte order.
void BigEndian(const QString& path)
{
    const unsigned char bytes[] = {
        'M', 'M', 0, 42, 0, 0, 0, 8,                 // header
        0, 4,                                        // four entries
        1, 0, 0, 3, 0, 0, 0, 1, 1, 2, 0, 0,          // 256 SHORT 258
        1, 17, 0, 4, 0, 0, 0, 1, 0, 0, 0, 62,        // 273 LONG -> 62
        1, 23, 0, 4, 0, 0, 0, 1, 0, 0, 0, 4,         // 279 LONG 4
        1, 49, 0, 2, 0, 0, 0, 6, 0, 0, 0, 66,        // 305 ASCII 6 at 66
        0, 0, 0, 0,                                  // no next directory
        'd', 'a', 't', 'a', 'S', 'e', 'e', 'd', 0, 0 // strip, then text
    };
    const QString handMade = path + QStringLiteral(".in");
    {
        QFile file(handMade);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    CTIFFImage image;
    if (image.Open(handMade) == 0)
        image.Save(path);
    image.Close();
    QFile::remove(handMade);
}

// A DNG as New makes it: an RGB preview, a 16 x 8 raw child with its
// mosaic tags, a private database and an XMP packet.
void Dng(const QString& path)
{
    CTIFFImageExpansion image;
    image.New(path, CTIFFImageExpansion::DNG);
    bool swapped = false;
    QByteArray preview(4 * 2 * 3, '\x40');
    image.SetImageData(0, 4, 2, preview.data(), static_cast<unsigned int>(preview.size()), CompressionNone, swapped);
    QByteArray raw(16 * 8 * 2, '\0');
    for (int i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char>(i * 7);
    image.SetImageData(1, 16, 8, raw.data(), static_cast<unsigned int>(raw.size()), CompressionNone, swapped);
    image.SetDNGPrivateDataParameter(QStringLiteral("Rating1"), QStringLiteral("Stars"), 4);
    int width = 16;
    image.XMP_exifPixelXDimension(true, width);
    image.Close();
}

// An image with the five parameter blocks, a private-data store and a packet.
void ImageObject(const QString& path)
{
    CTIFFImageExpansion image;
    image.New(path, CTIFFImageExpansion::PLAIN_TIFF);
    const unsigned int width = 2;
    image.SetTag(0u, 256, TiffType::kLong, const_cast<unsigned int*>(&width), 1);
    const struct
    {
        unsigned short tag;
        const char* text;
    } blocks[] = {{50453, "BaseISO 50\r\nIdentifier \"B\"\r\n"},
                  {50452, "PreDelay 0.5\r\nPreDelay_2 0.7\r\n"},
                  {50455, "HSLC 5 0 0 0 1 0 0 0\r\nTint 1 2\r\nCurve 0 1\r\n"},
                  {50586, "Selection 1 2\r\n"},
                  {50590, "NumberOfShots 4\r\n"}};
    for (const auto& block : blocks)
        image.SetASCII(0, block.tag, QByteArray(block.text));
    image.SetDNGPrivateDataParameter(QStringLiteral("Rating1"), QStringLiteral("1Rating"), 4);
    image.SetDNGPrivateDataParameter(QStringLiteral("Rating1"), QStringLiteral("Value"), QString("text"));
    int rating = 4;
    image.XMP_xmpRating(true, rating);
    image.Close();
}

void Text(const QString& path, const char* text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    root.mkpath(QStringLiteral("TiffLibContainerFuzzer"));
    root.mkpath(QStringLiteral("TiffLibBlockFuzzer"));
    const QString container = root.filePath(QStringLiteral("TiffLibContainerFuzzer/"));
    Strips(container + QStringLiteral("two-strips"));
    TreeWithExif(container + QStringLiteral("subdirectories-chain-and-exif"));
    Tiles(container + QStringLiteral("two-tiles"));
    BigEndian(container + QStringLiteral("big-endian-one-strip"));
    Dng(container + QStringLiteral("dng-with-private-data-and-packet"));
    ImageObject(container + QStringLiteral("parameter-blocks-store-and-packet"));
    const QString block = root.filePath(QStringLiteral("TiffLibBlockFuzzer/"));
    Text(block + QStringLiteral("back-per-shot"), "BaseISO 50\r\nBaseISO_2 100\r\nIdentifier \"X7\"\r\n");
    Text(block + QStringLiteral("process-lists"),
         "\r\nCurve 0 0.5 1\r\nHSLC 0.5 1.5 2 3 1 0 1 0\r\nTint  1 2 3\r\nCurveAuto 2\r\nROI 0 0 10 10\r\n");
    return 0;
}
