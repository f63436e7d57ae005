// Assembly of a 16-shot micro-scan capture as the hardware core runs it
// through the assembly facade (placement of every shot, balance, border
// completion and the in-place output filter), and its steps one by one.
//
// The output is 768 x 1024 planar RGB by default (shots of 384 x 512); set
// DARKROOM_BENCH_FULL=1 for the 48-Mpixel output of a medium-format back
// (shots of 3000 x 4000).
#include "AssembleScanImage000.h"
#include "ColorCameraScanCalibration.h"

#include "BenchImages.h"

#include <benchmark/benchmark.h>

#include <vector>

using darkroom_bench::Image;

namespace {

constexpr int kSteps = 4;  // 16 shots, twice the sensor resolution

struct Capture
{
    Capture()
    {
        const darkroom_bench::PlaneSize size = darkroom_bench::Plane();
        rows = static_cast<int>(size.rows);
        columns = static_cast<int>(size.columns);
        for (unsigned k = 0; k < kSteps * kSteps; ++k)
            shots.push_back(darkroom_bench::RandomImage(rows / 2, columns / 2, 40 + k, 16000));
    }
    int rows;
    int columns;
    std::vector<Image> shots;
};

Capture& Shots()
{
    static Capture capture;
    return capture;
}

struct Planes
{
    Planes(int rows, int columns) : output(3u * rows * columns), g2(static_cast<std::size_t>(rows) * columns) {}
    std::vector<unsigned short> output;
    std::vector<unsigned short> g2;
};

void AssembleAll(CCSC_Assemble& facade, Capture& capture, Planes& planes)
{
    const std::size_t plane = static_cast<std::size_t>(capture.rows) * capture.columns;
    facade.SetAssembleMatrizen(capture.columns, capture.rows, planes.output.data(), planes.output.data() + plane,
                               planes.g2.data(), planes.output.data() + 2 * plane);
    facade.InitAssemble(0);
    for (int k = 0; k < kSteps * kSteps; ++k) {
        RGBScanPosition position(k % kSteps, k / kSteps, kSteps, kSteps);
        Image& shot = capture.shots[static_cast<std::size_t>(k)];
        facade.AssembleStep2i(&position, shot.view.Columns, shot.view.Rows, shot.pixels.data());
    }
}

void BM_Scan16Capture(benchmark::State& state)
{
    Capture& capture = Shots();
    Planes planes(capture.rows, capture.columns);
    CCSC_Assemble facade(nullptr);
    CBereich whole;
    whole.Init(0, 0, capture.columns - 1, capture.rows - 1);
    for (auto _ : state) {
        AssembleAll(facade, capture, planes);
        facade.ScanBalance();
        benchmark::DoNotOptimize(facade.ScanOutputWithFilter(&whole));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(capture.rows) * capture.columns);
}
BENCHMARK(BM_Scan16Capture)->Unit(benchmark::kMillisecond);

void BM_Scan16Placement(benchmark::State& state)
{
    Capture& capture = Shots();
    Planes planes(capture.rows, capture.columns);
    CCSC_Assemble facade(nullptr);
    for (auto _ : state)
        AssembleAll(facade, capture, planes);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(capture.rows) * capture.columns);
}
BENCHMARK(BM_Scan16Placement)->Unit(benchmark::kMillisecond);

// The balance chain and the in-place filter on assembled planes (the
// planes change from run to run; the work per run does not).
void BM_Scan16BalanceAndFilter(benchmark::State& state)
{
    Capture& capture = Shots();
    Planes planes(capture.rows, capture.columns);
    CCSC_Assemble facade(nullptr);
    AssembleAll(facade, capture, planes);
    CBereich whole;
    whole.Init(0, 0, capture.columns - 1, capture.rows - 1);
    for (auto _ : state) {
        facade.ScanBalance();
        benchmark::DoNotOptimize(facade.ScanOutputWithFilter(&whole));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(capture.rows) * capture.columns);
}
BENCHMARK(BM_Scan16BalanceAndFilter)->Unit(benchmark::kMillisecond);

}  // namespace
