// The highframe demosaics of the fast readouts: the double-resolution B008
// (period 12), the 2x D002 (period 10) and the 10-column C000 at its widest
// (10-8, 1:2) and its plain (10-4, 1:1) form, each over a whole readout.
//
// The readout is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel frame of a medium-format back.
#include "HFFarbinterpolation.h"
#include "HFFarbinterpolationC000.h"
#include "HFFarbinterpolationD001.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

struct Readout
{
    Readout() : raw(RandomImage(Rows(), Columns(), 5, 16383))
    {
        region.Init2(0, 0, Columns() - 1, Rows() - 1, 0);
    }
    static int Rows() { return static_cast<int>(darkroom_bench::Plane().rows); }
    static int Columns() { return static_cast<int>(darkroom_bench::Plane().columns); }
    Image raw;
    CBereich_Offset region;
};

template <typename Demosaic>
void Doubled(benchmark::State& state, int period, int planeColumns)
{
    Readout in;
    const int rows = 2 * Readout::Rows();
    Image r(rows, planeColumns), g(rows, planeColumns), b(rows, planeColumns);
    Demosaic demosaic(period);
    for (auto _ : state) {
        demosaic.Interpolate(&in.region, &in.raw.view, &r.view, &g.view, &b.view);
        benchmark::DoNotOptimize(g.pixels.data());
    }
    Pixels(state, in.raw);
}

void HighframeB008(benchmark::State& state)
{
    Doubled<HFFarbinterpolationB008>(state, 12, Readout::Columns() / 3);
}
BENCHMARK(HighframeB008)->Unit(benchmark::kMillisecond);

void HighframeD002(benchmark::State& state)
{
    Doubled<HFFarbinterpolationD002>(state, 10, Readout::Columns() * 4 / 10);
}
BENCHMARK(HighframeD002)->Unit(benchmark::kMillisecond);

using TenColumns = int (HFFarbinterpolationC000::*)(CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*);

void TenColumnForm(benchmark::State& state, TenColumns interpolation, int rowFactor, int columnsPerTen)
{
    Readout in;
    const int rows = rowFactor * Readout::Rows();
    const int columns = Readout::Columns() / 10 * columnsPerTen;
    Image r(rows, columns), g(rows, columns), b(rows, columns);
    for (auto _ : state) {
        HFFarbinterpolationC000 demosaic;
        (demosaic.*interpolation)(&in.region, &in.raw.view, &r.view, &g.view, &b.view);
        benchmark::DoNotOptimize(g.pixels.data());
    }
    Pixels(state, in.raw);
}

void HighframeC000_10_8(benchmark::State& state)
{
    TenColumnForm(state, &HFFarbinterpolationC000::Interpolate_10_8__1_2, 2, 8);
}
BENCHMARK(HighframeC000_10_8)->Unit(benchmark::kMillisecond);

void HighframeC000_10_4(benchmark::State& state)
{
    TenColumnForm(state, &HFFarbinterpolationC000::Interpolate_10_4__1_1, 1, 4);
}
BENCHMARK(HighframeC000_10_4)->Unit(benchmark::kMillisecond);

}  // namespace
