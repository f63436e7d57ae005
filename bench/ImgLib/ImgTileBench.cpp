// Tiles of a large memory image, as a viewer or an export asks for them,
// beside the plain work they stand for, in one run: 1024 x 1024 tiles of an
// 8000 x 6000, 16-bit, three-channel image unturned against memcpy of the
// same bytes, and turned a quarter against a plain rotate loop. Each thread
// takes the next tile of the image in turn into a pixmap of its own.
#include "ImgLib.h"
#include "ImgMemImage.h"
#include "ImgPixmap.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint32_t kWidth = 8000;
constexpr std::uint32_t kHeight = 6000;
constexpr std::uint32_t kChannels = 3;
constexpr std::uint32_t kTile = 1024;

// The source pixmap, made once and shared by every benchmark.
ImgPixmap& Source()
{
    static const bool started = ImgLib::Init();
    static ImgPixmap* source = [] {
        auto* p = new ImgPixmap(kWidth, kHeight, kChannels, 16, kPixOrderInterleaved, nullptr);
        auto* samples = reinterpret_cast<std::uint16_t*>(p->GetBaseAddress());
        const std::uint64_t count = std::uint64_t(kWidth) * kHeight * kChannels;
        for (std::uint64_t i = 0; i < count; ++i)
            samples[i] = std::uint16_t(i * 2654435761u >> 16);
        return p;
    }();
    (void)started;
    return *source;
}

// The memory image over the source at one rotation.
ImgMemImage& Image(ImgRotation rotation)
{
    static std::mutex lock;
    static std::unique_ptr<ImgMemImage> images[4];
    std::lock_guard<std::mutex> guard(lock);
    if (!images[rotation]) {
        images[rotation] = std::make_unique<ImgMemImage>(&Source(), false);
        images[rotation]->SetImageOrientation(rotation, false);
    }
    return *images[rotation];
}

// The tile origins of a w x h image, whole tiles only.
std::vector<std::pair<std::uint32_t, std::uint32_t>> Origins(std::uint32_t w, std::uint32_t h)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> origins;
    for (std::uint32_t y = 0; y + kTile <= h; y += kTile)
        for (std::uint32_t x = 0; x + kTile <= w; x += kTile)
            origins.emplace_back(x, y);
    return origins;
}

std::atomic<std::uint64_t> gNext{0};

void Report(benchmark::State& state)
{
    const double pixels = double(state.iterations()) * kTile * kTile;
    state.counters["MPix/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(std::int64_t(pixels) * kChannels * 2);
}

void MemImageTiles(benchmark::State& state, ImgRotation rotation)
{
    ImgMemImage& image = Image(rotation);
    ImgDim dim;
    image.GetDim(dim);
    const auto origins = Origins(dim.nx, dim.ny);
    ImgPixmap pixmap(kTile, kTile, kChannels, 16, kPixOrderInterleaved, nullptr);
    for (auto _ : state) {
        const auto& [x, y] = origins[gNext.fetch_add(1) % origins.size()];
        image.GetSubTile(ImgTile(std::int32_t(x), std::int32_t(y), 0, kTile, kTile, kChannels, 0), pixmap,
                         ImgIndex::zero, nullptr);
        benchmark::ClobberMemory();
    }
    Report(state);
}

void TilesRotation0(benchmark::State& state) { MemImageTiles(state, kImgRotation0); }
void TilesRotation1(benchmark::State& state) { MemImageTiles(state, kImgRotation90); }

// The same bytes copied row by row.
void TilesMemcpy(benchmark::State& state)
{
    const ImgPixmap& source = Source();
    const auto origins = Origins(kWidth, kHeight);
    std::vector<std::uint16_t> tile(std::size_t(kTile) * kTile * kChannels);
    const std::uint64_t rowBytes = source.GetRowBytes();
    const std::size_t tileRow = std::size_t(kTile) * kChannels * 2;
    for (auto _ : state) {
        const auto& [x, y] = origins[gNext.fetch_add(1) % origins.size()];
        const std::uint8_t* from = source.GetBaseAddress() + y * rowBytes + std::uint64_t(x) * kChannels * 2;
        auto* to = reinterpret_cast<std::uint8_t*>(tile.data());
        for (std::uint32_t r = 0; r < kTile; ++r)
            std::memcpy(to + r * tileRow, from + r * rowBytes, tileRow);
        benchmark::ClobberMemory();
    }
    Report(state);
}

// A plain quarter turn counter-clockwise: tile pixel (x, y) of the turned
// image is source pixel (W - 1 - (ty + y), tx + x).
void TilesPlainRotate(benchmark::State& state)
{
    const auto* source = reinterpret_cast<const std::uint16_t*>(Source().GetBaseAddress());
    const auto origins = Origins(kHeight, kWidth);
    std::vector<std::uint16_t> tile(std::size_t(kTile) * kTile * kChannels);
    for (auto _ : state) {
        const auto& [tx, ty] = origins[gNext.fetch_add(1) % origins.size()];
        for (std::uint32_t y = 0; y < kTile; ++y) {
            const std::uint32_t sx = kWidth - 1 - (ty + y);
            std::uint16_t* out = tile.data() + std::size_t(y) * kTile * kChannels;
            for (std::uint32_t x = 0; x < kTile; ++x) {
                const std::uint16_t* in = source + (std::uint64_t(tx + x) * kWidth + sx) * kChannels;
                out[x * kChannels + 0] = in[0];
                out[x * kChannels + 1] = in[1];
                out[x * kChannels + 2] = in[2];
            }
        }
        benchmark::ClobberMemory();
    }
    Report(state);
}

} // namespace

BENCHMARK(TilesRotation0)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(TilesMemcpy)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(TilesRotation1)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(TilesPlainRotate)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
