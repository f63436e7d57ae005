// The camera manager: its cameras, its callback, storage folders and the
// display texts of aperture, exposure-time and sensitivity values.
#include "CameraHubTestSupport.h"

#include <cmath>

namespace {

std::string ApertureText(TKURat32_t value, UInt32 type = 0)
{
    TKString text;
    if (!CCLayer::GetCameraMgr().GetApertureDescByValue(type, value, text))
        return "(none)";
    return Text(text);
}

std::string ExposureText(TKURat32_t value, UInt32 type = 0)
{
    TKString text;
    if (!CCLayer::GetCameraMgr().GetExposureTimeDescByValue(type, value, text))
        return "(none)";
    return Text(text);
}

} // namespace

TEST(CameraHubValueDescriptions, ApertureTextsFromTheManagersTables)
{
    const struct {
        TKURat32_t value;
        const char* text;
    } rows[] = {
        {{64, 1}, "64"},         {{56, 10}, "5,6"},      {{1, 1}, "1"},        {{0, 1}, "(none)"},
        {{1, 0}, "(none)"},      {{1, 2}, "0.50"},       {{6000, 1}, "6000.00"}, {{80, 1}, "80.00"},
        // Not a half stop: the nearest tenth of a half stop.
        {{22, 10}, "2 5/10"},    {{71, 1}, "64 6/10"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ApertureText(row.value), row.text) << row.value.numerator << "/" << row.value.denominator;
}

TEST(CameraHubValueDescriptions, EveryHalfStopStepReadsItsOwnText)
{
    const char* const halfStops[] = {"1",  "1,2", "1,4", "1,7", "2",  "2,5", "2,8", "3,4", "4",
                                     "4,8", "5,6", "6,8", "8",   "9,5", "11",  "13",  "16",  "19",
                                     "22", "27",  "32",  "38",  "45",  "54",  "64"};
    for (int k = 1; k < 25; ++k) {
        // Half stop k lies at 2^(k/4); a hair above it misses the exact
        // table, so the 250 steps answer.
        const double f = std::pow(2.0, k / 4.0) * 1.002;
        const TKURat32_t value{static_cast<UInt32>(std::lround(f * 100000)), 100000};
        EXPECT_EQ(ApertureText(value), halfStops[k]) << k;
    }
}

TEST(CameraHubValueDescriptions, ExposureTimeTexts)
{
    const struct {
        TKURat32_t value;
        const char* text;
    } rows[] = {
        {{1, 4000}, "1/4000"}, {{1, 3125}, "1/3125"}, {{1, 3000}, "1/3000"}, {{5000, 1}, "5000.00"},
        {{1, 1900}, "1/2000"}, {{1, 8}, "1/8"},       {{10, 71}, "1/7.1"},   {{16, 10}, "1,6"},
        {{30, 1}, "29"},       {{4096, 1}, "4096"},   {{0, 1}, "(none)"},    {{1, 2000}, "1/2000"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ExposureText(row.value), row.text) << row.value.numerator << "/" << row.value.denominator;
    TKString text;
    EXPECT_TRUE(CCLayer::GetCameraMgr().GetSensitivityDescByValue(0, 640, text));
    EXPECT_EQ(Text(text), "640");
}

TEST(CameraHubValueDescriptions, PlugInsDescribeTheValuesOfTheirTypes)
{
    const StartedCameraCore core({}, {}, 0);
    Describe(core.Back(), eApertureTag, tk_fourcc("TBCK"), TKURat32_t{56, 10}, "f/5.6 back", eDescByValueSubTag);
    Describe(core.Body(), eExposureTimeTag, 0, TKURat32_t{1, 30}, "1/30 body", eDescByValueSubTag);
    EXPECT_EQ(ApertureText({56, 10}, tk_fourcc("TBCK")), "f/5.6 back");
    EXPECT_EQ(ApertureText({56, 10}, tk_fourcc("TBDY")), "5,6");
    EXPECT_EQ(ApertureText({56, 10}), "5,6");
    EXPECT_EQ(ExposureText({1, 30}, tk_fourcc("TBDY")), "1/30 body");
    EXPECT_EQ(ExposureText({1, 30}, tk_fourcc("NONE")), "1/30");
    EXPECT_TRUE(core.Log().Contains(" there is no body plugin for body type 'NONE'\n"));
    EXPECT_TRUE(core.Log().Contains(" could not get desc from body type 'TBDY'\n"));
}

TEST(CameraHubManager, ANewCallbackHearsOfEveryCameraInOrder)
{
    const StartedCameraCore core({}, {}, 0);
    core.Back().ReportBack(1, true);
    core.Back().ReportBack(2, true);
    RecordingManager manager;
    CCCameraMgrIF& cameras = CCLayer::GetCameraMgr();
    EXPECT_EQ(cameras.SetCallback(&manager), nullptr);
    ASSERT_EQ(manager.New().size(), 2u);
    EXPECT_EQ(manager.New()[0]->GetGUID(), 1u);
    EXPECT_EQ(manager.New()[1]->GetGUID(), 2u);
    EXPECT_EQ(cameras.GetCameraByIndex(1), manager.New()[1]);
    EXPECT_EQ(cameras.GetCameraByIndex(2), nullptr);
    EXPECT_EQ(cameras.SetCallback(nullptr), &manager);
}

TEST(CameraHubManager, ConnectsOnlyAKnownUnconnectedCamera)
{
    const StartedCameraCore core({}, {}, 0);
    CCCameraMgrIF& cameras = CCLayer::GetCameraMgr();
    EXPECT_EQ(LogicErrorOf([&] { cameras.ConnectCamera(5); }), "There is no camera object for this GUID");
    core.Back().ReportBack(5, true);
    core.Back().SetEntryAnswer("BackConnect", 1);
    EXPECT_EQ(LogicErrorOf([&] { cameras.ConnectCamera(5); }), "Found the camera object but could not connect for this GUID");
    core.Back().SetEntryAnswer("BackConnect", 0);
    CCCameraIF* const camera = cameras.ConnectCamera(5);
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetConnected());
    EXPECT_EQ(LogicErrorOf([&] { cameras.ConnectCamera(5); }),
              "Found the camera object but the camera object is already connected for this GUID");
    cameras.DisconnectCamera(camera);
    EXPECT_FALSE(camera->GetConnected());
    EXPECT_TRUE(core.Log().Contains("Source/CCCameraMgr("));
}

TEST(CameraHubManager, ARemovedCameraIsAnnouncedThenDestroyed)
{
    StartedCameraCore core;
    RecordingManager manager;
    CCLayer::GetCameraMgr().SetCallback(&manager);
    CCCamera* const camera = &core.Camera();
    core.Back().ReportBack(camera->GetGUID(), false);
    ASSERT_EQ(manager.Removed().size(), 1u);
    EXPECT_EQ(manager.Removed()[0], camera);
    ASSERT_EQ(core.Events().Named("DestroyCamera").size(), 1u);
    EXPECT_EQ(core.Events().Named("DestroyCamera")[0].camera, camera);
    EXPECT_EQ(CCLayer::GetCameraMgr().GetNumCameras(), 0u);
    EXPECT_EQ(CountCalls(core.Back(), "BackDisconnect"), 1u);
    CCLayer::GetCameraMgr().SetCallback(nullptr);
}

TEST(CameraHubManager, StorageFoldersGoToEveryBackPlugIn)
{
    StartedCameraCore core({}, {}, 0);
    CCCameraMgrIF& cameras = CCLayer::GetCameraMgr();
    TKPath card = PathOf(core.Folders().Root().path());
    TKPath none;
    EXPECT_TRUE(cameras.MountPath(card));
    EXPECT_FALSE(cameras.MountPath(none));
    core.Back().SetEntryAnswer("MountPath", 0);
    EXPECT_FALSE(cameras.MountPath(card));
    // A plug-in that took the folder back answers 0: the folder is unmounted.
    EXPECT_TRUE(cameras.UnmountPath(card));
    core.Back().SetEntryAnswer("UnmountPath", eQVP_NotImplemented);
    EXPECT_FALSE(cameras.UnmountPath(card));
}
