// The scanner calibration over a gmock camera-core camera whose acquisitions
// a small multi-shot back answers on a thread of its own, as the camera core
// does: shots of a grating moved by their nominal positions, corrected by
// the camera's real correction part and measured by the piezo facade; and
// the ways a run ends early.
#include "HCConversion.h"
#include "HCScannerCalibration.h"
#include "HCTestObjects.h"
#include "HCWatchdog.h"
#include "ThreadedBackFixture.h"
#include "XErr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using ::testing::_;

namespace {

constexpr UInt32 kShots = 4;
constexpr UInt32 kWidth = 160;
constexpr UInt32 kHeight = 160;

// The grating the back sees, moved by (sx, sy) pixels; flat: no structure.
void RenderGrating(unsigned short* pixels, double sx, double sy, bool flat)
{
    const double pi = 3.14159265358979;
    const struct {
        double angle, period, amplitude;
    } gratings[] = {{0.3, 29.0, 900.0}, {1.4, 23.0, 700.0}, {2.4, 37.0, 800.0}};
    for (UInt32 y = 0; y < kHeight; ++y)
        for (UInt32 x = 0; x < kWidth; ++x) {
            double v = 5000.0;
            if (!flat)
                for (const auto& g : gratings)
                    v += g.amplitude *
                         std::sin(2 * pi * ((x - sx) * std::cos(g.angle) + (y - sy) * std::sin(g.angle)) / g.period);
            pixels[std::size_t(y) * kWidth + x] = static_cast<unsigned short>(std::lround(2.0 * v));
        }
}

// A four-shot back: an armed shot is taken once it is triggered; its
// grating is moved by the shot's nominal position.
class FourShotBack final : public ThreadedBack {
public:
    bool flat = false;

    void Trigger()
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            mTriggered = true;
        }
        Changed();
    }
    // Holds back every trigger until released.
    void HoldTriggers(bool hold)
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mHeld = hold;
        }
        Changed();
    }

private:
    bool Ready() const override { return mArmed && mTriggered && !mHeld; }
    void OnArm() override { mTriggered = false; }
    void OnAbort() override { mTriggered = false; }
    UInt32 Expose(const CCBuffer& buffer, UInt32 shot, CCRawImage& raw) override
    {
        RenderGrating(static_cast<unsigned short*>(buffer.data), shot % 2, shot / 2, flat);
        raw.imageInfo.dimX = kWidth;
        raw.imageInfo.dimY = kHeight;
        raw.imageInfo.bitsPerPixel = 14;
        raw.imageInfo.acquisitionMode = tk_fourcc("4Sht");
        raw.imageInfo.imageType = tk_fourcc("RGGB");
        raw.metaData.numShots = kShots;
        // Neither binned nor reduced.
        for (UInt16& word : raw.metaData.modeWords)
            word = 1;
        raw.metaData.multishotIndex = shot;
        raw.metaData.shotPosition[0] = shot % 2;
        raw.metaData.shotPosition[1] = shot / 2;
        const double piezo[2] = {100.0 + 60.0 * (shot % 2), 100.0 + 60.0 * (shot / 2)};
        std::memcpy(raw.metaData.shotData, piezo, sizeof piezo);
        return shot;
    }

    bool mTriggered = false;
    bool mHeld = false;
};

// Records the progress reports; `answer` decides each answer.
class ProgressRecorder final : public HCScannerCalibrationCallbackIF {
public:
    bool UpdateProgress(UInt32 done, UInt32 total) override
    {
        {
            const std::lock_guard<std::mutex> hold(mLock);
            reports.emplace_back(done, total);
        }
        return answer ? answer(done, total) : false;
    }
    void SetAction(UInt32) override {}
    void Error(TKError) override {}
    void ScannerCalibrationDestroyed() override { destroyed = true; }
    std::vector<std::pair<UInt32, UInt32>> Reports()
    {
        const std::lock_guard<std::mutex> hold(mLock);
        return reports;
    }

    std::function<bool(UInt32, UInt32)> answer;
    std::atomic<bool> destroyed{false};

private:
    std::mutex mLock;
    std::vector<std::pair<UInt32, UInt32>> reports;
};

