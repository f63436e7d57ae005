// The demosaic facade's fast demosaic (algorithm 2018, with its border
// stripes) of a whole frame: in one call on one thread, and tiled into
// bands of rows over every core, each thread with its own interface and
// facade as the library's clients do (the library starts no threads).
//
// The frame is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 51-Mpixel frame of a medium-format back (8280 x 6208).
#include "ColorCameraAlgorithm.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::RandomImage;

namespace {

constexpr int kMaxGrey = 16383;

darkroom_bench::PlaneSize Frame()
{
    return darkroom_bench::FullSize() ? darkroom_bench::PlaneSize{6208, 8280} : darkroom_bench::PlaneSize{768, 1024};
}

Image& Mosaic()
{
    static Image mosaic = RandomImage(static_cast<int>(Frame().rows), static_cast<int>(Frame().columns), 51, kMaxGrey);
    return mosaic;
}

// A worker's own interface, facade and output planes for a band of rows.
struct Worker
{
    Worker(int firstRow, int lastRow, int columns)
        : owner(nullptr),
          facade(owner.Interface),
          red(lastRow - firstRow + 1, columns),
          green(lastRow - firstRow + 1, columns),
          blue(lastRow - firstRow + 1, columns)
    {
        region.Init2(0, firstRow, columns - 1, lastRow, 0);
    }
    int Run()
    {
        Image& m = Mosaic();
        return facade.InterpolateFast(m.view.Columns, m.view.Rows, m.pixels.data(), &region, red.pixels.data(),
                                      green.pixels.data(), blue.pixels.data());
    }
    CCAP_Interface owner;
    CCAP_ColorInterpolation facade;
    CBereich_Offset region;
    Image red;
    Image green;
    Image blue;
};

// Bands of even height (whole Bayer cells), one per worker.
std::vector<std::unique_ptr<Worker>> Workers(int count)
{
    const int rows = Mosaic().view.Rows;
    const int columns = Mosaic().view.Columns;
    const int band = std::max(2, (rows / count) & ~1);
    std::vector<std::unique_ptr<Worker>> workers;
    for (int k = 0, first = 0; first < rows; ++k) {
        const int last = k == count - 1 ? rows - 1 : std::min(first + band, rows) - 1;
        workers.push_back(std::make_unique<Worker>(first, last, columns));
        first = last + 1;
    }
    return workers;
}

void SetPixels(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * static_cast<long>(Mosaic().pixels.size()));
}

void BM_FacadeDemosaicOneThread(benchmark::State& state)
{
    auto workers = Workers(1);
    for (auto _ : state) {
        const int code = workers.front()->Run();
        if (code != 0)
            state.SkipWithError("the demosaic failed");
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

void BM_FacadeDemosaicTiledOverAllCores(benchmark::State& state)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    auto workers = Workers(cores);
    std::vector<int> codes(workers.size());
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (std::size_t k = 0; k < workers.size(); ++k)
            threads.emplace_back([&, k] { codes[k] = workers[k]->Run(); });
        for (std::thread& t : threads)
            t.join();
        if (std::any_of(codes.begin(), codes.end(), [](int c) { return c != 0; }))
            state.SkipWithError("a band's demosaic failed");
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = static_cast<double>(workers.size());
    SetPixels(state);
}

}  // namespace

BENCHMARK(BM_FacadeDemosaicOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FacadeDemosaicTiledOverAllCores)->Unit(benchmark::kMillisecond)->UseRealTime();
