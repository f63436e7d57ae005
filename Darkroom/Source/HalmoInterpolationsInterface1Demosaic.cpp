// The demosaic dispatch of the interpolation interface: an algorithm id
// names a variant; one variant of each series (0xx, D, G) is held, kept while its number
// is asked for again and replaced when another number of its series is, and
// receives the interface's progress settings, max grey and demosaic
// parameters. Also the border width each id needs around a region.
#include "BMFarbinterpolation014.h"
#include "BMFarbinterpolation017.h"
#include "BMFarbinterpolation017_ZBS01.h"
#include "BMFarbinterpolation026.h"
#include "BMFarbinterpolation031.h"
#include "BMFarbinterpolation033.h"
#include "BMFarbinterpolation034.h"
#include "BMFarbinterpolation035.h"
#include "BMFarbinterpolation036.h"
#include "BMFarbinterpolation037.h"
#include "BMFarbinterpolation040.h"
#include "BMFarbinterpolation041.h"
#include "BMFarbinterpolation042.h"
#include "BMFarbinterpolation043.h"
#include "BMFarbinterpolationD000.h"
#include "BMFarbinterpolationD015.h"
#include "BMFarbinterpolationD032.h"
#include "BMFarbinterpolationG000.h"
#include "BMFarbinterpolationG001.h"
#include "BMFarbinterpolationG003.h"
#include "BVAlgorithmen0.h"
#include "DarkroomPending.h"
#include "DemosaicIds.h"
#include "HalmoInterpolationsInterface1.h"

#include <new>

namespace {

using namespace darkroom;

// The variant that ids without one of their own run.
constexpr int kDefaultNumber = 17;
// The border of ids without a variant, and of every id whose variant could
// not be made.
constexpr int kDefaultBorder = 60;
constexpr int kUnknownNumber = 7;

bool Known000(int number)
{
    switch (number) {
    case 14:
    case 17:
    case 26:
    case 31:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 40:
    case 41:
    case 42:
    case 43:
        return true;
    default:
        return false;
    }
}

bool KnownD000(int number)
{
    switch (number) {
    case 4:
    case 8:
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 30:
    case 31:
    case 32:
        return true;
    default:
        return false;
    }
}

bool KnownG000(int number)
{
    return number >= 1 && number <= 3;
}

// The makers of the variants in the library, by series and number; null for
// a known number whose algorithm is still to come. A maker returns null when
// memory is exhausted.
template <typename Base, typename Variant>
Base* Make()
{
    return new (std::nothrow) Variant();
}

using Make000 = BMFarbinterpolation000* (*)();
using MakeD000 = BMFarbinterpolationD000* (*)();
using MakeG000 = BMFarbinterpolationG000* (*)();

Make000 Built000(int number)
{
    using B = BMFarbinterpolation000;
    switch (number) {
    case 14:
        return &Make<B, BMFarbinterpolation014>;
    case 17:
        return &Make<B, BMFarbinterpolation017>;
    case 26:
        return &Make<B, BMFarbinterpolation026>;
    case 31:
        return &Make<B, BMFarbinterpolation031>;
    case 33:
        return &Make<B, BMFarbinterpolation033>;
    case 34:
        return &Make<B, BMFarbinterpolation034>;
    case 35:
        return &Make<B, BMFarbinterpolation035>;
    case 36:
        return &Make<B, BMFarbinterpolation036>;
    case 37:
        return &Make<B, BMFarbinterpolation037>;
    case 40:
        return &Make<B, BMFarbinterpolation040>;
    case 41:
        return &Make<B, BMFarbinterpolation041>;
    case 42:
        return &Make<B, BMFarbinterpolation042>;
    case 43:
        return &Make<B, BMFarbinterpolation043>;
    default:
        return nullptr;
    }
}

MakeD000 BuiltD000(int number)
{
    using B = BMFarbinterpolationD000;
    switch (number) {
    case 4:
        return &Make<B, BMFarbinterpolationD004>;
    case 8:
        return &Make<B, BMFarbinterpolationD008>;
    case 12:
        return &Make<B, BMFarbinterpolationD012>;
    case 13:
        return &Make<B, BMFarbinterpolationD013>;
    case 15:
        return &Make<B, BMFarbinterpolationD015>;
    case 16:
        return &Make<B, BMFarbinterpolationD016>;
    case 17:
        return &Make<B, BMFarbinterpolationD017>;
    case 18:
        return &Make<B, BMFarbinterpolationD018>;
    case 19:
        return &Make<B, BMFarbinterpolationD019>;
    case 30:
        return &Make<B, BMFarbinterpolationD030>;
    case 31:
        return &Make<B, BMFarbinterpolationD031>;
    case 32:
        return &Make<B, BMFarbinterpolationD032>;
    default:
        return nullptr;
    }
}

MakeG000 BuiltG000(int number)
{
    using B = BMFarbinterpolationG000;
    switch (number) {
    case 1:
        return &Make<B, BMFarbinterpolationG001>;
    case 2:
        return &Make<B, BMFarbinterpolationG002>;
    case 3:
        return &Make<B, BMFarbinterpolationG003>;
    default:
        return nullptr;
    }
}

// The holder of the D and G series: a new number replaces the held variant,
// which then counts through the interface's monitor and takes the max grey
// and the demosaic block; a kept one takes them again while they are set.
template <typename Variant>
void HoldVariant(std::unique_ptr<Variant>& held, int& heldNumber, int number, bool known, Variant* (*make)(),
                 AblaufUeberwachung* monitor, const HalmoInterpolationsInterface1::ParameterBlock& general,
                 const HalmoInterpolationsInterface1::ParameterBlock& demosaic)
{
    if (number != heldNumber) {
        if (!known)
            throw kUnknownNumber;
        if (!make)
            ThrowOperationNotBuilt();
        held.reset();
        heldNumber = -1;
        held.reset(make());
        if (!held)
            throw 2;
        heldNumber = number;
        held->SetAblaufUeberwachung(monitor);
        held->MaxGrau = general.Ints[0];
        held->SetParameter(const_cast<int*>(demosaic.Ints), const_cast<double*>(demosaic.Doubles));
    }
    if (general.IsSet)
        held->MaxGrau = general.Ints[0];
    if (demosaic.IsSet)
        held->SetParameter(const_cast<int*>(demosaic.Ints), const_cast<double*>(demosaic.Doubles));
}

// The variants of the ids built for each call run as local objects: no
// parameters, no progress, no abort.
template <typename Variant>
int RunLocal(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    Variant variant;
    const int code = variant.Interpolate(region, raw, r, g, b);
    return code == BMFarbinterpolation000::kRegionRefused ? HalmoInterpolationsInterface1::kRegionOutside : code;
}

int RunPerCall000(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    switch (id) {
    case 2019:
        return RunLocal<BMFarbinterpolation017_ZBS01>(region, raw, r, g, b);
    case 2020:
        return RunLocal<BMFarbinterpolation017_ZBS02>(region, raw, r, g, b);
    default:
        return RunLocal<BMFarbinterpolation017_ZBS03>(region, raw, r, g, b);
    }
}

// The region's last row and column lie inside the raw image (its first row
// and column may lie before it: the variants start on the image).
bool RegionEndsInside(const CBereich_Offset* region, const CI2Matrix* raw)
{
    return region && raw && region->LastRow < raw->Rows && region->LastColumn < raw->Columns;
}

}  // namespace

