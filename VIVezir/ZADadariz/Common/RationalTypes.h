#pragma once

#include <cstddef>
#include <cstdint>

// Rationals in TIFF layout (the 8-byte forms) and the decimal-fraction form of
// a double (the 24-byte forms). Fields are in the processor's byte order with
// no padding; files copy them as bytes.
struct RATIONAL64
{
    std::int32_t numerator;
    std::int32_t denominator;
};

struct URATIONAL64
{
    std::uint32_t numerator;
    std::uint32_t denominator;
};

struct RATIONAL128
{
    std::int64_t numerator;
    std::int64_t denominator;
    std::uint64_t bias; // decimal places the numerator carries
};

struct URATIONAL128
{
    std::uint64_t numerator;
    std::uint64_t denominator;
    std::uint64_t bias;
};

static_assert(sizeof(RATIONAL64) == 8 && offsetof(RATIONAL64, denominator) == 4, "TIFF SRATIONAL layout");
static_assert(sizeof(URATIONAL64) == 8 && offsetof(URATIONAL64, denominator) == 4, "TIFF RATIONAL layout");
static_assert(sizeof(RATIONAL128) == 24 && offsetof(RATIONAL128, bias) == 16, "24-byte layout");
static_assert(sizeof(URATIONAL128) == 24 && offsetof(URATIONAL128, bias) == 16, "24-byte layout");
