// Operate commands, command batches and data transfers against a simulated
// back, with the back's faults.
#include "IsoCamTestBus.h"

#include <cstring>
#include <random>
#include <thread>

namespace {

class IsoCamCommand : public IsoCamBus {
protected:
    void SetUp() override
    {
        IsoCamBus::SetUp();
        camera = PlugAndConnect(BackGuid(1));
    }
    // An operate command with a pattern in its words and an answer buffer.
    FireC_RES Operate(fuint code, fuint timeout, fuint (&answer)[32])
    {
        FireC_REQUEST request{};
        request.data[0] = code;
        for (int k = 1; k < 8; ++k)
            request.data[k] = 0x01000000u * fuint(k) + code;
        request.answer = answer;
        request.timeout = timeout;
        return FireC_OperateCommand(BackGuid(1), &request);
    }
    void Faults(const std::function<void(SimFaults&)>& change) { camera->UpdateFaults(change); }
    SimBasicBack& Back()
    {
        SimBasicBack* back = nullptr;
        camera->WithPersonality([&](SimPersonality& p) { back = dynamic_cast<SimBasicBack*>(&p); });
        return *back;
    }

    std::shared_ptr<SimCamera> camera;
};

TEST_F(IsoCamCommand, OperateCommandCopiesTheAnswerOfItsCommand)
{
    fuint answer[32] = {};
    ASSERT_EQ(Operate(0x42, 10000, answer), FireC_RES_OK);
    EXPECT_EQ(answer[0] & 0xFFFF, 0x42u);
    for (fuint k = 1; k < 8; ++k)
        EXPECT_EQ(answer[k], 0x01000000u * k + 0x42 + k) << k;
    EXPECT_EQ(answer[31], (31u * 0x01010101u) ^ 0x42u);
    FireC_REQUEST noAnswer{};
    noAnswer.data[0] = 0x43;
    noAnswer.timeout = 10000;
    EXPECT_EQ(FireC_OperateCommand(BackGuid(1), &noAnswer), FireC_RES_OK);
    EXPECT_EQ(FireC_OperateCommand(BackGuid(1), nullptr), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FireC_OperateCommand(BackGuid(2), &noAnswer), FireC_RES_CAMERA_DISCONNECTED);
}

TEST_F(IsoCamCommand, OperateAnswerFaultsGiveTheirCodes)
{
    const FaultRow rows[] = {
        {"wrong echo", [](SimFaults& f) { f.wrongEcho = 1; }, FireC_RES_COMMAND_RESPONSE_MISMATCH},
        {"error 3", [](SimFaults& f) { f.errorByte = 3, f.errorCount = 1; }, FireC_RES_COMMAND_ILLEGAL_PARAMETER},
        {"error 1", [](SimFaults& f) { f.errorByte = 1, f.errorCount = 1; }, FireC_RES_COMMAND_CODE_INVALID},
        {"error 0x80", [](SimFaults& f) { f.errorByte = 0x80, f.errorCount = 1; }, FireC_RES(23 - 128)},
        {"short answer", [](SimFaults& f) { f.responseALength = 128; }, FireC_RES_TIMEOUT_ERROR},
        {"dropped", [](SimFaults& f) { f.responseALength = 132, f.dropOperateAnswers = 1; }, FireC_RES_TIMEOUT_ERROR},
        // 100 simulated seconds are one second here: the answer comes long
        // after the time-out and is dropped.
        {"late", [](SimFaults& f) { f.extraLatency = 100; }, FireC_RES_TIMEOUT_ERROR},
    };
    for (const FaultRow& row : rows) {
        Faults(row.fault);
        fuint answer[32];
        // Rows that time out wait 40 ms; rows that expect an answer wait long
        // enough for any load.
        const bool timesOut = row.expected == FireC_RES_TIMEOUT_ERROR;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Operate(0x50, timesOut ? 40 : 10000, answer), row.expected) << row.name;
        if (timesOut) {
            EXPECT_GE(MsSince(start), 40) << row.name;
        }
    }
    Faults([](SimFaults& f) { f.extraLatency = 0; });
    fuint answer[32];
    EXPECT_EQ(Operate(0x50, 10000, answer), FireC_RES_OK);
}

