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
    // A short read goes on after the bytes it gave, until none come.
    qint64 done = 0;
    while (done < length) {
        const qint64 got = device->read(data + done, length - done);
        if (got < 0)
            return ReadResult::Error;
        if (got == 0)
            return ReadResult::End;
        done += got;
    }
    return ReadResult::Complete;
}

bool WriteRecord(QIODevice* device, const char* data, qint64 length)
{
    // A short write goes on after the bytes it took, never writes them twice.
    qint64 done = 0;
    while (done < length) {
        const qint64 put = device->write(data + done, length - done);
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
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
