// Box filters of the processing library, each beside a straightforward
// implementation of the same result: every window summed afresh, along the
// rows and then along the columns, with the mirrored indices computed per
// sample. The library's cost per pixel should not grow with the radius.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
#include "AKastenFilter000.h"
#include "KastenFilter.h"
#include "KastenFilterBM000.h"
#include "TKastenFilter000.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

int MirrorOdd(int j, int n)
{
    return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j);
}

int MirrorEven(int j, int n)
{
    return j < 0 ? -j - 1 : (j >= n ? 2 * n - 1 - j : j);
}

// The geometry of a filter: the window before and after each sample, the
// mirror, and the step between samples of one colour (2 on a mosaic).
struct Window
{
    int before;
    int after;
    int (*mirror)(int, int);
    int step;
};

// For each position i of a line of n and each of the window's offsets, the
// mirrored position it reads (within i's colour phase).
std::vector<int> WindowIndices(int n, const Window& w)
{
    const int size = w.before + w.after + 1;
    std::vector<int> indices(static_cast<std::size_t>(n) * size);
    for (int i = 0; i < n; ++i) {
        const int phase = i % w.step;
        const int count = (n - phase + w.step - 1) / w.step;
        for (int d = -w.before; d <= w.after; ++d)
            indices[static_cast<std::size_t>(i) * size + d + w.before] =
                phase + w.step * w.mirror(i / w.step + d, count);
    }
    return indices;
}

// Window sums of the terms (one per pixel), each window summed afresh.
std::vector<long long> StraightforwardSums(int rows, int columns, const Window& w, const std::vector<long long>& terms)
{
    const int size = w.before + w.after + 1;
    const std::vector<int> across = WindowIndices(columns, w);
    const std::vector<int> down = WindowIndices(rows, w);
    std::vector<long long> rowSums(terms.size());
    for (int y = 0; y < rows; ++y) {
        const long long* t = terms.data() + static_cast<std::size_t>(y) * columns;
        for (int x = 0; x < columns; ++x) {
            long long s = 0;
            for (int k = 0; k < size; ++k)
                s += t[across[static_cast<std::size_t>(x) * size + k]];
            rowSums[static_cast<std::size_t>(y) * columns + x] = s;
        }
    }
    std::vector<long long> sums(terms.size());
    for (int y = 0; y < rows; ++y)
        for (int k = 0; k < size; ++k) {
            const long long* r = rowSums.data() + static_cast<std::size_t>(down[static_cast<std::size_t>(y) * size + k]) * columns;
            long long* s = sums.data() + static_cast<std::size_t>(y) * columns;
            for (int x = 0; x < columns; ++x)
                s[x] += r[x];
        }
    return sums;
}

struct Case
{
    std::string name;
    // The library's filter over in into out.
    std::function<void(Image& in, Image& out, int radius)> library;
    Window (*window)(int radius);
    // The output pixel from its window sum and position.
    std::function<unsigned short(long long sum, std::size_t index, const Image& in, int radius)> value;
    // The summed term; the pixel where not given.
    std::function<long long(const Image& in, int y, int x)> term;
    // A mosaic filter leaves an odd last row and column as they are.
    bool bayer;
    // The largest pixel: small enough for the square-root filter that its
    // single-precision sums stay exact, so both implementations agree.
    int maxValue = 4095;
};

Window Odd(int r)
{
    return {r, r, MirrorOdd, 1};
}

Window Even(int c)
{
    return {c - 1, c, MirrorEven, 1};
}

Window OddBayer(int c)
{
    return {c, c, MirrorOdd, 2};
}

// Images the quotient filters divide by and weigh with.
const Image& Divisors(int rows, int columns)
{
    static Image divisors = RandomImage(rows, columns, 2, 400);
    return divisors;
}

const Image& Weights(int rows, int columns)
{
    static Image weights = RandomImage(rows, columns, 3, 7);
    return weights;
}

