#include "CFString.h"

#include <UTF.h>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

const CFObject* CFRetain(const CFObject* object)
{
    if (object)
        object->refCount.fetch_add(1, std::memory_order_relaxed);
    return object;
}

void CFRelease(const CFObject* object)
{
    if (object && object->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete object;
}

namespace {

constexpr char16_t kMacRomanHigh[128] = {
#include "MacRomanTable.inc"
};

// Reverse table: UTF-16 unit to Mac Roman byte, 0 where there is none (the
// byte 0 itself maps from the unit 0, handled before the look-up).
struct MacRomanEncoder {
    std::array<std::uint8_t, 65536> byteOf{};
    MacRomanEncoder()
    {
        for (unsigned b = 1; b < 128; ++b)
            byteOf[b] = std::uint8_t(b);
        for (unsigned b = 0; b < 128; ++b)
            byteOf[kMacRomanHigh[b]] = std::uint8_t(b + 128);
    }
};

const MacRomanEncoder& macRomanEncoder()
{
    static const MacRomanEncoder encoder;
    return encoder;
}

bool isUTF8(CFStringEncoding encoding) { return encoding == kCFStringEncodingUTF8; }

bool decodeUTF8(const unsigned char* p, CFIndex count, std::u16string& out)
{
    return tarvik::utf::toUTF16(p, std::size_t(count), out, true);
}

void decodeMacRoman(const unsigned char* p, CFIndex count, std::u16string& out)
{
    out.resize(std::size_t(count));
    for (CFIndex i = 0; i < count; ++i)
        out[std::size_t(i)] = p[i] < 128 ? char16_t(p[i]) : kMacRomanHigh[p[i] - 128];
}

// The UTF-8 form; false for an unpaired surrogate.
bool encodeUTF8(const std::u16string& text, std::string& out)
{
    return tarvik::utf::toUTF8(text.data(), text.size(), out, true);
}

bool encodeMacRomanDirect(const std::u16string& text, std::string& out)
{
    const auto& enc = macRomanEncoder();
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        const std::uint8_t b = enc.byteOf[u];
        if (b == 0 && u != 0)
            return false;
        out[i] = char(b);
    }
    return true;
}

icu::UnicodeString toIcu(const std::u16string& s) { return icu::UnicodeString(s.data(), int32_t(s.size())); }

std::u16string fromIcu(const icu::UnicodeString& s) { return std::u16string(s.getBuffer(), std::size_t(s.length())); }

std::u16string normalized(const std::u16string& s, bool decompose)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* norm =
        decompose ? icu::Normalizer2::getNFDInstance(status) : icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return s;
    icu::UnicodeString result = norm->normalize(toIcu(s), status);
    return U_FAILURE(status) ? s : fromIcu(result);
}

// Mac Roman holds precomposed letters only: a decomposed sequence such as e
// followed by a combining acute accent is encoded from its composed form.
bool encodeMacRoman(const std::u16string& text, std::string& out)
{
    return encodeMacRomanDirect(text, out) || encodeMacRomanDirect(normalized(text, false), out);
}

bool encode(const std::u16string& text, CFStringEncoding encoding, std::string& out)
{
    return isUTF8(encoding) ? encodeUTF8(text, out) : encodeMacRoman(text, out);
}

// Simple (one-to-one) case folding keeps every index of the text valid.
std::u16string foldCase(const std::u16string& s)
{
    std::u16string out(s);
    for (auto& u : out) {
        if (u < 0xD800 || u > 0xDFFF)
            u = char16_t(u_foldCase(u, U_FOLD_CASE_DEFAULT));
    }
    return out;
}

} // namespace

CFMutableStringRef CFStringCreateMutable() { return new __CFString; }

CFMutableStringRef CFStringCreateMutableCopy(CFStringRef source)
{
    auto* s = new __CFString;
    if (source)
        s->text = source->text;
    return s;
}

CFMutableStringRef CFStringCreateWithCharacters(const char16_t* units, CFIndex count)
{
    auto* s = new __CFString;
    if (units && count > 0)
        s->text.assign(units, std::size_t(count));
    return s;
}

CFMutableStringRef CFStringCreateWithBytes(const char* bytes, CFIndex count, CFStringEncoding encoding)
{
    auto* s = new __CFString;
    if (count <= 0 || !bytes)
        return s;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    if (isUTF8(encoding)) {
        if (!decodeUTF8(p, count, s->text)) {
            CFRelease(s);
            return nullptr;
        }
    } else {
        decodeMacRoman(p, count, s->text);
    }
    return s;
}

CFIndex CFStringGetLength(CFStringRef string) { return string ? CFIndex(string->text.size()) : 0; }

