// Fast Bayer smoothing of the processing library (the filters the column
// defect search runs on whole frames), each beside a straightforward
// implementation of the same result: one sequence at a time, sample by
// sample, with every window formed afresh.
//
// The planes are 1 Mpixel by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
#include "SchnelleFilterBMmitAbbruch.h"
#include "SchnelleMittelung.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::Pixels;
using darkroom_bench::RandomImage;

namespace {

using Sequence = std::vector<int>;

int Mirror(int j, int n)
{
    return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j);
}

// The cascade of 2r pair averages run sample by sample with two stage arrays.
Sequence Cascade(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    const int levels = 2 * r;
    Sequence current(levels + 1), previous(levels + 1), out(x.size());
    for (int t = 0; t < n; ++t) {
        current[0] = x[t];
        for (int k = 0; k < std::min(t, levels); ++k)
            current[k + 1] = (current[k] + previous[k]) >> 1;
        if (t < levels && t % 2 == 0)
            out[t / 2] = current[t];
        if (t >= levels)
            out[t - r] = current[levels];
        std::swap(current, previous);
    }
    for (int j = 1; j <= r; ++j)
        out[n - r + j - 1] = previous[levels - 2 * j];
    return out;
}

Sequence MirroredMean(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    Sequence out(x.size());
    for (int m = 0; m < n; ++m) {
        long long s = 0;
        for (int j = m - r; j <= m + r; ++j)
            s += x[Mirror(j, n)];
        out[m] = static_cast<int>(s / (2 * r + 1));
    }
    return out;
}

// The window without its smallest and largest sample; near the ends a
// doubled extreme leaves with both copies.
Sequence Trimmed(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    Sequence out(x.size());
    std::vector<int> window(2 * r + 1);
    for (int m = 0; m < n; ++m) {
        long long s = 0;
        for (int j = m - r; j <= m + r; ++j)
            s += window[j - m + r] = x[Mirror(j, n)];
        const auto [lo, hi] = std::minmax_element(window.begin(), window.end());
        s -= *lo + *hi;
        int d = 2 * r - 1;
        if (m <= r || m >= n - r) {
            if (std::count(window.begin(), window.end(), *lo) > 1) {
                s -= *lo;
                --d;
            }
            if (std::count(window.begin(), window.end(), *hi) > 1) {
                s -= *hi;
                --d;
            }
        }
        out[m] = d > 0 ? static_cast<int>(s / d) : x[m];
    }
    return out;
}

// f on every row (rows) and then every column, each split into its even and
// odd positions.
void BayerSeparable(Image& p, const std::function<Sequence(const Sequence&)>& f, bool rows)
{
    const int height = p.view.Rows;
    const int width = p.view.Columns;
    const auto at = [&](int y, int x) -> unsigned short& { return p.pixels[static_cast<std::size_t>(y) * width + x]; };
    Sequence s;
    if (rows)
        for (int y = 0; y < height; ++y)
            for (int phase = 0; phase < 2; ++phase) {
                s.clear();
                for (int x = phase; x < width; x += 2)
                    s.push_back(at(y, x));
                const Sequence o = f(s);
                for (std::size_t k = 0; k < o.size(); ++k)
                    at(y, phase + 2 * static_cast<int>(k)) = static_cast<unsigned short>(o[k]);
            }
    for (int x = 0; x < width; ++x)
        for (int phase = 0; phase < 2; ++phase) {
            s.clear();
            for (int y = phase; y < height; y += 2)
                s.push_back(at(y, x));
            const Sequence o = f(s);
            for (std::size_t k = 0; k < o.size(); ++k)
                at(phase + 2 * static_cast<int>(k), x) = static_cast<unsigned short>(o[k]);
        }
}

struct Filter
{
    const char* name;
    std::function<void(Image&, Image&, int)> library;
    std::function<void(Image&, int)> straightforward;
};

const std::vector<Filter>& Filters()
{
    static const std::vector<Filter> filters = {
        {"SchnelleGaussMittelungBM",
         [](Image& in, Image& out, int r) { SchnelleGaussMittelungBM(r, &in.view, &out.view); },
         [](Image& p, int r) { BayerSeparable(p, [r](const Sequence& s) { return Cascade(s, r); }, true); }},
        {"SchnelleKastenMittelungBM",
         [](Image& in, Image& out, int r) { SchnelleKastenMittelungBM(r, &in.view, &out.view); },
         [](Image& p, int r) { BayerSeparable(p, [r](const Sequence& s) { return MirroredMean(s, r); }, true); }},
        {"SchnelleKastenMittelungOhneMinMaxBMSpalte",
         [](Image& in, Image& out, int r) {
             SchnelleFilterBMmitAbbruch(nullptr).SchnelleKastenMittelungOhneMinMaxBMSpalte(r, &in.view, &out.view);
         },
         [](Image& p, int r) { BayerSeparable(p, [r](const Sequence& s) { return Trimmed(s, r); }, false); }},
    };
    return filters;
}


void Library(benchmark::State& state, const Filter& f)
{
    Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 777, 16383);
    Image out(in.view.Rows, in.view.Columns);
    for (auto _ : state) {
        f.library(in, out, static_cast<int>(state.range(2)));
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Pixels(state, in);
}

void Reference(benchmark::State& state, const Filter& f)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 777, 16383);
    Image work(in.view.Rows, in.view.Columns);
    const int radius = static_cast<int>(state.range(2));
    for (auto _ : state) {
        work.pixels = in.pixels;
        f.straightforward(work, radius);
        benchmark::DoNotOptimize(work.pixels.data());
    }
    Image source(in.view.Rows, in.view.Columns);
    source.pixels = in.pixels;
    Image library(in.view.Rows, in.view.Columns);
    f.library(source, library, radius);
    if (library.pixels != work.pixels)
        state.SkipWithError("the two implementations differ");
    Pixels(state, in);
}

bool Register()
{
    const auto [rows, columns] = darkroom_bench::Plane();
    for (const Filter& f : Filters())
        for (long radius : {2, 10}) {
            benchmark::RegisterBenchmark(f.name, [&f](benchmark::State& s) { Library(s, f); })
                ->Args({rows, columns, radius})
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string(f.name) + "Straightforward").c_str(),
                                         [&f](benchmark::State& s) { Reference(s, f); })
                ->Args({rows, columns, radius})
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}

const bool kRegistered = Register();

}  // namespace
