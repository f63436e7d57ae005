// The back's data sets: the transfers by data id and set number, the
// partitions that Update caches (board and sensor numbers, blemish list,
// directory, white-reference header), the white-reference reader that spans
// several flash sets, and the image-metadata upgrade. Every size the back
// announces is checked against what was read before it is trusted.
#include "Camera.h"

#include "LodenDebug.h"
#include "LodenLimits.h"
#include "LodenWire.h"
#include "TKMemory.h"
#include "TKProgressIF.h"
#include "XDebug.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace LodenWire;

namespace {

constexpr fuint kAnyLength = ~fuint(0);
constexpr std::uint64_t kNoImage = ~std::uint64_t(0) - 1; // 2^64 - 2: the image of set 1

// A text field of a partition: up to its first zero byte or max characters.
template <std::size_t N>
void CopyText(char (&out)[N], const std::uint8_t* data, std::size_t length, std::size_t first, std::size_t max)
{
    static_assert(N > 0, "room for the terminator");
    std::size_t n = 0;
    while (n < max && n + 1 < N && first + n < length && data[first + n] != 0) {
        out[n] = char(data[first + n]);
        ++n;
    }
    out[n] = 0;
}

} // namespace

// ---- transfers ----

FireC_RES Camera::ReadData(fuint dataId, fuint set, std::uint8_t* data, fuint length, std::uint64_t parameter,
                           fuint timeout)
{
    fuint8 bytes[8];
    std::memcpy(bytes, &parameter, sizeof bytes);
    return FireC_ReadDataFromCamera(mGUID, length, data, dataId, set, bytes, timeout);
}

FireC_RES Camera::WriteData(fuint dataId, fuint set, std::uint8_t* data, fuint length, fuint maximum, fuint timeout)
{
    if (!data || length == 0 || length > maximum)
        return FireC_RES_ILLEGAL_PARAMETER;
    fuint8 bytes[8] = {};
    return FireC_WriteDataToCamera(mGUID, length, data, dataId, set, bytes, timeout);
}

FireC_RES Camera::SendFPGA(std::uint8_t* data, std::uint32_t length)
{
    return WriteData(kIdFPGA, 0, data, length, 1048576, 120000);
}

FireC_RES Camera::SendFirmware(std::uint8_t* data, std::uint32_t length)
{
    return WriteData(kIdFirmware, 0, data, length, 3145728, 120000);
}

FireC_RES Camera::SendLogo(std::uint8_t* data, std::uint32_t length)
{
    return WriteData(kIdLogoLanguageLinearization, 0, data, length, kAnyLength, 120000);
}

FireC_RES Camera::SendLanguage(std::uint8_t* data, std::uint32_t length)
{
    return WriteData(kIdLogoLanguageLinearization, 1, data, length, kAnyLength, 120000);
}

FireC_RES Camera::SendAntimoireData(std::uint8_t* data, std::uint32_t length)
{
    return WriteData(kIdAntimoire, 0, data, length, kAnyLength, 1000);
}

