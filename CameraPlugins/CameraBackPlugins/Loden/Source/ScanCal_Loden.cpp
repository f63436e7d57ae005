#include "ScanCal_Loden.h"

#include "BlockIO.h"
#include "LodenDebug.h"
#include "LodenLimits.h"
#include "TKFileSystem.h"
#include "TKString.h"
#include "TKSwap.h"

#include <cstring>

namespace {

// The header's numbers: four 32-bit words, the 64-bit creation time, the
// reserved word at 24 (left as stored), the camera model, the batch text,
// the word at 48 and the reserved rest.
constexpr const char* kHeaderLayout = "4c,1d,4a,1c,16a,1c,464a";

void Log(int line, const char* message)
{
    if (LodenDebug::On(LodenDebug::kAllways))
        DebugStream().printf("ScanCal_Loden.cpp(%d) %s\n", line, message);
}

std::uint32_t Reversed(std::uint32_t value)
{
    return __builtin_bswap32(value);
}

} // namespace

ScanCal_Loden::ScanCal_Loden() = default;

ScanCal_Loden::ScanCal_Loden(const TKPath& path)
{
    SetPath(path);
}

ScanCal_Loden::~ScanCal_Loden()
{
    mHeader = PiezoFileHeader{};
    mPath.ClearPath();
}

void ScanCal_Loden::Reset()
{
    mHeader = PiezoFileHeader{};
    mPath.ClearPath();
    mSwapped = 0;
}

void ScanCal_Loden::ResetHeader()
{
    mHeader = PiezoFileHeader{};
}

bool ScanCal_Loden::PathSet() const
{
    if (mPath.HasPath())
        return true;
    Log(__LINE__, "Scanner calibration file not set.");
    return false;
}

int ScanCal_Loden::SetPath(const TKPath& path)
{
    Reset();
    if (!path.HasPath())
        return kBadParameter;
    TKString name;
    path.GetFileName(name, false);
    if (name.GetLength() == 0 || TKFSIsFolder(path))
        return kBadParameter;
    mPath = path;
    if (TKFSPathExists(path))
        return ReadHeader();
    Log(__LINE__, "Create new file, coz it does not exist.");
    mHeader.magic = kMagic;
    mHeader.version = kVersion;
    mHeader.cameraModel = 1;
    return WriteHeader();
}

// ---- header fields ----

std::uint32_t ScanCal_Loden::GetVersion() const
{
    return PathSet() ? mHeader.version : std::uint32_t(-1);
}

std::uint32_t ScanCal_Loden::GetCCDSerial() const
{
    return PathSet() ? mHeader.ccdSerial : std::uint32_t(-1);
}

std::uint32_t ScanCal_Loden::GetCameraModel() const
{
    return PathSet() ? mHeader.cameraModel : std::uint32_t(-1);
}

std::int64_t ScanCal_Loden::GetCreationTime() const
{
    return PathSet() ? std::int64_t(mHeader.creationTime) : 0;
}

int ScanCal_Loden::GetBatchNumber(char (&batch)[16]) const
{
    if (!PathSet()) {
        std::memset(batch, 0, sizeof batch);
        return kNoPath;
    }
    std::memcpy(batch, mHeader.ccdBatch, sizeof batch);
    return 0;
}

int ScanCal_Loden::SetField(bool changed, const std::function<void(PiezoFileHeader&)>& store)
{
    if (!PathSet())
        return kNoPath;
    if (!changed)
        return 0;
    store(mHeader);
    return WriteHeader();
}

int ScanCal_Loden::SetCCDSerial(std::uint32_t serial)
{
    return SetField(mHeader.ccdSerial != serial, [serial](PiezoFileHeader& h) { h.ccdSerial = serial; });
}

int ScanCal_Loden::SetCameraModel(std::uint32_t model)
{
    return SetField(mHeader.cameraModel != model, [model](PiezoFileHeader& h) { h.cameraModel = model; });
}

