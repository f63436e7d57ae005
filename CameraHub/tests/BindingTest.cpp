// Binding a plug-in bundle to its entry points, the built-in body, and the
// records the typed calls send.
#include "CCBackPlugIn.h"
#include "CCBodyPlugIn.h"
#include "CameraHubTestSupport.h"
#include "TKPlugin.h"

namespace {

std::unique_ptr<TKPlugin> Loaded(const std::string& built)
{
    auto bundle = std::make_unique<TKPlugin>(PathOf(kTestBundles + "/" + built + ".bundle"));
    if (!bundle->Load())
        throw std::runtime_error(std::string("cannot load ") + built + ": " + bundle->GetLoadError());
    return bundle;
}

std::string BuiltBundle(const std::string& built) { return kTestBundles + "/" + built + ".bundle"; }

QVPHandle AHandle() { return reinterpret_cast<QVPHandle>(std::uintptr_t(0x10)); }

template <class PlugIn>
std::string RefusalOf(const std::string& built)
{
    try {
        PlugIn plugIn(Loaded(built));
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "bound";
}

} // namespace

TEST(CameraHubPlugInBinding, RefusesBundlesThatLackRequiredExports)
{
    const LogCapture log;
    EXPECT_EQ(RefusalOf<CCBackPlugIn>("CCTestBackNoCapture"), "Incomplete PlugIn");
    EXPECT_EQ(RefusalOf<CCBackPlugIn>("CCTestBackNoProbe"), "Incomplete PlugIn, missing required calls!");
    EXPECT_EQ(RefusalOf<CCBodyPlugIn>("CCTestBodyNoCreate"), "Incomplete PlugIn, missing required calls!");
    EXPECT_EQ(RefusalOf<CCBodyPlugIn>("CCTestBack"), "Incomplete PlugIn, missing required calls!");
    EXPECT_TRUE(log.Contains("Source/CCPlugIn("));
    EXPECT_TRUE(log.Contains(") : Exception (Incomplete PlugIn)\n"));
    EXPECT_TRUE(log.Contains("CCTestBackNoProbe.bundle\" lacks BackProbe\n"));
    EXPECT_TRUE(log.Contains("CCTestBodyNoCreate.bundle\" lacks BodyCreate\n"));
}

TEST(CameraHubPlugInBinding, MissingOptionalExportsAnswerTheirDefaults)
{
    const CCBackPlugIn back(Loaded("CCTestBackNoOptional"));
    EXPECT_EQ(back.PrepareAcquisition(AHandle()), eQVP_NotImplemented);
    unsigned long size = 7;
    EXPECT_EQ(back.EnableAcquisition(AHandle(), &size), eQVP_NotImplemented);
    EXPECT_EQ(back.StorageGetImage(AHandle(), nullptr, 0, nullptr, nullptr, 1), eQVP_NotImplemented);
    EXPECT_EQ(back.UnmountPath(nullptr), eQVP_NotImplemented);
    EXPECT_FALSE(back.MountPath(nullptr));
    back.DisconnectAndReconnectCurrentBack();

    const CCBodyPlugIn body(Loaded("CCTestBodyNoOptional"));
    EXPECT_EQ(body.PrepareAcquisition(AHandle()), eQVP_NoError);
    EXPECT_EQ(body.AbortAcquisition(AHandle()), eQVP_NoError);
    EXPECT_EQ(body.DeleteData(AHandle(), nullptr, nullptr, nullptr), eQVP_NoError);
}

TEST(CameraHubPlugInBinding, ReleasingAPlugInCallsItsExit)
{
    auto back = std::make_unique<CCBackPlugIn>(Loaded("CCTestBack"));
    TestPlugInControl& control = ControlOf(BuiltBundle("CCTestBack"));
    control.ClearCalls();
    // Keep the module loaded beyond the plug-in object to read its log.
    void* const keep = ::dlopen(CodeOf(BuiltBundle("CCTestBack")).c_str(), RTLD_NOW | RTLD_NOLOAD);
    back.reset();
    EXPECT_EQ(CountCalls(control, "Exit"), 1u);
    ::dlclose(keep);
}

TEST(CameraHubPlugInRequests, EveryRecordIsFreshWithVersionOne)
{
    const CCBackPlugIn back(Loaded("CCTestBack"));
    TestPlugInControl& control = ControlOf(BuiltBundle("CCTestBack"));
    control.SetAnswer(eBackHandleShutter, eOpenShutterSubTag, 0, nullptr, 0);
    control.ClearCalls();

    EXPECT_EQ(back.OpenShutter(AHandle(), true), eQVP_NoError);
    UInt32 mode = 0;
    EXPECT_EQ(back.Get(AHandle(), CCData::kAcquisitionMode, &mode), eQVP_UnknownTag);
    const std::vector<TestCall> calls = control.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "SetData");
    EXPECT_EQ(calls[0].id, eBackHandleShutter);
    EXPECT_EQ(calls[0].subId, eOpenShutterSubTag);
    EXPECT_EQ(calls[0].version, 1u);
    EXPECT_EQ(calls[0].length, 0u);
    EXPECT_FALSE(calls[0].hasData);
    EXPECT_EQ(calls[1].id, eAcquisitionModeTag);
    EXPECT_EQ(calls[1].length, 4u);
    EXPECT_TRUE(calls[1].hasData);
    EXPECT_EQ(calls[1].version, 1u);
}

