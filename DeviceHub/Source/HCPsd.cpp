#include "HCPsd.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kHeaderSize = 40;
// Sides above this are refused by the reader before anything is allocated:
// far beyond any sensor, and small enough that a few channels of 16-bit
// samples stay within memory.
constexpr std::uint32_t kMaxSide = 30000;
constexpr int kMaxChannels = 255; // the channel count is one byte of the file

struct Shape {
    int width;
    int height;
    int channels;
    int bits;

    std::size_t SampleBytes() const { return static_cast<std::size_t>((bits + 7) / 8); }
    std::uint64_t PlaneSamples() const { return std::uint64_t(width) * std::uint64_t(height); }
    std::uint64_t PlaneBytes() const { return PlaneSamples() * SampleBytes(); }
    std::uint64_t DataBytes() const { return PlaneBytes() * std::uint64_t(channels); }
    bool Valid() const
    {
        return width >= 0 && height >= 0 && channels >= 1 && channels <= kMaxChannels && bits >= 1 && bits <= 16;
    }
};

void putBig16(unsigned char* at, unsigned value)
{
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

void putBig32(unsigned char* at, std::uint32_t value)
{
    putBig16(at, value >> 16);
    putBig16(at + 2, value & 0xffffu);
}

unsigned big16(const unsigned char* at)
{
    return (unsigned(at[0]) << 8) | at[1];
}

std::uint32_t big32(const unsigned char* at)
{
    return (std::uint32_t(big16(at)) << 16) | big16(at + 2);
}

// Between 2-byte samples in machine order at the low end and big-endian
// samples filling the top of 16 bits.
void samplesToFile(std::uint16_t* samples, std::uint64_t count, int bits)
{
    const unsigned shift = unsigned(16 - bits);
    auto* bytes = reinterpret_cast<unsigned char*>(samples);
    for (std::uint64_t i = 0; i < count; ++i) {
        const unsigned value = unsigned(samples[i] << shift) & 0xffffu;
        putBig16(bytes + 2 * i, value);
    }
}

void samplesFromFile(std::uint16_t* samples, std::uint64_t count, int bits)
{
    const unsigned shift = unsigned(16 - bits);
    const auto* bytes = reinterpret_cast<const unsigned char*>(samples);
    for (std::uint64_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::uint16_t>(big16(bytes + 2 * i) >> shift);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Copies the planes into one buffer in file form and writes the file.
int writeFile(const char* path, const void* const* planes, const Shape& shape)
{
    if (path == nullptr || planes == nullptr || !shape.Valid())
        return -1;
    for (int c = 0; c < shape.channels; ++c)
        if (planes[c] == nullptr && shape.PlaneBytes() != 0)
            return -1;

    unsigned char header[kHeaderSize] = {};
    std::memcpy(header, "8BPS", 4);
    putBig16(header + 4, 1);
    putBig16(header + 12, unsigned(shape.channels));
    putBig32(header + 14, std::uint32_t(shape.height));
    putBig32(header + 18, std::uint32_t(shape.width));
    putBig16(header + 22, shape.bits > 8 ? 16 : 8);
    const unsigned mode = shape.channels == 1 ? 1 : shape.channels == 3 ? 3 : shape.channels == 4 ? 4 : 0;
    putBig16(header + 24, mode);

    // Held as 16-bit words so that 2-byte samples are aligned.
    std::vector<std::uint16_t> words;
    try {
        words.resize((shape.DataBytes() + 1) / 2);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    auto* data = reinterpret_cast<unsigned char*>(words.data());
    const std::uint64_t dataBytes = shape.DataBytes();
    for (int c = 0; c < shape.channels; ++c)
        if (shape.PlaneBytes() != 0)
            std::memcpy(data + std::size_t(c) * shape.PlaneBytes(), planes[c], shape.PlaneBytes());
    if (shape.bits > 8)
        samplesToFile(words.data(), dataBytes / 2, shape.bits);

    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return -1;
    bool written = std::fwrite(header, 1, kHeaderSize, file) == kHeaderSize;
    if (written && dataBytes != 0)
        written = std::fwrite(data, 1, dataBytes, file) == dataBytes;
    const int closed = std::fclose(file);
    return written && closed == 0 ? 0 : -1;
}

// The bytes of a file to read, from disk or from memory.
class Source {
public:
    virtual ~Source() = default;
    virtual std::uint64_t Size() const = 0;
    virtual bool Read(void* destination, std::uint64_t count) = 0;
};

class FileSource final : public Source {
public:
    explicit FileSource(std::FILE* file)
        : mFile(file)
    {
        if (std::fseek(file, 0, SEEK_END) == 0) {
            const long end = std::ftell(file);
            mSize = end > 0 ? std::uint64_t(end) : 0;
        }
        std::rewind(file);
    }
    std::uint64_t Size() const override { return mSize; }
    bool Read(void* destination, std::uint64_t count) override
    {
        return std::fread(destination, 1, count, mFile) == count;
    }

private:
    std::FILE* mFile;
    std::uint64_t mSize = 0;
};

class MemorySource final : public Source {
public:
    MemorySource(const void* bytes, std::size_t size)
        : mBytes(static_cast<const unsigned char*>(bytes))
        , mSize(bytes != nullptr ? size : 0)
    {
    }
    std::uint64_t Size() const override { return mSize; }
    bool Read(void* destination, std::uint64_t count) override
    {
        if (count > mSize - mOffset)
            return false;
        std::memcpy(destination, mBytes + mOffset, count);
        mOffset += count;
        return true;
    }

private:
    const unsigned char* mBytes;
    std::uint64_t mSize;
    std::uint64_t mOffset = 0;
};

bool readFile(Source& source, void** planes, const Shape& wanted)
{
    if (planes == nullptr || !wanted.Valid() || wanted.width <= 0 || wanted.height <= 0)
        return false;
    for (int c = 0; c < wanted.channels; ++c)
        if (planes[c] == nullptr)
            return false;
    unsigned char header[kHeaderSize];
    if (source.Size() < kHeaderSize || !source.Read(header, kHeaderSize))
        return false;
    // Only the layout the writers make: signature, version 1, no colour
    // table, resources or layers, and raw samples; anything else would be
    // read as samples from the wrong place.
    if (std::memcmp(header, "8BPS", 4) != 0 || big16(header + 4) != 1 || big32(header + 26) != 0
        || big32(header + 30) != 0 || big32(header + 34) != 0 || big16(header + 38) != 0)
        return false;
    if (big16(header + 12) != unsigned(wanted.channels) || big16(header + 22) != (wanted.bits > 8 ? 16u : 8u))
        return false;
    const std::uint32_t height = big32(header + 14);
    const std::uint32_t width = big32(header + 18);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return false;
    const Shape file{int(width), int(height), wanted.channels, wanted.bits};
    if (source.Size() - kHeaderSize < file.DataBytes())
        return false;

    std::vector<std::uint16_t> words((file.DataBytes() + 1) / 2);
    auto* data = reinterpret_cast<unsigned char*>(words.data());
    if (!source.Read(data, file.DataBytes()))
        return false;
    for (int c = 0; c < wanted.channels; ++c) {
        unsigned char* plane = data + std::size_t(c) * file.PlaneBytes();
        if (wanted.bits > 8) {
            std::uint16_t* samples = words.data() + std::size_t(c) * file.PlaneSamples();
            samplesFromFile(samples, file.PlaneSamples(), wanted.bits);
            interpolatePlane(samples, file.width, file.height, static_cast<std::uint16_t*>(planes[c]), wanted.width,
                             wanted.height);
        } else {
            interpolatePlane(plane, file.width, file.height, static_cast<unsigned char*>(planes[c]), wanted.width,
                             wanted.height);
        }
    }
    return true;
}

// One cell of a mosaic: red, green and blue by the red sample's place.
template <class T> void bayerToPlanes(const T* mosaic, int width, int height, int bayerType, T* red, T* green, T* blue)
{
    const int outWidth = width / 2;
    const int outHeight = height / 2;
    for (int y = 0; y < outHeight; ++y) {
        const T* upper = mosaic + std::int64_t(2 * y) * width;
        const T* lower = upper + width;
        for (int x = 0; x < outWidth; ++x) {
            const unsigned ul = upper[2 * x], ur = upper[2 * x + 1], ll = lower[2 * x], lr = lower[2 * x + 1];
            const std::int64_t k = std::int64_t(y) * outWidth + x;
            unsigned r = 0, b = 0, g = 0;
            switch (bayerType) {
            case 0:
                r = ul, g = (ur + ll) / 2, b = lr;
                break;
            case 1:
                r = ur, g = (ul + lr) / 2, b = ll;
                break;
            case 2:
                r = ll, g = (ul + lr) / 2, b = ur;
                break;
            default:
                r = lr, g = (ur + ll) / 2, b = ul;
                break;
            }
            red[k] = static_cast<T>(r);
            green[k] = static_cast<T>(g);
            blue[k] = static_cast<T>(b);
        }
    }
}

template <class T> void deinterleave(const T* buffer, T* const* planes, std::uint64_t pixels, int channels)
{
    for (int c = 0; c < channels; ++c)
        for (std::uint64_t k = 0; k < pixels; ++k)
            planes[c][k] = buffer[k * std::uint64_t(channels) + std::uint64_t(c)];
}

} // namespace

int writePlanesAsPSD(const char* path, void** planes, int width, int height, int channels, int bits)
{
    return writeFile(path, planes, Shape{width, height, channels, bits});
}

int writePlanesAsPSD(const char* path, void* red, void* green, void* blue, int width, int height, int bits)
{
    void* planes[3] = {red, green, blue};
    return writePlanesAsPSD(path, planes, width, height, 3, bits);
}

int writeAsPSD(const char* path, void* buffer, int width, int height, int channels, int bits)
{
    const Shape shape{width, height, channels, bits};
    if (buffer == nullptr || !shape.Valid())
        return -1;
    std::vector<void*> planes(static_cast<std::size_t>(channels));
    for (int c = 0; c < channels; ++c)
        planes[std::size_t(c)] = static_cast<unsigned char*>(buffer) + std::size_t(c) * shape.PlaneBytes();
    return writePlanesAsPSD(path, planes.data(), width, height, channels, bits);
}

void copyInterleavedToPlanes(void* buffer, void** planes, int width, int height, int channels, int bits)
{
    const Shape shape{width, height, channels, bits};
    if (buffer == nullptr || planes == nullptr || !shape.Valid())
        return;
    if (bits < 9)
        deinterleave(static_cast<const unsigned char*>(buffer), reinterpret_cast<unsigned char* const*>(planes),
                     shape.PlaneSamples(), channels);
    else
        deinterleave(static_cast<const std::uint16_t*>(buffer), reinterpret_cast<std::uint16_t* const*>(planes),
                     shape.PlaneSamples(), channels);
}

int writeInterleavedAsPSD(const char* path, void* buffer, int width, int height, int channels, int bits)
{
    const Shape shape{width, height, channels, bits};
    if (buffer == nullptr || !shape.Valid())
        return -1;
    std::vector<std::vector<unsigned char>> storage(std::size_t(channels),
                                                    std::vector<unsigned char>(shape.PlaneBytes()));
    std::vector<void*> planes;
    for (auto& plane : storage)
        planes.push_back(plane.data());
    copyInterleavedToPlanes(buffer, planes.data(), width, height, channels, bits);
    return writePlanesAsPSD(path, planes.data(), width, height, channels, bits);
}

int writeBayerAsPSD(const char* path, void* mosaic, int width, int height, int bits, int bayerType)
{
    const Shape out{width / 2, height / 2, 3, bits};
    if (mosaic == nullptr || width < 0 || height < 0 || !out.Valid() || bayerType < 0 || bayerType > 3)
        return -1;
    std::vector<unsigned char> planes(out.DataBytes());
    unsigned char* red = planes.data();
    unsigned char* green = red + out.PlaneBytes();
    unsigned char* blue = green + out.PlaneBytes();
    if (bits < 9)
        bayerToPlanes(static_cast<const unsigned char*>(mosaic), width, height, bayerType, red, green, blue);
    else
        bayerToPlanes(static_cast<const std::uint16_t*>(mosaic), width, height, bayerType,
                      reinterpret_cast<std::uint16_t*>(red), reinterpret_cast<std::uint16_t*>(green),
                      reinterpret_cast<std::uint16_t*>(blue));
    return writeAsPSD(path, planes.data(), out.width, out.height, 3, bits);
}

int redOffsetFromBayerType(unsigned bayerCode)
{
    switch (bayerCode) {
    case 0x47524247u: // "GRBG"
        return 1;
    case 0x47425247u: // "GBRG"
        return 2;
    case 0x42474752u: // "BGGR"
        return 3;
    default:
        return 0;
    }
}

bool readPlanesAsPSD(const char* path, void** planes, int width, int height, int channels, int bits)
{
    if (path == nullptr)
        return false;
    const File file(std::fopen(path, "rb"));
    if (!file)
        return false;
    FileSource source(file.get());
    return readFile(source, planes, Shape{width, height, channels, bits});
}

bool readPlanesAsPSD(const char* path, void* red, void* green, void* blue, int width, int height, int bits)
{
    void* planes[3] = {red, green, blue};
    return readPlanesAsPSD(path, planes, width, height, 3, bits);
}

bool readPlanesAsPSDFromMemory(const void* bytes, std::size_t size, void** planes, int width, int height, int channels,
                               int bits)
{
    MemorySource source(bytes, size);
    return readFile(source, planes, Shape{width, height, channels, bits});
}