int ScanCal_Loden::SetCreationTime(std::int64_t time)
{
    return SetField(mHeader.creationTime != time, [time](PiezoFileHeader& h) { h.creationTime = time; });
}

int ScanCal_Loden::SetCCDBatch(const char* batch)
{
    if (!PathSet())
        return kNoPath;
    if (!batch)
        return kBadParameter;
    std::memcpy(mHeader.ccdBatch, batch, sizeof mHeader.ccdBatch);
    return WriteHeader();
}

bool ScanCal_Loden::UpdateHeader(PiezoFileHeader& header)
{
    // Each step falls through to the next.
    switch (header.version) {
    case 0:
    case 1:
        header.cameraModel = 1;
        std::memset(header.ccdBatch, 0, sizeof header.ccdBatch);
        [[fallthrough]];
    case 2:
    case 3:
        header.reserved2 = 0;
        header.version = kVersion;
        return true;
    default:
        return false;
    }
}

// ---- header input and output ----

int ScanCal_Loden::ReadHeader()
{
    if (!PathSet())
        return kNoPath;
    int fd = -1;
    if (const int err = TKFSOpen(mPath, 'r', fd); err != 0) {
        Log(__LINE__, "could not open file.");
        return err;
    }
    BlockIO::FileCloser closer(fd);
    // Read in place: a read that fails part-way leaves what it read.
    const int err = Read(&mHeader, 0, kHeaderSize, fd, nullptr, nullptr);
    closer.Close();
    if (err != 0) {
        Log(__LINE__, "could not read header data.");
        return err;
    }
    if (const int bad = ProcessHeader(&mHeader, kHeaderSize, kHeaderSize); bad != 0)
        return bad;
    // An older header is brought forward on disk too; reading succeeded
    // whatever that write answers.
    if (UpdateHeader(mHeader))
        WriteHeader();
    return 0;
}

int ScanCal_Loden::ProcessHeader(void* block, std::uint64_t, std::uint64_t done)
{
    if (done < kHeaderSize)
        return 0;
    PiezoFileHeader header;
    std::memcpy(&header, block, sizeof header);
    if (header.magic == kMagic) {
        mSwapped = 0;
    } else if (header.magic == kMagicSwapped) {
        TKSwapStruct(&header, sizeof header, kHeaderLayout);
        mSwapped = 1;
    } else {
        Log(__LINE__, "wrong header data.");
        return kBadParameter;
    }
    std::memcpy(block, &header, sizeof header);
    return 0;
}

int ScanCal_Loden::WriteHeader()
{
    if (!PathSet())
        return kNoPath;
    std::vector<Record> records;
    std::vector<std::uint8_t> rest;
    if (const int err = ReadRecords(records, rest); err != 0)
        return err;
    return WriteFile(mHeader, records, rest);
}

// ---- position records ----

int ScanCal_Loden::ReadRecords(std::vector<Record>& records, std::vector<std::uint8_t>& rest)
{
    records.clear();
    rest.clear();
    const std::uint32_t area = mHeader.recordBytes;
    if (area == 0)
        return 0;
    int fd = -1;
    if (const int err = TKFSOpen(mPath, 'r', fd); err != 0) {
        Log(__LINE__, "could not open file.");
        return err;
    }
    BlockIO::FileCloser closer(fd);
    long long fileSize = 0;
    int err = TKFSGetSize(fd, fileSize);
    // Nothing is allocated for records the file does not hold.
    if (err == 0 && std::uint64_t(fileSize) < std::uint64_t(kHeaderSize) + area)
        err = BlockIO::kEOFErr;
    if (err == 0 && area > LodenLimits::kMaxScannerCalibrationBytes)
        err = kBadParameter;
    std::vector<std::uint8_t> bytes;
    if (err == 0) {
        bytes.resize(area);
        err = Read(bytes.data(), kHeaderSize, area, fd, nullptr, nullptr);
    }
    closer.Close();
    if (err != 0) {
        Log(__LINE__, "could not read scanner positions data.");
        return err;
    }
    const std::size_t whole = area / kRecordSize;
    records.resize(whole);
    for (std::size_t i = 0; i < whole; ++i) {
        std::memcpy(&records[i], bytes.data() + i * kRecordSize, kRecordSize);
        if (mSwapped)
            records[i].key = Reversed(records[i].key);
    }
    rest.assign(bytes.begin() + std::ptrdiff_t(whole * kRecordSize), bytes.end());
    return 0;
}

