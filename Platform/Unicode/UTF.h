// UTF-8 and UTF-16 conversions shared by the platform stand-ins.
#pragma once

#include <cstddef>
#include <string>

namespace tarvik::utf {

// Appends the UTF-8 form of one code point.
inline void appendUTF8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

inline void appendUTF16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(char16_t(cp));
    }
}

// UTF-16 to UTF-8. An unpaired surrogate fails the conversion when `strict`,
// and becomes U+FFFD otherwise.
inline bool toUTF8(const char16_t* units, std::size_t count, std::string& out, bool strict)
{
    out.clear();
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            if (strict)
                return false;
            cp = 0xFFFD;
        }
        appendUTF8(out, cp);
    }
    return true;
}

// UTF-8 to UTF-16. Malformed input (bad continuation, overlong forms,
// surrogates, values above U+10FFFF, a cut sequence) fails when `strict` and
// gives U+FFFD per bad byte otherwise.
inline bool toUTF16(const unsigned char* p, std::size_t count, std::u16string& out, bool strict)
{
    out.clear();
    out.reserve(count);
    std::size_t i = 0;
    while (i < count) {
        const unsigned char c = p[i];
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        bool good = extra >= 0 && i + std::size_t(extra) < count;
        char32_t cp = extra > 0 ? char32_t(c & (0x3F >> extra)) : c;
        for (int k = 1; good && k <= extra; ++k) {
            const unsigned char cc = p[i + std::size_t(k)];
            good = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        good = good && cp >= kMinimum[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!good) {
            if (strict)
                return false;
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        appendUTF16(out, cp);
        i += std::size_t(extra) + 1;
    }
    return true;
}

} // namespace tarvik::utf
