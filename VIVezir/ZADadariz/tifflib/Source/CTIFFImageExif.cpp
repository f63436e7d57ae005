// The image object's Exif accessors and the baseline accessors that label
// an image: subfile kind, resolution, texts and enumerated codes.
#include "CTIFFImageExpansion.h"

#include "TiffCodes.h"

#include <cstring>

unsigned int CTIFFImageExpansion::SetExifASCII(unsigned short tag, QByteArray text)
{
    text.append('\0');
    return SetExifTag(tag, TiffType::kAscii, text.constData(), static_cast<unsigned int>(text.size()));
}

unsigned int CTIFFImageExpansion::SetExifUNDEFINED(unsigned short tag, QByteArray bytes)
{
    return SetExifTag(tag, ImageType::kUndefined, bytes.constData(), static_cast<unsigned int>(bytes.size()));
}

QByteArray CTIFFImageExpansion::GetExifBlock(unsigned short tag, unsigned short type)
{
    unsigned short stored = ImageType::kUndefined;
    void* data = nullptr;
    unsigned int count = 0;
    if (GetExifTag(tag, stored, &data, count) != 0 || data == nullptr || stored != type)
        return QByteArray();
    return QByteArray(static_cast<const char*>(data), static_cast<int>(count));
}

QByteArray CTIFFImageExpansion::GetExifASCII(unsigned short tag)
{
    return GetExifBlock(tag, TiffType::kAscii);
}

QByteArray CTIFFImageExpansion::GetExifUNDEFINED(unsigned short tag)
{
    return GetExifBlock(tag, ImageType::kUndefined);
}

unsigned int CTIFFImageExpansion::DoExifBlock(EOperation op, unsigned short tag, QByteArray* value, bool text)
{
    switch (op) {
    case HAS:
        return HasExifTag(tag);
    case SET:
        if (value == nullptr)
            return ImageCode::kNullValue;
        return text ? SetExifASCII(tag, *value) : SetExifUNDEFINED(tag, *value);
    case GET:
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = text ? GetExifASCII(tag) : GetExifUNDEFINED(tag);
        return 0;
    case SIZE:
        return ImageCode::kNotSupported;
    case DELETE:
        return DeleteExifTag(tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::DoExifASCII(EOperation op, unsigned short tag, QByteArray* value)
{
    return DoExifBlock(op, tag, value, true);
}

unsigned int CTIFFImageExpansion::DoExifUNDEFINED(EOperation op, unsigned short tag, QByteArray* value)
{
    return DoExifBlock(op, tag, value, false);
}

unsigned int CTIFFImageExpansion::DoExifScalar(EOperation op, unsigned short tag, unsigned short type, void* value,
                                               std::size_t bytes, const void* preset, unsigned int* size)
{
    switch (op) {
    case HAS:
        return HasExifTag(tag);
    case SET:
        if (value == nullptr)
            return ImageCode::kNullValue;
        return SetExifTag(tag, type, value, 1);
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        std::memcpy(value, preset, bytes);
        unsigned short stored = ImageType::kUndefined;
        void* data = nullptr;
        unsigned int count = 0;
        const unsigned int code = GetExifTag(tag, stored, &data, count);
        if (code != 0)
            return code;
        if (data == nullptr || stored != type || count != 1)
            return TiffCode::kTagNotFound;
        std::memcpy(value, data, bytes);
        return 0;
    }
    case SIZE:
        if (size == nullptr)
            return ImageCode::kNullSize;
        return GetExifTagDataByteCounts(tag, *size);
    case DELETE:
        return DeleteExifTag(tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::DoExifSHORT(EOperation op, unsigned short tag, unsigned short* value,
                                              unsigned int* size)
{
    const unsigned short preset = 0;
    return DoExifScalar(op, tag, TiffType::kShort, value, sizeof *value, &preset, size);
}

unsigned int CTIFFImageExpansion::DoExifRATIONAL(EOperation op, unsigned short tag, URATIONAL64* value,
                                                 unsigned int* size)
{
    const URATIONAL64 preset{0, 1};
    return DoExifScalar(op, tag, TiffType::kRational, value, sizeof *value, &preset, size);
}

unsigned int CTIFFImageExpansion::DoExifSRATIONAL(EOperation op, unsigned short tag, RATIONAL64* value,
                                                  unsigned int* size)
{
    const RATIONAL64 preset{0, 1};
    return DoExifScalar(op, tag, TiffType::kSRational, value, sizeof *value, &preset, size);
}


unsigned int CTIFFImageExpansion::ExifExposureTime(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifExposureTime", op);
    return DoExifRATIONAL(op, 33434, value, size);
}

unsigned int CTIFFImageExpansion::ExifFNumber(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifFNumber", op);
    return DoExifRATIONAL(op, 33437, value, size);
}

unsigned int CTIFFImageExpansion::ExifExposureProgram(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifExposureProgram", op);
    return DoExifSHORT(op, 34850, value, size);
}

unsigned int CTIFFImageExpansion::ExifISOSpeedRatings(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifISOSpeedRatings", op);
    return DoExifSHORT(op, 34855, value, size);
}

unsigned int CTIFFImageExpansion::ExifShutterSpeedValue(EOperation op, RATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifShutterSpeedValue", op);
    return DoExifSRATIONAL(op, 37377, value, size);
}

unsigned int CTIFFImageExpansion::ExifApertureValue(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifApertureValue", op);
    return DoExifRATIONAL(op, 37378, value, size);
}

unsigned int CTIFFImageExpansion::ExifSubjectDistance(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifSubjectDistance", op);
    return DoExifRATIONAL(op, 37382, value, size);
}

unsigned int CTIFFImageExpansion::ExifMeteringMode(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifMeteringMode", op);
    return DoExifSHORT(op, 37383, value, size);
}

unsigned int CTIFFImageExpansion::ExifLightSource(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifLightSource", op);
    return DoExifSHORT(op, 37384, value, size);
}

unsigned int CTIFFImageExpansion::ExifFlash(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifFlash", op);
    return DoExifSHORT(op, 37385, value, size);
}

unsigned int CTIFFImageExpansion::ExifFocalLength(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifFocalLength", op);
    return DoExifRATIONAL(op, 37386, value, size);
}

unsigned int CTIFFImageExpansion::ExifExposureMode(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifExposureMode", op);
    return DoExifSHORT(op, 41986, value, size);
}

unsigned int CTIFFImageExpansion::ExifWhiteBalance(EOperation op, unsigned short* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ExifWhiteBalance", op);
    return DoExifSHORT(op, 41987, value, size);
}

unsigned int CTIFFImageExpansion::ExifDateTimeOriginal(EOperation op, QByteArray* value)
{
    const Call call(&m_Lock, true, "ExifDateTimeOriginal", op);
    return DoExifASCII(op, 36867, value);
}

unsigned int CTIFFImageExpansion::ExifDateTimeDigitized(EOperation op, QByteArray* value)
{
    const Call call(&m_Lock, true, "ExifDateTimeDigitized", op);
    return DoExifASCII(op, 36868, value);
}

unsigned int CTIFFImageExpansion::ExifVersion(EOperation op, QByteArray* value)
{
    const Call call(&m_Lock, true, "ExifVersion", op);
    return DoExifUNDEFINED(op, 36864, value);
}
