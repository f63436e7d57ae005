#include "CameraDoubles.h"
#include "HCAcquisitionCallbackIF.h"
#include "HCCameraErrors.h"
#include "HCLogCapture.h"
#include "HCTestObjects.h"

#include "CCErrors.h"
#include "XErr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <regex>
#include <stdexcept>
#include <thread>
#include <utility>

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgReferee;
using ::testing::Throw;

namespace {

constexpr TKType FourCC(const char (&code)[5])
{
    return (TKType(UInt8(code[0])) << 24) | (TKType(UInt8(code[1])) << 16) | (TKType(UInt8(code[2])) << 8)
        | TKType(UInt8(code[3]));
}

// Counts the images that reach it.
class RecordingAcquisition : public HCAcquisitionCallbackIF {
public:
    void AcquisitionReady(const HCRawImage_v1&, UInt32 status, UInt32, UInt32) override { statuses.push_back(status); }
    std::vector<UInt32> statuses;
};

// A camera over a gmock camera-core camera, with a watcher that counts the
// change signals. The log goes to a file of the test's own.
class CameraBaseTest : public LogCapture {
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        camera = new TestCamera(core);
        watcher = new TestLink(counts);
        camera->Link(*watcher);
        watcher->Link(*camera);
    }
    void TearDown() override
    {
        if (camera != nullptr)
            camera->Release();
        watcher->Release();
        LogCapture::TearDown();
    }

    NiceMock<MockCCCamera> core;
    TestCamera* camera = nullptr;
    LifeCounts counts;
    TestLink* watcher = nullptr;
};

TEST_F(CameraBaseTest, ForwardersPassArgumentsAndResultsUnchanged)
{
    EXPECT_CALL(core, GetExposureTimeDescByIndex(3u, _))
        .WillOnce(DoAll(SetArgReferee<1>(TKString("1/125")), Return(TKURat32_t{1, 125})));
    TKString text;
    const TKURat32_t time = camera->GetExposureTimeDescByIndex(3, text);
    EXPECT_EQ(time.denominator, 125u);
    EXPECT_EQ(std::string(text.GetCString()), "1/125");

    EXPECT_CALL(core, SetAperture(_)).WillOnce([](TKURat32_t value) {
        EXPECT_EQ(value.numerator, 11u);
        EXPECT_EQ(value.denominator, 2u);
    });
    camera->SetAperture(TKURat32_t{11, 2});

    UInt32 released = 0;
    EXPECT_CALL(core, GetShutterCounter(&released, nullptr, nullptr)).WillOnce([](UInt32* r, UInt32*, UInt32*) { *r = 42; });
    camera->GetShutterCounter(&released, nullptr, nullptr);
    EXPECT_EQ(released, 42u);

    EXPECT_CALL(core, GetConnected()).WillOnce(Return(true));
    EXPECT_TRUE(camera->IsConnected());
}

