// The fast demosaic (variant 017, algorithm 2018) beside OpenCV's bilinear
// Bayer demosaic on the same 14-bit mosaic, one thread, interleaved in each
// iteration; the counters give the time of each per pixel and their ratio
// (ours / peer). Run with --benchmark_repetitions to get medians.
//
// The mosaic is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel mosaic of a medium-format back (8000 x 6000).
#include "BMFarbinterpolation017.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>

using darkroom_bench::Image;
using darkroom_bench::RandomImage;

namespace {

void BM_Demosaic2018BesideOpenCv(benchmark::State& state)
{
    cv::setNumThreads(1);
    const auto size = darkroom_bench::Plane();
    Image mosaic = RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 21, 16383);
    Image red(mosaic.view.Rows, mosaic.view.Columns);
    Image green(mosaic.view.Rows, mosaic.view.Columns);
    Image blue(mosaic.view.Rows, mosaic.view.Columns);
    CBereich_Offset region;
    region.Init2(0, 0, mosaic.view.Columns - 1, mosaic.view.Rows - 1, 0);
    BMFarbinterpolation017 variant;
    const cv::Mat source(mosaic.view.Rows, mosaic.view.Columns, CV_16UC1, mosaic.pixels.data());
    cv::Mat peer;

    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(variant.Interpolate(&region, &mosaic.view, &red.view, &green.view, &blue.view));
        const auto t1 = Clock::now();
        cv::demosaicing(source, peer, cv::COLOR_BayerBG2BGR);
        const auto t2 = Clock::now();
        benchmark::ClobberMemory();
        ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double pixels = static_cast<double>(state.iterations()) * static_cast<double>(mosaic.pixels.size());
    state.counters["ours_ns_per_px"] = ours / pixels;
    state.counters["peer_ns_per_px"] = theirs / pixels;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

}  // namespace

BENCHMARK(BM_Demosaic2018BesideOpenCv)->Unit(benchmark::kMillisecond);
