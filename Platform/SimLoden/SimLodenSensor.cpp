#include "SimLodenSensor.h"

#include "SimLodenDraws.h"

#include <algorithm>
#include <cmath>
#include <set>

using SimLodenDraws::Mix64;
using SimLodenDraws::Spread;

namespace {

// Salts of the keyed families drawn from the seed.
constexpr std::uint64_t kPixelSalt = 0xF1EDull;
constexpr std::uint64_t kDefectSalt = 0xDEFEC7ull;
constexpr std::uint64_t kBandSalt = 0xBA4Dull;

// How the response bends: straight up to a knee, then a parabola whose
// slope has fallen to kEndSlope where it reaches the top of the output
// range, the position's saturation (kSaturation of that range, times the
// position's own spread).
constexpr double kSaturation = 1.075;
constexpr double kEndSlope = 0.6;
constexpr std::array<double, 4> kWellSpread{-0.012, 0.0, 0.004, 0.010};

} // namespace

SimLodenSensor::SimLodenSensor(std::uint32_t width, std::uint32_t height, std::uint64_t seed, std::uint32_t seam,
                               const Params& params)
    : mWidth(std::max<std::uint32_t>(1, width)), mHeight(std::max<std::uint32_t>(1, height)), mSeed(seed),
      mSeam(seam < mWidth ? seam : 0), mParams(params)
{
    BuildPatterns();
    BuildResponse();
    BuildDefects();
}

void SimLodenSensor::BuildPatterns()
{
    const Params& p = mParams;
    const std::uint64_t bands = Mix64(mSeed ^ kBandSalt);
    mColumnOffset.resize(mWidth);
    mDnPerElectron.resize(mWidth);
    mGlowX.resize(mWidth);
    const double reach = std::max(1.0, p.glowReach * mWidth);
    const double perElectron = 1.0 / std::max(1e-6, p.electronsPerDN);
    for (std::uint32_t x = 0; x < mWidth; ++x) {
        const bool right = mSeam != 0 && x >= mSeam;
        const float banding = float(p.columnBanding) * Spread(std::uint32_t(SimLodenDraws::Key(bands, x)));
        mColumnOffset[x] = banding + float(right ? p.seamOffset : 0.0);
        mDnPerElectron[x] = float(perElectron * (right ? p.seamGain : 1.0));
        // Each output sits at the bottom corner on its half's outer edge.
        const double distance = right ? double(mWidth - 1 - x) : double(x);
        mGlowX[x] = float(std::exp(-distance / reach));
    }
    mRowOffset.resize(mHeight);
    mGlowY.resize(mHeight);
    for (std::uint32_t y = 0; y < mHeight; ++y) {
        mRowOffset[y] = float(p.rowBanding) * Spread(std::uint32_t(SimLodenDraws::Key(bands, 0x100000000ull + y)));
        mGlowY[y] = float(std::exp(-double(mHeight - 1 - y) / reach));
    }
}

SimLodenSensor::Fixed SimLodenSensor::FixedAt(std::uint32_t x, std::uint32_t y) const
{
    const std::uint64_t h = Mix64((mSeed ^ kPixelSalt) + (std::uint64_t(y) << 32 | x));
    const std::uint64_t h2 = Mix64(h);
    Fixed fixed;
    fixed.gain = 1.0f + float(mParams.pixelGainSpread) * Spread(std::uint32_t(h));
    fixed.offset = float(mParams.pixelOffsetSpread) * Spread(std::uint32_t(h >> 32));
    fixed.dark = std::max(0.0f, 1.0f + float(mParams.darkSpread) * Spread(std::uint32_t(h2)));
    return fixed;
}

