// The camera's sub-objects (capture, storage, live view, scanner
// calibration) over a gmock camera-core camera: when they are made, the
// references the camera holds on them, and how the camera forgets them.
#include "CameraDoubles.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCCapture.h"
#include "HCLive.h"
#include "HCScannerCalibration.h"
#include "HCStorage.h"
#include "HCTestObjects.h"
#include "MockCCCameraMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

namespace {

class SubObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ON_CALL(core, GetGUID()).WillByDefault(Return(0xAu));
        ON_CALL(core, ConnectCamera()).WillByDefault(Return(true));
        ON_CALL(core, DisconnectCamera()).WillByDefault(Return(TKStatus(0)));
        ON_CALL(core, GetConnected()).WillByDefault([this] { return connected; });
        ON_CALL(core, StorageGetType()).WillByDefault([this] {
            if (storageUnknown)
                throw std::runtime_error("not offered");
            return storageType;
        });
        ON_CALL(core, GetNumAcquisitionModes()).WillByDefault([this] { return UInt32(modes.size()); });
        ON_CALL(core, GetAcquisitionModeByIndex(_, _)).WillByDefault([this](UInt32 index, TKString&) {
            return modes.at(index);
        });
        manager = new HCCameraMgr(coreMgr);
        manager->NewCamera(core);
        camera = &manager->GetCamera(core);
        // The correction workers that follow the camera's state become its
        // partners at the first connect and stay; the counts below are the
        // sub-objects' partnerships on top of those.
        Connect();
        Disconnect();
        partners = camera->PartnerCount();
    }
    void TearDown() override { delete manager; }

    // Connects through the camera, as the application core does.
    void Connect()
    {
        connected = true;
        ASSERT_TRUE(camera->Connect());
    }
    void Disconnect()
    {
        ASSERT_EQ(camera->Disconnect(), 0);
        connected = false;
    }

    NiceMock<MockCCCameraMgr> coreMgr;
    NiceMock<MockCCCamera> core;
    HCCameraMgr* manager = nullptr;
    HCCamera* camera = nullptr;
    bool connected = false;
    std::size_t partners = 0;
    QVStorageType storageType = 1;
    bool storageUnknown = false;
    std::vector<TKType> modes{tk_fourcc("1Sht"), tk_fourcc("Live"), tk_fourcc("4Sht")};
};

TEST_F(SubObjectsTest, AreMadeOnceWhileConnectedAndOnlyWhenTheBackOffersThem)
{
    // Disconnected: nothing is made; no sub-object is a partner of the camera.
    EXPECT_EQ(camera->GetCaptureIF(), nullptr);
    EXPECT_EQ(camera->GetStorageIF(), nullptr);
    EXPECT_EQ(camera->GetLiveIF(), nullptr);
    EXPECT_EQ(camera->GetScannerCalibrationIF(), nullptr);
    EXPECT_EQ(camera->PartnerCount(), partners);

    Connect();
    HCCaptureIF* const capture = camera->GetCaptureIF();
    HCStorageIF* const storage = camera->GetStorageIF();
    HCLiveIF* const live = camera->GetLiveIF();
    HCScannerCalibrationIF* const calibration = camera->GetScannerCalibrationIF();
    ASSERT_NE(capture, nullptr);
    ASSERT_NE(storage, nullptr);
    ASSERT_NE(live, nullptr);
    ASSERT_NE(calibration, nullptr);
    EXPECT_EQ(&dynamic_cast<HCCapture&>(*capture).GetCamera(), camera);
    EXPECT_EQ(&dynamic_cast<HCStorage&>(*storage).GetCamera(), camera);
    EXPECT_EQ(&dynamic_cast<HCLive&>(*live).GetCamera(), camera);
    EXPECT_EQ(&dynamic_cast<HCScannerCalibration&>(*calibration).GetCamera(), camera);
    EXPECT_EQ(camera->GetCaptureIF(), capture);
    EXPECT_EQ(camera->GetStorageIF(), storage);
    EXPECT_EQ(camera->GetLiveIF(), live);
    EXPECT_EQ(camera->GetScannerCalibrationIF(), calibration);
    EXPECT_EQ(camera->PartnerCount(), partners + 4);

    // A mounted storage hides the capture object made before; a back that
    // cannot tell its storage type has none either.
    storageType = 2;
    EXPECT_EQ(camera->GetCaptureIF(), nullptr);
    storageType = 1;
    storageUnknown = true;
    EXPECT_EQ(camera->GetCaptureIF(), nullptr);
    storageUnknown = false;
    EXPECT_EQ(camera->GetCaptureIF(), capture);
    Disconnect();
}

