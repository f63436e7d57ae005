// The whole-image moire filters of the anti-moire interface: the sigma
// filter, the heaviest of them (three texture measures of four box steps
// each, then the smoothing of two chromaticity planes), for three filter
// lengths, and the mask filter over a half-marked image. Every step of both
// is a box filter with running sums or a single pass over the planes, so
// the cost per pixel should not grow with the length; the plain per-window
// loops those steps would otherwise be are measured beside the box filters
// themselves (BoxFilterBench.cpp).
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
#include "MaskMoireFilter.h"
#include "SigmaMoireFilter.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <vector>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

struct Planes
{
    Image red, green, blue, outRed, outGreen, outBlue;

    Planes(int rows, int columns)
        : red(RandomImage(rows, columns, 11, 16383)),
          green(RandomImage(rows, columns, 12, 16383)),
          blue(RandomImage(rows, columns, 13, 16383)),
          outRed(rows, columns),
          outGreen(rows, columns),
          outBlue(rows, columns)
    {
    }
};

// SigmaMoireFilter004 (the interface's default) with length state.range(0).
void SigmaMoire(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    Planes p(static_cast<int>(size.rows), static_cast<int>(size.columns));
    SigmaMoireFilter004 filter;
    int ints[2] = {static_cast<int>(state.range(0)), 20};
    filter.SetParameter(ints, nullptr);
    for (auto _ : state) {
        const int result = filter.Korrektur(&p.red.view, &p.green.view, &p.blue.view, &p.outRed.view,
                                            &p.outGreen.view, &p.outBlue.view);
        if (result != 0)
            state.SkipWithError("the sigma filter refused the planes");
        benchmark::DoNotOptimize(p.outRed.pixels.data());
    }
    Pixels(state, p.red);
}
BENCHMARK(SigmaMoire)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond);

// MaskMoireFilter000 with the default length and the left half marked.
void MaskMoire(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows);
    const int columns = static_cast<int>(size.columns);
    Planes p(rows, columns);
    std::vector<unsigned char> maskPixels(static_cast<std::size_t>(rows) * columns, 0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns / 2; ++x)
            maskPixels[static_cast<std::size_t>(y) * columns + x] = 255;
    CI1Matrix mask;
    mask.Init(rows, columns, maskPixels.data());
    MaskMoireFilter000 filter;
    for (auto _ : state) {
        const int result = filter.Korrektur(&mask, &p.red.view, &p.green.view, &p.blue.view, &p.outRed.view,
                                            &p.outGreen.view, &p.outBlue.view);
        if (result != 0)
            state.SkipWithError("the mask filter refused the planes");
        benchmark::DoNotOptimize(p.outRed.pixels.data());
    }
    Pixels(state, p.red);
}
BENCHMARK(MaskMoire)->Unit(benchmark::kMillisecond);

}  // namespace
