#pragma once

#include "RationalTypes.h"

// Small integer operations and the double-to-fraction approximation shared by
// the tag accessors and the parameter database.
class CMathAddon
{
public:
    CMathAddon() = default;
    virtual ~CMathAddon() = default;

    static long long gcd(long long a, long long b);
    static unsigned long long gcd(unsigned long long a, unsigned long long b);
    // Wraps around in 64 bits; 1 when the power is 0.
    static unsigned long long pow(unsigned long long base, unsigned long long power);
    // The most negative value comes back unchanged (two's complement).
    static char abs(char value);
    static short abs(short value);
    static int abs(int value);
    static long long abs(long long value);
    static double abs(double value);
    // Decimal digits of the integer part; 0 below 1.
    static unsigned short CountNaturalDigitCounts(double value);
    // The last n decimal digits of v; all of v when it has n digits or fewer.
    static unsigned long long CollectLimitedNumberOfDigits(unsigned long long v, unsigned short n);
    static RATIONAL64 Normalize(RATIONAL64 value);
    static RATIONAL128 Normalize(RATIONAL128 value);
    // A fraction with a power-of-ten denominator up to 10^9; a value out of
    // the 32-bit range (or not a number) gives 0x80000000 over 0.
    static RATIONAL64 Approx64(double value);
};
