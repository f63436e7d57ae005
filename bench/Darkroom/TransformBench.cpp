// The 2-D Fourier magnitude picture and the curvature smoothing of the
// processing library, each beside a straightforward implementation of the
// same result.
//
// The planes are 1024 x 1024 (Fourier) and 1 Mpixel (smoothing) by default;
// set DARKROOM_BENCH_FULL=1 for a 4096 x 4096 Fourier plane and the 48-Mpixel
// planes of a medium-format back.
#include "BildFFT01.h"
#include "CKrmGltFilter000.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::Pixels;

namespace {

using Complex = std::complex<double>;

// Pixels drawn evenly from 0 ... 16383 with a fixed seed.
Image RandomImage(int rows, int columns)
{
    return darkroom_bench::RandomImage(rows, columns, 4711, 16383);
}

// The textbook recursion: split into even and odd samples, transform both
// halves, combine with exp(+2 pi i k / n).
void RecursiveFft(std::vector<Complex>& x)
{
    const std::size_t n = x.size();
    if (n == 1)
        return;
    std::vector<Complex> even(n / 2), odd(n / 2);
    for (std::size_t i = 0; i < n / 2; ++i) {
        even[i] = x[2 * i];
        odd[i] = x[2 * i + 1];
    }
    RecursiveFft(even);
    RecursiveFft(odd);
    const double pi = std::acos(-1.0);
    for (std::size_t k = 0; k < n / 2; ++k) {
        const Complex t = std::polar(1.0, 2.0 * pi * static_cast<double>(k) / static_cast<double>(n)) * odd[k];
        x[k] = even[k] + t;
        x[k + n / 2] = even[k] - t;
    }
}

// Mean removed, rows and then columns (read with a stride), magnitude,
// projection onto 0 ... 16383.
void StraightforwardSpectrum(const Image& in, Image& out)
{
    const int rows = in.view.Rows;
    const int columns = in.view.Columns;
    double mean = 0;
    for (unsigned short p : in.pixels)
        mean += p;
    mean /= static_cast<double>(in.pixels.size());
    std::vector<Complex> data(in.pixels.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = in.pixels[i] - mean;
    std::vector<Complex> line(static_cast<std::size_t>(columns));
    for (int y = 0; y < rows; ++y) {
        std::copy_n(&data[static_cast<std::size_t>(y) * columns], columns, line.begin());
        RecursiveFft(line);
        std::copy(line.begin(), line.end(), &data[static_cast<std::size_t>(y) * columns]);
    }
    line.resize(static_cast<std::size_t>(rows));
    for (int x = 0; x < columns; ++x) {
        for (int y = 0; y < rows; ++y)
            line[y] = data[static_cast<std::size_t>(y) * columns + x];
        RecursiveFft(line);
        for (int y = 0; y < rows; ++y)
            data[static_cast<std::size_t>(y) * columns + x] = line[y];
    }
    double top = 0;
    for (const Complex& c : data)
        top = std::max(top, std::abs(c));
    for (std::size_t i = 0; i < data.size(); ++i)
        out.pixels[i] = static_cast<unsigned short>(std::abs(data[i]) * 16383.0 / top + 0.5);
}

bool CloseEnough(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) > 1)
            return false;
    return true;
}

void FourierLibrary(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    Image out(in.view.Rows, in.view.Columns);
    BildFFT01 fourier;
    CI2Matrix source = in.view;
    for (auto _ : state) {
        fourier.TransformationVoll(&source, &out.view);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Pixels(state, in);
}

void FourierStraightforward(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    Image out(in.view.Rows, in.view.Columns);
    for (auto _ : state) {
        StraightforwardSpectrum(in, out);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Image library(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    BildFFT01().TransformationVoll(&source, &library.view);
    if (!CloseEnough(library.pixels, out.pixels))
        state.SkipWithError("the two implementations differ");
    Pixels(state, in);
}

// The regularised two-pair rule with the means of the outer neighbours,
// pixel by pixel with explicit neighbour reads; borders copied.
void StraightforwardSmoothing(const Image& in, Image& out, int c)
{
    const int rows = in.view.Rows;
    const int columns = in.view.Columns;
    const auto p = [&](int y, int x) { return static_cast<int>(in.pixels[static_cast<std::size_t>(y) * columns + x]); };
    out.pixels = in.pixels;
    for (int y = 1; y + 1 < rows; ++y)
        for (int x = 1; x + 1 < columns; ++x) {
            const int v = p(y, x);
            const auto k = [&](int a, int b) { return std::min(std::abs(2 * v - a - b) + c, 4095); };
            const auto pair = [&](int a1, int b1, int a2, int b2, int& weight) {
                const int k1 = k(a1, b1);
                const int k2 = k(a2, b2);
                weight = 2 * k1 * k2 / (k1 + k2);
                return (((a1 + b1) >> 1) * k2 + ((a2 + b2) >> 1) * k1) / (k1 + k2);
            };
            int wd = 0;
            int wa = 0;
            const int ed = pair(p(y - 1, x - 1), p(y + 1, x + 1), p(y - 1, x + 1), p(y + 1, x - 1), wd);
            const int ea = pair(p(y, x - 1), p(y, x + 1), p(y - 1, x), p(y + 1, x), wa);
            out.pixels[static_cast<std::size_t>(y) * columns + x] =
                static_cast<unsigned short>((ed * wa + ea * wd) / (wd + wa));
        }
}

void SmoothingLibrary(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Image out(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    for (auto _ : state) {
        CKrmGltFilter008(3).Glaettung(&source, &out.view);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Pixels(state, in);
}

void SmoothingStraightforward(benchmark::State& state)
{
    const Image in = RandomImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Image out(in.view.Rows, in.view.Columns);
    for (auto _ : state) {
        StraightforwardSmoothing(in, out, 3);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    Image library(in.view.Rows, in.view.Columns);
    CI2Matrix source = in.view;
    CKrmGltFilter008(3).Glaettung(&source, &library.view);
    if (library.pixels != out.pixels)
        state.SkipWithError("the two implementations differ");
    Pixels(state, in);
}

bool Register()
{
    const long side = darkroom_bench::FullSize() ? 4096 : 1024;
    benchmark::RegisterBenchmark("BildFFT01_TransformationVoll", FourierLibrary)->Arg(side)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FourierStraightforward", FourierStraightforward)
        ->Arg(side)
        ->Unit(benchmark::kMillisecond);
    const auto [rows, columns] = darkroom_bench::Plane();
    benchmark::RegisterBenchmark("CKrmGltFilter008", SmoothingLibrary)->Args({rows, columns})->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SmoothingStraightforward", SmoothingStraightforward)
        ->Args({rows, columns})
        ->Unit(benchmark::kMillisecond);
    return true;
}

const bool kRegistered = Register();

}  // namespace
