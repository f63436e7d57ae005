// The image object's DNG accessors of the colour filter mosaic and the raw
// image's geometry; all of them work on the IFD given.
#include "CTIFFImageExpansion.h"

#include "TiffCodes.h"

#include <cstring>

unsigned int CTIFFImageExpansion::WideRecordTag(EOperation op, unsigned int ifd, unsigned short tag,
                                                unsigned short setType, unsigned int accepted, unsigned int count,
                                                void* value, std::size_t bytes, unsigned int* size)
{
    if (op != GET)
        return RecordTag(op, ifd, tag, setType, count, value, bytes, nullptr, size, true);
    if (value == nullptr)
        return ImageCode::kNullValue;
    // The preset: every rational 0/1, every integer 0.
    const bool rational = setType == TiffType::kRational;
    const std::size_t width = rational ? sizeof(URATIONAL64) : sizeof(unsigned int);
    auto* out = static_cast<unsigned char*>(value);
    const URATIONAL64 zero{0, 1};
    for (unsigned int i = 0; i < count; ++i)
        std::memcpy(out + width * i, rational ? static_cast<const void*>(&zero) : &zero.numerator, width);
    QList<URATIONAL64> stored;
    const unsigned int code = ReadRationals(ifd, tag, accepted, stored);
    if (code != 0)
        return code;
    if (static_cast<unsigned int>(stored.size()) != count)
        return TiffCode::kTagNotFound;
    for (unsigned int i = 0; i < count; ++i) {
        const URATIONAL64& v = stored.at(static_cast<int>(i));
        std::memcpy(out + width * i, rational ? static_cast<const void*>(&v) : &v.numerator, width);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::CFARepeatPatternDim(EOperation op, unsigned int ifd, SCFARepeatPatternDim* value,
                                                      unsigned int* size)
{
    const Call call(&m_Lock, true, "CFARepeatPatternDim", op);
    const SCFARepeatPatternDim preset;
    return RecordTag(op, ifd, 33421, TiffType::kShort, 2, value, sizeof preset, &preset, size, false);
}

unsigned int CTIFFImageExpansion::CFAPattern(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "CFAPattern", op);
    return op == SIZE ? ImageCode::kNotSupported : BlockTag(op, ifd, 33422, TiffType::kByte, value, size);
}

unsigned int CTIFFImageExpansion::CFAPlaneColor(EOperation op, unsigned int ifd, QByteArray* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "CFAPlaneColor", op);
    return BlockTag(op, ifd, 50710, TiffType::kByte, value, size);
}

unsigned int CTIFFImageExpansion::CFALayout(EOperation op, unsigned int ifd, unsigned short* value,
                                            unsigned int* size)
{
    const Call call(&m_Lock, true, "CFALayout", op);
    const unsigned short preset = 0;
    return RecordTag(op, ifd, 50711, TiffType::kShort, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::BayerGreenSplit(EOperation op, unsigned int ifd, unsigned int* value,
                                                  unsigned int* size)
{
    const Call call(&m_Lock, true, "BayerGreenSplit", op);
    const unsigned int preset = 0;
    return RecordTag(op, ifd, 50733, TiffType::kLong, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::DefaultScale(EOperation op, unsigned int ifd, SDefaultScale* value,
                                               unsigned int* size)
{
    const Call call(&m_Lock, true, "DefaultScale", op);
    const SDefaultScale preset;
    return RecordTag(op, ifd, 50718, TiffType::kRational, 2, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::DefaultCropOrigin(EOperation op, unsigned int ifd, SDefaultCropOrigin* value,
                                                    unsigned int* size)
{
    const Call call(&m_Lock, true, "DefaultCropOrigin", op);
    return WideRecordTag(op, ifd, 50719, TiffType::kRational, TiffType::kShortLongOrRational, 2, value,
                         sizeof(SDefaultCropOrigin), size);
}

unsigned int CTIFFImageExpansion::DefaultCropSize(EOperation op, unsigned int ifd, SDefaultCropSize* value,
                                                  unsigned int* size)
{
    const Call call(&m_Lock, true, "DefaultCropSize", op);
    return WideRecordTag(op, ifd, 50720, TiffType::kRational, TiffType::kShortLongOrRational, 2, value,
                         sizeof(SDefaultCropSize), size);
}

unsigned int CTIFFImageExpansion::BestQualityScale(EOperation op, unsigned int ifd, URATIONAL64* value,
                                                   unsigned int* size)
{
    const Call call(&m_Lock, true, "BestQualityScale", op);
    const URATIONAL64 preset{0, 1};
    return RecordTag(op, ifd, 50780, TiffType::kRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::AntiAliasStrength(EOperation op, unsigned int ifd, URATIONAL64* value,
                                                    unsigned int* size)
{
    const Call call(&m_Lock, true, "AntiAliasStrength", op);
    const URATIONAL64 preset{0, 1};
    return RecordTag(op, ifd, 50738, TiffType::kRational, 1, value, sizeof preset, &preset, size, true);
}

unsigned int CTIFFImageExpansion::ActiveArea(EOperation op, unsigned int ifd, SActiveArea* value, unsigned int* size)
{
    const Call call(&m_Lock, true, "ActiveArea", op);
    return WideRecordTag(op, ifd, 50829, TiffType::kLong, TiffType::kShortOrLong, 4, value,
                         sizeof(SActiveArea), size);
}
