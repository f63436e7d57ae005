// Copies and depth conversions of a 48-Mpixel 14-bit sensor buffer through
// Image_Loden's typed copies, each beside the loop one would write first
// (the conversion formula evaluated for every sample).
#include "Image_Loden.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 8000;
constexpr std::uint32_t kHeight = 6000; // 48 Mpixel

const std::vector<std::uint16_t>& Source()
{
    static const std::vector<std::uint16_t> samples = [] {
        std::vector<std::uint16_t> s(std::size_t(kWidth) * kHeight);
        std::mt19937 random(48);
        for (auto& v : s)
            v = std::uint16_t(random() & 0x3FFF);
        return s;
    }();
    return samples;
}

template <class D>
void Report(benchmark::State& state)
{
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kWidth * kHeight);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kWidth * kHeight * (2 + sizeof(D)));
}

// 14 bits to 8 through the table.
void CopyNarrowTable(benchmark::State& state)
{
    const auto& source = Source();
    std::vector<std::uint8_t> destination(source.size());
    for (auto _ : state) {
        Image_Loden::Copy<std::uint8_t, std::uint16_t>(destination.data(), kWidth, kHeight, 8, 1, 1, source.data(),
                                                       kWidth, kHeight, 14, 1, 1);
        benchmark::DoNotOptimize(destination.data());
    }
    Report<std::uint8_t>(state);
}

void CopyNarrowFormula(benchmark::State& state)
{
    const auto& source = Source();
    std::vector<std::uint8_t> destination(source.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < source.size(); ++i)
            destination[i] = std::uint8_t(std::uint32_t(source[i]) * 255u / 16383u);
        benchmark::DoNotOptimize(destination.data());
    }
    Report<std::uint8_t>(state);
}

// 14 bits to 16 through the table.
void CopyWidenTable(benchmark::State& state)
{
    const auto& source = Source();
    std::vector<std::uint16_t> destination(source.size());
    for (auto _ : state) {
        Image_Loden::Copy<std::uint16_t, std::uint16_t>(destination.data(), kWidth, kHeight, 16, 1, 1,
                                                        source.data(), kWidth, kHeight, 14, 1, 1);
        benchmark::DoNotOptimize(destination.data());
    }
    Report<std::uint16_t>(state);
}

void CopyWidenFormula(benchmark::State& state)
{
    const auto& source = Source();
    std::vector<std::uint16_t> destination(source.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < source.size(); ++i)
            destination[i] = std::uint16_t(LodenPixels::ConvertValue(source[i], 14, 16));
        benchmark::DoNotOptimize(destination.data());
    }
    Report<std::uint16_t>(state);
}

// Equal depth and element: a plain copy, whole rows or a region.
void CopySameDepth(benchmark::State& state)
{
    const auto& source = Source();
    std::vector<std::uint16_t> destination(source.size());
    const Image_Loden::Position at{0, 16};
    const Image_Loden::Dimension extent{kHeight, kWidth - 32};
    const bool region = state.range(0) != 0;
    for (auto _ : state) {
        Image_Loden::Copy<std::uint16_t, std::uint16_t>(destination.data(), kWidth, kHeight, 14, 1, 1,
                                                        source.data(), kWidth, kHeight, 14, 1, 1,
                                                        region ? &at : nullptr, region ? &at : nullptr,
                                                        region ? &extent : nullptr);
        benchmark::DoNotOptimize(destination.data());
    }
    Report<std::uint16_t>(state);
}

void CopySameDepthLoop(benchmark::State& state)
{
    const auto& source = Source();
    std::vector<std::uint16_t> destination(source.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < source.size(); ++i)
            destination[i] = source[i];
        benchmark::DoNotOptimize(destination.data());
    }
    Report<std::uint16_t>(state);
}

// One image to another through CopyFrom (element chosen by depth).
void ImageCopyFrom(benchmark::State& state)
{
    const auto& source = Source();
    Image_Loden image(kWidth, kHeight, 8, 1, 1);
    for (auto _ : state) {
        image.CopyFrom(source.data(), kWidth, kHeight, 14, 1, 1);
        benchmark::DoNotOptimize(image.GetData());
    }
    Report<std::uint8_t>(state);
}

} // namespace

BENCHMARK(CopyNarrowTable)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyNarrowFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyWidenTable)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyWidenFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(CopySameDepth)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CopySameDepthLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(ImageCopyFrom)->Unit(benchmark::kMillisecond);
