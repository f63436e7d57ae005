#include "BMFarbinterpolationD001.h"

#include "CTimeTable.h"
#include "ImageChecks.h"
#include "InverseLut.h"
#include "PlaneSets.h"

#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <new>

#include <sys/mman.h>

using darkroom::Low16;
using darkroom::TruncateToInt;

using darkroom::FloatOf;
using darkroom::TruncateFloat;

namespace {

long long Abs(long long v)
{
    return v < 0 ? -v : v;
}

// The work planes are allocated anew for every call and first touched by a
// pass: the page faults of 4 KiB pages cost a tenth of the demosaic. Asks
// for large pages on the whole 2 MiB blocks inside the buffer; only a hint,
// which the system may ignore.
void AdviseLargePages(void* buffer, std::size_t bytes)
{
    constexpr std::uintptr_t kLargePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kLargePage - 1);
    if (buffer && last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

BMFarbinterpolationD001::BMFarbinterpolationD001() : Reciprocal(GetInverseLut())
{
    PassCount = 20;
    for (int k = 0; k < kMaxPasses; ++k) {
        PassBorder[k] = 2;
        PassSendInterval[k] = 10000;
    }
    SumLimit = TwiceMaxGrey();
}

int BMFarbinterpolationD001::TwiceMaxGrey() const
{
    // The interface passes its max grey on unchecked: kept inside int.
    const long long twice = 2LL * MaxGrau;
    return twice > 2147483647LL ? 2147483647 : twice < 0 ? 0 : static_cast<int>(twice);
}

BMFarbinterpolationD001::~BMFarbinterpolationD001()
{
    ReleaseWorkPlanes();
}

void BMFarbinterpolationD001::ReleaseWorkPlanes()
{
    // The planes are views into one block: only the block is freed.
    for (CI2Matrix& plane : WorkPlane)
        plane.Init(0, 0, nullptr);
    WorkBlock.reset();
}

int BMFarbinterpolationD001::ParameterInitUndCheck()
{
    if (!Region || !darkroom::IsPlane(Mosaic) || !darkroom::IsPlane(RotBild) || !darkroom::IsPlane(GruenBild) ||
        !darkroom::IsPlane(BlauBild))
        return 7;
    if (const int code = BMFarbinterpolationD000::ParameterInitUndCheck(); code != 0)
        return code;
    if (!darkroom::SameSize(RotBild, GruenBild) || !darkroom::SameSize(BlauBild, GruenBild))
        return 8;
    // Every pass stays inside the first work area (the shrinks of the
    // passes exceed the column shifts and the kernels' reach), so planes
    // covering it are safe to write.
    if (OutWorkRows > 0 && OutWorkColumns > 0 &&
        (OutWorkRow < 0 || OutWorkColumn < 0 || OutWorkRow + OutWorkRows > OutRows ||
         OutWorkColumn + OutWorkColumns > OutColumns))
        return 7;
    if (HueRegulariser < 1)
        HueRegulariser = 1;
    LimitedSmoothing();
    SumLimit = TwiceMaxGrey();
    MosaicDiagonalMinus = MosaicColumns - 1;
    MosaicDiagonalPlus = MosaicColumns + 1;
    OutDiagonalMinus = OutColumns - 1;
    OutDiagonalPlus = OutColumns + 1;
    const int rows = OutRows > 0 ? OutRows : 1;
    const int columns = OutColumns > 0 ? OutColumns : 1;
    // The three planes share one block, so that even planes smaller than a
    // large page take large pages.
    ReleaseWorkPlanes();
    const std::size_t samples = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    WorkBlock.reset(new (std::nothrow) unsigned short[3 * samples]);
    if (!WorkBlock)
        return 2;
    AdviseLargePages(WorkBlock.get(), 3 * samples * sizeof(unsigned short));
    for (int k = 0; k < 3; ++k) {
        CI2Matrix& plane = WorkPlane[k];
        plane.Init(rows, columns, WorkBlock.get() + static_cast<std::size_t>(k) * samples);
        // Edges of a pass read samples no earlier pass wrote: zeros keep the
        // result a function of the mosaic alone (variants whose passes write
        // every work sample they read skip it).
        if (ZeroWorkPlanes)
            std::memset(plane.Pixels, 0, samples * sizeof(unsigned short));
    }
    return 0;
}

int BMFarbinterpolationD001::ParameterExit()
{
    ReleaseWorkPlanes();
    return 1;
}

int BMFarbinterpolationD001::LimitedSmoothing()
{
    if (HueSmoothing > kMaxSmoothing)
        HueSmoothing = kMaxSmoothing;
    return HueSmoothing;
}

int BMFarbinterpolationD001::PassesOfCall()
{
    const int n = LimitedSmoothing();
    return 2 * (n > 0 ? n : 0) + 10;
}

int BMFarbinterpolationD001::BorderOfPasses() const
{
    int sum = 0;
    for (int k = 0; k < PassCount && k < kMaxPasses; ++k)
        sum += PassBorder[k];
    return sum + 4;
}

int BMFarbinterpolationD001::GetMaxRand()
{
    PassCount = PassesOfCall();
    return BorderOfPasses();
}

int BMFarbinterpolationD001::GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image)
{
    PassCount = PassesOfCall();
    return BMFarbinterpolationD000::GetMaxSendCount(region, image);
}

int BMFarbinterpolationD001::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    HueSmoothing = ints[4] > kMaxSmoothing ? kMaxSmoothing : ints[4];
    HueRegulariser = ints[5];
    return 1;
}