// The translation of what the camera core throws, on a translated forwarder
// and on a plainly forwarded operation.
TEST_F(CameraBaseTest, TranslatesMissingBackAndBodyAndPassesOtherExceptionsOn)
{
    SetDebugChannel(HCLayer::sDebugContext.load(), eHCDebugCamera, 1);

    EXPECT_CALL(core, GetExposureProgram()).WillOnce(Throw(CCBackNotAvailable_Error()));
    try {
        camera->GetExposureProgram();
        ADD_FAILURE() << "nothing thrown";
    } catch (const HCBackNotAvailable_Error& error) {
        EXPECT_STREQ(error.what(), "HCBackNotAvailable_Error");
    }

    EXPECT_CALL(core, GetExposureProgram()).WillOnce(Throw(CCBodyNotAvailable_Error()));
    try {
        camera->GetExposureProgram();
        ADD_FAILURE() << "nothing thrown";
    } catch (const HCBodyNotAvailable_Error& error) {
        EXPECT_STREQ(error.what(), "HCBodyNotAvailable_Error");
    }
    Take();

    EXPECT_CALL(core, GetExposureProgram()).WillOnce(Throw(std::out_of_range("index 9")));
    EXPECT_THROW(
        try { camera->GetExposureProgram(); } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "index 9");
            throw;
        },
        std::out_of_range);
    const std::string log = Take();
    EXPECT_TRUE(std::regex_search(
        log, std::regex(R"(Source/HCCameraBase\(\d+\): virtual UInt8 HCCameraBase::GetExposureProgram\(\) const: )"
                        R"(caught std::exception="index 9"!\n)")))
        << log;

    EXPECT_CALL(core, SetFlashMode(4u)).WillOnce(Throw(7));
    EXPECT_THROW(camera->SetFlashMode(4), int);
    EXPECT_NE(Take().find("HCCameraBase::SetFlashMode(UInt32): caught unknown exception!\n"), std::string::npos);

    SetDebugChannel(HCLayer::sDebugContext.load(), eHCDebugCamera, 0);
    EXPECT_CALL(core, GetExposureProgram()).WillOnce(Throw(std::out_of_range("quiet")));
    EXPECT_THROW(camera->GetExposureProgram(), std::out_of_range);
    EXPECT_EQ(Take().find("caught"), std::string::npos);

    // Plain forwarding translates nothing.
    EXPECT_CALL(core, GetGUID()).WillOnce(Throw(CCBackNotAvailable_Error()));
    EXPECT_THROW(camera->GetGUID(), CCBackNotAvailable_Error);
}

TEST_F(CameraBaseTest, WithoutCameraCoreCameraEveryForwarderAssertsAndNothingIsAsked)
{
    EXPECT_CALL(core, SetCallback(nullptr)).Times(1);
    camera->ResetCamera();
    EXPECT_EQ(camera->GetCameraIF(), nullptr);
    EXPECT_CALL(core, GetGUID()).Times(0);
    EXPECT_CALL(core, GetExposureProgram()).Times(0);
    EXPECT_CALL(core, GetBackMetaData(_)).Times(0);
    EXPECT_EQ(assertionText([&] { camera->GetGUID(); }), "mCamera");
    EXPECT_EQ(assertionText([&] { camera->GetExposureProgram(); }), "mCamera");
    HCBackMetaData_v1 meta{};
    meta.Name = TKString("kept");
    EXPECT_EQ(assertionText([&] { camera->GetBackMetaData(meta); }), "mCamera");
    EXPECT_EQ(std::string(meta.Name.GetCString()), "kept");
}

TEST_F(CameraBaseTest, ConnectAndDisconnectFollowTheConnectedBit)
{
    EXPECT_CALL(core, ConnectCamera()).WillOnce(Return(false)).WillOnce(Return(true));
    EXPECT_FALSE(camera->Connect());
    EXPECT_EQ(camera->GetStatus(), 0);
    EXPECT_TRUE(camera->Connect());
    EXPECT_EQ(camera->GetStatus(), eHCStatusConnected);

    // A failing disconnect still clears the bit; a throwing one keeps it.
    EXPECT_CALL(core, DisconnectCamera()).WillOnce(Throw(std::runtime_error("bus"))).WillOnce(Return(TKStatus(5)));
    EXPECT_THROW(camera->Disconnect(), std::runtime_error);
    EXPECT_EQ(camera->GetStatus(), eHCStatusConnected);
    EXPECT_EQ(camera->Disconnect(), 5);
    EXPECT_EQ(camera->GetStatus(), 0);
}

struct StatusCase {
    const char* name;
    int before;
    std::function<int(HCCameraBase&)> change; // answers the operation's result, if any
    int after;
    int result;
    std::vector<std::string> hooks;
    int signals;
};

