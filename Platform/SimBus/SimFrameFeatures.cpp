#include "SimFrameFeatures.h"

#include <algorithm>

namespace {

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t word)
{
    for (int b = 0; b < 4; ++b)
        out.push_back(std::uint8_t(word >> (8 * b)));
}

} // namespace

void SimFrameFeatures::Add(const Feature& feature)
{
    for (auto& existing : mFeatures)
        if (existing.id == feature.id) {
            existing = feature;
            return;
        }
    mFeatures.push_back(feature);
}

void SimFrameFeatures::Clear()
{
    mFeatures.clear();
}

const SimFrameFeatures::Feature* SimFrameFeatures::Find(std::uint8_t id) const
{
    for (const auto& feature : mFeatures)
        if (feature.id == id)
            return &feature;
    return nullptr;
}

std::uint32_t SimFrameFeatures::Blocks() const
{
    return std::max<std::uint32_t>(1, std::uint32_t((mFeatures.size() + kIdsPerBlock - 1) / kIdsPerBlock));
}

std::uint8_t SimFrameFeatures::Query(std::uint8_t kind, std::uint8_t parameter, const std::vector<std::uint8_t>& ids,
                                     std::vector<std::uint8_t>& answer) const
{
    answer.clear();
    switch (kind) {
    case 10:
        PutWord(answer, std::uint32_t(mFeatures.size()) | (Blocks() << 16));
        return kOk;
    case 16:
    case 17:
        answer = mSubActions;
        return kOk;
    case 11: {
        const std::size_t first = std::size_t(parameter) * kIdsPerBlock;
        if (parameter >= Blocks())
            return kFalseNumber;
        const std::size_t end = std::min(mFeatures.size(), first + kIdsPerBlock);
        for (std::size_t i = first; i < end; ++i)
            PutWord(answer, (std::uint32_t(mFeatures[i].id) << 24) | mFeatures[i].value[0]);
        return kOk;
    }
    default:
        break;
    }
    if (kind == 0 && parameter >= kFrames)
        return kFalseNumber;
    for (const std::uint8_t id : ids) {
        const Feature* feature = Find(id);
        std::uint16_t value = 0;
        if (feature) {
            switch (kind) {
            case 0:
                value = feature->value[parameter];
                break;
            case 1:
                value = feature->min;
                break;
            case 2:
                value = feature->max;
                break;
            case 3:
                value = feature->mask;
                break;
            default:
                return kCodeInvalid;
            }
        }
        PutWord(answer, (std::uint32_t(id) << 24) | value);
    }
    return kOk;
}

std::uint8_t SimFrameFeatures::Set(std::uint8_t frame, const std::vector<std::pair<std::uint8_t, std::uint16_t>>& values,
                                   std::uint8_t mode)
{
    if (frame >= kFrames)
        return kFalseNumber;
    for (const auto& [id, value] : values) {
        const Feature* feature = Find(id);
        if (!feature)
            return kCodeInvalid;
        if (value > feature->max)
            return kParamMax;
        if (value < feature->min)
            return kParamMin;
        if (((value ^ feature->value[frame]) & ~feature->mask) != 0)
            return kParamMismatch;
    }
    for (const auto& [id, value] : values)
        for (auto& feature : mFeatures)
            if (feature.id == id)
                feature.value[frame] = value;
    mWrites.push_back({frame, values, mode});
    return kOk;
}
