#include "HCLogCapture.h"
#include "HCMemoryFixture.h"

#include "HCLayer.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <atomic>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class Memory : public MemoryFixture {
};

TEST_F(Memory, NewObjectIsLockedOnceAndGoesToTheManagerAfterUnlockAndRelease)
{
    const auto size = static_cast<std::int64_t>(kMiB);
    HCInternalMemory* const memory = HCInternalMemory::Create(kMiB, 0, 0, nullptr);
    EXPECT_EQ(memory->GetLockCount(), 1u);
    EXPECT_EQ(memory->GetRetainCount(), 2u);
    EXPECT_EQ(memory->GetType(), HCInternalMemory::kType);
    EXPECT_TRUE(Mgr().IsRegistered(*memory));
    ExpectCounts(size, size, size);

    EXPECT_EQ(memory->Unlock(), 0u);
    ExpectCounts(0, size, size);
    // With the manager's thread stopped the object waits in the queue.
    ASSERT_EQ(Mgr().Stop(), 0);
    EXPECT_EQ(memory->Release(), 0u);
    EXPECT_TRUE(Mgr().IsRegistered(*memory));
    // A surplus release is logged and does not queue the object twice.
    EXPECT_EQ(memory->Release(), 0u);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
    ExpectCounts(0, 0, 0);
}

// The data goes to exactly one swap file of the buffer's bytes and comes back
// unchanged when the object is locked again, whichever way the file is made.
TEST_F(Memory, PurgeWritesOneSwapFileAndLockRestoresItByteExact)
{
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "plain");
        const std::uint64_t size = 48 * kMiB;
        const auto count = static_cast<std::int64_t>(size);
        HCInternalMemory* const memory = MakeFilled(size, 7);
        memory->UseMemMapFile(mapped);
        const std::vector<unsigned char> before = Contents(*memory);
        memory->Unlock();

        EXPECT_EQ(memory->Purge(), size);
        EXPECT_TRUE(memory->IsPurged());
        EXPECT_EQ(memory->GetBuffer(), nullptr);
        ExpectCounts(0, count, 0);
        const std::vector<std::string> files = SwapFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_TRUE(IsSwapName(files[0])) << files[0];
        struct stat info {};
        ASSERT_EQ(::stat((mFolder + "/" + files[0]).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(ReadFile(mFolder + "/" + files[0]), before);
        // A purged object is not purged twice.
        EXPECT_EQ(memory->Purge(), 0u);

        EXPECT_EQ(memory->Lock(0), 1u);
        EXPECT_FALSE(memory->IsPurged());
        EXPECT_TRUE(SwapFiles().empty());
        EXPECT_EQ(Contents(*memory), before);
        ExpectCounts(count, count, count);
        // The path stays: the next purge writes the same file again.
        const std::string path = memory->GetFilePath().GetCString();
        memory->Unlock();
        EXPECT_EQ(memory->Purge(), size);
        EXPECT_EQ(std::string(memory->GetFilePath().GetCString()), path);
        EXPECT_EQ(SwapFiles().size(), 1u);

        // Destroying a purged object removes its file and its counts.
        memory->Release();
        Mgr().Synchronize();
        EXPECT_TRUE(SwapFiles().empty());
        ExpectCounts(0, 0, 0);
    }
}

TEST_F(Memory, LockedObjectIsNotPurged)
{
    HCInternalMemory* const memory = MakeFilled(kMiB, 1);
    EXPECT_EQ(memory->Purge(), 0u);
    EXPECT_FALSE(memory->IsPurged());
    EXPECT_NE(memory->GetBuffer(), nullptr);
    EXPECT_TRUE(SwapFiles().empty());
    Finish(*memory);
}

TEST_F(Memory, InvalidDataIsDroppedWithoutFileAndComesBackAsBufferOfItsSize)
{
    HCInternalMemory* const memory = HCInternalMemory::Create(kMiB, 0, 0, nullptr);
    memory->Unlock();
    EXPECT_EQ(memory->Purge(), kMiB);
    EXPECT_TRUE(SwapFiles().empty());
    ExpectCounts(0, static_cast<std::int64_t>(kMiB), 0);
    EXPECT_EQ(memory->Lock(0), 1u);
    EXPECT_NE(memory->GetBuffer(), nullptr);
    EXPECT_EQ(memory->GetSize(), kMiB);
    ExpectCounts(static_cast<std::int64_t>(kMiB), static_cast<std::int64_t>(kMiB), static_cast<std::int64_t>(kMiB));
    Finish(*memory);
}