TEST_F(IsoCamCommand, FixedCommandsReadVersionAndFpgaBytes)
{
    FireC_VERSION version{};
    ASSERT_EQ(FireC_GetCameraVersion(BackGuid(1), &version), FireC_RES_OK);
    EXPECT_EQ(version.major, 2u);
    EXPECT_EQ(version.minor, 7u);
    EXPECT_EQ(version.day, 14u);
    EXPECT_EQ(version.month, 3u);
    EXPECT_EQ(version.year, 2016u);
    EXPECT_STREQ(version.text, "simulated back firmware");
    fuint status = 0, caps = 0;
    ASSERT_EQ(FireC_GetFPGAStatus(BackGuid(1), &status), FireC_RES_OK);
    EXPECT_EQ(status, 1u);
    ASSERT_EQ(FireC_GetFPGALoadCapabilities(BackGuid(1), &caps), FireC_RES_OK);
    EXPECT_EQ(caps, 0x0Bu);
    camera->WithPersonality([](SimPersonality& p) { dynamic_cast<SimBasicBack&>(p).stateBytes[3] = 0; });
    caps = 77;
    EXPECT_EQ(FireC_GetFPGALoadCapabilities(BackGuid(1), &caps), FireC_RES_NOT_IMPLEMENTED);
    EXPECT_EQ(caps, 77u);
    EXPECT_EQ(FireC_GetFPGAStatus(BackGuid(1), nullptr), FireC_RES_ILLEGAL_PARAMETER);
}

// The default answer time-out of the fixed commands is one second.
TEST_F(IsoCamCommand, UnansweredFixedCommandTimesOutAfterOneSecond)
{
    Faults([](SimFaults& f) { f.dropOperateAnswers = 1; });
    FireC_VERSION version{};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(FireC_GetCameraVersion(BackGuid(1), &version), FireC_RES_TIMEOUT_ERROR);
    EXPECT_GE(MsSince(start), 1000);
}

TEST_F(IsoCamCommand, WaitingCommandEndsWhenTheCameraGoes)
{
    // Pulled off the bus while waiting: the command runs into its time-out.
    Faults([](SimFaults& f) { f.unplugOnNextRequest = true; });
    fuint answer[32];
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Operate(0x51, 60, answer), FireC_RES_TIMEOUT_ERROR);
    EXPECT_GE(MsSince(start), 60);
    ASSERT_TRUE(events.WaitCount(Event::Device, 1));

    // Disconnected by another thread while waiting: the command ends with -2.
    SimBus::Instance().Plug(camera);
    ASSERT_TRUE(events.WaitCount(Event::Device, 2));
    Faults([](SimFaults& f) { f.dropOperateAnswers = 1; });
    FireC_RES result = 0;
    std::thread waiter([&] { result = Operate(0x52, 10000, answer); });
    ASSERT_TRUE(WaitUntil([] { return FireC_GetInternalInfo()->operatePending == 1; }));
    EXPECT_EQ(FireC_DisconnectCamera(BackGuid(1)), FireC_RES_OK);
    waiter.join();
    EXPECT_EQ(fint(result), -2);
}

