#include "BPMoireFilter.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "GaussFilter000.h"
#include "ImageChecks.h"
#include "KastenFilter.h"
#include "SchnelleMittelung.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

constexpr int kMaxGrey = 16383;
constexpr int kUnitPixels = 100;
constexpr int kRefused = -1;
constexpr int kAllocationFailed = 2;
constexpr int kMaxSendCount011 = 25;

// A per-pixel step over planes of one size: -1 when the second differs from
// the first, -2 when a later one does; f(i) for every pixel index.
template <typename F>
int PerPixel(std::initializer_list<CI2Matrix*> planes, F&& f)
{
    const CI2Matrix* first = *planes.begin();
    int index = 0;
    for (const CI2Matrix* p : planes) {
        if (!darkroom::IsPlane(p) || !darkroom::SameSize(p, first))
            return index <= 1 ? -1 : -2;
        ++index;
    }
    const long long n = darkroom::PixelCount(first);
    for (long long i = 0; i < n; ++i)
        f(i);
    return 1;
}

// As PerPixel, but -2 for any plane that differs from the first.
template <typename F>
int SameSizePerPixel(std::initializer_list<CI2Matrix*> planes, F&& f)
{
    const int code = PerPixel(planes, std::forward<F>(f));
    return code == -1 ? -2 : code;
}

unsigned short Store16(long long v)
{
    return darkroom::ClampToGrey(v, 65535);
}

int At(const CI2Matrix* p, long long i)
{
    return p->Pixels[i];
}

}  // namespace

namespace darkroom {

void OwnedPlane::Create(int rows, int columns)
{
    try {
        pixels_.assign(static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(columns, 0)), 0);
    } catch (const std::bad_alloc&) {
        throw kAllocationFailed;
    }
    view_.Init(rows, columns, pixels_.data());
}

void OwnedPlane::Release()
{
    std::vector<unsigned short>().swap(pixels_);
    view_.Init(0, 0, nullptr);
}

}  // namespace darkroom

// --- 000: the frame ---

BPMoireFilter000::BPMoireFilter000()
    : maxGrey(kMaxGrey),
      region(nullptr),
      inRed(nullptr),
      inGreen(nullptr),
      inBlue(nullptr),
      outRed(nullptr),
      outGreen(nullptr),
      outBlue(nullptr),
      stageCount(1),
      stageIndex(0),
      stageBorder{},
      monitor(nullptr),
      pixelRemainder(0),
      stageUnit{2967, 20410, 19230},
      currentUnit(1000),
      sentUnits(0),
      maxUnits(0),
      reportInterval(1),
      inRows(0),
      inColumns(0),
      regionRow(0),
      regionColumn(0),
      regionRows(0),
      regionColumns(0),
      outRows(0),
      outColumns(0),
      redHue(redHueStore.view()),
      blueHue(blueHueStore.view()),
      timeEntry(0),
      timeTable(nullptr),
      progressCallback(nullptr)
{
}

BPMoireFilter000::~BPMoireFilter000() = default;

int BPMoireFilter000::SetAblaufUeberwachung(AblaufUeberwachung* m)
{
    monitor = m;
    return 1;
}

int BPMoireFilter000::SetZeitTabelle(CTimeTable* table)
{
    timeTable = table;
    return 1;
}

int BPMoireFilter000::SetParameter(int*, double*)
{
    return 1;
}

int BPMoireFilter000::GetParameter(int*, double*)
{
    return 1;
}

int BPMoireFilter000::SetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return kRefused;
    maxGrey = ints[0];
    return 1;
}

int BPMoireFilter000::GetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return kRefused;
    ints[0] = maxGrey;
    return 1;
}

void BPMoireFilter000::Store(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR,
                             CI2Matrix* oG, CI2Matrix* oB)
{
    region = area;
    inRed = r;
    inGreen = g;
    inBlue = b;
    outRed = oR;
    outGreen = oG;
    outBlue = oB;
}

