// The sensor corrections of the interpolation interface, each on a raw frame
// in place between a "Start" and an "Ende" step. De-smear runs one form with
// the times and binning factor of block 13001 and the max grey of block
// 1999; a refused call (times that make a divisor zero or are not finite)
// returns the form's -1, which the hardware core takes as failure. Destitch
// runs a seam corrector: the pixel exchange set from block 16001 (16003,
// 16004) or the gain ramps (16002 with block 16001's seam flags, every other
// id with the horizontal seam only).
#include "CDualOutputCorrectionRR00.h"
#include "CTimeTable.h"
#include "EntSchmierung.h"
#include "ImageChecks.h"
#include "TRGGBBitmapDestitchHV.h"
#include "HalmoInterpolationsInterface1.h"

#include <cstdio>
#include <memory>

namespace {

void AddStep(CTimeTable& table, int step, const char* name, const CI2Matrix* plane)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, plane->Rows, plane->Columns, 0, 0);
    table.AddEintrag(step, text);
}

// "Start" and "Ende" steps around work().
template <typename Work>
int RunCorrection(HalmoInterpolationsInterface1& hi, CI2Matrix* plane, Work&& work)
{
    if (!plane)
        return -1;
    hi.SchrittTabelle->Reset();
    AddStep(*hi.SchrittTabelle, 0, "Start", plane);
    hi.OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([&hi] { hi.OperationLaeuft = false; });
    int result = 0;
    try {
        result = work();
    } catch (const std::bad_alloc&) {
        result = HalmoInterpolationsInterface1::kAllocationFailed;
    }
    AddStep(*hi.SchrittTabelle, 1, "Ende", plane);
    return result;
}

// form(T_e, T_l, T_s, binning factor, max grey) with block 13001's values.
template <typename Form>
int RunDesmear(HalmoInterpolationsInterface1& hi, CI2Matrix* plane, Form&& form)
{
    return RunCorrection(hi, plane, [&] {
        const auto& block = hi.Blocks[HalmoInterpolationsInterface1::kEntschmierung];
        return form(block.Doubles[0], block.Doubles[1], block.Doubles[2], block.Ints[0],
                    hi.Blocks[HalmoInterpolationsInterface1::kAllgemein].Ints[0]);
    });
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

int HalmoInterpolationsInterface1::Destitch(int id, CI2Matrix* plane)
{
    return RunCorrection(*this, plane, [&] {
        if (id == 16003 || id == 16004) {
            std::unique_ptr<CDualOutputCorrectionRR00> corrector =
                id == 16003 ? std::make_unique<CDualOutputCorrectionRR00>()
                            : std::make_unique<CDualOutputCorrectionRR01>();
            corrector->SetParameter(Blocks[kDestitch].Ints, Blocks[kDestitch].Doubles);
            return corrector->Destitch(plane);
        }
        if (!darkroom::IsPlane(plane) || plane->Rows < 1 || plane->Columns < 1)
            return -1;
        TRGGBBitmapDestitchHV corrector(plane->Pixels, static_cast<unsigned int>(plane->Columns),
                                        static_cast<unsigned int>(plane->Rows));
        if (id == 16002)
            corrector.flags = Blocks[kDestitch].Ints[2];
        corrector.hvDestitch();
        return 0;
    });
}
