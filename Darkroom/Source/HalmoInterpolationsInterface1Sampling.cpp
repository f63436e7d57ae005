// Previews of the interpolation interface: RGB planes sampled from a Bayer
// mosaic at half or a quarter of its size, three planes smoothed by a box or
// Gaussian mean or thinned by an integer factor; and the three helper planes
// that several operations share as work images.
#include "BVAlgorithmen0.h"
#include "BVAlgorithmen1.h"
#include "BildAbtastung.h"
#include "BildArithmetik.h"
#include "CTimeTable.h"
#include "GaussFilter000.h"
#include "HalmoInterpolationsInterface1.h"
#include "KastenFilter.h"
#include "PlaneSets.h"

#include <cstdio>

namespace {

constexpr int kSampleGr = 17002;
constexpr int kSampleGb = 17003;
constexpr int kSampleMean = 17004;
constexpr int kSampleGreens = 17005;
constexpr int kSampleChecker = 17006;
constexpr int kSampleChecker3 = 17007;
constexpr int kGaussMean = 17012;
// Block 17001: sub-sampling factor, low-pass size; block 18001: default
// sampling id.
constexpr int kFactorIndex = 0;
constexpr int kSizeIndex = 1;
constexpr int kDefaultSamplingIndex = 9;
// Codes of the previews: a size or factor that gives no smoothing or
// thinning, and planes of different sizes.
constexpr int kNoFilter = 7;
constexpr int kSizeMismatch = 8;
constexpr int kRefused = -1;

// Position codes (2 x row parity + column parity) of a Bayer cell's colours.
struct CellCodes
{
    int red;
    int greenOfRedRows;
    int greenOfBlueRows;
    int blue;
};

CellCodes CodesOf(int redOffset)
{
    const int rowBit = (redOffset >> 1) & 1;
    const int columnBit = redOffset & 1;
    return {redOffset, 2 * rowBit + (1 - columnBit), 2 * (1 - rowBit) + columnBit, 2 * (1 - rowBit) + (1 - columnBit)};
}

// R, G and B as one three-plane view; false when they are not three usable
// planes of one size, since the view writes all three with R's size.
bool ViewOf(CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, C3I2Matrizen& view)
{
    if (!darkroom::SamePlanes(r, g, b))
        return false;
    view.Init(r->Rows, r->Columns, r->Pixels, g->Pixels, b->Pixels);
    return true;
}

void AddStep(CTimeTable& table, int step, const char* name, const CI2Matrix* first)
{
    const int rows = first ? first->Rows : 0;
    const int columns = first ? first->Columns : 0;
    char label[CTimeTable::kLabelSize];
    std::snprintf(label, sizeof label, "%s : %d %d %d %d", name, rows, columns, 0, 0);
    table.AddEintrag(step, label);
}

// The Gaussian mean refuses with -1 for sizes that differ (or shared
// pixels) and -2 ... -4 for a size that does not fit; the box mean throws 8
// and 7 for the same causes, which become the result either way.
int GaussCode(int answer)
{
    if (answer >= 0)
        return 0;
    return answer == -1 ? kSizeMismatch : kNoFilter;
}

}  // namespace

template <typename Work>
int HalmoInterpolationsInterface1::RunPreview(const char* closing, CI2Matrix* first, Work&& work)
{
    return RunGuarded(OperationLaeuft, [&] {
        SchrittTabelle->Reset();
        AddStep(*SchrittTabelle, 0, "Start", first);
        const int result = work();
        AddStep(*SchrittTabelle, 1, closing, first);
        return result;
    });
}

int HalmoInterpolationsInterface1::RGBAbtastung(int id, int redOffset, CI2Matrix* mosaic, CI2Matrix* r, CI2Matrix* g,
                                                CI2Matrix* b)
{
    if (redOffset < 0 || redOffset > 3)
        return kRefused;
    if (id < 0)
        id = Blocks[kProcessing].Ints[kDefaultSamplingIndex];
    return RunPreview("RGBAbtastung", mosaic, [&] {
        const CellCodes codes = CodesOf(redOffset);
        switch (id) {
        case kSampleMean:
        case kSampleGreens:
            ExtractFarbeAusBayermatrix(codes.greenOfRedRows, mosaic, r);
            ExtractFarbeAusBayermatrix(codes.greenOfBlueRows, mosaic, g);
            BildSummeShift(1, r, g);
            if (id == kSampleMean) {
                ExtractFarbeAusBayermatrix(codes.red, mosaic, r);
                ExtractFarbeAusBayermatrix(codes.blue, mosaic, b);
            } else {
                ExtractFarbeAusBayermatrix(codes.greenOfBlueRows, mosaic, b);
            }
            return 0;
        case kSampleChecker:
        case kSampleChecker3: {
            C3I2Matrizen view;
            if (!ViewOf(r, g, b, view) || !darkroom::IsPlane(mosaic))
                return kRefused;
            if (CreateGruenHilfsbild(mosaic->Columns, mosaic->Rows) != 0)
                return 2;
            // The greens sit where row + column is odd for red offsets 0 and 3
            // and even for 1 and 2.
            const int greenParity = (redOffset == 0 || redOffset == 3) ? 1 : 0;
            SchachbrettFilter00(mosaic, &HilfsbildGruen, greenParity);
            if (id == kSampleChecker)
                ExtractRGBAusBayermatrix(redOffset, mosaic, &HilfsbildGruen, &view);
            else
                ExtractRGBAusBayermatrix3(redOffset, mosaic, &HilfsbildGruen, &view);
            return 0;
        }
        default:
            ExtractFarbeAusBayermatrix(codes.red, mosaic, r);
            ExtractFarbeAusBayermatrix(id == kSampleGb ? codes.greenOfBlueRows : codes.greenOfRedRows, mosaic, g);
            ExtractFarbeAusBayermatrix(codes.blue, mosaic, b);
            return 0;
        }
    });
}

