// A device on the simulated bus. Subclasses model what the device's firmware
// does with the host's register reads and writes; they answer through the
// bus services of SimBus (timed actions, writes into the host's address
// ranges, isochronous streams), which keep every delivery in one order.
//
// Every virtual below is called with the bus lock held, on the host's thread
// for HostRead/HostWrite and on the bus thread for the rest.
#pragma once

#include "FwPlatform.h"

#include <cstdint>
#include <memory>

#define SIMBUS_EXPORT __attribute__((visibility("default")))

class SimBus;

class SIMBUS_EXPORT SimNode : public std::enable_shared_from_this<SimNode> {
public:
    explicit SimNode(std::uint64_t guid);
    virtual ~SimNode();
    SimNode(const SimNode&) = delete;
    SimNode& operator=(const SimNode&) = delete;

    std::uint64_t GUID() const { return mGUID; }

    // Block transfers from the host at a 48-bit offset of the node.
    virtual FwResult HostRead(std::uint64_t offset, void* buffer, std::uint32_t size);
    virtual FwResult HostWrite(std::uint64_t offset, const void* data, std::uint32_t size);

    // The node was plugged in (power on) or pulled (power off: volatile state is lost).
    virtual void PoweredOn() {}
    virtual void PoweredOff() {}
    // A bus reset began: isochronous streams stop.
    virtual void BusResetBegins() {}

protected:
    SimBus& Bus() const;

private:
    const std::uint64_t mGUID;
};
