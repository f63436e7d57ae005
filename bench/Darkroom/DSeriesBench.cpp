// The demosaic of every development (the D-series variant 32, the
// interface's algorithm 2133) with the block development sends (N = 2,
// M = 1), on one thread; it runs in the same program as the fast demosaic
// 2018 (DemosaicBench.cpp) for comparison.
//
// The mosaic is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel mosaic of a medium-format back (8000 x 6000).
#include "BMFarbinterpolationD032.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <array>

using darkroom_bench::Image;

namespace {

void BM_Demosaic2133(benchmark::State& state)
{
    const darkroom_bench::PlaneSize size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows);
    const int columns = static_cast<int>(size.columns);
    static Image mosaic = darkroom_bench::RandomImage(rows, columns, 21, 16383);
    static std::array<Image, 3> out = {Image(rows, columns), Image(rows, columns), Image(rows, columns)};
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, 0);
    BMFarbinterpolationD032 variant;
    int ints[9] = {0, 0, 2000, 100, 2, 8, 100, 1, 0};
    double doubles[1] = {0.8};
    variant.SetParameter(ints, doubles);
    for (auto _ : state) {
        const int code = variant.Interpolate(&region, &mosaic.view, &out[0].view, &out[1].view, &out[2].view);
        benchmark::DoNotOptimize(code);
        benchmark::ClobberMemory();
    }
    darkroom_bench::Pixels(state, mosaic);
}

}  // namespace

BENCHMARK(BM_Demosaic2133)->Unit(benchmark::kMillisecond);