int HalmoInterpolationsInterface1::RGBAbtastung2(int, int redOffset, CI2Matrix* mosaic, CI2Matrix* r, CI2Matrix* g,
                                                 CI2Matrix* b)
{
    // Every id gives the same quarter-size sampling.
    C3I2Matrizen view;
    if (redOffset < 0 || redOffset > 3 || !darkroom::IsPlane(mosaic) || !ViewOf(r, g, b, view))
        return kRefused;
    return RunPreview("RGBAbtastung2", mosaic, [&] {
        ExtractRGBAusBayermatrix2(redOffset, mosaic, &view);
        return 0;
    });
}

int HalmoInterpolationsInterface1::TiefpassGlaettung(int id, CI2Matrix* rIn, CI2Matrix* gIn, CI2Matrix* bIn,
                                                     CI2Matrix* rOut, CI2Matrix* gOut, CI2Matrix* bOut)
{
    return RunPreview("Ende", rIn, [&] {
        CI2Matrix* in[3] = {rIn, gIn, bIn};
        CI2Matrix* out[3] = {rOut, gOut, bOut};
        const int size = Blocks[kAbtastung].Ints[kSizeIndex];
        if (size < 1) {
            for (int k = 0; k < 3; ++k)
                SchnelleBildCopy(in[k], out[k]);
            return kNoFilter;
        }
        try {
            if (id == kGaussMean) {
                GaussFilter000 gauss;
                for (int k = 0; k < 3; ++k)
                    if (const int code = GaussCode(gauss.GaussMittelung(size, in[k], out[k])))
                        return code;
            } else {
                KastenFilter000 box;
                for (int k = 0; k < 3; ++k)
                    box.KastenMittelung(size, in[k], out[k]);
            }
        } catch (int code) {
            // A filter's code ends the smoothing; the planes after it stay.
            return code;
        }
        return 0;
    });
}

int HalmoInterpolationsInterface1::UnterAbtastung(int, CI2Matrix* rIn, CI2Matrix* gIn, CI2Matrix* bIn, CI2Matrix* rOut,
                                                  CI2Matrix* gOut, CI2Matrix* bOut)
{
    // Every id thins the same way.
    return RunPreview("Ende", rIn, [&] {
        CI2Matrix* in[3] = {rIn, gIn, bIn};
        CI2Matrix* out[3] = {rOut, gOut, bOut};
        const int factor = Blocks[kAbtastung].Ints[kFactorIndex];
        if (factor < 1)
            return kNoFilter;
        for (int k = 0; k < 3; ++k) {
            if (factor == 1)
                SchnelleBildCopy(in[k], out[k]);
            else
                BildUnterAbtastung(factor, 0, 0, in[k], out[k]);
        }
        return factor == 1 ? kNoFilter : 0;
    });
}

int HalmoInterpolationsInterface1::CreateHilfsbild(CI2Matrix& plane, int columns, int rows)
{
    if (plane.Pixels && plane.Rows == rows && plane.Columns == columns)
        return 0;
    if (plane.Create(rows, columns) != 0) {
        plane.Clear();
        plane.Rows = 0;
        plane.Columns = 0;
        return 2;
    }
    return 0;
}

void HalmoInterpolationsInterface1::SetHilfsbereich(int columns, int rows)
{
    Hilfsbereich.FirstRow = 0;
    Hilfsbereich.FirstColumn = 0;
    Hilfsbereich.LastRow = rows - 1;
    Hilfsbereich.LastColumn = columns - 1;
}

int HalmoInterpolationsInterface1::CreateGruenHilfsbild(int columns, int rows)
{
    if (CreateHilfsbild(HilfsbildGruen, columns, rows) != 0)
        return 2;
    SetHilfsbereich(columns, rows);
    return 0;
}

int HalmoInterpolationsInterface1::CreateRGBHilfsbilder(int columns, int rows)
{
    for (CI2Matrix* plane : {&HilfsbildRot, &HilfsbildGruen, &HilfsbildBlau})
        if (CreateHilfsbild(*plane, columns, rows) != 0)
            return 2;
    SetHilfsbereich(columns, rows);
    return 0;
}

namespace {

// Runs create with the columns and rows of a region; -1 when the region is
// missing, empty or larger than an int can count.
template <typename Create>
int WithRegionSize(const CBereich_Offset* region, Create&& create)
{
    if (!region)
        return kRefused;
    const long long w = static_cast<long long>(region->LastColumn) - region->FirstColumn + 1;
    const long long h = static_cast<long long>(region->LastRow) - region->FirstRow + 1;
    if (w < 1 || h < 1 || w > 0x7fffffff || h > 0x7fffffff)
        return kRefused;
    return create(static_cast<int>(w), static_cast<int>(h));
}

}  // namespace

int HalmoInterpolationsInterface1::CreateGruenHilfsbild(CBereich_Offset* region)
{
    return WithRegionSize(region, [this](int columns, int rows) { return CreateGruenHilfsbild(columns, rows); });
}

int HalmoInterpolationsInterface1::CreateRGBHilfsbilder(CBereich_Offset* region)
{
    return WithRegionSize(region, [this](int columns, int rows) { return CreateRGBHilfsbilder(columns, rows); });
}
