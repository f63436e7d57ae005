// A camera back with settable content: version and state answers, stored
// data sets, frame sizes and frame-feature registers, and generated frames.
// Backs of a real family derive from it or replace it as their own
// personality.
#pragma once

#include "SimPersonality.h"

#include <map>
#include <string>

class SIMBUS_EXPORT SimBasicBack : public SimPersonality {
public:
    // Command codes the back answers with fixed content.
    static constexpr std::uint8_t kCommandVersion = 1;
    static constexpr std::uint8_t kCommandState = 17;

    struct Version {
        std::uint8_t major = 2;
        std::uint8_t minor = 7;
        std::uint8_t day = 14;
        std::uint8_t month = 3;
        std::uint16_t year = 2016;
        std::string text = "simulated back firmware";
    };

    SimBasicBack();

    Version version;
    // Answer bytes 24 to 27 of the state command.
    std::uint8_t stateBytes[4] = {1, 0x0B, 0, 0xFF};
    // Error codes answered per command code (absent: 0).
    std::map<std::uint8_t, std::uint8_t> commandErrors;
    // Stored data sets by (data id, set number); a read answers its first bytes.
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> dataSets;
    // The last block written per (data id, set number).
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> written;
    std::map<std::uint32_t, std::uint32_t> frameBytes;
    std::map<std::uint32_t, std::uint8_t> frameRepetitions;
    double exposure = 0.001;
    std::uint64_t seed = 0x5EED;
    SimFrameFeatures features;
    // While set, a frame that is due waits before its readout until
    // ReleaseFrames, as a back waits for its trigger.
    bool holdFrames = false;
    std::size_t HeldFrames() const { return mHeld.size(); }
    void ReleaseFrames();
    // While set, a frame's content is made off the bus thread and this runs
    // there first, as a back that takes its time to read its sensor out.
    std::function<void()> readout;

    std::uint8_t Operate(const std::uint32_t (&command)[8], std::uint32_t (&answer)[32]) override;
    std::uint32_t WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                            const std::vector<std::uint8_t>& data) override;
    std::uint32_t ReadData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                           std::uint32_t length, std::vector<std::uint8_t>& data) override;
    SimFrameFeatures& Features() override { return features; }
    std::uint32_t FrameBytes(std::uint32_t frameIndex) const override;
    std::uint8_t FrameRepetitions(std::uint32_t frameIndex) const override;
    double ExposureSeconds(std::uint32_t) const override { return exposure; }
    std::function<void()> PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                                       std::vector<std::uint8_t>& out) override;
    void BeforeFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::function<void()> send) override;
    void AcquisitionStopped() override { mHeld.clear(); }
    void PoweredOff() override { mHeld.clear(); }

private:
    std::vector<std::function<void()>> mHeld;
};
