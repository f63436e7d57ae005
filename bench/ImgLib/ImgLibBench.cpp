// The image library's hot paths beside plain standard-library versions of
// the same work, in one run so that their ratios can be read side by side:
// pages created, locked, unlocked and entered into the global cache against
// a mutex-and-hash-map cache under the same size limit; a 65536 x 3 LUT
// filled from a gamma function against a plain std::pow loop.
//
// Each thread computes the pages of its own image of 64 x 64 pages in
// raster order, as tile assembly does; the cache keeps the newest rows.
#include "BenchLibrary.h"
#include "ImgCache.h"
#include "ImgColorFunc.h"
#include "ImgLib.h"
#include "ImgLut.h"
#include "ImgPage.h"
#include "ImgPageTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 128;
constexpr std::uint32_t kPageBytes = kSide * kSide; // one 8-bit channel
constexpr std::int64_t kCacheBytes = ImgCache::kDefaultMaxSize;
constexpr std::int32_t kPagesPerRow = 64;
constexpr std::int32_t kRows = 64;
constexpr std::uint32_t kLutEntries = 65536;
constexpr double kGamma = 2.2;

// A page of the plain cache: its samples and a lock count.
struct PlainPage {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t locks = 1;
};

// One mutex over a hash map; past its limit it drops the oldest unlocked
// pages, as a cache that keeps recent work must.
class PlainCache {
public:
    PlainPage* Add(std::uint64_t key)
    {
        auto page = std::make_unique<PlainPage>();
        page->data = std::make_unique<std::uint8_t[]>(kPageBytes);
        std::lock_guard<std::mutex> guard(mMutex);
        for (std::size_t i = 0; i < mOrder.size() && mSize + kPageBytes > kCacheBytes;) {
            const auto it = mPages.find(mOrder[i]);
            if (it->second->locks == 0) {
                mPages.erase(it);
                mOrder.erase(mOrder.begin() + std::ptrdiff_t(i));
                mSize -= kPageBytes;
            } else {
                ++i;
            }
        }
        PlainPage* const raw = page.get();
        mPages[key] = std::move(page);
        mOrder.push_back(key);
        mSize += kPageBytes;
        return raw;
    }
    void Lock(PlainPage* page)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        ++page->locks;
    }
    void Unlock(PlainPage* page)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        --page->locks;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mPages.clear();
        mOrder.clear();
        mSize = 0;
    }

private:
    std::mutex mMutex;
    std::unordered_map<std::uint64_t, std::unique_ptr<PlainPage>> mPages;
    // Keys from the oldest page on.
    std::deque<std::uint64_t> mOrder;
    std::int64_t mSize = 0;
};

PlainCache gPlain;

// The next page position of an image in raster order.
class Raster {
public:
    ImgIndex Next()
    {
        const ImgIndex index(mColumn * std::int32_t(kSide), mRow * std::int32_t(kSide), 0, 0);
        if (++mColumn == kPagesPerRow) {
            mColumn = 0;
            mRow = (mRow + 1) % kRows;
        }
        return index;
    }

private:
    std::int32_t mColumn = 0;
    std::int32_t mRow = 0;
};

void PagesImgCache(benchmark::State& state)
{
    StartImgLib();
    ImgPageTable table(ImgCache::sCache, "bench");
    Raster raster;
    for (auto _ : state) {
        ImgCachePage* page = table.AddPage(raster.Next(), kSide, kSide, 1, 8, 1, false);
        static_cast<std::uint8_t*>(page->GetData())[0] = 1;
        page->Lock();
        page->Unlock();
        page->Unlock();
    }
    state.SetItemsProcessed(state.iterations());
}

void PagesPlainCache(benchmark::State& state)
{
    const auto image = std::uint64_t(state.thread_index()) << 48;
    Raster raster;
    for (auto _ : state) {
        const ImgIndex index = raster.Next();
        PlainPage* page = gPlain.Add(image | (std::uint64_t(std::uint32_t(index.y)) << 24) | std::uint32_t(index.x));
        page->data[0] = 1;
        gPlain.Lock(page);
        gPlain.Unlock(page);
        gPlain.Unlock(page);
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0)
        gPlain.Clear();
}

void LutFillImgLut(benchmark::State& state)
{
    ImgGammaFunc gamma(kGamma);
    ImgLut lut(kLutEntries, 16, 3);
    lut.SetColorFunc(&gamma);
    for (auto _ : state) {
        gamma.SetAltered();
        lut.ReadLock();
        benchmark::DoNotOptimize(static_cast<const std::uint16_t*>(lut)[kLutEntries / 2]);
        lut.ReadUnlock();
    }
    state.SetItemsProcessed(state.iterations() * kLutEntries * 3);
}

void LutFillPow(benchmark::State& state)
{
    std::vector<std::uint16_t> table(std::size_t(kLutEntries) * 3);
    const double last = kLutEntries - 1;
    for (auto _ : state) {
        for (std::uint32_t c = 0; c < 3; ++c)
            for (std::uint32_t j = 0; j < kLutEntries; ++j)
                table[c * kLutEntries + j] = std::uint16_t(std::pow(j / last, kGamma) * 65535.0 + 0.5);
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kLutEntries * 3);
}

} // namespace

BENCHMARK(PagesImgCache)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(PagesPlainCache)->Threads(1)->Threads(4)->Threads(8)->UseRealTime();
BENCHMARK(LutFillImgLut);
BENCHMARK(LutFillPow);
