// The FireWire services a camera library needs from the platform: the host
// adapters and nodes on the bus with their notifications, a device interface
// per node (open, close, block read and write at 48-bit offsets), pseudo
// address spaces on the host adapter that remote nodes write into or read
// from, and isochronous receive into the caller's packet slots.
//
// Every call-back is delivered on the run loop named when it was set up (for
// device interfaces: the loop their dispatcher was added to), one at a time
// and in the order the bus produced the events. The interface objects are
// thread-safe; a caller that removes a handler from another thread than the
// loop's must hold that thread off (no delivery is then half-way through).
#pragma once

#include "RunLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#define FWPLATFORM_EXPORT __attribute__((visibility("default")))

// Results of platform calls: 0 for success, otherwise a code whose top bits
// carry the system and subsystem fields (as platform codes do).
using FwResult = std::int32_t;
constexpr FwResult FwCode(std::uint32_t code) { return FwResult(0xE0000000u | code); }
constexpr FwResult kFwSuccess = 0;
constexpr FwResult kFwError = FwCode(0x2BC);
constexpr FwResult kFwNoMemory = FwCode(0x2BD);
constexpr FwResult kFwNoResources = FwCode(0x2BE);
constexpr FwResult kFwBadArgument = FwCode(0x2C2);
constexpr FwResult kFwNotOpen = FwCode(0x2CD);
constexpr FwResult kFwTimeout = FwCode(0x2D6);
constexpr FwResult kFwNotFound = FwCode(0x2F0);
constexpr FwResult kFwBusReset = FwCode(0x8010);
constexpr FwResult kFwAddressError = FwCode(0x8011);

// Messages of an interest notification.
constexpr std::uint32_t kFwMessageServiceIsTerminated = 0xE0000010;
constexpr std::uint32_t kFwMessageServiceIsSuspended = 0xE0000020; // bus reset begins
constexpr std::uint32_t kFwMessageServiceIsResumed = 0xE0000030;   // bus reset ended
constexpr std::uint32_t kFwMessageServiceIsRequestingClose = 0xE0000100;
constexpr std::uint32_t kFwMessageTopologyChanged = 0xE00087D2;

// Pseudo address space flag: reads are answered from the backing buffer.
constexpr std::uint32_t kFwAddressSpaceAutoReadReply = 8;

// Node id of a node that has none on the current bus.
constexpr std::uint16_t kFwNoNodeID = 0xFFFF;

// A 1394 address as the platform takes it.
struct FwAddress {
    std::uint16_t nodeID = 0;
    std::uint16_t addressHi = 0;
    std::uint32_t addressLo = 0;
    FwAddress() = default;
    FwAddress(std::uint16_t hi, std::uint32_t lo) : addressHi(hi), addressLo(lo) {}
};

// A platform object: a host adapter (local node) or a node on the bus.
class FwObject {
public:
    virtual ~FwObject() = default;
};
using FwObjectRef = std::shared_ptr<FwObject>;

enum class FwObjectClass { LocalNode, Device };

struct FwObjectInfo {
    std::uint64_t guid = 0;
    std::uint16_t nodeID = kFwNoNodeID;
    std::uint32_t generation = 0;
    bool generationKnown = false;
};

// A registered notification; destroying it ends the notification.
class FwNotification {
public:
    virtual ~FwNotification() = default;
};

using FwCommandID = std::uint64_t;

class FwPseudoAddressSpace {
public:
    // data is valid only during the call; every handler must complete its
    // command with ClientCommandIsComplete.
    using WriteHandler = std::function<void(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t length,
                                            const void* data, std::uint16_t srcNodeID, std::uint32_t destHi,
                                            std::uint32_t destLo, void* refCon)>;
    using ReadHandler = std::function<void(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t length,
                                           std::uint32_t offset, std::uint16_t srcNodeID, std::uint32_t destHi,
                                           std::uint32_t destLo, void* refCon)>;
    using SkippedHandler = std::function<void(FwPseudoAddressSpace& space, FwCommandID command, std::uint32_t skipped)>;

    // Destroying the space releases its addresses.
    virtual ~FwPseudoAddressSpace() = default;
    virtual void SetWriteHandler(WriteHandler handler) = 0;
    virtual void SetReadHandler(ReadHandler handler) = 0;
    virtual void SetSkippedPacketHandler(SkippedHandler handler) = 0;
    virtual FwResult TurnOnNotification() = 0;
    virtual void TurnOffNotification() = 0;
    virtual FwAddress GetFWAddress() const = 0;
    virtual void* GetBuffer() const = 0;
    virtual void* GetRefCon() const = 0;
    virtual void ClientCommandIsComplete(FwCommandID command, FwResult status) = 0;
};

// The remote node's side of an isochronous channel (the talker).
struct FwRemotePortCallbacks {
    // Speed code and the channels the talker may use: channel c is bit 63 - c.
    std::function<FwResult(int& speed, std::uint64_t& channels)> getSupported;
    std::function<FwResult(int speed, std::uint32_t channel)> allocatePort;
    std::function<FwResult()> releasePort;
    std::function<FwResult()> start;
    std::function<FwResult()> stop;
};

class FwRemoteIsochPort {
public:
    virtual ~FwRemoteIsochPort() = default;
    virtual void SetCallbacks(FwRemotePortCallbacks callbacks) = 0;
};

