#include "Dispatch.h"
#include "ImgCache.h"
#include "ImgLibTestSupport.h"
#include "ImgMemImage.h"
#include "ImgMonadicOp.h"
#include "ImgMultiOp.h"
#include "ImgPage.h"
#include "ImgPixmap.h"
#include "ImgThreadData.h"
#include "ImgTileJobList.h"
#include "PixmapTestSupport.h"
#include "TKProgressIF.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

namespace {

std::uint32_t Source(std::uint32_t x, std::uint32_t y, std::uint32_t c) { return (x * 3 + y * 5 + c * 7) & 0x0FFF; }

ImgMemImage* MakeSource(std::uint32_t nx, std::uint32_t ny)
{
    auto* p = new ImgPixmap(nx, ny, 3, 16, kPixOrderInterleaved, nullptr);
    for (std::uint32_t c = 0; c < 3; ++c)
        for (std::uint32_t y = 0; y < ny; ++y)
            for (std::uint32_t x = 0; x < nx; ++x)
                SetSample(*p, x, y, c, Source(x, y, c));
    return new ImgMemImage(p, true);
}

using PageKey = std::tuple<std::int32_t, std::int32_t, std::uint32_t, std::uint32_t>;

// Adds its offset to every sample and counts the pages it computes. The
// offset is a parameter staged while a tile is computed. It can be told to
// fail, or to wait in the middle of a page until released.
class CountingOp : public ImgMonadicOp {
public:
    CountingOp() : ImgMonadicOp(0) { SetDiagnosticName("CountingOp"); }

    void ProcessPage(ImgPage& input, ImgPage& output) override
    {
        {
            std::unique_lock<std::mutex> lock(mLock);
            const ImgIndex& at = output.GetIndex();
            ++counts[PageKey(at.x, at.y, at.channel, output.GetSubsampling())];
            ++computed;
            if (hold) {
                entered = true;
                mChanged.notify_all();
                mChanged.wait(lock, [this] { return !hold; });
            }
            if (fail)
                throw std::runtime_error("page failed");
        }
        const std::uint32_t n = output.GetDim().nx * output.GetDim().ny * output.GetDim().nc;
        const auto* in = static_cast<const std::uint16_t*>(input.GetData());
        auto* out = static_cast<std::uint16_t*>(output.GetData());
        for (std::uint32_t i = 0; i < n; ++i)
            out[i] = std::uint16_t(in[i] + mOffset);
    }

    void SetOffset(std::uint16_t offset)
    {
        {
            std::lock_guard<std::recursive_mutex> guard(ImageLock());
            if (GetTileRefCount() != 0) {
                mStaged = true;
                mStagedOffset = offset;
                return;
            }
            mOffset = offset;
        }
        SetAltered();
    }
    std::uint16_t GetOffset() const { return mOffset; }
    void OnEndGetTile() override
    {
        if (mStaged && GetTileRefCount() == 0) {
            mOffset = mStagedOffset;
            mStaged = false;
            SetAltered();
        }
    }
    void EnableOp() override { ++enables; }
    void DisableOp() override { ++disables; }

    void WaitEntered()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [this] { return entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mLock);
        hold = false;
        mChanged.notify_all();
    }

    std::map<PageKey, int> counts;
    int computed = 0;
    bool hold = false;
    bool entered = false;
    bool fail = false;
    int enables = 0;
    int disables = 0;

private:
    std::uint16_t mOffset = 1;
    bool mStaged = false;
    std::uint16_t mStagedOffset = 0;
    std::mutex mLock;
    std::condition_variable mChanged;
};

// A chain source -> a -> b -> c, with a private cache large enough to keep
// every page; torn down in the right order.
struct Chain {
    ImgMemImage* source;
    CountingOp a, b, c;
    explicit Chain(std::uint32_t nx = 600, std::uint32_t ny = 400) : source(MakeSource(nx, ny))
    {
        a.SetInput(source, 0);
        b.SetInput(&a, 0);
        c.SetInput(&b, 0);
    }
    ~Chain()
    {
        c.SetInput(nullptr, 0);
        b.SetInput(nullptr, 0);
        a.SetInput(nullptr, 0);
        delete source;
    }
};

void ExpectTile(const ImgPixmap& p, const ImgTile& tile, std::uint32_t offset)
{
    for (std::uint32_t ch = 0; ch < 3; ++ch)
        for (std::uint32_t y = 0; y < tile.height; ++y)
            for (std::uint32_t x = 0; x < tile.width; ++x)
                ASSERT_EQ(GetSample(p, x, y, ch),
                          Source(std::uint32_t(tile.origin.x) + x, std::uint32_t(tile.origin.y) + y, ch) + offset)
                    << x << "," << y << "," << ch;
}

} // namespace

