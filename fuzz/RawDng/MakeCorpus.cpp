// Writes the RawDngFuzzer seeds into <folder>/RawDngFuzzer: files of both
// roads, made with the bridge's and the container's own writers.
#include "CTIFFImageExpansion.h"
#include "DngHelper.h"

#include "TKString.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

TKPath PathOf(const QString& file)
{
    return TKPath(TKString(file.toUtf8().constData(), 1));
}

bool WriteOwn(const QString& file, std::uint32_t layout, unsigned int samples, bool metadata = false)
{
    DngHelper dng(PathOf(file), kDNGTypeOwn);
    if (dng.CreateOstraneDNG() != 0)
        return false;
    PublicData* pub = dng.GetPublicData();
    pub->rawWidth = 8;
    pub->rawHeight = 6;
    pub->rawLayout = layout;
    pub->blackLevel = 64;
    pub->rawBitsPerSample = 14;
    pub->thumbnailWidth = 2;
    pub->thumbnailHeight = 2;
    OstranePrivateData* ost = dng.GetOstranePrivateData();
    ost->previewInfoPresent = 1;
    ost->cropPresent = 1;
    if (metadata) {
        // Application, back, body and acquisition parts, as the host sets them.
        ost->applicationPresent = 1;
        std::strcpy(ost->appSoftware, "seed");
        ost->appBuildNumber = 0x100000001ull;
        ost->backPresent = 1;
        ost->backBitsPerPixel = 14;
        ost->bodyPresent = 1;
        std::strcpy(ost->bodyName, "seed body");
        ost->acquisitionPresent = 1;
        pub->captureTime = 1000000000ll << 16;
        pub->isoSpeed = 100;
        pub->exposureTimeNom = 1;
        pub->exposureTimeDenom = 125;
    }
    dng.SetOstranePrivateData(true);
    XMPMetaData* xmp = dng.GetXMPMetaData();
    xmp->imageNamePresent = 1;
    std::strcpy(xmp->imageName, "seed");
    dng.SetXMPMetaDataData(true);
    std::vector<std::uint16_t> raw(std::size_t(8) * 6 * samples, 300);
    const std::uint8_t rgb[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    dng.WritePublicThumbnailData(rgb, sizeof(rgb));
    dng.WritePreviewData(rgb, sizeof(rgb));
    dng.WriteCameraICCProfile(rgb, 8);
    return dng.WriteImageData(raw.data(), raw.size() * 2) == 0 && dng.Flush() == 0;
}

bool WriteForeign(const QString& file, const char* privateData, unsigned int privateBytes)
{
    CTIFFImageExpansion image;
    if (image.New(file, CTIFFImageExpansion::DNG) != 0)
        return false;
    if (privateData != nullptr)
        image.SetTag(0, 50740, 1, const_cast<char*>(privateData), privateBytes);
    std::vector<std::uint16_t> raw(8 * 6, 500);
    bool swapped = false;
    image.SetImageData(1, 8, 6, raw.data(), unsigned(raw.size() * 2), CompressionNone, swapped);
    return image.Close() == 0;
}

// A container file whose own database holds the image records' tables: a
// planar LinearRaw raw image with levels, a 16-bit preview in the other byte
// order, a thumbnail, correction values, blemish bytes and a name.
bool WriteContainerRecords(const QString& file)
{
    CTIFFImageExpansion image;
    if (image.New(file, CTIFFImageExpansion::DNG) != 0)
        return false;
    using Op = CTIFFImageExpansion::EOperation;
    EPhotometricInterpretation linear = PhotometricLinearRaw;
    image.PhotometricInterpretation(Op::SET, 1, &linear, nullptr);
    QList<unsigned short> bits = {16, 16, 16};
    image.BitsPerSample(Op::SET, 1, &bits, nullptr);
    QList<unsigned int> black = {64, 64, 64};
    image.BlackLevel(Op::SET, 1, &black, nullptr);
    EPlanarConfiguration planes = PlanarSeparate;
    image.PlanarConfiguration(Op::SET, 0, &planes, nullptr);
    const QString previewInfo = QStringLiteral("PreviewImageInfo1");
    const QString thumbnailInfo = QStringLiteral("ThumbnailImageInfo1");
    for (const QString& table : {previewInfo, thumbnailInfo}) {
        image.SetDNGPrivateDataParameter(table, QStringLiteral("1ImageType"), int(0x494C5620));
        image.SetDNGPrivateDataParameter(table, QStringLiteral("1DimX"), 2u);
        image.SetDNGPrivateDataParameter(table, QStringLiteral("1DimY"), 2u);
        image.SetDNGPrivateDataParameter(table, QStringLiteral("1Compression"), 0);
        image.SetDNGPrivateDataParameter(table, QStringLiteral("1BitsPerPixel"), 16u);
    }
    std::uint8_t block[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    image.SetDNGPrivateDataParameter(QStringLiteral("PreviewImageData1"), QStringLiteral("1ByteOrder"), false);
    for (const char* table : {"PreviewImageData1", "ThumbnailImageData1"})
        image.SetDNGPrivateDataParameter(QString::fromLatin1(table), QStringLiteral("1ImageData"), 3, block,
                                         sizeof(block));
    image.SetDNGPrivateDataParameter(QStringLiteral("BlemishData1"), QStringLiteral("BlemishData"), 3, block,
                                     sizeof(block));
    image.SetDNGPrivateDataParameter(QStringLiteral("CustomRawImageBitsPerSample1"), QStringLiteral("1BitsPerSample"),
                                     static_cast<unsigned short>(14));
    const QString correction = QStringLiteral("CorrectionMetaData1");
    image.SetDNGPrivateDataParameter(correction, QStringLiteral("1BlackOffset"), 64);
    image.SetDNGPrivateDataParameter(correction, QStringLiteral("1Temperature"), 31.5);
    image.SetDNGPrivateDataParameter(correction, QStringLiteral("1Reserved2"), static_cast<unsigned short>(7));
    image.SetDNGPrivateDataParameter(QStringLiteral("ImageName1"), QStringLiteral("1Name"), QStringLiteral("seed"));
    std::vector<std::uint16_t> raw(8 * 6 * 3, 500);
    bool swapped = false;
    image.SetImageData(1, 8, 6, raw.data(), unsigned(raw.size() * 2), CompressionNone, swapped);
    return image.Close() == 0;
}

// A container file whose store holds the metadata tables, with the tag
// and XMP copies of the serial number and the make.
bool WriteContainerMeta(const QString& file)
{
    if (!WriteForeign(file, nullptr, 0))
        return false;
    CTIFFImageExpansion image;
    if (image.Open(file) != 0)
        return false;
    const QString back = QStringLiteral("CameraBackMetaData1");
    image.SetDNGPrivateDataParameter(QStringLiteral("AppMetaData1"), QStringLiteral("1Software"), QStringLiteral("seed"));
    image.SetDNGPrivateDataParameter(back, QStringLiteral("1Model"), int(0x4B523735)); // "KR75"
    image.SetDNGPrivateDataParameter(back, QStringLiteral("1Name"), QStringLiteral("seed back"));
    image.SetDNGPrivateDataParameter(QStringLiteral("CameraBodyMetaData1"), QStringLiteral("1Name"), QStringLiteral("seed body"));
    image.SetDNGPrivateDataParameter(QStringLiteral("BasicExifMetaData1"), QStringLiteral("1ExposureTimeNom"), 1u);
    image.SetDNGPrivateDataParameter(QStringLiteral("AcquisitionMetaData1"), QStringLiteral("1Asa"), 100u);
    QString make = QStringLiteral("seed make");
    image.XMP_tiffMake(true, make);
    QByteArray serial("1234b");
    image.CameraSerialNumber(CTIFFImageExpansion::SET, &serial, nullptr);
    return image.Close() == 0;
}

// A container image whose database holds development tables, some with
// counts and texts beyond their records' slots, and an XMP tone curve of
// odd entries.
bool WriteContainerDevelop(const QString& file)
{
    CTIFFImageExpansion image;
    if (image.New(file, CTIFFImageExpansion::DNG) != 0)
        return false;
    std::vector<std::uint16_t> raw(8 * 6, 500);
    bool swapped = false;
    image.SetImageData(1, 8, 6, raw.data(), unsigned(raw.size() * 2), CompressionNone, swapped);
    const QString curves = QStringLiteral("GradationCurve1");
    image.SetDNGPrivateDataParameter(curves, QStringLiteral("1NumCurvePoints1"), 4000000000u);
    image.SetDNGPrivateDataParameter(curves, QStringLiteral("1NumCurvePoints2"), 40u);
    image.SetDNGPrivateDataParameter(curves, QStringLiteral("1Points01_1"), 0.5);
    image.SetDNGPrivateDataParameter(QStringLiteral("FilmType1"), QStringLiteral("1NumCurvePoints3"), 99u);
    image.SetDNGPrivateDataParameter(QStringLiteral("ColorWorld1"), QStringLiteral("1CameraProfileName"),
                                     QString(400, QLatin1Char('n')));
    image.SetDNGPrivateDataParameter(QStringLiteral("Gamma1"), QStringLiteral("1Value"), 2.2);
    image.SetDNGPrivateDataParameter(QStringLiteral("CameraMatProfile1"), QStringLiteral("1Profile"),
                                     QByteArray(300, 'p'));
    image.SetDNGPrivateDataParameter(QStringLiteral("ExposureCompensation1"),
                                     QStringLiteral("1ExposureCompensationValue"), 1.5);
    QList<QString> tone;
    for (int k = 0; k < 40; ++k)
        tone.append(k % 3 == 0 ? QStringLiteral("10,20") : QStringLiteral("%1, %2").arg(k * 6).arg(255 - k));
    image.XMP_crsToneCurve(true, tone);
    int rating = 7;
    image.XMP_xmpRating(true, rating);
    return image.Close() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeRawDngCorpus <fuzz folder>\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/RawDng/corpus/RawDngFuzzer/");
    bool ok = WriteOwn(dir + QStringLiteral("own-cfa"), 0x52474742u, 1);
    ok = WriteOwn(dir + QStringLiteral("own-linear"), 0x52474220u, 3) && ok;
    ok = WriteForeign(dir + QStringLiteral("foreign-dng"), nullptr, 0) && ok;
    ok = WriteForeign(dir + QStringLiteral("container-velmora"), "VELMORA\0\1\2\3\4", 12) && ok;
    ok = WriteContainerRecords(dir + QStringLiteral("container-records")) && ok;
    ok = WriteOwn(dir + QStringLiteral("own-metadata"), 0x52474742u, 1, true) && ok;
    ok = WriteContainerMeta(dir + QStringLiteral("container-metadata")) && ok;
    ok = WriteContainerDevelop(dir + QStringLiteral("container-develop")) && ok;
    return ok ? 0 : 1;
}
