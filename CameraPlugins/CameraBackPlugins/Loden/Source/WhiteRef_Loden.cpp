#include "WhiteRef_Loden.h"

#include "BlockIO.h"
#include "TKFileSystem.h"
#include "TKMemory.h"
#include "TKString.h"
#include "TKSwap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace {

using namespace BlockIO;

// Reverses the bytes of every whole sample of `width` bytes that ends in
// [first, end) of the block and starts at or after first rounded down to a
// sample boundary.
void ReverseSamples(std::uint8_t* block, std::uint64_t first, std::uint64_t end, std::uint32_t width)
{
    if (width < 2)
        return;
    const std::uint64_t from = first / width;
    const std::uint64_t to = end / width;
    if (to <= from)
        return;
    std::uint8_t* p = block + from * width;
    const std::uint64_t n = to - from;
    switch (width) {
    case 2:
        TKSwap(reinterpret_cast<short*>(p), static_cast<unsigned long>(n));
        break;
    case 4:
        TKSwap(reinterpret_cast<int*>(p), static_cast<unsigned long>(n));
        break;
    case 8:
        TKSwap(reinterpret_cast<long long*>(p), static_cast<unsigned long>(n));
        break;
    default:
        for (std::uint64_t i = 0; i < n; ++i)
            std::reverse(p + i * width, p + (i + 1) * width);
        break;
    }
}

// Whether a file of fileSize bytes holds the header, dataSize bytes of data
// and tableBytes after them (without wrapping around for any size).
bool FileHolds(long long fileSize, std::uint64_t dataSize, std::uint64_t tableBytes)
{
    if (fileSize < 0 || std::uint64_t(fileSize) < WhiteRef_Loden::kHeaderSize)
        return false;
    const std::uint64_t available = std::uint64_t(fileSize) - WhiteRef_Loden::kHeaderSize;
    return available >= dataSize && available - dataSize >= tableBytes;
}

// Copies a 16-byte text field: the text up to its first zero byte, the rest zero.
bool StoreText(char (&field)[16], const char* text)
{
    char fresh[16] = {};
    if (text)
        std::memcpy(fresh, text, strnlen(text, sizeof fresh));
    if (std::memcmp(field, fresh, sizeof fresh) == 0)
        return false;
    std::memcpy(field, fresh, sizeof fresh);
    return true;
}

} // namespace

// ---- progress adapter ----

WhiteRef_Loden::Progress::Progress(TKProgressIF* caller) : mCaller(caller) {}

WhiteRef_Loden::Progress::~Progress() = default;

void WhiteRef_Loden::Progress::ShowProgressIndicator(unsigned int taskType, bool flag, unsigned long count)
{
    if (mCaller)
        mCaller->ShowProgressIndicator(taskType, flag, count);
}

bool WhiteRef_Loden::Progress::UpdateProgressIndicator(long done, long total)
{
    (void)total;
    if (!mCaller)
        return false;
    if (mMaximum == 0)
        return mCaller->UpdateProgressIndicator(0, 0);
    return mCaller->UpdateProgressIndicator(long(mOffset + done), long(mMaximum));
}

void WhiteRef_Loden::Progress::SetAction(unsigned long action)
{
    if (mCaller)
        mCaller->SetAction(action);
}

void WhiteRef_Loden::Progress::CloseProgressIndicator()
{
    if (mCaller)
        mCaller->CloseProgressIndicator();
}

void WhiteRef_Loden::Progress::Push()
{
    if (mCaller)
        mCaller->Push();
}

void WhiteRef_Loden::Progress::Pop()
{
    if (mCaller)
        mCaller->Pop();
}

void WhiteRef_Loden::Progress::Reset()
{
    if (mCaller)
        mCaller->Reset();
}

void WhiteRef_Loden::Progress::Error(TKError error)
{
    if (mCaller)
        mCaller->Error(error);
}

std::int64_t WhiteRef_Loden::Progress::SetMaximum(std::int64_t maximum)
{
    return std::exchange(mMaximum, maximum);
}

std::int64_t WhiteRef_Loden::Progress::SetOffset(std::int64_t offset)
{
    return std::exchange(mOffset, offset);
}

// ---- state ----

WhiteRef_Loden::WhiteRef_Loden()
{
    UpdateHeader();
}

WhiteRef_Loden::~WhiteRef_Loden()
{
    Reset();
}

std::uint64_t WhiteRef_Loden::GetSize() const
{
    return Image_Loden::GetSize() + 544;
}

void WhiteRef_Loden::Sync()
{
    Image_Loden::Sync();
    UpdateHeader();
}

