#pragma once

#include "DngBridgeExport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// The bridge's private tag (50740) of its own files: an owner text, a format
// version, then numbered blocks (records, pixmaps, profiles), each with its
// id and byte count, little-endian.
namespace DngBlockStore {

// The owner text, NUL included, that begins every payload of ours.
DNGBRIDGE_EXPORT extern const char kOwner[];
DNGBRIDGE_EXPORT extern const std::size_t kOwnerBytes;
constexpr std::uint32_t kFormatVersion = 1;

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    return std::uint32_t(std::uint8_t(a)) << 24 | std::uint32_t(std::uint8_t(b)) << 16
        | std::uint32_t(std::uint8_t(c)) << 8 | std::uint32_t(std::uint8_t(d));
}

namespace Block {
constexpr std::uint32_t kPublic = FourCC('P', 'U', 'B', 'L');
constexpr std::uint32_t kOstrane = FourCC('O', 'S', 'T', 'R');
constexpr std::uint32_t kMarlo65 = FourCC('M', 'R', '6', '5');
constexpr std::uint32_t kXmp = FourCC('X', 'M', 'P', 'M');
constexpr std::uint32_t kPreview = FourCC('P', 'R', 'V', 'W');
constexpr std::uint32_t kThumbnail = FourCC('T', 'H', 'M', 'B');
constexpr std::uint32_t kPublicThumbnail = FourCC('P', 'T', 'H', 'B');
constexpr std::uint32_t kCameraICC = FourCC('C', 'A', 'M', 'P');
constexpr std::uint32_t kCameraMatrix = FourCC('C', 'A', 'M', 'M');
constexpr std::uint32_t kCameraMultiCh = FourCC('C', 'M', 'C', 'P');
constexpr std::uint32_t kWorkspaceICC = FourCC('W', 'K', 'S', 'P');
} // namespace Block

using Blocks = std::map<std::uint32_t, std::vector<std::uint8_t>>;

enum class Decoded { kOurs, kNotOurs, kDamaged };

// The payload of `blocks`; false when it would pass 4 GiB.
DNGBRIDGE_EXPORT bool Encode(const Blocks& blocks, std::vector<std::uint8_t>& payload);
// Reads a payload: kNotOurs without our owner text; kDamaged for another
// format version, a count over the limit or a block that runs past the end.
DNGBRIDGE_EXPORT Decoded Decode(const std::uint8_t* data, std::size_t size, Blocks& blocks);

} // namespace DngBlockStore
