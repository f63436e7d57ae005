// The pipeline's demosaic stripe forms by stripe count: the demosaic of
// every development (algorithm 2133) and the fast demosaic into 16-bit
// planes, each stripe on a thread of its own; a count of 1 is the single
// pass.
//
// The mosaic is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel mosaic of a medium-format back.
#include "BildEntwicklungInterface1.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <array>
#include <thread>
#include <vector>

using darkroom_bench::Image;

namespace {

Image& Mosaic()
{
    const darkroom_bench::PlaneSize size = darkroom_bench::Plane();
    static Image mosaic =
        darkroom_bench::RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 23, 16383);
    return mosaic;
}

// A pipeline over the mosaic with the stripe count of the run.
struct Pipeline
{
    explicit Pipeline(int stripes)
    {
        Image& mosaic = Mosaic();
        const int rows = mosaic.view.Rows;
        const int columns = mosaic.view.Columns;
        for (auto* planes : {&work, &current})
            planes->Create(rows, columns);
        int parallel[3] = {0, stripes, 0};
        p.SetParameter(7000, parallel, nullptr);
        std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
        std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
        p.GetParameter(4000, ints.data(), doubles.data());
        ints[2] = 16383;
        p.SetParameter(4000, ints.data(), doubles.data());
        p.UpdateLUTs();
        p.BayerImage = &mosaic.view;
        p.InputImage = &mosaic.view;
        p.WorkRgbImage = &work;
        p.OutputPlanes = &work;
        p.RgbImage = &current;
    }
    ~Pipeline()
    {
        work.Clear();
        current.Clear();
    }

    BildEntwicklungInterface1 p;
    C3I2Matrizen work;
    C3I2Matrizen current;
};

void StripeCounts(benchmark::internal::Benchmark* b)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int count : {1, 2, 4})
        b->Arg(count);
    if (cores > 4)
        b->Arg(cores);
}

void BM_PipelineDemosaicStripes(benchmark::State& state)
{
    Pipeline pipeline(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pipeline.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(2133);
        // The form swaps the RGB slots: put them back for the next run.
        pipeline.p.WorkRgbImage = &pipeline.work;
        pipeline.p.RgbImage = &pipeline.current;
    }
    darkroom_bench::Pixels(state, Mosaic());
}
BENCHMARK(BM_PipelineDemosaicStripes)->Apply(StripeCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PipelineFastDemosaicStripes(benchmark::State& state)
{
    Pipeline pipeline(static_cast<int>(state.range(0)));
    for (auto _ : state)
        pipeline.p.ProcessingBM_RGB_I2_InterpolationFast_OpenMP(0);
    darkroom_bench::Pixels(state, Mosaic());
}
BENCHMARK(BM_PipelineFastDemosaicStripes)->Apply(StripeCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
