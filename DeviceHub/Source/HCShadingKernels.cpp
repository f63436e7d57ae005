#include "HCShadingKernels.h"

#include "HCDebug.h"
#include "HCShadingRows.h"
#include "HCWorkerIF.h"

#include "CpuDispatch.h"

#include <limits>
#include <sstream>
#include <string>

namespace {

using Tracking = HCShadingKernels::Tracking;

// Walks the row pairs of a tile: `row` shades one row (its offset in the
// tile and its parity), `traced` recomputes the tracked pixel (its offset in
// the tile) after the plain loop passed over its row pair, with the input it
// had before.
template <class Row, class Before, class Traced>
int walkRowPairs(const HCShadingTile& tile, const Tracking& tracking, HCShadingSteps* steps, Row&& row,
                 Before&& before, Traced&& traced)
{
    const std::uint64_t width = tile.width;
    const std::uint64_t pairs = tile.rows / 2;
    std::uint64_t trackedPair = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t trackedOffset = 0;
    if (tracking.enabled && tracking.pos.x < (width & ~std::uint64_t{1})) {
        const std::uint64_t index = width * tracking.pos.y + tracking.pos.x;
        if (index >= tile.start && index < tile.start + pairs * 2 * width) {
            trackedOffset = index - tile.start;
            trackedPair = trackedOffset / (2 * width);
        }
    }
    for (std::uint64_t pair = 0; pair < pairs; ++pair) {
        const std::uint64_t offset = pair * 2 * width;
        if (pair == trackedPair) {
            before(trackedOffset);
            row(offset, 0u);
            row(offset + width, 1u);
            traced(trackedOffset);
        } else {
            row(offset, 0u);
            row(offset + width, 1u);
        }
        if (steps != nullptr && steps->Step())
            return HCShadingKernels::kStopped;
    }
    return HCShadingKernels::kDone;
}

// The lookup of each row through the tables of its colour positions. Where
// both tables of a row map every value to itself (no linearisation), only
// the clamp to the depth is left, which vectorises.
class RowLookup {
public:
    RowLookup(const HCShadingRows& rows, const HCShadingKernels::LUTs& luts, std::uint16_t maxValue)
        : mRows(rows), mLuts(luts), mMaxValue(maxValue)
    {
        for (unsigned int parity = 0; parity < 2; ++parity)
            mIdentity[parity] = isIdentity(luts[2 * parity]) && isIdentity(luts[2 * parity + 1]);
    }
    void operator()(std::uint16_t* row, std::uint64_t pairs, unsigned int parity) const
    {
        if (mIdentity[parity])
            mRows.clamp(row, 2 * pairs, mMaxValue);
        else
            mRows.linearise(row, pairs, mLuts[2 * parity], mLuts[2 * parity + 1], mMaxValue);
    }

private:
    bool isIdentity(const std::uint16_t* lut) const
    {
        for (std::uint32_t value = 0; value <= mMaxValue; ++value)
            if (lut[value] != value)
                return false;
        return true;
    }

