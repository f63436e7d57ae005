// The library's basic operations beside their OpenCV counterparts, one thread,
// on the same 16-bit planes. Each iteration runs our operation and the
// peer's one after the other (interleaved, so both see the same machine
// state); the counters give the time of each per pixel and their ratio
// (ours / peer). Run with --benchmark_repetitions to get medians.
//
// The planes are 768 x 1024 by default; set DARKROOM_BENCH_FULL=1 for the
// 48-Mpixel planes of a medium-format back (8000 x 6000).
//
// DARKROOM_BENCH_GROWTH=1 adds the growth report (Growth/...): each
// operation and its peer on both plane sizes in the same iteration, with the
// time per pixel at each size and its growth (full / small) for ours and for
// the peer. The plain copy (Copy) gives the memory floor: at full size the
// planes stream from memory, at the small size they sit in the cache, so a
// streaming operation grows as the copy does whatever its loop. Each
// iteration copies a plane at both sizes too: growth_over_copy is the growth
// with the copy's added time per pixel taken off the full size, the part
// the operation's own loop (not the memory floor) is to answer for.
#include "AKastenFilter000.h"
#include "BildArithmetik.h"
#include "GaussFilter000.h"
#include "MedianFilter000.h"
#include "RekursiverTiefpass.h"
#include "SchnelleMittelung.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using darkroom_bench::Image;
using darkroom_bench::RandomImage;

