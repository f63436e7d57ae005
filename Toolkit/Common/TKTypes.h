// Small value types shared by every library: four-character codes and the
// 64-bit error value.
#pragma once

#include "TKFourCC.h"

#include <cstdint>

// A four-character code: the value is most significant byte first in reading
// order ('CAPL' is 0x4341504C).
using TKType = std::uint32_t;

struct TKFourCharCode {
    std::uint32_t value;
    constexpr explicit TKFourCharCode(unsigned int code) noexcept : value(code) {}
};

// An error passed by value: the domain (as a rule a four-character code) in
// the low 32 bits, the signed code in the high 32 bits.
struct TKError {
    std::uint64_t value = 0;

    constexpr TKError() noexcept = default;
    constexpr TKError(std::uint32_t domain, std::int32_t code) noexcept
        : value((std::uint64_t(std::uint32_t(code)) << 32) | domain)
    {
    }
    constexpr std::uint32_t Domain() const noexcept { return std::uint32_t(value); }
    constexpr std::int32_t Code() const noexcept { return std::int32_t(std::uint32_t(value >> 32)); }
};

static_assert(sizeof(TKError) == 8, "TKError is one 64-bit value");
