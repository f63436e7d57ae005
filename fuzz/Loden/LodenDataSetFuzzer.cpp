// The parsers of the back's data sets fed arbitrary bytes. The first byte
// picks the data set; bit 0 of the second decides whether magic and sum are
// made right, so that the parsers are reached past their first checks, and
// its other bits pick the sample depth of the linearity table (data set 88),
// the version of the directory (94) or the layout of the scanner positions
// (96).
#include "Camera.h"

#include <cstring>
#include <vector>

namespace {

void PutLE16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    if (b.size() >= at + 2) {
        b[at] = std::uint8_t(v);
        b[at + 1] = std::uint8_t(v >> 8);
    }
}

void PutLE32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    PutLE16(b, at, std::uint16_t(v));
    PutLE16(b, at + 2, std::uint16_t(v >> 16));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t which = data[0] % 5;
    const bool shaped = (data[1] & 1) != 0;
    std::vector<std::uint8_t> bytes(data + 2, data + size);

    switch (which) {
    case 0: { // 84
        Camera::PartitionInfo info;
        Camera::ParsePartition(bytes.data(), bytes.size(), info);
        break;
    }
    case 1: { // 86
        if (shaped && bytes.size() >= 8) {
            PutLE16(bytes, 0, 0x2345);
            const std::size_t length = std::min<std::size_t>(bytes[2] | (bytes[3] << 8), bytes.size() - 8);
            PutLE32(bytes, 4, Camera::ControlSum(bytes.data() + 8, length));
        }
        Camera::BlemishEData header{};
        std::vector<std::uint8_t> list;
        Camera::ParseBlemish(bytes.data(), bytes.size(), header, list);
        break;
    }
    case 2: { // 88 and the table built from it
        if (shaped) {
            bytes.resize(std::max<std::size_t>(bytes.size(), Camera::LinearityEData::kBytes));
            PutLE32(bytes, 0, Camera::LinearityEData::kMagic);
            bytes[4] = std::uint8_t(bytes[4] % 77);
        }
        Camera::LinearityEData points;
        if (Camera::ParseLinearityEData(bytes.data(), bytes.size(), points) == FireC_RES_OK) {
            // The backs' own depths (14 and 16 bits) would build a table of up
            // to 4 << 16 doubles for every input and slow the target to a few
            // dozen inputs a second; the curve is fitted the same way at any
            // depth, so the target asks for 1 to 12 bits (the linearisation
            // tests cover the backs' depths).
            const std::uint32_t bits = 1 + (data[1] >> 1) % 12;
            std::vector<double> table(4u << bits);
            Camera::NormalizeLinearityEData(points, bits, table.data(), table.size());
        }
        break;
    }
    case 3: { // 94
        TKList<Camera::DataSetInfoStruct_v2> entries;
        TKList<unsigned char> trailing;
        if (shaped)
            PutLE16(bytes, 0, std::uint16_t(1 + (data[1] >> 1) % 2));
        Camera::ParseDirectory(bytes.data(), bytes.size(), entries, trailing);
        break;
    }
    default: { // 96
        if (shaped && bytes.size() >= Camera::kScannerDataBytes) {
            PutLE16(bytes, 0, (data[1] & 2) ? Camera::kScannerPos16Magic : Camera::kScannerPos8Magic);
            std::uint32_t sum = 0;
            for (std::size_t i = 4; i < Camera::kScannerDataBytes; ++i)
                sum += bytes[i];
            PutLE16(bytes, 2, std::uint16_t(sum));
        }
        TKList<TKList<Camera::ScannerPair>> patterns;
        Camera::ParseScannerPositions(bytes.data(), bytes.size(), patterns);
        break;
    }
    }
    return 0;
}
