#include "HCAlienMemory.h"
#include "HCMemoryFixture.h"
#include "HCTestLender.h"
#include "HCVirtualMemory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>

namespace {

using Alien = HCAlienMemory<HCMemoryMgrCallbackIF>;

class MemoryKinds : public MemoryFixture {
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        Mgr().SetCallback(&mLender);
    }
    void TearDown() override
    {
        MemoryFixture::TearDown();
        EXPECT_EQ(mLender.LentBytes(), 0u);
    }

    Alien* MakeAlien(std::uint64_t size)
    {
        return dynamic_cast<Alien*>(Mgr().Get(size, HCMemoryMgr::eAlienMemory, 0, 0, nullptr));
    }

    TestLender mLender;
};

// A frame starts in a wired block; once purged and restored it lives in
// pool buffers, and freeing those returns nothing to the wired pool.
TEST_F(MemoryKinds, RestoredVirtualMemoryMovesToPoolBuffers)
{
    constexpr std::uint64_t kSize = 256 * 1024;
    HCMemoryIF* const made = Mgr().Get(kSize, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr);
    auto* const frame = dynamic_cast<HCVirtualMemory*>(made);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetType(), HCVirtualMemory::kType);
    EXPECT_FALSE(frame->UsesPool());
    Fill(*frame, 9);
    frame->SetValid();
    const std::uint64_t digest = Digest(*frame);
    frame->Unlock();

    ASSERT_EQ(frame->Purge(), kSize);
    // The wired block went back to the manager's pool.
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 1u);
    const auto bytes = static_cast<std::int64_t>(kSize);
    ExpectCounts(bytes, 2 * bytes, bytes);
    EXPECT_EQ(frame->Lock(0), 1u);
    EXPECT_TRUE(frame->UsesPool());
    EXPECT_FALSE(frame->IsWired());
    EXPECT_EQ(Digest(*frame), digest);
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 1u);
    ExpectCounts(2 * bytes, 2 * bytes, 2 * bytes);

    Finish(*frame);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetPooledBlockCount(), 1u);
    ExpectCounts(bytes, bytes, bytes);
}