int BMFarbinterpolationD001::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[4] = HueSmoothing;
    ints[5] = HueRegulariser;
    return 1;
}

int BMFarbinterpolationD001::Clamp(long long v) const
{
    // A max grey below the minimum output leaves only the minimum.
    if (v < MinOutput || MaxGrau < MinOutput)
        return MinOutput;
    return v > MaxGrau ? MaxGrau : static_cast<int>(v);
}

int BMFarbinterpolationD001::ChangeTopologieBMtoGruen()
{
    UsePlaneAsMosaic(GruenBild);
    return 1;
}

void BMFarbinterpolationD001::UsePlaneAsMosaic(CI2Matrix* plane)
{
    SavedGeometry[0] = MosaicColumns;
    SavedGeometry[1] = MosaicRows;
    SavedGeometry[2] = TwiceMosaicColumns;
    SavedGeometry[3] = MosaicDiagonalMinus;
    SavedGeometry[4] = MosaicDiagonalPlus;
    SavedGeometry[5] = WorkRow;
    SavedGeometry[6] = WorkColumn;
    SavedGeometry[7] = OutWorkRow;
    SavedGeometry[8] = OutWorkColumn;
    SavedMosaic = Mosaic;
    Mosaic = plane;
    MosaicColumns = OutColumns;
    MosaicRows = OutRows;
    TwiceMosaicColumns = TwiceOutColumns;
    MosaicDiagonalMinus = OutDiagonalMinus;
    MosaicDiagonalPlus = OutDiagonalPlus;
    WorkRow = OutWorkRow;
    WorkColumn = OutWorkColumn;
}

int BMFarbinterpolationD001::ChangeTopologieBMtoGruenBack()
{
    MosaicColumns = SavedGeometry[0];
    MosaicRows = SavedGeometry[1];
    TwiceMosaicColumns = SavedGeometry[2];
    MosaicDiagonalMinus = SavedGeometry[3];
    MosaicDiagonalPlus = SavedGeometry[4];
    Mosaic = SavedMosaic;
    WorkRow = SavedGeometry[5] + (OutWorkRow - SavedGeometry[7]);
    WorkColumn = SavedGeometry[6] + (OutWorkColumn - SavedGeometry[8]);
    return 1;
}

void BMFarbinterpolationD001::ShiftWorkColumn()
{
    ++WorkColumn;
    ++OutWorkColumn;
}

void BMFarbinterpolationD001::SetWalkers(CI2Matrix* work1, CI2Matrix* work2, CI2Matrix* work3, CI2Matrix* red,
                                         CI2Matrix* green, CI2Matrix* blue, bool walkMosaic)
{
    WalkPlane[kWork1] = work1;
    WalkPlane[kWork2] = work2;
    WalkPlane[kWork3] = work3;
    WalkPlane[kRed] = red;
    WalkPlane[kGreen] = green;
    WalkPlane[kBlue] = blue;
    WalkMosaic = walkMosaic;
}

int BMFarbinterpolationD001::InitPointerBereich1()
{
    UpdateArbeitsbereich();
    SetWalkers(WorkPlaneRef[0], nullptr, nullptr, nullptr, nullptr, nullptr);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich2()
{
    UpdateArbeitsbereich();
    SetWalkers(WorkPlaneRef[0], WorkPlaneRef[1], WorkPlaneRef[2], nullptr, nullptr, nullptr);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich3()
{
    UpdateArbeitsbereich();
    SetWalkers(WorkPlaneRef[0], WorkPlaneRef[1], WorkPlaneRef[2], nullptr, GruenBild, nullptr);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich4()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, WorkPlaneRef[1], WorkPlaneRef[1], nullptr, GruenBild, nullptr);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich5()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, WorkPlaneRef[1], WorkPlaneRef[1], RotBild, GruenBild, BlauBild);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich6()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, RotBild, BlauBild, WorkPlaneRef[1], GruenBild, WorkPlaneRef[2]);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich6_1()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, WorkPlaneRef[1], WorkPlaneRef[2], RotBild, GruenBild, BlauBild);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich7()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, nullptr, nullptr, RotBild, GruenBild, BlauBild, false);
    return 1;
}