int BPMoireFilter000::ParameterInitUndCheck()
{
    if (!region || maxGrey < 1 || maxGrey > 65535)
        return kRefused;
    for (const CI2Matrix* p : {inRed, inGreen, inBlue, outRed, outGreen, outBlue})
        if (!darkroom::IsPlane(p))
            return kRefused;
    if (!darkroom::SameSize(inGreen, inRed) || !darkroom::SameSize(inBlue, inRed))
        return kRefused;
    const CBereich& a = *region;
    if (a.FirstRow < 0 || a.FirstColumn < 0 || a.FirstRow > a.LastRow || a.FirstColumn > a.LastColumn ||
        a.LastRow >= inRed->Rows || a.LastColumn >= inRed->Columns)
        return kRefused;
    const int rows = a.LastRow - a.FirstRow + 1;
    const int columns = a.LastColumn - a.FirstColumn + 1;
    const CI2Matrix* outs[] = {outRed, outGreen, outBlue};
    for (const CI2Matrix* o : outs) {
        if (o->Rows != rows || o->Columns != columns)
            return kRefused;
        for (const CI2Matrix* in : {inRed, inGreen, inBlue})
            if (darkroom::Overlaps(o, in))
                return kRefused;
    }
    if (darkroom::Overlaps(outRed, outGreen) || darkroom::Overlaps(outRed, outBlue) ||
        darkroom::Overlaps(outGreen, outBlue))
        return kRefused;
    inRows = inRed->Rows;
    inColumns = inRed->Columns;
    regionRow = a.FirstRow;
    regionColumn = a.FirstColumn;
    regionRows = rows;
    regionColumns = columns;
    outRows = outRed->Rows;
    outColumns = outRed->Columns;
    redHueStore.Create(outRows, outColumns);
    blueHueStore.Create(outRows, outColumns);
    try {
        sumPlane.assign(static_cast<std::size_t>(outRows) * static_cast<std::size_t>(outColumns), 0);
    } catch (const std::bad_alloc&) {
        throw kAllocationFailed;
    }
    pixelRemainder = 0;
    currentUnit = 1000;
    return 0;
}

int BPMoireFilter000::ParameterExit()
{
    redHueStore.Release();
    blueHueStore.Release();
    std::vector<int>().swap(sumPlane);
    return 1;
}

darkroom::OwnedPlane BPMoireFilter000::Temporary() const
{
    darkroom::OwnedPlane p;
    p.Create(outRows, outColumns);
    return p;
}

int BPMoireFilter000::UpdateZeitTabelle(const char* label)
{
    if (timeTable) {
        char text[CTimeTable::kLabelSize];
        // A long label is cut to the table's label size.
        if (std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label, outRows, outColumns, 0, 0) < 0)
            text[0] = '\0';
        timeTable->AddEintrag(timeEntry, text);
    }
    ++timeEntry;
    return 1;
}

void BPMoireFilter000::ReportUnit()
{
    if (monitor)
        monitor->UpdatePixelCounter(kUnitPixels);
}

int BPMoireFilter000::BeginRun(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR,
                               CI2Matrix* oG, CI2Matrix* oB)
{
    timeEntry = 0;
    if (timeTable)
        timeTable->Reset();
    UpdateZeitTabelle("Start BP");
    Store(area, r, g, b, oR, oG, oB);
    const int code = ParameterInitUndCheck();
    if (code != 0)
        return code;
    stageIndex = 0;
    BVA_CopyMatrix(region, inGreen, outGreen);
    return 0;
}

int BPMoireFilter000::FarbtonErzeugung()
{
    const long long m = maxGrey;
    for (int i = 0; i < regionRows; ++i) {
        const unsigned short* r = darkroom::RowOf(inRed, regionRow + i) + regionColumn;
        const unsigned short* g = darkroom::RowOf(inGreen, regionRow + i) + regionColumn;
        const unsigned short* b = darkroom::RowOf(inBlue, regionRow + i) + regionColumn;
        unsigned short* hr = darkroom::RowOf(outRed, i);
        unsigned short* hb = darkroom::RowOf(outBlue, i);
        int* s = sumPlane.data() + static_cast<std::size_t>(i) * outColumns;
        for (int j = 0; j < regionColumns; ++j) {
            const int sum = r[j] + g[j] + b[j];
            hr[j] = sum > 0 ? Store16(r[j] * m / sum) : 0;
            hb[j] = sum > 0 ? Store16(b[j] * m / sum) : 0;
            s[j] = sum;
        }
    }
    return 1;
}

int BPMoireFilter000::FarbErzeugung()
{
    const long long m = maxGrey;
    const long long n = darkroom::PixelCount(outRed);
    for (long long i = 0; i < n; ++i) {
        const long long s = sumPlane[static_cast<std::size_t>(i)];
        outRed->Pixels[i] = s > 0 ? Store16(std::min(m, redHue->Pixels[i] * s / m)) : 0;
        outBlue->Pixels[i] = s > 0 ? Store16(std::min(m, blueHue->Pixels[i] * s / m)) : 0;
    }
    return 1;
}

int BPMoireFilter000::FarbUebernahme()
{
    SchnelleBildCopy(redHue, outRed);
    SchnelleBildCopy(blueHue, outBlue);
    return 1;
}

