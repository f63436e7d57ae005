#pragma once

// Profile names of the colour world between the record's counted UTF-16
// text and the stores' texts.

#include "RawFilePluginShared.h"

#include <QString>

#include <cstring>

namespace RawFile {

// The text of a counted name; a count above the field reads as the field.
inline QString NameOf(const RFPString& name)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(name.units), int(name.Length()));
}

// A name as the record's text: at most 255 UTF-16 units and their count.
inline RFPString RecordNameOf(const QString& text)
{
    RFPString name{};
    name.Assign(reinterpret_cast<const UInt16*>(text.utf16()), std::size_t(text.size()));
    return name;
}

// A name as UTF-8 with its terminating zero in a field of `bytes`: cut at a
// character boundary so the text fits, the rest of the field cleared.
inline void WriteUtf8Name(const QString& text, char* field, std::size_t bytes)
{
    QByteArray utf8 = text.toUtf8();
    if (std::size_t(utf8.size()) >= bytes) {
        int end = int(bytes) - 1;
        // Step back over continuation bytes to the start of the cut character.
        while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        utf8.truncate(end);
    }
    std::memset(field, 0, bytes);
    std::memcpy(field, utf8.constData(), std::size_t(utf8.size()));
}

// A NUL-terminated UTF-8 name of a field of `bytes` (no terminator: the
// whole field).
inline QString ReadUtf8Name(const char* field, std::size_t bytes)
{
    return QString::fromUtf8(field, int(::strnlen(field, bytes)));
}

} // namespace RawFile
