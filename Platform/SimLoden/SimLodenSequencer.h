// The acquisition sequencer of a simulated Loden back. For each frame it runs
// the enabled acquisition blocks of the frame's slot in order, 0 to 20: a
// block waits for pin events, drives output pins, waits for the delay its
// registers hold, moves the scanner to the position its registers hold, or
// marks a fixed step (9 starts the integration, 16 ends it, 18 starts the
// transfer). The frame's packets go after block 18; blocks 19 and 20 follow
// them.
//
// A block whose notify bit is set reports its completion to the host when it
// is done: blocks 9, 16 and 18 with the statuses 2, 4 and 3, block n with
// 32 + n otherwise. The frame then completes once, after its last packet:
// with 254 and status2 52 when block 20 is enabled and notified (its report
// rides on the completion), else with 5.
//
// Block registers: bits 0-3 the type (0 wait for pin events, 1 pin action,
// 2 delay, 3 fixed step, 6 scanner position; others do nothing); a wait
// block holds four 3-bit input events from bit 4 (1 low, 2 high, 4 falling
// edge, 5 rising edge, 6 either edge; 0, 3 and 7 wait for nothing) and goes
// on at the first one that happens; an action block holds six 2-bit output
// actions from bit 4 (1 low, 2 high, 3 toggle); delay and scanner blocks
// name their first value register in bits 8-15 and the count in bits 4-7.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class SimLodenSequencer {
public:
    static constexpr std::uint32_t kBlocks = 21;
    static constexpr std::uint8_t kFirstBlockId = 80; // register of block 0
    static constexpr std::uint8_t kEnable1 = 28, kEnable2 = 29, kNotify1 = 26, kNotify2 = 27;
    static constexpr std::uint32_t kIntegrationStart = 9;
    static constexpr std::uint32_t kIntegrationEnd = 16;
    static constexpr std::uint32_t kTransferStart = 18;
    static constexpr std::uint32_t kLastBlock = 20;
    static constexpr double kTickSeconds = 250e-6;
    // Frame statuses.
    static constexpr std::uint8_t kFrameSent = 5;
    static constexpr std::uint8_t kEndWithStatus2 = 254;
    static constexpr std::uint8_t kLastBlockStatus = 52;

    enum BlockType : std::uint8_t {
        kWaitForPinEvent = 0,
        kPinAction = 1,
        kDelay = 2,
        kFixed = 3,
        kScannerPosition = 6,
    };

    // What the sequencer needs of its back. Called with the bus lock held.
    class Back {
    public:
        virtual ~Back() = default;
        virtual std::uint16_t Register(std::uint8_t id, std::uint32_t frame) const = 0;
        // Level of input pin (from 1): 2 is high, anything else low.
        virtual std::uint8_t InputLevel(std::uint32_t pin) const = 0;
        // The actions of an action block, output n + 1 in element n.
        virtual void DriveOutputs(const std::array<std::uint8_t, 6>& actions) = 0;
        virtual void MoveScanner(std::uint16_t x, std::uint16_t y) = 0;
        // The back's simulated clock, and an action after a simulated delay
        // (the clock then stands at its due time).
        virtual double Now() const = 0;
        virtual void After(double seconds, std::function<void()> action) = 0;
        virtual void Status(std::uint8_t status, std::uint32_t frame, std::uint32_t repetition,
                            std::uint8_t status2) = 0;
    };

    // What the last frame did.
    struct Record {
        std::uint32_t frame = 0;
        std::vector<std::uint8_t> blocks; // blocks run, in order
        double programStart = 0;
        double integrationStart = 0;
        double integrationEnd = 0;
    };

    static std::uint8_t StatusOf(std::uint32_t block);

    explicit SimLodenSequencer(Back& back) : mBack(back) {}

    // Runs blocks 0 to 18 of the frame slot; then calls transfer.
    void Start(std::uint32_t frame, std::uint32_t repetition, std::function<void()> transfer);
    // Runs blocks 19 and 20; then calls done with the completion.
    void Finish(std::function<void(std::uint8_t status, std::uint8_t status2)> done);
    // An input pin changed its level; a waiting block may go on.
    void InputChanged(std::uint32_t pin, std::uint8_t before, std::uint8_t after);
    // Drops the frame under way.
    void Stop();
    bool Running() const { return mActive; }
    bool Waiting() const { return mActive && mWaiting; }
    const Record& Last() const { return mRecord; }

private:
    bool Enabled(std::uint32_t block) const;
    bool Notified(std::uint32_t block) const;
    std::uint16_t BlockValue(std::uint32_t block) const;
    void Run(std::uint32_t first, std::uint32_t last, std::function<void()> then);
    void Continue();
    // Starts block n; false when it completes later.
    bool Execute(std::uint32_t block);
    void Completed(std::uint32_t block);

    Back& mBack;
    std::uint64_t mGeneration = 0;
    bool mActive = false;
    std::uint32_t mFrame = 0;
    std::uint32_t mRepetition = 0;
    std::uint32_t mNext = 0;
    std::uint32_t mLast = 0;
    std::function<void()> mThen;
    bool mWaiting = false;
    std::array<std::uint8_t, 4> mEvents{};
    bool mIntegrationStarted = false;
    bool mIntegrationEnded = false;
    Record mRecord;
};
