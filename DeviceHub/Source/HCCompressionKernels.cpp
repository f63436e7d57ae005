#include "HCCompressionKernels.h"

#include <cstring>

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace TARVIK_CPU_NS {
namespace {

// Eight codes at a time through the 512-byte table, which stays in the
// first-level cache, down to first.
void LookUpBackwards(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t first, std::uint64_t k,
                     const std::array<std::uint16_t, 256>& table)
{
    while (k - first >= 8) {
        k -= 8;
        std::uint64_t bytes;
        std::memcpy(&bytes, source + k, 8);
        std::uint16_t samples[8];
        for (unsigned i = 0; i < 8; ++i)
            samples[i] = table[(bytes >> (8 * i)) & 0xFF];
        std::memcpy(destination + 2 * k, samples, 16);
    }
    while (k > first) {
        --k;
        const std::uint16_t sample = table[source[k]];
        std::memcpy(destination + 2 * k, &sample, 2);
    }
}

#if defined(__AVX2__)
// Thirty-two codes at a time, computed (HCSqrtExpansion): look-ups cost a
// load per code, and neither a gather nor a table of code pairs (256 KiB,
// beyond the first-level cache) measured faster than the scalar loop.
template <bool Wide>
void ComputeBackwards(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t first, std::uint64_t& k,
                      const HCSqrtExpansion& expansion)
{
    const auto* const bits = reinterpret_cast<const __m128i*>(expansion.corrections.data());
    const __m256i bitsLow = _mm256_broadcastsi128_si256(_mm_loadu_si128(bits));
    const __m256i bitsHigh = _mm256_broadcastsi128_si256(_mm_loadu_si128(bits + 1));
    const __m256i bitOfCode = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 4, 8, 16,
                                               32, 64, -128, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i low5 = _mm256_set1_epi8(0x1F);
    const __m256i low3 = _mm256_set1_epi8(7);
    const __m256i toHighBit = _mm256_set1_epi8(0x70);
    const __m256i sixteen = _mm256_set1_epi8(16);
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(expansion.factor));
    const __m256i maximum = _mm256_set1_epi16(static_cast<short>(expansion.maximum));
    // Sixteen codes widened to 16 bits, less their corrections (0 or -1).
    const auto expand = [&](__m128i codes, __m128i corrections) {
        const __m256i c = _mm256_cvtepu8_epi16(codes);
        const __m256i square = _mm256_mullo_epi16(c, c);
        __m256i value = _mm256_mulhi_epu16(square, factor);
        value = Wide ? _mm256_adds_epu16(value, square) : _mm256_min_epu16(value, maximum);
        return _mm256_sub_epi16(value, _mm256_cvtepi8_epi16(corrections));
    };
    while (k - first >= 32) {
        k -= 32;
        const __m256i codes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + k));
        // Byte c / 8 of the corrections, from two 16-byte look-ups: an index
        // with its high bit set reads 0, so each half answers only for its
        // own indices.
        const __m256i byteIndex = _mm256_and_si256(_mm256_srli_epi16(codes, 3), low5);
        const __m256i byte = _mm256_or_si256(
            _mm256_shuffle_epi8(bitsLow, _mm256_adds_epu8(byteIndex, toHighBit)),
            _mm256_shuffle_epi8(bitsHigh, _mm256_sub_epi8(byteIndex, sixteen)));
        const __m256i bit = _mm256_shuffle_epi8(bitOfCode, _mm256_and_si256(codes, low3));
        const __m256i corrections = _mm256_cmpeq_epi8(_mm256_and_si256(byte, bit), bit);
        // The codes are in registers before the samples overwrite them when
        // the buffer is shared.
        const __m256i low = expand(_mm256_castsi256_si128(codes), _mm256_castsi256_si128(corrections));
        const __m256i high = expand(_mm256_extracti128_si256(codes, 1), _mm256_extracti128_si256(corrections, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 2 * k), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + 2 * k + 32), high);
    }
}
#endif

void ExpandBackwards(std::uint8_t* destination, const std::uint8_t* source, std::uint64_t first, std::uint64_t end,
                     const HCSqrtExpansion& expansion)
{
    std::uint64_t k = end;
#if defined(__AVX2__)
    if (expansion.computed) {
        if (expansion.wide)
            ComputeBackwards<true>(destination, source, first, k, expansion);
        else
            ComputeBackwards<false>(destination, source, first, k, expansion);
    }
#endif
    LookUpBackwards(destination, source, first, k, expansion.samples);
}

}  // namespace

extern const HCCompressionKernels compressionKernels = {ExpandBackwards};

}  // namespace TARVIK_CPU_NS
