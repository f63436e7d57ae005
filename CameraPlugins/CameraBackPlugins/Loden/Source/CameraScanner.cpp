// Scanner positions: the patterns of 4, 9, 16, 25 and 36 sensor-shift
// positions stored in the back (data set 96), their grid placement, and the
// scanner-position file that keeps them on the host.
#include "Camera.h"

#include "LodenDebug.h"
#include "LodenWire.h"
#include "TKCommonTime.h"
#include "TKFileSystem.h"
#include "XDebug.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

using namespace LodenWire;

namespace {

constexpr std::uint32_t kGridSizes[] = {4, 9, 16, 25, 36};

std::uint32_t Side(std::uint32_t n)
{
    std::uint32_t s = 0;
    while ((s + 1) * (s + 1) <= n)
        ++s;
    return s;
}

bool IsGridSize(std::uint32_t n)
{
    for (const std::uint32_t size : kGridSizes)
        if (size == n)
            return true;
    return false;
}

std::uint32_t SensorNumber(const char* text)
{
    return std::uint32_t(std::strtoul(text, nullptr, 10));
}

void ListPattern(const char* name, const TKList<Camera::ScannerPair>& pairs)
{
    for (std::uint64_t k = 0; k < pairs.Count(); ++k)
        DebugStream().printf("      %s[%2d] - %5d %5d\n", name, int(k), int(pairs.Get(k)->positionX),
                             int(pairs.Get(k)->positionY));
}

} // namespace

// ---- grid placement ----

std::uint32_t Camera::ArrayPos2ScannerPos(std::int32_t type, std::int32_t& a, std::int32_t& b, std::int32_t& c,
                                          std::int32_t& d, std::int32_t*& first, std::int32_t*& second)
{
    // a = column in the list, b = row in the list, c and d the same counted
    // from the far side; first becomes the grid column, second the row.
    std::int32_t* const pick[9][2] = {{nullptr, nullptr}, {&a, &b}, {&c, &d}, {&c, &b}, {&a, &d},
                                      {&b, &a},           {&d, &c}, {&b, &c}, {&d, &a}};
    if (type < 1 || type > 8) {
        first = second = nullptr;
        return 1;
    }
    first = pick[type][0];
    second = pick[type][1];
    return 0;
}

namespace {

template <class P>
std::int32_t Place(std::int32_t type, const P (*pairs)[2], std::uint32_t n, TKList<Camera::ScannerPair>& out)
{
    out.Reset();
    if (!pairs || n == 0)
        return 0;
    const std::int32_t side = std::int32_t(Side(n));
    for (std::uint32_t k = 0; k < n; ++k) {
        std::int32_t a = std::int32_t(k) % side;
        std::int32_t b = std::int32_t(k) / side;
        std::int32_t c = side - 1 - a;
        std::int32_t d = side - 1 - b;
        std::int32_t* column = nullptr;
        std::int32_t* row = nullptr;
        if (Camera::ArrayPos2ScannerPos(type, a, b, c, d, column, row) != 0) {
            out.Reset();
            return 1;
        }
        out.Append(Camera::ScannerPair{std::uint32_t(*column), std::uint32_t(*row), std::uint16_t(pairs[k][0]),
                                       std::uint16_t(pairs[k][1])});
    }
    return 0;
}

} // namespace

std::int32_t Camera::ScannerArray2ScannerPos(std::int32_t type, const std::uint8_t (*pairs)[2], std::uint32_t n,
                                             TKList<ScannerPair>& out)
{
    return Place(type, pairs, n, out);
}

std::int32_t Camera::ScannerArray2ScannerPos(std::int32_t type, const std::int16_t (*pairs)[2], std::uint32_t n,
                                             TKList<ScannerPair>& out)
{
    return Place(type, pairs, n, out);
}

// ---- data set 96 ----