    const HCShadingRows& mRows;
    const HCShadingKernels::LUTs& mLuts;
    const std::uint16_t mMaxValue;
    bool mIdentity[2] = {false, false};
};

HCPos trackedPos(const HCShadingTile& tile, std::uint64_t offset)
{
    const std::uint64_t index = tile.start + offset;
    return HCPos{static_cast<UInt32>(index % tile.width), static_cast<UInt32>(index / tile.width)};
}

// The row inputs of the interpolating forms; a missing first plane stands
// for the same value at every pixel.
void interpolatedRow(HCShadingDirectRow& row, const std::uint16_t* black0, std::uint16_t black0Value,
                     const std::uint16_t* black1, double factor)
{
    row.interpolated = true;
    row.black0 = black0;
    row.black0Value = black0Value;
    row.black1 = black1;
    row.factor = factor;
}

// The per-pixel black of each form, for a row starting at `offset` in the
// tile: `Direct` the signed estimate of the direct path, `Table` the one of
// the table path (interpolating forms only); `Factor` and `ToRow` describe
// the form to the vectorised rows.
struct TwoReferences {
    const std::uint16_t* black0;
    const std::uint16_t* black1;
    double factor;
    TwoReferences Row(std::uint64_t offset) const { return {black0 + offset, black1 + offset, factor}; }
    std::int64_t Direct(std::uint64_t x) const { return HCShadingKernels::DirectBlack(black0[x], black1[x], factor); }
    std::uint32_t Table(std::uint64_t x) const { return HCShadingKernels::TableBlack(black0[x], black1[x], factor); }
    std::uint32_t Value0(std::uint64_t x) const { return black0[x]; }
    std::uint32_t Value1(std::uint64_t x) const { return black1[x]; }
    double Factor() const { return factor; }
    void ToRow(HCShadingDirectRow& row) const { interpolatedRow(row, black0, 0, black1, factor); }
};

struct OffsetAndReference {
    std::uint16_t offset;
    const std::uint16_t* black1;
    double factor;
    OffsetAndReference Row(std::uint64_t rowOffset) const { return {offset, black1 + rowOffset, factor}; }
    std::int64_t Direct(std::uint64_t x) const { return HCShadingKernels::DirectBlack(offset, black1[x], factor); }
    std::uint32_t Table(std::uint64_t x) const { return HCShadingKernels::TableBlack(offset, black1[x], factor); }
    std::uint32_t Value0(std::uint64_t) const { return offset; }
    std::uint32_t Value1(std::uint64_t x) const { return black1[x]; }
    double Factor() const { return factor; }
    void ToRow(HCShadingDirectRow& row) const { interpolatedRow(row, nullptr, offset, black1, factor); }
};

struct Reference {
    const std::uint16_t* black;
    Reference Row(std::uint64_t offset) const { return {black + offset}; }
    std::int64_t Direct(std::uint64_t x) const { return black[x]; }
    std::uint32_t Value0(std::uint64_t x) const { return black[x]; }
    std::uint32_t Value1(std::uint64_t x) const { return black[x]; }
    double Factor() const { return 0.0; }
    void ToRow(HCShadingDirectRow& row) const { row.black1 = black; }
};

struct Offset {
    std::uint16_t offset;
    Offset Row(std::uint64_t) const { return *this; }
    std::int64_t Direct(std::uint64_t) const { return offset; }
    std::uint32_t Value0(std::uint64_t) const { return offset; }
    std::uint32_t Value1(std::uint64_t) const { return offset; }
    double Factor() const { return 0.0; }
    void ToRow(HCShadingDirectRow& row) const { row.black1Value = offset; }
};

template <class Black>
int prepareTable(HCShadingEntry* table, const Black& black, const HCShadingBlack& form, const std::uint16_t* white,
                 const HCShadingKernels::Aims& aims, double gain, std::uint32_t blackAim,
                 const HCShadingTile& tile, const Tracking& tracking, HCShadingSteps* steps)
{
    const std::uint64_t pairEnd = tile.width & ~std::uint32_t{1};
    auto row = [&](std::uint64_t offset, unsigned int parity) {
        HCShadingEntry* const entries = table + offset;
        const std::uint16_t* const whites = white + offset;
        const Black blacks = black.Row(offset);
        const std::uint32_t aimEven = aims[2 * parity];
        const std::uint32_t aimOdd = aims[2 * parity + 1];
        for (std::uint64_t x = 0; x < pairEnd; x += 2) {
            entries[x] = HCShadingKernels::Entry(blacks.Table(x), whites[x], aimEven, blackAim);
            entries[x + 1] = HCShadingKernels::Entry(blacks.Table(x + 1), whites[x + 1], aimOdd, blackAim);
        }
    };
    auto traced = [&](std::uint64_t offset) {
        const HCPos pos = trackedPos(tile, offset);
        const unsigned int colour = 2 * (pos.y % 2) + pos.x % 2;
        std::uint32_t estimate = 0;
        HCShadingKernels::PrepareTableTraced(pos, form, black.Value1(offset), black.Value0(offset), gain, blackAim,
                                             aims[colour], white[offset], estimate, table[offset]);
    };
    return walkRowPairs(tile, tracking, steps, row, [](std::uint64_t) {}, traced);
}

template <class Black>
int shadeDirect(std::uint16_t* image, const Black& black, const HCShadingBlack& form, const std::uint16_t* white,
                const HCShadingKernels::Aims& aims, const HCShadingKernels::LUTs& luts, double gain,
                std::uint32_t blackAim, unsigned int depth, const HCShadingTile& tile, const Tracking& tracking,
                HCShadingSteps* steps)
{
    const std::uint16_t maxValue = HCShadingKernels::MaxValue(depth);
    const std::uint64_t pairEnd = tile.width & ~std::uint32_t{1};
    const HCShadingRows& rows = ShadingRows();
    const RowLookup lookup(rows, luts, maxValue);
    // The vectorised arithmetic where it is exact, else the 64-bit form
    // pixel by pixel; the lookup is the same for both.
    const bool vectorised = HCShadingRows::FitsRows(black.Factor(), blackAim);
    auto row = [&](std::uint64_t offset, unsigned int parity) {
        std::uint16_t* const pixels = image + offset;
        const std::uint16_t* const whites = white + offset;
        const Black blacks = black.Row(offset);
        const std::uint32_t aimEven = aims[2 * parity];
        const std::uint32_t aimOdd = aims[2 * parity + 1];
        lookup(pixels, pairEnd / 2, parity);
        if (vectorised) {
            HCShadingDirectRow inputs;
            blacks.ToRow(inputs);
            inputs.white = whites;
            inputs.aimEven = std::min(aimEven, HCShadingKernels::kMaxAim);
            inputs.aimOdd = std::min(aimOdd, HCShadingKernels::kMaxAim);
            inputs.blackAim = blackAim;
            inputs.maxValue = maxValue;
            rows.direct(pixels, inputs, pairEnd / 2);
            return;
        }
        for (std::uint64_t x = 0; x < pairEnd; x += 2) {
            pixels[x] =
                HCShadingKernels::ShadeDirect(pixels[x], blacks.Direct(x), whites[x], aimEven, blackAim, maxValue);
            pixels[x + 1] = HCShadingKernels::ShadeDirect(pixels[x + 1], blacks.Direct(x + 1), whites[x + 1], aimOdd,
                                                          blackAim, maxValue);
        }
    };
    std::uint16_t input = 0;
    auto before = [&](std::uint64_t offset) { input = image[offset]; };
    auto traced = [&](std::uint64_t offset) {
        const HCPos pos = trackedPos(tile, offset);
        const unsigned int colour = 2 * (pos.y % 2) + pos.x % 2;
        image[offset] = input;
        HCShadingKernels::ShadeDirectTraced(pos, form, black.Value1(offset), black.Value0(offset), gain, blackAim,
                                            aims[colour], white[offset], depth, luts[colour], image[offset]);
    };
    return walkRowPairs(tile, tracking, steps, row, before, traced);
}

// The debug log lines of one trace; written only while "Info" is on.
class TraceLog {
public:
    TraceLog(const char* routine, const HCPos& pos) : mOn(HCDebugOn(eHCDebugInfo))
    {
        if (mOn) {
            std::ostringstream header;
            header << routine << " at pos={x=" << pos.x << ",y=" << pos.y << "}:";
            HCLogLine(eHCDebugInfo, header.str().c_str());
        }
    }
    template <class T>
    void operator()(const char* label, const T& value) const
    {
        if (mOn) {
            std::ostringstream line;
            line << label << value;
            HCLogLine(eHCDebugInfo, line.str().c_str());
        }
    }
    void WhiteTest(std::uint32_t white) const
    {
        if (mOn) {
            std::ostringstream line;
            line << "whiteref-value=" << white << "is " << (white != 0 ? "larger than :) " : "equal to :( ") << 0;
            HCLogLine(eHCDebugInfo, line.str().c_str());
        }
    }

private:
    const bool mOn;
};

// The start time of the interpolation: 0 for a black offset.
double time0(const HCShadingBlack& black)
{
    return black.form == HCShadingBlack::Form::TwoReferences ? black.time0 : 0.0;
}

// The steps of the black interpolation that both traces share; answers the
// interpolated black before any rounding.
double logInterpolation(const TraceLog& log, const HCShadingBlack& black, std::uint32_t black0, std::uint32_t black1,
                        const char* time0Label, const char* restLabel)
{
    const double t0 = time0(black);
    const std::int64_t difference = std::int64_t{black1} - std::int64_t{black0};
    log("image-integration-time=", black.time);
    log("blackref-integration-time=", black.time1);
    log(time0Label, t0);
    log("image-integration-time-rest=", black.time - t0);
    log(restLabel, black.time1 - t0);
    log("exp-factor=", black.factor);
    log("blackref-value=", black1);
    log("blackoffset-value=", black0);
    log("blackref-only=blackref-value - blackoffset-value=", difference);
    const double interpolated = static_cast<double>(difference) * black.factor;
    log("blackref-interpolated=blackref-only * exp-factor=", interpolated);
    return black0 + interpolated;
}

bool interpolates(const HCShadingBlack& black)
{
    return black.form == HCShadingBlack::Form::TwoReferences || black.form == HCShadingBlack::Form::OffsetAndReference;
}

// One progress step per row pair on the worker; a stop sets its state.
class WorkerSteps final : public HCShadingSteps {
public:
    explicit WorkerSteps(HCWorkerIF& worker) : mWorker(worker) {}
    bool Step() override
    {
        if (!mWorker.IncProgress(1))
            return false;
        mWorker.SetState(HCWorkerIF::kWorkerStopped);
        return true;
    }

private:
    HCWorkerIF& mWorker;
};

} // namespace

