// Several clients on several cameras at once: commands, transfers and frames
// run side by side while another thread watches the library's counters.
#include "IsoCamTestBus.h"

#include <atomic>
#include <mutex>
#include <string>
#include <random>
#include <thread>

namespace {

class IsoCamConcurrency : public IsoCamBus {
};

// One client's work on its own camera; failures are counted, not asserted,
// because gtest assertions belong to the main thread.
struct Client {
    fuint64 guid;
    std::shared_ptr<SimCamera> camera;
    Recorder events;
    std::atomic<int> failures{0};
    std::mutex lines;
    std::vector<int> failedLines;

    void Check(bool ok, int line = __builtin_LINE())
    {
        if (ok)
            return;
        ++failures;
        std::lock_guard<std::mutex> lock(lines);
        failedLines.push_back(line);
    }

    void Run(unsigned seed)
    {
        std::mt19937 gen(seed);
        Check(FireC_ConnectCamera(guid, &Recorder::DeviceCallback, &events) == FireC_RES_OK);
        for (int round = 0; round < 4; ++round) {
            fuint answer[32] = {};
            FireC_REQUEST request{};
            request.data[0] = 0x70 + fuint(round);
            request.data[5] = fuint(gen());
            request.answer = answer;
            request.timeout = 10000;
            Check(FireC_OperateCommand(guid, &request) == FireC_RES_OK);
            Check(answer[5] == request.data[5] + 5);

            std::vector<fuint8> data(1000 + gen() % 5000);
            for (auto& b : data)
                b = fuint8(gen());
            Check(FireC_WriteDataToCamera(guid, fuint(data.size()), data.data(), 64, 0, nullptr, 10000) == FireC_RES_OK);
            camera->WithPersonality([&](SimPersonality& p) {
                auto& back = dynamic_cast<SimBasicBack&>(p);
                Check(back.written[{64, 0}] == data);
                back.dataSets[{84, 0}] = data;
            });
            std::vector<fuint8> read(data.size());
            Check(FireC_ReadDataFromCamera(guid, fuint(read.size()), read.data(), 84, 0, nullptr, 10000) == FireC_RES_OK);
            Check(read == data);

            FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(1);
            sequence->count = 1;
            sequence->frames[0] = FireC_FRAME_SEQUENCE_ENTRY{0, 0, 0};
            Check(FireC_OpenFrameTransfer(guid, sequence) == FireC_RES_OK);
            std::vector<fuint8> frame(sequence->frames[0].size);
            FireC_Free(sequence);
            FireC_BUFFER buffer{frame.data(), fuint(frame.size())};
            FireC_BUFFER* buffers[1] = {&buffer};
            FireC_ACQPARA* parameters = FireC_Alloc_ACQPARA(1);
            parameters->bufferCount = 1;
            parameters->buffers = buffers;
            parameters->repeat = 1;
            parameters->frameCount = 0;
            parameters->callback = &Recorder::FrameCallback;
            parameters->user = &events;
            const std::size_t before = events.Of(Event::Frame).size();
            Check(FireC_StartAcquisition(guid, parameters) == FireC_RES_OK);
            FireC_Free(parameters);
            Check(events.WaitCount(Event::Frame, before + 1));
            const auto frames = events.Of(Event::Frame);
            const auto sent = camera->SentFrames();
            Check(frames.size() == before + 1 && !sent.empty() && frames.back().status == 5 &&
                  frames.back().data == *sent.back().data);
            Check(FireC_AbortAcquisition(guid) == FireC_RES_OK);
            Check(FireC_CloseFrameTransfer(guid) == FireC_RES_OK);
        }
        Check(FireC_DisconnectCamera(guid) == FireC_RES_OK);
    }
};

TEST_F(IsoCamConcurrency, ClientsOnSeparateCamerasWorkSideBySide)
{
    constexpr int kClients = 4;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto client = std::make_unique<Client>();
        client->guid = BackGuid(fuint(10 + i));
        client->camera = Plug(client->guid);
        clients.push_back(std::move(client));
    }
    Init();
    ASSERT_TRUE(WaitUntil([] {
        fuint count = 8;
        fuint64 guids[8] = {};
        return FireC_FindCameras(0, &count, guids) == FireC_RES_OK && count == kClients;
    }));
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            const FireC_INTERNAL_INFO info = *FireC_GetInternalInfo();
            if (info.cameras > kClients || info.activations < 0)
                clients[0]->failures += 1;
            FireC_GetFrameTransferMode(clients[0]->guid);
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] { clients[std::size_t(i)]->Run(unsigned(1394 + i)); });
    for (auto& t : threads)
        t.join();
    done = true;
    watcher.join();
    for (const auto& client : clients) {
        std::string where;
        for (int line : client->failedLines)
            where += std::to_string(line) + " ";
        EXPECT_EQ(client->failures, 0) << std::hex << client->guid << " at lines " << where;
    }
    EXPECT_EQ(FireC_GetInternalInfo()->cameras, 0);
}

TEST_F(IsoCamConcurrency, DisconnectRacingCommandsOnTheSameCameraNeverHangs)
{
    auto camera = Plug(BackGuid(20));
    Init();
    Connect(BackGuid(20));
    std::atomic<bool> stop{false};
    std::vector<std::thread> senders;
    for (int i = 0; i < 3; ++i)
        senders.emplace_back([&] {
            while (!stop) {
                fuint answer[32];
                FireC_REQUEST request{};
                request.data[0] = 0x33;
                request.answer = answer;
                request.timeout = 500;
                FireC_OperateCommand(BackGuid(20), &request);
                std::vector<fuint8> block(256, 7);
                FireC_WriteDataToCamera(BackGuid(20), 256, block.data(), 64, 0, nullptr, 500);
            }
        });
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(FireC_DisconnectCamera(BackGuid(20)), FireC_RES_OK);
        EXPECT_EQ(FireC_ConnectCamera(BackGuid(20), &Recorder::DeviceCallback, &events), FireC_RES_OK);
    }
    stop = true;
    for (auto& t : senders)
        t.join();
    EXPECT_EQ(FireC_GetInternalInfo()->operatePending, 0);
    EXPECT_EQ(FireC_GetInternalInfo()->transfersPending, 0);
}

} // namespace
