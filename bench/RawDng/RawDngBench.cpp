#include "DngHelper.h"

#include "TKString.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

// A 150 MP back: 14204 x 10652 samples of 14 bits in 16, about 300 MB.
constexpr unsigned int kWidth = 14204;
constexpr unsigned int kHeight = 10652;
constexpr std::size_t kRawBytes = std::size_t(kWidth) * kHeight * 2;
constexpr std::size_t kPreviewBytes = 1024 * 768 * 3;
constexpr std::size_t kThumbnailBytes = 160 * 120 * 3;

struct Capture
{
    std::vector<std::uint16_t> raw;
    std::vector<std::uint8_t> preview;
    std::vector<std::uint8_t> thumbnail;

    Capture() : raw(kRawBytes / 2), preview(kPreviewBytes), thumbnail(kThumbnailBytes)
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = std::uint16_t((i * 7 + i / kWidth * 13) & 0x3FFF);
        for (std::size_t i = 0; i < preview.size(); ++i)
            preview[i] = std::uint8_t(i);
        for (std::size_t i = 0; i < thumbnail.size(); ++i)
            thumbnail[i] = std::uint8_t(i * 3);
    }
};

const Capture& TheCapture()
{
    static const Capture capture;
    return capture;
}

TKPath PathOf(const QString& file)
{
    return TKPath(TKString(file.toUtf8().constData(), 1));
}

void Store(const QString& file)
{
    const Capture& capture = TheCapture();
    DngHelper dng(PathOf(file), kDNGTypeOwn);
    dng.CreateOstraneDNG();
    PublicData* pub = dng.GetPublicData();
    pub->rawWidth = kWidth;
    pub->rawHeight = kHeight;
    pub->rawLayout = 0x52474742u; // "RGGB"
    pub->rawBitsPerSample = 14;
    pub->thumbnailWidth = 160;
    pub->thumbnailHeight = 120;
    dng.GetOstranePrivateData()->previewInfoPresent = 1;
    dng.SetOstranePrivateData(true);
    dng.WritePreviewData(capture.preview.data(), capture.preview.size());
    dng.WriteThumbnailData(capture.thumbnail.data(), capture.thumbnail.size());
    dng.WritePublicThumbnailData(capture.thumbnail.data(), capture.thumbnail.size());
    dng.WriteImageData(capture.raw.data(), kRawBytes);
    if (dng.Flush() != 0)
        std::abort();
}

void BM_BridgeStoreAndFlush(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("capture.dng"));
    TheCapture();
    for (auto _ : state) {
        Store(file);
        state.PauseTiming();
        QFile::remove(file);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRawBytes + kPreviewBytes + 2 * kThumbnailBytes));
}

void BM_PlainWriteAndSync(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("capture.raw")));
    const Capture& capture = TheCapture();
    for (auto _ : state) {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const auto put = [fd](const void* data, std::size_t size) {
            const auto* at = static_cast<const char*>(data);
            while (size > 0) {
                const ssize_t wrote = ::write(fd, at, size);
                if (wrote <= 0)
                    std::abort();
                at += wrote;
                size -= std::size_t(wrote);
            }
        };
        put(capture.thumbnail.data(), capture.thumbnail.size());
        put(capture.preview.data(), capture.preview.size());
        put(capture.thumbnail.data(), capture.thumbnail.size());
        put(capture.raw.data(), kRawBytes);
        ::fdatasync(fd);
        ::close(fd);
        state.PauseTiming();
        ::unlink(file.constData());
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRawBytes + kPreviewBytes + 2 * kThumbnailBytes));
}

void BM_BridgeRawRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("capture.dng"));
    Store(file);
    std::vector<std::uint8_t> buffer(kRawBytes);
    for (auto _ : state) {
        DngHelper dng(PathOf(file), kDNGTypeOwn);
        if (dng.ReadImageData(buffer.data(), buffer.size()) != 0)
            std::abort();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRawBytes));
}

void BM_PlainRead(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath(QStringLiteral("capture.raw")));
    {
        QFile out(QString::fromLocal8Bit(file));
        out.open(QIODevice::WriteOnly);
        out.write(reinterpret_cast<const char*>(TheCapture().raw.data()), qint64(kRawBytes));
    }
    std::vector<std::uint8_t> buffer(kRawBytes);
    for (auto _ : state) {
        const int fd = ::open(file.constData(), O_RDONLY);
        std::size_t done = 0;
        while (done < kRawBytes) {
            const ssize_t got = ::read(fd, buffer.data() + done, kRawBytes - done);
            if (got <= 0)
                std::abort();
            done += std::size_t(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRawBytes));
}

} // namespace

BENCHMARK(BM_BridgeStoreAndFlush)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BridgeRawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
