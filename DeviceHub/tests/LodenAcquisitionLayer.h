// The layer over the Loden back plug-in and the camera core's test body for
// the acquisition programs over simulated Loden backs: the plug-in folders,
// the manager's reports, the layer as a test environment started once per
// program, a plugged back with its camera, and small test helpers (a folder
// of the test's own, a progress object that keeps its errors).
#pragma once

#include "CameraDoubles.h"
#include "HCCamera.h"
#include "HCCameraMgrIF.h"
#include "HCLayer.h"
#include "HCLayerCallbackIF.h"
#include "LodenLayer.h"
#include "TKPath.h"

#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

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

// The program's layer folders and manager reports.
inline std::unique_ptr<PlugInFolders> gFolders;
inline ManagerReports gReports;

// The layer, started once for the program and ended after its last test.
class LayerEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        SimBus::Instance().Reset();
        SimBus::Instance().SetTimeScale(0.01);
        gFolders = std::make_unique<PlugInFolders>();
        HCLayer::Init(*gFolders, HCLayer::GetDefaultSettings());
        HCLayer::GetCameraMgr().SetCallback(&gReports);
    }
    void TearDown() override
    {
        HCLayer::GetCameraMgr().SetCallback(nullptr);
        HCLayer::Exit();
        SimBus::Instance().Reset();
        gFolders.reset();
    }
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

// Plugs the back with the GUID of its model and this serial, waits for its
// camera, connects it and selects the test body.
inline PluggedBack PlugAndConnect(std::unique_ptr<SimLodenBack> back, SimLodenBack::Model model, std::uint16_t serial)
{
    back->Rebuild();
    PluggedBack plugged;
    plugged.guid = SimLodenBack::Guid(model, serial);
    plugged.sim = std::make_shared<SimCamera>(plugged.guid, std::move(back));
    const std::size_t before = gReports.NewCount();
    SimBus::Instance().Plug(plugged.sim);
    plugged.camera = &HCCamera::GetCamera(gReports.WaitForNew(before + 1));
    EXPECT_EQ(plugged.camera->GetGUID(), plugged.guid);
    EXPECT_TRUE(plugged.camera->Connect());
    EXPECT_EQ(plugged.camera->SelectBody(tk_fourcc("TBDY")), 0);
    return plugged;
}
