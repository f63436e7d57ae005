// Captures through the capture object, over the real camera core, the Loden
// back plug-in and a simulated Loden back on the simulated bus: the frame
// reports, the black references the acquisition part takes, the correction
// and the hand-over of the final buffer to the application core's lender,
// and what is left once a capture is over. One layer for the whole program
// (it starts once per process); each test plugs a back of its own.
#include "CameraDoubles.h"
#include "CaptureSupport.h"
#include "EndToEndSupport.h"
#include "HCCamera.h"
#include "HCCapture.h"
#include "HCCorrectionStatus.h"
#include "HCLayer.h"
#include "HCMemoryIF.h"
#include "HCMemoryMgr.h"
#include "HCTestLender.h"
#include "SimBus.h"
#include "SimCamera.h"
#include "SimLodenBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kAreaWidth = 64;
constexpr std::uint16_t kAreaHeight = 48;

ManagerReports gReports;
TestLender gLender;
::testing::Environment* const gLayer =
    ::testing::AddGlobalTestEnvironment(new LodenLayerEnvironment(gReports, &gLender));

CaptureBack PlugForCapture(std::uint16_t serial, CaptureReports& reports,
                           const std::function<void(SimLodenBack&)>& change = {},
                           SimLodenBack::Model model = SimLodenBack::Model::L75H, std::uint16_t width = kAreaWidth,
                           std::uint16_t height = kAreaHeight)
{
    return PlugCaptureBack(gReports, serial, width, height, reports, [&](SimLodenBack& b) {
        b.whiteRef.width = 300;
        b.whiteRef.height = 200;
        if (change)
            change(b);
    }, model);
}

UInt32 FourCC(const char* text)
{
    return UInt32(std::uint8_t(text[0])) << 24 | UInt32(std::uint8_t(text[1])) << 16 |
           UInt32(std::uint8_t(text[2])) << 8 | UInt32(std::uint8_t(text[3]));
}

bool IsFrameWord(unsigned int status)
{
    return status <= 0x25 || status == 255;
}

bool IsEndWord(unsigned int status)
{
    return status == eHCCorrectionBlackRef0Done || status == eHCCorrectionBlackRefDone ||
           status == eHCCorrectionImageDone || status == eHCCorrectionFinal || status == 512 ||
           status == eHCCorrectionAborted;
}

// Waits until the camera shows the status bit.
void WaitForStatus(HCCamera& camera, int bit)
{
    while (!camera.IsStatusEnabled(bit))
        std::this_thread::yield();
}

// The first progress report of a correction's first step ('Comp') on an
// exposure and on a short black reference.
constexpr unsigned int kExposureCompressing = 0x126;
constexpr unsigned int kShortRefCompressing = 0x106;

// Holds the job thread that sends the first report of the status `held`
// until opened: that correction stops in its step, and every one queued
// after it waits.
class ReportGate {
public:
    explicit ReportGate(unsigned int held)
        : mHeld(held)
    {
    }
    void operator()(const CaptureReports::Report& report)
    {
        std::unique_lock<std::mutex> lock(mLock);
        if (mHolding || report.status != mHeld)
            return;
        mHolding = true;
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return mOpen; });
    }
    void WaitHolding()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [this] { return mHolding; });
    }
    void Open()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        mOpen = true;
        mChanged.notify_all();
    }

private:
    const unsigned int mHeld;
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mHolding = false;
    bool mOpen = false;
};

// A gate on the capture's corrections, fed by the recorder's report hook,
// which also parks the acquisition part after each complete capture (255)
// that `park` picks. The gate opens when this goes, so that no job stays
// held when a test ends early.
class GatedCorrections {
public:
    GatedCorrections(CaptureReports& reports, HCCapture& capture, unsigned int held,
                     std::function<bool(const HCImageMetaData_v1&)> park)
        : mGate(std::make_shared<ReportGate>(held))
    {
        reports.OnRecord([gate = mGate, &capture, park = std::move(park)](const CaptureReports::Report& report) {
            (*gate)(report);
            if (report.status == 255 && park(report.record.RawImage.MetaData))
                capture.StopAcquisition();
        });
    }
    ~GatedCorrections() { mGate->Open(); }
    GatedCorrections(const GatedCorrections&) = delete;
    GatedCorrections& operator=(const GatedCorrections&) = delete;
    ReportGate* operator->() const { return mGate.get(); }

private:
    // Shared with the hook, which a job thread may still run.
    std::shared_ptr<ReportGate> mGate;
};

