// A TIFF file may say anything in its header, entries and areas. Opening it
// must answer a code or give a container whose every tag, strip and tile can
// be fetched within the file, and an image object whose every GET accessor,
// private database, XMP packet and both pixel readers answer without fault;
// a flush of a changed container must leave a file that opens again. The
// image object then reads the file's parameter blocks, private-data store
// and XMP packet, changes the last two and closes. The input lives in an
// in-memory file, so the whole path runs through the real file calls without
// touching the disk.
#include "CTIFFImage.h"
#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using I = CTIFFImageExpansion;
constexpr auto GET = CTIFFImageExpansion::GET;
constexpr auto SIZE = CTIFFImageExpansion::SIZE;

// GET of an accessor of a numbered IFD, into a fresh value.
template <typename T>
void Get(I& image, unsigned int (I::*accessor)(I::EOperation, unsigned int, T*, unsigned int*), unsigned int ifd)
{
    T value{};
    unsigned int size = 0;
    (image.*accessor)(GET, ifd, &value, &size);
}

// GET of an accessor of IFD 0 or the Exif IFD.
template <typename T>
void Get(I& image, unsigned int (I::*accessor)(I::EOperation, T*, unsigned int*))
{
    T value{};
    unsigned int size = 0;
    (image.*accessor)(GET, &value, &size);
}

// The profile accessors fill a buffer of the size their SIZE answers, which
// a file can only fill from its own bytes.
void GetProfile(I& image, unsigned int (I::*accessor)(I::EOperation, void*, unsigned int*), std::size_t fileSize)
{
    unsigned int size = 0;
    if ((image.*accessor)(SIZE, nullptr, &size) != 0 || size > fileSize)
        return;
    std::vector<char> buffer(std::max<std::size_t>(size, 1));
    (image.*accessor)(GET, buffer.data(), &size);
}

void ReadPixels(I& image, unsigned int ifd, std::size_t fileSize)
{
    unsigned int width = 0;
    unsigned int height = 0;
    bool uncompressed = false;
    ECompression compression = CompressionNone;
    // Held data (refer) and a copy into a buffer as large as the file.
    void* data = nullptr;
    unsigned int size = 0;
    image.GetImageData(ifd, width, height, &data, size, true, uncompressed, compression, true);
    std::vector<char> buffer(fileSize + 16);
    void* into = buffer.data();
    size = static_cast<unsigned int>(buffer.size());
    image.GetImageData(ifd, width, height, &into, size, true, uncompressed, compression, false);
    STileField tiles;
    image.TileField(GET, ifd, &tiles, nullptr);
    const int count = std::min(tiles.listTileOffsets.size(), 64);
    for (int tile = 0; tile < count; ++tile) {
        data = nullptr;
        size = 0;
        image.GetOneImageTileData(ifd, static_cast<unsigned int>(tile), width, height, &data, size, true,
                                  uncompressed, compression, true);
        size = static_cast<unsigned int>(buffer.size());
        image.GetOneImageTileData(ifd, static_cast<unsigned int>(tile), width, height, &into, size, true,
                                  uncompressed, compression, false);
    }
}