void CFStringGetCharacters(CFStringRef string, CFRange range, char16_t* out)
{
    if (!string || range.location < 0 || range.length <= 0)
        return;
    const std::size_t from = std::size_t(range.location);
    if (from >= string->text.size())
        return;
    const std::size_t n = std::min(std::size_t(range.length), string->text.size() - from);
    std::copy_n(string->text.data() + from, n, out);
}

CFIndex CFStringGetBytes(CFStringRef string, CFStringEncoding encoding, char* out, CFIndex capacity)
{
    std::string bytes;
    if (!string || !encode(string->text, encoding, bytes))
        return -1;
    if (out) {
        if (CFIndex(bytes.size()) > capacity)
            return -1;
        std::memcpy(out, bytes.data(), bytes.size());
    }
    return CFIndex(bytes.size());
}

bool CFStringGetCString(CFStringRef string, char* buffer, CFIndex size, CFStringEncoding encoding)
{
    if (!buffer || size <= 0)
        return false;
    std::string bytes;
    if (!string || !encode(string->text, encoding, bytes) || CFIndex(bytes.size()) + 1 > size)
        return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    buffer[bytes.size()] = '\0';
    return true;
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding)
{
    return isUTF8(encoding) ? length * 3 : length;
}

void CFStringAppendCharacters(CFMutableStringRef string, const char16_t* units, CFIndex count)
{
    if (string && units && count > 0)
        string->text.append(units, std::size_t(count));
}

void CFStringAppend(CFMutableStringRef string, CFStringRef appended)
{
    if (string && appended)
        string->text.append(appended->text);
}

void CFStringDelete(CFMutableStringRef string, CFRange range)
{
    if (!string || range.location < 0 || range.length <= 0 || std::size_t(range.location) >= string->text.size())
        return;
    string->text.erase(std::size_t(range.location), std::size_t(range.length));
}

void CFStringReplaceAll(CFMutableStringRef string, CFStringRef replacement)
{
    if (string)
        string->text = replacement ? replacement->text : std::u16string();
}

CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFStringCompareFlags options)
{
    std::u16string x = a ? a->text : std::u16string();
    std::u16string y = b ? b->text : std::u16string();
    if (options & kCFCompareNonliteral) {
        x = normalized(x, true);
        y = normalized(y, true);
    }
    if (options & kCFCompareCaseInsensitive) {
        x = foldCase(x);
        y = foldCase(y);
    }
    const int c = x.compare(y);
    return c < 0 ? kCFCompareLessThan : (c > 0 ? kCFCompareGreaterThan : kCFCompareEqualTo);
}

bool CFStringHasSuffix(CFStringRef string, CFStringRef suffix)
{
    if (!string || !suffix)
        return false;
    const auto& t = string->text;
    const auto& s = suffix->text;
    return s.size() <= t.size() && std::equal(s.begin(), s.end(), t.end() - std::ptrdiff_t(s.size()));
}

CFRange CFStringFind(CFStringRef string, CFStringRef pattern, CFStringCompareFlags options)
{
    if (!string || !pattern || pattern->text.empty())
        return {kCFNotFound, 0};
    const bool fold = options & kCFCompareCaseInsensitive;
    const std::u16string hay = fold ? foldCase(string->text) : string->text;
    const std::u16string needle = fold ? foldCase(pattern->text) : pattern->text;
    const std::size_t at = hay.find(needle);
    if (at == std::u16string::npos)
        return {kCFNotFound, 0};
    return {CFIndex(at), CFIndex(needle.size())};
}

