// The camera's properties through the layer, the camera core, the Loden back
// plug-in and a simulated Keldra back, with the camera core's test body
// selected: the acquisition modes and the images they deliver, the
// sensitivity list, the exposure times within the back's bounds, binning and
// sensor region, and the feature bits of what neither device offers.
// One process and one attached back: the camera core loads its plug-ins once.
#include "CameraHubTestSupport.h"

#include "AcquisitionDoubles.h"
#include "HCCamera.h"
#include "HCCameraMgr.h"
#include "HCLayer.h"
#include "KeepUpPace.h"
#include "LodenLayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kBodyBundle = std::string(TARVIK_PLUGIN_DIR) + "/camerahub-tests/CCTestBody.bundle";

// The Loden plug-in folder and a body folder with the camera core's test body.
class BackAndBodyFolders final : public HCLayerCallbackIF {
public:
    BackAndBodyFolders()
    {
        std::filesystem::create_directory(Bodies());
        std::filesystem::create_directory_symlink(kBodyBundle, Bodies() + "/CCTestBody.bundle");
    }
    bool GetPathForCameraBackPlugIns(TKString& path) const override { return mBacks.GetPathForCameraBackPlugIns(path); }
    bool GetPathForCameraBodyPlugIns(TKString& path) const override
    {
        path = TKString(Bodies().c_str());
        return true;
    }
    std::string Bodies() const { return mRoot / "CameraBodies"; }

private:
    TempFolder mRoot;
    BackFolder mBacks;
};

// The layer with one Keldra back attached, its camera connected with the test
// body selected, for the whole program.
class KeldraCamera : public ::testing::Environment {
public:
    void SetUp() override
    {
        folders = std::make_unique<BackAndBodyFolders>();
        StartWithPluggedBack(*folders, reports, SimLodenBack::Guid(SimLodenBack::Model::KELD, 0x51),
                             SimLodenBack::Model::KELD);
        camera = reports.last.load();
        ASSERT_TRUE(camera->Connect());
        ASSERT_EQ(camera->SelectBody(tk_fourcc("TBDY")), 0);
    }
    void TearDown() override
    {
        HCLayer::GetCameraMgr().SetCallback(nullptr);
        HCLayer::Exit();
        SimBus::Instance().Reset();
        folders.reset();
    }

    std::unique_ptr<BackAndBodyFolders> folders;
    WaitingMgrCallback reports;
    HCCameraIF* camera = nullptr;
};

KeldraCamera* const gKeldra = new KeldraCamera;
[[maybe_unused]] ::testing::Environment* const gRegistered = ::testing::AddGlobalTestEnvironment(gKeldra);

HCCameraIF& Camera() { return *gKeldra->camera; }
TestPlugInControl& Body() { return ControlOf(kBodyBundle); }

std::string Code(TKType code)
{
    return {char(code >> 24), char(code >> 16), char(code >> 8), char(code)};
}

struct NoProgress : QVProgressIF {
    bool UpdateProgress(UInt32, UInt32) override { return false; }
    void SetAction(UInt32) override {}
    void Error(TKError) override {}
};

#if defined(__SANITIZE_THREAD__)
constexpr bool kSanitizingThreads = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kSanitizingThreads = true;
#else
constexpr bool kSanitizingThreads = false;
#endif
#else
constexpr bool kSanitizingThreads = false;
#endif

// The pace of the simulated bus for as long as it lives, then the layer's.
class BusPace {
public:
    explicit BusPace(double scale) { SimBus::Instance().SetTimeScale(scale); }
    ~BusPace() { SimBus::Instance().SetTimeScale(0.01); }
    BusPace(const BusPace&) = delete;
    BusPace& operator=(const BusPace&) = delete;
};