int BPMoireFilter000::Korrektur(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR,
                                CI2Matrix* oG, CI2Matrix* oB)
{
    struct Exit
    {
        BPMoireFilter000& f;
        ~Exit() { f.ParameterExit(); }
    } exit{*this};
    const int code = BeginRun(area, r, g, b, oR, oG, oB);
    if (code != 0)
        return code;
    FarbtonErzeugung();
    UpdateZeitTabelle("FarbtonErzeugung");
    SchnelleBildCopy(outRed, redHue);
    SchnelleBildCopy(outBlue, blueHue);
    FarbErzeugung();
    UpdateZeitTabelle("FarbErzeugung");
    return 0;
}

int BPMoireFilter000::GetMaxSendCount(CBereich_Offset* area, CI2Matrix* plane)
{
    if (!area || !plane)
        return kRefused;
    region = area;
    inRed = plane;
    inRows = plane->Rows;
    inColumns = plane->Columns;
    long long width = static_cast<long long>(area->LastColumn) - area->FirstColumn + 1;
    long long height = static_cast<long long>(area->LastRow) - area->FirstRow + 1;
    long long total = 0;
    long long rem = 0;
    for (int k = 0; k < std::clamp(stageCount, 0, 20); ++k) {
        width -= 2LL * stageBorder[k];
        height -= 2LL * stageBorder[k];
        const long long n = width * height + rem * stageUnit[k] / stageUnit[0];
        total += n / stageUnit[k];
        rem = n % stageUnit[k];
    }
    return static_cast<int>(std::clamp(total + 1, -2147483647LL, 2147483647LL));
}

int BPMoireFilter000::UpdatePixelCounter()
{
    pixelRemainder += outColumns;
    const int q = currentUnit > 0 ? pixelRemainder / currentUnit : 0;
    sentUnits += q;
    if (currentUnit > 0)
        pixelRemainder %= currentUnit;
    if (progressCallback && q > 0 && reportInterval > 0 && sentUnits % reportInterval == 0 &&
        progressCallback(sentUnits, maxUnits) != 0) {
        ParameterExit();
        throw 3;
    }
    return 1;
}

int BPMoireFilter000::UpdateArbeitsbereich()
{
    const int k = std::clamp(stageIndex, 0, 19);
    const int b = stageBorder[k];
    regionRow += b;
    regionColumn += b;
    regionRows -= 2 * b;
    regionColumns -= 2 * b;
    const int old = currentUnit;
    currentUnit = stageUnit[k] > 0 ? stageUnit[k] : old;
    if (old > 0)
        pixelRemainder = static_cast<int>(static_cast<long long>(pixelRemainder) * currentUnit / old);
    ++stageIndex;
    return 1;
}

// --- 001: entry points and the two-scale reduction ---

BPMoireFilter001::BPMoireFilter001() : extractionSelector(0), smallRadius(1), largeRadius(20) {}

void BPMoireFilter001::Gauss(int radius, CI2Matrix* in, CI2Matrix* out)
{
    SchnelleGaussMittelung(radius, in, out);
}

void BPMoireFilter001::Box(int radius, CI2Matrix* in, CI2Matrix* out)
{
    SchnelleKastenMittelung(radius, in, out);
}

template <typename Band, typename Colour>
int BPMoireFilter001::Run(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR,
                          CI2Matrix* oG, CI2Matrix* oB, bool countUnits, Band&& band, Colour&& colour)
{
    // The working planes go on every way out, an abort included.
    struct Exit
    {
        BPMoireFilter000& f;
        ~Exit() { f.ParameterExit(); }
    } exit{*this};
    if (countUnits && monitor)
        monitor->SetSendCountIntervall(kUnitPixels);
    const int code = BeginRun(area, r, g, b, oR, oG, oB);
    if (code != 0)
        return code;
    FarbtonErzeugung();
    UpdateZeitTabelle("FarbtonErzeugung");
    if (countUnits)
        ReportUnit();
    band();
    UpdateZeitTabelle("BandpassFilter");
    colour();
    UpdateZeitTabelle("FarbErzeugung");
    if (countUnits)
        ReportUnit();
    return 0;
}

int BPMoireFilter001::Korrektur(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR,
                                CI2Matrix* oG, CI2Matrix* oB)
{
    return Run(area, r, g, b, oR, oG, oB, true, [&] { BandpassFilter(); }, [&] { FarbErzeugung(); });
}

int BPMoireFilter001::KorrekturFaktor(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b,
                                      CI2Matrix* oR, CI2Matrix* oG, CI2Matrix* oB)
{
    return Run(area, r, g, b, oR, oG, oB, false, [&] { BandpassFilterFaktor(); }, [&] { FarbUebernahme(); });
}