int BMFarbinterpolationD001::InitPointerBereich8()
{
    UpdateArbeitsbereich();
    SetWalkers(nullptr, nullptr, nullptr, RotBild, GruenBild, BlauBild, false);
    return 1;
}

const char* BMFarbinterpolationD001::HueLabel()
{
    std::snprintf(LabelText, sizeof LabelText, "FarbtonAufRotBerechnung... KntAnz %d ExtAnz %d", KntAnz, ExtAnz);
    return LabelText;
}

void BMFarbinterpolationD001::BeginPasses()
{
    for (int k = 0; k < 3; ++k)
        WorkPlaneRef[k] = &WorkPlane[k];
    GetZeitTabelle()->Reset();
    UpdateZeitTabelle("ParameterInitUndCheck");
    PassIndex = -1;
}

void BMFarbinterpolationD001::DirectionalGreensOfRow(long long cells)
{
    ForEachCell(cells, [this] {
        GruenAufBlauInterpolation();
        GruenAufRotInterpolation();
    });
}

void BMFarbinterpolationD001::HuesOfRow(long long cells)
{
    ForEachCell(cells, [this] {
        FarbtonAufRotBerechnung();
        FarbtonAufBlauBerechnung();
    });
}

void BMFarbinterpolationD001::RunGreenPasses(const char* firstLabel, const char* thirdLabel)
{
    WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich1,
                   [this](long long cells) { DirectionalGreensOfRow(cells); });
    UpdateZeitTabelle(firstLabel);
    KntAnz = 0;
    ExtAnz = 0;
    const char* const hueLabel = HueLabel();
    WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich2, [this](long long cells) { HuesOfRow(cells); });
    UpdateZeitTabelle(hueLabel);
    WalkPassByRows(&BMFarbinterpolationD001::InitPointerBereich3,
                   [this](long long cells) { GreenWeightsOfRow(cells); });
    UpdateZeitTabelle(thirdLabel);
}

void BMFarbinterpolationD001::GreenWeightsOfRow(long long cells)
{
    const int s = OutColumns;
    ForEachCell(cells, [this, s] {
        W[kGreen][1] = M[1];
        W[kGreen][s] = M[MosaicColumns];
        GruenWichtungAufRot();
        GruenWichtungAufBlau();
    });
}

int BMFarbinterpolationD001::Interpolate(CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* red, CI2Matrix* green,
                                         CI2Matrix* blue)
{
    return RunCall(region, raw, red, green, blue, [this] {
        RunGreenPasses("GruenAufBlauInterpolation...", "GruenWichtungAufRot...");
        ChangeTopologieBMtoGruen();
        ShiftWorkColumn();
        RunGreenPasses("2. IP GruenAufBlauInterpolation...", "2. IP GruenWichtungAufRot...");
        ChangeTopologieBMtoGruenBack();
        ShiftWorkColumn();
        RunHueAndColourPasses();
    });
}

void BMFarbinterpolationD001::RunHueAndColourPasses()
{
    RunPass(&BMFarbinterpolationD001::InitPointerBereich4, "RotWertAnpassungAnGruenRichtung...", [this] {
        RotWertAnpassungAnGruenRichtung();
        BlauWertAnpassungAnGruenRichtung();
    });
    KntAnz = 0;
    ExtAnz = 0;
    RunPass(&BMFarbinterpolationD001::InitPointerBereich5, HueLabel(), [this] {
        FarbtonAufRotBerechnungNeu();
        FarbtonAufBlauBerechnungNeu();
        FarbtonAnpassungRotUndBlau();
    });
    RunHuePasses();
    const int s = OutColumns;
    RunPass(&BMFarbinterpolationD001::InitPointerBereich8, "FarbBerechnung...", [this, s] {
        for (const int k : {0, 1, s, s + 1})
            FarbBerechnung(W[kRed] + k, W[kGreen] + k, W[kBlue] + k);
    });
}

void BMFarbinterpolationD001::RunHuePasses()
{
    RunHueSmoothing();
    RunPass(&BMFarbinterpolationD001::InitPointerBereich7, "FarbtonInterpolation...",
            [this] { HuesAtGreenSites(); });
}

