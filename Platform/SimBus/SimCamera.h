// A simulated camera back: the request block at 0xA000_0000_0000 (host GUID
// and valid mark, answer-range announcements, operate commands, frame and
// data requests), its answers into the host's ranges and its frame stream.
// What the back answers is its personality's; the faults make it misbehave.
//
// The public members lock the bus and may be called from any thread.
#pragma once

#include "SimBus.h"
#include "SimFaults.h"
#include "SimPersonality.h"

#include <deque>
#include <functional>
#include <memory>
#include <random>

class SIMBUS_EXPORT SimCamera : public SimNode {
public:
    static constexpr std::uint64_t kRequestBlock = 0xA000'0000'0000ull;
    static constexpr std::uint64_t kHostGUID = 0x00;
    static constexpr std::uint64_t kValid = 0x08;
    static constexpr std::uint64_t kHostAddress = 0x10;
    static constexpr std::uint64_t kCommand = 0x30;
    static constexpr std::uint64_t kFrameRequest = 0x60;
    static constexpr std::uint64_t kDataRequest = 0x90;
    static constexpr std::uint64_t kBlockSize = 0xB0;
    static constexpr std::uint32_t kHeldMark = 0x11111111;
    static constexpr std::uint32_t kReleasedMark = 0x44444444;

    struct Config {
        // Simulated seconds between a request and its answer, and the most
        // that is added at random to each (seeded by jitterSeed). Answers
        // still leave in the order of their requests.
        double answerLatency = 100e-6;
        double answerJitter = 20e-6;
        std::uint64_t jitterSeed = 0x5EED;
        // The isochronous channel asked of the bus (the next free one is taken).
        std::uint32_t channel = 5;
        std::uint8_t speed = 2;
        // Payload bytes per isochronous packet, one packet per cycle: half of
        // what S400 carries in a cycle, which leaves the other half of the
        // bus's isochronous bandwidth to other nodes (16 MB/s).
        std::uint32_t payload = SimBus::kMaxPayloadS400 / 2;
        // Largest block write of read data.
        std::uint32_t dataChunk = 2048;
        // Simulated seconds between two frames of an acquisition.
        double frameGap = 0;
    };

    struct Counters {
        std::uint32_t operate = 0;
        std::uint32_t batches = 0;
        std::uint32_t batchCommands = 0;
        std::uint32_t dataToCamera = 0;
        std::uint32_t dataFromCamera = 0;
        std::uint32_t frameRequests = 0;
        std::uint32_t hostAddressWrites = 0;
        std::vector<std::uint8_t> lastFrameRequest; // bytes in host quadlet order
        std::uint32_t lastBatchBytes = 0;
        // Every frame status written (status, status2), oldest first.
        std::vector<std::pair<std::uint8_t, std::uint8_t>> frameStatuses;
        std::uint32_t lastDataLength = 0;
        std::uint16_t lastOperateId = 0;
    };

    struct SentFrame {
        std::uint32_t frameIndex = 0;
        std::uint32_t repetition = 0; // counted from 1
        std::uint64_t serial = 0;
        std::shared_ptr<const std::vector<std::uint8_t>> data;
    };

    SimCamera(std::uint64_t guid, std::unique_ptr<SimPersonality> personality = nullptr);
    ~SimCamera() override;

    void SetConfig(const Config& config);
    Config GetConfig() const;
    void UpdateFaults(const std::function<void(SimFaults&)>& change);
    void WithPersonality(const std::function<void(SimPersonality&)>& use);
    std::uint64_t HostGUID() const;
    std::uint32_t ValidMark() const;
    // Announced 48-bit address of an answer range by type (0: none).
    std::uint64_t AnswerRange(std::uint32_t type) const;
    // Makes the back look held (or released) by a host.
    void SetHolder(std::uint64_t hostGUID, std::uint32_t mark);
    Counters GetCounters() const;
    // Frames sent since the last acquisition start, oldest first.
    std::vector<SentFrame> SentFrames() const;
    bool Streaming() const;
    // Writes raw bytes into the host's message range.
    void SendMessage(std::vector<std::uint8_t> bytes);
    // Writes one frame status report into the host's frame-status range.
    void SendFrameStatus(std::uint8_t status, std::uint8_t frameIndex, std::uint8_t repetition, std::uint8_t status2);

