// Green merge, colour correction, smoothing and output of assembled
// multi-shot scans.
#include "AssembleScanImage000.h"

#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "CKrmGltFilter000.h"
#include "GaussFilter000.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <memory>

using namespace darkroom;

namespace {

int RegionRows(const CBereich* region)
{
    return region->LastRow - region->FirstRow + 1;
}

int RegionColumns(const CBereich* region)
{
    return region->LastColumn - region->FirstColumn + 1;
}

bool RegionSized(const CBereich* region, const CI2Matrix* plane)
{
    return IsPlane(plane) && plane->Rows == RegionRows(region) && plane->Columns == RegionColumns(region);
}

bool FourPlanes(const CBereich* region, const CI2Matrix* r, const CI2Matrix* g1, const CI2Matrix* g2,
                const CI2Matrix* b)
{
    for (const CI2Matrix* p : {r, g1, g2, b})
        if (!IsPlane(p) || !SameSize(p, r))
            return false;
    return RegionInside(region, r);
}

bool Outputs(const CBereich* region, std::initializer_list<const CI2Matrix*> outs)
{
    for (const CI2Matrix* p : outs)
        if (!RegionSized(region, p))
            return false;
    return true;
}

// How a member of the colour correction weighs a direction.
enum class Weighting {
    Plain,       // green curvature against colour curvature
    Difference,  // |colour curvature - green curvature| against colour curvature
    Threshold,   // as Plain, only where green << shift lies below colour
};

// Where the colour correction reads its green and writes its result.
struct ColourPlanes
{
    CI2Matrix* Colour;  // full
    CI2Matrix* Green;   // region-sized, or full when GreenFull
    CI2Matrix* Out;     // region-sized; null for in place
    bool GreenFull;
};

// The member's weighting is a template argument, so that its choice is made
// once and not per pixel.
template <Weighting weighting>
int CorrectColour(const CBereich* region, int maxGrey, int shift, const ColourPlanes& p)
{
    if (!RegionInside(region, p.Colour) || RegionRows(region) < 2 || RegionColumns(region) < 2)
        return -1;
    if (p.GreenFull ? !(IsPlane(p.Green) && SameSize(p.Green, p.Colour)) : !RegionSized(region, p.Green))
        return -1;
    if (p.Out && (!RegionSized(region, p.Out) || Overlaps(p.Out, p.Colour) || Overlaps(p.Out, p.Green)))
        return -1;
    if (shift < 0 || shift > 31)
        return -1;
    const int hr = RegionRows(region);
    const int wr = RegionColumns(region);
    const int r0 = region->FirstRow;
    const int c0 = region->FirstColumn;
    const long long cStride = p.Colour->Columns;
    const long long gStride = p.Green->Columns;
    for (int y = 2; y < hr - 2; ++y) {
        unsigned short* cRow = RowOf(p.Colour, r0 + y) + c0;
        const unsigned short* gRow = p.GreenFull ? RowOf(p.Green, r0 + y) + c0 : RowOf(p.Green, y);
        unsigned short* oRow = p.Out ? RowOf(p.Out, y) : cRow;
        for (int x = 2; x < wr - 2; ++x) {
            const long long c = cRow[x];
            const long long cl = cRow[x - 2];
            const long long cr = cRow[x + 2];
            const long long cu = cRow[x - 2 * cStride];
            const long long cd = cRow[x + 2 * cStride];
            const long long g = gRow[x];
            const long long gl = gRow[x - 2];
            const long long gr = gRow[x + 2];
            const long long gu = gRow[x - 2 * gStride];
            const long long gd = gRow[x + 2 * gStride];
            const long long gh = std::llabs(2 * g - gl - gr);
            const long long gv = std::llabs(2 * g - gu - gd);
            const long long ch = std::llabs(2 * c - cl - cr);
            const long long cv = std::llabs(2 * c - cu - cd);
            const long long ev = g + ((cu + cd - gu - gd) >> 1);
            const long long eh = g + ((cl + cr - gl - gr) >> 1);
            long long result = c;
            const bool vertical = cv < ch;
            const long long colourCurve = vertical ? cv : ch;
            const long long estimate = vertical ? ev : eh;
            long long own = vertical ? gv : gh;
            if constexpr (weighting == Weighting::Difference)
                own = vertical ? std::llabs((2 * c - cu - cd) - (2 * g - gu - gd))
                               : std::llabs((2 * c - cl - cr) - (2 * g - gl - gr));
            bool allowed = true;
            if constexpr (weighting == Weighting::Threshold)
                allowed = (own << shift) < colourCurve;
            if (allowed && own + colourCurve > 0)
                result = (own * c + colourCurve * estimate) / (own + colourCurve);
            oRow[x] = ClampToGrey(result, maxGrey);
        }
    }
    if (!p.Out)
        return 0;
    // The frame of two samples, copied without limiting.
    for (int y = 0; y < hr; ++y) {
        const unsigned short* cRow = RowOf(p.Colour, r0 + y) + c0;
        unsigned short* oRow = RowOf(p.Out, y);
        const bool edgeRow = y < 2 || y >= hr - 2;
        for (int x = 0; x < wr; ++x)
            if (edgeRow || x < 2 || x >= wr - 2)
                oRow[x] = cRow[x];
    }
    return 0;
}

// A region-sized plane: the full plane itself when it has the region's size,
// otherwise an owned copy of the region.
class RegionCopy
{
public:
    RegionCopy(CBereich* region, CI2Matrix* full) : view_(full)
    {
        if (RegionSized(region, full))
            return;
        if (copy_.Create(RegionRows(region), RegionColumns(region)) != 0)
            throw 2;
        BVA_CopyMatrix(region, full, &copy_);
        view_ = &copy_;
    }
    ~RegionCopy() { copy_.Clear(); }
    RegionCopy(const RegionCopy&) = delete;
    RegionCopy& operator=(const RegionCopy&) = delete;
    CI2Matrix* get() { return view_; }

private:
    CI2Matrix copy_;
    CI2Matrix* view_;
};

// The whole of a plane as a region.
CBereich Whole(const CI2Matrix* plane)
{
    CBereich whole;
    whole.Init(0, 0, plane->Columns - 1, plane->Rows - 1);
    return whole;
}

// The chains of ScanFilter001 ... 004 with their seven planes.
template <typename Correct>
int MergeCorrectSmooth(CBereich* region, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR,
                       CI2Matrix* outG, CI2Matrix* outB, CKrmGltFilter000& filter, Correct correct)
{
    // The green merge smooths with a window of three columns, the colour
    // correction copies a frame of two rows and columns.
    if (!FourPlanes(region, r, g1, g2, b) || !Outputs(region, {outR, outG, outB}) || RegionColumns(region) < 3 ||
        RegionRows(region) < 2)
        return -1;
    CI2Matrix t;
    ClearOnExit<CI2Matrix> freeT(t);
    if (t.Create(outG->Rows, outG->Columns) != 0)
        throw 2;
    if (ScanMittelungGruen000(region, g1, g2, &t, outG) != 0)
        return -1;
    CBereich whole = Whole(outG);
    filter.Glaettung(&whole, &t, outG);
    correct(r, outG, &t);
    filter.Glaettung(&whole, &t, outR);
    correct(b, outG, &t);
    filter.Glaettung(&whole, &t, outB);
    return 0;
}

int MeanGreenThen(CBereich* region, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR,
                  CI2Matrix* outG, CI2Matrix* outB, bool smooth)
{
    if (!FourPlanes(region, r, g1, g2, b) || !Outputs(region, {outR, outG, outB}))
        return -1;
    BildSummeShift(1, g1, g2);
    CI2Matrix* sources[3] = {r, g2, b};
    CI2Matrix* outs[3] = {outR, outG, outB};
    CKrmGltFilter000 filter;
    for (int k = 0; k < 3; ++k)
        if (smooth)
            filter.Glaettung(region, sources[k], outs[k]);
        else
            BVA_CopyMatrix(region, sources[k], outs[k]);
    return 0;
}

}  // namespace

