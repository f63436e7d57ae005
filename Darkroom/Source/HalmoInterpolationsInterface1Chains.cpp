// The development chains of the interpolation interface: one call develops
// a whole Bayer mosaic into three 16-bit planes or into interleaved 8-bit
// RGB. No chain is kept: each call builds the chain of the id on the stack,
// hands it the stored development block (3 ints, 12 doubles) and its four
// pointers, runs it and appends its timing table to the collecting table.
// The step table holds "Start" and "Ende" around the run. A chain's refusal
// is passed on to the caller, so a chain that wrote nothing never looks
// like a developed image.
#include "BMBildEntwicklungA001.h"
#include "BMBildEntwicklungA002.h"
#include "BMBildEntwicklungB002.h"
#include "BMBildEntwicklungB003.h"
#include "BMBildEntwicklungC001.h"
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"

#include <cstdio>

namespace {

constexpr int kWideBorderId = 21008;
constexpr int kWideBorder = 8;
constexpr int kBorder = 4;

// Ids 21002 to 21008 select A001 to A007; every other id runs A001.
template <typename Visit>
int WithAChain(int id, Visit&& visit)
{
    switch (id) {
    case 21003: { BMBildEntwicklungA002 chain; return visit(chain); }
    case 21004: { BMBildEntwicklungA003 chain; return visit(chain); }
    case 21005: { BMBildEntwicklungA004 chain; return visit(chain); }
    case 21006: { BMBildEntwicklungA005 chain; return visit(chain); }
    case 21007: { BMBildEntwicklungA006 chain; return visit(chain); }
    case 21008: { BMBildEntwicklungA007 chain; return visit(chain); }
    default: { BMBildEntwicklungA001 chain; return visit(chain); }
    }
}

// The 8-bit chains: the A chains as above, 21102 + n runs Bn (n = 1 ... 9)
// and 21202 + n runs Cn (n = 1 ... 7).
template <typename Visit>
int WithRgb8Chain(int id, Visit&& visit)
{
    switch (id) {
    case 21103: { BMBildEntwicklungB001 chain; return visit(chain); }
    case 21104: { BMBildEntwicklungB002 chain; return visit(chain); }
    case 21105: { BMBildEntwicklungB003 chain; return visit(chain); }
    case 21106: { BMBildEntwicklungB004 chain; return visit(chain); }
    case 21107: { BMBildEntwicklungB005 chain; return visit(chain); }
    case 21108: { BMBildEntwicklungB006 chain; return visit(chain); }
    case 21109: { BMBildEntwicklungB007 chain; return visit(chain); }
    case 21110: { BMBildEntwicklungB008 chain; return visit(chain); }
    case 21111: { BMBildEntwicklungB009 chain; return visit(chain); }
    case 21203: { BMBildEntwicklungC001 chain; return visit(chain); }
    case 21204: { BMBildEntwicklungC002 chain; return visit(chain); }
    case 21205: { BMBildEntwicklungC003 chain; return visit(chain); }
    case 21206: { BMBildEntwicklungC004 chain; return visit(chain); }
    case 21207: { BMBildEntwicklungC005 chain; return visit(chain); }
    case 21208: { BMBildEntwicklungC006 chain; return visit(chain); }
    case 21209: { BMBildEntwicklungC007 chain; return visit(chain); }
    default: return WithAChain(id, visit);
    }
}

void AddStep(CTimeTable& table, int step, const char* name, const CI2Matrix& mosaic)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, mosaic.Rows, mosaic.Columns, 0, 0);
    table.AddEintrag(step, text);
}

// Runs the chain that choose builds for the id on the mosaic; the chain's
// own result, or -1 with nothing touched for a missing image.
template <typename Output, typename Choose>
int RunDevelopmentChain(HalmoInterpolationsInterface1& hi, int id, CI2Matrix* mosaic, Output* output,
                        Choose&& choose)
{
    if (!mosaic || !output)
        return -1;
    hi.DemosaicLaeuft = true;
    hi.SammelTabelle->Reset();
    hi.SchrittTabelle->Reset();
    AddStep(*hi.SchrittTabelle, 0, "Start", *mosaic);
    auto& block = hi.Blocks[HalmoInterpolationsInterface1::kBMInterpolationPlus];
    const int result = choose(id, [&](auto& chain) {
        chain.SetParameter(block.Ints, block.Doubles);
        chain.SetParameter(hi.PlusZeiger);
        const int developed = chain.Entwicklung(mosaic, output);
        hi.SammelTabelle->AddTimeTable(chain.GetZeittabelle());
        return developed;
    });
    AddStep(*hi.SchrittTabelle, 1, "Ende", *mosaic);
    block.IsSet = false;
    hi.DemosaicLaeuft = false;
    return result;
}

}  // namespace

int HalmoInterpolationsInterface1::BayermaskenInterpolationPlus(int id, CI2Matrix* mosaic, C3I2Matrizen* output)
{
    return RunDevelopmentChain(*this, id, mosaic, output,
                               [](int chainId, auto&& visit) { return WithAChain(chainId, visit); });
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationPlus(int id, CI2Matrix* mosaic, C3I1Matrix* output)
{
    return RunDevelopmentChain(*this, id, mosaic, output,
                               [](int chainId, auto&& visit) { return WithRgb8Chain(chainId, visit); });
}

int HalmoInterpolationsInterface1::GetMaxBMIPlusRand(int id)
{
    return id == kWideBorderId ? kWideBorder : kBorder;
}