// Drops the right to wire memory past the limit, which the root user has.
bool dropWiringRight()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[CAP_IPC_LOCK / 32].effective &= ~(1u << (CAP_IPC_LOCK % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs in a child of its own, with 64 KiB of wired memory allowed: a 200 MB
// frame is made unwired, its block is reused for the next frame of its size,
// and a fifth pooled block pushes out the oldest.
int frameWithoutWiring()
{
    const rlimit small{64 * 1024, 64 * 1024};
    if (!dropWiringRight() || ::setrlimit(RLIMIT_MEMLOCK, &small) != 0)
        return 2;
    constexpr std::uint64_t kFrame = 200ull * 1000 * 1000;
    HCMemoryMgr& manager = HCMemoryMgr::GetInstance();
    HCMemoryIF* const first = manager.Get(kFrame, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr);
    auto* const frame = dynamic_cast<HCVirtualMemory*>(first);
    if (frame == nullptr || frame->GetBuffer() == nullptr || frame->GetSize() != kFrame) {
        std::fprintf(stderr, "no unwired frame\n");
        return 3;
    }
    // The sanitizers answer every mlock with success without wiring; the
    // frame's own wiring state is only told where the real call is made.
    void* const probe = ::mmap(nullptr, 1 << 20, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool realCall = (::mlock(probe, 1 << 20) == 0) == (::syscall(SYS_mlock, probe, 1 << 20) == 0);
    ::munmap(probe, 1 << 20);
    if (realCall && frame->IsWired()) {
        std::fprintf(stderr, "wired past the limit\n");
        return 4;
    }
    void* const buffer = frame->GetBuffer();
    frame->Unlock();
    frame->Release();
    manager.Synchronize();
    HCMemoryIF* const second = manager.Get(kFrame, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr);
    if (second->GetBuffer() != buffer) {
        std::fprintf(stderr, "pooled block not reused\n");
        return 5;
    }
    second->Unlock();
    second->Release();
    for (std::uint64_t i = 1; i <= 4; ++i) {
        HCMemoryIF* const other = manager.Get(kFrame + i * 4096, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr);
        other->Unlock();
        other->Release();
    }
    manager.Synchronize();
    if (manager.GetPooledBlockCount() != 4 ||
        manager.GetCurrentCacheSize() != static_cast<std::int64_t>(4 * kFrame + 10 * 4096)) {
        std::fprintf(stderr, "pool holds %zu blocks, %lld bytes\n", manager.GetPooledBlockCount(),
                     static_cast<long long>(manager.GetCurrentCacheSize()));
        return 6;
    }
    return 0;
}

TEST_F(MemoryKinds, FramesFallBackToUnwiredMemoryUnderTheWiringLimit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(frameWithoutWiring()), ::testing::ExitedWithCode(0), "");
}

// Lent buffers count nowhere in the manager's sizes; a valid alien object
// gives its buffer back when purged and borrows a new one to restore.
TEST_F(MemoryKinds, AlienMemoryBorrowsAndCountsNothing)
{
    Alien* const alien = MakeAlien(kMiB);
    ASSERT_NE(alien, nullptr);
    EXPECT_EQ(alien->GetType(), Alien::kType);
    EXPECT_EQ(mLender.LentBytes(), kMiB);
    Fill(*alien, 4);
    alien->SetValid();
    const std::uint64_t digest = Digest(*alien);
    ExpectCounts(0, 0, 0);
    alien->Unlock();
    EXPECT_EQ(alien->GetSeverity(), 0); // unlocking leaves the purge key at 0

    EXPECT_EQ(alien->Purge(), kMiB);
    EXPECT_EQ(mLender.LentBytes(), 0u);
    EXPECT_EQ(alien->Lock(0), 1u);
    EXPECT_EQ(mLender.LentBytes(), kMiB);
    EXPECT_EQ(mLender.Loans(), 2);
    EXPECT_EQ(Digest(*alien), digest);
    ExpectCounts(0, 0, 0);

    EXPECT_EQ(alien->Alloc(0), nullptr);
    EXPECT_EQ(mLender.LentBytes(), 0u);
    Finish(*alien);
    Mgr().Synchronize();
    ExpectCounts(0, 0, 0);
    EXPECT_EQ(mLender.Returns(), 2);
}

// A lender without a buffer fails the allocation with -108, both on an
// object and when the application core asks for alien memory, which then
// leaves no object behind.
TEST_F(MemoryKinds, LenderWithoutBufferFailsTheAllocation)
{
    Alien* const alien = MakeAlien(0);
    mLender.Refuse(true);
    try {
        alien->Alloc(kMiB);
        ADD_FAILURE() << "no exception";
    } catch (const XMemoryErr& error) {
        EXPECT_EQ(error.GetStatus(), -108);
    }
    EXPECT_EQ(alien->GetBuffer(), nullptr);
    EXPECT_EQ(alien->GetSize(), 0u);
    Finish(*alien);

    EXPECT_THROW(Mgr().GetAlienMemory(kMiB), XMemoryErr);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
}

// A stolen buffer belongs to its taker: the object never purges it and
// never gives it back to the lender.
TEST_F(MemoryKinds, StolenBufferStaysWithItsTaker)
{
    Alien* const alien = MakeAlien(kMiB);
    HCBuffer taken = *alien->GetHCBuffer();
    alien->Steal();
    alien->SetValid();
    alien->Unlock();
    EXPECT_EQ(alien->Purge(), 0u);
    EXPECT_FALSE(alien->IsPurged());
    EXPECT_TRUE(SwapFiles().empty());
    alien->Release();
    Mgr().Synchronize();
    EXPECT_EQ(mLender.Returns(), 0);
    mLender.FreeImageBuffer(taken);
}

TEST_F(MemoryKinds, StolenBufferIsGivenOnlyToAnEmptyObject)
{
    unsigned char bytes[64] = {};
    Alien* const alien = MakeAlien(0);
    alien->SetStealedBuffer(HCBuffer{bytes, sizeof bytes});
    EXPECT_EQ(alien->GetBuffer(), bytes);
    EXPECT_EQ(alien->GetSize(), sizeof bytes);
    EXPECT_EQ(AssertionText([&] { alien->SetStealedBuffer(HCBuffer{bytes, sizeof bytes}); }), "!mBuffer.Buffer");
    EXPECT_EQ(AssertionText([&] { alien->Alloc(sizeof bytes * 2); }), "! GetBuffer() && ! theSize");
    Finish(*alien);
    Mgr().Synchronize();
    EXPECT_EQ(mLender.Returns(), 0);
}

} // namespace