void WhiteRef_Loden::Reset()
{
    Image_Loden::Reset();
    mHeader = ShadingFileHeader{};
    SetInvalid(kHeader | kData);
    ResetLinData();
    mSwapped = 0;
}

void WhiteRef_Loden::ResetHeader()
{
    mHeader = ShadingFileHeader{};
    SetInvalid(kHeader);
}

void WhiteRef_Loden::ReleaseLinData()
{
    mLinData.reset();
    mLinCount = 0;
    mLinDepth = 0;
}

void WhiteRef_Loden::ResetLinData()
{
    ReleaseLinData();
    SetInvalid(kLinData);
}

std::uint32_t WhiteRef_Loden::SetValid(std::uint32_t mask) const
{
    const std::uint32_t before = mValid;
    mValid |= mask;
    return mask & before;
}

std::uint32_t WhiteRef_Loden::SetInvalid(std::uint32_t mask) const
{
    const std::uint32_t before = mValid;
    mValid &= ~mask;
    return mask & before;
}

void WhiteRef_Loden::Update()
{
    UpdateHeader();
}

void WhiteRef_Loden::UpdateHeader()
{
    bool changed = false;
    if (mHeader.magic != kMagic || mHeader.version != kVersion) {
        mHeader.magic = kMagic;
        mHeader.version = kVersion;
        changed = true;
    }
    const std::uint32_t depth = GetDepth() != 0 ? GetDepth() : mLinDepth;
    if (mHeader.width != GetWidth() || mHeader.height != GetHeight() || mHeader.bitsPerSample != depth) {
        mHeader.width = GetWidth();
        mHeader.height = GetHeight();
        mHeader.bitsPerSample = depth;
        changed = true;
    }
    if (mHeader.linCount != mLinCount) {
        mHeader.linCount = std::uint32_t(mLinCount);
        mHeader.bitsPerSample = depth;
        changed = true;
    } else if (GetDepth() == 0 && mHeader.bitsPerSample != mLinDepth) {
        mHeader.bitsPerSample = mLinDepth;
        changed = true;
    }
    if (changed)
        HeaderChanged();
}

// ---- header fields ----

void WhiteRef_Loden::SetCCDSerial(std::uint32_t serial)
{
    if (mHeader.ccdSerial != serial) {
        mHeader.ccdSerial = serial;
        HeaderChanged();
    }
}

void WhiteRef_Loden::SetCameraModel(std::uint32_t model)
{
    if (mHeader.cameraModel != model) {
        mHeader.cameraModel = model;
        HeaderChanged();
    }
}

void WhiteRef_Loden::SetVersionSW(std::uint32_t version)
{
    if (mHeader.versionSW != version) {
        mHeader.versionSW = version;
        HeaderChanged();
    }
}

void WhiteRef_Loden::SetIntegrationTime(double seconds)
{
    if (seconds == mHeader.integrationTime / 1000.0)
        return;
    // Milliseconds truncated; times that fit no milliseconds count stop at its ends.
    const double ms = std::isnan(seconds) ? 0.0 : std::trunc(seconds * 1000.0);
    mHeader.integrationTime = ms <= 0.0                                                 ? 0u
                              : ms >= double(std::numeric_limits<std::uint32_t>::max()) ? std::numeric_limits<std::uint32_t>::max()
                                                                                        : std::uint32_t(ms);
    HeaderChanged();
}

void WhiteRef_Loden::SetCreationTime(std::int64_t time)
{
    if (mHeader.creationTime != time) {
        mHeader.creationTime = time;
        HeaderChanged();
    }
}

void WhiteRef_Loden::SetCCDBatch(const char* text)
{
    if (StoreText(mHeader.ccdBatch, text))
        HeaderChanged();
}

void WhiteRef_Loden::SetSensorNr(const char* text)
{
    if (StoreText(mHeader.sensorNr, text))
        HeaderChanged();
}

int WhiteRef_Loden::SetLinData(const double* values, std::uint64_t count, std::uint32_t depth)
{
    if (!values || count == 0) {
        ResetLinData();
        UpdateHeader();
        return 0;
    }
    if (GetDepth() != 0 && depth != GetDepth())
        return kParamErr;
    if (depth == 0 || depth > 32)
        return kParamErr;
    const std::uint64_t levels = std::uint64_t(1) << depth;
    if (count != levels && count != 4 * levels)
        return kParamErr;
    if (count != mLinCount) {
        ReleaseLinData();
        mLinData = std::make_unique<double[]>(count);
        mLinCount = count;
        mLinDepth = depth;
        UpdateHeader();
    }
    std::memcpy(mLinData.get(), values, count * sizeof(double));
    SetInvalid(kLinData);
    return 0;
}

