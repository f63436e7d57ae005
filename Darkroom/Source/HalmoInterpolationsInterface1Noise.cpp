// The noise-filter operations of the interpolation interface on a mosaic,
// one plane or three planes, from a region or in place: the edge-preserving
// filter (id 6002), the locally adaptive filters (6005, 6007 ... 6011, 6019
// ... 6021), the curvature filters (6016 ... 6018) and, for 6003, 6004 and
// every id without a filter of its own, the SUSAN filter (6004 on three
// planes filters green alone and keeps the colour differences); the
// diffusion filter (6006) on a mosaic or three planes.
#include "ADProcessing001.h"
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "FarbDifferenzen.h"
#include "ImageChecks.h"
#include "RauschfilterKrmGlt000.h"
#include "RauschfilterLM003A.h"

#include <cstdio>
#include <type_traits>

namespace {

constexpr int kEdgePreserving = 6002;
constexpr int kSusanOnGreen = 6004;
constexpr int kDiffusion = 6006;
constexpr int kKrmGlt000 = 6016;
constexpr int kKrmGlt001 = 6017;
constexpr int kKrmGlt002 = 6018;
constexpr int kLM000 = 6005;
constexpr int kLM001 = 6007;
constexpr int kLM002 = 6008;
constexpr int kLM003 = 6009;
constexpr int kLM010 = 6010;
constexpr int kLM013 = 6011;
constexpr int kLM003A = 6019;
constexpr int kLM003B = 6020;
constexpr int kLM003C = 6021;
constexpr int kDefaultNoiseIndex = 1;  // int of the processing block
constexpr int kRefused = -1;

enum class Form
{
    Mosaic,
    Plane,
    Planes
};

void AddRegionStep(CTimeTable& table, int step, const char* name, const CBereich_Offset* region)
{
    char text[CTimeTable::kLabelSize];
    if (region)
        std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, region->LastRow - region->FirstRow,
                      region->LastColumn - region->FirstColumn, region->FirstRow, region->FirstColumn);
    else
        std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, 0, 0, 0, 0);
    table.AddEintrag(step, text);
}

void AddPlaneStep(CTimeTable& table, int step, const char* text, const CI2Matrix* plane)
{
    char label[CTimeTable::kLabelSize];
    std::snprintf(label, sizeof label, "%s : %d %d %d %d", text, plane->Rows, plane->Columns, 0, 0);
    table.AddEintrag(step, label);
}


}  // namespace

// Runs the per-call filter in one form. With an output of the input's size
// it works on the caller's planes; otherwise on copies of the region in the
// helper planes, released afterwards.
template <typename Filter>
static int RunFilter(HalmoInterpolationsInterface1& hi, Filter& filter, Form form, CBereich_Offset* region,
                     CI2Matrix* const in[3], CI2Matrix* const out[3])
{
    filter.SetAblaufUeberwachung(&hi.Ueberwachung);
    filter.SetZeitTabelle(hi.SammelTabelle.get());
    const int units = form == Form::Planes   ? filter.GetMaxSendCount(nullptr, nullptr)
                      : form == Form::Plane ? filter.GetMaxSendCount0(nullptr, nullptr)
                                             : 4 * filter.GetMaxSendCount0(nullptr, nullptr);
    const auto run = [&](CI2Matrix* const source[3]) {
        hi.Ueberwachung.ResetCounter();
        hi.Ueberwachung.UnitsTotal = units;
        switch (form) {
        case Form::Mosaic: return filter.FilterungBayermask(source[0], out[0]);
        case Form::Plane: return filter.Filterung(source[0], out[0]);
        default: return filter.Filterung(source[0], source[1], source[2], out[0], out[1], out[2]);
        }
    };

    if (darkroom::SameSize(in[0], out[0])) {
        const int result = run(in);
        hi.Ueberwachung.CompleteMonitoring();
        return result;
    }
    CI2Matrix* helpers[3] = {&hi.HilfsbildRot, &hi.HilfsbildGruen, &hi.HilfsbildBlau};
    if (form != Form::Planes)
        helpers[0] = &hi.HilfsbildGruen;
    const int created = form == Form::Planes ? hi.CreateRGBHilfsbilder(region) : hi.CreateGruenHilfsbild(region);
    if (created != 0)
        return created;
    for (int i = 0; i < (form == Form::Planes ? 3 : 1); ++i)
        if (BVA_CopyMatrix(region, in[i], helpers[i]) != 0) {
            hi.DeleteHilfsbilder();
            return kRefused;
        }
    const int result = run(helpers);
    hi.DeleteHilfsbilder();
    hi.Ueberwachung.CompleteMonitoring();
    return result;
}

