// The image object's locked container primitives and its baseline tag
// accessors.
#include "CTIFFImageExpansion.h"

#include "CTag.h"
#include "TiffCodes.h"

#include <cstring>

unsigned int CTIFFImageExpansion::AddIFD(unsigned int index, bool asNext)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::AddIFD(index, asNext);
}

unsigned int CTIFFImageExpansion::IFDCount()
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::IFDCount();
}

unsigned int CTIFFImageExpansion::HasTag(unsigned int index, unsigned short tag)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::HasTag(index, tag);
}

unsigned int CTIFFImageExpansion::SetTag(unsigned int index, CTag* tag)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::SetTag(index, tag);
}

unsigned int CTIFFImageExpansion::SetTag(unsigned int index, unsigned short tag, unsigned short type, void* data,
                                         unsigned int count)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::SetTag(index, tag, type, data, count);
}

unsigned int CTIFFImageExpansion::GetTagInfoOnly(unsigned int index, unsigned short tag, CTag** entry)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetTagInfoOnly(index, tag, entry);
}

unsigned int CTIFFImageExpansion::GetTag(unsigned int index, unsigned short tag, CTag** entry)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetTag(index, tag, entry);
}

unsigned int CTIFFImageExpansion::GetTag(unsigned int index, unsigned short tag, unsigned short& type, void** data,
                                         unsigned int& count)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetTag(index, tag, type, data, count);
}

unsigned int CTIFFImageExpansion::GetTagList(unsigned int index, QList<unsigned short>& tags)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetTagList(index, tags);
}

CIFD* CTIFFImageExpansion::GetIFD(unsigned int index)
{
    CAutoMutex hold(&m_Lock);
    return CTIFFImage::GetIFD(index);
}

unsigned int CTIFFImageExpansion::ReadFixed(unsigned int ifd, unsigned short tag, unsigned short type, void* out,
                                            std::size_t bytes, unsigned int wanted)
{
    unsigned short stored = 0;
    void* data = nullptr;
    unsigned int count = 0;
    const unsigned int code = CTIFFImage::GetTag(ifd, tag, stored, &data, count);
    if (code != 0)
        return code;
    if (data == nullptr || stored != type || count != wanted)
        return TiffCode::kTagNotFound;
    std::memcpy(out, data, bytes);
    return 0;
}

unsigned int CTIFFImageExpansion::ReadSingle(unsigned int ifd, unsigned short tag, unsigned short type,
                                             unsigned int& value)
{
    if (type != TiffType::kShort)
        return ReadFixed(ifd, tag, type, &value, sizeof value);
    unsigned short v = 0;
    const unsigned int code = ReadFixed(ifd, tag, type, &v, sizeof v);
    if (code == 0)
        value = v;
    return code;
}

unsigned int CTIFFImageExpansion::WriteSingle(unsigned int ifd, unsigned short tag, unsigned short type,
                                              unsigned int value)
{
    if (type == TiffType::kShort) {
        const auto v = static_cast<unsigned short>(value & 0xFFFF);
        return CTIFFImage::SetTag(ifd, tag, type, &v, 1);
    }
    return CTIFFImage::SetTag(ifd, tag, type, &value, 1);
}