// ---- sizes ----

std::uint64_t WhiteRef_Loden::DataSize() const
{
    // A header's dimensions must not wrap around: a size past 64 bits is
    // all bits set, which no file holds.
    return ComputeSize(mHeader.width, mHeader.height, mHeader.bitsPerSample, 1);
}

std::uint64_t WhiteRef_Loden::LinDataSize() const
{
    return 8 * std::uint64_t(mHeader.linCount);
}

std::uint64_t WhiteRef_Loden::FileSize() const
{
    return kHeaderSize + DataSize() + LinDataSize();
}

// ---- writing ----

int WhiteRef_Loden::Write(const TKPath& path, TKProgressIF* progress) const
{
    return Write(path, kAllParts, progress);
}

int WhiteRef_Loden::WriteHeader(const TKPath& path, TKProgressIF* progress) const
{
    return Write(path, kHeader, progress);
}

int WhiteRef_Loden::WriteData(const TKPath& path, TKProgressIF* progress) const
{
    return Write(path, kData, progress);
}

int WhiteRef_Loden::WriteLinData(const TKPath& path, TKProgressIF* progress) const
{
    return Write(path, kLinData, progress);
}

int WhiteRef_Loden::Write(const TKPath& path, std::uint32_t parts, TKProgressIF* progress) const
{
    parts &= kAllParts;
    if (parts == 0)
        return 0;
    // The whole file is written beside the old one and replaces it only when
    // complete; a part alone is updated in place.
    const bool whole = parts == kAllParts;
    const TKPath target = whole ? TemporaryBeside(path) : path;
    if (whole && TKFSPathExists(target))
        TKFSDelete(target, 0, 0);

    int fd = -1;
    if (const int opened = TKFSOpen(target, 'w', fd); opened != 0)
        return opened;
    FileCloser closer(fd);

    std::unique_ptr<Progress> adapter;
    if (progress) {
        const std::uint64_t total = ((parts & kHeader) ? kHeaderSize : 0) + ((parts & kData) ? DataSize() : 0) +
                                    ((parts & kLinData) ? LinDataSize() : 0);
        adapter = std::make_unique<Progress>(progress);
        adapter->SetMaximum(std::int64_t(total));
        progress->UpdateProgressIndicator(0, long(total));
    }
    const std::uint32_t validBefore = mValid;
    int result = WriteParts(fd, parts, adapter.get());
    adapter.reset();
    if (whole && result == 0)
        result = TKFSFlush(fd);
    const int closed = closer.Close();
    if (result == 0)
        result = closed;
    if (!whole)
        return result;
    if (result == 0)
        result = Replace(target, path);
    if (result != 0) {
        TKFSDelete(target, 0, 0);
        mValid = validBefore;
    }
    return result;
}

int WhiteRef_Loden::WriteParts(int fd, std::uint32_t parts, Progress* adapter) const
{
    if (parts & kHeader) {
        if (const int err = WriteHeader(fd, adapter); err != 0)
            return err;
    }
    if (adapter)
        adapter->SetOffset(kHeaderSize);
    if (parts & kData) {
        if (const int err = WriteData(fd, adapter); err != 0)
            return err;
    }
    if (adapter)
        adapter->SetOffset(std::int64_t(kHeaderSize + DataSize()));
    if (parts & kLinData) {
        if (const int err = WriteLinData(fd, adapter); err != 0)
            return err;
    }
    if (adapter)
        adapter->SetOffset(std::int64_t(FileSize()));
    return 0;
}

int WhiteRef_Loden::WriteHeader(int fd, TKProgressIF* progress) const
{
    const int err = Write(&mHeader, 0, kHeaderSize, fd, progress);
    if (err == 0)
        SetValid(kHeader);
    return err;
}

int WhiteRef_Loden::WriteData(int fd, TKProgressIF* progress) const
{
    const int err = Write(GetData(), kHeaderSize, std::int64_t(Image_Loden::GetSize()), fd, progress);
    if (err == 0)
        SetValid(kData);
    return err;
}

int WhiteRef_Loden::WriteLinData(int fd, TKProgressIF* progress) const
{
    const int err = Write(mLinData.get(), std::int64_t(kHeaderSize + DataSize()), std::int64_t(mLinCount * 8), fd,
                          progress);
    if (err == 0)
        SetValid(kLinData);
    return err;
}

int WhiteRef_Loden::Write(const void* block, std::int64_t offset, std::int64_t length, int fd,
                          TKProgressIF* progress) const
{
    return BlockIO::Write(block, offset, length, fd, progress);
}