class ScannerCalibrationTest : public ThreadedBackTest {
protected:
    void SetUp() override
    {
        SetUpCore(0xB, {tk_fourcc("1Sht"), tk_fourcc("4Sht")}, back);
        ON_CALL(core, EnableAcquisition(_)).WillByDefault([](std::size_t* size) {
            *size = std::size_t(kWidth) * kHeight * 2;
        });
        ON_CALL(core, Capture(_)).WillByDefault([this](UInt32) { back.Trigger(); });
        // The back's piezo ranges.
        ON_CALL(core, GetBackMetaData(_)).WillByDefault([](CCBackMetaData* meta) {
            HCBackMetaData_v1 back{};
            back.PiezoRangeX = {0.0, 255.0};
            back.PiezoRangeY = {0.0, 255.0};
            *meta = HCConvert(back);
        });
        // The camera's scanner data: every entry marked with its index.
        ON_CALL(core, GetScannerData(_, _)).WillByDefault([](TKType, CCScannerData* data) {
            data->count = kShots;
            for (UInt32 i = 0; i < eHCMaxNumShots; ++i) {
                data->entries[i].word0 = 1000 + i;
                data->entries[i].word1 = 2000 + i;
                data->entries[i].value = 3000 + i;
            }
        });
        ASSERT_NO_FATAL_FAILURE(ConnectCamera(back));
        camera->SetCameraDataValid(1);
        calibration = dynamic_cast<HCScannerCalibration*>(camera->GetScannerCalibrationIF());
        ASSERT_NE(calibration, nullptr);
        calibration->SetROI(HCRect{{0, 0}, {kWidth, kHeight}});
        calibration->SetCallback(&progress);
        camera->GetScannerData(tk_fourcc("4Sht"), cameraData);
    }
    void TearDown() override
    {
        back.Stop();
        if (calibration != nullptr)
            calibration->SetCallback(nullptr);
        ThreadedBackTest::TearDown();
    }

    // A run that must fail: false, the outputs untouched, nothing armed or
    // enabled afterwards, and the record with the camera's entries from the
    // shots on.
    void ExpectFailedRun()
    {
        double dx = -1.0;
        double dy = -1.0;
        EXPECT_FALSE(calibration->Calibrate(tk_fourcc("4Sht"), &dx, &dy));
        EXPECT_EQ(dx, -1.0);
        EXPECT_EQ(dy, -1.0);
        EXPECT_FALSE(back.Armed());
        EXPECT_FALSE(camera->IsStatusEnabled(eHCStatusAcquisitionEnabled));
        EXPECT_EQ(calibration->GetMultiShotIndex(), 0u);
        ExpectCameraEntriesFrom(kShots);
    }
    void ExpectCameraEntriesFrom(UInt32 first)
    {
        HCScannerData_v1 data{};
        calibration->GetScannerData(data);
        for (UInt32 i = first; i < eHCMaxNumShots; ++i) {
            EXPECT_EQ(data.Positions[i].X, cameraData.Positions[i].X) << i;
            EXPECT_EQ(data.Positions[i].Y, cameraData.Positions[i].Y) << i;
            EXPECT_EQ(data.Positions[i].Spare, cameraData.Positions[i].Spare) << i;
        }
    }

public:
    FourShotBack back;
    HCScannerCalibration* calibration = nullptr;
    ProgressRecorder progress;
    HCScannerData_v1 cameraData{};
};

TEST_F(ScannerCalibrationTest, AFourShotRunReportsEachShotThenMeasuresThePositionsItWasGiven)
{
    const Watchdog watchdog("four-shot calibration");
    double dx = -1.0;
    double dy = -1.0;
    ASSERT_TRUE(calibration->Calibrate(tk_fourcc("4Sht"), &dx, &dy));
    double maxX = 0.0;
    double maxY = 0.0;
    calibration->GetMaxCalibrationDeviation(&maxX, &maxY);
    EXPECT_EQ(maxX, 0.05);
    EXPECT_LT(dx, maxX);
    EXPECT_LT(dy, maxY);

    // One report per corrected shot with n + 1 as the total, then the end;
    // the shot count itself is never reported.
    std::vector<std::pair<UInt32, UInt32>> reports = progress.Reports();
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports.back(), std::make_pair(UInt32(5), UInt32(5)));
    reports.pop_back();
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::pair<UInt32, UInt32>>{{0, 5}, {1, 5}, {2, 5}, {3, 5}}));

    HCScannerData_v1 data{};
    calibration->GetScannerData(data);
    for (UInt32 i = 0; i < kShots; ++i) {
        EXPECT_EQ(data.Positions[i].X, i % 2) << i;
        EXPECT_EQ(data.Positions[i].Y, i / 2) << i;
        EXPECT_NEAR(data.Positions[i].PiezoX, 100.0 + 60.0 * (i % 2), 15.0) << i;
        EXPECT_NEAR(data.Positions[i].PiezoY, 100.0 + 60.0 * (i / 2), 15.0) << i;
        EXPECT_LT(HCScannerCalibration::Deviation(data.Positions[i]), 0.05) << i;
    }
    ExpectCameraEntriesFrom(kShots);
    EXPECT_FALSE(camera->IsStatusEnabled(eHCStatusAcquisitionEnabled));
    EXPECT_EQ(calibration->GetMultiShotIndex(), 0u);

    // A second run on the same object works as the first.
    EXPECT_TRUE(calibration->Calibrate(tk_fourcc("4Sht"), &dx, &dy));
}

TEST_F(ScannerCalibrationTest, ARunWhileOneIsUnderWayIsRefused)
{
    const Watchdog watchdog("second run");
    back.HoldTriggers(true);
    bool first = false;
    std::thread running([&] { first = calibration->Calibrate(tk_fourcc("4Sht"), nullptr, nullptr); });
    back.WaitUntilArmed();
    EXPECT_EQ(assertionText([&] { calibration->Calibrate(tk_fourcc("4Sht"), nullptr, nullptr); }), "! mIsEnabled");
    back.HoldTriggers(false);
    running.join();
    EXPECT_TRUE(first);
}

