// New images and the default tags of their kind.
#include "CTIFFImageExpansion.h"

#include <QByteArray>

#include <sys/utsname.h>

#include <cstdlib>

namespace {

constexpr unsigned int kKindNotSupported = 680;

QByteArray UserName()
{
    for (const char* variable : {"USER", "USERNAME"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr)
            return QByteArray(value);
    }
    return QByteArray("unknown");
}

// The running system, as uname names it ("Linux 6.1.0-13-amd64").
QByteArray SystemName()
{
    utsname name{};
    if (uname(&name) != 0)
        return QByteArray("unknown");
    return QByteArray(name.sysname) + ' ' + QByteArray(name.release);
}

} // namespace

unsigned int CTIFFImageExpansion::New(const QString& path, EImage kind)
{
    // DNG images need the DNG tag accessors, which this object does not
    // have yet: refused like an unsupported kind rather than half made.
    if (kind == NOT_SUPPORTED || kind == DNG)
        return kKindNotSupported;
    if (kind != PLAIN_TIFF && kind != TIFF_WITH_EXIF && kind != DNG)
        return 0;
    {
        CAutoMutex hold(&m_Lock);
        const unsigned int created = CTIFFImage::New(path);
        if (created != 0)
            return created;
    }
    if (kind == PLAIN_TIFF)
        return 0;

    SSubfileType full;
    SubfileType(SET, 0, &full, nullptr);
    QByteArray make("Velmora");
    Make(SET, 0, &make, nullptr);
    SResolution resolution{2, {300, 1}, {300, 1}};
    Resolution(SET, 0, &resolution, nullptr);
    QByteArray user = UserName();
    QByteArray host = SystemName();
    QByteArray software("Tarvik");
    Software(SET, 0, &software, nullptr);
    Artist(SET, 0, &user, nullptr);
    HostComputer(SET, 0, &host, nullptr);
    {
        CAutoMutex hold(&m_Lock);
        const unsigned int exif = AddExifIFD();
        if (exif != 0)
            return exif;
    }
    QByteArray version("0220");
    ExifVersion(SET, &version);
    return 0;
}