int HalmoInterpolationsInterface1::UpdateFarbinterpolation000(int number)
{
    const ParameterBlock& demosaic = Blocks[kBMInterpolation];
    const ParameterBlock& general = Blocks[kAllgemein];
    if (number != Farbinterpolation000Nummer) {
        if (!Known000(number))
            throw kUnknownNumber;
        const Make000 make = Built000(number);
        if (!make)
            ThrowOperationNotBuilt();
        ReleaseFarbinterpolation000();
        Farbinterpolation000 = make();
        if (!Farbinterpolation000)
            throw 2;
        Farbinterpolation000Nummer = number;
        PassProgressToVariant();
        Farbinterpolation000->MaxGrey = general.Ints[0];
        Farbinterpolation000->SetParameter(const_cast<int*>(demosaic.Ints), const_cast<double*>(demosaic.Doubles));
    }
    if (general.IsSet)
        Farbinterpolation000->MaxGrey = general.Ints[0];
    if (demosaic.IsSet)
        Farbinterpolation000->SetParameter(const_cast<int*>(demosaic.Ints), const_cast<double*>(demosaic.Doubles));
    return 0;
}

int HalmoInterpolationsInterface1::UpdateFarbinterpolationD000(int number)
{
    HoldVariant(FarbinterpolationD000, FarbinterpolationD000Nummer, number, KnownD000(number), BuiltD000(number),
                &Ueberwachung, Blocks[kAllgemein], Blocks[kBMInterpolation]);
    return 0;
}

int HalmoInterpolationsInterface1::UpdateFarbinterpolationG000(int number)
{
    HoldVariant(FarbinterpolationG000, FarbinterpolationG000Nummer, number, KnownG000(number), BuiltG000(number),
                &Ueberwachung, Blocks[kAllgemein], Blocks[kBMInterpolation]);
    return 0;
}

void HalmoInterpolationsInterface1::PassProgressToVariant()
{
    if (!Farbinterpolation000)
        return;
    // The variant reports through the context callback when one is
    // registered, else through the plain one, and passes the client's
    // context: a callback may take it for a pointer.
    Farbinterpolation000->SetCountMsg(reinterpret_cast<void*>(Ueberwachung.Callback1));
    if (Ueberwachung.Callback2)
        Farbinterpolation000->SetCountMsgmC(reinterpret_cast<void*>(Ueberwachung.Callback2));
    Farbinterpolation000->Progress.IntContext = Ueberwachung.IntContext;
    Farbinterpolation000->Progress.CallbackInterval = Ueberwachung.CallbackInterval;
}