TEST_F(IsoCamCommand, BatchSendsOneBlockAndAnswersThroughTheCallback)
{
    fuint answer[32] = {};
    FireC_REQUEST commands[3] = {};
    FireC_REQUEST* list[3] = {&commands[0], &commands[1], &commands[2]};
    for (fuint i = 0; i < 3; ++i) {
        commands[i].data[0] = 0x60 + i;
        commands[i].data[3] = 0xA0B0C0D0u + i;
        commands[i].timeout = 10000;
    }
    commands[1].answer = answer;
    ASSERT_EQ(FireC_SendCommands(BackGuid(1), 3, list, &Recorder::ResponseCallback, &events), FireC_RES_OK);
    ASSERT_TRUE(events.WaitCount(Event::Response, 1));
    const auto responses = events.Of(Event::Response);
    EXPECT_EQ(responses[0].status, FireC_RESP_STATUS_ANSWERED);
    EXPECT_EQ(responses[0].pointer, &commands[1]);
    EXPECT_EQ(answer[0] & 0xFF, 0x61u);
    EXPECT_EQ(answer[3], 0xA0B0C0D1u + 3); // the back's answer to the second command's words
    const SimCamera::Counters counters = camera->GetCounters();
    EXPECT_EQ(counters.lastBatchBytes, 108u);
    EXPECT_EQ(counters.batchCommands, 3u);
    EXPECT_EQ(FireC_GetInternalInfo()->batchPending, 0);

    // An unanswered batch command calls back once, with the time-out status.
    Faults([](SimFaults& f) { f.dropBatchAnswers = 1; });
    commands[1].timeout = 30;
    ASSERT_EQ(FireC_SendCommands(BackGuid(1), 3, list, &Recorder::ResponseCallback, &events), FireC_RES_OK);
    ASSERT_TRUE(events.WaitCount(Event::Response, 2));
    EXPECT_EQ(events.Of(Event::Response)[1].status, FireC_RESP_STATUS_TIMEOUT);
    EXPECT_EQ(FireC_SendCommands(BackGuid(1), 0, list, &Recorder::ResponseCallback, &events),
              FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(FireC_SendCommands(BackGuid(1), 3, list, nullptr, &events), FireC_RES_ILLEGAL_PARAMETER);
}

std::vector<fuint8> Pattern(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<fuint8> bytes(size);
    for (auto& b : bytes)
        b = fuint8(gen());
    return bytes;
}

TEST_F(IsoCamCommand, DataBlocksArriveByteExactInBothDirections)
{
    for (const std::size_t size : {std::size_t(1), std::size_t(5), std::size_t(4096), std::size_t(100003)}) {
        std::vector<fuint8> data = Pattern(size, unsigned(size));
        fuint8 parameter[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        ASSERT_EQ(FireC_WriteDataToCamera(BackGuid(1), fuint(size), data.data(), 64, 1, parameter, 10000), FireC_RES_OK)
            << size;
        std::vector<fuint8> written;
        camera->WithPersonality([&](SimPersonality& p) { written = dynamic_cast<SimBasicBack&>(p).written[{64, 1}]; });
        EXPECT_TRUE(written == data) << size;

        std::vector<fuint8> stored = Pattern(size + 7, unsigned(size) + 1);
        camera->WithPersonality([&](SimPersonality& p) { dynamic_cast<SimBasicBack&>(p).dataSets[{84, 0}] = stored; });
        std::vector<fuint8> read(size + 4, 0xEE);
        ASSERT_EQ(FireC_ReadDataFromCamera(BackGuid(1), fuint(size), read.data(), 84, 0, nullptr, 10000), FireC_RES_OK)
            << size;
        EXPECT_TRUE(std::equal(read.begin(), read.begin() + long(size), stored.begin())) << size;
        EXPECT_TRUE(std::all_of(read.begin() + long(size), read.end(), [](fuint8 b) { return b == 0xEE; })) << size;
    }
    EXPECT_EQ(camera->GetCounters().lastDataLength, 100003u);
    EXPECT_EQ(FireC_ReadDataFromCamera(BackGuid(1), 4, nullptr, 84, 0, nullptr, 100), FireC_RES_ILLEGAL_PARAMETER);
    EXPECT_EQ(SimBus::Instance().LiveAddressSpaces(), 5u); // only the camera's answer ranges
}

TEST_F(IsoCamCommand, TransferFaultsGiveTheirCodes)
{
    const FaultRow rows[] = {
        {"not ready", [](SimFaults& f) { f.readyCode = 0xE01; }, FireC_RES_CAMERA_NOT_READY},
        {"transfer error", [](SimFaults& f) { f.readyCode = 0xE21; }, FireC_RES_TRANSFER_ERROR},
        {"unknown id", [](SimFaults& f) { f.readyCode = 0xE10; }, FireC_RES_UNKNOWN_DATA_ID},
        {"false set", [](SimFaults& f) { f.readyCode = 0xE11; }, FireC_RES_FALSE_SET_NUMBER},
        {"false length", [](SimFaults& f) { f.readyCode = 0xE12; }, FireC_RES_FALSE_DATA_LEN},
        {"illegal", [](SimFaults& f) { f.readyCode = 0xE14; }, FireC_RES_ILLEGAL_PARAMETER},
        {"user defined", [](SimFaults& f) { f.readyCode = 0xE85; }, FireC_RES(3717)},
        {"other", [](SimFaults& f) { f.readyCode = 0xE13; }, FireC_RES_FAILED},
        {"wrong data id", [](SimFaults& f) { f.readyWrongDataId = true; }, FireC_RES_FAILED},
        {"skipped request", [](SimFaults& f) { f.skipRequests = 1; }, FireC_RES_DATA_TRANSFER_ERROR},
        {"dropped ready", [](SimFaults& f) { f.dropReadyRecords = 1; }, FireC_RES_TIMEOUT_ERROR},
    };
    std::vector<fuint8> data = Pattern(64, 7);
    camera->WithPersonality([&](SimPersonality& p) { dynamic_cast<SimBasicBack&>(p).dataSets[{90, 2}] = data; });
    for (const FaultRow& row : rows) {
        // Only the row that times out waits briefly.
        const fuint timeout = row.expected == FireC_RES_TIMEOUT_ERROR ? 50 : 10000;
        for (const bool toCamera : {true, false}) {
            Faults(row.fault);
            std::vector<fuint8> buffer(data);
            const FireC_RES result =
                toCamera ? FireC_WriteDataToCamera(BackGuid(1), 64, buffer.data(), 90, 2, nullptr, timeout)
                         : FireC_ReadDataFromCamera(BackGuid(1), 64, buffer.data(), 90, 2, nullptr, timeout);
            EXPECT_EQ(result, row.expected) << row.name << (toCamera ? " to camera" : " from camera");
        }
    }
    std::vector<fuint8> buffer(64);
    EXPECT_EQ(FireC_ReadDataFromCamera(BackGuid(1), 64, buffer.data(), 91, 0, nullptr, 10000), FireC_RES_UNKNOWN_DATA_ID);
    EXPECT_EQ(FireC_GetInternalInfo()->transfersPending, 0);
}

} // namespace
