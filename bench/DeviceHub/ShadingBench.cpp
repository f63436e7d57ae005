// Shading a 48-Mpixel 14-bit frame in tiles of whole row pairs on 1, 2 and 8
// threads, on the direct path (two black references) and with the shading
// table, beside a straightforward one-thread loop (colour position worked
// out per pixel, black in double, 64-bit division) and a copy of the frame.
// The tiled runs report the processor time of all threads: constant across
// thread counts, it shows that the work divides without overhead, and its
// ratio to the elapsed time shows how many processors the run really had.
#include "HCShadingKernels.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 8000;
constexpr std::uint32_t kHeight = 6000;
constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;
constexpr unsigned int kDepth = 14;

struct Frame {
    std::vector<std::uint16_t> image, black0, black1, white, lut;
    std::vector<HCShadingEntry> table;
    HCShadingKernels::Aims aims{14000, 15000, 14500, 12000};

    Frame() : image(kPixels), black0(kPixels), black1(kPixels), white(kPixels), lut(1u << kDepth), table(kPixels)
    {
        std::mt19937 random(48);
        for (std::size_t i = 0; i < kPixels; ++i) {
            const std::uint32_t r = random();
            black0[i] = static_cast<std::uint16_t>(200 + (r & 63));
            black1[i] = static_cast<std::uint16_t>(260 + ((r >> 6) & 127));
            white[i] = static_cast<std::uint16_t>(11000 + ((r >> 13) & 4095));
            image[i] = static_cast<std::uint16_t>((r >> 16) & 16383);
        }
        // A linearisation that bends the top of the range: every value is
        // looked up (a table that maps each value to itself is skipped).
        for (std::size_t v = 0; v < lut.size(); ++v)
            lut[v] = static_cast<std::uint16_t>(std::min(v + v * v / (8 * lut.size()), lut.size() - 1));
    }
    HCShadingKernels::LUTs Luts() const { return {lut.data(), lut.data(), lut.data(), lut.data()}; }
    HCShadingBlack Black(std::size_t start) const
    {
        HCShadingBlack black;
        black.form = HCShadingBlack::Form::TwoReferences;
        black.reference0 = black0.data() + start;
        black.reference = black1.data() + start;
        black.factor = 1.0 / 3.0;
        return black;
    }
};

Frame& TheFrame()
{
    static Frame frame;
    return frame;
}

// Runs the tile function on `threads` tiles of whole row pairs at once.
template <class TileWork>
void InTiles(unsigned int threads, TileWork&& work)
{
    std::vector<std::thread> running;
    const std::uint32_t pairs = kHeight / 2;
    for (unsigned int t = 0; t < threads; ++t) {
        const std::uint32_t first = pairs * t / threads, last = pairs * (t + 1) / threads;
        const HCShadingTile tile{kWidth, 2 * (last - first), std::uint64_t{2} * first * kWidth};
        running.emplace_back([&work, tile] { work(tile); });
    }
    for (std::thread& thread : running)
        thread.join();
}

void ShadeDirect(benchmark::State& state)
{
    Frame& frame = TheFrame();
    const auto threads = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        InTiles(threads, [&](const HCShadingTile& tile) {
            HCShadingKernels::ShadeDirect(frame.image.data() + tile.start, frame.Black(tile.start),
                                          frame.white.data() + tile.start, frame.aims, frame.Luts(), 1.0, 50, kDepth,
                                          tile, {}, nullptr);
        });
        benchmark::DoNotOptimize(frame.image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 2));
}
BENCHMARK(ShadeDirect)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void ShadeWithTable(benchmark::State& state)
{
    Frame& frame = TheFrame();
    InTiles(8, [&](const HCShadingTile& tile) {
        HCShadingKernels::PrepareTable(frame.table.data() + tile.start, frame.Black(tile.start),
                                       frame.white.data() + tile.start, frame.aims, 1.0, 50, tile, {}, nullptr);
    });
    const auto threads = static_cast<unsigned int>(state.range(0));
    for (auto _ : state) {
        InTiles(threads, [&](const HCShadingTile& tile) {
            HCShadingKernels::ShadeWithTable(frame.image.data() + tile.start, frame.Luts(),
                                             frame.table.data() + tile.start, kDepth, tile, {}, nullptr);
        });
        benchmark::DoNotOptimize(frame.image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 2));
}
BENCHMARK(ShadeWithTable)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void ShadeStraightforward(benchmark::State& state)
{
    Frame& frame = TheFrame();
    const std::uint16_t maxValue = HCShadingKernels::MaxValue(kDepth);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kPixels; ++i) {
            const std::size_t x = i % kWidth, y = i / kWidth;
            const unsigned int c = static_cast<unsigned int>(2 * (y % 2) + x % 2);
            const std::uint16_t linear = frame.lut[std::min(frame.image[i], maxValue)];
            const double black = frame.black0[i] + (double(frame.black1[i]) - frame.black0[i]) / 3.0 + 0.5;
            const std::int64_t n = frame.white[i] == 0
                                       ? 0
                                       : (std::int64_t{linear} - static_cast<std::int64_t>(black)) * frame.aims[c] /
                                             std::int64_t{frame.white[i]};
            frame.image[i] = HCShadingKernels::Clamp(n + 50, maxValue);
        }
        benchmark::DoNotOptimize(frame.image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 2));
}
BENCHMARK(ShadeStraightforward)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyFrame(benchmark::State& state)
{
    Frame& frame = TheFrame();
    std::vector<std::uint16_t> copy(kPixels);
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.image.data(), kPixels * 2);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPixels * 2));
}
BENCHMARK(CopyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
