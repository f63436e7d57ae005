#include "CameraDoubles.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCCameraState.h"
#include "HCTestObjects.h"
#include "MockCCCameraMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

using Events = std::vector<std::pair<std::string, HCCameraIF*>>;

// A manager over a gmock camera-core manager, with two camera-core cameras.
class CameraMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ON_CALL(coreA, GetGUID()).WillByDefault(Return(0xAu));
        ON_CALL(coreB, GetGUID()).WillByDefault(Return(0xBu));
        manager = new HCCameraMgr(coreMgr);
    }
    void TearDown() override { delete manager; }

    NiceMock<MockCCCameraMgr> coreMgr;
    NiceMock<MockCCCamera> coreA;
    NiceMock<MockCCCamera> coreB;
    HCCameraMgr* manager = nullptr;
    RecordingCameraMgrCallback reports;
};

TEST_F(CameraMgrTest, KeepsOneCameraPerCameraCoreCameraAndReportsEachAnnouncement)
{
    manager->SetCallback(&reports);
    manager->NewCamera(coreA);
    manager->NewCamera(coreA);
    manager->NewCamera(coreB);
    ASSERT_EQ(manager->Count(), 2u);
    HCCameraIF* const a = &manager->Get(0u);
    HCCameraIF* const b = &manager->Get(1u);
    EXPECT_EQ(reports.Take(), (Events{{"NewCamera", a}, {"NewCamera", a}, {"NewCamera", b}}));
    EXPECT_EQ(&manager->Get(UInt64{0xB}), b);

    // A late callback hears every camera, in list order; none is told nothing.
    RecordingCameraMgrCallback late;
    EXPECT_EQ(manager->SetCallback(&late), &reports);
    EXPECT_EQ(late.Take(), (Events{{"NewCamera", a}, {"NewCamera", b}}));
    EXPECT_EQ(manager->SetCallback(nullptr), &late);
    EXPECT_TRUE(late.Take().empty());

    EXPECT_EQ(assertionText([&] { manager->Get(2u); }), "iIndex < mLinks.Count()");
    EXPECT_EQ(assertionText([&] { manager->Get(UInt64{0xC}); }), "theCamera");
}

TEST_F(CameraMgrTest, CamerasKnownAtRegistrationAreMadeThenAndASecondManagerIsRefused)
{
    delete manager;
    manager = nullptr;
    EXPECT_CALL(coreMgr, SetCallback(_)).WillRepeatedly([&](CCCameraMgrCallbackIF* callback) {
        if (callback != nullptr)
            callback->NewCamera(coreA);
        return nullptr;
    });
    manager = new HCCameraMgr(coreMgr);
    EXPECT_EQ(manager->Count(), 1u);
    EXPECT_EQ(HCCameraMgr::Current(), manager);
    NiceMock<MockCCCameraMgr> otherCore;
    EXPECT_EQ(assertionText([&] { HCCameraMgr second(otherCore); }), "! sInstance");
    EXPECT_EQ(HCCameraMgr::Current(), manager);
}

TEST_F(CameraMgrTest, CameraRemovedKeepsTheCameraAndMakesAnUnknownOneFirst)
{
    manager->SetCallback(&reports);
    manager->CameraRemoved(coreB);
    ASSERT_EQ(manager->Count(), 1u);
    EXPECT_EQ(reports.Take(), (Events{{"CameraRemoved", &manager->Get(0u)}}));
    EXPECT_EQ(manager->Count(), 1u);
}

TEST_F(CameraMgrTest, DestroyCameraEndsAnUnheldCameraAndTellsTheApplicationCoreOnce)
{
    manager->NewCamera(coreA);
    HCCamera& camera = manager->GetCamera(coreA);
    RecordingCameraCallback callback;
    camera.SetCallback(&callback);
    camera.DestroyCamera(&coreA);
    EXPECT_EQ(manager->Count(), 0u);
    EXPECT_EQ(callback.events.Take(), (std::vector<std::string>{"DestroyCamera"}));
}

