#pragma once

// Helpers of the container tests: hand-made TIFF bytes in either byte order,
// temporary folders and whole-file reads.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace TiffTest {

struct Entry
{
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    std::uint32_t value; // written as the 4 value bytes: inline values go in raw
    bool rawValue = false; // true: `value`'s bytes as given, in file order
};

// Builds a file byte by byte; offsets are chosen by the caller.
class Bytes
{
public:
    explicit Bytes(bool bigEndian) : m_big(bigEndian) {}

    void Header(std::uint32_t firstIFD)
    {
        m_data.clear();
        m_pos = 0;
        PutByte(m_big ? 'M' : 'I');
        PutByte(m_big ? 'M' : 'I');
        U16(42);
        U32(firstIFD);
    }
    void At(std::size_t offset)
    {
        if (m_data.size() < offset)
            m_data.resize(offset, '\0');
        m_pos = offset;
    }
    void U16(std::uint32_t v) { Put(v, 2); }
    void U32(std::uint32_t v) { Put(v, 4); }
    void Raw(std::initializer_list<int> bytes)
    {
        for (const int b : bytes)
            PutByte(static_cast<char>(b));
    }
    // A directory with the given entries; inline SHORT values go in the first
    // two bytes of the field (as in a file), everything else as one u32.
    void Directory(std::size_t offset, const std::vector<Entry>& entries, std::uint32_t next)
    {
        At(offset);
        U16(static_cast<std::uint32_t>(entries.size()));
        for (const Entry& e : entries) {
            U16(e.tag);
            U16(e.type);
            U32(e.count);
            if (e.type == 3 && e.count <= 2 && !e.rawValue) {
                U16(e.value & 0xFFFF);
                U16(e.count == 2 ? e.value >> 16 : 0);
            } else {
                U32(e.value);
            }
        }
        U32(next);
    }
    QByteArray Data() const { return QByteArray(m_data.data(), static_cast<int>(m_data.size())); }
    std::size_t Size() const { return m_data.size(); }

private:
    void PutByte(char c)
    {
        if (m_pos >= m_data.size())
            m_data.resize(m_pos + 1, '\0');
        m_data[m_pos++] = c;
    }
    void Put(std::uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i) {
            const int shift = m_big ? 8 * (width - 1 - i) : 8 * i;
            PutByte(static_cast<char>((v >> shift) & 0xFF));
        }
    }

    bool m_big;
    std::string m_data;
    std::size_t m_pos = 0;
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data);
// A little-endian grey image of 4 x 2 pixels in one strip, without tags
// 50740 and 700: a file the independent tools accept and rewrite.
QString GreyFile(const QTemporaryDir& dir, const QString& name);

struct ToolRun
{
    int exitCode; // -1 when the tool did not run or did not end normally
    QByteArray out;
    QByteArray err;
};
// Runs a tool with a fixed argument vector, no shell between.
ToolRun RunTool(const QString& program, const QStringList& arguments);
QByteArray ReadFile(const QString& path);
std::uint32_t FileU32(const QByteArray& data, std::size_t offset, bool bigEndian);
std::uint16_t FileU16(const QByteArray& data, std::size_t offset, bool bigEndian);

} // namespace TiffTest
