#include "HCAlienMemory.h"
#include "HCLogCapture.h"
#include "HCMemoryFixture.h"
#include "HCTestLender.h"
#include "HCVirtualMemory.h"

#include "TKVirtualMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>
#include <thread>

namespace {

class MemoryMgr : public MemoryFixture {
};

// Under a 64 MiB ceiling the least recently unlocked objects go first until
// the excess is gone, locked ones never; every purged object comes back
// byte-exact.
TEST_F(MemoryMgr, CeilingPurgesLeastRecentlyUnlockedFirst)
{
    constexpr std::uint64_t kSize = 16 * kMiB;
    constexpr auto kBytes = static_cast<std::int64_t>(kSize);
    constexpr std::array<int, 10> kUnlockOrder = {3, 7, 1, 9, 0, 5, 2, 8, 4, 6};
    std::vector<HCInternalMemory*> objects;
    std::vector<std::uint64_t> digests;
    for (std::uint32_t i = 0; i < 10; ++i) {
        objects.push_back(MakeFilled(kSize, i + 1));
        digests.push_back(Digest(*objects.back()));
    }
    for (const int index : kUnlockOrder) {
        objects[index]->Unlock();
        PassMillisecond(objects[index]->GetSeverity());
    }
    const auto purgedSet = [&] {
        std::vector<int> purged;
        for (const int index : kUnlockOrder)
            if (objects[index]->IsPurged())
                purged.push_back(index);
        return purged;
    };
    Mgr().Synchronize();
    EXPECT_TRUE(purgedSet().empty());
    ExpectCounts(0, 10 * kBytes, 10 * kBytes);

    Mgr().SetCacheSize(64 * kMiB);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetCacheSize(), 64 * kMiB);
    EXPECT_EQ(purgedSet(), (std::vector<int>{3, 7, 1, 9, 0, 5}));
    ExpectCounts(0, 10 * kBytes, 4 * kBytes);

    // A locked object is passed over: restoring 3 pushes 8 out, not 2.
    objects[2]->Lock(0);
    objects[3]->Lock(0);
    Mgr().Synchronize();
    EXPECT_EQ(Digest(*objects[3]), digests[3]);
    EXPECT_EQ(purgedSet(), (std::vector<int>{7, 1, 9, 0, 5, 8}));
    ExpectCounts(2 * kBytes, 10 * kBytes, 4 * kBytes);

    Mgr().PurgeMemory(0);
    Mgr().Synchronize();
    EXPECT_EQ(purgedSet(), (std::vector<int>{7, 1, 9, 0, 5, 8, 4, 6}));
    ExpectCounts(2 * kBytes, 10 * kBytes, 2 * kBytes);
    EXPECT_EQ(SwapFiles().size(), 8u);

    for (const int index : kUnlockOrder)
        if (index != 2 && index != 3)
            objects[index]->Lock(0);
    Mgr().Synchronize();
    ExpectCounts(10 * kBytes, 10 * kBytes, 10 * kBytes);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(Digest(*objects[i]), digests[i]) << "object " << i;
    EXPECT_TRUE(SwapFiles().empty());

    for (HCInternalMemory* memory : objects)
        Finish(*memory);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
    ExpectCounts(0, 0, 0);
}

