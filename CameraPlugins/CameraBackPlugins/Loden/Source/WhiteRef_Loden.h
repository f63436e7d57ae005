// WhiteRef_Loden: the white (shading) reference of a camera back. A raw
// image of an evenly lit white field (held by the Image_Loden base), a
// 512-byte header describing sensor and capture, and an optional table of
// linearisation values.
//
// The shading file holds three parts: the header (bytes 0-511), the sensor
// data (D bytes) and the linearisation values (L bytes of doubles). Every
// number is in the byte order of the writing machine; the magic at offset 0
// tells a reader whether to reverse them. Parts are written and read alone
// or together under a mask (1 header, 2 data, 4 linearisation). A write of
// the whole file goes to a temporary file beside it, which then replaces
// the file, so a failed write leaves the old file whole; a part written
// alone is updated in place.
#pragma once

#include "Image_Loden.h"
#include "TKPath.h"
#include "TKProgressIF.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class TKMemory;

// The header as held in memory and written (host byte order).
struct ShadingFileHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t ccdSerial;
    std::uint32_t integrationTime; // milliseconds
    std::uint32_t cameraModel;
    char ccdBatch[16];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerSample;
    std::uint32_t linCount;
    std::uint32_t reserved1;
    std::int64_t creationTime;
    char sensorNr[16];
    std::uint32_t versionSW;
    std::uint8_t reserved2[428];
};
static_assert(sizeof(ShadingFileHeader) == 512, "the shading file header is 512 bytes");
static_assert(offsetof(ShadingFileHeader, ccdBatch) == 20 && offsetof(ShadingFileHeader, width) == 36,
              "shading header 20..36");
static_assert(offsetof(ShadingFileHeader, linCount) == 48 && offsetof(ShadingFileHeader, creationTime) == 56,
              "shading header 48..56");
static_assert(offsetof(ShadingFileHeader, sensorNr) == 64 && offsetof(ShadingFileHeader, versionSW) == 80,
              "shading header 64..80");

class WhiteRef_Loden : public Image_Loden {
public:
    // Parts of the file.
    static constexpr std::uint32_t kHeader = 1;
    static constexpr std::uint32_t kData = 2;
    static constexpr std::uint32_t kLinData = 4;
    static constexpr std::uint32_t kAllParts = 7;

    static constexpr std::uint32_t kMagic = 0x57534846;
    static constexpr std::uint32_t kMagicSwapped = 0x46485357;
    static constexpr std::uint32_t kVersion = 6;
    static constexpr std::uint32_t kHeaderSize = 512;
    // Sensor data of a TIFF or DNG white reference starts here.
    static constexpr std::int64_t kTiffDataOffset = 2048;

    // Called after each chunk a block reader read: (start of the whole
    // block, bytes of this chunk, bytes of the block read so far).
    using Processor = int (WhiteRef_Loden::*)(void* block, std::uint64_t chunk, std::uint64_t done);

    // Maps the progress of one part of a file onto that of the whole.
    class Progress : public TKProgressIF {
    public:
        explicit Progress(TKProgressIF* caller);
        void ShowProgressIndicator(unsigned int taskType, bool flag, unsigned long count) override;
        bool UpdateProgressIndicator(long done, long total) override;
        void SetAction(unsigned long action) override;
        void CloseProgressIndicator() override;
        void Push() override;
        void Pop() override;
        void Reset() override;
        void Error(TKError error) override;
        ~Progress() override;

        std::int64_t SetMaximum(std::int64_t maximum);
        std::int64_t SetOffset(std::int64_t offset);
        std::int64_t GetMaximum() const { return mMaximum; }
        std::int64_t GetOffset() const { return mOffset; }

    private:
        TKProgressIF* mCaller;
        std::int64_t mOffset = 0;
        std::int64_t mMaximum = 0;
    };

    WhiteRef_Loden();
    WhiteRef_Loden(const WhiteRef_Loden&) = delete;
    WhiteRef_Loden& operator=(const WhiteRef_Loden&) = delete;
    ~WhiteRef_Loden() override;

    // The image buffer plus the header and the 32 bytes of bookkeeping.
    std::uint64_t GetSize() const override;
    void Sync() override;

