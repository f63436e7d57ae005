#include "TKRational.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

using SRat8 = TKRational<TKSRat8_t, signed char>;
using URat8 = TKRational<TKURat8_t, unsigned char>;
using SRat16 = TKRational<TKSRat16_t, short>;
using URat16 = TKRational<TKURat16_t, unsigned short>;
using SRat32 = TKRational<TKSRat32_t, int>;
using URat32 = TKRational<TKURat32_t, unsigned int>;
using SRat64 = TKRational<TKSRat64_t, long long>;
using URat64 = TKRational<TKURat64_t, unsigned long long>;

static_assert(sizeof(URat32) == sizeof(TKURat32_t) && sizeof(SRat64) == sizeof(TKSRat64_t),
              "a rational is laid out as its record");
static_assert(std::is_standard_layout_v<URat32> && std::is_trivially_copyable_v<URat32>,
              "a rational can stand in for its record");

template <class Rat>
std::string TextOf(double value)
{
    return static_cast<const char*>(Rat(value));
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(Rational, FromDoubleKeepsPowerOfTenDenominator)
{
    struct Case {
        const char* type;
        std::string (*convert)(double);
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"URat32", TextOf<URat32>, 0.5, "5 / 10"},
        {"URat32", TextOf<URat32>, 2.5, "25 / 10"},
        {"URat32", TextOf<URat32>, 30.0, "30 / 1"},
        {"URat32", TextOf<URat32>, 0.0, "0 / 1"},
        {"URat32", TextOf<URat32>, -0.0, "0 / 1"},
        {"URat32", TextOf<URat32>, 0.008, "8 / 1000"},
        {"URat32", TextOf<URat32>, 1.0 / 3, "333333333 / 1000000000"},
        {"URat32", TextOf<URat32>, 1.0 / 60, "16666667 / 1000000000"},
        {"URat32", TextOf<URat32>, 1.0 / 3000, "333333 / 1000000000"},
        {"URat32", TextOf<URat32>, 4294967294.6, "4294967295 / 1"},
        {"URat32", TextOf<URat32>, 4294967295.0, "4294967295 / 1"},
        {"URat32", TextOf<URat32>, 4294967295.2, "1 / 0"},
        {"URat32", TextOf<URat32>, 5e9, "1 / 0"},
        {"URat32", TextOf<URat32>, kInf, "1 / 0"},
        {"URat32", TextOf<URat32>, kNaN, "1 / 0"},
        {"SRat8", TextOf<SRat8>, 0.125, "13 / 100"},
        {"SRat8", TextOf<SRat8>, -0.125, "-13 / 100"},
        {"SRat8", TextOf<SRat8>, -2.25, "-23 / 10"},
        {"SRat8", TextOf<SRat8>, 0.000125, "0 / 1"},
        {"SRat8", TextOf<SRat8>, 127.0, "127 / 1"},
        {"SRat8", TextOf<SRat8>, -127.0, "-127 / 1"},
        {"SRat8", TextOf<SRat8>, -128.0, "-1 / 0"},
        {"SRat8", TextOf<SRat8>, 200.0, "1 / 0"},
        {"SRat8", TextOf<SRat8>, -200.0, "-1 / 0"},
        {"SRat8", TextOf<SRat8>, -kInf, "-1 / 0"},
        {"SRat8", TextOf<SRat8>, -kNaN, "1 / 0"},
        {"URat8", TextOf<URat8>, 0.5, "5 / 10"},
        {"URat8", TextOf<URat8>, 0.3, "3 / 10"},
        {"URat8", TextOf<URat8>, 255.0, "255 / 1"},
        {"URat8", TextOf<URat8>, 254.6, "255 / 1"},
        {"URat8", TextOf<URat8>, 256.0, "1 / 0"},
        {"SRat16", TextOf<SRat16>, 1.0 / 3, "3333 / 10000"},
        {"SRat16", TextOf<SRat16>, -1.0 / 3, "-3333 / 10000"},
        {"SRat16", TextOf<SRat16>, -32768.0, "-1 / 0"},
        {"URat16", TextOf<URat16>, 1.0 / 3, "3333 / 10000"},
        {"URat16", TextOf<URat16>, 65535.0, "65535 / 1"},
        {"URat16", TextOf<URat16>, 0.25, "25 / 100"},
        {"SRat32", TextOf<SRat32>, 1.0 / 3, "333333333 / 1000000000"},
        {"SRat32", TextOf<SRat32>, -0.5, "-5 / 10"},
        {"SRat32", TextOf<SRat32>, -2147483647.0, "-2147483647 / 1"},
        {"SRat32", TextOf<SRat32>, -2147483648.0, "-1 / 0"},
        {"SRat64", TextOf<SRat64>, 1.0 / 3, "333333333333333 / 1000000000000000"},
        {"SRat64", TextOf<SRat64>, -1.0 / 3, "-333333333333333 / 1000000000000000"},
        {"SRat64", TextOf<SRat64>, 1e-12, "1 / 1000000000000"},
        {"SRat64", TextOf<SRat64>, 0x1p62, "4611686018427387904 / 1"},
        {"SRat64", TextOf<SRat64>, 0x1p63, "1 / 0"},
        {"SRat64", TextOf<SRat64>, -0x1p63, "-1 / 0"},
        {"URat64", TextOf<URat64>, 1.0 / 3, "333333333333333 / 1000000000000000"},
        {"URat64", TextOf<URat64>, 1e-12, "1 / 1000000000000"},
        {"URat64", TextOf<URat64>, 0x1p63, "9223372036854775808 / 1"},
        {"URat64", TextOf<URat64>, 0x1.fffffffffffffp63, "18446744073709549568 / 1"},
        {"URat64", TextOf<URat64>, 0x1p64, "1 / 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.convert(c.value), c.text) << c.type << " from " << c.value;
}

template <class Rat>
void ExpectNegativeRefused()
{
    ::testing::internal::CaptureStderr();
    try {
        Rat r(-0.5);
        ADD_FAILURE() << "no exception, got " << static_cast<const char*>(r);
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TKRational::TKRational(double) ! IsSignedType() && theSign");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "TKRational::TKRational(double) ! IsSignedType() && theSign\n");
}

TEST(Rational, NegativeDoubleOnUnsignedTypeIsReportedAndThrown)
{
    ExpectNegativeRefused<URat8>();
    ExpectNegativeRefused<URat16>();
    ExpectNegativeRefused<URat32>();
    ExpectNegativeRefused<URat64>();
    EXPECT_THROW(URat32(-kInf), std::logic_error);
}

// For any value in range the fraction is within half a unit of its last
// digit, with a positive power-of-ten denominator.
template <class Rat, class T>
void ExpectNearest(const char* type)
{
    SCOPED_TRACE(type);
    std::mt19937_64 random(20240611);
    const double top = std::log10(static_cast<double>(std::numeric_limits<T>::max()));
    std::uniform_real_distribution<double> exponent(-13.0, top);
    std::bernoulli_distribution negative(std::is_signed_v<T> ? 0.5 : 0.0);
    for (int k = 0; k < 2000; ++k) {
        const double x = (negative(random) ? -1.0 : 1.0) * std::pow(10.0, exponent(random));
        const Rat r(x);
        ASSERT_GT(r.denominator, T(0)) << x;
        T power = 1;
        while (power < r.denominator && power <= std::numeric_limits<T>::max() / 10)
            power = static_cast<T>(power * 10);
        ASSERT_EQ(power, r.denominator) << x;
        const double error = std::fabs(static_cast<double>(r) - x);
        ASSERT_LE(error, 0.5 / static_cast<double>(r.denominator) + 1e-14 * std::fabs(x))
            << x << " gave " << static_cast<const char*>(r);
    }
}

TEST(Rational, FromDoubleIsWithinHalfALastDigitForEveryType)
{
    ExpectNearest<SRat8, signed char>("SRat8");
    ExpectNearest<URat8, unsigned char>("URat8");
    ExpectNearest<SRat16, short>("SRat16");
    ExpectNearest<URat16, unsigned short>("URat16");
    ExpectNearest<SRat32, int>("SRat32");
    ExpectNearest<URat32, unsigned int>("URat32");
    ExpectNearest<SRat64, long long>("SRat64");
    ExpectNearest<URat64, unsigned long long>("URat64");
}

TEST(Rational, LimitsAndInfinitiesPerType)
{
    struct Case {
        const char* type;
        std::string maximum;
        std::string minimum;
        bool isSignedType;
        std::string infinity;
        std::string negInfinity;
    };
    auto row = [](const char* type, auto rat) {
        using Rat = decltype(rat);
        return Case{type,
                    std::to_string(Rat::GetMaximum()),
                    std::to_string(Rat::GetMinimum()),
                    Rat::IsSignedType(),
                    static_cast<const char*>(Rat(Rat::GetInfinity())),
                    static_cast<const char*>(Rat(Rat::GetNegInfinity()))};
    };
    const Case actual[] = {
        row("SRat8", SRat8(0, 1)),   row("URat8", URat8(0, 1)),   row("SRat16", SRat16(0, 1)),
        row("URat16", URat16(0, 1)), row("SRat32", SRat32(0, 1)), row("URat32", URat32(0u, 1u)),
        row("SRat64", SRat64(0, 1)), row("URat64", URat64(0ull, 1ull)),
    };
    const Case expected[] = {
        {"SRat8", "127", "-1", true, "1 / 0", "-1 / 0"},
        {"URat8", "255", "0", false, "1 / 0", "255 / 0"},
        {"SRat16", "32767", "-1", true, "1 / 0", "-1 / 0"},
        {"URat16", "65535", "0", false, "1 / 0", "65535 / 0"},
        {"SRat32", "2147483647", "-1", true, "1 / 0", "-1 / 0"},
        {"URat32", "4294967295", "0", false, "1 / 0", "4294967295 / 0"},
        {"SRat64", "9223372036854775807", "-1", true, "1 / 0", "-1 / 0"},
        {"URat64", "18446744073709551615", "0", false, "1 / 0", "18446744073709551615 / 0"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].type);
        EXPECT_EQ(actual[i].maximum, expected[i].maximum);
        EXPECT_EQ(actual[i].minimum, expected[i].minimum);
        EXPECT_EQ(actual[i].isSignedType, expected[i].isSignedType);
        EXPECT_EQ(actual[i].infinity, expected[i].infinity);
        EXPECT_EQ(actual[i].negInfinity, expected[i].negInfinity);
    }
}

TEST(Rational, SignAndInfinityQuestions)
{
    EXPECT_FALSE(SRat32(-1, -2).IsNegativ());
    EXPECT_TRUE(SRat32(-1, 2).IsNegativ());
    EXPECT_TRUE(SRat8(1, -2).IsNegativ());
    EXPECT_FALSE(SRat64(1, 2).IsNegativ());
    EXPECT_FALSE(URat32(0xFFFFFFFFu, 1u).IsNegativ());
    EXPECT_FALSE(URat8(1, 0xFF).IsNegativ());

    EXPECT_TRUE(SRat32(-1, 0).IsNegInfinity());
    EXPECT_TRUE(SRat32(-1, 0).IsInfinity());
    EXPECT_TRUE(SRat32(1, 0).IsInfinity());
    EXPECT_FALSE(SRat32(1, 0).IsNegInfinity());
    EXPECT_FALSE(SRat32(-1, 1).IsInfinity());
    EXPECT_TRUE(URat32(URat32::GetNegInfinity()).IsInfinity());
    EXPECT_FALSE(URat32(URat32::GetNegInfinity()).IsNegInfinity());

    EXPECT_TRUE(SRat16::IsSigned(-1));
    EXPECT_FALSE(SRat16::IsSigned(0));
    EXPECT_FALSE(URat64::IsSigned(0xFFFFFFFFFFFFFFFFull));
}

TEST(Rational, ConvertsToDoubleWithUnsignedValuesKeptUnsigned)
{
    EXPECT_EQ(static_cast<double>(URat32(1u, 8u)), 0.125);
    EXPECT_EQ(static_cast<double>(URat32(0xFFFFFFFFu, 1u)), 4294967295.0);
    EXPECT_EQ(static_cast<double>(URat64(0xFFFFFFFFFFFFFFFFull, 1ull)), 0x1p64);
    EXPECT_EQ(static_cast<double>(URat8(255, 5)), 51.0);
    EXPECT_EQ(static_cast<double>(SRat16(-3, 4)), -0.75);
    EXPECT_EQ(static_cast<double>(SRat32(-1, 0)), -kInf);
    EXPECT_EQ(static_cast<double>(URat32(1u, 0u)), kInf);
    EXPECT_TRUE(std::isnan(static_cast<double>(SRat32(0, 0))));
}

TEST(Rational, TextUsesOneBufferPerType)
{
    const TKURat32_t record{1, 125};
    const URat32 a(record);
    const URat32 b(3u, 4u);
    const char* textA = a;
    EXPECT_STREQ(textA, "1 / 125");
    const char* textB = b;
    EXPECT_EQ(textA, textB);
    EXPECT_STREQ(textA, "3 / 4");

    const char* signedText = SRat32(-5, 10);
    EXPECT_NE(signedText, textA);
    EXPECT_STREQ(signedText, "-5 / 10");
    EXPECT_STREQ(textA, "3 / 4");

    EXPECT_STREQ(static_cast<const char*>(SRat8(-128, 127)), "-128 / 127");
    EXPECT_STREQ(static_cast<const char*>(SRat64(std::numeric_limits<long long>::min(), 1)),
                 "-9223372036854775808 / 1");
}

TEST(Rational, RecordsConvertBothWays)
{
    const TKURat32_t record{7, 2};
    const URat32 r(record);
    EXPECT_EQ(std::memcmp(&r, &record, sizeof record), 0);
    const TKURat32_t back = URat32(0.25);
    EXPECT_EQ(back.numerator, 25u);
    EXPECT_EQ(back.denominator, 100u);
}

} // namespace