int ScanMittelungGruen000(CBereich* region, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* w, CI2Matrix* m)
{
    if (!RegionInside(region, g1) || !IsPlane(g2) || !SameSize(g1, g2) || !Outputs(region, {w, m}))
        return -1;
    if (Overlaps(w, m) || Overlaps(w, g1) || Overlaps(w, g2) || Overlaps(m, g1) || Overlaps(m, g2))
        return -1;
    RegionCopy first(region, g1);
    RegionCopy second(region, g2);
    GaussFilter000 gauss;
    if (gauss.GaussMittelung(1, first.get(), w) != 1 || gauss.GaussMittelung(1, second.get(), m) != 1)
        return -1;
    const long long n = PixelCount(w);
    const unsigned short* a = first.get()->Pixels;
    const unsigned short* c = second.get()->Pixels;
    for (long long i = 0; i < n; ++i) {
        const long long v1 = a[i];
        const long long v2 = c[i];
        const long long d1 = std::llabs(v1 - w->Pixels[i]);
        const long long d2 = std::llabs(v2 - m->Pixels[i]);
        const long long mean = (v1 + v2) >> 1;
        w->Pixels[i] = static_cast<unsigned short>(d1 + d2 < 1 ? mean : (d2 * v1 + d1 * v2) / (d1 + d2));
        m->Pixels[i] = static_cast<unsigned short>(mean);
    }
    return 0;
}

