// Acquisition modes, black and white references and the back's camera data.
#include "CameraHubTestSupport.h"

namespace {

// The application's progress object, recording what it is told.
class RecordingProgress : public QVProgressIF {
public:
    bool UpdateProgress(UInt32 done, UInt32 total) override
    {
        updates.emplace_back(done, total);
        return stop;
    }
    void SetAction(UInt32) override {}
    void Error(TKError error) override { errors.push_back(error); }

    bool stop = false;
    std::vector<std::pair<UInt32, UInt32>> updates;
    std::vector<TKError> errors;
};

void AnswerMode(TestPlugInControl& back, UInt32 index, TKType mode, const char* name)
{
    PIAcquisitionModeInfo info{};
    info.index = index;
    info.mode = mode;
    info.name.AssignASCII(name);
    back.SetAnswer(eAcquisitionModeInfoTag, 0, index, &info, sizeof info);
}

} // namespace

TEST(CameraHubAcquisitionModes, TheBodysModeWinsAndTheBacksListIsTheCamerasList)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    EXPECT_THROW(camera.GetAcquisitionMode(), not_implemented);
    Answer(core.Back(), eAcquisitionModeTag, 0, tk_fourcc("1Sht"));
    EXPECT_EQ(camera.GetAcquisitionMode(), tk_fourcc("1Sht"));
    Answer(core.Body(), eAcquisitionModeTag, 0, tk_fourcc("4Sht"));
    EXPECT_EQ(camera.GetAcquisitionMode(), tk_fourcc("4Sht"));

    Answer(core.Back(), eNumAcquisitionModesTag, 0, UInt32(2));
    AnswerMode(core.Back(), 0, tk_fourcc("1Sht"), "One shot");
    AnswerMode(core.Back(), 1, tk_fourcc("16St"), "Sixteen shots");
    EXPECT_EQ(camera.GetNumAcquisitionModes(), 2u);
    TKString name;
    EXPECT_EQ(camera.GetAcquisitionModeByIndex(1, name), tk_fourcc("16St"));
    EXPECT_EQ(Text(name), "Sixteen shots");
    try {
        camera.GetAcquisitionModeByIndex(2, name);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "virtual TKType CCCamera::GetAcquisitionModeByIndex(UInt32, TKString &) const");
    }

    const PIImageInfo info{100, 80, 16, tk_fourcc("16St"), tk_fourcc("RGB "), 0, 0, 0, 0};
    core.Back().SetAnswer(eImageInfoForAcquisitionModeTag, tk_fourcc("16St"), 0, &info, sizeof info);
    CCImageInfo read{};
    camera.GetImageInfoForAcquisitionMode(tk_fourcc("16St"), &read);
    EXPECT_EQ(read.dimX, 100u);
    EXPECT_THROW(camera.GetBlackRefInfoForAcquisitionMode(tk_fourcc("16St"), &read), not_implemented);
}

TEST(CameraHubReferences, ABlackReferenceArrivesThroughBlackRefReady)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    core.SelectTestBody();
    std::vector<UInt8> buffer(128);
    camera.GetBlackRef(CCBuffer{buffer.data(), buffer.size()}, 2.0);
    core.Back().WaitForAcquisition();
    const std::vector<CameraEvent> events = core.Events().Named("BlackRefReady");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[4].status, 5u);
    EXPECT_EQ(events[4].image.imageInfo.dimX, 16u);
    EXPECT_EQ(events[4].image.metaData.numShots, 1u);
    EXPECT_EQ(events[4].image.buffer.data, buffer.data());
    EXPECT_NE(events[4].thread, std::this_thread::get_id());
    EXPECT_TRUE(core.Events().Named("ImageReady").empty());
    // The body is not asked for a black reference's metadata.
    EXPECT_EQ(CountCalls(core.Body(), "GetData", eImageMetaDataTag), 0u);
    EXPECT_EQ(CountCalls(core.Back(), "GetData", eBlackRefMetaDataTag), 1u);
}

TEST(CameraHubReferences, TheBackJudgesWhetherBlackReferencesFit)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    const CCMetaData image = CCInitialMetaData();
    EXPECT_EQ(ErrorCodeOf([&] { camera.IsBlackRefValid(image, nullptr, nullptr); }), eQVP_UnknownTag);
    PIBlackRefValid answer{};
    answer.verdict = 1;
    Answer(core.Back(), eBlackRefValidTag, 0, answer);
    EXPECT_EQ(camera.IsBlackRefValid(image, &image, nullptr), 1);
}