int BPMoireFilter001::Bandpass(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR,
                               CI2Matrix* oG, CI2Matrix* oB)
{
    return Run(
        area, r, g, b, oR, oG, oB, false,
        [&] {
            switch (extractionSelector) {
            case 0: BandpassExtraktion(); break;
            case 1: BandpassExtraktion1(); break;
            case 2: BandpassExtraktion2(); break;
            case 3: BandpassExtraktion3(); break;
            case 4: BandpassExtraktion4(); break;
            case 5: BandpassExtraktion5(); break;
            default: break;
            }
        },
        [&] { FarbUebernahme(); });
}

namespace {

// The relative band-pass amplitudes of green and of the hue, per mille, and
// their larger one (at least 1).
struct Relative
{
    long long gRel, hRel, w;
};

Relative RelativeBands(int gSmall, int gLarge, int hSmall, int hLarge)
{
    const long long gL = std::max(gLarge, 1);
    const long long hL = std::max(hLarge, 1);
    const long long gRel = std::llabs(gSmall - gL) * 1000 / gL;
    const long long hRel = std::llabs(hSmall - hL) * 1000 / hL;
    return {gRel, hRel, std::max({hRel, gRel, 1LL})};
}

}  // namespace

int BPMoireFilter001::BandPassReduktion(CI2Matrix* a, CI2Matrix* gSmall, CI2Matrix* gLarge, CI2Matrix* hue,
                                        CI2Matrix* hSmall, CI2Matrix* hLarge)
{
    return PerPixel({a, gSmall, gLarge, hue, hSmall, hLarge}, [&](long long i) {
        const Relative rel = RelativeBands(At(gSmall, i), At(gLarge, i), At(hSmall, i), At(hLarge, i));
        const long long hL = std::max(At(hLarge, i), 1);
        const long long hs = At(hSmall, i);
        const long long v = At(hue, i) - hs + (hs - hL) * rel.gRel / rel.w + hL;
        hLarge->Pixels[i] = Store16(std::max(v, 1LL));
    });
}

int BPMoireFilter001::BandPassReduktionFaktor(CI2Matrix* a, CI2Matrix* gSmall, CI2Matrix* gLarge, CI2Matrix* hue,
                                              CI2Matrix* hSmall, CI2Matrix* hLarge)
{
    return PerPixel({a, gSmall, gLarge, hue, hSmall, hLarge}, [&](long long i) {
        const Relative rel = RelativeBands(At(gSmall, i), At(gLarge, i), At(hSmall, i), At(hLarge, i));
        hLarge->Pixels[i] = Store16(std::max(1000 - rel.gRel * 1000 / rel.w, 1LL));
    });
}

int BPMoireFilter001::BandpassExtraktion(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c)
{
    return PerPixel({a, b, c}, [&](long long i) {
        const int cc = At(c, i) == 0 ? 1 : At(c, i);
        c->Pixels[i] = static_cast<unsigned short>(std::abs(At(b, i) - cc));
    });
}

template <typename Green, typename Hue>
void BPMoireFilter001::TwoScales(Green&& green, Hue&& hue)
{
    const int s = smallRadius;
    const int l = largeRadius;
    auto g0 = Temporary(), gSmall = Temporary(), gLarge = Temporary(), h0 = Temporary(), hSmall = Temporary();
    Gauss(s, outGreen, g0.view());
    Box(s, g0.view(), gSmall.view());
    Box(l, g0.view(), gLarge.view());
    green(gSmall.view(), gLarge.view());
    for (auto [plane, filtered] : {std::pair{outRed, redHue}, std::pair{outBlue, blueHue}}) {
        Gauss(s, plane, h0.view());
        Box(s, h0.view(), hSmall.view());
        Box(l, h0.view(), filtered);
        hue(plane, hSmall.view(), filtered, gSmall.view(), gLarge.view());
    }
}

int BPMoireFilter001::BandpassFilter()
{
    TwoScales([](CI2Matrix*, CI2Matrix*) {},
              [&](CI2Matrix* plane, CI2Matrix* hSmall, CI2Matrix* filtered, CI2Matrix* gSmall, CI2Matrix* gLarge) {
                  BandPassReduktion(outGreen, gSmall, gLarge, plane, hSmall, filtered);
              });
    return 1;
}

int BPMoireFilter001::BandpassFilterFaktor()
{
    TwoScales([](CI2Matrix*, CI2Matrix*) {},
              [&](CI2Matrix* plane, CI2Matrix* hSmall, CI2Matrix* filtered, CI2Matrix* gSmall, CI2Matrix* gLarge) {
                  BandPassReduktionFaktor(outGreen, gSmall, gLarge, plane, hSmall, filtered);
              });
    return 1;
}

