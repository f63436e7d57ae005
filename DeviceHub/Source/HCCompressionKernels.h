// The expansion of 8-bit square-root codes into 16-bit samples, built once
// per instruction-set level and chosen at run time (Darkroom's CpuDispatch.h).
// Self-contained: the per-level copies see no other header of the library.
#pragma once

#include <array>
#include <cstdint>

// Everything the expansion of one depth needs, built once per depth.
//
// With AVX2 the samples are not looked up but computed, sixteen at a time:
// for a code c, a = c * c (exact in 16 bits) and the value
//     min(hi16(a * factor) + (wide ? a : 0), maximum)    (the sum saturating)
// is the sample or one less; bit c of `corrections` holds that difference.
// factor is the sample law's scale (2^d - 1) / 254^2 as 16-bit fraction,
// rounded; for depth 16 that scale exceeds one and `wide` adds its whole part.
// The sample rounds the exact value to the nearest step; the value drops
// the low half of a product whose factor is off by at most half a step over
// all codes, hence a difference of 0 or 1. The builder checks that for every
// code and otherwise leaves `computed` false: the table then serves the depth.
struct HCSqrtExpansion {
    std::array<std::uint16_t, 256> samples;
    std::array<std::uint8_t, 32> corrections;
    std::uint16_t factor;
    std::uint16_t maximum;
    bool wide;
    bool computed;
};

// The value the computed form gives for a code before its correction. In 32
// bits the limit to `maximum` (at most 0xFFFF) also stands for the vector
// form's saturating sum.
inline std::uint16_t HCSqrtEstimate(unsigned int code, std::uint16_t factor, std::uint16_t maximum, bool wide)
{
    const std::uint32_t square = code * code;
    std::uint32_t value = (square * factor) >> 16;
    if (wide)
        value += square;
    return static_cast<std::uint16_t>(value < maximum ? value : maximum);
}

struct HCCompressionKernels {
    // Expands the codes [first, end) of source into the 16-bit samples at
    // byte 2k of destination for code k, from the last code to the first,
    // each group of codes read before its samples are written: destination
    // and source may be one buffer.
    void (*expandBackwards)(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t first,
                            std::uint64_t end, const HCSqrtExpansion& expansion);
};

namespace cpu_baseline {
extern const HCCompressionKernels compressionKernels;
}
namespace cpu_v3 {
extern const HCCompressionKernels compressionKernels;
}