namespace {

// The inputs of one comparison: two planes and what the operations write.
struct Planes
{
    Planes(int rows, int columns)
        : a(RandomImage(rows, columns, 11, 16383)),
          b(RandomImage(rows, columns, 12, 16383)),
          out(rows, columns),
          weights(rows, columns)
    {
        // b follows a closely, as consecutive frames do, so that the
        // low-pass blends most pixels instead of passing them through.
        std::mt19937 generator(13);
        std::uniform_int_distribution<int> noise(-300, 300);
        for (std::size_t i = 0; i < a.pixels.size(); ++i)
            b.pixels[i] = static_cast<unsigned short>(std::clamp(a.pixels[i] + noise(generator), 0, 16383));
    }
    Image a;
    Image b;
    Image out;
    Image weights;
};

cv::Mat MatOf(Image& image)
{
    return cv::Mat(image.view.Rows, image.view.Columns, CV_16UC1, image.pixels.data());
}

using Operation = std::function<void(Planes&)>;

struct Comparison
{
    std::string name;
    Operation ours;
    Operation peer;
    // Prepares the planes once, outside the timing.
    std::function<void(Planes&)> prepare = [](Planes&) {};
};

double Seconds(const Operation& operation, Planes& planes)
{
    const auto start = std::chrono::steady_clock::now();
    operation(planes);
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The planes of each size, made once for all comparisons: at full size they
// take longer to draw than the operations to run.
Planes& SmallPlanes()
{
    static Planes planes(768, 1024);
    return planes;
}

Planes& FullPlanes()
{
    static Planes planes(6000, 8000);
    return planes;
}

void Compare(benchmark::State& state, const Comparison& c)
{
    cv::setNumThreads(1);
    const auto size = darkroom_bench::Plane();
    Planes& planes = darkroom_bench::FullSize() ? FullPlanes() : SmallPlanes();
    c.prepare(planes);
    double ours = 0;
    double peer = 0;
    for (auto _ : state) {
        ours += Seconds(c.ours, planes);
        peer += Seconds(c.peer, planes);
    }
    const double pixels = static_cast<double>(size.rows) * size.columns * static_cast<double>(state.iterations());
    state.counters["ours_ns_px"] = ours / pixels * 1e9;
    state.counters["peer_ns_px"] = peer / pixels * 1e9;
    state.counters["ratio"] = ours / peer;
}

void CopyPlane(Planes& p)
{
    std::memcpy(p.out.pixels.data(), p.a.pixels.data(), p.a.pixels.size() * sizeof(unsigned short));
}

// Per-pixel cost at 768 x 1024 and at 8000 x 6000 in the same iteration.
// The small planes run as often as fit in the large one's pixels (one
// sixtieth), so both sizes get about the same time.
void Growth(benchmark::State& state, const Comparison& c)
{
    cv::setNumThreads(1);
    Planes& small = SmallPlanes();
    Planes& full = FullPlanes();
    c.prepare(small);
    c.prepare(full);
    const double smallPixels = 768.0 * 1024.0;
    const double fullPixels = 6000.0 * 8000.0;
    const int repeats = static_cast<int>(fullPixels / smallPixels);
    const Operation copy = CopyPlane;
    double ours[2] = {0, 0};
    double peer[2] = {0, 0};
    double copied[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < repeats; ++i) {
            ours[0] += Seconds(c.ours, small);
            peer[0] += Seconds(c.peer, small);
            copied[0] += Seconds(copy, small);
        }
        ours[1] += Seconds(c.ours, full);
        peer[1] += Seconds(c.peer, full);
        copied[1] += Seconds(copy, full);
    }
    const double n = static_cast<double>(state.iterations());
    const double oursSmall = ours[0] / (n * repeats * smallPixels) * 1e9;
    const double peerSmall = peer[0] / (n * repeats * smallPixels) * 1e9;
    const double oursFull = ours[1] / (n * fullPixels) * 1e9;
    const double peerFull = peer[1] / (n * fullPixels) * 1e9;
    state.counters["ours_small_ns_px"] = oursSmall;
    state.counters["ours_full_ns_px"] = oursFull;
    const double copySmall = copied[0] / (n * repeats * smallPixels) * 1e9;
    const double copyFull = copied[1] / (n * fullPixels) * 1e9;
    state.counters["growth"] = oursFull / oursSmall;
    state.counters["copy_growth"] = copyFull / copySmall;
    state.counters["growth_over_copy"] = (oursFull - (copyFull - copySmall)) / oursSmall;
    state.counters["peer_growth"] = peerFull / peerSmall;
    state.counters["full_ratio"] = oursFull / peerFull;
}

cv::Size Square(int side)
{
    return cv::Size(side, side);
}

// The recursive low-pass filters with their weight and damping tables.
RekursiverTiefpassmDW002& PlainLowPass()
{
    static RekursiverTiefpassmDW002 filter;
    return filter;
}

RekursiverTiefpassmDW005& DampedLowPass()
{
    static RekursiverTiefpassmDW005 filter;
    return filter;
}

std::vector<Comparison> Comparisons()
{
    std::vector<Comparison> list = {
        // The memory floor: both sides copy a plane.
        {"Copy", CopyPlane, [](Planes& p) { MatOf(p.a).copyTo(MatOf(p.out)); }},
        {"AddSaturating", [](Planes& p) { BildSumme(65535, &p.a.view, &p.out.view); },
         [](Planes& p) { cv::add(MatOf(p.a), MatOf(p.b), MatOf(p.out)); },
         [](Planes& p) { p.out.pixels = p.b.pixels; }},
        {"AbsoluteDifference", [](Planes& p) { BildDifferenzAbsolut(&p.a.view, &p.out.view); },
         [](Planes& p) { cv::absdiff(MatOf(p.a), MatOf(p.b), MatOf(p.out)); },
         [](Planes& p) { p.out.pixels = p.b.pixels; }},
        {"Scale0.75", [](Planes& p) { GrauwertMal(0.75f, &p.out.view); },
         [](Planes& p) { MatOf(p.a).convertTo(MatOf(p.out), CV_16U, 0.75); },
         [](Planes& p) { p.out.pixels = p.a.pixels; }},
        {"WeightedSum3:1", [](Planes& p) { BildSummeGewichtetPur(3, 1, &p.a.view, &p.out.view); },
         [](Planes& p) { cv::addWeighted(MatOf(p.a), 0.75, MatOf(p.b), 0.25, 0.0, MatOf(p.out)); },
         [](Planes& p) { p.out.pixels = p.b.pixels; }},
        {"LowPassPlain", [](Planes& p) { PlainLowPass().Filterung2_1(128, &p.out.view, &p.b.view); },
         [](Planes& p) { cv::addWeighted(MatOf(p.a), 0.5, MatOf(p.b), 0.5, 0.0, MatOf(p.out)); },
         [](Planes& p) { p.out.pixels = p.a.pixels; }},
        {"LowPassDamped", [](Planes& p) { DampedLowPass().Filterung2_1(&p.weights.view, &p.out.view, &p.b.view); },
         [](Planes& p) { cv::addWeighted(MatOf(p.a), 0.5, MatOf(p.b), 0.5, 0.0, MatOf(p.out)); },
         [](Planes& p) {
             p.out.pixels = p.a.pixels;
             DampedLowPass().InitTPBild(&p.weights.view);
             DampedLowPass().InitLutD();
         }},
    };
    for (int r : {5, 50}) {
        list.push_back({"BoxMean_r" + std::to_string(r), [r](Planes& p) { SchnelleKastenMittelung(r, &p.a.view, &p.out.view); },
                        [r](Planes& p) {
                            cv::boxFilter(MatOf(p.a), MatOf(p.out), -1, Square(2 * r + 1), cv::Point(-1, -1), true,
                                          cv::BORDER_REFLECT_101);
                        }});
    }
    list.push_back({"BayerBoxMean_r5", [](Planes& p) { SchnelleKastenMittelungBM(5, &p.a.view, &p.out.view); },
                    [](Planes& p) {
                        cv::boxFilter(MatOf(p.a), MatOf(p.out), -1, Square(11), cv::Point(-1, -1), true,
                                      cv::BORDER_REFLECT_101);
                    }});
    list.push_back({"EvenBoxMean_10x10", [](Planes& p) { AKastenFilter000().KastenMittelung(5, &p.a.view, &p.out.view); },
                    [](Planes& p) {
                        cv::boxFilter(MatOf(p.a), MatOf(p.out), -1, Square(10), cv::Point(-1, -1), true,
                                      cv::BORDER_REFLECT);
                    }});
    for (int r : {1, 2, 4}) {
        // Sigma 0 lets OpenCV take its own small kernels: the binomial ones
        // for 3 and 5 taps, a Gauss of the same width for 9.
        const auto gauss = [r](Planes& p) {
            cv::GaussianBlur(MatOf(p.a), MatOf(p.out), Square(2 * r + 1), 0.0, 0.0,
                             cv::BORDER_REFLECT_101);
        };
        list.push_back({"Gauss_r" + std::to_string(r),
                        [r](Planes& p) { GaussFilter000().GaussMittelung(r, &p.a.view, &p.out.view); }, gauss});
        list.push_back({"FastGauss_r" + std::to_string(r),
                        [r](Planes& p) { SchnelleGaussMittelung(r, &p.a.view, &p.out.view); }, gauss});
    }
    for (int r : {1, 2}) {
        list.push_back({"Median_r" + std::to_string(r),
                        [r](Planes& p) { MedianFilter000().MedianBerechnung(r, &p.a.view, &p.out.view); },
                        [r](Planes& p) { cv::medianBlur(MatOf(p.a), MatOf(p.out), 2 * r + 1); }});
    }
    return list;
}

bool Register()
{
    static const std::vector<Comparison> comparisons = Comparisons();
    for (const Comparison& c : comparisons)
        benchmark::RegisterBenchmark(("Peer/" + c.name).c_str(), [&c](benchmark::State& state) { Compare(state, c); })
            ->Unit(benchmark::kMillisecond);
    if (std::getenv("DARKROOM_BENCH_GROWTH"))
        for (const Comparison& c : comparisons)
            benchmark::RegisterBenchmark(("Growth/" + c.name).c_str(), [&c](benchmark::State& state) { Growth(state, c); })
                ->Unit(benchmark::kMillisecond);
    return true;
}

const bool kRegistered = Register();

}  // namespace
