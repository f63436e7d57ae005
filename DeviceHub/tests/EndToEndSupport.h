// Helpers of the end-to-end programs over the camera core and simulated
// backs: a watchdog that ends a hung scenario, a temporary folder, a progress
// recorder, the manager's reports and the plug-in folders with the camera
// core's test body.
#pragma once

#include "HCWatchdog.h"
#include "HCCameraMgrIF.h"
#include "HCLayerCallbackIF.h"
#include "LodenLayer.h"
#include "CCCameraIF.h"
#include "HCCamera.h"
#include "HCLayer.h"
#include "HCMemoryMgr.h"
#include "HCMemoryMgrCallbackIF.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"
#include "TKPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <stdlib.h>

// A progress object that keeps the errors it is told.
class RecordingProgress final : public QVProgressIF {
public:
    bool UpdateProgress(UInt32, UInt32) override { return false; }
    void SetAction(UInt32) override {}
    void Error(TKError error) override { errors.push_back(error); }
    std::vector<TKError> errors;
};

// A folder of the test's own, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "hcacquire-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        mPath = pattern;
    }
    ~TempFolder() { std::filesystem::remove_all(mPath); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

inline TKPath PathOf(const std::string& path)
{
    return TKPath(TKString(path.c_str(), kTKEncodingUTF8));
}

// Records the manager's reports with the camera they name.
class ManagerReports final : public HCCameraMgrCallbackIF {
public:
    void NewCamera(HCCameraIF& camera) override { Note("NewCamera", camera); }
    void CameraRemoved(HCCameraIF& camera) override { Note("CameraRemoved", camera); }
    // Waits for the report of this many cameras and answers the last one.
    HCCameraIF& WaitForNew(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return mNew.size() >= count; });
        return *mNew[count - 1];
    }
    void WaitForRemoved(HCCameraIF& camera)
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [&] { return std::find(mRemoved.begin(), mRemoved.end(), &camera) != mRemoved.end(); });
    }
    std::size_t NewCount()
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return mNew.size();
    }
    std::size_t RemovedCount(HCCameraIF& camera)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        return std::size_t(std::count(mRemoved.begin(), mRemoved.end(), &camera));
    }

private:
    void Note(const std::string& what, HCCameraIF& camera)
    {
        const std::lock_guard<std::mutex> lock(mLock);
        (what == "NewCamera" ? mNew : mRemoved).push_back(&camera);
        mChanged.notify_all();
    }
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<HCCameraIF*> mNew;
    std::vector<HCCameraIF*> mRemoved;
};

// Lets go of a camera the test held while its back left the bus: waits
// for the manager's removal report and for the camera core to let go of the
// camera on its own thread after it, so that releasing this hold, the last,
// ends the camera here, before the next test or the layer's end.
inline void ReleaseRemovedCamera(ManagerReports& reports, HCCamera& camera)
{
    reports.WaitForRemoved(camera);
    while (camera.GetRetainCount() > 1)
        std::this_thread::yield();
    camera.Release();
}

// The plug-in folders: the built Loden back and the camera core's test body
// (the body on the back's pins is the simulated one; the camera core needs a
// body plug-in to start and trigger an acquisition).
class PlugInFolders final : public HCLayerCallbackIF {
public:
    PlugInFolders()
    {
        std::filesystem::create_directory(mBodies.Path() + "/CameraBodies");
        std::filesystem::create_directory_symlink(std::string(TARVIK_PLUGIN_DIR) + "/camerahub-tests/CCTestBody.bundle",
                                                  mBodies.Path() + "/CameraBodies/CCTestBody.bundle");
    }
    bool GetPathForCameraBackPlugIns(TKString& path) const override { return mBacks.GetPathForCameraBackPlugIns(path); }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override
    {
        path = TKString((mBodies.Path() + "/CameraBodies").c_str());
        return true;
    }

private:
    BackFolder mBacks;
    TempFolder mBodies;
};