TEST_F(CameraBaseTest, StatusChangesCallTheirHooksAndSignalEachChange)
{
    const auto xfer = [](UInt32 status) {
        return [status](HCCameraBase& c) {
            c.SetXferStatus(status);
            return 0;
        };
    };
    const auto backStatus = [this](UInt32 status) {
        return [this, status](HCCameraBase& c) {
            c.BackStatusChanged(&core, status);
            return 0;
        };
    };
    const std::vector<StatusCase> cases = {
        {"enable acquisition", 0, [](HCCameraBase& c) { return c.EnableStatus(0x20); }, 0x20, 0,
         {"OnAcquisitionEnable"}, 1},
        {"enable again", 0x20, [](HCCameraBase& c) { return c.EnableStatus(0x20); }, 0x20, 0x20, {}, 0},
        {"disable storage and ready", 0x402, [](HCCameraBase& c) { return c.DisableStatus(0x403); }, 0, 0x402,
         {"OnStorageDisable", "OnBusy"}, 1},
        {"set three hooked bits", 0, [](HCCameraBase& c) { return c.SetStatus(0x422); }, 0x422, 0,
         {"OnAcquisitionEnable", "OnStorageEnable", "OnReady"}, 1},
        {"data valid from 5", 0, [](HCCameraBase& c) { return c.SetCameraDataValid(5); }, 0x8, 0, {}, 1},
        {"data invalid", 0x9, [](HCCameraBase& c) { return c.SetCameraDataValid(0); }, 0x1, 1, {}, 1},
        {"xfer 1 integrates", 0x80, xfer(1), 0x180, 0, {}, 1},
        {"xfer 2 ends integration", 0x180, xfer(2), 0x80, 0, {}, 1},
        {"xfer 3 while integrating", 0x180, xfer(3), 0x1080, 0, {}, 2},
        {"xfer 3 not integrating", 0x80, xfer(3), 0x1080, 0, {}, 1},
        {"xfer 4", 0x1180, xfer(4), 0x80, 0, {}, 2},
        {"xfer 5 completes", 0x1b82, xfer(5), 0x202, 0, {}, 1},
        {"xfer error clears in one change", 0x1982, xfer(65538), 0x2, 0, {}, 1},
        {"xfer 7 changes nothing", 0x1982, xfer(7), 0x1982, 0, {}, 0},
        {"back ready", 0x1, backStatus(0), 0x3, 0, {"OnReady"}, 1},
        {"back busy 1", 0x3, backStatus(1), 0x1, 0, {"OnBusy"}, 1},
        {"back busy 2", 0x3, backStatus(2), 0x1, 0, {"OnBusy"}, 1},
        {"back status 3 leaves the bits", 0x3, backStatus(3), 0x3, 0, {}, 0},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetStatus(c.before);
        camera->hooks.Take();
        const int changesBefore = watcher->mChanges.load();
        EXPECT_EQ(c.change(*camera), c.result);
        EXPECT_EQ(camera->GetStatus(), c.after);
        EXPECT_EQ(camera->hooks.Take(), c.hooks);
        EXPECT_EQ(watcher->mChanges.load() - changesBefore, c.signals);
    }
}

TEST_F(CameraBaseTest, ConcurrentStatusChangesLoseNoBit)
{
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            const int bit = 0x10000 << t;
            for (int i = 0; i < 500; ++i) {
                camera->EnableStatus(bit);
                camera->DisableStatus(bit);
            }
            camera->EnableStatus(bit);
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(camera->GetStatus(), 0xF0000);
}

