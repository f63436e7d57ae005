#include "SimBasicBack.h"

#include "SimWire.h"

#include <algorithm>
#include <cstring>

namespace {

using SimWire::SetWordByte;

std::uint64_t SplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A frame's bytes: a stream of its seed, index, repetition and serial.
void Fill(std::uint64_t seed, std::uint32_t frameIndex, std::uint32_t repetition, std::uint64_t serial,
          std::vector<std::uint8_t>& out)
{
    std::uint64_t state = seed ^ (std::uint64_t(frameIndex) << 48) ^ (std::uint64_t(repetition) << 32) ^ serial;
    std::size_t i = 0;
    for (; i + 8 <= out.size(); i += 8) {
        const std::uint64_t v = SplitMix(state);
        std::memcpy(out.data() + i, &v, 8);
    }
    if (i < out.size()) {
        const std::uint64_t v = SplitMix(state);
        std::memcpy(out.data() + i, &v, out.size() - i);
    }
}

} // namespace

SimBasicBack::SimBasicBack()
{
    frameBytes = {{0, 64 * 1024}, {1, 16 * 1024}, {2, 8 * 1024}};
    for (std::uint8_t id : {0, 2, 64, 65, 66, 67, 76, 77}) {
        SimFrameFeatures::Feature feature;
        feature.id = id;
        feature.value[0] = feature.value[1] = feature.value[2] = std::uint16_t(id * 3);
        features.Add(feature);
    }
}

std::uint8_t SimBasicBack::Operate(const std::uint32_t (&command)[8], std::uint32_t (&answer)[32])
{
    std::fill(std::begin(answer), std::end(answer), 0u);
    const std::uint8_t code = std::uint8_t(command[0]);
    switch (code) {
    case kCommandVersion: {
        SetWordByte(answer, 4, version.major);
        SetWordByte(answer, 5, version.minor);
        SetWordByte(answer, 8, version.day);
        SetWordByte(answer, 9, version.month);
        SetWordByte(answer, 10, std::uint8_t(version.year));
        SetWordByte(answer, 11, std::uint8_t(version.year >> 8));
        const std::size_t length = std::min<std::size_t>(version.text.size(), 116);
        for (std::size_t i = 0; i < length; ++i)
            SetWordByte(answer, 12 + i, std::uint8_t(version.text[i]));
        break;
    }
    case kCommandState:
        for (std::size_t i = 0; i < 4; ++i)
            SetWordByte(answer, 24 + i, stateBytes[i]);
        break;
    default:
        // Any other command answers a pattern derived from its words, so a
        // caller can check that each answer belongs to its command.
        for (std::size_t k = 1; k < 8; ++k)
            answer[k] = command[k] + std::uint32_t(k);
        for (std::size_t k = 8; k < 32; ++k)
            answer[k] = std::uint32_t(k) * 0x01010101u ^ command[0];
        break;
    }
    const auto error = commandErrors.find(code);
    return error == commandErrors.end() ? 0 : error->second;
}

std::uint32_t SimBasicBack::WriteData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&)[8],
                                      const std::vector<std::uint8_t>& data)
{
    written[{dataId, set}] = data;
    return kDataOk;
}

std::uint32_t SimBasicBack::ReadData(std::uint8_t dataId, std::uint8_t set, const std::uint8_t (&)[8],
                                     std::uint32_t length, std::vector<std::uint8_t>& data)
{
    const auto it = dataSets.find({dataId, set});
    if (it == dataSets.end())
        return kDataUnknownId;
    if (length > it->second.size())
        return kDataFalseLength;
    data.assign(it->second.begin(), it->second.begin() + length);
    return kDataOk;
}

std::uint32_t SimBasicBack::FrameBytes(std::uint32_t frameIndex) const
{
    const auto it = frameBytes.find(frameIndex);
    return it == frameBytes.end() ? 0 : it->second;
}

std::uint8_t SimBasicBack::FrameRepetitions(std::uint32_t frameIndex) const
{
    const auto it = frameRepetitions.find(frameIndex);
    return it == frameRepetitions.end() ? 1 : it->second;
}

std::function<void()> SimBasicBack::PrepareFrame(std::uint32_t frameIndex, std::uint32_t repetition,
                                                 std::uint64_t serial, std::vector<std::uint8_t>& out)
{
    if (!readout) {
        Fill(seed, frameIndex, repetition, serial, out);
        return {};
    }
    return [wait = readout, seed = seed, frameIndex, repetition, serial, &out] {
        wait();
        Fill(seed, frameIndex, repetition, serial, out);
    };
}

void SimBasicBack::BeforeFrame(std::uint32_t, std::uint32_t, std::function<void()> send)
{
    if (holdFrames)
        mHeld.push_back(std::move(send));
    else
        send();
}

void SimBasicBack::ReleaseFrames()
{
    std::vector<std::function<void()>> held;
    held.swap(mHeld);
    for (const auto& send : held)
        send();
}