// The interface's own edge-preserving filter on the region of each plane;
// it reports no progress.
static int RunEdgePreserving(HalmoInterpolationsInterface1& hi, Form form, CBereich_Offset* region,
                             CI2Matrix* const in[3], CI2Matrix* const out[3])
{
    CNoisefilterHALMO& filter = hi.NoisefilterHALMO;
    switch (form) {
    case Form::Mosaic: return filter.WorkBM(region, in[0], out[0]);
    case Form::Plane: return filter.Work(region, in[0], out[0]);
    default:
        for (int i = 0; i < 3; ++i)
            if (const int result = filter.Work(region, in[i], out[i]))
                return result;
        return 0;
    }
}

// The interface's own SUSAN filter on the region of each plane; a refusal
// (region, sizes, tables) is passed on as -1.
static int RunSusan(HalmoInterpolationsInterface1& hi, Form form, CBereich_Offset* region, CI2Matrix* const in[3],
                    CI2Matrix* const out[3])
{
    CNoisefilterSUSAN& filter = hi.NoisefilterSUSAN;
    if (form == Form::Mosaic)
        return filter.WorkBM(region, in[0], out[0]) == 0 ? 0 : kRefused;
    for (int i = 0; i < (form == Form::Planes ? 3 : 1); ++i)
        if (filter.WorkCI(region, in[i], out[i]) != 0)
            return kRefused;
    return 0;
}

// SUSAN on green alone: red and blue keep their differences to green,
// rebuilt on the filtered green within 0 ... max grey.
static int RunSusanOnGreen(HalmoInterpolationsInterface1& hi, CBereich_Offset* region, CI2Matrix* const in[3],
                           CI2Matrix* const out[3])
{
    const int created = hi.CreateGruenHilfsbild(region);
    if (created != 0)
        return created;
    CI2Matrix* green = &hi.HilfsbildGruen;
    int result = 0;
    // Inside the in-place operation the green input is the helper plane.
    if (BVA_CopyMatrix(region, in[0], out[0]) != 0 || (in[1] != green && BVA_CopyMatrix(region, in[1], green) != 0) ||
        BVA_CopyMatrix(region, in[2], out[2]) != 0) {
        result = kRefused;
    } else {
        const int maxGrey = hi.Blocks[HalmoInterpolationsInterface1::kAllgemein].Ints[0];
        FarbDifferenzenPur(&hi.Hilfsbereich, out[0], green, out[2], maxGrey);
        if (hi.NoisefilterSUSAN.WorkCI(&hi.Hilfsbereich, green, out[1]) != 0)
            result = kRefused;
        else
            FarbSummenPurMitGrenze(&hi.Hilfsbereich, out[0], out[1], out[2], maxGrey);
    }
    hi.DeleteHilfsbilder();
    return result;
}

// The diffusion filter, built for the call: the region of each input is
// copied into its output, which is filtered in place with the progress
// function registered with the interface.
static int RunDiffusion(HalmoInterpolationsInterface1& hi, Form form, CBereich_Offset* region, CI2Matrix* const in[3],
                        CI2Matrix* const out[3])
{
    using Block = HalmoInterpolationsInterface1;
    ADProcessing001 filter;
    filter.SetParameter(hi.Blocks[Block::kNoisefilter].Ints, hi.Blocks[Block::kNoisefilter].Doubles);
    if (filter.SetParameter0(region, hi.Blocks[Block::kAllgemein].Ints[0]) != 0)
        return kRefused;
    hi.Ueberwachung.ResetCounter();
    hi.Ueberwachung.UnitsTotal = filter.GetMaxSendCount(region, in[0]);
    for (int i = 0; i < (form == Form::Planes ? 3 : 1); ++i)
        if (BVA_CopyMatrix(region, in[i], out[i]) != 0)
            return kRefused;
    const ADProcessing001::Progress progress = hi.Ueberwachung.Callback1;
    const int result = form == Form::Mosaic ? filter.ExecuteADDenoiseFilterBayer(out[0], progress)
                                            : filter.ExecuteADDenoiseFilter(out[0], out[1], out[2], progress);
    hi.Ueberwachung.CompleteMonitoring();
    return result;
}