// The Keldra's modes in the back's order; each delivers the image its
// information describes: the sensor region for the live detail, else
// (unbinned) the whole sensor.
TEST(CameraLodenProperties, EveryModeDeliversTheImageItsInformationDescribes)
{
    HCCameraIF& camera = Camera();
    HCCamera& concrete = HCCamera::GetCamera(camera);
    const std::vector<TKType> expected = {tk_fourcc("1Sht"), tk_fourcc("4Sht"), tk_fourcc("Live"),
                                          tk_fourcc("Detl"), tk_fourcc("16St"), tk_fourcc("1S_M"),
                                          tk_fourcc("1S_S"), tk_fourcc("4S_H"), tk_fourcc("1SDb")};
    std::vector<TKType> modes;
    for (UInt32 i = 0; i < camera.GetNumAcquisitionModes(); ++i) {
        TKString name;
        modes.push_back(camera.GetAcquisitionModeByIndex(i, name));
        EXPECT_STRNE(name.GetCString(), "") << Code(modes.back());
    }
    EXPECT_EQ(modes, expected);
    TKString name;
    EXPECT_THROW(camera.GetAcquisitionModeByIndex(UInt32(expected.size()), name), std::out_of_range);

    NoProgress progress;
    const TempFolder cameraData;
    ASSERT_EQ(camera.SetCameraDataPath(TKPath(TKString(cameraData.path().c_str())), progress), 0);
    concrete.SetBinningFactor(1);
    concrete.SetSensorRegion(HCRect{{1000, 2000}, {1200, 2120}});
    const UInt32 width = SimLodenBack::Width(SimLodenBack::Model::KELD);
    const UInt32 height = SimLodenBack::Height(SimLodenBack::Model::KELD);
    // Whole frames are larger than the host's receive ring.
    const BusPace pace(kKeepUpPace);
    for (const TKType mode : expected) {
        SCOPED_TRACE(Code(mode));
        camera.SetAcquisitionMode(mode);
        EXPECT_EQ(camera.GetAcquisitionMode(), mode);
        HCImageInfo_v1 info{};
        camera.GetImageInfoForAcquisitionMode(mode, info);
        EXPECT_EQ(info.PixelOrder, info.ImageType == tk_fourcc("RGB ") ? tk_fourcc("PLAN") : 0u);
        if (mode == tk_fourcc("Detl"))
            EXPECT_EQ(std::make_tuple(info.ImageDim.Dim.width, info.ImageDim.Dim.height, info.PosX, info.PosY),
                      std::make_tuple(200u, 120u, 1000u, 2000u));
        else
            EXPECT_EQ(std::make_pair(info.ImageDim.Dim.width, info.ImageDim.Dim.height), std::make_pair(width, height));

        // Under ThreadSanitizer a whole 48-Mpixel frame takes about a minute:
        // there the single still and the two live modes deliver, and the
        // other trees deliver every mode.
        if (kSanitizingThreads && mode != tk_fourcc("1Sht") && mode != tk_fourcc("Live") && mode != tk_fourcc("Detl"))
            continue;
        concrete.PrepareAcquisition();
        std::size_t size = 0;
        concrete.EnableAcquisition(size);
        {
            const FrameMemory memory(size);
            AcquisitionRecorder acquisition;
            concrete.StartAcquisition(&memory.Memory(), acquisition, 0);
            concrete.Capture();
            const std::vector<UInt32> statuses = acquisition.WaitForEnd();
            EXPECT_EQ(statuses.back(), 5u);
            const HCImageInfo_v1 delivered = acquisition.Image().Info;
            EXPECT_EQ(delivered.AcquisitionMode, mode);
            EXPECT_EQ(std::make_tuple(delivered.ImageDim.Dim.width, delivered.ImageDim.Dim.height,
                                      delivered.ImageDim.BitsPerPixel, delivered.PosX, delivered.PosY),
                      std::make_tuple(info.ImageDim.Dim.width, info.ImageDim.Dim.height, info.ImageDim.BitsPerPixel,
                                      info.PosX, info.PosY));
            EXPECT_EQ(std::make_tuple(delivered.ImageType, delivered.PixelOrder, delivered.Compression,
                                      delivered.ImageFormat),
                      std::make_tuple(info.ImageType, info.PixelOrder, info.Compression, info.ImageFormat));
        }
        concrete.DisableAcquisition();
    }
    camera.SetAcquisitionMode(tk_fourcc("1Sht"));
}

TEST(CameraLodenProperties, SensitivityListIsTheBacksAndSetsRoundTrip)
{
    HCCameraIF& camera = Camera();
    const std::vector<UInt32> values = {50, 64, 80, 100, 125, 160, 200, 250, 320, 400, 500, 640, 800};
    ASSERT_EQ(camera.GetNumSensitivityDescs(), values.size());
    for (UInt32 i = 0; i < values.size(); ++i) {
        TKString text;
        EXPECT_EQ(camera.GetSensitivityDescByIndex(i, text), values[i]);
        EXPECT_EQ(std::string(text.GetCString()), std::to_string(values[i]));
    }
    EXPECT_EQ(camera.GetSensitivityFeatures() & 0x6u, 0x6u);
    camera.SetSensitivity(200);
    UInt32 index = 99;
    EXPECT_EQ(camera.GetSensitivity(&index), 200u);
    EXPECT_EQ(index, 6u);
    camera.SetSensitivityByIndex(11);
    EXPECT_EQ(camera.GetSensitivity(&index), 640u);
    EXPECT_EQ(index, 11u);
}