void BMFarbinterpolationD001::RunHueSmoothing()
{
    const int s = OutColumns;
    for (int n = 0; n < HueSmoothing; ++n) {
        RunPass(&BMFarbinterpolationD001::InitPointerBereich6, "FarbtonGlaettung...", [this, s] {
            unsigned short* const g = W[kGreen];
            W[kRed][0] = Low16(FarbtonGlaettung(W[kWork2], g));
            W[kRed][s + 1] = Low16(FarbtonGlaettung(W[kWork2] + s + 1, g + s + 1));
            W[kBlue][0] = Low16(FarbtonGlaettung(W[kWork3], g));
            W[kBlue][s + 1] = Low16(FarbtonGlaettung(W[kWork3] + s + 1, g + s + 1));
        });
        SmoothingCount = 0;
        WalkPass(&BMFarbinterpolationD001::InitPointerBereich6_1, [this, s] {
            FarbtonGlaettung1(W[kWork2], W[kRed]);
            FarbtonGlaettung1(W[kWork2] + s + 1, W[kRed] + s + 1);
            FarbtonGlaettung1(W[kWork3], W[kBlue]);
            FarbtonGlaettung1(W[kWork3] + s + 1, W[kBlue] + s + 1);
        });
        char label[64];
        std::snprintf(label, sizeof label, "FarbtonGlaettung1... Anz %d ", SmoothingCount);
        UpdateZeitTabelle(label);
    }
}

void BMFarbinterpolationD001::HuesAtGreenSites()
{
    const int s = OutColumns;
    FarbtonInterpolation(W[kRed] + 1, W[kGreen] + 1);
    FarbtonInterpolation(W[kRed] + s, W[kGreen] + s);
    FarbtonInterpolation(W[kBlue] + 1, W[kGreen] + 1);
    FarbtonInterpolation(W[kBlue] + s, W[kGreen] + s);
}

// Per-cell operations.

int BMFarbinterpolationD001::GruenAufRotInterpolation()
{
    W[kWork1][0] = Low16(KruemmungsInterpolationW(M));
    W[kWork1][1] = Low16(KruemmungsInterpolationS(M));
    return 1;
}

int BMFarbinterpolationD001::GruenAufBlauInterpolation()
{
    const int s = OutColumns;
    unsigned short* const m = M + MosaicColumns + 1;
    W[kWork1][s + 1] = Low16(KruemmungsInterpolationW(m));
    W[kWork1][s + 2] = Low16(KruemmungsInterpolationS(m));
    return 1;
}

void BMFarbinterpolationD001::HueShares(long long colour, long long green, long long partner, int scale,
                                        unsigned short& colourHue, unsigned short& partnerHue)
{
    const long long sum = colour + green + partner;
    colourHue = sum > 0 ? Low16(colour * scale / sum) : 0;
    partnerHue = sum > 0 ? Low16(partner * scale / sum) : 0;
}

int BMFarbinterpolationD001::FarbtonAufRotBerechnung()
{
    unsigned short* const w1 = W[kWork1];
    const int red = M[0];
    HueShares(red, w1[0], FarbKorrelation3m2(w1, M), HueScale, W[kWork2][0], W[kWork3][0]);
    HueShares(red, w1[1], FarbKorrelation3m2(w1 + 1, M), HueScale, W[kWork2][1], W[kWork3][1]);
    return 1;
}

int BMFarbinterpolationD001::FarbtonAufBlauBerechnung()
{
    const int s = OutColumns;
    unsigned short* const w1 = W[kWork1];
    unsigned short* const m = M + MosaicColumns + 1;
    const int blue = m[0];
    HueShares(blue, w1[s + 1], FarbKorrelation3m2(w1 + s + 1, m), HueScale, W[kWork3][s + 1], W[kWork2][s + 1]);
    HueShares(blue, w1[s + 2], FarbKorrelation3m2(w1 + s + 2, m), HueScale, W[kWork3][s + 2], W[kWork2][s + 2]);
    return 1;
}

namespace {

// The two directional greens weighted by the other direction's measure:
// measure b weights the first estimate, a the second.
int WeightedPair(const float* reciprocal, long long a, long long b, int first, int second)
{
    if (a + b > 0)
        return TruncateFloat((FloatOf(b) * FloatOf(first) + FloatOf(a) * FloatOf(second)) *
                             InverseOf(reciprocal, a + b));
    return (first + second) / 2;
}

}  // namespace

