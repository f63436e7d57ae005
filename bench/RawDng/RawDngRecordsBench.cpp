// The raw image through the plug-in's records: "RawI" and "RawD" set, then
// Flush, on a file of each road, and "RawD" read back; the split of a
// LinearRaw image into the host's three planes and back, beside a copy of
// the same bytes.
#include "RawDngApi.h"

#include "DngBridgeTestFiles.h"
#include "PlaneShuffle.h"
#include "RawFilePluginShared.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using RawFile::Id;

// A 150 MP back: 14204 x 10652 samples of 14 bits in 16, about 300 MB.
constexpr unsigned int kWidth = 14204;
constexpr unsigned int kHeight = 10652;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
constexpr std::size_t kRawBytes = kPixels * 2;

const std::vector<std::uint16_t>& Ramp()
{
    static const std::vector<std::uint16_t> ramp = DngTestFiles::Ramp(kWidth, kHeight, 14);
    return ramp;
}

RawDngApi& Api()
{
    RawDngApi* api = RawDngApi::Get();
    if (api == nullptr)
        std::abort();
    return *api;
}

// A new file of the road: the bridge's own, or a DNG of the container.
QVPHandle NewFile(const QString& file, bool bridge)
{
    QVPHandle handle = nullptr;
    const int status = bridge ? Api().Create(file, handle)
                              : (DngTestFiles::WriteContainerDng(file) ? Api().Open(file, handle) : -1);
    if (status != 0)
        std::abort();
    return handle;
}

void StoreRaw(QVPHandle handle)
{
    const RawFile::RFPImageInfo info{kWidth, kHeight, 14, Id("RGGB"), 0};
    if (Api().Set(handle, Id("RawI"), info) != 0 || Api().Set(handle, Id("RawD"), Ramp().data(), kRawBytes) != 0
        || Api().Flush(handle) != 0)
        std::abort();
    Api().Close(handle);
}

// state.range(0): 1 the bridge road, 0 the container road.
void BM_RecordsRawSetAndFlush(benchmark::State& state)
{
    const bool bridge = state.range(0) != 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("capture.dng"));
    Ramp();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QVPHandle handle = NewFile(file, bridge);
        state.ResumeTiming();
        StoreRaw(handle);
    }
    state.SetLabel(bridge ? "bridge" : "container");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRawBytes));
}

void BM_RecordsRawGet(benchmark::State& state)
{
    const bool bridge = state.range(0) != 0;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("capture.dng"));
    StoreRaw(NewFile(file, bridge));
    std::vector<std::uint8_t> buffer(kRawBytes);
    for (auto _ : state) {
        QVPHandle handle = nullptr;
        if (Api().Open(file, handle) != 0 || Api().Get(handle, Id("RawD"), buffer.data(), buffer.size()) != 0)
            std::abort();
        Api().Close(handle);
        benchmark::DoNotOptimize(buffer.data());
    }
    if (std::memcmp(buffer.data(), Ramp().data(), kRawBytes) != 0)
        state.SkipWithError("the raw image read back differs");
    state.SetLabel(bridge ? "bridge" : "container");
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kRawBytes));
}

// Three planes of 150 MP, 900 MB each way.
struct Planes
{
    std::vector<std::uint16_t> in;
    std::vector<std::uint16_t> out;
    Planes() : in(kPixels * 3), out(kPixels * 3)
    {
        for (std::size_t i = 0; i < in.size(); ++i)
            in[i] = std::uint16_t(i * 11);
        std::memset(out.data(), 1, out.size() * 2);
    }
};

Planes& ThePlanes()
{
    static Planes planes;
    return planes;
}

void BM_LinearRawInterleave(benchmark::State& state)
{
    Planes& planes = ThePlanes();
    for (auto _ : state) {
        PlaneShuffle::Interleave(planes.in.data(), kPixels, planes.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 6));
}

void BM_LinearRawSplit(benchmark::State& state)
{
    Planes& planes = ThePlanes();
    for (auto _ : state) {
        PlaneShuffle::Split(planes.in.data(), kPixels, planes.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 6));
}

void BM_LinearRawCopy(benchmark::State& state)
{
    Planes& planes = ThePlanes();
    for (auto _ : state) {
        std::memcpy(planes.out.data(), planes.in.data(), kPixels * 6);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels * 6));
}

} // namespace

BENCHMARK(BM_RecordsRawSetAndFlush)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RecordsRawGet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LinearRawInterleave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LinearRawSplit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LinearRawCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
