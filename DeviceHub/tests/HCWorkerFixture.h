// A fixture for the tests of one copying worker: a memory manager of the
// test's own, the harness queue with one job thread and the worker appended
// to it, images built from bytes and a record, and one-step jobs run to
// their end.
#pragma once

#include "HCMemoryFixture.h"
#include "HCTestCorrection.h"

#include <functional>
#include <memory>
#include <vector>

// The harness queue with a hook that runs after a step's destination is
// prepared and before its worker starts.
class HookedCorrectionQueue final : public TestCorrectionQueue {
public:
    HookedCorrectionQueue()
        : HCDebug("HookedCorrectionQueue", "")
        , TestCorrectionQueue(1)
    {
    }
    void Prepare(HCJobIF& job, HCWorkerIF& worker) override
    {
        TestCorrectionQueue::Prepare(job, worker);
        if (afterPrepare)
            afterPrepare();
    }
    std::function<void()> afterPrepare;
};

template <typename Worker>
class WorkerFixture : public MemoryFixture {
protected:
    void SetUp() override
    {
        MemoryFixture::SetUp();
        mQueue = std::make_unique<HookedCorrectionQueue>();
        mWorker = std::make_unique<Worker>(*mQueue, *mQueue);
        mQueue->Append(*mWorker);
        mCallback = new TestCorrectionCallback;
    }
    void TearDown() override
    {
        mQueue->StopThreads();
        mWorker.reset();
        mQueue.reset();
        for (HCCorrectionData* data : mDatas)
            data->Release();
        mCallback->Release();
        MemoryFixture::TearDown();
    }

    // Data whose image has a valid memory of that size starting with the
    // bytes, and the record that the function shapes.
    HCCorrectionData* Data(const void* bytes, std::uint64_t byteCount, std::uint64_t size,
                           const std::function<void(HCImageInfo_v1&)>& shape)
    {
        HCMemoryIF* const memory = Mgr().Get(size, HCMemoryMgr::eInternalMemory, 0, 0, nullptr);
        std::memcpy(memory->GetBuffer(), bytes, std::min(byteCount, size));
        memory->SetValid();
        memory->Unlock();
        auto* const image = new HCImage(*memory, HCImage::kTypeImage);
        memory->Release();
        HCRawImage_v1 raw = image->GetRawImage();
        raw.MetaData.NumShots = 1;
        shape(raw.Info);
        image->SetRawImage(raw);
        auto* const data = new HCCorrectionData;
        data->SetImage(image);
        data->SetContext(mDatas.size() + 1);
        image->Release();
        mDatas.push_back(data);
        return data;
    }
    // Runs one job of the worker's single step and waits for its end.
    void Run(HCCorrectionData* data)
    {
        TKList<unsigned> types;
        types.Append(mWorker->GetType());
        *mQueue += *new HCCorrectionJob(data, types, *mCallback, HCCorrectionJob::kPriorityImage);
        mQueue->WaitForDone(++mJobs);
    }
    template <typename Sample>
    static std::vector<Sample> Samples(HCCorrectionData* data)
    {
        HCMemoryIF& memory = data->GetImage()->GetMemory();
        std::vector<Sample> samples(memory.GetSize() / sizeof(Sample));
        std::memcpy(samples.data(), memory.GetBuffer(), samples.size() * sizeof(Sample));
        return samples;
    }
    static bool Valid(HCCorrectionData* data) { return data->GetImage()->GetMemory().IsValid(); }
    // The destination was handed over as prepared: not valid, not written.
    static void ExpectUntouched(HCCorrectionData* data, const char* name)
    {
        EXPECT_FALSE(Valid(data)) << name;
        for (std::uint8_t byte : Samples<std::uint8_t>(data))
            ASSERT_EQ(byte, TestCorrectionQueue::kDestinationFill) << name;
    }
    // Runs the step without a destination prepared: the worker refuses it
    // and the image keeps its samples, validity and record.
    void ExpectUnchangedWithoutDestination(HCCorrectionData* data)
    {
        mQueue->mInstallDestination = false;
        const std::vector<std::uint8_t> before = Samples<std::uint8_t>(data);
        const HCImageInfo_v1 info = Info(data);
        Run(data);
        mQueue->mInstallDestination = true;
        EXPECT_TRUE(Valid(data));
        EXPECT_EQ(Samples<std::uint8_t>(data), before);
        EXPECT_EQ(Info(data).ImageDim.Dim.width, info.ImageDim.Dim.width);
        EXPECT_EQ(Info(data).ImageDim.Dim.height, info.ImageDim.Dim.height);
        EXPECT_EQ(Info(data).PosX, info.PosX);
        EXPECT_EQ(Info(data).PosY, info.PosY);
    }
    static const HCImageInfo_v1& Info(HCCorrectionData* data) { return data->GetImage()->GetRawImage().Info; }

    std::unique_ptr<HookedCorrectionQueue> mQueue;
    std::unique_ptr<Worker> mWorker;
    TestCorrectionCallback* mCallback = nullptr;
    std::vector<HCCorrectionData*> mDatas;
    std::size_t mJobs = 0;
};
