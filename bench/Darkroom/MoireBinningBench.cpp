// The live view's binned-frame reconstruction (run for every live-view
// frame) and the band-pass moire filter of the default id.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
#include "BMBinning.h"
#include "BPMoireFilter.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

// Binned frames of factor 3 as a live view delivers them: a third of the rows.
void ReconstructionCI7(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows / 3);
    const int columns = static_cast<int>(size.columns);
    Image binned = RandomImage(rows, columns, 1, 16383);
    Image r(rows, columns), g(rows, columns), b(rows, columns);
    BMBinning binning;
    binning.SetFactor(3);
    for (auto _ : state) {
        binning.ReconstructionCI7(&binned.view, &b.view, &g.view, &r.view, 0);
        benchmark::DoNotOptimize(r.pixels.data());
    }
    Pixels(state, binned);
}
BENCHMARK(ReconstructionCI7)->Unit(benchmark::kMillisecond);

// BPMoireFilter013 with the default parameters over the whole plane.
void BandpassMoire7003(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows);
    const int columns = static_cast<int>(size.columns);
    Image red = RandomImage(rows, columns, 2, 16383);
    Image green = RandomImage(rows, columns, 3, 16383);
    Image blue = RandomImage(rows, columns, 4, 16383);
    Image outRed(rows, columns), outGreen(rows, columns), outBlue(rows, columns);
    CBereich_Offset region;
    region.Init2(0, 0, columns - 1, rows - 1, 0);
    for (auto _ : state) {
        BPMoireFilter013 filter;
        filter.Korrektur(&region, &red.view, &green.view, &blue.view, &outRed.view, &outGreen.view, &outBlue.view);
        benchmark::DoNotOptimize(outRed.pixels.data());
    }
    Pixels(state, red);
}
BENCHMARK(BandpassMoire7003)->Unit(benchmark::kMillisecond);

}  // namespace
