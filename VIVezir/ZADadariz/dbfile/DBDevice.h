#pragma once

#include <QIODevice>

class QBuffer;
class QFile;

// The device routines of the database: each takes a file and a buffer of
// which just one is given, and moves whole records in one request.
namespace DBDevice {

// 700 for both, 710 for neither, else 0 with the given one.
unsigned int Pick(QFile* file, QBuffer* buffer, QIODevice*& device);

enum class ReadResult { Complete, End, Error };
// Reads length bytes, asking again after a part until the device gives no
// more (End).
ReadResult ReadRecord(QIODevice* device, char* data, qint64 length);
// Writes length bytes, going on after a short write with the rest.
bool WriteRecord(QIODevice* device, const char* data, qint64 length);
// True when [position, position + length) lies inside the device, computed
// without overflow.
bool Holds(const QIODevice* device, unsigned long long position, unsigned long long length);
// The alignment rule: writes one zero byte at an odd position; returns the
// even position, or -1 when the byte cannot be written.
qint64 AlignForWrite(QIODevice* device);

} // namespace DBDevice