const HCShadingRows& ShadingRows()
{
    return *KernelForCpu(&cpu_baseline::shadingRows, &cpu_v3::shadingRows);
}

int HCShadingKernels::RunOnWorker(HCWorkerIF& worker, Call call, bool progressEnabled, bool shadingEnabled,
                                  const std::function<int(HCShadingSteps*)>& loop)
{
    const bool progress = progressEnabled && worker.GetSteps() != 0;
    if (progress && worker.IncProgress(0))
        return worker.GetState();
    if (call == Call::Shade && !shadingEnabled) {
        worker.SetState(HCWorkerIF::kWorkerCompleted);
        return kDone;
    }
    WorkerSteps steps(worker);
    if (loop(progress ? &steps : nullptr) == kStopped)
        return kStopped;
    if (call == Call::Shade)
        worker.SetState(HCWorkerIF::kWorkerCompleted);
    return kDone;
}

std::uint32_t HCShadingKernels::BlackAim(double gain)
{
    if (gain == 0.0)
        gain = 1.0;
    const double aim = gain * 50.0;
    if (!(aim > 0.0))
        return 0;
    return aim >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(aim);
}

int HCShadingKernels::PrepareTable(HCShadingEntry* table, const HCShadingBlack& black, const std::uint16_t* white,
                                   const Aims& aims, double gain, std::uint32_t blackAim, const HCShadingTile& tile,
                                   const Tracking& tracking, HCShadingSteps* steps)
{
    if (black.form == HCShadingBlack::Form::TwoReferences)
        return prepareTable(table, TwoReferences{black.reference0, black.reference, black.factor}, black, white,
                            aims, gain, blackAim, tile, tracking, steps);
    HC_ASSERT(black.form == HCShadingBlack::Form::OffsetAndReference);
    return prepareTable(table, OffsetAndReference{black.offset, black.reference, black.factor}, black, white, aims,
                        gain, blackAim, tile, tracking, steps);
}