TEST_F(SubObjectsTest, ModesAndStorageTheBackLacksGiveNone)
{
    modes = {tk_fourcc("Detl")};
    storageType = 0;
    Connect();
    EXPECT_EQ(camera->GetCaptureIF(), nullptr);
    EXPECT_EQ(camera->GetStorageIF(), nullptr);
    EXPECT_EQ(camera->GetLiveIF(), nullptr);
    EXPECT_EQ(camera->GetScannerCalibrationIF(), nullptr);
    EXPECT_EQ(camera->PartnerCount(), partners);
    Disconnect();
}

TEST_F(SubObjectsTest, ConnectRetainsThemAndDisconnectEndsThoseNobodyElseHolds)
{
    Connect();
    auto& capture = dynamic_cast<HCCapture&>(*camera->GetCaptureIF());
    ASSERT_NE(camera->GetLiveIF(), nullptr);
    capture.Retain(); // the application core's own reference
    EXPECT_EQ(capture.GetRetainCount(), 2u);

    // The live object had only the camera's reference: it ends and is forgotten.
    Disconnect();
    EXPECT_EQ(capture.GetRetainCount(), 1u);
    EXPECT_EQ(camera->PartnerCount(), partners + 1);
    // A second disconnect gives up nothing more: the reference left is not
    // the camera's.
    Disconnect();
    EXPECT_EQ(capture.GetRetainCount(), 1u);

    Connect();
    EXPECT_EQ(capture.GetRetainCount(), 2u);
    EXPECT_EQ(camera->GetCaptureIF(), &capture);
    EXPECT_NE(camera->GetLiveIF(), nullptr); // a new one
    capture.Release();
    Disconnect();
    EXPECT_EQ(camera->PartnerCount(), partners);
}

// A watcher that asks for the live object as soon as the camera connects,
// on the connecting thread.
class LiveOnConnect final : public HCCameraState {
public:
    explicit LiveOnConnect(HCCamera& camera)
        : HCDebug("LiveOnConnect", "")
        , HCCameraState(camera)
        , mCamera(camera)
    {
        CameraChanged(camera);
    }
    void OnConnect() override { live = mCamera.GetLiveIF(); }
    HCLiveIF* live = nullptr;

private:
    HCCamera& mCamera;
};

TEST_F(SubObjectsTest, AHookOfTheConnectMayAskForASubObject)
{
    auto* const watcher = new LiveOnConnect(*camera);
    connected = true;
    ASSERT_TRUE(camera->Connect());
    EXPECT_NE(watcher->live, nullptr);
    EXPECT_EQ(camera->GetLiveIF(), watcher->live);
    watcher->Release();
    // Made while connecting, the live object carries one reference of the
    // camera, which the disconnect gives up.
    Disconnect();
    EXPECT_EQ(camera->PartnerCount(), partners);
}

TEST_F(SubObjectsTest, ACameraEndingWhileConnectedGivesUpItsReferences)
{
    Connect();
    auto& capture = dynamic_cast<HCCapture&>(*camera->GetCaptureIF());
    ASSERT_NE(camera->GetStorageIF(), nullptr);
    ASSERT_NE(camera->GetScannerCalibrationIF(), nullptr);
    capture.Retain();
    // The camera core ends its camera: the camera goes, the sub-objects only
    // it held go with it (the leak checker sees any left), the one the
    // application core holds stays, unlinked.
    camera->DestroyCamera(&core);
    EXPECT_EQ(manager->Count(), 0u);
    EXPECT_EQ(capture.GetRetainCount(), 1u);
    EXPECT_EQ(capture.PartnerCount(), 0u);
    capture.Release();
}

TEST_F(SubObjectsTest, OnlyBufferSizeReportsInTheLiveModeChangeTheLiveBuffers)
{
    struct Case {
        TKType mode;
        unsigned long size;
        bool reachesLive;
    };
    const Case cases[] = {{tk_fourcc("Live"), 4096, true}, {tk_fourcc("Detl"), 8192, false},
                          {tk_fourcc("1Sht"), 12288, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.size);
        Connect();
        auto& live = dynamic_cast<HCLive&>(*camera->GetLiveIF());
        const unsigned long before = live.GetBufferSize();
        EXPECT_CALL(core, GetAcquisitionMode()).WillOnce(Return(row.mode));
        camera->ImageBufferSizeChanged(&core, UInt32(row.size));
        EXPECT_EQ(camera->GetImageBufferSize(), row.size);
        EXPECT_EQ(live.GetBufferSize(), row.reachesLive ? row.size : before);
        Disconnect();
    }
}

} // namespace
