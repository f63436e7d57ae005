// What makes one kind of camera back: its answers to operate commands, its
// data sets, its frame-feature registers and the frames it sends. SimCamera
// runs the request protocol that all these backs share and asks its
// personality for the content. Every call is made with the bus lock held.
#pragma once

#include "SimBus.h"
#include "SimFrameFeatures.h"

#include <cstdint>
#include <functional>
#include <vector>

// The services of the camera a personality runs in, for backs that act on
// their own time (sequencers, pins). Called with the bus lock held.
class SimBackPort {
public:
    virtual ~SimBackPort() = default;
    // Runs action on the bus thread, bus lock held, after the simulated
    // delay; dropped when the back leaves the bus.
    virtual void After(double simulatedSeconds, std::function<void()> action) = 0;
    // Writes a frame status report into the host's frame-status range.
    virtual void FrameStatus(std::uint8_t status, std::uint32_t frameIndex, std::uint32_t repetition,
                             std::uint8_t status2) = 0;
};

class SimPersonality {
public:
    // Success codes of data transfers.
    static constexpr std::uint32_t kDataOk = 0x300;
    static constexpr std::uint32_t kDataUnknownId = 0xE10;
    static constexpr std::uint32_t kDataFalseSet = 0xE11;
    static constexpr std::uint32_t kDataFalseLength = 0xE12;
    // Status that ends a frame whose packets were all sent.
    static constexpr std::uint8_t kFrameSent = 5;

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
    // Simulated seconds from the start of an acquisition to its first frame.
    virtual double ExposureSeconds(std::uint32_t frameIndex) const = 0;
    // A frame of a running acquisition in two steps, as a back reads its
    // sensor out while the bus carries other transactions: this call, under
    // the bus lock, takes what it needs of the back and answers the work that
    // fills the rest of `out`, which then runs on another thread without the
    // lock (`out` lives until it has run). An empty answer: `out` is full.
    virtual std::function<void()> PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition,
                                               std::uint64_t serial, std::vector<std::uint8_t>& out) = 0;
    // The whole frame at once, on this thread: both steps.
    void RenderFrame(std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
                     std::vector<std::uint8_t>& out)
    {
        if (const std::function<void()> rest = PrepareFrame(frameIndex, repetition, serial, out))
            rest();
    }
    // How fast a frame of this index is read out of the sensor (default: at
    // once, so only the bus paces it).
    virtual SimReadoutPace ReadoutPace(std::uint32_t) const { return {}; }

    // ---- backs with a timeline of their own ----
    // The camera the personality runs in; given once, before anything else.
    virtual void Attach(SimBackPort&) {}
    // A frame of a running acquisition is due. The personality does what
    // comes before the frame's packets and then calls send, once.
    virtual void BeforeFrame(std::uint32_t, std::uint32_t, std::function<void()> send) { send(); }
    // The frame's packets are on their way. The personality calls finish,
    // once, with the status (and status2) that ends the frame.
    virtual void AfterFrame(std::uint32_t, std::uint32_t, std::function<void(std::uint8_t, std::uint8_t)> finish)
    {
        finish(kFrameSent, 0);
    }
    // The acquisition stopped (abort, close, bus reset): whatever the
    // personality had under way for it is dropped.
    virtual void AcquisitionStopped() {}
    // The back was pulled: its volatile state is lost.
    virtual void PoweredOff() {}
};
