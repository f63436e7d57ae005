// Stand-ins for the two sides of a correction part, for the tests of the
// job queue and of every worker: a callback that records each report it
// gets, and a queue that prepares a copying worker's destination of the
// worker's target size, turns progress into status words and records the
// end words of every finished job before it deletes the job.
#pragma once

#include "HCCorrectionData.h"
#include "HCCorrectionIF.h"
#include "HCCorrectionJob.h"
#include "HCCorrectionStatus.h"
#include "HCImage.h"
#include "HCJobQueue.h"
#include "HCLink.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCWorker.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

struct CorrectionReport {
    std::uint64_t context;
    unsigned status;
    unsigned progress;
    unsigned total;
};

class TestCorrectionCallback final : public HCLink, public HCCorrectionCallbackIF {
public:
    TestCorrectionCallback()
        : HCDebug("TestCorrectionCallback", "")
    {
    }

    void LinkChanged(HCLinkIF&) override {}

    bool CorrectionReady(std::uint64_t context, HCImage&, const HCCorrectionData&, unsigned status, unsigned progress,
                         unsigned total) override
    {
        std::function<bool(const CorrectionReport&)> answer;
        const CorrectionReport report{context, status, progress, total};
        {
            std::lock_guard<std::mutex> hold(mLock);
            mReports.push_back(report);
            answer = mAnswer;
        }
        return answer ? answer(report) : false;
    }

    std::vector<CorrectionReport> Reports() const
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mReports;
    }
    // Decides the answer to each report (false without one).
    void SetAnswer(std::function<bool(const CorrectionReport&)> answer)
    {
        std::lock_guard<std::mutex> hold(mLock);
        mAnswer = std::move(answer);
    }

private:
    mutable std::mutex mLock;
    std::vector<CorrectionReport> mReports;
    std::function<bool(const CorrectionReport&)> mAnswer;
};

class TestCorrectionQueue : public HCJobQueue, public HCCorrectionIF {
public:
    explicit TestCorrectionQueue(unsigned threads)
        : HCDebug("TestCorrectionQueue", "")
        , HCJobQueue(threads)
    {
    }
    ~TestCorrectionQueue() noexcept(false) override { StopThreads(); }

    // The bytes of a destination before its worker writes it.
    static constexpr std::uint8_t kDestinationFill = 0xA5;

    void Prepare(HCJobIF& job, HCWorkerIF& worker) override
    {
        if (!worker.IsWorkingOnCopy() || !mInstallDestination)
            return;
        auto* const data = static_cast<HCCorrectionData*>(job.GetData());
        HCMemoryIF* const memory =
            HCMemoryMgr::GetInstance().Get(worker.GetTargetSize(data), HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        std::memset(memory->GetBuffer(), kDestinationFill, memory->GetSize());
        data->SetMemory(HCCorrectionData::eDestination, memory);
        memory->Unlock();
        memory->Release();
    }

    bool CorrectionReady(unsigned type, const HCJobIF& job, unsigned state, unsigned progress,
                         unsigned total) override
    {
        auto& theJob = HCCorrectionJob::GetCorrectionJob(const_cast<HCJobIF&>(job));
        return theJob.CorrectionReady(HCCorrectionProgressStatus(type, state, theJob.GetCorrectionData()), progress,
                                      total);
    }

    void JobDone(HCJobIF& job) override
    {
        auto& theJob = HCCorrectionJob::GetCorrectionJob(job);
        std::vector<unsigned> words;
        HCImage* const image = theJob.GetCorrectionData()->GetImage();
        if (image != nullptr) {
            const unsigned end = HCCorrectionEndStatus(image->GetType(), theJob.GetState());
            words.push_back(end);
            theJob.CorrectionReady(end, eHCCorrectionFinal, eHCCorrectionFinal);
            if (end == eHCCorrectionImageDone) {
                words.push_back(eHCCorrectionFinal);
                theJob.CorrectionReady(eHCCorrectionFinal, eHCCorrectionFinal, eHCCorrectionFinal);
            }
        }
        const std::uint64_t context = theJob.GetDataID();
        Delete(job);
        delete &theJob;
        std::lock_guard<std::mutex> hold(mDoneLock);
        mEndWords[context] = words;
        mDoneOrder.push_back(context);
        mDone.notify_all();
    }

    // Waits until that many jobs have finished.
    void WaitForDone(std::size_t count)
    {
        std::unique_lock<std::mutex> hold(mDoneLock);
        mDone.wait(hold, [&] { return mDoneOrder.size() >= count; });
    }
    std::vector<unsigned> EndWords(std::uint64_t context)
    {
        std::lock_guard<std::mutex> hold(mDoneLock);
        return mEndWords[context];
    }
    std::vector<std::uint64_t> DoneOrder()
    {
        std::lock_guard<std::mutex> hold(mDoneLock);
        return mDoneOrder;
    }

    // Off: a copying worker writes into the image's own memory.
    std::atomic<bool> mInstallDestination{true};

private:
    std::mutex mDoneLock;
    std::condition_variable mDone;
    std::map<std::uint64_t, std::vector<unsigned>> mEndWords;
    std::vector<std::uint64_t> mDoneOrder;
};

// An in-place worker of any type and thread limit whose work, start and
// completion run what the test gives them; it counts its completions.
class TestWorker final : public HCWorker {
public:
    TestWorker(HCJobQueue& queue, unsigned type, unsigned limit)
        : HCDebug("TestWorker", "")
        , HCWorker(queue, kModeInPlace)
        , mType(type)
        , mLimit(limit)
    {
    }

    unsigned GetType() const override { return mType; }
    unsigned GetMaxThreadCount() const override { return mLimit; }
    int Work(unsigned index) override { return onWork ? onWork(index) : 0; }
    void Started() override
    {
        if (onStarted)
            onStarted();
        HCWorker::Started();
    }
    void Completed() override
    {
        mCompleted.fetch_add(1);
        if (onCompleted)
            onCompleted();
        HCWorker::Completed();
    }
    int CompletedCount() const { return mCompleted.load(); }

    std::function<int(unsigned)> onWork;
    std::function<void()> onStarted;
    std::function<void()> onCompleted;

private:
    const unsigned mType;
    const unsigned mLimit;
    std::atomic<int> mCompleted{0};
};
