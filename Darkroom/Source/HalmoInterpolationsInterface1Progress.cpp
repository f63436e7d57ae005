// Progress and timing queries of the interpolation interface: the timing
// table of an algorithm id, progress counters preset and read back so that
// work done in several calls counts as one run, and the progress units of an
// algorithm with or without its border passes.
#include "CTimeTable.h"
#include "DemosaicIds.h"
#include "HalmoInterpolationsInterface1.h"
#include "RandBereiche000.h"

using namespace darkroom;

namespace {

// The 0xx ids whose progress units can be asked for.
bool IsCounted000(int id)
{
    return IsHeld000(id) || IsPerCall000(id);
}

// Ids whose objects keep their own tables for every query.
bool HasOwnTables(int id)
{
    switch (id) {
    case 4003:
    case 4004:
    case 4006:
    case 4007:
    case 4008:
    case 8004:
    case 8005:
    case 9002:
    case 9003:
        return true;
    default:
        return false;
    }
}

}  // namespace

CTimeTable* HalmoInterpolationsInterface1::GetZeittabelle(int id)
{
    try {
        if (IsHeld000(id))
            return VariantTable000(id - kFirst000);
        if (IsD000(id)) {
            UpdateFarbinterpolationD000(id - kFirstD000);
            return FarbinterpolationD000 ? FarbinterpolationD000->GetZeitTabelle() : nullptr;
        }
        if (IsG000(id)) {
            UpdateFarbinterpolationG000(id - kFirstG000);
            return FarbinterpolationG000 ? FarbinterpolationG000->GetZeitTabelle() : nullptr;
        }
    } catch (int) {
        return nullptr;
    }
    switch (id) {
    case 10:
        return ClusterSuche4->GetZeitTabelle();
    case 11:
        return ClusterSuche5->GetZeitTabelle();
    case 252:
        return BlinkerSuche001.GetZeitTabelle();
    case 253:
        return BlinkerSuche002.GetZeitTabelle();
    case 254:
        return BlinkerSuche003.GetZeitTabelle();
    case 256:
        return BlinkerSuche005.GetZeitTabelle();
    case 257:
        return BlinkerSucheA001.GetZeitTabelle();
    case 258:
        return BlinkerSucheA002.GetZeitTabelle();
    case 259:
        return BlinkerSucheB001.GetZeitTabelle();
    case 272:
        return SpaltenSuche1->GetZeitTabelle();
    case 273:
        return SpaltenSuche2->GetZeitTabelle();
    case 4003:
        return SiebMoire002.GetZeitTabelle();
    case 4004:
        return SiebMoire003.GetZeitTabelle();
    case 4006:
        return SiebMoire005.GetZeitTabelle();
    case 4007:
        return SiebMoire006.GetZeitTabelle();
    case 4008:
        return SiebMoire007.GetZeitTabelle();
    case 7002:
    case 7003:
        // The band-pass moire filters exist only during a call.
        return nullptr;
    case 8004:
        return SigmaMoire003.GetZeitTabelle();
    case 8005:
        return SigmaMoire004.GetZeitTabelle();
    case 9002:
        return FarbGlaettung1.GetZeitTabelle();
    case 9003:
        return FarbGlaettung2.GetZeitTabelle();
    default:
        return ReserveTabelle.get();
    }
}

CTimeTable* HalmoInterpolationsInterface1::GetZeittabelleS(int id)
{
    return HasOwnTables(id) ? GetZeittabelle(id) : SchrittTabelle.get();
}

CTimeTable* HalmoInterpolationsInterface1::GetZeittabelleK(int id)
{
    return HasOwnTables(id) ? GetZeittabelle(id) : SammelTabelle.get();
}

AblaufUeberwachung* HalmoInterpolationsInterface1::SiebMoireCounter(int id)
{
    if (id == 4007)
        return &SiebMoire006.Zaehler;
    if (id == 4008)
        return &SiebMoire007.Zaehler;
    return nullptr;
}

int HalmoInterpolationsInterface1::InitZeitManagement(int id, int pixelRest, int startRest, int unitsDone,
                                                      int unitsTotal)
{
    Ueberwachung.ResetCounter();
    Ueberwachung.UnitsTotal = unitsTotal;
    if (IsHeld000(id)) {
        try {
            PresetVariantCounters000(id - kFirst000, pixelRest, startRest, unitsDone, unitsTotal);
        } catch (int) {
            // No variant: nothing to preset.
        }
    } else if (AblaufUeberwachung* counter = SiebMoireCounter(id)) {
        counter->PixelRest = pixelRest;
        counter->StartRest = startRest;
        counter->UnitsDone = unitsDone;
        counter->UnitsTotal = unitsTotal;
    }
    return 0;
}

int HalmoInterpolationsInterface1::GetZeitManagement(int id, int& pixelRest, int& startRest, int& unitsDone)
{
    if (IsHeld000(id)) {
        try {
            ReadVariantCounters000(id - kFirst000, pixelRest, startRest, unitsDone);
        } catch (int) {
            // No variant: the outputs stay as they are.
        }
    } else if (const AblaufUeberwachung* counter = SiebMoireCounter(id)) {
        pixelRest = counter->PixelRest;
        startRest = counter->StartRest;
        unitsDone = counter->UnitsDone;
    }
    return 0;
}

int HalmoInterpolationsInterface1::GetMaxSendCount(int id, CBereich_Offset* region, CI2Matrix* image)
{
    try {
        if (IsCounted000(id))
            return VariantSendCount000(id - kFirst000, region, image);
        if (IsD000(id)) {
            UpdateFarbinterpolationD000(id - kFirstD000);
            return FarbinterpolationD000 ? FarbinterpolationD000->GetMaxSendCount(region, image) : 0;
        }
        if (IsG000(id)) {
            UpdateFarbinterpolationG000(id - kFirstG000);
            return FarbinterpolationG000 ? FarbinterpolationG000->GetMaxSendCount(region, image) : 0;
        }
        if (id == 4007)
            return SiebMoire006.GetMaxSendCount(region, image);
        if (id == 4008)
            return SiebMoire007.GetMaxSendCount(region, image);
    } catch (int) {
        return 0;
    }
    return 0;
}

int HalmoInterpolationsInterface1::GetMaxSendCountMitRand(int id, CBereich_Offset* region, CI2Matrix* image)
{
    int n = GetMaxSendCount(id, region, image);
    const int border = GetMaxBMIRand(id);
    if (border == 0)
        return n;
    RandBereiche000 stripes(image, region);
    stripes.SetRand(border);
    CBereich_Offset source;
    CBereich_Offset target;
    // The right and bottom stripes count as much as the left and top ones.
    for (int side = 0; side < 2; ++side) {
        if (side == 0)
            stripes.GetLinkenRandBereich(&source, &target);
        else
            stripes.GetOberenRandBereich(&source, &target);
        CI2Matrix stripe;
        stripe.Rows = source.LastRow - source.FirstRow + 1;
        stripe.Columns = source.LastColumn - source.FirstColumn + 1;
        CBereich_Offset whole;
        whole.Init2(0, 0, stripe.Columns - 1, stripe.Rows - 1, source.RotOffset);
        n += 2 * GetMaxSendCount(id, &whole, &stripe);
    }
    return n;
}
