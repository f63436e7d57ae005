// The image object's pixel data: the tags that describe it and the readers
// and writers of strips and tiles.
#include "CTIFFImageExpansion.h"

#include "CTag.h"
#include "TiffCodes.h"
#include "TiffLog.h"

#include <cstring>

namespace {

constexpr unsigned int kCountsDiffer = 810;
constexpr unsigned int kAreasUnreadable = 820;

} // namespace

unsigned int CTIFFImageExpansion::ReadShortOrLong(unsigned int ifd, unsigned short tag, unsigned int& value)
{
    const unsigned int code = ReadSingle(ifd, tag, TiffType::kLong, value);
    return code == TiffCode::kTagNotFound && CTIFFImage::HasTag(ifd, tag) == 0
               ? ReadSingle(ifd, tag, TiffType::kShort, value)
               : code;
}

unsigned int CTIFFImageExpansion::ReadIndexList(unsigned int ifd, unsigned short tag, QList<unsigned int>& list,
                                                bool& typed)
{
    list.clear();
    typed = false;
    unsigned short type = 0;
    void* data = nullptr;
    unsigned int count = 0;
    const unsigned int code = CTIFFImage::GetTag(ifd, tag, type, &data, count);
    if (code != 0)
        return code;
    if (type != TiffType::kLong && type != TiffType::kShort)
        return 0;
    typed = true;
    if (data == nullptr)
        return 0;
    const CArrayAddon array;
    if (type == TiffType::kLong) {
        list = array.GetUInt32Array(static_cast<int>(count), data);
    } else {
        list.reserve(static_cast<int>(count));
        for (const unsigned short value : array.GetUShortArray(static_cast<int>(count), data))
            list.append(value);
    }
    return 0;
}

unsigned int CTIFFImageExpansion::WriteLongList(unsigned int ifd, unsigned short tag, const QList<unsigned int>& list)
{
    const QByteArray bytes = CArrayAddon().GetByteArray(list);
    return CTIFFImage::SetTag(ifd, tag, TiffType::kLong, bytes.constData(), static_cast<unsigned int>(list.size()));
}

unsigned int CTIFFImageExpansion::ImageSize(EOperation op, unsigned int ifd, SSize* value, unsigned int*)
{
    const Call call(&m_Lock, true, "ImageSize", op);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, 256) == 0 && CTIFFImage::HasTag(ifd, 257) == 0 ? 0 : TiffCode::kTagNotFound;
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        const unsigned int code = WriteSingle(ifd, 256, TiffType::kLong, value->nWidth);
        return code != 0 ? code : WriteSingle(ifd, 257, TiffType::kLong, value->nHeight);
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = SSize();
        // The first value, SHORT or LONG alike.
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int code = ReadShortOrLong(ifd, 256, width);
        if (code == 0)
            code = ReadShortOrLong(ifd, 257, height);
        if (code == 0) {
            value->nWidth = width;
            value->nHeight = height;
        }
        return code;
    }
    case SIZE:
    case DELETE:
        return ImageCode::kNotSupported;
    }
    return 0;
}

unsigned int CTIFFImageExpansion::StripData(EOperation op, unsigned int ifd, SStripData* value, unsigned int*)
{
    const Call call(&m_Lock, true, "StripData", op);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, 273) == 0 && CTIFFImage::HasTag(ifd, 279) == 0 ? 0 : TiffCode::kTagNotFound;
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        unsigned int code = WriteSingle(ifd, 278, TiffType::kLong, value->nRowsPerStrip);
        if (code == 0)
            code = WriteLongList(ifd, 273, value->listStripOffsets);
        return code != 0 ? code : WriteLongList(ifd, 279, value->listStripByteCounts);
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = SStripData();
        unsigned int rows = 0;
        if (ReadShortOrLong(ifd, 278, rows) == 0)
            value->nRowsPerStrip = rows;
        bool typed = false;
        const unsigned int code = ReadIndexList(ifd, 273, value->listStripOffsets, typed);
        if (code != 0)
            return code;
        return ReadIndexList(ifd, 279, value->listStripByteCounts, typed);
    }
    case SIZE:
    case DELETE:
        return ImageCode::kNotSupported;
    }
    return 0;
}