// What a test's capture must leave as it found it: every lent byte back
// (once the handed-over buffers are), the capture object's retain count and
// no swap file.
class LeftAsFound {
public:
    explicit LeftAsFound(HCCapture& capture)
        : mCapture(capture)
        , mLent(gLender.LentBytes())
        , mRetains(capture.GetRetainCount())
    {
    }
    void Check(CaptureReports& reports, const std::string& what = {}) const
    {
        reports.ReturnBuffers();
        EXPECT_EQ(gLender.LentBytes(), mLent) << what;
        EXPECT_EQ(mCapture.GetRetainCount(), mRetains) << what;
        EXPECT_EQ(SwapFiles(), 0u) << what;
    }

private:
    HCCapture& mCapture;
    std::uint64_t mLent;
    std::uint32_t mRetains;
};

// Disables acquisition and waits until the camera's corrections and
// capture buffers are gone; the report hook goes.
void EndCapture(HCCapture& capture, HCCamera& camera, CaptureReports& reports)
{
    capture.DisableAcquisition();
    Settle(camera);
    reports.OnRecord(nullptr);
}

TEST(CaptureEndToEnd, ATwoSecondShotTakesBothBlackReferencesIsCorrectedAndHandedOver)
{
    const Watchdog watchdog("one 2 s shot");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x201, reports, [](SimLodenBack& b) { b.cameraBody.exposure = 2.0; });
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const std::uint64_t lentBefore = gLender.LentBytes();

    // The simulated back releases its body as soon as it is armed: held,
    // the acquisition part takes this one capture and then parks.
    capture.EnableAcquisition();
    EXPECT_EQ(capture.GetState(), 2);
    capture.StopAcquisition();
    capture.Capture();
    reports.WaitFor(512);

    EXPECT_EQ(reports.Statuses(IsFrameWord),
              (std::vector<unsigned int>{0x21, 0x22, 0x23, 0x24, 0x25, 0x01, 0x02, 0x03, 0x04, 0x05, 0x11, 0x12,
                                         0x13, 0x14, 0x15, 255}));
    const std::vector<unsigned int> ends = reports.Statuses(IsEndWord);
    ASSERT_GE(ends.size(), 5u) << ::testing::PrintToString(ends);
    // The references are corrected before the exposure that needs them; the
    // exposure's end is followed by its final word and the hand-over.
    EXPECT_EQ(std::vector<unsigned int>(ends.end() - 3, ends.end()),
              (std::vector<unsigned int>{eHCCorrectionImageDone, eHCCorrectionFinal, 512}));
    EXPECT_EQ(std::count(ends.begin(), ends.end(), eHCCorrectionBlackRef0Done), 1);
    EXPECT_EQ(std::count(ends.begin(), ends.end(), eHCCorrectionBlackRefDone), 1);

    // The exposure's reports carry its context: the id of the exposure.
    const std::vector<CaptureReports::Report> all = reports.Reports();
    const auto handed = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.status == 512; });
    ASSERT_NE(handed, all.end());
    EXPECT_EQ(handed->progress, 512u);
    EXPECT_EQ(handed->record.Version.Major, 1);
    EXPECT_EQ(handed->record.ImageType, tk_fourcc("Imag"));
    EXPECT_EQ(handed->record.Context, handed->record.ImageID);
    EXPECT_EQ(handed->record.RawImage.Info.ImageDim.Dim.width, kAreaWidth);
    EXPECT_EQ(handed->record.RawImage.Info.ImageDim.Dim.height, kAreaHeight);
    EXPECT_GE(handed->record.RawImage.MetaData.IntegrationTime, 1.0);
    for (const auto& report : all) {
        if (report.status == 0x25 || report.status == 255) {
            EXPECT_EQ(report.record.Context, handed->record.Context);
        }
    }
    // The final image lies in a buffer the lender lent.
    EXPECT_GE(gLender.LentBytes() - lentBefore, std::uint64_t(kAreaWidth) * kAreaHeight * 2);

    capture.DisableAcquisition();
    EXPECT_EQ(capture.GetState(), 0);
    Settle(*back.camera);
    reports.ReturnBuffers();
    EXPECT_EQ(gLender.LentBytes(), lentBefore);
}