void HalmoInterpolationsInterface1::ReleaseFarbinterpolation000()
{
    delete Farbinterpolation000;
    Farbinterpolation000 = nullptr;
    Farbinterpolation000Nummer = -1;
}

CTimeTable* HalmoInterpolationsInterface1::VariantTable000(int number)
{
    UpdateFarbinterpolation000(number);
    return Farbinterpolation000->TimeTable.get();
}

int HalmoInterpolationsInterface1::VariantSendCount000(int number, CBereich_Offset* region, CI2Matrix* image)
{
    UpdateFarbinterpolation000(number);
    return Farbinterpolation000->GetMaxSendCount(region, image);
}

void HalmoInterpolationsInterface1::PresetVariantCounters000(int number, int pixelRest, int startRest, int unitsDone,
                                                             int unitsTotal)
{
    UpdateFarbinterpolation000(number);
    Farbinterpolation000->Progress.PixelRest = pixelRest;
    Farbinterpolation000->StartRemainder = startRest;
    Farbinterpolation000->Progress.UnitsDone = unitsDone;
    Farbinterpolation000->Progress.UnitsTotal = unitsTotal;
}

void HalmoInterpolationsInterface1::ReadVariantCounters000(int number, int& pixelRest, int& startRest, int& unitsDone)
{
    UpdateFarbinterpolation000(number);
    pixelRest = Farbinterpolation000->Progress.PixelRest;
    startRest = Farbinterpolation000->StartRemainder;
    unitsDone = Farbinterpolation000->Progress.UnitsDone;
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationOhneRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                    CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    if (!RegionEndsInside(region, raw))
        return kRegionOutside;
    try {
        if (IsPerCall000(id))
            return RunPerCall000(id, region, raw, r, g, b);
        if (IsD000(id)) {
            UpdateFarbinterpolationD000(id - kFirstD000);
            return FarbinterpolationD000->Interpolate(region, raw, r, g, b);
        }
        if (IsG000(id))
            return InterpolateG000(id - kFirstG000, region, raw, r, g, b);
        UpdateFarbinterpolation000(IsHeld000(id) ? id - kFirst000 : kDefaultNumber);
        const int code = Farbinterpolation000->Interpolate(region, raw, r, g, b);
        return code == BMFarbinterpolation000::kRegionRefused ? kRegionOutside : code;
    } catch (int code) {
        return code;
    }
}

int HalmoInterpolationsInterface1::InterpolateG000(int number, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
                                                   CI2Matrix* g, CI2Matrix* b)
{
    UpdateFarbinterpolationG000(number);
    // The G series demosaics whole mosaics: planes of another size than the
    // raw image take the region cut out into the green helper plane, which
    // stays allocated for the next call.
    CI2Matrix* mosaic = raw;
    if (r && (r->Rows != raw->Rows || r->Columns != raw->Columns)) {
        if (CreateGruenHilfsbild(region) != 0)
            return 2;
        if (BVA_CopyMatrix(region, raw, &HilfsbildGruen) != 0)
            return kRegionOutside;
        mosaic = &HilfsbildGruen;
    }
    return static_cast<int>(FarbinterpolationG000->Interpolate(region->RotOffset, mosaic, r, g, b));
}

int HalmoInterpolationsInterface1::GetMaxBMIRand(int id)
{
    try {
        if (IsHeld000(id)) {
            UpdateFarbinterpolation000(id - kFirst000);
            return Farbinterpolation000->GetMaxRand();
        }
        if (IsD000(id)) {
            UpdateFarbinterpolationD000(id - kFirstD000);
            return FarbinterpolationD000->GetMaxRand();
        }
        if (IsG000(id)) {
            UpdateFarbinterpolationG000(id - kFirstG000);
            return FarbinterpolationG000->GetMaxRand();
        }
        if (HFFarbinterpolationA000* highframe = Highframe(id))
            return highframe->GetMaxRand();
    } catch (int code) {
        // A variant not in the library yet says so; any other failure
        // falls back to the widest border.
        if (code == kOperationNotBuilt)
            return code;
    }
    return kDefaultBorder;
}

HFFarbinterpolationA000* HalmoInterpolationsInterface1::Highframe(int id)
{
    switch (id) {
    case 3002:
        return &HF001;
    case 3003:
        return &HFA001;
    case 3004:
        return &HFA002;
    case 3008:
        return &HF007;
    case 3009:
        return &HFB001;
    case 3010:
        return &HFB002;
    case 3011:
        return &HFB004;
    case 3012:
        return &HFB006;
    case 3013:
        return &HFB007;
    case 3014:
        return &HFA003;
    case 3015:
        return &HFB008;
    default:
        return nullptr;
    }
}
