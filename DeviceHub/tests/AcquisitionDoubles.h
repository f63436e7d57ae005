// Doubles for acquisitions and downloads into the layer's memory: a recorder
// of one acquisition's reports and a virtual memory object of the memory
// manager that is finished when it goes.
#pragma once

#include "HCAcquisitionCallbackIF.h"
#include "HCMemoryMgr.h"
#include "HCRecords.h"
#include "HCVirtualMemory.h"

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

// Receives the reports of one acquisition.
class AcquisitionRecorder final : public HCAcquisitionCallbackIF {
public:
    void AcquisitionReady(const HCRawImage_v1& image, UInt32 status, UInt32, UInt32) override
    {
        // Told under the lock: the waiter may end the recorder as soon as it
        // can see the last status.
        const std::lock_guard<std::mutex> lock(mLock);
        mStatuses.push_back(status);
        mImage = image;
        mChanged.notify_all();
    }
    // Waits until the acquisition ended (completed, aborted or failed) and
    // answers every status it reported.
    std::vector<UInt32> WaitForEnd()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [this] {
            return !mStatuses.empty() && (mStatuses.back() == 5 || mStatuses.back() >= 0x10000);
        });
        return mStatuses;
    }
    HCRawImage_v1 Image()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mImage;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<UInt32> mStatuses;
    HCRawImage_v1 mImage{};
};

// Memory of the camera's image size, as the acquisition takes it.
class FrameMemory {
public:
    explicit FrameMemory(std::uint64_t size)
        : mMemory(dynamic_cast<HCVirtualMemory*>(
              HCMemoryMgr::GetInstance().Get(size, HCMemoryMgr::eVirtualMemory, 0, 0, nullptr)))
    {
        if (mMemory == nullptr)
            throw std::runtime_error("no virtual memory");
        std::memset(mMemory->GetBuffer(), 0xEE, size);
    }
    ~FrameMemory()
    {
        mMemory->Unlock();
        mMemory->Release();
    }
    FrameMemory(const FrameMemory&) = delete;
    FrameMemory& operator=(const FrameMemory&) = delete;
    HCVirtualMemory& Memory() const { return *mMemory; }
    const std::uint8_t* Bytes() const { return static_cast<const std::uint8_t*>(mMemory->GetBuffer()); }

private:
    HCVirtualMemory* mMemory;
};