// A partner told of a change gives up the camera's last other reference, as
// an unplug does on another thread: the camera ends once, after the change
// is announced and its notify lock let go.
TEST_F(CameraBaseTest, ACameraLetGoOfDuringItsChangeEndsAfterTheChange)
{
    TestCamera* const ending = std::exchange(camera, nullptr);
    int destroyed = 0;
    ending->onDestroyed = [&] { ++destroyed; };
    bool released = false;
    watcher->onChanged = [&](HCLinkIF&) {
        if (std::exchange(released, true))
            return;
        ending->Release();
        EXPECT_EQ(destroyed, 0);
    };
    ending->EnableStatus(0x20);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(CameraBaseTest, CapturesRunInOrderOnTheQueueThreadAndSurviveAThrow)
{
    std::mutex lock;
    std::condition_variable done;
    std::vector<int> ran;
    std::thread::id worker;
    camera->doCapture = [&] {
        std::lock_guard<std::mutex> guard(lock);
        worker = std::this_thread::get_id();
        ran.push_back(static_cast<int>(ran.size()) + 1);
        done.notify_all();
        if (ran.size() == 3)
            throw std::runtime_error("third shot fails");
    };
    for (int i = 0; i < 10; ++i)
        camera->Capture();
    std::unique_lock<std::mutex> guard(lock);
    done.wait(guard, [&] { return ran.size() == 10; });
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST_F(CameraBaseTest, CapabilityQuestionsAskTheModesInOrder)
{
    EXPECT_CALL(core, GetNumAcquisitionModes()).WillRepeatedly(Return(1u));
    EXPECT_CALL(core, GetAcquisitionModeByIndex(0u, _)).Times(3).WillRepeatedly(Return(FourCC("16St")));
    EXPECT_TRUE(camera->IsMultiShotSupported());
    ::testing::Mock::VerifyAndClearExpectations(&core);

    EXPECT_CALL(core, GetNumAcquisitionModes()).WillRepeatedly(Return(2u));
    EXPECT_CALL(core, GetAcquisitionModeByIndex(0u, _)).WillRepeatedly(Return(FourCC("1Sht")));
    EXPECT_CALL(core, GetAcquisitionModeByIndex(1u, _)).WillRepeatedly(Return(FourCC("Live")));
    EXPECT_TRUE(camera->IsOneShotSupported());
    EXPECT_TRUE(camera->IsLiveOverviewSupported());
    EXPECT_FALSE(camera->IsLiveDetailSupported());
    EXPECT_FALSE(camera->IsMultiShotSupported());

    EXPECT_CALL(core, StorageGetType()).WillOnce(Return(0u)).WillOnce(Return(2u));
    EXPECT_FALSE(camera->IsStorageSupported());
    EXPECT_TRUE(camera->IsStorageSupported());
}

TEST_F(CameraBaseTest, ReportsPassToTheCallbackOrAreDropped)
{
    // Without a callback: dropped, but the back status still moves the ready bit.
    camera->ApertureChanged(&core, TKURat32_t{11, 2}, 7);
    camera->BackStatusChanged(&core, 0);
    EXPECT_EQ(camera->GetStatus(), eHCStatusReady);

    RecordingCameraCallback callback;
    EXPECT_EQ(camera->SetCallback(&callback), nullptr);
    camera->ApertureChanged(&core, TKURat32_t{11, 2}, 7);
    camera->BodyChanged(&core, true, FourCC("Body"));
    camera->OrientationSensorFeaturesChanged(&core, 6);
    camera->BackStatusChanged(&core, 2);
    camera->BackStatusChanged(&core, 3);
    QVPData data{};
    camera->DataChanged(&core, &data);
    EXPECT_EQ(callback.events.Take(),
              (std::vector<std::string>{"ApertureChanged 11/2 7", "BodyChanged true " + std::to_string(FourCC("Body")),
                                        "OrientationSensorFeaturesChanged 6", "BackStatusChanged 3",
                                        DescribeAll("DataChanged", data)}));
    EXPECT_EQ(callback.lastCamera, static_cast<HCCameraIF*>(camera));
    EXPECT_EQ(camera->GetStatus(), 0);

    EXPECT_EQ(assertionText([&] { camera->FocusModeChanged(nullptr, 1); }), "ipCamera");
    EXPECT_EQ(assertionText([&] { camera->DataChanged(&core, nullptr); }), "ipData");
    EXPECT_TRUE(callback.events.Take().empty());
    camera->SetCallback(nullptr);
}

TEST_F(CameraBaseTest, DestroyCameraReleasesOnceAndTellsTheApplicationCore)
{
    RecordingCameraCallback callback;
    camera->SetCallback(&callback);
    NiceMock<MockCCCamera> other;
    EXPECT_EQ(assertionText([&] { camera->DestroyCamera(&other); }), "ipCamera && mCamera == ipCamera");
    EXPECT_EQ(camera->GetCameraIF(), &core);

    bool destroyed = false;
    camera->onDestroyed = [&] { destroyed = true; };
    EXPECT_CALL(core, SetCallback(nullptr)).Times(1);
    camera->DestroyCamera(&core);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(callback.events.Take(), (std::vector<std::string>{"DestroyCamera"}));
    camera = nullptr;
}

TEST_F(CameraBaseTest, DestroyCameraKeepsAHeldCameraAndRefusesASecondOne)
{
    camera->Retain();
    EXPECT_CALL(core, SetCallback(nullptr)).Times(1);
    camera->DestroyCamera(&core);
    EXPECT_EQ(camera->GetRetainCount(), 1u);
    EXPECT_EQ(assertionText([&] { camera->GetGUID(); }), "mCamera");
    EXPECT_EQ(assertionText([&] { camera->DestroyCamera(&core); }), "ipCamera && mCamera == ipCamera");
}

// The camera core frees its camera once DestroyCamera returns: a call in
// flight on another thread must have left by then.
TEST_F(CameraBaseTest, DestroyCameraWaitsForCallsInFlight)
{
    camera->Retain();
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool go = false;
    std::atomic<bool> destroyReturned{false};
    bool returnedWhileCalling = true;
    EXPECT_CALL(core, GetBackStatus()).WillOnce([&] {
        std::unique_lock<std::mutex> guard(lock);
        entered = true;
        changed.notify_all();
        changed.wait(guard, [&] { return go; });
        returnedWhileCalling = destroyReturned.load();
        return 9u;
    });
    std::thread caller([&] { EXPECT_EQ(camera->GetBackStatus(), 9u); });
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return entered; });
    }
    std::thread destroyer([&] {
        camera->DestroyCamera(&core);
        destroyReturned = true;
    });
    while (camera->GetCameraIF() != nullptr)
        std::this_thread::yield();
    {
        std::lock_guard<std::mutex> guard(lock);
        go = true;
        changed.notify_all();
    }
    caller.join();
    destroyer.join();
    EXPECT_FALSE(returnedWhileCalling);
    EXPECT_EQ(assertionText([&] { camera->GetBackStatus(); }), "mCamera");
}

