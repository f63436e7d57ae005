// A packet from a file is outside data. After parsing, every accessor shape
// reads what the bytes hold and writes it back; a packet that parsed must
// still parse once serialised.
#include "addon_xmp.h"

#include <cstdint>
#include <cstdlib>

namespace {

template <typename T>
void ReadAndWrite(CXmpAddon& packet, bool (CXmpAddon::*accessor)(bool, T&))
{
    T value{};
    (packet.*accessor)(false, value);
    (packet.*accessor)(true, value);
}

void Language(CXmpAddon& packet, bool (CXmpAddon::*accessor)(bool, QString&, QString), const QString& language)
{
    QString value;
    (packet.*accessor)(false, value, language);
    (packet.*accessor)(true, value, language);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CXmpAddon packet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const bool parsed = packet.parseFromBuffer(bytes);

    ReadAndWrite(packet, &CXmpAddon::crsVersion);
    ReadAndWrite(packet, &CXmpAddon::crsExposure);
    ReadAndWrite(packet, &CXmpAddon::crsAutoBrightness);
    ReadAndWrite(packet, &CXmpAddon::crsContrast);
    ReadAndWrite(packet, &CXmpAddon::crsToneCurve);
    ReadAndWrite(packet, &CXmpAddon::crsTemperature);
    ReadAndWrite(packet, &CXmpAddon::dcContributor);
    ReadAndWrite(packet, &CXmpAddon::dcCoverage);
    ReadAndWrite(packet, &CXmpAddon::dcCreator);
    ReadAndWrite(packet, &CXmpAddon::dcDate);
    ReadAndWrite(packet, &CXmpAddon::dcSubject);
    Language(packet, &CXmpAddon::dcTitle, QStringLiteral("x-default"));
    Language(packet, &CXmpAddon::dcDescription, QString());
    Language(packet, &CXmpAddon::dcRights, QStringLiteral("en"));
    ReadAndWrite(packet, &CXmpAddon::xmpRating);
    ReadAndWrite(packet, &CXmpAddon::xmpLabel);
    ReadAndWrite(packet, &CXmpAddon::xmpModifyDate);
    ReadAndWrite(packet, &CXmpAddon::xmpAdvisory);
    ReadAndWrite(packet, &CXmpAddon::xmpRightsMarked);
    ReadAndWrite(packet, &CXmpAddon::xmpRightsOwner);
    Language(packet, &CXmpAddon::xmpRightsUsageTerms, QStringLiteral("de"));
    ReadAndWrite(packet, &CXmpAddon::xmpBJJobRef);
    ReadAndWrite(packet, &CXmpAddon::exifExposureTime);
    ReadAndWrite(packet, &CXmpAddon::exifPixelXDimension);
    ReadAndWrite(packet, &CXmpAddon::exifDateTimeOriginal);
    ReadAndWrite(packet, &CXmpAddon::exifISOSpeedRatings);
    ReadAndWrite(packet, &CXmpAddon::exifSubjectArea);
    Language(packet, &CXmpAddon::exifUserComment, QStringLiteral("x-default"));
    ReadAndWrite(packet, &CXmpAddon::exifFlashFired);
    ReadAndWrite(packet, &CXmpAddon::exifFlashMode);
    packet.checkAndSetDefaults();

    const QByteArray utf8 = packet.serializeToBuffer(true);
    packet.serializeToBuffer(false);
    if (parsed) {
        RDFDocument again;
        if (!again.parseFromBuffer(utf8))
            std::abort();
    }
    return 0;
}
