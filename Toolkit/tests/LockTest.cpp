#include "TKCriticalSection.h"
#include "TKWaitSupport.h"
#include "TKMutex.h"
#include "TKSemaphore.h"
#include "TestSupport.h"
#include "WaitUntil.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <chrono>
#include <future>
#include <thread>

TEST(TKCriticalSection, RecursiveOwnershipPassesOnlyAfterTheLastLeave)
{
    TKCriticalSection section;
    ASSERT_EQ(section.Enter(), 0);
    ASSERT_EQ(section.TryEnter(), 0);
    ASSERT_EQ(section.Enter(1000), 0);
    EXPECT_EQ(onOtherThread([&] { return section.TryEnter(); }), EBUSY);
    EXPECT_EQ(onOtherThread([&] { return section.Enter(0); }), ETIMEDOUT);
    // A leave by a thread that does not own the section fails and changes nothing.
    if (!kThreadSanitizer) { // which reports the refused unlock as a fault of the test
        EXPECT_NE(onOtherThread([&] { return section.Leave(); }), 0);
    }

    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        section.Enter();
        entered = true;
        section.Leave();
    });
    section.Leave();
    section.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered);
    section.Leave();
    EXPECT_TRUE(WaitUntil([&] { return entered.load(); }));
    waiter.join();
    EXPECT_EQ(section.Enter(0), 0);
    EXPECT_EQ(section.Leave(), 0);
}

namespace {

// TryEnter on another thread, leaving again when it got in: 0 when the
// section was free, EBUSY while this thread holds it.
int tryEnterElsewhere(TKCriticalSection& section)
{
    return onOtherThread([&] {
        const int r = section.TryEnter();
        if (r == 0)
            section.Leave();
        return r;
    });
}

} // namespace

TEST(TKCriticalSection, GuardsEnterAndLeave)
{
    TKCriticalSection section;
    {
        TKCriticalSectionAutoBlock guard(section);
        EXPECT_EQ(tryEnterElsewhere(section), EBUSY);
    }
    EXPECT_EQ(tryEnterElsewhere(section), 0);
    {
        TKConditionalCriticalSectionAutoBlock conditional(section, false);
        EXPECT_EQ(tryEnterElsewhere(section), 0);
        conditional.Enter();
        conditional.Enter();
        conditional.Leave();
        EXPECT_EQ(tryEnterElsewhere(section), EBUSY);
    }
    EXPECT_EQ(tryEnterElsewhere(section), 0);
}

TEST(TKLocks, RefuseCopiesAndNullRecords)
{
    TKCriticalSection section;
    try {
        TKCriticalSection copy(section);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TKCriticalSection::TKCriticalSection(const TKCriticalSection&) is not allowed!");
    }
    TKMutex mutex;
    EXPECT_THROW(TKMutex{mutex}, std::logic_error);
    TKSemaphore semaphore;
    EXPECT_THROW(TKSemaphore{semaphore}, std::logic_error);
    try {
        tk_criticalsection_enter(nullptr);
        FAIL();
    } catch (const XAssertion& e) {
        EXPECT_STREQ(e.what(), "_CriticalSection");
    }
    EXPECT_THROW(tk_mutex_lock(nullptr), XAssertion);
    EXPECT_THROW(tk_semaphore_signal(nullptr), XAssertion);
}