// The modes whose final image is RGB: each capture comes once, after its
// last shot, as three planes of 16-bit samples of the frame's size (a
// 16-shot series doubles both sides; the demosaic needs a frame wider than
// its border of 30 on each side).
TEST(CaptureEndToEnd, MultiShotAndDebayeredCapturesAreHandedOverOnceAsRgb)
{
    struct Row {
        const char* mode;
        SimLodenBack::Model model;
        std::uint16_t serial;
        std::uint32_t shots;
        std::uint64_t side;
        std::uint16_t width;
        std::uint16_t height;
    };
    const Row rows[] = {
        {"4Sht", SimLodenBack::Model::L75H, 0x211, 4, 1, kAreaWidth, kAreaHeight},
        {"16St", SimLodenBack::Model::KELD, 0x212, 16, 2, kAreaWidth, kAreaHeight},
        {"1SDb", SimLodenBack::Model::L75H, 0x213, 1, 1, 2 * kAreaWidth, 2 * kAreaHeight},
    };
    for (const Row& row : rows) {
        const Watchdog watchdog(std::string("a capture in mode ") + row.mode);
        CaptureReports reports(gLender);
        CaptureBack back = PlugForCapture(row.serial, reports, {}, row.model, row.width, row.height);
        ASSERT_NE(back.capture, nullptr) << row.mode;
        HCCapture& capture = *back.capture;
        capture.SetAcquisitionMode(FourCC(row.mode));
        EXPECT_EQ(capture.GetAcquisitionMode(), FourCC(row.mode));
        capture.EnableAcquisition();
        // A single shot is held after its capture, as the simulated back
        // releases its body as soon as it is armed; a series runs through.
        if (row.shots == 1)
            capture.StopAcquisition();
        reports.WaitFor(512);
        capture.DisableAcquisition();
        Settle(*back.camera);

        const std::vector<CaptureReports::Report> all = reports.Reports();
        const auto handed = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.status == 512; });
        ASSERT_NE(handed, all.end());
        const std::uint64_t context = handed->record.Context;
        EXPECT_EQ(handed->record.RawImage.MetaData.MultiShotIndex, row.shots - 1) << row.mode;
        // Every corrected shot of the series carries the context of its
        // first shot; the series' shots are corrected in order, once each.
        std::vector<std::uint32_t> corrected;
        for (const auto& report : all)
            if (report.status == eHCCorrectionImageDone && report.record.Context == context)
                corrected.push_back(report.record.RawImage.MetaData.MultiShotIndex);
        ASSERT_EQ(corrected.size(), row.shots) << row.mode;
        for (std::uint32_t shot = 0; shot < row.shots; ++shot)
            EXPECT_EQ(corrected[shot], shot) << row.mode;
        const std::vector<HCBuffer> buffers = reports.HandedOver();
        ASSERT_EQ(buffers.size(), 1u) << row.mode;
        EXPECT_EQ(buffers[0].Size, 3u * 2u * (row.side * row.width) * (row.side * row.height)) << row.mode;
    }
}

// A frame too small for the demosaic's border: the step fails, and the
// capture's correction ends aborted (8, 511, 511) without a final word or a
// hand-over; the lender gets its buffer back and nothing is left.
TEST(CaptureEndToEnd, ACaptureWhoseCorrectionStepFailsEndsAbortedAndHandsNothingOver)
{
    const Watchdog watchdog("a capture whose demosaic fails");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x214, reports);
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const LeftAsFound baseline(capture);
    capture.SetAcquisitionMode(FourCC("1SDb"));
    capture.EnableAcquisition();
    capture.StopAcquisition();
    reports.WaitFor(eHCCorrectionAborted);
    EndCapture(capture, *back.camera, reports);
    for (const auto& report : reports.Reports()) {
        if (report.status == eHCCorrectionAborted) {
            EXPECT_EQ(report.record.ImageType, tk_fourcc("Imag"));
            EXPECT_EQ(report.progress, unsigned(eHCCorrectionFinal));
        }
    }
    EXPECT_EQ(reports.Statuses([](unsigned int s) {
                  return s == eHCCorrectionImageDone || s == eHCCorrectionFinal || s == 512;
              }).size(),
              0u);
    EXPECT_EQ(reports.HandedOver().size(), 0u);
    baseline.Check(reports);
}

