// The sharpening operations of the interpolation interface: the core that
// runs one sharpening filter by id on six planes, and the region and
// in-place operations around it. Ids 11006 to 11011 select the edge
// smoothers, which read the same blocks.
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "ImageChecks.h"
#include "KantenGlaettung000.h"
#include "SchaerfeFilter000.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int kDefaultSharpeningIndex = 2;  // int of the processing block
constexpr int kRefused = -1;

std::unique_ptr<KantenGlaettung000> EdgeSmootherFor(int id)
{
    switch (id) {
    case 11006: return std::make_unique<KantenGlaettung000>();
    case 11007: return std::make_unique<KantenGlaettung001>();
    case 11008: return std::make_unique<KantenGlaettung002>();
    case 11009: return std::make_unique<KantenGlaettung003>();
    case 11010: return std::make_unique<KantenGlaettung004>();
    case 11011: return std::make_unique<KantenGlaettung005>();
    default: return nullptr;
    }
}

std::unique_ptr<SchaerfeFilter000> SharpeningFilterFor(int id)
{
    switch (id) {
    case 11002: return std::make_unique<SchaerfeFilter000>();
    case 11004: return std::make_unique<SchaerfeFilter002>();
    case 11005: return std::make_unique<SchaerfeFilter003>();
    case 11012: return std::make_unique<SchaerfeFilter004>();
    case 11013: return std::make_unique<SchaerfeFilter005>();
    default: return std::make_unique<SchaerfeFilter001>();
    }
}

void AddStep(CTimeTable& table, int step, const char* name, int rows, int columns, int firstRow, int firstColumn)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, rows, columns, firstRow, firstColumn);
    table.AddEintrag(step, text);
}

}  // namespace

int HalmoInterpolationsInterface1::SchaerfeFilter(int id, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b,
                                                  CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    Ueberwachung.ResetCounter();
    int result = 0;
    if (const std::unique_ptr<KantenGlaettung000> smoother = EdgeSmootherFor(id)) {
        smoother->SetParameter(Blocks[kSchaerfe].Ints, Blocks[kSchaerfe].Doubles);
        smoother->SetParameterHKIA(Blocks[kAllgemein].Ints, Blocks[kAllgemein].Doubles);
        smoother->SetAblaufUeberwachung(&Ueberwachung);
        smoother->SetZeitTabelle(SammelTabelle.get());
        Ueberwachung.UnitsTotal = smoother->GetMaxSendCount(&Hilfsbereich, r);
        result = smoother->Glaettung(r, g, b, outR, outG, outB);
    } else {
        const std::unique_ptr<SchaerfeFilter000> filter = SharpeningFilterFor(id);
        filter->SetParameter(Blocks[kSchaerfe].Ints, Blocks[kSchaerfe].Doubles);
        filter->SetParameterHKIA(Blocks[kAllgemein].Ints, Blocks[kAllgemein].Doubles);
        if (auto* damped = dynamic_cast<SchaerfeFilter004*>(filter.get()))
            damped->SetLutDaempfung(&DaempfungsLut);
        if (auto* levelled = dynamic_cast<SchaerfeFilter005*>(filter.get()))
            levelled->SetLutWurzel(&WurzelLuts);
        filter->SetAblaufUeberwachungUndZeitTabelle(&Ueberwachung, SammelTabelle.get());
        Ueberwachung.UnitsTotal = filter->GetMaxSendCount(&Hilfsbereich, r);
        // A refusal (missing table, sizes) or a stop request is passed on,
        // so a caller never takes an unsharpened image for a sharpened one.
        result = filter->Schaerfung(r, g, b, outR, outG, outB);
    }
    Ueberwachung.CompleteMonitoring();
    return result;
}

int HalmoInterpolationsInterface1::SchaerfeFilter(int id, CBereich_Offset* region, CI2Matrix* r, CI2Matrix* g,
                                                  CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultSharpeningIndex];
    if (!region)
        return kRefused;
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    SchrittTabelle->Reset();
    AddStep(*SchrittTabelle, 0, "Start", rows, columns, region->FirstRow, region->FirstColumn);
    OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    int result = 0;
    try {
        result = CreateRGBHilfsbilder(region);
        CI2Matrix* const inputs[3] = {r, g, b};
        CI2Matrix* const helpers[3] = {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau};
        for (int i = 0; i < 3 && result == 0; ++i)
            if (!darkroom::IsPlane(inputs[i]) || BVA_CopyMatrix(region, inputs[i], helpers[i]) != 0)
                result = kRefused;
        if (result == 0) {
            AddStep(*SchrittTabelle, 1, "CopyMatrix", rows, columns, region->FirstRow, region->FirstColumn);
            result = SchaerfeFilter(id, &HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau, outR, outG, outB);
        }
        DeleteHilfsbilder();
    } catch (int code) {
        CompleteAfterAbort();
        result = code;
    } catch (const std::bad_alloc&) {
        result = kAllocationFailed;
    }
    char name[32];
    std::snprintf(name, sizeof name, "SchaerfeFilter %d", id);
    AddStep(*SchrittTabelle, 2, name, rows, columns, region->FirstRow, region->FirstColumn);
    return result;
}

int HalmoInterpolationsInterface1::SchaerfeFilter(int id, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultSharpeningIndex];
    CI2Matrix* const planes[3] = {r, g, b};
    for (CI2Matrix* plane : planes)
        if (!darkroom::IsPlane(plane) || plane->Rows < 1 || plane->Columns < 1 || !darkroom::SameSize(plane, r))
            return kRefused;
    int step = 0;
    if (!OperationLaeuft) {
        SchrittTabelle->Reset();
        AddStep(*SchrittTabelle, step++, "Start", r->Rows, r->Columns, 0, 0);
        OperationLaeuft = true;
    }
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    int result = 0;
    try {
        result = CreateRGBHilfsbilder(r->Columns, r->Rows);
        CI2Matrix* const helpers[3] = {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau};
        for (int i = 0; i < 3 && result == 0; ++i)
            if (BVA_CopyMatrix(&Hilfsbereich, planes[i], helpers[i]) != 0)
                result = kRefused;
        if (result == 0) {
            AddStep(*SchrittTabelle, step++, "CopyMatrix", r->Rows, r->Columns, 0, 0);
            result = SchaerfeFilter(id, &HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau, r, g, b);
        }
    } catch (int code) {
        CompleteAfterAbort();
        result = code;
    } catch (const std::bad_alloc&) {
        result = kAllocationFailed;
    }
    char name[32];
    std::snprintf(name, sizeof name, "SchaerfeFilter %d", id);
    AddStep(*SchrittTabelle, step, name, r->Rows, r->Columns, 0, 0);
    return result;
}
