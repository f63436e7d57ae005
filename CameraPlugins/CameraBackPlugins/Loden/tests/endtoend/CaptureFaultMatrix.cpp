#include "CaptureFaultMatrix.h"

#include "WaitUntil.h"

#include <algorithm>

namespace {

bool EndsCapture(UInt32 status)
{
    return status == kCompleted || status > 0x10000;
}

// Starts the next capture; while the host settles a fault its start may be
// refused, and it is tried again.
CaptureResult StartAgain(CaptureDriver& driver, bool settles)
{
    if (!settles)
        return driver.Start();
    CaptureResult started;
    const bool began = WaitUntil([&] {
        try {
            started = driver.Begin();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    });
    EXPECT_TRUE(began) << "the camera never took a start again";
    return began ? driver.Finish(std::move(started)) : CaptureResult{};
}

} // namespace

void ExpectFaultThenCapture(LodenEndToEnd& core, const FaultRow& row)
{
    const BackArea area(core, 0, 0, 0, 64, 48);
    CaptureDriver driver(core);
    driver.Enable();
    if (row.change)
        core.Edit(row.change);
    core.Sim().UpdateFaults(row.arm);
    const std::size_t before = core.Events().Named("ImageReady").size();
    if (row.ends == kStartRefused) {
        EXPECT_ANY_THROW(driver.Begin());
    } else {
        CaptureResult faulty = driver.Begin();
        if (row.during)
            row.during(core);
        if (row.ends != kNoReport)
            driver.Finish(std::move(faulty));
    }
    core.Sim().UpdateFaults([](SimFaults& f) { f = SimFaults(); });
    if (row.undo)
        core.Edit(row.undo);

    const CaptureResult next = StartAgain(driver, row.settles);
    const SimCamera::SentFrame frame = driver.LastSentFrame();
    driver.Disable();

    // The faulty capture's reports are those that came before the next start.
    std::vector<CameraEvent> reports = ReadyEventsAfter(core.Events(), "ImageReady", before);
    if (next.before >= before)
        reports.resize(std::min(reports.size(), next.before - before));
    std::vector<UInt32> statuses;
    for (const CameraEvent& event : reports)
        statuses.push_back(event.status);
    const auto ends = std::count_if(statuses.begin(), statuses.end(), EndsCapture);
    if (row.ends == kStartRefused || row.ends == kNoReport) {
        EXPECT_EQ(ends, 0) << ::testing::PrintToString(statuses);
    } else {
        EXPECT_EQ(ends, 1) << ::testing::PrintToString(statuses);
        ASSERT_FALSE(statuses.empty());
        EXPECT_EQ(statuses.back(), row.ends) << ::testing::PrintToString(statuses);
    }

    EXPECT_EQ(next.Statuses(), (std::vector<UInt32>{1, 2, 3, 4, kCompleted}));
    EXPECT_TRUE(PixelsAreTheFrames(next.buffer, core.ReadoutOf(0), frame));
}
