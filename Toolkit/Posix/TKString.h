// The text type of every library: a mutable UTF-16 text with conversions to C
// strings (Mac Roman or UTF-8), length-prefixed byte strings and UTF-16.
// Lengths and indices count UTF-16 units.
#pragma once

#include "TKExport.h"

#include <CFString.h>
#include <cstdint>

struct HFSUniStr255;
class TKString;

// A counted name of up to 255 UTF-16 units, laid out as the file system's
// name record (512 bytes).
struct TK_EXPORT TKUniStr255 {
    std::uint16_t length;
    std::uint16_t unicode[255];

    TKUniStr255();
    TKUniStr255(const HFSUniStr255& name);
    // Takes a text of at most 255 units; a longer one leaves the record as it was.
    TKUniStr255& operator=(const TKString& text);
    bool operator==(const TKString& text) const;
};
static_assert(sizeof(TKUniStr255) == 512, "TKUniStr255 is 512 bytes");

// Encodings: 1 is UTF-8, every other value Mac Roman.
constexpr unsigned int kTKEncodingUTF8 = 1;
constexpr unsigned int kTKEncodingMacRoman = 0;

class TK_EXPORT TKString {
public:
    TKString();
    TKString(const char* text);
    TKString(const char* text, unsigned int encoding);
    TKString(char c, unsigned long count);
    TKString(char c, unsigned long count, unsigned int encoding);
    TKString(const unsigned char* pascalText);
    TKString(TKUniStr255 name);
    TKString(const unsigned short* utf16);
    TKString(const __CFString* text);
    TKString(int value);
    TKString(unsigned short value);
    TKString(short value);
    TKString(unsigned int value);
    TKString(unsigned long long value);
    TKString(long long value);
    TKString(unsigned long value);
    TKString(const TKString& other);
    virtual ~TKString();

    TKString& operator=(const TKString& other);
    TKString& operator=(const __CFString* text);
    TKString& operator=(const unsigned char* pascalText);
    TKString& operator=(const TKUniStr255& name);
    TKString& operator=(const unsigned short* utf16);
    TKString& operator=(char c);

    void SetCharacters(unsigned long count, const unsigned short* units);
    // Formats one int with a printf format of exactly one integer conversion;
    // a null, over-long or otherwise unfit format gives "%d".
    void SetIntValue(int value, const TKString* format = nullptr);
    // Formats with the platform's format syntax (printf plus "%@" for string
    // objects); on failure the text stays. Answers the length afterwards.
    template <typename... Args>
    unsigned long Printf(const TKString& format, Args... args)
    {
        return PrintfWithFormat(&format, args...);
    }
    void Clear();

    TKString& operator+=(const TKString& other);
    TKString& operator+=(const char* text);
    TKString& operator+=(char c);

    void DeleteCharacters(unsigned long start, unsigned long count);
    bool DeleteSuffix(const TKString& suffix);

    void Release();
    void ReleaseCString() const;
    void ReleaseUniCharString() const;

    unsigned long GetLength() const;
    bool GetCString(char* buffer, int size) const;
    bool GetCString(char* buffer, int size, unsigned int encoding) const;
    const char* GetCString() const;
    const char* GetCString(unsigned int encoding) const;
    const unsigned short* GetUniCharString() const;
    unsigned long GetCharacters(unsigned long start, unsigned long count, unsigned short* out) const;
    bool GetPascalString(unsigned char* buffer256) const;
    bool GetTKUniStr255(TKUniStr255& name) const;
    void GetSubString(unsigned long first, unsigned long last, TKString& target) const;
    int GetIntValue() const;
    double GetDoubleValue() const;
    operator __CFString*() const;
    bool IsEmpty() const;

    bool operator==(const TKString& other) const;
    bool operator!=(const TKString& other) const;
    bool operator<(const TKString& other) const;
    bool operator>(const TKString& other) const;
    int Compare(const TKString& other, bool ignoreCase) const;
    bool HasSuffix(const TKString& suffix) const;
    bool Find(TKString pattern, bool ignoreCase, unsigned long* at) const;

private:
    // The variadic worker behind Printf: va_start needs a last named
    // parameter that is not a reference.
    unsigned long PrintfWithFormat(const TKString* format, ...);
    void Replace(__CFString* text);
    void SetFromBytes(const char* bytes, long count, unsigned int encoding);

    __CFString* mText;
    mutable char* mCString;
    mutable std::int64_t mCStringSize;
    mutable unsigned short* mUniString;
    mutable std::int64_t mUniStringSize;
};

TK_EXPORT TKString operator+(TKString first, const TKString& second);
