// Doubles around the camera object: a concrete camera over a camera-core
// camera that records its hooks and captures, and an application-core
// callback that records every report it receives as one line of text.
#pragma once

#include "HCCameraBase.h"
#include "MockCCCamera.h"

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// One line per event, in order; safe to fill from several threads.
class EventLog {
public:
    void Add(std::string event)
    {
        // Told under the lock: a waiter may end the log once it sees the event.
        std::lock_guard<std::mutex> lock(mLock);
        mEvents.push_back(std::move(event));
        mAdded.notify_all();
    }
    // Waits until the event was added (it stays in the log).
    void WaitFor(const std::string& event)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mAdded.wait(lock, [&] { return std::find(mEvents.begin(), mEvents.end(), event) != mEvents.end(); });
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::exchange(mEvents, {});
    }

private:
    std::mutex mLock;
    std::condition_variable mAdded;
    std::vector<std::string> mEvents;
};

inline std::string Describe(UInt32 value) { return std::to_string(value); }
inline std::string Describe(bool value) { return value ? "true" : "false"; }
inline std::string Describe(const TKURat32_t& value)
{
    return std::to_string(value.numerator) + "/" + std::to_string(value.denominator);
}
inline std::string Describe(const QVPData& data) { return "data@" + std::to_string(reinterpret_cast<uintptr_t>(&data)); }

template <class... Values> std::string DescribeAll(const char* name, const Values&... values)
{
    std::string text = name;
    ((text += " " + Describe(values)), ...);
    return text;
}

#define RECORD_UNPAREN(...) __VA_ARGS__
#define RECORD_SKIP(Name, CoreParams, Params)
#define RECORD_PASS(Name, CoreParams, Params, Args)                                                                    \
    void Name(HCCameraIF& camera, RECORD_UNPAREN Params) override                                                      \
    {                                                                                                                  \
        Note(camera, DescribeAll(#Name, RECORD_UNPAREN Args));                                                         \
    }

// A caller's memory in a vector of its own.
class VectorBuffer : public HCBufferIF {
public:
    explicit VectorBuffer(std::size_t size)
        : mBytes(size)
    {
    }
    void* Buffer() const override { return const_cast<UInt8*>(mBytes.data()); }
    std::uint64_t Size() const override { return mBytes.size(); }

private:
    std::vector<UInt8> mBytes;
};

class RecordingCameraCallback : public HCCameraCallbackIF {
public:
    void CameraDisconnected(HCCameraIF& camera) override { Note(camera, "CameraDisconnected"); }
    void DestroyCamera(HCCameraIF& camera) override { Note(camera, "DestroyCamera"); }
    HC_CAMERA_NOTIFICATIONS(RECORD_PASS, RECORD_SKIP)
    void DataChanged(HCCameraIF& camera, const QVPData& data) override { Note(camera, DescribeAll("DataChanged", data)); }
    void BackStatusChanged(HCCameraIF& camera, UInt32 status) override
    {
        Note(camera, DescribeAll("BackStatusChanged", status));
    }

    EventLog events;
    HCCameraIF* lastCamera = nullptr;

private:
    void Note(HCCameraIF& camera, std::string text)
    {
        lastCamera = &camera;
        events.Add(std::move(text));
    }
};
#undef RECORD_PASS

class TestCamera final : public HCCameraBase {
public:
    explicit TestCamera(CCCameraIF& camera)
        : HCDebug("TestCamera", "")
        , HCCameraBase(camera)
    {
        Register(*this);
    }
    ~TestCamera() noexcept override
    {
        StopMessageQueue();
        Unregister(*this);
        if (onDestroyed)
            onDestroyed();
    }

    HCLiveIF* GetLiveIF() override { return nullptr; }
    HCCaptureIF* GetCaptureIF() override { return nullptr; }
    HCStorageIF* GetStorageIF() override { return nullptr; }
    HCScannerCalibrationIF* GetScannerCalibrationIF() override { return nullptr; }
    void StorageRemovedHandling() override {}

    EventLog hooks;
    std::function<void()> doCapture;
    std::function<void()> onDestroyed;

protected:
    void OnAcquisitionEnable() override { hooks.Add("OnAcquisitionEnable"); }
    void OnAcquisitionDisable() override { hooks.Add("OnAcquisitionDisable"); }
    void OnStorageEnable() override { hooks.Add("OnStorageEnable"); }
    void OnStorageDisable() override { hooks.Add("OnStorageDisable"); }
    void OnReady() override { hooks.Add("OnReady"); }
    void OnBusy() override { hooks.Add("OnBusy"); }
    void DoCapture() override
    {
        if (doCapture)
            doCapture();
    }
};
