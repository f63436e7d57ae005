#include "SimLodenScene.h"

#include "SimLodenDraws.h"

#include <algorithm>
#include <cmath>
#include <thread>

using SimLodenDraws::Key;
using SimLodenDraws::Mix64;

namespace {

// Salts of the keyed families drawn for each frame.
constexpr std::uint64_t kFrameSalt = 0xF7A3Eull;
constexpr std::uint64_t kRowSalt = 0x4011ull;
constexpr std::uint64_t kColumnSalt = 0xC011ull;
constexpr std::uint64_t kBlinkSalt = 0xB111Cull;
constexpr std::uint64_t kPoissonSalt = 0x5DEECE66Dull;

// Rows between the pairs of rows sampled for a column's light (smear): all
// rows of a small sensor, about a thousand of a large one.
std::uint32_t SmearStep(std::uint32_t height)
{
    return std::max<std::uint32_t>(2, (height / 512) & ~1u);
}

double Normal(std::uint64_t key)
{
    double a = 0, b = 0;
    SimLodenDraws::Normals(Mix64(key), a, b);
    return a;
}

unsigned Threads()
{
    return std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
}

} // namespace

SimLodenScene::SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed)
    : SimLodenScene(width, height, seed, Sensor())
{
}

SimLodenScene::SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed, const Sensor& sensor)
    : SimLodenScene(width, height, seed, sensor, Lens(), Content::Chart, 0)
{
}

SimLodenScene::SimLodenScene(std::uint32_t width, std::uint32_t height, std::uint64_t seed, const Sensor& sensor,
                             const Lens& lens, Content content, std::uint32_t seam)
    : mWidth(std::max<std::uint32_t>(1, width)), mHeight(std::max<std::uint32_t>(1, height)), mSeed(seed), mLens(lens),
      mOptics(mWidth, mHeight, seed, content, lens), mSensor(mWidth, mHeight, seed, seam, sensor)
{
}

std::array<double, 3> SimLodenScene::IdealRgb(std::uint32_t x, std::uint32_t y, const Shot& shot) const
{
    const double dn = SensorModel().lightRate * std::max(0.0, shot.openSeconds);
    std::array<double, 3> rgb{};
    for (std::uint32_t c = 0; c < 3; ++c)
        rgb[c] = dn * mOptics.Irradiance(double(std::int64_t(x) - shot.shiftX), double(std::int64_t(y) - shot.shiftY), c);
    return rgb;
}

double SimLodenScene::FlatSignal(std::uint32_t x, std::uint32_t y, double whiteDN) const
{
    x = std::min(x, mWidth - 1);
    y = std::min(y, mHeight - 1);
    const SimLodenSensor::Defect* defect = mSensor.DefectAt(x, y);
    if (defect && defect->kind == DefectKind::Dead)
        return 0.0;
    const double electrons = mOptics.FlatIrradiance(x, y, FilterColour(x, y)) * whiteDN *
                             SensorModel().electronsPerDN * mSensor.FixedAt(x, y).gain;
    return mSensor.Response(SimLodenSensor::Position(x, y), electrons * mSensor.DnPerElectron(x));
}