// Isochronous packet slots. Each slot takes one packet: its header quadlet in
// bus byte order (data length in bits 31..16, tag 15..14, channel 13..8,
// transaction code 7..4, sync 3..0), the payload, then a trailer quadlet.
// Slots and slotSize are quadlet-aligned. The platform's receive DMA fills
// the slots in ring order as packets arrive, from its own thread, and calls
// callProc(group) on the isochronous dispatcher's loop after the last slot of
// each group of packetsPerCallback slots. The header quadlet hands a slot
// over: zero while the receiver owns it; the platform writes it last, with
// release order, and the receiver reads it with acquire order before the
// payload and frees the slot by zeroing it, again with release order, once
// it has taken the packet. A packet that arrives while the next slot is not
// free is lost, and the ring stays where it is: a receiver that falls behind
// by more than the ring loses packets.
struct FwReceiveProgram {
    std::vector<std::uint8_t*> slots;
    std::uint32_t slotSize = 0;
    std::uint32_t packetsPerCallback = 0;
    std::function<void(std::uint32_t group)> callProc;
};

// The host's side of an isochronous channel (the listener).
class FwLocalIsochPort {
public:
    virtual ~FwLocalIsochPort() = default;
    virtual bool SupportsFinalize() const = 0;
    // Called on the isochronous dispatcher's loop once the channel has stopped.
    virtual FwResult SetFinalizeCallback(std::function<void()> finalize) = 0;
};

class FwIsochChannel {
public:
    virtual ~FwIsochChannel() = default;
    virtual FwResult AddListener(FwLocalIsochPort& listener) = 0;
    virtual FwResult SetTalker(FwRemoteIsochPort& talker) = 0;
    // Picks the channel from the talker's supported set.
    virtual FwResult AllocateChannel() = 0;
    virtual FwResult ReleaseChannel() = 0;
    virtual FwResult Start() = 0;
    virtual FwResult Stop() = 0;
    virtual FwResult TurnOnNotification() = 0;
    virtual void TurnOffNotification() = 0;
};

class FwDeviceInterface {
public:
    virtual ~FwDeviceInterface() = default;
    virtual FwResult Open() = 0;
    virtual void Close() = 0;
    // Synchronous block transfers at a 48-bit offset of the node.
    virtual FwResult Read(const FwAddress& address, void* buffer, std::uint32_t& size, bool failOnReset,
                          std::uint32_t generation) = 0;
    virtual FwResult Write(const FwAddress& address, const void* buffer, std::uint32_t size, bool failOnReset,
                           std::uint32_t generation) = 0;
    virtual FwResult AddCallbackDispatcherToRunLoop(RunLoop& loop) = 0;
    virtual void RemoveCallbackDispatcherFromRunLoop() = 0;
    virtual FwResult AddIsochCallbackDispatcherToRunLoop(RunLoop& loop) = 0;
    virtual void RemoveIsochCallbackDispatcherFromRunLoop() = 0;
    virtual FwResult TurnOnNotification() = 0;
    virtual void TurnOffNotification() = 0;
    // Host adapters: called on the dispatcher's loop when a bus reset has ended.
    virtual void SetBusResetDoneHandler(std::function<void()> handler) = 0;

    // Resources on the host adapter that the interface belongs to (or that
    // its node hangs on).
    virtual std::unique_ptr<FwPseudoAddressSpace> CreatePseudoAddressSpace(std::uint32_t size, void* refCon,
                                                                           std::uint32_t queueBytes,
                                                                           void* backing, std::uint32_t flags) = 0;
    virtual std::unique_ptr<FwRemoteIsochPort> CreateRemoteIsochPort(bool talking) = 0;
    virtual std::unique_ptr<FwLocalIsochPort> CreateLocalIsochPort(bool talking, FwReceiveProgram program) = 0;
    virtual std::unique_ptr<FwIsochChannel> CreateIsochChannel(bool doIRM, std::uint32_t packetSize, int speed) = 0;
};

class FWPLATFORM_EXPORT FwPlatform {
public:
    virtual ~FwPlatform() = default;

    // The platform of this process, or null when there is none.
    static FwPlatform* Get();

    // Calls published on loop for every object of the class that appears
    // from now on; the objects present now are returned in present.
    virtual std::unique_ptr<FwNotification> AddMatchingNotification(
        FwObjectClass objectClass, RunLoop& loop, std::function<void(const FwObjectRef&)> published,
        std::vector<FwObjectRef>& present) = 0;
    // Calls handler on loop with each message about the object. Fails (null)
    // once the object has been terminated, so a registration that succeeds
    // always gets the termination message in the end.
    virtual std::unique_ptr<FwNotification> AddInterestNotification(
        const FwObjectRef& object, RunLoop& loop, std::function<void(std::uint32_t message)> handler) = 0;
    virtual FwResult GetObjectInfo(const FwObjectRef& object, FwObjectInfo& info) = 0;
    // The host adapter a node hangs on, or null.
    virtual FwObjectRef GetLocalNode(const FwObjectRef& node) = 0;
    virtual std::shared_ptr<FwDeviceInterface> CreateDeviceInterface(const FwObjectRef& object) = 0;
};