unsigned int CTIFFImageExpansion::TileField(EOperation op, unsigned int ifd, STileField* value, unsigned int*)
{
    const Call call(&m_Lock, true, "TileField", op);
    switch (op) {
    case HAS:
        return CTIFFImage::HasTag(ifd, 324) == 0 && CTIFFImage::HasTag(ifd, 325) == 0 ? 0 : TiffCode::kTagNotFound;
    case SET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        unsigned int code = WriteSingle(ifd, 322, TiffType::kLong, value->nTileWidth);
        if (code == 0)
            code = WriteSingle(ifd, 323, TiffType::kLong, value->nTileLength);
        if (code == 0)
            code = WriteLongList(ifd, 324, value->listTileOffsets);
        return code != 0 ? code : WriteLongList(ifd, 325, value->listTileByteCounts);
    }
    case GET: {
        if (value == nullptr)
            return ImageCode::kNullValue;
        *value = STileField();
        unsigned int v = 0;
        if (ReadShortOrLong(ifd, 322, v) == 0)
            value->nTileWidth = v;
        v = 0;
        if (ReadShortOrLong(ifd, 323, v) == 0)
            value->nTileLength = v;
        bool typed = false;
        unsigned int code = ReadIndexList(ifd, 324, value->listTileOffsets, typed);
        if (code != 0 || !typed)
            return code != 0 ? code : TiffCode::kTagNotFound;
        code = ReadIndexList(ifd, 325, value->listTileByteCounts, typed);
        return code != 0 || typed ? code : TiffCode::kTagNotFound;
    }
    case SIZE:
    case DELETE:
        return ImageCode::kNotSupported;
    }
    return 0;
}

unsigned int CTIFFImageExpansion::Compression(EOperation op, unsigned int ifd, ECompression* value, unsigned int*)
{
    const Call call(&m_Lock, true, "Compression", op);
    return EnumShortTag(op, ifd, 259, value, 1);
}

unsigned int CTIFFImageExpansion::BitsPerSample(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                                unsigned int* size)
{
    return BitsPerSample(op, ifd, value, size, true);
}

unsigned int CTIFFImageExpansion::BitsPerSample(EOperation op, unsigned int ifd, QList<unsigned short>* value,
                                                unsigned int*, bool lock)
{
    const Call call(&m_Lock, lock, "BitsPerSample", op);
    return ShortListTag(op, ifd, 258, value);
}

void CTIFFImageExpansion::SwapSixteenBit(unsigned int ifd, void* buffer, unsigned int capacity)
{
    QList<unsigned short> bits;
    bool swap = false;
    if (BitsPerSample(GET, ifd, &bits, nullptr, false) != 0 || bits.isEmpty() || bits.first() != 16 ||
        CTIFFImage::DataMustBeSwaped(swap) != 0 || !swap)
        return;
    CSwapBytesAddon().Swap(static_cast<unsigned short*>(buffer), capacity / 2, true);
}

unsigned int CTIFFImageExpansion::CopyBlocks(unsigned int ifd, CTag* offsets, char* buffer, unsigned int capacity,
                                             int only)
{
    // Blocks held in memory (set and not yet written, or loaded) are what
    // the file will hold; they are copied rather than read again.
    if (offsets->HasFarData()) {
        unsigned long long at = 0;
        for (int i = 0; i < offsets->m_listFarData.size(); ++i) {
            if (only >= 0 && i != only)
                continue;
            const QByteArray& block = offsets->m_listFarData.at(i);
            if (at + static_cast<unsigned long long>(block.size()) > capacity)
                return ImageCode::kBufferTooSmall;
            std::memcpy(buffer + at, block.constData(), static_cast<std::size_t>(block.size()));
            at += static_cast<unsigned long long>(block.size());
        }
        return 0;
    }
    QList<unsigned int> starts;
    QList<unsigned int> sizes;
    const unsigned int areas = offsets->m_nTag == TiffTag::kStripOffsets
                                   ? GetFarDataStripAreas(ifd, starts, sizes)
                                   : GetFarDataTileFieldAreas(ifd, starts, sizes);
    if (areas != 0)
        return only >= 0 ? areas : kAreasUnreadable;
    if (starts.size() != sizes.size())
        return only >= 0 ? 0 : kCountsDiffer;
    unsigned long long at = 0;
    for (int i = 0; i < starts.size(); ++i) {
        if (only >= 0 && i != only)
            continue;
        if (at + sizes.at(i) > capacity)
            return ImageCode::kBufferTooSmall;
        void* target = buffer + at;
        const unsigned int code = CTIFFImage::ReadFromFileAddress(&target, starts.at(i), sizes.at(i));
        if (code != 0)
            return code;
        at += sizes.at(i);
    }
    return 0;
}

// The first steps of both readers: the compression and the flag, the held
// pointer cleared, and an open file.
unsigned int CTIFFImageExpansion::StartRead(unsigned int ifd, void** data, unsigned int& size, bool swap,
                                            bool& uncompressed, ECompression& compression, bool refer,
                                            const char* reader)
{
    compression = CompressionNone;
    Compression(GET, ifd, &compression, nullptr);
    uncompressed = swap && compression == CompressionNone;
    if (refer) {
        if (data != nullptr)
            *data = nullptr;
        size = 0;
    }
    if (!CTIFFImage::IsOpen()) {
        TiffLog::Error(QLatin1String(reader) +
                       QStringLiteral(" - Can't read from image becoz file isn't open for reading."));
        return TiffCode::kNotOpen;
    }
    return 0;
}

