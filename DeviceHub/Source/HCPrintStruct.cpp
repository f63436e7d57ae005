// The record printers of the debug console. Values go through the debug
// log's own output operators: codes between quotes, 64-bit numbers and reals
// in decimal, pointers as "%p" writes them.
#include "HCDebug.h"

#include "CBlemishPixel.h"
#include "DefektVektor.h"
#include "TKLogFile.h"
#include "TKTypes.h"
#include "XDebug.h"

#include <algorithm>
#include <cstdio>

namespace {

bool infoOn()
{
    return HCDebugOn(eHCDebugInfo);
}

// Starts a line at the level.
TKLogFile& line(int level)
{
    TKLogFile& log = DebugStream();
    for (int i = 0; i < level; ++i)
        log << '\t';
    return log;
}

void header(const char* name, const void* address, int level, const char* opening = "={")
{
    line(level) << name << "@" << address << opening << "\n";
}

void closing(int level, const char* text)
{
    line(level) << text << "\n";
}

TKFourCharCode code(UInt32 value)
{
    return TKFourCharCode(value);
}

unsigned whole(unsigned value)
{
    return value;
}

void codeLine(int level, const char* name, UInt32 value)
{
    line(level) << name << "=" << code(value) << ",\n";
}

template <class Value> void valueLine(int level, const char* name, Value value)
{
    line(level) << name << "=" << value << ",\n";
}

void textLine(int level, const char* name, const TKString& text)
{
    line(level) << name << "=\"" << text << "\",\n";
}

template <class Value, std::size_t N> void arrayLine(int level, const char* name, const Value (&values)[N])
{
    TKLogFile& log = line(level);
    log << name << "={";
    for (std::size_t i = 0; i < N; ++i)
        log << (i ? "," : "") << values[i];
    log << "},\n";
}

// A defect vector: its count, then one line per record in use.
template <class Vector, class WriteRecord>
void printVector(const char* name, const Vector* vector, int level, WriteRecord writeRecord)
{
    if (!infoOn())
        return;
    line(level) << name << "=" << static_cast<const void*>(vector) << "={\n";
    if (vector != nullptr) {
        line(level + 1) << "akt_anz=" << vector->akt_anz << ",V={\n";
        const int count = std::min<int>(vector->akt_anz, static_cast<int>(vector->V.size()));
        for (int i = 0; i < count; ++i) {
            TKLogFile& log = line(level + 2);
            writeRecord(log, vector->V[static_cast<std::size_t>(i)]);
            log << "},\n";
        }
        closing(level + 1, "}");
    }
    closing(level, "}");
}

} // namespace

void HCDebug::PrintStruct(const char* name, const PunktDefektVektor* vector, int level)
{
    printVector(name, vector, level,
                [](TKLogFile& log, const PunktDefekt& d) { log << "{znr=" << d.znr << ",snr=" << d.snr; });
}

void HCDebug::PrintStruct(const char* name, const SpaltenDefektVektor* vector, int level)
{
    printVector(name, vector, level, [](TKLogFile& log, const SpaltenDefekt& d) {
        log << "{snr=" << d.snr << ",znr_first=" << d.znr_first << ",znr_last=" << d.znr_last;
    });
}

void HCDebug::PrintStruct(const char* name, const ZeilenDefektVektor* vector, int level)
{
    printVector(name, vector, level, [](TKLogFile& log, const ZeilenDefekt& d) {
        log << "{znr=" << d.znr << ",snr_first=" << d.snr_first << ",snr_last=" << d.snr_last;
    });
}

void HCDebug::PrintStruct(const char* name, const DoppelSpaltenDefektVektor* vector, int level)
{
    printVector(name, vector, level, [](TKLogFile& log, const DoppelSpaltenDefekt& d) {
        log << "{snr=" << d.snr << ",znr_first=" << d.znr_first << ",znr_last=" << d.znr_last;
    });
}

void HCDebug::PrintStruct(const char* name, const CBlemishPixel2& defects, int level)
{
    if (!infoOn())
        return;
    header(name, &defects, level);
    PrintStruct("PDV", defects.PDV.get(), level + 1);
    PrintStruct("SDV", defects.SDV.get(), level + 1);
    PrintStruct("ZDV", defects.ZDV.get(), level + 1);
    PrintStruct("DSDV", defects.DSDV.get(), level + 1);
    closing(level, "}");
}

