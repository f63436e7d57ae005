// The scanner calibration file read, and then written, from files of
// arbitrary bytes. The first byte shapes the file: bit 0 makes the magic
// right (bit 1: in the other byte order), bit 2 makes the record area fit
// the file, bit 3 sets the version to bits 4-6, bit 7 writes a list back.
// The second byte is the list key.
#include "ScanCal_Loden.h"
#include "ScratchFile.h"
#include "TKString.h"

#include <cstring>
#include <vector>

namespace {

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, bool reversed)
{
    if (reversed)
        value = __builtin_bswap32(value);
    std::memcpy(bytes.data() + at, &value, 4);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t shape = data[0];
    const std::uint32_t key = data[1] % 8;
    std::vector<std::uint8_t> bytes(data + 2, data + size);
    const bool reversed = (shape & 2) != 0;
    if ((shape & 1) && bytes.size() >= 16) {
        PutWord(bytes, 0, ScanCal_Loden::kMagic, reversed);
        if (shape & 4)
            PutWord(bytes, 12, bytes.size() > 516 ? std::uint32_t(bytes.size() - 516) : 0, reversed);
        if (shape & 8)
            PutWord(bytes, 4, (shape >> 4) & 7, reversed);
    }
    if (!ScratchFile::Write(bytes))
        return 0;

    ScanCal_Loden cal;
    cal.SetPath(TKPath(TKString(ScratchFile::Path())));
    TKList<ScanCal_Loden::ScannerPair> list;
    cal.GetScannerPositions(list, key);
    if (shape & 0x80) {
        ScanCal_Loden::ScannerPair pair{};
        list.Append(pair);
        cal.SetScannerPositions(list, key);
        cal.SetCCDSerial(cal.GetCCDSerial() + 1);
        cal.GetScannerPositions(list, key);
    }
    return 0;
}