// The manager may unbind a camera (ResetCamera) while the camera core ends
// the same camera on its own thread: the camera core's DestroyCamera for it
// is no misuse, and it must not return (the camera core then frees its
// camera) before the unbinding has stopped using the camera-core camera.
TEST_F(CameraBaseTest, DestroyCameraWaitsForAnUnbindingOnAnotherThread)
{
    camera->Retain();
    std::mutex lock;
    std::condition_variable changed;
    bool unbinding = false;
    bool go = false;
    std::atomic<bool> destroyReturned{false};
    bool returnedWhileUnbinding = true;
    EXPECT_CALL(core, SetCallback(nullptr)).WillOnce([&](CCCameraCallbackIF*) {
        std::unique_lock<std::mutex> guard(lock);
        unbinding = true;
        changed.notify_all();
        changed.wait(guard, [&] { return go; });
        returnedWhileUnbinding = destroyReturned.load();
        return static_cast<CCCameraCallbackIF*>(camera);
    });
    std::thread manager([&] { camera->ResetCamera(); });
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return unbinding; });
    }
    std::string destroyAssertion;
    std::thread core([&] {
        destroyAssertion = assertionText([&] { camera->DestroyCamera(&this->core); });
        destroyReturned = true;
    });
    {
        std::lock_guard<std::mutex> guard(lock);
        go = true;
        changed.notify_all();
    }
    manager.join();
    core.join();
    EXPECT_FALSE(returnedWhileUnbinding);
    EXPECT_EQ(destroyAssertion, "(none)");
    // The creation reference went once; the held one remains.
    EXPECT_EQ(camera->GetRetainCount(), 1u);
    EXPECT_FALSE(camera->ReleaseCreationReference());
    EXPECT_EQ(assertionText([&] { camera->GetBackStatus(); }), "mCamera");
}

TEST_F(CameraBaseTest, FetchedRecordsAreConvertedAndLeftAloneOnFailure)
{
    EXPECT_CALL(core, GetBackName(_)).WillOnce(DoAll(SetArgReferee<0>(TKString("Back 7")), Return(TKType(1))));
    EXPECT_EQ(std::string(camera->GetBackName().GetCString()), "Back 7");

    HCImageInfo_v1 info{};
    info.PosX = 17;
    EXPECT_CALL(core, StorageGetImageInfo(5u, _)).WillOnce(Throw(std::runtime_error("gone")));
    EXPECT_THROW(camera->StorageGetImageInfo(5, info), std::runtime_error);
    EXPECT_EQ(info.PosX, 17u);
}