int BPMoireFilter001::BandpassExtraktion()
{
    TwoScales(
        [&](CI2Matrix* gSmall, CI2Matrix* gLarge) {
            BandpassExtraktion(outGreen, gSmall, gLarge);
            SchnelleBildCopy(gLarge, outGreen);
        },
        [&](CI2Matrix* plane, CI2Matrix* hSmall, CI2Matrix* filtered, CI2Matrix*, CI2Matrix*) {
            BandpassExtraktion(plane, hSmall, filtered);
        });
    return 1;
}

int BPMoireFilter001::BandpassExtraktion1()
{
    return BandpassExtraktion();
}

int BPMoireFilter001::BandpassExtraktion2()
{
    return BandpassExtraktion();
}

int BPMoireFilter001::BandpassExtraktion3()
{
    return BandpassExtraktion();
}

int BPMoireFilter001::BandpassExtraktion4()
{
    return BandpassExtraktion();
}

int BPMoireFilter001::BandpassExtraktion5()
{
    return BandpassExtraktion();
}

// --- 009: marks and thresholds ---

namespace {

constexpr int kDefaultLargeRadius = 20;

}  // namespace

BPMoireFilter009::BPMoireFilter009()
    : midRadius(kDefaultLargeRadius / 2),
      moireThreshold(50),
      edgeThreshold(400),
      moireDilationRadius(2),
      edgeDilationRadius(3)
{
}

int BPMoireFilter009::SetParameter(int* ints, double*)
{
    if (!ints)
        return kRefused;
    smallRadius = ints[0];
    largeRadius = ints[1];
    moireThreshold = ints[2];
    edgeThreshold = ints[3];
    return 1;
}

int BPMoireFilter009::GetParameter(int* ints, double*)
{
    if (!ints)
        return kRefused;
    ints[0] = smallRadius;
    ints[1] = largeRadius;
    ints[2] = moireThreshold;
    ints[3] = edgeThreshold;
    return 1;
}

int BPMoireFilter009::MoireMarkierung(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c, CI2Matrix* d, CI2Matrix* out)
{
    const int T = moireThreshold;
    return SameSizePerPixel({a, b, c, d, out}, [&](long long i) {
        const int dr = At(d, i) - At(c, i);
        const int db = At(b, i) - At(a, i);
        int v = 0;
        if (dr < -T && db > T)
            v = db;
        else if (dr > T && db < -T)
            v = -db;
        out->Pixels[i] = static_cast<unsigned short>(v);
    });
}

int BPMoireFilter009::KantenMarkierung(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c, CI2Matrix* d, CI2Matrix* out)
{
    return SameSizePerPixel({a, b, c, d, out}, [&](long long i) {
        const int e = std::max(std::abs(At(c, i) - At(d, i)), std::abs(At(a, i) - At(b, i)));
        out->Pixels[i] = static_cast<unsigned short>(e > edgeThreshold ? e : 0);
    });
}

int BPMoireFilter009::BandPassReduktion(CI2Matrix* hue, CI2Matrix* small, CI2Matrix* middle, CI2Matrix* moire,
                                        CI2Matrix* edge, CI2Matrix* out)
{
    return SameSizePerPixel({hue, small, middle, moire, edge, out}, [&](long long i) {
        long long v = At(hue, i);
        if (At(moire, i) != 0 && At(edge, i) == 0)
            v = std::max(v - (At(small, i) - At(middle, i)), 1LL);
        out->Pixels[i] = Store16(v);
    });
}

BPMoireFilter009::Scales BPMoireFilter009::ScalesOf(CI2Matrix* plane)
{
    Scales x{Temporary(), Temporary(), Temporary(), Temporary()};
    Gauss(smallRadius, plane, x.zero.view());
    Box(smallRadius, x.zero.view(), x.small.view());
    Box(midRadius, x.zero.view(), x.middle.view());
    Box(largeRadius, x.zero.view(), x.large.view());
    return x;
}

int BPMoireFilter009::BandpassFilter()
{
    Scales R = ScalesOf(outRed), B = ScalesOf(outBlue);
    auto moire = Temporary(), edges = Temporary(), moireWide = Temporary(), edgesWide = Temporary();
    MoireMarkierung(outBlue, B.small.view(), outRed, R.small.view(), moire.view());
    KantenMarkierung(B.middle.view(), B.large.view(), R.middle.view(), R.large.view(), edges.view());
    SchnelleDilatation(edgeDilationRadius, 1, 10, edges.view(), edgesWide.view());
    SchnelleDilatation(moireDilationRadius, 1, 10, moire.view(), moireWide.view());
    BandPassReduktion(outRed, R.small.view(), R.middle.view(), moireWide.view(), edgesWide.view(), redHue);
    BandPassReduktion(outBlue, B.small.view(), B.middle.view(), moireWide.view(), edgesWide.view(), blueHue);
    return 1;
}

