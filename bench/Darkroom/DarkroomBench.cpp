// Gauss and median filters of the processing library, each beside a
// straightforward implementation of the same result.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
#include "GaussFilter000.h"
#include "MedianFilter000.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::Pixels;

namespace {

// Pixels drawn evenly from 0 ... 16383 with a fixed seed.
Image RandomImage(int rows, int columns)
{
    return darkroom_bench::RandomImage(rows, columns, 12345, 16383);
}

// The binomial cascade of one line, sample by sample; column 0 keeps the
// start value of the row pass (firstIsStart) or the mirrored response.
void CascadeLine(const int* x, int n, int stride, int r, bool rowStart, int* out, int outStride)
{
    std::vector<int> a(2 * r + 1), b(2 * r + 1);
    int* cur = a.data();
    int* prev = b.data();
    int s = x[0];
    prev[0] = x[0];
    int position = 0;
    for (int t = 1; t < n + r; ++t) {
        const int i = t < n ? t : 2 * n - 2 - t;
        const int v = x[static_cast<long>(i) * stride];
        const int top = t <= r ? 2 * t - 1 : 2 * r;
        cur[0] = (s + v) >> 1;
        s = v;
        for (int k = 1; k < top; ++k)
            cur[k] = (cur[k - 1] + prev[k - 1]) >> 1;
        if (t < r) {
            cur[2 * t - 1] = cur[2 * t - 2];
        } else if (t == r) {
            cur[2 * r - 1] = cur[2 * r - 2];
            out[0] = rowStart ? (r == 1 ? x[0] : prev[0]) : cur[2 * r - 1];
            position = 1;
        } else {
            out[static_cast<long>(position++) * outStride] = cur[2 * r - 1];
        }
        std::swap(cur, prev);
    }
}

void StraightforwardGauss(const Image& in, Image& out, int r)
{
    const int rows = in.view.Rows;
    const int columns = in.view.Columns;
    std::vector<int> rowPass(in.pixels.size());
    std::vector<int> line(static_cast<std::size_t>(std::max(rows, columns)));
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x)
            line[x] = in.pixels[static_cast<std::size_t>(y) * columns + x];
        CascadeLine(line.data(), columns, 1, r, true, rowPass.data() + static_cast<long>(y) * columns, 1);
    }
    std::vector<int> column(static_cast<std::size_t>(rows));
    for (int x = 0; x < columns; ++x) {
        CascadeLine(rowPass.data() + x, rows, columns, r, false, column.data(), 1);
        for (int y = 0; y < rows; ++y)
            out.pixels[static_cast<std::size_t>(y) * columns + x] = static_cast<unsigned short>(column[y]);
    }
}

void StraightforwardMedian(const Image& in, Image& out, int r)
{
    const int rows = in.view.Rows;
    const int columns = in.view.Columns;
    out.pixels = in.pixels;
    std::vector<unsigned short> window;
    for (int y = r; y < rows - r; ++y)
        for (int x = r; x < columns - r; ++x) {
            window.clear();
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    window.push_back(in.pixels[static_cast<std::size_t>(y + dy) * columns + x + dx]);
            std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
            out.pixels[static_cast<std::size_t>(y) * columns + x] = window[window.size() / 2];
        }
}

void GaussLibrary(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Image out(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    for (auto _ : state)
        benchmark::DoNotOptimize(GaussFilter000().GaussMittelung(static_cast<int>(state.range(2)), &source, &out.view));
    Pixels(state, in);
}

void GaussStraightforward(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Image out(in.view.Rows, in.view.Columns);
    for (auto _ : state) {
        StraightforwardGauss(in, out, static_cast<int>(state.range(2)));
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Image library(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    GaussFilter000().GaussMittelung(static_cast<int>(state.range(2)), &source, &library.view);
    if (library.pixels != out.pixels)
        state.SkipWithError("the two implementations differ");
    Pixels(state, in);
}

void MedianLibrary(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Image out(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    for (auto _ : state)
        benchmark::DoNotOptimize(MedianFilter000().MedianBerechnung(static_cast<int>(state.range(2)), &source, &out.view));
    Pixels(state, in);
}

void MedianStraightforward(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Image out(in.view.Rows, in.view.Columns);
    for (auto _ : state) {
        StraightforwardMedian(in, out, static_cast<int>(state.range(2)));
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Image library(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    MedianFilter000().MedianBerechnung(static_cast<int>(state.range(2)), &source, &library.view);
    if (library.pixels != out.pixels)
        state.SkipWithError("the two implementations differ");
    Pixels(state, in);
}

bool Register()
{
    const auto [rows, columns] = darkroom_bench::Plane();
    for (long radius : {1, 2, 4}) {
        benchmark::RegisterBenchmark("GaussFilter000", GaussLibrary)->Args({rows, columns, radius})->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("GaussStraightforward", GaussStraightforward)
            ->Args({rows, columns, radius})
            ->Unit(benchmark::kMillisecond);
    }
    for (long radius : {1, 2}) {
        benchmark::RegisterBenchmark("MedianFilter000", MedianLibrary)->Args({rows, columns, radius})->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("MedianStraightforward", MedianStraightforward)
            ->Args({rows, columns, radius})
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}

const bool kRegistered = Register();

}  // namespace