TEST_F(CameraBaseTest, CameraDataResultSetsTheValidBit)
{
    struct NoProgress : QVProgressIF {
        bool UpdateProgress(UInt32, UInt32) override { return false; }
        void SetAction(UInt32) override {}
        void Error(TKError) override {}
    } progress;
    EXPECT_CALL(core, SetCameraDataPath(_, _)).WillOnce(Return(TKStatus(0))).WillOnce(Return(TKStatus(1004)));
    EXPECT_EQ(camera->SetCameraDataPath(TKPath(TKString("/tmp")), progress), 0);
    EXPECT_TRUE(camera->IsCameraDataValid());
    Take();
    EXPECT_EQ(camera->SetCameraDataPath(TKPath(TKString("/tmp")), progress), 1004);
    EXPECT_FALSE(camera->IsCameraDataValid());
    EXPECT_NE(Take().find("virtual TKStatus HCCameraBase::SetCameraDataPath(const TKPath &, QVProgressIF &) zu Bug "
                          "#7444: mCamera->SetCameraDataPath( iPath, iProgress ) returned: 1004\n"),
              std::string::npos);

    // An exception leaves the bit as it was.
    camera->SetCameraDataValid(1);
    EXPECT_CALL(core, CopyCameraData(_, _)).WillOnce(Throw(CCBackNotAvailable_Error())).WillOnce(Return(TKStatus(7)));
    EXPECT_THROW(camera->CopyCameraData(TKPath(TKString("/tmp")), progress), HCBackNotAvailable_Error);
    EXPECT_TRUE(camera->IsCameraDataValid());
    EXPECT_EQ(camera->CopyCameraData(TKPath(TKString("/tmp")), progress), 7);
    EXPECT_FALSE(camera->IsCameraDataValid());
}

TEST_F(CameraBaseTest, StorageDownloadHoldsItsBitUntilTheLastReport)
{
    VectorBuffer memory(32);
    EXPECT_EQ(assertionText([&] { camera->StorageGetImage(4, nullptr); }), "iBufferIF");
    EXPECT_CALL(core, StorageGetImage(4u, _)).WillOnce(Return());
    camera->StorageGetImage(4, &memory);
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageDownload);
    camera->StorageImageReady(4, CCRawImage{}, 3, 0, 0);
    EXPECT_EQ(camera->GetStatus(), eHCStatusStorageDownload | eHCStatusImageTransfer);
    camera->StorageImageReady(4, CCRawImage{}, 5, 0, 0);
    EXPECT_EQ(camera->GetStatus(), 0);
}

TEST_F(CameraBaseTest, EnableNeedsValidCameraDataAndDisableForgetsTheBufferSize)
{
    size_t size = 0;
    EXPECT_CALL(core, EnableAcquisition(_)).WillRepeatedly([](std::size_t* bytes) { *bytes = 4096; });
    EXPECT_EQ(assertionText([&] { camera->EnableAcquisition(size); }), "IsCameraDataValid()");
    EXPECT_EQ(camera->GetStatus(), 0);
    EXPECT_EQ(camera->GetImageBufferSize(), 0u);

    camera->SetCameraDataValid(1);
    camera->EnableAcquisition(size);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(camera->GetImageBufferSize(), 4096u);
    camera->DisableAcquisition();
    EXPECT_EQ(camera->GetImageBufferSize(), 0u);
    EXPECT_EQ(camera->GetStatus(), eHCStatusCameraDataValid);
    EXPECT_EQ(camera->hooks.Take(), (std::vector<std::string>{"OnAcquisitionEnable", "OnAcquisitionDisable"}));

    camera->PrepareAcquisition();
    EXPECT_TRUE(camera->IsStatusEnabled(eHCStatusAcquisitionPrepared));
}