unsigned int CTIFFImageExpansion::ShortTag(EOperation op, unsigned int ifd, unsigned short tag,
                                           unsigned short* value, unsigned short preset)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, tag);
    case SET:
        return value == nullptr ? ImageCode::kNullValue : WriteSingle(ifd, tag, TiffType::kShort, *value);
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = preset;
        unsigned int read = 0;
        const unsigned int code = ReadSingle(ifd, tag, TiffType::kShort, read);
        if (code == 0)
            *value = static_cast<unsigned short>(read);
        return code;
    }
    case SIZE:
        return ImageCode::kNotSupported;
    case DELETE:
        return CTIFFImage::DeleteTag(ifd, tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::BlockTag(EOperation op, unsigned int ifd, unsigned short tag, unsigned short type,
                                           QByteArray* value, unsigned int* size)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, tag);
    case SET:
        if (value == nullptr)
            return ImageCode::kNullValue;
        return CTIFFImage::SetTag(ifd, tag, type, value->constData(), static_cast<unsigned int>(value->size()));
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        value->clear();
        return GetBlock(ifd, tag, type, *value);
    }
    case SIZE:
        return TagSize(ifd, tag, size);
    case DELETE:
        return CTIFFImage::DeleteTag(ifd, tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::TagSize(unsigned int ifd, unsigned short tag, unsigned int* size)
{
    return size == nullptr ? ImageCode::kNullSize : GetTagDataByteCounts(ifd, tag, *size);
}

unsigned int CTIFFImageExpansion::PairTag(EOperation op, unsigned int ifd, unsigned short type,
                                          unsigned short firstTag, unsigned int* first, unsigned short secondTag,
                                          unsigned int* second, bool writeSecondFirst)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, firstTag) == 0 && CTIFFImage::HasTag(ifd, secondTag) == 0
                   ? 0
                   : TiffCode::kTagNotFound;
    case SET: {
        if (first == nullptr || second == nullptr)
            return ImageCode::kNullValue;
        const unsigned short tags[2] = {writeSecondFirst ? secondTag : firstTag,
                                        writeSecondFirst ? firstTag : secondTag};
        const unsigned int values[2] = {writeSecondFirst ? *second : *first, writeSecondFirst ? *first : *second};
        const unsigned int code = WriteSingle(ifd, tags[0], type, values[0]);
        return code != 0 ? code : WriteSingle(ifd, tags[1], type, values[1]);
    }
    case GET: {
        if (first == nullptr || second == nullptr)
            return ImageCode::kNullValue;
        *first = 0;
        *second = 0;
        const unsigned int code = ReadSingle(ifd, firstTag, type, *first);
        return code != 0 ? code : ReadSingle(ifd, secondTag, type, *second);
    }
    case SIZE:
    case DELETE:
        return ImageCode::kNotSupported;
    }
    return 0;
}

unsigned int CTIFFImageExpansion::TextTag(EOperation op, unsigned int ifd, unsigned short tag, QByteArray* value)
{
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, tag);
    case SET:
        return value == nullptr ? ImageCode::kNullValue : SetASCII(ifd, tag, *value);
    case GET:
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = GetASCII(ifd, tag);
        return 0;
    case SIZE:
        return ImageCode::kNotSupported;
    case DELETE:
        return CTIFFImage::DeleteTag(ifd, tag);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::SamplesPerPixel(EOperation op, unsigned int ifd, unsigned short* value,
                                                  unsigned int* size)
{
    return SamplesPerPixel(op, ifd, value, size, true);
}

unsigned int CTIFFImageExpansion::SamplesPerPixel(EOperation op, unsigned int ifd, unsigned short* value,
                                                  unsigned int*, bool lock)
{
    const Call call(&m_Lock, lock, "SamplesPerPixel", op);
    return ShortTag(op, ifd, 277, value, 0);
}

unsigned int CTIFFImageExpansion::FillOrder(EOperation op, unsigned int ifd, unsigned short* value, unsigned int*)
{
    const Call call(&m_Lock, true, "FillOrder", op);
    return ShortTag(op, ifd, 266, value, 1);
}

unsigned int CTIFFImageExpansion::Threshholding(EOperation op, unsigned int ifd, EThreshholding* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Threshholding", op);
    return EnumShortTag(op, ifd, 263, value, 1);
}

unsigned int CTIFFImageExpansion::GrayResponseUnit(EOperation op, unsigned int ifd, EGrayResponseUnit* value, unsigned int*)
{
    const Call call(&m_Lock, true, "GrayResponseUnit", op);
    return EnumShortTag(op, ifd, 290, value, 1);
}

unsigned int CTIFFImageExpansion::MaxSampleValue(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                                 unsigned int*)
{
    const Call call(&m_Lock, true, "MaxSampleValue", op);
    return ShortListTag(op, ifd, 281, value);
}

unsigned int CTIFFImageExpansion::MinSampleValue(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                                 unsigned int*)
{
    const Call call(&m_Lock, true, "MinSampleValue", op);
    return ShortListTag(op, ifd, 280, value);
}

unsigned int CTIFFImageExpansion::ColorMap(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                           unsigned int*)
{
    const Call call(&m_Lock, true, "ColorMap", op);
    return ShortListTag(op, ifd, 320, value);
}

unsigned int CTIFFImageExpansion::ExtraSamples(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                               unsigned int*)
{
    const Call call(&m_Lock, true, "ExtraSamples", op);
    return ShortListTag(op, ifd, 338, value);
}

unsigned int CTIFFImageExpansion::GrayResponseCurve(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                                    unsigned int*)
{
    const Call call(&m_Lock, true, "GrayResponseCurve", op);
    return ShortListTag(op, ifd, 291, value);
}

