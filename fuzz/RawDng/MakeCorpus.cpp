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

bool WriteOwn(const QString& file, std::uint32_t layout, unsigned int samples)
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
    ok = WriteContainerDevelop(dir + QStringLiteral("container-develop")) && ok;
    return ok ? 0 : 1;
}
