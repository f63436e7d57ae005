// The TIFF container against libtiff on a 300 MB single-strip file, in the
// same run: reading the strip into a caller's buffer (ours should reach at
// least 0.9 of libtiff's TIFFReadRawStrip speed), and a metadata-only Flush
// against a Save of the whole file (Flush should be at least 50 times faster).
#include "CTIFFImage.h"
#include "TiffCodes.h"

#include "BenchStats.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <tiffio.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr unsigned int kWidth = 10240;
constexpr unsigned int kHeight = 15360;
constexpr unsigned int kStripBytes = kWidth * kHeight * 2; // 16-bit grey: 300 MiB

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The 300 MB file, written once per run by the container itself.
const QString& BigFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("big.tif"));
        CTIFFImage image;
        image.New(file);
        const unsigned short bits = 16;
        const unsigned short one = 1;
        const unsigned int offset = 0;
        image.SetTag(0u, 256, TiffType::kLong, &kWidth, 1);
        image.SetTag(0u, 257, TiffType::kLong, &kHeight, 1);
        image.SetTag(0u, 258, TiffType::kShort, &bits, 1);
        image.SetTag(0u, 259, TiffType::kShort, &one, 1);
        image.SetTag(0u, 262, TiffType::kShort, &one, 1);
        image.SetTag(0u, 273, TiffType::kLong, &offset, 1);
        image.SetTag(0u, 277, TiffType::kShort, &one, 1);
        image.SetTag(0u, 278, TiffType::kLong, &kHeight, 1);
        image.SetTag(0u, 279, TiffType::kLong, &kStripBytes, 1);
        image.SetTag(0u, 305, TiffType::kAscii, "bench", 6);
        QByteArray strip(int(kStripBytes), Qt::Uninitialized);
        for (int i = 0; i < strip.size(); ++i)
            strip[i] = static_cast<char>(i * 31);
        image.SetFarData(0, 273, strip.constData(), kStripBytes, false);
        image.Save(QString());
        return file;
    }();
    return path;
}

void StripReadAgainstLibtiff(benchmark::State& state)
{
    const QString& path = BigFile();
    CTIFFImage image;
    if (image.Open(path) != 0) {
        state.SkipWithError("cannot open the file");
        return;
    }
    QList<unsigned int> offsets;
    QList<unsigned int> sizes;
    image.GetFarDataStripAreas(0u, offsets, sizes);
    // "c": libtiff keeps the strip whole instead of cutting it into rows.
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "rc");;
    if (tif == nullptr || offsets.size() != 1) {
        state.SkipWithError("cannot read the strip areas");
        return;
    }
    std::vector<char> ours(kStripBytes);
    std::vector<char> theirs(kStripBytes);
    // One untimed read each: the file in the page cache and both mappings
    // made, so the loop compares the copies alone.
    void* warm = ours.data();
    image.ReadFromFileAddress(&warm, offsets.first(), sizes.first());
    TIFFReadRawStrip(tif, 0, theirs.data(), kStripBytes);
    double oursTime = 0;
    double theirsTime = 0;
    double oursBest = 1e9;
    double theirsBest = 1e9;
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const auto start = Clock::now();
            if (oursFirst == (turn == 0)) {
                void* buffer = ours.data();
                if (image.ReadFromFileAddress(&buffer, offsets.first(), sizes.first()) != 0)
                    state.SkipWithError("strip read failed");
                const double took = Seconds(start);
                oursTime += took;
                oursBest = std::min(oursBest, took);
            } else {
                if (TIFFReadRawStrip(tif, 0, theirs.data(), kStripBytes) != tmsize_t(kStripBytes))
                    state.SkipWithError("libtiff strip read failed");
                const double took = Seconds(start);
                theirsTime += took;
                theirsBest = std::min(theirsBest, took);
            }
        }
        oursFirst = !oursFirst;
        benchmark::DoNotOptimize(ours.data());
        benchmark::DoNotOptimize(theirs.data());
    }
    TIFFClose(tif);
    const double iterations = double(state.iterations());
    state.counters["ours_MBps"] = kStripBytes / 1e6 / (oursTime / iterations);
    state.counters["libtiff_MBps"] = kStripBytes / 1e6 / (theirsTime / iterations);
    state.counters["ours_speed_over_libtiff"] = theirsTime / oursTime;
    // The best turn of each: on a loaded machine the mean carries the others' load.
    state.counters["best_ours_speed_over_libtiff"] = theirsBest / oursBest;
}
BENCHMARK(StripReadAgainstLibtiff)->Unit(benchmark::kMillisecond)->Iterations(20);

void MetadataFlushAgainstSave(benchmark::State& state)
{
    const QString& path = BigFile();
    CTIFFImage image;
    if (image.Open(path) != 0) {
        state.SkipWithError("cannot open the file");
        return;
    }
    // Ten flushes per save: a flush takes milliseconds, mostly its two syncs,
    // whose time varies with the load on the disk, so medians are reported
    // beside the means.
    constexpr int kFlushesPerSave = 10;
    std::vector<double> flushTimes;
    std::vector<double> saveTimes;
    for (auto _ : state) {
        for (int i = 0; i < kFlushesPerSave; ++i) {
            const char* text = (flushTimes.size() & 1) ? "bench one" : "bench two";
            image.SetTag(0u, 305, TiffType::kAscii, text, 10);
            const auto start = Clock::now();
            if (image.Flush() != 0)
                state.SkipWithError("flush failed");
            flushTimes.push_back(Seconds(start));
        }
        image.SetTag(0u, 305, TiffType::kAscii, "bench save", 11);
        const auto start = Clock::now();
        if (image.Save(QString()) != 0)
            state.SkipWithError("save failed");
        saveTimes.push_back(Seconds(start));
    }
    using tifflib_bench::Mean;
    using tifflib_bench::Median;
    state.counters["flush_ms"] = 1e3 * Mean(flushTimes);
    state.counters["save_ms"] = 1e3 * Mean(saveTimes);
    state.counters["save_over_flush"] = Mean(saveTimes) / Mean(flushTimes);
    state.counters["median_save_over_flush"] = Median(saveTimes) / Median(flushTimes);
}

BENCHMARK(MetadataFlushAgainstSave)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
