// The download queue on the scripted back: its order, halting and continuing,
// aborting, and the deletes queued behind a failed or a handed-over download.
// The first job of each case is held at its first report until the case has
// queued everything, so that the others really wait behind it.
#include "DownloadFixture.h"

namespace download {
namespace {

class DownloadQueue : public DownloadTest {
protected:
    int ImageDownloadsStarted()
    {
        int count = 0;
        for (const TestCall& call : Back().Calls())
            count += call.entry == "StorageGetImage" ? 1 : 0;
        return count;
    }
};

struct QueueCase {
    const char* name;
    std::vector<UInt64> ids;
    std::vector<UInt64> failing;
    // What the application core does while the first job is held.
    std::function<void(HCStorageIF&)> whileHeld;
    std::vector<End> ends;
    std::vector<UInt64> removed;
};

TEST_F(DownloadQueue, JobsRunInOrderAndAbortsAndDeletesFollowTheirDownloads)
{
    const std::vector<QueueCase> cases = {
        {"first in, first out",
         {104, 105, 106},
         {},
         [](HCStorageIF& s) {
             s.StartTransfer(105);
             s.StartTransfer(106);
         },
         {{104, kHandedOver}, {105, kHandedOver}, {106, kHandedOver}},
         {}},
        {"an abort of a waiting job reports it at once and skips it",
         {107, 108, 109},
         {},
         [](HCStorageIF& s) {
             s.StartTransfer(108);
             s.StartTransfer(109);
             s.AbortTransfer(108);
         },
         {{108, kAborted}, {107, kHandedOver}, {109, kHandedOver}},
         {}},
        {"an abort of everything leaves the running job alone",
         {110, 111, 112},
         {},
         [](HCStorageIF& s) {
             s.StartTransfer(111);
             s.StartTransfer(112);
             s.AbortTransfer(110);
             s.AbortTransfer(0);
         },
         {{111, kAborted}, {112, kAborted}, {110, kHandedOver}},
         {}},
        {"a delete behind a failed download of its image is dropped",
         {113, 114},
         {113},
         [](HCStorageIF& s) {
             s.Delete(113);
             s.StartTransfer(114);
         },
         {{113, kImageFailed}, {113, kAborted}, {114, kHandedOver}},
         {}},
        {"a delete behind a handed-over image runs",
         {115},
         {},
         [](HCStorageIF& s) { s.Delete(115); },
         {{115, kHandedOver}},
         {115}},
    };
    for (const QueueCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(c.name);
        recorder.Clear();
        for (const UInt64 id : c.ids)
            PutImage(id, {});
        for (const UInt64 id : c.failing)
            Back().SetCardScript(id, {1, 0x10003});
        HoldNextTransfer();
        storage->StartTransfer(c.ids.front());
        c.whileHeld(*storage);
        Release();
        recorder.WaitForEnds(c.ends.size());
        recorder.WaitUntil([&] { return recorder.removed.size() >= c.removed.size(); });
        Back().WaitForAcquisition();
        Eventually([&] { return Counted().GetRetainCount() == baseline; });
        EXPECT_EQ(recorder.Ends(), c.ends);
        EXPECT_EQ(recorder.removed, c.removed);
    }
}

// Halted, the queue still starts a job queued into it while empty; a job
// that waits behind it starts only on Continue.
TEST_F(DownloadQueue, HaltKeepsWaitingJobsUntilContinue)
{
    const Watchdog watchdog("halt and continue");
    PutImage(116, {});
    PutImage(117, {});
    HoldNextTransfer();
    storage->Halt();
    storage->StartTransfer(116);
    EXPECT_EQ(ImageDownloadsStarted(), 1);
    storage->StartTransfer(117);
    Release();
    recorder.WaitFor(116, kHandedOver);
    // The image's job has ended (its reference on the storage object is
    // back) and with it the chance to start the next download.
    Eventually([&] { return Counted().GetRetainCount() == baseline; });
    EXPECT_EQ(ImageDownloadsStarted(), 1);
    EXPECT_TRUE(recorder.Statuses(117).empty());

    storage->Continue();
    recorder.WaitFor(117, kHandedOver);
    EXPECT_EQ(ImageDownloadsStarted(), 2);
}

// A job whose queueing could not switch the back's transfer on is not left
// at the head of the queue, where it would stop every later job.
TEST_F(DownloadQueue, AJobThatCannotSwitchTheTransferOnIsNotQueued)
{
    const Watchdog watchdog("transfer not switched on");
    PutImage(136, {});
    Back().SetEntryAnswer("EnableTransfer", eQVP_OutOfRange);
    EXPECT_ANY_THROW(storage->StartTransfer(136));
    Back().SetEntryAnswer("EnableTransfer", eQVP_NoError);
    storage->StartTransfer(136);
    recorder.WaitFor(136, kHandedOver);
}

// The queue ran empty when the last image came into memory, so a job queued
// while that image is still corrected starts at once; the end of that
// correction must not start it a second time.
TEST_F(DownloadQueue, AJobQueuedWhileTheLastImageIsCorrectedStartsOnce)
{
    const Watchdog watchdog("queued during a correction");
    PutImage(118, {});
    PutImage(119, {});
    std::mutex lock;
    std::condition_variable changed;
    bool held = false;
    bool go = false;
    recorder.onReport = [&](const Report& report) {
        if (report.context != 118 || report.status != eHCCorrectionFinal)
            return;
        std::unique_lock<std::mutex> hold(lock);
        held = true;
        changed.notify_all();
        changed.wait(hold, [&] { return go; });
    };
    storage->StartTransfer(118);
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return held; });
    }
    HoldNextTransfer();
    storage->StartTransfer(119);
    {
        const std::lock_guard<std::mutex> hold(lock);
        go = true;
    }
    changed.notify_all();
    recorder.WaitFor(118, kHandedOver);
    Eventually([&] { return Counted().GetRetainCount() == baseline; });
    EXPECT_EQ(ImageDownloadsStarted(), 1);

    Release();
    recorder.WaitFor(119, kHandedOver);
    EXPECT_EQ(ImageDownloadsStarted(), 1);
    EXPECT_EQ(Only(recorder.Statuses(119), {0x25}), (std::vector<unsigned int>{0x25}));
    recorder.onReport = nullptr;
}

} // namespace
} // namespace download
