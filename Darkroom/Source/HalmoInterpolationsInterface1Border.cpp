// The demosaic of a region with its border. A variant computes only the core
// of a region; each of the four border stripes is copied out of the raw image
// with a mirrored margin, demosaiced whole and copied back, or the border is
// filled with zeros or mirrored from the core, as the border mode says. The
// entry operations frame this with the time tables and the progress count;
// the green family does the same for a green plane alone.
#include "BMFarbinterpolation000.h"
#include "BMFarbinterpolationD018.h"
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "DemosaicIds.h"
#include "HalmoInterpolationsInterface1.h"
#include "PlaneSets.h"
#include "RandBereiche000.h"

#include <array>
#include <cstdio>

namespace {

// The id that never gets the sieve-moire pass although it lies in the range
// of the ids that do, and the first id past that range.
constexpr int kFastId = 2018;
constexpr int kFirstWithoutSieve = 2105;
constexpr int kSieveId = 4007;
constexpr int kSieveVariantId = 4008;
// Block 18001 int 0: the default demosaic id.
constexpr int kDefaultDemosaicIndex = 0;
// A stripe was not taken out of the raw image or not copied back whole.
constexpr int kStripeCopyFailed = 8;
constexpr int kAllocationFailed = 2;
// The border mode that computes all four stripes, and the one that fills
// the border with zeros.
constexpr int kAllStripes = 1;
constexpr int kZeroBorder = 0;

// A stripe code, the border-mode bit that selects it and its step label;
// the order is the order the stripes run in.
struct Stripe
{
    int code;
    int modeBit;
    const char* name;
};
constexpr std::array<Stripe, 4> kStripes = {{
    {0, 0x2, "Linker Rand"},
    {1, 0x4, "Rechter Rand"},
    {3, 0x8, "Oberer Rand"},
    {2, 0x10, "Unterer Rand"},
}};

int RowsOf(const CBereich& r)
{
    return r.LastRow - r.FirstRow + 1;
}

int ColumnsOf(const CBereich& r)
{
    return r.LastColumn - r.FirstColumn + 1;
}

void AddStep(CTimeTable& table, int step, const char* name, int v1, int v2, int v3, int v4)
{
    char label[CTimeTable::kLabelSize];
    std::snprintf(label, sizeof label, "%s : %d %d %d %d", name, v1, v2, v3, v4);
    table.AddEintrag(step, label);
}

// Source (raw-image coordinates) and destination (output coordinates) of the
// stripe of a code; every unknown code gives the left stripe.
void StripeRectangles(RandBereiche000& stripes, int code, CBereich_Offset* source, CBereich_Offset* target)
{
    switch (code) {
    case 1:
        stripes.GetRechtenRandBereich(source, target);
        break;
    case 2:
        stripes.GetUnterenRandBereich(source, target);
        break;
    case 3:
        stripes.GetOberenRandBereich(source, target);
        break;
    default:
        stripes.GetLinkenRandBereich(source, target);
        break;
    }
}

// One border stripe into N output planes: the stripe with its margin is taken
// out of the raw image (mirrored where it reaches outside), the core pass runs
// on it whole, and the stripe less its margin goes to the destination of
// each output. The stripe's size becomes the interface's border values.
template <std::size_t N, typename CorePass>
int StripePass(HalmoInterpolationsInterface1& hi, int code, int id, CBereich_Offset* region, CI2Matrix* raw,
               const std::array<CI2Matrix*, N>& outputs, CorePass&& corePass)
{
    RandBereiche000 stripes(raw, region);
    stripes.SetRand(hi.GetMaxBMIRand(id));
    CBereich_Offset source;
    CBereich_Offset target;
    StripeRectangles(stripes, code, &source, &target);
    const int rows = RowsOf(source);
    const int columns = ColumnsOf(source);

    // The stripe's work planes live for this stripe only.
    struct WorkPlanes
    {
        CI2Matrix mosaic;
        std::array<CI2Matrix, N> planes;
        ~WorkPlanes()
        {
            mosaic.Clear();
            for (CI2Matrix& plane : planes)
                plane.Clear();
        }
    } work;
    int result = work.mosaic.Create(rows, columns) == 0 ? 0 : kAllocationFailed;
    for (CI2Matrix& plane : work.planes)
        if (result == 0 && plane.Create(rows, columns) != 0)
            result = kAllocationFailed;
    if (result == 0) {
        CBereich_Offset whole;
        whole.Init2(0, 0, columns - 1, rows - 1, source.RotOffset);
        if (stripes.CreateBrcAlgRandCopy(&source, raw, &work.mosaic) != 0) {
            result = kStripeCopyFailed;
        } else {
            result = corePass(&whole, &work.mosaic, work.planes);
            if (result == 0) {
                int failed = 0;
                for (std::size_t k = 0; k < N; ++k)
                    failed += stripes.CopyBrc(&target, &work.planes[k], outputs[k]);
                if (failed != 0)
                    result = kStripeCopyFailed;
            }
        }
    }
    hi.RandZeilen = rows;
    hi.RandSpalten = columns;
    return result;
}

// The core label with the id's progress counters, as step 1, and the id's
// timing table appended to the collecting table.
void AddCoreStep(HalmoInterpolationsInterface1& hi, int id, const CBereich_Offset& region)
{
    int pixelRest = 0;
    int startRest = 0;
    int unitsDone = 0;
    hi.GetZeitManagement(id, pixelRest, startRest, unitsDone);
    AddStep(*hi.SchrittTabelle, 1, "Kernbereich", RowsOf(region), ColumnsOf(region), pixelRest, unitsDone);
    hi.SammelTabelle->AddTimeTable(hi.GetZeittabelle(id));
}

// A stripe's label with the border values and the id's progress counters.
void AddBorderStep(HalmoInterpolationsInterface1& hi, int id, int step, const char* name)
{
    int pixelRest = 0;
    int startRest = 0;
    int unitsDone = 0;
    hi.GetZeitManagement(id, pixelRest, startRest, unitsDone);
    AddStep(*hi.SchrittTabelle, step, name, hi.RandZeilen, hi.RandSpalten, pixelRest, unitsDone);
}

// The 0xx variant number that the form with region mapping runs for an id:
// the ids of the held variants their own, every other id variant 014.
int MappedNumber000(int id)
{
    constexpr int kFallbackNumber = 14;
    return darkroom::IsHeld000(id) ? id - darkroom::kFirst000 : kFallbackNumber;
}

}  // namespace

