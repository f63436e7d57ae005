// A TIFF file may say anything in its header, entries and areas. Opening it
// must answer a code or give a container whose every tag, strip and tile can
// be fetched within the file, and an image object whose every GET accessor,
// private database, XMP packet and both pixel readers answer without fault;
// a flush of a changed container must leave a file that opens again. The
// input lives in an in-memory file, so the whole path runs through the real
// file calls without touching the disk.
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
    image.HasDNGPrivateData(QStringLiteral("Settings"), QStringLiteral("Name"));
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
    close(fd);
    return 0;
}