int HCShadingKernels::ShadeWithTable(std::uint16_t* image, const LUTs& luts, const HCShadingEntry* table,
                                     unsigned int depth, const HCShadingTile& tile, const Tracking& tracking,
                                     HCShadingSteps* steps)
{
    const std::uint16_t maxValue = MaxValue(depth);
    const std::uint64_t pairEnd = tile.width & ~std::uint32_t{1};
    const HCShadingRows& rows = ShadingRows();
    const RowLookup lookup(rows, luts, maxValue);
    auto row = [&](std::uint64_t offset, unsigned int parity) {
        std::uint16_t* const pixels = image + offset;
        lookup(pixels, pairEnd / 2, parity);
        rows.withTable(pixels, table + offset, pairEnd / 2, maxValue);
    };
    std::uint16_t input = 0;
    auto before = [&](std::uint64_t offset) { input = image[offset]; };
    auto traced = [&](std::uint64_t offset) {
        const HCPos pos = trackedPos(tile, offset);
        image[offset] = input;
        ShadeWithEntryTraced(pos, depth, table[offset], luts[2 * (pos.y % 2) + pos.x % 2], image[offset]);
    };
    return walkRowPairs(tile, tracking, steps, row, before, traced);
}

void HCShadingKernels::CheckDirectInputs(const std::uint16_t* image, const HCShadingBlack& black,
                                         const std::uint16_t* white, const LUTs& luts)
{
    if (image == nullptr)
        HCRaiseAssertion("ioImage", __FILE__, __LINE__);
    switch (black.form) {
    case HCShadingBlack::Form::TwoReferences:
        if (black.reference0 == nullptr || black.reference == nullptr || white == nullptr)
            HCRaiseAssertion("iBlackRef0 && iBlackRef && iWhiteRef", __FILE__, __LINE__);
        break;
    case HCShadingBlack::Form::OffsetAndReference:
    case HCShadingBlack::Form::Reference:
        if (black.reference == nullptr || white == nullptr)
            HCRaiseAssertion("iBlackRef && iWhiteRef", __FILE__, __LINE__);
        break;
    case HCShadingBlack::Form::Offset:
        if (white == nullptr)
            HCRaiseAssertion("iWhiteRef", __FILE__, __LINE__);
        break;
    }
    if (luts[0] == nullptr || luts[1] == nullptr || luts[2] == nullptr || luts[3] == nullptr)
        HCRaiseAssertion("iLinLUT_0 && iLinLUT_1 && iLinLUT_2 && iLinLUT_3", __FILE__, __LINE__);
}

