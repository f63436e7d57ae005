#include "SimLodenSequencer.h"

namespace {

constexpr std::uint8_t kLow = 1, kHigh = 2, kFalling = 4, kRising = 5, kEitherEdge = 6;

bool High(std::uint8_t level)
{
    return level == 2;
}

bool CanHappen(std::uint8_t event)
{
    return event == kLow || event == kHigh || event == kFalling || event == kRising || event == kEitherEdge;
}

} // namespace

std::uint8_t SimLodenSequencer::StatusOf(std::uint32_t block)
{
    switch (block) {
    case kIntegrationStart:
        return 2;
    case kIntegrationEnd:
        return 4;
    case kTransferStart:
        return 3;
    default:
        return std::uint8_t(32 + block);
    }
}

bool SimLodenSequencer::Enabled(std::uint32_t block) const
{
    const std::uint16_t word = mBack.Register(block < 16 ? kEnable1 : kEnable2, mFrame);
    return (word >> (block % 16)) & 1;
}

bool SimLodenSequencer::Notified(std::uint32_t block) const
{
    const std::uint16_t word = mBack.Register(block < 16 ? kNotify1 : kNotify2, mFrame);
    return (word >> (block % 16)) & 1;
}

std::uint16_t SimLodenSequencer::BlockValue(std::uint32_t block) const
{
    return mBack.Register(std::uint8_t(kFirstBlockId + block), mFrame);
}

void SimLodenSequencer::Start(std::uint32_t frame, std::uint32_t repetition, std::function<void()> transfer)
{
    Stop();
    mActive = true;
    mFrame = frame;
    mRepetition = repetition;
    mIntegrationStarted = mIntegrationEnded = false;
    mRecord = Record();
    mRecord.frame = frame;
    mRecord.programStart = mBack.Now();
    Run(0, kTransferStart, [this, transfer = std::move(transfer)] {
        // Without the fixed steps the sensor integrates over the whole program.
        if (!mIntegrationStarted)
            mRecord.integrationStart = mRecord.programStart;
        if (!mIntegrationEnded)
            mRecord.integrationEnd = mBack.Now();
        transfer();
    });
}

void SimLodenSequencer::Finish(std::function<void(std::uint8_t, std::uint8_t)> done)
{
    if (!mActive) {
        done(kFrameSent, 0);
        return;
    }
    Run(kTransferStart + 1, kLastBlock, [this, done = std::move(done)] {
        mActive = false;
        if (Enabled(kLastBlock) && Notified(kLastBlock))
            done(kEndWithStatus2, kLastBlockStatus);
        else
            done(kFrameSent, 0);
    });
}

void SimLodenSequencer::Stop()
{
    ++mGeneration;
    mActive = false;
    mWaiting = false;
    mThen = nullptr;
}

void SimLodenSequencer::Run(std::uint32_t first, std::uint32_t last, std::function<void()> then)
{
    mNext = first;
    mLast = last;
    mThen = std::move(then);
    Continue();
}

void SimLodenSequencer::Continue()
{
    const std::uint64_t generation = mGeneration;
    while (mNext <= mLast) {
        const std::uint32_t block = mNext;
        if (!Enabled(block)) {
            ++mNext;
            continue;
        }
        if (!Execute(block))
            return;
        Completed(block);
        if (generation != mGeneration)
            return;
    }
    std::function<void()> then = std::move(mThen);
    mThen = nullptr;
    if (then)
        then();
}

bool SimLodenSequencer::Execute(std::uint32_t block)
{
    const std::uint16_t value = BlockValue(block);
    const std::uint8_t index = std::uint8_t(value >> 8);
    const std::uint32_t count = (value >> 4) & 0xF;
    switch (value & 0xF) {
    case kWaitForPinEvent: {
        bool any = false;
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint8_t event = std::uint8_t((value >> (4 + 3 * k)) & 7);
            mEvents[k] = event;
            any = any || CanHappen(event);
            const bool high = High(mBack.InputLevel(k + 1));
            if ((event == kLow && !high) || (event == kHigh && high))
                return true;
        }
        if (!any)
            return true;
        mWaiting = true;
        return false;
    }
    case kPinAction: {
        std::array<std::uint8_t, 6> actions;
        for (std::uint32_t k = 0; k < 6; ++k)
            actions[k] = std::uint8_t((value >> (4 + 2 * k)) & 3);
        mBack.DriveOutputs(actions);
        return true;
    }
    case kDelay: {
        std::uint32_t ticks = 0;
        for (std::uint32_t i = 0; i < count && i < 2; ++i)
            ticks |= std::uint32_t(mBack.Register(std::uint8_t(index + i), mFrame)) << (16 * i);
        if (ticks == 0)
            return true;
        const std::uint64_t generation = mGeneration;
        mBack.After(ticks * kTickSeconds, [this, generation, block] {
            if (generation != mGeneration)
                return;
            Completed(block);
            Continue();
        });
        return false;
    }
    case kScannerPosition:
        mBack.MoveScanner(mBack.Register(index, mFrame),
                          count >= 2 ? mBack.Register(std::uint8_t(index + 1), mFrame) : std::uint16_t(0));
        return true;
    case kFixed:
        if (block == kIntegrationStart) {
            mIntegrationStarted = true;
            mRecord.integrationStart = mBack.Now();
        } else if (block == kIntegrationEnd) {
            mIntegrationEnded = true;
            mRecord.integrationEnd = mBack.Now();
        }
        return true;
    default:
        return true;
    }
}

void SimLodenSequencer::Completed(std::uint32_t block)
{
    mRecord.blocks.push_back(std::uint8_t(block));
    ++mNext;
    // Block 20's report rides on the completion of the frame.
    if (block != kLastBlock && Notified(block))
        mBack.Status(StatusOf(block), mFrame, mRepetition, 0);
}

void SimLodenSequencer::InputChanged(std::uint32_t pin, std::uint8_t before, std::uint8_t after)
{
    if (!mActive || !mWaiting || pin < 1 || pin > 4)
        return;
    const std::uint8_t event = mEvents[pin - 1];
    const bool was = High(before);
    const bool is = High(after);
    const bool met = (event == kLow && !is) || (event == kHigh && is) || (event == kFalling && was && !is) ||
                     (event == kRising && !was && is) || (event == kEitherEdge && was != is);
    if (!met)
        return;
    mWaiting = false;
    Completed(mNext);
    Continue();
}