TEST_F(CameraBaseTest, StartAndBlackReferenceAssertTheirMemoryFirst)
{
    RecordingAcquisition acquisition;
    camera->ResetCamera();
    EXPECT_EQ(assertionText([&] { camera->StartAcquisition(nullptr, acquisition, 0); }), "iBufferIF");
    EXPECT_EQ(assertionText([&] { camera->GetBlackRef(nullptr, 0.001); }), "iBufferIF");
    VectorBuffer memory(16);
    EXPECT_EQ(assertionText([&] { camera->StartAcquisition(&memory, acquisition, 0); }), "mCamera");
    EXPECT_EQ(camera->GetStatus(), 0);
}

// The camera core reports on the plug-in's thread, so a short frame can end
// before StartAcquisition returns: the bit must be set before the call.
TEST_F(CameraBaseTest, AFrameEndingBeforeTheStartReturnsLeavesNoExposureBit)
{
    VectorBuffer memory(64);
    RecordingAcquisition acquisition;
    EXPECT_CALL(core, StartAcquisition(_, &acquisition, 2u))
        .WillRepeatedly([&](const CCBuffer& buffer, HCAcquisitionCallbackIF*, UInt32) {
            EXPECT_EQ(buffer.data, memory.Buffer());
            EXPECT_EQ(buffer.size, 64u);
            std::thread plugin([&] {
                camera->ImageReady(CCRawImage{}, 1, 0, 0, &acquisition);
                camera->ImageReady(CCRawImage{}, 3, 0, 0, &acquisition);
                camera->ImageReady(CCRawImage{}, 5, 0, 0, &acquisition);
            });
            plugin.join();
        });
    for (int i = 0; i < 200; ++i) {
        camera->StartAcquisition(&memory, acquisition, 2);
        ASSERT_EQ(camera->GetStatus(), 0) << "round " << i;
    }

    EXPECT_CALL(core, GetBlackRef(_, 1.0)).WillOnce(Throw(std::runtime_error("shutter")));
    EXPECT_THROW(camera->GetBlackRef(&memory, 1.0), std::runtime_error);
    EXPECT_EQ(camera->GetStatus(), 0);
    EXPECT_CALL(core, GetBlackRef(_, 1.0)).WillOnce(Return());
    camera->GetBlackRef(&memory, 1.0);
    EXPECT_EQ(camera->GetStatus(), eHCStatusAcquiring);
}

TEST_F(CameraBaseTest, AbortClearsTheAcquisitionBitsAlsoWhenItFails)
{
    const int running = eHCStatusAcquiring | eHCStatusIntegrating | eHCStatusStorageDownload | eHCStatusImageTransfer;
    EXPECT_CALL(core, AbortAcquisition()).WillOnce(Throw(std::runtime_error("bus"))).WillOnce(Return());
    for (int round = 0; round < 2; ++round) {
        camera->SetStatus(running | eHCStatusReady);
        if (round == 0)
            EXPECT_THROW(camera->AbortAcquisition(), std::runtime_error);
        else
            camera->AbortAcquisition();
        EXPECT_EQ(camera->GetStatus(), eHCStatusReady);
    }
    camera->SetStatus(running);
    camera->ResetCamera();
    EXPECT_EQ(assertionText([&] { camera->AbortAcquisition(); }), "mCamera");
    EXPECT_EQ(camera->GetStatus(), 0);
}

TEST_F(CameraBaseTest, BlackReferenceCheckSwapsItsOptionalRecords)
{
    HCImageMetaData_v1 image{};
    HCImageMetaData_v1 reference{};
    EXPECT_CALL(core, IsBlackRefValid(_, nullptr, ::testing::NotNull())).WillOnce(Return(3));
    EXPECT_EQ(camera->IsBlackRefValid(image, &reference, nullptr), 3);
    EXPECT_CALL(core, IsBlackRefValid(_, ::testing::NotNull(), nullptr)).WillOnce(Return(0));
    EXPECT_EQ(camera->IsBlackRefValid(image, nullptr, &reference), 0);
    // Nothing is translated here.
    EXPECT_CALL(core, IsBlackRefValid(_, _, _)).WillOnce(Throw(CCBackNotAvailable_Error()));
    EXPECT_THROW(camera->IsBlackRefValid(image, nullptr, nullptr), CCBackNotAvailable_Error);
}

} // namespace
