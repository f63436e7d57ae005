// Lens-distortion correction of three planes through the remap tables,
// beside a plain loop that evaluates the same camera model per pixel and
// samples bilinearly in double precision, and the table build itself.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
#include "CKameraVerzeichnungskorrektur000.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

struct Lens
{
    double matrix[9];
    double coefficients[5];
};

// A barrel lens whose focal length is the image width.
Lens BarrelFor(int rows, int columns)
{
    return {{double(columns), 0, columns / 2.0, 0, double(columns), rows / 2.0, 0, 0, 1},
            {-0.08, 0.02, -0.002, 0.0005, -0.0004}};
}

struct Planes
{
    Planes(int rows, int columns)
        : red(RandomImage(rows, columns, 1, 16383)), green(RandomImage(rows, columns, 2, 16383)),
          blue(RandomImage(rows, columns, 3, 16383)), outRed(rows, columns), outGreen(rows, columns),
          outBlue(rows, columns)
    {
        in.Init(rows, columns, red.pixels.data(), green.pixels.data(), blue.pixels.data());
        out.Init(rows, columns, outRed.pixels.data(), outGreen.pixels.data(), outBlue.pixels.data());
    }
    Image red, green, blue, outRed, outGreen, outBlue;
    C3I2Matrizen in;
    C3I2Matrizen out;
};

void DistortionTables(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows);
    const int columns = static_cast<int>(size.columns);
    Lens lens = BarrelFor(rows, columns);
    CKameraVerzeichnungskorrektur000 corrector;
    corrector.Set(lens.matrix, 1, lens.coefficients, columns, rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(corrector.BerechneKMatrizen());
    state.SetItemsProcessed(state.iterations() * rows * columns);
}
BENCHMARK(DistortionTables)->Unit(benchmark::kMillisecond);

void DistortionBilinear(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows);
    const int columns = static_cast<int>(size.columns);
    Planes planes(rows, columns);
    Lens lens = BarrelFor(rows, columns);
    CKameraVerzeichnungskorrektur000 corrector;
    corrector.Set(lens.matrix, 1, lens.coefficients, columns, rows);
    corrector.BerechneKMatrizen();
    for (auto _ : state) {
        corrector.KorrekturMD(&planes.in, &planes.out);
        benchmark::DoNotOptimize(planes.outRed.pixels.data());
    }
    Pixels(state, planes.red);
}
BENCHMARK(DistortionBilinear)->Unit(benchmark::kMillisecond);

// The model per pixel and bilinear sampling in doubles, no tables.
void DistortionPlainDouble(benchmark::State& state)
{
    const auto size = darkroom_bench::Plane();
    const int rows = static_cast<int>(size.rows);
    const int columns = static_cast<int>(size.columns);
    Planes planes(rows, columns);
    const Lens lens = BarrelFor(rows, columns);
    const double fx = lens.matrix[0], cx = lens.matrix[2], fy = lens.matrix[4], cy = lens.matrix[5];
    const double* k = lens.coefficients;
    const unsigned short* in[3] = {planes.red.pixels.data(), planes.green.pixels.data(), planes.blue.pixels.data()};
    unsigned short* out[3] = {planes.outRed.pixels.data(), planes.outGreen.pixels.data(),
                              planes.outBlue.pixels.data()};
    for (auto _ : state) {
        for (int j = 0; j < rows; ++j) {
            const double y = (j - cy) / fy;
            for (int i = 0; i < columns; ++i) {
                const double x = (i - cx) / fx;
                const double r2 = x * x + y * y;
                const double radial = 1 + r2 * (k[0] + r2 * (k[1] + k[2] * r2));
                const double xs = std::clamp(fx * (x * radial + 2 * k[3] * x * y + k[4] * (r2 + x * x)) + cx, 0.0,
                                             columns - 1.0);
                const double ys = std::clamp(fy * (y * radial + k[3] * (r2 + y * y) + 2 * k[4] * x * y) + cy, 0.0,
                                             rows - 1.0);
                const int x0 = static_cast<int>(xs);
                const int y0 = static_cast<int>(ys);
                const int x1 = std::min(x0 + 1, columns - 1);
                const int y1 = std::min(y0 + 1, rows - 1);
                const double ax = xs - x0;
                const double ay = ys - y0;
                for (int p = 0; p < 3; ++p) {
                    const unsigned short* s = in[p];
                    const double top = s[y0 * columns + x0] * (1 - ax) + s[y0 * columns + x1] * ax;
                    const double bottom = s[y1 * columns + x0] * (1 - ax) + s[y1 * columns + x1] * ax;
                    out[p][j * columns + i] = static_cast<unsigned short>(top * (1 - ay) + bottom * ay + 0.5);
                }
            }
        }
        benchmark::DoNotOptimize(out[0]);
    }
    Pixels(state, planes.red);
}
BENCHMARK(DistortionPlainDouble)->Unit(benchmark::kMillisecond);

}  // namespace
