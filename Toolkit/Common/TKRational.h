// Fractions of integers, the form in which exposure times, apertures,
// distances and focal lengths cross the camera interfaces.
//
// The eight TK?Rat*_t records are what interfaces pass and store. The template
// TKRational<R, T> has exactly the layout of its record R and adds building
// from two integers, a record or a double, conversion to double and to text,
// and questions about sign and infinity. A denominator of 0 is an infinity.
//
// The Toolkit library provides all eight instantiations. A library that does
// not link the Toolkit (or wants a private copy) defines TK_RATIONAL_OWN_COPY
// before including this header and then instantiates the template itself;
// its copy keeps its own statics, text buffer included.
#pragma once

#include "TKExport.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <type_traits>

struct TKSRat8_t {
    signed char numerator;
    signed char denominator;
};
struct TKURat8_t {
    unsigned char numerator;
    unsigned char denominator;
};
struct TKSRat16_t {
    short numerator;
    short denominator;
};
struct TKURat16_t {
    unsigned short numerator;
    unsigned short denominator;
};
struct TKSRat32_t {
    int numerator;
    int denominator;
};
struct TKURat32_t {
    unsigned int numerator;
    unsigned int denominator;
};
struct TKSRat64_t {
    long long numerator;
    long long denominator;
};
struct TKURat64_t {
    unsigned long long numerator;
    unsigned long long denominator;
};

static_assert(sizeof(TKURat32_t) == 8, "TKURat32_t crosses interfaces as two 32-bit words");
static_assert(sizeof(TKSRat8_t) == 2 && sizeof(TKURat8_t) == 2, "8-bit fractions are two bytes");
static_assert(sizeof(TKSRat16_t) == 4 && sizeof(TKURat16_t) == 4, "16-bit fractions are four bytes");
static_assert(sizeof(TKSRat32_t) == 8, "32-bit fractions are eight bytes");
static_assert(sizeof(TKSRat64_t) == 16 && sizeof(TKURat64_t) == 16, "64-bit fractions are sixteen bytes");

template <class R, class T>
class TKRational : public R
{
    static_assert(std::is_integral_v<T>, "a fraction is made of integers");

public:
    // Both stored as given: no reduction, no check.
    TKRational(T numerator, T denominator);
    TKRational(const R& record);
    // The value as a fraction with a power-of-ten denominator (the steps are
    // at the definition). Throws std::logic_error for a negative value on an
    // unsigned type; a value out of range gives an infinity.
    TKRational(double value);

    static R GetInfinity();
    static R GetNegInfinity();
    static T GetMaximum();
    static T GetMinimum();
    static bool IsSignedType();
    static bool IsSigned(const T& v);

    operator double() const;
    // "numerator / denominator" in a buffer shared by all values of this
    // type: valid until the next conversion of any of them.
    operator const char*() const;

    bool IsInfinity() const;
    bool IsNegativ() const;
    bool IsNegInfinity() const;
};

template <class R, class T>
TKRational<R, T>::TKRational(T numerator, T denominator)
    : R{numerator, denominator}
{
}

template <class R, class T>
TKRational<R, T>::TKRational(const R& record)
    : R(record)
{
}

template <class R, class T>
TKRational<R, T>::TKRational(double value)
    : R{0, 1}
{
    static const double sMax = static_cast<double>(GetMaximum());

    if (!IsSignedType() && value < 0) {
        static const char kMessage[] = "TKRational::TKRational(double) ! IsSignedType() && theSign";
        std::fputs(kMessage, stderr);
        std::fputs("\n", stderr);
        throw std::logic_error(kMessage);
    }

    const bool negative = value < 0;
    double magnitude = std::fabs(value);

    // NaN fails the test too and becomes the positive infinity. For 64-bit
    // types the maximum rounds up to 2^64 or 2^63 as a double; a magnitude
    // that large does not fit T either.
    if (!(magnitude <= sMax) || magnitude >= sMax + 1.0) {
        static_cast<R&>(*this) = negative ? GetNegInfinity() : GetInfinity();
        return;
    }

    const T maximum = GetMaximum();
    T denominator = 1;
    T numerator = 0;
    for (;;) {
        if (magnitude == std::trunc(magnitude)) {
            numerator = static_cast<T>(magnitude);
            break;
        }
        if (magnitude >= 1e14 || magnitude * 10.0 > sMax || denominator > maximum / 10) {
            // Round half up, then drop the powers of ten that rounding made
            // common to both.
            double rounded = std::floor(magnitude);
            if (magnitude - rounded >= 0.5)
                rounded += 1.0;
            numerator = static_cast<T>(rounded);
            while (denominator >= 10 && numerator % 10 == 0) {
                numerator = static_cast<T>(numerator / 10);
                denominator = static_cast<T>(denominator / 10);
            }
            break;
        }
        magnitude *= 10.0;
        denominator = static_cast<T>(denominator * 10);
    }

    this->numerator = negative ? static_cast<T>(-numerator) : numerator;
    this->denominator = denominator;
}

