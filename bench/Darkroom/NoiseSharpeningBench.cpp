// The curvature, the locally adaptive and the edge-preserving noise filters
// and the sharpening filters on developed RGB planes.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000). Both filters use
// their input planes as scratch, so each iteration first restores them
// (outside the timing).
#include "CNoisefilter.h"
#include "DaempfungsLut000.h"
#include "RauschfilterKrmGlt000.h"
#include "RauschfilterLM001.h"
#include "SchaerfeFilter000.h"
#include "WurzelLuts000.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <memory>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

constexpr int kMaxGrey = 16383;

struct Planes
{
    Planes()
        : size(darkroom_bench::Plane()),
          r(RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 1, kMaxGrey)),
          g(RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 2, kMaxGrey)),
          b(RandomImage(static_cast<int>(size.rows), static_cast<int>(size.columns), 3, kMaxGrey)),
          inR(r), inG(g), inB(b),
          outR(static_cast<int>(size.rows), static_cast<int>(size.columns)),
          outG(static_cast<int>(size.rows), static_cast<int>(size.columns)),
          outB(static_cast<int>(size.rows), static_cast<int>(size.columns))
    {
        for (Image* image : {&inR, &inG, &inB})
            image->view.Init(static_cast<int>(size.rows), static_cast<int>(size.columns), image->pixels.data());
    }
    void Restore()
    {
        inR.pixels = r.pixels;
        inG.pixels = g.pixels;
        inB.pixels = b.pixels;
    }
    darkroom_bench::PlaneSize size;
    Image r, g, b;
    Image inR, inG, inB;
    Image outR, outG, outB;
};

void CurvatureNoiseFilter(benchmark::State& state)
{
    Planes p;
    int ints[40] = {};
    ints[31] = ints[32] = ints[33] = ints[34] = 1;
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore();
        state.ResumeTiming();
        RauschfilterKrmGlt002 filter;
        filter.SetParameter(ints, nullptr);
        benchmark::DoNotOptimize(filter.Filterung(&p.inR.view, &p.inG.view, &p.inB.view, &p.outR.view,
                                                  &p.outG.view, &p.outB.view));
    }
    Pixels(state, p.r);
}
BENCHMARK(CurvatureNoiseFilter)->Unit(benchmark::kMillisecond);

// The plain locally adaptive filter (6005, 2-D low-passes) and its
// separable form (6009, row low-passes, two transposed passes), both with
// Gauss low-passes of radius 2.
void LocalMeanNoiseFilter(benchmark::State& state)
{
    Planes p;
    const bool separable = state.range(0) != 0;
    int ints[40] = {};
    for (int k = 4; k < 16; k += 2) {
        ints[k] = 1;
        ints[k + 1] = 2;
    }
    ints[16] = ints[17] = ints[18] = 128;
    int general[2] = {kMaxGrey, 0};
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore();
        // The separable filter leaves its inputs transposed.
        for (Image* image : {&p.inR, &p.inG, &p.inB})
            image->view.Init(static_cast<int>(p.size.rows), static_cast<int>(p.size.columns), image->pixels.data());
        state.ResumeTiming();
        std::unique_ptr<RauschfilterLM000> filter;
        if (separable)
            filter = std::make_unique<RauschfilterLM003>();
        else
            filter = std::make_unique<RauschfilterLM000>();
        filter->SetParameter(ints, nullptr);
        filter->SetParameterHKIA(general, nullptr);
        benchmark::DoNotOptimize(filter->Filterung(&p.inR.view, &p.inG.view, &p.inB.view, &p.outR.view,
                                                   &p.outG.view, &p.outB.view));
    }
    Pixels(state, p.r);
}
BENCHMARK(LocalMeanNoiseFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The edge-preserving filter (6002) on one plane with its default 5 x 5
// window; its input is only read.
void EdgePreservingNoiseFilter(benchmark::State& state)
{
    Planes p;
    CNoisefilterHALMO filter;
    CBereich_Offset area;
    area.Init2(0, 0, static_cast<int>(p.size.columns) - 1, static_cast<int>(p.size.rows) - 1, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.Work(&area, &p.r.view, &p.outR.view));
    Pixels(state, p.r);
}
BENCHMARK(EdgePreservingNoiseFilter)->Unit(benchmark::kMillisecond);

// 11005 (the application's default type: Gauss smoothing, no pre-smoothing)
// and 11013 (the interface's default, with both shared tables).
void SharpeningFilter(benchmark::State& state)
{
    Planes p;
    const bool levelled = state.range(0) != 0;
    int ints[14] = {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 256, 256, 6, 6};
    int general[2] = {kMaxGrey, 0};
    DaempfungsLut000 damping;
    WurzelLuts000 roots;
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore();
        state.ResumeTiming();
        std::unique_ptr<SchaerfeFilter000> filter;
        if (levelled) {
            auto f = std::make_unique<SchaerfeFilter005>();
            f->SetParameter(ints, nullptr);
            f->SetParameterHKIA(general, nullptr);
            f->SetLutDaempfung(&damping);
            f->SetLutWurzel(&roots);
            filter = std::move(f);
        } else {
            filter = std::make_unique<SchaerfeFilter003>();
            filter->SetParameter(ints, nullptr);
            filter->SetParameterHKIA(general, nullptr);
        }
        benchmark::DoNotOptimize(filter->Schaerfung(&p.inR.view, &p.inG.view, &p.inB.view, &p.outR.view,
                                                    &p.outG.view, &p.outB.view));
    }
    Pixels(state, p.r);
}
BENCHMARK(SharpeningFilter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
