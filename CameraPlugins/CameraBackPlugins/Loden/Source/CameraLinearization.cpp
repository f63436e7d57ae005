// The linearisation table: for each colour channel and output level a factor
// that maps the sensor's measured response onto the straight line of an
// ideal one. Karst backs store the table; Loden and Drovak backs store
// measured points from which it is computed. Unusable data gives the
// neutral table (1.0 everywhere).
#include "Camera.h"

#include "LodenDebug.h"
#include "LodenLimits.h"
#include "LodenWire.h"
#include "XDebug.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace LodenWire;

namespace {

// Result of NormalizeLinearityEData when no point lies below saturation.
constexpr std::uint32_t kNoPointBelowSaturation = 3;

} // namespace

void Camera::ResetLinearizationData()
{
    mLinearization.reset();
    mLinearizationLength = 0;
}

FireC_RES Camera::ParseLinearityEData(const std::uint8_t* data, std::size_t length, LinearityEData& out)
{
    out = LinearityEData{};
    if (!data || length < LinearityEData::kBytes)
        return FireC_RES_ILLEGAL_PARAMETER;
    out.magic = LE32(data);
    out.count = data[4];
    for (std::uint32_t i = 0; i < LinearityEData::kSlots; ++i) {
        const std::uint8_t* slot = data + 8 + 10 * i;
        out.points[i].input = LE16(slot);
        for (int c = 0; c < 4; ++c)
            out.points[i].output[c] = LE16(slot + 2 + 2 * c);
    }
    return UpdateLinearityEData(out) == 0 ? FireC_RES_OK : FireC_RES_FAILED;
}

std::uint32_t Camera::UpdateLinearityEData(const LinearityEData& record)
{
    return record.magic != LinearityEData::kMagic || record.count > LinearityEData::kSlots ? 1 : 0;
}

FireC_RES Camera::ReceiveLinearityEData(std::uint8_t* data, std::uint32_t length)
{
    if (!data || length < LinearityEData::kBytes)
        return FireC_RES_ILLEGAL_PARAMETER;
    if (const FireC_RES res = ReadData(kIdLinearity, 0, data, length, 0, 3000); res != FireC_RES_OK)
        return res;
    LinearityEData record;
    return ParseLinearityEData(data, length, record);
}

FireC_RES Camera::UpdateLinearizationData()
{
    ResetLinearizationData();
    const std::uint32_t bits = mProperties.bitsPerSample;
    if (bits == 0 || bits > 16)
        return FireC_RES_FAILED;
    const std::uint64_t levels = std::uint64_t(1) << bits;
    const std::uint64_t length = 4 * levels;
    auto table = std::make_unique<double[]>(length);
    std::fill(table.get(), table.get() + length, 1.0);

    if (IsKarst(mGUID)) {
        // The whole table, or one channel for all four.
        std::vector<std::uint8_t> bytes(8 * length);
        FireC_RES res = ReceiveLinearizationData(bytes.data(), fuint(bytes.size()));
        std::uint64_t stored = length;
        if (res != FireC_RES_OK) {
            stored = levels;
            res = ReceiveLinearizationData(bytes.data(), fuint(8 * levels));
        }
        if (res != FireC_RES_OK)
            return res;
        for (std::uint64_t i = 0; i < length; ++i)
            table[i] = LEDouble(bytes.data() + 8 * (i % stored));
    } else if (IsDrovak(mGUID) || IsLoden(mGUID)) {
        std::uint32_t padded = 0;
        if (const FireC_RES res = AnnouncedSize(kIdLinearity, padded); res != FireC_RES_OK)
            return res;
        std::vector<std::uint8_t> bytes(padded);
        if (const FireC_RES res = ReceiveLinearityEData(bytes.data(), padded); res != FireC_RES_OK)
            return res;
        LinearityEData points;
        if (const FireC_RES res = ParseLinearityEData(bytes.data(), bytes.size(), points); res != FireC_RES_OK)
            return res;
        if (const std::uint32_t bad = NormalizeLinearityEData(points, bits, table.get(), length); bad != 0) {
            if (LodenDebug::On(LodenDebug::kAllways))
                DebugStream() << "FireC_RES Camera::UpdateLinearizationData()"
                              << "Got bad linearization data, err=" << bad << ", set values to 1.0."
                              << "\n";
            std::fill(table.get(), table.get() + length, 1.0);
        }
    }
    mLinearization = std::move(table);
    mLinearizationLength = length;
    return FireC_RES_OK;
}

std::uint64_t Camera::ValidateX(std::uint16_t* x, std::uint16_t* y, std::uint64_t& n)
{
    if (!x || !y || n == 0)
        return 0;
    std::uint64_t start = n - 1;
    while (start > 0 && x[start - 1] < x[start])
        --start;
    std::copy(x + start, x + n, x);
    std::copy(y + start, y + n, y);
    n -= start;
    return start;
}

std::uint64_t Camera::ValidateY(std::uint16_t* x, std::uint16_t* y, std::uint64_t& n, std::uint16_t lo,
                                std::uint16_t hi)
{
    if (!x || !y)
        return 0;
    std::uint64_t kept = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        if (y[i] >= lo && y[i] <= hi) {
            x[kept] = x[i];
            y[kept] = y[i];
            ++kept;
        }
    const std::uint64_t removed = n - kept;
    n = kept;
    return removed;
}