template <class R, class T>
R TKRational<R, T>::GetInfinity()
{
    return R{1, 0};
}

template <class R, class T>
R TKRational<R, T>::GetNegInfinity()
{
    return R{static_cast<T>(~T(0)), 0};
}

template <class R, class T>
T TKRational<R, T>::GetMaximum()
{
    static const T sMax = std::numeric_limits<T>::max();
    return sMax;
}

template <class R, class T>
T TKRational<R, T>::GetMinimum()
{
    static const T sMin = std::is_signed_v<T> ? static_cast<T>(-1) : T(0);
    return sMin;
}

template <class R, class T>
bool TKRational<R, T>::IsSignedType()
{
    return std::is_signed_v<T>;
}

template <class R, class T>
bool TKRational<R, T>::IsSigned(const T& v)
{
    if constexpr (std::is_signed_v<T>)
        return v < 0;
    else
        return (void)v, false;
}

template <class R, class T>
TKRational<R, T>::operator double() const
{
    return static_cast<double>(this->numerator) / static_cast<double>(this->denominator);
}

template <class R, class T>
TKRational<R, T>::operator const char*() const
{
    static char sBuffer[256];
    const T n = this->numerator;
    const T d = this->denominator;
    if constexpr (std::is_same_v<T, signed char>)
        std::snprintf(sBuffer, sizeof sBuffer, "%hhd / %hhd", n, d);
    else if constexpr (std::is_same_v<T, unsigned char>)
        std::snprintf(sBuffer, sizeof sBuffer, "%hhu / %hhu", n, d);
    else if constexpr (std::is_same_v<T, short>)
        std::snprintf(sBuffer, sizeof sBuffer, "%hd / %hd", n, d);
    else if constexpr (std::is_same_v<T, unsigned short>)
        std::snprintf(sBuffer, sizeof sBuffer, "%hu / %hu", n, d);
    else if constexpr (std::is_same_v<T, int>)
        std::snprintf(sBuffer, sizeof sBuffer, "%d / %d", n, d);
    else if constexpr (std::is_same_v<T, unsigned int>)
        std::snprintf(sBuffer, sizeof sBuffer, "%u / %u", n, d);
    else if constexpr (std::is_same_v<T, long long>)
        std::snprintf(sBuffer, sizeof sBuffer, "%lld / %lld", n, d);
    else if constexpr (std::is_same_v<T, unsigned long long>)
        std::snprintf(sBuffer, sizeof sBuffer, "%llu / %llu", n, d);
    else
        static_assert(!std::is_same_v<T, T>, "no text form for this integer type");
    return sBuffer;
}

template <class R, class T>
bool TKRational<R, T>::IsInfinity() const
{
    return this->denominator == 0;
}

template <class R, class T>
bool TKRational<R, T>::IsNegativ() const
{
    if constexpr (std::is_signed_v<T>)
        return (this->numerator < 0) != (this->denominator < 0);
    else
        return false;
}

template <class R, class T>
bool TKRational<R, T>::IsNegInfinity() const
{
    if constexpr (std::is_signed_v<T>)
        return this->denominator == 0 && this->numerator < 0;
    else
        return false;
}

#if !defined(TK_RATIONAL_OWN_COPY) && !defined(TARVIK_BUILDING_DIAGNOSTIC)
extern template class TK_EXPORT TKRational<TKSRat8_t, signed char>;
extern template class TK_EXPORT TKRational<TKURat8_t, unsigned char>;
extern template class TK_EXPORT TKRational<TKSRat16_t, short>;
extern template class TK_EXPORT TKRational<TKURat16_t, unsigned short>;
extern template class TK_EXPORT TKRational<TKSRat32_t, int>;
extern template class TK_EXPORT TKRational<TKURat32_t, unsigned int>;
extern template class TK_EXPORT TKRational<TKSRat64_t, long long>;
extern template class TK_EXPORT TKRational<TKURat64_t, unsigned long long>;
#endif
