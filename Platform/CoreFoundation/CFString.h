// Mutable UTF-16 text, the stand-in for the platform's string objects.
//
// Lengths and indices count UTF-16 units. Comparisons follow the platform's
// rules: "non-literal" comparison treats canonically equivalent sequences (a
// precomposed letter and its decomposed form) as equal; it is built on ICU's
// normalisation and case folding.
#pragma once

#include "CFBase.h"

#include <cstdarg>
#include <string>

struct __CFString : CFObject {
    std::u16string text;
};

using CFStringRef = const __CFString*;
using CFMutableStringRef = __CFString*;

using CFStringCompareFlags = unsigned;
constexpr CFStringCompareFlags kCFCompareCaseInsensitive = 1;
constexpr CFStringCompareFlags kCFCompareBackwards = 4;
constexpr CFStringCompareFlags kCFCompareAnchored = 8;
constexpr CFStringCompareFlags kCFCompareNonliteral = 16;

enum CFComparisonResult { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 };

CFMutableStringRef CFStringCreateMutable();
CFMutableStringRef CFStringCreateMutableCopy(CFStringRef source);
CFMutableStringRef CFStringCreateWithCharacters(const char16_t* units, CFIndex count);

// Decodes bytes in an encoding; null when they are not valid in it.
CFMutableStringRef CFStringCreateWithBytes(const char* bytes, CFIndex count, CFStringEncoding encoding);

// Formats with the platform's format syntax: the printf conversions, plus
// "%@" for a string object argument (CFStringRef). Null when the format is
// malformed or a conversion is not supported.
CFMutableStringRef CFStringCreateWithFormatAndArguments(CFStringRef format, va_list args);

CFIndex CFStringGetLength(CFStringRef string);
void CFStringGetCharacters(CFStringRef string, CFRange range, char16_t* out);

// Encodes the text. The *Bytes form writes no terminator and answers the byte
// count, or -1 when some unit has no representation in the encoding or the
// result would exceed `capacity`; `out` may be null to measure.
CFIndex CFStringGetBytes(CFStringRef string, CFStringEncoding encoding, char* out, CFIndex capacity);
// Writes a zero-terminated C string; false when it does not fit or cannot be
// represented.
bool CFStringGetCString(CFStringRef string, char* buffer, CFIndex size, CFStringEncoding encoding);
// Upper bound of the bytes `length` units need in the encoding (no terminator).
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);

void CFStringAppendCharacters(CFMutableStringRef string, const char16_t* units, CFIndex count);
void CFStringAppend(CFMutableStringRef string, CFStringRef appended);
void CFStringDelete(CFMutableStringRef string, CFRange range);
void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement);

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options);
bool CFStringHasSuffix(CFStringRef string, CFStringRef suffix);
// Literal search (optionally case-insensitive) over the whole text.
CFRange CFStringFind(CFStringRef string, CFStringRef pattern, CFStringCompareFlags options);

// The number at the start of the text: white space, optional sign, digits
// (and for doubles a fraction and exponent); 0 when there is none.
int CFStringGetIntValue(CFStringRef string);
double CFStringGetDoubleValue(CFStringRef string);

// Conveniences for the other stand-ins.
std::string CFStringToUTF8(CFStringRef string);
CFMutableStringRef CFStringCreateWithUTF8(const std::string& text);
