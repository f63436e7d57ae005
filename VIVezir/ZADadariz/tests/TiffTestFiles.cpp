#include "TiffTestFiles.h"

#include <QFile>

namespace TiffTest {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::uint32_t FileU32(const QByteArray& data, std::size_t offset, bool bigEndian)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<std::uint8_t>(data.at(static_cast<int>(offset) + i));
        v |= std::uint32_t(b) << (bigEndian ? 8 * (3 - i) : 8 * i);
    }
    return v;
}

std::uint16_t FileU16(const QByteArray& data, std::size_t offset, bool bigEndian)
{
    const auto b0 = static_cast<std::uint8_t>(data.at(static_cast<int>(offset)));
    const auto b1 = static_cast<std::uint8_t>(data.at(static_cast<int>(offset) + 1));
    return static_cast<std::uint16_t>(bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0);
}

} // namespace TiffTest