    void Reset();
    void ResetHeader();
    void ResetLinData();

    std::uint32_t IsValid(std::uint32_t mask) const { return mask & mValid; }
    // Both answer mask AND the flags before the change.
    std::uint32_t SetValid(std::uint32_t mask) const;
    std::uint32_t SetInvalid(std::uint32_t mask) const;
    bool IsSwapped() const { return mSwapped != 0; }

    void Update();
    void UpdateHeader();

    void SetCCDSerial(std::uint32_t serial);
    void SetCameraModel(std::uint32_t model);
    void SetVersionSW(std::uint32_t version);
    void SetIntegrationTime(double seconds);
    void SetCreationTime(std::int64_t time);
    // A 16-byte text field: the text up to its first zero byte (at most 16
    // bytes), the rest of the field zero.
    void SetCCDBatch(const char* text);
    void SetSensorNr(const char* text);
    const ShadingFileHeader& GetHeader() const { return mHeader; }

    // 0, or -50 for a depth or count that does not fit.
    int SetLinData(const double* values, std::uint64_t count, std::uint32_t depth);
    const double* GetLinData() const { return mLinData.get(); }
    std::uint64_t GetLinCount() const { return mLinCount; }
    std::uint32_t GetLinDepth() const { return mLinDepth; }

    static std::uint32_t HeaderSize() { return kHeaderSize; }
    std::uint64_t DataSize() const;
    std::uint64_t LinDataSize() const;
    std::uint64_t FileSize() const;

    // File access by path: 0 or a file-system code (-128 when the progress
    // asked to stop, -43 when a file to read does not exist).
    int Write(const TKPath& path, TKProgressIF* progress) const;
    int Write(const TKPath& path, std::uint32_t parts, TKProgressIF* progress) const;
    int WriteHeader(const TKPath& path, TKProgressIF* progress) const;
    int WriteData(const TKPath& path, TKProgressIF* progress) const;
    int WriteLinData(const TKPath& path, TKProgressIF* progress) const;
    int Read(const TKPath& path, TKProgressIF* progress);
    int Read(const TKPath& path, std::uint32_t parts, TKProgressIF* progress);
    int ReadHeader(const TKPath& path, TKProgressIF* progress);
    int ReadData(const TKPath& path, TKProgressIF* progress);
    int ReadLinData(const TKPath& path, TKProgressIF* progress);

    // The parts on an open file.
    int WriteHeader(int fd, TKProgressIF* progress) const;
    int WriteData(int fd, TKProgressIF* progress) const;
    int WriteLinData(int fd, TKProgressIF* progress) const;
    int ReadHeader(int fd, TKProgressIF* progress);
    int ReadData(int fd, TKProgressIF* progress);
    int ReadLinData(int fd, TKProgressIF* progress);

    // Block routines: chunks of at most 1 MiB with a progress report after
    // each (bytes of this block so far, block length).
    int Write(const void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress) const;
    int Read(void* block, std::int64_t offset, std::int64_t length, int fd, TKProgressIF* progress,
             Processor processor);

    int ProcessHeader(void* block, std::uint64_t chunk, std::uint64_t done);
    int ProcessData(void* block, std::uint64_t chunk, std::uint64_t done);
    int ProcessLinData(void* block, std::uint64_t chunk, std::uint64_t done);

    // The sensor data of a TIFF or DNG white reference: block's size in
    // bytes from offset 2048, 16-bit samples reversed for a big-endian file.
    // -36 for a file too short, -50 for one without a TIFF byte-order mark.
    static int ReadWhiteRefFromTiffOrDNG(const TKPath& path, TKMemory& block, TKProgressIF* progress);

private:
    int WriteParts(int fd, std::uint32_t parts, Progress* adapter) const;
    int ReadParts(int fd, std::uint32_t parts, TKProgressIF* progress);
    void HeaderChanged() { SetInvalid(kHeader); }
    void ReleaseLinData();

    ShadingFileHeader mHeader{};
    std::unique_ptr<double[]> mLinData;
    std::uint64_t mLinCount = 0;
    std::uint32_t mLinDepth = 0;
    std::uint32_t mSwapped = 0;
    mutable std::uint32_t mValid = 0;
};
