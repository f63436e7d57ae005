// The simulated FireWire bus behind FwPlatform: one host adapter and any
// number of devices (SimNode).
//
// Devices act on one simulated time scale: a delay of d simulated seconds
// lasts d x TimeScale() real seconds. Timed device actions run on the bus
// thread. Everything the devices send to the host (writes into its address
// ranges, reads of its ranges, isochronous packets, notifications) goes
// through one ordered queue per host run loop and is delivered on that loop's
// thread, so the host sees the events in the order the devices made them and
// the bus never touches host memory from another thread. Isochronous packets
// go only into free slots; while the next slot is not free they wait (unless
// an overrun is asked for).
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
    // Packets of the frame (by index) that are not sent.
    std::vector<std::uint32_t> skipped;
    // Simulated seconds between two packets (one isochronous cycle).
    double interval = 125e-6;
};

class SIMBUS_EXPORT SimBus {
public:
    static SimBus& Instance();

    // ---- test hooks ----
    // Pulls every device, clears the counters and restores the defaults.
    void Reset();
    std::uint64_t AdapterGUID() const;
    void SetTimeScale(double realSecondsPerSimulatedSecond);
    double TimeScale() const;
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
    // Lets isochronous packets overwrite slots the host has not freed.
    void SetOverrun(bool on);

    std::uint16_t NodeIDOf(std::uint64_t guid) const;
    std::uint32_t Generation() const;
    std::size_t LiveAddressSpaces() const;
    std::size_t OpenInterfaces() const;
    std::uint64_t DroppedWrites() const;
    std::uint64_t PacketsDelivered() const;
    std::uint64_t CompletedCommands() const;
    // The platform object that FwPlatform::Get() hands out.
    FwPlatform* PlatformObject();

    // ---- services for devices ----
    std::recursive_mutex& Mutex() const;
    // Runs action on the bus thread after the simulated delay.
    void ScheduleLocked(SimNode* owner, double simulatedSeconds, std::function<void()> action);
    void CancelScheduledLocked(SimNode* owner);
    // Block write into the host's address range at address (48 bits);
    // false when no host range is there.
    bool WriteToHostLocked(SimNode& from, std::uint64_t address, std::vector<std::uint8_t> data);
    // Block read of the host's range (answered from its backing buffer).
    bool ReadFromHostLocked(SimNode& from, std::uint64_t address, std::uint32_t size, std::vector<std::uint8_t>& out);
    // The host range at address lost requests of this device.
    void SkippedToHostLocked(SimNode& from, std::uint64_t address, std::uint32_t count);
    void StreamLocked(SimNode& from, SimPacketRun run);
    // Runs action (bus lock held) when the delivery of everything the node
    // queued before it is done; on the bus thread when nothing is queued.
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
