#include "TiffTestFiles.h"

#include <QFile>
#include <QProcess>

namespace TiffTest {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
    return path;
}

QString GreyFile(const QTemporaryDir& dir, const QString& name)
{
    Bytes b(false);
    b.Header(8);
    b.Directory(8,
                {{256, 3, 1, 4}, {257, 3, 1, 2}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 1},
                 {273, 4, 1, 200}, {277, 3, 1, 1}, {278, 3, 1, 2}, {279, 4, 1, 8}, {305, 2, 5, 160}},
                0);
    b.At(160);
    b.Raw({'T', 'o', 'o', 'l', 0});
    b.At(200);
    b.Raw({1, 2, 3, 4, 5, 6, 7, 8});
    return WriteFile(dir, name, b.Data());
}

ToolRun RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return ToolRun{-1, {}, {}};
    return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   process.readAllStandardOutput(), process.readAllStandardError()};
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
