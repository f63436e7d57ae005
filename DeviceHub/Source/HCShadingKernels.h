// The per-pixel arithmetic of shading correction and the loops that apply it
// to one tile of whole row pairs: every raw value is clamped to the depth,
// linearised through the table of its colour position, freed of the black
// level estimated for that pixel, scaled so that its white-reference value
// lands on the white aim of its colour position, raised by the black aim and
// clamped again. The shading table holds per pixel a fixed-point factor and
// an offset, so that shading with it is one multiplication, one shift and one
// addition per pixel.
//
// Colour position c = 2 x (row mod 2) + (column mod 2). Tiles begin on an even
// row; the loops walk the 2 x 2 cell so that each loop position has its own
// aim and table. All products are formed in 64 bits before clamping, so
// 16-bit data cannot wrap a highlight into a dark pixel.
#pragma once

#include "HCExport.h"
#include "HCRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

class HCWorkerIF;

// One pixel's precomputed shading: factor with 16 fraction bits (65536 is
// 1.0, 0 where the white reference is 0) and the offset added after scaling.
struct HCShadingEntry {
    std::uint32_t factor;
    std::int32_t offset;
};
static_assert(sizeof(HCShadingEntry) == 8, "one shading entry is 8 bytes");

// Asked once per row pair (or per run of table values); true asks the loop
// to stop.
class HCShadingSteps {
public:
    virtual bool Step() = 0;

protected:
    ~HCShadingSteps() = default;
};

// The black data a tile is shaded with. A black offset counts as a black
// reference taken at integration time 0.
struct HCShadingBlack {
    enum class Form { TwoReferences, OffsetAndReference, Reference, Offset };
    Form form = Form::Offset;
    const std::uint16_t* reference0 = nullptr; // BR0, the tile's first pixel
    const std::uint16_t* reference = nullptr;  // BR, the tile's first pixel
    std::uint16_t offset = 0;
    double factor = 0.0; // exposure factor f of the interpolating forms
    // Shown by the traces only.
    double time = 0.0;
    double time0 = 0.0;
    double time1 = 0.0;
};

// One tile: whole row pairs of `width` pixels, `start` the index of its first
// pixel in the whole image.
struct HCShadingTile {
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    std::uint64_t start = 0;
};

class HC_EXPORT HCShadingKernels {
public:
    static constexpr int kDone = 0;
    static constexpr int kStopped = 6;
    static constexpr std::int64_t kFixedOne = 65536;
    // The white aims are levels of histograms of at most 16 bits.
    static constexpr std::uint32_t kMaxAim = 65535;

    using LUTs = std::array<const std::uint16_t*, 4>;
    using Aims = std::array<std::uint32_t, 4>;

    // The pixel the traces follow, as an index into the whole image.
    struct Tracking {
        bool enabled = false;
        HCPos pos{0, 0};
    };

    // (1 << depth) - 1 in 16 bits.
    static std::uint16_t MaxValue(unsigned int depth)
    {
        return static_cast<std::uint16_t>((1u << std::min(depth, 16u)) - 1u);
    }
    // The integer part of gain x 50; a gain of 0 counts as 1.
    static std::uint32_t BlackAim(double gain);

    // Black estimate of the table path: truncated toward zero; an estimate
    // below 0 becomes 0.
    static std::uint32_t TableBlack(std::uint32_t black0, std::uint32_t black1, double factor)
    {
        const double black = black0 + static_cast<double>(Difference(black0, black1)) * factor;
        if (!(black > 0.0))
            return 0;
        return black >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(black);
    }
    // Black estimate of the direct path: rounded by adding 0.5 and
    // truncating toward zero; it may be negative.
    static std::int64_t DirectBlack(std::uint32_t black0, std::uint32_t black1, double factor)
    {
        double black = black0 + static_cast<double>(Difference(black0, black1)) * factor + 0.5;
        // Far beyond any 16-bit level; keeps the products below in 64 bits.
        constexpr double kLimit = 1099511627776.0; // 2^40
        if (!(black > -kLimit))
            black = -kLimit;
        else if (black > kLimit)
            black = kLimit;
        return static_cast<std::int64_t>(black);
    }

