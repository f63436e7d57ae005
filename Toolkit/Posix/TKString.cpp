#include "TKString.h"

#include <FileManager.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

CFStringEncoding platformEncoding(unsigned int encoding)
{
    return encoding == kTKEncodingUTF8 ? kCFStringEncodingUTF8 : kCFStringEncodingMacRoman;
}

__CFString* fromBytes(const char* bytes, long count, unsigned int encoding)
{
    __CFString* s = CFStringCreateWithBytes(bytes, count, platformEncoding(encoding));
    return s ? s : CFStringCreateMutable();
}

__CFString* fromUnits(const unsigned short* units, unsigned long count)
{
    __CFString* s = CFStringCreateMutable();
    s->text.resize(count);
    if (count)
        std::memcpy(s->text.data(), units, count * sizeof(unsigned short));
    return s;
}

unsigned long utf16Length(const unsigned short* units)
{
    unsigned long n = 0;
    if (units)
        while (units[n])
            ++n;
    return n;
}

std::string decimal(const char* format, long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A format is used only when it holds exactly one integer conversion (flags,
// width and precision digits, an optional h or hh) and otherwise only literal
// text and "%%": anything else could read arguments that are not there.
bool isSingleIntFormat(const char* format)
{
    int conversions = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0", *p))
            ++p;
        while (*p >= '0' && *p <= '9')
            ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9')
                ++p;
        }
        if (*p == 'h') {
            ++p;
            if (*p == 'h')
                ++p;
        }
        if (!*p || !std::strchr("diouxXc", *p))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

} // namespace

// --- TKUniStr255 -----------------------------------------------------------

TKUniStr255::TKUniStr255() : length(0), unicode{} {}

TKUniStr255::TKUniStr255(const HFSUniStr255& name) : length(name.length), unicode{}
{
    std::memcpy(unicode, name.unicode, sizeof unicode);
}

TKUniStr255& TKUniStr255::operator=(const TKString& text)
{
    text.GetTKUniStr255(*this);
    return *this;
}

bool TKUniStr255::operator==(const TKString& text) const { return TKString(*this) == text; }

// --- TKString --------------------------------------------------------------

TKString::TKString()
    : mText(CFStringCreateMutable()), mCString(nullptr), mCStringSize(0), mUniString(nullptr), mUniStringSize(0)
{
}

TKString::TKString(const char* text) : TKString(text, kTKEncodingMacRoman) {}

TKString::TKString(const char* text, unsigned int encoding) : TKString()
{
    if (text)
        SetFromBytes(text, long(std::strlen(text)), encoding);
}

TKString::TKString(char c, unsigned long count) : TKString(c, count, kTKEncodingMacRoman) {}

TKString::TKString(char c, unsigned long count, unsigned int encoding) : TKString()
{
    const std::string bytes(count, c);
    SetFromBytes(bytes.data(), long(bytes.size()), encoding);
}

TKString::TKString(const unsigned char* pascalText) : TKString() { *this = pascalText; }

TKString::TKString(TKUniStr255 name) : TKString() { *this = name; }

TKString::TKString(const unsigned short* utf16) : TKString() { *this = utf16; }

TKString::TKString(const __CFString* text)
    : mText(CFStringCreateMutableCopy(text)), mCString(nullptr), mCStringSize(0), mUniString(nullptr), mUniStringSize(0)
{
}

TKString::TKString(int value) : TKString() { SetIntValue(value, nullptr); }

TKString::TKString(unsigned short value) : TKString(decimal("%llu", value).c_str()) {}
TKString::TKString(short value) : TKString(decimal("%lld", value).c_str()) {}
TKString::TKString(unsigned int value) : TKString(decimal("%llu", value).c_str()) {}
TKString::TKString(unsigned long long value) : TKString(std::to_string(value).c_str()) {}
TKString::TKString(long long value) : TKString(std::to_string(value).c_str()) {}
TKString::TKString(unsigned long value) : TKString(std::to_string(value).c_str()) {}

TKString::TKString(const TKString& other)
    : mText(CFStringCreateMutableCopy(other.mText)), mCString(nullptr), mCStringSize(0), mUniString(nullptr),
      mUniStringSize(0)
{
}

TKString::~TKString()
{
    Release();
    ReleaseCString();
    ReleaseUniCharString();
}

void TKString::Replace(__CFString* text)
{
    if (mText)
        CFRelease(mText);
    mText = text;
}

void TKString::SetFromBytes(const char* bytes, long count, unsigned int encoding)
{
    Replace(fromBytes(bytes, count, encoding));
}

TKString& TKString::operator=(const TKString& other)
{
    if (this != &other)
        Replace(CFStringCreateMutableCopy(other.mText));
    return *this;
}

TKString& TKString::operator=(const __CFString* text)
{
    Replace(CFStringCreateMutableCopy(text));
    return *this;
}

TKString& TKString::operator=(const unsigned char* pascalText)
{
    if (pascalText)
        SetFromBytes(reinterpret_cast<const char*>(pascalText + 1), pascalText[0], kTKEncodingMacRoman);
    else
        Replace(CFStringCreateMutable());
    return *this;
}

TKString& TKString::operator=(const TKUniStr255& name)
{
    Replace(fromUnits(name.unicode, std::min<unsigned long>(name.length, 255)));
    return *this;
}

TKString& TKString::operator=(const unsigned short* utf16)
{
    Replace(fromUnits(utf16, utf16Length(utf16)));
    return *this;
}

TKString& TKString::operator=(char c)
{
    SetFromBytes(&c, 1, kTKEncodingMacRoman);
    return *this;
}

void TKString::SetCharacters(unsigned long count, const unsigned short* units)
{
    Replace(units ? fromUnits(units, count) : CFStringCreateMutable());
}

void TKString::SetIntValue(int value, const TKString* format)
{
    const char* fmt = "%d";
    if (format && format->GetLength() <= 255) {
        const char* candidate = format->GetCString();
        if (candidate && isSingleIntFormat(candidate))
            fmt = candidate;
    }
    // The text has room for 255 bytes; a longer result is cut there.
    char text[256];
    std::snprintf(text, sizeof text, fmt, value);
    SetFromBytes(text, long(std::strlen(text)), kTKEncodingMacRoman);
}

unsigned long TKString::PrintfWithFormat(const TKString* format, ...)
{
    va_list args;
    va_start(args, format);
    __CFString* result = CFStringCreateWithFormatAndArguments(format->mText, args);
    va_end(args);
    if (result)
        Replace(result);
    return GetLength();
}

void TKString::Clear() { Replace(CFStringCreateMutable()); }

TKString& TKString::operator+=(const TKString& other)
{
    CFStringAppend(mText, other.mText);
    return *this;
}

TKString& TKString::operator+=(const char* text) { return *this += TKString(text); }

TKString& TKString::operator+=(char c)
{
    const char bytes[2] = {c, 0};
    return *this += TKString(c == 0 ? "" : bytes);
}

void TKString::DeleteCharacters(unsigned long start, unsigned long count)
{
    CFStringDelete(mText, CFRange{CFIndex(start), CFIndex(count)});
}

bool TKString::DeleteSuffix(const TKString& suffix)
{
    if (!HasSuffix(suffix))
        return false;
    DeleteCharacters(GetLength() - suffix.GetLength(), suffix.GetLength());
    return true;
}

void TKString::Release()
{
    if (mText)
        CFRelease(mText);
    mText = nullptr;
}

void TKString::ReleaseCString() const
{
    std::free(mCString);
    mCString = nullptr;
    mCStringSize = 0;
}

void TKString::ReleaseUniCharString() const
{
    std::free(mUniString);
    mUniString = nullptr;
    mUniStringSize = 0;
}

unsigned long TKString::GetLength() const { return (unsigned long)CFStringGetLength(mText); }

bool TKString::GetCString(char* buffer, int size) const { return GetCString(buffer, size, kTKEncodingMacRoman); }

bool TKString::GetCString(char* buffer, int size, unsigned int encoding) const
{
    return CFStringGetCString(mText, buffer, size, platformEncoding(encoding));
}

const char* TKString::GetCString() const { return GetCString(kTKEncodingMacRoman); }

const char* TKString::GetCString(unsigned int encoding) const
{
    const CFStringEncoding platform = platformEncoding(encoding);
    const std::int64_t need = std::int64_t(CFStringGetMaximumSizeForEncoding(CFIndex(GetLength()), platform)) + 1;
    if (!mCString || mCStringSize < need) {
        ReleaseCString();
        const std::int64_t size = std::max<std::int64_t>(64, need);
        mCString = static_cast<char*>(std::malloc(std::size_t(size)));
        if (!mCString)
            return nullptr;
        mCStringSize = size;
    }
    return CFStringGetCString(mText, mCString, CFIndex(mCStringSize), platform) ? mCString : nullptr;
}

const unsigned short* TKString::GetUniCharString() const
{
    const std::int64_t length = std::int64_t(GetLength());
    if (!mUniString || mUniStringSize < length + 1) {
        ReleaseUniCharString();
        const std::int64_t size = std::max<std::int64_t>(64, length + 1);
        mUniString = static_cast<unsigned short*>(std::malloc(std::size_t(size) * sizeof(unsigned short)));
        if (!mUniString)
            return nullptr;
        mUniStringSize = size;
    }
    std::memset(mUniString, 0, std::size_t(mUniStringSize) * sizeof(unsigned short));
    const std::int64_t n = std::min(length, mUniStringSize - 1);
    if (n > 0)
        std::memcpy(mUniString, mText->text.data(), std::size_t(n) * sizeof(unsigned short));
    return mUniString;
}

unsigned long TKString::GetCharacters(unsigned long start, unsigned long count, unsigned short* out) const
{
    const unsigned long length = GetLength();
    if (!out || start >= length)
        return 0;
    const unsigned long n = std::min(count, length - start);
    std::memcpy(out, mText->text.data() + start, n * sizeof(unsigned short));
    return n;
}

bool TKString::GetPascalString(unsigned char* buffer256) const
{
    if (!buffer256)
        return false;
    char bytes[255];
    const CFIndex n = CFStringGetBytes(mText, kCFStringEncodingMacRoman, bytes, sizeof bytes);
    if (n < 0 || std::memchr(bytes, 0, std::size_t(n)) != nullptr)
        return false; // too long, not Mac Roman, or an embedded zero unit would cut it short
    buffer256[0] = static_cast<unsigned char>(n);
    std::memcpy(buffer256 + 1, bytes, std::size_t(n));
    return true;
}

bool TKString::GetTKUniStr255(TKUniStr255& name) const
{
    const unsigned long length = GetLength();
    if (length > 255)
        return false;
    name.length = std::uint16_t(length);
    if (length)
        std::memcpy(name.unicode, mText->text.data(), length * sizeof(unsigned short));
    return true;
}

void TKString::GetSubString(unsigned long first, unsigned long last, TKString& target) const
{
    const unsigned long length = GetLength();
    std::u16string piece;
    if (first < length) {
        const unsigned long end = (last + 1 >= length || last + 1 == 0) ? length : last + 1;
        if (end > first)
            piece = mText->text.substr(first, end - first);
    }
    __CFString* s = CFStringCreateMutable();
    s->text = std::move(piece);
    target.Replace(s);
}

int TKString::GetIntValue() const { return CFStringGetIntValue(mText); }
double TKString::GetDoubleValue() const { return CFStringGetDoubleValue(mText); }
TKString::operator __CFString*() const { return mText; }
bool TKString::IsEmpty() const { return GetLength() == 0; }

bool TKString::operator==(const TKString& other) const
{
    return CFStringCompare(mText, other.mText, kCFCompareNonliteral) == kCFCompareEqualTo;
}

bool TKString::operator!=(const TKString& other) const { return !(*this == other); }

bool TKString::operator<(const TKString& other) const
{
    return CFStringCompare(mText, other.mText, kCFCompareNonliteral) == kCFCompareLessThan;
}

bool TKString::operator>(const TKString& other) const
{
    return CFStringCompare(mText, other.mText, kCFCompareNonliteral) == kCFCompareGreaterThan;
}

int TKString::Compare(const TKString& other, bool ignoreCase) const
{
    return CFStringCompare(mText, other.mText, kCFCompareNonliteral | (ignoreCase ? kCFCompareCaseInsensitive : 0));
}

bool TKString::HasSuffix(const TKString& suffix) const { return CFStringHasSuffix(mText, suffix.mText); }

bool TKString::Find(TKString pattern, bool ignoreCase, unsigned long* at) const
{
    const CFRange found = CFStringFind(mText, pattern.mText, ignoreCase ? kCFCompareCaseInsensitive : 0);
    if (found.location == kCFNotFound)
        return false;
    if (at)
        *at = (unsigned long)found.location;
    return true;
}

TKString operator+(TKString first, const TKString& second)
{
    first += second;
    return first;
}