unsigned int CTIFFImageExpansion::Copyright(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Copyright", op);
    return TextTag(op, ifd, 33432, value);
}

unsigned int CTIFFImageExpansion::TiffICCProfile(EOperation op, unsigned int ifd, QByteArray* value,
                                                 unsigned int* size)
{
    const Call call(&m_Lock, true, "TiffICCProfile", op);
    return BlockTag(op, ifd, 34675, ImageType::kUndefined, value, size);
}

unsigned int CTIFFImageExpansion::TiffPSImageResources(EOperation op, unsigned int ifd, QByteArray* value,
                                                       unsigned int* size)
{
    const Call call(&m_Lock, true, "TiffPSImageResources", op);
    return BlockTag(op, ifd, 34377, ImageType::kUndefined, value, size);
}

unsigned int CTIFFImageExpansion::CellSize(EOperation op, unsigned int ifd, SSize* value, unsigned int*)
{
    const Call call(&m_Lock, true, "CellSize", op);
    // Length (265) is asked and read first, width (264) written first.
    return PairTag(op, ifd, TiffType::kShort, 265, value ? &value->nHeight : nullptr, 264,
                   value ? &value->nWidth : nullptr, true);
}

unsigned int CTIFFImageExpansion::UnusedBytes(EOperation op, unsigned int ifd, SUnusedBytes* value, unsigned int*)
{
    const Call call(&m_Lock, true, "UnusedBytes", op);
    return PairTag(op, ifd, TiffType::kLong, 289, value ? &value->byteCount : nullptr, 288,
                   value ? &value->offset : nullptr, false);
}

unsigned int CTIFFImageExpansion::PageNumber(EOperation op, unsigned int ifd, SPageNumber* value, unsigned int*)
{
    const Call call(&m_Lock, true, "PageNumber", op);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, 297) == 0 &&
                       (CTIFFImage::HasTag(ifd, 254) == 0 || CTIFFImage::HasTag(ifd, 255) == 0)
                   ? 0
                   : TiffCode::kTagNotFound;
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        const unsigned short pair[2] = {value->page, value->pages};
        return CTIFFImage::SetTag(ifd, 297, TiffType::kShort, pair, 2);
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = SPageNumber();
        // Only a page of a multi-page document carries a page number: bit 1
        // of NewSubfileType, or the old SubfileType 1.
        unsigned int kind = 0;
        const unsigned int newType = ReadSingle(ifd, 254, TiffType::kLong, kind);
        if (newType != TiffCode::kTagNotFound || CTIFFImage::HasTag(ifd, 254) == 0) {
            // An entry of another kind means no page; no entry at all, 300.
            if (newType != 0)
                return newType == TiffCode::kTagNotFound ? 0 : TiffCode::kTagNotFound;
            if ((kind & 2) == 0)
                return 0;
        } else {
            const unsigned int oldType = ReadSingle(ifd, 255, TiffType::kShort, kind);
            if (oldType != 0)
                return oldType == TiffCode::kTagNotFound ? 0 : TiffCode::kTagNotFound;
            if (kind != 1)
                return 0;
        }
        unsigned short type = 0;
        void* data = nullptr;
        unsigned int count = 0;
        const unsigned int code = CTIFFImage::GetTag(ifd, 297, type, &data, count);
        if (code == TiffCode::kTagNotFound)
            return 0;
        if (code != 0)
            return TiffCode::kTagNotFound;
        if (data != nullptr && type == TiffType::kShort && count == 2) {
            unsigned short pair[2] = {0, 0};
            std::memcpy(pair, data, sizeof pair);
            value->page = pair[0];
            value->pages = pair[1];
        }
        return 0;
    }
    case SIZE:
    case DELETE:
        return ImageCode::kNotSupported;
    }
    return 0;
}

unsigned int CTIFFImageExpansion::PhotometricInterpretation(EOperation op, unsigned int ifd,
                                                            EPhotometricInterpretation* value, unsigned int*)
{
    const Call call(&m_Lock, true, "PhotometricInterpretation", op);
    return EnumShortTag(op, ifd, 262, value, 2);
}

unsigned int CTIFFImageExpansion::Orientation(EOperation op, unsigned int ifd, EOrientation* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Orientation", op);
    return EnumShortTag(op, ifd, 274, value, 1);
}

