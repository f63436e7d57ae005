#include "SimLodenReadout.h"

#include "SimWire.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::uint8_t kModeGeneral1 = 0;
constexpr std::uint8_t kAoiStartX = 64, kAoiStopX = 65, kAoiStartY = 66, kAoiStopY = 67;
constexpr std::uint8_t kBinSkipX = 76, kBinSkipY = 77;
constexpr std::uint16_t kSwap16 = 1u << 2;
constexpr std::uint16_t kTwoBytes = 1u << 8;
constexpr std::uint16_t kFrameHeader = 1u << 9;

std::uint16_t Value(const SimFrameFeatures& registers, std::uint8_t id, std::uint32_t frame)
{
    const SimFrameFeatures::Feature* feature = registers.Find(id);
    return feature && frame < SimFrameFeatures::kFrames ? feature->value[frame] : 0;
}

// Bin count and step of a bin/skip register.
std::pair<std::uint32_t, std::uint32_t> BinAndStep(std::uint16_t binSkip)
{
    const std::uint32_t bin = std::max(1u, std::uint32_t(binSkip & 0xF));
    return {bin, bin + ((binSkip >> 4) & 0xF)};
}

// The byte tables of the three reduce types, built once.
struct ReduceTables {
    std::uint8_t table[3][SimLodenScene::kMaxSample + 1];
    ReduceTables()
    {
        for (std::uint32_t v = 0; v <= SimLodenScene::kMaxSample; ++v) {
            // Square-root coding: byte b stands for (b / 254)^2 of full scale.
            const double root = std::sqrt(double(v) / SimLodenScene::kMaxSample) * 254.0;
            table[0][v] = std::uint8_t(std::min(254.0, std::floor(root + 0.5)));
            table[1][v] = std::uint8_t(v);
            table[2][v] = std::uint8_t(v >> 6);
        }
    }
};

const ReduceTables& Tables()
{
    static const ReduceTables tables;
    return tables;
}

} // namespace

SimLodenReadout::SimLodenReadout(const SimFrameFeatures& registers, std::uint32_t frame, std::uint32_t sensorWidth,
                                 std::uint32_t sensorHeight, bool twoHalves)
{
    const std::uint16_t general1 = Value(registers, kModeGeneral1, frame);
    mBytesPerPixel = (general1 & kTwoBytes) ? 2 : 1;
    mSwap = (general1 & kSwap16) != 0;
    mReduce = general1 >> 14;
    mHeader = (general1 & kFrameHeader) != 0;

    mX0 = std::min<std::uint32_t>(Value(registers, kAoiStartX, frame), sensorWidth);
    mX1 = std::clamp<std::uint32_t>(Value(registers, kAoiStopX, frame), mX0, sensorWidth);
    mY0 = std::min<std::uint32_t>(Value(registers, kAoiStartY, frame), sensorHeight);
    mY1 = std::clamp<std::uint32_t>(Value(registers, kAoiStopY, frame), mY0, sensorHeight);

    // A group of columns yields its first column; a group of rows their average.
    const std::uint32_t stepX = BinAndStep(Value(registers, kBinSkipX, frame)).second;
    const auto [binY, stepY] = BinAndStep(Value(registers, kBinSkipY, frame));
    mColumnStep = stepX;
    mRowStep = stepY;
    mRowBin = binY;
    mRows = (mY1 - mY0) / stepY;

    const std::uint32_t x0 = mX0;
    const std::uint32_t end = mX1;
    if (twoHalves && stepX % 2 == 1 && x0 < kSeam && end > kSeam) {
        for (std::uint32_t x = x0; x < kSeam; x += stepX)
            mColumns.push_back(x);
        const std::size_t left = mColumns.size();
        for (std::uint32_t x = end - 1; x >= kSeam; x -= stepX) {
            mColumns.push_back(x);
            if (x < kSeam + stepX)
                break;
        }
        std::reverse(mColumns.begin() + long(left), mColumns.end());
    } else {
        const std::uint32_t count = (end - x0) / stepX;
        mColumns.reserve(count);
        for (std::uint32_t k = 0; k < count; ++k)
            mColumns.push_back(x0 + k * stepX);
    }
    mContiguous = stepX == 1;
}

