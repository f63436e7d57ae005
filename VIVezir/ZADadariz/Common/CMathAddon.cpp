#include "CMathAddon.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double kInt32Max = 2147483647.0;

template <typename S, typename U>
S WrappingAbs(S value)
{
    // Negation in the unsigned type of the same width wraps the most negative
    // value onto itself instead of overflowing.
    if (value >= 0)
        return value;
    return static_cast<S>(static_cast<U>(0u - static_cast<U>(value)));
}

template <typename U>
U UnsignedGcd(U a, U b)
{
    while (b != 0) {
        const U r = a % b;
        a = b;
        b = r;
    }
    return a;
}

unsigned long long Magnitude(long long value)
{
    return value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

} // namespace

long long CMathAddon::gcd(long long a, long long b)
{
    return static_cast<long long>(UnsignedGcd(Magnitude(a), Magnitude(b)));
}

unsigned long long CMathAddon::gcd(unsigned long long a, unsigned long long b) { return UnsignedGcd(a, b); }

unsigned long long CMathAddon::pow(unsigned long long base, unsigned long long power)
{
    unsigned long long result = 1;
    for (unsigned long long i = 0; i < power; ++i)
        result *= base;
    return result;
}

char CMathAddon::abs(char value) { return WrappingAbs<char, unsigned char>(value); }
short CMathAddon::abs(short value) { return WrappingAbs<short, unsigned short>(value); }
int CMathAddon::abs(int value) { return WrappingAbs<int, unsigned int>(value); }
long long CMathAddon::abs(long long value) { return WrappingAbs<long long, unsigned long long>(value); }
double CMathAddon::abs(double value) { return value < 0.0 ? -value : value; }

unsigned short CMathAddon::CountNaturalDigitCounts(double value)
{
    if (!(value >= 1.0))
        return 0;
    double rest = std::floor(value);
    unsigned short digits = 0;
    while (rest >= 1.0) {
        rest = std::floor(rest / 10.0);
        ++digits;
    }
    return digits;
}

unsigned long long CMathAddon::CollectLimitedNumberOfDigits(unsigned long long v, unsigned short n)
{
    if (n == 0)
        return 0;
    // 10^20 no longer fits in 64 bits, and no 64-bit value has 20 digits or more
    // beyond what 10^19 already covers.
    if (n > 19)
        return v;
    const unsigned long long modulus = pow(10, n);
    return v % modulus;
}

RATIONAL64 CMathAddon::Normalize(RATIONAL64 value)
{
    if (value.denominator < 0) {
        value.numerator = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value.numerator));
        value.denominator = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value.denominator));
    }
    return value;
}

RATIONAL128 CMathAddon::Normalize(RATIONAL128 value)
{
    if (value.denominator < 0) {
        value.numerator = static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(value.numerator));
        value.denominator = static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(value.denominator));
    }
    return value;
}

RATIONAL64 CMathAddon::Approx64(double value)
{
    constexpr RATIONAL64 outOfRange{INT32_MIN, 0};
    double a = abs(value);
    if (std::isnan(value) || a > kInt32Max)
        return outOfRange;
    double d = 1.0;
    double n = 0.0;
    bool integral = false;
    for (;;) {
        if (a == std::trunc(a)) {
            n = a;
            integral = true;
            break;
        }
        if (a * 10.0 > kInt32Max || d * 10.0 > kInt32Max)
            break;
        a *= 10.0;
        d *= 10.0;
    }
    if (!integral) {
        const double i = std::trunc(a);
        n = (a - i < 0.5) ? i : i + 1.0;
        while (d >= 10.0 && std::fmod(n, 10.0) == 0.0) {
            n /= 10.0;
            d /= 10.0;
        }
    }
    // Rounding up may step past the 32-bit range (2147483647.5 and above).
    if (n > kInt32Max)
        return outOfRange;
    const auto magnitude = static_cast<std::int32_t>(n);
    return RATIONAL64{value < 0.0 ? -magnitude : magnitude, static_cast<std::int32_t>(d)};
}
