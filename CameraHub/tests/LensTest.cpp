// Lens, focus and accessory properties, rule by rule: back then body, feature
// masks, mode masks, back only, body only, and the software release test.
#include "CCErrors.h"
#include "CameraHubTestSupport.h"

namespace {

// One property of the back-then-body rule: how a side answers it with a
// number, and how the camera reads it as a number.
struct BackThenBodyRow {
    const char* name;
    std::function<void(TestPlugInControl&, UInt32)> answer;
    std::function<UInt64(CCCamera&)> read;
};

const std::vector<BackThenBodyRow>& BackThenBodyRows()
{
    static const std::vector<BackThenBodyRow> rows = {
        {"distance",
         [](TestPlugInControl& side, UInt32 v) { Answer(side, eDistanceTag, eCurrentValueSubTag, TKURat32_t{v, 1}); },
         [](CCCamera& camera) { return UInt64(camera.GetDistance().numerator); }},
        {"minimum focal length",
         [](TestPlugInControl& side, UInt32 v) { Answer(side, eFocalLengthTag, eMinValueSubTag, TKURat32_t{v, 1}); },
         [](CCCamera& camera) { return UInt64(camera.GetMinFocalLength().numerator); }},
        {"focus mode", [](TestPlugInControl& side, UInt32 v) { Answer(side, eFocusTag, eFocusModeSubTag, v % 3); },
         [](CCCamera& camera) { return UInt64(camera.GetFocusMode()); }},
        {"use shutter in live",
         [](TestPlugInControl& side, UInt32 v) { Answer(side, eShutterTag, eUseShutterInLiveSubTag, UInt8(v & 1)); },
         [](CCCamera& camera) { return UInt64(camera.GetUseShutterInLive()); }},
        {"shutter counter",
         [](TestPlugInControl& side, UInt32 v) {
             const UInt32 counters[3] = {v, v + 1, v + 2};
             side.SetAnswer(eShutterTag, eShutterCounterSubTag, 0, counters, sizeof counters);
         },
         [](CCCamera& camera) {
             UInt32 released = 0, serviceAt = 0, rated = 0;
             camera.GetShutterCounter(&released, &serviceAt, &rated);
             return UInt64(rated);
         }},
        {"orientation", [](TestPlugInControl& side, UInt32 v) { Answer(side, eOrientationTag, eValueSubTag, v); },
         [](CCCamera& camera) { return UInt64(camera.GetOrientation()); }},
    };
    return rows;
}

} // namespace

TEST(CameraHubLensRules, BackFirstThenBodyWithTheBodysStatusMapped)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    for (const BackThenBodyRow& row : BackThenBodyRows()) {
        // Neither answers: the body's status is raised.
        EXPECT_THROW(row.read(camera), not_implemented) << row.name;
        // The body alone answers.
        row.answer(core.Body(), 1);
        const UInt64 fromBody = row.read(camera);
        // A back that answers hides the body.
        row.answer(core.Back(), 2);
        const UInt64 fromBack = row.read(camera);
        EXPECT_NE(fromBody, fromBack) << row.name;
        core.Body().ClearCalls();
        row.read(camera);
        EXPECT_TRUE(core.Body().Calls().empty()) << row.name;
    }
    Answer(core.Body(), eFlashTag, eValueSubTag, UInt32(0));
    core.Body().SetStatus(eFlashTag, eValueSubTag, eQVP_UnableToGet);
    EXPECT_EQ(ErrorCodeOf([&] { camera.GetFlashMode(); }), eQVP_UnableToGet);
    EXPECT_TRUE(core.Log().Contains("virtual UInt32 CCCamera::GetFlashMode() const with status 1008\n"));
}

TEST(CameraHubLensRules, AFailingBackNeedsABody)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    EXPECT_THROW(camera.GetDistance(), CCBodyNotAvailable_Error);
    EXPECT_THROW(camera.GetDistanceFeatures(), CCBodyNotAvailable_Error);
}

TEST(CameraHubLensRules, TheBuiltInBodyAnswersUnknown)
{
    StartedCameraCore core;
    ASSERT_EQ(core.Camera().SelectBody(kNoBodyType), 0);
    EXPECT_THROW(core.Camera().GetDistance(), not_implemented);
    EXPECT_EQ(core.Camera().GetFocusFeatures(), 0u);
}

