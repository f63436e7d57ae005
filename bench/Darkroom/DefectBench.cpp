// The blinker search of every capture and the default cluster search, each
// with the standard defect correction, over a dark frame with a hot or dead
// pixel in every few thousand (the blinker search is also given a defective
// column and a 5 x 5 cluster). Each iteration corrects a fresh copy of the
// frame (the copy is timed with it).
//
// The plane is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel plane of a medium-format back.
#include "BayerMatrix.h"
#include "BlemishBlinkerSuche.h"
#include "BlemishClusterSuche.h"
#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

using darkroom_bench::Image;

namespace {

Image DarkFrame()
{
    const auto size = darkroom_bench::Plane();
    Image image = darkroom_bench::RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 3, 40);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<unsigned short>(image.pixels[i] + (i % 4099 == 0 ? (i % 2 ? 12000 : 0) : 200));
    return image;
}

// The standard correction of every capture, in its order.
struct StandardCorrection
{
    int Run(CI2Matrix* image, CBlemishPixel2* list)
    {
        points.Korrektur(image, list);
        doubleColumns.Korrektur(image, list);
        clusters.Korrektur(image, list);
        return smoothing.Glaettung(image, list);
    }
    BlemishKorrektur007 points;
    BlemishDSKorrektur004 doubleColumns;
    BlemishClusterKorrektur3 clusters;
    BlemishClusterGlaettung2 smoothing;
};

void BM_BlinkerSearch(benchmark::State& state)
{
    Image image = DarkFrame();
    CBereich whole;
    whole.Init(0, 0, image.view.Columns - 1, image.view.Rows - 1);
    BlemishBlinkerSucheB001 search(16383);
    CBlemishPixel2 list;
    for (auto _ : state)
        benchmark::DoNotOptimize(search.Suchen(&whole, &image.view, &list));
    state.counters["found"] = list.Punktdefekte;
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_BlinkerSearch)->Unit(benchmark::kMillisecond);

void BM_BlinkerSearchAndStandardCorrection(benchmark::State& state)
{
    const Image frame = DarkFrame();
    Image image(frame.view.Rows, frame.view.Columns);
    CBereich whole;
    whole.Init(0, 0, frame.view.Columns - 1, frame.view.Rows - 1);
    BlemishBlinkerSucheB001 search(16383);
    StandardCorrection correction;
    CBlemishPixel2 list;
    for (auto _ : state) {
        image.pixels = frame.pixels;
        search.Suchen(&whole, &image.view, &list);
        list.SDV->AddSpaltenDefekt(100, 10, 600);
        list.Spaltendefekte = list.SDV->akt_anz;
        list.CDV->Reset();
        list.CDV->AddClusterDefekt(300, 300, 5, 5);
        list.Clusterdefekte = list.CDV->akt_anz;
        benchmark::DoNotOptimize(correction.Run(&image.view, &list));
    }
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_BlinkerSearchAndStandardCorrection)->Unit(benchmark::kMillisecond);

void BM_DefaultSearchAndStandardCorrection(benchmark::State& state)
{
    const Image frame = DarkFrame();
    Image image(frame.view.Rows, frame.view.Columns);
    BlemishClusterSuche4 search(nullptr);
    StandardCorrection correction;
    CBlemishPixel2 list;
    for (auto _ : state) {
        image.pixels = frame.pixels;
        search.Suchen(&image.view, &list);
        benchmark::DoNotOptimize(correction.Run(&image.view, &list));
    }
    state.counters["found"] = list.Punktdefekte;
    darkroom_bench::Pixels(state, image);
}
BENCHMARK(BM_DefaultSearchAndStandardCorrection)->Unit(benchmark::kMillisecond);

} // namespace