// ---- reading ----

int WhiteRef_Loden::Read(const TKPath& path, TKProgressIF* progress)
{
    return Read(path, kAllParts, progress);
}

int WhiteRef_Loden::ReadHeader(const TKPath& path, TKProgressIF* progress)
{
    return Read(path, kHeader, progress);
}

int WhiteRef_Loden::ReadData(const TKPath& path, TKProgressIF* progress)
{
    return Read(path, kData, progress);
}

int WhiteRef_Loden::ReadLinData(const TKPath& path, TKProgressIF* progress)
{
    return Read(path, kLinData, progress);
}

int WhiteRef_Loden::Read(const TKPath& path, std::uint32_t parts, TKProgressIF* progress)
{
    parts &= kAllParts;
    if (parts == 0)
        return 0;
    if (!TKFSPathExists(path))
        return kFileNotFound;
    int fd = -1;
    if (const int opened = TKFSOpen(path, 'r', fd); opened != 0)
        return opened;
    FileCloser closer(fd);
    const int result = ReadParts(fd, parts, progress);
    const int closed = closer.Close();
    // A failed part keeps its own code.
    return result != 0 ? result : closed;
}

int WhiteRef_Loden::ReadParts(int fd, std::uint32_t parts, TKProgressIF* progress)
{
    if (!IsValid(kHeader))
        parts |= kHeader;
    const bool onlyHeader = parts == kHeader;
    std::unique_ptr<Progress> adapter;
    if (progress) {
        adapter = std::make_unique<Progress>(progress);
        if (onlyHeader)
            adapter->SetMaximum(kHeaderSize);
        if (progress->UpdateProgressIndicator(0, onlyHeader ? long(kHeaderSize) : 0))
            return kUserCanceled;
    }
    if (parts & kHeader) {
        if (const int err = ReadHeader(fd, adapter.get()); err != 0)
            return err;
        if (adapter)
            adapter->SetOffset(kHeaderSize);
        if (onlyHeader)
            return 0;
    }
    const std::uint64_t dataSize = (parts & kData) ? DataSize() : 0;
    const std::uint64_t linSize = (parts & kLinData) ? LinDataSize() : 0;
    if (adapter) {
        const std::uint64_t maximum = ((parts & kHeader) ? kHeaderSize : 0) + dataSize + linSize;
        adapter->SetMaximum(std::int64_t(maximum));
        if (adapter->UpdateProgressIndicator(0, long(maximum)))
            return kUserCanceled;
    }
    if ((parts & kData) && dataSize != 0) {
        if (const int err = ReadData(fd, adapter.get()); err != 0)
            return err;
        if (adapter)
            adapter->SetOffset(adapter->GetOffset() + std::int64_t(dataSize));
    }
    if ((parts & kLinData) && mHeader.linCount == 0) {
        // A file without a table must not leave the table of the last file read.
        ReleaseLinData();
    } else if (parts & kLinData) {
        if (const int err = ReadLinData(fd, adapter.get()); err != 0)
            return err;
        if (adapter)
            adapter->SetOffset(adapter->GetOffset() + std::int64_t(linSize));
    }
    return 0;
}

int WhiteRef_Loden::ReadHeader(int fd, TKProgressIF* progress)
{
    SetInvalid(kHeader);
    ShadingFileHeader incoming{};
    const int err = Read(&incoming, 0, kHeaderSize, fd, progress, &WhiteRef_Loden::ProcessHeader);
    if (err == 0)
        SetValid(kHeader);
    return err;
}

int WhiteRef_Loden::ProcessHeader(void* block, std::uint64_t, std::uint64_t done)
{
    if (done < kHeaderSize)
        return 0;
    ShadingFileHeader header;
    std::memcpy(&header, block, sizeof header);
    if (header.magic == kMagic) {
        mSwapped = 0;
    } else if (header.magic == kMagicSwapped) {
        // The texts and the software version are bytes as stored.
        TKSwapStruct(&header, sizeof header, "5c,16a,4c,4a,1d,16a,4a,428a");
        mSwapped = 1;
    } else {
        return kParamErr;
    }
    // Older headers are brought forward, each step falling through to the next.
    switch (header.version) {
    case 0:
    case 1:
        header.cameraModel = 1;
        header.ccdBatch[0] = 0;
        header.width = 3072;
        header.height = 2048;
        header.bitsPerSample = 14;
        [[fallthrough]];
    case 2:
        header.linCount = 0;
        [[fallthrough]];
    case 3:
        header.creationTime = 0;
        header.version = 4;
        [[fallthrough]];
    case 4:
        header.sensorNr[0] = 0;
        [[fallthrough]];
    case 5:
        header.versionSW = 0;
        break;
    default:
        break;
    }
    mHeader = header;
    return 0;
}

