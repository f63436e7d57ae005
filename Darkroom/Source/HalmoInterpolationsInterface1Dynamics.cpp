// The RGB-dynamics operations of the interpolation interface: 14003 runs
// RGBDynamikanpassung001, every other id 000, a negative id the default of
// the processing block. The interface keeps one object and replaces it when
// the other variant is asked for; blocks 14001 and 1999 reach it when they
// were written since it last took them.
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "RGBDynamikanpassung.h"

#include <cstdio>

namespace {

constexpr int kDefaultDynamicsIndex = 4;  // int of the processing block
constexpr int kSinglePrecisionVariant = 14003;
constexpr int kDividingVariant = 14002;

void AddStep(CTimeTable& table, int step, const char* name, const CI2Matrix* plane)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, plane ? plane->Rows : 0, plane ? plane->Columns : 0,
                  0, 0);
    table.AddEintrag(step, text);
}

}  // namespace

template <typename Adapt>
int HalmoInterpolationsInterface1::RunRGBDynamik(int id, CI2Matrix* red, Adapt&& adapt)
{
    SchrittTabelle->Reset();
    AddStep(*SchrittTabelle, 0, "Start", red);
    OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultDynamicsIndex];
    const int wanted = id == kSinglePrecisionVariant ? kSinglePrecisionVariant : kDividingVariant;
    int result = 0;
    try {
        if (!RGBDynamik || RGBDynamikNummer != wanted) {
            ReleaseRGBDynamik();
            RGBDynamik = wanted == kSinglePrecisionVariant ? new RGBDynamikanpassung001() : new RGBDynamikanpassung000();
            RGBDynamikNummer = wanted;
            Blocks[kRGBDynamik].IsSet = true;
        }
        if (Blocks[kRGBDynamik].IsSet) {
            RGBDynamik->SetParameter(Blocks[kRGBDynamik].Ints, Blocks[kRGBDynamik].Doubles);
            RGBDynamik->SetParameterAllgemein(Blocks[kAllgemein].Ints, Blocks[kAllgemein].Doubles);
            Blocks[kRGBDynamik].IsSet = false;
        }
        if (Blocks[kAllgemein].IsSet) {
            RGBDynamik->SetParameterAllgemein(Blocks[kAllgemein].Ints, Blocks[kAllgemein].Doubles);
            Blocks[kAllgemein].IsSet = false;
        }
        // A refusal (missing planes, sizes, nothing to stretch) is passed on
        // rather than reported as done.
        result = adapt(*RGBDynamik);
    } catch (const std::bad_alloc&) {
        result = kAllocationFailed;
    }
    AddStep(*SchrittTabelle, 1, "Ende", red);
    return result;
}

int HalmoInterpolationsInterface1::RGBDynamikanpassung(int id, int value, CI2Matrix* red, CI2Matrix* green,
                                                      CI2Matrix* blue)
{
    return RunRGBDynamik(id, red, [&](RGBDynamikanpassung000& object) {
        return object.DynamikanpassungMitEntsaettigung(value, red, green, blue);
    });
}

int HalmoInterpolationsInterface1::RGBDynamikanpassung2(int id, int& value, CI2Matrix* red, CI2Matrix* green,
                                                       CI2Matrix* blue)
{
    return RunRGBDynamik(id, red, [&](RGBDynamikanpassung000& object) {
        return object.DynamikanpassungMitEntsaettigung2(value, red, green, blue);
    });
}

void HalmoInterpolationsInterface1::ReleaseRGBDynamik()
{
    delete RGBDynamik;
    RGBDynamik = nullptr;
    RGBDynamikNummer = -1;
}