std::shared_ptr<const std::vector<float>> SimLodenScene::ColumnLight(std::int32_t shiftX, std::int32_t shiftY) const
{
    const std::lock_guard<std::mutex> lock(mCacheLock);
    auto& cached = mColumnLight[{shiftX, shiftY}];
    if (cached)
        return cached;
    auto sums = std::make_shared<std::vector<float>>(mWidth, 0.0f);
    const unsigned threads = Threads();
    const std::uint32_t per = (mWidth + threads - 1) / threads;
    const std::uint32_t step = SmearStep(mHeight);
    const auto band = [&, shiftX, shiftY](std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t x = first; x < end; ++x) {
            double sum = 0;
            for (std::uint32_t y = 0; y < mHeight; y += step)
                for (std::uint32_t k = 0; k < 2 && y + k < mHeight; ++k)
                    sum += mOptics.Irradiance(double(std::int64_t(x) - shiftX),
                                              double(std::int64_t(y + k) - shiftY), FilterColour(x, y + k));
            (*sums)[x] = float(sum * step / 2);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back(band, std::min(mWidth, t * per), std::min(mWidth, (t + 1) * per));
    for (std::thread& worker : workers)
        worker.join();
    cached = sums;
    return cached;
}

std::shared_ptr<const std::vector<SimLodenScene::Bloom>> SimLodenScene::Blooms(std::int32_t shiftX, std::int32_t shiftY,
                                                                              double light) const
{
    const std::lock_guard<std::mutex> lock(mCacheLock);
    constexpr std::size_t kKept = 64;
    if (mBlooms.size() >= kKept)
        mBlooms.clear();
    auto& cached = mBlooms[{shiftX, shiftY, light}];
    if (cached)
        return cached;
    auto blooms = std::make_shared<std::vector<Bloom>>();
    double well = 0; // signal in DN that saturates every colour position
    for (std::uint32_t p = 0; p < 4; ++p)
        well = std::max(well, mSensor.Saturation(p));
    for (const SimLodenOptics::Highlight& spot : mOptics.Highlights()) {
        double ix = 0, iy = 0;
        mOptics.ImageOf(spot.x, spot.y, 1, ix, iy);
        ix += shiftX;
        iy += shiftY;
        const double reach = 6 * std::sqrt(spot.sigma * spot.sigma + mOptics.Spread() * mOptics.Spread()) + 2;
        const double x0 = std::max(0.0, std::floor(ix - reach));
        const double x1 = std::min(double(mWidth) - 1, std::ceil(ix + reach));
        const double y0 = std::max(0.0, std::floor(iy - reach));
        const double y1 = std::min(double(mHeight) - 1, std::ceil(iy + reach));
        for (double fx = x0; fx <= x1; ++fx) {
            const auto x = std::uint32_t(fx);
            const double perElectron = mSensor.DnPerElectron(x);
            double excess = 0;
            std::int64_t top = -1, bottom = -1;
            for (double fy = y0; fy <= y1; ++fy) {
                const auto y = std::uint32_t(fy);
                const double electrons = light * mSensor.FixedAt(x, y).gain *
                                         mOptics.Irradiance(double(std::int64_t(x) - shiftX),
                                                            double(std::int64_t(y) - shiftY), FilterColour(x, y));
                const double full = mSensor.Saturation(SimLodenSensor::Position(x, y)) / perElectron;
                if (electrons > full) {
                    excess += electrons - full;
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
            if (excess <= 0)
                continue;
            // The spilled charge fills whole pixels up and down the column,
            // each to at least full well whatever its shot noise.
            const double full = well / perElectron;
            const auto rows = std::int64_t(std::ceil(excess / full));
            const std::int64_t up = rows / 2;
            const std::int64_t first = std::max<std::int64_t>(0, top - up);
            const std::int64_t last = std::min<std::int64_t>(std::int64_t(mHeight) - 1, bottom + (rows - up));
            blooms->push_back({x, std::uint32_t(first), std::uint32_t(last), full + 6 * std::sqrt(full)});
        }
    }
    std::sort(blooms->begin(), blooms->end(), [](const Bloom& a, const Bloom& b) { return a.x < b.x; });
    cached = blooms;
    return cached;
}

// ---- Exposure ----

SimLodenScene::Exposure::Exposure(const SimLodenScene& scene, const Shot& shot) : mScene(scene), mShot(shot)
{
    const Sensor& s = scene.SensorModel();
    mFrameKey = Key(scene.mSeed ^ kFrameSalt, shot.serial);
    const double perDN = s.electronsPerDN;
    const double warmth = std::exp2((shot.temperature - s.referenceTemperature) / std::max(0.1, s.darkDoublingDegrees));
    const double integration = std::max(0.0, shot.integrationSeconds);
    mLight = s.lightRate * perDN * std::max(0.0, shot.openSeconds);
    mDark = s.darkRate * perDN * warmth * integration;
    mHot = s.hotPixelRate * perDN * warmth * integration;
    mGlow = s.glowRate * perDN * integration;

    const std::uint32_t w = scene.mWidth;
    mColumnOffset.resize(w);
    const std::uint64_t columns = Key(mFrameKey, kColumnSalt);
    for (std::uint32_t x = 0; x < w; ++x)
        mColumnOffset[x] = scene.mSensor.ColumnOffset(x) + float(s.columnNoise * Normal(Key(columns, x)));

    if (shot.openDuringReadout && s.lightRate > 0 && s.rowShiftSeconds > 0 && scene.Shows() != Content::Dark) {
        const auto light = scene.ColumnLight(shot.shiftX, shot.shiftY);
        auto smear = std::make_shared<std::vector<float>>(w);
        const double perLevel = s.lightRate * perDN * s.rowShiftSeconds;
        for (std::uint32_t x = 0; x < w; ++x)
            (*smear)[x] = float((*light)[x] * perLevel);
        mSmear = smear;
    }
    if (mLight > 0 && scene.Shows() == Content::Chart)
        mBlooms = scene.Blooms(shot.shiftX, shot.shiftY, mLight);
}

SimLodenScene::Exposure::RowTerms SimLodenScene::Exposure::Row(std::uint32_t y) const
{
    const SimLodenScene& s = mScene;
    y = std::min(y, s.mHeight - 1);
    RowTerms row;
    row.y = y;
    row.sceneY = std::int64_t(y) - mShot.shiftY;
    row.key = Key(mFrameKey, y);
    row.offset = s.mSensor.RowOffset(y) + float(s.SensorModel().rowNoise * Normal(Key(mFrameKey ^ kRowSalt, y)));
    row.glow = float(mGlow * s.mSensor.GlowY(y));
    return row;
}

SimLodenScene::Exposure::Terms SimLodenScene::Exposure::At(std::uint32_t x, const RowTerms& row) const
{
    const SimLodenScene& s = mScene;
    const SimLodenSensor& sensor = s.mSensor;
    const SimLodenSensor::Fixed fixed = sensor.FixedAt(x, row.y);
    Terms terms;
    double electrons = mDark * fixed.dark + row.glow * sensor.GlowX(x);
    if (mLight > 0)
        electrons += mLight * fixed.gain *
                     s.mOptics.Irradiance(double(std::int64_t(x) - mShot.shiftX), double(row.sceneY),
                                          FilterColour(x, row.y));
    if (mSmear)
        electrons += (*mSmear)[x];
    if (mBlooms && !mBlooms->empty()) {
        auto b = std::lower_bound(mBlooms->begin(), mBlooms->end(), x,
                                  [](const Bloom& bloom, std::uint32_t column) { return bloom.x < column; });
        for (; b != mBlooms->end() && b->x == x; ++b)
            if (row.y >= b->first && row.y <= b->last)
                electrons = std::max(electrons, b->fill);
    }
    terms.electrons = electrons;
    terms.offset = s.SensorModel().pedestal + fixed.offset + mColumnOffset[x] + row.offset;
    terms.dnPerElectron = sensor.DnPerElectron(x);
    terms.position = SimLodenSensor::Position(x, row.y);
    return terms;
}

void SimLodenScene::Exposure::Defective(std::uint32_t x, const RowTerms& row, Terms& terms) const
{
    const SimLodenSensor& sensor = mScene.mSensor;
    const Sensor& s = mScene.SensorModel();
    if (const SimLodenSensor::Defect* defect = sensor.DefectAt(x, row.y)) {
        switch (defect->kind) {
        case DefectKind::Dead:
            terms.electrons = 0;
            break;
        case DefectKind::Hot:
            terms.electrons += mHot * defect->strength;
            break;
        case DefectKind::Blinking: {
            const std::uint64_t key = Key(mFrameKey ^ kBlinkSalt, (std::uint64_t(row.y) << 32) | x);
            if (SimLodenDraws::Uniform(std::uint32_t(key)) <= s.blinkRate)
                terms.offset += s.blinkOffset;
            break;
        }
        }
    }
    for (const SimLodenSensor::ColumnDefect& column : sensor.Columns())
        if (column.x == x && row.y >= column.first && row.y <= column.last)
            terms.offset += s.columnOffset;
}

float SimLodenScene::Exposure::Draw(const Terms& terms, std::uint64_t key) const
{
    const std::uint64_t bits = Mix64(key);
    double read = 0, shot = 0;
    SimLodenDraws::Normals(bits, read, shot);
    const double count = SimLodenDraws::Poisson(terms.electrons, shot, std::uint32_t(Mix64(bits ^ kPoissonSalt)));
    const double signal = mScene.mSensor.Response(terms.position, count * terms.dnPerElectron);
    return float(terms.offset + signal + mScene.SensorModel().readNoise * read);
}

void SimLodenScene::Exposure::SampleRow(std::uint32_t y, std::uint32_t x0, std::size_t count, float* out) const
{
    const RowTerms row = Row(y);
    const std::uint32_t w = mScene.mWidth;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t x = std::min<std::uint32_t>(x0 + std::uint32_t(i), w - 1);
        out[i] = Draw(At(x, row), Key(row.key, x));
    }
    ApplyDefects(row, x0, nullptr, count, out);
}

void SimLodenScene::Exposure::SampleColumns(std::uint32_t y, const std::uint32_t* columns, std::size_t count,
                                            float* out) const
{
    const RowTerms row = Row(y);
    const std::uint32_t w = mScene.mWidth;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t x = std::min(columns[i], w - 1);
        out[i] = Draw(At(x, row), Key(row.key, x));
    }
    ApplyDefects(row, 0, columns, count, out);
}

void SimLodenScene::Exposure::ApplyDefects(const RowTerms& row, std::uint32_t x0, const std::uint32_t* columns,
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
    const auto redraw = [&](std::uint32_t x) {
        const std::size_t i = indexOf(x);
        if (i == count)
            return;
        Terms terms = At(x, row);
        Defective(x, row, terms);
        out[i] = Draw(terms, Key(row.key, x));
    };
    const SimLodenSensor& sensor = mScene.mSensor;
    for (auto d = sensor.FirstOfRow(row.y); d != sensor.Defects().end() && d->y == row.y; ++d)
        redraw(d->x);
    for (const SimLodenSensor::ColumnDefect& column : sensor.Columns())
        if (row.y >= column.first && row.y <= column.last && !sensor.DefectAt(column.x, row.y))
            redraw(column.x);
}

SimLodenScene::Exposure::Terms SimLodenScene::Exposure::Full(std::uint32_t x, std::uint32_t y) const
{
    x = std::min(x, mScene.mWidth - 1);
    const RowTerms row = Row(y);
    Terms terms = At(x, row);
    Defective(x, row, terms);
    return terms;
}

double SimLodenScene::Exposure::Mean(std::uint32_t x, std::uint32_t y) const
{
    const Terms terms = Full(x, y);
    const double signal = mScene.mSensor.Response(terms.position, terms.electrons * terms.dnPerElectron);
    return std::clamp(terms.offset + signal, 0.0, double(kMaxSample));
}

double SimLodenScene::Exposure::Sigma(std::uint32_t x, std::uint32_t y) const
{
    const Terms terms = Full(x, y);
    const double slope = mScene.mSensor.Slope(terms.position, terms.electrons * terms.dnPerElectron);
    const double read = mScene.SensorModel().readNoise;
    const double shot = slope * terms.dnPerElectron;
    return std::sqrt(read * read + shot * shot * terms.electrons);
}