TEST(ImgOperator, ChainedOperatorsFetchedByEightThreadsComputeEveryPageOnce)
{
    Chain chain;
    std::vector<ImgTile> tiles;
    for (std::int32_t y = 0; y < 400; y += 100)
        for (std::int32_t x = 0; x < 600; x += 150)
            tiles.emplace_back(x, y, 0, 150, 100, 3, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                const ImgTile& tile = tiles[(i + t * 3) % tiles.size()];
                ImgTileJobList list(tile);
                chain.c.GetPageList(&list);
                while (list.Process()) {
                }
                ImgPixmap pixmap(tile.width, tile.height, 3, 16, kPixOrderPlanar, nullptr);
                chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
                ExpectTile(pixmap, tile, 3);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    for (CountingOp* op : {&chain.a, &chain.b, &chain.c}) {
        EXPECT_EQ(op->counts.size(), 5u * 4u);
        for (const auto& [key, count] : op->counts)
            EXPECT_EQ(count, 1) << std::get<0>(key) << "," << std::get<1>(key);
    }
}

TEST(ImgOperator, SubsampledTilesReadEverySecondPixelAcrossPages)
{
    Chain chain;
    ImgTile tile(100, 60, 0, 150, 80, 3, 0);
    tile.SetSubsampling(2);
    ImgPixmap pixmap(150, 80, 3, 16, kPixOrderInterleaved, nullptr);
    chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
    for (std::uint32_t ch = 0; ch < 3; ++ch)
        for (std::uint32_t y = 0; y < 80; ++y)
            for (std::uint32_t x = 0; x < 150; ++x)
                ASSERT_EQ(GetSample(pixmap, x, y, ch), Source(100 + 2 * x, 60 + 2 * y, ch) + 3)
                    << x << "," << y << "," << ch;
    EXPECT_EQ(chain.a.counts.count(PageKey(256, 0, 0, 2)), 1u);
}

TEST(ImgOperator, TwoThreadsAskingOneMissingPageComputeItOnce)
{
    Chain chain(200, 200);
    chain.a.hold = true;
    ImgPage* first = nullptr;
    ImgPage* second = nullptr;
    std::thread creator([&] { first = chain.a.GetPage(ImgIndex(128, 0, 0, 0), 1); });
    chain.a.WaitEntered();
    std::thread waiter([&] { second = chain.a.GetPage(ImgIndex(128, 0, 0, 0), 1); });
    chain.a.Release();
    creator.join();
    waiter.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(chain.a.computed, 1);
    EXPECT_EQ(static_cast<const std::uint16_t*>(second->GetData())[0], Source(128, 0, 0) + 1);
    first->Unlock();
    second->Unlock();
}

TEST(ImgOperator, InactiveOperatorsHandOnTheInputsPageObject)
{
    Chain chain(200, 200);
    const ImgIndex at(0, 0, 0, 0);
    ImgPage* own = chain.b.GetPage(at, 1);
    ImgPage* input = chain.a.GetPage(at, 1);
    EXPECT_NE(own, input);

    chain.b.Enable(true); // no change: no hook, pages kept
    EXPECT_EQ(chain.b.enables, 0);
    chain.b.Enable(false);
    EXPECT_EQ(chain.b.disables, 1);
    ImgPage* passed = chain.b.GetPage(at, 1);
    EXPECT_EQ(passed, input);
    passed->Unlock();
    chain.b.Enable(true);
    EXPECT_EQ(chain.b.enables, 1);
    EXPECT_EQ(chain.b.GetPageTable().GetCount(), 0u);

    chain.b.StopProcessing(true);
    passed = chain.b.GetPage(at, 1);
    EXPECT_EQ(passed, input);
    passed->Unlock();
    chain.b.StopProcessing(false);

    ImgOperator::EnableProcessing(false);
    passed = chain.c.GetPage(at, 1);
    // Every operator is transparent: the source's own samples.
    EXPECT_EQ(static_cast<const std::uint16_t*>(passed->GetData())[5], Source(5, 0, 0));
    passed->Unlock();
    ImgOperator::EnableProcessing(true);
    own->Unlock();
    input->Unlock();
}

TEST(ImgOperator, ASetterDuringATileIsAppliedAtTheLastEnd)
{
    Chain chain(100, 100);
    const ImgTile tile(0, 0, 0, 100, 100, 3, 0);
    ImgPixmap pixmap(100, 100, 3, 16, kPixOrderInterleaved, nullptr);
    chain.c.PrepareProcessing();
    chain.c.PrepareProcessing();
    chain.a.SetOffset(10);
    EXPECT_EQ(chain.a.GetOffset(), 1);
    chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
    ExpectTile(pixmap, tile, 3);
    chain.c.FinishProcessing();
    EXPECT_EQ(chain.a.GetOffset(), 1);
    chain.c.FinishProcessing();
    EXPECT_EQ(chain.a.GetOffset(), 10);
    // The change reached the outputs: their pages are made anew.
    chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
    ExpectTile(pixmap, tile, 12);
}

TEST(ImgOperator, CancelsAndFailuresLeaveNoPageLockedAndFailedPagesAreMadeAgain)
{
    {
        Chain chain(400, 300);
        const ImgTile tile(0, 0, 0, 400, 300, 3, 0);
        ImgPixmap pixmap(400, 300, 3, 16, kPixOrderInterleaved, nullptr);
        CancelAt cancel(2);
        EXPECT_THROW(chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, &cancel), ImgUserAbort);
        EXPECT_TRUE(ImgCache::sCache->Check());

        chain.b.fail = true;
        EXPECT_THROW(chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr), std::runtime_error);
        const int failedOnce = chain.b.computed;
        EXPECT_TRUE(ImgCache::sCache->Check());
        chain.b.fail = false;
        chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
        ExpectTile(pixmap, tile, 3);
        EXPECT_GT(chain.b.computed, failedOnce); // the failed page was computed again
        EXPECT_EQ(chain.b.GetPageTable().GetCount(), 12u);
        EXPECT_TRUE(ImgCache::sCache->Check());
    }
    EXPECT_TRUE(ImgLib::Terminate());
}