// A request purges unlocked objects in purge order until it is met (0: all),
// and every purge empties the pool of wired blocks. Requests of 2 GiB and
// more are requests like any other.
TEST_F(MemoryMgr, PurgeRequestStopsOnceMet)
{
    struct Case {
        const char* name;
        std::uint64_t request;
        std::size_t purged;
    };
    const Case cases[] = {
        {"all", 0, 3},
        {"one byte", 1, 1},
        {"just over one object", kMiB + 1, 2},
        {"3 GiB", 3ull << 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Finish(*Mgr().Get(64 * 1024, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr));
        Mgr().Synchronize();
        ASSERT_EQ(Mgr().GetPooledBlockCount(), 1u);
        std::vector<HCInternalMemory*> objects;
        for (int i = 0; i < 3; ++i) {
            objects.push_back(HCInternalMemory::Create(kMiB, 0, 0, nullptr));
            objects.back()->Unlock();
            PassMillisecond(objects.back()->GetSeverity());
        }
        HCInternalMemory* const locked = HCInternalMemory::Create(kMiB, 0, 0, nullptr);

        EXPECT_EQ(Mgr().PurgeMemory(c.request), 0u);
        Mgr().Synchronize();
        for (std::size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(objects[i]->IsPurged(), i < c.purged) << "object " << i;
        EXPECT_FALSE(locked->IsPurged());
        EXPECT_EQ(Mgr().GetPooledBlockCount(), 0u);

        for (HCInternalMemory* memory : objects)
            memory->Release();
        Finish(*locked);
        Mgr().Synchronize();
        ExpectCounts(0, 0, 0);
    }
}

TEST_F(MemoryMgr, GetRefusesWhatItCannotMake)
{
    EXPECT_EQ(AssertionText([] { Mgr().Get(0, 3, 0, 0, nullptr); }), "iType < eMaxMemoryTypes");
    EXPECT_EQ(AssertionText([] { Mgr().Get(0, HCMemoryMgr::eAlienMemory, 0, 0, nullptr); }), "mCallback");
    EXPECT_EQ(AssertionText([] { Mgr().Get(0, -1, 0, 0, nullptr); }), "theMemory");
    EXPECT_EQ(AssertionText([] { Mgr().GetAlienMemory(kMiB); }), "mCallback");
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);

    int unknown = 0;
    EXPECT_EQ(AssertionText([&unknown] { Mgr().Get(&unknown); }), "false");
}

TEST_F(MemoryMgr, FindsAnObjectByItsBufferAndRetainsIt)
{
    HCMemoryIF* const empty = Mgr().Get(0, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    HCMemoryIF* const memory = Mgr().Get(kMiB, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    ExpectCounts(static_cast<std::int64_t>(kMiB), static_cast<std::int64_t>(kMiB), static_cast<std::int64_t>(kMiB));
    EXPECT_EQ(Mgr().Get(memory->GetBuffer()), memory);
    EXPECT_EQ(memory->GetRetainCount(), 3u);
    memory->Release();
    // The empty object's null buffer finds it, not the other.
    EXPECT_EQ(Mgr().Get(nullptr), empty);
    empty->Release();
    Finish(*empty);
    Finish(*memory);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
}

// A new size takes effect when the thread has run; a changed optimum
// reaches the callback as a hint, an unchanged one does not.
TEST_F(MemoryMgr, CacheSizeAndHints)
{
    TestLender lender;
    Mgr().SetCallback(&lender);
    EXPECT_EQ(Mgr().GetCacheSize(), 10737418240ull);
    Mgr().SetCacheSize(kMiB);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetCacheSize(), kMiB);
    EXPECT_DOUBLE_EQ(Mgr().GetLoadPercentage(), 0.0);

    HCInternalMemory* const memory = HCInternalMemory::Create(kMiB / 2, 0, 0, nullptr);
    EXPECT_DOUBLE_EQ(Mgr().GetLoadPercentage(), 0.5);
    const int hints = lender.Hints();
    EXPECT_GE(hints, 1);
    EXPECT_EQ(lender.LastHint().optimum, kMiB / 2);
    EXPECT_EQ(lender.LastHint().optimumAgain, kMiB / 2);
    EXPECT_EQ(lender.LastHint().maximum, 0u);
    std::uint64_t optimum = 0;
    std::uint64_t again = 0;
    std::uint64_t maximum = 1;
    Mgr().GetCacheSizeHint(optimum, again, maximum);
    EXPECT_EQ(optimum, kMiB / 2);
    EXPECT_EQ(again, kMiB / 2);
    EXPECT_EQ(maximum, 0u);
    // Unlocking changes only the minimum: no new hint.
    memory->Unlock();
    EXPECT_EQ(lender.Hints(), hints);
    memory->Release();
    Mgr().Synchronize();
    EXPECT_EQ(lender.LastHint().optimum, 0u);
    EXPECT_EQ(Mgr().SetCallback(nullptr), &lender);
}

// Up to the capture limit of wired blocks wait for reuse; a fifth returned
// block frees the oldest, and a block of another size is made anew.
TEST_F(MemoryMgr, PoolKeepsBlocksUpToTheCaptureLimit)
{
    constexpr std::uint64_t kPage = 64 * 1024;
    std::vector<std::unique_ptr<TKVirtualMemory>> blocks;
    for (std::uint64_t i = 1; i <= 5; ++i)
        blocks.push_back(Mgr().GetVirtualMemory(i * kPage));
    const void* const second = blocks[1]->Buffer();
    Mgr().AddPointer(second, HCMemoryMgr::kCaptureKey, this);
    EXPECT_EQ(Mgr().CountPointer(HCMemoryMgr::kCaptureKey, this), 1u);
    for (auto& block : blocks)
        Mgr().PutVirtualMemory(std::move(block));
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 4u);
    // The capture's record goes when its block is pooled.
    EXPECT_EQ(Mgr().CountPointer(HCMemoryMgr::kCaptureKey, this), 0u);
    const auto pooled = static_cast<std::int64_t>((2 + 3 + 4 + 5) * kPage);
    ExpectCounts(pooled, pooled, pooled);

    std::unique_ptr<TKVirtualMemory> reused = Mgr().GetVirtualMemory(2 * kPage);
    EXPECT_EQ(reused->Buffer(), second);
    EXPECT_EQ(Mgr().GetVirtualMemory(kPage)->Size(), kPage); // the oldest went: made anew
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 3u);

    // A virtual object takes the pooled block of its size and gives it back.
    HCMemoryIF* const frame = Mgr().Get(3 * kPage, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr);
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 2u);
    Finish(*frame);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 3u);
    Mgr().PurgeMemory(0);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 0u);
    ExpectCounts(0, 0, 0);
}