int BPMoireFilter009::BandpassFilterFaktor()
{
    Scales R = ScalesOf(outRed), B = ScalesOf(outBlue);
    auto moire = Temporary(), edges = Temporary();
    MoireMarkierung(outBlue, B.small.view(), outRed, R.small.view(), moire.view());
    KantenMarkierung(B.middle.view(), B.large.view(), R.middle.view(), R.large.view(), edges.view());
    SchnelleDilatation(edgeDilationRadius, 1, 1000, edges.view(), redHue);
    SchnelleDilatation(moireDilationRadius, 1, 1000, moire.view(), blueHue);
    return 1;
}

int BPMoireFilter009::BandpassFilterSchwellen()
{
    Scales R = ScalesOf(outRed), B = ScalesOf(outBlue);
    MoireMarkierung(outBlue, B.small.view(), outRed, R.small.view(), blueHue);
    MoireMarkierung(B.small.view(), B.middle.view(), R.small.view(), R.middle.view(), outGreen);
    KantenMarkierung(B.middle.view(), B.large.view(), R.middle.view(), R.large.view(), redHue);
    return 1;
}

int BPMoireFilter009::BandpassFilterSchwellenGruen()
{
    Scales G = ScalesOf(outGreen);
    auto upper = Temporary();
    KantenMarkierung(outGreen, G.small.view(), outGreen, G.small.view(), blueHue);
    KantenMarkierung(G.small.view(), G.middle.view(), G.small.view(), G.middle.view(), upper.view());
    KantenMarkierung(G.middle.view(), G.large.view(), G.middle.view(), G.large.view(), redHue);
    SchnelleBildCopy(upper.view(), outGreen);
    return 1;
}

int BPMoireFilter009::FilterSchwellen(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b,
                                      CI2Matrix* oR, CI2Matrix* oG, CI2Matrix* oB)
{
    return Run(area, r, g, b, oR, oG, oB, false, [&] { BandpassFilterSchwellen(); }, [&] { FarbUebernahme(); });
}

int BPMoireFilter009::FilterSchwellenGruen(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b,
                                           CI2Matrix* oR, CI2Matrix* oG, CI2Matrix* oB)
{
    return Run(area, r, g, b, oR, oG, oB, false, [&] { BandpassFilterSchwellenGruen(); },
               [&] { FarbUebernahme(); });
}

// --- 010: green detail marks and the seven-plane reduction ---

int BPMoireFilter010::MoireMarkierung(CI2Matrix* a, CI2Matrix* b, CI2Matrix* out)
{
    return SameSizePerPixel({a, b, out}, [&](long long i) {
        out->Pixels[i] = static_cast<unsigned short>(std::abs(At(b, i) - At(a, i)));
    });
}

int BPMoireFilter010::BandPassReduktion(CI2Matrix* hue, CI2Matrix* small, CI2Matrix* large, CI2Matrix* upperBand,
                                        CI2Matrix* lowerBand, CI2Matrix* mark, CI2Matrix* out)
{
    return SameSizePerPixel({hue, small, large, upperBand, lowerBand, mark, out}, [&](long long i) {
        long long v = At(hue, i);
        const int lower = At(lowerBand, i);
        if (At(mark, i) > moireThreshold && lower < At(upperBand, i) && lower < edgeThreshold)
            v = std::max(v - (At(small, i) - At(large, i)), 0LL);
        out->Pixels[i] = Store16(v);
    });
}

int BPMoireFilter010::BandPassReduktionFaktor(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c, CI2Matrix* d, CI2Matrix* e,
                                              CI2Matrix* out)
{
    return SameSizePerPixel({a, b, c, d, e, out}, [&](long long i) {
        int v = 0;
        if (At(e, i) > moireThreshold) {
            const int d1 = At(b, i) - At(c, i);
            const int d2 = At(c, i) - At(d, i);
            if ((d1 < 0 && d1 < d2) || (d1 >= 0 && d1 > d2))
                v = std::abs(d1 - d2);
        }
        out->Pixels[i] = Store16(v);
    });
}

int BPMoireFilter010::BandpassFilter()
{
    auto gSmall = Temporary(), g0 = Temporary(), detail = Temporary(), mark = Temporary();
    Gauss(smallRadius, outGreen, g0.view());
    Box(smallRadius, g0.view(), gSmall.view());
    MoireMarkierung(outGreen, gSmall.view(), detail.view());
    Box(1, detail.view(), mark.view());
    auto upper = Temporary(), lowerRaw = Temporary(), lower = Temporary();
    for (auto [hue, filtered] : {std::pair{outRed, redHue}, std::pair{outBlue, blueHue}}) {
        Scales X = ScalesOf(hue);
        MoireMarkierung(X.small.view(), X.middle.view(), upper.view());
        MoireMarkierung(X.middle.view(), X.large.view(), lowerRaw.view());
        Box(1, lowerRaw.view(), lower.view());
        BandPassReduktion(hue, X.small.view(), X.large.view(), upper.view(), lower.view(), mark.view(), filtered);
    }
    return 1;
}