int HCShadingKernels::ShadeDirect(std::uint16_t* image, const HCShadingBlack& black, const std::uint16_t* white,
                                  const Aims& aims, const LUTs& luts, double gain, std::uint32_t blackAim,
                                  unsigned int depth, const HCShadingTile& tile, const Tracking& tracking,
                                  HCShadingSteps* steps)
{
    CheckDirectInputs(image, black, white, luts);
    switch (black.form) {
    case HCShadingBlack::Form::TwoReferences:
        return shadeDirect(image, TwoReferences{black.reference0, black.reference, black.factor}, black, white, aims,
                           luts, gain, blackAim, depth, tile, tracking, steps);
    case HCShadingBlack::Form::OffsetAndReference:
        return shadeDirect(image, OffsetAndReference{black.offset, black.reference, black.factor}, black, white,
                           aims, luts, gain, blackAim, depth, tile, tracking, steps);
    case HCShadingBlack::Form::Reference:
        return shadeDirect(image, Reference{black.reference}, black, white, aims, luts, gain, blackAim, depth, tile,
                           tracking, steps);
    case HCShadingBlack::Form::Offset:
        break;
    }
    return shadeDirect(image, Offset{black.offset}, black, white, aims, luts, gain, blackAim, depth, tile, tracking,
                       steps);
}

void HCShadingKernels::PrepareTableTraced(const HCPos& pos, const HCShadingBlack& black, std::uint32_t black1,
                                          std::uint32_t black0, double gain, std::uint32_t blackAim,
                                          std::uint32_t aim, std::uint32_t white, std::uint32_t& estimate,
                                          HCShadingEntry& entry)
{
    const TraceLog log("HCShading::PrepareShadingTableValueTSM(pos, raw-gain, exp-factor, blackaim, t, t1, t0, "
                       "blackref, blackoffset, whiteref99, whiteref, black, entry)",
                       pos);
    estimate = TableBlack(black0, black1, black.factor);
    entry = Entry(estimate, white, aim, blackAim);
    logInterpolation(log, black, black0, black1, "blackoffset-integration-time=", "blackref-integration-time-rest=");
    log("blackref-current=blackref-interpolated + blackoffset-value=", estimate);
    log("whiteref-value=", white);
    log.WhiteTest(white);
    if (white != 0) {
        log("whiteref99_0=", aim);
        log("precision-bits=", 16);
        log("whiteref-precision=whiteref-value << precision-bits=", std::uint64_t{std::min(aim, kMaxAim)} << 16);
        log("shading-factor=whiteref-precision / whiteref-value=", entry.factor);
    } else {
        log("shading-factor=0=", 0);
    }
    const std::uint64_t normalised = std::uint64_t{entry.factor} * estimate;
    log("raw-gain=", gain);
    log("blackaim-abs=", 50);
    log("blackaim=raw-gain * blackaim-abs=", blackAim);
    log("blackref-normalized=shading-factor * blackref-current=", normalised);
    log("blackref-precision=blackref-normalized >> precision-bits=", normalised >> 16);
    log("shading-offset=blackaim - blackref-precision=", static_cast<std::uint32_t>(entry.offset));
}

