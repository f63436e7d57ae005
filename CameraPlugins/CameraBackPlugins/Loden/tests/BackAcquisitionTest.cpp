// Captures of the back object on the simulated back: statuses, the image
// completed from its frame header, aborts, refusals, failures and a back
// that goes away or resets its bus in the middle of a capture.
#include "BackLodenCommon.h"
#include "BackTestSupport.h"

#include <cstring>

namespace {

using Model = SimLodenBack::Model;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kStillBytes = LodenTestBack::kStillWidth * LodenTestBack::kStillHeight * 2;

class LodenCapture : public LodenBackObject {
protected:
    // Connects, prepares and enables. The back's program reports the
    // integration start and end and the transfer start (frame statuses 2,
    // 4 and 3) from its notified blocks, and 5 after the frame's packets.
    void Ready(Model model = Model::L75H, const std::function<void(LodenTestBack&)>& change = {})
    {
        ConnectBack(model, change);
        ASSERT_EQ(back->PrepareAcquisition(), 0);
        UInt32 size = 0;
        ASSERT_EQ(back->EnableAcquisition(size), 0);
        ASSERT_GT(size, kStillBytes);
        buffer.assign(size, 0xEE);
    }
    TKStatus Start()
    {
        return back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 0, &StatusLog::Callback, &log);
    }
    // The frame the simulated back sent last.
    Bytes SentFrame()
    {
        const auto frames = sim->SentFrames();
        return frames.empty() ? Bytes{} : *frames.back().data;
    }

    Bytes buffer;
    StatusLog log;
};

} // namespace

TEST_F(LodenCapture, AnImageReportsEachStageAndStartsWithItsPixels)
{
    Ready();
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitForEnd());
    std::vector<StatusReport> reports = log.Reports();
    std::vector<std::uint32_t> statuses;
    for (const StatusReport& report : reports) {
        statuses.push_back(report.status);
        EXPECT_EQ(report.step, report.status);
        EXPECT_EQ(report.steps, 5u);
    }
    EXPECT_EQ(statuses, std::vector<std::uint32_t>({1, 2, 3, 4, 5}));
    EXPECT_FALSE(back->IsAcquiring());

    const Bytes frame = SentFrame();
    ASSERT_GE(frame.size(), 72u + kStillBytes);
    EXPECT_TRUE(std::equal(frame.begin() + 72, frame.begin() + 72 + kStillBytes, buffer.begin()));

    PIImageInfo info{};
    ASSERT_EQ(Get(eImageInfoTag, 0, &info, sizeof info), 0);
    EXPECT_EQ(info.dimX, LodenTestBack::kStillWidth);
    EXPECT_EQ(info.dimY, LodenTestBack::kStillHeight);
    EXPECT_EQ(info.bitsPerPixel, 14u);
    EXPECT_EQ(info.acquisitionMode, tk_fourcc("1Sht"));
    EXPECT_EQ(info.imageType, tk_fourcc("RGGB"));
    EXPECT_EQ(info.imageFormat, tk_fourcc("RAW "));
    PIMetaData meta{};
    ASSERT_EQ(Get(eImageMetaDataTag, 0, &meta, sizeof meta), 0);
    EXPECT_DOUBLE_EQ(meta.integrationTime, 1.0);
    EXPECT_DOUBLE_EQ(meta.temperature, 25.0);
    EXPECT_EQ(meta.asaSensor, 40u);
    EXPECT_EQ(meta.asaUser, 50u);
    EXPECT_EQ(meta.numShots, 1u);
    EXPECT_EQ(meta.imageCounter, 0u);
    // The body gives the end of the exposure: no exposure time is claimed.
    EXPECT_EQ(meta.exposureTime.numerator, 0u);

    // The next image counts on.
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(WaitUntil([&] { return log.Statuses().size() == 10; })) << ::testing::PrintToString(log.Statuses());
    ASSERT_EQ(Get(eImageMetaDataTag, 0, &meta, sizeof meta), 0);
    EXPECT_EQ(meta.imageCounter, 1u);
}

TEST_F(LodenCapture, AnImageCompletesOncePerStart)
{
    Ready();
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitFor(5));
    const Bytes completed = buffer;
    // The end of block 20 after the end of the frame: nothing more.
    back->DoFrameCallback(FireC_FRAME_STATUS_BLOCK20, nullptr);
    back->DoFrameCallback(5, nullptr);
    EXPECT_EQ(log.Statuses(), std::vector<std::uint32_t>({1, 2, 3, 4, 5}));
    EXPECT_EQ(buffer, completed);
}

TEST_F(LodenCapture, TheEndOfBlockTwentyCompletesAFrameToo)
{
    Ready();
    sim->UpdateFaults([](SimFaults& f) {
        f.frameStatus = 254;
        f.frameStatus2 = FireC_FRAME_STATUS_BLOCK20;
    });
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitForEnd());
    EXPECT_EQ(log.Statuses(), std::vector<std::uint32_t>({1, 2, 3, 5}));
    EXPECT_TRUE(back->HasData(eImageInfoTag, 0));
}

