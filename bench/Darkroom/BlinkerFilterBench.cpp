// The blinker contrast filters over a noisy mosaic with a blinking pixel in
// every few hundred: most centres are given up at the first or second
// neighbour, the blinkers run all eight.
//
// The plane is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel plane of a medium-format back.
#include "BlemishFunktionen4.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

using darkroom_bench::Image;

namespace {

Image NoisyMosaicWithBlinkers()
{
    const auto size = darkroom_bench::Plane();
    Image image = darkroom_bench::RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 7, 400);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<unsigned short>(image.pixels[i] + (i % 397 == 0 ? 9000 : 1000));
    return image;
}

void BM_BlinkerFilter3BM(benchmark::State& state)
{
    Image image = NoisyMosaicWithBlinkers();
    Image contrast(image.view.Rows, image.view.Columns);
    for (auto _ : state)
        benchmark::DoNotOptimize(BlinkerFilter3BM(500, 100, &image.view, &contrast.view));
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_BlinkerFilter3BM)->Unit(benchmark::kMillisecond);

void BM_BlinkerFilter4BM(benchmark::State& state)
{
    Image image = NoisyMosaicWithBlinkers();
    Image contrast(image.view.Rows, image.view.Columns);
    for (auto _ : state)
        benchmark::DoNotOptimize(BlinkerFilter4BM(500, 100, static_cast<int>(state.range(0)), &image.view, &contrast.view));
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_BlinkerFilter4BM)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
