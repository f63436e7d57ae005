#include "SimLodenScene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::uint64_t Mix64(std::uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline std::uint32_t Mix32(std::uint32_t h)
{
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// A standard normal value from 32 hashed bits: the sum of their four bytes
// (Irwin-Hall), centred and scaled to unit variance.
inline float Gauss(std::uint32_t h)
{
    constexpr float kScale = 1.0f / 147.8006f; // sqrt(4 * (256^2 - 1) / 12)
    const std::int32_t sum = std::int32_t((h & 0xFF) + ((h >> 8) & 0xFF) + ((h >> 16) & 0xFF) + (h >> 24));
    return float(sum - 510) * kScale;
}

inline std::uint32_t PixelHash(std::uint32_t key, std::uint32_t x)
{
    return Mix32(key + x * 0x9E3779B9u);
}

// Draws from a seeded stream.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : mState(seed) {}
    std::uint64_t Next() { return Mix64(mState++); }
    std::uint32_t Below(std::uint32_t n) { return n ? std::uint32_t(Next() % n) : 0; }
    float Between(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 40) / float(1u << 24); }

private:
    std::uint64_t mState;
};

struct Rgb {
    float r, g, b;
};

} // namespace

SimLodenScene::SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed)
    : SimLodenScene(width, height, seed, Sensor())
{
}

SimLodenScene::SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed, const Sensor& sensor)
    : mWidth(std::max<std::uint32_t>(1, width)), mHeight(std::max<std::uint32_t>(1, height)), mSeed(seed),
      mSensor(sensor)
{
    BuildScene();
    BuildDefects();
}

