// ScanCal_Loden: the calibration file of a back's sensor-shift scanner. A
// 516-byte header that identifies the sensor, then 32-byte position
// records, each tagged with the key of the position list it belongs to.
// The object is bound to one file: getters read the header held in
// memory, setters write the file at once, position lists are read and
// written on demand.
//
// Numbers are in the byte order of the writing machine; the magic tells a
// reader whether to reverse them (the header's numbers and each record's
// key; the pair of a record is stored and handed on byte for byte). Every
// write puts a whole new file, in this machine's byte order, beside the
// old one and then in its place, so that a failed or interrupted write
// leaves the old file as it was.
#pragma once

#include "TKList.h"
#include "TKPath.h"
#include "TKProgressIF.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The header as held in memory (host byte order).
#pragma pack(push, 4)
struct PiezoFileHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t ccdSerial;
    std::uint32_t recordBytes; // size of the record area
    std::int64_t creationTime;
    std::uint32_t reserved1;
    std::uint32_t cameraModel;
    char ccdBatch[16];
    std::uint32_t reserved2; // reserved from version 4 on
    std::uint8_t reserved3[464];
};
#pragma pack(pop)
static_assert(sizeof(PiezoFileHeader) == 516, "the scanner calibration header is 516 bytes");
static_assert(offsetof(PiezoFileHeader, recordBytes) == 12 && offsetof(PiezoFileHeader, creationTime) == 16,
              "calibration header 12..16");
static_assert(offsetof(PiezoFileHeader, cameraModel) == 28 && offsetof(PiezoFileHeader, ccdBatch) == 32,
              "calibration header 28..32");
static_assert(offsetof(PiezoFileHeader, reserved2) == 48 && offsetof(PiezoFileHeader, reserved3) == 52,
              "calibration header 48..52");

class ScanCal_Loden {
public:
    static constexpr std::uint32_t kMagic = 0x53434246;
    static constexpr std::uint32_t kMagicSwapped = 0x46424353;
    static constexpr std::uint32_t kVersion = 4;
    static constexpr std::uint32_t kHeaderSize = 516;
    static constexpr std::uint32_t kRecordSize = 32;

    // Results besides the file layer's own codes.
    static constexpr int kNoPath = -36;
    static constexpr int kBadParameter = -50;
    static constexpr int kUserCanceled = -128;

    // One calibrated position; its content belongs to the caller.
    struct ScannerPair {
        std::uint8_t bytes[24];
    };
    static_assert(sizeof(ScannerPair) == 24, "a calibrated pair is 24 bytes");

    // Called after each chunk a block reader read: (start of the whole
    // block, bytes of this chunk, bytes of the block read so far).
    using Processor = int (ScanCal_Loden::*)(void* block, std::uint64_t chunk, std::uint64_t done);

    ScanCal_Loden();
    explicit ScanCal_Loden(const TKPath& path);
    ScanCal_Loden(const ScanCal_Loden&) = delete;
    ScanCal_Loden& operator=(const ScanCal_Loden&) = delete;
    virtual ~ScanCal_Loden();

    // Binds the object to a file: reads its header, or creates the file
    // with a new header when it does not exist. -50 for a path without a
    // name or naming a folder (the object then has no path).
    int SetPath(const TKPath& path);
    bool HasPath() const { return mPath.HasPath(); }
    TKPath GetPath() const { return mPath; }
    void Reset();
    void ResetHeader();

    // Without a path: -1 as an unsigned number (creation time 0).
    std::uint32_t GetVersion() const;
    std::uint32_t GetCCDSerial() const;
    std::uint32_t GetCameraModel() const;
    std::int64_t GetCreationTime() const;
    // The 16 batch bytes; without a path they are zeroed and the result is -36.
    int GetBatchNumber(char (&batch)[16]) const;
    const PiezoFileHeader& GetHeader() const { return mHeader; }
    bool IsSwapped() const { return mSwapped != 0; }

    // -36 without a path; 0 for an unchanged value; otherwise the header is
    // stored and the file written at once, and that result is answered.
    int SetCCDSerial(std::uint32_t serial);
    int SetCameraModel(std::uint32_t model);
    int SetCreationTime(std::int64_t time);
    // 16 bytes from batch, stored and written without comparing.
    int SetCCDBatch(const char* batch);

    // The pairs of the records with this key, in file order.
    int GetScannerPositions(TKList<ScannerPair>& list, std::uint32_t key);
    // Replaces the records of this key by one record per element of list,
    // after the records of other keys. An empty list changes nothing.
    int SetScannerPositions(const TKList<ScannerPair>& list, std::uint32_t key);

    int ReadHeader();
    // Writes the header in memory together with the file's records.
    int WriteHeader();

    // Block routines: chunks of at most 1 MiB with a progress report after
    // each (bytes of this block so far, block length).
    int Read(void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress,
             Processor processor);
    int Write(const void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress);

    std::uint32_t HeaderSize() const { return kHeaderSize; }
    std::uint32_t DataSize() const { return mHeader.recordBytes; }
    std::uint64_t FileSize() const { return std::uint64_t(kHeaderSize) + mHeader.recordBytes; }

    // Brings a header of version 0 to 3 forward; true when it changed it.
    static bool UpdateHeader(PiezoFileHeader& header);

private:
    // A position record as held in memory: the key in host order, the
    // other bytes as stored.
    struct Record {
        std::uint32_t key;
        std::uint8_t reserved[4];
        ScannerPair pair;
    };
    static_assert(sizeof(Record) == kRecordSize, "a position record is 32 bytes");

    bool PathSet() const;
    // -36 without a path, 0 when not changed, else stores and writes.
    int SetField(bool changed, const std::function<void(PiezoFileHeader&)>& store);
    // The record area of the file as the header in memory describes it:
    // whole records, and any bytes of a last partial record as stored.
    int ReadRecords(std::vector<Record>& records, std::vector<std::uint8_t>& rest);
    // Writes header and records as a new file in place of the old one.
    int WriteFile(const PiezoFileHeader& header, const std::vector<Record>& records,
                  const std::vector<std::uint8_t>& rest);
    int ProcessHeader(void* block, std::uint64_t chunk, std::uint64_t done);

    PiezoFileHeader mHeader{};
    TKPath mPath;
    std::uint8_t mSwapped = 0;
};
