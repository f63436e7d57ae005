#include "SimLodenDataSets.h"

#include "SimWire.h"

#include <algorithm>

using SimWire::PutLE16;
using SimWire::PutLE32;

namespace {

void PutText(std::vector<std::uint8_t>& out, std::size_t at, const std::string& text, std::size_t max)
{
    const std::size_t n = std::min(text.size(), max);
    std::copy_n(text.begin(), n, out.begin() + long(at));
}

} // namespace

std::uint32_t SimLodenDataSets::ByteSum(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += p[i];
    return sum;
}

SimLodenDataSets::Bytes SimLodenDataSets::BuildPartition(const Partition& partition)
{
    Bytes out(255, 0);
    PutText(out, 0, partition.ctrlBoardNr, 7);
    PutText(out, 8, partition.ccdBoardNr, 7);
    out[16] = partition.partitionByte;
    PutText(out, 17, partition.sensorNr, 7);
    PutText(out, 25, partition.cameraNr, 7);
    PutText(out, 33, partition.fifthText, 7);
    PutText(out, 41, partition.remark, 214);
    return out;
}

SimLodenDataSets::Bytes SimLodenDataSets::BuildBlemish(const Bytes& list)
{
    Bytes out(8 + list.size(), 0);
    PutLE16(out.data(), 0x2345);
    PutLE16(out.data() + 2, std::uint16_t(list.size()));
    PutLE32(out.data() + 4, ByteSum(list.data(), list.size()));
    std::copy(list.begin(), list.end(), out.begin() + 8);
    return out;
}

SimLodenDataSets::Bytes SimLodenDataSets::BuildLinearity(const std::vector<LinearityPoint>& points,
                                                         std::uint32_t magic)
{
    Bytes out(768, 0);
    PutLE32(out.data(), magic);
    out[4] = std::uint8_t(points.size());
    for (std::size_t i = 0; i < points.size() && i < 76; ++i) {
        std::uint8_t* slot = out.data() + 8 + 10 * i;
        PutLE16(slot, points[i].input);
        for (int c = 0; c < 4; ++c)
            PutLE16(slot + 2 + 2 * c, points[i].output[std::size_t(c)]);
    }
    return out;
}

SimLodenDataSets::Bytes SimLodenDataSets::BuildWhiteRefHeader(const WhiteRefGeometry& g)
{
    Bytes out(604, 0);
    PutLE32(out.data() + 4, 0x57485445);
    PutLE32(out.data() + 8, g.dataOffset);
    PutLE32(out.data() + 16, g.width);
    PutLE32(out.data() + 20, g.height);
    PutLE32(out.data() + 24, g.bitsPerSample);
    PutLE32(out.data() + 28, g.integrationTicks);
    PutLE32(out.data() + 88, g.createdSeconds);
    return out;
}

SimLodenDataSets::DirectoryEntry SimLodenDataSets::EntryFor(std::uint8_t dataId, std::uint8_t set,
                                                            std::uint64_t bytes, std::uint32_t blockSize)
{
    const std::uint64_t blocks = std::max<std::uint64_t>(1, (bytes + blockSize - 1) / blockSize);
    return {dataId, set, std::uint16_t(blocks), std::uint32_t(bytes - (blocks - 1) * blockSize), 0};
}

SimLodenDataSets::Bytes SimLodenDataSets::BuildDirectory(std::uint16_t version, std::uint16_t whiteRefSets,
                                                         std::uint32_t blockSize,
                                                         const std::vector<DirectoryEntry>& entries,
                                                         const Bytes& trailing)
{
    Bytes out(24, 0);
    PutLE16(out.data(), version);
    PutLE16(out.data() + 18, whiteRefSets);
    PutLE32(out.data() + 20, blockSize);
    if (version == 1) {
        out.resize(9240, 0);
        for (std::size_t i = 0; i < entries.size() && i < 1024; ++i) {
            std::uint8_t* e = out.data() + 24 + 8 * i;
            e[0] = entries[i].dataId;
            e[1] = entries[i].set;
            PutLE16(e + 2, entries[i].blocks);
            PutLE16(e + 4, std::uint16_t(entries[i].bytesInLastBlock));
            PutLE16(e + 6, entries[i].last);
        }
        std::copy_n(trailing.begin(), std::min<std::size_t>(trailing.size(), 1024), out.begin() + 8216);
        return out;
    }
    out.resize(28 + 10 * entries.size() + trailing.size(), 0);
    PutLE16(out.data() + 24, std::uint16_t(entries.size()));
    PutLE16(out.data() + 26, std::uint16_t(trailing.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* e = out.data() + 28 + 10 * i;
        e[0] = entries[i].dataId;
        e[1] = entries[i].set;
        PutLE16(e + 2, entries[i].blocks);
        PutLE32(e + 4, entries[i].bytesInLastBlock);
        PutLE16(e + 8, entries[i].last);
    }
    std::copy(trailing.begin(), trailing.end(), out.begin() + long(28 + 10 * entries.size()));
    return out;
}

namespace {

// Puts the checksum of bytes 4 to 255 into bytes 2-3.
void SealScanner(std::vector<std::uint8_t>& out)
{
    PutLE16(out.data() + 2, std::uint16_t(SimLodenDataSets::ByteSum(out.data() + 4, 252)));
}

} // namespace

SimLodenDataSets::Bytes SimLodenDataSets::BuildScannerPos8(const std::array<Pattern, 5>& patterns)
{
    static const std::size_t kType[5] = {4, 13, 32, 65, 116};
    static const std::size_t kSize[5] = {4, 9, 16, 25, 36};
    Bytes out(256, 0);
    PutLE16(out.data(), 0x5213);
    for (std::size_t p = 0; p < 5; ++p) {
        out[kType[p]] = std::uint8_t(patterns[p].type);
        for (std::size_t k = 0; k < kSize[p] && k < patterns[p].pairs.size(); ++k) {
            out[kType[p] + 1 + 2 * k] = std::uint8_t(patterns[p].pairs[k].first);
            out[kType[p] + 2 + 2 * k] = std::uint8_t(patterns[p].pairs[k].second);
        }
    }
    SealScanner(out);
    return out;
}

SimLodenDataSets::Bytes SimLodenDataSets::BuildScannerPos16(const std::array<Pattern, 3>& patterns)
{
    static const std::size_t kType[3] = {4, 22, 60};
    static const std::size_t kSize[3] = {4, 9, 16};
    Bytes out(256, 0);
    PutLE16(out.data(), 0x5214);
    for (std::size_t p = 0; p < 3; ++p) {
        PutLE16(out.data() + kType[p], std::uint16_t(patterns[p].type));
        for (std::size_t k = 0; k < kSize[p] && k < patterns[p].pairs.size(); ++k) {
            PutLE16(out.data() + kType[p] + 2 + 4 * k, std::uint16_t(patterns[p].pairs[k].first));
            PutLE16(out.data() + kType[p] + 4 + 4 * k, std::uint16_t(patterns[p].pairs[k].second));
        }
    }
    SealScanner(out);
    return out;
}

SimLodenDataSets::Pattern SimLodenDataSets::GridPattern(std::int32_t type, std::uint32_t n, std::int32_t seed)
{
    Pattern pattern;
    pattern.type = type;
    for (std::uint32_t k = 0; k < n; ++k)
        pattern.pairs.emplace_back(seed + std::int32_t(3 * k), seed + 100 + std::int32_t(5 * k));
    return pattern;
}