    static HCShadingEntry Entry(std::uint32_t black, std::uint32_t white, std::uint32_t aim, std::uint32_t blackAim)
    {
        HCShadingEntry entry{0, 0};
        if (white != 0)
            entry.factor = static_cast<std::uint32_t>((std::uint64_t{std::min(aim, kMaxAim)} << 16) / white);
        const std::int64_t scaled = static_cast<std::int64_t>((std::uint64_t{entry.factor} * black) >> 16);
        entry.offset = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{blackAim} - scaled,
                                                                          INT32_MIN, INT32_MAX));
        return entry;
    }

    // Without branches: shaded values fall on either side at random.
    static std::uint16_t Clamp(std::int64_t value, std::uint16_t maxValue)
    {
        return static_cast<std::uint16_t>(std::min<std::int64_t>(std::max<std::int64_t>(value, 0), maxValue));
    }

    static std::uint16_t ShadeWithEntry(std::uint16_t linear, HCShadingEntry entry, std::uint16_t maxValue)
    {
        const auto scaled = static_cast<std::int64_t>((std::uint64_t{linear} * entry.factor) >> 16);
        return Clamp(scaled + entry.offset, maxValue);
    }

    static std::uint16_t ShadeDirect(std::uint16_t linear, std::int64_t black, std::uint32_t white, std::uint32_t aim,
                                     std::uint32_t blackAim, std::uint16_t maxValue)
    {
        if (white == 0)
            return Clamp(blackAim, maxValue);
        const std::int64_t gained = (std::int64_t{linear} - black) * std::int64_t{std::min(aim, kMaxAim)};
        // A 32-bit division where the product allows it (always below 15
        // bits of depth): far cheaper, and the same quotient.
        const std::int64_t normalised = gained >= INT32_MIN && gained <= INT32_MAX && white <= INT32_MAX
                                            ? static_cast<std::int32_t>(gained) / static_cast<std::int32_t>(white)
                                            : gained / white;
        return Clamp(normalised + blackAim, maxValue);
    }

    // The tile loops. `image`, `white`, the black references and `table`
    // point at the tile's first pixel; the LUTs are whole tables of
    // 2^depth entries. Each answers kDone, or kStopped when `steps` asked to
    // stop after a row pair (the row pairs done keep their values). With the
    // tracked pixel inside the tile, it is computed by the trace, which
    // writes each step to the "Info" channel.
    static int PrepareTable(HCShadingEntry* table, const HCShadingBlack& black, const std::uint16_t* white,
                            const Aims& aims, double gain, std::uint32_t blackAim, const HCShadingTile& tile,
                            const Tracking& tracking, HCShadingSteps* steps);
    static int ShadeWithTable(std::uint16_t* image, const LUTs& luts, const HCShadingEntry* table,
                              unsigned int depth, const HCShadingTile& tile, const Tracking& tracking,
                              HCShadingSteps* steps);
    // The inputs of the direct path must all exist; a missing one is a
    // broken rule (logged and thrown as XAssertion) before any pixel changes.
    static void CheckDirectInputs(const std::uint16_t* image, const HCShadingBlack& black, const std::uint16_t* white,
                                  const LUTs& luts);
    static int ShadeDirect(std::uint16_t* image, const HCShadingBlack& black, const std::uint16_t* white,
                           const Aims& aims, const LUTs& luts, double gain, std::uint32_t blackAim,
                           unsigned int depth, const HCShadingTile& tile, const Tracking& tracking,
                           HCShadingSteps* steps);

    // The frame of one kernel call on its worker. Progress is on when asked
    // for and the worker has steps: then a stop asked before the first row
    // pair answers the worker's state and touches nothing, and each row pair
    // reports one step, a stop setting the stopped state and answering
    // kStopped. A shading call with shading off changes nothing; shading
    // calls end in the completed state, table calls leave the state alone.
    enum class Call { PrepareTable, Shade };
    static int RunOnWorker(HCWorkerIF& worker, Call call, bool progressEnabled, bool shadingEnabled,
                           const std::function<int(HCShadingSteps*)>& loop);

    // The traces: the same value as the loops, each step written to "Info".
    static void PrepareTableTraced(const HCPos& pos, const HCShadingBlack& black, std::uint32_t black1,
                                   std::uint32_t black0, double gain, std::uint32_t blackAim, std::uint32_t aim,
                                   std::uint32_t white, std::uint32_t& estimate, HCShadingEntry& entry);
    static void ShadeWithEntryTraced(const HCPos& pos, unsigned int depth, HCShadingEntry entry,
                                     const std::uint16_t* lut, std::uint16_t& value);
    static void ShadeDirectTraced(const HCPos& pos, const HCShadingBlack& black, std::uint32_t black1,
                                  std::uint32_t black0, double gain, std::uint32_t blackAim, std::uint32_t aim,
                                  std::uint32_t white, unsigned int depth, const std::uint16_t* lut,
                                  std::uint16_t& value);

private:
    static std::int32_t Difference(std::uint32_t black0, std::uint32_t black1)
    {
        return static_cast<std::int32_t>(static_cast<std::int64_t>(black1) - static_cast<std::int64_t>(black0));
    }
};