void SimLodenScene::BuildScene()
{
    const std::uint32_t w = mWidth;
    const std::uint32_t h = mHeight;
    Draws draws(mSeed);
    mLight.assign(std::size_t(kRowKinds) * 3 * w, 0.0f);
    mRowKind.assign(h, kBackground);
    mRowScale.assign(h, 1.0f);
    const auto set = [this](std::uint32_t kind, std::uint32_t x, const Rgb& c) {
        mLight[(std::size_t(kind) * 3 + 0) * mWidth + x] = c.r;
        mLight[(std::size_t(kind) * 3 + 1) * mWidth + x] = c.g;
        mLight[(std::size_t(kind) * 3 + 2) * mWidth + x] = c.b;
    };

    // The chart: 6 x 4 patches in a dark frame, a little off centre.
    constexpr std::uint32_t kColumns = 6;
    constexpr std::uint32_t kRows = 4;
    const Rgb background{0.18f, 0.18f, 0.18f};
    const Rgb frame{0.04f, 0.04f, 0.04f};
    std::array<Rgb, kColumns * kRows> patches;
    for (std::uint32_t i = 0; i < kColumns; ++i) {
        const float level = 0.03f * std::pow(30.0f, float(i) / (kColumns - 1)); // 0.03 to 0.9
        patches[i] = {level, level, level};
    }
    for (std::uint32_t i = kColumns; i < patches.size(); ++i)
        patches[i] = {draws.Between(0.05f, 0.9f), draws.Between(0.05f, 0.9f), draws.Between(0.05f, 0.9f)};
    const std::uint32_t chartW = std::max<std::uint32_t>(kColumns, w * 7 / 10);
    const std::uint32_t bandTop = h / 4;
    const std::uint32_t bandH = h / 2;
    const std::uint32_t chartH = std::max<std::uint32_t>(kRows, bandH * 8 / 10);
    const std::int32_t jitterX = std::int32_t(draws.Below(w / 20 + 1)) - std::int32_t(w / 40);
    const std::int32_t jitterY = std::int32_t(draws.Below(bandH / 20 + 1)) - std::int32_t(bandH / 40);
    const std::int64_t chartLeft = std::int64_t(w > chartW ? (w - chartW) / 2 : 0) + jitterX;
    const std::int64_t chartTop = std::int64_t(bandTop) + (bandH > chartH ? (bandH - chartH) / 2 : 0) + jitterY;
    const double pitchX = double(chartW) / kColumns;
    const double pitchY = double(chartH) / kRows;
    // Where a coordinate lies in a run of cells: the cell, or -1 in the frame or outside.
    const auto cell = [](std::int64_t at, std::int64_t start, double pitch, std::uint32_t cells) -> std::int32_t {
        if (at < start)
            return -1;
        const double offset = double(at - start);
        const auto index = std::int64_t(offset / pitch);
        if (index >= cells)
            return -1;
        const double inside = offset - double(index) * pitch;
        return inside >= 0.1 * pitch && inside < 0.9 * pitch ? std::int32_t(index) : -1;
    };

    for (std::uint32_t x = 0; x < w; ++x) {
        const double u = double(x) / w;
        set(kGradient, x,
            {float(0.1 + 0.85 * u), float(0.5 + 0.35 * std::sin(2 * kPi * u)), float(0.95 - 0.85 * u)});
        set(kBackground, x, background);
        const bool inChart = std::int64_t(x) >= chartLeft && std::int64_t(x) < chartLeft + chartW;
        set(kChartFrame, x, inChart ? frame : background);
        const std::int32_t column = cell(x, chartLeft, pitchX, kColumns);
        for (std::uint32_t r = 0; r < kRows; ++r)
            set(kPatchRow0 + r, x,
                !inChart ? background : column < 0 ? frame : patches[r * kColumns + std::uint32_t(column)]);
        // Vertical lines whose frequency rises to the pixel pitch at the right edge.
        const float line = float(0.5 + 0.4 * std::cos(0.5 * kPi * double(x) * double(x) / w));
        set(kVerticalLines, x, {line, line, line});
        set(kFlat, x, {0.5f, 0.5f, 0.5f});
        const bool even = (x & 1) == 0;
        const Rgb bright{0.8f, 0.75f, 0.6f};
        const Rgb dark{0.2f, 0.25f, 0.3f};
        set(kCheckerA, x, even ? bright : dark);
        set(kCheckerB, x, even ? dark : bright);
    }

    const std::uint32_t gradientEnd = h / 4;
    const std::uint32_t detailTop = h - h / 4;
    const std::uint32_t detailH = h - detailTop;
    for (std::uint32_t y = 0; y < h; ++y) {
        if (y < gradientEnd) {
            mRowKind[y] = kGradient;
            mRowScale[y] = float(0.15 + 0.85 * double(y) / gradientEnd);
        } else if (y < detailTop) {
            const bool inChart = std::int64_t(y) >= chartTop && std::int64_t(y) < chartTop + chartH;
            const std::int32_t row = cell(y, chartTop, pitchY, kRows);
            mRowKind[y] = std::uint8_t(!inChart ? kBackground : row < 0 ? kChartFrame : kPatchRow0 + row);
        } else {
            const std::uint32_t v = y - detailTop;
            const std::uint32_t third = std::max<std::uint32_t>(1, detailH / 3);
            if (v < third) {
                mRowKind[y] = kVerticalLines;
            } else if (v < 2 * third) {
                // Horizontal lines: the same chirp down the rows.
                const double t = v - third;
                mRowKind[y] = kFlat;
                mRowScale[y] = float(1.0 + 0.8 * std::cos(0.5 * kPi * t * t / third));
            } else {
                mRowKind[y] = (y & 1) ? kCheckerB : kCheckerA;
            }
        }
    }

    // The lens: separable fall-off that loses `corner` of the light in the corners.
    const double a = 1.0 - std::sqrt(1.0 - std::clamp(mSensor.corner, 0.0, 0.99));
    const auto lens = [a](std::uint32_t i, std::uint32_t n) {
        const double u = n > 1 ? 2.0 * i / (n - 1) - 1.0 : 0.0;
        return float(1.0 - a * u * u);
    };
    mLensX.resize(w);
    mLensY.resize(h);
    for (std::uint32_t x = 0; x < w; ++x)
        mLensX[x] = lens(x, w);
    for (std::uint32_t y = 0; y < h; ++y)
        mLensY[y] = lens(y, h);
}