// Each way a run ends early: false, no hang, nothing left armed or enabled.
TEST_F(ScannerCalibrationTest, ARunThatCannotFinishEndsWithFalse)
{
    const struct {
        const char* name;
        std::function<void(ScannerCalibrationTest&)> arrange;
    } cases[] = {
        {"a shot fails", [](ScannerCalibrationTest& t) { t.back.endStatus = [](UInt32 shot) {
             return shot == 2 ? 0x10001u : 5u;
         }; }},
        {"aborted during shot 1", [](ScannerCalibrationTest& t) { t.back.beforeEnd = [&t](UInt32 shot) {
             if (shot == 1)
                 t.calibration->AbortCalibration();
         }; }},
        {"the progress receiver asks to stop",
         [](ScannerCalibrationTest& t) { t.progress.answer = [](UInt32 done, UInt32) { return done == 1; }; }},
        {"the stop is asked after the measurement",
         [](ScannerCalibrationTest& t) { t.progress.answer = [](UInt32 done, UInt32) { return done == 5; }; }},
        {"shots of 100 pixels leave no window",
         [](ScannerCalibrationTest& t) { t.calibration->SetROI(HCRect{{0, 0}, {100, 100}}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(c.name);
        back.endStatus = nullptr;
        back.beforeEnd = nullptr;
        progress.answer = nullptr;
        calibration->SetROI(HCRect{{0, 0}, {kWidth, kHeight}});
        c.arrange(*this);
        ExpectFailedRun();
    }
    back.endStatus = nullptr;
    back.beforeEnd = nullptr;
    progress.answer = nullptr;
    calibration->SetROI(HCRect{{0, 0}, {kWidth, kHeight}});
    EXPECT_TRUE(calibration->Calibrate(tk_fourcc("4Sht"), nullptr, nullptr)) << "the object is usable again";
}

TEST_F(ScannerCalibrationTest, AFailedMeasurementKeepsOnlyTheNominalPositions)
{
    const Watchdog watchdog("failed measurement");
    back.flat = true;
    ExpectFailedRun();
    HCScannerData_v1 data{};
    calibration->GetScannerData(data);
    for (UInt32 i = 0; i < kShots; ++i) {
        EXPECT_EQ(data.Positions[i].X, i % 2) << i;
        EXPECT_EQ(data.Positions[i].Y, i / 2) << i;
        EXPECT_EQ(data.Positions[i].PiezoX, cameraData.Positions[i].PiezoX) << i;
        EXPECT_EQ(data.Positions[i].Spare, cameraData.Positions[i].Spare) << i;
    }
}

// The receiver asks to stop while the back reports the next shot: the run
// ends on the job thread while the report thread starts the shot after.
TEST_F(ScannerCalibrationTest, AStopAskedWhileTheNextShotReportsEndsTheRun)
{
    std::mutex lock;
    std::condition_variable changed;
    bool reporting = false;
    back.beforeEnd = [&](UInt32 shot) {
        if (shot != 1)
            return;
        const std::lock_guard<std::mutex> hold(lock);
        reporting = true;
        changed.notify_all();
    };
    progress.answer = [&](UInt32 done, UInt32) {
        if (done != 0)
            return false;
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return reporting; });
        return true;
    };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const Watchdog watchdog("stop while the next shot reports");
        {
            const std::lock_guard<std::mutex> hold(lock);
            reporting = false;
        }
        ExpectFailedRun();
        if (HasFailure())
            break;
    }
}

TEST_F(ScannerCalibrationTest, TheRegionAndTheCamerasDataPassThrough)
{
    HCRect region{{1, 2}, {300, 400}};
    calibration->SetROI(region);
    HCRect read{};
    calibration->GetROI(read);
    EXPECT_EQ(std::memcmp(&read, &region, sizeof read), 0);
    HCRect untouched{{7, 8}, {9, 10}};
    calibration->GetROIMinSize(untouched);
    calibration->GetROIMaxSize(untouched);
    EXPECT_EQ(untouched.upperleft.x, 7u);
    EXPECT_EQ(untouched.lowerright.y, 10u);

    EXPECT_CALL(core, SetScannerData(tk_fourcc("4Sht"), _)).WillOnce([](TKType, const CCScannerData* data) {
        EXPECT_EQ(data->entries[3].word0, 42u);
    });
    EXPECT_CALL(core, SaveScannerData(tk_fourcc("16St")));
    EXPECT_CALL(core, ResetScannerData(tk_fourcc("4Sht")));
    HCScannerData_v1 data = cameraData;
    data.Positions[3].X = 42;
    calibration->SetScannerData(tk_fourcc("4Sht"), data);
    calibration->SaveCalibration(tk_fourcc("16St"));
    calibration->ResetScannerData(tk_fourcc("4Sht"));
    HCScannerData_v1 own{};
    calibration->GetScannerData(own);
    EXPECT_EQ(own.Positions[3].X, cameraData.Positions[3].X) << "the object's copy stays";
}

} // namespace