void SimLodenSensor::BuildResponse()
{
    const double top = double(kMaxSample) - std::round(mParams.pedestal);
    std::array<double, 4> saturation{}, knee{}, curve{};
    double lowestKnee = top;
    double highest = 0;
    for (std::uint32_t c = 0; c < 4; ++c) {
        saturation[c] = kSaturation * top * (1.0 + kWellSpread[c]);
        // Straight to the knee, then s - k (s - knee)^2 reaching the top with kEndSlope.
        const double bend = 1.0 - kEndSlope;
        knee[c] = (top - (1.0 - bend / 2) * saturation[c]) / (bend / 2);
        curve[c] = bend / (2 * (saturation[c] - knee[c]));
        lowestKnee = std::min(lowestKnee, knee[c]);
        highest = std::max(highest, saturation[c]);
    }
    const auto response = [&](std::uint32_t c, double s) {
        if (s <= knee[c])
            return s;
        if (s >= saturation[c])
            return top;
        return s - curve[c] * (s - knee[c]) * (s - knee[c]);
    };
    std::vector<double> inputs{0, 0.25 * lowestKnee, 0.5 * lowestKnee, 0.75 * lowestKnee};
    constexpr int kBendPoints = 16;
    for (int i = 0; i <= kBendPoints; ++i)
        inputs.push_back(lowestKnee + (highest - lowestKnee) * i / kBendPoints);
    mPoints.clear();
    for (const double s : inputs) {
        ResponsePoint point;
        point.input = std::uint32_t(std::lround(s));
        for (std::uint32_t c = 0; c < 4; ++c)
            point.output[c] = std::uint32_t(std::lround(response(c, double(point.input))));
        mPoints.push_back(point);
    }
    for (std::uint32_t c = 0; c < 4; ++c) {
        std::size_t straight = 0;
        while (straight < mPoints.size() && mPoints[straight].output[c] == mPoints[straight].input)
            ++straight;
        mStraightPoints[c] = straight;
        mSaturation[c] = double(mPoints.back().input);
        for (const ResponsePoint& point : mPoints)
            if (double(point.output[c]) >= top) {
                mSaturation[c] = point.input;
                break;
            }
    }
}

double SimLodenSensor::Response(std::uint32_t p, double signal) const
{
    const std::size_t straight = mStraightPoints[p];
    if (straight > 0 && signal <= mPoints[straight - 1].input)
        return signal;
    const ResponsePoint& last = mPoints.back();
    if (signal >= last.input)
        return last.output[p];
    std::size_t i = std::max<std::size_t>(straight, 1);
    while (mPoints[i].input < signal)
        ++i;
    const ResponsePoint& a = mPoints[i - 1];
    const ResponsePoint& b = mPoints[i];
    const double t = (signal - a.input) / double(b.input - a.input);
    return a.output[p] + t * (double(b.output[p]) - double(a.output[p]));
}

double SimLodenSensor::Slope(std::uint32_t p, double signal) const
{
    const std::size_t straight = mStraightPoints[p];
    if (straight > 0 && signal <= mPoints[straight - 1].input)
        return 1.0;
    if (signal >= mPoints.back().input)
        return 0.0;
    std::size_t i = std::max<std::size_t>(straight, 1);
    while (mPoints[i].input < signal)
        ++i;
    const ResponsePoint& a = mPoints[i - 1];
    const ResponsePoint& b = mPoints[i];
    return (double(b.output[p]) - double(a.output[p])) / double(b.input - a.input);
}