// The short black reference fails `failures` times: five failures in a row
// are retried unheard; the sixth is reported, drops the capture and arms the
// back again. Nothing of the capture stays behind either way.
TEST(CaptureEndToEnd, FailingBlackReferencesAreRetriedFiveTimes)
{
    for (int failures = 0; failures <= 6; ++failures) {
        const Watchdog watchdog("black references failing " + std::to_string(failures) + " times");
        CaptureReports reports(gLender);
        CaptureBack back = PlugForCapture(std::uint16_t(0x220 + failures), reports);
        ASSERT_NE(back.capture, nullptr);
        HCCapture& capture = *back.capture;
        const LeftAsFound baseline(capture);
        // Once the exposure is in (before its first black reference is
        // asked for), the back's next `failures` frames end with a transfer
        // error.
        std::shared_ptr<SimCamera> sim = back.plugged.sim;
        reports.OnReport([failures, sim](unsigned int status) {
            if (status == 0x25 && failures > 0)
                sim->UpdateFaults([failures](SimFaults& faults) {
                    faults.frameStatus = 7;
                    faults.frameStatusFrames = failures;
                });
        });
        capture.EnableAcquisition();
        capture.StopAcquisition();
        if (failures < 6) {
            reports.WaitFor(512);
            EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == 0x01; }).size(), std::size_t(failures + 1));
            EXPECT_EQ(reports.Statuses([](unsigned int s) { return s >= 0x10000; }).size(), 0u);
        } else {
            EXPECT_EQ(reports.WaitForFailure(), 65538u);
            EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == 0x01; }).size(), 6u);
            EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == 255; }).size(), 0u);
        }
        capture.DisableAcquisition();
        reports.OnReport(nullptr);
        Settle(*back.camera);
        baseline.Check(reports);
    }
}

// While the back integrates, an abort and a disable each report the
// exposure as aborted (65569, 100, 100); the abort arms the back again.
TEST(CaptureEndToEnd, AbortAndDisableWhileExposingReportTheAbortedExposure)
{
    const Watchdog watchdog("abort while exposing");
    CaptureReports reports(gLender);
    // The body's shutter stays open for a simulated hour.
    CaptureBack back = PlugForCapture(0x230, reports, [](SimLodenBack& b) { b.cameraBody.exposure = 3600; });
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const std::uint32_t retainsBefore = capture.GetRetainCount();
    capture.EnableAcquisition();
    reports.WaitFor(0x21);
    capture.AbortAcquisition();
    EXPECT_EQ(capture.GetState(), 2);
    reports.WaitFor(0x21, 2);
    capture.DisableAcquisition();
    EXPECT_EQ(capture.GetState(), 0);
    const std::vector<CaptureReports::Report> all = reports.Reports();
    std::vector<unsigned int> aborted;
    for (const auto& report : all)
        if (report.status == 65569) {
            EXPECT_EQ(report.progress, 100u);
            EXPECT_EQ(report.total, 100u);
            aborted.push_back(report.status);
        }
    EXPECT_EQ(aborted.size(), 2u);
    EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == 255; }).size(), 0u);
    Settle(*back.camera);
    EXPECT_EQ(capture.GetRetainCount(), retainsBefore);
    EXPECT_EQ(SwapFiles(), 0u);
}

// A bus reset in the middle of the exposure ends the frame with an error;
// the camera stays and nothing of the capture is left once it is disabled.
TEST(CaptureEndToEnd, ABusResetDuringTheExposureLeavesNothingBehind)
{
    const Watchdog watchdog("bus reset during the exposure");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x231, reports);
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    RecordingCameraCallback cameraReports;
    back.camera->SetCallback(&cameraReports);
    const std::uint64_t lentBefore = gLender.LentBytes();
    back.plugged.sim->UpdateFaults([](SimFaults& faults) { faults.busResetAfterPackets = 1; });
    reports.OnReport([&cameraReports](unsigned int status) {
        if (status >= 0x10000)
            cameraReports.events.Add("failure");
    });
    capture.EnableAcquisition();
    capture.StopAcquisition();
    // Either the frame failed (and the back is armed again) or the back was
    // taken for removed.
    for (;;) {
        const std::vector<std::string> events = cameraReports.events.Take();
        if (std::find(events.begin(), events.end(), "failure") != events.end() ||
            std::find(events.begin(), events.end(), "BackStatusChanged 5") != events.end())
            break;
        std::this_thread::yield();
    }
    capture.DisableAcquisition();
    reports.OnReport(nullptr);
    Settle(*back.camera);
    back.camera->SetCallback(nullptr);
    EXPECT_EQ(gLender.LentBytes(), lentBefore);
    EXPECT_EQ(SwapFiles(), 0u);
}