TEST(CameraHubPlugInRequests, TheIndexOfAValueIsAskedOnlyWhenWantedAndTheValueAnswered)
{
    const CCBackPlugIn back(Loaded("CCTestBack"));
    TestPlugInControl& control = ControlOf(BuiltBundle("CCTestBack"));
    Answer(control, eExposureTimeTag, eValueSubTag, TKURat32_t{1, 125});
    Answer(control, eExposureTimeTag, eIndexSubTag, UInt32(4));

    TKURat32_t time{};
    control.ClearCalls();
    EXPECT_EQ(back.GetValue(AHandle(), CCData::kExposureTime, &time, nullptr), eQVP_NoError);
    EXPECT_EQ(control.Calls().size(), 1u);
    EXPECT_EQ(time.denominator, 125u);

    UInt32 index = 0;
    EXPECT_EQ(back.GetValue(AHandle(), CCData::kExposureTime, &time, &index), eQVP_NoError);
    EXPECT_EQ(index, 4u);

    control.SetStatus(eExposureTimeTag, eValueSubTag, eQVP_UnableToGet);
    control.ClearCalls();
    index = 99;
    EXPECT_EQ(back.GetValue(AHandle(), CCData::kExposureTime, &time, &index), eQVP_UnableToGet);
    EXPECT_EQ(control.Calls().size(), 1u);
    EXPECT_EQ(index, 99u);
}

TEST(CameraHubPlugInRequests, FocusModesAndStatusesOutsideTheirRangeLeaveTheCallersValue)
{
    const CCBackPlugIn back(Loaded("CCTestBack"));
    TestPlugInControl& control = ControlOf(BuiltBundle("CCTestBack"));
    Answer(control, eFocusTag, eFocusStatusSubTag, UInt32(9));
    Answer(control, eFocusTag, eFocusModeSubTag, UInt32(2));
    UInt32 status = 3;
    EXPECT_EQ(back.GetFocusStatus(AHandle(), &status), eQVP_NoError);
    EXPECT_EQ(status, 3u);
    UInt32 mode = 0;
    EXPECT_EQ(back.GetFocusMode(AHandle(), &mode), eQVP_NoError);
    EXPECT_EQ(mode, 2u);
    EXPECT_EQ(back.SetFocusMode(AHandle(), 7), eQVP_NoError);
    UInt32 sent = 99;
    ASSERT_TRUE(control.ReadAnswer(eFocusTag, eFocusModeSubTag, 0, &sent, sizeof sent));
    EXPECT_EQ(sent, 0u);
    // Moves and steps outside their few defined values are not sent.
    control.ClearCalls();
    EXPECT_EQ(back.SetDistanceMove(AHandle(), 2), eQVP_BadParameter);
    EXPECT_EQ(back.SetDistanceSteps(AHandle(), 0), eQVP_BadParameter);
    EXPECT_TRUE(control.Calls().empty());
}

