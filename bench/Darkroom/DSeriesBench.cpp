// The demosaic of every development (the D-series variant 32, the
// interface's algorithm 2133) with the block development sends (N = 2,
// M = 1), on one thread and in row stripes over all cores (each stripe
// widened by the variant's border and demosaiced by its own object, as a
// caller that tiles does); it runs in the same program as the fast demosaic
// 2018 (DemosaicBench.cpp) for comparison.
//
// The mosaic is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel mosaic of a medium-format back (8000 x 6000).
#include "BMFarbinterpolationD032.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <thread>
#include <vector>

using darkroom_bench::Image;

namespace {

// The development's block: N = 2, M = 1.
void SetDevelopmentBlock(BMFarbinterpolationD032& variant)
{
    int ints[9] = {0, 0, 2000, 100, 2, 8, 100, 1, 0};
    double doubles[1] = {0.8};
    variant.SetParameter(ints, doubles);
}

Image& Mosaic()
{
    const darkroom_bench::PlaneSize size = darkroom_bench::Plane();
    static Image mosaic =
        darkroom_bench::RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 21, 16383);
    return mosaic;
}

void BM_Demosaic2133(benchmark::State& state)
{
    Image& mosaic = Mosaic();
    const int rows = mosaic.view.Rows;
    const int columns = mosaic.view.Columns;
    std::array<Image, 3> out = {Image(rows, columns), Image(rows, columns), Image(rows, columns)};
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, 0);
    BMFarbinterpolationD032 variant;
    SetDevelopmentBlock(variant);
    for (auto _ : state) {
        const int code = variant.Interpolate(&region, &mosaic.view, &out[0].view, &out[1].view, &out[2].view);
        benchmark::DoNotOptimize(code);
        benchmark::ClobberMemory();
    }
    darkroom_bench::Pixels(state, mosaic);
}

// One stripe: its rows widened by the border, its own object and planes.
struct Stripe
{
    Stripe(int firstRow, int lastRow, int columns)
        : rows(lastRow - firstRow + 1), red(rows, columns), green(rows, columns), blue(rows, columns)
    {
        region.Init2(0, firstRow, columns - 1, lastRow, 0);
        SetDevelopmentBlock(variant);
    }
    int rows;
    Image red;
    Image green;
    Image blue;
    CBereich_Offset region;
    BMFarbinterpolationD032 variant;
};

void BM_Demosaic2133Stripes(benchmark::State& state)
{
    Image& mosaic = Mosaic();
    const int rows = mosaic.view.Rows;
    const int columns = mosaic.view.Columns;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int border = BMFarbinterpolationD032().GetMaxRand();
    // Even stripe heights keep every stripe's red sites in place.
    const int height = ((rows + threads - 1) / threads + 1) / 2 * 2;
    std::vector<std::unique_ptr<Stripe>> stripes;
    for (int first = 0; first < rows; first += height)
        stripes.push_back(std::make_unique<Stripe>(std::max(0, first - border),
                                                   std::min(rows - 1, first + height - 1 + border), columns));
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (auto& stripe : stripes)
            workers.emplace_back([&mosaic, s = stripe.get()] {
                const int code = s->variant.Interpolate(&s->region, &mosaic.view, &s->red.view, &s->green.view,
                                                        &s->blue.view);
                benchmark::DoNotOptimize(code);
            });
        for (std::thread& worker : workers)
            worker.join();
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = static_cast<double>(stripes.size());
    darkroom_bench::Pixels(state, mosaic);
}

}  // namespace

BENCHMARK(BM_Demosaic2133)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Demosaic2133Stripes)->Unit(benchmark::kMillisecond)->UseRealTime();