// Every GET accessor on every IFD and one past the last, the private
// database, the packet and the pixel readers.
void ReadAsImage(const QString& path, std::size_t fileSize)
{
    I image;
    if (image.Open(path) != TiffCode::kOk)
        return;
    const unsigned int count = image.IFDCount();
    for (unsigned int ifd = 0; ifd <= count; ++ifd) {
        unsigned short samples = 0;
        image.SamplesPerPixel(GET, ifd, &samples, nullptr);
        Get(image, &I::MaxSampleValue, ifd);
        Get(image, &I::MinSampleValue, ifd);
        Get(image, &I::CellSize, ifd);
        Get(image, &I::ColorMap, ifd);
        Get(image, &I::Threshholding, ifd);
        Get(image, &I::ExtraSamples, ifd);
        Get(image, &I::FillOrder, ifd);
        Get(image, &I::UnusedBytes, ifd);
        Get(image, &I::GrayResponseCurve, ifd);
        Get(image, &I::GrayResponseUnit, ifd);
        Get(image, &I::Copyright, ifd);
        Get(image, &I::PageNumber, ifd);
        Get(image, &I::TiffICCProfile, ifd);
        Get(image, &I::TiffPSImageResources, ifd);
        Get(image, &I::SubfileType, ifd);
        Get(image, &I::Resolution, ifd);
        Get(image, &I::ImageDescription, ifd);
        Get(image, &I::Make, ifd);
        Get(image, &I::Model, ifd);
        Get(image, &I::Software, ifd);
        Get(image, &I::DateTime, ifd);
        Get(image, &I::Artist, ifd);
        Get(image, &I::HostComputer, ifd);
        Get(image, &I::PhotometricInterpretation, ifd);
        Get(image, &I::Orientation, ifd);
        Get(image, &I::PlanarConfiguration, ifd);
        Get(image, &I::ImageSize, ifd);
        Get(image, &I::StripData, ifd);
        Get(image, &I::TileField, ifd);
        Get(image, &I::Compression, ifd);
        Get<QList<unsigned short>>(image, &I::BitsPerSample, ifd);
        Get(image, &I::BlackLevelRepeatDim, ifd);
        Get<QList<unsigned int>>(image, &I::BlackLevel, ifd);
        Get<QList<URATIONAL64>>(image, &I::BlackLevel, ifd);
        Get(image, &I::BlackLevelDeltaV, ifd);
        Get<QList<unsigned short>>(image, &I::WhiteLevel, ifd);
        Get<QList<unsigned int>>(image, &I::WhiteLevel, ifd);
        Get(image, &I::MaskedAreas, ifd);
        Get(image, &I::CFARepeatPatternDim, ifd);
        Get(image, &I::CFAPattern, ifd);
        Get(image, &I::CFAPlaneColor, ifd);
        Get(image, &I::CFALayout, ifd);
        Get(image, &I::BayerGreenSplit, ifd);
        Get(image, &I::DefaultScale, ifd);
        Get(image, &I::DefaultCropOrigin, ifd);
        Get(image, &I::DefaultCropSize, ifd);
        Get(image, &I::BestQualityScale, ifd);
        Get(image, &I::AntiAliasStrength, ifd);
        Get(image, &I::ActiveArea, ifd);
        QByteArray packet;
        image.XMPData(GET, ifd, &packet, nullptr);
        ReadPixels(image, ifd, fileSize);
    }
    QByteArray version;
    image.ExifVersion(GET, &version);
    Get(image, &I::ExifExposureTime);
    Get(image, &I::ExifFNumber);
    Get(image, &I::ExifApertureValue);
    Get(image, &I::ExifSubjectDistance);
    Get(image, &I::ExifFocalLength);
    Get(image, &I::ExifShutterSpeedValue);
    Get(image, &I::ExifExposureProgram);
    Get(image, &I::ExifISOSpeedRatings);
    Get(image, &I::ExifMeteringMode);
    Get(image, &I::ExifLightSource);
    Get(image, &I::ExifFlash);
    Get(image, &I::ExifExposureMode);
    Get(image, &I::ExifWhiteBalance);
    QByteArray date;
    image.ExifDateTimeOriginal(GET, &date);
    image.ExifDateTimeDigitized(GET, &date);
    Get(image, &I::DNGVersion);
    Get(image, &I::DNGBackwardVersion);
    Get(image, &I::UniqueCameraModel);
    Get(image, &I::ColorMatrix1);
    Get(image, &I::ColorMatrix2);
    Get(image, &I::CameraCalibration1);
    Get(image, &I::CameraCalibration2);
    Get(image, &I::AsShotPreProfileMatrix);
    Get(image, &I::CurrentPreProfileMatrix);
    Get(image, &I::AnalogBalance);
    Get(image, &I::AsShotNeutral);
    Get(image, &I::BaselineExposure);
    Get(image, &I::BaselineNoise);
    Get(image, &I::BaselineSharpness);
    Get(image, &I::LinearResponseLimit);
    Get(image, &I::ShadowScale);
    Get(image, &I::CalibrationIlluminant1);
    Get(image, &I::CalibrationIlluminant2);
    Get(image, &I::CameraSerialNumber);
    Get(image, &I::RawDataUniqueID);
    Get(image, &I::VTIBlemishData);
    GetProfile(image, &I::AsShotICCProfile, fileSize);
    GetProfile(image, &I::CurrentICCProfile, fileSize);
    GetProfile(image, &I::VTIInputProfile, fileSize);
    GetProfile(image, &I::VTIOriginalWorkingSpaceProfile, fileSize);
    QByteArray owner;
    QByteArray privateData;
    image.DNGPrivateData(GET, &owner, &privateData, nullptr);
    // Loads the private database from the file and parses the packet.
    image.HasDNGPrivateData(QStringLiteral("Settings"));
    int width = 0;
    image.XMP_exifPixelXDimension(false, width);
}