void HCDebug::PrintStruct(const char* name, const HCVersion& version, int level)
{
    if (!infoOn())
        return;
    line(level) << name << "@" << static_cast<const void*>(&version) << "=\"" << whole(version.Major) << "."
                << whole(version.Minor) << "." << whole(version.Sub) << "\",\n";
}

void HCDebug::PrintStruct(const char* name, const HCPos& pos, int level)
{
    if (!infoOn())
        return;
    header(name, &pos, level);
    valueLine(level + 1, "x", pos.x);
    line(level + 1) << "y=\"" << pos.y << "\",\n";
    closing(level, "}");
}

void HCDebug::PrintStruct(const char* name, const HCRect& rect, int level)
{
    if (!infoOn())
        return;
    header(name, &rect, level);
    PrintStruct("upperleft", rect.upperleft, level + 1);
    PrintStruct("lowerright", rect.lowerright, level + 1);
    closing(level, "}");
}

void HCDebug::PrintStruct(const char* name, const HCDim& dim, int level)
{
    if (!infoOn())
        return;
    line(level) << name << "@" << static_cast<const void*>(&dim) << "={width=" << dim.width << ",height=" << dim.height
                << ",},\n";
}

void HCDebug::PrintStruct(const char* name, const HCImageDim& dim, int level)
{
    if (!infoOn())
        return;
    header(name, &dim, level);
    PrintStruct("Dim", dim.Dim, level + 1);
    valueLine(level + 1, "BitsPerPixel", dim.BitsPerPixel);
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCBuffer& buffer, int level)
{
    if (!infoOn())
        return;
    line(level) << name << "@" << static_cast<const void*>(&buffer)
                << "={Buffer=" << static_cast<const void*>(buffer.Buffer)
                << ",Size=" << static_cast<unsigned long long>(buffer.Size) << ",},\n";
}

void HCDebug::PrintStruct(const char* name, const TKURat32_t& fraction, int level)
{
    if (!infoOn())
        return;
    // A zero denominator gives the C library's text for the quotient.
    const double quotient = static_cast<double>(fraction.numerator) / static_cast<double>(fraction.denominator);
    line(level) << name << "=" << quotient << "={numerator=" << fraction.numerator
                << ",denominator=" << fraction.denominator << ",},\n";
}

void HCDebug::PrintStruct(const char* name, const HCVersionInfo& info, int level)
{
    if (!infoOn())
        return;
    header(name, &info, level);
    PrintStruct("Version", info.Version, level + 1);
    valueLine(level + 1, "DateTime", static_cast<long long>(info.DateTime));
    textLine(level + 1, "Description", info.Description);
    closing(level, "}");
}

void HCDebug::PrintStruct(const char* name, const HCBodyMetaData_v1& body, int level)
{
    if (!infoOn())
        return;
    header(name, &body, level);
    PrintStruct("Version", body.Version, level + 1);
    codeLine(level + 1, "Model", body.Model);
    textLine(level + 1, "Name", body.Name);
    textLine(level + 1, "SerialNumber", body.SerialNumber);
    textLine(level + 1, "LensName", body.LensName);
    PrintStruct("Firmware", body.Firmware, level + 1);
    PrintStruct("Hardware", body.Hardware, level + 1);
    closing(level, "}");
}

void HCDebug::PrintStruct(const char* name, const HCImageInfo_v1& info, int level)
{
    if (!infoOn())
        return;
    header(name, &info, level);
    PrintStruct("Version", info.Version, level + 1);
    PrintStruct("ImageDim", info.ImageDim, level + 1);
    codeLine(level + 1, "AcquisitionMode", info.AcquisitionMode);
    codeLine(level + 1, "ImageType", info.ImageType);
    codeLine(level + 1, "PixelOrder", info.PixelOrder);
    codeLine(level + 1, "Compression", info.Compression);
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCImageMetaData_v1& meta, int level)
{
    if (!infoOn())
        return;
    const int inner = level + 1;
    header(name, &meta, level);
    PrintStruct("Version", meta.Version, inner);
    codeLine(inner, "ImageSource", meta.ImageSource);
    valueLine(inner, "CaptureTime", static_cast<long long>(meta.CaptureTime));
    valueLine(inner, "NumShots", meta.NumShots);
    valueLine(inner, "IntegrationTime", meta.IntegrationTime);
    valueLine(inner, "DemoireeLevel", meta.DemoireeLevel);
    valueLine(inner, "Rotation", meta.Rotation);
    valueLine(inner, "Inclination", meta.Inclination);
    valueLine(inner, "BlackOffset", whole(meta.BlackOffset));
    valueLine(inner, "DigitalGain", meta.DigitalGain);
    valueLine(inner, "AnalogGain", meta.AnalogGain);
    valueLine(inner, "Temperature", meta.Temperature);
    valueLine(inner, "ASAUser", meta.ASAUser);
    valueLine(inner, "ASASensor", meta.ASASensor);
    codeLine(inner, "LightSource", meta.LightSource);
    arrayLine(inner, "WhiteBalance", meta.WhiteBalance);
    PrintStruct("Aperture", meta.Aperture, inner);
    PrintStruct("ExposureTime", meta.ExposureTime, inner);
    PrintStruct("FocalLength", meta.FocalLength, inner);
    PrintStruct("Distance", meta.Distance, inner);
    valueLine(inner, "ExposureProgram", whole(meta.ExposureProgram));
    valueLine(inner, "ExposureMode", whole(meta.ExposureMode));
    valueLine(inner, "LightMeteringMode", whole(meta.LightMeteringMode));
    valueLine(inner, "Flash", whole(meta.Flash));
    valueLine(inner, "WhiteBalanceMode", whole(meta.WhiteBalanceMode));
    closing(level, "}");
}

