// The highframe operations of the interpolation interface. The readout-mode
// summaries build their summariser for the call, run it between a "Start"
// and an "Ende" step of the step table and return 0 (-1 when the summariser
// refused a missing plane or a target that shares the source's pixels).
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "HFCreate.h"
#include "HFFarbinterpolationC000.h"
#include "HalmoInterpolationsInterface1.h"
#include "RandBereiche002.h"
#include "RandBereiche003.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

template <typename Summariser>
int Summarise(HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* source, CI2Matrix* target)
{
    if (!region)
        return -1;
    hi.SchrittTabelle->Reset();
    hi.SchrittTabelle->AddEintrag(0, "Start");
    Summariser summariser;
    const int result = summariser.Pixelzusammenfassung(region, source, target, region->RotOffset);
    hi.SchrittTabelle->AddEintrag(1, "Ende");
    return result < 0 ? result : 0;
}

}  // namespace

int HalmoInterpolationsInterface1::HighframeInterpolationC(int, CBereich_Offset* region, CI2Matrix* source,
                                                           CI2Matrix* target)
{
    return Summarise<HFCreate000>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX282AQ_8s(int, CBereich_Offset* region,
                                                                       CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate001>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX282AQ_2s(int, CBereich_Offset* region,
                                                                       CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate002>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX285AQ_4s(int, CBereich_Offset* region,
                                                                       CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate005>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_2_10(int, CBereich_Offset* region,
                                                                          CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate007>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_4_10(int, CBereich_Offset* region,
                                                                          CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate006>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_4_20(int, CBereich_Offset* region,
                                                                          CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate007>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_EOTR_4s(int, CBereich_Offset* region, CI2Matrix* source,
                                                                   CI2Matrix* target)
{
    return Summarise<HFCreate007>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_EOTR_4s1(int, CBereich_Offset* region, CI2Matrix* source,
                                                                    CI2Matrix* target)
{
    return Summarise<HFCreate003>(*this, region, source, target);
}

int HalmoInterpolationsInterface1::HighframeInterpolationC_ICX629CQZ_pur(int, CBereich_Offset* region,
                                                                         CI2Matrix* source, CI2Matrix* target)
{
    return Summarise<HFCreate008>(*this, region, source, target);
}

// The readout modes whose width shrinks in steps of 10 columns have no
// border flow: an object built for the call takes the fill switch of block
// 3001 and the max grey of the general block and runs one interpolation
// between "Start" and "Kernbereich". 0, or -1 when it refused its planes.
namespace {

using TenColumnInterpolation = int (HFFarbinterpolationC000::*)(CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                CI2Matrix*, CI2Matrix*);

int TenColumnMode(HalmoInterpolationsInterface1& hi, TenColumnInterpolation interpolation, CBereich_Offset* region,
                  CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    hi.SchrittTabelle->Reset();
    hi.SchrittTabelle->AddEintrag(0, "Start");
    HFFarbinterpolationC000 object;
    HalmoInterpolationsInterface1::ParameterBlock& mode = hi.Blocks[HalmoInterpolationsInterface1::kHFInterpolation];
    HalmoInterpolationsInterface1::ParameterBlock& general = hi.Blocks[HalmoInterpolationsInterface1::kAllgemein];
    object.SetParameter(mode.Ints, mode.Doubles);
    object.SetParameterA(general.Ints, general.Doubles);
    const int result = (object.*interpolation)(region, raw, r, g, b);
    hi.SchrittTabelle->AddEintrag(1, "Kernbereich");
    return result < 0 ? result : 0;
}

}  // namespace

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_4_10(int, CBereich_Offset* region,
                                                                          CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                          CI2Matrix* b)
{
    return TenColumnMode(*this, &HFFarbinterpolationC000::Interpolate_10_4__1_1, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_4_20(int, CBereich_Offset* region,
                                                                          CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                          CI2Matrix* b)
{
    return TenColumnMode(*this, &HFFarbinterpolationC000::Interpolate_10_2__1_1, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_4_10(int, CBereich_Offset* region,
                                                                          CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                          CI2Matrix* b)
{
    return TenColumnMode(*this, &HFFarbinterpolationC000::Interpolate_10_8__1_2, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_4_20(int, CBereich_Offset* region,
                                                                          CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                          CI2Matrix* b)
{
    return TenColumnMode(*this, &HFFarbinterpolationC000::Interpolate_10_4__1_2, region, raw, r, g, b);
}

// The highframe demosaic of a region without its border: the object of the
// id, chosen by the period that the mode's operation last wrote into the
// family's objects, demosaics the region; 0, or -1 when the object refused
// its arguments without writing.
namespace {

constexpr int kPlainPeriod = 12;

int CoreResult(int interpolated)
{
    return interpolated < 0 ? interpolated : 0;
}

}  // namespace

int HalmoInterpolationsInterface1::HighframeInterpolation1OhneRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                   CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    HFFarbinterpolationA000* object = &HFA003;
    switch (id) {
    case 3002:
        object = HFA001.Periode == kPlainPeriod ? static_cast<HFFarbinterpolationA000*>(&HF001) : &HFA001;
        break;
    case 3003:
        object = &HFA001;
        break;
    case 3004:
        object = &HFA002;
        break;
    default:
        break;
    }
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(object->Interpolate(region, raw, r, g, b)); });
}

int HalmoInterpolationsInterface1::HighframeInterpolation2OhneRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                   CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    HFFarbinterpolationA000* object = &HFB008;
    switch (id) {
    case 3008:
        object = HFB001.Periode == kPlainPeriod ? static_cast<HFFarbinterpolationA000*>(&HF007) : &HFB001;
        break;
    case 3009:
        object = &HFB001;
        break;
    case 3010:
        object = &HFB002;
        break;
    case 3011:
        object = &HFB004;
        break;
    case 3012:
        object = &HFB006;
        break;
    case 3013:
        object = &HFB007;
        break;
    default:
        break;
    }
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(object->Interpolate(region, raw, r, g, b)); });
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xOhneRand(int, CBereich_Offset* region, CI2Matrix* raw,
                                                                    CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(HFD002.Interpolate(region, raw, r, g, b)); });
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2OhneRand(int, CBereich_Offset* region, CI2Matrix* raw,
                                                                       CI2Matrix* plane)
{
    return RunGuarded(OperationLaeuft, [&] { return CoreResult(HFB001.InterpolateGrau(region, raw, plane)); });
}

// The highframe families with their border: the core of the region through
// the family's border-region object (the region moved onto the red column
// and whole column groups), then the four border stripes, each taken out of
// the readout with a mirrored margin, demosaiced whole and copied back; or
// the border filled with zeros or mirrored from the core, as the border mode
// of block 3001 says.
namespace {

enum class Family { Single, Double, Grey, Doubled2x };

constexpr int kStripeFailed = 8;
constexpr int kAllSides = 1;
constexpr int kZeroBorder = 0;
// The 2x flow's border widths are fixed, in output columns and rows.
constexpr int kBorder2xColumns = 2;
constexpr int kBorder2xRows = 4;

struct Side
{
    int code;
    int modeBit;
    const char* name;
};
// A stripe that failed is not made good by the stripes after it: the flow
// keeps the first failure it met.
int FirstFailure(int sofar, int stripe)
{
    return sofar != 0 ? sofar : stripe;
}

constexpr Side kSides[] = {
    {0, 0x2, "Linker Rand"},
    {1, 0x4, "Rechter Rand"},
    {3, 0x8, "Oberer Rand"},
    {2, 0x10, "Unterer Rand"},
};

}  // namespace

std::unique_ptr<RandBereiche000> HalmoInterpolationsInterface1::HighframeStripes(int family, CI2Matrix* raw,
                                                                                  CBereich_Offset* region)
{
    if (static_cast<Family>(family) == Family::Single)
        return std::make_unique<RandBereiche001>(raw, region, HFZeilenFaktor, HFSpaltenDivisor);
    if (static_cast<Family>(family) == Family::Doubled2x)
        return std::make_unique<RandBereiche003>(raw, region, HFZeilenFaktor, HFSpaltenDivisor,
                                                 HFZeilenMultiplikator, HFSpaltenMultiplikator);
    return std::make_unique<RandBereiche002>(raw, region, HFZeilenFaktor, HFSpaltenDivisor, HFZeilenMultiplikator,
                                             HFSpaltenMultiplikator);
}

int HalmoInterpolationsInterface1::HighframeBorder(int family, int id, RandBereiche000& stripes)
{
    if (static_cast<Family>(family) == Family::Doubled2x) {
        static_cast<RandBereiche003&>(stripes).SetRand(kBorder2xColumns, kBorder2xRows);
        return kBorder2xColumns;
    }
    const int border = GetMaxBMIRand(id);
    stripes.SetRand(border);
    return border;
}

int HalmoInterpolationsInterface1::HighframeCore(int family, int id, CBereich_Offset* region, CI2Matrix* raw,
                                                 CI2Matrix* const* planes)
{
    switch (static_cast<Family>(family)) {
    case Family::Single:
        return HighframeInterpolation1OhneRand(id, region, raw, planes[0], planes[1], planes[2]);
    case Family::Double:
        return HighframeInterpolation2OhneRand(id, region, raw, planes[0], planes[1], planes[2]);
    case Family::Doubled2x:
        return HighframeInterpolation2xOhneRand(id, region, raw, planes[0], planes[1], planes[2]);
    default:
        return HighframeInterpolationGrau2OhneRand(id, region, raw, planes[0]);
    }
}

int HalmoInterpolationsInterface1::HighframeStripe(int family, int side, int id, CBereich_Offset* region,
                                                   CI2Matrix* raw, CI2Matrix* const* planes, int planeCount)
{
    if (!region || !raw || !planes[0] || !HFGeometrieGesetzt)
        return -1;
    auto stripes = HighframeStripes(family, raw, region);
    HighframeBorder(family, id, *stripes);
    CBereich_Offset source;
    CBereich_Offset target;
    switch (side) {
    case 1: stripes->GetRechtenRandBereich(&source, &target); break;
    case 2: stripes->GetUnterenRandBereich(&source, &target); break;
    case 3: stripes->GetOberenRandBereich(&source, &target); break;
    default: stripes->GetLinkenRandBereich(&source, &target); break;
    }
    if (static_cast<Family>(family) != Family::Single) {
        // The stripes of the doubled planes reach to the planes' last row
        // and column.
        if (side != 3)
            target.LastRow = planes[0]->Rows - 1;
        if (side == 1 || side == 2 || side == 3)
            target.LastColumn = planes[0]->Columns - 1;
    }
    const int rows = source.LastRow - source.FirstRow + 1;
    const int columns = source.LastColumn - source.FirstColumn + 1;
    // Output rows and columns of the stripe: one column per group of the
    // column divisor, the rows times the row multiplier (double and grey) or
    // 1 (single); the 2x family scales both directions by its multipliers
    // over its row factor and column divisor.
    int rowMultiplier = static_cast<Family>(family) == Family::Single ? 1 : HFZeilenMultiplikator;
    int rowDivisor = 1;
    int columnMultiplier = 1;
    if (static_cast<Family>(family) == Family::Doubled2x) {
        rowDivisor = std::max(HFZeilenFaktor, 1);
        columnMultiplier = HFSpaltenMultiplikator;
    }
    const int divisor = std::max(HFSpaltenDivisor, 1);
    const long long stripeRows = static_cast<long long>(rows) * rowMultiplier / rowDivisor;
    const long long stripeColumns = static_cast<long long>(columns) * columnMultiplier / divisor;
    struct Work
    {
        CI2Matrix stripe;
        CI2Matrix planes[3];
        ~Work()
        {
            stripe.Clear();
            for (CI2Matrix& p : planes)
                p.Clear();
        }
    } work;
    int result = rows > 0 && columns > 0 && work.stripe.Create(rows, columns) == 0 ? 0 : kStripeFailed;
    CI2Matrix* stripePlanes[3] = {};
    for (int k = 0; k < planeCount && result == 0; ++k) {
        if (stripeRows < 1 || stripeRows > INT_MAX || stripeColumns > INT_MAX ||
            work.planes[k].Create(static_cast<int>(stripeRows), static_cast<int>(std::max(stripeColumns, 1LL))) != 0)
            result = kStripeFailed;
        stripePlanes[k] = &work.planes[k];
    }
    if (result == 0 && stripes->CreateBrcAlgRandCopy(&source, raw, &work.stripe) != 0)
        result = kStripeFailed;
    if (result == 0) {
        CBereich_Offset whole;
        whole.Init2(0, 0, columns - 1, rows - 1, source.RotOffset);
        result = HighframeCore(family, id, &whole, &work.stripe, stripePlanes);
        if (result == 0) {
            int clipped = 0;
            for (int k = 0; k < planeCount; ++k)
                clipped += stripes->CopyBrc(&target, stripePlanes[k], planes[k]);
            if (clipped != 0)
                result = kStripeFailed;
        }
    }
    if (result == kStripeFailed)
        SchrittTabelle->AddEintrag(2, "Randcopy - Fehler");
    return result;
}

int HalmoInterpolationsInterface1::HighframeWithBorder(int family, int id, CBereich_Offset* region, CI2Matrix* raw,
                                                       CI2Matrix* const* planes, int planeCount)
{
    if (!region || !raw || !HFGeometrieGesetzt)
        return -1;
    auto stripes = HighframeStripes(family, raw, region);
    CBereich_Offset adjusted = stripes->Bereich;
    int result = HighframeCore(family, id, &adjusted, raw, planes);
    // A refused core, an abort or an algorithm still to come ends the flow.
    if (result != 0)
        return result;
    if (static_cast<Family>(family) == Family::Grey) {
        SchrittTabelle->AddEintrag(1, "Kernbereich");
        if (HFRandModus == kZeroBorder)
            return result;
        int step = 2;
        for (const Side& side : kSides) {
            const int stripe = HighframeStripe(family, side.code, id, &adjusted, raw, planes, planeCount);
            if (stripe != 0 && stripe != kStripeFailed)
                return stripe;
            result = FirstFailure(result, stripe);
            SchrittTabelle->AddEintrag(step++, side.name);
        }
        return result;
    }
    const int border = HighframeBorder(family, id, *stripes);
    if (border < 1) {
        SchrittTabelle->AddEintrag(1, "Kernbereich");
        SammelTabelle->AddTimeTable(GetZeittabelle(id));
        return result;
    }
    CBereich core;
    stripes->SetKernBrc(&core);
    if (HFRandModus == kZeroBorder) {
        SetMatrixRand(&core, 0, planes[0], planes[1], planes[2]);
        SchrittTabelle->AddEintrag(1, "Kernbereich");
        return result;
    }
    SchrittTabelle->AddEintrag(1, "Kernbereich");
    int step = 2;
    bool leftOut = false;
    for (const Side& side : kSides) {
        if (HFRandModus != kAllSides && (HFRandModus & side.modeBit) == 0) {
            leftOut = true;
            continue;
        }
        const int stripe = HighframeStripe(family, side.code, id, &adjusted, raw, planes, planeCount);
        if (stripe != 0 && stripe != kStripeFailed)
            return stripe;
        result = FirstFailure(result, stripe);
        SchrittTabelle->AddEintrag(step++, side.name);
    }
    if (leftOut) {
        for (int k = 0; k < planeCount; ++k)
            BVA_RandSpiegelung(&core, planes[k], ~HFRandModus);
        SchrittTabelle->AddEintrag(step, "Randspiegelung");
    }
    return result;
}

int HalmoInterpolationsInterface1::HighframeInterpolation1MitRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                  CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    CI2Matrix* const planes[] = {r, g, b};
    return HighframeWithBorder(static_cast<int>(Family::Single), id, region, raw, planes, 3);
}

int HalmoInterpolationsInterface1::HighframeInterpolation1Rand(int side, int id, CBereich_Offset* region,
                                                               CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                               CI2Matrix* b)
{
    CI2Matrix* const planes[] = {r, g, b};
    return HighframeStripe(static_cast<int>(Family::Single), side, id, region, raw, planes, 3);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2MitRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                  CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    CI2Matrix* const planes[] = {r, g, b};
    return HighframeWithBorder(static_cast<int>(Family::Double), id, region, raw, planes, 3);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2Rand(int side, int id, CBereich_Offset* region,
                                                               CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                               CI2Matrix* b)
{
    CI2Matrix* const planes[] = {r, g, b};
    return HighframeStripe(static_cast<int>(Family::Double), side, id, region, raw, planes, 3);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xMitRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                   CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    CI2Matrix* const planes[] = {r, g, b};
    return HighframeWithBorder(static_cast<int>(Family::Doubled2x), id, region, raw, planes, 3);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2xRand(int side, int id, CBereich_Offset* region,
                                                                CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                CI2Matrix* b)
{
    CI2Matrix* const planes[] = {r, g, b};
    return HighframeStripe(static_cast<int>(Family::Doubled2x), side, id, region, raw, planes, 3);
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2MitRand(int id, CBereich_Offset* region,
                                                                      CI2Matrix* raw, CI2Matrix* plane)
{
    CI2Matrix* const planes[] = {plane, nullptr, nullptr};
    return HighframeWithBorder(static_cast<int>(Family::Grey), id, region, raw, planes, 1);
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2Rand(int side, int id, CBereich_Offset* region,
                                                                   CI2Matrix* raw, CI2Matrix* plane)
{
    CI2Matrix* const planes[] = {plane, nullptr, nullptr};
    return HighframeStripe(static_cast<int>(Family::Grey), side, id, region, raw, planes, 1);
}

// The public operations: the mode's geometry into the interface and its
// period into the family's objects, "Start", then the flow with border.
int HalmoInterpolationsInterface1::HighframeMode(int family, int period, int rowFactor, int columnDivisor,
                                                 int rowMultiplier, int columnMultiplier, int id,
                                                 CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
                                                 CI2Matrix* g, CI2Matrix* b)
{
    HFGeometrieGesetzt = true;
    HFPeriode = period;
    HFZeilenFaktor = rowFactor;
    HFSpaltenDivisor = columnDivisor;
    if (static_cast<Family>(family) != Family::Single) {
        HFZeilenMultiplikator = rowMultiplier;
        HFSpaltenMultiplikator = columnMultiplier;
    }
    if (static_cast<Family>(family) == Family::Single) {
        for (HFFarbinterpolationA000* o : std::initializer_list<HFFarbinterpolationA000*>{&HFA001, &HFA002, &HFA003})
            o->Periode = period;
    } else if (static_cast<Family>(family) == Family::Doubled2x) {
        HFD002.Periode = period;
    } else {
        for (HFFarbinterpolationA000* o : std::initializer_list<HFFarbinterpolationA000*>{
                 &HFB001, &HFB002, &HFB004, &HFB006, &HFB007, &HFB008})
            o->Periode = period;
    }
    SchrittTabelle->Reset();
    SchrittTabelle->AddEintrag(0, "Start");
    try {
        switch (static_cast<Family>(family)) {
        case Family::Single: return HighframeInterpolation1MitRand(id, region, raw, r, g, b);
        case Family::Double: return HighframeInterpolation2MitRand(id, region, raw, r, g, b);
        case Family::Doubled2x: return HighframeInterpolation2xMitRand(id, region, raw, r, g, b);
        default: return HighframeInterpolationGrau2MitRand(id, region, raw, r);
        }
    } catch (int code) {
        return code;
    }
}

int HalmoInterpolationsInterface1::HighframeInterpolation1(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Single), 12, 1, 6, 0, 0, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX282AQ_8s(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Single), 16, 1, 8, 0, 0, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX282AQ_2s(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Single), 4, 1, 2, 0, 0, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX285AQ_4s(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Single), 8, 1, 4, 0, 0, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation1_ICX629CQZ_2_10(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Single), 10, 1, 5, 0, 0, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Double), 12, 1, 3, 2, 1, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX282AQ_8s(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Double), 16, 1, 4, 2, 1, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX282AQ_2s(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Double), 4, 1, 1, 2, 1, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX285AQ_4s(int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
    CI2Matrix* g, CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Double), 8, 1, 2, 2, 1, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolation2_ICX629CQZ_2_10(int id, CBereich_Offset* region,
                                                                          CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                          CI2Matrix* b)
{
    return HighframeMode(static_cast<int>(Family::Doubled2x), 10, 2, 10, 4, 4, id, region, raw, r, g, b);
}

int HalmoInterpolationsInterface1::HighframeInterpolationGrau2_ICX285AQ_4s(int id, CBereich_Offset* region,
                                                                          CI2Matrix* raw, CI2Matrix* plane)
{
    return HighframeMode(static_cast<int>(Family::Grey), 8, 1, 2, 2, 1, id, region, raw, plane, nullptr, nullptr);
}
