// A 1024 x 768 storage thumbnail: expanding its three planes of 8-bit
// samples to 16 bits in place, building its black-level planes between two
// references, and subtracting them, each beside a straightforward loop that
// walks the three planes sample by sample. Expansion and subtraction work in
// place, so every iteration of both versions first copies the back's
// samples in again.
#include "HCThumbnail.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kSamples = 1024 * 768;

struct Thumbnail {
    std::array<std::vector<UInt8>, 3> bytes;          // as the back delivers them
    std::array<std::vector<UInt16>, 3> samples, planes; // 16-bit samples, and the planes worked on
    std::array<std::vector<UInt16>, 3> black0, black1, levels;
    HCImageInfo_v1 info{};

    Thumbnail()
    {
        std::mt19937 random(162);
        for (std::size_t c = 0; c < 3; ++c) {
            bytes[c].resize(kSamples);
            samples[c].resize(kSamples);
            planes[c].resize(kSamples);
            black0[c].resize(kSamples);
            black1[c].resize(kSamples);
            levels[c].resize(kSamples);
            for (std::size_t i = 0; i < kSamples; ++i) {
                const std::uint32_t r = random();
                bytes[c][i] = static_cast<UInt8>(r);
                samples[c][i] = static_cast<UInt16>(r >> 8);
                black0[c][i] = static_cast<UInt16>(200 + (r & 63));
                black1[c][i] = static_cast<UInt16>(400 + ((r >> 6) & 127));
                levels[c][i] = static_cast<UInt16>(300 + ((r >> 13) & 255));
            }
        }
        info.ImageDim.Dim.width = 1024;
        info.ImageDim.Dim.height = 768;
        info.ImageDim.BitsPerPixel = 14;
        info.Compression = eCompression_8BITSQRT;
    }
    void DeliverBytes()
    {
        for (std::size_t c = 0; c < 3; ++c)
            std::memcpy(planes[c].data(), bytes[c].data(), kSamples);
    }
    void DeliverSamples()
    {
        for (std::size_t c = 0; c < 3; ++c)
            std::memcpy(planes[c].data(), samples[c].data(), kSamples * 2);
    }
};

Thumbnail& TheThumbnail()
{
    static Thumbnail thumbnail;
    return thumbnail;
}

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSamples * 3));
}

void BM_Expand(benchmark::State& state)
{
    Thumbnail& t = TheThumbnail();
    for (auto _ : state) {
        t.DeliverBytes();
        HCThumbnail::UncompressThumbnailData(t.info, kSamples * 2, t.planes[0].data(), t.planes[1].data(),
                                             t.planes[2].data());
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_Expand)->Unit(benchmark::kMicrosecond);

// The table looked up for every sample of the three planes in turn.
void BM_ExpandStraightforward(benchmark::State& state)
{
    Thumbnail& t = TheThumbnail();
    std::array<UInt16, 256> table{};
    for (std::size_t i = 0; i < 255; ++i)
        table[i] = static_cast<UInt16>((i / 254.0) * (i / 254.0) * 16383);
    table[255] = 16383;
    for (auto _ : state) {
        t.DeliverBytes();
        for (std::size_t i = kSamples; i-- > 0;)
            for (auto& plane : t.planes)
                plane[i] = table[reinterpret_cast<const UInt8*>(plane.data())[i]];
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_ExpandStraightforward)->Unit(benchmark::kMicrosecond);

void BM_BlackLevel(benchmark::State& state)
{
    Thumbnail& t = TheThumbnail();
    for (auto _ : state) {
        for (std::size_t c = 0; c < 3; ++c)
            HCThumbnail::InterpolateBlackLevel(t.black0[c].data(), t.black1[c].data(), 0.375, t.levels[c].data(),
                                               kSamples);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_BlackLevel)->Unit(benchmark::kMicrosecond);

void BM_BlackLevelStraightforward(benchmark::State& state)
{
    Thumbnail& t = TheThumbnail();
    const double time = 0.75;
    const double referenceTime = 2.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSamples; ++i)
            for (std::size_t c = 0; c < 3; ++c) {
                const double level = t.black0[c][i] + (t.black1[c][i] - t.black0[c][i]) * (time / referenceTime);
                t.levels[c][i] = static_cast<UInt16>(std::clamp(level, 0.0, 65535.0));
            }
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_BlackLevelStraightforward)->Unit(benchmark::kMicrosecond);

void BM_Subtract(benchmark::State& state)
{
    Thumbnail& t = TheThumbnail();
    for (auto _ : state) {
        t.DeliverSamples();
        for (std::size_t c = 0; c < 3; ++c)
            HCThumbnail::SubtractBlackLevel(t.planes[c].data(), t.levels[c].data(), kSamples);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_Subtract)->Unit(benchmark::kMicrosecond);

void BM_SubtractStraightforward(benchmark::State& state)
{
    Thumbnail& t = TheThumbnail();
    for (auto _ : state) {
        t.DeliverSamples();
        for (std::size_t i = 0; i < kSamples; ++i)
            for (std::size_t c = 0; c < 3; ++c) {
                if (t.planes[c][i] > t.levels[c][i])
                    t.planes[c][i] = static_cast<UInt16>(t.planes[c][i] - t.levels[c][i]);
                else
                    t.planes[c][i] = 0;
            }
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_SubtractStraightforward)->Unit(benchmark::kMicrosecond);

} // namespace
