// The compression step on a 48-Mpixel 'SQRT' frame beside a loop that
// evaluates the square law per sample and a plain copy of the expanded
// bytes; and the job queue's throughput with workers that do nothing.
#include "HCCompression.h"
#include "HCCorrectionData.h"
#include "HCCorrectionIF.h"
#include "HCCorrectionJob.h"
#include "HCJobQueue.h"
#include "HCLink.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kSamples = 48u * 1000 * 1000;
constexpr unsigned kDepth = 14;

const std::vector<std::uint8_t>& Coded()
{
    static const std::vector<std::uint8_t> coded = [] {
        std::vector<std::uint8_t> bytes(kSamples);
        std::mt19937 random(48);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return coded;
}

void CompExpand(benchmark::State& state)
{
    const std::vector<std::uint8_t>& coded = Coded();
    std::vector<std::uint16_t> out(kSamples);
    for (auto _ : state) {
        HCCompression::Expand(out.data(), coded.data(), 0, kSamples, kDepth);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSamples * 2));
}
BENCHMARK(CompExpand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The square law evaluated for every sample, as a straightforward loop does.
void CompFormulaLoop(benchmark::State& state)
{
    const std::vector<std::uint8_t>& coded = Coded();
    std::vector<std::uint16_t> out(kSamples);
    const double maximum = double((1u << kDepth) - 1);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSamples; ++i) {
            const unsigned c = coded[i];
            const double x = double(c) / 254.0;
            out[i] = c == 255 ? static_cast<std::uint16_t>(maximum) : static_cast<std::uint16_t>(x * x * maximum + 0.5);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSamples * 2));
}
BENCHMARK(CompFormulaLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// A copy of the expanded frame: the bound of writing its bytes.
void CompOutputCopy(benchmark::State& state)
{
    std::vector<std::uint16_t> from(kSamples, 7);
    std::vector<std::uint16_t> out(kSamples);
    for (auto _ : state) {
        std::memcpy(out.data(), from.data(), kSamples * 2);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSamples * 2));
}
BENCHMARK(CompOutputCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

class NullCallback final : public HCLink, public HCCorrectionCallbackIF {
public:
    NullCallback()
        : HCDebug("NullCallback", "")
    {
    }
    void LinkChanged(HCLinkIF&) override {}
    bool CorrectionReady(std::uint64_t, HCImage&, const HCCorrectionData&, unsigned, unsigned, unsigned) override
    {
        return false;
    }
};

class EmptyWorker final : public HCWorker {
public:
    EmptyWorker(HCJobQueue& queue, unsigned limit)
        : HCDebug("EmptyWorker", "")
        , HCWorker(queue, kModeInPlace)
        , mLimit(limit)
    {
    }
    unsigned GetType() const override { return eHCWorkerShading; }
    unsigned GetMaxThreadCount() const override { return mLimit; }
    int Work(unsigned) override { return 0; }

private:
    const unsigned mLimit;
};

// Deletes finished jobs and counts them.
class CountingQueue final : public HCJobQueue {
public:
    explicit CountingQueue(unsigned threads)
        : HCDebug("CountingQueue", "")
        , HCJobQueue(threads)
    {
    }
    ~CountingQueue() noexcept(false) override { StopThreads(); }
    void Prepare(HCJobIF&, HCWorkerIF&) override {}
    void JobDone(HCJobIF& job) override
    {
        Delete(job);
        delete &job;
        std::lock_guard<std::mutex> hold(mLock);
        ++mDone;
        mChanged.notify_all();
    }
    void WaitFor(std::uint64_t count)
    {
        std::unique_lock<std::mutex> hold(mLock);
        mChanged.wait(hold, [&] { return mDone >= count; });
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::uint64_t mDone = 0;
};

// Jobs of one empty step each, on a pool of 8 threads, with a worker that
// wants 1 or 8 of them.
void QueueThroughput(benchmark::State& state)
{
    constexpr unsigned kJobs = 1000;
    CountingQueue queue(8);
    EmptyWorker worker(queue, static_cast<unsigned>(state.range(0)));
    queue.Append(worker);
    auto* const callback = new NullCallback;
    auto* const data = new HCCorrectionData;
    TKList<unsigned> types;
    types.Append(eHCWorkerShading);
    std::uint64_t done = 0;
    for (auto _ : state) {
        for (unsigned i = 0; i < kJobs; ++i)
            queue += *new HCCorrectionJob(data, types, *callback, HCCorrectionJob::kPriorityImage);
        done += kJobs;
        queue.WaitFor(done);
    }
    queue.StopThreads();
    data->Release();
    callback->Release();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kJobs));
}
BENCHMARK(QueueThroughput)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