// A swap file cut short meanwhile is never handed out as data: the lock
// fails, object, file and counts stay, and the whole file restores later.
TEST_F(Memory, ShortSwapFileFailsTheLockAndKeepsTheData)
{
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "plain");
        const std::uint64_t size = 4 * kMiB;
        const auto count = static_cast<std::int64_t>(size);
        HCInternalMemory* const memory = MakeFilled(size, 3);
        memory->UseMemMapFile(mapped);
        const std::vector<unsigned char> before = Contents(*memory);
        memory->Unlock();
        ASSERT_EQ(memory->Purge(), size);
        const std::string path = mFolder + "/" + SwapFiles().at(0);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size / 2)), 0);

        try {
            memory->Lock(0);
            ADD_FAILURE() << "the lock handed out a short file";
        } catch (const XMemoryErr& error) {
            EXPECT_EQ(error.GetStatus(), HCMemory::kRestoreFailed);
        }
        EXPECT_EQ(memory->GetLockCount(), 0u);
        EXPECT_EQ(memory->GetRetainCount(), 1u);
        EXPECT_TRUE(memory->IsPurged());
        EXPECT_EQ(memory->GetBuffer(), nullptr);
        EXPECT_EQ(SwapFiles().size(), 1u);
        ExpectCounts(0, count, 0);

        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(before.data()), static_cast<std::streamsize>(before.size()));
        }
        EXPECT_EQ(memory->Lock(0), 1u);
        EXPECT_EQ(Contents(*memory), before);
        EXPECT_TRUE(SwapFiles().empty());
        Finish(*memory);
        Mgr().Synchronize();
        ExpectCounts(0, 0, 0);
    }
}

// A file-size limit stands for a full disk: the save fails without a signal,
// the object keeps its data in memory and no partial file is left.
TEST_F(Memory, FailedSaveLeavesTheObjectInMemory)
{
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "plain");
        const std::uint64_t size = 64 * kMiB;
        const auto count = static_cast<std::int64_t>(size);
        HCInternalMemory* const memory = MakeFilled(size, 5);
        memory->UseMemMapFile(mapped);
        const std::vector<unsigned char> before = Contents(*memory);
        memory->Unlock();

        struct rlimit small = saved;
        small.rlim_cur = 16 * kMiB;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::uint64_t purged = memory->Purge();
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);

        EXPECT_EQ(purged, 0u);
        EXPECT_FALSE(memory->IsPurged());
        EXPECT_TRUE(SwapFiles().empty());
        ExpectCounts(0, count, count);
        EXPECT_EQ(memory->Lock(0), 1u);
        EXPECT_EQ(Contents(*memory), before);
        Finish(*memory);
        Mgr().Synchronize();
    }
    std::signal(SIGXFSZ, oldHandler);
}

TEST_F(Memory, AllocKeepsEqualSizeRefusesAnotherAndFreesOnZero)
{
    HCInternalMemory* const memory = HCInternalMemory::Create(kMiB, 0, 0, nullptr);
    void* const buffer = memory->GetBuffer();
    EXPECT_EQ(memory->Alloc(kMiB), buffer);
    EXPECT_THROW(memory->Alloc(2 * kMiB), XAssertion);
    EXPECT_EQ(memory->GetBuffer(), buffer);
    EXPECT_EQ(memory->Alloc(0), nullptr);
    EXPECT_EQ(memory->GetSize(), 0u);
    // Freeing never changes the minimum: the lock still counts the old size.
    ExpectCounts(static_cast<std::int64_t>(kMiB), 0, 0);
    EXPECT_NE(memory->Alloc(2 * kMiB), nullptr);
    ExpectCounts(static_cast<std::int64_t>(3 * kMiB), static_cast<std::int64_t>(2 * kMiB),
                 static_cast<std::int64_t>(2 * kMiB));
    Finish(*memory);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetOptimumCacheSize(), 0);
    EXPECT_EQ(Mgr().GetCurrentCacheSize(), 0);
}

