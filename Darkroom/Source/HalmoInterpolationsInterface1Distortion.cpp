// The lens-distortion operations of the interpolation interface. A newly
// written block 19001 (model, width, height; camera matrix in doubles 0 to
// 8, coefficients from double 9) is set into the interface's corrector and
// its remap tables are built before the next correction whose planes have
// the block's size. Id 19002 remaps by the truncated source position, every
// other id (a negative one takes the processing block's default)
// bilinearly.
//
// The result is the corrector's: planes that are not block 19001's width by
// height, or outputs that share pixels with an input, give -1 and no block
// yet gives -1 as well; nothing is written then. A block that does not fit
// the planes or whose model the corrector refuses stays pending.
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface1.h"
#include "ImageChecks.h"

#include <cstdio>

namespace {

constexpr int kNearestId = 19002;
constexpr int kDefaultDistortionIndex = 8;  // int of the processing block
constexpr int kRefused = -1;

// "name : last column last row 0 0" of the first input plane.
void AddDistortionStep(CTimeTable& table, int step, const char* name, const CI2Matrix* plane)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d", name, plane->Columns - 1, plane->Rows - 1, 0, 0);
    table.AddEintrag(step, text);
}

// The three planes as one image of the first plane's size; false when a plane
// is missing or differs in size.
bool Wrap(CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, C3I2Matrizen& image)
{
    for (const CI2Matrix* plane : {r, g, b})
        if (!darkroom::IsPlane(plane) || !darkroom::SameSize(plane, r))
            return false;
    image.Init(r->Rows, r->Columns, r->Pixels, g->Pixels, b->Pixels);
    return true;
}

}  // namespace

int HalmoInterpolationsInterface1::VerzeichnungsKorrektur(int id, CI2Matrix* inRed, CI2Matrix* inGreen,
                                                          CI2Matrix* inBlue, CI2Matrix* outRed, CI2Matrix* outGreen,
                                                          CI2Matrix* outBlue)
{
    if (!darkroom::IsPlane(inRed))
        return kRefused;
    const bool opened = !OperationLaeuft;
    if (opened) {
        SchrittTabelle->Reset();
        SammelTabelle->Reset();
        AddDistortionStep(*SchrittTabelle, 0, "Start", inRed);
        OperationLaeuft = true;
    }
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultDistortionIndex];
    int result = 0;
    try {
        ParameterBlock& block = Blocks[kVerzeichnung];
        // A pending block is applied only for planes of its size, so that a
        // block that does not fit the image allocates no tables.
        if (block.IsSet && (block.Ints[1] != inRed->Columns || block.Ints[2] != inRed->Rows))
            result = kRefused;
        else if (block.IsSet) {
            result = Verzeichnungskorrektur.Set(block.Doubles, block.Ints[0], block.Doubles + 9, block.Ints[1],
                                                block.Ints[2]);
            if (result == 0)
                result = Verzeichnungskorrektur.BerechneKMatrizen();
            if (result == 0)
                block.IsSet = false;
        }
        C3I2Matrizen input;
        C3I2Matrizen output;
        if (result == 0 && !(Wrap(inRed, inGreen, inBlue, input) && Wrap(outRed, outGreen, outBlue, output)))
            result = kRefused;
        if (result == 0)
            result = id == kNearestId ? Verzeichnungskorrektur.Korrektur(&input, &output)
                                      : Verzeichnungskorrektur.KorrekturMD(&input, &output);
    } catch (int code) {
        result = code;
    }
    AddDistortionStep(*SchrittTabelle, opened ? 1 : 0, "Ende", inRed);
    // Also a nested call clears the flag; the enclosing operation clears it
    // again at its end.
    OperationLaeuft = false;
    return result;
}

int HalmoInterpolationsInterface1::VerzeichnungsKorrektur(int id, CI2Matrix* red, CI2Matrix* green,
                                                          CI2Matrix* blue)
{
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultDistortionIndex];
    CI2Matrix* const planes[3] = {red, green, blue};
    return RunInPlace("VerzeichnungsKorrektur", id, planes, 3, [&] {
        return VerzeichnungsKorrektur(id, &HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau, red, green, blue);
    });
}
