// A capture as the hardware layer drives it: prepare, enable, start into its
// own buffer, the back's status reports on the plug-in's thread, abort and
// disable; and what happens when a camera goes while its callbacks run.
#include "CCErrors.h"
#include "CameraHubTestSupport.h"
#include "XErr.h"

#include <atomic>

namespace {

HCAcquisitionCallbackIF* const kAcquisition = reinterpret_cast<HCAcquisitionCallbackIF*>(std::uintptr_t(0xACC));

std::vector<UInt32> Statuses(const std::vector<CameraEvent>& events)
{
    std::vector<UInt32> statuses;
    for (const CameraEvent& event : events)
        statuses.push_back(event.status);
    return statuses;
}

} // namespace

TEST(CameraHubCapture, EveryStatusReachesTheHardwareLayerOnThePlugInsThread)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    Answer(core.Body(), eApertureTag, eValueSubTag, TKURat32_t{56, 10});

    std::size_t size = 0;
    camera.PrepareAcquisition();
    camera.EnableAcquisition(&size);
    ASSERT_EQ(size, 4096u);
    std::vector<UInt8> buffer(size);
    camera.StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 2);
    ASSERT_TRUE(core.Events().WaitFor("ImageReady", 5));
    core.Back().WaitForAcquisition();
    camera.DisableAcquisition();

    const std::vector<CameraEvent> events = core.Events().Named("ImageReady");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(Statuses(events), (std::vector<UInt32>{1, 2, 3, 4, 5}));
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].done, i + 1);
        EXPECT_EQ(events[i].total, 5u);
        EXPECT_EQ(events[i].acquisition, kAcquisition);
        EXPECT_NE(events[i].thread, std::this_thread::get_id());
        EXPECT_EQ(events[i].image.buffer.data, buffer.data());
    }
    // Before the image is there the metadata is the initial record.
    EXPECT_EQ(events[0].image.metaData.rotation, -1);
    EXPECT_EQ(events[0].image.imageInfo.dimX, 0u);

    const CCRawImage& image = events[4].image;
    EXPECT_EQ(image.imageInfo.dimX, 16u);
    EXPECT_EQ(image.imageInfo.imageType, tk_fourcc("RGB "));
    EXPECT_EQ(image.metaData.numShots, 1u);
    EXPECT_EQ(image.metaData.multishotIndex, 2u);
    EXPECT_EQ(image.metaData.integrationTime, 0.25);
    EXPECT_EQ(image.metaData.exposureTime.denominator, 60u);
    EXPECT_EQ(image.metaData.wordCount, 2u);
    // The body completed the metadata with its aperture.
    EXPECT_EQ(image.metaData.aperture.numerator, 56u);
    EXPECT_EQ(image.metaData.aperture.denominator, 10u);
    ASSERT_EQ(events[4].firstBytes.size(), 16u);
    EXPECT_EQ(events[4].firstBytes[1], 1 ^ 0x5A);

    for (const char* entry : {"PrepareAcquisition", "EnableAcquisition", "StartAcquisition", "DisableAcquisition"})
        EXPECT_EQ(CountCalls(core.Back(), entry), 1u) << entry;
    for (const char* entry :
         {"BodyPrepareAcquisition", "BodyEnableAcquisition", "BodyStartAcquisition", "BodyDisableAcquisition"})
        EXPECT_EQ(CountCalls(core.Body(), entry), 1u) << entry;
    EXPECT_TRUE(core.Log().Contains(" image acquisition completed\n"));
    EXPECT_TRUE(core.Log().Contains(" Wanted buffer size: 4096\n"));
}

TEST(CameraHubCapture, UnknownStatusesArriveAsZero)
{
    StartedCameraCore core;
    core.SelectTestBody();
    core.Back().SetAcquisitionScript({6, 65536, 65540, 0, 65537, 65538, 65539}, false);
    std::vector<UInt8> buffer(64);
    core.Camera().StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().WaitForAcquisition();
    EXPECT_EQ(Statuses(core.Events().Named("ImageReady")),
              (std::vector<UInt32>{0, 0, 0, 0, 65537, 65538, 65539}));
    EXPECT_TRUE(core.Log().Contains(" status: 6\n"));
    EXPECT_TRUE(core.Log().Contains(" status: 65540\n"));
    EXPECT_TRUE(core.Log().Contains(" Acquisition has been aborted\n"));
    EXPECT_TRUE(core.Log().Contains(" Captured image is inavlid\n"));
}

TEST(CameraHubCapture, AbortStopsFurtherEvents)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    core.Back().SetAcquisitionScript({1, 2, 3, 4, 5}, true);
    std::vector<UInt8> buffer(64);
    camera.StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().ReleaseStatus();
    core.Back().ReleaseStatus();
    ASSERT_TRUE(core.Events().WaitFor("ImageReady", 2));
    camera.AbortAcquisition();
    for (int i = 0; i < 3; ++i)
        core.Back().ReleaseStatus();
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 2u);
    // The image still arrived in the camera's record.
    EXPECT_TRUE(core.Log().Contains(" image acquisition completed\n"));
    EXPECT_EQ(CountCalls(core.Back(), "GetData", eImageInfoTag), 1u);
    EXPECT_EQ(CountCalls(core.Back(), "AbortAcquisition"), 1u);
    EXPECT_EQ(CountCalls(core.Body(), "BodyAbortAcquisition"), 1u);

    // The next acquisition reports again.
    core.Back().SetAcquisitionScript({1, 5}, false);
    camera.StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 4u);
}

