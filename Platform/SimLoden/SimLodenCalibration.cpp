#include "SimLodenCalibration.h"

#include "SimWire.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// The list was made on this date (seconds since 1970), the same for every back.
constexpr std::uint32_t kListTime = 0x5F000000;

double WhiteDN(const SimLodenScene& scene)
{
    return SimLodenCalibration::kWhiteShare * (double(SimLodenScene::kMaxSample) - scene.SensorModel().pedestal);
}

} // namespace

std::uint16_t SimLodenCalibration::WhiteRefSample(const SimLodenScene& scene, std::uint32_t x, std::uint32_t y)
{
    x = std::min(x, scene.Width() - 1);
    y = std::min(y, scene.Height() - 1);
    // Averaged over enough frames that no noise is left to speak of.
    const double signal = scene.FlatSignal(x, y, WhiteDN(scene));
    return std::uint16_t(std::clamp(std::lround(signal), 0L, long(SimLodenScene::kMaxSample)));
}

std::vector<std::uint16_t> SimLodenCalibration::WhiteRef(const SimLodenScene& scene, std::uint32_t width,
                                                         std::uint32_t height)
{
    std::vector<std::uint16_t> image(std::size_t(width) * height);
    WhiteRefRows(scene, width, 0, height, image.data());
    return image;
}

void SimLodenCalibration::WhiteRefRows(const SimLodenScene& scene, std::uint32_t width, std::uint32_t first,
                                       std::uint32_t end, std::uint16_t* out)
{
    const auto rows = [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t y = from; y < to; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                out[std::size_t(y - first) * width + x] = WhiteRefSample(scene, x, y);
    };
    // A few rows on the caller's thread; more in bands on all cores.
    constexpr std::uint64_t kSamplesPerThread = 1u << 16;
    const std::uint32_t count = end > first ? end - first : 0;
    const auto threads = unsigned(std::clamp<std::uint64_t>(std::uint64_t(count) * width / kSamplesPerThread, 1,
                                                            std::max(1u, std::thread::hardware_concurrency())));
    if (threads == 1) {
        rows(first, end);
        return;
    }
    const std::uint32_t per = (count + threads - 1) / threads;
    std::vector<std::thread> bands;
    for (unsigned t = 0; t < threads; ++t)
        bands.emplace_back(rows, std::min(end, first + t * per), std::min(end, first + (t + 1) * per));
    for (std::thread& band : bands)
        band.join();
}

std::vector<std::uint8_t> SimLodenCalibration::DefectList(const SimLodenScene& scene)
{
    const SimLodenSensor& sensor = scene.Pixels();
    std::vector<std::uint16_t> points, columns, clusters;
    std::uint32_t pointCount = 0, maskWords = 0;
    for (const SimLodenSensor::Defect& d : sensor.Defects())
        if (d.listed && d.cluster < 0) {
            points.push_back(std::uint16_t(d.x));
            points.push_back(std::uint16_t(d.y));
            ++pointCount;
        }
    for (const SimLodenSensor::ColumnDefect& c : sensor.Columns())
        for (const std::uint32_t v : {c.x, c.first, c.last})
            columns.push_back(std::uint16_t(v));
    for (const SimLodenSensor::Cluster& c : sensor.Clusters()) {
        for (const std::uint32_t v : {c.x, c.y, c.width, c.height})
            clusters.push_back(std::uint16_t(v));
        const std::uint32_t cells = c.width * c.height;
        for (std::uint32_t word = 0; word < (cells + 15) / 16; ++word) {
            clusters.push_back(std::uint16_t(c.mask >> (16 * word)));
            ++maskWords;
        }
    }
    std::vector<std::uint16_t> words(16, 0);
    words[0] = 1;
    words[1] = 2;
    words[2] = std::uint16_t(kListTime);
    words[3] = std::uint16_t(kListTime >> 16);
    words[4] = std::uint16_t(pointCount);
    words[5] = std::uint16_t(sensor.Columns().size());
    words[6] = 0; // double columns
    words[7] = 0; // rows
    words[8] = std::uint16_t(sensor.Clusters().size());
    words[9] = std::uint16_t(maskWords);
    words[10] = std::uint16_t(scene.Height());
    words[11] = std::uint16_t(scene.Width());
    words[12] = 0xFF00; // correlation length 0 with its check byte
    words.insert(words.end(), points.begin(), points.end());
    words.insert(words.end(), columns.begin(), columns.end());
    words.insert(words.end(), clusters.begin(), clusters.end());
    std::vector<std::uint8_t> bytes(2 * words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        SimWire::PutLE16(bytes.data() + 2 * i, words[i]);
    return bytes;
}

std::vector<SimLodenDataSets::LinearityPoint> SimLodenCalibration::Linearity(const SimLodenScene& scene)
{
    const auto black = std::uint32_t(std::lround(scene.SensorModel().pedestal));
    std::vector<SimLodenDataSets::LinearityPoint> points;
    for (const SimLodenSensor::ResponsePoint& p : scene.Pixels().ResponsePoints()) {
        SimLodenDataSets::LinearityPoint point;
        point.input = std::uint16_t(std::min<std::uint32_t>(0xFFFF, p.input + black));
        for (std::size_t c = 0; c < 4; ++c)
            point.output[c] = std::uint16_t(std::min<std::uint32_t>(0xFFFF, p.output[c] + black));
        points.push_back(point);
    }
    return points;
}