int ScanMittelungGruen001(CBereich* region, CI2Matrix* t, CI2Matrix* o)
{
    if (!RegionInside(region, t) || !IsPlane(o) || !SameSize(t, o) || Overlaps(t, o))
        return -1;
    const int firstRow = region->FirstRow < 1 ? 1 : region->FirstRow;
    const int firstColumn = region->FirstColumn < 1 ? 1 : region->FirstColumn;
    const long long endRow = std::min<long long>(static_cast<long long>(firstRow) + RegionRows(region), t->Rows - 1);
    const long long endColumn =
        std::min<long long>(static_cast<long long>(firstColumn) + RegionColumns(region), t->Columns - 1);
    const long long stride = t->Columns;
    for (long long row = firstRow; row < endRow; ++row) {
        unsigned short* tr = RowOf(t, row);
        const unsigned short* orow = RowOf(o, row);
        for (long long x = firstColumn; x < endColumn; ++x) {
            const long long tv = tr[x];
            const long long gv = orow[x];
            const long long u = std::llabs(4 * tv - tr[x - 1] - tr[x + 1] - tr[x - stride] - tr[x + stride]);
            const long long v =
                std::llabs(4 * gv - orow[x - 1] - orow[x + 1] - orow[x - stride] - orow[x + stride]);
            tr[x] = static_cast<unsigned short>(u + v < 1 ? (tv + gv) >> 1 : (v * tv + u * gv) / (u + v));
        }
    }
    return 0;
}

int ScanMittelungFarbe000(CBereich* region, int maxGrey, CI2Matrix* c, CI2Matrix* green, CI2Matrix* out)
{
    if (!out)
        return -1;
    return CorrectColour<Weighting::Plain>(region, maxGrey, 0, {c, green, out, false});
}

int ScanMittelungFarbe001(CBereich* region, int maxGrey, CI2Matrix* c, CI2Matrix* green, CI2Matrix* out)
{
    if (!out)
        return -1;
    return CorrectColour<Weighting::Difference>(region, maxGrey, 0, {c, green, out, false});
}