int BMFarbinterpolationD001::GruenWichtungAufRot()
{
    unsigned short* const w1 = W[kWork1];
    const int a = FarbtonKruemmungsMass(W[kWork2], W[kWork3], 2);
    const int b = FarbtonKruemmungsMass(W[kWork2] + 1, W[kWork3] + 1, TwiceOutColumns);
    W[kGreen][0] = Low16(WeightedPair(Reciprocal, a, b, w1[0], w1[1]));
    return 1;
}

int BMFarbinterpolationD001::GruenWichtungAufBlau()
{
    const int s = OutColumns;
    unsigned short* const w1 = W[kWork1];
    const int a = FarbtonKruemmungsMass(W[kWork2] + s + 1, W[kWork3] + s + 1, 2);
    const int b = FarbtonKruemmungsMass(W[kWork2] + s + 2, W[kWork3] + s + 2, TwiceOutColumns);
    W[kGreen][s + 1] = Low16(WeightedPair(Reciprocal, a, b, w1[s + 1], w1[s + 2]));
    return 1;
}

void BMFarbinterpolationD001::WeightGreenAndHues(int at)
{
    // Measures as GruenWichtungAufRot; each pair weighted in single
    // precision with a true division, else its integer mean.
    const int s = OutColumns;
    const float a = static_cast<float>(FarbtonKruemmungsMass(W[kWork2] + at, W[kWork3] + at, 2));
    const float b = static_cast<float>(FarbtonKruemmungsMass(W[kWork2] + at + 1, W[kWork3] + at + 1, 2 * s));
    const auto pair = [a, b](const unsigned short* p) {
        return a + b > 0.0f ? Low16(TruncateFloat((b * FloatOf(p[0]) + a * FloatOf(p[1])) / (a + b)))
                            : Low16((p[0] + p[1]) / 2);
    };
    W[kGreen][at] = pair(W[kWork1] + at);
    W[kRed][at] = pair(W[kWork2] + at);
    W[kBlue][at] = pair(W[kWork3] + at);
}

int BMFarbinterpolationD001::GruenUndFarbtonWichtungAufRot()
{
    WeightGreenAndHues(0);
    return 1;
}

int BMFarbinterpolationD001::GruenUndFarbtonWichtungAufBlau()
{
    WeightGreenAndHues(OutColumns + 1);
    return 1;
}

int BMFarbinterpolationD001::RotWertAnpassungAnGruenRichtung()
{
    W[kWork2][0] = Low16(FarbAnpassung(M, W[kGreen], 1, 1));
    W[kWork2][1] = Low16(FarbAnpassung(M, W[kGreen], MosaicColumns, OutColumns));
    return 1;
}

int BMFarbinterpolationD001::BlauWertAnpassungAnGruenRichtung()
{
    const int s = OutColumns;
    unsigned short* const m = M + MosaicColumns + 1;
    unsigned short* const g = W[kGreen] + s + 1;
    W[kWork3][s + 1] = Low16(FarbAnpassung(m, g, 1, 1));
    W[kWork3][s + 2] = Low16(FarbAnpassung(m, g, MosaicColumns, OutColumns));
    return 1;
}

void BMFarbinterpolationD001::StoreHueCandidates(int* candidate, long long green, long long rh, long long rv,
                                                 long long bh, long long bv) const
{
    const auto hue = [this](long long part, long long g, long long other) {
        return static_cast<int>(part * HueScale / (part + g + other));
    };
    candidate[0] = hue(rh, green, bh);
    candidate[1] = hue(rv, green, bv);
    candidate[2] = hue(bh, green, rh);
    candidate[3] = hue(bv, green, rv);
}

int BMFarbinterpolationD001::FarbtonAufRotBerechnungNeu()
{
    const long long q = HueRegulariser;
    unsigned short* const g = W[kGreen];
    const long long green = g[0] + q;
    const long long rh = W[kWork2][0] + q;
    const long long bh = FarbKorrelation3m2Neu(g, W[kWork3]) + q;
    const long long rv = W[kWork2][1] + q;
    const long long bv = FarbKorrelation3m2Neu(g, W[kWork3] + 1) + q;
    StoreHueCandidates(HueCandidate, green, rh, rv, bh, bv);
    return 1;
}

int BMFarbinterpolationD001::FarbtonAufBlauBerechnungNeu()
{
    const int s = OutColumns;
    const long long q = HueRegulariser;
    unsigned short* const g = W[kGreen] + s + 1;
    const long long green = g[0] + q;
    const long long rh = FarbKorrelation3m2Neu(g, W[kWork2] + s + 1) + q;
    const long long bh = W[kWork3][s + 1] + q;
    const long long rv = FarbKorrelation3m2Neu(g, W[kWork2] + s + 2) + q;
    const long long bv = W[kWork3][s + 2] + q;
    StoreHueCandidates(HueCandidate + 4, green, rh, rv, bh, bv);
    return 1;
}