// The layer over the plug-in folders, started once for the program on a bus
// at a hundredth of real time and ended after its last test; the manager's
// reports go to `reports`, and the memory manager borrows from `lender`
// when one is given.
class LodenLayerEnvironment final : public ::testing::Environment {
public:
    explicit LodenLayerEnvironment(ManagerReports& reports, HCMemoryMgrCallbackIF* lender = nullptr)
        : mReports(reports)
        , mLender(lender)
    {
    }
    void SetUp() override
    {
        SimBus::Instance().Reset();
        SimBus::Instance().SetTimeScale(0.01);
        mFolders = std::make_unique<PlugInFolders>();
        HCLayer::Init(*mFolders, HCLayer::GetDefaultSettings());
        HCLayer::GetCameraMgr().SetCallback(&mReports);
        if (mLender != nullptr)
            HCMemoryMgr::GetInstance().SetCallback(mLender);
    }
    void TearDown() override
    {
        if (mLender != nullptr)
            HCMemoryMgr::GetInstance().SetCallback(nullptr);
        HCLayer::GetCameraMgr().SetCallback(nullptr);
        HCLayer::Exit();
        SimBus::Instance().Reset();
        mFolders.reset();
    }

private:
    ManagerReports& mReports;
    HCMemoryMgrCallbackIF* mLender;
    std::unique_ptr<PlugInFolders> mFolders;
};

// A simulated Loden back on the bus and its camera, connected.
struct PluggedBack {
    std::uint64_t guid = 0;
    std::shared_ptr<SimCamera> sim;
    HCCamera* camera = nullptr;

    // Reads the back under the bus lock.
    template <class Reader> auto Read(Reader&& read) const
    {
        decltype(read(std::declval<SimLodenBack&>())) result{};
        sim->WithPersonality(
            [&](SimPersonality& personality) { result = read(static_cast<SimLodenBack&>(personality)); });
        return result;
    }
};

// Makes the back's still frame the width x height area whose top-left
// sensor pixel is (left, top).
inline void SetStillArea(SimLodenBack& back, std::uint16_t left, std::uint16_t top, std::uint16_t width,
                         std::uint16_t height)
{
    // The area of the still frame: start and stop column, start and stop row.
    const std::uint8_t areaRegisters[4] = {64, 65, 66, 67};
    const std::uint16_t area[4] = {left, std::uint16_t(left + width), top, std::uint16_t(top + height)};
    for (std::size_t i = 0; i < 4; ++i) {
        SimFrameFeatures::Feature feature = *back.features.Find(areaRegisters[i]);
        feature.value[0] = area[i];
        back.features.Add(feature);
    }
}

// Plugs the back, of the model `model`, under the GUID of that model and this
// serial, waits for its camera, connects it and selects the camera core's
// test body.
inline PluggedBack PlugAndConnect(ManagerReports& reports, std::unique_ptr<SimLodenBack> back,
                                  SimLodenBack::Model model, std::uint16_t serial)
{
    back->Rebuild();
    PluggedBack plugged;
    plugged.guid = SimLodenBack::Guid(model, serial);
    plugged.sim = std::make_shared<SimCamera>(plugged.guid, std::move(back));
    const std::size_t before = reports.NewCount();
    SimBus::Instance().Plug(plugged.sim);
    plugged.camera = &HCCamera::GetCamera(reports.WaitForNew(before + 1));
    EXPECT_EQ(plugged.camera->GetGUID(), plugged.guid);
    EXPECT_TRUE(plugged.camera->Connect());
    EXPECT_EQ(plugged.camera->SelectBody(tk_fourcc("TBDY")), 0);
    return plugged;
}

// Plugs a back of the model (an L75H unless told) with this serial whose still frame is the width x
// height area at the sensor's top-left corner (small frames are quick to
// move over the simulated bus; `change` changes the back further), as
// PlugAndConnect does.
inline PluggedBack PlugSmallAreaBack(ManagerReports& reports, std::uint16_t serial, std::uint16_t width,
                                     std::uint16_t height, const std::function<void(SimLodenBack&)>& change,
                                     SimLodenBack::Model model = SimLodenBack::Model::L75H)
{
    auto back = std::make_unique<SimLodenBack>(model);
    SetStillArea(*back, 0, 0, width, height);
    if (change)
        change(*back);
    return PlugAndConnect(reports, std::move(back), model, serial);
}