std::vector<Case> Cases()
{
    const auto area = [](int r) { return static_cast<long long>(2 * r + 1) * (2 * r + 1); };
    return {
        {"KastenFilter000", [](Image& in, Image& out, int r) { KastenFilter000().KastenMittelung(r, &in.view, &out.view); },
         Odd, [=](long long s, std::size_t, const Image&, int r) { return static_cast<unsigned short>(s / area(r)); }, {},
         false},
        {"KastenFilter001", [](Image& in, Image& out, int r) { KastenFilter001().KastenMittelung(r, &in.view, &out.view); },
         Odd, [](long long s, std::size_t, const Image&, int) { return static_cast<unsigned short>(s); }, {}, false},
        {"KastenFilter002", [](Image& in, Image& out, int r) { KastenFilter002().KastenMittelung(r, &in.view, &out.view); },
         Odd,
         [=](long long s, std::size_t, const Image&, int r) {
             const float v = static_cast<float>(std::sqrt(static_cast<double>(static_cast<float>(s)))) /
                             static_cast<float>(area(r) - 1) * 10.0f;
             return static_cast<unsigned short>(v > 16383.0f ? 16383 : static_cast<int>(v));
         },
         [](const Image& in, int y, int x) {
             const long long v = in.pixels[static_cast<std::size_t>(y) * in.view.Columns + x];
             return v * v;
         },
         false, 255},
        {"KastenFilter003",
         [](Image& in, Image& out, int r) {
             CI2Matrix d = Divisors(in.view.Rows, in.view.Columns).view;
             KastenFilter003().KastenMittelung(r, &in.view, &out.view, &d);
         },
         Odd,
         [](long long s, std::size_t i, const Image& in, int) {
             const int d = Divisors(in.view.Rows, in.view.Columns).pixels[i];
             return static_cast<unsigned short>(d > 0 ? s / d : 0);
         },
         {}, false},
        {"KastenFilter005",
         [](Image& in, Image& out, int r) {
             CI2Matrix d = Divisors(in.view.Rows, in.view.Columns).view;
             CI2Matrix w = Weights(in.view.Rows, in.view.Columns).view;
             KastenFilter005().KastenMittelung(r, &in.view, &out.view, &d, &w);
         },
         Odd,
         [](long long s, std::size_t i, const Image& in, int) {
             const int d = Divisors(in.view.Rows, in.view.Columns).pixels[i];
             return static_cast<unsigned short>(d > 0 ? s / d : in.pixels[i]);
         },
         [](const Image& in, int y, int x) {
             const std::size_t i = static_cast<std::size_t>(y) * in.view.Columns + x;
             return static_cast<long long>(in.pixels[i]) * Weights(in.view.Rows, in.view.Columns).pixels[i];
         },
         false},
        {"KastenFilterBM000",
         [](Image& in, Image& out, int r) { KastenFilterBM000().KastenMittelung(r, &in.view, &out.view); }, OddBayer,
         [=](long long s, std::size_t, const Image&, int r) { return static_cast<unsigned short>(s / area(r)); }, {},
         true},
        {"AKastenFilter000",
         [](Image& in, Image& out, int c) { AKastenFilter000().KastenMittelung(c, &in.view, &out.view); }, Even,
         [](long long s, std::size_t, const Image&, int c) { return static_cast<unsigned short>(s / (4LL * c * c)); },
         {}, false},
        {"TKastenFilter000<unsigned short>",
         [](Image& in, Image& out, int r) {
             TKastenFilter000<unsigned short>().KastenMittelung(r, in.view.Columns, in.view.Rows, in.pixels.data(),
                                                                out.pixels.data());
         },
         Odd, [=](long long s, std::size_t, const Image&, int r) { return static_cast<unsigned short>(s / area(r)); }, {},
         false},
    };
}

void Straightforward(const Case& c, const Image& in, Image& out, int radius)
{
    const int rows = in.view.Rows;
    const int columns = in.view.Columns;
    const int usedRows = c.bayer ? rows - rows % 2 : rows;
    const int usedColumns = c.bayer ? columns - columns % 2 : columns;
    std::vector<long long> terms(static_cast<std::size_t>(usedRows) * usedColumns);
    for (int y = 0; y < usedRows; ++y)
        for (int x = 0; x < usedColumns; ++x)
            terms[static_cast<std::size_t>(y) * usedColumns + x] =
                c.term ? c.term(in, y, x) : in.pixels[static_cast<std::size_t>(y) * columns + x];
    const auto sums = StraightforwardSums(usedRows, usedColumns, c.window(radius), terms);
    out.pixels = in.pixels;
    for (int y = 0; y < usedRows; ++y)
        for (int x = 0; x < usedColumns; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * columns + x;
            out.pixels[i] = c.value(sums[static_cast<std::size_t>(y) * usedColumns + x], i, in, radius);
        }
}


void Library(benchmark::State& state, const Case& c)
{
    Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 12345, c.maxValue);
    Image out(in.view.Rows, in.view.Columns);
    for (auto _ : state) {
        c.library(in, out, static_cast<int>(state.range(2)));
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Pixels(state, in);
}

void Reference(benchmark::State& state, const Case& c)
{
    Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 12345, c.maxValue);
    Image out(in.view.Rows, in.view.Columns);
    const int radius = static_cast<int>(state.range(2));
    for (auto _ : state) {
        Straightforward(c, in, out, radius);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Image library(in.view.Rows, in.view.Columns);
    c.library(in, library, radius);
    if (library.pixels != out.pixels)
        state.SkipWithError("the two implementations differ");
    Pixels(state, in);
}

bool Register()
{
    const auto [rows, columns] = darkroom_bench::Plane();
    static const std::vector<Case> cases = Cases();
    for (const Case& c : cases) {
        // The 000 filter at two radii: the same cost per pixel.
        const std::vector<long> radii = c.name == "KastenFilter000" ? std::vector<long>{5, 50} : std::vector<long>{5};
        for (long radius : radii) {
            benchmark::RegisterBenchmark(c.name.c_str(), [&c](benchmark::State& s) { Library(s, c); })
                ->Args({rows, columns, radius})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((c.name + "Straightforward").c_str(),
                                         [&c](benchmark::State& s) { Reference(s, c); })
                ->Args({rows, columns, radius})
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}

const bool kRegistered = Register();

}  // namespace
