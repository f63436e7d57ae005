#include "HCShadingRows.h"

#include <algorithm>

namespace TARVIK_CPU_NS {
namespace {

void linearise(std::uint16_t* row, std::size_t pairs, const std::uint16_t* lutEven, const std::uint16_t* lutOdd,
               std::uint16_t maxValue)
{
    for (std::size_t x = 0; x < 2 * pairs; x += 2) {
        row[x] = lutEven[std::min(row[x], maxValue)];
        row[x + 1] = lutOdd[std::min(row[x + 1], maxValue)];
    }
}

void clamp(std::uint16_t* row, std::size_t count, std::uint16_t maxValue)
{
    for (std::size_t x = 0; x < count; ++x)
        row[x] = std::min(row[x], maxValue);
}

// The integer form in 32-bit lanes. With the factor split into its high and
// low 16 bits, (linear x factor) >> 16 = linear x high + ((linear x low) >> 16),
// both terms and their sum below 2^32. Adding the offset and clamping to
// 0 ... maxValue then needs no wider lane: a positive offset is added to
// the product limited to maxValue (the sum cannot wrap), a negative one
// -n is taken from the product raised to at least n (the difference cannot
// go below 0); either way the result is limited to maxValue again.
std::uint16_t withEntry(std::uint32_t linear, HCShadingEntry entry, std::uint32_t maxValue)
{
    const std::uint32_t scaled = linear * (entry.factor >> 16) + ((linear * (entry.factor & 0xFFFFu)) >> 16);
    const auto offset = static_cast<std::uint32_t>(entry.offset);
    const std::uint32_t lower = 0u - offset;
    const std::uint32_t bounded = entry.offset >= 0 ? std::min(scaled, maxValue) : std::max(scaled, lower);
    return static_cast<std::uint16_t>(std::min(bounded + offset, maxValue));
}

void withTable(std::uint16_t* row, const HCShadingEntry* entries, std::size_t pairs, std::uint16_t maxValue)
{
    for (std::size_t x = 0; x < 2 * pairs; ++x)
        row[x] = withEntry(row[x], entries[x], maxValue);
}

// The black of each form at column x, as an integer below 2^31 in magnitude.
struct Plane {
    const std::uint16_t* values;
    std::int32_t operator()(std::size_t x) const { return values[x]; }
};
struct Constant {
    std::int32_t value;
    std::int32_t operator()(std::size_t) const { return value; }
};
// Rounded by adding 0.5 and truncating, in the order of DirectBlack; with
// |factor| <= kLargestRowFactor the estimate stays below 2^31.
template <class Black0, class Black1>
struct Interpolated {
    Black0 black0;
    Black1 black1;
    double factor;
    std::int32_t operator()(std::size_t x) const
    {
        const std::int32_t first = black0(x);
        const double difference = static_cast<double>(black1(x) - first);
        return static_cast<std::int32_t>(static_cast<double>(first) + difference * factor + 0.5);
    }
};

// The quotient of the gained value g = (linear - black) x aim by the white
// value w, truncated toward zero, from a single-precision estimate that is
// then made exact. Only quotients q with |q| <= 2^17 + 1 can shade to a value
// between 0 and maxValue (the black aim is at most 65535); for them the
// estimate, three roundings of 2^-24 each away from q, is within 2^-5 of q,
// so its truncation is off by at most one. The remainder g - estimate x w is
// then below 2^18 in magnitude, so it comes out exact from 32-bit products
// that wrap, and tells which way to step. Larger quotients stay on their
// side of the range whatever the step. A white value of 0 gives the black
// aim, the division then being by 1 only to stay defined. Choices are made
// by arithmetic and selects, not branches, so that the loop vectorises.
std::int32_t quotient(std::int32_t difference, std::int32_t aim, std::int32_t white)
{
    constexpr float kEstimateLimit = 1048576.0f; // 2^20
    const std::int32_t divisor = white + (white == 0 ? 1 : 0);
    const float estimate = static_cast<float>(difference) * static_cast<float>(aim) / static_cast<float>(divisor);
    const auto truncated =
        static_cast<std::int32_t>(std::min(std::max(estimate, -kEstimateLimit), kEstimateLimit));
    const auto remainder = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(difference) * static_cast<std::uint32_t>(aim) -
        static_cast<std::uint32_t>(truncated) * static_cast<std::uint32_t>(divisor));
    // The remainder of the truncated quotient lies in [0, w) for g >= 0 and
    // in (-w, 0] for g < 0.
    const std::int32_t up = difference >= 0 ? (remainder >= divisor ? 1 : 0) : (remainder > 0 ? 1 : 0);
    const std::int32_t down = difference >= 0 ? (remainder < 0 ? 1 : 0) : (remainder <= -divisor ? 1 : 0);
    return truncated + up - down;
}

std::uint16_t directPixel(std::int32_t linear, std::int32_t black, std::int32_t white, std::int32_t aim,
                          std::int32_t blackAim, std::int32_t maxValue)
{
    const std::int32_t normalised = quotient(linear - black, aim, white);
    const std::int32_t aimed = (white == 0 ? 0 : normalised) + blackAim;
    return static_cast<std::uint16_t>(std::min(std::max(aimed, 0), maxValue));
}

// Kept out of line: merged into one function the four forms' loops no
// longer vectorise.
template <class Black>
[[gnu::noinline]] void directRow(std::uint16_t* row, const HCShadingDirectRow& inputs, const Black& black,
                                 std::size_t pairs)
{
    const std::uint16_t* const white = inputs.white;
    const auto aimEven = static_cast<std::int32_t>(inputs.aimEven);
    const auto aimOdd = static_cast<std::int32_t>(inputs.aimOdd);
    const auto blackAim = static_cast<std::int32_t>(inputs.blackAim);
    const std::int32_t maxValue = inputs.maxValue;
    // The aim follows the column's parity; with a 32-bit count the parity
    // test stays in 32-bit lanes and the loop vectorises.
    const auto count = static_cast<std::uint32_t>(2 * pairs);
    for (std::uint32_t x = 0; x < count; ++x)
        row[x] = directPixel(row[x], black(x), white[x], (x & 1u) != 0 ? aimOdd : aimEven, blackAim, maxValue);
}

void direct(std::uint16_t* row, const HCShadingDirectRow& inputs, std::size_t pairs)
{
    if (!inputs.interpolated) {
        if (inputs.black1 != nullptr)
            directRow(row, inputs, Plane{inputs.black1}, pairs);
        else
            directRow(row, inputs, Constant{inputs.black1Value}, pairs);
    } else if (inputs.black0 != nullptr) {
        directRow(row, inputs, Interpolated<Plane, Plane>{{inputs.black0}, {inputs.black1}, inputs.factor}, pairs);
    } else {
        directRow(row, inputs,
                  Interpolated<Constant, Plane>{{inputs.black0Value}, {inputs.black1}, inputs.factor}, pairs);
    }
}

} // namespace

extern const HCShadingRows shadingRows = {linearise, clamp, withTable, direct};

} // namespace TARVIK_CPU_NS