FireC_RES Camera::ParseScannerPositions(const std::uint8_t* data, std::size_t length,
                                        TKList<TKList<ScannerPair>>& patterns)
{
    patterns.Reset();
    if (!data || length < kScannerDataBytes)
        return FireC_RES_FALSE_DATA_LEN;
    const std::uint16_t magic = LE16(data);
    if (magic != kScannerPos8Magic && magic != kScannerPos16Magic)
        return FireC_RES_VERSION_INCORRECT;
    std::uint32_t sum = 0;
    for (std::size_t i = 4; i < kScannerDataBytes; ++i)
        sum += data[i];
    if (sum != LE16(data + 2))
        return FireC_RES_FAILED;

    const bool list = LodenDebug::On(LodenDebug::kAllways);
    struct Pattern {
        std::uint32_t n;
        std::int32_t type;
        std::size_t pairs; // offset of the first pair
    };
    Pattern stored[5] = {};
    std::size_t count = 0;
    const bool eightBit = magic == kScannerPos8Magic;
    if (eightBit) {
        const std::size_t types[5] = {4, 13, 32, 65, 116};
        for (std::size_t g = 0; g < 5; ++g)
            stored[count++] = {kGridSizes[g], data[types[g]], types[g] + 1};
        if (list)
            DebugStream().printf("theScannerPos8 - flag4:%d flag9:%d flag16:%d flag25:%d flag36:%d\n", data[4],
                                 data[13], data[32], data[65], data[116]);
    } else {
        const std::size_t types[3] = {4, 22, 60};
        for (std::size_t g = 0; g < 3; ++g)
            stored[count++] = {kGridSizes[g], LEI16(data + types[g]), types[g] + 2};
        if (list)
            DebugStream().printf("theScannerPos16 - flag4:%d flag9:%d flag16:%d\n", stored[0].type, stored[1].type,
                                 stored[2].type);
        // The 9-position pattern of this layout is not used.
        stored[1].type = 0;
    }
    for (std::size_t g = 0; g < count; ++g) {
        const Pattern& p = stored[g];
        if (p.type == 0)
            continue;
        TKList<ScannerPair> pairs;
        std::int32_t placed = 1;
        if (eightBit) {
            std::uint8_t coordinates[36][2];
            std::memcpy(coordinates, data + p.pairs, 2 * p.n);
            placed = ScannerArray2ScannerPos(p.type, coordinates, p.n, pairs);
        } else {
            std::int16_t coordinates[16][2];
            for (std::uint32_t k = 0; k < p.n; ++k) {
                coordinates[k][0] = LEI16(data + p.pairs + 4 * k);
                coordinates[k][1] = LEI16(data + p.pairs + 4 * k + 2);
            }
            placed = ScannerArray2ScannerPos(p.type, coordinates, p.n, pairs);
        }
        // A type outside the eight grid symmetries places nothing.
        if (placed != 0) {
            if (list)
                DebugStream().printf("scanner pattern of %u positions with type %d skipped\n", p.n, p.type);
            continue;
        }
        if (list) {
            char name[8];
            std::snprintf(name, sizeof name, p.n < 10 ? "pos%u " : "pos%u", p.n);
            ListPattern(name, pairs);
        }
        patterns.Append(pairs);
    }
    return FireC_RES_OK;
}

FireC_RES Camera::UpdateScannerParam()
{
    scannerPatterns.Reset();
    std::uint8_t data[kScannerDataBytes] = {};
    if (const FireC_RES res = ReadData(kIdScanner, 0, data, sizeof data, 0, 1000); res != FireC_RES_OK)
        return res;
    return ParseScannerPositions(data, sizeof data, scannerPatterns);
}

std::uint32_t Camera::GetScannerPatternCount() const
{
    return std::uint32_t(scannerPatterns.Count());
}

const TKList<Camera::ScannerPair>& Camera::GetScannerPositions(std::uint32_t n) const
{
    for (std::uint64_t i = 0; i < scannerPatterns.Count(); ++i)
        if (scannerPatterns.Get(i)->Count() == n)
            return *scannerPatterns.Get(i);
    static const TKList<ScannerPair> sEmpty;
    return sEmpty;
}