void Camera::LeastSquare(const std::uint16_t* x, const std::uint16_t* y, std::uint64_t n, std::uint16_t lo,
                         std::uint16_t hi, double& slope, double& offset)
{
    slope = 0;
    offset = 0;
    if (hi < lo || !x || !y || n < 2)
        return;
    std::uint64_t m = 0;
    double sumX = 0;
    double sumY = 0;
    const std::uint64_t none = n;
    std::uint64_t after = none;  // first point with x > hi
    std::uint64_t before = none; // last point with x < lo
    for (std::uint64_t i = 0; i < n; ++i) {
        if (x[i] >= lo && x[i] <= hi) {
            ++m;
            sumX += x[i];
            sumY += y[i];
        }
        if (x[i] > hi && after == none)
            after = i;
        if (x[i] < lo)
            before = i;
    }
    double divisor = double(m);
    if (m < 2) {
        divisor = 2;
        // Points outside the range complete the sums to two.
        const auto add = [&](std::uint64_t i) {
            if (i < n) {
                sumX += x[i];
                sumY += y[i];
            }
        };
        if (before == none) {
            add(after);
            if (m == 0 && after != none)
                add(after + 1);
        } else if (after != none) {
            add(before);
            if (m == 0)
                add(after);
        } else {
            if (before > 0)
                add(before - 1);
            if (m == 0)
                add(before);
        }
    }
    offset = y[0];
    const double meanX = sumX / divisor;
    slope = meanX == 0 ? 0 : (sumY / divisor - y[0]) / meanX;
}

std::uint32_t Camera::NormalizeLinearityEData(const LinearityEData& points, std::uint32_t bits, double* table,
                                              std::uint64_t tableLength)
{
    if (bits == 0 || bits > 16 || points.count < 2 || !table || tableLength == 0)
        return 1;
    const std::uint64_t levels = std::uint64_t(1) << bits;
    const std::uint16_t top = std::uint16_t(levels - 1);
    if (tableLength < 4 * levels)
        return 2;
    const std::uint64_t count = std::min<std::uint64_t>(points.count, LinearityEData::kSlots);

    for (int c = 0; c < 4; ++c) {
        std::uint16_t x[LinearityEData::kSlots];
        std::uint16_t y[LinearityEData::kSlots];
        std::uint64_t n = count;
        for (std::uint64_t i = 0; i < n; ++i) {
            x[i] = points.points[i].input;
            y[i] = points.points[i].output[c];
        }
        ValidateX(x, y, n);
        ValidateY(x, y, n, 0, top);

        // The curve, anchored at input 0.
        std::vector<std::uint16_t> px;
        std::vector<std::uint16_t> py;
        std::uint16_t saturation = top;
        bool findSaturation = true;
        if (n >= 2) {
            if (x[0] != 0) {
                // The output at input 0 of the line through the first two
                // points, kept within the levels.
                const double m = std::trunc(y[0] - x[0] * (double(y[1]) - y[0]) / (double(x[1]) - x[0]));
                px.push_back(0);
                py.push_back(std::uint16_t(std::clamp(m, 0.0, double(top))));
            }
            px.insert(px.end(), x, x + n);
            py.insert(py.end(), y, y + n);
        } else if (n == 1 && x[0] == 0) {
            px = {0, top};
            py = {y[0], top};
            findSaturation = false;
        } else if (n == 1) {
            px = {0, x[0]};
            py = {0, y[0]};
        } else {
            px = {0, top};
            py = {0, top};
            findSaturation = false;
        }

        if (findSaturation) {
            std::size_t t = 0;
            while (t < py.size() && py[t] < top)
                ++t;
            if (t == 0)
                return kNoPointBelowSaturation;
            if (t == py.size()) {
                px.push_back(0);
                py.push_back(top);
            } else {
                py[t] = top;
            }
            const std::size_t a = t >= 2 ? t - 2 : 0;
            const double g = (double(py[a + 1]) - py[a]) / (double(px[a + 1]) - px[a]);
            if (!(g > 0))
                return 5;
            const double o = std::trunc((top - (py[a] - px[a] * g)) / g);
            if (!std::isfinite(o) || o <= 0 || o > 65535)
                return 5;
            saturation = std::uint16_t(o);
            px[t] = saturation;
            px.resize(t + 1);
            py.resize(t + 1);
        }

        double s = 0;
        double b = 0;
        LeastSquare(px.data(), py.data(), px.size(), 0, std::uint16_t(saturation / 2), s, b);
        if (b > double(levels / 4))
            return 4;
        const double w = double(px.back()) / top;
        if (!(std::fabs(s * w - 1) <= 0.2))
            return 5;

        // Each level: the fitted line over the measured curve, which runs
        // linearly between the points (and on past the last).
        double* out = table + std::uint64_t(c) * levels;
        std::size_t j = 0;
        const std::size_t last = px.size() - 1;
        for (std::uint64_t k = 0; k < levels; ++k) {
            const double level = double(k) * w;
            while (j + 1 < last && level >= px[j + 1])
                ++j;
            const double width = double(px[j + 1]) - px[j];
            const double slope = width > 0 ? (double(py[j + 1]) - py[j]) / width : 0.0;
            const double measured = py[j] + (level - px[j]) * slope;
            // Where the measured curve is 0 the factor is neutral.
            out[k] = measured > 0 ? (s * level + b) / measured : 1.0;
        }
    }
    return 0;
}