TEST(TKMutex, IsNotRecursiveAndChecksItsOwner)
{
    TKMutex mutex;
    ASSERT_EQ(mutex.Lock(), 0);
    EXPECT_EQ(mutex.Lock(10), ETIMEDOUT);
    if (!kThreadSanitizer) {
        EXPECT_EQ(onOtherThread([&] { return mutex.Unlock(); }), EPERM);
    }
    EXPECT_EQ(onOtherThread([&] { return mutex.Lock(0); }), ETIMEDOUT);

    std::atomic<bool> locked{false};
    std::thread waiter([&] {
        mutex.Lock();
        locked = true;
        mutex.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(locked);
    EXPECT_EQ(mutex.Unlock(), 0);
    waiter.join();
    EXPECT_TRUE(locked);
    TKMutexAutoBlock guard(mutex);
    EXPECT_EQ(onOtherThread([&] { return mutex.Lock(0); }), ETIMEDOUT);
}

TEST(TKSemaphore, TimedWaitTakesOneSignalEach)
{
    TKSemaphore semaphore(0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(semaphore.Wait(100), ETIMEDOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
    semaphore.Signal();
    EXPECT_EQ(semaphore.Wait(100), 0);
    EXPECT_EQ(semaphore.Wait(1), ETIMEDOUT);
    std::thread signaller([&] { semaphore.Signal(); });
    EXPECT_EQ(semaphore.Wait(), 0);
    signaller.join();
}

TEST(TKDeadline, CarriesWholeSecondsOutOfTheNanoseconds)
{
    for (unsigned long ms : {0ul, 1ul, 999ul, 1000ul, 1999ul, 123456ul}) {
        timespec before{};
        clock_gettime(CLOCK_MONOTONIC, &before);
        const timespec deadline = tk_deadline_after_ms(ms);
        EXPECT_GE(deadline.tv_nsec, 0);
        EXPECT_LT(deadline.tv_nsec, 1000000000L);
        const long long beforeNs = before.tv_sec * 1000000000LL + before.tv_nsec;
        const long long deadlineNs = deadline.tv_sec * 1000000000LL + deadline.tv_nsec;
        EXPECT_GE(deadlineNs - beforeNs, static_cast<long long>(ms) * 1000000LL);
    }
}

namespace {

// A function exported by the Diagnostic library, looked up in that library and
// the ones it links (never the Toolkit), so the test sees what Diagnostic's own
// code sees.
template <typename Function>
Function* diagnosticFunction(const char* symbol)
{
    void* const library = dlopen("libDiagnostic.so", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return nullptr;
    void* const found = dlsym(library, symbol);
    dlclose(library);
    return reinterpret_cast<Function*>(found);
}

} // namespace

TEST(TKLocks, DebugSwitchesAndTheRunningThreadLiveOnceInTheProcess)
{
    auto* const diagnosticGetAll = diagnosticFunction<bool()>("_Z11GetDebugAllv");
    auto* const diagnosticSetAll = diagnosticFunction<void(bool)>("_Z11SetDebugAllb");
    auto* const diagnosticGetTimeout = diagnosticFunction<unsigned int()>("_Z15GetDebugTimeoutv");
    ASSERT_NE(diagnosticGetAll, nullptr);
    ASSERT_NE(diagnosticSetAll, nullptr);
    ASSERT_NE(diagnosticGetTimeout, nullptr);

    SetDebugAll(true);
    SetDebugTimeOut(9);
    EXPECT_TRUE(diagnosticGetAll());
    EXPECT_EQ(diagnosticGetTimeout(), 9u);
    diagnosticSetAll(false);
    EXPECT_FALSE(GetDebugAll());
    SetDebugTimeOut(50);

    // The record of the thread whose work loop runs: the Toolkit's threads
    // and Diagnostic's copy of them use the same one.
    void* const toolkit = dlopen("libToolkit.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(toolkit, nullptr);
    void* const fromToolkit = dlsym(toolkit, "tk_thread_running_record");
    dlclose(toolkit);
    EXPECT_NE(fromToolkit, nullptr);
    EXPECT_EQ(fromToolkit, reinterpret_cast<void*>(diagnosticFunction<void*()>("tk_thread_running_record")));
}

TEST(TKLocks, DebugSwitchesAreStored)
{
    SetDebugThreadID(77);
    SetDebugAll(true);
    SetDebugTimeOut(9);
    EXPECT_EQ(GetDebugThreadID(), 77u);
    EXPECT_TRUE(GetDebugAll());
    EXPECT_EQ(GetDebugTimeout(), 9u);
    SetDebugAll(false);
    SetDebugTimeOut(50);
}
