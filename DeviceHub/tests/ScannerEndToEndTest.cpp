// The scanner calibration and the live detail through the layer, over the
// real camera core, the Loden back plug-in and simulated Loden backs on the
// simulated bus: a four-shot calibration measured on the chequerboard of
// the back's scene, a detail of a sensor rectangle, one acquiring detail at
// a time, and an unplug in the middle of a detail and of a calibration. One
// layer for the whole program (it starts once per process); each test plugs
// a back of its own.
#include "HCDetailIF.h"
#include "HCLive.h"
#include "HCScannerCalibration.h"
#include "HCTestObjects.h"
#include "LodenAcquisitionLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Side of the still frames, in sensor pixels: large enough for the
// calibration's window after its margins of 50 pixels to hold plenty of
// edges, and within the chequerboard of the back's scene.
constexpr std::uint16_t kShotSide = 320;
constexpr HCRect kDetailRect{{64, 64}, {192, 160}};

::testing::Environment* const gLayer = ::testing::AddGlobalTestEnvironment(new LodenLayerEnvironment(gReports));

// A simulated back whose still frame is the square of kShotSide around the
// centre of its scene's chequerboard (whose edges the measurement follows),
// plugged, its camera connected and held as the application core holds it,
// with its camera data in a folder of its own. The back leaves the bus at
// the end.
struct PluggedScannerBack {
    HCRect shotRect{};
    TempFolder data;
    PluggedBack plugged;
    HCCamera* camera = nullptr;
    bool unplugged = false;

    explicit PluggedScannerBack(std::uint16_t serial)
        : plugged(PlugAndConnect(FramedBack(shotRect), SimLodenBack::Model::L75H, serial))
        , camera(plugged.camera)
    {
        camera->Retain();
        RecordingProgress progress;
        EXPECT_EQ(camera->SetCameraDataPath(PathOf(data.Path()), progress), 0);
    }
    ~PluggedScannerBack()
    {
        if (!unplugged)
            SimBus::Instance().Unplug(plugged.guid);
        ReleaseRemovedCamera(gReports, *camera);
    }
    PluggedScannerBack(const PluggedScannerBack&) = delete;
    PluggedScannerBack& operator=(const PluggedScannerBack&) = delete;

    // The back leaves the bus once the first packet of its next frame is out.
    void UnplugDuringNextFrame()
    {
        unplugged = true;
        plugged.sim->UpdateFaults([](SimFaults& faults) { faults.unplugAfterPackets = 1; });
    }

private:
    static std::unique_ptr<SimLodenBack> FramedBack(HCRect& rect)
    {
        auto back = std::make_unique<SimLodenBack>(SimLodenBack::Model::L75H);
        const SimLodenOptics::Chequerboard& board = back->Scene().Optics().Board();
        // The calibration takes the first pixel of a shot as red: the frame
        // starts on an even column and row, as the sensor's red pixels do.
        const auto corner = [](double centre) {
            return std::uint16_t(std::uint32_t(std::lround(centre - kShotSide / 2.0)) & ~1u);
        };
        const std::uint16_t left = corner(board.x);
        const std::uint16_t top = corner(board.y);
        SetStillArea(*back, left, top, kShotSide, kShotSide);
        rect = HCRect{{left, top}, {std::uint16_t(left + kShotSide), std::uint16_t(top + kShotSide)}};
        back->whiteRef.width = 300;
        back->whiteRef.height = 200;
        return back;
    }
};

// Records the calibration's progress.
class ProgressRecorder final : public HCScannerCalibrationCallbackIF {
public:
    bool UpdateProgress(UInt32 done, UInt32 total) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mReports.emplace_back(done, total);
        return false;
    }
    void SetAction(UInt32) override {}
    void Error(TKError) override {}
    void ScannerCalibrationDestroyed() override {}
    std::vector<std::pair<UInt32, UInt32>> Reports()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mReports;
    }
private:
    std::mutex mLock;
    std::vector<std::pair<UInt32, UInt32>> mReports;
};

// Records the detail's frames.
class FrameRecorder final : public HCDetailCallbackIF {
public:
    int ImageReady(int status, int progress, int total, const HCRawImage_v1& image) override
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mFrames.push_back({status, progress, total, image.Info.ImageDim.Dim.width, image.Info.ImageDim.Dim.height});
        mChanged.notify_all();
        return 0;
    }
    struct Frame {
        int status, progress, total;
        UInt32 width, height;
    };
    // Waits for a frame the predicate accepts; answers every frame so far.
    std::vector<Frame> WaitFor(const std::function<bool(const Frame&)>& accept)
    {
        std::unique_lock<std::mutex> hold(mLock);
        mChanged.wait(hold, [&] { return std::any_of(mFrames.begin(), mFrames.end(), accept); });
        return mFrames;
    }
    std::size_t Count()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return mFrames.size();
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<Frame> mFrames;
};

HCScannerCalibration& CalibrationOf(HCCamera& camera)
{
    auto* const calibration = dynamic_cast<HCScannerCalibration*>(camera.GetScannerCalibrationIF());
    if (calibration == nullptr)
        throw std::runtime_error("no scanner calibration");
    return *calibration;
}

// Runs a four-shot calibration over the back's chequerboard and answers its
// result.
bool CalibrateFourShots(const PluggedScannerBack& plugged, HCScannerCalibration& calibration,
                        ProgressRecorder& progress, double& dx, double& dy)
{
    calibration.SetCallback(&progress);
    calibration.SetROI(plugged.shotRect);
    const bool calibrated = calibration.Calibrate(tk_fourcc("4Sht"), &dx, &dy);
    calibration.SetCallback(nullptr);
    return calibrated;
}