TEST_F(MemoryMgr, CountPointerMatchesKeyAndOwner)
{
    int camera = 0;
    int other = 0;
    int buffers[3] = {};
    Mgr().AddPointer(&buffers[0], HCMemoryMgr::kCaptureKey, &camera);
    Mgr().AddPointer(&buffers[1], HCMemoryMgr::kCaptureKey, &other);
    Mgr().AddPointer(&buffers[2], tk_fourcc("Dnld"), &camera);
    Mgr().AddPointer(&buffers[2], tk_fourcc("Dnld"), &camera);
    EXPECT_EQ(Mgr().CountPointer(0, nullptr), 4u);
    EXPECT_EQ(Mgr().CountPointer(HCMemoryMgr::kCaptureKey, nullptr), 2u);
    EXPECT_EQ(Mgr().CountPointer(HCMemoryMgr::kCaptureKey, &camera), 1u);
    EXPECT_EQ(Mgr().CountPointer(0, &camera), 3u);
    Mgr().DelPointer(&camera); // not in the list
    Mgr().DelPointer(&buffers[2]);
    EXPECT_EQ(Mgr().CountPointer(0, nullptr), 3u);
}

TEST(MemoryMgrText, Size2StrAndTypeCodes)
{
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {100, "100.000Bytes"}, {1023, "1023.000Bytes"}, {1024, "1.000kB"}, {1536, "1.500kB"},
        {3ull << 30, "3.000GB"}, {1ull << 50, "1024.000TB"},
    };
    for (const auto& [bytes, text] : sizes)
        EXPECT_STREQ(HCMemoryMgr::Size2Str(bytes).GetCString(), text) << bytes;
    EXPECT_EQ(HCMemoryMgr::Enum2Type(0), HCVirtualMemory::kType);
    EXPECT_EQ(HCMemoryMgr::Enum2Type(1), HCInternalMemory::kType);
    EXPECT_EQ(HCMemoryMgr::Enum2Type(2), HCAlienMemory<HCMemoryMgrCallbackIF>::kType);
    EXPECT_THROW(HCMemoryMgr::Enum2Type(3), XAssertion);
}

// The console's report lists each object under the manager's counts; the
// manager's end lists what was never released.
class MemoryMgrLog : public LogCapture {
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        HCMemoryMgr::DestroyInstance();
    }
    void TearDown() override
    {
        HCMemoryMgr::DestroyInstance();
        LogCapture::TearDown();
    }
};

