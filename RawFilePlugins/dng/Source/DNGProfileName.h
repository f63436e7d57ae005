#pragma once

// Profile names of the colour world as UTF-8 in the stores' fixed fields;
// the record's counted text converts with DNGMetaText.h.

#include "DNGMetaText.h"

#include <QString>

#include <cstring>

namespace RawFile {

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
