// The simulated FireWire bus behind FwPlatform: one host adapter and any
// number of devices (SimNode).
//
// Devices act on one simulated time scale: a delay of d simulated seconds
// lasts d x TimeScale() real seconds (1: the real pace; a test picks a
// smaller scale to run faster). Timed device actions run on the bus thread.
// Everything the devices send to the host as asynchronous traffic (writes
// into its address ranges, reads of its ranges, notifications) goes through
// one ordered queue per host run loop and is delivered on that loop's
// thread, so the host sees the events in the order the devices made them.
//
// Isochronous packets are the host adapter's receive DMA: the bus thread
// writes each packet into the next slot of the listener's ring in its own
// bus cycle, one packet per cycle and talker, and posts the call-procedure
// of a group to the listener's loop once the group's last slot is written.
// Nothing waits for the host: a packet that finds its slot not yet freed by
// the host is lost (the receive context stays at that slot, so the ring
// keeps its order), as when a host falls behind on the hardware.
//
// The test hooks below lock the bus themselves and may be called from any
// thread. Members ending in Locked are for devices, which run with the bus
// lock held.
#pragma once

#include "SimNode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// How fast a device reads a frame out of its sensor: the bytes before the
// first row are there at once, then one row of rowBytes every rowSeconds
// (simulated), `rows` rows in all. A packet goes no sooner than the rows it
// carries are read. rowSeconds 0: the whole frame is there at once.
struct SimReadoutPace {
    std::uint32_t leadBytes = 0;
    std::uint32_t rowBytes = 0;
    std::uint32_t rows = 0;
    double rowSeconds = 0;
};

// One run of isochronous packets of a frame: packets first .. first+count-1,
// each `payload` bytes of `frame` (zero-padded past its end).
struct SimPacketRun {
    std::shared_ptr<const std::vector<std::uint8_t>> frame;
    std::uint32_t payload = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t channel = 0;
    // Channel written into the packet headers (normally channel).
    std::uint32_t headerChannel = 0;
    bool reversedHeaders = false;
    // The sync field of the frame's first packet is 1 (the others' 0), as
    // backs mark where a frame begins; false: every packet carries 0.
    bool marksFrameStart = true;
    // Packets of the frame (by index) that are not sent.
    std::vector<std::uint32_t> skipped;
    // The frame's readout, counted from the moment the run is streamed.
    SimReadoutPace readout;
};

class SIMBUS_EXPORT SimBus {
public:
    // 1394 timing: isochronous cycles per second, and the largest isochronous
    // payload one packet may carry in a cycle at S400.
    static constexpr std::uint32_t kCyclesPerSecond = 8000;
    static constexpr double kCycleSeconds = 1.0 / kCyclesPerSecond;
    static constexpr std::uint32_t kMaxPayloadS400 = 4096;

    // While it lives, the host loops that listen on isochronous channels are
    // held: each of their threads is blocked in a task of the bus.
    class Stall {
    public:
        virtual ~Stall() = default;
    };

    static SimBus& Instance();

    // ---- test hooks ----
    // Pulls every device, clears the counters and restores the defaults.
    void Reset();
    std::uint64_t AdapterGUID() const;
    // Real seconds per simulated second (1 after Reset: the real pace).
    void SetTimeScale(double realSecondsPerSimulatedSecond);
    double TimeScale() const;
    // Simulated seconds since the bus came up.
    double Now() const;
    // Plugs a device in. Unplaced: published with node id 0xFFFF and an
    // unknown bus generation until Place() gives it an id.
    void Plug(const std::shared_ptr<SimNode>& node, bool placed = true);
    void Place(std::uint64_t guid);
    void Unplug(std::uint64_t guid);
    // A whole bus reset, or its two halves.
    void BusReset();
    void BusResetBegin();
    void BusResetEnd();
    // Gives every device a new node id (a new generation) and reports a
    // topology change.
    void ChangeTopology();
    // The platform asks the users of the object (a device or the adapter) to close it.
    void RequestClose(std::uint64_t guid);
    // Blocks the thread of every host loop that listens on an isochronous
    // channel now; returns once all of them are held.
    std::unique_ptr<Stall> StallReceivers();

    std::uint16_t NodeIDOf(std::uint64_t guid) const;
    std::uint32_t Generation() const;
    std::size_t LiveAddressSpaces() const;
    std::size_t OpenInterfaces() const;
    std::uint64_t DroppedWrites() const;
    std::uint64_t PacketsDelivered() const;
    // Packets that found the next slot of the host's ring not yet freed.
    std::uint64_t PacketsLost() const;
    std::uint64_t CompletedCommands() const;
    // The platform object that FwPlatform::Get() hands out.
    FwPlatform* PlatformObject();

    // ---- services for devices ----
    std::recursive_mutex& Mutex() const;
    // Runs action on the bus thread after the simulated delay, or at the
    // simulated time `at` (actions due at the same time run in the order
    // they were scheduled).
    void ScheduleLocked(SimNode* owner, double simulatedSeconds, std::function<void()> action);
    void ScheduleAtLocked(SimNode* owner, double at, std::function<void()> action);
    void CancelScheduledLocked(SimNode* owner);
    // Runs work on the bus's worker thread without the bus lock (work handed
    // off earlier first), then `then` on the bus thread if the node is still
    // on the bus. Reset waits for work under way.
    void OffBusLocked(SimNode& from, std::function<void()> work, std::function<void()> then);
    // Block write into the host's address range at address (48 bits);
    // false when no host range is there.
    bool WriteToHostLocked(SimNode& from, std::uint64_t address, std::vector<std::uint8_t> data);
    // Block read of the host's range (answered from its backing buffer).
    bool ReadFromHostLocked(SimNode& from, std::uint64_t address, std::uint32_t size, std::vector<std::uint8_t>& out);
    // The host range at address lost requests of this device.
    void SkippedToHostLocked(SimNode& from, std::uint64_t address, std::uint32_t count);
    // Queues the run behind the node's earlier ones; the bus thread sends
    // its packets one per cycle.
    void StreamLocked(SimNode& from, SimPacketRun run);
    // Runs action on the bus thread (bus lock held) once every packet the
    // node streamed before it has had its cycle.
    void AfterDeliveryLocked(SimNode& from, std::function<void()> action);
    // Drops the node's queued isochronous packets and continuations.
    void PurgeStreamsLocked(SimNode& from);
    // Isochronous channels of the bus's resource manager: the lowest free
    // channel from `wanted` on (the node's own one when it holds one), or -1.
    int ReserveChannelLocked(SimNode& node, std::uint32_t wanted);
    void ReleaseChannelLocked(SimNode& node);
    void UnplugLocked(std::uint64_t guid);
    void BusResetLocked();
    std::uint16_t NodeIDLocked(const SimNode& node) const;

    struct Impl;

private:
    SimBus();
    ~SimBus();
    std::unique_ptr<Impl> d;
    friend class SimNode;
};
