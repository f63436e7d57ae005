// Four-character codes: the 32-bit ids of plug-in data, sub-ids, document
// states, acquisition modes and error domains. The first character is the
// most significant byte, so tk_fourcc("CAPL") == 0x4341504C.
//
// Header-only and free of any library, so every deliverable can use it. It
// replaces multi-character literals, whose value is implementation-defined
// and which GCC warns about.
#pragma once

#include <cstdint>

constexpr std::uint32_t tk_fourcc(const char (&code)[5]) noexcept
{
    return (std::uint32_t(std::uint8_t(code[0])) << 24) | (std::uint32_t(std::uint8_t(code[1])) << 16) |
           (std::uint32_t(std::uint8_t(code[2])) << 8) | std::uint32_t(std::uint8_t(code[3]));
}

static_assert(tk_fourcc("CAPL") == 0x4341504Cu, "four-character codes are big-endian in reading order");