int ScanMittelungFarbe002(CBereich* region, int maxGrey, int thresholdShift, CI2Matrix* c, CI2Matrix* green,
                          CI2Matrix* out)
{
    if (!out)
        return -1;
    return CorrectColour<Weighting::Threshold>(region, maxGrey, thresholdShift, {c, green, out, false});
}

int ScanMittelungFarbe003(CBereich* region, int maxGrey, int thresholdShift, CI2Matrix* c, CI2Matrix* green)
{
    if (!IsPlane(green) || !IsPlane(c) || Overlaps(c, green))
        return -1;
    return CorrectColour<Weighting::Threshold>(region, maxGrey, thresholdShift, {c, green, nullptr, true});
}

int ScanOut000(CBereich* region, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR,
               CI2Matrix* outG, CI2Matrix* outB)
{
    return MeanGreenThen(region, r, g1, g2, b, outR, outG, outB, false);
}

int ScanFilter000(CBereich* region, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR,
                  CI2Matrix* outG, CI2Matrix* outB)
{
    return MeanGreenThen(region, r, g1, g2, b, outR, outG, outB, true);
}

int ScanFilter001(CBereich* region, int maxGrey, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                  CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    CKrmGltFilter000 filter;
    return MergeCorrectSmooth(region, r, g1, g2, b, outR, outG, outB, filter,
                              [&](CI2Matrix* c, CI2Matrix* green, CI2Matrix* out) {
                                  ScanMittelungFarbe000(region, maxGrey, c, green, out);
                              });
}

int ScanFilter002(CBereich* region, int maxGrey, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b,
                  CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    CKrmGltFilter000 filter;
    return MergeCorrectSmooth(region, r, g1, g2, b, outR, outG, outB, filter,
                              [&](CI2Matrix* c, CI2Matrix* green, CI2Matrix* out) {
                                  ScanMittelungFarbe001(region, maxGrey, c, green, out);
                              });
}

int ScanFilter003(CBereich* region, int maxGrey, int thresholdShift, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                  CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    if (thresholdShift < 0 || thresholdShift > 31)
        return -1;
    CKrmGltFilter000 filter;
    return MergeCorrectSmooth(region, r, g1, g2, b, outR, outG, outB, filter,
                              [&](CI2Matrix* c, CI2Matrix* green, CI2Matrix* out) {
                                  ScanMittelungFarbe002(region, maxGrey, thresholdShift, c, green, out);
                              });
}

int ScanFilter004(CBereich* region, int maxGrey, int thresholdShift, int filterShift, CI2Matrix* r, CI2Matrix* g1,
                  CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    if (thresholdShift < 0 || thresholdShift > 31)
        return -1;
    CKrmGltFilter001 filter;
    filter.Shift = filterShift;
    return MergeCorrectSmooth(region, r, g1, g2, b, outR, outG, outB, filter,
                              [&](CI2Matrix* c, CI2Matrix* green, CI2Matrix* out) {
                                  ScanMittelungFarbe002(region, maxGrey, thresholdShift, c, green, out);
                              });
}

int ScanFilter004(CBereich* region, int maxGrey, int thresholdShift, int filterShift, CI2Matrix* r, CI2Matrix* g1,
                  CI2Matrix* g2, CI2Matrix* b)
{
    if (!FourPlanes(region, r, g1, g2, b) || thresholdShift < 0 || thresholdShift > 31 || RegionRows(region) < 2 ||
        RegionColumns(region) < 2)
        return -1;
    if (ScanMittelungGruen001(region, g2, g1) != 0)
        return -1;
    CKrmGltFilter001 filter;
    filter.Shift = filterShift;
    CBereich whole = Whole(g1);
    filter.Glaettung(&whole, g2, g1);
    for (CI2Matrix* colour : {r, b}) {
        ScanMittelungFarbe003(region, maxGrey, thresholdShift, colour, g1);
        SchnelleBildCopy(colour, g2);
        filter.Glaettung(&whole, g2, colour);
    }
    return 0;
}