TEST_F(Memory, CacheHoldsOneReferenceAtMost)
{
    HCInternalMemory* const memory = HCInternalMemory::Create(0, 0, 0, nullptr);
    memory->UnCache();
    EXPECT_EQ(memory->GetRetainCount(), 2u);
    memory->Cache();
    memory->Cache();
    EXPECT_TRUE(memory->IsRetained());
    EXPECT_EQ(memory->GetRetainCount(), 3u);
    Finish(*memory);
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 1u);
    memory->UnCache();
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
}

TEST_F(Memory, PurgeKeyOrdersByLastUnlock)
{
    HCInternalMemory* const first = HCInternalMemory::Create(0, 0, 0, nullptr);
    HCInternalMemory* const second = HCInternalMemory::Create(0, 0, 0, nullptr);
    first->Unlock();
    // Wait for the clock to move on, by polling it rather than sleeping a guess.
    const std::int64_t firstKey = first->GetSeverity();
    while (second->GetSeverity() <= firstKey) {
    }
    second->Unlock();
    EXPECT_TRUE(*first < *second);
    EXPECT_TRUE(*second > *first);
    EXPECT_TRUE(*first != *second);
    EXPECT_GE(second->GetSeverity(), firstKey);
    first->Lock(0);
    EXPECT_TRUE(*first >= *second); // a locked object's key is now
    Finish(*first);
    second->Release();
    Mgr().Synchronize();
}

// The copy holds the source's data as purged data, whether the source was
// purged or still in memory; the source keeps only its buffer.
TEST_F(Memory, PurgedCopyRestoresTheSourceData)
{
    for (const bool purgeSourceFirst : {true, false}) {
        SCOPED_TRACE(purgeSourceFirst ? "purged source" : "source in memory");
        HCInternalMemory* const source = MakeFilled(2 * kMiB, 11);
        const std::vector<unsigned char> before = Contents(*source);
        source->Unlock();
        if (purgeSourceFirst) {
            ASSERT_EQ(source->Purge(), 2 * kMiB);
        }

        HCMemory* const copy = HCMemory::CreatePurgedCopyFrom(*source);
        EXPECT_TRUE(copy->IsPurged());
        EXPECT_TRUE(copy->IsValid());
        EXPECT_FALSE(source->IsValid());
        EXPECT_FALSE(source->IsPurged());
        EXPECT_TRUE(source->GetFilePath().IsEmpty());
        EXPECT_EQ(SwapFiles().size(), 1u);

        copy->Unlock();
        EXPECT_EQ(copy->Lock(0), 1u);
        EXPECT_EQ(Contents(*copy), before);
        EXPECT_TRUE(SwapFiles().empty());
        Finish(*copy);
        source->Release();
        Mgr().Synchronize();
        ExpectCounts(0, 0, 0);
    }
}

// Lockers and a purger race on the same objects: a lock always sees the
// object's own bytes, and the counts end balanced.
TEST_F(Memory, ConcurrentLocksAndPurgesKeepDataAndCounts)
{
    constexpr int kObjects = 4;
    constexpr int kRounds = 200;
    std::vector<HCInternalMemory*> objects;
    std::vector<std::vector<unsigned char>> expected;
    for (int i = 0; i < kObjects; ++i) {
        objects.push_back(MakeFilled(64 * 1024, static_cast<std::uint32_t>(i + 1)));
        expected.push_back(Contents(*objects.back()));
        objects.back()->Unlock();
    }
    std::atomic<int> lockersDone{0};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> lockers;
    for (int t = 0; t < 3; ++t) {
        lockers.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                HCInternalMemory& memory = *objects[static_cast<std::size_t>((round + t) % kObjects)];
                memory.Lock(0);
                if (Contents(memory) != expected[static_cast<std::size_t>((round + t) % kObjects)])
                    mismatches.fetch_add(1);
                memory.Unlock();
            }
            lockersDone.fetch_add(1);
        });
    }
    std::thread purger([&] {
        while (lockersDone.load() < 3)
            for (HCInternalMemory* memory : objects)
                memory->Purge();
    });
    for (std::thread& locker : lockers)
        locker.join();
    purger.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(Mgr().GetMinimumCacheSize(), 0);
    for (HCInternalMemory* memory : objects)
        memory->Release();
    Mgr().Synchronize();
    EXPECT_EQ(Mgr().GetMemoryCount(), 0u);
    ExpectCounts(0, 0, 0);
    EXPECT_TRUE(SwapFiles().empty());
}