FireC_RES Camera::ReceiveLinearizationData(std::uint8_t* data, std::uint32_t length)
{
    if (!data || length == 0 || length % 8 != 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    return ReadData(kIdLogoLanguageLinearization, 2, data, length, 0, 3000);
}

FireC_RES Camera::ReceiveImageList(std::uint8_t* data, std::uint32_t length)
{
    if (!data || length == 0 || length % 8 != 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    return ReadData(kIdImageList, 0, data, length, 0, 3000);
}

FireC_RES Camera::ReceivePartition(std::uint32_t dataId, std::uint8_t* data, std::uint32_t length,
                                   std::uint32_t parameter)
{
    if (!data || length == 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    return ReadData(dataId, 0, data, length, parameter, 10000);
}

FireC_RES Camera::ReceiveWhiteRef(void* data, std::uint64_t length, std::int32_t set)
{
    if (!data || set < 0 || set > 255 || length == 0 || length != GetFlashSize(kIdWhiteRef, std::uint16_t(set)))
        return FireC_RES_ILLEGAL_PARAMETER;
    return ReadData(kIdWhiteRef, fuint(set), static_cast<std::uint8_t*>(data), fuint(length), 0, 10000);
}

FireC_RES Camera::ReceiveScannerPos(std::uint8_t* data, std::uint32_t length)
{
    if (!data || length == 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    return ReadData(kIdScanner, 0, data, length, 0, 1000);
}

FireC_RES Camera::AnnouncedSize(std::uint8_t dataId, std::uint32_t& padded)
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t size = 0;
    if (const FireC_RES res = GetDataRequestInfo(dataId, a, b, size); res != FireC_RES_OK)
        return res;
    if (size > LodenLimits::kMaxAnnouncedDataSet) {
        if (LodenDebug::On(LodenDebug::kAllways))
            DebugStream().printf("Camera: data set %u announced with %u bytes, refused\n", unsigned(dataId),
                                 unsigned(size));
        return FireC_RES_FALSE_DATA_LEN;
    }
    padded = (size + 3) & ~3u;
    return FireC_RES_OK;
}

// ---- partition 84 ----

void Camera::ParsePartition(const std::uint8_t* data, std::size_t length, PartitionInfo& out)
{
    out = PartitionInfo{};
    if (!data)
        return;
    CopyText(out.ctrlBoardNr, data, length, 0, 7);
    CopyText(out.ccdBoardNr, data, length, 8, 7);
    out.partitionByte = length > 16 ? data[16] : 0;
    CopyText(out.sensorNr, data, length, 17, 7);
    CopyText(out.cameraNr, data, length, 25, 7);
    CopyText(out.fifthText, data, length, 33, 7);
    CopyText(out.remark, data, length, 41, 214);
}

FireC_RES Camera::UpdatePartitionData()
{
    std::uint32_t padded = 0;
    if (const FireC_RES res = AnnouncedSize(kIdPartition, padded); res != FireC_RES_OK)
        return res;
    mCtrlBoardNr[0] = mCCDBoardNr[0] = mSensorNr[0] = mCameraNr[0] = mFifthText[0] = mRemark[0] = 0;
    mPartitionByte = 0;
    // The fields reach byte 254 whatever size the back announces.
    std::vector<std::uint8_t> buffer(std::max<std::uint32_t>(padded, LodenLimits::kPartitionBytes), 0);
    if (const FireC_RES res = ReceivePartition(kIdPartition, buffer.data(), padded, 0); res != FireC_RES_OK)
        return res;
    PartitionInfo info;
    ParsePartition(buffer.data(), padded, info);
    std::memcpy(mCtrlBoardNr, info.ctrlBoardNr, sizeof mCtrlBoardNr);
    std::memcpy(mCCDBoardNr, info.ccdBoardNr, sizeof mCCDBoardNr);
    std::memcpy(mSensorNr, info.sensorNr, sizeof mSensorNr);
    std::memcpy(mCameraNr, info.cameraNr, sizeof mCameraNr);
    std::memcpy(mFifthText, info.fifthText, sizeof mFifthText);
    std::memcpy(mRemark, info.remark, sizeof mRemark);
    mPartitionByte = info.partitionByte;
    return FireC_RES_OK;
}

// ---- blemish list 86 ----

FireC_RES Camera::ParseBlemish(const std::uint8_t* data, std::size_t length, BlemishEData& header,
                               std::vector<std::uint8_t>& list)
{
    list.clear();
    if (!data || length < 8)
        return FireC_RES_FALSE_DATA_LEN;
    header.magic = LE16(data);
    header.length = LE16(data + 2);
    header.sum = LE32(data + 4);
    if (header.magic != BlemishEData::kMagic)
        return FireC_RES_VERSION_INCORRECT;
    // The list must lie within what was read.
    if (header.length > length - 8)
        return FireC_RES_FAILED;
    if (ControlSum(data + 8, header.length) != header.sum)
        return FireC_RES_FAILED;
    list.assign(data + 8, data + 8 + header.length);
    return FireC_RES_OK;
}

FireC_RES Camera::UpdateBlemishData()
{
    ResetBlemishData();
    std::uint32_t padded = 0;
    if (const FireC_RES res = AnnouncedSize(kIdBlemish, padded); res != FireC_RES_OK)
        return res;
    std::vector<std::uint8_t> buffer(padded);
    if (const FireC_RES res = ReceivePartition(kIdBlemish, buffer.data(), padded, 0); res != FireC_RES_OK)
        return res;
    BlemishEData header{};
    std::vector<std::uint8_t> list;
    if (const FireC_RES res = ParseBlemish(buffer.data(), buffer.size(), header, list); res != FireC_RES_OK)
        return res;
    mBlemish = std::make_unique<std::uint8_t[]>(8 + list.size());
    std::memcpy(mBlemish.get(), buffer.data(), 8);
    std::copy(list.begin(), list.end(), mBlemish.get() + 8);
    return FireC_RES_OK;
}

void Camera::ResetBlemishData()
{
    mBlemish.reset();
}

std::uint32_t Camera::GetBlemishSize() const
{
    return mBlemish ? LE16(mBlemish.get() + 2) : 0;
}

const std::uint8_t* Camera::GetBlemishData() const
{
    return mBlemish ? mBlemish.get() + 8 : nullptr;
}

// ---- directory 94 ----

std::size_t Camera::DirectoryLength(const std::uint8_t* data, std::size_t length)
{
    if (!data || length < 24)
        return 0;
    if (LE16(data) == 1)
        return 9240;
    if (length < 28)
        return 0;
    return 28 + 10 * std::size_t(LE16(data + 24)) + LE16(data + 26);
}

FireC_RES Camera::ParseDirectory(const std::uint8_t* data, std::size_t length, TKList<DataSetInfoStruct_v2>& entries,
                                 TKList<unsigned char>& trailing)
{
    const std::size_t total = DirectoryLength(data, length);
    if (total == 0 || total > length)
        return FireC_RES_FALSE_DATA_LEN;
    const bool version1 = LE16(data) == 1;
    const std::size_t count = version1 ? 1024 : LE16(data + 24);
    const std::size_t first = version1 ? 24 : 28;
    const std::size_t entryBytes = version1 ? 8 : 10;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* e = data + first + i * entryBytes;
        DataSetInfoStruct_v2 entry{};
        entry.dataId = e[0];
        entry.setNumber = e[1];
        entry.blocks = LE16(e + 2);
        if (version1) {
            entry.bytesInLastBlock = LE16(e + 4);
            entry.last = LE16(e + 6);
        } else {
            entry.bytesInLastBlock = LE32(e + 4);
            entry.last = LE16(e + 8);
        }
        entries.Append(entry);
    }
    for (std::size_t at = first + count * entryBytes; at < total; ++at)
        trailing.Append(data[at]);
    return FireC_RES_OK;
}

FireC_RES Camera::UpdateFlashInfo()
{
    ResetFlashInfo();
    std::uint8_t header[24] = {};
    if (const FireC_RES res = ReadData(kIdDirectory, 0, header, sizeof header, 0, 1000); res != FireC_RES_OK)
        return res;
    std::memcpy(mDataSetInfoHeader, header, sizeof header);
    std::size_t total = 9240;
    if (LE16(header) != 1) {
        std::uint8_t counts[28] = {};
        if (const FireC_RES res = ReadData(kIdDirectory, 0, counts, sizeof counts, 0, 1000); res != FireC_RES_OK)
            return res;
        total = DirectoryLength(counts, sizeof counts);
    }
    std::vector<std::uint8_t> buffer(total);
    if (const FireC_RES res = ReadData(kIdDirectory, 0, buffer.data(), fuint(total), 0, 1000); res != FireC_RES_OK)
        return res;
    return ParseDirectory(buffer.data(), buffer.size(), mDataSetInfo, mDataSetInfoBytes);
}

void Camera::ResetFlashInfo()
{
    mDataSetInfo.Reset();
    mDataSetInfoBytes.Reset();
    std::memset(mDataSetInfoHeader, 0, sizeof mDataSetInfoHeader);
}

std::uint32_t Camera::GetFlashSize(std::uint32_t dataId, std::uint16_t set) const
{
    const std::uint32_t blockSize = LE32(mDataSetInfoHeader + 20);
    for (std::uint64_t i = 0; i < mDataSetInfo.Count(); ++i) {
        const DataSetInfoStruct_v2& entry = *mDataSetInfo.Get(i);
        if (entry.dataId != dataId || entry.setNumber != set)
            continue;
        // An entry without blocks holds nothing; a size past 32 bits is no
        // size a set can have.
        if (entry.blocks == 0)
            return 0;
        const std::uint64_t size = std::uint64_t(entry.blocks - 1) * blockSize + entry.bytesInLastBlock;
        return size > std::numeric_limits<std::uint32_t>::max() ? 0 : std::uint32_t(size);
    }
    return 0;
}

// ---- white reference 90 ----

std::uint32_t Camera::WhiteRefHeader::Field(std::size_t offset) const
{
    return LE32(bytes + offset);
}

void Camera::ProcessWhiteRefHeader(void*, std::uint64_t, std::uint64_t) {}

void Camera::ProcessWhiteRefData(void*, std::uint64_t, std::uint64_t) {}

FireC_RES Camera::ReadWhiteRefPart(void* data, std::uint64_t length, std::uint64_t offset, ChunkHook hook,
                                   TKProgressIF* progress)
{
    if (progress)
        progress->UpdateProgressIndicator(0, 0);
    const std::uint64_t setSize = GetFlashSize(kIdWhiteRef, 0);
    // A set larger than any stored white reference means a broken
    // directory; nothing is allocated for it.
    if (setSize == 0 || setSize > LodenLimits::kMaxWhiteRefImageBytes)
        return FireC_RES_FAILED;
    if (length == 0)
        return FireC_RES_OK;
    if (!data || offset > std::numeric_limits<std::uint64_t>::max() - length)
        return FireC_RES_ILLEGAL_PARAMETER;
    auto* destination = static_cast<std::uint8_t*>(data);
    std::vector<std::uint8_t> scratch(setSize);
    const std::uint64_t end = offset + length;
    const std::uint64_t firstSet = offset / setSize;
    const std::uint64_t endSet = (end + setSize - 1) / setSize;
    std::uint64_t done = 0;
    for (std::uint64_t i = firstSet; i < endSet; ++i) {
        if (i > 255)
            return FireC_RES_NO_MEMORY;
        const std::uint64_t start = i * setSize;
        const std::uint64_t size = GetFlashSize(kIdWhiteRef, std::uint16_t(i));
        // Set i serves the bytes [start, start + setSize); a set the back
        // lists shorter than the range needs, or longer than a full set,
        // cannot serve it.
        if (size == 0 || size > setSize || start + size < std::min(end, start + setSize))
            return FireC_RES_NO_MEMORY;
        const std::uint64_t from = std::max(offset, start);
        const std::uint64_t to = std::min(end, start + size);
        if (from == start && start + size <= end) {
            if (const FireC_RES res = ReceiveWhiteRef(destination + (start - offset), size, std::int32_t(i));
                res != FireC_RES_OK)
                return res;
        } else {
            if (const FireC_RES res = ReceiveWhiteRef(scratch.data(), size, std::int32_t(i)); res != FireC_RES_OK)
                return res;
            std::memcpy(destination + (from - offset), scratch.data() + (from - start), to - from);
        }
        done += to - from;
        if (hook)
            (this->*hook)(destination + (from - offset), to - from, done);
        if (progress)
            progress->UpdateProgressIndicator(long(done), long(length));
    }
    return FireC_RES_OK;
}

FireC_RES Camera::ReadWhiteRefHeader(WhiteRefHeader& header)
{
    WhiteRefHeader read{};
    if (const FireC_RES res =
            ReadWhiteRefPart(read.bytes, sizeof read.bytes, 0, &Camera::ProcessWhiteRefHeader, nullptr);
        res != FireC_RES_OK)
        return res;
    header = read;
    return header.Magic() == WhiteRefHeader::kMagic ? FireC_RES_OK : FireC_RES_FAILED;
}

FireC_RES Camera::UpdateWhiteRefInfo()
{
    return ReadWhiteRefHeader(mWhiteRefHeader);
}

FireC_RES Camera::ReadWhiteRefData(void* data, std::uint64_t length, std::uint64_t offset, TKProgressIF* progress)
{
    return ReadWhiteRefPart(data, length, offset, &Camera::ProcessWhiteRefData, progress);
}

std::uint64_t Camera::WhiteRefHeader::ImageBytes() const
{
    const std::uint32_t bits = BitsPerSample();
    if (bits == 0 || bits > 32)
        return 0;
    const std::uint64_t size = std::uint64_t(Dimension1()) * Dimension2() * ((bits + 7) / 8);
    return size <= LodenLimits::kMaxWhiteRefImageBytes ? size : 0;
}

FireC_RES Camera::ReadWhiteRef(TKMemory& image, TKProgressIF* progress)
{
    const WhiteRefHeader& header = mWhiteRefHeader;
    const std::uint64_t size = header.ImageBytes();
    // A header without an image, or with one no sensor has, is unusable.
    if (size == 0)
        return FireC_RES_FAILED;
    const std::uint64_t start = 2 * std::uint64_t(header.DataOffset());
    const std::uint32_t sets = LE16(mDataSetInfoHeader + 18);
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < sets && i <= 255; ++i)
        stored += GetFlashSize(kIdWhiteRef, std::uint16_t(i));
    // The image begins at its offset; all of it must be stored.
    if (stored < start + size)
        return FireC_RES_NO_MEMORY;
    if (image.Alloc(static_cast<unsigned long>(size)) != 0)
        return FireC_RES_NO_MEMORY;
    return ReadWhiteRefPart(image.Buffer(), size, start, &Camera::ProcessWhiteRefData, progress);
}

// ---- image store ----

std::uint32_t Camera::UpdateMetaData(std::uint8_t* record)
{
    for (const std::size_t end : {83u, 171u, 235u, 287u, 479u})
        record[end] = 0;
    if (record[1] != 0)
        return 1;
    const std::uint32_t version = record[0];
    if (version <= 5) {
        PutLE32(record + 16, 1100);
        PutLE32(record + 292, 3200);
        PutLE32(record + 252, LE32(record + 248));
    }
    if (version <= 6) {
        PutLE16(record + 296, 0);
        PutLE16(record + 298, 0);
    }
    if (version <= 8)
        PutLE16(record + 300, 0);
    if (version <= 9)
        record[98] = 0xFF;
    if (version <= 10)
        PutLE32(record + 304, 25);
    if (version <= 12)
        PutLE32(record + 344, 0);
    return 0;
}

FireC_RES Camera::ReceiveImageMetaData(std::uint8_t* data, std::uint32_t length, std::uint64_t imageId)
{
    if (!data || length == 0 || length % kImageMetaDataBytes != 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    const fuint set = imageId == kNoImage ? 1 : 0;
    const std::uint64_t parameter = imageId < kNoImage ? imageId : 0;
    if (const FireC_RES res = ReadData(kIdImageMetaData, set, data, length, parameter, 10000); res != FireC_RES_OK)
        return res;
    for (std::uint32_t r = length / kImageMetaDataBytes; r > 0; --r)
        if (UpdateMetaData(data + std::size_t(r - 1) * kImageMetaDataBytes) != 0)
            return FireC_RES_FAILED;
    return FireC_RES_OK;
}

std::uint32_t Camera::UpdateThumbnailData(const std::uint8_t* source, std::uint64_t n, std::uint8_t* r,
                                          std::uint8_t* g, std::uint8_t* b)
{
    if (!source || !r || !g || !b || n == 0 || n % 3 != 0)
        return 1;
    for (std::uint64_t i = 0; i < n / 3; ++i) {
        r[i] = source[3 * i];
        g[i] = source[3 * i + 1];
        b[i] = source[3 * i + 2];
    }
    return 0;
}

FireC_RES Camera::ReceiveThumbnail(std::uint64_t imageId, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b,
                                   std::uint32_t n)
{
    if (!r || !g || !b || n == 0)
        return FireC_RES_ILLEGAL_PARAMETER;
    const std::uint64_t bytes = std::max<std::uint64_t>(3 * std::uint64_t(n), 524288);
    if (bytes > LodenLimits::kMaxAnnouncedDataSet)
        return FireC_RES_ILLEGAL_PARAMETER;
    std::vector<std::uint8_t> scratch(bytes);
    const FireC_RES res = ReadData(kIdThumbnail, 0, scratch.data(), fuint(bytes), imageId, 3000);
    if (res == FireC_RES_OK)
        UpdateThumbnailData(scratch.data(), 3 * std::uint64_t(n), r, g, b);
    return res;
}

// ---- helpers ----

const std::uint8_t* Camera::GetPartitionHALMOParameter(const std::uint8_t* block, std::uint64_t blockLength,
                                                       std::int32_t id)
{
    if (!block || blockLength < 16)
        return nullptr;
    const std::uint32_t count = LE32(block + 12);
    std::uint64_t at = 16;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (blockLength - at < 8)
            return nullptr;
        const std::uint32_t entryId = LE32(block + at);
        const std::uint32_t entryLength = LE32(block + at + 4);
        // An entry whose stated length runs past the block ends the walk, the
        // one asked for included: its caller would read beyond the block.
        if (blockLength - at - 8 < entryLength)
            return nullptr;
        if (std::int32_t(entryId) == id)
            return block + at;
        at += 8 + std::uint64_t(entryLength);
    }
    return nullptr;
}

std::uint32_t Camera::ControlSum(const void* p, std::uint64_t n)
{
    if (!p || n == 0)
        return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(p);
    std::uint32_t sum = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        sum += bytes[i];
    return sum;
}