// A locally adaptive filter set up from the noise block, the general block
// and, where it scales by the local brightness, the shared root tables.
template <typename Filter, typename Body>
static int WithLocalMeanFilter(HalmoInterpolationsInterface1& hi, Body&& body)
{
    using Block = HalmoInterpolationsInterface1;
    Filter filter;
    filter.SetParameter(hi.Blocks[Block::kNoisefilter].Ints, hi.Blocks[Block::kNoisefilter].Doubles);
    filter.SetParameterHKIA(hi.Blocks[Block::kAllgemein].Ints, hi.Blocks[Block::kAllgemein].Doubles);
    if constexpr (std::is_base_of_v<RauschfilterLM003B, Filter>)
        filter.SetLutWurzel(&hi.WurzelLuts);
    return body(filter);
}

// Builds the filter of id for one call and runs it in one form.
static int RunNoiseFilter(HalmoInterpolationsInterface1& hi, int id, Form form, CBereich_Offset* region,
                          CI2Matrix* const in[3], CI2Matrix* const out[3])
{
    using Block = HalmoInterpolationsInterface1;
    const int planeCount = form == Form::Planes ? 3 : 1;
    for (int i = 0; i < planeCount; ++i)
        if (!darkroom::IsPlane(in[i]) || !darkroom::IsPlane(out[i]))
            return kRefused;
    const auto run = [&](auto& filter) { return RunFilter(hi, filter, form, region, in, out); };
    const auto curvature = [&](auto filter) {
        filter.SetParameter(hi.Blocks[Block::kNoisefilter].Ints, hi.Blocks[Block::kNoisefilter].Doubles);
        return run(filter);
    };
    switch (id) {
    case kKrmGlt000: return curvature(RauschfilterKrmGlt000());
    case kKrmGlt001: return curvature(RauschfilterKrmGlt001());
    case kKrmGlt002: return curvature(RauschfilterKrmGlt002());
    case kEdgePreserving: return RunEdgePreserving(hi, form, region, in, out);
    case kLM000: return WithLocalMeanFilter<RauschfilterLM000>(hi, run);
    case kLM001: return WithLocalMeanFilter<RauschfilterLM001>(hi, run);
    case kLM002: return WithLocalMeanFilter<RauschfilterLM002>(hi, run);
    case kLM003: return WithLocalMeanFilter<RauschfilterLM003>(hi, run);
    case kLM010: return WithLocalMeanFilter<RauschfilterLM010>(hi, run);
    case kLM013: return WithLocalMeanFilter<RauschfilterLM013>(hi, run);
    case kLM003A: return WithLocalMeanFilter<RauschfilterLM003A>(hi, run);
    case kLM003B: return WithLocalMeanFilter<RauschfilterLM003B>(hi, run);
    case kLM003C: return WithLocalMeanFilter<RauschfilterLM003C>(hi, run);
    case kSusanOnGreen:
        if (form == Form::Planes)
            return RunSusanOnGreen(hi, region, in, out);
        return RunSusan(hi, form, region, in, out);
    case kDiffusion:
        if (form != Form::Plane)
            return RunDiffusion(hi, form, region, in, out);
        return RunSusan(hi, form, region, in, out);
    default: return RunSusan(hi, form, region, in, out);
    }
}

// The frame of a region operation: opening entry, the filter run with its
// thrown ints turned into the result, closing entry. A nested call (three
// planes inside an in-place operation) leaves the tables alone.
template <typename Work>
static int RegionFrame(HalmoInterpolationsInterface1& hi, bool mayNest, CBereich_Offset* region, Work&& work)
{
    const bool nested = mayNest && hi.OperationLaeuft;
    if (!nested) {
        hi.SchrittTabelle->Reset();
        hi.SammelTabelle->Reset();
        AddRegionStep(*hi.SchrittTabelle, 0, "Start", region);
    }
    hi.OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([&hi] { hi.OperationLaeuft = false; });
    int result = 0;
    try {
        result = work();
    } catch (int code) {
        result = code;
    } catch (const std::bad_alloc&) {
        result = HalmoInterpolationsInterface1::kAllocationFailed;
    }
    AddRegionStep(*hi.SchrittTabelle, nested ? 0 : 1, "Ende", region);
    return result;
}

