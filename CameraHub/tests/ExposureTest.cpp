// Exposure program, exposure time and aperture: the shared list of the body's
// times within the back's range, the nearest element, live exposure carried
// by the back, and the back-first routing.
#include "CameraHubTestSupport.h"

namespace {

using Times = std::vector<std::pair<TKURat32_t, std::string>>;

const Times kBodyTimes = {{{1, 2000}, "1/2000 b"}, {{1, 1000}, "1/1000 b"}, {{1, 500}, "1/500 b"},
                          {{1, 1}, "1 b"},         {{2, 1}, "2 b"}};

void BackRange(TestPlugInControl& back, double minimum, double maximum)
{
    Answer(back, eExposureTimeTag, eMinValueSubTag, minimum);
    Answer(back, eExposureTimeTag, eMaxValueSubTag, maximum);
}

std::string Fraction(TKURat32_t value)
{
    return std::to_string(value.numerator) + "/" + std::to_string(value.denominator);
}

double Seconds(TKURat32_t value) { return double(value.numerator) / double(value.denominator); }

// The camera's exposure-time list as "value text" entries.
std::vector<std::string> ListOf(const CCCamera& camera)
{
    std::vector<std::string> list;
    const UInt32 count = camera.GetNumExposureTimeDescs();
    for (UInt32 i = 0; i < count; ++i) {
        TKString text;
        const TKURat32_t value = camera.GetExposureTimeDescByIndex(i, text);
        list.push_back(Fraction(value) + " " + Text(text));
    }
    return list;
}

// A camera whose back times 1/1000 s to 1 s and whose body lists kBodyTimes.
class ExposureCamera : public StartedCameraCore {
public:
    ExposureCamera()
    {
        SelectTestBody();
        BackRange(Back(), 0.001, 1.0);
        DescribeList(Body(), eExposureTimeTag, kBodyTimes);
    }
};

} // namespace

TEST(CameraHubExposureTime, TheSharedListIsTheBodysTimesTheBackCanTime)
{
    ExposureCamera core;
    const struct {
        double minimum;
        double maximum;
        std::vector<std::string> list;
    } rows[] = {
        {0.001, 1.0, {"1/1000 1/1000 b", "1/500 1/500 b", "1/1 1 b"}},
        {1.0, 4.0, {"1/1 1 b", "2/1 2 b"}},
        {0.0001, 0.0004, {}},
        {0.0, 10.0, {"1/2000 1/2000 b", "1/1000 1/1000 b", "1/500 1/500 b", "1/1 1 b", "2/1 2 b"}},
    };
    for (const auto& row : rows) {
        BackRange(core.Back(), row.minimum, row.maximum);
        EXPECT_EQ(ListOf(core.Camera()), row.list) << row.minimum << " to " << row.maximum;
    }
}

TEST(CameraHubExposureTime, TheCurrentTimeIsTheNearestSharedElement)
{
    ExposureCamera core;
    const struct {
        TKURat32_t body;
        const char* value;
        UInt32 index;
    } rows[] = {
        {{1, 750}, "1/1000", 0},   // nearer to 1/1000 than to 1/500
        {{1, 500}, "1/500", 1},    // an element itself
        {{501, 1000}, "1/1", 2},   // equally far from 1/500 and 1: the longer
        {{1, 4000}, "1/1000", 0},  // below the first
        {{3, 1}, "1/1", 2},        // above the last
    };
    for (const auto& row : rows) {
        Answer(core.Body(), eExposureTimeTag, eValueSubTag, row.body);
        UInt32 index = 99;
        EXPECT_EQ(Fraction(core.Camera().GetExposureTime(&index)), row.value) << Fraction(row.body);
        EXPECT_EQ(index, row.index) << Fraction(row.body);
    }
    // A range the body's list misses gives no value and leaves the index to
    // the body.
    BackRange(core.Back(), 5.0, 6.0);
    UInt32 index = 77;
    const TKURat32_t none = core.Camera().GetExposureTime(&index);
    EXPECT_EQ(none.numerator, 0xFFFFFFFFu);
    EXPECT_EQ(none.denominator, 0u);
    EXPECT_EQ(index, 0u);
}

