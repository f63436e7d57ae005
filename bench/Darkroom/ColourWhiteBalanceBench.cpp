// The Lab interface's plane conversions (fixed point and double) and its a/b
// lightness histogram, the whole white balance over three planes, and the
// ICC-profile chain on planes.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back.
#include "HalmoAWBInterface1.h"
#include "HalmoLabTransformationsInterface1.h"
#include "ICCProfileFarbtransformationsInterface1.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <memory>

using darkroom_bench::Image;
using darkroom_bench::Pixels;

namespace {

double kCamera[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};

struct Planes
{
    explicit Planes(int maxValue)
        : red(darkroom_bench::RandomImage(Size().rows, Size().columns, 1, maxValue)),
          green(darkroom_bench::RandomImage(Size().rows, Size().columns, 2, maxValue)),
          blue(darkroom_bench::RandomImage(Size().rows, Size().columns, 3, maxValue))
    {
    }
    static darkroom_bench::PlaneSize Size() { return darkroom_bench::Plane(); }
    // Copies the pixels into the buffers the views already show.
    void Restore(const Planes& from)
    {
        red.pixels = from.red.pixels;
        green.pixels = from.green.pixels;
        blue.pixels = from.blue.pixels;
    }
    Image red, green, blue;
};

std::unique_ptr<HalmoLabTransformationsInterface1> Lab(double factorL, double factorAb, int maxGrey)
{
    auto lab = std::make_unique<HalmoLabTransformationsInterface1>();
    DMatrix m(3, 3);
    std::copy(kCamera, kCamera + 9, m.Elements);
    lab->Init(&m);
    lab->SetFaktor_L(factorL);
    lab->SetFaktor_ab(factorAb);
    lab->SetGwMax(maxGrey);
    lab->SetWeiss(0.9, 1.0, 0.7);
    return lab;
}

void LabPlanes(benchmark::State& state, bool fixedPoint)
{
    const Planes source(16383);
    Planes p(16383);
    auto lab = Lab(1.0, 1.0, 16383);
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore(source);
        state.ResumeTiming();
        if (fixedPoint)
            benchmark::DoNotOptimize(lab->Transformation(&p.red.view, &p.green.view, &p.blue.view));
        else
            benchmark::DoNotOptimize(lab->Transformationd(&p.red.view, &p.green.view, &p.blue.view));
    }
    Pixels(state, source.red);
}

void BM_LabPlanesFixedPoint(benchmark::State& state)
{
    LabPlanes(state, true);
}
BENCHMARK(BM_LabPlanesFixedPoint)->Unit(benchmark::kMillisecond);

void BM_LabPlanesDouble(benchmark::State& state)
{
    LabPlanes(state, false);
}
BENCHMARK(BM_LabPlanesDouble)->Unit(benchmark::kMillisecond);

void BM_LabChromaHistogram(benchmark::State& state)
{
    Planes p(971);
    auto lab = Lab(10.0, 0.4, 971);
    Image hist(1000, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(lab->Berechne_abHistogrammL2(&p.red.view, &p.green.view, &p.blue.view, &hist.view));
    Pixels(state, p.red);
}
BENCHMARK(BM_LabChromaHistogram)->Unit(benchmark::kMillisecond);

void BM_WhiteBalance(benchmark::State& state)
{
    Planes p(1023);
    HalmoAWBInterface1 awb;
    awb.SetRGB_XYZ_Matrix(kCamera);
    double low[3] = {1.0, 0.9, 0.75};
    double high[3] = {1.0, 0.65, 0.3};
    awb.SetWeissIMin(low);
    awb.SetWeissIMax(high);
    double white[3] = {};
    int line = 0;
    int light = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(awb.BerechneWeisspunkt(0, &p.red.view, &p.green.view, &p.blue.view, white, line,
                                                        light));
    Pixels(state, p.red);
}
BENCHMARK(BM_WhiteBalance)->Unit(benchmark::kMillisecond);

void BM_IccChainPlanes(benchmark::State& state)
{
    ICCProfileFarbtransformationsInterface1 icc;
    for (const char* path : {"/usr/share/color/icc/sRGB.icc", "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"})
        if (icc.AddProfile(path, icRelativeColorimetric, icInterpTetrahedral, icXformLutColor, false) != 0) {
            state.SkipWithError("profiles of icc-profiles-free are missing");
            return;
        }
    icc.InitTransformation();
    const Planes source(16383);
    Planes p(16383);
    for (auto _ : state) {
        state.PauseTiming();
        p.Restore(source);
        state.ResumeTiming();
        benchmark::DoNotOptimize(icc.Transformation(&p.red.view, &p.green.view, &p.blue.view, 16383));
    }
    Pixels(state, source.red);
}
BENCHMARK(BM_IccChainPlanes)->Unit(benchmark::kMillisecond);

}  // namespace
