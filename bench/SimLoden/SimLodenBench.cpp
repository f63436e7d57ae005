// A full frame of the largest simulated Loden back (6000 x 8000) must render
// on all cores in well under the six seconds an S400 bus takes to carry it,
// so that the simulator never paces the host. Every pixel's light is worked
// out from the scene and the lens, and its noise drawn from a hash of the
// seed, the frame and the position. Beside it: one thread over a region (the
// cost of a pixel), a frame with the shutter open during the readout
// (smear), and the white reference the back keeps in its flash.
#include "SimLodenBack.h"
#include "SimLodenCalibration.h"
#include "SimLodenReadout.h"
#include "SimLodenScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 6000;
constexpr std::uint32_t kHeight = 8000;
constexpr std::uint32_t kRegion = 1000; // side of the region rendered on one thread

SimLodenScene::Shot Lit(std::uint64_t serial)
{
    SimLodenScene::Shot shot;
    shot.openSeconds = 0.02;
    shot.integrationSeconds = 0.02;
    shot.serial = serial;
    return shot;
}

// The whole still frame of the largest sensor through the back, rows in bands on all cores.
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

// The same with the shutter held open through the readout (live view): smear
// from each column's light, made once for the scanner's position.
void BM_OpenShutterFrame48Mpx(benchmark::State& state)
{
    SimLodenBack back(SimLodenBack::Model::KELD);
    back.cameraBody.shutterHeldOpen = true;
    std::vector<std::uint8_t> frame(back.FrameBytes(0));
    std::uint64_t serial = 0;
    for (auto _ : state) {
        back.RenderFrame(0, 1, serial++, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_OpenShutterFrame48Mpx)->Unit(benchmark::kMillisecond)->UseRealTime();

// A region of a million pixels of the chart on one thread: what a pixel costs.
void BM_RegionOneThread(benchmark::State& state)
{
    const SimLodenScene scene(kWidth, kHeight, 1);
    std::vector<float> row(kRegion);
    std::vector<std::uint16_t> out(std::size_t(kRegion) * kRegion);
    std::uint64_t serial = 0;
    for (auto _ : state) {
        const SimLodenScene::Exposure exposure(scene, Lit(serial++));
        for (std::uint32_t y = 0; y < kRegion; ++y) {
            exposure.SampleRow(3000 + y, 2000, kRegion, row.data());
            for (std::uint32_t x = 0; x < kRegion; ++x)
                out[std::size_t(y) * kRegion + x] = std::uint16_t(std::clamp(row[x], 0.0f, 16383.0f) + 0.5f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRegion * kRegion);
}
BENCHMARK(BM_RegionOneThread)->Unit(benchmark::kMillisecond);

// The white reference of the largest sensor, made on all cores when the host first reads it.
void BM_WhiteReference48Mpx(benchmark::State& state)
{
    const SimLodenScene scene(kWidth, kHeight, 1, SimLodenScene::Sensor(), SimLodenScene::Lens(),
                              SimLodenScene::Content::Chart, SimLodenReadout::kSeam);
    for (auto _ : state) {
        const std::vector<std::uint16_t> white = SimLodenCalibration::WhiteRef(scene, kWidth, kHeight);
        benchmark::DoNotOptimize(white.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_WhiteReference48Mpx)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