void SimLodenScene::BuildDefects()
{
    Draws draws(Mix64(mSeed ^ 0xDEFEC7ull));
    constexpr std::uint32_t kHot = 12;
    constexpr std::uint32_t kDead = 8;
    for (std::uint32_t i = 0; i < kHot + kDead; ++i)
        mDefects.push_back({draws.Below(mWidth), draws.Below(mHeight), i < kHot ? DefectKind::Hot : DefectKind::Dead});
    std::sort(mDefects.begin(), mDefects.end(),
              [](const Defect& a, const Defect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    mDefectiveColumn = mWidth >= 8 ? mWidth / 8 + draws.Below(mWidth * 3 / 4) : 0;
}

float SimLodenScene::Light(std::uint32_t x, std::uint32_t y, std::uint32_t colour, const Shot& shot) const
{
    const auto clampTo = [](std::int64_t v, std::uint32_t n) { return std::uint32_t(std::clamp<std::int64_t>(v, 0, n - 1)); };
    const std::uint32_t sx = clampTo(std::int64_t(x) + shot.shiftX, mWidth);
    const std::uint32_t sy = clampTo(std::int64_t(y) + shot.shiftY, mHeight);
    return LightRow(mRowKind[sy], std::min<std::uint32_t>(colour, 2))[sx] * mRowScale[sy];
}

// ---- Exposure ----

SimLodenScene::Exposure::Exposure(const SimLodenScene& scene, const Shot& shot) : mScene(scene), mShot(shot)
{
    const Sensor& s = scene.mSensor;
    const double warmth = std::exp2((shot.temperature - s.referenceTemperature) / std::max(0.1, s.darkDoublingDegrees));
    const double integration = std::max(0.0, shot.integrationSeconds);
    mDark = float(s.darkRate * warmth * integration);
    mHotExtra = float((s.hotPixelRate - s.darkRate) * warmth * integration);
    const double lightDN = s.lightRate * std::max(0.0, shot.openSeconds);

    const std::uint32_t w = scene.mWidth;
    mMosaic.resize(std::size_t(kRowKinds) * 2 * w);
    for (std::uint32_t kind = 0; kind < kRowKinds; ++kind)
        for (std::uint32_t parity = 0; parity < 2; ++parity) {
            float* row = mMosaic.data() + (std::size_t(kind) * 2 + parity) * w;
            const float* colours[2] = {scene.LightRow(kind, FilterColour(0, parity)),
                                       scene.LightRow(kind, FilterColour(1, parity))};
            for (std::uint32_t x = 0; x < w; ++x) {
                const std::uint32_t sx =
                    std::uint32_t(std::clamp<std::int64_t>(std::int64_t(x) + shot.shiftX, 0, w - 1));
                row[x] = float(colours[x & 1][sx] * scene.mLensX[x] * lightDN);
            }
        }
}

SimLodenScene::Exposure::RowTerms SimLodenScene::Exposure::Row(std::uint32_t y) const
{
    const SimLodenScene& s = mScene;
    const std::uint32_t sy = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(y) + mShot.shiftY, 0, s.mHeight - 1));
    RowTerms terms;
    terms.light = mMosaic.data() + (std::size_t(s.mRowKind[sy]) * 2 + (y & 1)) * s.mWidth;
    terms.scale = s.mRowScale[sy] * s.mLensY[std::min(y, s.mHeight - 1)];
    terms.key = std::uint32_t(Mix64(s.mSeed ^ Mix64((mShot.serial << 20) ^ y)));
    return terms;
}

void SimLodenScene::Exposure::SampleRow(std::uint32_t y, std::uint32_t x0, std::size_t count, float* out) const
{
    const RowTerms row = Row(y);
    const Sensor& s = mScene.mSensor;
    const float pedestal = float(s.pedestal);
    const float read2 = float(s.readNoise * s.readNoise);
    const float perElectron = float(1.0 / s.electronsPerDN);
    const float dark = mDark;
    const float* light = row.light + x0;
    const float scale = row.scale;
    const std::uint32_t key = row.key;
    for (std::size_t i = 0; i < count; ++i) {
        const float signal = light[i] * scale + dark;
        const float sigma = std::sqrt(read2 + signal * perElectron);
        out[i] = pedestal + signal + sigma * Gauss(PixelHash(key, x0 + std::uint32_t(i)));
    }
    ApplyDefects(y, x0, nullptr, count, out);
}