TEST_F(LodenCapture, AHeaderOutsideTheSensorIsRefusedAsAnInvalidImage)
{
    Ready(Model::L75H, [](LodenTestBack& b) { b.endColumnShift = 5000; });
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitForEnd());
    const std::vector<StatusReport> reports = log.Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().status, 65539u);
    EXPECT_EQ(reports.back().step, 5u);
    EXPECT_FALSE(back->HasData(eImageInfoTag, 0));
    PIImageInfo info{};
    EXPECT_EQ(Get(eImageInfoTag, 0, &info, sizeof info), eQVP_UnableToGet);
    // The buffer is left as the frame arrived.
    const Bytes frame = SentFrame();
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 72 + kStillBytes, buffer.begin()));
}

TEST_F(LodenCapture, ATransferErrorEndsTheCaptureBeforeTheHostHearsOfIt)
{
    Ready();
    sim->UpdateFaults([](SimFaults& f) { f.frameStatus = 7; });
    struct Seen {
        Back_Loden* back;
        std::mutex lock;
        std::vector<std::pair<std::uint32_t, bool>> reports;
    } seen{back.get(), {}, {}};
    const auto callback = [](UInt32 status, UInt32, UInt32, void* user) {
        auto& s = *static_cast<Seen*>(user);
        const std::lock_guard<std::mutex> lock(s.lock);
        s.reports.emplace_back(status, s.back->IsAcquiring());
        return false;
    };
    ASSERT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 0, callback, &seen), 0);
    ASSERT_TRUE(WaitUntil([&] {
        const std::lock_guard<std::mutex> lock(seen.lock);
        return !seen.reports.empty() && seen.reports.back().first == 65538;
    }));
    const std::lock_guard<std::mutex> lock(seen.lock);
    EXPECT_FALSE(seen.reports.back().second);
    EXPECT_FALSE(back->HasData(eImageInfoTag, 0));
}

TEST_F(LodenCapture, AHostThatAsksToStopAbortsTheRunningCapture)
{
    Ready();
    log.stopAt = 1;
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitFor(1));
    ASSERT_TRUE(WaitUntil([&] { return !back->IsAcquiring() && !back->GetCamera().IsAcquiring(); }));
    EXPECT_EQ(log.Statuses(), std::vector<std::uint32_t>({1}));

    // A stop asked at completion aborts nothing: the capture already ended.
    log.stopAt = 5;
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitFor(5));
    EXPECT_TRUE(back->HasData(eImageInfoTag, 0));
}

TEST_F(LodenCapture, AnAbortByTheHostIsNotReportedAndLateStatusesReachNobody)
{
    Ready(Model::L75H, [](LodenTestBack& b) { b.exposure = 100.0; });
    ASSERT_EQ(Start(), 0);
    EXPECT_THROW(Start(), std::logic_error);
    ASSERT_EQ(back->AbortAcquisition(), 0);
    EXPECT_FALSE(back->IsAcquiring());
    EXPECT_THROW(back->AbortAcquisition(), std::logic_error);
    back->DoFrameCallback(5, nullptr);
    back->DoFrameCallback(2, nullptr);
    EXPECT_TRUE(log.Statuses().empty());
    EXPECT_FALSE(back->HasData(eImageInfoTag, 0));
}

TEST_F(LodenCapture, AStartIsRefusedWithoutEffectForABadBufferOrShot)
{
    Ready();
    const std::uint32_t requests = sim->GetCounters().frameRequests;
    const std::size_t writes = Read<std::size_t>([](LodenTestBack& b) { return b.features.Writes().size(); });
    EXPECT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size() - 1), 0, &StatusLog::Callback, &log),
              eQVP_BadParameter);
    EXPECT_EQ(back->StartAcquisition(nullptr, std::uint32_t(buffer.size()), 0, &StatusLog::Callback, &log),
              eQVP_BadParameter);
    EXPECT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 1, &StatusLog::Callback, &log),
              eQVP_BadParameter);
    EXPECT_EQ(sim->GetCounters().frameRequests, requests);
    EXPECT_EQ(Read<std::size_t>([](LodenTestBack& b) { return b.features.Writes().size(); }), writes);
    EXPECT_FALSE(back->IsAcquiring());
    EXPECT_THROW(back->GetBlackRef(buffer.data(), std::uint32_t(buffer.size() - 1), 1.0, &StatusLog::Callback, &log),
                 XAssertion);
}

TEST_F(LodenCapture, StatesAreKeptInOrder)
{
    ConnectBack();
    UInt32 size = 0;
    EXPECT_THROW(back->EnableAcquisition(size), std::logic_error);
    EXPECT_THROW(Start(), std::logic_error);
    ASSERT_EQ(back->PrepareAcquisition(), 0);
    EXPECT_THROW(back->DisableAcquisition(), std::logic_error);
    ASSERT_EQ(back->EnableAcquisition(size), 0);
    EXPECT_THROW(back->EnableAcquisition(size), std::logic_error);
    EXPECT_THROW(back->Capture(), std::logic_error);
    ASSERT_EQ(back->DisableAcquisition(), 0);
    EXPECT_EQ(back->GetMinimumSize(), 0u);
    ASSERT_EQ(back->Disconnect(), 0);
    EXPECT_THROW(back->PrepareAcquisition(), std::logic_error);
}

