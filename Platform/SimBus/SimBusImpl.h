// Inside of the simulated bus: its registries, the timed-action scheduler,
// the delivery queues and the FwPlatform objects it hands out.
#pragma once

#include "SimBus.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <set>
#include <thread>

struct SimObjectImpl : FwObject {
    SimObjectImpl(std::uint64_t g, bool isAdapter) : guid(g), adapter(isAdapter) {}
    const std::uint64_t guid;
    const bool adapter;
    bool present = true;
};

// Where the call-backs of one device interface go.
struct SimDispatch {
    RunLoop* loop = nullptr;
    RunLoop* isochLoop = nullptr;
};

class SimAddressSpaceImpl;
class SimIsochChannelImpl;
class SimLocalPortImpl;
class SimDeviceInterfaceImpl;

// One item on its way to the host: asynchronous traffic in a loop's queue,
// or isochronous packets and their continuations in a node's transmit queue.
struct SimOutbound {
    enum class Kind { Write, ReadNote, Skipped, Notify, Packets, Continue };
    Kind kind = Kind::Notify;
    std::uint64_t owner = 0; // GUID of the node that sent it (0: the bus)
    std::uint64_t epoch = 0;
    // Write, ReadNote, Skipped
    std::uint64_t address = 0;
    std::vector<std::uint8_t> data;
    std::uint16_t srcNodeID = 0;
    std::uint32_t count = 0;
    // Notify runs unlocked; Continue runs with the bus lock held.
    std::function<void()> task;
    // Packets: when the run was streamed, and how many of its packets have
    // had their cycle.
    SimPacketRun run;
    RunLoop::Clock::time_point start;
    std::uint32_t sent = 0;
};

struct SimLoopQueue {
    std::deque<SimOutbound> items;
    int users = 0;
    bool posted = false;
};

struct SimNodeEntry {
    std::shared_ptr<SimNode> node;
    std::shared_ptr<SimObjectImpl> object;
    std::uint16_t nodeID = kFwNoNodeID;
    bool placed = true;
    std::uint64_t epoch = 1;
    // Isochronous runs and continuations, oldest first, and the earliest
    // moment of the node's next packet (one per cycle).
    std::deque<SimOutbound> transmit;
    RunLoop::Clock::time_point nextCycle{};
    bool transmitDue = false;
};

struct SimInterest {
    std::weak_ptr<SimObjectImpl> object;
    RunLoop* loop;
    std::function<void(std::uint32_t)> handler;
};

struct SimMatching {
    FwObjectClass objectClass;
    RunLoop* loop;
    std::function<void(const FwObjectRef&)> handler;
};

struct SimScheduled {
    SimNode* owner;
    std::function<void()> action;
};

class SimPlatformImpl;

struct SimBus::Impl {
    using Clock = RunLoop::Clock;

    Impl();
    ~Impl();

    mutable std::recursive_mutex mutex;
    std::condition_variable_any wake;
    std::thread thread;
    bool stopping = false;
    std::multimap<std::pair<Clock::time_point, std::uint64_t>, SimScheduled> scheduled;
    std::uint64_t sequence = 0;

    double timeScale = 1.0;
    // The simulated clock: simulated seconds at realBase, then timeScale
    // real seconds per simulated second.
    double simulatedBase = 0;
    Clock::time_point realBase = Clock::now();
    const std::uint64_t adapterGUID = 0x0000E60000AD0001ull;
    std::shared_ptr<SimObjectImpl> adapterObject;
    std::vector<SimNodeEntry> nodes;
    std::uint32_t generation = 1;
    std::uint16_t topologyShift = 0;
    bool resetting = false;

    std::uint64_t nextRegistration = 1;
    std::map<std::uint64_t, SimInterest> interests;
    std::map<std::uint64_t, SimMatching> matchings;
    std::map<std::uint64_t, SimAddressSpaceImpl*> spaces; // by first address
    std::uint64_t nextSpaceAddress = 0x0001'0000'0000ull;
    std::map<std::uint32_t, SimIsochChannelImpl*> channels; // by allocated channel
    std::set<SimIsochChannelImpl*> allChannels;
    std::map<std::uint64_t, SimLocalPortImpl*> localPorts;
    std::map<std::uint32_t, std::uint64_t> reservedChannels; // channel -> device GUID
    std::map<std::uint64_t, SimDeviceInterfaceImpl*> interfaces;
    std::map<RunLoop*, SimLoopQueue> queues;

    std::uint64_t droppedWrites = 0;
    std::uint64_t packetsDelivered = 0;
    std::uint64_t packetsLost = 0;
    std::uint64_t completedCommands = 0;
    std::uint64_t nextCommand = 1;

    std::unique_ptr<SimPlatformImpl> platform;

    // The devices' work that runs off the bus thread, without the bus lock,
    // one piece after another (its own lock; never taken before the bus's).
    std::mutex offBusMutex;
    std::condition_variable offBusWake;
    std::deque<std::function<void()>> offBus;
    bool offBusStopping = false;
    std::thread offBusThread;

    void ThreadMain();
    void OffBusMain();
    void PutOffBus(std::function<void()> work);
    // Bus lock not held.
    void WaitOffBusIdle();
    Clock::time_point Due(double simulatedSeconds) const;
    double SimulatedNow() const;
    Clock::time_point RealTimeOf(double simulated) const;
    void Schedule(SimNode* owner, Clock::time_point due, std::function<void()> action);

    SimNodeEntry* Entry(std::uint64_t guid);
    SimNodeEntry* Entry(const SimObjectImpl* object);
    SimAddressSpaceImpl* SpaceAt(std::uint64_t address, std::uint32_t length);
    std::uint16_t AssignNodeID() const;

    void AcquireLoop(RunLoop* loop);
    void ReleaseLoop(RunLoop* loop);
    void Push(RunLoop* loop, SimOutbound item);
    void EnsurePosted(RunLoop* loop);
    void Deliver(RunLoop* loop);
    bool StillCurrent(const SimOutbound& item);
    // Sends what is due of the node's transmit queue and schedules itself
    // for the rest (bus thread).
    void Transmit(std::uint64_t guid);
    void ScheduleTransmit(SimNodeEntry& entry, Clock::time_point at);
    // When packet `sent` of the run may go: its cycle, and its rows read.
    Clock::time_point PacketDue(const SimNodeEntry& entry, const SimOutbound& item) const;
    // Writes one packet into the next slot of the channel's listener, or
    // loses it.
    void ReceivePacket(const SimPacketRun& run, std::uint32_t index);

    void NotifyInterest(const std::shared_ptr<SimObjectImpl>& object, std::uint32_t message);
    void NotifyPublished(const std::shared_ptr<SimObjectImpl>& object, FwObjectClass objectClass);
    void NotifyResetDone();
    void Unplug(std::uint64_t guid);
    void ResetBegin();
    void ResetEnd();
};
