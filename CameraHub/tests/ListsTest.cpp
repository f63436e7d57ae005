// The enumerated properties back and body share: the shared value range and
// the rules for counting, describing, reading and setting over it, feature
// words, the mirror-up mode and the interval settings.
#include "CCErrors.h"
#include "CameraHubTestSupport.h"

namespace {

using Codes = std::vector<std::pair<UInt32, std::string>>;

Codes Named(const std::vector<UInt32>& values, const char* prefix)
{
    Codes codes;
    for (const UInt32 value : values)
        codes.emplace_back(value, prefix + std::to_string(value));
    return codes;
}

// The shared drive-mode range as "value text" entries.
std::vector<std::string> SharedDriveModes(const CCCamera& camera)
{
    TKList<UInt32> values;
    TKList<TKString> texts;
    camera.GetSharedValueRange(CCData::kDriveMode, values, texts);
    std::vector<std::string> list;
    for (std::uint64_t i = 0; i < values.Count(); ++i)
        list.push_back(std::to_string(*values.Get(i)) + " " + Text(*texts.Get(i)));
    return list;
}

// The camera's drive-mode list as "value text" entries.
std::vector<std::string> DriveModes(const CCCamera& camera)
{
    std::vector<std::string> list;
    const UInt32 count = camera.GetNumDriveModeDescs();
    for (UInt32 i = 0; i < count; ++i) {
        TKString text;
        const UInt32 value = camera.GetDriveModeDescByIndex(i, text);
        list.push_back(std::to_string(value) + " " + Text(text));
    }
    return list;
}

class ListCamera : public StartedCameraCore {
public:
    ListCamera() { SelectTestBody(); }
    void Lists(const std::vector<UInt32>& back, const std::vector<UInt32>& body)
    {
        DescribeList(Back(), eDriveModeTag, Named(back, "b"));
        DescribeList(Body(), eDriveModeTag, Named(body, "d"));
    }
};

} // namespace

TEST(CameraHubSharedLists, OfferTheValuesBothSidesDescribeInTheBacksOrderWithTheBodysTexts)
{
    ListCamera core;
    const struct {
        std::vector<UInt32> back;
        std::vector<UInt32> body;
        std::vector<std::string> shared;
    } rows[] = {
        {{1, 2, 3}, {3, 1}, {"1 d1", "3 d3"}},
        {{1, 1, 2}, {1}, {"1 d1", "1 d1"}},
        {{4, 5}, {6}, {}},
        {{7}, {}, {}},
    };
    for (const auto& row : rows) {
        core.Lists(row.back, row.body);
        EXPECT_EQ(SharedDriveModes(core.Camera()), row.shared) << row.back.size() << " " << row.body.size();
        EXPECT_EQ(core.Camera().GetNumDriveModeDescs(), row.shared.size());
    }
    // Where both sides describe an index the camera's list is the shared one.
    core.Lists({1, 2, 3}, {3, 1});
    EXPECT_EQ(DriveModes(core.Camera()), (std::vector<std::string>{"1 d1", "3 d3"}));
}

TEST(CameraHubSharedLists, ASideThatDoesNotServeTheListLeavesTheOthersListUnchanged)
{
    ListCamera core;
    core.Lists({1, 2, 3}, {});
    core.Body().RemoveAnswers(eDriveModeTag, eNumDescSubTag);
    core.Body().RemoveAnswers(eDriveModeTag, eDescSubTag);
    EXPECT_EQ(DriveModes(core.Camera()), (std::vector<std::string>{"1 b1", "2 b2", "3 b3"}));

    // Ten back values, three body values: where the body has no description
    // the back's own answers; within it, the shared range.
    core.Lists({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 0, 3});
    TKString text;
    EXPECT_EQ(core.Camera().GetDriveModeDescByIndex(5, text), 5u);
    EXPECT_EQ(Text(text), "b5");
    EXPECT_EQ(core.Camera().GetDriveModeDescByIndex(1, text), 1u);
    EXPECT_EQ(Text(text), "d1");

    // No common value: an index both sides still answer reads no value.
    core.Lists({4, 5}, {6, 7});
    text = TKString("kept");
    EXPECT_EQ(core.Camera().GetDriveModeDescByIndex(1, text), 0xFFFFFFFFu);
    EXPECT_EQ(Text(text), "kept");
    EXPECT_TRUE(core.Log().Contains("Could not get drive mode description. Index is out of range. "));
}

TEST(CameraHubSharedLists, WhenBothSidesFailTheBodysStatusDecides)
{
    ListCamera core;
    EXPECT_THROW(core.Camera().GetNumDriveModeDescs(), not_implemented);
    core.Body().SetStatus(eDriveModeTag, eNumDescSubTag, eQVP_UnableToSet);
    EXPECT_EQ(ErrorCodeOf([&] { core.Camera().GetNumDriveModeDescs(); }), eQVP_UnableToSet);
    EXPECT_TRUE(core.Log().Contains("virtual UInt32 CCCamera::GetNumDriveModeDescs() const with status 1009\n"));
}

