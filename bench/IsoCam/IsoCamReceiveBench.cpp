// The isochronous receive path: from a ring of filled packet slots into the
// client's frame buffer, next to a plain memcpy of the same bytes, and the
// whole simulated stream (request, packets through the simulated bus,
// receive, callback) reported beside them.
#include "StandaloneCamera.h"
#include "SimBasicBack.h"
#include "SimBus.h"
#include "SimCamera.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kPayload = 4096;
constexpr std::uint32_t kSlotSize = kPayload + 8;
constexpr std::uint32_t kChannel = 5;
constexpr std::uint64_t kGuid = (0xF46ull << 40) | (2ull << 16) | 1;

// A camera with a running acquisition of one frame that fills the whole ring.
struct ReceiveSetup {
    fci_state* state = fci_state_create();
    std::vector<std::uint8_t> ring = std::vector<std::uint8_t>(std::size_t(FCI_ISO_PACKETS) * kSlotSize);
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(std::size_t(FCI_ISO_PACKETS) * kPayload);
    fci_frame_buffer buffer;
    StandaloneCamera record{{&buffer}};
    fci_camera* camera = record.camera;
    std::vector<std::uint32_t> firstWords, lastWords;

    ReceiveSetup()
    {
        fci_set_stderr_enabled(false);
        camera->guid = kGuid;
        camera->valid = 1;
        camera->payload = std::int32_t(kPayload);
        camera->channel = std::int32_t(kChannel);
        camera->acquisitionRunning = 1;
        camera->frameInfo[0] = fci_frame_info{0, std::int32_t(FCI_ISO_PACKETS), 0, 0};
        camera->active[0] = &camera->frameInfo[0];
        buffer.data = frame.data();
        buffer.size = std::uint32_t(frame.size());
        fci_receivestatuslist_create(camera);
        camera->slotSize = kSlotSize;
        for (std::uint32_t k = 0; k < FCI_ISO_PACKETS; ++k) {
            std::uint8_t* slot = ring.data() + std::size_t(k) * kSlotSize;
            camera->slots.push_back(slot);
            for (std::uint32_t i = 0; i < kPayload; ++i)
                slot[4 + i] = std::uint8_t(k * 31 + i);
            std::uint32_t first, last;
            std::memcpy(&first, slot + 4, 4);
            std::memcpy(&last, slot + 4 + kPayload - 4, 4);
            firstWords.push_back(first);
            lastWords.push_back(last);
        }
        Fill();
    }

    ~ReceiveSetup() { fci_state_destroy(state); }

    // What the bus does: a header and the payload's end words in every slot.
    void Fill()
    {
        const std::uint32_t header = (kPayload << 16) | (1u << 14) | (kChannel << 8) | (0xAu << 4);
        for (std::uint32_t k = 0; k < FCI_ISO_PACKETS; ++k) {
            std::uint8_t* slot = camera->slots[k];
            slot[0] = std::uint8_t(header >> 24);
            slot[1] = std::uint8_t(header >> 16);
            slot[2] = std::uint8_t(header >> 8);
            slot[3] = std::uint8_t(header);
            std::memcpy(slot + 4, &firstWords[k], 4);
            std::memcpy(slot + 4 + kPayload - 4, &lastWords[k], 4);
        }
    }

    // The camera's frame status, sent before the frame's packets.
    void Status()
    {
        const std::uint8_t status[8] = {0, 5, 4, 1, 0, 0, 1, 0};
        fci_handle_arm_frame_status(state, camera, sizeof status, status);
    }
};

void BM_ReceiveRingToFrame(benchmark::State& s)
{
    ReceiveSetup setup;
    for (auto _ : s) {
        setup.Status();
        for (std::uint32_t group = 0; group < FCI_ISO_CB_PER_FRAME; ++group)
            fci_iso_read_handler(setup.state, setup.camera, group);
        benchmark::DoNotOptimize(setup.frame.data());
        s.PauseTiming();
        setup.Fill();
        s.ResumeTiming();
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(setup.frame.size()));
    if (setup.frame[4096 * 17 + 5] != std::uint8_t(17 * 31 + 5))
        s.SkipWithError("frame content differs");
}
BENCHMARK(BM_ReceiveRingToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemcpyFrame(benchmark::State& s)
{
    std::vector<std::uint8_t> source(std::size_t(FCI_ISO_PACKETS) * kPayload, 1);
    std::vector<std::uint8_t> frame(source.size());
    for (auto _ : s) {
        std::memcpy(frame.data(), source.data(), source.size());
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(frame.size()));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

struct FrameWaiter {
    std::mutex mutex;
    std::condition_variable cond;
    int frames = 0;
    static void Callback(fuint, fusrval user, PFireC_BUFFER)
    {
        auto* self = static_cast<FrameWaiter*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->frames;
        self->cond.notify_all();
    }
};

// One frame of 4000 packets per iteration through the whole simulated stream.
void BM_SimulatedStream(benchmark::State& s)
{
    setenv("ISOCAM_DIAGNOSTICS", "0", 1);
    SimBus& bus = SimBus::Instance();
    bus.Reset();
    bus.SetTimeScale(0);
    auto camera = std::make_shared<SimCamera>(kGuid);
    SimCamera::Config config;
    config.payload = kPayload;
    camera->SetConfig(config);
    camera->WithPersonality([](SimPersonality& p) {
        dynamic_cast<SimBasicBack&>(p).frameBytes[0] = FCI_ISO_PACKETS * kPayload;
    });
    bus.Plug(camera);
    FireC_Init(nullptr, nullptr);
    fuint count = 1;
    fuint64 guid = kGuid;
    while (FireC_FindCameras(~0ull, &count, &guid) != FireC_RES_OK || count != 1)
        count = 1;
    FireC_ConnectCamera(kGuid, nullptr, nullptr);
    FireC_FRAME_SEQUENCE* sequence = FireC_Alloc_FRAME_SEQUENCE(1);
    sequence->count = 1;
    sequence->frames[0] = FireC_FRAME_SEQUENCE_ENTRY{0, 0, 0};
    FireC_OpenFrameTransfer(kGuid, sequence);
    std::vector<std::uint8_t> frame(sequence->frames[0].size);
    FireC_Free(sequence);
    FireC_BUFFER buffer{frame.data(), fuint(frame.size())};
    FireC_BUFFER* buffers[1] = {&buffer};
    FrameWaiter waiter;
    FireC_ACQPARA* parameters = FireC_Alloc_ACQPARA(1);
    parameters->bufferCount = 1;
    parameters->buffers = buffers;
    parameters->repeat = 1;
    parameters->frameCount = 0;
    parameters->callback = &FrameWaiter::Callback;
    parameters->user = &waiter;
    for (auto _ : s) {
        const int before = waiter.frames;
        if (FireC_StartAcquisition(kGuid, parameters) != FireC_RES_OK) {
            s.SkipWithError("acquisition did not start");
            break;
        }
        std::unique_lock<std::mutex> lock(waiter.mutex);
        waiter.cond.wait(lock, [&] { return waiter.frames > before; });
        lock.unlock();
        FireC_AbortAcquisition(kGuid);
    }
    s.SetBytesProcessed(std::int64_t(s.iterations()) * std::int64_t(frame.size()));
    FireC_Free(parameters);
    FireC_Exit();
    bus.Reset();
}
BENCHMARK(BM_SimulatedStream)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
