// The point searches on a dark frame with one hot pixel in ten thousand:
// histogram limits (three passes) and deviation limits (two passes); the
// column searches (box and trimmed column mean, then the cluster search) on
// the same frame with an offset column every 200 columns; the blinking-pixel
// removers (pattern passes in place, median into a second image) on the
// same frame.
//
// The plane is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel plane of a medium-format back.
#include "BlemishSuche.h"
#include "CBlemishPixel.h"
#include "CVelBlinkerPixel.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <random>

using darkroom_bench::Image;

namespace {

Image DarkFrame()
{
    const auto size = darkroom_bench::Plane();
    Image image = darkroom_bench::RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 7, 20);
    std::mt19937 generator(23);
    std::uniform_int_distribution<int> chance(0, 9999);
    for (auto& p : image.pixels)
        p = static_cast<unsigned short>(p + (chance(generator) == 0 ? 9000 : 1000));
    return image;
}

template <typename Search>
void BM_PointSearch(benchmark::State& state)
{
    Image image = DarkFrame();
    Search search(1 << 30);
    CBlemishPixel list;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Suchen(&image.view, &list));
    state.counters["points"] = list.Punktdefekte;
    darkroom_bench::Pixels(state, image);
}
BENCHMARK_TEMPLATE(BM_PointSearch, BlemishSuche2)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_PointSearch, BlemishSuche4)->Unit(benchmark::kMillisecond);

template <typename Search>
void BM_ColumnSearch(benchmark::State& state)
{
    Image image = DarkFrame();
    const int columns = image.view.Columns;
    for (int c = 100; c < columns; c += 200)
        for (int r = 0; r < image.view.Rows; ++r)
            image.pixels[static_cast<std::size_t>(r) * columns + c] += 200;
    Search search(nullptr);
    CBlemishPixel2 list;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Suchen(&image.view, &list));
    state.counters["columns"] = list.Spaltendefekte;
    darkroom_bench::Pixels(state, image);
}
BENCHMARK_TEMPLATE(BM_ColumnSearch, BlemishSpaltenSuche1)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ColumnSearch, BlemishSpaltenSuche2)->Unit(benchmark::kMillisecond);

// The pattern remover changes the frame, so every run starts from a fresh
// copy, made outside the timing.
void BM_BlinkerPatternRemover(benchmark::State& state)
{
    const Image frame = DarkFrame();
    Image image = DarkFrame();
    const CVelBlinkerPixel<unsigned short> remover(14);
    const auto width = static_cast<unsigned short>(image.view.Columns);
    const auto height = static_cast<unsigned short>(image.view.Rows);
    const auto type = static_cast<blinkertype>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        image.pixels = frame.pixels;
        image.view.Pixels = image.pixels.data();
        state.ResumeTiming();
        benchmark::DoNotOptimize(remover.RemoveBlinkerPixelOnBayerImage(width, height, image.view.Pixels, type, 0.5f));
    }
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_BlinkerPatternRemover)->Arg(bright)->Arg(brightAndDark)->Unit(benchmark::kMillisecond);

void BM_BlinkerMedianRemover(benchmark::State& state)
{
    Image image = DarkFrame();
    Image result(image.view.Rows, image.view.Columns);
    const CVelBlinkerPixel<unsigned short> remover(14);
    const auto width = static_cast<unsigned short>(image.view.Columns);
    const auto height = static_cast<unsigned short>(image.view.Rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(remover.RemoveBlinkerPixelOnBayerImage(width, height, image.view.Pixels,
                                                                        result.view.Pixels, 8, 0.5f, 8, 0.5f));
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_BlinkerMedianRemover)->Unit(benchmark::kMillisecond);

} // namespace
