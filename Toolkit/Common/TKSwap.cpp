#include "TKSwap.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

inline std::uint16_t reversed(std::uint16_t v) { return std::uint16_t((v >> 8) | (v << 8)); }
inline std::uint32_t reversed(std::uint32_t v) { return __builtin_bswap32(v); }
inline std::uint64_t reversed(std::uint64_t v) { return __builtin_bswap64(v); }

// Plain loops over unaligned words that the compiler turns into vector code.
template <typename Word>
inline void swapCopy(const void* source, void* target, unsigned long n)
{
    const auto* in = static_cast<const unsigned char*>(source);
    auto* out = static_cast<unsigned char*>(target);
    for (unsigned long i = 0; i < n; ++i) {
        Word w;
        std::memcpy(&w, in + i * sizeof(Word), sizeof(Word));
        w = reversed(w);
        std::memcpy(out + i * sizeof(Word), &w, sizeof(Word));
    }
}

// The field size of a layout letter, or 0 for a letter that is none.
unsigned fieldSize(char letter)
{
    switch (letter) {
    case 'a':
    case 'A':
        return 1;
    case 'b':
    case 'B':
        return 2;
    case 'c':
    case 'C':
        return 4;
    case 'd':
    case 'D':
        return 8;
    default:
        return 0;
    }
}

} // namespace

// Each entry point is built for several instruction sets and picks the best
// the processor has when the library loads: byte shuffles of whole vectors
// keep the reversal as fast as a plain copy. (Clang's clones of exported
// functions do not link, so its builds, used for fuzzing, take one version.)
#if defined(__clang__)
#define TK_SWAP_CLONES
#else
#define TK_SWAP_CLONES __attribute__((target_clones("avx2", "ssse3", "default")))
#endif

TK_SWAP_CLONES void TKSwap(short* values, unsigned long n) { swapCopy<std::uint16_t>(values, values, n); }
TK_SWAP_CLONES void TKSwap(int* values, unsigned long n) { swapCopy<std::uint32_t>(values, values, n); }
TK_SWAP_CLONES void TKSwap(long long* values, unsigned long n) { swapCopy<std::uint64_t>(values, values, n); }

TK_SWAP_CLONES void TKSwapCopy(const short* source, short* target, unsigned long n)
{
    swapCopy<std::uint16_t>(source, target, n);
}
TK_SWAP_CLONES void TKSwapCopy(const int* source, int* target, unsigned long n)
{
    swapCopy<std::uint32_t>(source, target, n);
}
TK_SWAP_CLONES void TKSwapCopy(const long long* source, long long* target, unsigned long n)
{
    swapCopy<std::uint64_t>(source, target, n);
}

void TKSwapStruct(void* record, unsigned int length, const char* layout)
{
    auto* bytes = static_cast<unsigned char*>(record);
    // Offsets and sizes are checked in 64 bits, so that no count in the text
    // can wrap around and pass the length check.
    std::uint64_t offset = 0;
    const char* item = layout != nullptr ? layout : "";
    constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint64_t>::max();
    for (;;) {
        std::uint64_t count = 0;
        for (; *item >= '0' && *item <= '9'; ++item) {
            const unsigned digit = unsigned(*item - '0');
            count = count > (kMaxCount - digit) / 10 ? kMaxCount : count * 10 + digit;
        }
        const unsigned size = fieldSize(*item);
        if (size == 0)
            throw std::invalid_argument("specifier string contains invalid size character");
        if (count > (length - offset) / size)
            throw std::range_error("specifier string too long");
        if (size > 1) {
            unsigned char* field = bytes + offset;
            for (std::uint64_t k = 0; k < count; ++k, field += size)
                for (unsigned i = 0; i < size / 2; ++i) {
                    const unsigned char t = field[i];
                    field[i] = field[size - 1 - i];
                    field[size - 1 - i] = t;
                }
        }
        offset += count * size;
        item = std::strchr(item, ',');
        if (item == nullptr)
            break;
        ++item;
    }
    if (offset < length)
        throw std::range_error("specifier string too short");
}
