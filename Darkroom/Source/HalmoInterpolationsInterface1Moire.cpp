// The band-pass moire operation of the interpolation interface: a filter
// built for the call (7002 the fast-filter form, every other id the form
// with filter objects, a negative id the processing block's default) runs
// between a "Start" and an "Ende" entry of the step table, writes its steps
// into the collecting table and counts on the interface's monitor. The
// result is the filter's, or the int thrown inside it (an abort, a refused
// radius of the filter objects, exhausted memory).
#include "AblaufUeberwachung.h"
#include "BPMoireFilter.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "MoireRunSteps.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kFastFilterId = 7002;
constexpr int kDefaultBandpassIndex = 3;  // of block 18001

void AddBandpassStep(CTimeTable& table, int step, const char* name, const CBereich& r)
{
    char label[CTimeTable::kLabelSize];
    std::snprintf(label, sizeof label, "%s : %d %d %d %d", name, r.LastRow - r.FirstRow, r.LastColumn - r.FirstColumn,
                  r.FirstRow, r.FirstColumn);
    table.AddEintrag(step, label);
}

}  // namespace

int HalmoInterpolationsInterface1::BandpassMoireFilter(int id, CBereich_Offset* region, CI2Matrix* inRed,
                                                       CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                                                       CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    if (!region)
        return -1;
    const bool opened = !OperationLaeuft;
    if (opened) {
        SchrittTabelle->Reset();
        SammelTabelle->Reset();
        AddBandpassStep(*SchrittTabelle, 0, "Start", *region);
        OperationLaeuft = true;
    }
    // Cleared at the end also when the call was nested in another operation,
    // which clears it again at its own end.
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultBandpassIndex];
    Ueberwachung.ResetCounter();
    int result = 0;
    try {
        std::unique_ptr<BPMoireFilter001> filter;
        if (id == kFastFilterId)
            filter = std::make_unique<BPMoireFilter011>();
        else
            filter = std::make_unique<BPMoireFilter013>();
        filter->SetParameter(Blocks[kBPMoire].Ints, Blocks[kBPMoire].Doubles);
        filter->SetParameterHKIA(Blocks[kAllgemein].Ints, Blocks[kAllgemein].Doubles);
        filter->SetAblaufUeberwachung(&Ueberwachung);
        const int total = filter->GetMaxSendCount(region, inRed);
        Ueberwachung.UnitsTotal = total;
        filter->SetZeitTabelle(SammelTabelle.get());
        result = filter->Korrektur(region, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
        filter.reset();
        Ueberwachung.UpdatePixelCounter(total);
    } catch (int code) {
        result = code;
    } catch (const std::bad_alloc&) {
        result = kAllocationFailed;
    }
    AddBandpassStep(*SchrittTabelle, opened ? 1 : 0, "Ende", *region);
    return result;
}

// The sieve moire filter of an id: the interface's own objects; outside the
// demosaic the run's progress is set up first. The filter's result, or the
// int thrown inside (3 when its callback stopped it).
int HalmoInterpolationsInterface1::SiebMoireFilter(int id, CBereich_Offset* region, CI2Matrix* inRed,
                                                   CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                                                   CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    RGBMoireFilter002* filter = &SiebMoire006;
    switch (id) {
    case 4003: filter = &SiebMoire002; break;
    case 4004: filter = &SiebMoire003; break;
    case 4006: filter = &SiebMoire005; break;
    case 4008: filter = &SiebMoire007; break;
    default: break;
    }
    try {
        if (!DemosaicLaeuft)
            InitZeitManagement(id, 0, 0, 0, GetMaxSendCount(id, region, inRed));
        return filter->Korrektur(region, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
    } catch (int code) {
        return code;
    }
}

// The sigma moire filter of an id (8004 the relative sigma change, every
// other id the form that leaves strong sigmas undivided) on the interface's
// monitor. The filter's result, or the int thrown inside.
int HalmoInterpolationsInterface1::SigmaMoireFilter(int id, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                                    CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    SigmaMoireFilter000& filter = id == 8004 ? static_cast<SigmaMoireFilter000&>(SigmaMoire003) : SigmaMoire004;
    filter.SetAblaufUeberwachung(&Ueberwachung);
    return darkroom::CountedRun(Ueberwachung, filter.GetMaxSendCount(nullptr, inRed),
                                [&] { return filter.Korrektur(inRed, inGreen, inBlue, outRed, outGreen, outBlue); });
}

int HalmoInterpolationsInterface1::CreateAntiMoireBildStrukturen(CBereich_Offset* region, CI2Matrix* plane)
{
    if (!region || !plane || plane->Rows < 0 || plane->Columns < 0)
        return -1;
    DeleteAntiMoireBildStrukturen();
    for (CI2Matrix* helper : {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau})
        if (CreateHilfsbild(*helper, plane->Columns, plane->Rows) != 0)
            return 2;
    const int offset = region->RotOffset;
    Hilfsbereich.KeepPosition = region->KeepPosition;
    SetHilfsbereich(plane->Columns, plane->Rows);
    // The red offset re-based to the region's first pixel.
    Hilfsbereich.RotOffset = ((offset & 1) ^ (region->FirstColumn & 1)) |
                             ((((offset >> 1) & 1) ^ (region->FirstRow & 1)) << 1);
    return 0;
}

int HalmoInterpolationsInterface1::DeleteAntiMoireBildStrukturen()
{
    for (CI2Matrix* helper : {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau}) {
        helper->Clear();
        helper->Rows = 0;
        helper->Columns = 0;
    }
    return 0;
}

int HalmoInterpolationsInterface1::AddSiebMoireZeittabelle(CTimeTable* table)
{
    if (!table)
        return -1;
    if (CTimeTable* own = SiebMoire006.GetZeitTabelle())
        table->AddTimeTable(own);
    return 0;
}