TEST(CameraHubLensRules, ValuesPassUnchangedAndUndefinedMovesAreRefused)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    Answer(core.Back(), eDistanceTag, eCurrentValueSubTag, TKURat32_t{0, 1});
    camera.SetDistance({1, 0});
    EXPECT_EQ(camera.GetDistance().denominator, 0u);
    EXPECT_EQ(camera.GetDistance().numerator, 1u);

    core.Back().SetAnswer(eDistanceMoveTag, eCurrentValueSubTag, 0, nullptr, 0);
    camera.SetDistanceMove(-1);
    SInt32 move = 0;
    ASSERT_TRUE(core.Back().ReadAnswer(eDistanceMoveTag, eCurrentValueSubTag, 0, &move, sizeof move));
    EXPECT_EQ(move, -1);
    EXPECT_EQ(ErrorCodeOf([&] { camera.SetDistanceMove(2); }), eQVP_BadParameter);
    EXPECT_EQ(ErrorCodeOf([&] { camera.SetDistanceSteps(5); }), eQVP_BadParameter);

    core.Back().SetAnswer(eFocusTag, eAutoFocusSubTag, 0, nullptr, 0);
    camera.AutoFocus();
    EXPECT_EQ(CountCalls(core.Back(), "SetData", eFocusTag, eAutoFocusSubTag), 1u);
}

TEST(CameraHubLensRules, FeatureMasksAreNeverCombined)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    EXPECT_EQ(camera.GetFlashFeatures(), 0u);
    Answer(core.Body(), eFlashTag, eFeatureSubTag, UInt32(4));
    EXPECT_EQ(camera.GetFlashFeatures(), 4u);
    Answer(core.Back(), eFlashTag, eFeatureSubTag, UInt32(2));
    EXPECT_EQ(camera.GetFlashFeatures(), 2u);
}

TEST(CameraHubLensRules, AModeMaskTheBodyDoesNotKnowReadsNone)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    core.Body().SetStatus(eFocusTag, eAllModesSubTag, eQVP_NotImplemented);
    EXPECT_EQ(camera.GetAllFocusModes(), 0u);
    EXPECT_TRUE(core.Log().Contains(
        "virtual UInt32 CCCamera::GetAllFocusModes() const with status 1013; no focus modes are avaiable\n"));
    core.Body().SetStatus(eFocusTag, eAllModesSubTag, eQVP_UnableToSet);
    EXPECT_EQ(ErrorCodeOf([&] { camera.GetAllFocusModes(); }), eQVP_UnableToSet);
    Answer(core.Body(), eFlashTag, eAllModesSubTag, UInt32(0x15));
    EXPECT_EQ(camera.GetAllFlashModes(), 0x15u);
}

TEST(CameraHubLensRules, BackOnlyAndBodyOnlyProperties)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    // The back's buzzer and cooling features ignore a back that does not know them.
    EXPECT_FALSE(camera.GetBackReadyBuzzerEnabled());
    camera.SetBackReadyBuzzerEnabled(true);
    EXPECT_EQ(camera.GetCoolingFeatures(), 0u);
    EXPECT_THROW(camera.GetBinningFactor(), not_implemented);

    const PIRect region{1, 2, 30, 40};
    Answer(core.Back(), eSensorRegion, 0, region);
    CCRect read{};
    camera.GetSensorRegion(read);
    EXPECT_EQ(read.width, 30u);
    camera.SetSensorRegion(CCRect{5, 6, 7, 8});
    ASSERT_TRUE(core.Back().ReadAnswer(eSensorRegion, 0, 0, &read, sizeof read));
    EXPECT_EQ(read.left, 5u);

    Answer(core.Back(), eCoolingTag, eValueSubTag, 0.0);
    camera.SetCooling(1.5);
    double level = 0;
    ASSERT_TRUE(core.Back().ReadAnswer(eCoolingTag, eValueSubTag, 0, &level, sizeof level));
    EXPECT_EQ(level, 1.5);
    core.Back().SetStatus(eCoolingTag, eValueSubTag, eQVP_OutOfRange);
    EXPECT_EQ(ErrorCodeOf([&] { camera.SetCooling(-0.2); }), eQVP_OutOfRange);

    // The body's LC shutter and filter slider never ask the back.
    Answer(core.Back(), eLCShutterTag, eValueSubTag, UInt8(1));
    EXPECT_THROW(camera.GetLCShutter(), not_implemented);
    EXPECT_EQ(camera.GetLCShutterFeatures(), 0u);
    Answer(core.Body(), eFilterSliderTag, eValueSubTag, UInt8(0));
    camera.SetFilterSlider(true);
    EXPECT_TRUE(camera.GetFilterSlider());
}

TEST(CameraHubLensRules, SoftwareReleaseNeedsAnInterfaceBothSidesOffer)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    EXPECT_THROW(camera.CanSoftwareTrigger(), CCBodyNotAvailable_Error);
    core.SelectTestBody();
    const auto offer = [](TestPlugInControl& side, TKType id, TKType kind) { side.SetAnswer(id, kind, 0, nullptr, 0); };
    EXPECT_FALSE(camera.CanSoftwareTrigger());
    offer(core.Body(), eBodyHasInterfaceTag, tk_fourcc("DI2C"));
    offer(core.Back(), eBackHasInterfaceTag, tk_fourcc("D232"));
    EXPECT_FALSE(camera.CanSoftwareTrigger());
    offer(core.Body(), eBodyHasInterfaceTag, tk_fourcc("D232"));
    EXPECT_TRUE(camera.CanSoftwareTrigger());
}
