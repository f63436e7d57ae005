// Filter operators over a 4000 x 3000, 16-bit, three-channel image beside
// the plain loops they stand for, in one run: the Gaussian blur (sigma 2)
// against a plain double-precision separable convolution with the same
// integer taps, the unsharp mask (sigma 1), and the 16-bit function
// operator against a plain table loop. Each thread owns an operator over the shared source, drops its
// pages and asks for the next 1000 x 1000 tile of the image in turn.
#include "BenchTiles.h"
#include "ImgColorFunc.h"
#include "ImgFuncOp.h"
#include "ImgGaussBlurOp.h"
#include "ImgGaussKernel.h"
#include "ImgLib.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"
#include "ImgUnsharpMaskOp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace bench_tiles;

void GaussBlurOp(benchmark::State& state)
{
    ImgGaussBlurOp blur(2.0, &Image());
    OperatorTiles(state, blur);
}

void UnsharpMaskOp(benchmark::State& state)
{
    ImgUnsharpMaskOp usm(&Image()); // sigma 1, amount 1
    OperatorTiles(state, usm);
}

std::int64_t Mirror(std::int64_t i, std::int64_t n)
{
    const std::int64_t m = ((i % (2 * n)) + 2 * n) % (2 * n);
    return m < n ? m : 2 * n - 1 - m;
}

// The same blur written plainly: doubles, one pass across, one down.
void PlainDoubleConvolution(benchmark::State& state)
{
    const std::unique_ptr<Img1DKernel<int>> k(ImgGaussKernel(2.0, 32768, 0, 1).NewFilter(15));
    std::vector<double> taps;
    for (std::uint32_t i = k->Dim(); i-- > 1;)
        taps.push_back(k->Fetch()[i] / 32768.0);
    for (std::uint32_t i = 0; i < k->Dim(); ++i)
        taps.push_back(k->Fetch()[i] / 32768.0);
    const std::int64_t r = std::int64_t(taps.size()) / 2;
    const ImgPixmap& source = Source();
    std::vector<double> across(std::size_t(kTile) * (kTile + 2 * r));
    std::vector<std::uint16_t> out(std::size_t(kTile) * kTile * kChannels);
    for (auto _ : state) {
        const ImgTile tile = NextTile();
        for (std::uint32_t c = 0; c < kChannels; ++c) {
            for (std::int64_t y = -r; y < kTile + r; ++y) {
                const auto* row = reinterpret_cast<const std::uint16_t*>(
                    source.Locate(0, std::uint32_t(Mirror(tile.origin.y + y, kHeight)), c));
                for (std::int64_t x = 0; x < kTile; ++x) {
                    double s = 0;
                    for (std::int64_t j = 0; j <= 2 * r; ++j)
                        s += taps[std::size_t(j)] * row[Mirror(tile.origin.x + x - r + j, kWidth)];
                    across[std::size_t((y + r) * kTile + x)] = s;
                }
            }
            for (std::int64_t y = 0; y < kTile; ++y)
                for (std::int64_t x = 0; x < kTile; ++x) {
                    double s = 0;
                    for (std::int64_t j = 0; j <= 2 * r; ++j)
                        s += taps[std::size_t(j)] * across[std::size_t((y + j) * kTile + x)];
                    out[(c * kTile + y) * kTile + x] = std::uint16_t(s + 0.5);
                }
        }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

class Square : public ImgColorFunc {
public:
    Square() : ImgColorFunc(false) {}
    void operator()(double& v, std::uint32_t) override { v = v * v; }
};

void FuncOp16(benchmark::State& state)
{
    Square square;
    ImgFuncOp op(&square, &Image());
    OperatorTiles(state, op);
}

// A 16-bit table applied plainly to the tile's samples.
void PlainTableLoop(benchmark::State& state)
{
    std::vector<std::uint16_t> table(65536);
    for (std::size_t j = 0; j < table.size(); ++j)
        table[j] = std::uint16_t(double(j) * j / 65535.0 + 0.5);
    const ImgPixmap& source = Source();
    std::vector<std::uint16_t> out(std::size_t(kTile) * kTile * kChannels);
    for (auto _ : state) {
        const ImgTile tile = NextTile();
        std::uint16_t* dst = out.data();
        for (std::uint32_t c = 0; c < kChannels; ++c)
            for (std::uint32_t y = 0; y < kTile; ++y) {
                const auto* row = reinterpret_cast<const std::uint16_t*>(
                    source.Locate(std::uint32_t(tile.origin.x), std::uint32_t(tile.origin.y) + y, c));
                for (std::uint32_t x = 0; x < kTile; ++x)
                    *dst++ = table[row[x]];
            }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

} // namespace

BENCHMARK(GaussBlurOp)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(UnsharpMaskOp)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(PlainDoubleConvolution)->Threads(1)->UseRealTime();
BENCHMARK(FuncOp16)->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK(PlainTableLoop)->Threads(1)->UseRealTime();
