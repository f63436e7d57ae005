// A Loden 75 H back that answers the host's requests wrongly, late or not
// at all, or whose body never releases, in one way per row: the faulty
// capture's start is refused with a clear error, or the capture ends once,
// or the host aborts it; the next capture on the still enabled camera
// carries the back's frame byte for byte.
#include "CaptureFaultMatrix.h"

#include "WaitUntil.h"

namespace {

LodenEndToEnd* const gCore = LodenEndToEnd::Register(LodenEndToEnd::Model::L75H);

void BodyNeverReleases(SimLodenBack& back)
{
    back.cameraBody.releases = false;
}

void BodyReleases(SimLodenBack& back)
{
    back.cameraBody.releases = true;
}

// Waits until the back's program waits for the body, then aborts.
void AbortWhileTheBackWaits(LodenEndToEnd& core)
{
    ASSERT_TRUE(WaitUntil([&] { return core.Read<bool>([](SimLodenBack& back) { return back.ProgramWaiting(); }); }));
    EXPECT_NO_THROW(core.Camera().AbortAcquisition());
}

// The same with a back that refuses the first abort: the host hears of it,
// and the abort asked again ends the capture.
void AbortTwiceWhileTheBackWaits(LodenEndToEnd& core)
{
    ASSERT_TRUE(WaitUntil([&] { return core.Read<bool>([](SimLodenBack& back) { return back.ProgramWaiting(); }); }));
    EXPECT_ANY_THROW(core.Camera().AbortAcquisition());
    EXPECT_NO_THROW(core.Camera().AbortAcquisition());
}

const FaultRow kRows[] = {
    {"ALostStartAnswer", [](SimFaults& f) { f.dropStartAnswers = 1; }, kStartRefused},
    {"ALostFrameAnswer", [](SimFaults& f) { f.dropFrameAnswers = 1; }, kStartRefused},
    {"LostOperateAnswers", [](SimFaults& f) { f.dropOperateAnswers = 2; }, kCompleted},
    {"ExtraAnswerLatency", [](SimFaults& f) { f.extraLatency = 0.3; }, kCompleted},
    {"ABusyAnswerBeforeTheRealOne", [](SimFaults& f) { f.busyFrameAnswers = 1; }, kStartRefused},
    {"AFailedAnswerBeforeTheRealOne",
     [](SimFaults& f) {
         f.busyFrameAnswers = 1;
         f.busyCode = 5;
     },
     kStartRefused},
    {"ABackThatFallsSilent", [](SimFaults& f) { f.silent = true; }, kStartRefused},
    {"ABodyThatNeverReleasesThenAnAbort", [](SimFaults&) {}, kNoReport, BodyNeverReleases, BodyReleases,
     AbortWhileTheBackWaits},
    {"AnAbortTheBackRefusesOnce", [](SimFaults& f) { f.refuseAborts = 1; }, kNoReport, BodyNeverReleases,
     BodyReleases, AbortTwiceWhileTheBackWaits},
};

class RequestFaults : public ::testing::TestWithParam<FaultRow> {};

} // namespace

TEST_P(RequestFaults, TheFaultyCaptureEndsOnceAndTheNextOneArrivesWhole)
{
    ExpectFaultThenCapture(*gCore, GetParam());
}

INSTANTIATE_TEST_SUITE_P(LodenEndToEnd, RequestFaults, ::testing::ValuesIn(kRows), FaultRowName);
