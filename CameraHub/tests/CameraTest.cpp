// The camera object: connecting the back, detecting and selecting the body,
// routing data to back or body, and the one error convention.
#include "CameraHubTestSupport.h"
#include "CCErrors.h"
#include "XErr.h"

namespace {

const TKType kTestBody = tk_fourcc("TBDY");

// The exception an operation raises, as "type: message" or "type (code)".
std::string RaisedBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const XTKError& e) {
        return std::string("XTKError(") + std::to_string(e.GetError().Code()) + "): " + e.what();
    } catch (const XOSErr& e) {
        return "XOSErr(" + std::to_string(e.GetStatus()) + ")";
    } catch (const not_implemented& e) {
        return std::string("not_implemented: ") + e.what();
    } catch (const CCBackNotAvailable_Error& e) {
        return e.what();
    } catch (const CCBodyNotAvailable_Error& e) {
        return e.what();
    }
    return "nothing";
}

} // namespace

TEST(CameraHubConnection, ConnectsTheBackWithItsCallbackTable)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    EXPECT_TRUE(camera.GetConnected());
    const PluginCallbackIF table = core.Back().Callbacks();
    EXPECT_EQ(table.context, &camera);
    EXPECT_NE(table.BackStatusChanged, nullptr);
    EXPECT_EQ(table.ApertureGraduationChanged, nullptr);
    EXPECT_EQ(table.ExposureTimeGraduationChanged, nullptr);
    // Connecting again drops the held handle first.
    EXPECT_TRUE(camera.ConnectCamera());
    EXPECT_EQ(CountCalls(core.Back(), "BackDisconnect"), 1u);
    EXPECT_TRUE(core.Log().Contains(" Back is already connected for GUID  (0x11223344556677)\n"));
    core.Back().SetEntryAnswer("BackConnect", 1);
    EXPECT_FALSE(camera.ConnectCamera());
    EXPECT_FALSE(camera.GetConnected());
    EXPECT_TRUE(core.Log().Contains(" Back not connected for GUID  (0x11223344556677)\n"));
}

TEST(CameraHubConnection, DisconnectingAnUnconnectedCameraReleasesNothing)
{
    StartedCameraCore core({}, {}, 0);
    core.Back().ReportBack(9, true);
    CCCamera* const camera = CCCameraMgr::GetInstance().GetCamera(9);
    ASSERT_NE(camera, nullptr);
    core.Back().ClearCalls();
    EXPECT_EQ(camera->DisconnectCamera(), 0);
    EXPECT_TRUE(core.Back().Calls().empty());
    EXPECT_TRUE(core.Log().Contains("TKStatus CCCamera::DisconnectBody() There was no body to disconnect\n"));
    EXPECT_TRUE(core.Log().Contains("TKStatus CCCamera::DisconnectBack() There was no back to disconnect\n"));
    EXPECT_TRUE(core.Log().Contains("TKStatus CCCamera::DestroyBody() There was no body to destroy\n"));
}

TEST(CameraHubBodySelection, SelectsConnectsAndRefusesASecondBody)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    EXPECT_EQ(camera.SelectBody(kTestBody), 0);
    EXPECT_EQ(CountCalls(core.Body(), "BodyCreate"), 1u);
    EXPECT_EQ(CountCalls(core.Body(), "BodyConnect"), 1u);
    EXPECT_EQ(core.Body().Callbacks().context, &camera);
    EXPECT_EQ(core.Body().Callbacks().MirrorUpModeChanged, nullptr);
    EXPECT_NE(core.Body().Callbacks().ApertureGraduationChanged, nullptr);
    EXPECT_EQ(camera.SelectBody(kTestBody), eQVP_BodyAlreadyConnected);
    PIString bodyName{};
    bodyName.AssignASCII("Body one");
    Answer(core.Body(), eBodyNameTag, 0, bodyName);
    TKString name;
    EXPECT_EQ(camera.GetBodyName(name), kTestBody);
    EXPECT_EQ(Text(name), "Body one");

    EXPECT_EQ(camera.DisconnectCamera(), 0);
    EXPECT_EQ(CountCalls(core.Body(), "BodyDisconnect"), 1u);
    EXPECT_EQ(CountCalls(core.Body(), "BodyDestroy"), 1u);
    EXPECT_TRUE(camera.ConnectCamera());
    EXPECT_EQ(camera.SelectBody(kTestBody), 0);
}

