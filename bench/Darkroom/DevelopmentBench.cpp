// The development chains and the G-series demosaic G003 on a 14-bit mosaic:
// A001 (half resolution, into three planes and into 8-bit RGB), B002 (one
// pass into 8-bit RGB), the fixed-point colour matrix on three planes, and
// G003 into three full-size planes; into 8-bit RGB also A005 (half
// resolution from the filtered green), B009 (one pass with colour-noise
// suppression) and C005 (full resolution in whole-image steps).
//
// The mosaic is 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel mosaic of a medium-format back (8000 x 6000).
#include "BMBildEntwicklungA001.h"
#include "BMBildEntwicklungA002.h"
#include "BMBildEntwicklungB002.h"
#include "BMBildEntwicklungB003.h"
#include "BMBildEntwicklungC001.h"
#include "BMFarbinterpolationG003.h"
#include "FarbTransformationInt.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

constexpr int kMaxGrey = 16383;

struct Buffers
{
    Buffers()
        : mosaic(RandomImage(static_cast<int>(darkroom_bench::Plane().rows),
                             static_cast<int>(darkroom_bench::Plane().columns), 33, kMaxGrey)),
          red(Rows(), Columns()),
          green(Rows(), Columns()),
          blue(Rows(), Columns()),
          greenWork(Rows(), Columns()),
          halfRed(Rows() / 2, Columns() / 2),
          halfGreen(Rows() / 2, Columns() / 2),
          halfBlue(Rows() / 2, Columns() / 2),
          bytes(static_cast<std::size_t>(Rows()) * Columns() * 3),
          lut(kMaxGrey + 1)
    {
        planes.Init(Rows(), Columns(), red.pixels.data(), green.pixels.data(), blue.pixels.data());
        half.Init(Rows() / 2, Columns() / 2, halfRed.pixels.data(), halfGreen.pixels.data(), halfBlue.pixels.data());
        rgb.Init(Rows(), Columns(), bytes.data());
        for (std::size_t i = 0; i < lut.size(); ++i)
            lut[i] = static_cast<unsigned short>(std::sqrt(static_cast<double>(i) * kMaxGrey));
    }
    int Rows() const { return static_cast<int>(darkroom_bench::Plane().rows); }
    int Columns() const { return static_cast<int>(darkroom_bench::Plane().columns); }

    Image mosaic;
    Image red;
    Image green;
    Image blue;
    Image greenWork;
    Image halfRed;
    Image halfGreen;
    Image halfBlue;
    std::vector<unsigned char> bytes;
    std::vector<unsigned short> lut;
    C3I2Matrizen planes;
    C3I2Matrizen half;
    C3I1Matrix rgb;
};

Buffers& Shared()
{
    static Buffers buffers;
    return buffers;
}

template <typename Chain>
void Configure(Chain& chain, Buffers& b)
{
    int ints[3] = {64, kMaxGrey, 0};
    double doubles[12] = {2.0, 1.0, 1.5, 1.6, -0.4, -0.2, -0.3, 1.5, -0.2, 0.05, -0.55, 1.5};
    chain.SetParameter(ints, doubles);
    void* pointers[4] = {&b.greenWork.view, &b.half, b.lut.data(), nullptr};
    chain.SetParameter(pointers);
}

void BM_ChainA001Planes(benchmark::State& state)
{
    Buffers& b = Shared();
    BMBildEntwicklungA001 chain;
    Configure(chain, b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(chain.Entwicklung(&b.mosaic.view, &b.planes));
        benchmark::ClobberMemory();
    }
    Pixels(state, b.mosaic);
}

template <typename Chain>
void BM_ChainRgb8(benchmark::State& state)
{
    Buffers& b = Shared();
    Chain chain;
    Configure(chain, b);
    for (auto _ : state) {
        benchmark::DoNotOptimize(chain.Entwicklung(&b.mosaic.view, &b.rgb));
        benchmark::ClobberMemory();
    }
    Pixels(state, b.mosaic);
}

void BM_FixedPointMatrixLut(benchmark::State& state)
{
    Buffers& b = Shared();
    double m[9] = {1.6, -0.4, -0.2, -0.3, 1.5, -0.2, 0.05, -0.55, 1.5};
    for (auto _ : state) {
        benchmark::DoNotOptimize(FarbTransformationIntLut_3x3(kMaxGrey, m, b.Columns(), b.Rows(), b.red.pixels.data(),
                                                              b.green.pixels.data(), b.blue.pixels.data(),
                                                              b.lut.data()));
        benchmark::ClobberMemory();
    }
    Pixels(state, b.mosaic);
}

void BM_DemosaicG003(benchmark::State& state)
{
    Buffers& b = Shared();
    BMFarbinterpolationG003 variant;
    variant.MaxGrau = kMaxGrey;
    for (auto _ : state) {
        benchmark::DoNotOptimize(variant.Interpolate(0, &b.mosaic.view, &b.red.view, &b.green.view, &b.blue.view));
        benchmark::ClobberMemory();
    }
    Pixels(state, b.mosaic);
}

}  // namespace

BENCHMARK(BM_ChainA001Planes)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ChainRgb8, BMBildEntwicklungA001)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ChainRgb8, BMBildEntwicklungB002)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ChainRgb8, BMBildEntwicklungA005)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ChainRgb8, BMBildEntwicklungB009)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ChainRgb8, BMBildEntwicklungC005)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedPointMatrixLut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemosaicG003)->Unit(benchmark::kMillisecond);