TEST(ImgOperator, ATileRequestFromInsideAPoolJobCompletes)
{
    Chain chain(300, 300);
    const std::uint32_t workers = Async::BlockingConcurrentDispatch::GetWorkerCount();
    std::mutex lock;
    std::condition_variable allBusy;
    std::uint32_t busy = 0;
    std::atomic<int> done{0};
    {
        Async::BlockingConcurrentDispatch outer("tiles from jobs");
        for (std::uint32_t w = 0; w < workers; ++w)
            outer.Schedule([&] {
                {
                    std::unique_lock<std::mutex> guard(lock);
                    ++busy;
                    allBusy.notify_all();
                    allBusy.wait(guard, [&] { return busy == workers; });
                }
                const ImgTile tile(0, 0, 0, 300, 300, 3, 0);
                ImgPixmap pixmap(300, 300, 3, 16, kPixOrderInterleaved, nullptr);
                chain.c.GetSubTile(tile, pixmap, ImgIndex::zero, nullptr);
                ExpectTile(pixmap, tile, 3);
                ++done;
            });
    }
    EXPECT_EQ(done.load(), int(workers));
}

TEST(ImgTileJobList, ProcessComputesTheLastRecordedFirstAndSkipsPresentPages)
{
    Chain chain(400, 200);
    ImgTileJobList empty(ImgTile(0, 0, 0, 1, 1, 3, 0));
    EXPECT_FALSE(empty.Process());

    ImgTileJobList list(ImgTile(0, 0, 0, 400, 100, 3, 0));
    ImgPage* present = chain.a.GetPage(ImgIndex(128, 0, 0, 0), 1);
    list.Add(&chain.a, ImgIndex(0, 0, 0, 0));
    list.Add(&chain.a, present);
    list.Add(&chain.a, ImgIndex(256, 0, 0, 0));
    list.Add(&chain.a, ImgIndex(384, 0, 0, 0));
    std::vector<std::int32_t> order;
    while (list.Process())
        order.push_back(std::int32_t(chain.a.counts.size()));
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(chain.a.counts.count(PageKey(384, 0, 0, 1)), 1u);
    EXPECT_FALSE(list.Process());
    // The page list of a tile: only missing pages make the request go on.
    ImgTileJobList cached(ImgTile(0, 0, 0, 400, 100, 3, 0));
    chain.a.GetPageList(&cached);
    EXPECT_EQ(cached.GetSize(), 4u);
}

namespace {

struct Scratch : ImgThreadDataIF {
    int id;
    explicit Scratch(int i) : id(i) {}
};

class Pool : public ImgThreadData {
public:
    explicit Pool(std::uint32_t n) : ImgThreadData(n) {}
    ImgThreadDataIF* CreateThreadData(ImgThreadData&) override { return new Scratch(++made); }
    int made = 0;
};

} // namespace

