// A 48-Mpixel frame of the simulated Loden back must cost milliseconds: the
// clean scene is built once and the noise comes from a hash of the seed and
// the position. Beside it, a straightforward rendering that asks the scene
// for each pixel's mean and spread and draws the noise from a generator.
#include "SimLodenBack.h"
#include "SimLodenReadout.h"
#include "SimLodenScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 8000;
constexpr std::uint32_t kRegion = 1000; // side of the region both renderings do

SimLodenScene::Shot Lit(std::uint64_t serial)
{
    SimLodenScene::Shot shot;
    shot.openSeconds = 0.02;
    shot.integrationSeconds = 0.02;
    shot.serial = serial;
    return shot;
}

// The whole still frame of the largest sensor through the back, rows in bands on several threads.
void BM_StillFrame48Mpx(benchmark::State& state)
{
    SimLodenBack back(SimLodenBack::Model::KELD);
    std::vector<std::uint8_t> frame(back.FrameBytes(0));
    std::uint64_t serial = 0;
    for (auto _ : state) {
        back.RenderFrame(0, 1, serial++, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_StillFrame48Mpx)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame's rows on one thread.
void BM_StillFrame48MpxOneThread(benchmark::State& state)
{
    SimLodenBack back(SimLodenBack::Model::KELD);
    const SimLodenReadout readout = back.Readout(0);
    std::vector<std::uint8_t> frame(readout.FrameBytes());
    std::uint64_t serial = 0;
    for (auto _ : state) {
        const SimLodenScene::Exposure exposure(back.Scene(), Lit(serial++));
        readout.RenderRows(exposure, 0, readout.Height(), frame.data(), frame.size());
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_StillFrame48MpxOneThread)->Unit(benchmark::kMillisecond);

// A region of a million pixels: the hashed rows...
void BM_RegionHashedRows(benchmark::State& state)
{
    const SimLodenScene scene(kWidth, kHeight, 1);
    std::vector<float> row(kRegion);
    std::vector<std::uint16_t> out(std::size_t(kRegion) * kRegion);
    std::uint64_t serial = 0;
    for (auto _ : state) {
        const SimLodenScene::Exposure exposure(scene, Lit(serial++));
        for (std::uint32_t y = 0; y < kRegion; ++y) {
            exposure.SampleRow(2000 + y, 2000, kRegion, row.data());
            for (std::uint32_t x = 0; x < kRegion; ++x)
                out[std::size_t(y) * kRegion + x] = std::uint16_t(std::clamp(row[x], 0.0f, 16383.0f) + 0.5f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRegion * kRegion);
}
BENCHMARK(BM_RegionHashedRows)->Unit(benchmark::kMillisecond);

// ...and the straightforward way: each pixel's mean and spread, noise from a generator.
void BM_RegionStraightforward(benchmark::State& state)
{
    const SimLodenScene scene(kWidth, kHeight, 1);
    std::vector<std::uint16_t> out(std::size_t(kRegion) * kRegion);
    std::mt19937_64 generator(1);
    std::normal_distribution<double> normal;
    std::uint64_t serial = 0;
    for (auto _ : state) {
        const SimLodenScene::Exposure exposure(scene, Lit(serial++));
        for (std::uint32_t y = 0; y < kRegion; ++y)
            for (std::uint32_t x = 0; x < kRegion; ++x) {
                const double v = exposure.Mean(2000 + x, 2000 + y) + exposure.Sigma(2000 + x, 2000 + y) * normal(generator);
                out[std::size_t(y) * kRegion + x] = std::uint16_t(std::clamp(v, 0.0, 16383.0) + 0.5);
            }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRegion * kRegion);
}
BENCHMARK(BM_RegionStraightforward)->Unit(benchmark::kMillisecond);

} // namespace