// Swap files left in the folder go when the manager takes it alone; while
// another instance holds it they stay, and other files stay in any case.
TEST_F(Memory, StartClearsLeftSwapFilesOnlyWhenAlone)
{
    const auto touch = [this](const std::string& name) { std::ofstream(mFolder + "/" + name) << "x"; };
    for (const bool otherInstance : {true, false}) {
        SCOPED_TRACE(otherInstance ? "another instance" : "alone");
        HCMemoryMgr::DestroyInstance();
        touch("HC_0x0badf00d.raw");
        touch("HC_0x123.raw");
        touch("notes.txt");
        const int other = ::open(mFolder.c_str(), O_RDONLY | O_DIRECTORY);
        ASSERT_GE(other, 0);
        if (otherInstance) {
            ASSERT_EQ(::flock(other, LOCK_SH), 0);
        }
        Mgr().SetTempFolder(mFolder);
        ::close(other);
        std::vector<std::string> files = SwapFiles();
        std::sort(files.begin(), files.end());
        const std::vector<std::string> kept =
            otherInstance ? std::vector<std::string>{"HC_0x0badf00d.raw", "HC_0x123.raw", "notes.txt"}
                          : std::vector<std::string>{"HC_0x123.raw", "notes.txt"};
        EXPECT_EQ(files, kept);
    }
}

// A second instance started on the same temporary root while this one holds
// purged data leaves that data alone: it restores byte-exact.
TEST_F(Memory, SecondInstanceKeepsTheFirstInstancesSwapFiles)
{
    HCMemoryMgr::DestroyInstance();
    HCLayer::HCSettings& settings = HCLayer::GetSettings();
    const TKString savedRoot = settings.mTemporaryFolder;
    settings.mTemporaryFolder = TKString(mFolder.c_str());
    HCInternalMemory* const memory = MakeFilled(4 * kMiB, 21);
    const std::vector<unsigned char> before = Contents(*memory);
    memory->Unlock();
    ASSERT_EQ(memory->Purge(), 4 * kMiB);
    const std::string swapFolder = Mgr().GetTempFolder();
    EXPECT_EQ(swapFolder, mFolder + "/tarvik-" + std::to_string(::geteuid()) + "/HCData");

    pid_t child = 0;
    char* const arguments[] = {const_cast<char*>(HC_SECOND_INSTANCE), mFolder.data(), nullptr};
    ASSERT_EQ(::posix_spawn(&child, HC_SECOND_INSTANCE, nullptr, nullptr, arguments, environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_EQ(memory->Lock(0), 1u);
    EXPECT_EQ(Contents(*memory), before);
    Finish(*memory);
    HCMemoryMgr::DestroyInstance();
    settings.mTemporaryFolder = savedRoot;
    ::rmdir(swapFolder.c_str());
    ::rmdir((mFolder + "/tarvik-" + std::to_string(::geteuid())).c_str());
}

// After the layer's exit an object dies on the releasing thread; neither it
// nor a frame's wired block brings a manager (and its thread) back.
TEST_F(Memory, ObjectReleasedAfterTheManagerWentDiesWithoutReviving)
{
    for (const int type : {HCMemoryMgr::eInternalMemory, HCMemoryMgr::eVirtualMemory}) {
        SCOPED_TRACE(type);
        HCMemoryIF* const memory = Mgr().Get(kMiB, type, 0, 0, nullptr);
        memory->Unlock();
        HCMemoryMgr::DestroyInstance();
        EXPECT_EQ(memory->Release(), 0u);
        EXPECT_FALSE(HCMemoryMgr::HasInstance());
    }
}

class MemoryLog : public LogCapture {
};

TEST_F(MemoryLog, PrintShowsTheCountsUnderTheirNames)
{
    HCMemoryMgr::DestroyInstance();
    HCInternalMemory* const memory = HCInternalMemory::Create(0, 0, 0, nullptr);
    memory->Retain();
    Take();
    memory->Print(TKList<TKString>(), 0);
    const std::string text = Take();
    EXPECT_NE(text.find("mType=Intn,"), std::string::npos) << text;
    EXPECT_NE(text.find("mLockCount=1,"), std::string::npos) << text;
    EXPECT_NE(text.find("mRetainCount=3,"), std::string::npos) << text;
    memory->Release();
    memory->Unlock();
    memory->Release();
    HCMemoryMgr::DestroyInstance();
}

} // namespace