// Every corrected shot is reported with n + 1 as the total, then the end
// after the measurement; the record names the 2 x 2 grid of the back's shifts.
TEST(ScannerEndToEnd, AFourShotCalibrationReportsEveryShotAndRecordsTheBacksGrid)
{
    const Watchdog watchdog("four-shot calibration");
    PluggedScannerBack plugged(0x201);
    HCScannerCalibration& calibration = CalibrationOf(*plugged.camera);
    ProgressRecorder progress;
    double dx = -1.0;
    double dy = -1.0;
    CalibrateFourShots(plugged, calibration, progress, dx, dy);

    std::vector<std::pair<UInt32, UInt32>> reports = progress.Reports();
    ASSERT_EQ(reports.size(), 5u) << ::testing::PrintToString(reports);
    EXPECT_EQ(reports.back(), std::make_pair(UInt32(5), UInt32(5)));
    reports.pop_back();
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::pair<UInt32, UInt32>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));

    HCScannerData_v1 data{};
    calibration.GetScannerData(data);
    std::vector<std::pair<UInt32, UInt32>> cells;
    for (UInt32 i = 0; i < 4; ++i)
        cells.emplace_back(data.Positions[i].X, data.Positions[i].Y);
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<std::pair<UInt32, UInt32>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

// The measured positions match the shifts within the largest deviation the
// calibration accepts.
TEST(ScannerEndToEnd, AFourShotCalibrationMeasuresTheShiftsTheBackApplied)
{
    const Watchdog watchdog("four-shot measurement");
    PluggedScannerBack plugged(0x205);
    HCScannerCalibration& calibration = CalibrationOf(*plugged.camera);
    ProgressRecorder progress;
    double dx = -1.0;
    double dy = -1.0;
    ASSERT_TRUE(CalibrateFourShots(plugged, calibration, progress, dx, dy));
    double maxX = 0.0;
    double maxY = 0.0;
    calibration.GetMaxCalibrationDeviation(&maxX, &maxY);
    EXPECT_LT(dx, maxX);
    EXPECT_LT(dy, maxY);
    HCScannerData_v1 data{};
    calibration.GetScannerData(data);
    for (UInt32 i = 0; i < 4; ++i)
        EXPECT_LT(HCScannerCalibration::Deviation(data.Positions[i]), maxX) << i;
}

TEST(ScannerEndToEnd, AnUnplugDuringACalibrationEndsItWithFalse)
{
    const Watchdog watchdog("unplug during a calibration");
    PluggedScannerBack plugged(0x202);
    HCScannerCalibration& calibration = CalibrationOf(*plugged.camera);
    // Held as the application core holds it, to take its callback back.
    calibration.Retain();
    ProgressRecorder progress;
    // The back leaves during the first shot.
    plugged.UnplugDuringNextFrame();
    double dx = -1.0;
    double dy = -1.0;
    EXPECT_FALSE(CalibrateFourShots(plugged, calibration, progress, dx, dy));
    EXPECT_EQ(dx, -1.0);
    calibration.Release();
}

// The live view is on; the detail reads its rectangle.
struct DetailScene {
    PluggedScannerBack plugged;
    HCLiveIF* live = nullptr;

    explicit DetailScene(std::uint16_t serial)
        : plugged(serial)
    {
        live = plugged.camera->GetLiveIF();
        if (live == nullptr)
            throw std::runtime_error("no live view");
        dynamic_cast<HCLive&>(*live).Retain();
        live->EnableLive();
    }
    ~DetailScene()
    {
        live->DisableLive();
        dynamic_cast<HCLive&>(*live).Release();
    }
};

TEST(ScannerEndToEnd, ADetailDeliversFramesOfItsRectangleAndASecondOneWaits)
{
    const Watchdog watchdog("detail frames");
    DetailScene scene(0x203);
    HCDetailIF* const detail = scene.live->CreateDetail(kDetailRect);
    HCDetailIF* const second = scene.live->CreateDetail(HCRect{{0, 0}, {64, 64}});
    FrameRecorder frames;
    detail->SetCallback(&frames);
    detail->EnableUpdate();
    const UInt32 width = kDetailRect.lowerright.x - kDetailRect.upperleft.x;
    const UInt32 height = kDetailRect.lowerright.y - kDetailRect.upperleft.y;
    const std::vector<FrameRecorder::Frame> seen =
        frames.WaitFor([](const FrameRecorder::Frame& f) { return f.status == 512; });
    for (const FrameRecorder::Frame& f : seen) {
        EXPECT_EQ(f.status, 512);
        EXPECT_EQ(f.width, width);
        EXPECT_EQ(f.height, height);
    }
    EXPECT_EQ(assertionText([&] { second->EnableUpdate(); }), "! iDetail || ! mDetail || mDetail == iDetail");
    EXPECT_FALSE(second->IsUpdateEnabled());
    EXPECT_TRUE(detail->IsUpdateEnabled());
    detail->DisableUpdate();
    detail->SetCallback(nullptr);
    detail->Destroy();
    second->Destroy();
}

TEST(ScannerEndToEnd, AnUnplugDuringADetailEndsItWithAFailedFrame)
{
    const Watchdog watchdog("unplug during a detail");
    DetailScene scene(0x204);
    HCDetailIF* const detail = scene.live->CreateDetail(kDetailRect);
    FrameRecorder frames;
    detail->SetCallback(&frames);
    // The back leaves during the detail's first frame.
    scene.plugged.UnplugDuringNextFrame();
    detail->EnableUpdate();
    frames.WaitFor([](const FrameRecorder::Frame& f) { return f.status >= 0x10000; });
    detail->DisableUpdate();
    EXPECT_FALSE(detail->IsUpdateEnabled());
    detail->SetCallback(nullptr);
    detail->Destroy();
}

} // namespace
