// The layer over the built Loden back plug-in and the camera core's test
// body, on a simulated bus, started once for a test program (the layer
// starts once per process).
#pragma once

#include "LodenLayer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// The plug-in folders: the built Loden back and the camera core's test body
// (the body on the back's pins is the simulated one; the camera core needs a
// body plug-in to start and trigger an acquisition).
class LodenPlugInFolders final : public HCLayerCallbackIF {
public:
    LodenPlugInFolders()
    {
        std::filesystem::create_directory(mBodies.path() + "/CameraBodies");
        std::filesystem::create_directory_symlink(std::string(TARVIK_PLUGIN_DIR) + "/camerahub-tests/CCTestBody.bundle",
                                                  mBodies.path() + "/CameraBodies/CCTestBody.bundle");
    }
    bool GetPathForCameraBackPlugIns(TKString& path) const override { return mBacks.GetPathForCameraBackPlugIns(path); }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override
    {
        path = TKString((mBodies.path() + "/CameraBodies").c_str());
        return true;
    }

private:
    BackFolder mBacks;
    TempFolder mBodies;
};

// The layer over those folders on a bus at a hundredth of real time, started
// once for a test program and ended after its last test; the manager reports
// to `reports`.
class LodenLayerEnvironment final : public ::testing::Environment {
public:
    explicit LodenLayerEnvironment(HCCameraMgrCallbackIF& reports)
        : mReports(reports)
    {
    }
    void SetUp() override
    {
        SimBus::Instance().Reset();
        SimBus::Instance().SetTimeScale(0.01);
        mFolders = std::make_unique<LodenPlugInFolders>();
        HCLayer::Init(*mFolders, HCLayer::GetDefaultSettings());
        HCLayer::GetCameraMgr().SetCallback(&mReports);
    }
    void TearDown() override
    {
        HCLayer::GetCameraMgr().SetCallback(nullptr);
        HCLayer::Exit();
        SimBus::Instance().Reset();
        mFolders.reset();
    }

private:
    HCCameraMgrCallbackIF& mReports;
    std::unique_ptr<LodenPlugInFolders> mFolders;
};