TEST(CameraHubBodySelection, AnswersTheSelectionCodes)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    EXPECT_EQ(camera.SelectBody(tk_fourcc("NONE")), eQVP_BodyPluginNotFound);
    EXPECT_TRUE(core.Log().Contains(" Found no body plugin for body type 'NONE'\n"));

    core.Body().SetEntryAnswer("BodyCreate", 1);
    EXPECT_EQ(camera.SelectBody(kTestBody), eQVP_UnableToCreateBody);
    core.Body().SetEntryAnswer("BodyCreate", 0);

    core.Body().SetEntryAnswer("BodyConnect", eQVP_CameraNotReady);
    EXPECT_EQ(camera.SelectBody(kTestBody), eQVP_UnableToConnectBody);
    EXPECT_TRUE(core.Log().Contains(" Could not connect body for body type 'TBDY' status 1017\n"));
    // The body exists but is not connected: it answers, and the camera has
    // no body type.
    PIString bodyName{};
    bodyName.AssignASCII("Body one");
    Answer(core.Body(), eBodyNameTag, 0, bodyName);
    TKString name;
    EXPECT_EQ(camera.GetBodyName(name), 0u);
    EXPECT_EQ(Text(name), "Body one");
    EXPECT_EQ(CountCalls(core.Body(), "BodyDestroy"), 0u);

    // The held handle goes back to its plug-in before a new body is made.
    core.Body().SetEntryAnswer("BodyConnect", 0);
    EXPECT_EQ(camera.SelectBody(kTestBody), 0);
    EXPECT_EQ(CountCalls(core.Body(), "BodyDestroy"), 1u);
}

// Back plug-ins answer a detected body with true or with a status.
class CameraHubAutoDetection : public testing::TestWithParam<long long> {};

TEST_P(CameraHubAutoDetection, TakesEitherNonZeroAnswerOfTheBackAsDetected)
{
    StartedCameraCore core;
    core.Back().SetEntryAnswer("AutoDetectBody", GetParam());
    core.Back().SetEntryAnswer("AutoDetectBodyType", kTestBody);
    EXPECT_EQ(core.Camera().AutoDetectBody(), 0);
    EXPECT_TRUE(core.Log().Contains(" Body autodetected, wanted type is 'TBDY'\n"));
    EXPECT_EQ(CountCalls(core.Body(), "BodyProbe"), 0u);
}

INSTANTIATE_TEST_SUITE_P(TrueOrStatus, CameraHubAutoDetection, testing::Values(1LL, 1015LL));

TEST(CameraHubBodySelection, ProbesTheBodyPlugInsWhenTheBackDetectsNone)
{
    StartedCameraCore core({}, "type TBDY Test Body\ntype TBD2 Other Body\n");
    core.Body().SetEntryAnswer("BodyProbe", tk_fourcc("ZZZZ"));
    EXPECT_EQ(core.Camera().AutoDetectBody(), eQVP_BodyPluginNotFound);
    EXPECT_TRUE(core.Log().Contains(" Autodetection of body failed!\n"));
    EXPECT_TRUE(core.Log().Contains(" Body probe failed!\n"));
    core.Body().SetEntryAnswer("BodyProbe", tk_fourcc("TBD2"));
    EXPECT_EQ(core.Camera().AutoDetectBody(), 0);
    EXPECT_TRUE(core.Log().Contains("bool CCCamera::ProbeBodys(TKType *) Other Body: BodyProbe returns body type: " +
                                    std::to_string(tk_fourcc("TBD2")) + "\n"));
    EXPECT_TRUE(core.Log().Contains(" Body connected for body type 'TBD2'\n"));
}