TEST(CameraHubPlugInRequests, BlackReferenceHintsNeverExceedTheCallersRoom)
{
    const CCBackPlugIn back(Loaded("CCTestBack"));
    TestPlugInControl& control = ControlOf(BuiltBundle("CCTestBack"));
    // The image has five hints, of kinds 'BRIM', 'BROF' and one unknown.
    PIBlackRefHintEntry held[5] = {};
    const TKType kinds[5] = {eCCBlackRefType_ImageID, eCCBlackRefType_Offset, tk_fourcc("XXXX"),
                             eCCBlackRefType_ImageID, eCCBlackRefType_Offset};
    for (int i = 0; i < 5; ++i) {
        held[i].kind = kinds[i];
        held[i].data[0] = static_cast<UInt8>(10 + i);
    }
    control.SetAnswer(eStorageTag, eBlackRefHintSubTag, 42, held, sizeof held);
    control.SetAnswer(eStorageTag, eThumbnailBlackRefHintSubTag, 42, held, sizeof held);

    CCBlackRefHintInfo room[4] = {};
    CCBlackRefHint hint{1, 3, room};
    ASSERT_EQ(back.StorageGetBlackRefHint(AHandle(), &hint, 42), eQVP_NoError);
    EXPECT_EQ(hint.num, 3u);
    EXPECT_EQ(room[0].blackRefType, eCCBlackRefType_ImageID);
    EXPECT_EQ(room[1].blackRefType, eCCBlackRefType_Offset);
    EXPECT_EQ(room[2].blackRefType, 0u);
    EXPECT_EQ(room[2].data[0], 12);
    EXPECT_EQ(room[3].data[0], 0);

    CCBlackRefHintInfo thumbnail[2] = {};
    CCBlackRefHint thumbnailHint{1, 2, thumbnail};
    ASSERT_EQ(back.StorageGetThumbnailBlackRefHint(AHandle(), &thumbnailHint, 42), eQVP_NoError);
    EXPECT_EQ(thumbnailHint.num, 2u);
    EXPECT_EQ(thumbnail[1].data[0], 11);

    CCBlackRefHint noRoom{1, 2, nullptr};
    EXPECT_EQ(back.StorageGetBlackRefHint(AHandle(), &noRoom, 42), eQVP_BadParameter);
}

TEST(CameraHubBuiltInBody, AnswersItsTypeAndNameAndNothingElse)
{
    const LogCapture log;
    const CCBodyPlugIn body;
    EXPECT_EQ(body.GetNumPlugInTypes(), 1u);
    UInt32 type = 0;
    EXPECT_TRUE(body.GetPlugInType(&type, 0));
    EXPECT_EQ(type, kNoBodyType);
    TKString name;
    EXPECT_TRUE(body.GetPlugInName(name, 0));
    EXPECT_EQ(Text(name), "NoBodyPlugin");
    EXPECT_EQ(body.GetString(reinterpret_cast<QVPHandle>(1), CCData::kBodyName, name), eQVP_NoError);
    EXPECT_EQ(Text(name), "NoBodyPlugin");

    EXPECT_TRUE(body.HasData(nullptr, eBodyNameTag, 0));
    EXPECT_FALSE(body.HasData(nullptr, eDriveModeTag, eNumDescSubTag));
    EXPECT_EQ(body.GetSupportedDataVersion(nullptr, ePlugInNameTag, 0), 1u);
    EXPECT_EQ(body.GetSupportedDataVersion(nullptr, eApertureTag, 0), 0u);

    QVPData request{};
    request.tagID = ePlugInTypeTag;
    request.version = 2;
    request.length = 4;
    request.pData = &type;
    EXPECT_EQ(body.GetData(nullptr, &request, nullptr, nullptr), eQVP_UnsupportedVersion);
    request.version = 1;
    request.length = 8;
    EXPECT_EQ(body.GetData(nullptr, &request, nullptr, nullptr), eQVP_InvalidSize);
    request.tagID = eApertureTag;
    EXPECT_EQ(body.GetData(nullptr, &request, nullptr, nullptr), eQVP_UnknownTag);
    EXPECT_EQ(body.SetData(nullptr, &request, nullptr, nullptr), eQVP_UnknownTag);
    request.tagID = eBodyNameTag;
    EXPECT_EQ(body.SetData(nullptr, &request, nullptr, nullptr), eQVP_ReadOnly);

    EXPECT_EQ(body.BodyProbe(nullptr), 0u);
    EXPECT_EQ(body.Create(nullptr, kNoBodyType), reinterpret_cast<QVPHandle>(1));
    EXPECT_EQ(body.Connect(reinterpret_cast<QVPHandle>(1)), eQVP_NoError);
    EXPECT_EQ(body.Capture(reinterpret_cast<QVPHandle>(1), 0), eQVP_NoError);
    EXPECT_EQ(body.StartAcquisition(reinterpret_cast<QVPHandle>(1)), eQVP_NoError);
}
