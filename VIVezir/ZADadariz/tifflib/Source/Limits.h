#pragma once

#include <cstdint>

namespace TiffLimits {

// Directories read from one file. A real file holds a handful (image,
// thumbnails, previews); the cap keeps a crafted chain of millions of tiny
// directories from taking memory and time without end.
constexpr int kMaxDirectories = 4096;

// Every position the container writes is a 32-bit file offset.
constexpr std::uint64_t kMaxFileOffset = 0xFFFFFFFFull;

// Far data that is not held in memory is copied between files in pieces of
// this size, so a write never needs a whole 300 MB strip in memory.
constexpr std::int64_t kCopyChunk = 8 * 1024 * 1024;

// Reads of at least this size from the open file copy from a mapping of the
// file instead of a read call: for large strips that is twice as fast.
constexpr std::int64_t kMappedReadMinimum = 1024 * 1024;

} // namespace TiffLimits
