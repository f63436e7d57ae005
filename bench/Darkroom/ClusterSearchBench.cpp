// The sorting cluster search: rebuilding a list from a mark image with 1 %
// of its pixels marked at random, and the search on a dark frame with as
// many hot and dead pixels.
//
// The plane is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel plane of a medium-format back.
#include "BayerMatrix.h"
#include "BlemishClusterSuche.h"
#include "CBlemishPixel.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <random>

using darkroom_bench::Image;

namespace {

// Every pixel marked, or hot or dead, with a chance of one in a hundred.
template <typename Set>
void Sprinkle(Image& image, Set&& set)
{
    std::mt19937 generator(17);
    std::uniform_int_distribution<int> percent(0, 99);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        if (percent(generator) == 0)
            set(image.pixels[i], i);
}

Image MarkImage()
{
    const auto size = darkroom_bench::Plane();
    Image marks(static_cast<int>(size.rows), static_cast<int>(size.columns));
    Sprinkle(marks, [](unsigned short& p, std::size_t) { p = 1; });
    return marks;
}

Image DarkFrame()
{
    const auto size = darkroom_bench::Plane();
    Image image = darkroom_bench::RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 5, 20);
    for (auto& p : image.pixels)
        p = static_cast<unsigned short>(p + 1000);
    Sprinkle(image, [](unsigned short& p, std::size_t i) { p = i % 2 ? 16000 : 0; });
    return image;
}

void BM_ClusterSearch4FromMarks(benchmark::State& state)
{
    Image marks = MarkImage();
    BlemishClusterSuche4 search(nullptr);
    CBlemishPixel2 list;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Erzeugen(&marks.view, &list));
    state.counters["points"] = list.Punktdefekte;
    state.counters["clusters"] = list.Clusterdefekte;
    darkroom_bench::Pixels(state, marks);
}
BENCHMARK(BM_ClusterSearch4FromMarks)->Unit(benchmark::kMillisecond);

void BM_ClusterSearch4OnDarkFrame(benchmark::State& state)
{
    Image image = DarkFrame();
    BlemishClusterSuche4 search(nullptr);
    CBlemishPixel2 list;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Suchen(&image.view, &list));
    state.counters["points"] = list.Punktdefekte;
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_ClusterSearch4OnDarkFrame)->Unit(benchmark::kMillisecond);

} // namespace
