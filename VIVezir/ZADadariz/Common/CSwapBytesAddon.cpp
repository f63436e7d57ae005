#include "CSwapBytesAddon.h"

#include <cstring>

namespace {

// Byte reversal through the unsigned type of the same width, so signed values
// never pass through a conversion that could change them.
template <typename T, typename U>
T Reversed(T value)
{
    static_assert(sizeof(T) == sizeof(U), "same width");
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    if constexpr (sizeof(U) == 2)
        bits = static_cast<U>(__builtin_bswap16(bits));
    else if constexpr (sizeof(U) == 4)
        bits = __builtin_bswap32(bits);
    else
        bits = __builtin_bswap64(bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

template <typename T, typename U>
T SwapOne(T& value, bool swap)
{
    if (swap)
        value = Reversed<T, U>(value);
    return value;
}

template <typename T, typename U>
void SwapMany(T* values, unsigned int count, bool swap)
{
    if (!swap || values == nullptr)
        return;
    for (unsigned int i = 0; i < count; ++i)
        values[i] = Reversed<T, U>(values[i]);
}

} // namespace

short CSwapBytesAddon::Swap(short& value, bool swap) const { return SwapOne<short, unsigned short>(value, swap); }
unsigned short CSwapBytesAddon::Swap(unsigned short& value, bool swap) const
{
    return SwapOne<unsigned short, unsigned short>(value, swap);
}
int CSwapBytesAddon::Swap(int& value, bool swap) const { return SwapOne<int, unsigned int>(value, swap); }
unsigned int CSwapBytesAddon::Swap(unsigned int& value, bool swap) const
{
    return SwapOne<unsigned int, unsigned int>(value, swap);
}
long long CSwapBytesAddon::Swap(long long& value, bool swap) const
{
    return SwapOne<long long, unsigned long long>(value, swap);
}
unsigned long long CSwapBytesAddon::Swap(unsigned long long& value, bool swap) const
{
    return SwapOne<unsigned long long, unsigned long long>(value, swap);
}

void CSwapBytesAddon::Swap(unsigned short* values, unsigned int count, bool swap) const
{
    SwapMany<unsigned short, unsigned short>(values, count, swap);
}
void CSwapBytesAddon::Swap(unsigned int* values, unsigned int count, bool swap) const
{
    SwapMany<unsigned int, unsigned int>(values, count, swap);
}
void CSwapBytesAddon::Swap(int* values, unsigned int count, bool swap) const
{
    SwapMany<int, unsigned int>(values, count, swap);
}
void CSwapBytesAddon::Swap(unsigned long long* values, unsigned int count, bool swap) const
{
    SwapMany<unsigned long long, unsigned long long>(values, count, swap);
}
void CSwapBytesAddon::Swap(long long* values, unsigned int count, bool swap) const
{
    SwapMany<long long, unsigned long long>(values, count, swap);
}
