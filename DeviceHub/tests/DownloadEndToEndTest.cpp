// Images on the back's own storage end to end: through the layer, the camera
// core and its scripted test back, whose card holds frames of the simulated
// Loden back's scene. Downloads with their black references, the corrections
// and the hand-over of each final image, the faults that must move the queue
// on, and the replay of the known ids. The card's removal comes last: the
// camera's storage stays removed for the rest of the program.
#include "DownloadFixture.h"

namespace download {
namespace {

std::vector<unsigned int> Only(const std::vector<unsigned int>& statuses, std::initializer_list<unsigned int> kept)
{
    std::vector<unsigned int> out;
    for (const unsigned int status : statuses)
        if (std::find(kept.begin(), kept.end(), status) != kept.end())
            out.push_back(status);
    return out;
}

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

} // namespace
} // namespace download
