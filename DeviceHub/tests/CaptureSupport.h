// Helpers of the end-to-end programs that capture through the capture
// object: a recorder of its reports that keeps the handed-over buffers, a
// back plugged and connected for capture, and the waits that let a camera's
// corrections and capture buffers run out.
#pragma once

#include "HCAcquisition.h"
#include "HCCamera.h"
#include "HCCapture.h"
#include "EndToEndSupport.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTestLender.h"
#include "SimLodenBack.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Records everything a capture object reports, in order; the buffers handed
// over with 512 belong to the test, which gives them back to the lender.
class CaptureReports final : public HCCaptureCallbackIF {
public:
    explicit CaptureReports(TestLender& lender)
        : mLender(lender)
    {
    }
    ~CaptureReports() noexcept(false) override { ReturnBuffers(); }
    struct Report {
        unsigned int status;
        unsigned int progress;
        unsigned int total;
        HCImageContext_v1 record;
    };

    void CaptureDestroyed() override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mDestroyed = true;
        mChanged.notify_all();
    }
    void ImageReady(const HCImageContext_v1& record, unsigned int status, unsigned int progress,
                    unsigned int total) override
    {
        const Report report{status, progress, total, record};
        std::function<void(const Report&)> hook;
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mReports.push_back(report);
            if (status == 512) {
                auto* const memory = dynamic_cast<HCMemoryIF*>(record.RawImage.Data);
                if (memory != nullptr)
                    mHandedOver.push_back(HCBuffer{memory->GetBuffer(), memory->GetSize()});
            }
            hook = mOnRecord;
            mChanged.notify_all();
        }
        if (hook)
            hook(report);
    }
    void UserShadingReady(const HCImageContext_v1&, int success) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mShadings.push_back(success);
        mChanged.notify_all();
    }

    // Told every report after it was recorded, on the reporting thread.
    void OnRecord(std::function<void(const Report&)> hook)
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mOnRecord = std::move(hook);
    }
    // The same with the status alone.
    void OnReport(std::function<void(unsigned int)> hook)
    {
        if (hook)
            OnRecord([hook = std::move(hook)](const Report& report) { hook(report.status); });
        else
            OnRecord(nullptr);
    }

    // Waits until `count` reports with this status have come.
    void WaitFor(unsigned int status, std::size_t count = 1)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return Count(status) >= count; });
    }
    // Waits until a report with a status of 65536 or above has come.
    unsigned int WaitForFailure()
    {
        std::unique_lock<std::mutex> lock(mLock);
        unsigned int failure = 0;
        mChanged.wait(lock, [&] {
            for (const Report& report : mReports)
                if (report.status >= 0x10000)
                    failure = report.status;
            return failure != 0;
        });
        return failure;
    }
    void WaitForDestroyed()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mDestroyed; });
    }
    void WaitForShading()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return !mShadings.empty(); });
    }
    std::vector<Report> Reports()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mReports;
    }
    std::vector<unsigned int> Statuses(const std::function<bool(unsigned int)>& keep)
    {
        const std::lock_guard<std::mutex> hold(mLock);
        std::vector<unsigned int> kept;
        for (const Report& report : mReports)
            if (keep(report.status))
                kept.push_back(report.status);
        return kept;
    }
    std::vector<HCBuffer> HandedOver()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mHandedOver;
    }
    std::vector<int> Shadings()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mShadings;
    }
    // Gives the handed-over buffers back to the lender.
    void ReturnBuffers()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        for (HCBuffer& buffer : mHandedOver)
            mLender.FreeImageBuffer(buffer);
        mHandedOver.clear();
    }

private:
    std::size_t Count(unsigned int status) const
    {
        return std::size_t(std::count_if(mReports.begin(), mReports.end(),
                                         [status](const Report& report) { return report.status == status; }));
    }
    TestLender& mLender;
    std::function<void(const Report&)> mOnRecord;
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Report> mReports;
    std::vector<HCBuffer> mHandedOver;
    std::vector<int> mShadings;
    bool mDestroyed = false;
};

// A simulated Loden back on the bus, its camera connected with its camera
// data, and the camera's capture object reporting to the test's recorder
// until this goes.
struct CaptureBack {
    CaptureBack() = default;
    CaptureBack(CaptureBack&& other) noexcept
        : plugged(std::move(other.plugged))
        , camera(other.camera)
        , capture(std::exchange(other.capture, nullptr))
        , data(std::move(other.data))
    {
    }
    CaptureBack& operator=(CaptureBack&&) = delete;
    // A test that failed half way leaves no acquisition running into the next.
    ~CaptureBack()
    {
        if (capture == nullptr)
            return;
        capture->SetCallback(nullptr);
        try {
            if (capture->IsEnabled())
                capture->DisableAcquisition();
        } catch (...) {
        }
    }
    PluggedBack plugged;
    HCCamera* camera = nullptr;
    HCCapture* capture = nullptr;
    std::unique_ptr<TempFolder> data;
};

// Plugs a back whose still frame is the width x height area at the sensor's
// top-left corner (PlugSmallAreaBack), gives its camera a data folder of its
// own and lets the capture object report to `reports`.
inline CaptureBack PlugCaptureBack(ManagerReports& managerReports, std::uint16_t serial, std::uint16_t width,
                                   std::uint16_t height, CaptureReports& reports,
                                   const std::function<void(SimLodenBack&)>& change,
                                   SimLodenBack::Model model = SimLodenBack::Model::L75H)
{
    CaptureBack back;
    back.plugged = PlugSmallAreaBack(managerReports, serial, width, height, change, model);
    back.camera = back.plugged.camera;
    back.data = std::make_unique<TempFolder>();
    RecordingProgress progress;
    EXPECT_EQ(back.camera->SetCameraDataPath(PathOf(back.data->Path()), progress), 0);
    back.capture = dynamic_cast<HCCapture*>(back.camera->GetCaptureIF());
    if (back.capture != nullptr)
        back.capture->SetCallback(&reports);
    return back;
}

// The owner under which a camera's acquisition part registers its capture
// buffers (also once the camera is gone).
inline const void* BufferOwner(HCCamera& camera)
{
    return static_cast<const HCAcquisition*>(&camera);
}

// Waits until the memory manager has deleted what went and no capture
// buffer of the owner is registered any more (the watchdog ends a wait that
// never ends).
inline void SettleMemory(const void* owner)
{
    for (;;) {
        HCMemoryMgr::GetInstance().Synchronize();
        if (HCMemoryMgr::GetInstance().CountPointer(HCMemoryMgr::kCaptureKey, owner) == 0)
            return;
        std::this_thread::yield();
    }
}

// The same once the camera's corrections have run out.
inline void Settle(HCCamera& camera)
{
    camera.AbortCorrection(true);
    while (camera.JobCount() != 0)
        std::this_thread::yield();
    SettleMemory(BufferOwner(camera));
}

// The swap files in the memory manager's folder.
inline std::size_t SwapFiles()
{
    std::size_t count = 0;
    const std::string folder = HCMemoryMgr::GetInstance().GetTempFolder();
    if (std::filesystem::exists(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
    return count;
}
