// The Toolkit's hot paths beside plain standard-library versions of the same
// work: message queue throughput, lock enter and leave, byte-order reversal.
#include "TKCriticalSection.h"
#include "TKMessageQueue.h"
#include "TKMutex.h"
#include "TKSwap.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A bounded queue of 256 words on std::mutex and std::condition_variable.
class StdQueue {
public:
    void Post(std::uint64_t message)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mRoom.wait(lock, [&] { return mCount < kSlots; });
        mSlots[mWrite] = message;
        mWrite = (mWrite + 1) % kSlots;
        ++mCount;
        mData.notify_one();
    }
    std::uint64_t Get()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mData.wait(lock, [&] { return mCount > 0; });
        const std::uint64_t message = mSlots[mRead];
        mRead = (mRead + 1) % kSlots;
        --mCount;
        mRoom.notify_one();
        return message;
    }

private:
    static constexpr std::size_t kSlots = 256;
    std::mutex mMutex;
    std::condition_variable mRoom;
    std::condition_variable mData;
    std::uint64_t mSlots[kSlots] = {};
    std::size_t mWrite = 0;
    std::size_t mRead = 0;
    std::size_t mCount = 0;
};

constexpr std::int64_t kMessages = 100000;

// One producer thread posts; the benchmark thread takes.
void QueuePostGet_Toolkit(benchmark::State& state)
{
    for (auto _ : state) {
        TKMessageQueue queue;
        std::thread producer([&] {
            for (std::int64_t i = 0; i < kMessages; ++i)
                queue.Post(static_cast<unsigned long>(i));
        });
        unsigned long message = 0;
        std::uint64_t sum = 0;
        for (std::int64_t i = 0; i < kMessages; ++i) {
            queue.Get(message);
            sum += message;
        }
        producer.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(QueuePostGet_Toolkit)->Unit(benchmark::kMillisecond)->UseRealTime();

void QueuePostGet_Std(benchmark::State& state)
{
    for (auto _ : state) {
        StdQueue queue;
        std::thread producer([&] {
            for (std::int64_t i = 0; i < kMessages; ++i)
                queue.Post(std::uint64_t(i));
        });
        std::uint64_t sum = 0;
        for (std::int64_t i = 0; i < kMessages; ++i)
            sum += queue.Get();
        producer.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(QueuePostGet_Std)->Unit(benchmark::kMillisecond)->UseRealTime();

void CriticalSectionEnterLeave(benchmark::State& state)
{
    TKCriticalSection section;
    for (auto _ : state) {
        section.Enter();
        section.Leave();
    }
}
BENCHMARK(CriticalSectionEnterLeave);

void StdRecursiveMutexLockUnlock(benchmark::State& state)
{
    std::recursive_mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
    }
}
BENCHMARK(StdRecursiveMutexLockUnlock);

void MutexLockUnlock(benchmark::State& state)
{
    TKMutex mutex;
    for (auto _ : state) {
        mutex.Lock();
        mutex.Unlock();
    }
}
BENCHMARK(MutexLockUnlock);

void StdMutexLockUnlock(benchmark::State& state)
{
    std::mutex mutex;
    for (auto _ : state) {
        mutex.lock();
        mutex.unlock();
    }
}
BENCHMARK(StdMutexLockUnlock);

// Four threads taking turns on one lock.
void CriticalSectionContended(benchmark::State& state)
{
    static TKCriticalSection section;
    static std::uint64_t counter = 0;
    for (auto _ : state) {
        section.Enter();
        ++counter;
        section.Leave();
    }
}
BENCHMARK(CriticalSectionContended)->Threads(4)->UseRealTime();

void StdRecursiveMutexContended(benchmark::State& state)
{
    static std::recursive_mutex mutex;
    static std::uint64_t counter = 0;
    for (auto _ : state) {
        mutex.lock();
        ++counter;
        mutex.unlock();
    }
}
BENCHMARK(StdRecursiveMutexContended)->Threads(4)->UseRealTime();

constexpr std::size_t kSwapBytes = 200u << 20;

std::vector<char>& swapSource()
{
    static std::vector<char> bytes = [] {
        std::vector<char> b(kSwapBytes);
        std::uint32_t x = 12345;
        for (char& c : b) {
            x = x * 1664525u + 1013904223u;
            c = char(x >> 24);
        }
        return b;
    }();
    return bytes;
}

void SwapCopy32_200MB(benchmark::State& state)
{
    const std::vector<char>& source = swapSource();
    std::vector<char> target(kSwapBytes);
    for (auto _ : state) {
        TKSwapCopy(reinterpret_cast<const int*>(source.data()), reinterpret_cast<int*>(target.data()),
                   kSwapBytes / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSwapBytes));
}
BENCHMARK(SwapCopy32_200MB)->Unit(benchmark::kMillisecond);

void SwapCopy16_200MB(benchmark::State& state)
{
    const std::vector<char>& source = swapSource();
    std::vector<char> target(kSwapBytes);
    for (auto _ : state) {
        TKSwapCopy(reinterpret_cast<const short*>(source.data()), reinterpret_cast<short*>(target.data()),
                   kSwapBytes / 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSwapBytes));
}
BENCHMARK(SwapCopy16_200MB)->Unit(benchmark::kMillisecond);

void SwapInPlace32_200MB(benchmark::State& state)
{
    std::vector<char> bytes = swapSource();
    for (auto _ : state) {
        TKSwap(reinterpret_cast<int*>(bytes.data()), kSwapBytes / 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSwapBytes));
}
BENCHMARK(SwapInPlace32_200MB)->Unit(benchmark::kMillisecond);

void Memcpy_200MB(benchmark::State& state)
{
    const std::vector<char>& source = swapSource();
    std::vector<char> target(kSwapBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kSwapBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kSwapBytes));
}
BENCHMARK(Memcpy_200MB)->Unit(benchmark::kMillisecond);

} // namespace
