// The host's callback tables: what each notification becomes for the
// hardware layer, the indexes remapped into the shared lists, body changes,
// and data calls from one plug-in to the other.
#include "CameraHubTestSupport.h"

namespace {

struct Call {
    PluginCallbackIF table;
    std::function<void(const PluginCallbackIF&)> call;
};

// Calls a table entry from a thread of the plug-in's own.
void CallOnPlugInThread(TestPlugInControl& plugIn, const std::function<void(const PluginCallbackIF&)>& call)
{
    Call work{plugIn.Callbacks(), call};
    plugIn.RunOnPlugInThread([](void* argument) {
        auto* w = static_cast<Call*>(argument);
        w->call(w->table);
    }, &work);
}

std::vector<std::string> DataChanges(RecordingCamera& events)
{
    std::vector<std::string> changes;
    for (const CameraEvent& event : events.Named("DataChanged")) {
        char id[5] = {char(event.data.tagID >> 24), char(event.data.tagID >> 16), char(event.data.tagID >> 8),
                      char(event.data.tagID), 0};
        std::string text = std::string(id) + "/" + std::to_string(event.data.length);
        if (event.data.subTagID != 0) {
            const char sub[5] = {char(event.data.subTagID >> 24), char(event.data.subTagID >> 16),
                                 char(event.data.subTagID >> 8), char(event.data.subTagID), 0};
            text += std::string("/") + sub;
        }
        changes.push_back(text);
    }
    return changes;
}

} // namespace

TEST(CameraHubNotifications, PlugInReportsBecomeCameraEventsOnThePlugInsThread)
{
    StartedCameraCore core;
    core.SelectTestBody();
    RecordingCamera& events = core.Events();
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) {
        t.MirrorUpModeChanged(t.context, true);
        t.DriveModeChanged(t.context, 4);
        t.ImageBufferSizeChanged(t.context, 1 << 20);
        t.BackStatusChanged(t.context, 3);
        t.AcquisitionModeChanged(t.context, tk_fourcc("Live"));
        t.FlashFeaturesChanged(t.context, 6);
        t.NewImage(t.context, 77);
        t.ImageRemoved(t.context, 78);
        t.LiveModeRequest(t.context, true);
    });
    const std::vector<CameraEvent> all = events.Events();
    std::vector<std::string> names;
    for (const CameraEvent& event : all) {
        names.push_back(event.name);
        EXPECT_EQ(event.camera, &core.Camera());
        EXPECT_NE(event.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MirrorUpModeChanged", "DriveModeChanged", "ImageBufferSizeChanged",
                                               "BackStatusChanged", "AcquisitionModeChanged", "FlashFeaturesChanged",
                                               "StorageNewImage", "StorageImageRemoved", "LiveModeRequest"}));
    EXPECT_TRUE(all[0].flag);
    EXPECT_EQ(all[1].value, 4u);
    EXPECT_EQ(all[4].value, tk_fourcc("Live"));
    EXPECT_EQ(all[6].imageID, 77u);
    EXPECT_TRUE(DataChanges(events).empty());
}

TEST(CameraHubNotifications, ValueChangesAreFollowedByTheirDataRecords)
{
    StartedCameraCore core;
    core.SelectTestBody();
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) {
        t.ApertureChanged(t.context, TKURat32_t{56, 10}, 3);
        t.ApertureOpenChanged(t.context, true);
        t.DistanceChanged(t.context, TKURat32_t{1, 0});
        t.FocusModeChanged(t.context, 2);
        t.OrientationChanged(t.context, 90);
    });
    CallOnPlugInThread(core.Body(), [](const PluginCallbackIF& t) {
        t.ApertureGraduationChanged(t.context, 2);
        t.ExposureTimeGraduationChanged(t.context, 3);
    });
    EXPECT_EQ(DataChanges(core.Events()),
              (std::vector<std::string>{"APER/8/VALU", "APER/4/INDX", "APER/1/OPEN", "DIST/8/CUR_", "FOCU/4/FOMO",
                                        "ORIE/4/VALU", "APER/4/GRAD", "EXPO/4/GRAD"}));
    const std::vector<CameraEvent> data = core.Events().Named("DataChanged");
    EXPECT_EQ(data[1].dataBytes, (std::vector<UInt8>{3, 0, 0, 0}));
    EXPECT_EQ(data[1].data.version, 1u);
    EXPECT_EQ(data[2].dataBytes, (std::vector<UInt8>{1}));
    const CameraEvent aperture = core.Events().Named("ApertureChanged")[0];
    EXPECT_EQ(aperture.rational.numerator, 56u);
    EXPECT_EQ(aperture.index, 3u);
    EXPECT_EQ(core.Events().Named("ApertureGraduationChanged")[0].value, 2u);
}