// The back leaves the bus during the exposure, during its black reference or
// while the exposure is corrected: the camera and its capture object end,
// and no capture buffer, lent buffer or swap file is left.
TEST(CaptureEndToEnd, AnUnplugAtAnyStepEndsTheCaptureAndLeavesNothingBehind)
{
    struct Row {
        const char* step;
        unsigned int trigger; // the report after which the back goes (0: before the first frame)
    };
    const Row rows[] = {{"exposure", 0}, {"black reference", 0x25}, {"correction", 255}};
    std::uint16_t serial = 0x240;
    for (const Row& row : rows) {
        const Watchdog watchdog(std::string("unplug during the ") + row.step);
        auto reports = std::make_unique<CaptureReports>(gLender);
        CaptureBack back = PlugForCapture(serial++, *reports);
        ASSERT_NE(back.capture, nullptr);
        const std::uint64_t lentBefore = gLender.LentBytes();
        HCCamera& camera = *back.camera;
        const void* const owner = BufferOwner(*back.camera);
        // Held as the application core holds its cameras: the back may leave
        // while the capture object is still being asked, and the camera with
        // its capture object ends on the bus's thread only once let go.
        camera.Retain();
        std::shared_ptr<SimCamera> sim = back.plugged.sim;
        if (row.trigger == 0)
            sim->UpdateFaults([](SimFaults& faults) { faults.unplugAfterPackets = 1; });
        else if (row.trigger == 0x25)
            reports->OnReport([sim](unsigned int status) {
                if (status == 0x25)
                    sim->UpdateFaults([](SimFaults& faults) { faults.unplugAfterPackets = 1; });
            });
        else
            reports->OnReport([guid = back.plugged.guid](unsigned int status) {
                if (status == 255)
                    SimBus::Instance().Unplug(guid);
            });
        // The camera gives up its capture object when it ends.
        HCCapture* const capture = std::exchange(back.capture, nullptr);
        try {
            capture->EnableAcquisition();
            capture->StopAcquisition();
        } catch (const std::exception&) {
            // A back that goes while the capture starts fails the start.
        }
        ReleaseRemovedCamera(gReports, camera);
        reports->WaitForDestroyed();
        SettleMemory(owner);
        reports->OnReport(nullptr);
        reports.reset();
        EXPECT_EQ(gLender.LentBytes(), lentBefore) << row.step;
        EXPECT_EQ(SwapFiles(), 0u) << row.step;
    }
}

} // namespace

namespace {

// A user shading from a white exposure of the application core's: first
// aborted (nothing saved, failure reported), then made: its black reference
// is taken at the exposure's own time, subtracted from the white buffer and
// saved where the application core asked; the armed exposure is reported
// but not corrected, and the back is armed again.
TEST(CaptureEndToEnd, AUserShadingSubtractsItsBlackReferenceAndIsSaved)
{
    const Watchdog watchdog("user shading");
    CaptureReports reports(gLender);
    // An armed frame integrates for a simulated hour: the back stays armed.
    CaptureBack back = PlugForCapture(0x250, reports, [](SimLodenBack& b) { b.cameraBody.exposure = 3600; });
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const std::uint64_t lentBefore = gLender.LentBytes();
    const std::uint32_t retainsBefore = capture.GetRetainCount();
    const TempFolder folder;

    constexpr std::uint16_t kWhite = 1000;
    std::vector<std::uint16_t> white(std::size_t(kAreaWidth) * kAreaHeight, kWhite);
    HCBuffer buffer{white.data(), white.size() * 2};
    HCImageContext_v1 context{};
    context.Context = 77;
    context.RawImage.Info.ImageDim.Dim.width = kAreaWidth;
    context.RawImage.Info.ImageDim.Dim.height = kAreaHeight;
    context.RawImage.Info.ImageDim.BitsPerPixel = 14;
    context.RawImage.MetaData.IntegrationTime = 0.2;
    context.RawImage.MetaData.NumShots = 1;

    capture.EnableAcquisition();
    reports.WaitFor(0x21);
    capture.CreateUserShading(context, buffer, PathOf(folder.Path() + "/aborted.shd"));
    capture.AbortUserShading();
    reports.WaitForShading();
    EXPECT_EQ(reports.Shadings(), std::vector<int>{0});
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/aborted.shd"));
    EXPECT_TRUE(std::all_of(white.begin(), white.end(), [](std::uint16_t v) { return v == kWhite; }));

    // The back was armed again; a second creation is accepted.
    reports.WaitFor(0x21, 2);
    const std::string path = folder.Path() + "/user.shd";
    capture.CreateUserShading(context, buffer, PathOf(path));
    reports.WaitFor(eHCCorrectionBlackRefDone, 2);
    for (;;) {
        if (reports.Shadings().size() == 2)
            break;
        std::this_thread::yield();
    }
    EXPECT_EQ(reports.Shadings(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(std::filesystem::exists(path));
    // The reference's time is the exposure's, without the 1 s floor.
    for (const auto& report : reports.Reports()) {
        if (report.status == 0x15) {
            EXPECT_NEAR(report.record.RawImage.MetaData.IntegrationTime, 0.2, 0.05);
        }
    }
    // White less black: below the white level, never wrapped.
    EXPECT_TRUE(std::all_of(white.begin(), white.end(), [](std::uint16_t v) { return v < kWhite; }));
    EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == eHCCorrectionImageDone; }).size(), 0u);

