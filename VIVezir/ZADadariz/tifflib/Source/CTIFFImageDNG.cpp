// The image object's DNG accessors of identification, colour and levels, and
// the lock-free bodies that the DNG accessors share.
#include "CTIFFImageExpansion.h"

#include "CArrayAddon.h"
#include "TiffCodes.h"

#include <cstring>

namespace {

using TiffType::Bit;

URATIONAL64 AsUnsigned(URATIONAL64 value) { return value; }

RATIONAL64 AsSigned(URATIONAL64 value)
{
    RATIONAL64 result{};
    std::memcpy(&result, &value, sizeof result);
    return result;
}

unsigned int Numerator(URATIONAL64 value) { return value.numerator; }

// A level stored as a fraction counts in whole units; a zero denominator
// (only in files written elsewhere) reads as 0 instead of faulting.
unsigned int Quotient(URATIONAL64 value) { return value.denominator == 0 ? 0 : value.numerator / value.denominator; }

unsigned short LowShort(URATIONAL64 value) { return static_cast<unsigned short>(value.numerator & 0xFFFF); }

} // namespace

unsigned int CTIFFImageExpansion::ReadRationals(unsigned int ifd, unsigned short tag, unsigned int accepted,
                                                QList<URATIONAL64>& values)
{
    values.clear();
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    const unsigned int code = CTIFFImage::GetTag(ifd, tag, type, &data, count);
    if (code != 0)
        return code;
    if (type >= 32 || (accepted & Bit(type)) == 0 || (data == nullptr && count != 0))
        return TiffCode::kTagNotFound;
    const auto* bytes = static_cast<const unsigned char*>(data);
    values.reserve(static_cast<int>(count));
    for (unsigned int i = 0; i < count; ++i) {
        URATIONAL64 value{0, 1};
        if (type == TiffType::kShort) {
            unsigned short v = 0;
            std::memcpy(&v, bytes + 2 * std::size_t(i), sizeof v);
            value.numerator = v;
        } else if (type == TiffType::kLong) {
            std::memcpy(&value.numerator, bytes + 4 * std::size_t(i), sizeof value.numerator);
        } else {
            std::memcpy(&value, bytes + 8 * std::size_t(i), sizeof value);
        }
        values.append(value);
    }
    return 0;
}

template <typename T>
unsigned int CTIFFImageExpansion::ListTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short setType,
                                          unsigned int accepted, T (*convert)(URATIONAL64), QList<T>* value,
                                          unsigned int* size)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, tag);
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        const QByteArray bytes = CArrayAddon().GetByteArray(*value);
        return CTIFFImage::SetTag(ifd, tag, setType, bytes.constData(), static_cast<unsigned int>(value->size()));
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        value->clear();
        QList<URATIONAL64> stored;
        const unsigned int code = ReadRationals(ifd, tag, accepted, stored);
        if (code != 0)
            return code;
        value->reserve(stored.size());
        for (const URATIONAL64& v : stored)
            value->append(convert(v));
        return 0;
    }
    case SIZE:
        return TagSize(ifd, tag, size);
    case DELETE:
        return CTIFFImage::DeleteTag(ifd, tag);
    }
    return 0;
}

// The baseline SHORT lists: SHORT only, and no SIZE.
unsigned int CTIFFImageExpansion::ShortListTag(EOperation op, unsigned int ifd, unsigned short tag,
                                               QList<unsigned short>* value)
{
    return op == SIZE ? ImageCode::kNotSupported
                      : ListTag(op, ifd, tag, TiffType::kShort, Bit(TiffType::kShort), LowShort, value, nullptr);
}

