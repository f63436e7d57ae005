// The frame-feature registers of a simulated camera back: per feature id a
// minimum, maximum and writable mask, and a value for each frame slot. It
// answers the frame requests that set and query them.
#pragma once

#include "SimNode.h"

#include <cstdint>
#include <utility>
#include <vector>

class SIMBUS_EXPORT SimFrameFeatures {
public:
    static constexpr std::uint32_t kFrames = 3;
    static constexpr std::uint32_t kIdsPerBlock = 47;

    // Camera success codes of frame-feature requests.
    static constexpr std::uint8_t kOk = 0;
    static constexpr std::uint8_t kFalseNumber = 17;
    static constexpr std::uint8_t kCodeInvalid = 18;
    static constexpr std::uint8_t kParamMax = 19;
    static constexpr std::uint8_t kParamMin = 20;
    static constexpr std::uint8_t kParamMismatch = 21;

    struct Feature {
        std::uint8_t id = 0;
        std::uint16_t min = 0;
        std::uint16_t max = 0xFFFF;
        std::uint16_t mask = 0xFFFF;
        std::uint16_t value[kFrames] = {0, 0, 0};
    };

    void Add(const Feature& feature);
    void Clear();
    const std::vector<Feature>& All() const { return mFeatures; }
    const Feature* Find(std::uint8_t id) const;
    std::uint32_t Blocks() const;
    // Sub-action bytes answered to query kinds 16 and 17.
    void SetSubActions(std::vector<std::uint8_t> subActions) { mSubActions = std::move(subActions); }

    // A query: kind, parameter byte and the requested id bytes. Fills the
    // answer bytes from answer byte 4 on and returns the success code.
    std::uint8_t Query(std::uint8_t kind, std::uint8_t parameter, const std::vector<std::uint8_t>& ids,
                       std::vector<std::uint8_t>& answer) const;
    // A set of (id, value) pairs for one frame, applied only when all are
    // valid; mode is the request's mode byte (0 final, 1 interim).
    std::uint8_t Set(std::uint8_t frame, const std::vector<std::pair<std::uint8_t, std::uint16_t>>& values,
                     std::uint8_t mode = 0);

    // Every set that was applied, oldest first.
    struct Write {
        std::uint8_t frame;
        std::vector<std::pair<std::uint8_t, std::uint16_t>> values;
        std::uint8_t mode;
    };
    const std::vector<Write>& Writes() const { return mWrites; }
    void ClearWrites() { mWrites.clear(); }

private:
    std::vector<Feature> mFeatures;
    std::vector<Write> mWrites;
    std::vector<std::uint8_t> mSubActions{10, 11};
};