    reports.WaitFor(0x21, 3);
    capture.DisableAcquisition();
    Settle(*back.camera);
    EXPECT_EQ(gLender.LentBytes(), lentBefore);
    EXPECT_EQ(capture.GetRetainCount(), retainsBefore);
    EXPECT_EQ(SwapFiles(), 0u);
}

} // namespace

namespace {

// The back leaves the bus while the black reference of a user shading is
// taken: the creation ends with failure and nothing of it is left.
TEST(CaptureEndToEnd, AUserShadingWhoseBackGoesEndsWithFailure)
{
    const Watchdog watchdog("user shading with the back removed");
    auto reports = std::make_unique<CaptureReports>(gLender);
    CaptureBack back = PlugForCapture(0x251, *reports, [](SimLodenBack& b) { b.cameraBody.exposure = 3600; });
    ASSERT_NE(back.capture, nullptr);
    const std::uint64_t lentBefore = gLender.LentBytes();
    const TempFolder folder;
    std::vector<std::uint16_t> white(std::size_t(kAreaWidth) * kAreaHeight, 1000);
    HCBuffer buffer{white.data(), white.size() * 2};
    HCImageContext_v1 context{};
    context.RawImage.Info.ImageDim.Dim.width = kAreaWidth;
    context.RawImage.Info.ImageDim.Dim.height = kAreaHeight;
    context.RawImage.Info.ImageDim.BitsPerPixel = 14;
    context.RawImage.MetaData.IntegrationTime = 0.2;
    HCCamera& camera = *back.camera;
    const void* const owner = BufferOwner(*back.camera);
    // Held as the application core holds its cameras: the back may leave
    // while the user shading still starts.
    camera.Retain();

    back.capture->EnableAcquisition();
    reports->WaitFor(0x21);
    back.plugged.sim->UpdateFaults([](SimFaults& faults) { faults.unplugAfterPackets = 1; });
    HCCapture* const capture = std::exchange(back.capture, nullptr);
    try {
        capture->CreateUserShading(context, buffer, PathOf(folder.Path() + "/user.shd"));
    } catch (const std::exception&) {
        // A back that goes before its black reference starts fails the start;
        // the user shading has ended all the same.
    }
    reports->WaitForShading();
    EXPECT_EQ(reports->Shadings(), std::vector<int>{0});
    ReleaseRemovedCamera(gReports, camera);
    reports->WaitForDestroyed();
    SettleMemory(owner);
    reports.reset();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/user.shd"));
    EXPECT_EQ(gLender.LentBytes(), lentBefore);
    EXPECT_EQ(SwapFiles(), 0u);
}

// Captures follow each other as fast as the back allows while the
// corrections are held: no more than the capture limit of capture buffers
// are alive at any report, and once they run again every capture is handed
// over; the lender gets back every byte but the handed-over images.
TEST(CaptureEndToEnd, RapidCapturesKeepAtMostTheCaptureLimitOfBuffers)
{
    const Watchdog watchdog("50 rapid captures");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x260, reports);
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const LeftAsFound baseline(capture);
    std::atomic<std::uint64_t> most{0};
    const void* const owner = BufferOwner(*back.camera);
    reports.OnReport([&most, owner](unsigned int status) {
        if (status == 0x21) {
            const std::uint64_t alive = HCMemoryMgr::GetInstance().CountPointer(HCMemoryMgr::kCaptureKey, owner);
            std::uint64_t seen = most.load();
            while (alive > seen && !most.compare_exchange_weak(seen, alive)) {
            }
        }
    });
    // Held corrections keep the first captures' buffers alive: after two
    // captures (an exposure and its two references, then the next
    // exposure) the limit holds the next start back until they run again.
    capture.StopCorrection();
    capture.EnableAcquisition();
    reports.WaitFor(255, 2);
    capture.RestartCorrection();
    reports.WaitFor(512, 50);
    capture.StopAcquisition();
    capture.DisableAcquisition();
    Settle(*back.camera);
    reports.OnReport(nullptr);
    EXPECT_LE(most.load(), HCLayer::GetSettings().mCaptureLimit);
    EXPECT_GE(reports.HandedOver().size(), 50u);
    baseline.Check(reports);
}