void FetchEverything(CTIFFImage& image)
{
    std::vector<CIFD*> directories;
    for (unsigned int i = 0; i < image.IFDCount(); ++i)
        directories.push_back(image.GetIFD(i));
    if (image.GetExifIFD() != nullptr)
        directories.push_back(image.GetExifIFD());
    const std::size_t owners = directories.size();
    for (std::size_t i = 0; i < owners; ++i)
        for (const auto& linked : directories[i]->m_mapLinked)
            directories.push_back(linked.second.get());
    for (CIFD* ifd : directories) {
        std::vector<unsigned short> tags;
        for (int i = 0; i < ifd->Count(); ++i)
            tags.push_back(ifd->At(i)->m_nTag);
        for (const unsigned short tag : tags) {
            unsigned short type = 0;
            unsigned int count = 0;
            void* data = nullptr;
            if (image.GetTag(ifd, tag, type, &data, count) == TiffCode::kOk && data != nullptr && count > 0) {
                // Touch the last byte of the value: it must be ours to read.
                const unsigned long long size = static_cast<unsigned long long>(count) * TiffType::Size(type);
                if (size > 0)
                    static_cast<volatile const unsigned char*>(data)[size > 4 ? size - 1 : 3];
            }
        }
        image.GetFarDataStrip(image.GetInternalQFileObject(), ifd);
        image.GetFarDataTileField(image.GetInternalQFileObject(), ifd);
    }
}

using Image = CTIFFImageExpansion;

template <typename T>
void Vti(Image& image, bool (Image::*getter)(unsigned short, T&))
{
    for (const unsigned short shot : {0, 2, 65535}) {
        T value{};
        (image.*getter)(shot, value);
    }
}

void Vti(Image& image, bool (Image::*getter)(unsigned short, double&, bool&))
{
    for (const unsigned short shot : {0, 2, 65535}) {
        double value = 0;
        bool enabled = false;
        (image.*getter)(shot, value, enabled);
    }
}

void ReadParameterBlocks(Image& image)
{
    Vti(image, &Image::VTIGetBaseISO);
    Vti(image, &Image::VTIGetPixelPitch);
    Vti(image, &Image::VTIGetTargetBlackValue);
    Vti(image, &Image::VTIGetBackIdentifier);
    Vti(image, &Image::VTIGetSerialNumberInternal);
    Vti(image, &Image::VTIGetSerialNumberVelmora);
    Vti(image, &Image::VTIGetCameraIdentifier);
    Vti(image, &Image::VTIGetSerialNumber);
    Vti(image, &Image::VTIGetMaxExpTime);
    Vti(image, &Image::VTIGetMinExpTime);
    Vti(image, &Image::VTIGetPostDelay);
    Vti(image, &Image::VTIGetPreDelay);
    Vti(image, &Image::VTIGetFlashDelay);
    Vti(image, &Image::VTIGetMaster);
    Vti(image, &Image::VTIGetAdaptiveCompensation);
    Vti(image, &Image::VTIGetColorConversion);
    Vti(image, &Image::VTIGetColorConversionName);
    Vti(image, &Image::VTIGetColorConversionType);
    Vti(image, &Image::VTIGetColorEngine);
    Vti(image, &Image::VTIGetCurve);
    Vti(image, &Image::VTIGetCurveAuto);
    Vti(image, &Image::VTIGetCurveName);
    Vti(image, &Image::VTIGetDesaturateNeutrals);
    Vti(image, &Image::VTIGetHue);
    Vti(image, &Image::VTIGetSaturation);
    Vti(image, &Image::VTIGetLightness);
    Vti(image, &Image::VTIGetContrast);
    Vti(image, &Image::VTIGetExposureCompensation);
    Vti(image, &Image::VTIGetMoireSuppression);
    Vti(image, &Image::VTIGetNeutral);
    Vti(image, &Image::VTIGetTint);
    Vti(image, &Image::VTIGetROI);
    Vti(image, &Image::VTIGetScale);
    Vti(image, &Image::VTIGetGrisol);
    Vti(image, &Image::VTIGetUnsharpMask);
    Vti(image, &Image::VTIGetSelection);
    Vti(image, &Image::VTIGetTesselonStitched);
    Vti(image, &Image::VTIGetTesselonTile);
    Vti(image, &Image::VTIGetNumberOfShots);
    Vti(image, &Image::VTIGetPreview);
}

template <typename T>
void ReadOne(Image& image, const QString& table, const QString& entity)
{
    T value{};
    image.GetDNGPrivateDataParameter(table, entity, value);
}

template <typename... T>
void ReadTyped(Image& image, const QString& table, const QString& entity)
{
    (ReadOne<T>(image, table, entity), ...);
}