int BPMoireFilter010::BandpassFilterFaktor()
{
    Scales R = ScalesOf(outRed);
    ScalesOf(outBlue);
    auto upper = Temporary();
    MoireMarkierung(R.small.view(), R.middle.view(), upper.view());
    MoireMarkierung(R.middle.view(), R.large.view(), redHue);
    Box(1, redHue, blueHue);
    SchnelleBildCopy(upper.view(), outGreen);
    return 1;
}

// --- 011 and 013: the filters the system runs ---

BPMoireFilter011::BPMoireFilter011()
{
    smallRadius = 1;
    largeRadius = kDefaultLargeRadius;
    moireThreshold = 50;
    edgeThreshold = 400;
}

int BPMoireFilter011::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kMaxSendCount011;
}

int BPMoireFilter011::MoireMarkierung(CI2Matrix* fine, CI2Matrix* band, CI2Matrix* out)
{
    return SameSizePerPixel({fine, band, out}, [&](long long i) {
        const int f = At(fine, i);
        out->Pixels[i] = static_cast<unsigned short>(f > At(band, i) && f > moireThreshold ? moireThreshold + 1 : 0);
    });
}

int BPMoireFilter011::BandPassReduktion(CI2Matrix* hue, CI2Matrix* small, CI2Matrix* large, CI2Matrix* mark,
                                        CI2Matrix* out)
{
    return SameSizePerPixel({hue, small, large, mark, out}, [&](long long i) {
        long long v = At(hue, i);
        if (At(mark, i) > moireThreshold)
            v = std::max(v - (At(small, i) - At(large, i)), 0LL);
        out->Pixels[i] = Store16(v);
    });
}

struct BPMoireFilter011::Work
{
    // The Gauss smoothing of a hue and its small, middle and large box means.
    struct Hue
    {
        darkroom::OwnedPlane zero, small, middle, large;
    };
    darkroom::OwnedPlane g0, gS, gW, band, fine, fineMean, bandMean, mark, upper, lower;
    Hue red, blue;
};

void BPMoireFilter011::RunSteps(Work& w, Steps steps, bool recomputeMiddle)
{
    const int s = smallRadius;
    auto step = [&](const char* format, int radius, auto&& op) {
        op();
        char label[CTimeTable::kLabelSize];
        std::snprintf(label, sizeof label, format, radius);
        UpdateZeitTabelle(label);
        ReportUnit();
    };
    step("Gauss Len = %d ", s, [&] { Gauss(s, outGreen, w.g0.view()); });
    step("Kasten Len = %d ", s, [&] { Box(s, w.g0.view(), w.gS.view()); });
    step("Kasten Len = %d ", 2 * s, [&] { Box(2 * s, w.gS.view(), w.gW.view()); });
    step("Differenz Betrag = ", 0, [&] { BildDifferenzBetrag(w.gS.view(), w.gW.view(), w.band.view()); });
    step("Differenz Betrag ", 0, [&] { BildDifferenzBetrag(w.gS.view(), w.g0.view(), w.fine.view()); });
    step("Kasten Len = %d ", 1, [&] { Box(1, w.fine.view(), w.fineMean.view()); });
    step("Kasten Len = %d ", 1, [&] { Box(1, w.band.view(), w.bandMean.view()); });
    step("MoireMarkierung ", 0, [&] { MoireMarkierung(w.fineMean.view(), w.bandMean.view(), w.mark.view()); });
    if (steps == Steps::GreenMarks)
        return;
    if (recomputeMiddle)
        midRadius = smallRadius + (largeRadius - smallRadius + 1) / 2;
    const int m = midRadius;
    const int l = largeRadius;
    // The four smoothings of one hue (steps 9 to 12 or 13 to 16), then its
    // two bands and its reduction (17 to 19 or 20 to 22).
    auto smooth = [&](CI2Matrix* plane, Work::Hue& x, const char* format) {
        step(format, s, [&] { Gauss(s, plane, x.zero.view()); });
        step(format, s, [&] { Box(s, x.zero.view(), x.small.view()); });
        step(format, m, [&] { Box(m, x.zero.view(), x.middle.view()); });
        step(format, l, [&] { Box(l, x.zero.view(), x.large.view()); });
    };
    auto reduce = [&](CI2Matrix* plane, Work::Hue& x, CI2Matrix* filtered) {
        step("Differenz Betrag ", 0, [&] { BildDifferenzBetrag(x.small.view(), x.middle.view(), w.upper.view()); });
        step("Differenz Betrag ", 0, [&] { BildDifferenzBetrag(x.middle.view(), x.large.view(), w.lower.view()); });
        step("BandPassReduktion ", 0, [&] {
            BandPassReduktion(plane, x.small.view(), x.large.view(), w.upper.view(), w.lower.view(), w.mark.view(),
                              filtered);
        });
    };
    if (steps != Steps::BlueBands)
        smooth(outRed, w.red, "Rot Kasten Len = %d ");
    if (steps != Steps::RedBands)
        smooth(outBlue, w.blue, "Blau Kasten Len = %d ");
    if (steps != Steps::BlueBands)
        reduce(outRed, w.red, redHue);
    if (steps != Steps::RedBands)
        reduce(outBlue, w.blue, blueHue);
}

