#pragma once

// What the image-record tests share: the loaded plug-in, files on both
// roads in a temporary folder, record builders and a look at a written file
// through the container.

#include "RawDngApi.h"

#include "DngBridgeTestFiles.h"
#include "RawFilePluginShared.h"

#include "CTIFFImageExpansion.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace ImageTest {

using namespace RawFile;
using namespace DngTestFiles;

using Op = CTIFFImageExpansion::EOperation;

inline constexpr unsigned int kRawIfd = 1;

inline UInt32 IdOf(const char* code);

inline RFPImageInfo Info(UInt32 width, UInt32 height, UInt32 bits, const char* layout, UInt32 compression = 0)
{
    return RFPImageInfo{width, height, bits, IdOf(layout), compression};
}

// The id of a four-character text.
inline UInt32 IdOf(const char* code)
{
    return UInt32(std::uint8_t(code[0])) << 24 | UInt32(std::uint8_t(code[1])) << 16 | UInt32(std::uint8_t(code[2])) << 8
        | UInt32(std::uint8_t(code[3]));
}

inline std::string Code(UInt32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((code >> shift) & 0xFF);
    return text;
}

inline std::vector<std::uint8_t> Pattern(unsigned int bytes, unsigned int seed)
{
    std::vector<std::uint8_t> data(bytes);
    for (unsigned int i = 0; i < bytes; ++i)
        data[i] = std::uint8_t((i * 31 + seed) & 0xFF);
    return data;
}

class RawDngImageRecords : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        m_api = RawDngApi::Get(&error);
        ASSERT_NE(m_api, nullptr) << error.toStdString();
    }
    void TearDown() override
    {
        for (QVPHandle handle : m_open)
            m_api->Close(handle);
    }

    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A DNG with the container's own private data: it takes the container
    // road, with its raw image in directory 1.
    QVPHandle ContainerFile(const char* name)
    {
        if (!WriteContainerDng(File(name)))
            return nullptr;
        return Opened(name);
    }
    QVPHandle BridgeFile(const char* name)
    {
        QVPHandle handle = nullptr;
        if (m_api->Create(File(name), handle) != 0)
            return nullptr;
        m_open.push_back(handle);
        return handle;
    }
    QVPHandle Opened(const char* name)
    {
        QVPHandle handle = nullptr;
        if (m_api->Open(File(name), handle) != 0)
            return nullptr;
        m_open.push_back(handle);
        return handle;
    }
    // Flushes and closes, so that the file can be looked at from outside.
    void Done(QVPHandle handle)
    {
        ASSERT_EQ(m_api->Flush(handle), 0);
        m_api->Close(handle);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), handle), m_open.end());
    }

    RawDngApi* m_api = nullptr;
    QTemporaryDir m_dir;
    std::vector<QVPHandle> m_open;
};

// Opens a file with the container to read what the plug-in wrote.
struct Inspect
{
    explicit Inspect(const QString& file) { ok = image.Open(file) == 0; }
    QList<unsigned short> Bits(unsigned int ifd)
    {
        QList<unsigned short> bits;
        image.BitsPerSample(Op::GET, ifd, &bits, nullptr);
        return bits;
    }
    unsigned int Photometric(unsigned int ifd)
    {
        EPhotometricInterpretation value = PhotometricRGB;
        return image.PhotometricInterpretation(Op::GET, ifd, &value, nullptr) == 0 ? unsigned(value) : 0;
    }
    QByteArray Cfa(unsigned int ifd)
    {
        QByteArray pattern;
        image.CFAPattern(Op::GET, ifd, &pattern, nullptr);
        return pattern;
    }
    std::vector<std::uint8_t> Pixels(unsigned int ifd)
    {
        void* data = nullptr;
        unsigned int size = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        bool uncompressed = false;
        ECompression compression = CompressionNone;
        if (image.GetImageData(ifd, width, height, &data, size, true, uncompressed, compression, true) != 0)
            return {};
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        return std::vector<std::uint8_t>(bytes, bytes + size);
    }

    CTIFFImageExpansion image;
    bool ok = false;
};

// A correction record with a distinct value in every field.
inline RFPCorrectionMetaData Correction()
{
    RFPCorrectionMetaData record{};
    record.BlackOffset = 256;
    record.NumBlackOffsetImages = 3;
    record.NumBlackRefImages = 4;
    record.BlackOffsetRange1 = 5;
    record.BlackOffsetRange2 = 6;
    record.BlackRefRange1 = 7;
    record.BlackRefRange2 = 8;
    record.Reserved = 9;
    record.BlackOffsetIntegrationTime = 0.25;
    record.BlackRefIntegrationTime = 1.5;
    record.BlackOffsetAge = 30;
    record.BlackRefAge = 3600;
    record.RawDataIsBalanced = 1;
    record.MultishotCorrectionApplied = 1;
    record.Reserved1 = 11;
    record.Reserved2 = 70000;
    record.BlinkerFilterTimeThreshold = 0.125;
    record.Temperature = 31.5;
    record.TemperatureBlackOffset = 30.25;
    record.TemperatureBlackRef = 29.75;
    return record;
}


// A name of `count` units (the count as given, the units at most 255).
inline RFPString Name(std::size_t count, char16_t first = u'a')
{
    RFPString name{};
    name.count = static_cast<UInt16>(count);
    for (std::size_t i = 0; i < count && i < kPIStringCapacity; ++i)
        name.units[i] = static_cast<UInt16>(first + i % 26);
    return name;
}

} // namespace ImageTest
