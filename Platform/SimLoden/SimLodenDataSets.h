// The stored data sets of a simulated Loden back, laid out byte for byte as
// the back keeps them: little-endian fields, magics and sums. Builders for
// the partition (84), the blemish list (86), the linearity points (88), the
// white-reference header (start of 90), the directory (94) and the scanner
// positions (96) in both layouts.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class SimLodenDataSets {
public:
    using Bytes = std::vector<std::uint8_t>;

    struct Partition {
        std::string ctrlBoardNr = "CB40217";
        std::string ccdBoardNr = "CC73301";
        std::uint8_t partitionByte = 0x5A;
        std::string sensorNr = "1234567";
        std::string cameraNr = "L75H042";
        std::string fifthText = "REV-C";
        std::string remark = "simulated back";
    };
    // 255 bytes; texts cut at their field's length (not terminated when full).
    static Bytes BuildPartition(const Partition& partition);

    // Magic 0x2345, length, byte sum, list.
    static Bytes BuildBlemish(const Bytes& list);

    struct LinearityPoint {
        std::uint16_t input;
        std::array<std::uint16_t, 4> output;
    };
    // Magic 0x1212, count, 76 slots of 10 bytes: 768 bytes.
    static Bytes BuildLinearity(const std::vector<LinearityPoint>& points, std::uint32_t magic = 0x1212);

    struct WhiteRefGeometry {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::uint32_t bitsPerSample = 14;
        std::uint32_t dataOffset = 512; // in 16-bit units from the start of set 0
        std::uint32_t integrationTicks = 400;
        std::uint32_t createdSeconds = 0x5F000000;
    };
    // 604 bytes: magic 0x57485445 at 4, the offset at 8, the dimensions at
    // 16 and 20, bits at 24, ticks at 28, creation time at 88.
    static Bytes BuildWhiteRefHeader(const WhiteRefGeometry& geometry);

    struct DirectoryEntry {
        std::uint8_t dataId;
        std::uint8_t set;
        std::uint16_t blocks;
        std::uint32_t bytesInLastBlock;
        std::uint16_t last;
    };
    // Version 1: 24-byte header, 1024 entries of 8 bytes, 1024 trailing
    // bytes (9240). Any other version: header, entry count, trailing count,
    // entries of 10 bytes, trailing bytes.
    static Bytes BuildDirectory(std::uint16_t version, std::uint16_t whiteRefSets, std::uint32_t blockSize,
                                const std::vector<DirectoryEntry>& entries, const Bytes& trailing);
    // The entry of a data set of this many bytes stored in blocks of blockSize.
    static DirectoryEntry EntryFor(std::uint8_t dataId, std::uint8_t set, std::uint64_t bytes, std::uint32_t blockSize);

    // Data set 96. A pattern type of 0 leaves the pattern out.
    struct Pattern {
        std::int32_t type = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    };
    // 8-bit layout (magic 0x5213): patterns of 4, 9, 16, 25 and 36 positions.
    static Bytes BuildScannerPos8(const std::array<Pattern, 5>& patterns);
    // 16-bit layout (magic 0x5214): patterns of 4, 9 and 16 positions.
    static Bytes BuildScannerPos16(const std::array<Pattern, 3>& patterns);
    // n positions on a grid, distinct coordinates derived from a seed.
    static Pattern GridPattern(std::int32_t type, std::uint32_t n, std::int32_t seed);

    static std::uint32_t ByteSum(const std::uint8_t* p, std::size_t n);
};
