// The shared input of the operator benchmarks: a 4000 x 3000, 16-bit,
// three-channel image made once per program, handed out 1000 x 1000 tile by
// tile in turn to whichever thread asks next, and the throughput counter.
#pragma once

#include "BenchLibrary.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

namespace bench_tiles {

constexpr std::uint32_t kWidth = 4000;
constexpr std::uint32_t kHeight = 3000;
constexpr std::uint32_t kChannels = 3;
constexpr std::uint32_t kTile = 1000;
constexpr std::uint32_t kTilesAcross = kWidth / kTile;
constexpr std::uint32_t kTiles = kTilesAcross * (kHeight / kTile);

inline ImgPixmap& Source()
{
    StartImgLib();
    static ImgPixmap* source = [] {
        auto* p = new ImgPixmap(kWidth, kHeight, kChannels, 16, kPixOrderPlanar, nullptr);
        for (std::uint32_t c = 0; c < kChannels; ++c)
            for (std::uint32_t y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<std::uint16_t*>(p->Locate(0, y, c));
                for (std::uint32_t x = 0; x < kWidth; ++x)
                    row[x] = std::uint16_t((x * 2654435761u + y * 40503u + c * 9973u) >> 16);
            }
        return p;
    }();
    return *source;
}

inline ImgMemImage& Image()
{
    static ImgMemImage image(&Source(), false);
    return image;
}

inline ImgTile NextTile()
{
    static std::atomic<std::uint32_t> next{0};
    const std::uint32_t t = next++ % kTiles;
    return ImgTile(std::int32_t(t % kTilesAcross * kTile), std::int32_t(t / kTilesAcross * kTile), 0, kTile, kTile,
                   kChannels, 0);
}

inline void Report(benchmark::State& state)
{
    const double pixels = double(state.iterations()) * kTile * kTile;
    state.counters["MPix/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

// Each iteration drops the operator's pages and computes the next tile.
template <typename Op>
void OperatorTiles(benchmark::State& state, Op& op)
{
    ImgPixmap pixmap(kTile, kTile, kChannels, op.GetDepth(), kPixOrderPlanar, nullptr);
    for (auto _ : state) {
        op.PurgePages();
        op.GetSubTile(NextTile(), pixmap, ImgIndex::zero, nullptr);
        benchmark::DoNotOptimize(pixmap.GetBaseAddress());
    }
    op.SetInput(nullptr, 0);
    Report(state);
}

} // namespace bench_tiles
