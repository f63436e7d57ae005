// The demosaic variants of the processing library (017 is the interface's
// fast algorithm 2018; 014 onwards the multi-pass ones, by algorithm id)
// beside a straightforward bilinear demosaic of the same
// mosaic: every missing colour the mean of its nearest measured neighbours,
// pixel by pixel with the Bayer position decided per pixel.
//
// The mosaic is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel mosaic of a medium-format back (8000 x 6000).
#include "BMFarbinterpolation014.h"
#include "BMFarbinterpolation017.h"
#include "BMFarbinterpolation026.h"
#include "BMFarbinterpolation031.h"
#include "BMFarbinterpolation033.h"
#include "BMFarbinterpolation034.h"
#include "BMFarbinterpolation035.h"
#include "BMFarbinterpolation036.h"
#include "BMFarbinterpolation037.h"
#include "BMFarbinterpolation040.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

// A 14-bit mosaic (red at even rows and columns) and three output planes.
struct Planes
{
    Planes()
        : mosaic(RandomImage(static_cast<int>(darkroom_bench::Plane().rows),
                             static_cast<int>(darkroom_bench::Plane().columns), 21, 16383)),
          red(mosaic.view.Rows, mosaic.view.Columns),
          green(mosaic.view.Rows, mosaic.view.Columns),
          blue(mosaic.view.Rows, mosaic.view.Columns)
    {
    }
    Image mosaic;
    Image red;
    Image green;
    Image blue;
};

Planes& Shared()
{
    static Planes planes;
    return planes;
}

template <typename Variant>
void BM_Demosaic(benchmark::State& state)
{
    Planes& p = Shared();
    CBereich_Offset region;
    region.Init2(0, 0, p.mosaic.view.Columns - 1, p.mosaic.view.Rows - 1, 0);
    Variant variant;
    for (auto _ : state) {
        const int code = variant.Interpolate(&region, &p.mosaic.view, &p.red.view, &p.green.view, &p.blue.view);
        benchmark::DoNotOptimize(code);
        benchmark::ClobberMemory();
    }
    Pixels(state, p.mosaic);
}

// Interior pixels only; the border is left as it is.
void BilinearDemosaic(const CI2Matrix& x, CI2Matrix& red, CI2Matrix& green, CI2Matrix& blue)
{
    const long C = x.Columns;
    for (long r = 1; r + 1 < x.Rows; ++r)
        for (long c = 1; c + 1 < C; ++c) {
            const unsigned short* p = x.Pixels + r * C + c;
            const int here = p[0];
            const int cross = (p[-1] + p[1] + p[-C] + p[C]) / 4;
            const int diagonal = (p[-C - 1] + p[-C + 1] + p[C - 1] + p[C + 1]) / 4;
            const int across = (p[-1] + p[1]) / 2;
            const int down = (p[-C] + p[C]) / 2;
            int R, G, B;
            if (r % 2 == 0 && c % 2 == 0) {
                R = here, G = cross, B = diagonal;
            } else if (r % 2 == 1 && c % 2 == 1) {
                R = diagonal, G = cross, B = here;
            } else if (r % 2 == 0) {
                R = across, G = here, B = down;
            } else {
                R = down, G = here, B = across;
            }
            const long i = r * C + c;
            red.Pixels[i] = static_cast<unsigned short>(R);
            green.Pixels[i] = static_cast<unsigned short>(G);
            blue.Pixels[i] = static_cast<unsigned short>(B);
        }
}

void BM_BilinearDemosaic(benchmark::State& state)
{
    Planes& p = Shared();
    for (auto _ : state) {
        BilinearDemosaic(p.mosaic.view, p.red.view, p.green.view, p.blue.view);
        benchmark::ClobberMemory();
    }
    Pixels(state, p.mosaic);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation017)->Name("BM_Demosaic2018")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation014)->Name("BM_Demosaic2015")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation026)->Name("BM_Demosaic2027")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation031)->Name("BM_Demosaic2032")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation033)->Name("BM_Demosaic2034")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation034)->Name("BM_Demosaic2035")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation035)->Name("BM_Demosaic2036")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation036)->Name("BM_Demosaic2037")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation037)->Name("BM_Demosaic2038")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Demosaic, BMFarbinterpolation040)->Name("BM_Demosaic2041")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BilinearDemosaic)->Unit(benchmark::kMillisecond);
