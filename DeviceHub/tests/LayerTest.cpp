// The layer's entry, in one process: the camera core loads its plug-ins once
// per process, so these tests run in the order written and the first start
// is the one with the Loden back's folder.
#include "HCCCLayerCallback.h"
#include "HCCameraMgr.h"
#include "HCLayer.h"
#include "HCLayerCallbackIF.h"
#include "HCMemoryMgr.h"

#include "CCBackPlugInMgr.h"
#include "CCLayer.h"
#include "CCLayerCallbackIF.h"
#include "TKGestalt.h"
#include "TKTsm.h"
#include "XDebug.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

class FolderCallback final : public HCLayerCallbackIF {
public:
    explicit FolderCallback(std::string backs)
        : mBacks(std::move(backs))
    {
    }
    bool GetPathForCameraBackPlugIns(TKString& path) const override
    {
        ++mAsked;
        path = TKString(mBacks.c_str());
        return !mBacks.empty();
    }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override
    {
        ++mAsked;
        path.Clear();
        return false;
    }
    mutable int mAsked = 0;

private:
    std::string mBacks;
};

std::string logicErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::logic_error& error) {
        return error.what();
    }
    return "(none)";
}

const std::string kNotInitialized = ": HCLayer isn't initialized, call HCLayer::Init() before!";
const std::string kCannotExit = "static void HCLayer::Exit(): could not exit, HCLayer is not initialized!";

TEST(Layer, DefaultsAndRefusalsBeforeInit)
{
    const HCLayer::HCSettings& settings = HCLayer::GetSettings();
    EXPECT_EQ(settings.mCorrectionBlockLimit, 2u);
    EXPECT_EQ(settings.mShadingUnlockDelay, 15000.0);
    EXPECT_EQ(settings.mNumCorrectionThreads, std::uint64_t(TKGetNumAvailableCPUs()));
    EXPECT_FALSE(settings.mShadingTableEnabled);
    EXPECT_EQ(settings.mCaptureLimit, 4u);
    EXPECT_FALSE(settings.mTemporaryFolder.IsEmpty());
    EXPECT_EQ(HCLayer::GetDefaultSettings().mTemporaryFolder, settings.mTemporaryFolder);

    EXPECT_FALSE(HCLayer::Initialized());
    EXPECT_EQ(logicErrorText([] { HCLayer::GetCameraMgr(); }),
              "static HCCameraMgrIF &HCLayer::GetCameraMgr()" + kNotInitialized);
    EXPECT_EQ(logicErrorText([] { HCLayer::GetMemoryMgr(); }),
              "static HCMemoryMgrIF &HCLayer::GetMemoryMgr()" + kNotInitialized);
    EXPECT_EQ(logicErrorText([] { HCLayer::Exit(); }), kCannotExit);
    EXPECT_EQ(logicErrorText([] { HCLayer layer; }), "0");
}

TEST(Layer, InitExitInitWithTheBackFolder)
{
    FolderCallback callback(std::string(TARVIK_PLUGIN_DIR) + "/CameraBacks");
    HCLayer::HCSettings settings = HCLayer::GetDefaultSettings();
    settings.mCaptureLimit = 9;
    HCLayer::Init(callback, settings);
    settings.mCaptureLimit = 11; // the layer keeps its own copy
    EXPECT_TRUE(HCLayer::Initialized());
    EXPECT_EQ(HCLayer::GetSettings().mCaptureLimit, 9u);
    EXPECT_GT(callback.mAsked, 0) << "the camera core asked for its folders";
    EXPECT_EQ(CCBackPlugInMgr::GetInstance().GetNumPlugIns(), 1u) << "the Loden back was loaded";
    EXPECT_NE(GetDebugContext(tk_fourcc("HCOR")), 0u);
    EXPECT_EQ(&HCLayer::GetCameraMgr(), static_cast<HCCameraMgrIF*>(&HCCameraMgr::GetInstance()));
    HCLayer::GetMemoryMgr();
    EXPECT_TRUE(TKTsmSendMessage("HC", "?")) << "the managers are on the console";
    EXPECT_EQ(logicErrorText([&] { HCLayer::Init(callback, settings); }),
              "static void HCLayer::Init(HCLayerCallbackIF &, const HCLayer::HCSettings &): HCLayer allready "
              "initialized!");

    HCLayer::Exit();
    EXPECT_FALSE(HCLayer::Initialized());
    EXPECT_FALSE(HCCameraMgr::HasInstance());
    EXPECT_FALSE(HCMemoryMgr::HasInstance());
    EXPECT_EQ(GetDebugContext(tk_fourcc("HCOR")), 0u);
    EXPECT_EQ(HCLayer::GetSettings().mCaptureLimit, 9u) << "Exit leaves the settings";
    EXPECT_EQ(logicErrorText([] { HCLayer::GetCameraMgr(); }),
              "static HCCameraMgrIF &HCLayer::GetCameraMgr()" + kNotInitialized);
    TKString path("left over");
    EXPECT_FALSE(HCCCLayerCallback::GetInstance().GetPathForCameraBackPlugIns(path));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_FALSE(HCCCLayerCallback::GetInstance().GetPathForCameraBodyPlugIns(path));
    HCCCLayerCallback::DestroyInstance();

    HCLayer::Init(callback, HCLayer::GetDefaultSettings());
    EXPECT_TRUE(HCCameraMgr::HasInstance());
    HCLayer::Exit();
    EXPECT_EQ(logicErrorText([] { HCLayer::Exit(); }), kCannotExit);
}

// A camera core already running makes Init fail at its start of the core:
// what the earlier steps made is gone again, and once the core is free the
// next Init succeeds.
TEST(Layer, FailingInitUndoesItsSteps)
{
    HCCCLayerCallback outsider;
    CCLayer::Init(outsider);
    FolderCallback callback("");
    EXPECT_EQ(logicErrorText([&] { HCLayer::Init(callback, HCLayer::GetDefaultSettings()); }),
              "Multiple calls to CCLayer::Init().");
    EXPECT_FALSE(HCLayer::Initialized());
    EXPECT_FALSE(HCCCLayerCallback::HasInstance());
    EXPECT_FALSE(HCCameraMgr::HasInstance());
    EXPECT_EQ(GetDebugContext(tk_fourcc("HCOR")), 0u);
    EXPECT_EQ(CCLayer::GetCallback(), &outsider) << "the core someone else started keeps running";
    CCLayer::Exit();

    HCLayer::Init(callback, HCLayer::GetDefaultSettings());
    EXPECT_TRUE(HCLayer::Initialized());
    HCLayer::Exit();
}

} // namespace
