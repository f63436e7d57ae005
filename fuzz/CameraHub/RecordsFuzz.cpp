// Plug-in answers are outside data: every wire record filled with arbitrary
// bytes must convert without reading or writing past the camera's records,
// and the counts the records carry must stay within what they hold.
#include "CCRecords.h"

#include <cstdlib>
#include <cstring>

namespace {

// The record filled from the input, repeated to its size.
template <class Record>
Record Filled(const std::uint8_t* data, std::size_t size)
{
    Record record{};
    if (size == 0)
        return record;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i)
        bytes[i] = data[i % size];
    return record;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CCMetaData meta = CCInitialMetaData();
    CCCopyMetaData(Filled<PIMetaData>(data, size), meta);
    Check(meta.wordCount <= kPIMetaDataWords && meta.version == kCCRecordVersion);
    const PIMetaData wire = CCWireMetaData(meta);
    Check(wire.wordCount == meta.wordCount);
    CCCopyMetaDataFromBody(Filled<PIMetaData>(data, size), meta);

    CCScannerData scanner{};
    CCCopyScannerData(Filled<PIScannerData>(data, size), scanner);
    Check(scanner.count <= kScannerPositions);
    Check(CCWireScannerData(scanner).count == scanner.count);

    CCBackMetaData back;
    CCCopyBackMetaData(Filled<PIBackMetaData>(data, size), back);
    Check(back.name.GetLength() <= kPIStringCapacity && back.firmware.text.GetLength() <= kPIStringCapacity);
    CCBodyMetaData body;
    CCCopyBodyMetaData(Filled<PIBodyMetaData>(data, size), body);
    Check(body.lensName.GetLength() <= kPIStringCapacity);

    CCImageInfo info{};
    CCCopyImageInfo(Filled<PIImageInfo>(data, size), info);
    const PIImageInfo back36 = CCWireImageInfo(info);
    Check(std::memcmp(&back36.dimX, &info.dimX, sizeof back36) == 0);
    return 0;
}
