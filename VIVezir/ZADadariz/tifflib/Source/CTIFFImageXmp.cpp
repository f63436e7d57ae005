// The XMP forwarders of the image object, generated from the packet's schema
// tables: one per property accessor. The order of locks is always the image
// lock here, the packet lock in the accessor, the document lock below it.
#include "CTIFFImageExpansion.h"

template <typename Accessor>
bool CTIFFImageExpansion::ForwardXmp(bool set, Accessor accessor)
{
    CAutoMutex hold(&m_Lock);
    CXmpAddon* packet = GetDNGXMPData();
    if (packet == nullptr)
        return false;
    const bool done = accessor(*packet);
    if (set)
        m_bXmpChanged = true;
    return done;
}

#define TIFF_XMP_DEFINE_SINGLE(accessor, key, name, type, extra)                                    \
    bool CTIFFImageExpansion::XMP_##accessor(bool set, type& value)                                 \
    {                                                                                               \
        return ForwardXmp(set, [&](CXmpAddon& packet) { return packet.accessor(set, value); });     \
    }
#define TIFF_XMP_DEFINE_LIST(accessor, key, name, type, container, fallback)                        \
    bool CTIFFImageExpansion::XMP_##accessor(bool set, QList<type>& value)                          \
    {                                                                                               \
        return ForwardXmp(set, [&](CXmpAddon& packet) { return packet.accessor(set, value); });     \
    }
#define TIFF_XMP_DEFINE_LANG(accessor, key, name, type, container)                                  \
    bool CTIFFImageExpansion::XMP_##accessor(bool set, type& value, QString language)               \
    {                                                                                               \
        return ForwardXmp(set, [&](CXmpAddon& packet) { return packet.accessor(set, value, language); }); \
    }
#define TIFF_XMP_DEFINE_OWN(accessor, type) TIFF_XMP_DEFINE_SINGLE(accessor, , , type, )

XMP_ALL_TABLES(TIFF_XMP_DEFINE_SINGLE, TIFF_XMP_DEFINE_LIST, TIFF_XMP_DEFINE_LANG, TIFF_XMP_DEFINE_SINGLE)
XMP_OWN_SHAPES(TIFF_XMP_DEFINE_OWN)

int CTIFFImageExpansion::XMP_exifSetDateTimeNowHelper()
{
    ForwardXmp(true, [](CXmpAddon& packet) {
        const xmpDateTime now = CXmpAddon::getCurrentDateTime();
        xmpDateTime original = now;
        xmpDateTime digitized = now;
        packet.exifDateTimeOriginal(true, original);
        packet.exifDateTimeDigitized(true, digitized);
        return true;
    });
    return 0;
}