unsigned int CTIFFImageExpansion::RecordTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short type,
                                            unsigned int count, void* value, std::size_t bytes, const void* preset,
                                            unsigned int* size, bool sizeSupported)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, tag);
    case SET:
        return value == nullptr ? ImageCode::kNullValue : CTIFFImage::SetTag(ifd, tag, type, value, count);
    case GET:
        if (value == nullptr)
            return ImageCode::kNullValue;
        std::memcpy(value, preset, bytes);
        return ReadFixed(ifd, tag, type, value, bytes, count);
    case SIZE:
        return sizeSupported ? TagSize(ifd, tag, size) : ImageCode::kNotSupported;
    case DELETE:
        return CTIFFImage::DeleteTag(ifd, tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::VersionTag(EOperation op, unsigned short tag, SDNGVersion* value, unsigned int* size)
{
    if (op != GET)
        return RecordTag(op, 0u, tag, TiffType::kByte, 4, value, sizeof(SDNGVersion), nullptr, size, true);
    if (value == nullptr)
        return ImageCode::kNullValue;
    // Not preset: only a BYTE tag of the wrong length changes the record.
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    const unsigned int code = CTIFFImage::GetTag(0u, tag, type, &data, count);
    if (code != 0)
        return code;
    if (data == nullptr || type != TiffType::kByte)
        return TiffCode::kTagNotFound;
    if (count != 4) {
        *value = SDNGVersion();
        return TiffCode::kTagNotFound;
    }
    std::memcpy(value->nVersion, data, 4);
    return 0;
}

unsigned int CTIFFImageExpansion::IlluminantTag(EOperation op, unsigned short tag, ECalibrationIlluminant* value,
                                                unsigned int* size, bool onlyOne)
{
    if (op == GET && value != nullptr) {
        *value = IlluminantUnknown;
        if (!onlyOne) {
            // The first value of a SHORT tag, whatever its count.
            QList<URATIONAL64> stored;
            const unsigned int code = ReadRationals(0u, tag, Bit(TiffType::kShort), stored);
            if (code == 0 && stored.isEmpty())
                return TiffCode::kTagNotFound;
            if (code == 0)
                *value = static_cast<ECalibrationIlluminant>(stored.first().numerator);
            return code;
        }
    }
    unsigned short code16 = value != nullptr ? static_cast<unsigned short>(*value & 0xFFFF) : 0;
    const unsigned short preset = 0;
    const unsigned int code = RecordTag(op, 0u, tag, TiffType::kShort, 1, value != nullptr ? &code16 : nullptr,
                                        sizeof code16, &preset, size, true);
    if (op == GET && code == 0)
        *value = static_cast<ECalibrationIlluminant>(code16);
    return code;
}

unsigned int CTIFFImageExpansion::DNGVersion(EOperation op, SDNGVersion* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "DNGVersion", op);
    return VersionTag(op, 50706, value, size);
}

unsigned int CTIFFImageExpansion::DNGBackwardVersion(EOperation op, SDNGVersion* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "DNGBackwardVersion", op);
    return VersionTag(op, 50707, value, size);
}

unsigned int CTIFFImageExpansion::UniqueCameraModel(EOperation op, QByteArray* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "UniqueCameraModel", op);
    return op == SIZE ? TagSize(0u, 50708, size) : TextTag(op, 0u, 50708, value);
}

unsigned int CTIFFImageExpansion::CameraSerialNumber(EOperation op, QByteArray* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "CameraSerialNumber", op);
    return op == SIZE ? TagSize(0u, 50735, size) : TextTag(op, 0u, 50735, value);
}

unsigned int CTIFFImageExpansion::RawDataUniqueID(EOperation op, QByteArray* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "RawDataUniqueID", op);
    return BlockTag(op, 0u, 50781, TiffType::kByte, value, size);
}