TEST(CameraHubSharedLists, ReadEachBodyDescriptionOnceAndFailWhereTheFullSearchWould)
{
    ListCamera core;
    std::vector<UInt32> back;
    std::vector<UInt32> body;
    for (UInt32 i = 0; i < 10; ++i) {
        back.push_back(100 + i);
        body.push_back(200 + i);
    }
    core.Lists(back, body);
    core.Body().ClearCalls();
    EXPECT_EQ(core.Camera().GetNumDriveModeDescs(), 0u);
    // A search that reads the body's list anew for every back value asks
    // 10 x 10 questions; each description is read once instead.
    EXPECT_EQ(CountCalls(core.Body(), "GetData", eDriveModeTag, eDescSubTag), 10u);
    EXPECT_EQ(CountCalls(core.Back(), "GetData", eDriveModeTag, eDescSubTag), 10u);

    // The body's third description fails: the search reaches it while it
    // looks for the back's third value, after two values were shared.
    core.Lists({5, 7, 9}, {7, 5, 8});
    core.Body().SetAnswer(eDriveModeTag, eDescSubTag, 2, nullptr, 0);
    TKList<UInt32> values;
    TKList<TKString> texts;
    EXPECT_EQ(ErrorCodeOf([&] { core.Camera().GetSharedValueRange(CCData::kDriveMode, values, texts); }),
              eQVP_InvalidSize);
    ASSERT_EQ(values.Count(), 2u);
    EXPECT_EQ(*values.Get(0), 5u);
    EXPECT_EQ(*values.Get(1), 7u);
}

TEST(CameraHubSharedLists, TheCurrentValueIsTheFirstSharedOneEitherSideHolds)
{
    ListCamera core;
    core.Lists({1, 3}, {3, 1});
    Answer(core.Back(), eDriveModeTag, eValueSubTag, UInt32(3));
    Answer(core.Back(), eDriveModeTag, eIndexSubTag, UInt32(1));
    Answer(core.Body(), eDriveModeTag, eValueSubTag, UInt32(1));
    Answer(core.Body(), eDriveModeTag, eIndexSubTag, UInt32(1));
    UInt32 index = 9;
    EXPECT_EQ(core.Camera().GetDriveMode(&index), 1u);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(core.Camera().GetDriveMode(nullptr), 1u);

    // Neither current value is shared: the back's value, no position.
    core.Lists({1, 3}, {3, 1});
    Answer(core.Back(), eDriveModeTag, eValueSubTag, UInt32(4));
    Answer(core.Body(), eDriveModeTag, eValueSubTag, UInt32(5));
    EXPECT_EQ(core.Camera().GetDriveMode(&index), 4u);
    EXPECT_EQ(index, 0xFFFFFFFFu);

    // Only the body answers: its own value and index.
    core.Back().RemoveAnswers(eDriveModeTag, eValueSubTag);
    Answer(core.Body(), eDriveModeTag, eIndexSubTag, UInt32(1));
    EXPECT_EQ(core.Camera().GetDriveMode(&index), 5u);
    EXPECT_EQ(index, 1u);
}

