// Telegrams of a camera body relayed through the back: the camera core's
// 'BOMS'/'DI2C' record written to the back object, and arbitrary 128-byte
// messages of the back taken in by the back object's message entry while the
// telegram waits for its answer: answer parts (in any order, count and
// length, with errors), messages of the body for the camera core, and
// messages of other kinds. However the messages go, the telegram ends: a
// failing answer part follows them.
//
// Input: write length, write address, read length and read address of the
// record, a byte whose bit 0 states a wrong record size, then messages
// {u8 length, length bytes}, each the start of a 128-byte message.
#include "DebugLogOff.h"
#include "BackTestSupport.h"
#include "StartedFixture.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

StartedFixture<LodenBackObject>& World()
{
    static StartedFixture<LodenBackObject> world([](LodenBackObject& w) { w.ConnectBack(); });
    world.Require(world.back != nullptr);
    return world;
}

std::size_t Telegrams(LodenBackObject& world)
{
    return world.Read<std::size_t>([](LodenTestBack& b) { return b.telegrams.size(); });
}

FireC_MessageWithHeader FailingPart()
{
    FireC_MessageWithHeader message{};
    message.bytes[0] = FireC_I2cResponseMessageWithHeader::kAnswer;
    message.bytes[4] = 1;
    return message;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    auto& world = World();
    PI_I2C_Data record{};
    record.writeLength = data[0];
    record.writeAddress = data[1];
    for (std::size_t i = 0; i < sizeof record.writeData; ++i)
        record.writeData[i] = std::uint8_t(i);
    record.readLength = data[2];
    record.readAddress = data[3];
    const std::uint64_t length = sizeof record - ((data[4] & 1) ? 1 : 0);
    std::vector<FireC_MessageWithHeader> messages;
    for (std::size_t at = 5; at < size;) {
        const std::size_t n = std::min<std::size_t>(data[at], size - at - 1);
        FireC_MessageWithHeader message{};
        std::memcpy(message.bytes, data + at + 1, std::min(n, sizeof message.bytes));
        messages.push_back(message);
        at += 1 + n;
    }

    world.host.Forget();
    std::atomic<bool> done{false};
    std::size_t seen = Telegrams(world);
    std::thread sender([&] {
        world.Set(CBacK_I2C::kBodyMessageTag, CBacK_I2C::kI2CSubTag, &record, length);
        done = true;
    });
    // Every telegram written is answered with the messages (the first only),
    // then failed, so that the sender never waits for its time-out.
    bool fed = false;
    for (;;) {
        WaitUntil([&] { return done.load() || Telegrams(world) > seen; });
        if (done.load())
            break;
        seen = Telegrams(world);
        if (!fed)
            for (const FireC_MessageWithHeader& message : messages)
                world.back->DoMessageReceived(message);
        fed = true;
        world.back->DoMessageReceived(FailingPart());
    }
    sender.join();
    return 0;
}
