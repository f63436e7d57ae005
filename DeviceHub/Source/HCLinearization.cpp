#include "HCLinearization.h"

#include "HCDebug.h"
#include "HCShadingKernels.h"

#include <algorithm>

std::uint16_t HCLinearization::Value(const double* factors, std::uint32_t count, std::uint32_t value, double gain)
{
    const std::uint32_t last = count - 1;
    const double x = value;
    const double position = x / gain;
    // A gain below 1 reaches past the last entry: the last factor holds
    // there. A negative or undefined position reads the first one.
    std::uint32_t below = 0;
    double fraction = 0.0;
    if (position >= last) {
        below = last;
    } else if (position > 0.0) {
        below = static_cast<std::uint32_t>(position);
        fraction = position - below;
    }
    const std::uint32_t above = std::min(below + 1, last);
    const double factor = (1.0 - fraction) * factors[below] + fraction * factors[above];
    const double y = factor * x + 0.5;
    if (!(y > 0.0))
        return 0;
    return y >= last ? static_cast<std::uint16_t>(last) : static_cast<std::uint16_t>(y);
}

int HCLinearization::Prepare(std::uint16_t* tables, const double* factors, unsigned int depth, double gain,
                             HCShadingSteps* steps)
{
    HC_ASSERT(tables && factors && depth >= 1 && depth <= 16);
    const std::uint32_t count = 1u << depth;
    for (std::uint32_t colour = 0; colour < 4; ++colour) {
        std::uint16_t* const table = tables + std::uint64_t{colour} * count;
        const double* const factor = factors + std::uint64_t{colour} * count;
        for (std::uint32_t run = 0; run < count; run += kRun) {
            const std::uint32_t end = std::min(count, run + kRun);
            for (std::uint32_t value = run; value < end; ++value)
                table[value] = Value(factor, count, value, gain);
            if (steps != nullptr && steps->Step())
                return kStopped;
        }
    }
    return kDone;
}
