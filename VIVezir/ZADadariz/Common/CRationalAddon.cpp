#include "CRationalAddon.h"

#include "CMathAddon.h"

#include <cmath>
#include <cstring>

namespace {

template <typename T>
T FromMemory(const void* data)
{
    T value{};
    if (data != nullptr)
        std::memcpy(&value, data, sizeof value);
    return value;
}

// Multiplication in the unsigned type of the same width wraps instead of
// overflowing.
template <typename S, typename U>
S WrappingProduct(S a, S b)
{
    return static_cast<S>(static_cast<U>(a) * static_cast<U>(b));
}

template <typename R, typename Field>
R CancelSigned(R value)
{
    const long long divisor = CMathAddon::gcd(static_cast<long long>(value.numerator),
                                              static_cast<long long>(value.denominator));
    if (divisor > 1) {
        value.numerator = static_cast<Field>(value.numerator / divisor);
        value.denominator = static_cast<Field>(value.denominator / divisor);
    }
    return value;
}

template <typename R, typename Field>
R CancelUnsigned(R value)
{
    const unsigned long long divisor = CMathAddon::gcd(static_cast<unsigned long long>(value.numerator),
                                                       static_cast<unsigned long long>(value.denominator));
    if (divisor > 1) {
        value.numerator = static_cast<Field>(value.numerator / divisor);
        value.denominator = static_cast<Field>(value.denominator / divisor);
    }
    return value;
}

template <typename R>
double Quotient(R value)
{
    if (value.denominator == 0)
        return 0.0;
    return static_cast<double>(value.numerator) / static_cast<double>(value.denominator);
}

// Values of more than 17 digits leave no decimal places.
constexpr unsigned short kBiasDigits = 17;

} // namespace

void CRationalAddon::Init(URATIONAL64& value) { value = URATIONAL64{0, 1}; }
void CRationalAddon::Init(RATIONAL64& value) { value = RATIONAL64{0, 1}; }
void CRationalAddon::Init(URATIONAL128& value)
{
    value.numerator = 0;
    value.denominator = 1;
}
void CRationalAddon::Init(RATIONAL128& value)
{
    value.numerator = 0;
    value.denominator = 1;
}

URATIONAL64 CRationalAddon::GetURational64(const void* data) { return FromMemory<URATIONAL64>(data); }
RATIONAL64 CRationalAddon::GetRational64(const void* data) { return FromMemory<RATIONAL64>(data); }
URATIONAL128 CRationalAddon::GetURational128(const void* data) { return FromMemory<URATIONAL128>(data); }
RATIONAL128 CRationalAddon::GetRational128(const void* data) { return FromMemory<RATIONAL128>(data); }

URATIONAL64 CRationalAddon::GetURational64(unsigned int numerator, unsigned int denominator)
{
    return URATIONAL64{numerator, denominator};
}
RATIONAL64 CRationalAddon::GetRational64(int numerator, int denominator) { return RATIONAL64{numerator, denominator}; }
URATIONAL128 CRationalAddon::GetURational128(unsigned long long numerator, unsigned long long denominator)
{
    return URATIONAL128{numerator, denominator, 0};
}
RATIONAL128 CRationalAddon::GetRational128(long long numerator, long long denominator)
{
    return RATIONAL128{numerator, denominator, 0};
}
RATIONAL64 CRationalAddon::GetRational64(double value) { return CMathAddon::Approx64(value); }

RATIONAL64 CRationalAddon::Expand(RATIONAL64 value, int factor)
{
    value.numerator = WrappingProduct<std::int32_t, std::uint32_t>(value.numerator, factor);
    value.denominator = WrappingProduct<std::int32_t, std::uint32_t>(value.denominator, factor);
    return value;
}
URATIONAL64 CRationalAddon::Expand(URATIONAL64 value, unsigned int factor)
{
    value.numerator *= factor;
    value.denominator *= factor;
    return value;
}
RATIONAL128 CRationalAddon::Expand(RATIONAL128 value, long long factor)
{
    value.numerator = WrappingProduct<std::int64_t, std::uint64_t>(value.numerator, factor);
    value.denominator = WrappingProduct<std::int64_t, std::uint64_t>(value.denominator, factor);
    return value;
}
URATIONAL128 CRationalAddon::Expand(URATIONAL128 value, unsigned long long factor)
{
    value.numerator *= factor;
    value.denominator *= factor;
    return value;
}

RATIONAL64 CRationalAddon::CancelDown(RATIONAL64 value) { return CancelSigned<RATIONAL64, std::int32_t>(value); }
URATIONAL64 CRationalAddon::CancelDown(URATIONAL64 value) { return CancelUnsigned<URATIONAL64, std::uint32_t>(value); }
RATIONAL128 CRationalAddon::CancelDown(RATIONAL128 value) { return CancelSigned<RATIONAL128, std::int64_t>(value); }
URATIONAL128 CRationalAddon::CancelDown(URATIONAL128 value)
{
    return CancelUnsigned<URATIONAL128, std::uint64_t>(value);
}

double CRationalAddon::GetDouble(RATIONAL64 value) { return Quotient(value); }
double CRationalAddon::GetDouble(URATIONAL64 value) { return Quotient(value); }
double CRationalAddon::GetDouble(RATIONAL128 value) { return Quotient(value); }
double CRationalAddon::GetDouble(URATIONAL128 value) { return Quotient(value); }

URATIONAL128 CRationalAddon::GetURational128WithBias(double value)
{
    // The unsigned form carries neither negative values nor non-numbers,
    // and no value whose integer part passes 64 bits.
    if (!(value >= 0.0) || !(value < 18446744073709551616.0))
        return URATIONAL128{0, 1, 0};
    const unsigned short digits = CMathAddon::CountNaturalDigitCounts(value);
    const unsigned short bias = digits >= kBiasDigits ? 0 : static_cast<unsigned short>(kBiasDigits - digits);
    const unsigned long long denominator = CMathAddon::pow(10, bias);
    const double whole = std::trunc(value);
    const double scale = static_cast<double>(denominator);
    const auto wholePart = static_cast<unsigned long long>(whole * scale);
    const auto fractionPart = static_cast<unsigned long long>(scale * (value - whole));
    return URATIONAL128{wholePart + fractionPart, denominator, bias};
}

double CRationalAddon::GetDoubleWithBias(URATIONAL128 value)
{
    if (value.denominator == 0)
        return 0.0;
    const unsigned long long quotient = value.numerator / value.denominator;
    const unsigned long long fraction =
        CMathAddon::CollectLimitedNumberOfDigits(value.numerator, static_cast<unsigned short>(value.bias));
    return static_cast<double>(fraction) / static_cast<double>(value.denominator) + static_cast<double>(quotient);
}