TEST(CameraHubNotifications, EachPlugInGetsOnlyTheEntriesItMayCall)
{
    StartedCameraCore core;
    core.SelectTestBody();
    const PluginCallbackIF back = core.Back().Callbacks();
    const PluginCallbackIF body = core.Body().Callbacks();
    EXPECT_EQ(back.ApertureGraduationChanged, nullptr);
    EXPECT_EQ(back.ExposureTimeGraduationChanged, nullptr);
    for (const void* entry : {reinterpret_cast<const void*>(body.MirrorUpModeChanged),
                              reinterpret_cast<const void*>(body.ExposureMeteringChanged),
                              reinterpret_cast<const void*>(body.IntervalTimeChanged),
                              reinterpret_cast<const void*>(body.ExposureCompensationChanged)})
        EXPECT_EQ(entry, nullptr);
    EXPECT_NE(back.SensitivityChanged, body.SensitivityChanged);
    EXPECT_NE(back.GetData, body.GetData);
    EXPECT_EQ(back.ApertureChanged, body.ApertureChanged);
}

TEST(CameraHubNotifications, AnExposureTimeIsAnnouncedAtItsPlaceInTheSharedList)
{
    StartedCameraCore core;
    core.SelectTestBody();
    Answer(core.Back(), eExposureTimeTag, eMinValueSubTag, 0.001);
    Answer(core.Back(), eExposureTimeTag, eMaxValueSubTag, 1.0);
    DescribeList(core.Body(), eExposureTimeTag,
                 std::vector<std::pair<TKURat32_t, std::string>>{
                     {{1, 2000}, "a"}, {{1, 500}, "b"}, {{1, 250}, "c"}});
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) {
        t.ExposureTimeChanged(t.context, TKURat32_t{2, 500}, 7);
        t.ExposureTimeChanged(t.context, TKURat32_t{1, 2000}, 7);
    });
    const std::vector<CameraEvent> changes = core.Events().Named("ExposureTimeChanged");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].rational.numerator, 2u);
    EXPECT_EQ(changes[0].index, 1u);
    EXPECT_EQ(DataChanges(core.Events()),
              (std::vector<std::string>{"EXPO/8/VALU", "EXPO/4/INDX", "EXPO/8/VALU", "EXPO/4/INDX"}));
    EXPECT_EQ(core.Events().Named("DataChanged")[1].dataBytes, (std::vector<UInt8>{1, 0, 0, 0}));
    EXPECT_EQ(core.Events().Named("DataChanged")[3].dataBytes, (std::vector<UInt8>{7, 0, 0, 0}));
}

TEST(CameraHubNotifications, ASensitivityReachesTheOtherSideBeforeItIsAnnounced)
{
    StartedCameraCore core;
    core.SelectTestBody();
    using Codes = std::vector<std::pair<UInt32, std::string>>;
    DescribeList(core.Back(), eSensitivityTag, Codes{{400, "400"}, {100, "100"}, {200, "200"}});
    DescribeList(core.Body(), eSensitivityTag, Codes{{100, "ISO 100"}, {400, "ISO 400"}});
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) { t.SensitivityChanged(t.context, 100, 1); });
    UInt32 body = 0;
    ASSERT_TRUE(core.Body().ReadAnswer(eSensitivityTag, eValueSubTag, 0, &body, sizeof body));
    EXPECT_EQ(body, 100u);
    CallOnPlugInThread(core.Body(), [](const PluginCallbackIF& t) { t.SensitivityChanged(t.context, 400, 1); });
    UInt32 back = 0;
    ASSERT_TRUE(core.Back().ReadAnswer(eSensitivityTag, eValueSubTag, 0, &back, sizeof back));
    EXPECT_EQ(back, 400u);
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) { t.SensitivityChanged(t.context, 200, 2); });

    const std::vector<CameraEvent> changes = core.Events().Named("SensitivityChanged");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].value, 100u);
    EXPECT_EQ(changes[0].index, 1u);
    EXPECT_EQ(changes[1].value, 400u);
    EXPECT_EQ(changes[1].index, 0u);
    EXPECT_EQ(DataChanges(core.Events()), (std::vector<std::string>{"SENS/4/VALU", "SENS/4/VALU", "SENS/4/VALU"}));
}

