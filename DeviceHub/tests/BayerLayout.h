// The colour layout of a Bayer type, read from its four characters, for the
// tests of the mosaic workers.
#pragma once

#include <cstdint>

// The colour letter ('R', 'G' or 'B') of the sample at row r, column c: the
// type's characters are the first row of a 2x2 cell, then the second.
inline char BayerColourAt(std::uint32_t type, std::uint32_t r, std::uint32_t c)
{
    const unsigned index = (r % 2) * 2 + c % 2;
    return static_cast<char>((type >> (24 - 8 * index)) & 0xFF);
}
