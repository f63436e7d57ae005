// A camera over a gmock camera-core camera whose acquisitions a small back
// answers on a thread of its own, as the camera core does: the back's
// thread and the fixture that makes, connects and ends such a camera.
#pragma once

#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCMemoryFixture.h"
#include "HCThreadCount.h"
#include "MockCCCamera.h"
#include "MockCCCameraMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Takes an armed acquisition on its own thread once it may, and reports it
// as the camera core does: progress 1 to 4, then the end status. An abort
// waits for a report under way, as the camera core's acquisition lock makes
// it. Stop it before it goes: its thread calls the derived back.
class ThreadedBack {
public:
    // The end status of an acquisition, by the index Expose gives it; 5 by default.
    std::function<UInt32(UInt32 index)> endStatus;
    // Runs on the back's thread just before an acquisition's end is reported.
    std::function<void(UInt32 index)> beforeEnd;

    virtual ~ThreadedBack() = default;

    void Start(HCCamera& camera)
    {
        mCamera = &camera;
        mThread = std::thread([this] { Run(); });
    }
    void Stop()
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mStopping = true;
        }
        mChanged.notify_all();
        if (mThread.joinable())
            mThread.join();
    }
    void Arm(const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32 shot)
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mBuffer = buffer;
            mCallback = callback;
            mShot = shot;
            mArmed = true;
            OnArm();
        }
        mChanged.notify_all();
    }
    void Abort()
    {
        const std::lock_guard<std::recursive_mutex> report(mReportLock);
        const std::lock_guard<std::mutex> hold(mLock);
        mArmed = false;
        OnAbort();
    }
    bool Armed()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mArmed;
    }
    void WaitUntilArmed()
    {
        std::unique_lock<std::mutex> hold(mLock);
        mChanged.wait(hold, [this] { return mArmed; });
    }

protected:
    // With mLock held: whether the armed acquisition may be taken now.
    virtual bool Ready() const { return mArmed; }
    // With mLock held, as an acquisition is armed or aborted.
    virtual void OnArm() {}
    virtual void OnAbort() {}
    // On the back's thread, without mLock: fills the buffer and the raw
    // record of the armed shot; answers the index endStatus and beforeEnd get.
    virtual UInt32 Expose(const CCBuffer& buffer, UInt32 shot, CCRawImage& raw) = 0;
    // Wakes the back's thread after a change of what Ready answers.
    void Changed() { mChanged.notify_all(); }

    std::mutex mLock;
    bool mArmed = false;

private:
    void Run()
    {
        for (;;) {
            std::unique_lock<std::recursive_mutex> report(mReportLock, std::defer_lock);
            std::unique_lock<std::mutex> hold(mLock);
            mChanged.wait(hold, [this] { return mStopping || Ready(); });
            if (mStopping)
                return;
            // The report lock first, as an abort takes it.
            hold.unlock();
            report.lock();
            hold.lock();
            if (!Ready())
                continue;
            const CCBuffer buffer = mBuffer;
            HCAcquisitionCallbackIF* const callback = mCallback;
            const UInt32 shot = mShot;
            hold.unlock();
            CCRawImage raw{};
            raw.buffer = buffer;
            const UInt32 index = Expose(buffer, shot, raw);
            for (UInt32 status = 1; status < 5; ++status)
                mCamera->ImageReady(raw, status, status, 5, callback);
            if (beforeEnd)
                beforeEnd(index);
            const UInt32 end = endStatus ? endStatus(index) : 5;
            hold.lock();
            mArmed = false;
            hold.unlock();
            mCamera->ImageReady(raw, end, 5, 5, callback);
        }
    }

    HCCamera* mCamera = nullptr;
    std::thread mThread;
    std::recursive_mutex mReportLock;
    std::condition_variable mChanged;
    CCBuffer mBuffer{};
    HCAcquisitionCallbackIF* mCallback = nullptr;
    UInt32 mShot = 0;
    bool mStopping = false;
};

// Makes the camera of a gmock camera-core camera with the given modes whose
// acquisitions the back answers: SetUpCore sets the answers every such
// camera gives, the test adds its own, then ConnectCamera makes the camera,
// connects it and starts the back. TearDown ends the camera once its
// threads are gone; stop the back and release the test's objects first.
class ThreadedBackTest : public MemoryFixture {
protected:
    void SetUpCore(UInt64 guid, const std::vector<TKType>& modes, ThreadedBack& back)
    {
        MemoryFixture::SetUp();
        mBaselineThreads = ThreadCount();
        using ::testing::_;
        using ::testing::Return;
        ON_CALL(core, GetGUID()).WillByDefault(Return(guid));
        ON_CALL(core, ConnectCamera()).WillByDefault(Return(true));
        ON_CALL(core, DisconnectCamera()).WillByDefault(Return(TKStatus(0)));
        ON_CALL(core, GetConnected()).WillByDefault([this] { return connected.load(); });
        ON_CALL(core, GetNumAcquisitionModes()).WillByDefault(Return(UInt32(modes.size())));
        ON_CALL(core, GetAcquisitionModeByIndex(_, _)).WillByDefault([modes](UInt32 index, TKString&) {
            return modes[index % modes.size()];
        });
        ON_CALL(core, StartAcquisition(_, _, _))
            .WillByDefault([&back](const CCBuffer& buffer, HCAcquisitionCallbackIF* callback, UInt32 shot) {
                back.Arm(buffer, callback, shot);
            });
        ON_CALL(core, AbortAcquisition()).WillByDefault([&back] { back.Abort(); });
    }
    void ConnectCamera(ThreadedBack& back)
    {
        manager = new HCCameraMgr(coreMgr);
        manager->NewCamera(core);
        camera = &manager->GetCamera(core);
        connected = true;
        ASSERT_TRUE(camera->Connect());
        back.Start(*camera);
    }
    void TearDown() override
    {
        if (camera != nullptr)
            camera->Disconnect();
        delete manager;
        // A correction job may still hold the camera's last reference: the
        // memory goes only once the camera's threads are gone.
        WaitForThreadsToEnd(mBaselineThreads);
        MemoryFixture::TearDown();
    }

    ::testing::NiceMock<MockCCCameraMgr> coreMgr;
    ::testing::NiceMock<MockCCCamera> core;
    std::atomic<bool> connected{false};
    HCCameraMgr* manager = nullptr;
    HCCamera* camera = nullptr;

private:
    std::size_t mBaselineThreads = 0;
};