TEST(CameraHubDataRouting, TheBodyAnswersWhatTheBackDoesNot)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    Answer(core.Body(), tk_fourcc("BOMO"), tk_fourcc("FEAU"), UInt32(77));
    UInt32 value = 0;
    QVPData request{tk_fourcc("BOMO"), tk_fourcc("FEAU"), 1, 0, 0, sizeof value, &value, 0, {}};
    EXPECT_EQ(camera.GetData(&request, nullptr, nullptr), 0);
    EXPECT_EQ(value, 77u);
    EXPECT_TRUE(camera.HasData(tk_fourcc("BOMO"), tk_fourcc("FEAU")));
    EXPECT_EQ(camera.GetSupportedDataVersion(tk_fourcc("BOMO"), tk_fourcc("FEAU")), 1u);
    // Neither knows it: the body's status comes back, nothing is raised.
    request.tagID = tk_fourcc("NONE");
    EXPECT_EQ(camera.SetData(&request, nullptr, nullptr), eQVP_UnknownTag);
    EXPECT_EQ(camera.DeleteData(&request, nullptr, nullptr), 0);
}

TEST(CameraHubDataRouting, TheBuiltInBodyAnswersForACameraWithoutABodyPlugIn)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    UInt32 value = 0;
    QVPData request{tk_fourcc("NONE"), 0, 1, 0, 0, sizeof value, &value, 0, {}};
    // No body selected at all: the body's slot is empty.
    EXPECT_EQ(RaisedBy([&] { camera.GetData(&request, nullptr, nullptr); }), "CCBodyNotAvailable_Error");
    EXPECT_EQ(RaisedBy([&] { camera.HasData(tk_fourcc("NONE"), 0); }), "CCBodyNotAvailable_Error");
    Answer(core.Back(), tk_fourcc("BAKK"), 0, UInt32(1));
    EXPECT_TRUE(camera.HasData(tk_fourcc("BAKK"), 0));

    ASSERT_EQ(camera.SelectBody(kNoBodyType), 0);
    EXPECT_EQ(camera.GetData(&request, nullptr, nullptr), eQVP_UnknownTag);
    TKString name;
    EXPECT_EQ(camera.GetBodyName(name), kNoBodyType);
    EXPECT_EQ(Text(name), "NoBodyPlugin");
}

TEST(CameraHubErrorConvention, MapsTheDecidingStatus)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    EXPECT_EQ(RaisedBy([&] { camera.GetBackStatus(); }), "not_implemented: not_implemented");
    EXPECT_TRUE(core.Log().Contains("virtual UInt32 CCCamera::GetBackStatus() const with status 1000\n"));
    core.Back().SetStatus(eBackStatusTag, 0, eQVP_UnableToGet);
    EXPECT_EQ(RaisedBy([&] { camera.GetBackStatus(); }),
              "XTKError(1008): virtual UInt32 CCCamera::GetBackStatus() const");
    core.Back().SetStatus(eBackStatusTag, 0, eQVP_NoError);
    Answer(core.Back(), eBackStatusTag, 0, UInt32(3));
    EXPECT_EQ(camera.GetBackStatus(), 3u);
    // A feature query reports no status.
    EXPECT_EQ(camera.GetBackPositionFeatures(), 0u);
    core.Back().SetStatus(eBackStatusTag, 0, eQVP_OutOfMemory);
    try {
        camera.GetBackStatus();
        ADD_FAILURE() << "no exception";
    } catch (const XTKError& e) {
        EXPECT_EQ(e.GetError().Domain(), tk_fourcc("CAPL"));
        EXPECT_EQ(e.GetError().Code(), eQVP_OutOfMemory);
    }
}

