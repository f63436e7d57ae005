#pragma once

#include "RationalTypes.h"

// Makes, converts and scales the four rational types.
class CRationalAddon
{
public:
    static void Init(URATIONAL64& value);
    static void Init(RATIONAL64& value);
    // numerator 0, denominator 1; bias kept
    static void Init(URATIONAL128& value);
    static void Init(RATIONAL128& value);

    static URATIONAL64 GetURational64(const void* data);
    static RATIONAL64 GetRational64(const void* data);
    static URATIONAL128 GetURational128(const void* data);
    static RATIONAL128 GetRational128(const void* data);
    static URATIONAL64 GetURational64(unsigned int numerator, unsigned int denominator);
    static RATIONAL64 GetRational64(int numerator, int denominator);
    static URATIONAL128 GetURational128(unsigned long long numerator, unsigned long long denominator);
    static RATIONAL128 GetRational128(long long numerator, long long denominator);
    static RATIONAL64 GetRational64(double value);

    // Both terms multiplied by the factor, wrapping in the field's width.
    static RATIONAL64 Expand(RATIONAL64 value, int factor);
    static URATIONAL64 Expand(URATIONAL64 value, unsigned int factor);
    static RATIONAL128 Expand(RATIONAL128 value, long long factor);
    static URATIONAL128 Expand(URATIONAL128 value, unsigned long long factor);

    static RATIONAL64 CancelDown(RATIONAL64 value);
    static URATIONAL64 CancelDown(URATIONAL64 value);
    static RATIONAL128 CancelDown(RATIONAL128 value);
    static URATIONAL128 CancelDown(URATIONAL128 value);

    // 0.0 for a denominator of 0.
    static double GetDouble(RATIONAL64 value);
    static double GetDouble(URATIONAL64 value);
    static double GetDouble(RATIONAL128 value);
    static double GetDouble(URATIONAL128 value);

    // A non-negative double below 10^17 as a decimal fraction over 10^bias.
    static URATIONAL128 GetURational128WithBias(double value);
    static double GetDoubleWithBias(URATIONAL128 value);
};