namespace {

template <typename WorkT>
void CreateWork(WorkT& w, int rows, int columns)
{
    for (auto* p : {&w.g0, &w.gS, &w.gW, &w.band, &w.fine, &w.fineMean, &w.bandMean, &w.mark, &w.upper, &w.lower,
                    &w.red.zero, &w.red.small, &w.red.middle, &w.red.large, &w.blue.zero, &w.blue.small,
                    &w.blue.middle, &w.blue.large})
        p->Create(rows, columns);
}

}  // namespace

int BPMoireFilter011::BandpassFilter()
{
    Work w;
    CreateWork(w, outRows, outColumns);
    UpdateZeitTabelle("Speicherallokierungen");
    RunSteps(w, Steps::All, true);
    return 1;
}

int BPMoireFilter011::BandpassFilterFaktor()
{
    Work w;
    CreateWork(w, outRows, outColumns);
    const int s = smallRadius;
    Gauss(s, outGreen, w.g0.view());
    Box(s, w.g0.view(), w.gS.view());
    Box(midRadius, w.gS.view(), w.gW.view());
    BildDifferenzBetrag(w.gS.view(), w.gW.view(), w.band.view());
    BildDifferenzBetrag(w.gS.view(), w.g0.view(), w.fine.view());
    Box(1, w.fine.view(), w.fineMean.view());
    Box(1, w.band.view(), w.bandMean.view());
    MoireMarkierung(w.fineMean.view(), w.bandMean.view(), w.mark.view());
    ShowPlanes(w.fineMean.view(), w.mark.view(), w.bandMean.view());
    return 1;
}

void BPMoireFilter011::ShowPlanes(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue)
{
    SchnelleBildCopy(red, redHue);
    SchnelleBildCopy(green, outGreen);
    SchnelleBildCopy(blue, blueHue);
}

int BPMoireFilter011::Extraction(Steps steps, bool recomputeMiddle)
{
    Work w;
    CreateWork(w, outRows, outColumns);
    UpdateZeitTabelle("Speicherallokierungen");
    RunSteps(w, steps, recomputeMiddle);
    if (steps == Steps::GreenMarks)
        ShowPlanes(w.fineMean.view(), w.mark.view(), w.bandMean.view());
    else
        ShowPlanes(w.upper.view(), w.mark.view(), w.lower.view());
    return 1;
}

int BPMoireFilter011::BandpassExtraktion()
{
    return Extraction(Steps::GreenMarks, false);
}

int BPMoireFilter011::BandpassExtraktion1()
{
    return Extraction(Steps::RedBands, true);
}

int BPMoireFilter011::BandpassExtraktion2()
{
    return Extraction(Steps::BlueBands, false);
}

BPMoireFilter013::BPMoireFilter013() = default;

BPMoireFilter013::~BPMoireFilter013() = default;

void BPMoireFilter013::Gauss(int radius, CI2Matrix* in, CI2Matrix* out)
{
    if (gauss_)
        gauss_->GaussMittelung(radius, in, out);
    else
        BPMoireFilter011::Gauss(radius, in, out);
}

void BPMoireFilter013::Box(int radius, CI2Matrix* in, CI2Matrix* out)
{
    if (box_)
        box_->KastenMittelung(radius, in, out);
    else
        BPMoireFilter011::Box(radius, in, out);
}

int BPMoireFilter013::BandpassFilter()
{
    Work w;
    CreateWork(w, outRows, outColumns);
    UpdateZeitTabelle("Speicherallokierungen");
    // The filter objects serve this step only, however it ends.
    struct Objects
    {
        BPMoireFilter013& f;
        ~Objects()
        {
            f.gauss_.reset();
            f.box_.reset();
        }
    } objects{*this};
    box_ = std::make_unique<KastenFilter000>();
    gauss_ = std::make_unique<GaussFilter000>();
    RunSteps(w, Steps::All, true);
    return 1;
}
