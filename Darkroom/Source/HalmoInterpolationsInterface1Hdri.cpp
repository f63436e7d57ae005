// The HDRI operations of the interpolation interface: the tone mapping of
// the interface's kept CToneMapping object, 20003 its local operator and
// every other id its global one (a negative id the default of the
// processing block), with block 20001's mode and values. The region forms
// map the region of the input into an output of the region's size (or an
// input already of that size straight); the in-place forms map a copy in the
// helper planes back into the planes. Planes that do not fit are refused
// with -1 before anything runs; an int thrown inside (the abort) becomes the
// result.
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "CToneMapping.h"
#include "HalmoInterpolationsInterface1.h"
#include "ImageChecks.h"

#include <cstdio>

namespace {

constexpr int kDefaultHdriIndex = 10;  // int of the processing block
constexpr int kLocalOperator = 20003;
constexpr int kRefused = -1;

void AddStep(CTimeTable& table, int step, const char* name, int a, int b, int c, int d)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, a, b, c, d);
    table.AddEintrag(step, text);
}

// The inputs of one size, the outputs of one size, and either the outputs
// of the inputs' size or the region inside the inputs with the outputs of
// its size.
bool PlanesFit(const CBereich_Offset* region, CI2Matrix* const* in, CI2Matrix* const* out, int count)
{
    if (!region)
        return false;
    for (int i = 0; i < count; ++i)
        if (!darkroom::IsPlane(in[i]) || !darkroom::IsPlane(out[i]) || !out[i]->Pixels ||
            !darkroom::SameSize(in[i], in[0]) || !darkroom::SameSize(out[i], out[0]))
            return false;
    if (darkroom::SameSize(in[0], out[0]))
        return true;
    return darkroom::RegionInside(region, in[0]) && out[0]->Rows == region->LastRow - region->FirstRow + 1 &&
           out[0]->Columns == region->LastColumn - region->FirstColumn + 1;
}

}  // namespace

int HalmoInterpolationsInterface1::HdriRegion(int id, CBereich_Offset* region, CI2Matrix* const* in,
                                              CI2Matrix* const* out, int count)
{
    if (!PlanesFit(region, in, out, count))
        return kRefused;
    const int a = region->LastRow - region->FirstRow, b = region->LastColumn - region->FirstColumn;
    SchrittTabelle->Reset();
    SammelTabelle->Reset();
    AddStep(*SchrittTabelle, 0, "Start", a, b, region->FirstRow, region->FirstColumn);
    OperationLaeuft = true;
    const darkroom::ScopeExit clearFlag([this] { OperationLaeuft = false; });
    int result = 0;
    try {
        if (!ToneMapping)
            ToneMapping = new CToneMapping();
        const auto& hdri = Blocks[kHDRI];
        ToneMapping->SetToneMappingParameter(hdri.Doubles[0], hdri.Doubles[1], static_cast<eLocMode>(hdri.Ints[0]));
        ToneMapping->SetImageParameter(out[0]->Columns, out[0]->Rows, count == 1 ? eImgGrey16 : eImgColour16,
                                       static_cast<eImgBayer>(region->RotOffset));
        if (id < 0)
            id = Blocks[kProcessing].Ints[kDefaultHdriIndex];
        const bool local = id == kLocalOperator;
        const auto map = [&](CI2Matrix* const* source) {
            if (count == 1)
                return local ? ToneMapping->MappingImgWithLocalOp(source[0]->Pixels, out[0]->Pixels)
                             : ToneMapping->MappingImgWithGlobalOp(source[0]->Pixels, out[0]->Pixels);
            return local ? ToneMapping->MappingImgWithLocalOp(source[0]->Pixels, source[1]->Pixels, source[2]->Pixels,
                                                              out[0]->Pixels, out[1]->Pixels, out[2]->Pixels)
                         : ToneMapping->MappingImgWithGlobalOp(source[0]->Pixels, source[1]->Pixels,
                                                               source[2]->Pixels, out[0]->Pixels, out[1]->Pixels,
                                                               out[2]->Pixels);
        };
        if (darkroom::SameSize(in[0], out[0])) {
            result = map(in);
        } else {
            CI2Matrix* const helpers[3] = {count == 1 ? &HilfsbildGruen : &HilfsbildRot, &HilfsbildGruen,
                                           &HilfsbildBlau};
            result = count == 1 ? CreateGruenHilfsbild(region) : CreateRGBHilfsbilder(region);
            for (int i = 0; i < count && result == 0; ++i)
                if (BVA_CopyMatrix(region, in[i], helpers[i]) != 0)
                    result = kRefused;
            if (result == 0)
                result = map(helpers);
            DeleteHilfsbilder();
        }
    } catch (int code) {
        result = code;
    } catch (const std::bad_alloc&) {
        result = kAllocationFailed;
    }
    AddStep(*SchrittTabelle, 1, "Ende", a, b, region->FirstRow, region->FirstColumn);
    return result;
}

int HalmoInterpolationsInterface1::HdriInPlace(int id, CI2Matrix* const* planes, int count)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultHdriIndex];
    return RunInPlace("HDRIFilter", id, planes, count, [&] {
        CI2Matrix* const helpers[3] = {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau};
        return HdriRegion(id, &Hilfsbereich, helpers, planes, count);
    });
}

int HalmoInterpolationsInterface1::HDRIFilter(int id, CBereich_Offset* region, CI2Matrix* in, CI2Matrix* out)
{
    CI2Matrix* const ins[1] = {in};
    CI2Matrix* const outs[1] = {out};
    return HdriRegion(id, region, ins, outs, 1);
}

int HalmoInterpolationsInterface1::HDRIFilter(int id, CBereich_Offset* region, CI2Matrix* r, CI2Matrix* g,
                                              CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    CI2Matrix* const ins[3] = {r, g, b};
    CI2Matrix* const outs[3] = {outR, outG, outB};
    return HdriRegion(id, region, ins, outs, 3);
}

int HalmoInterpolationsInterface1::HDRIFilter(int id, CI2Matrix* plane)
{
    CI2Matrix* const planes[1] = {plane};
    return HdriInPlace(id, planes, 1);
}

int HalmoInterpolationsInterface1::HDRIFilter(int id, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    CI2Matrix* const planes[3] = {r, g, b};
    return HdriInPlace(id, planes, 3);
}

void HalmoInterpolationsInterface1::ReleaseToneMapping()
{
    delete ToneMapping;
    ToneMapping = nullptr;
}