// The application core may hold a camera past the camera core's end of it and
// past the manager's end: the camera is destroyed once, when its last holder
// lets go, and by then answers every call with the "mCamera" assertion.
TEST_F(CameraMgrTest, HeldCamerasOutliveUnplugAndManagerWithoutDoubleRelease)
{
    manager->NewCamera(coreA);
    manager->NewCamera(coreB);
    HCCamera& unplugged = manager->GetCamera(coreA);
    HCCamera& stillBound = manager->GetCamera(coreB);
    unplugged.Retain();
    stillBound.Retain();
    RecordingCameraCallback callbackA;
    RecordingCameraCallback callbackB;
    unplugged.SetCallback(&callbackA);
    stillBound.SetCallback(&callbackB);

    std::atomic<bool> sawEnd[2] = {{false}, {false}};
    std::vector<std::thread> callers;
    for (int t = 0; t < 2; ++t)
        callers.emplace_back([&, t] {
            for (;;) {
                const std::string text = assertionText([&] {
                    unplugged.GetGUID();
                    stillBound.GetBackStatus();
                });
                if (text == "mCamera") {
                    sawEnd[t] = true;
                    return;
                }
            }
        });

    unplugged.DestroyCamera(&coreA);
    EXPECT_EQ(unplugged.GetRetainCount(), 1u);
    EXPECT_CALL(coreB, SetCallback(nullptr)).Times(1);
    delete manager;
    manager = nullptr;
    for (std::thread& caller : callers)
        caller.join();
    EXPECT_TRUE(sawEnd[0] && sawEnd[1]);
    EXPECT_EQ(assertionText([&] { stillBound.GetBackStatus(); }), "mCamera");
    EXPECT_EQ(unplugged.GetRetainCount(), 1u);
    EXPECT_EQ(stillBound.GetRetainCount(), 1u);
    EXPECT_TRUE(callbackA.events.Take().empty());
    unplugged.Release();
    stillBound.Release();
    EXPECT_EQ(callbackA.events.Take(), (std::vector<std::string>{"DestroyCamera"}));
    EXPECT_EQ(callbackB.events.Take(), (std::vector<std::string>{"DestroyCamera"}));
}

class RecordingState final : public HCCameraState {
public:
    explicit RecordingState(HCCameraBase& camera)
        : HCDebug("RecordingState", "")
        , HCCameraState(camera)
    {
        CameraChanged(camera);
    }
    void OnConnect() override { hooks.Add("OnConnect"); }
    void OnDisconnect() override { hooks.Add("OnDisconnect"); }
    void OnValidCameraData() override { hooks.Add("OnValidCameraData"); }
    void OnInvalidCameraData() override { hooks.Add("OnInvalidCameraData"); }
    void OnCorrectionUsed() override { hooks.Add("OnCorrectionUsed"); }
    void OnCorrectionUnused() override { hooks.Add("OnCorrectionUnused"); }
    EventLog hooks;
};

TEST_F(CameraMgrTest, StateWatcherFollowsConnectionDataAndCorrectionBits)
{
    manager->NewCamera(coreA);
    HCCamera& camera = manager->GetCamera(coreA);
    camera.SetStatus(eHCStatusConnected | eHCStatusCameraDataValid | eHCStatusCorrectionRunning);
    auto* const state = new RecordingState(camera);
    EXPECT_EQ(state->hooks.Take(), (std::vector<std::string>{"OnConnect", "OnValidCameraData", "OnCorrectionUsed"}));

    camera.EnableStatus(eHCStatusAcquisitionEnabled);
    camera.DisableStatus(eHCStatusAcquisitionEnabled);
    EXPECT_TRUE(state->hooks.Take().empty());

    camera.SetStatus(0);
    EXPECT_EQ(state->hooks.Take(),
              (std::vector<std::string>{"OnDisconnect", "OnInvalidCameraData", "OnCorrectionUnused"}));
    state->Release();
}

TEST_F(CameraMgrTest, ConcreteCameraChecksItsReports)
{
    manager->NewCamera(coreA);
    HCCamera& camera = manager->GetCamera(coreA);

    camera.SetStatus(eHCStatusAcquiring);
    EXPECT_EQ(assertionText([&] { camera.ImageReady(CCRawImage{}, 5, 0, 0, nullptr); }), "iAcquisitionCallback");
    EXPECT_EQ(camera.GetStatus(), 0);

    EXPECT_EQ(assertionText([&] { camera.StorageNewImage(&coreB, 1); }), "mCamera == ipCamera");
    EXPECT_EQ(assertionText([&] { camera.ImageBufferSizeChanged(nullptr, 1); }), "ipCamera");
    camera.ImageBufferSizeChanged(&coreA, 4096);
    EXPECT_EQ(camera.GetImageBufferSize(), 4096u);

    NiceMock<MockCCCamera> loose;
    auto* const other = new TestCamera(loose);
    EXPECT_EQ(assertionText([&] { HCCamera::GetCamera(*other); }), "theHCCamera");
    other->Release();

    // A successful disconnect forgets the camera data; a failing one keeps them.
    camera.SetStatus(eHCStatusConnected | eHCStatusCameraDataValid);
    EXPECT_CALL(coreA, DisconnectCamera()).WillOnce(Return(TKStatus(3))).WillOnce(Return(TKStatus(0)));
    EXPECT_EQ(camera.Disconnect(), 3);
    EXPECT_EQ(camera.GetStatus(), eHCStatusCameraDataValid);
    EXPECT_EQ(camera.Disconnect(), 0);
    EXPECT_EQ(camera.GetStatus(), 0);
}

} // namespace