void HCShadingKernels::ShadeWithEntryTraced(const HCPos& pos, unsigned int depth, HCShadingEntry entry,
                                            const std::uint16_t* lut, std::uint16_t& value)
{
    const TraceLog log("HCShading::ShadeImageValueTSM(pos, depth, max-value, entry, lut, value)", pos);
    const std::uint16_t maxValue = MaxValue(depth);
    const std::uint16_t clamped = std::min(value, maxValue);
    const std::uint16_t linear = lut[clamped];
    const std::uint64_t product = std::uint64_t{linear} * entry.factor;
    const std::int64_t shaded = static_cast<std::int64_t>(product >> 16) + entry.offset;
    log("depth=", depth);
    log("max-value=( (UInt16)1 << depth ) - 1=", maxValue);
    log("image-value=", value);
    log("min-value=std::min( max-value , image-value )=", clamped);
    log("linearized-value=LUT[ min-value ]=", linear);
    log("shading-factor=", entry.factor);
    log("product=shading-factor * linearized-value=", product);
    log("precision-bits=", 16);
    log("shifted-value=product << precision-bits=", product >> 16);
    log("shading-offset=", static_cast<std::uint32_t>(entry.offset));
    log("shaded-value=shifted-value + shading-offset=", shaded);
    log("shaded-min-value=std::min( max-value , shaded-value )=", std::min<std::int64_t>(maxValue, shaded));
    value = ShadeWithEntry(linear, entry, maxValue);
    log("shaded-max-value=std::max( 0 , shaded-value )=", value);
    log("value=std::max( 0 , shaded-value )=", value);
}

void HCShadingKernels::ShadeDirectTraced(const HCPos& pos, const HCShadingBlack& black, std::uint32_t black1,
                                         std::uint32_t black0, double gain, std::uint32_t blackAim,
                                         std::uint32_t aim, std::uint32_t white, unsigned int depth,
                                         const std::uint16_t* lut, std::uint16_t& value)
{
    const bool interpolated = interpolates(black);
    const TraceLog log(interpolated ? "HCShading::ShadeImageValueTSM(pos, raw-gain, depth, max-value, exp-factor, "
                                      "blackaim, t, t1, t0, blackref, blackoffset, whiteref99, whiteref, lut, value)"
                                    : "HCShading::ShadeImageValueTSM(pos, raw-gain, depth, max-value, blackaim, "
                                      "blackref, whiteref99, whiteref, lut, value)",
                       pos);
    const std::uint16_t maxValue = MaxValue(depth);
    log("depth=", depth);
    log("max-value=( (UInt16)1 << depth ) - 1=", maxValue);
    log("whiteref-value=", white);
    log.WhiteTest(white);
    std::int64_t normalised = 0;
    if (white == 0) {
        log("normalized-value=0=", 0);
    } else {
        const std::uint16_t clamped = std::min(value, maxValue);
        const std::uint16_t linear = lut[clamped];
        log("image-value=", value);
        log("min-value=std::min( max-value , image-value )=", clamped);
        log("linearized-value=LUT[ min-value ]=", linear);
        std::int64_t estimate = black1;
        if (interpolated) {
            const double interpolatedBlack =
                logInterpolation(log, black, black0, black1, "blackref0-integration-time=",
                                 "blackref0-integration-time-rest=");
            log("blackref-precision=blackref-interpolated + blackoffset-value=", interpolatedBlack);
            estimate = DirectBlack(black0, black1, black.factor);
            log("blackref-current=blackref-precision + 0.5=", estimate);
        } else {
            log("blackref-value=", black1);
        }
        const std::uint32_t usedAim = std::min(aim, kMaxAim);
        log("shaded-value=linearized-value - blackref-current=", linear - estimate);
        log("whiteref99=", aim);
        log("gained-value=shaded-value * whiteref99=", (linear - estimate) * usedAim);
        normalised = (linear - estimate) * usedAim / white;
        log("normalized-value=gained-value / whiteref-value=", normalised);
    }
    const std::int64_t aimed = normalised + blackAim;
    log("raw-gain=", gain);
    log("blackaim-abs=", 50);
    log("blackaim=raw-gain * blackaim-abs=", blackAim);
    log("blackaimed-value=normalized-value + balckaim=", aimed);
    log("shaded-min-value=std::min( max-value , shaded-value )=", std::min<std::int64_t>(maxValue, aimed));
    value = Clamp(aimed, maxValue);
    log("shaded-max-value=std::max( 0 , shaded-value )=", value);
    log("value=std::max( 0 , shaded-value )=", value);
}
