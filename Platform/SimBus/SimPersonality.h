// What makes one kind of camera back: its answers to operate commands, its
// data sets, its frame-feature registers and the frames it sends. SimCamera
// runs the request protocol that all these backs share and asks its
// personality for the content. Every call is made with the bus lock held.
#pragma once

#include "SimFrameFeatures.h"

#include <cstdint>
#include <vector>

class SimPersonality {
public:
    // Success codes of data transfers.
    static constexpr std::uint32_t kDataOk = 0x300;
    static constexpr std::uint32_t kDataUnknownId = 0xE10;
    static constexpr std::uint32_t kDataFalseSet = 0xE11;
    static constexpr std::uint32_t kDataFalseLength = 0xE12;

    virtual ~SimPersonality() = default;

    // One operate or batch command as the host filled its eight words. Fills
    // the 32 answer words and returns the error code (0 = success); the
    // camera puts the command code and the error into answer word 0 itself.
    virtual std::uint8_t Operate(const std::uint32_t (&command)[8], std::uint32_t (&answer)[32]) = 0;

    // Data blocks in their original byte order; the result is a success code.
    virtual std::uint32_t WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                                    const std::vector<std::uint8_t>& data) = 0;
    virtual std::uint32_t ReadData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&parameter)[8],
                                   std::uint32_t length, std::vector<std::uint8_t>& data) = 0;

    virtual SimFrameFeatures& Features() = 0;
    // Bytes of a frame of this index; 0 when the back has no such frame.
    virtual std::uint32_t FrameBytes(std::uint32_t frameIndex) const = 0;
    virtual std::uint8_t FrameRepetitions(std::uint32_t) const { return 1; }
    // Simulated seconds from the start of an acquisition to the first packet.
    virtual double ExposureSeconds(std::uint32_t frameIndex) const = 0;
    virtual void RenderFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                             std::vector<std::uint8_t>& out) = 0;
};