TEST(CameraHubCapture, AnAbortFromAnotherThreadWaitsForTheImageReadyInProgress)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    core.Back().SetAcquisitionScript({1, 2, 3, 4, 5}, true);
    std::atomic<bool> inside{false};
    std::atomic<bool> handlerDone{false};
    // The handler takes its time but waits for no other thread.
    core.Events().onImageReady = [&](const CameraEvent& event) {
        if (event.status != 1)
            return;
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        handlerDone = true;
    };
    std::vector<UInt8> buffer(64);
    camera.StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().ReleaseStatus();
    while (!inside)
        std::this_thread::yield();
    bool doneWhenAbortReturned = false;
    std::thread aborter([&] {
        camera.AbortAcquisition();
        doneWhenAbortReturned = handlerDone;
    });
    aborter.join();
    EXPECT_TRUE(doneWhenAbortReturned);
    for (int i = 0; i < 4; ++i)
        core.Back().ReleaseStatus();
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 1u);
}

TEST(CameraHubCapture, RejectsBuffersTheBackCannotTake)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    std::vector<UInt8> buffer(16);
    EXPECT_EQ(ErrorCodeOf([&] { camera.StartAcquisition(CCBuffer{nullptr, 16}, kAcquisition, 0); }), -50);
    EXPECT_EQ(ErrorCodeOf([&] { camera.StartAcquisition(CCBuffer{buffer.data(), 1ULL << 32}, kAcquisition, 0); }), -50);
    EXPECT_EQ(CountCalls(core.Back(), "StartAcquisition"), 0u);
    EXPECT_TRUE(core.Log().Contains(
        "virtual void CCCamera::StartAcquisition(const CCBuffer &, HCAcquisitionCallbackIF *, UInt32) buffer == NULL\n"));
    EXPECT_TRUE(core.Log().Contains(
        "virtual void CCCamera::StartAcquisition(const CCBuffer &, HCAcquisitionCallbackIF *, UInt32) buffer size == 0\n"));
    // Only the low 32 bits count: the back is offered the 16 bytes.
    camera.StartAcquisition(CCBuffer{buffer.data(), (1ULL << 32) + 16}, kAcquisition, 0);
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 5u);
}

TEST(CameraHubCapture, WithoutAnAcquisitionCallbackNoImageReadyFollows)
{
    StartedCameraCore core;
    core.SelectTestBody();
    std::vector<UInt8> buffer(64);
    core.Camera().StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, nullptr, 0);
    core.Back().WaitForAcquisition();
    EXPECT_TRUE(core.Events().Named("ImageReady").empty());
    EXPECT_TRUE(core.Log().Contains(" image acquisition completed\n"));
}

TEST(CameraHubCapture, EveryPlugInFailureIsRaisedWithItsStatus)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    std::vector<UInt8> buffer(64);
    const CCBuffer into{buffer.data(), buffer.size()};
    EXPECT_THROW(camera.StartAcquisition(into, kAcquisition, 0), CCBodyNotAvailable_Error);
    core.SelectTestBody();

    core.Back().SetEntryAnswer("StartAcquisition", eQVP_NotImplemented);
    EXPECT_EQ(ErrorCodeOf([&] { camera.StartAcquisition(into, kAcquisition, 0); }), eQVP_NotImplemented);
    EXPECT_TRUE(core.Log().Contains(" with back status 1013\n"));

    core.Body().SetEntryAnswer("BodyEnableAcquisition", eQVP_UnableToSet);
    std::size_t size = 0;
    EXPECT_EQ(ErrorCodeOf([&] { camera.EnableAcquisition(&size); }), eQVP_UnableToSet);
    EXPECT_EQ(CountCalls(core.Back(), "DisableAcquisition"), 1u);

    core.Back().SetEntryAnswer("DisableAcquisition", eQVP_UnableToGet);
    EXPECT_EQ(ErrorCodeOf([&] { camera.DisableAcquisition(); }), eQVP_UnableToGet);
    EXPECT_EQ(CountCalls(core.Body(), "BodyDisableAcquisition"), 1u);

    core.Body().SetEntryAnswer("Capture", eQVP_CameraNotReady);
    EXPECT_EQ(ErrorCodeOf([&] { camera.Capture(3); }), eQVP_CameraNotReady);
    EXPECT_EQ(CountCalls(core.Back(), "Capture"), 0u);
    core.Body().SetEntryAnswer("Capture", 0);
    camera.Capture(3);
    EXPECT_EQ(CountCalls(core.Back(), "Capture"), 1u);

    core.Back().SetEntryAnswer("AbortAcquisition", eQVP_Timeout);
    EXPECT_EQ(ErrorCodeOf([&] { camera.AbortAcquisition(); }), eQVP_Timeout);
}

