// The colour desaturation operation of the interpolation interface: ids
// 12002 to 12009 select FarbEntsaettigung001 to 008, every other id 003,
// a negative id the default of the processing block; parameters from block
// 12001 and the max grey of block 1999.
#include "CTimeTable.h"
#include "FarbEntsaettigung.h"
#include "HalmoInterpolationsInterface1.h"
#include "ImageChecks.h"

#include <cstdio>

namespace {

constexpr int kDefaultDesaturationIndex = 5;  // int of the processing block

void AddStep(CTimeTable& table, int step, const char* name, const CBereich_Offset* region)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, region->LastRow - region->FirstRow,
                  region->LastColumn - region->FirstColumn, region->FirstRow, region->FirstColumn);
    table.AddEintrag(step, text);
}

}  // namespace

int HalmoInterpolationsInterface1::FarbEntsaettigung(int id, CBereich_Offset* region, CI2Matrix* r, CI2Matrix* g,
                                                     CI2Matrix* b)
{
    if (!region)
        return -1;
    SchrittTabelle->Reset();
    AddStep(*SchrittTabelle, 0, "Start", region);
    OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultDesaturationIndex];
    const double* d = Blocks[kFarbEntsaettigung].Doubles;
    const int maxGrey = Blocks[kAllgemein].Ints[0];
    int result = 0;
    if (id == 12008 || id == 12009) {
        const double sigma = d[2];
        const int limit = darkroom::TruncateToInt(sigma * d[8]);
        const auto run = id == 12008 ? &FarbEntsaettigung007 : &FarbEntsaettigung008;
        result = run(region, limit, sigma, d[3], d[4], d[7], d[5], d[6], r, g, b);
    } else {
        using Variant = int (*)(CBereich*, int, double, double, double, double, double, double, double, double,
                                CI2Matrix*, CI2Matrix*, CI2Matrix*);
        static constexpr Variant kVariants[] = {&FarbEntsaettigung001, &FarbEntsaettigung002, &FarbEntsaettigung003,
                                                &FarbEntsaettigung004, &FarbEntsaettigung005, &FarbEntsaettigung006};
        const Variant run = id >= 12002 && id <= 12007 ? kVariants[id - 12002] : &FarbEntsaettigung003;
        result = run(region, maxGrey, d[0], d[1], d[2], d[3], d[4], d[7], d[5], d[6], r, g, b);
    }
    AddStep(*SchrittTabelle, 1, "Ende", region);
    // A refusal (planes of different sizes, curves that do not fit) is
    // passed on rather than reported as done.
    return result;
}