    FwResult HostRead(std::uint64_t offset, void* buffer, std::uint32_t size) override;
    FwResult HostWrite(std::uint64_t offset, const void* data, std::uint32_t size) override;
    void PoweredOff() override;
    void BusResetBegins() override;

private:
    struct Ordered {
        std::uint32_t index;
        std::uint32_t packets;
        std::uint8_t repetitions;
    };
    struct Acquisition {
        bool running = false;
        std::vector<std::uint32_t> plan;
        bool continuous = false;
        std::uint32_t cycles = 1;
        std::uint32_t cycle = 0;
        std::size_t position = 0;
        std::uint32_t repetition = 0;
        std::uint64_t serial = 0;
    };

    bool TakeUnplugFault();
    bool TakeBusyFault(int& count);
    void Later(std::function<void()> action);
    void WriteWords(std::uint64_t address, const std::vector<std::uint32_t>& words, std::size_t bytes);
    void OnOperate(const std::uint32_t* words);
    void OnDataRequest(const std::uint32_t* words);
    void OnBatch(const std::vector<std::uint8_t>& block);
    void OnFrameRequest(const std::vector<std::uint8_t>& bytes);
    void SendReady(std::uint64_t address, std::uint8_t set, std::uint8_t dataId, std::uint32_t code, std::uint32_t length);
    void WriteFrameStatusLocked(std::uint8_t status, std::uint32_t frameIndex, std::uint32_t repetition,
                                std::uint8_t status2);
    void StartStreaming(std::vector<std::uint32_t> plan, std::uint32_t cycles, bool continuous);
    void StopStreaming();
    void EmitNextFrame(std::uint64_t epoch);
    void SendFrame(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition);
    // The frame's content is complete: it goes out.
    void SendRendered(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition, std::uint32_t payload,
                      std::shared_ptr<std::vector<std::uint8_t>> frame);
    // The frame's packets from first on, and its end.
    void SendFrameRest(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition, const SimPacketRun& run,
                       std::uint32_t first);
    // Packets first .. first+count-1 of the run, each duplicated one twice.
    void StreamPackets(const SimPacketRun& run, std::uint32_t first, std::uint32_t count);
    void FinishFrame(std::uint64_t epoch, std::uint32_t index, std::uint32_t repetition, std::uint8_t status,
                     std::uint8_t status2, const SimPacketRun* lastPacket);
    const Ordered* FindOrdered(std::uint32_t index) const;

    // What the personality may ask of this camera.
    class Port : public SimBackPort {
    public:
        explicit Port(SimCamera& camera) : mCamera(camera) {}
        void After(double simulatedSeconds, std::function<void()> action) override;
        void FrameStatus(std::uint8_t status, std::uint32_t frameIndex, std::uint32_t repetition,
                         std::uint8_t status2) override;

    private:
        SimCamera& mCamera;
    };

    Port mPort{*this};
    std::unique_ptr<SimPersonality> mPersonality;
    Config mConfig;
    SimFaults mFaults;
    Counters mCounters;
    std::uint8_t mRegisters[kBlockSize] = {};
    std::uint64_t mRanges[6] = {};
    std::vector<Ordered> mOrdered;
    bool mChannelOpen = false;
    std::uint32_t mChannel = 0;
    Acquisition mAcquisition;
    std::uint64_t mStreamEpoch = 1;
    std::deque<SentFrame> mSent;
    std::mt19937_64 mJitter{mConfig.jitterSeed};
    // Simulated time of the last answer scheduled (without fault latency).
    double mLastAnswer = 0;
};
