#pragma once

// Text conversions of the capture metadata records: counted UTF-16 texts,
// 256-byte 8-bit texts in the platform's encoding (Mac Roman) and the
// bridge's one-byte-per-unit texts. No field is read past its end, and every
// 256-byte field written ends with a zero byte.

#include "RawFilePluginShared.h"

#include "TKString.h"

#include <QString>

#include <cstddef>
#include <cstring>
#include <string>

namespace RawFile {

inline QString TextOf(const RFPString& record)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(record.units), int(record.Length()));
}

// At most 255 units; the rest of the field is cleared.
inline void PutText(const QString& text, RFPString& record)
{
    record.Assign(reinterpret_cast<const UInt16*>(text.utf16()), std::size_t(text.size()));
}

inline RFPString RecordOf(const QString& text)
{
    RFPString record{};
    PutText(text, record);
    return record;
}

// The text of a 256-byte field: up to its first zero byte, at most its size.
inline QString TextOf(const char* field, std::size_t size)
{
    const std::string bytes(field, strnlen(field, size));
    const TKString text(bytes.c_str(), kTKEncodingMacRoman);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.GetUniCharString()), int(text.GetLength()));
}

// The Mac Roman form of at most `limit` characters of `text`; a character
// Mac Roman lacks becomes '?'.
inline std::string MacRomanOf(const QString& text, std::size_t limit)
{
    const QString head = text.left(int(limit));
    TKString whole;
    whole.SetCharacters(static_cast<unsigned long>(head.size()), head.utf16());
    if (const char* converted = whole.GetCString(kTKEncodingMacRoman))
        return std::string(converted).substr(0, limit);
    std::string bytes;
    for (const QChar c : head) {
        const unsigned short unit = c.unicode();
        TKString one;
        one.SetCharacters(1, &unit);
        char out[4] = {};
        bytes += one.GetCString(out, sizeof(out), kTKEncodingMacRoman) && out[0] != '\0' ? out[0] : '?';
    }
    return bytes;
}

// Clears the field, then writes at most size - 1 bytes of the text's Mac
// Roman form, so a zero byte always ends it.
inline void PutText(const QString& text, char* field, std::size_t size)
{
    std::memset(field, 0, size);
    const std::string bytes = MacRomanOf(text, size - 1);
    std::memcpy(field, bytes.data(), strnlen(bytes.c_str(), size - 1));
}

template <std::size_t N>
QString TextOf(const char (&field)[N])
{
    return TextOf(field, N);
}

template <std::size_t N>
void PutText(const QString& text, char (&field)[N])
{
    PutText(text, field, N);
}

// A bounded copy between two 256-byte 8-bit fields: at most N - 1 bytes up
// to the first zero, the rest cleared.
template <std::size_t N>
void CopyText(const char* from, std::size_t fromSize, char (&to)[N])
{
    std::memset(to, 0, N);
    std::memcpy(to, from, strnlen(from, fromSize < N - 1 ? fromSize : N - 1));
}

} // namespace RawFile