TEST(CameraHubNotifications, AChangedBodyIsSelectedAgain)
{
    StartedCameraCore core({}, "type TBDY Test Body\ntype TBD2 Other Body\n");
    core.SelectTestBody();
    core.Camera().SetCallback(nullptr);
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) { t.BodyChanged(t.context, tk_fourcc("TBD2")); });
    EXPECT_EQ(CountCalls(core.Body(), "BodyDisconnect"), 1u);
    EXPECT_EQ(CountCalls(core.Body(), "BodyCreate"), 2u);
    EXPECT_TRUE(core.Events().Events().empty());

    core.Camera().SetCallback(&core.Events());
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) { t.BodyChanged(t.context, tk_fourcc("NONE")); });
    const std::vector<CameraEvent> changed = core.Events().Named("BodyChanged");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_FALSE(changed[0].flag);
    EXPECT_EQ(changed[0].value, tk_fourcc("NONE"));
    EXPECT_EQ(DataChanges(core.Events()), (std::vector<std::string>{"BOTY/4"}));
}

TEST(CameraHubNotifications, ABodyReachesTheBackThroughTheHost)
{
    StartedCameraCore core;
    core.SelectTestBody();
    Answer(core.Back(), tk_fourcc("BOMS"), tk_fourcc("DI2C"), UInt32(0x1234));
    TKStatus status = -1;
    UInt32 value = 0;
    const auto ask = [&] {
        QVPData request{tk_fourcc("BOMS"), tk_fourcc("DI2C"), 1, 0, 0, sizeof value, &value, 0, {}};
        const PluginCallbackIF table = core.Body().Callbacks();
        status = table.GetData(table.context, &request, nullptr, nullptr);
    };
    ask();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(value, 0x1234u);
    EXPECT_NE(core.Back().Calls().back().handle, nullptr);
    // While the back is not connected the body's calls carry a null handle,
    // which the back refuses.
    core.Camera().DisconnectCamera();
    ask();
    EXPECT_EQ(status, eQVP_InvalidHandle);
    EXPECT_EQ(core.Back().Calls().back().handle, nullptr);

    // The back's table reaches no body now: the neutral answers.
    const PluginCallbackIF back = core.Back().Callbacks();
    QVPData request{tk_fourcc("BOMO"), 0, 1, 0, 0, sizeof value, &value, 0, {}};
    EXPECT_EQ(back.GetData(back.context, &request, nullptr, nullptr), eQVP_UnableToGet);
    EXPECT_EQ(back.SetData(back.context, &request, nullptr, nullptr), eQVP_UnableToSet);
    EXPECT_FALSE(back.HasData(back.context, tk_fourcc("BOMO"), 0));
    EXPECT_EQ(back.GetSupportedDataVersion(back.context, tk_fourcc("BOMO"), 0), 0u);
    EXPECT_TRUE(core.Log().Contains(
        "static int CCCamera::BackPlugIn_GetData(void *, QVPData *, QVPProgress *, void *) Warning: no body plugin "
        "available!\n"));
}

TEST(CameraHubNotifications, AFailureInsideANotificationStaysInTheHost)
{
    StartedCameraCore core;
    // No body is selected: the exposure-time notification cannot look at it.
    CallOnPlugInThread(core.Back(), [](const PluginCallbackIF& t) {
        t.ExposureTimeChanged(t.context, TKURat32_t{1, 60}, 0);
        t.SensitivityChanged(t.context, 100, 0);
    });
    EXPECT_TRUE(core.Events().Named("ExposureTimeChanged").empty());
    EXPECT_TRUE(core.Log().Contains(": Exception (CCBodyNotAvailable_Error)"));
}
