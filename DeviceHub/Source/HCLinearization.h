// The linearisation lookup tables of shading correction: per colour position
// and raw value a correction factor from the camera; for the raw gain of the
// image in hand, four 16-bit tables map every raw value v to
// factor(v / gain) x v, rounded, the factor interpolated linearly between
// neighbouring entries.
#pragma once

#include "HCExport.h"

#include <cstdint>

class HCShadingSteps;

class HC_EXPORT HCLinearization {
public:
    static constexpr int kDone = 0;
    static constexpr int kStopped = 6;
    // Values per run between two progress steps.
    static constexpr std::uint32_t kRun = 16;

    // The gain the tables are built for: an image gain of 0 counts as 1.
    static double EffectiveGain(double imageGain) { return imageGain == 0.0 ? 1.0 : imageGain; }
    // Progress steps of one build: one per run of each of the four tables.
    static std::uint32_t StepCount(unsigned int depth) { return (1u << depth) / 4u; }

    // Fills the four tables of 2^depth values each, one after the other,
    // from the four factor tables laid out the same way. `steps` is asked
    // after each run; kStopped leaves the remaining values as they were.
    static int Prepare(std::uint16_t* tables, const double* factors, unsigned int depth, double gain,
                       HCShadingSteps* steps);
    // One table entry: the value that raw value `value` maps to.
    static std::uint16_t Value(const double* factors, std::uint32_t count, std::uint32_t value, double gain);
};