TEST(CameraHubExposureTime, WithoutARangeTheBodysListPassesUnchanged)
{
    ExposureCamera core;
    core.Back().RemoveAnswers(eExposureTimeTag, eMinValueSubTag);
    EXPECT_EQ(ListOf(core.Camera()).size(), 5u);
    TKString text;
    EXPECT_EQ(Fraction(core.Camera().GetExposureTimeDescByIndex(4, text)), "2/1");
    Answer(core.Body(), eExposureTimeTag, eValueSubTag, TKURat32_t{1, 750});
    EXPECT_EQ(Fraction(core.Camera().GetExposureTime(nullptr)), "1/750");

    core.Body().RemoveAnswers(eExposureTimeTag, eDescSubTag);
    text = TKString("kept");
    EXPECT_EQ(core.Camera().GetNumExposureTimeDescs(), 0u);
    EXPECT_EQ(core.Camera().GetExposureTimeDescByIndex(0, text).denominator, 0u);
    EXPECT_EQ(Text(text), "kept");
    EXPECT_TRUE(core.Log().Contains(
        "virtual UInt32 CCCamera::GetNumExposureTimeDescs() const Cannot get exposure time description.\n"));
}

TEST(CameraHubExposureTime, AnIndexPastTheSharedListIsLoggedAndIgnored)
{
    ExposureCamera core;
    TKString text("kept");
    EXPECT_EQ(core.Camera().GetExposureTimeDescByIndex(3, text).denominator, 0u);
    EXPECT_EQ(Text(text), "kept");
    EXPECT_TRUE(core.Log().Contains("Could not get exposure time description. Index is out of range. "));
    core.Body().ClearCalls();
    core.Camera().SetExposureTimeByIndex(3);
    EXPECT_EQ(CountCalls(core.Body(), "SetData"), 0u);
    EXPECT_TRUE(core.Log().Contains("Could not set exposure time. Index is out of range. "));
    core.Camera().SetExposureTimeByIndex(2);
    TKURat32_t set{};
    ASSERT_TRUE(core.Body().ReadAnswer(eExposureTimeTag, eValueSubTag, 0, &set, sizeof set));
    EXPECT_EQ(Fraction(set), "1/1");
}

TEST(CameraHubExposureTime, SettingAsksTheBackFirst)
{
    ExposureCamera core;
    // The back does not take exposure times: the body does.
    core.Camera().SetExposureTime({1, 500});
    TKURat32_t set{};
    ASSERT_TRUE(core.Body().ReadAnswer(eExposureTimeTag, eValueSubTag, 0, &set, sizeof set));
    EXPECT_EQ(Fraction(set), "1/500");
    // A back that takes it leaves the body alone.
    Answer(core.Back(), eExposureTimeTag, eValueSubTag, TKURat32_t{1, 60});
    core.Body().ClearCalls();
    core.Camera().SetExposureTime({1, 1000});
    EXPECT_EQ(CountCalls(core.Body(), "SetData"), 0u);
    // Both refuse: the body's status is mapped.
    core.Back().SetStatus(eExposureTimeTag, eValueSubTag, eQVP_UnableToSet);
    core.Body().SetStatus(eExposureTimeTag, eValueSubTag, eQVP_InvalidValue);
    EXPECT_EQ(ErrorCodeOf([&] { core.Camera().SetExposureTime({1, 1000}); }), eQVP_InvalidValue);
}

TEST(CameraHubExposureTime, InLiveModeARefusingBodyLeavesTheExposureToTheBack)
{
    ExposureCamera core;
    CCCamera& camera = core.Camera();
    Answer(core.Back(), eAcquisitionModeTag, 0, tk_fourcc("1Sht"));
    Answer(core.Back(), eIntegrationTimeTag, eValueSubTag, 0.5);
    Answer(core.Body(), eExposureTimeTag, eValueSubTag, TKURat32_t{1, 500});
    core.Body().SetStatus(eAcquisitionModeTag, 0, eQVP_NotImplemented);

    camera.SetAcquisitionMode(tk_fourcc("Live"));
    double integration = 0;
    ASSERT_TRUE(core.Back().ReadAnswer(eIntegrationTimeTag, eValueSubTag, 0, &integration, sizeof integration));
    EXPECT_DOUBLE_EQ(integration, 0.002);
    UInt32 index = 0;
    EXPECT_DOUBLE_EQ(Seconds(camera.GetExposureTime(&index)), 0.002);
    EXPECT_EQ(index, 1u);

    // The back does not take the time; it becomes the integration time.
    core.Body().ClearCalls();
    camera.SetExposureTime({1, 1000});
    ASSERT_TRUE(core.Back().ReadAnswer(eIntegrationTimeTag, eValueSubTag, 0, &integration, sizeof integration));
    EXPECT_DOUBLE_EQ(integration, 0.001);
    EXPECT_DOUBLE_EQ(Seconds(camera.GetExposureTime(&index)), 0.001);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(CountCalls(core.Body(), "SetData", eExposureTimeTag), 0u);

    // The shutter opens and closes with the acquisition in live mode.
    core.Back().SetAnswer(eBackHandleShutter, eOpenShutterSubTag, 0, nullptr, 0);
    core.Back().SetAnswer(eBackHandleShutter, eCloseShutterSubTag, 0, nullptr, 0);
    std::size_t size = 0;
    camera.EnableAcquisition(&size);
    camera.DisableAcquisition();
    EXPECT_EQ(CountCalls(core.Back(), "SetData", eBackHandleShutter, eOpenShutterSubTag), 1u);
    EXPECT_EQ(CountCalls(core.Back(), "SetData", eBackHandleShutter, eCloseShutterSubTag), 1u);

    // Leaving live mode gives the exposure back to the body.
    camera.SetAcquisitionMode(tk_fourcc("1Sht"));
    EXPECT_EQ(Fraction(camera.GetExposureTime(nullptr)), "1/500");
    camera.EnableAcquisition(&size);
    EXPECT_EQ(CountCalls(core.Back(), "SetData", eBackHandleShutter, eOpenShutterSubTag), 1u);
    // Live mode again starts from the last live time, not the body's.
    camera.SetAcquisitionMode(tk_fourcc("Detl"));
    EXPECT_DOUBLE_EQ(Seconds(camera.GetExposureTime(nullptr)), 0.001);
}

