// A TIFF file may say anything in its header, entries and areas. Opening it
// must answer a code or give a container whose every tag, strip and tile can
// be fetched within the file; a flush of a changed container must leave a
// file that opens again. The image object then reads the file's parameter
// blocks, private-data store and XMP packet, changes the last two and closes.
// The input lives in an in-memory file, so the whole path runs through the
// real file calls without touching the disk.
#include "CTIFFImage.h"
#include "CTIFFImageExpansion.h"
#include "TiffCodes.h"

#include <QString>

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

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