TEST(CameraHubCapture, MissingOptionalEntriesFailOnTheBackAndPassOnTheBody)
{
    {
        StartedCameraCore core({}, {}, StartedCameraCore::kGUID, "CCTestBackNoOptional");
        core.SelectTestBody();
        EXPECT_EQ(ErrorCodeOf([&] { core.Camera().PrepareAcquisition(); }), eQVP_NotImplemented);
        std::size_t size = 0;
        EXPECT_EQ(ErrorCodeOf([&] { core.Camera().EnableAcquisition(&size); }), eQVP_NotImplemented);
        EXPECT_EQ(ErrorCodeOf([&] { core.Camera().DisableAcquisition(); }), eQVP_NotImplemented);
    }
}

TEST(CameraHubCapture, ABodyWithoutAcquisitionEntriesLeavesTheCaptureToTheBack)
{
    StartedCameraCore core({}, {}, StartedCameraCore::kGUID, "CCTestBack", "CCTestBodyNoOptional");
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    std::size_t size = 0;
    camera.PrepareAcquisition();
    camera.EnableAcquisition(&size);
    std::vector<UInt8> buffer(size);
    camera.StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().WaitForAcquisition();
    camera.AbortAcquisition();
    camera.DisableAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 5u);
}

TEST(CameraHubCapture, TheBuiltInBodyReleasesOnlyTheBack)
{
    StartedCameraCore core;
    ASSERT_EQ(core.Camera().SelectBody(kNoBodyType), 0);
    core.Camera().Capture(1);
    EXPECT_EQ(CountCalls(core.Back(), "Capture"), 1u);
    EXPECT_EQ(CountCalls(core.Body(), "Capture"), 0u);
}

TEST(CameraHubCapture, ReportsWithoutACameraCallbackAreDroppedAndLogged)
{
    StartedCameraCore core;
    core.SelectTestBody();
    core.Camera().SetCallback(nullptr);
    std::vector<UInt8> buffer(64);
    core.Camera().StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().WaitForAcquisition();
    EXPECT_TRUE(core.Log().Contains("Assertion failed (self->mCameraCallback)"));
    EXPECT_TRUE(core.Events().Named("ImageReady").empty());
}

TEST(CameraHubCapture, AHandlerThatThrowsNeverReachesThePlugIn)
{
    StartedCameraCore core;
    core.SelectTestBody();
    core.Events().onImageReady = [](const CameraEvent&) { throw std::runtime_error("handler failed"); };
    std::vector<UInt8> buffer(64);
    core.Camera().StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 5u);
    EXPECT_TRUE(core.Log().Contains(": Exception (handler failed)"));
}

TEST(CameraHubLifetime, ARemovedCameraGoesOnlyAfterItsRunningCallbacks)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    const PluginCallbackIF table = core.Back().Callbacks();
    core.Back().SetAcquisitionScript({1, 2, 5}, true);

    std::atomic<int> sequence{0};
    std::atomic<int> handlerDoneAt{-1};
    std::atomic<int> destroyedAt{-1};
    std::atomic<bool> inside{false};
    core.Events().onImageReady = [&](const CameraEvent&) {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        handlerDoneAt = sequence++;
    };
    core.Events().onEvent = [&](const CameraEvent& event) {
        if (event.name == "DestroyCamera")
            destroyedAt = sequence++;
    };
    std::vector<UInt8> buffer(64);
    camera.StartAcquisition(CCBuffer{buffer.data(), buffer.size()}, kAcquisition, 0);
    core.Back().ReleaseStatus();
    while (!inside)
        std::this_thread::yield();
    core.Back().ReportBack(StartedCameraCore::kGUID, false);
    EXPECT_GE(handlerDoneAt, 0);
    EXPECT_GT(destroyedAt, handlerDoneAt);
    EXPECT_EQ(CCCameraMgr::GetInstance().GetCamera(StartedCameraCore::kGUID), nullptr);

    // The plug-in still holds the table and goes on reporting: nothing
    // reaches the destroyed camera.
    core.Back().ReleaseStatus();
    core.Back().ReleaseStatus();
    core.Back().WaitForAcquisition();
    EXPECT_EQ(core.Events().Named("ImageReady").size(), 1u);
    UInt32 value = 0;
    QVPData request{eBackStatusTag, 0, 1, 0, 0, sizeof value, &value, 0, {}};
    EXPECT_EQ(table.GetData(table.context, &request, nullptr, nullptr), eQVP_UnableToGet);
    EXPECT_EQ(table.SetData(table.context, &request, nullptr, nullptr), eQVP_UnableToSet);
    EXPECT_FALSE(table.HasData(table.context, eBackStatusTag, 0));
    table.BackStatusChanged(table.context, 3);
    EXPECT_TRUE(core.Events().Named("BackStatusChanged").empty());
}
