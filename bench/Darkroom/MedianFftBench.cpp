// The small medians and the Fourier magnitude picture of the processing
// library beside their peers in the same run: cv::medianBlur, and FFTW's
// real-to-complex 2-D transform with the same steps before and after it
// (mean removed, magnitude of every bin, projection onto 0 ... 16383). Each
// iteration runs ours and the peer in turn on one thread; the counters give
// both times and ratio = ours / peer.
//
// The median planes are 768 x 1024 by default, 6000 x 8000 with
// DARKROOM_BENCH_FULL=1; the Fourier planes are 1024 x 1024 and 4096 x 4096.
#include "BildFFT01.h"
#include "MedianFilter000.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>

using darkroom_bench::Image;
using darkroom_bench::Pixels;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Runs ours and the peer alternately; the benchmark's time is ours.
template <typename Ours, typename Peer>
void Compare(benchmark::State& state, Ours ours, Peer peer)
{
    double oursTotal = 0.0;
    double peerTotal = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ours();
        const double t = Seconds(start);
        state.SetIterationTime(t);
        oursTotal += t;
        const auto peerStart = Clock::now();
        peer();
        peerTotal += Seconds(peerStart);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1e3 * oursTotal / n;
    state.counters["peer_ms"] = 1e3 * peerTotal / n;
    state.counters["ratio"] = oursTotal / peerTotal;
}

void Median(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const int radius = static_cast<int>(state.range(2));
    Image in = darkroom_bench::RandomImage(rows, columns, 2024, 16383);
    Image out(rows, columns);
    const cv::Mat source(rows, columns, CV_16UC1, in.pixels.data());
    cv::Mat peerOut(rows, columns, CV_16UC1);
    cv::setNumThreads(1);
    Compare(
        state, [&] { MedianFilter000().MedianBerechnung(radius, &in.view, &out.view); },
        [&] { cv::medianBlur(source, peerOut, 2 * radius + 1); });
    // cv::medianBlur replicates the border; inside the band both must agree.
    const cv::Mat ours(rows, columns, CV_16UC1, out.pixels.data());
    const cv::Rect inner(radius, radius, columns - 2 * radius, rows - 2 * radius);
    if (cv::norm(ours(inner), peerOut(inner), cv::NORM_INF) != 0)
        state.SkipWithError("the median differs from cv::medianBlur");
    Pixels(state, in);
}

// FFTW's buffers and plan, made once outside the timed loop.
class FftwSpectrum
{
public:
    FftwSpectrum(int rows, int columns)
        : rows_(rows),
          columns_(columns),
          half_(columns / 2 + 1),
          in_(fftw_alloc_real(static_cast<std::size_t>(rows) * columns)),
          out_(fftw_alloc_complex(static_cast<std::size_t>(rows) * half_)),
          magnitude_(static_cast<std::size_t>(rows) * columns)
    {
        plan_ = fftw_plan_dft_r2c_2d(rows, columns, in_, out_, FFTW_MEASURE);
    }
    ~FftwSpectrum()
    {
        fftw_destroy_plan(plan_);
        fftw_free(out_);
        fftw_free(in_);
    }
    FftwSpectrum(const FftwSpectrum&) = delete;
    FftwSpectrum& operator=(const FftwSpectrum&) = delete;

    // The magnitude picture of the image less its mean, every bin (the
    // half FFTW leaves out is the mirror image of the half it gives).
    void Run(const Image& image, Image& picture)
    {
        const std::size_t n = image.pixels.size();
        const double mean = static_cast<double>(std::accumulate(image.pixels.begin(), image.pixels.end(), 0LL)) /
                            static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i)
            in_[i] = image.pixels[i] - mean;
        fftw_execute(plan_);
        for (int y = 0; y < rows_; ++y) {
            const fftw_complex* row = out_ + static_cast<std::size_t>(y) * half_;
            const fftw_complex* mirrored = out_ + static_cast<std::size_t>((rows_ - y) % rows_) * half_;
            double* m = &magnitude_[static_cast<std::size_t>(y) * columns_];
            for (int x = 0; x < half_; ++x)
                m[x] = std::sqrt(row[x][0] * row[x][0] + row[x][1] * row[x][1]);
            for (int x = half_; x < columns_; ++x) {
                const fftw_complex& c = mirrored[columns_ - x];
                m[x] = std::sqrt(c[0] * c[0] + c[1] * c[1]);
            }
        }
        const double hi = *std::max_element(magnitude_.begin(), magnitude_.end());
        const double f = hi > 0.0 ? 16383.0 / hi : 0.0;
        for (std::size_t i = 0; i < n; ++i)
            picture.pixels[i] = static_cast<unsigned short>(static_cast<int>(magnitude_[i] * f + 0.5));
    }

private:
    int rows_;
    int columns_;
    int half_;
    double* in_;
    fftw_complex* out_;
    fftw_plan plan_;
    std::vector<double> magnitude_;
};

void Spectrum(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const Image in = darkroom_bench::RandomImage(side, side, 4711, 16383);
    CI2Matrix source = in.view;
    Image ours(side, side), peer(side, side);
    BildFFT01 fourier;
    FftwSpectrum fftw(side, side);
    Compare(
        state, [&] { fourier.TransformationVoll(&source, &ours.view); }, [&] { fftw.Run(in, peer); });
    // Two exact computations in another order: a pixel may round the other
    // way where its value lies within rounding of a half.
    long worst = 0;
    for (std::size_t i = 0; i < in.pixels.size(); ++i)
        worst = std::max(worst, std::labs(static_cast<long>(ours.pixels[i]) - peer.pixels[i]));
    if (worst > 1)
        state.SkipWithError("the magnitude picture differs from FFTW's");
    Pixels(state, in);
}

bool Register()
{
    const auto [rows, columns] = darkroom_bench::Plane();
    for (long radius : {1, 2})
        benchmark::RegisterBenchmark("MedianVsOpenCV", Median)
            ->Args({rows, columns, radius})
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (long side : {1024, 4096})
        benchmark::RegisterBenchmark("FourierMagnitudeVsFFTW", Spectrum)
            ->Arg(side)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}

const bool kRegistered = Register();

}  // namespace
