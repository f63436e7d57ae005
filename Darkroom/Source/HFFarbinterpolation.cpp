#include "HFFarbinterpolation.h"

namespace {

constexpr int kBorderA = 8;
constexpr int kBorderB = 6;
constexpr int kBorder007 = 10;
// The two objects built without a period start with the common one.
constexpr int kDefaultPeriod = 12;

}  // namespace

HFFarbinterpolationA000::HFFarbinterpolationA000(int period) : HFFarbinterpolationA000(period, kBorderA) {}

HFFarbinterpolationA000::HFFarbinterpolationA000(int period, int border)
    : MemberAlgorithm({}, {}, false), Periode(period), Rand(border)
{
}

int HFFarbinterpolationA000::GetMaxRand()
{
    return Rand;
}

HFFarbinterpolation001::HFFarbinterpolation001() : HFFarbinterpolationA000(kDefaultPeriod, kBorderA) {}

HFFarbinterpolation007::HFFarbinterpolation007() : HFFarbinterpolationA000(kDefaultPeriod, kBorder007) {}

HFFarbinterpolationB000::HFFarbinterpolationB000(int period) : HFFarbinterpolationA000(period, kBorderB) {}