void SimLodenScene::Exposure::SampleColumns(std::uint32_t y, const std::uint32_t* columns, std::size_t count,
                                            float* out) const
{
    const RowTerms row = Row(y);
    const Sensor& s = mScene.mSensor;
    const float pedestal = float(s.pedestal);
    const float read2 = float(s.readNoise * s.readNoise);
    const float perElectron = float(1.0 / s.electronsPerDN);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t x = columns[i];
        const float signal = row.light[x] * row.scale + mDark;
        const float sigma = std::sqrt(read2 + signal * perElectron);
        out[i] = pedestal + signal + sigma * Gauss(PixelHash(row.key, x));
    }
    ApplyDefects(y, 0, columns, count, out);
}

void SimLodenScene::Exposure::ApplyDefects(std::uint32_t y, std::uint32_t x0, const std::uint32_t* columns,
                                           std::size_t count, float* out) const
{
    if (count == 0)
        return;
    // Index of sensor column x among the sampled ones, or count.
    const auto indexOf = [&](std::uint32_t x) -> std::size_t {
        if (!columns)
            return x >= x0 && x - x0 < count ? x - x0 : count;
        const std::uint32_t* at = std::lower_bound(columns, columns + count, x);
        return at != columns + count && *at == x ? std::size_t(at - columns) : count;
    };
    const SimLodenScene& s = mScene;
    if (s.mWidth >= 8) {
        const std::size_t i = indexOf(s.mDefectiveColumn);
        if (i < count)
            out[i] += float(s.mSensor.columnOffset);
    }
    const auto first = std::lower_bound(s.mDefects.begin(), s.mDefects.end(), y,
                                        [](const Defect& d, std::uint32_t row) { return d.y < row; });
    for (auto d = first; d != s.mDefects.end() && d->y == y; ++d) {
        const std::size_t i = indexOf(d->x);
        if (i == count)
            continue;
        if (d->kind == DefectKind::Dead)
            out[i] = float(s.mSensor.pedestal);
        else
            out[i] += mHotExtra;
    }
}

double SimLodenScene::Exposure::Dark(std::uint32_t x, std::uint32_t y) const
{
    const SimLodenScene& s = mScene;
    for (const Defect& d : s.mDefects)
        if (d.x == x && d.y == y && d.kind == DefectKind::Hot)
            return double(mDark) + mHotExtra;
    return mDark;
}

double SimLodenScene::Exposure::Mean(std::uint32_t x, std::uint32_t y) const
{
    const SimLodenScene& s = mScene;
    x = std::min(x, s.mWidth - 1);
    for (const Defect& d : s.mDefects)
        if (d.x == x && d.y == y && d.kind == DefectKind::Dead)
            return s.mSensor.pedestal;
    const RowTerms row = Row(y);
    const double column = s.mWidth >= 8 && x == s.mDefectiveColumn ? s.mSensor.columnOffset : 0.0;
    return s.mSensor.pedestal + double(row.light[x]) * row.scale + Dark(x, y) + column;
}

double SimLodenScene::Exposure::Sigma(std::uint32_t x, std::uint32_t y) const
{
    const SimLodenScene& s = mScene;
    x = std::min(x, s.mWidth - 1);
    for (const Defect& d : s.mDefects)
        if (d.x == x && d.y == y && d.kind == DefectKind::Dead)
            return 0.0;
    // A hot pixel's extra dark current comes without noise of its own.
    const RowTerms row = Row(y);
    const double signal = double(row.light[x]) * row.scale + mDark;
    return std::sqrt(s.mSensor.readNoise * s.mSensor.readNoise + signal / s.mSensor.electronsPerDN);
}
