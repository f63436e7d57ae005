// The camera objects over the real camera core with the Loden back plug-in,
// and a simulated Loden back on the simulated bus.
#include "CameraDoubles.h"
#include "LodenLayer.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCLayer.h"
#include "HCLayerCallbackIF.h"

#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>
#include <string>

namespace {

TEST(CameraEndToEnd, APluggedBackBecomesOneCameraAndItsUnplugEndsItOnce)
{
    BackFolder folder;
    WaitingMgrCallback reports;
    const std::uint64_t guid = SimLodenBack::Guid(SimLodenBack::Model::L75H, 0x42);
    StartWithPluggedBack(folder, reports, guid);
    ASSERT_EQ(HCLayer::GetCameraMgr().Count(), 1u);
    HCCameraIF& camera = HCLayer::GetCameraMgr().Get(0u);
    EXPECT_EQ(camera.GetGUID(), guid);
    EXPECT_EQ(&HCLayer::GetCameraMgr().Get(UInt64{guid}), &camera);

    EXPECT_TRUE(camera.Connect());
    EXPECT_TRUE(HCCamera::GetCamera(camera).IsStatusEnabled(eHCStatusConnected));

    RecordingCameraCallback callback;
    camera.SetCallback(&callback);
    SimBus::Instance().Unplug(guid);
    reports.events.WaitFor("CameraRemoved");
    callback.events.WaitFor("DestroyCamera");
    EXPECT_EQ(reports.events.Take(), (std::vector<std::string>{"NewCamera", "CameraRemoved"}));
    // The back may have reported its state (its position, say) before it
    // went; its end is reported once, and last.
    const std::vector<std::string> events = callback.events.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "DestroyCamera"), 1) << ::testing::PrintToString(events);
    EXPECT_EQ(events.back(), "DestroyCamera");
    EXPECT_EQ(HCLayer::GetCameraMgr().Count(), 0u);

    HCLayer::GetCameraMgr().SetCallback(nullptr);
    HCLayer::Exit();
    SimBus::Instance().Reset();
}

} // namespace
