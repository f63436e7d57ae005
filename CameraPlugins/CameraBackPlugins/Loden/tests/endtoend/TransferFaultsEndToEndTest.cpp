// A Loden 75 H back whose frame stream goes wrong in one way per row: the
// faulty capture ends once, with the status that tells what happened, and
// the next capture on the still enabled camera carries the back's frame
// byte for byte.
#include "CaptureFaultMatrix.h"

namespace {

LodenEndToEnd* const gCore = LodenEndToEnd::Register(LodenEndToEnd::Model::L75H);

const FaultRow kRows[] = {
    {"OneDroppedPacket", [](SimFaults& f) { f.skipPackets = {3}; }, kTransferError},
    {"AStalledStream", [](SimFaults& f) { f.stallAfterPackets = 2; }, kTransferError},
    {"NoFrameStatus", [](SimFaults& f) { f.noFrameStatus = true; }, kTransferError},
    {"AShortFrameStatus", [](SimFaults& f) { f.frameStatusLength = 4; }, kTransferError},
    {"TheBacksOwnAbort", [](SimFaults& f) { f.frameStatus = 6; }, kAborted},
    {"TheBacksOwnTransferError", [](SimFaults& f) { f.frameStatus = 7; }, kTransferError},
    {"ReversedPacketHeaders", [](SimFaults& f) { f.reversedHeaders = true; }, kCompleted},
    {"WrongChannelPacketHeaders", [](SimFaults& f) { f.wrongChannelHeaders = true; }, kCompleted},
    {"ASpuriousStatusBeforeThePackets", [](SimFaults& f) { f.progressStatuses = {5}; }, kCompleted},
    {"TheStatusBeforeTheLastPacket", [](SimFaults& f) { f.statusBeforeLastPacket = true; }, kCompleted},
    {"ADuplicatedPacket", [](SimFaults& f) { f.duplicatePackets = {3}; }, kTransferError},
    {"AFrameHeaderLateWithinTheFrameTimeOut", [](SimFaults& f) { f.headerDelay = 0.5; }, kCompleted},
    {"AFrameHeaderLatePastTheFrameTimeOut", [](SimFaults& f) { f.headerDelay = 5.0; }, kTransferError},
    {"AFrameHeaderWithWrongContents", [](SimFaults& f) { f.wrongHeaderBytes = SimLodenBack::kHeaderBytes; },
     kInvalidImage},
};

class TransferFaults : public ::testing::TestWithParam<FaultRow> {};

} // namespace

TEST_P(TransferFaults, TheFaultyCaptureEndsOnceAndTheNextOneArrivesWhole)
{
    ExpectFaultThenCapture(*gCore, GetParam());
}

INSTANTIATE_TEST_SUITE_P(LodenEndToEnd, TransferFaults, ::testing::ValuesIn(kRows), FaultRowName);
