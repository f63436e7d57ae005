#include "DBDevice.h"

#include <QBuffer>
#include <QFile>

namespace DBDevice {

unsigned int Pick(QFile* file, QBuffer* buffer, QIODevice*& device)
{
    device = nullptr;
    if (file && buffer)
        return 700;
    if (!file && !buffer)
        return 710;
    device = file ? static_cast<QIODevice*>(file) : static_cast<QIODevice*>(buffer);
    return 0;
}

ReadResult ReadRecord(QIODevice* device, char* data, qint64 length)
{
    qint64 got = device->read(data, length);
    if (got > 0 && got < length)
        got = device->read(data, length);
    if (got < 0)
        return ReadResult::Error;
    return got == length ? ReadResult::Complete : ReadResult::End;
}

bool WriteRecord(QIODevice* device, const char* data, qint64 length)
{
    qint64 put = device->write(data, length);
    if (put >= 0 && put < length)
        put = device->write(data, length);
    return put == length;
}

bool Holds(const QIODevice* device, unsigned long long position, unsigned long long length)
{
    const qint64 size = device->size();
    if (size < 0)
        return false;
    const auto end = static_cast<unsigned long long>(size);
    return position <= end && length <= end - position;
}

qint64 AlignForWrite(QIODevice* device)
{
    const qint64 position = device->pos();
    if ((position & 1) == 0)
        return position;
    const char zero = 0;
    return device->write(&zero, 1) == 1 ? position + 1 : -1;
}

} // namespace DBDevice