unsigned int CTIFFImageExpansion::ColorMatrix1(EOperation op, QList<RATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ColorMatrix1", op);
    return ListTag(op, 0u, 50721, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::ColorMatrix2(EOperation op, QList<RATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ColorMatrix2", op);
    return ListTag(op, 0u, 50722, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::CameraCalibration1(EOperation op, QList<RATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "CameraCalibration1", op);
    return ListTag(op, 0u, 50723, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::CameraCalibration2(EOperation op, QList<RATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "CameraCalibration2", op);
    return ListTag(op, 0u, 50724, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::AsShotPreProfileMatrix(EOperation op, QList<RATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "AsShotPreProfileMatrix", op);
    return ListTag(op, 0u, 50832, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::CurrentPreProfileMatrix(EOperation op, QList<RATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "CurrentPreProfileMatrix", op);
    return ListTag(op, 0u, 50834, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::AnalogBalance(EOperation op, QList<URATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "AnalogBalance", op);
    return ListTag(op, 0u, 50727, TiffType::kRational, Bit(TiffType::kRational), AsUnsigned, value, size);
}

unsigned int CTIFFImageExpansion::AsShotNeutral(EOperation op, QList<URATIONAL64>* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "AsShotNeutral", op);
    return ListTag(op, 0u, 50728, TiffType::kRational, Bit(TiffType::kRational) | Bit(TiffType::kShort), AsUnsigned,
                   value, size);
}

unsigned int CTIFFImageExpansion::BaselineExposure(EOperation op, RATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "BaselineExposure", op);
    const RATIONAL64 preset{0, 1};
    return RecordTag(op, 0u, 50730, TiffType::kSRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::BaselineNoise(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "BaselineNoise", op);
    const URATIONAL64 preset{0, 1};
    return RecordTag(op, 0u, 50731, TiffType::kRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::BaselineSharpness(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "BaselineSharpness", op);
    const URATIONAL64 preset{0, 1};
    return RecordTag(op, 0u, 50732, TiffType::kRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::LinearResponseLimit(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "LinearResponseLimit", op);
    const URATIONAL64 preset{0, 1};
    return RecordTag(op, 0u, 50734, TiffType::kRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::ShadowScale(EOperation op, URATIONAL64* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ShadowScale", op);
    const URATIONAL64 preset{0, 1};
    return RecordTag(op, 0u, 50739, TiffType::kRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::CalibrationIlluminant1(EOperation op, ECalibrationIlluminant* value,
                                                         unsigned int* size)
{
    const Call call(&m_Lock, true, "CalibrationIlluminant1", op);
    return IlluminantTag(op, 50778, value, size, true);
}

unsigned int CTIFFImageExpansion::CalibrationIlluminant2(EOperation op, ECalibrationIlluminant* value,
                                                         unsigned int* size)
{
    const Call call(&m_Lock, true, "CalibrationIlluminant2", op);
    return IlluminantTag(op, 50779, value, size, false);
}

unsigned int CTIFFImageExpansion::AsShotICCProfile(EOperation op, void* buffer, unsigned int* size)
{
    const Call call(&m_Lock, true, "AsShotICCProfile", op);
    return ProfileBlob(op, 50831, ImageType::kUndefined, buffer, size);
}

unsigned int CTIFFImageExpansion::CurrentICCProfile(EOperation op, void* buffer, unsigned int* size)
{
    const Call call(&m_Lock, true, "CurrentICCProfile", op);
    return ProfileBlob(op, 50833, ImageType::kUndefined, buffer, size);
}

unsigned int CTIFFImageExpansion::BlackLevelRepeatDim(EOperation op, unsigned int ifd, SBlackLevelRepeatDim* value,
                                                      unsigned int* size)
{
    const Call call(&m_Lock, true, "BlackLevelRepeatDim", op);
    const SBlackLevelRepeatDim preset;
    return RecordTag(op, ifd, 50713, TiffType::kShort, 2, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::BlackLevel(EOperation op, unsigned int ifd, QList<unsigned int>* value,
                                             unsigned int* size)
{
    const Call call(&m_Lock, true, "BlackLevel", op);
    return ListTag(op, ifd, 50714, TiffType::kLong, TiffType::kShortLongOrRational, Quotient, value, size);
}

unsigned int CTIFFImageExpansion::BlackLevel(EOperation op, unsigned int ifd, QList<URATIONAL64>* value,
                                             unsigned int* size)
{
    const Call call(&m_Lock, true, "BlackLevel", op);
    return ListTag(op, ifd, 50714, TiffType::kRational, TiffType::kShortLongOrRational, AsUnsigned, value, size);
}

unsigned int CTIFFImageExpansion::BlackLevelDeltaV(EOperation op, unsigned int ifd, QList<RATIONAL64>* value,
                                                   unsigned int* size)
{
    const Call call(&m_Lock, true, "BlackLevelDeltaV", op);
    return ListTag(op, ifd, 50716, TiffType::kSRational, Bit(TiffType::kSRational), AsSigned, value, size);
}

unsigned int CTIFFImageExpansion::WhiteLevel(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                             unsigned int* size)
{
    const Call call(&m_Lock, true, "WhiteLevel", op);
    return ListTag(op, ifd, 50717, TiffType::kShort, TiffType::kShortOrLong, LowShort, value, size);
}

unsigned int CTIFFImageExpansion::WhiteLevel(EOperation op, unsigned int ifd, QList<unsigned int>* value,
                                             unsigned int* size)
{
    const Call call(&m_Lock, true, "WhiteLevel", op);
    return ListTag(op, ifd, 50717, TiffType::kLong, TiffType::kShortOrLong, Numerator, value, size);
}

unsigned int CTIFFImageExpansion::MaskedAreas(EOperation op, unsigned int ifd, QList<unsigned int>* value,
                                              unsigned int* size)
{
    const Call call(&m_Lock, true, "MaskedAreas", op);
    return ListTag(op, ifd, 50830, TiffType::kLong, TiffType::kShortOrLong, Numerator, value, size);
}