void HCDebug::PrintStruct(const char* name, const HCRawImage_v1& image, int level)
{
    if (!infoOn())
        return;
    header(name, &image, level);
    PrintStruct("Version", image.Version, level + 1);
    valueLine(level + 1, "Data", static_cast<const void*>(image.Data));
    PrintStruct("Info", image.Info, level + 1);
    PrintStruct("MetaData", image.MetaData, level + 1);
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCShaderImageInfo& info, int level)
{
    if (!infoOn())
        return;
    header(name, &info, level, "={,");
    valueLine(level + 1, "Count", info.Count);
    arrayLine(level + 1, "Lower", info.Lower);
    arrayLine(level + 1, "Upper", info.Upper);
    valueLine(level + 1, "IntegrationTime", info.IntegrationTime);
    valueLine(level + 1, "CaptureTime", static_cast<long long>(info.CaptureTime));
    valueLine(level + 1, "Temperature", info.Temperature);
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCBlackShadingValue& value, int type, int level)
{
    if (!infoOn())
        return;
    header(name, &value, level);
    if (type == eHCBlackShadingType_Image)
        PrintStruct("Image=", value.Image, level + 1);
    else if (type == eHCBlackShadingType_Offset)
        valueLine(level + 1, "Offset", whole(value.Offset));
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCBlackShadingEntry& entry, int level)
{
    if (!infoOn())
        return;
    const char* const typeName = entry.Type == eHCBlackShadingType_Offset ? "eHCBlackShadingType_Offset"
        : entry.Type == eHCBlackShadingType_Image                         ? "eHCBlackShadingType_Image"
                                                                          : "invalid-blackshading-type";
    header(name, &entry, level, "={,");
    line(level + 1) << "Type=" << whole(entry.Type) << "/\"" << typeName << "\",\n";
    PrintStruct("Value", entry.Value, entry.Type, level + 1);
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCShaderInfo_v1& info, int level)
{
    if (!infoOn())
        return;
    header(name, &info, level);
    PrintStruct("Version", info.Version, level + 1);
    valueLine(level + 1, "Enabled", whole(info.Enabled));
    valueLine(level + 1, "BlackOffset", whole(info.BlackOffset));
    const UInt32 entries = std::min<UInt32>(info.NumberOfEntries, eHCMaxBlackShaderEntry);
    for (UInt32 i = 0; i < entries; ++i) {
        char entryName[32];
        std::snprintf(entryName, sizeof entryName, "ShaderImageInfo[ %u ]", i);
        PrintStruct(entryName, info.ShaderImageInfo[i], level + 1);
    }
    valueLine(level + 1, "NumberOfEntries", info.NumberOfEntries);
    closing(level, "},");
}

void HCDebug::PrintStruct(const char* name, const HCImageContext_v1& context, int level)
{
    if (!infoOn())
        return;
    header(name, &context, level);
    PrintStruct("Version", context.Version, level + 1);
    valueLine(level + 1, "Context", static_cast<unsigned long long>(context.Context));
    valueLine(level + 1, "ImageID", static_cast<unsigned long long>(context.ImageID));
    codeLine(level + 1, "ImageType", context.ImageType);
    PrintStruct("RawImage", context.RawImage, level + 1);
    PrintStruct("ShaderInfo", context.ShaderInfo, level + 1);
    PrintStruct("BodyMetaData", context.BodyMetaData, level + 1);
    closing(level, "},");
}