// The body offers 1/8000 s to 300 s; the Keldra reads out from 6 us to 270 s.
TEST(CameraLodenProperties, ExposureTimesAreTheBodysWithinTheBacksBounds)
{
    DescribeList<TKURat32_t>(Body(), eExposureTimeTag,
                             {{{1, 8000}, "1/8000"}, {{1, 125}, "1/125"}, {{30, 1}, "30"}, {{300, 1}, "300"}});
    HCCameraIF& camera = Camera();
    ASSERT_EQ(camera.GetNumExposureTimeDescs(), 3u);
    const std::vector<std::pair<unsigned, unsigned>> kept = {{1, 8000}, {1, 125}, {30, 1}};
    for (UInt32 i = 0; i < kept.size(); ++i) {
        TKString text;
        const TKURat32_t time = camera.GetExposureTimeDescByIndex(i, text);
        EXPECT_EQ(std::make_pair(time.numerator, time.denominator), kept[i]) << i;
    }
    TKString untouched("kept");
    const TKURat32_t past = camera.GetExposureTimeDescByIndex(3, untouched);
    EXPECT_EQ(std::make_pair(past.numerator, past.denominator), std::make_pair(0xFFFFFFFFu, 0u));
    EXPECT_EQ(std::string(untouched.GetCString()), "kept");

    camera.SetExposureTimeByIndex(1);
    UInt32 index = 99;
    const TKURat32_t now = camera.GetExposureTime(&index);
    EXPECT_EQ(std::make_pair(now.numerator, now.denominator), std::make_pair(1u, 125u));
    EXPECT_EQ(index, 1u);
}

TEST(CameraLodenProperties, BinningAndSensorRegionRoundTrip)
{
    HCCamera& camera = HCCamera::GetCamera(Camera());
    for (const UInt32 factor : {2u, 4u, 1u}) {
        camera.SetBinningFactor(factor);
        EXPECT_EQ(camera.GetBinningFactor(), factor);
    }
    const HCRect region{{100, 50}, {300, 250}};
    camera.SetSensorRegion(region);
    HCRect read{};
    camera.GetSensorRegion(read);
    EXPECT_EQ(std::make_tuple(read.upperleft.x, read.upperleft.y, read.lowerright.x, read.lowerright.y),
              std::make_tuple(100u, 50u, 300u, 250u));
}

// Neither the back nor the test body offers these: the camera reports them
// as absent rather than failing.
TEST(CameraLodenProperties, WhatNeitherDeviceOffersHasFeatureBitsZero)
{
    HCCameraIF& camera = Camera();
    const std::vector<std::pair<const char*, UInt32 (HCCameraIF::*)() const>> absent = {
        {"flash", &HCCameraIF::GetFlashFeatures},
        {"flash modes", &HCCameraIF::GetAllFlashModes},
        {"orientation", &HCCameraIF::GetOrientationFeatures},
        {"orientation sensor", &HCCameraIF::GetOrientationSensorFeatures},
        {"LC shutter", &HCCameraIF::GetLCShutterFeatures},
        {"filter slider", &HCCameraIF::GetFilterSliderFeatures},
        {"distance", &HCCameraIF::GetDistanceFeatures},
        {"focal length", &HCCameraIF::GetFocalLengthFeatures},
        {"focus", &HCCameraIF::GetFocusFeatures},
        {"shutter", &HCCameraIF::GetShutterFeatures},
        {"mirror-up", &HCCameraIF::GetMirrorUpModeFeatures},
        {"drive mode", &HCCameraIF::GetDriveModeFeatures},
        {"exposure compensation", &HCCameraIF::GetExposureCompensationFeatures},
        {"metering", &HCCameraIF::GetExposureMeteringFeatures},
        {"bracketing", &HCCameraIF::GetBracketImgNumsFeatures},
        {"interval", &HCCameraIF::GetIntervalFramesFeatures},
        {"aperture", &HCCameraIF::GetApertureFeatures},
        {"exposure program", &HCCameraIF::GetExposureProgramFeatures},
    };
    for (const auto& [name, features] : absent)
        EXPECT_EQ((camera.*features)(), 0u) << name;
    // The Keldra answers its cooling: the bits are the back's.
    EXPECT_NE(camera.GetCoolingFeatures(), 0u);
}

} // namespace