int BMFarbinterpolationD001::FarbtonAnpassungRotUndBlau()
{
    const int s = OutColumns;
    // The direction whose red and blue hues differ less weighs more.
    const auto choose = [](const int* hue, unsigned short& red, unsigned short& blue) {
        const long long dh = Abs(hue[0] - hue[2]);
        const long long dv = Abs(hue[1] - hue[3]);
        if (dh + dv > 0) {
            red = Low16((dv * hue[0] + dh * hue[1]) / (dh + dv));
            blue = Low16((dv * hue[2] + dh * hue[3]) / (dh + dv));
        } else {
            red = Low16(hue[0]);
            blue = Low16(hue[2]);
        }
    };
    choose(HueCandidate, W[kRed][0], W[kBlue][0]);
    choose(HueCandidate + 4, W[kRed][s + 1], W[kBlue][s + 1]);
    return 1;
}

// Per-sample kernels.

int BMFarbinterpolationD001::KruemmungsMass(unsigned short* v, int stride)
{
    const int a = v[stride];
    const int b = v[-stride];
    return static_cast<int>(Abs(a + b - 2 * v[0]) + Abs(a - b));
}

int BMFarbinterpolationD001::FarbtonKruemmungsMass(unsigned short* p, unsigned short* q, int stride)
{
    return KruemmungsMass(p, stride) + KruemmungsMass(q, stride);
}

int BMFarbinterpolationD001::KruemmungsInterpolation(unsigned short* v, int stride)
{
    return Clamp(CurvatureFit(v, stride));
}

int BMFarbinterpolationD001::KruemmungsInterpolationW(unsigned short* v)
{
    return KruemmungsInterpolation(v, 1);
}

int BMFarbinterpolationD001::KruemmungsInterpolationS(unsigned short* v)
{
    return KruemmungsInterpolation(v, MosaicColumns);
}

int BMFarbinterpolationD001::CurvatureFit(const unsigned short* v, int s)
{
    const long long c = v[0] + 128;
    const long long w = v[-s] + 128;
    const long long e = v[s] + 128;
    const long long w2 = v[-2 * s] + 128;
    const long long e2 = v[2 * s] + 128;
    const long long a = w2 + c;
    const long long b = c + e2;
    const long long m = w + e;
    const float num = 2.0f * (FloatOf(w) * FloatOf(a) + FloatOf(2 * m) * FloatOf(c) + FloatOf(e) * FloatOf(b));
    const long long colourGradient = Abs(c - w2) > Abs(c - e2) ? Abs(c - w2) : Abs(c - e2);
    if (colourGradient < Abs(e - w)) {
        // Slope of green on colour through the origin.
        const float den = FloatOf(a) * FloatOf(a) + FloatOf(2 * (2 * c)) * FloatOf(2 * c) + FloatOf(b) * FloatOf(b);
        if (den != 0.0f)
            return TruncateFloat(num * FloatOf(c) / den) - 128;
        return static_cast<int>(m / 2 - 128);
    }
    // Inverse of the slope of colour on green.
    const float den = FloatOf(2 * w) * FloatOf(2 * w) + FloatOf(2 * m) * FloatOf(m) + FloatOf(2 * e) * FloatOf(2 * e);
    if (num != 0.0f)
        return TruncateFloat(den * FloatOf(c) / num) - 128;
    return static_cast<int>(m / 2 - 128);
}

int BMFarbinterpolationD001::FarbKorrelation3(unsigned short* v, unsigned short* x, int strideV, int strideX)
{
    const float a = v[0];
    const float gm = v[-strideV];
    const float gp = v[strideV];
    const float xm = x[-strideX];
    const float xp = x[strideX];
    const float rm = gm > 0.0f ? (xm - gm) / gm : 0.0f;
    const float rp = gp > 0.0f ? (xp - gp) / gp : 0.0f;
    const float lo = gm < gp ? gm : gp;
    const float hi = gm < gp ? gp : gm;
    // Equal neighbour greens: the mean ratio, or the mean colour.
    const auto equalGreens = [&] { return gm > 0.0f ? a + (rm + rp) * a / 2.0f : (xp + xm) / 2.0f; };
    float g;
    if (a < lo || a > hi) {
        if (gp == gm) {
            g = equalGreens();
        } else if (gm > 0.0f && gp > 0.0f) {
            const float wm = a > gm ? a - gm : gm - a;
            const float wp = a > gp ? a - gp : gp - a;
            const float r = wm + wp > 0.0f ? (wp * rm + wm * rp) / (wm + wp) : (rm + rp) / 2.0f;
            g = a + a * r;
        } else if (gm > 0.0f) {
            g = a + rm * a;
        } else {
            g = a + rp * a;
        }
    } else if (gp != gm) {
        g = xm + ((a - gm) / (gp - gm)) * (xp - xm);
    } else {
        g = equalGreens();
    }
    const float spread = xp + xm - 2.0f * g;
    const float step = xp - xm;
    LastCorrelationError = TruncateFloat(spread < 0.0f ? -spread : spread) + TruncateFloat(step < 0.0f ? -step : step);
    return Clamp(TruncateFloat(g));
}