int HalmoInterpolationsInterface1::RauschFilterBM(int id, CBereich_Offset* region, CI2Matrix* in, CI2Matrix* out)
{
    CI2Matrix* const ins[3] = {in, nullptr, nullptr};
    CI2Matrix* const outs[3] = {out, nullptr, nullptr};
    return RegionFrame(*this, false, region,
                       [&] { return RunNoiseFilter(*this, id, Form::Mosaic, region, ins, outs); });
}

int HalmoInterpolationsInterface1::RauschFilter(int id, CBereich_Offset* region, CI2Matrix* in, CI2Matrix* out)
{
    CI2Matrix* const ins[3] = {in, nullptr, nullptr};
    CI2Matrix* const outs[3] = {out, nullptr, nullptr};
    return RegionFrame(*this, false, region,
                       [&] { return RunNoiseFilter(*this, id, Form::Plane, region, ins, outs); });
}

int HalmoInterpolationsInterface1::RauschFilter(int id, CBereich_Offset* region, CI2Matrix* r, CI2Matrix* g,
                                                CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultNoiseIndex];
    CI2Matrix* const ins[3] = {r, g, b};
    CI2Matrix* const outs[3] = {outR, outG, outB};
    return RegionFrame(*this, true, region,
                       [&] { return RunNoiseFilter(*this, id, Form::Planes, region, ins, outs); });
}

// The in-place form of a three-plane operation: the planes (all of one size)
// copied into the helper planes between a "Start" and a "CopyMatrix" step,
// work run from there, and a closing step named after the operation and its
// id. -1 for missing or unequal planes, 2 when the helper planes cannot be
// made, else work's result or the int thrown inside.
int HalmoInterpolationsInterface1::RunInPlace(const char* name, int id, CI2Matrix* const* planes, int count,
                                              const std::function<int()>& work)
{
    for (int i = 0; i < count; ++i)
        if (!darkroom::IsPlane(planes[i]) || planes[i]->Rows < 1 || planes[i]->Columns < 1 ||
            !darkroom::SameSize(planes[i], planes[0]))
            return kRefused;
    CI2Matrix* const plane = planes[0];
    SchrittTabelle->Reset();
    AddPlaneStep(*SchrittTabelle, 0, "Start", plane);
    OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    int result = 0;
    try {
        result = CreateRGBHilfsbilder(plane->Columns, plane->Rows);
        CI2Matrix* helpers[3] = {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau};
        for (int i = 0; i < count && result == 0; ++i)
            if (BVA_CopyMatrix(&Hilfsbereich, planes[i], helpers[i]) != 0)
                result = kRefused;
        if (result == 0) {
            AddPlaneStep(*SchrittTabelle, 1, "CopyMatrix", plane);
            result = work();
        }
    } catch (int code) {
        CompleteAfterAbort();
        result = code;
    } catch (const std::bad_alloc&) {
        result = kAllocationFailed;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s %d", name, id);
    AddPlaneStep(*SchrittTabelle, 2, text, plane);
    return result;
}

int HalmoInterpolationsInterface1::RauschFilter(int id, CI2Matrix* plane)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultNoiseIndex];
    CI2Matrix* const planes[3] = {plane, nullptr, nullptr};
    return RunInPlace("RauschFilter", id, planes, 1,
                      [&] { return RauschFilter(id, &Hilfsbereich, &HilfsbildRot, plane); });
}

int HalmoInterpolationsInterface1::RauschFilter(int id, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultNoiseIndex];
    CI2Matrix* const planes[3] = {r, g, b};
    return RunInPlace("RauschFilter", id, planes, 3, [&] {
        return RauschFilter(id, &Hilfsbereich, &HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau, r, g, b);
    });
}
