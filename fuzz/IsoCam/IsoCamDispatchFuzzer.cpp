// Arbitrary writes and reads of a node into the host's address ranges, taken
// in by IsoCam's address dispatch: the range tag picks the answer handler,
// the writing node the camera, the address the pending transfer. The camera
// is the one of the answer handlers' fuzz target, listed as connected in the
// library state that the dispatch finds.
//
// Input: a sequence of records {u8 tag, u8 route, u8 length, length bytes}.
// The tag byte picks one of the range tags (or, past them, is the tag
// itself); route bit 0 makes the write come from another node, bits 1-2
// pick the address (the data, ready and read ranges of the pending
// transfers, or a stray one), bit 3 makes it a read, bit 4 a report of
// skipped requests, and bits 5-7 move the address within its range.
#include "AnswerWorld.h"

#include <iterator>
#include <vector>

namespace {

constexpr std::uint16_t kNode = 0xFFC2;
constexpr std::uint32_t kTags[] = {ARM_TAG_CODE_RESPONSE_A,  ARM_TAG_CODE_RESPONSE_B, ARM_TAG_CODE_MESSAGE,
                                   ARM_TAG_CODE_FRAME_STATUS, ARM_TAG_CODE_FRAME_PARAM, ARM_TAG_WRITE_DATA,
                                   ARM_TAG_WRITE_DATA_READY,  ARM_TAG_READ_DATA,       ARM_TAG_READ_DATA_2};
constexpr std::uint64_t kAddresses[] = {0x1000, 0x2000, 0x3000, 0x7FF0};

// The host's address range as the dispatch sees it: a buffer, and commands
// that complete at once.
class HostRange : public FwPseudoAddressSpace {
public:
    void SetWriteHandler(WriteHandler) override {}
    void SetReadHandler(ReadHandler) override {}
    void SetSkippedPacketHandler(SkippedHandler) override {}
    FwResult TurnOnNotification() override { return kFwSuccess; }
    void TurnOffNotification() override {}
    FwAddress GetFWAddress() const override { return FwAddress{}; }
    void* GetBuffer() const override { return const_cast<std::uint8_t*>(mBuffer); }
    void* GetRefCon() const override { return nullptr; }
    void ClientCommandIsComplete(FwCommandID, FwResult) override {}

private:
    std::uint8_t mBuffer[64] = {};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AnswerWorld::World world;
    world.camera->nodeId = kNode;
    fci_camera_ref(world.camera);
    lnode_t* listed = lnode_create(world.camera);
    list_append(world.state->cameras, listed);
    isocam_g_data.store(world.state, std::memory_order_release);

    HostRange space;
    FwCommandID command = 0;
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint8_t tagByte = data[at];
        const std::uint8_t route = data[at + 1];
        const std::uint32_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        // The bytes are copied so that a handler reading past its length is caught.
        std::vector<std::uint8_t> bytes(data + at + 3, data + at + 3 + length);
        at += 3 + length;

        const std::uint32_t tag = tagByte < std::size(kTags) ? kTags[tagByte] : tagByte;
        const std::uint16_t node = (route & 1) ? std::uint16_t(kNode - 1) : kNode;
        const std::uint64_t address = kAddresses[(route >> 1) & 3] + 8u * (route >> 5);
        const auto hi = std::uint32_t(address >> 32);
        const auto lo = std::uint32_t(address);
        if (route & 0x10)
            fci_arm_skipped_handler(space, ++command, length);
        else if (route & 0x08)
            fci_arm_read_handler(space, ++command, length, lo, node, hi, lo, tag);
        else
            fci_arm_write_handler(space, ++command, length, bytes.data(), node, hi, lo, tag);
    }

    isocam_g_data.store(nullptr, std::memory_order_release);
    list_delete(world.state->cameras, listed);
    lnode_destroy(listed);
    fci_camera_unref(world.camera);
    return 0;
}