void SimLodenSensor::BuildDefects()
{
    SimLodenDraws::Stream draws(Mix64(mSeed ^ kDefectSalt));
    const double pixels = double(mWidth) * mHeight;
    const auto count = [pixels](std::uint32_t base, double per) { return base + std::uint32_t(pixels / per); };
    std::set<std::pair<std::uint32_t, std::uint32_t>> taken; // (y, x), with a free ring around clusters
    const auto place = [&](std::uint32_t& x, std::uint32_t& y, std::uint32_t w, std::uint32_t h) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            x = draws.Below(mWidth > w ? mWidth - w : 1);
            y = draws.Below(mHeight > h ? mHeight - h : 1);
            bool free = true;
            for (std::uint32_t j = 0; j + 2 < h + 4 && free; ++j)
                for (std::uint32_t i = 0; i + 2 < w + 4 && free; ++i)
                    free = taken.count({y + j - 1, x + i - 1}) == 0;
            if (free)
                return true;
        }
        return false;
    };
    const auto addPoints = [&](DefectKind kind, std::uint32_t n, std::uint32_t unlisted) {
        for (std::uint32_t k = 0; k < n; ++k) {
            std::uint32_t x = 0, y = 0;
            if (!place(x, y, 1, 1))
                return;
            taken.insert({y, x});
            const bool listed = kind != DefectKind::Blinking && k + unlisted < n;
            mDefects.push_back({x, y, kind, listed, -1, float(draws.Between(0.3, 1.5))});
        }
    };
    // A few of the hot and dead pixels are missing from the stored list, and
    // blinking pixels are never in it: a defect search has something to find.
    addPoints(DefectKind::Hot, count(10, 1.5e6), 2);
    addPoints(DefectKind::Dead, count(6, 3e6), 1);
    addPoints(DefectKind::Blinking, count(6, 3e6), 0);

    const std::uint32_t clusters = count(2, 12e6);
    for (std::uint32_t k = 0; k < clusters && mWidth >= 4 && mHeight >= 4; ++k) {
        Cluster cluster;
        cluster.width = 2 + draws.Below(2);
        cluster.height = 2 + draws.Below(2);
        cluster.kind = k % 2 ? DefectKind::Dead : DefectKind::Hot;
        if (!place(cluster.x, cluster.y, cluster.width, cluster.height))
            break;
        const std::uint32_t cells = cluster.width * cluster.height;
        // At least three neighbouring pixels: a full row plus a random rest.
        cluster.mask = (1u << cluster.width) - 1;
        cluster.mask |= std::uint32_t(draws.Next()) & ((1u << cells) - 1);
        if (__builtin_popcount(cluster.mask) < 3)
            cluster.mask |= 1u << cluster.width;
        for (std::uint32_t i = 0; i < cells; ++i) {
            const std::uint32_t x = cluster.x + i % cluster.width;
            const std::uint32_t y = cluster.y + i / cluster.width;
            taken.insert({y, x});
            if (cluster.mask & (1u << i))
                mDefects.push_back({x, y, cluster.kind, true, std::int32_t(mClusters.size()),
                                    float(draws.Between(0.3, 1.5))});
        }
        mClusters.push_back(cluster);
    }
    std::sort(mDefects.begin(), mDefects.end(),
              [](const Defect& a, const Defect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });

    const std::uint32_t columns = count(1, 24e6);
    for (std::uint32_t k = 0; k < columns && mWidth >= 8 && mHeight >= 8; ++k) {
        ColumnDefect column;
        do
            column.x = mWidth / 8 + draws.Below(mWidth * 3 / 4);
        while (mSeam != 0 && column.x + 1 >= mSeam && column.x <= mSeam);
        const std::uint32_t length = mHeight / 5 + draws.Below(mHeight * 3 / 5);
        column.first = draws.Below(mHeight - length);
        column.last = column.first + length - 1;
        mColumns.push_back(column);
    }
}

std::vector<SimLodenSensor::Defect>::const_iterator SimLodenSensor::FirstOfRow(std::uint32_t y) const
{
    return std::lower_bound(mDefects.begin(), mDefects.end(), y,
                            [](const Defect& d, std::uint32_t row) { return d.y < row; });
}

const SimLodenSensor::Defect* SimLodenSensor::DefectAt(std::uint32_t x, std::uint32_t y) const
{
    for (auto d = FirstOfRow(y); d != mDefects.end() && d->y == y; ++d)
        if (d->x == x)
            return &*d;
    return nullptr;
}

bool SimLodenSensor::IsDefective(std::uint32_t x, std::uint32_t y) const
{
    if (DefectAt(x, y))
        return true;
    for (const ColumnDefect& column : mColumns)
        if (column.x == x && y >= column.first && y <= column.last)
            return true;
    return false;
}