std::uint64_t SimLodenReadout::FrameBytes() const
{
    return std::uint64_t(Width()) * mRows * mBytesPerPixel + HeaderBytes();
}

std::uint8_t SimLodenReadout::Reduce(std::uint16_t sample, std::uint32_t type)
{
    return Tables().table[std::min<std::uint32_t>(type, 2)][std::min<std::uint32_t>(sample, SimLodenScene::kMaxSample)];
}

void SimLodenReadout::WriteHeader(const Header& header, std::uint8_t* out, std::size_t size) const
{
    if (!mHeader || size < kHeaderBytes)
        return;
    std::uint8_t bytes[kHeaderBytes / 2] = {};
    const auto put = [&bytes](std::size_t word, std::uint32_t value, std::size_t words) {
        for (std::size_t i = 0; i < words; ++i)
            bytes[word + i] = std::uint8_t(value >> (8 * i));
    };
    put(0, header.frameIndex, 1);
    put(1, header.repetition, 1);
    put(2, std::uint32_t(header.serial), 2);
    const std::uint32_t sampling = (std::min(mColumnStep - 1, 15u) << 4) | std::min(mRowStep - 1, 15u);
    put(4, sampling, 1);
    put(6, mY0 + 6, 2);
    put(8, mY1 + 5, 2);
    put(10, mX0 + 24, 2);
    put(12, mX1 + 24, 2);
    put(14, std::min<std::uint32_t>(header.integrationTicks, 0xFFFFFF), 3);
    for (std::size_t i = 0; i < 4; ++i)
        put(20 + 2 * i, header.acceleration[i], 2);
    put(28, header.rawTemperature, 2);
    for (std::size_t word = 0; word < kHeaderBytes / 2; ++word) {
        out[2 * word] = bytes[word];
        out[2 * word + 1] = kHeaderFiller;
    }
}

void SimLodenReadout::RenderRows(const SimLodenScene::Exposure& exposure, std::uint32_t first, std::uint32_t count,
                                 std::uint8_t* out, std::size_t size) const
{
    const std::size_t width = mColumns.size();
    if (width == 0)
        return;
    const std::size_t rowBytes = width * mBytesPerPixel;
    std::vector<float> sum(width);
    std::vector<float> more(mRowBin > 1 ? width : 0);
    std::vector<std::uint16_t> samples(width);
    const std::uint8_t* reduce = Tables().table[std::min<std::uint32_t>(mReduce, 2)];
    const float average = 1.0f / float(mRowBin);
    const auto sample = [&](std::uint32_t y, float* into) {
        if (mContiguous)
            exposure.SampleRow(y, mColumns.front(), width, into);
        else
            exposure.SampleColumns(y, mColumns.data(), width, into);
    };

    for (std::uint32_t j = first; j < first + count && j < mRows; ++j) {
        const std::size_t at = HeaderBytes() + std::size_t(j) * rowBytes;
        if (at >= size)
            return;
        const std::uint32_t y = SensorRow(j);
        sample(y, sum.data());
        if (mRowBin > 1) {
            for (std::uint32_t b = 1; b < mRowBin; ++b) {
                sample(y + b, more.data());
                for (std::size_t i = 0; i < width; ++i)
                    sum[i] += more[i];
            }
            for (std::size_t i = 0; i < width; ++i)
                sum[i] *= average;
        }
        for (std::size_t i = 0; i < width; ++i)
            samples[i] = std::uint16_t(std::clamp(sum[i], 0.0f, float(SimLodenScene::kMaxSample)) + 0.5f);

        std::uint8_t* row = out + at;
        const std::size_t room = std::min(rowBytes, size - at);
        if (mBytesPerPixel == 1) {
            for (std::size_t i = 0; i < room; ++i)
                row[i] = reduce[samples[i]];
        } else {
            if (mSwap)
                for (std::uint16_t& s : samples)
                    s = std::uint16_t((s >> 8) | (s << 8));
            for (std::size_t i = 0; i < room / 2; ++i)
                SimWire::PutLE16(row + 2 * i, samples[i]);
        }
    }
}