TEST_F(MemoryMgrLog, PrintInfoAndLeakReport)
{
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    HCMemoryIF* const memory = manager.Get(1536, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    HCMemoryIF* const small = manager.Get(10, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
    small->Unlock();
    // The locked object's key is the clock: let it pass the unlock's.
    const std::int64_t unlocked = small->GetSeverity();
    while (memory->GetSeverity() <= unlocked) {
    }
    Take();
    HCDebug::HandleTSM("HCMemoryMgr PrintInfo");
    const std::string text = Take();
    for (const char* expected : {" Cache sizes: \n\n  Min: 1536\n  Opt: 1546\n  Max: 0\n\n  Current: 1546\n"
                                 "  Max set: 10737418240\n\n Currently known memories: \n\n",
                                 "   Intn internal purged: no  rc: 2 lc: 1 size: 1536 Byte valid: no \n",
                                 "   Intn internal purged: no  rc: 1 lc: 0 size:   10 Byte valid: no \n"})
        EXPECT_NE(text.find(expected), std::string::npos) << text;
    // Least recently used first: the unlocked object is listed first.
    EXPECT_LT(text.find("size:   10"), text.find("size: 1536"));

    HCDebug::HandleTSM("HCMemoryMgr ?");
    EXPECT_NE(Take().find("HC HCMemoryMgr PrintInfo - list memory informations"), std::string::npos);

    small->Release();
    manager.Synchronize();
    HCMemoryMgr::DestroyInstance();
    const std::string leaks = Take();
    EXPECT_NE(leaks.find("--- UNRELEASED HCMEMORY OBJECTS: ---\n"), std::string::npos) << leaks;
    EXPECT_NE(leaks.find(" type " + std::to_string(HCInternalMemory::kType) + " with buffer of size 1.500kB , retain count: 2 , lock count: 1\n"),
              std::string::npos)
        << leaks;
    EXPECT_EQ(leaks.find("size 10.000Bytes"), std::string::npos) << leaks;
    // Released after the manager went: dies here and brings no manager back.
    memory->Unlock();
    memory->Release();
    EXPECT_FALSE(HCMemoryMgr::HasInstance());
}

// Eight threads make, fill, lock, check and release objects under a small
// cache while the console prints everything: no data is lost, nothing hangs
// and the registry ends empty.
TEST_F(MemoryMgrLog, StressUnderASmallCache)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 250;
    constexpr std::size_t kKept = 3;
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    std::string pattern = ::testing::TempDir() + "hcstress-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    manager.SetTempFolder(pattern);
    manager.SetCacheSize(64 * kMiB);
    manager.Synchronize();

    std::atomic<int> mismatches{0};
    std::atomic<int> working{kThreads};
    std::atomic<int> made{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t + 1));
            // Sizes spread evenly over the powers of two from 4 KiB to 8 MiB.
            std::uniform_int_distribution<int> shift(12, 23);
            std::vector<std::pair<HCMemoryIF*, std::uint64_t>> kept;
            for (int i = 0; i < kPerThread; ++i) {
                const std::uint64_t size = 1ull << shift(random);
                HCMemoryIF* const memory = manager.Get(size, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
                made.fetch_add(1);
                const std::uint64_t mark = (static_cast<std::uint64_t>(t) << 32) | static_cast<std::uint64_t>(i);
                std::memcpy(memory->GetBuffer(), &mark, sizeof mark);
                std::memcpy(static_cast<unsigned char*>(memory->GetBuffer()) + size - sizeof mark, &mark, sizeof mark);
                // A quarter of the objects have data worth a swap file.
                if (i % 4 == 0)
                    memory->SetValid();
                memory->Unlock();
                kept.emplace_back(memory, mark);
                if (kept.size() > kKept) {
                    auto [old, oldMark] = kept.front();
                    kept.erase(kept.begin());
                    old->Lock(0);
                    std::uint64_t head = 0;
                    std::uint64_t tail = 0;
                    std::memcpy(&head, old->GetBuffer(), sizeof head);
                    std::memcpy(&tail, static_cast<unsigned char*>(old->GetBuffer()) + old->GetSize() - sizeof tail,
                                sizeof tail);
                    if (old->IsValid() && (head != oldMark || tail != oldMark))
                        mismatches.fetch_add(1);
                    old->Unlock();
                    old->Release();
                }
            }
            for (auto& [memory, mark] : kept)
                memory->Release();
            working.fetch_sub(1);
        });
    }
    // The console prints after every 50 objects made, so that it runs
    // among the workers without starving them of its lock.
    std::thread console([&] {
        int next = 0;
        while (working.load() > 0) {
            if (made.load() < next) {
                std::this_thread::yield();
                continue;
            }
            next += 50;
            HCDebug::HandleTSM("* Print");
            HCDebug::HandleTSM("HCMemoryMgr PrintInfo");
        }
    });
    for (std::thread& worker : workers)
        worker.join();
    console.join();
    manager.Synchronize();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(manager.GetMemoryCount(), 0u);
    EXPECT_EQ(manager.GetCurrentCacheSize(), 0);
    EXPECT_EQ(manager.GetOptimumCacheSize(), 0);
    EXPECT_EQ(manager.GetMinimumCacheSize(), 0);
    Take();
    HCMemoryMgr::DestroyInstance();
    EXPECT_EQ(Take().find("UNRELEASED"), std::string::npos);
    ::rmdir(pattern.c_str());
}

} // namespace
