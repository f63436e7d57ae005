// The first byte picks the channel count (1 to 4), the depth and the size of
// the planes the caller asks for; the rest is the file.
#include "HCPsd.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int channels = 1 + (data[0] & 3);
    const int bits = (data[0] & 4) != 0 ? 12 : 8;
    const int side = 1 + ((data[0] >> 3) & 15);
    const std::size_t sampleBytes = bits > 8 ? 2 : 1;
    std::vector<std::vector<std::uint8_t>> storage(static_cast<std::size_t>(channels),
                                                   std::vector<std::uint8_t>(std::size_t(side) * side * sampleBytes));
    std::vector<void*> planes;
    for (auto& plane : storage)
        planes.push_back(plane.data());
    readPlanesAsPSDFromMemory(data + 1, size - 1, planes.data(), side, side, channels, bits);
    return 0;
}
