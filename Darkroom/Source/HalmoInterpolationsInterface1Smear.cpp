// The de-smear operations of the interpolation interface: each runs one
// de-smear form on a raw frame in place with the times and binning factor
// of block 13001 and the max grey of block 1999, between a "Start" and an
// "Ende" step. A refused call (times that make a divisor zero or are not
// finite) returns the form's -1, which the hardware core takes as failure.
#include "CTimeTable.h"
#include "EntSchmierung.h"
#include "HalmoInterpolationsInterface1.h"

#include <cstdio>

namespace {

void AddStep(CTimeTable& table, int step, const char* name, const CI2Matrix* plane)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, plane->Rows, plane->Columns, 0, 0);
    table.AddEintrag(step, text);
}

// "Start" and "Ende" steps around form(T_e, T_l, T_s, binning factor, max
// grey) with block 13001's values.
template <typename Form>
int RunDesmear(HalmoInterpolationsInterface1& hi, CI2Matrix* plane, Form&& form)
{
    if (!plane)
        return -1;
    hi.SchrittTabelle->Reset();
    AddStep(*hi.SchrittTabelle, 0, "Start", plane);
    hi.OperationLaeuft = true;
    const auto& block = hi.Blocks[HalmoInterpolationsInterface1::kEntschmierung];
    const int result = form(block.Doubles[0], block.Doubles[1], block.Doubles[2], block.Ints[0],
                            hi.Blocks[HalmoInterpolationsInterface1::kAllgemein].Ints[0]);
    AddStep(*hi.SchrittTabelle, 1, "Ende", plane);
    hi.OperationLaeuft = false;
    return result;
}

}  // namespace

int HalmoInterpolationsInterface1::Entschmierung(int id, CI2Matrix* plane)
{
    return RunDesmear(*this, plane, [&](double te, double tl, double, int, int max) {
        switch (id) {
        case 13002: return EntSchmierung000(plane, te, tl, max);
        case 13004: return EntSchmierung005(plane, te, tl, max);
        case 13005: return KodakEntSchmierung000(plane, te, tl, max);
        default: return EntSchmierung003(plane, te, tl, max);
        }
    });
}

int HalmoInterpolationsInterface1::KodakEntschmierung(int, CI2Matrix* plane)
{
    return RunDesmear(*this, plane,
                      [&](double te, double tl, double, int, int max) { return KodakEntSchmierung000(plane, te, tl, max); });
}

int HalmoInterpolationsInterface1::BinningEntschmierung(int id, CI2Matrix* plane)
{
    return RunDesmear(*this, plane, [&](double te, double tl, double ts, int n, int max) {
        return id == 13003 ? BinningEntSchmierung001(plane, te, tl, ts, n, max)
                           : BinningEntSchmierung000(plane, te, tl, ts, n, max);
    });
}

int HalmoInterpolationsInterface1::KodakBinningEntschmierung(int, CI2Matrix* plane)
{
    return RunDesmear(*this, plane, [&](double te, double tl, double ts, int n, int max) {
        return KodakBinningEntSchmierung000(plane, te, tl, ts, n, max);
    });
}
