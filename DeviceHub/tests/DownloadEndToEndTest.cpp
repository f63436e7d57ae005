// Images on the back's own storage end to end: through the layer, the camera
// core and its scripted test back, whose card holds frames of the simulated
// Loden back's scene. Downloads with their black references, the corrections
// and the hand-over of each final image, the faults that must move the queue
// on, and the replay of the known ids. The card's removal comes last: the
// camera's storage stays removed for the rest of the program.
#include "DownloadFixture.h"

namespace download {
namespace {

using StorageEndToEnd = DownloadTest;

// Three images that name the same two black references: the references come
// over once, with the first image, are corrected once and serve all three;
// every image is corrected and handed over before the next download starts,
// and the deletes queued behind them run.
TEST_F(StorageEndToEnd, ThreeImagesShareTheirBlackReferencesAndEachIsHandedOverBeforeTheNext)
{
    const Watchdog watchdog("three images");
    PutBlackRef(900);
    PutBlackRef(901);
    for (const UInt64 id : {101, 102, 103})
        PutImage(id, {{eCCBlackRefType_ImageID, 900}, {eCCBlackRefType_ImageID, 901}});
    for (const UInt64 id : {101, 102, 103})
        storage->StartTransfer(id);
    for (const UInt64 id : {101, 102, 103})
        storage->Delete(id);
    recorder.WaitUntil([&] { return recorder.removed.size() == 3; });

    EXPECT_EQ(BlackRefDownloads(900), 1);
    EXPECT_EQ(BlackRefDownloads(901), 1);
    EXPECT_EQ(Only(recorder.Statuses(101), {0x01, 0x05, 0x11, 0x15, 0x21, 0x25, kAllInMemory, 0x1FF, kHandedOver}),
              (std::vector<unsigned int>{0x01, 0x05, 0x11, 0x15, 0x21, 0x25, kAllInMemory, 0x1FF, kHandedOver}));
    for (const UInt64 id : {102, 103})
        EXPECT_EQ(Only(recorder.Statuses(id), {0x05, 0x15, 0x25, kAllInMemory, kHandedOver}),
                  (std::vector<unsigned int>{0x25, kAllInMemory, kHandedOver}))
            << id;
    // The black references are corrected once, under the first image.
    int blackRefsDone = 0;
    for (const Report& report : recorder.Reports())
        if (report.status == eHCCorrectionBlackRef0Done || report.status == eHCCorrectionBlackRefDone) {
            ++blackRefsDone;
            EXPECT_EQ(report.context, 101u);
        }
    EXPECT_EQ(blackRefsDone, 2);

    // Each download begins only after the previous image was handed over.
    const std::vector<Report> reports = recorder.Reports();
    const auto at = [&](UInt64 context, unsigned int status) {
        return std::find_if(reports.begin(), reports.end(),
                            [&](const Report& r) { return r.context == context && r.status == status; })
               - reports.begin();
    };
    const auto first = [&](UInt64 context) {
        return std::find_if(reports.begin(), reports.end(), [&](const Report& r) { return r.context == context; })
               - reports.begin();
    };
    EXPECT_LT(at(101, kHandedOver), first(102));
    EXPECT_LT(at(102, kHandedOver), first(103));

    // The handed-over image holds the card's samples.
    for (const UInt64 id : {101, 102, 103}) {
        const std::vector<std::uint16_t> image = recorder.HandedOver(id);
        const std::vector<std::uint16_t> card = RenderFrame(0.004, 0.5, id);
        ASSERT_EQ(image.size(), card.size()) << id;
        std::size_t same = 0;
        for (std::size_t i = 0; i < card.size(); ++i)
            same += image[i] == card[i] ? 1 : 0;
        EXPECT_GT(same, card.size() * 99 / 100) << id;
    }
    EXPECT_EQ(recorder.removed, (std::vector<UInt64>{101, 102, 103}));
}

// A failure anywhere in a job ends it with its own word, and the job queued
// behind it still runs to its hand-over.
TEST_F(StorageEndToEnd, AFailedJobEndsWithItsWordAndTheNextJobRuns)
{
    struct FaultCase {
        const char* name;
        UInt64 failing;
        std::function<void()> queue;
        std::vector<unsigned int> ends;
        UInt64 next;
    };
    const std::vector<FaultCase> cases = {
        {"a black reference part fails", 120,
         [this] {
             PutBlackRef(950);
             Back().SetCardScript(950, {1, 0x10003});
             PutImage(120, {{eCCBlackRefType_ImageID, 950}});
             storage->StartTransfer(120);
         },
         {kBlackRefFailed}, 121},
        {"the image part fails", 122,
         [this] {
             PutImage(122, {});
             Back().SetCardScript(122, {1, 2, 0x10003});
             storage->StartTransfer(122);
         },
         {kImageFailed}, 123},
        {"the delete fails", 999, [this] { storage->Delete(999); }, {kStartFailed}, 124},
        {"the image part does not start after its black reference", 134,
         [this] {
             PutBlackRef(951);
             PutImage(134, {{eCCBlackRefType_ImageID, 951}});
             Back().SetEntryAnswer("StorageGetImage", eQVP_OutOfRange);
             storage->StartTransfer(134);
             recorder.WaitFor(134, kBlackRefFailed);
             Back().SetEntryAnswer("StorageGetImage", eQVP_NoError);
         },
         {kBlackRefFailed}, 135},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Watchdog watchdog(c.name);
        recorder.Clear();
        PutImage(c.next, {});
        c.queue();
        storage->StartTransfer(c.next);
        recorder.WaitFor(c.next, kHandedOver);
        std::vector<unsigned int> ends;
        for (const End& end : recorder.Ends())
            if (end.first == c.failing)
                ends.push_back(end.second);
        EXPECT_EQ(ends, c.ends);
        Back().WaitForAcquisition();
        Eventually([&] { return Counted().GetRetainCount() == baseline; });
    }
}

// An image whose correction fails (its samples are in a form the first step
// refuses) still lets the next download go, and the storage object's
// reference for its job comes back.
TEST_F(StorageEndToEnd, AFailedCorrectionLetsTheNextDownloadGo)
{
    const Watchdog watchdog("failed correction");
    PutImage(125, {}, tk_fourcc("RAW "), tk_fourcc("ZZZZ"));
    PutImage(126, {});
    storage->StartTransfer(125);
    storage->StartTransfer(126);
    recorder.WaitFor(126, kHandedOver);
    EXPECT_TRUE(recorder.Has(125, eHCCorrectionFinal) || recorder.Has(125, eHCCorrectionAborted));
}

// An image whose correction is aborted (it waits in the stopped correction
// queue) ends with the abort word, and the download queued behind it starts.
TEST_F(StorageEndToEnd, AnAbortedCorrectionLetsTheNextDownloadGo)
{
    const Watchdog watchdog("aborted correction");
    PutImage(137, {});
    PutImage(138, {});
    storage->StopCorrection();
    HoldNextTransfer();
    storage->StartTransfer(137);
    storage->StartTransfer(138);
    Release();
    recorder.WaitFor(137, kAllInMemory);
    HCImageContext_v1 context{};
    context.Context = 137;
    context.ImageID = 137;
    // The job joins the correction queue once the report of the image in
    // memory has returned.
    Eventually([&] { return Camera().AbortCorrection(context); });
    storage->RestartCorrection();
    recorder.WaitFor(138, kHandedOver);
    EXPECT_EQ(Only(recorder.Statuses(137), {eHCCorrectionAborted, eHCCorrectionFinal, kHandedOver}),
              (std::vector<unsigned int>{eHCCorrectionAborted}));
}

// A 'DNG ' file is corrected with 'Comp' alone: no black references are
// asked for, the samples come over unchanged and the shader information
// carries the file's black offset. Offsets alone fetch only the image.
TEST_F(StorageEndToEnd, ImagesWithNothingToFetchBeforeThemDownloadOnlyTheImage)
{
    const Watchdog watchdog("image only");
    PutBlackRef(960);
    PutImage(127, {{eCCBlackRefType_ImageID, 960}}, tk_fourcc("DNG "));
    PutImage(128, {{eCCBlackRefType_Offset, 100}, {eCCBlackRefType_Offset, 300}});
    storage->StartTransfer(127);
    storage->StartTransfer(128);
    recorder.WaitFor(128, kHandedOver);
    for (const UInt64 id : {127, 128})
        EXPECT_EQ(Only(recorder.Statuses(id), {0x05, 0x15, 0x25, kAllInMemory, kHandedOver}),
                  (std::vector<unsigned int>{0x25, kAllInMemory, kHandedOver}))
            << id;
    EXPECT_EQ(BlackRefDownloads(960), 0);
    EXPECT_EQ(recorder.HandedOver(127), RenderFrame(0.004, 0.5, 127));
    for (const Report& report : recorder.Reports()) {
        if (report.context == 127 && report.status == kHandedOver) {
            EXPECT_EQ(report.shaderBlackOffset, 128);
        }
    }
}

// A new callback hears of every image on the card, in the card's order; the
// same callback again hears of none.
TEST_F(StorageEndToEnd, ANewCallbackHearsOfEveryKnownImage)
{
    const Watchdog watchdog("replay");
    storage->Delete(139);
    recorder.WaitUntil([&] { return !recorder.removed.empty(); });

    Recorder other(gLayer->lender);
    EXPECT_EQ(storage->SetCallback(&other), &recorder);
    const std::vector<UInt64> replayed = other.newImages;
    EXPECT_TRUE(std::is_sorted(replayed.begin(), replayed.end()));
    EXPECT_EQ(std::adjacent_find(replayed.begin(), replayed.end()), replayed.end());
    EXPECT_NE(std::find(replayed.begin(), replayed.end(), 140), replayed.end());
    EXPECT_EQ(std::find(replayed.begin(), replayed.end(), 139), replayed.end());

    other.Clear();
    EXPECT_EQ(storage->SetCallback(&other), &other);
    EXPECT_TRUE(other.newImages.empty());
    storage->Refresh();
    EXPECT_EQ(other.newImages, replayed);
    storage->SetCallback(&recorder);
}

// The card goes with three jobs queued: each waiting one fails at once, the
// running one fails once at its next report, and the queue stays usable.
// Last in the program: the camera's storage stays removed.
TEST_F(StorageEndToEnd, RemovingTheCardFailsEveryJobOnce)
{
    const Watchdog watchdog("card removed");
    for (const UInt64 id : {130, 131, 132, 133})
        PutImage(id, {});
    HoldNextTransfer();
    for (const UInt64 id : {130, 131, 132})
        storage->StartTransfer(id);
    Camera().StorageRemovedHandling();
    EXPECT_EQ(recorder.Ends(), (std::vector<End>{{131, kStartFailed}, {132, kStartFailed}}));

    Release();
    recorder.WaitFor(130, kStartFailed);
    Back().WaitForAcquisition();
    storage->StartTransfer(133);
    EXPECT_EQ(recorder.Ends(), (std::vector<End>{{131, kStartFailed},
                                                 {132, kStartFailed},
                                                 {130, kStartFailed},
                                                 {133, kStartFailed}}));
}

} // namespace
} // namespace download