// While the first capture's correction is held in its first step, the next
// capture's corrections wait queued: aborting them by the capture's context
// ends each with 8 (511, 511), first come first aborted; the held one then
// goes on and is handed over, and nothing of either capture is left.
TEST(CaptureEndToEnd, AbortingTheQueuedCorrectionsOfACaptureEndsThemAndLeavesNothing)
{
    const Watchdog watchdog("abort of a queued exposure");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x262, reports);
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    HCCamera& camera = *back.camera;
    const LeftAsFound baseline(capture);
    // Each capture is held once it is complete: the acquisition part parks
    // after it.
    const GatedCorrections gate(reports, capture, kExposureCompressing, [](const HCImageMetaData_v1&) { return true; });

    capture.EnableAcquisition();
    gate->WaitHolding();
    WaitForStatus(camera, eHCStatusStartWaiting);
    // One more; once it parks again its corrections are queued.
    capture.RestartAcquisition();
    reports.WaitFor(255, 2);
    WaitForStatus(camera, eHCStatusStartWaiting);
    const std::vector<CaptureReports::Report> before = reports.Reports();
    std::vector<HCImageContext_v1> completes;
    for (const auto& report : before)
        if (report.status == 255)
            completes.push_back(report.record);
    ASSERT_EQ(completes.size(), 2u);
    const std::uint64_t held = completes[0].Context;
    const std::uint64_t queued = completes[1].Context;
    unsigned int aborted = 0;
    while (capture.AbortCorrection(completes[1]))
        ++aborted;
    EXPECT_GE(aborted, 1u);
    gate->Open();
    reports.WaitFor(512);
    EndCapture(capture, camera, reports);

    std::vector<unsigned int> heldEnds;
    std::vector<unsigned int> queuedEnds;
    bool exposureAborted = false;
    for (const auto& report : reports.Reports()) {
        if (!IsEndWord(report.status) || report.status == 512)
            continue;
        if (report.record.Context == queued) {
            queuedEnds.push_back(report.status);
            EXPECT_EQ(report.progress, unsigned(eHCCorrectionFinal));
            EXPECT_EQ(report.total, unsigned(eHCCorrectionFinal));
            exposureAborted = exposureAborted || report.record.ImageType == tk_fourcc("Imag");
        } else if (report.record.Context == held && report.record.ImageType == tk_fourcc("Imag")) {
            heldEnds.push_back(report.status);
        }
    }
    EXPECT_EQ(queuedEnds, std::vector<unsigned int>(aborted, eHCCorrectionAborted));
    EXPECT_TRUE(exposureAborted);
    EXPECT_EQ(heldEnds, (std::vector<unsigned int>{eHCCorrectionImageDone, eHCCorrectionFinal}));
    EXPECT_EQ(reports.HandedOver().size(), 1u);
    baseline.Check(reports);
}