TEST(CameraHubErrorConvention, ChecksCallersBuffersBeforeTheBack)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    UInt8 room[8];
    core.Back().ClearCalls();
    EXPECT_EQ(RaisedBy([&] { camera.GetBlemishData(CCBuffer{room, 0}); }),
              "XTKError(-50): virtual void CCCamera::GetBlemishData(const CCBuffer &) const");
    EXPECT_EQ(RaisedBy([&] { camera.GetBlemishData(CCBuffer{nullptr, 8}); }), "XOSErr(-50)");
    EXPECT_EQ(RaisedBy([&] { camera.GetLinearizationData(0, reinterpret_cast<double*>(room)); }),
              "XTKError(-50): virtual void CCCamera::GetLinearizationData(UInt32, double *) const");
    EXPECT_EQ(RaisedBy([&] { camera.GetLinearizationData(1, nullptr); }),
              "XTKError(-50): virtual void CCCamera::GetLinearizationData(UInt32, double *) const");
    EXPECT_TRUE(core.Back().Calls().empty());
    EXPECT_TRUE(core.Log().Contains("virtual void CCCamera::GetBlemishData(const CCBuffer &) const buffer size == 0\n"));
    EXPECT_TRUE(core.Log().Contains("virtual void CCCamera::GetBlemishData(const CCBuffer &) const buffer == NULL\n"));
}

TEST(CameraHubInformation, ReadsRecordsFromBackAndBody)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();

    PIBackMetaData back{};
    back.guid = 0x11;
    back.serialNumber.AssignASCII("SN-1");
    back.firmware.major = 2;
    Answer(core.Back(), eBackMetaDataTag, 0, back);
    CCBackMetaData backMeta;
    camera.GetBackMetaData(&backMeta);
    EXPECT_EQ(backMeta.guid, 0x11u);
    EXPECT_EQ(Text(backMeta.serialNumber), "SN-1");
    EXPECT_EQ(backMeta.firmware.version, 0x02000000u);

    PIBodyMetaData body{};
    body.lensName.AssignASCII("Lens");
    Answer(core.Body(), eBodyMetaDataTag, 0, body);
    CCBodyMetaData bodyMeta;
    camera.GetBodyMetaData(&bodyMeta);
    EXPECT_EQ(Text(bodyMeta.lensName), "Lens");

    PIString name{};
    name.AssignASCII("Back one");
    Answer(core.Back(), eBackNameTag, 0, name);
    TKString backName;
    EXPECT_EQ(camera.GetBackName(backName), tk_fourcc("TBCK"));
    EXPECT_EQ(Text(backName), "Back one");

    PIScannerData scanner{};
    scanner.count = 40;
    scanner.entries[35].word0 = 35;
    Answer(core.Back(), eScannerDataTag, 0, scanner, tk_fourcc("16St"));
    CCScannerData data{};
    camera.GetScannerData(tk_fourcc("16St"), &data);
    EXPECT_EQ(data.count, 36u);
    EXPECT_EQ(data.entries[35].word0, 35u);
    EXPECT_EQ(RaisedBy([&] { camera.GetScannerData(tk_fourcc("4Sht"), &data); }),
              "XTKError(1006): virtual void CCCamera::GetScannerData(TKType, CCScannerData *) const");
    data.count = 40;
    camera.SetScannerData(tk_fourcc("16St"), &data);
    PIScannerData stored{};
    ASSERT_TRUE(core.Back().ReadAnswer(eScannerDataTag, 0, tk_fourcc("16St"), &stored, sizeof stored));
    EXPECT_EQ(stored.count, 36u);

    core.Back().SetAnswer(eThumbnailDataTag, 0, 0, "\x33", 1);
    UInt8 planes[3][4] = {};
    camera.GetThumbnailData(4, planes[0], planes[1], planes[2]);
    EXPECT_EQ(planes[2][3], 0x33);
}