int ScanCal_Loden::WriteFile(const PiezoFileHeader& header, const std::vector<Record>& records,
                             const std::vector<std::uint8_t>& rest)
{
    std::vector<std::uint8_t> area(records.size() * kRecordSize + rest.size());
    if (!records.empty())
        std::memcpy(area.data(), records.data(), records.size() * kRecordSize);
    if (!rest.empty())
        std::memcpy(area.data() + records.size() * kRecordSize, rest.data(), rest.size());

    const TKPath temporary = BlockIO::TemporaryBeside(mPath);
    if (TKFSPathExists(temporary))
        TKFSDelete(temporary, 0, 0);
    int fd = -1;
    if (const int err = TKFSOpen(temporary, 'w', fd); err != 0) {
        Log(__LINE__, "could not open file.");
        return err;
    }
    BlockIO::FileCloser closer(fd);
    int result = Write(&header, 0, kHeaderSize, fd, nullptr);
    if (result != 0) {
        Log(__LINE__, "could not write header data.");
    } else {
        result = Write(area.data(), kHeaderSize, std::int64_t(area.size()), fd, nullptr);
        if (result != 0)
            Log(__LINE__, "could not write scanner positions data.");
    }
    if (result == 0)
        result = TKFSFlush(fd);
    const int closed = closer.Close();
    if (result == 0)
        result = closed;
    if (result == 0)
        result = BlockIO::Replace(temporary, mPath);
    if (result != 0) {
        TKFSDelete(temporary, 0, 0);
        return result;
    }
    // The file is now in this machine's byte order.
    mSwapped = 0;
    return 0;
}

int ScanCal_Loden::GetScannerPositions(TKList<ScannerPair>& list, std::uint32_t key)
{
    if (!PathSet())
        return kNoPath;
    list.Reset();
    std::vector<Record> records;
    std::vector<std::uint8_t> rest;
    if (const int err = ReadRecords(records, rest); err != 0)
        return err;
    for (const Record& record : records)
        if (record.key == key)
            list.Append(record.pair);
    return 0;
}

int ScanCal_Loden::SetScannerPositions(const TKList<ScannerPair>& list, std::uint32_t key)
{
    if (!PathSet())
        return kNoPath;
    if (list.Count() == 0)
        return 0;
    std::vector<Record> existing;
    std::vector<std::uint8_t> rest;
    if (const int err = ReadRecords(existing, rest); err != 0)
        return err;
    std::vector<Record> records;
    for (const Record& record : existing)
        if (record.key != key)
            records.push_back(record);
    for (std::uint64_t i = 0; i < list.Count(); ++i) {
        Record record{};
        record.key = key;
        record.pair = *list.Get(i);
        records.push_back(record);
    }
    if (records.size() > LodenLimits::kMaxScannerCalibrationBytes / kRecordSize)
        return kBadParameter;
    PiezoFileHeader header = mHeader;
    header.recordBytes = std::uint32_t(records.size() * kRecordSize);
    if (const int err = WriteFile(header, records, {}); err != 0)
        return err;
    mHeader.recordBytes = header.recordBytes;
    return 0;
}

// ---- block routines ----

int ScanCal_Loden::Read(void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress,
                        Processor processor)
{
    return BlockIO::Read(block, offset, length, fd, progress, BlockIO::HookOf(this, processor));
}

int ScanCal_Loden::Write(const void* block, std::int64_t offset, std::int64_t length, int fd,
                         TKProgressIF* progress)
{
    return BlockIO::Write(block, offset, length, fd, progress);
}