TEST_F(LodenCapture, ARemoteCaptureRestartsAWaitingImageButLeavesABlackReferenceAlone)
{
    Ready();
    // A body that the back releases, and no release seen on input pin 1.
    host.Has(tk_fourcc("BOMO"), tk_fourcc("FESL"));
    Edit([](SimLodenBack& b) { b.SetInputLevel(1, 0); });
    const auto requests = [&] { return sim->GetCounters().frameRequests; };

    // An image completes; its buffer is the host's again.
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitForEnd());
    Edit([](SimLodenBack& b) { b.exposure = 100.0; });

    // A black reference waits for no body: nothing is restarted, and above
    // all no image goes into the buffer of the image before.
    Bytes black(buffer.size());
    StatusLog blackLog;
    ASSERT_EQ(back->GetBlackRef(black.data(), std::uint32_t(black.size()), 1.0, &StatusLog::Callback, &blackLog), 0);
    const std::uint32_t beforeBlack = requests();
    EXPECT_EQ(back->Capture(), 0);
    EXPECT_EQ(requests(), beforeBlack);
    EXPECT_TRUE(back->IsAcquiring());
    ASSERT_EQ(back->AbortAcquisition(), 0);

    // An image that waits is aborted and started again.
    ASSERT_EQ(Start(), 0);
    const std::uint32_t beforeImage = requests();
    EXPECT_EQ(back->Capture(), 0);
    EXPECT_GT(requests(), beforeImage);
    EXPECT_TRUE(back->IsAcquiring());
}

TEST_F(LodenCapture, AModeChangeWhileEnabledTellsTheHostTheNewSize)
{
    Ready();
    const std::uint64_t still = back->GetMinimumSize();
    host.Forget();
    std::uint32_t mode = tk_fourcc("4Sht");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    EXPECT_EQ(host.Count("ImageBufferSizeChanged"), 0u); // the same frame
    EXPECT_EQ(Read<std::uint16_t>([](LodenTestBack& b) { return b.power[1]; }), 1); // the scanner's power
    mode = tk_fourcc("Live");
    ASSERT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), 0);
    ASSERT_EQ(host.Count("ImageBufferSizeChanged"), 1u);
    EXPECT_NE(back->GetMinimumSize(), still);
    EXPECT_EQ(Read<std::uint16_t>([](LodenTestBack& b) { return b.power[1]; }), 0);

    buffer.assign(back->GetMinimumSize(), 0);
    ASSERT_EQ(Start(), 0);
    mode = tk_fourcc("1Sht");
    EXPECT_EQ(Set(eAcquisitionModeTag, 0, &mode, sizeof mode), eQVP_UnableToSet);
    ASSERT_TRUE(log.WaitForEnd());
}

TEST_F(LodenCapture, ABackPulledDuringACaptureReportsOneTransferError)
{
    Ready(Model::L75H, [](LodenTestBack& b) { b.exposure = 100.0; });
    ASSERT_EQ(Start(), 0);
    SimBus::Instance().Unplug(guid);
    ASSERT_TRUE(log.WaitFor(65538));
    EXPECT_FALSE(back->IsAcquiring());
    back->DoConnectionLost();
    EXPECT_EQ(log.Statuses(), std::vector<std::uint32_t>({65538}));
}

TEST_F(LodenCapture, ABusResetDuringACaptureEndsItOnceAndAReenabledBackCapturesAgain)
{
    Ready();
    sim->UpdateFaults([](SimFaults& f) { f.busResetAfterPackets = 1; });
    ASSERT_EQ(Start(), 0);
    ASSERT_TRUE(log.WaitForEnd());
    const std::vector<std::uint32_t> first = log.Statuses();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back(), 65537u); // the frame transfer went with the reset
    EXPECT_EQ(std::count_if(first.begin(), first.end(), [](std::uint32_t s) { return s > 65536; }), 1);
    EXPECT_FALSE(back->IsAcquiring());

    // The transfer opens anew once the reset is over.
    ASSERT_EQ(back->DisableAcquisition(), 0);
    UInt32 size = 0;
    ASSERT_TRUE(WaitUntil([&] {
        try {
            return back->EnableAcquisition(size) == 0;
        } catch (const XFuncErr&) {
            return false;
        }
    }));
    StatusLog again;
    ASSERT_EQ(back->StartAcquisition(buffer.data(), std::uint32_t(buffer.size()), 0, &StatusLog::Callback, &again), 0);
    ASSERT_TRUE(again.WaitForEnd());
    EXPECT_EQ(again.Statuses().back(), 5u);
}