int BMFarbinterpolationD001::FarbKorrelation3alt(unsigned short* v, unsigned short* x, int strideV, int strideX)
{
    const float a = v[0];
    const float gm = v[-strideV];
    const float gp = v[strideV];
    const float xm = x[-strideX];
    const float xp = x[strideX];
    // A neighbour green of 0 gives no ratio: it counts as 0.
    float rm = gm > 0.0f ? (xm - gm) / gm : 0.0f;
    float rp = gp > 0.0f ? (xp - gp) / gp : 0.0f;
    float g;
    if (gm > 0.0f && gp > 0.0f && gm != gp) {
        const float wm = a > gm ? a - gm : gm - a;
        const float wp = a > gp ? a - gp : gp - a;
        g = wm + wp > 0.0f ? a + a * (wp * rm + wm * rp) / (wm + wp) : a + a * (rm + rp) / 2.0f;
    } else if (gm == gp && gm > 0.0f) {
        g = a + (rm + rp) * a / 2.0f;
    } else if (gm > 0.0f) {
        g = a + rm * a;
        rp = 0.0f;
    } else if (gp > 0.0f) {
        g = a + rp * a;
        rm = 0.0f;
    } else {
        g = (xp + xm) / 2.0f;
        rm = 0.0f;
        rp = 0.0f;
    }
    const float spread = rp - rm;
    LastCorrelationError = TruncateFloat(spread < 0.0f ? -spread : spread);
    return Clamp(TruncateFloat(g));
}

int BMFarbinterpolationD001::DiagonalCorrelation(unsigned short* v, unsigned short* x, int strideXMinus,
                                                 int strideXPlus)
{
    const int g1 = FarbKorrelation3(v, x, OutDiagonalMinus, strideXMinus);
    const long long e1 = LastCorrelationError;
    const int g2 = FarbKorrelation3(v, x, OutDiagonalPlus, strideXPlus);
    const long long e2 = LastCorrelationError;
    // Each diagonal weighted by the other's error.
    if (e1 + e2 > 0)
        return TruncateFloat((FloatOf(e2) * FloatOf(g1) + FloatOf(e1) * FloatOf(g2)) * InverseOf(Reciprocal, e1 + e2));
    return static_cast<int>((static_cast<long long>(g1) + g2) / 2);
}

int BMFarbinterpolationD001::FarbKorrelation3m2(unsigned short* v, unsigned short* x)
{
    return DiagonalCorrelation(v, x, MosaicDiagonalMinus, MosaicDiagonalPlus);
}

int BMFarbinterpolationD001::FarbKorrelation3m2Neu(unsigned short* v, unsigned short* x)
{
    return DiagonalCorrelation(v, x, OutDiagonalMinus, OutDiagonalPlus);
}

int BMFarbinterpolationD001::FarbAnpassung(unsigned short* x, unsigned short* g, int strideX, int strideG)
{
    const long long x0 = x[0];
    const long long xm = x[-strideX];
    const long long xp = x[strideX];
    const long long g0 = g[0];
    const long long gm = g[-strideG];
    const long long gp = g[strideG];
    const float km = xm > 0 ? FloatOf(gm) * Reciprocal[xm] : 1.0f;
    const float kp = xp > 0 ? FloatOf(gp) * Reciprocal[xp] : 1.0f;
    const long long f = Abs(g0 - gm);
    const long long h = Abs(g0 - gp);
    const float k = f + h > 0 ? (FloatOf(h) * km + FloatOf(f) * kp) * InverseOf(Reciprocal, f + h) : (km + kp) / 2.0f;
    return Clamp(TruncateFloat(k * FloatOf(x0)));
}