int HalmoInterpolationsInterface1::BayermaskenInterpolationRand(int code, int id, CBereich_Offset* region,
                                                                CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                                                                CI2Matrix* b)
{
    return StripePass<3>(*this, code, id, region, raw, {r, g, b},
                         [&](CBereich_Offset* whole, CI2Matrix* mosaic, std::array<CI2Matrix, 3>& planes) {
                             return BayermaskenInterpolationOhneRand(id, whole, mosaic, &planes[0], &planes[1],
                                                                     &planes[2]);
                         });
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationMitRand(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                   CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    const int core = BayermaskenInterpolationOhneRand(id, region, raw, r, g, b);
    if (core != 0)
        return core;
    AddCoreStep(*this, id, *region);
    const int border = GetMaxBMIRand(id);
    if (border < 1)
        return 0;
    RandBereiche000 stripes(raw, region);
    stripes.SetRand(border);
    CBereich kern;
    stripes.SetKernBrc(&kern);
    if (RandModus == kZeroBorder) {
        SetMatrixRand(&kern, 0, r, g, b);
        return 0;
    }
    int step = 2;
    bool mirrored = false;
    for (const Stripe& stripe : kStripes) {
        if ((DiscardedBorderSides & stripe.modeBit) != 0)
            continue;
        if (RandModus != kAllStripes && (RandModus & stripe.modeBit) == 0) {
            mirrored = true;
            continue;
        }
        const int result = BayermaskenInterpolationRand(stripe.code, id, region, raw, r, g, b);
        if (result != 0)
            return result;
        AddBorderStep(*this, id, step++, stripe.name);
    }
    if (mirrored) {
        // The sides not computed are those whose bit is clear in the mode,
        // less those the caller throws away.
        for (CI2Matrix* plane : {r, g, b})
            BVA_RandSpiegelung(&kern, plane, ~RandModus & ~DiscardedBorderSides);
        AddBorderStep(*this, id, step, "Randspiegelung");
    }
    return 0;
}

int HalmoInterpolationsInterface1::BayermaskenInterpolation(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                            CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    const int result = RunGuarded(DemosaicLaeuft, [&] {
        if (!region || !darkroom::IsPlane(raw) || !darkroom::SamePlanes(r, g, b))
            return kRegionOutside;
        SammelTabelle->Reset();
        SchrittTabelle->Reset();
        AddStep(*SchrittTabelle, 0, "Start", RowsOf(*region), ColumnsOf(*region), 0, 0);
        if (id < 0)
            id = Blocks[kProcessing].Ints[kDefaultDemosaicIndex];
        try {
            int total = GetMaxSendCountMitRand(id, region, raw);
            if (!(SiebMoireAn && id != kFastId && id < kFirstWithoutSieve)) {
                InitZeitManagement(id, 0, 0, 0, total);
                const int code = BayermaskenInterpolationMitRand(id, region, raw, r, g, b);
                Ueberwachung.CompleteMonitoring();
                return code;
            }
            // The demosaic goes into the helper planes, the sieve filter from
            // there into the caller's planes, counting on where it stopped.
            const int sieve = SiebMoireVariante ? kSieveVariantId : kSieveId;
            int code = CreateAntiMoireBildStrukturen(region, r);
            if (code == 0) {
                total += GetMaxSendCount(sieve, &Hilfsbereich, &HilfsbildRot);
                InitZeitManagement(id, 0, 0, 0, total);
                code = BayermaskenInterpolationMitRand(id, region, raw, &HilfsbildRot, &HilfsbildGruen,
                                                       &HilfsbildBlau);
            }
            int pixelRest = 0;
            int startRest = 0;
            int unitsDone = 0;
            if (code == 0) {
                GetZeitManagement(id, pixelRest, startRest, unitsDone);
                InitZeitManagement(sieve, pixelRest, startRest, unitsDone, total);
                code = SiebMoireFilter(sieve, &Hilfsbereich, &HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau, r, g, b);
            }
            if (code != 0) {
                DeleteAntiMoireBildStrukturen();
                return code;
            }
            GetZeitManagement(sieve, pixelRest, startRest, unitsDone);
            AddStep(*SchrittTabelle, 6, "Siebmoire", RowsOf(Hilfsbereich), ColumnsOf(Hilfsbereich), pixelRest,
                    unitsDone);
            AddStep(*SchrittTabelle, 7, "SendCounter", 1, 1, unitsDone, total);
            Ueberwachung.CompleteMonitoring();
            DeleteAntiMoireBildStrukturen();
            return 0;
        } catch (int code) {
            DeleteAntiMoireBildStrukturen();
            return code;
        }
    });
    Blocks[kBMInterpolation].IsSet = false;
    return result;
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationGruenRand(int code, int id, CBereich_Offset* region,
                                                                     CI2Matrix* raw, CI2Matrix* green)
{
    return StripePass<1>(*this, code, id, region, raw, {green},
                         [&](CBereich_Offset* whole, CI2Matrix* mosaic, std::array<CI2Matrix, 1>& planes) {
                             return BayermaskenInterpolationGruenOhneRand(id, whole, mosaic, &planes[0]);
                         });
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationGruenMitRand(int id, CBereich_Offset* region,
                                                                        CI2Matrix* raw, CI2Matrix* green)
{
    const int core = BayermaskenInterpolationGruenOhneRand(id, region, raw, green);
    if (core != 0)
        return core;
    AddCoreStep(*this, id, *region);
    int step = 2;
    for (const Stripe& stripe : kStripes) {
        const int result = BayermaskenInterpolationGruenRand(stripe.code, id, region, raw, green);
        if (result != 0)
            return result;
        AddBorderStep(*this, id, step++, stripe.name);
    }
    return 0;
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationGruen(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                                 CI2Matrix* green)
{
    return RunGuarded(DemosaicLaeuft, [&] {
        return RunGuarded(GruenDemosaicLaeuft, [&] {
            if (!region || !darkroom::IsPlane(raw) || !darkroom::IsPlane(green))
                return kRegionOutside;
            SammelTabelle->Reset();
            SchrittTabelle->Reset();
            AddStep(*SchrittTabelle, 0, "Start", RowsOf(*region), ColumnsOf(*region), 0, 0);
            try {
                const int total = GetMaxSendCountMitRand(id, region, raw);
                InitZeitManagement(id, 0, 0, 0, total);
                const int code = BayermaskenInterpolationGruenMitRand(id, region, raw, green);
                Ueberwachung.UpdatePixelCounter(total);
                return code;
            } catch (int code) {
                return code;
            }
        });
    });
}

int HalmoInterpolationsInterface1::BayermaskenInterpolation(int id, CBereich_Offset* region, CI2Matrix* raw,
                                                            CI2Matrix* r, CI2Matrix* g, CI2Matrix* b,
                                                            CI2Matrix* work1, CI2Matrix* work2,
                                                            CBereichsAbbildung* mapping)
{
    constexpr int kMappingId = 1015;
    if (!region || !darkroom::IsPlane(raw) || !darkroom::SamePlanes(r, g, b))
        return kRegionOutside;
    // The held 0xx variant into three planes.
    const auto variant = [&](CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue) {
        const int code = Farbinterpolation000->Interpolate(region, raw, red, green, blue);
        return code == BMFarbinterpolation000::kRegionRefused ? kRegionOutside : code;
    };
    try {
        if (id == kMappingId)
            return Farbinterpolation14.Interpolate(region, raw, r, g, b, work1, work2, mapping);
        if (darkroom::IsD000(id)) {
            UpdateFarbinterpolationD000(id - darkroom::kFirstD000);
            return FarbinterpolationD000->Interpolate(region, raw, r, g, b);
        }
        const int number = MappedNumber000(id);
        UpdateFarbinterpolation000(number);
        // Variants 031 and 033 go through sieve filter 002 when the sieve
        // switch is set, 034 to 037 and 040 through 003.
        RGBMoireFilter002* sieve = nullptr;
        if (number == 31 || number == 33)
            sieve = &SiebMoire002;
        else if ((number >= 34 && number <= 37) || number == 40)
            sieve = &SiebMoire003;
        if (!SiebMoireAn || !sieve)
            return variant(r, g, b);
        int code = CreateAntiMoireBildStrukturen(region, r);
        if (code == 0)
            code = variant(&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau);
        if (code == 0)
            code = sieve->Korrektur(&Hilfsbereich, &HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau, r, g, b);
        DeleteAntiMoireBildStrukturen();
        return code;
    } catch (int code) {
        DeleteAntiMoireBildStrukturen();
        return code;
    }
}

int HalmoInterpolationsInterface1::BayermaskenInterpolationGruenOhneRand(int, CBereich_Offset* region, CI2Matrix* raw,
                                                                        CI2Matrix* green)
{
    // Every id computes the green core with a variant of its own, with its
    // constructor's settings; the id only sets the stripes' width.
    try {
        BMFarbinterpolationD018 variant;
        return variant.InterpolateGruen(region, raw, green);
    } catch (int code) {
        return code;
    }
}
