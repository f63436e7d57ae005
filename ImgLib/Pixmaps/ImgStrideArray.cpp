#include "ImgStrideArray.h"

void ImgHomCopy(const void* source, void* destination, std::uint32_t bytesPerRow, std::uint32_t rows,
                std::uint32_t sourceRowBytes, std::uint32_t destinationRowBytes)
{
    const auto* s = static_cast<const std::uint8_t*>(source);
    auto* d = static_cast<std::uint8_t*>(destination);
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::memcpy(d, s, bytesPerRow);
        s += sourceRowBytes;
        d += destinationRowBytes;
    }
}
