// New images and the default tags of their kind.
#include "CTIFFImageExpansion.h"

#include <QByteArray>
#include <QDateTime>

#include <sys/utsname.h>

#include <cstdlib>

namespace {

constexpr unsigned int kKindNotSupported = 680;

QByteArray UserName()
{
    for (const char* variable : {"USER", "USERNAME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr)
            return QByteArray(value);
    }
    return QByteArray("unknown");
}

// The running system, as uname names it ("Linux 6.1.0-13-amd64").
QByteArray SystemName()
{
    utsname name{};
    if (uname(&name) != 0)
        return QByteArray("unknown");
    return QByteArray(name.sysname) + ' ' + QByteArray(name.release);
}

} // namespace

unsigned int CTIFFImageExpansion::New(const QString& path, EImage kind)
{
    if (kind == NOT_SUPPORTED)
        return kKindNotSupported;
    if (kind != PLAIN_TIFF && kind != TIFF_WITH_EXIF && kind != DNG)
        return 0;
    {
        CAutoMutex hold(&m_Lock);
        const unsigned int created = CTIFFImage::New(path);
        if (created != 0)
            return created;
    }
    if (kind == PLAIN_TIFF)
        return 0;
    return kind == DNG ? FillDNG() : FillExifTIFF();
}

// The results of the tag writes are not looked at: each can only fail for a
// missing IFD 0, which the container's New has just made.
unsigned int CTIFFImageExpansion::FillExifTIFF()
{
    SSubfileType full;
    SubfileType(SET, 0, &full, nullptr);
    QByteArray make("Velmora");
    Make(SET, 0, &make, nullptr);
    SResolution resolution{2, {300, 1}, {300, 1}};
    Resolution(SET, 0, &resolution, nullptr);
    QByteArray user = UserName();
    QByteArray host = SystemName();
    QByteArray software("Tarvik");
    Software(SET, 0, &software, nullptr);
    Artist(SET, 0, &user, nullptr);
    HostComputer(SET, 0, &host, nullptr);
    {
        CAutoMutex hold(&m_Lock);
        const unsigned int exif = AddExifIFD();
        if (exif != 0)
            return exif;
    }
    QByteArray version("0220");
    ExifVersion(SET, &version);
    return 0;
}

// IFD 0 an RGB preview with neutral DNG defaults, IFD 1 (its child) the raw
// mosaic; the caller overwrites them with a capture's values.
unsigned int CTIFFImageExpansion::FillDNG()
{
    SSubfileType reduced;
    reduced.bReducedResolution = true;
    SubfileType(SET, 0, &reduced, nullptr);
    QList<unsigned short> bits = {8, 8, 8};
    BitsPerSample(SET, 0, &bits, nullptr);
    ECompression none = CompressionNone;
    Compression(SET, 0, &none, nullptr);
    EPhotometricInterpretation rgb = PhotometricRGB;
    PhotometricInterpretation(SET, 0, &rgb, nullptr);
    QByteArray description;
    ImageDescription(SET, 0, &description, nullptr);
    QByteArray make("Velmora");
    Make(SET, 0, &make, nullptr);
    QByteArray model("unknown model");
    Model(SET, 0, &model, nullptr);
    EOrientation orientation = OrientationTopLeft;
    Orientation(SET, 0, &orientation, nullptr);
    unsigned short samples = 3;
    SamplesPerPixel(SET, 0, &samples, nullptr, true);
    SResolution resolution{2, {300, 1}, {300, 1}};
    Resolution(SET, 0, &resolution, nullptr);
    EPlanarConfiguration chunky = PlanarChunky;
    PlanarConfiguration(SET, 0, &chunky, nullptr);
    QByteArray software("Tarvik DNG-Plugin");
    Software(SET, 0, &software, nullptr);
    QByteArray now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")).toLatin1();
    DateTime(SET, 0, &now, nullptr);
    QByteArray user = UserName();
    Artist(SET, 0, &user, nullptr);
    QByteArray host = SystemName();
    HostComputer(SET, 0, &host, nullptr);
    SDNGVersion version;
    version.nVersion[0] = 1;
    version.nVersion[1] = 1;
    DNGVersion(SET, &version, nullptr);
    DNGBackwardVersion(SET, &version, nullptr);
    // The model text carries a NUL of its own, and the text writer adds one.
    QByteArray uniqueModel("unknown camera equipment", 25);
    UniqueCameraModel(SET, &uniqueModel, nullptr);
    QList<RATIONAL64> matrix;
    for (const int entry : {9022, -2575, -470, -476, 10551, -112, 12, -694, 12114})
        matrix.append({entry, 10000});
    ColorMatrix1(SET, &matrix, nullptr);
    QList<URATIONAL64> ones = {{1, 1}, {1, 1}, {1, 1}};
    AnalogBalance(SET, &ones, nullptr);
    AsShotNeutral(SET, &ones, nullptr);
    RATIONAL64 exposure{0, 1};
    BaselineExposure(SET, &exposure, nullptr);
    URATIONAL64 one{1, 1};
    BaselineNoise(SET, &one, nullptr);
    BaselineSharpness(SET, &one, nullptr);
    LinearResponseLimit(SET, &one, nullptr);
    ShadowScale(SET, &one, nullptr);
    ECalibrationIlluminant d65 = IlluminantD65;
    CalibrationIlluminant1(SET, &d65, nullptr);

    const unsigned int added = AddIFD(0, false);
    if (added != 0)
        return added;
    SSubfileType full;
    SubfileType(SET, 1, &full, nullptr);
    QList<unsigned short> rawBits = {16};
    BitsPerSample(SET, 1, &rawBits, nullptr);
    Compression(SET, 1, &none, nullptr);
    EPhotometricInterpretation cfa = PhotometricCFA;
    PhotometricInterpretation(SET, 1, &cfa, nullptr);
    QByteArray rawDescription("Full size resolution raw image");
    ImageDescription(SET, 1, &rawDescription, nullptr);
    Resolution(SET, 1, &resolution, nullptr);
    SCFARepeatPatternDim cell{2, 2};
    CFARepeatPatternDim(SET, 1, &cell, nullptr);
    QByteArray pattern("\x01\x00\x02\x01", 4);
    CFAPattern(SET, 1, &pattern, nullptr);
    QByteArray planes("\x00\x01\x02", 3);
    CFAPlaneColor(SET, 1, &planes, nullptr);
    unsigned short rectangular = 1;
    CFALayout(SET, 1, &rectangular, nullptr);
    SBlackLevelRepeatDim levelCell{1, 1};
    BlackLevelRepeatDim(SET, 1, &levelCell, nullptr);
    QList<unsigned int> black = {0};
    BlackLevel(SET, 1, &black, nullptr);
    QList<unsigned short> white = {16383};
    WhiteLevel(SET, 1, &white, nullptr);
    SDefaultScale scale{{1, 1}, {1, 1}};
    DefaultScale(SET, 1, &scale, nullptr);
    SDefaultCropOrigin origin;
    DefaultCropOrigin(SET, 1, &origin, nullptr);
    SDefaultCropSize crop;
    DefaultCropSize(SET, 1, &crop, nullptr);
    unsigned int split = 0;
    BayerGreenSplit(SET, 1, &split, nullptr);
    URATIONAL64 zero{0, 1};
    AntiAliasStrength(SET, 1, &zero, nullptr);
    SActiveArea area{0, 0, 1, 1};
    ActiveArea(SET, 1, &area, nullptr);
    BestQualityScale(SET, 1, &one, nullptr);
    return 0;
}