TEST(CameraHubSharedLists, SettingByValueGoesToTheBodyFirstAndByIndexToTheBackFirst)
{
    ListCamera core;
    CCCamera& camera = core.Camera();
    core.Lists({1, 2, 3}, {3, 1});
    const auto sent = [](TestPlugInControl& side) {
        UInt32 value = 0;
        side.ReadAnswer(eDriveModeTag, eValueSubTag, 0, &value, sizeof value);
        return value;
    };
    camera.SetDriveMode(3);
    EXPECT_EQ(sent(core.Body()), 3u);
    EXPECT_EQ(sent(core.Back()), 3u);

    // The body refuses: the back is not set, and nothing is raised.
    core.Body().SetStatus(eDriveModeTag, eValueSubTag, eQVP_UnableToSet);
    camera.SetDriveMode(1);
    EXPECT_EQ(sent(core.Back()), 3u);
    EXPECT_TRUE(core.Log().Contains(" Could not set drive mode with status 1009\n"));
    core.Body().SetStatus(eDriveModeTag, eValueSubTag, eQVP_NoError);

    // By index the back goes first: index 1 of the shared range is 3.
    core.Back().SetStatus(eDriveModeTag, eValueSubTag, eQVP_InvalidValue);
    camera.SetDriveModeByIndex(0);
    EXPECT_EQ(sent(core.Body()), 3u);
    core.Back().SetStatus(eDriveModeTag, eValueSubTag, eQVP_NoError);
    camera.SetDriveModeByIndex(0);
    EXPECT_EQ(sent(core.Back()), 1u);
    EXPECT_EQ(sent(core.Body()), 1u);

    // Values and indexes outside the shared range are sent to neither side.
    core.Back().ClearCalls();
    core.Body().ClearCalls();
    camera.SetDriveMode(2);
    camera.SetDriveModeByIndex(2);
    EXPECT_EQ(CountCalls(core.Back(), "SetData"), 0u);
    EXPECT_EQ(CountCalls(core.Body(), "SetData"), 0u);
    EXPECT_TRUE(core.Log().Contains(" Could not set drive mode with status 1006\n"));
    EXPECT_TRUE(core.Log().Contains("Could not set drive mode value. Index is out of range. "));

    // A side without 'INDX' does not serve the list; its own index goes to
    // the side that does.
    core.Body().RemoveAnswers(eDriveModeTag, eIndexSubTag);
    camera.SetDriveModeByIndex(2);
    UInt32 index = 0;
    ASSERT_TRUE(core.Back().ReadAnswer(eDriveModeTag, eIndexSubTag, 0, &index, sizeof index));
    EXPECT_EQ(index, 2u);
    core.Back().RemoveAnswers(eDriveModeTag, eIndexSubTag);
    core.Back().ClearCalls();
    camera.SetDriveMode(3);
    EXPECT_EQ(CountCalls(core.Back(), "SetData"), 0u);
    EXPECT_TRUE(core.Log().Contains("virtual void CCCamera::SetDriveMode(UInt32)Could not set drive mode.\n"));
}

TEST(CameraHubSharedLists, FeatureWordsAreTheBacksOrElseTheBodys)
{
    ListCamera core;
    Answer(core.Body(), eDriveModeTag, eFeatureSubTag, UInt32(6));
    EXPECT_EQ(core.Camera().GetDriveModeFeatures(), 6u);
    Answer(core.Back(), eDriveModeTag, eFeatureSubTag, UInt32(2));
    EXPECT_EQ(core.Camera().GetDriveModeFeatures(), 2u);
    EXPECT_EQ(core.Camera().GetSensitivityFeatures(), 0u);
}

TEST(CameraHubSharedLists, ABackThatDrivesItsBodiesNeverOffersTheBodysFeatures)
{
    StartedCameraCore core("type kRsB Body driving back\n");
    core.SelectTestBody();
    Answer(core.Body(), eDriveModeTag, eFeatureSubTag, UInt32(6));
    Answer(core.Body(), eIntervalTimeTag, eFeatureSubTag, UInt32(6));
    EXPECT_EQ(core.Camera().GetDriveModeFeatures(), 0u);
    EXPECT_EQ(core.Camera().GetIntervalTimeFeatures(), 0u);
}

TEST(CameraHubSharedLists, MirrorUpModeAndIntervalsFollowTheirRules)
{
    ListCamera core;
    CCCamera& camera = core.Camera();
    Answer(core.Back(), eMirrorUpModeTag, eValueSubTag, UInt8(0));
    Answer(core.Body(), eMirrorUpModeTag, eValueSubTag, UInt8(1));
    EXPECT_FALSE(camera.GetMirrorUpMode());
    core.Back().RemoveAnswers(eMirrorUpModeTag, eValueSubTag);
    EXPECT_TRUE(camera.GetMirrorUpMode());
    camera.SetMirrorUpMode(false);
    UInt8 set = 1;
    ASSERT_TRUE(core.Body().ReadAnswer(eMirrorUpModeTag, eValueSubTag, 0, &set, sizeof set));
    EXPECT_EQ(set, 0);

    core.Body().SetStatus(eIntervalFramesTag, eCurrentValueSubTag, eQVP_NotImplemented);
    EXPECT_THROW(camera.SetIntervalFrames(4), not_implemented);
    Answer(core.Back(), eIntervalFramesTag, eCurrentValueSubTag, UInt32(2));
    camera.SetIntervalFrames(4);
    EXPECT_EQ(camera.GetIntervalFrames(), 4u);
    Answer(core.Body(), eSensitivityTag, eGraduationSubTag, UInt32(3));
    EXPECT_EQ(camera.GetSensitivityGraduation(), 3u);
}

TEST(CameraHubSharedLists, TheIntervalNeedsNoBodyWhileTheBackAnswers)
{
    StartedCameraCore core;
    Answer(core.Back(), eIntervalTimeTag, eMaxValueSubTag, UInt32(60));
    EXPECT_EQ(core.Camera().GetMaxIntervalTime(), 60u);
    EXPECT_THROW(core.Camera().GetIntervalTime(), CCBodyNotAvailable_Error);
}
