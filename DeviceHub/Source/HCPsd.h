// Sample planes written to and read from Photoshop documents (PSD), for
// looking at raw data by hand. 8 or 16 bits per sample; a 2-byte sample is
// held in the machine's byte order with its significant bits at the low end.
//
// The writers answer 0 on success and non-zero when the arguments are
// refused (sides or channels out of range, bits outside 1 to 16, a Bayer
// type outside 0 to 3) or the file cannot be created, written or closed.
// The readers answer false, the caller's planes untouched, for a file that
// cannot be opened, is short, is not in the uncompressed layout the writers
// make (no colour table, resources or layers), has another channel count or
// depth than asked, or has sides of 0 or above 30000.
#pragma once

#include "HCExport.h"

#include <cstddef>
#include <cstdint>

HC_EXPORT int writePlanesAsPSD(const char* path, void** planes, int width, int height, int channels, int bits);
HC_EXPORT int writePlanesAsPSD(const char* path, void* red, void* green, void* blue, int width, int height, int bits);
// A planar buffer: the planes one after another.
HC_EXPORT int writeAsPSD(const char* path, void* buffer, int width, int height, int channels, int bits);
// An interleaved buffer: for each pixel one sample per channel.
HC_EXPORT int writeInterleavedAsPSD(const char* path, void* buffer, int width, int height, int channels, int bits);
HC_EXPORT void copyInterleavedToPlanes(void* buffer, void** planes, int width, int height, int channels, int bits);
// A half-size RGB file from a Bayer mosaic; the type is the red sample's
// place in each 2x2 cell (0 upper left, 1 upper right, 2 lower left, 3 lower
// right).
HC_EXPORT int writeBayerAsPSD(const char* path, void* mosaic, int width, int height, int bits, int bayerType);
HC_EXPORT int redOffsetFromBayerType(unsigned bayerCode);

HC_EXPORT bool readPlanesAsPSD(const char* path, void** planes, int width, int height, int channels, int bits);
HC_EXPORT bool readPlanesAsPSD(const char* path, void* red, void* green, void* blue, int width, int height, int bits);
// The same reader over a file's bytes in memory.
HC_EXPORT bool readPlanesAsPSDFromMemory(const void* bytes, std::size_t size, void** planes, int width, int height,
                                         int channels, int bits);

// Nearest-neighbour resampling with truncation.
template <class T>
void interpolatePlane(const T* source, int sourceWidth, int sourceHeight, T* destination, int destinationWidth,
                      int destinationHeight)
{
    for (int y = 0; y < destinationHeight; ++y) {
        const std::int64_t sourceRow = std::int64_t(y) * sourceHeight / destinationHeight;
        const T* row = source + sourceRow * sourceWidth;
        T* out = destination + std::int64_t(y) * destinationWidth;
        for (int x = 0; x < destinationWidth; ++x)
            out[x] = row[std::int64_t(x) * sourceWidth / destinationWidth];
    }
}
