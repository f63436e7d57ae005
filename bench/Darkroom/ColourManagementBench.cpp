// The colour-management interface's plane conversion (fixed point for the
// linear models, term expansion per pixel for the others) and the chart
// search over a Bayer mosaic of a 240-patch chart.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back.
#include "ColorCheckerFunktionen.h"
#include "HalmoFarbmanagementInterface1.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <memory>

using darkroom_bench::Image;
using darkroom_bench::Pixels;

namespace {

// The model's matrix: a camera matrix in the first three columns, small
// cross terms after them.
void ConvertPlanes(benchmark::State& state, int model, int terms)
{
    const auto size = darkroom_bench::Plane();
    Image red = darkroom_bench::RandomImage(size.rows, size.columns, 1, 16383);
    Image green = darkroom_bench::RandomImage(size.rows, size.columns, 2, 16383);
    Image blue = darkroom_bench::RandomImage(size.rows, size.columns, 3, 16383);
    std::unique_ptr<HalmoFarbmanagementInterface> f(CreateHalmoFarbmanagementInterface(16383));
    DMatrix m(3, terms);
    const double camera[9] = {0.62, 0.25, 0.09, 0.28, 0.81, -0.09, 0.02, -0.11, 0.93};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < terms; ++j)
            m.Elements[i * terms + j] = j < 3 ? camera[3 * i + j] : 0.01;
    CIE_XYZ xyz(0.9642, 1.0, 0.8249);
    Sensor_RGB white(0.8, 1.0, 0.6);
    f->SetTransformationsMatrix(model, &m, &xyz, &white);
    for (auto _ : state) {
        // The planes converge to a fixed point after a few conversions; the
        // work per pixel stays the same.
        benchmark::DoNotOptimize(f->Transformation(&red.view, &green.view, &blue.view));
    }
    Pixels(state, red);
}

void BM_ColourManagementPlanesLinear(benchmark::State& state)
{
    ConvertPlanes(state, 1, 3);
}
BENCHMARK(BM_ColourManagementPlanesLinear)->Unit(benchmark::kMillisecond);

void BM_ColourManagementPlanesSixTerms(benchmark::State& state)
{
    ConvertPlanes(state, 4, 6);
}
BENCHMARK(BM_ColourManagementPlanesSixTerms)->Unit(benchmark::kMillisecond);

// A 12 x 20 chart filling the mosaic; every window is a cell's middle third.
void BM_ChartSearchCells(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    Image mosaic = darkroom_bench::RandomImage(size.rows, size.columns, 4, 16383);
    ColorCheckerTafelsuche_Prm p;
    const int height = static_cast<int>(size.rows / 12), width = static_cast<int>(size.columns / 20);
    p.firstRowTop = 0;
    p.firstRowBottom = height;
    p.secondRowTop = height;
    p.rowCount = 12;
    p.firstColumnLeft = 0;
    p.firstColumnRight = width;
    p.secondColumnLeft = width;
    p.columnCount = 20;
    p.bayerPhase = 0;
    FarbTripelVektor means(240), deviations(240);
    for (auto _ : state)
        benchmark::DoNotOptimize(ColorCheckerTafelsuche(&p, &mosaic.view, &means, &deviations));
    state.SetItemsProcessed(state.iterations() * 240);
}
BENCHMARK(BM_ChartSearchCells)->Unit(benchmark::kMillisecond);

}  // namespace
