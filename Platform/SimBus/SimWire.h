// The byte order of everything a simulated back exchanges with the host, in
// one place; the easiest thing to get wrong.
//
// - Registers of the request block are big-endian quadlets; a GUID (the
//   host's, in the holder register) is written high quadlet first.
// - 48-bit host addresses inside a request travel low quadlet first.
// - Operate commands, answers and messages to the host are the host's
//   32-bit words, each a big-endian quadlet on the wire; byte n of such a
//   block is bits 8(n mod 4)+7..8(n mod 4) of word n / 4, and multi-byte
//   fields in that byte view are little-endian.
// - Data blocks are bytes in the host's memory order; each quadlet travels
//   with its first byte least significant, so the bytes of every quadlet
//   are reversed on the wire. Multi-byte fields of the data sets that the
//   backs store are little-endian inside that byte order.
// - A batch of commands is such a data block whose content is big-endian
//   words: its words are reversed twice on their way (once as a data block,
//   once read big-endian).
// - Isochronous payload is raw: the frame's bytes as the back produces them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace SimWire {

// ---- request-block registers ----
inline std::uint32_t ReadBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

inline void WriteBE32(std::uint8_t* p, std::uint32_t v)
{
    for (int b = 0; b < 4; ++b)
        p[b] = std::uint8_t(v >> (24 - 8 * b));
}

inline void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    WriteBE32(out.data() + at, v);
}

inline std::uint64_t ReadGUID(const std::uint8_t* p)
{
    return (std::uint64_t(ReadBE32(p)) << 32) | ReadBE32(p + 4);
}

inline void WriteGUID(std::uint8_t* p, std::uint64_t guid)
{
    WriteBE32(p, std::uint32_t(guid >> 32));
    WriteBE32(p + 4, std::uint32_t(guid));
}

// A host address in two request words, low quadlet first.
inline std::uint64_t AddressFromWords(std::uint32_t low, std::uint32_t high)
{
    return (std::uint64_t(high) << 32) | low;
}

// ---- data blocks ----
// Host-order bytes to wire bytes and back: each quadlet reversed.
inline std::vector<std::uint8_t> ReverseQuadlets(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::uint8_t> out(bytes.size());
    for (std::size_t q = 0; q + 4 <= bytes.size(); q += 4)
        for (std::size_t b = 0; b < 4; ++b)
            out[q + b] = bytes[q + 3 - b];
    return out;
}

// Word k of a batch block (already in host byte order).
inline std::uint32_t BatchWord(const std::uint8_t* block, std::size_t k)
{
    return ReadBE32(block + 4 * k);
}

// ---- operate commands and answers ----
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

// ---- fields of stored data sets (little-endian) ----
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

inline std::uint16_t LE16(const std::uint8_t* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}

inline std::uint32_t LE32(const std::uint8_t* p)
{
    return std::uint32_t(LE16(p)) | (std::uint32_t(LE16(p + 2)) << 16);
}

inline std::uint64_t LE64(const std::uint8_t* p)
{
    return std::uint64_t(LE32(p)) | (std::uint64_t(LE32(p + 4)) << 32);
}

} // namespace SimWire