unsigned int CTIFFImageExpansion::GetImageData(unsigned int ifd, unsigned int& width, unsigned int& height,
                                               void** data, unsigned int& size, bool swap, bool& uncompressed,
                                               ECompression& compression, bool refer)
{
    const unsigned int ready = StartRead(ifd, data, size, swap, uncompressed, compression, refer, "GetImageDataBuffer()");
    if (ready != 0)
        return ready;
    SSize extent;
    ImageSize(GET, ifd, &extent, nullptr);
    width = extent.nWidth;
    height = extent.nHeight;
    if (data == nullptr || (!refer && *data == nullptr))
        return ImageCode::kNullValue;

    CAutoMutex hold(&m_Lock);
    const bool strips = compression == CompressionNone;
    CTag* offsets = nullptr;
    const unsigned int found =
        CTIFFImage::GetTagInfoOnly(ifd, strips ? TiffTag::kStripOffsets : TiffTag::kTileOffsets, &offsets);
    if (found != 0)
        return found;
    if (refer) {
        const unsigned int loaded = strips ? GetFarDataStrip(ifd) : GetFarDataTileField(ifd);
        if (loaded != 0)
            return loaded;
        offsets->m_FarDataJoined.clear();
        for (const QByteArray& block : qAsConst(offsets->m_listFarData))
            offsets->m_FarDataJoined.append(block);
        *data = offsets->m_FarDataJoined.data();
        size = static_cast<unsigned int>(offsets->m_FarDataJoined.size());
        return 0;
    }
    const unsigned int code = CopyBlocks(ifd, offsets, static_cast<char*>(*data), size, -1);
    SwapSixteenBit(ifd, *data, size);
    return code;
}

unsigned int CTIFFImageExpansion::GetOneImageTileData(unsigned int ifd, unsigned int tile, unsigned int& tileWidth,
                                                      unsigned int& tileLength, void** data, unsigned int& size,
                                                      bool swap, bool& uncompressed, ECompression& compression,
                                                      bool refer)
{
    const unsigned int ready = StartRead(ifd, data, size, swap, uncompressed, compression, refer, "GetOneImageTileData()");
    if (ready != 0)
        return ready;
    STileField field;
    TileField(GET, ifd, &field, nullptr);
    tileWidth = field.nTileWidth;
    tileLength = field.nTileLength;
    if (data == nullptr || (!refer && *data == nullptr))
        return ImageCode::kNullValue;

    CAutoMutex hold(&m_Lock);
    CTag* offsets = nullptr;
    const unsigned int found = CTIFFImage::GetTagInfoOnly(ifd, TiffTag::kTileOffsets, &offsets);
    if (found != 0)
        return found;
    if (refer) {
        const unsigned int loaded = GetFarDataTileField(ifd);
        if (loaded != 0)
            return loaded;
        if (tile < static_cast<unsigned int>(offsets->m_listFarData.size())) {
            QByteArray& block = offsets->m_listFarData[static_cast<int>(tile)];
            *data = block.data();
            size = static_cast<unsigned int>(block.size());
        }
        return 0;
    }
    const unsigned int code = CopyBlocks(ifd, offsets, static_cast<char*>(*data), size, static_cast<int>(tile));
    if (code == 0)
        SwapSixteenBit(ifd, *data, size);
    return code;
}

unsigned int CTIFFImageExpansion::SetImageData(unsigned int ifd, unsigned int width, unsigned int height, void* data,
                                               unsigned int size, ECompression, bool& swapped)
{
    ECompression none = CompressionNone;
    Compression(SET, ifd, &none, nullptr);
    swapped = false;
    return SetSingleStripData(ifd, width, height, data, size);
}

unsigned int CTIFFImageExpansion::SetSingleStripData(unsigned int ifd, unsigned int width, unsigned int height,
                                                     void* data, unsigned int size)
{
    const unsigned short tileTags[] = {TiffTag::kTileOffsets, TiffTag::kTileByteCounts, 322, 323};
    for (const unsigned short tag : tileTags)
        DeleteTag(ifd, tag);
    SSize extent{width, height};
    ImageSize(SET, ifd, &extent, nullptr);
    SStripData strips{height, {0}, {size}};
    StripData(SET, ifd, &strips, nullptr);
    // The strip is lent to the container for the flush instead of copied:
    // copying a 300 MB strip costs about as much as writing it. Afterwards
    // the image holds it only if the flush did not write it, as a copy.
    unsigned int code = 0;
    {
        CAutoMutex hold(&m_Lock);
        code = CTIFFImage::LendFarData(ifd, TiffTag::kStripOffsets, data, size);
    }
    Flush();
    CAutoMutex hold(&m_Lock);
    const unsigned int reclaimed = CTIFFImage::ReclaimFarData(ifd, TiffTag::kStripOffsets, data);
    return code != 0 ? code : reclaimed;
}