TEST(ImgThreadData, AtMostNObjectsAreOutAndIdleOnesAreReused)
{
    Pool pool(2);
    ImgThreadDataIF* one = pool.GetThreadData();
    ImgThreadDataIF* two = pool.GetThreadData();
    ImgThreadDataIF* third = nullptr;
    std::thread waiter([&] { third = pool.GetThreadData(); });
    pool.ReleaseThreadData(*one);
    waiter.join();
    EXPECT_EQ(third, one);
    EXPECT_EQ(pool.made, 2);
    pool.ReleaseThreadData(*third);
    ImgThreadDataIF* again = pool.GetThreadData();
    pool.ReleaseThreadData(*again);
    // Two idle, one out: invalidating leaves the one in use.
    EXPECT_EQ(pool.GetCreated(), 2u);
    pool.InvalidateThreadData();
    EXPECT_EQ(pool.GetCreated(), 1u);
    {
        LogCapture log;
        auto* left = new Pool(1);
        ImgThreadDataIF* out = left->GetThreadData();
        delete left;
        EXPECT_EQ(log.Count("number of created threads = 1, but queue size is 0"), 1);
        delete out;
    }
    pool.ReleaseThreadData(*two);
}

namespace {

// Records the index and subsampling of each input page it is given.
class RecordingMultiOp : public ImgMultiOp {
public:
    RecordingMultiOp() : ImgMultiOp(2, 0) {}
    void SetInputScale(std::uint32_t scale) { mInputScale = scale; }
    void ProcessPage(ImgPage** inputs, ImgPage& output) override
    {
        for (int i = 0; i < 2; ++i)
            if (inputs[i] != nullptr)
                seen.emplace_back(inputs[i]->GetIndex().x, inputs[i]->GetIndex().y, 0, inputs[i]->GetSubsampling());
        std::memset(output.GetData(), 0, output.GetSize());
    }
    std::vector<PageKey> seen;
};

} // namespace

TEST(ImgMultiOp, InputsAfterTheFirstAreReadAtTheScaledPosition)
{
    std::unique_ptr<ImgMemImage> first(MakeSource(600, 400));
    std::unique_ptr<ImgMemImage> second(MakeSource(1200, 800));
    RecordingMultiOp op;
    EXPECT_EQ(op.AddInput(first.get(), -1), 0);
    EXPECT_EQ(op.AddInput(second.get(), -1), 1);
    EXPECT_EQ(op.AddInput(second.get(), -1), -1);
    EXPECT_EQ(op.GetCount(), 2u);
    EXPECT_EQ(op.FindInput(second.get()), 1);
    ImgDim dim;
    op.GetDim(dim);
    EXPECT_EQ(dim.nx, 600u); // input 0 alone sets the dimensions
    op.SetInputScale(2);
    ImgPage* page = op.GetPage(ImgIndex(256, 128, 0, 0), 1);
    ASSERT_NE(page, nullptr);
    page->Unlock();
    ASSERT_EQ(op.seen.size(), 2u);
    EXPECT_EQ(op.seen[0], PageKey(256, 128, 0, 1));
    EXPECT_EQ(op.seen[1], PageKey(512, 256, 0, 2));
    EXPECT_TRUE(op.RemoveInput(second.get()));
    EXPECT_FALSE(op.RemoveInput(second.get()));
    EXPECT_EQ(op.GetCount(), 1u);
    op.RemoveInput(first.get());
}

TEST(ImgImage, AReplacedInputLeavesTheRunningTileComputationsAndTheNewOneEntersThem)
{
    Chain chain(100, 100);
    std::unique_ptr<ImgMemImage> other(MakeSource(100, 100));
    chain.b.PrepareProcessing();
    chain.b.PrepareProcessing();
    EXPECT_NO_THROW(chain.b.EnsureAllParamsLocked());
    EXPECT_THROW(chain.c.EnsureAllParamsLocked(), XAssertion);
    EXPECT_EQ(chain.source->GetTileRefCount(), 2u);
    chain.a.SetInput(other.get(), 0);
    EXPECT_EQ(chain.source->GetTileRefCount(), 0u);
    EXPECT_EQ(other->GetTileRefCount(), 2u);
    chain.a.SetInput(nullptr, 0);
    EXPECT_EQ(other->GetTileRefCount(), 0u);
    chain.b.FinishProcessing();
    chain.b.FinishProcessing();
    chain.a.SetInput(chain.source, 0);
    // A page position at the image's width holds nothing.
    bool created = false;
    EXPECT_EQ(chain.a.GetOrAddPage(ImgIndex(100, 0, 0, 0), 1, created), nullptr);
    EXPECT_TRUE(created);
}
