// Feeds arbitrary camera writes to IsoCam's answer handlers and its packet
// receive: frame status, frame parameters, both command answers, read data,
// ready records, device messages and isochronous slots, against a camera with
// a running acquisition and one pending request of every kind.
//
// Input: a sequence of records {u8 kind, u8 length, length bytes}.
#include "AnswerWorld.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AnswerWorld::World world;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t kind = data[at];
        const std::uint32_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        // The bytes are copied so that a handler reading past its length is caught.
        std::vector<std::uint8_t> record(data + at + 2, data + at + 2 + length);
        world.Feed(kind, record.data(), length);
        at += 2 + length;
    }
    return 0;
}
