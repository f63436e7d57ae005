// Byte positions in what the back and IsoCam exchange, in one place.
//
// Command blocks (8 words) and answers (32 words) are IsoCam's 32-bit host
// words; byte 4k + j of a block is bits 8j+7..8j of word k, whatever the
// host's byte order (IsoCam sends each word as a big-endian quadlet).
// Multi-byte fields in that byte view are little-endian.
//
// Data sets arrive as bytes in the order the back stores them (IsoCam puts
// each quadlet's least significant byte first); their multi-byte fields
// are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace LodenWire {

inline std::uint8_t WordByte(const std::uint32_t* words, std::size_t n)
{
    return std::uint8_t(words[n / 4] >> (8 * (n % 4)));
}

inline void SetWordByte(std::uint32_t* words, std::size_t n, std::uint8_t value)
{
    const unsigned shift = unsigned(8 * (n % 4));
    words[n / 4] = (words[n / 4] & ~(0xFFu << shift)) | (std::uint32_t(value) << shift);
}

inline std::uint16_t WordU16(const std::uint32_t* words, std::size_t n)
{
    return std::uint16_t(WordByte(words, n) | (WordByte(words, n + 1) << 8));
}

inline std::uint32_t WordU32(const std::uint32_t* words, std::size_t n)
{
    return std::uint32_t(WordU16(words, n)) | (std::uint32_t(WordU16(words, n + 2)) << 16);
}

inline void SetWordU16(std::uint32_t* words, std::size_t n, std::uint16_t value)
{
    SetWordByte(words, n, std::uint8_t(value));
    SetWordByte(words, n + 1, std::uint8_t(value >> 8));
}

inline void SetWordU32(std::uint32_t* words, std::size_t n, std::uint32_t value)
{
    SetWordU16(words, n, std::uint16_t(value));
    SetWordU16(words, n + 2, std::uint16_t(value >> 16));
}

inline void CopyFromWords(const std::uint32_t* words, std::size_t first, std::size_t count, void* out)
{
    auto* bytes = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = WordByte(words, first + i);
}

inline void CopyToWords(std::uint32_t* words, std::size_t first, std::size_t count, const void* in)
{
    const auto* bytes = static_cast<const std::uint8_t*>(in);
    for (std::size_t i = 0; i < count; ++i)
        SetWordByte(words, first + i, bytes[i]);
}

// Little-endian fields of a data set. The caller has checked the length.
inline std::uint16_t LE16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

inline std::uint32_t LE32(const std::uint8_t* p)
{
    return std::uint32_t(LE16(p)) | (std::uint32_t(LE16(p + 2)) << 16);
}

inline std::int16_t LEI16(const std::uint8_t* p)
{
    return std::int16_t(LE16(p));
}

inline std::uint64_t LE64(const std::uint8_t* p)
{
    return std::uint64_t(LE32(p)) | (std::uint64_t(LE32(p + 4)) << 32);
}

inline double LEDouble(const std::uint8_t* p)
{
    const std::uint64_t bits = LE64(p);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline void PutLE16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void PutLE32(std::uint8_t* p, std::uint32_t v)
{
    PutLE16(p, std::uint16_t(v));
    PutLE16(p + 2, std::uint16_t(v >> 16));
}

inline void PutLE64(std::uint8_t* p, std::uint64_t v)
{
    PutLE32(p, std::uint32_t(v));
    PutLE32(p + 4, std::uint32_t(v >> 32));
}

inline void PutLEDouble(std::uint8_t* p, double v)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutLE64(p, bits);
}

} // namespace LodenWire
