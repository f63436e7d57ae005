#include "CArrayAddon.h"
#include "CMathAddon.h"
#include "CRationalAddon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST(Approx64, GivesPowerOfTenFractions)
{
    struct Case
    {
        const char* name;
        double value;
        int numerator;
        int denominator;
    };
    const Case cases[] = {
        {"tenth", 0.1, 1, 10},
        {"half keeps scaled form", 0.5, 5, 10},
        {"negative", -2.5, -25, 10},
        {"two places", 1.25, 125, 100},
        {"integer", 7.0, 7, 1},
        {"third rounds at nine places", 1.0 / 3.0, 333333333, 1000000000},
        {"rounds then reduces", 0.1000000001, 1, 10},
        {"rounds up to an integer", 3.9999999999, 4, 1},
        {"zero", 0.0, 0, 1},
        {"largest", 2147483647.0, 2147483647, 1},
        {"beyond 32 bits", 2147483648.0, INT32_MIN, 0},
        {"rounds past 32 bits", 2147483647.5, INT32_MIN, 0},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), INT32_MIN, 0},
    };
    for (const Case& c : cases) {
        const RATIONAL64 r = CMathAddon::Approx64(c.value);
        EXPECT_EQ(r.numerator, c.numerator) << c.name;
        EXPECT_EQ(r.denominator, c.denominator) << c.name;
    }
}

TEST(MathAddon, IntegerHelpers)
{
    EXPECT_EQ(CMathAddon::gcd(-12LL, 18LL), 6);
    EXPECT_EQ(CMathAddon::gcd(0LL, -5LL), 5);
    EXPECT_EQ(CMathAddon::gcd(0LL, 0LL), 0);
    EXPECT_EQ(CMathAddon::gcd(INT64_MIN, 0LL), INT64_MIN); // 2^63 has no positive signed form
    EXPECT_EQ(CMathAddon::pow(10, 0), 1u);
    EXPECT_EQ(CMathAddon::pow(10, 17), 100000000000000000ULL);
    EXPECT_EQ(CMathAddon::abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(CMathAddon::abs(short(-7)), 7);
    EXPECT_EQ(CMathAddon::CountNaturalDigitCounts(0.5), 0);
    EXPECT_EQ(CMathAddon::CountNaturalDigitCounts(1.0), 1);
    EXPECT_EQ(CMathAddon::CountNaturalDigitCounts(9.99), 1);
    EXPECT_EQ(CMathAddon::CountNaturalDigitCounts(10.0), 2);
    EXPECT_EQ(CMathAddon::CollectLimitedNumberOfDigits(123456, 2), 56u);
    EXPECT_EQ(CMathAddon::CollectLimitedNumberOfDigits(123456, 9), 123456u);
    EXPECT_EQ(CMathAddon::CollectLimitedNumberOfDigits(123456, 0), 0u);
    EXPECT_EQ(CMathAddon::CollectLimitedNumberOfDigits(UINT64_MAX, 30), UINT64_MAX);
    const RATIONAL64 normal = CMathAddon::Normalize(RATIONAL64{3, -4});
    EXPECT_EQ(normal.numerator, -3);
    EXPECT_EQ(normal.denominator, 4);
}

TEST(RationalAddon, ConvertsAndCancels)
{
    EXPECT_EQ(CRationalAddon::GetDouble(RATIONAL64{1, 0}), 0.0);
    EXPECT_EQ(CRationalAddon::GetDouble(RATIONAL64{-3, 2}), -1.5);
    EXPECT_EQ(CRationalAddon::GetDouble(URATIONAL64{3000000000u, 1}), 3000000000.0);
    const URATIONAL64 cancelled = CRationalAddon::CancelDown(URATIONAL64{6, 8});
    EXPECT_EQ(cancelled.numerator, 3u);
    EXPECT_EQ(cancelled.denominator, 4u);
    const RATIONAL64 signedCancel = CRationalAddon::CancelDown(RATIONAL64{-6, 8});
    EXPECT_EQ(signedCancel.numerator, -3);
    const RATIONAL64 expanded = CRationalAddon::Expand(RATIONAL64{INT32_MAX, 1}, 2); // wraps
    EXPECT_EQ(expanded.numerator, -2);
}

TEST(RationalAddon, DecimalFormRoundTrips)
{
    for (const double value : {1.5, 0.25, 123456.75, 0.0, 7.0}) {
        const URATIONAL128 stored = CRationalAddon::GetURational128WithBias(value);
        EXPECT_EQ(CRationalAddon::GetDoubleWithBias(stored), value) << value;
    }
    const URATIONAL128 oneAndHalf = CRationalAddon::GetURational128WithBias(1.5);
    EXPECT_EQ(oneAndHalf.numerator, 15000000000000000ULL);
    EXPECT_EQ(oneAndHalf.denominator, 10000000000000000ULL);
    EXPECT_EQ(oneAndHalf.bias, 16u);
    EXPECT_EQ(CRationalAddon::GetURational128WithBias(0.25).bias, 17u);
    // Values the unsigned form cannot carry give 0 instead of undefined casts.
    EXPECT_EQ(CRationalAddon::GetURational128WithBias(-1.0).numerator, 0u);
    EXPECT_EQ(CRationalAddon::GetURational128WithBias(1e30).numerator, 0u);
}

TEST(ArrayAddon, ListsAndBytesInProcessorOrder)
{
    const CArrayAddon array;
    EXPECT_EQ(array.GetByteArray(QList<RATIONAL64>{RATIONAL64{1, 3}}), QByteArray("\x01\0\0\0\x03\0\0\0", 8));
    const unsigned short raw[3] = {1, 2, 0xFFFF};
    EXPECT_EQ(array.GetUShortArray(3, raw), (QList<unsigned short>{1, 2, 0xFFFF}));
    EXPECT_TRUE(array.GetUShortArray(-1, raw).isEmpty());
    const QByteArray back = array.GetByteArray(array.GetUShortArray(3, raw));
    EXPECT_EQ(back, QByteArray(reinterpret_cast<const char*>(raw), 6));
    EXPECT_EQ(array.ConvertStringToASCIIByteArray(QString::fromUtf8("a\xC3\xA9\xE2\x82\xAC")), QByteArray("a\xE9?"));

    std::vector<unsigned short> units(300, 0xAAAA);
    array.ConvertStringToUShortArray(QStringLiteral("abc"), units.data(), 256);
    EXPECT_EQ(units[2], 'c');
    EXPECT_EQ(units[3], 0xAAAA); // no terminator
    array.ConvertStringToUShortArray(QString(300, QLatin1Char('x')), units.data(), 256);
    EXPECT_EQ(units[255], 'x');
    EXPECT_EQ(units[256], 0xAAAA);
}
