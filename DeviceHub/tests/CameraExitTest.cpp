// The layer's exit while the camera core ends an unplugged camera that the
// application core still holds and calls.
#include "CameraDoubles.h"
#include "LodenLayer.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCLayer.h"
#include "HCLayerCallbackIF.h"
#include "HCTestObjects.h"

#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>
#include <string>

namespace {

// Calls the camera from its own thread until the camera answers that it has
// no camera-core camera any more; reports its first answered call.
class Caller {
public:
    Caller(HCCameraIF& camera, EventLog& log, std::string name)
        : mThread([&camera, &log, name, this] {
            bool reported = false;
            for (;;) {
                std::string text = assertionText([&] { camera.GetGUID(); });
                if (text != "(none)") {
                    late = std::move(text);
                    return;
                }
                if (!reported)
                    log.Add(name);
                reported = true;
            }
        })
    {
    }
    ~Caller() { Join(); }
    void Join()
    {
        if (mThread.joinable())
            mThread.join();
    }

    std::string late;

private:
    std::thread mThread;
};

// The application core holds the camera and calls it from two threads; the
// back is unplugged and the layer exits while the camera core is ending the
// camera on its own thread.
TEST(CameraEndToEnd, ExitWhileAHeldCameraIsUnpluggedAndCalled)
{
    const std::uint64_t guid = SimLodenBack::Guid(SimLodenBack::Model::L75H, 0x43);
    BackFolder folder;
    WaitingMgrCallback reports;
    StartWithPluggedBack(folder, reports, guid);
    HCCamera& camera = HCCamera::GetCamera(HCLayer::GetCameraMgr().Get(0u));
    camera.Retain();
    RecordingCameraCallback callback;
    camera.SetCallback(&callback);
    {
        EventLog calls;
        Caller first(camera, calls, "first");
        Caller second(camera, calls, "second");
        calls.WaitFor("first");
        calls.WaitFor("second");
        SimBus::Instance().Unplug(guid);
        reports.events.WaitFor("CameraRemoved");
        HCLayer::Exit();
        EXPECT_EQ(assertionText([&] { camera.GetGUID(); }), "mCamera");
        first.Join();
        second.Join();
        EXPECT_EQ(first.late, "mCamera");
        EXPECT_EQ(second.late, "mCamera");
    }
    // Reports of the back's state (its position, say) may have come before
    // it went; its end is reported once, when the last holder lets go.
    const std::vector<std::string> before = callback.events.Take();
    EXPECT_EQ(std::count(before.begin(), before.end(), "DestroyCamera"), 0) << ::testing::PrintToString(before);
    camera.Release();
    EXPECT_EQ(callback.events.Take(), (std::vector<std::string>{"DestroyCamera"}));
    SimBus::Instance().Reset();
}

} // namespace