unsigned int CTIFFImageExpansion::PlanarConfiguration(EOperation op, unsigned int ifd, EPlanarConfiguration* value,
                                                      unsigned int*)
{
    const Call call(&m_Lock, true, "PlanarConfiguration", op);
    return EnumShortTag(op, ifd, 284, value, 1);
}

unsigned int CTIFFImageExpansion::ImageDescription(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "ImageDescription", op);
    return TextTag(op, ifd, 270, value);
}

unsigned int CTIFFImageExpansion::Make(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Make", op);
    return TextTag(op, ifd, 271, value);
}

unsigned int CTIFFImageExpansion::Model(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Model", op);
    return TextTag(op, ifd, 272, value);
}

unsigned int CTIFFImageExpansion::Software(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Software", op);
    return TextTag(op, ifd, 305, value);
}

unsigned int CTIFFImageExpansion::DateTime(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "DateTime", op);
    return TextTag(op, ifd, 306, value);
}

unsigned int CTIFFImageExpansion::Artist(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Artist", op);
    return TextTag(op, ifd, 315, value);
}

unsigned int CTIFFImageExpansion::HostComputer(EOperation op, unsigned int ifd, QByteArray* value, unsigned int*)
{
    const Call call(&m_Lock, true, "HostComputer", op);
    return TextTag(op, ifd, 316, value);
}

unsigned int CTIFFImageExpansion::SubfileType(EOperation op, unsigned int ifd, SSubfileType* value, unsigned int*)
{
    const Call call(&m_Lock, true, "SubfileType", op);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, 254) == 0 || CTIFFImage::HasTag(ifd, 255) == 0 ? 0 : TiffCode::kTagNotFound;
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        CTIFFImage::DeleteTag(ifd, 255);
        const unsigned int kind = (value->bReducedResolution ? 1u : 0u) | (value->bPage ? 2u : 0u) |
                                  (value->bTransparencyMask ? 4u : 0u);
        return WriteSingle(ifd, 254, TiffType::kLong, kind);
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = SSubfileType();
        unsigned int kind = 0;
        const unsigned int current = ReadSingle(ifd, 254, TiffType::kLong, kind);
        if (current == 0) {
            // Only the lowest of the three bits is reported.
            value->bReducedResolution = (kind & 1) != 0;
            value->bPage = !value->bReducedResolution && (kind & 2) != 0;
            value->bTransparencyMask = (kind & 3) == 0 && (kind & 4) != 0;
            return 0;
        }
        if (CTIFFImage::HasTag(ifd, 254) == 0)
            return current == TiffCode::kTagNotFound ? 0 : TiffCode::kTagNotFound;
        if (current != TiffCode::kTagNotFound)
            return TiffCode::kTagNotFound;
        const unsigned int old = ReadSingle(ifd, 255, TiffType::kShort, kind);
        if (old != 0)
            return TiffCode::kTagNotFound;
        value->bReducedResolution = kind == 2;
        value->bPage = kind == 3;
        return 0;
    }
    case SIZE:
        return ImageCode::kNotSupported;
    case DELETE:
        CTIFFImage::DeleteTag(ifd, 255);
        return CTIFFImage::DeleteTag(ifd, 254);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::Resolution(EOperation op, unsigned int ifd, SResolution* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Resolution", op);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, 296) == 0 && CTIFFImage::HasTag(ifd, 282) == 0 &&
                       CTIFFImage::HasTag(ifd, 283) == 0
                   ? 0
                   : TiffCode::kTagNotFound;
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        unsigned int code = WriteSingle(ifd, 296, TiffType::kShort, value->nUnit);
        if (code == 0)
            code = CTIFFImage::SetTag(ifd, 282, TiffType::kRational, &value->rXResolution, 1);
        if (code == 0)
            code = CTIFFImage::SetTag(ifd, 283, TiffType::kRational, &value->rYResolution, 1);
        return code;
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = SResolution();
        unsigned int code = ReadSingle(ifd, 296, TiffType::kShort, value->nUnit);
        if (code == 0)
            code = ReadFixed(ifd, 282, TiffType::kRational, &value->rXResolution, sizeof(URATIONAL64));
        if (code == 0)
            code = ReadFixed(ifd, 283, TiffType::kRational, &value->rYResolution, sizeof(URATIONAL64));
        return code;
    }
    case SIZE:
    case DELETE:
        return ImageCode::kNotSupported;
    }
    return 0;
}