void ReadPrivateData(Image& image)
{
    image.HasDNGPrivateData(QStringLiteral("Rating1"));
    for (const char* entity : {"1Rating", "1DimX", "Value"}) {
        const QString table = QStringLiteral("Rating1");
        const QString name = QString::fromLatin1(entity);
        ReadTyped<bool, char, unsigned char, short, unsigned short, int, unsigned int, long long, unsigned long long,
                  double, QString, QByteArray>(image, table, name);
        unsigned long long type = 0;
        unsigned long long size = 0;
        void* data = nullptr;
        if (image.GetDNGPrivateDataParameter(table, name, type, &data, size) && data != nullptr && size > 0)
            static_cast<volatile const unsigned char*>(data)[0];
        if (image.GetDNGPrivateDataParameterSize(table, name, size) && size > 0 && size <= 4096) {
            std::vector<unsigned char> buffer(static_cast<std::size_t>(size));
            image.GetDNGPrivateDataParameterBestMatchUnbuffered(table, name, buffer.data(), size);
        }
    }
}

template <typename T>
void Xmp(Image& image, bool (Image::*forwarder)(bool, T&))
{
    T value{};
    (image.*forwarder)(false, value);
}

void Xmp(Image& image, bool (Image::*forwarder)(bool, QString&, QString))
{
    QString value;
    (image.*forwarder)(false, value, QStringLiteral("x-default"));
}

// Thirty forwarders: every shape and every schema.
void ReadPacket(Image& image)
{
    Xmp(image, &Image::XMP_dcCreator);
    Xmp(image, &Image::XMP_dcDate);
    Xmp(image, &Image::XMP_dcTitle);
    Xmp(image, &Image::XMP_dcSubject);
    Xmp(image, &Image::XMP_dcRights);
    Xmp(image, &Image::XMP_xmpRating);
    Xmp(image, &Image::XMP_xmpModifyDate);
    Xmp(image, &Image::XMP_xmpCreatorTool);
    Xmp(image, &Image::XMP_xmpRightsMarked);
    Xmp(image, &Image::XMP_xmpRightsUsageTerms);
    Xmp(image, &Image::XMP_xmpBJJobRef);
    Xmp(image, &Image::XMP_crsExposure);
    Xmp(image, &Image::XMP_crsAutoBrightness);
    Xmp(image, &Image::XMP_crsToneCurve);
    Xmp(image, &Image::XMP_crsWhiteBalance);
    Xmp(image, &Image::XMP_crsTemperature);
    Xmp(image, &Image::XMP_exifExposureTime);
    Xmp(image, &Image::XMP_exifISOSpeedRatings);
    Xmp(image, &Image::XMP_exifFlashFired);
    Xmp(image, &Image::XMP_exifFlashMode);
    Xmp(image, &Image::XMP_exifUserComment);
    Xmp(image, &Image::XMP_exifDateTimeOriginal);
    Xmp(image, &Image::XMP_exifGPSLatitude);
    Xmp(image, &Image::XMP_exifGPSAltitude);
    Xmp(image, &Image::XMP_exifGPSTimeStamp);
    Xmp(image, &Image::XMP_tiffBitsPerSample);
    Xmp(image, &Image::XMP_tiffWhitePoint);
    Xmp(image, &Image::XMP_tiffDateTime);
    Xmp(image, &Image::XMP_tiffImageDescription);
    Xmp(image, &Image::XMP_tiffMake);
}

// A successful Close after changes must leave a file that opens again.
void ExerciseImageObject(const QString& path)
{
    {
        Image image;
        if (image.Open(path) != TiffCode::kOk || !image.IsOpen())
            return;
        ReadParameterBlocks(image);
        ReadPrivateData(image);
        ReadPacket(image);
        int rating = 3;
        image.XMP_xmpRating(true, rating);
        image.SetDNGPrivateDataParameter(QStringLiteral("Rating1"), QStringLiteral("1Rating"), rating);
        if (image.Close() != TiffCode::kOk)
            return;
    }
    Image again;
    if (again.Open(path) != TiffCode::kOk)
        __builtin_trap();
    ReadPrivateData(again);
    ReadPacket(again);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = memfd_create("tiff", 0);
    if (fd < 0)
        return 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = write(fd, data + done, size - done);
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    ReadAsImage(path, size);
    {
        CTIFFImage image;
        if (image.Open(path) == TiffCode::kOk && image.IsOpen()) {
            FetchEverything(image);
            const char software[] = "fuzz";
            image.SetTag(0u, 305, TiffType::kAscii, software, sizeof software);
            if (image.Flush() == TiffCode::kOk) {
                CTIFFImage again;
                if (again.Open(path) != TiffCode::kOk)
                    __builtin_trap(); // a successful flush must leave a readable file
                FetchEverything(again);
            }
        }
    }
    ExerciseImageObject(path);
    close(fd);
    return 0;
}