void Camera::SetScannerPositions(const TKList<ScannerPair>& list, std::uint32_t n)
{
    if (!IsGridSize(n) || list.Count() != n)
        return;
    std::uint64_t at = 0;
    for (; at < scannerPatterns.Count(); ++at) {
        const std::uint64_t size = scannerPatterns.Get(at)->Count();
        if (size == n) {
            *scannerPatterns.Get(at) = list;
            return;
        }
        if (size > n)
            break;
    }
    // Kept in the order of the grid sizes.
    if (at == scannerPatterns.Count())
        scannerPatterns.Append(list);
    else
        scannerPatterns.Insert(list, at);
}

// ---- scanner-position file ----

void Camera::CreateScannerFile(std::int32_t fd) const
{
    if (fd == -1 || TKFSSeek(fd, 0) != 0)
        return;
    std::uint8_t header[kScannerFileHeaderBytes] = {};
    PutLE32(header, kScannerFileMagic);
    PutLE32(header + 4, 1);
    PutLE32(header + 8, SensorNumber(mSensorNr));
    std::uint32_t records = 0;
    for (std::size_t g = 0; g < std::size(kGridSizes); ++g) {
        const bool present = GetScannerPositions(kGridSizes[g]).Count() == kGridSizes[g];
        PutLE32(header + 12 + 4 * g, present ? 1 : 0);
        if (present)
            records += kGridSizes[g];
    }
    PutLE32(header + 32, kScannerRecordBytes * records);
    const std::uint64_t created = std::uint64_t(TKGetCurrentAbsoluteTime());
    PutLE32(header + 36, std::uint32_t(created));
    PutLE32(header + 40, std::uint32_t(created >> 32));
    long long count = sizeof header;
    if (TKFSWrite(fd, count, header) != 0)
        return;
    for (std::uint64_t i = 0; i < scannerPatterns.Count(); ++i) {
        const TKList<ScannerPair>& pattern = *scannerPatterns.Get(i);
        for (std::uint64_t k = 0; k < pattern.Count(); ++k) {
            const ScannerPair& pair = *pattern.Get(k);
            std::uint8_t record[kScannerRecordBytes];
            PutLE32(record, pair.column);
            PutLE32(record + 4, pair.row);
            PutLE16(record + 8, pair.positionX);
            PutLE16(record + 10, pair.positionY);
            count = sizeof record;
            if (TKFSWrite(fd, count, record) != 0)
                return;
        }
    }
}

void Camera::SetScannerFile(std::int32_t fd)
{
    if (fd == -1 || TKFSSeek(fd, 0) != 0)
        return;
    std::uint8_t header[kScannerFileHeaderBytes];
    long long count = sizeof header;
    if (TKFSRead(fd, count, header) != 0 || count != static_cast<long long>(sizeof header))
        return;
    if (LE32(header) != kScannerFileMagic || LE32(header + 4) != 1 ||
        LE32(header + 8) != SensorNumber(mSensorNr))
        return;
    const auto flag = [&header](std::size_t g) { return LE32(header + 12 + 4 * g) == 1; };
    const std::uint32_t length = LE32(header + 32);
    std::uint32_t left = length / kScannerRecordBytes;

    // The patterns are read whole before any of them replaces what is stored.
    TKList<TKList<ScannerPair>> read;
    const auto take = [&](std::uint32_t n) {
        std::vector<std::uint8_t> bytes(std::size_t(n) * kScannerRecordBytes);
        long long wanted = static_cast<long long>(bytes.size());
        if (TKFSRead(fd, wanted, bytes.data()) != 0 || wanted != static_cast<long long>(bytes.size()))
            return false;
        TKList<ScannerPair> pattern;
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint8_t* r = bytes.data() + std::size_t(k) * kScannerRecordBytes;
            pattern.Append(ScannerPair{LE32(r), LE32(r + 4), LE16(r + 8), LE16(r + 10)});
        }
        read.Append(pattern);
        return true;
    };
    if (length >= 48 && flag(0)) {
        if (!take(4))
            return;
        left -= 4;
    }
    if (left >= 9 && flag(1)) {
        if (!take(9))
            return;
        left -= 9;
    }
    if (left >= 16 && flag(2)) {
        if (!take(16))
            return;
    }
    scannerPatterns = read;
}
