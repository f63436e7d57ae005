// Small helpers of the simulated back's tests: shots and the samples of an
// area of one or several frames.
#pragma once

#include "SimLodenScene.h"

#include <cstdint>
#include <vector>

namespace SimLodenFrames {

using Shot = SimLodenScene::Shot;

struct Area {
    std::uint32_t x, y, width, height;
};

// The shutter open for the whole integration.
inline Shot Lit(double seconds, std::uint64_t serial = 0, double temperature = 25)
{
    Shot shot;
    shot.openSeconds = seconds;
    shot.integrationSeconds = seconds;
    shot.temperature = temperature;
    shot.serial = serial;
    return shot;
}

// The shutter shut.
inline Shot Dark(double seconds, std::uint64_t serial = 0, double temperature = 25)
{
    Shot shot = Lit(0, serial, temperature);
    shot.integrationSeconds = seconds;
    return shot;
}

// Samples of an area of one frame, row by row.
inline std::vector<float> Capture(const SimLodenScene& scene, const Shot& shot, const Area& area)
{
    const SimLodenScene::Exposure exposure(scene, shot);
    std::vector<float> samples(std::size_t(area.width) * area.height);
    for (std::uint32_t j = 0; j < area.height; ++j)
        exposure.SampleRow(area.y + j, area.x, area.width, samples.data() + std::size_t(j) * area.width);
    return samples;
}

// The mean of `frames` frames of the shot, serials from the shot's on.
inline std::vector<double> Average(const SimLodenScene& scene, Shot shot, const Area& area, std::uint32_t frames)
{
    std::vector<double> sum(std::size_t(area.width) * area.height, 0.0);
    for (std::uint32_t f = 0; f < frames; ++f, ++shot.serial) {
        const std::vector<float> samples = Capture(scene, shot, area);
        for (std::size_t i = 0; i < sum.size(); ++i)
            sum[i] += samples[i];
    }
    for (double& v : sum)
        v /= frames;
    return sum;
}

} // namespace SimLodenFrames
