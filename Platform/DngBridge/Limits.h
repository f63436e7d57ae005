#pragma once

#include <cstdint>

namespace DngBridgeLimits {

// Blocks kept in one file's private tag: records, pixmaps and profiles make
// about a dozen; the cap stops a crafted count before any look at the rest.
constexpr std::uint32_t kMaxBlocks = 64;

// Every position in the file is a 32-bit offset, so no block, strip or whole
// file may pass 4 GiB.
constexpr std::uint64_t kMaxFileBytes = 0xFFFFFFFFull;

// Pixels of a raw image (a 150 MP back with margin); bounds the sizes read
// from a foreign file's tags before anything is allocated from them.
constexpr std::uint64_t kMaxRawPixels = 400ull * 1000 * 1000;

} // namespace DngBridgeLimits