namespace {

// The leading ASCII run of the text after white space, for the numeric parsers.
std::string numericPrefix(CFStringRef string)
{
    std::string out;
    if (!string)
        return out;
    std::size_t i = 0;
    const auto& t = string->text;
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t' || t[i] == u'\n' || t[i] == u'\r' || t[i] == u'\f' || t[i] == u'\v'))
        ++i;
    for (; i < t.size() && t[i] < 0x80; ++i)
        out.push_back(char(t[i]));
    return out;
}

// Steps over one leading sign; true when it was a minus.
bool takeSign(const std::string& text, std::size_t& i)
{
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

} // namespace

int CFStringGetIntValue(CFStringRef string)
{
    const std::string text = numericPrefix(string);
    std::size_t i = 0;
    const bool negative = takeSign(text, i);
    long long value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    }
    if (!any)
        return 0;
    if (negative)
        value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

double CFStringGetDoubleValue(CFStringRef string)
{
    const std::string text = numericPrefix(string);
    std::size_t i = 0;
    const bool negative = takeSign(text, i);
    // One sign only: from_chars would take a second minus as its own.
    if (i < text.size() && text[i] == '-')
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    return negative ? -value : value;
}

std::string CFStringToUTF8(CFStringRef string)
{
    // Unpaired surrogates cannot be written; they become U+FFFD.
    std::string out;
    if (string)
        tarvik::utf::toUTF8(string->text.data(), string->text.size(), out, false);
    return out;
}

CFMutableStringRef CFStringCreateWithUTF8(const std::string& text)
{
    CFMutableStringRef s = CFStringCreateWithBytes(text.data(), CFIndex(text.size()), kCFStringEncodingUTF8);
    return s ? s : CFStringCreateMutable();
}

// ---------------------------------------------------------------------------
// Formatting

namespace {

void appendAscii(std::u16string& out, const char* text, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(char16_t(static_cast<unsigned char>(text[i])));
}

template <typename T>
bool formatOne(std::u16string& out, const std::string& spec, T value, bool macRomanBytes = false)
{
    char small[128];
    std::vector<char> big;
    const char* text = small;
    const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
    if (n < 0)
        return false;
    if (std::size_t(n) >= sizeof small) {
        big.resize(std::size_t(n) + 1);
        std::snprintf(big.data(), big.size(), spec.c_str(), value);
        text = big.data();
    }
    if (macRomanBytes) {
        std::u16string decoded;
        decodeMacRoman(reinterpret_cast<const unsigned char*>(text), n, decoded);
        out += decoded;
    } else {
        appendAscii(out, text, std::size_t(n));
    }
    return true;
}

} // namespace

CFMutableStringRef CFStringCreateWithFormatAndArguments(CFStringRef format, va_list args)
{
    if (!format)
        return nullptr;
    const std::u16string& f = format->text;
    std::u16string out;
    va_list ap;
    va_copy(ap, args);
    bool ok = true;
    std::size_t i = 0;
    while (ok && i < f.size()) {
        if (f[i] != u'%') {
            out.push_back(f[i++]);
            continue;
        }
        std::string spec = "%";
        ++i;
        // flags
        while (i < f.size() && f[i] != 0 && f[i] < 0x80 && std::strchr("-+ #0'", int(f[i])))
            spec.push_back(char(f[i++]));
        // width
        if (i < f.size() && f[i] == u'*') {
            spec += std::to_string(va_arg(ap, int));
            ++i;
        } else {
            while (i < f.size() && f[i] >= u'0' && f[i] <= u'9')
                spec.push_back(char(f[i++]));
        }
        // precision
        if (i < f.size() && f[i] == u'.') {
            spec.push_back('.');
            ++i;
            if (i < f.size() && f[i] == u'*') {
                spec += std::to_string(va_arg(ap, int));
                ++i;
            } else {
                while (i < f.size() && f[i] >= u'0' && f[i] <= u'9')
                    spec.push_back(char(f[i++]));
            }
        }
        // length
        std::string length;
        while (i < f.size() && f[i] < 0x80 && std::strchr("hlqLzjt", int(f[i])) && f[i] != 0) {
            if (f[i] == u'q')
                length += "ll";
            else
                length.push_back(char(f[i]));
            ++i;
        }
        if (i >= f.size()) {
            ok = false;
            break;
        }
        const char16_t conv = f[i++];
        switch (conv) {
        case u'%':
            out.push_back(u'%');
            break;
        case u'@': {
            auto* object = va_arg(ap, const CFObject*);
            const auto* str = dynamic_cast<const __CFString*>(object);
            out += str ? str->text : u"(null)";
            break;
        }
        case u'd':
        case u'i':
        case u'u':
        case u'o':
        case u'x':
        case u'X':
        case u'c': {
            spec += length;
            spec.push_back(char(conv));
            const bool isSigned = conv == u'd' || conv == u'i';
            if (conv == u'c')
                ok = formatOne(out, spec, va_arg(ap, int), true);
            else if (length == "ll" || length == "j")
                ok = isSigned ? formatOne(out, spec, va_arg(ap, long long)) : formatOne(out, spec, va_arg(ap, unsigned long long));
            else if (length == "l" || length == "z" || length == "t")
                ok = isSigned ? formatOne(out, spec, va_arg(ap, long)) : formatOne(out, spec, va_arg(ap, unsigned long));
            else
                ok = isSigned ? formatOne(out, spec, va_arg(ap, int)) : formatOne(out, spec, va_arg(ap, unsigned int));
            break;
        }
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            spec.push_back(char(conv));
            if (length == "L")
                ok = formatOne(out, spec.insert(spec.size() - 1, "L"), va_arg(ap, long double));
            else
                ok = formatOne(out, spec, va_arg(ap, double));
            break;
        case u's':
            spec.push_back('s');
            ok = formatOne(out, spec, va_arg(ap, const char*), true);
            break;
        case u'p':
            spec.push_back('p');
            ok = formatOne(out, spec, va_arg(ap, void*));
            break;
        default:
            ok = false;
            break;
        }
    }
    va_end(ap);
    if (!ok)
        return nullptr;
    auto* s = new __CFString;
    s->text = std::move(out);
    return s;
}