int BMFarbinterpolationD001::FarbtonInterpolation(unsigned short* h, unsigned short* g)
{
    const long long s = OutColumns;
    const long long g0 = g[0];
    const long long fu = Abs(g0 - g[-s]);
    const long long fd = Abs(g0 - g[s]);
    const long long v = fu + fd > 0 ? (h[s] * fu + h[-s] * fd) / (fu + fd) : (h[-s] + h[s]) / 2;
    const long long fr = Abs(g0 - g[1]);
    const long long fl = Abs(g0 - g[-1]);
    const long long hz = fr + fl > 0 ? (h[1] * fl + h[-1] * fr) / (fr + fl) : (h[1] + h[-1]) / 2;
    const long long ch = Abs(g[1] + g[-1] - 2 * g0) + Abs(g[1] - g[-1]);
    const long long cv = Abs(g[-s] + g[s] - 2 * g0) + Abs(g[-s] - g[s]);
    h[0] = Low16(ch + cv > 0 ? (v * ch + hz * cv) / (ch + cv) : (v + hz) / 2);
    return 1;
}

int BMFarbinterpolationD001::PikDetektion(unsigned short* v, int stride)
{
    const int a = v[-stride];
    const int b = v[stride];
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    if (v[0] > hi)
        return v[0] - hi;
    if (v[0] < lo)
        return lo - v[0];
    return 0;
}

int BMFarbinterpolationD001::FarbtonGlaettung(unsigned short* h, unsigned short* g, int stride)
{
    const long long fm = Abs(g[0] - g[-stride]);
    const long long fp = Abs(g[0] - g[stride]);
    if (fm + fp > 0)
        return static_cast<int>((h[stride] * fm + h[-stride] * fp) / (fm + fp));
    return (h[-stride] + h[stride]) / 2;
}

int BMFarbinterpolationD001::FarbtonGlaettung(unsigned short* h, unsigned short* g)
{
    const long long a = PikDetektion(h, OutDiagonalMinus);
    const long long b = PikDetektion(h, OutDiagonalPlus);
    if (a > 0 && b > 0) {
        const long long mean = (a * FarbtonGlaettung(h, g, OutDiagonalMinus) +
                                b * FarbtonGlaettung(h, g, OutDiagonalPlus)) /
                               (a + b);
        return static_cast<int>(mean + (b > a ? 32768 : 0));
    }
    if (a > 0)
        return FarbtonGlaettung(h, g, OutDiagonalMinus);
    if (b > 0)
        return FarbtonGlaettung(h, g, OutDiagonalPlus) + 32768;
    return 0;
}

int BMFarbinterpolationD001::AchsenKreuzInterpolation(unsigned short* v)
{
    const long long s = OutColumns;
    const long long dv = Abs(v[-s] - v[s]);
    const long long dh = Abs(v[1] - v[-1]);
    const long long mh = (v[1] + v[-1]) / 2;
    const long long mv = (v[-s] + v[s]) / 2;
    v[0] = Low16(dv + dh > 0 ? (dv * mh + dh * mv) / (dv + dh) : (mh + mv) / 2);
    return 1;
}

int BMFarbinterpolationD001::FarbtonGlaettung1(unsigned short* c, unsigned short* h)
{
    long long value = c[0];
    if (value == 0)
        return 0;
    ++SmoothingCount;
    int s = OutDiagonalMinus;
    if (value > 32768) {
        s = OutDiagonalPlus;
        value -= 32768;
    }
    if (c[-s] + c[s] > 0)
        value = (h[0] + 3 * value) / 4;
    h[0] = Low16(value);
    return static_cast<int>(value);
}

int BMFarbinterpolationD001::FarbBerechnung(unsigned short* red, unsigned short* green, unsigned short* blue)
{
    // The colour sum from green and its share; 64 bits keep the products
    // exact for any max grey.
    const unsigned long long g = green[0];
    const unsigned long long rh = red[0];
    const unsigned long long bh = blue[0];
    const unsigned long long scale = static_cast<unsigned long long>(HueScale);
    unsigned long long sum = rh + bh < scale ? g * scale / (scale - rh - bh) : 3 * g;
    const unsigned long long limit = g + static_cast<unsigned long long>(SumLimit > 0 ? SumLimit : 0);
    if (sum > limit)
        sum = limit;
    const unsigned long long r = sum > 0 ? rh * sum / scale : 0;
    const unsigned long long b = sum > 0 ? bh * sum / scale : 0;
    red[0] = static_cast<unsigned short>(Clamp(static_cast<long long>(r)));
    blue[0] = static_cast<unsigned short>(Clamp(static_cast<long long>(b)));
    return 1;
}