TEST(CameraHubExposureTime, ABackThatRejectsTheModeRaisesAfterTheBodySwitched)
{
    ExposureCamera core;
    Answer(core.Body(), eAcquisitionModeTag, 0, tk_fourcc("1Sht"));
    core.Back().SetStatus(eAcquisitionModeTag, 0, eQVP_InvalidValue);
    EXPECT_EQ(ErrorCodeOf([&] { core.Camera().SetAcquisitionMode(tk_fourcc("4Sht")); }), eQVP_InvalidValue);
    TKType mode = 0;
    ASSERT_TRUE(core.Body().ReadAnswer(eAcquisitionModeTag, 0, 0, &mode, sizeof mode));
    EXPECT_EQ(mode, tk_fourcc("4Sht"));
    EXPECT_EQ(core.Camera().GetAcquisitionMode(), tk_fourcc("4Sht"));
}

TEST(CameraHubExposureTime, FeaturesAreTheBacksOrTheBodys)
{
    ExposureCamera core;
    Answer(core.Body(), eExposureTimeTag, eFeatureSubTag, UInt32(6));
    EXPECT_EQ(core.Camera().GetExposureTimeFeatures(), 6u);
    Answer(core.Body(), eBodyFeatureTag, 2, UInt8(1));
    EXPECT_EQ(core.Camera().GetExposureTimeFeatures(), 0u);
    Answer(core.Back(), eExposureTimeTag, eFeatureSubTag, UInt32(2));
    EXPECT_EQ(core.Camera().GetExposureTimeFeatures(), 2u);
}

TEST(CameraHubExposureTime, ABodyWithoutItsOwnShutterOffersTimesWithATimingBack)
{
    StartedCameraCore core("type LeBk Timing back\n");
    core.SelectTestBody();
    Answer(core.Body(), eExposureTimeTag, eFeatureSubTag, UInt32(6));
    Answer(core.Body(), eBodyFeatureTag, 3, UInt8(1));
    EXPECT_EQ(core.Camera().GetExposureTimeFeatures(), 6u);
}

TEST(CameraHubAperture, TheBackAnswersFirstAndTheBodysStatusIsMapped)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    EXPECT_THROW(camera.GetAperture(nullptr), not_implemented);
    EXPECT_TRUE(core.Log().Contains("virtual TKURat32_t CCCamera::GetAperture(UInt32 *) const with status 1000\n"));
    DescribeList(core.Body(), eApertureTag, Times{{{56, 10}, "5.6"}, {{8, 1}, "8"}});
    EXPECT_EQ(camera.GetNumApertureDescs(), 2u);
    UInt32 index = 9;
    EXPECT_EQ(Fraction(camera.GetAperture(&index)), "56/10");
    EXPECT_EQ(index, 0u);
    camera.SetApertureByIndex(1);
    UInt32 set = 0;
    ASSERT_TRUE(core.Body().ReadAnswer(eApertureTag, eIndexSubTag, 0, &set, sizeof set));
    EXPECT_EQ(set, 1u);
    DescribeList(core.Back(), eApertureTag, Times{{{4, 1}, "f4"}});
    TKString text;
    EXPECT_EQ(Fraction(camera.GetApertureDescByIndex(0, text)), "4/1");
    EXPECT_EQ(Text(text), "f4");
    Answer(core.Body(), eApertureTag, eGraduationSubTag, UInt32(3));
    EXPECT_EQ(camera.GetApertureGraduation(), 3u);
    // The exposure program ignores every status.
    EXPECT_EQ(camera.GetExposureProgram(), 0);
    camera.SetExposureProgram(2);
    EXPECT_EQ(camera.GetApertureFeatures(), 0u);
}