int WhiteRef_Loden::ReadData(int fd, TKProgressIF* progress)
{
    if (fd == -1)
        return kParamErr;
    const std::uint32_t bits = mHeader.bitsPerSample;
    if (bits > 64)
        return kParamErr;
    const std::uint64_t dataSize = DataSize();
    long long fileSize = 0;
    if (const int err = TKFSGetSize(fd, fileSize); err != 0)
        return err;
    // Nothing is allocated for data the file does not hold.
    if (!FileHolds(fileSize, dataSize, 0))
        return kEOFErr;
    if (GetWidth() != mHeader.width || GetHeight() != mHeader.height || GetDepth() != bits ||
        Image_Loden::GetSize() != dataSize || (dataSize != 0 && !GetData())) {
        Image_Loden::Reset();
        SetGeometry(mHeader.width, mHeader.height, bits, 4, 1);
        AllocateData(mHeader.width, mHeader.height, bits, 1);
    }
    SetInvalid(kData);
    const int err =
        Read(GetData(), kHeaderSize, std::int64_t(dataSize), fd, progress, &WhiteRef_Loden::ProcessData);
    if (err == 0)
        SetValid(kData);
    return err;
}

int WhiteRef_Loden::ProcessData(void* block, std::uint64_t chunk, std::uint64_t done)
{
    if (mSwapped)
        ReverseSamples(static_cast<std::uint8_t*>(block), done - chunk, done, BytesPerSample(mHeader.bitsPerSample));
    return 0;
}

int WhiteRef_Loden::ReadLinData(int fd, TKProgressIF* progress)
{
    if (fd == -1)
        return kParamErr;
    const std::uint64_t count = mHeader.linCount;
    const std::uint64_t dataSize = DataSize();
    long long fileSize = 0;
    if (const int err = TKFSGetSize(fd, fileSize); err != 0)
        return err;
    if (!FileHolds(fileSize, dataSize, 8 * count))
        return kEOFErr;
    const std::uint64_t offset = kHeaderSize + dataSize;
    if (count != mLinCount) {
        ReleaseLinData();
        if (count != 0) {
            mLinData = std::make_unique<double[]>(count);
            mLinCount = count;
            mLinDepth = mHeader.bitsPerSample;
        }
    }
    SetInvalid(kLinData);
    const int err = Read(mLinData.get(), std::int64_t(offset), std::int64_t(8 * count), fd, progress,
                         &WhiteRef_Loden::ProcessLinData);
    if (err == 0)
        SetValid(kLinData);
    return err;
}

int WhiteRef_Loden::ProcessLinData(void* block, std::uint64_t chunk, std::uint64_t done)
{
    if (mSwapped)
        ReverseSamples(static_cast<std::uint8_t*>(block), done - chunk, done, 8);
    return 0;
}

int WhiteRef_Loden::Read(void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress,
                         Processor processor)
{
    return BlockIO::Read(block, offset, length, fd, progress, BlockIO::HookOf(this, processor));
}

// ---- white reference of a TIFF or DNG file ----

int WhiteRef_Loden::ReadWhiteRefFromTiffOrDNG(const TKPath& path, TKMemory& block, TKProgressIF* progress)
{
    int fd = -1;
    if (const int opened = TKFSOpen(path, 'r', fd); opened != 0)
        return opened;
    FileCloser closer(fd);
    long long fileSize = 0;
    if (const int err = TKFSGetSize(fd, fileSize); err != 0)
        return err;
    const std::uint64_t size = block.Size();
    if (std::uint64_t(fileSize) < size + kTiffDataOffset)
        return kIOErr;
    char mark[4] = {};
    long long markBytes = sizeof mark;
    if (const int err = TKFSRead(fd, markBytes, mark); err != 0)
        return err;
    const bool little = std::memcmp(mark, "II*\0", 4) == 0;
    const bool big = std::memcmp(mark, "MM\0*", 4) == 0;
    if (!little && !big)
        return kParamErr;
    auto* bytes = static_cast<std::uint8_t*>(block.Buffer());
    if (const int err = BlockIO::Read(bytes, kTiffDataOffset, std::int64_t(size), fd, progress, {}); err != 0)
        return err;
    if (big)
        TKSwap(reinterpret_cast<short*>(bytes), static_cast<unsigned long>(size / 2));
    return closer.Close();
}