TEST(CameraHubReferences, WhiteReferencesAreReadLoadedAndSavedByTheBack)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    std::vector<UInt8> buffer(64);
    CCRawImage image = CCInitialRawImage();
    EXPECT_EQ(ErrorCodeOf([&] { camera.GetWhiteRef(image); }), eQVP_BadParameter);
    EXPECT_EQ(CountCalls(core.Back(), "GetWhiteRef"), 0u);

    image.buffer = CCBuffer{buffer.data(), buffer.size()};
    PIMetaData meta{};
    meta.temperature = 21.5;
    Answer(core.Back(), eWhiteRefMetaDataTag, 0, meta);
    camera.GetWhiteRef(image);
    EXPECT_EQ(buffer[3], 3 ^ 0x5A);
    EXPECT_EQ(image.metaData.temperature, 21.5);
    meta.temperature = 30.0;
    Answer(core.Back(), eWhiteRefMetaDataTag, 0, meta);
    camera.LoadWhiteRef(image, PathOf(core.Folders().Root() / "white.ref"));
    EXPECT_EQ(image.metaData.temperature, 30.0);

    image.imageInfo.imageType = tk_fourcc("RGB ");
    image.metaData.numShots = 4;
    camera.SaveWhiteRef(image, PathOf(core.Folders().Root() / "white.ref"));
    PIImageInfo savedInfo{};
    PIMetaData savedMeta{};
    ASSERT_TRUE(core.Back().ReadAnswer(tk_fourcc("SWRI"), 0, 0, &savedInfo, sizeof savedInfo));
    ASSERT_TRUE(core.Back().ReadAnswer(tk_fourcc("SWRM"), 0, 0, &savedMeta, sizeof savedMeta));
    EXPECT_EQ(savedInfo.imageType, tk_fourcc("RGB "));
    EXPECT_EQ(savedMeta.numShots, 4u);

    core.Back().SetEntryAnswer("GetWhiteRef", eQVP_NotImplemented);
    EXPECT_EQ(ErrorCodeOf([&] { camera.GetWhiteRef(image); }), eQVP_NotImplemented);
}

TEST(CameraHubCameraData, ProgressAndFailuresReachTheProgressObject)
{
    StartedCameraCore core;
    CCCamera& camera = core.Camera();
    RecordingProgress progress;
    EXPECT_EQ(camera.CopyCameraData(PathOf(core.Folders().Root().path()), progress), 0);
    ASSERT_EQ(progress.updates.size(), 1u);
    EXPECT_EQ(progress.updates[0], std::make_pair(UInt32(1), UInt32(2)));
    EXPECT_TRUE(progress.errors.empty());

    progress.stop = true;
    core.Back().SetEntryAnswer("SetCameraDataPath", eQVP_NotImplemented);
    EXPECT_EQ(camera.SetCameraDataPath(PathOf(core.Folders().Root().path()), progress), eQVP_NotImplemented);
    EXPECT_EQ(CountCalls(core.Back(), "SetCameraDataPath stopped"), 1u);
    ASSERT_EQ(progress.errors.size(), 1u);
    EXPECT_EQ(progress.errors[0].Domain(), tk_fourcc("CAPL"));
    EXPECT_EQ(progress.errors[0].Code(), eQVP_NotImplemented);
}

TEST(CameraHubReferences, ABackWithoutReferenceEntriesFailsWithNotImplemented)
{
    StartedCameraCore core({}, {}, StartedCameraCore::kGUID, "CCTestBackNoOptional");
    std::vector<UInt8> buffer(64);
    EXPECT_EQ(ErrorCodeOf([&] { core.Camera().GetBlackRef(CCBuffer{buffer.data(), buffer.size()}, 1.0); }),
              eQVP_NotImplemented);
    EXPECT_THROW(core.Camera().StorageEnableTransfer(), not_implemented);
    EXPECT_EQ(ErrorCodeOf([&] { core.Camera().StorageGetImage(1, CCBuffer{buffer.data(), buffer.size()}); }),
              eQVP_NotImplemented);
}