// The first shot of a 4-shot series waits queued behind a held black
// reference's correction: an abort ends it (and the queued long
// reference's) with 8 and starts the series again at shot 0 with a context
// of its own, which is corrected and handed over once. The held job goes
// on; nothing is left.
TEST(CaptureEndToEnd, AbortingTheCorrectionsDuringAMultiShotSeriesStartsItAgain)
{
    const Watchdog watchdog("abort during a 4-shot series");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x263, reports);
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    HCCamera& camera = *back.camera;
    const LeftAsFound baseline(capture);
    // The back is held after the fourth shot of the series that follows.
    const GatedCorrections gate(reports, capture, kShortRefCompressing,
                                [](const HCImageMetaData_v1& meta) { return meta.MultiShotIndex == 3; });
    capture.SetAcquisitionMode(FourCC("4Sht"));
    capture.EnableAcquisition();
    gate->WaitHolding();
    // The held short reference, the long one and the series' first shot.
    while (camera.JobCount() < 3)
        std::this_thread::yield();
    EXPECT_FALSE(capture.AbortCorrection(false));
    gate->Open();
    reports.WaitFor(512);
    WaitForStatus(camera, eHCStatusStartWaiting);
    EndCapture(capture, camera, reports);

    const std::vector<CaptureReports::Report> all = reports.Reports();
    std::vector<std::uint64_t> abortedShots;
    std::vector<std::uint64_t> handedOver;
    for (const auto& report : all) {
        if (report.status == eHCCorrectionAborted) {
            EXPECT_EQ(report.progress, unsigned(eHCCorrectionFinal));
            EXPECT_EQ(report.total, unsigned(eHCCorrectionFinal));
            if (report.record.ImageType == tk_fourcc("Imag"))
                abortedShots.push_back(report.record.Context);
        }
        if (report.status == 512)
            handedOver.push_back(report.record.Context);
    }
    ASSERT_EQ(abortedShots.size(), 1u);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_NE(handedOver[0], abortedShots[0]);
    for (const auto& report : all) {
        if (report.record.Context == abortedShots[0]) {
            EXPECT_NE(report.status, unsigned(eHCCorrectionImageDone));
        }
    }
    baseline.Check(reports);
}

// The lender refuses its buffers for a while: a single shot's correction
// ends aborted (its output cannot be prepared) and a series cannot start
// its correction and is dropped, capture after capture. Neither holds up the
// captures that follow once the lender lends again, and nothing is left.
TEST(CaptureEndToEnd, ALenderRefusingItsBuffersHoldsNothingUp)
{
    struct Row {
        const char* mode;
        std::uint16_t serial;
    };
    for (const Row& row : {Row{"1Sht", 0x264}, Row{"4Sht", 0x265}}) {
        const Watchdog watchdog(std::string("a lender refusing its buffers in mode ") + row.mode);
        CaptureReports reports(gLender);
        CaptureBack back = PlugForCapture(row.serial, reports);
        ASSERT_NE(back.capture, nullptr);
        HCCapture& capture = *back.capture;
        HCCamera& camera = *back.camera;
        const LeftAsFound baseline(capture);
        struct LendAgainAtEnd {
            ~LendAgainAtEnd() { gLender.Refuse(false); }
        } const lendAgain;
        std::atomic<bool> lending{false};
        // Once the lender lends again, the back is held after the next
        // complete capture.
        reports.OnRecord([&lending, &capture](const CaptureReports::Report& report) {
            const HCImageMetaData_v1& meta = report.record.RawImage.MetaData;
            if (report.status == 255 && lending.load() && meta.MultiShotIndex + 1 >= meta.NumShots)
                capture.StopAcquisition();
        });
        gLender.Refuse(true);
        capture.SetAcquisitionMode(FourCC(row.mode));
        capture.EnableAcquisition();
        // More corrections than the capture limit could start.
        reports.WaitFor(255, 2 * HCLayer::GetSettings().mCaptureLimit + 2);
        lending = true;
        gLender.Refuse(false);
        reports.WaitFor(512);
        WaitForStatus(camera, eHCStatusStartWaiting);
        EndCapture(capture, camera, reports);
        baseline.Check(reports, row.mode);
    }
}

// Disabled while the next shot of a series waits for the capture delay:
// the delay ends, no abort is asked of the back and nothing is left.
TEST(CaptureEndToEnd, DisablingDuringTheCaptureDelayAsksNoAbort)
{
    const Watchdog watchdog("disable during the capture delay");
    CaptureReports reports(gLender);
    CaptureBack back = PlugForCapture(0x261, reports);
    ASSERT_NE(back.capture, nullptr);
    HCCapture& capture = *back.capture;
    const std::uint32_t retainsBefore = capture.GetRetainCount();
    back.camera->SetCaptureDelay(3600);
    capture.SetAcquisitionMode(FourCC("4Sht"));
    capture.EnableAcquisition();
    // The first shot of a corrected series is done: the second waits.
    reports.WaitFor(eHCCorrectionImageDone);
    capture.DisableAcquisition();
    Settle(*back.camera);
    EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == 65569; }).size(), 0u);
    EXPECT_EQ(reports.Statuses([](unsigned int s) { return s == 512; }).size(), 0u);
    EXPECT_FALSE(back.camera->IsStatusEnabled(eHCStatusAcquisitionEnabled));
    EXPECT_EQ(capture.GetRetainCount(), retainsBefore);
    EXPECT_EQ(SwapFiles(), 0u);
}

} // namespace
