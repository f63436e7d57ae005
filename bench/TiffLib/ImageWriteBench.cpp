// Writing pixel data through the image object against the least any writer
// must do, in the same run: SetImageData + Flush of one 16-bit strip into a
// new file beside a plain write + fdatasync of the same bytes (ours should
// take at most 1.3 times as long). The strip is 300 MiB with
// TIFFLIB_BENCH_FULL set, 30 MiB otherwise.
#include "CTIFFImageExpansion.h"

#include "BenchStats.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr unsigned int kWidth = 10240;

unsigned int Rows() { return std::getenv("TIFFLIB_BENCH_FULL") != nullptr ? 15360 : 1536; }

// The image object: a new grey image, its strip set and the file flushed.
bool WriteThroughImage(const QString& path, std::vector<unsigned short>& pixels, unsigned int rows, double& took)
{
    CTIFFImageExpansion image;
    if (image.New(path, CTIFFImageExpansion::PLAIN_TIFF) != 0)
        return false;
    QList<unsigned short> bits = {16};
    image.BitsPerSample(CTIFFImageExpansion::SET, 0, &bits, nullptr);
    EPhotometricInterpretation grey = PhotometricMinIsBlack;
    image.PhotometricInterpretation(CTIFFImageExpansion::SET, 0, &grey, nullptr);
    unsigned short samples = 1;
    image.SamplesPerPixel(CTIFFImageExpansion::SET, 0, &samples, nullptr);
    bool swapped = false;
    const auto start = Clock::now();
    const unsigned int bytes = static_cast<unsigned int>(pixels.size() * sizeof(unsigned short));
    if (image.SetImageData(0, kWidth, rows, pixels.data(), bytes, CompressionNone, swapped) != 0 ||
        image.Flush() != 0)
        return false;
    took = Seconds(start);
    return image.Close() == 0;
}

// The floor: the same bytes written to a new file and synced.
bool WritePlain(const QString& path, const std::vector<unsigned short>& pixels, double& took)
{
    const QByteArray name = QFile::encodeName(path);
    const auto start = Clock::now();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* data = reinterpret_cast<const char*>(pixels.data());
    std::size_t left = pixels.size() * sizeof(unsigned short);
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, left);
        if (wrote <= 0) {
            ::close(fd);
            return false;
        }
        data += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    const bool synced = ::fdatasync(fd) == 0;
    took = Seconds(start);
    return ::close(fd) == 0 && synced;
}

void ImageDataWriteAgainstPlainWrite(benchmark::State& state)
{
    const unsigned int rows = Rows();
    std::vector<unsigned short> pixels(std::size_t(kWidth) * rows);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned short>(i * 31);
    const double megabytes = double(pixels.size() * sizeof(unsigned short)) / 1e6;
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("image.tif"));
    const QString plain = dir.filePath(QStringLiteral("plain.bin"));
    // One untimed write of each: the first write of a run pays for the page
    // cache it takes from the rest of the machine.
    double warm = 0;
    if (!WriteThroughImage(ours, pixels, rows, warm) || !WritePlain(plain, pixels, warm)) {
        state.SkipWithError("the first writes failed");
        return;
    }
    std::vector<double> oursTimes;
    std::vector<double> plainTimes;
    bool oursFirst = true;
    for (auto _ : state) {
        // Each writes a new file; the order alternates so neither always
        // meets the other's dirty pages.
        QFile::remove(ours);
        QFile::remove(plain);
        for (int turn = 0; turn < 2; ++turn) {
            double took = 0;
            if (oursFirst == (turn == 0)) {
                if (!WriteThroughImage(ours, pixels, rows, took))
                    state.SkipWithError("writing through the image object failed");
                oursTimes.push_back(took);
            } else {
                if (!WritePlain(plain, pixels, took))
                    state.SkipWithError("the plain write failed");
                plainTimes.push_back(took);
            }
        }
        oursFirst = !oursFirst;
    }
    // Writes into the page cache stall now and then for the whole machine's
    // writeback, so medians are reported beside the means.
    using tifflib_bench::Mean;
    using tifflib_bench::Median;
    state.counters["strip_MB"] = megabytes;
    state.counters["ours_MBps"] = megabytes / Mean(oursTimes);
    state.counters["plain_MBps"] = megabytes / Mean(plainTimes);
    state.counters["ours_time_over_plain"] = Mean(oursTimes) / Mean(plainTimes);
    state.counters["median_ours_time_over_plain"] = Median(oursTimes) / Median(plainTimes);
}
BENCHMARK(ImageDataWriteAgainstPlainWrite)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
