#include "KantenGlaettung000.h"

#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "FarbDifferenzen.h"
#include "FilterSteps.h"
#include "Gradienten.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

using darkroom::IsPlane;
using darkroom::PixelCount;
using darkroom::SameSize;

namespace {

constexpr int kMaxGrey = 0x3fff;

// The blend of x toward its smoothed copy xs: xs weighs b, x weighs a.
inline std::int64_t Blend(std::int64_t x, std::int64_t xs, std::int64_t a, std::int64_t b)
{
    return a + b > 0 ? (b * xs + a * x) / (a + b) : x;
}

// x moved toward m by the factor c / (c + b), c = |x - m|.
inline std::int64_t Shrink(std::int64_t x, std::int64_t b, std::int64_t m)
{
    const std::int64_t c = std::llabs(x - m);
    return c + b > 0 ? c * (x - m) / (c + b) + m : x;
}

// Runs rule(x, a, b, c) over the pixels of four planes of one size, writing
// the result into target. -1 with nothing written for planes that are
// missing or differ in size.
template <typename Rule>
int PerPixel(std::initializer_list<CI2Matrix*> planes, CI2Matrix* target, Rule&& rule)
{
    const CI2Matrix* first = *planes.begin();
    for (const CI2Matrix* p : planes)
        if (!IsPlane(p) || !SameSize(p, first))
            return -1;
    const unsigned short* v[4] = {};
    int k = 0;
    for (const CI2Matrix* p : planes)
        v[k++] = p->Pixels;
    unsigned short* t = target->Pixels;
    const long long n = PixelCount(first);
    for (long long i = 0; i < n; ++i)
        t[i] = static_cast<unsigned short>(rule(v[0][i], v[1][i], v[2][i], v[3] ? v[3][i] : 0));
    return 0;
}

}  // namespace

KantenGlaettung000::KantenGlaettung000()
    : in_{nullptr, nullptr, nullptr},
      out_{nullptr, nullptr, nullptr},
      monitor_(nullptr),
      entry_(0),
      table_(nullptr),
      maxGrey_(kMaxGrey),
      length_(1),
      type_(1)
{
}

KantenGlaettung000::~KantenGlaettung000() = default;

template <typename Steps>
int KantenGlaettung000::Run(CI2Matrix* const planes[6], Steps&& steps)
{
    if (!darkroom::UsablePlanes({planes[0], planes[1], planes[2], planes[3], planes[4], planes[5]}) ||
        planes[0]->Rows < 2 || planes[0]->Columns < 2)
        return kSizeMismatch;
    for (int i = 0; i < 3; ++i) {
        in_[i] = planes[i];
        out_[i] = planes[3 + i];
    }
    try {
        InitZeitTabelleUndUeberwachung("Start Schaerfung");
        ParameterInitUndCheck();
        steps();
        ParameterExit();
    } catch (int code) {
        return code;
    }
    return 0;
}

int KantenGlaettung000::Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR,
                                  CI2Matrix* outG, CI2Matrix* outB)
{
    CI2Matrix* const planes[6] = {inR, inG, inB, outR, outG, outB};
    return Run(planes, [&] {
        FarbDifferenzenPur(&area_, inR, inG, inB, maxGrey_);
        Record("FarbDifferenzen = %d ", maxGrey_);
        Smooth(inR, outR);
        Smooth(inG, outG);
        Smooth(inB, outB);
        Glaettung0(inR, inG, outR, outG);
        UpdateZeitTabelleUndUeberwachung("Glaettung0 ");
        Glaettung0(inB, inG, outB, outG);
        UpdateZeitTabelleUndUeberwachung("Glaettung0 ");
        SchnelleBildCopy(inG, outG);
        UpdateZeitTabelleUndUeberwachung("SchnelleBildCopy ");
        FarbSummenPurMitGrenze(&area_, outR, outG, outB, maxGrey_);
        Record("FarbSummenMitGrenze GwMax= %d ", maxGrey_);
    });
}

int KantenGlaettung000::Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs)
{
    return PerPixel({x, g, xs, gs}, xs, [](std::int64_t xv, std::int64_t gv, std::int64_t sv, std::int64_t gsv) {
        return Blend(xv, sv, std::llabs(xv - sv), std::llabs(gv - gsv));
    });
}

void KantenGlaettung000::Smooth(CI2Matrix* in, CI2Matrix* out)
{
    const bool box = type_ == 0;
    darkroom::SmoothPlane(box, length_, in, out);
    Record(box ? "KastenMittelung FilterLen = %d " : "GaussMittelung FilterLen = %d ", length_);
}

void KantenGlaettung000::Gradient(CI2Matrix* in, CI2Matrix* out, const char* label)
{
    SchnellerGradient(in, out);
    const long long columns = out->Columns;
    std::fill_n(darkroom::RowOf(out, 0), columns, 0);
    std::fill_n(darkroom::RowOf(out, out->Rows - 1), columns, 0);
    UpdateZeitTabelleUndUeberwachung(label);
}

void KantenGlaettung000::Record(const char* format, int value)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, format, value);
    UpdateZeitTabelleUndUeberwachung(text);
}

int KantenGlaettung000::ParameterInitUndCheck()
{
    area_.FirstRow = 0;
    area_.FirstColumn = 0;
    area_.LastRow = in_[0]->Rows - 1;
    area_.LastColumn = in_[0]->Columns - 1;
    return 0;
}

int KantenGlaettung000::ParameterExit()
{
    return 0;
}

int KantenGlaettung000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 8;
}

int KantenGlaettung000::InitZeitTabelleUndUeberwachung(const char* label)
{
    if (table_) {
        entry_ = 0;
        table_->Reset();
    }
    darkroom::StartFilterSteps(monitor_);
    UpdateZeitTabelleUndUeberwachung(label);
    return 0;
}

int KantenGlaettung000::UpdateZeitTabelleUndUeberwachung(const char* label)
{
    darkroom::AddFilterStep(table_, entry_, label, area_.LastRow + 1);
    darkroom::ReportFilterStep(monitor_);
    return 1;
}

int KantenGlaettung000::SetAblaufUeberwachung(AblaufUeberwachung* monitor)
{
    monitor_ = monitor;
    return 1;
}

int KantenGlaettung000::SetZeitTabelle(CTimeTable* table)
{
    table_ = table;
    return 1;
}

int KantenGlaettung000::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    length_ = std::max(ints[kLengthIndex], 1);
    type_ = ints[kTypeIndex];
    return 1;
}

int KantenGlaettung000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[kLengthIndex] = length_;
    ints[kTypeIndex] = type_;
    return 1;
}

int KantenGlaettung000::SetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return -1;
    maxGrey_ = ints[0];
    return 1;
}

int KantenGlaettung000::GetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = maxGrey_;
    return 1;
}

int KantenGlaettung001::Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs)
{
    const std::int64_t m = maxGrey_;
    return PerPixel({x, g, xs, gs}, xs, [m](std::int64_t xv, std::int64_t gv, std::int64_t, std::int64_t gsv) {
        return Shrink(xv, std::llabs(gv - gsv), m);
    });
}

int KantenGlaettung002::Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs)
{
    const std::int64_t m = maxGrey_;
    return PerPixel({x, g, xs, gs}, xs, [m](std::int64_t xv, std::int64_t gv, std::int64_t sv, std::int64_t gsv) {
        const std::int64_t b = std::llabs(gv - gsv);
        return Shrink(Blend(xv, sv, std::llabs(xv - sv), b), b, m);
    });
}

int KantenGlaettung003::Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR,
                                  CI2Matrix* outG, CI2Matrix* outB)
{
    CI2Matrix* const planes[6] = {inR, inG, inB, outR, outG, outB};
    return Run(planes, [&] {
        FarbDifferenzenPur(&area_, inR, inG, inB, maxGrey_);
        Record("FarbDifferenzen = %d ", maxGrey_);
        Gradient(inG, outG, "SchnellerGradient ");
        // One more unit without a timing entry.
        darkroom::ReportFilterStep(monitor_);
        Glaettung1(inR, outG, outR);
        UpdateZeitTabelleUndUeberwachung("Glaettung1");
        Glaettung1(inB, outG, outB);
        UpdateZeitTabelleUndUeberwachung("Glaettung1");
        SchnelleBildCopy(inG, outG);
        UpdateZeitTabelleUndUeberwachung("SchnelleBildCopy ");
        FarbSummenPurMitGrenze(&area_, outR, outG, outB, maxGrey_);
        Record("FarbSummenMitGrenze GwMax= %d ", maxGrey_);
    });
}

int KantenGlaettung003::Glaettung1(CI2Matrix* x, CI2Matrix* d, CI2Matrix* result)
{
    const std::int64_t m = maxGrey_;
    return PerPixel({x, d, result}, result,
                    [m](std::int64_t xv, std::int64_t dv, std::int64_t, std::int64_t) { return Shrink(xv, dv, m); });
}

int KantenGlaettung003::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 6;
}

int KantenGlaettung004::Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR,
                                  CI2Matrix* outG, CI2Matrix* outB)
{
    CI2Matrix* const planes[6] = {inR, inG, inB, outR, outG, outB};
    return Run(planes, [&] {
        Smooth(inR, outR);
        Smooth(inG, outG);
        Smooth(inB, outB);
        Glaettung0(inR, inG, outR, outG);
        UpdateZeitTabelleUndUeberwachung("Glaettung0 ");
        Glaettung0(inB, inG, outB, outG);
        UpdateZeitTabelleUndUeberwachung("Glaettung0 ");
        SchnelleBildCopy(inG, outG);
        UpdateZeitTabelleUndUeberwachung("SchnelleBildCopy ");
    });
}

int KantenGlaettung004::Glaettung0(CI2Matrix* x, CI2Matrix* g, CI2Matrix* xs, CI2Matrix* gs)
{
    const std::int64_t m = maxGrey_;
    return PerPixel({x, g, xs, gs}, xs, [m](std::int64_t, std::int64_t gv, std::int64_t sv, std::int64_t gsv) {
        return std::max<std::int64_t>(std::min(sv + (gv - gsv), m), 0);
    });
}

int KantenGlaettung004::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 6;
}

int KantenGlaettung005::Glaettung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR,
                                  CI2Matrix* outG, CI2Matrix* outB)
{
    CI2Matrix* const planes[6] = {inR, inG, inB, outR, outG, outB};
    return Run(planes, [&] {
        FarbDifferenzenPur(&area_, inR, inG, inB, maxGrey_);
        Record("FarbDifferenzen = %d ", maxGrey_);
        Gradient(inG, outG, "SchnellerGradient Gruen");
        Smooth(inR, outR);
        // The blue output and then the red input serve as scratch.
        Gradient(inR, outB, "SchnellerGradient Rot");
        Glaettung2(inR, outR, outB, outG);
        UpdateZeitTabelleUndUeberwachung("Glaettung0 Rot");
        Smooth(inB, outB);
        Gradient(inB, inR, "SchnellerGradient Blau");
        Glaettung2(inB, outB, inR, outG);
        UpdateZeitTabelleUndUeberwachung("Glaettung0 Blau");
        SchnelleBildCopy(inG, outG);
        UpdateZeitTabelleUndUeberwachung("SchnelleBildCopy Gruen");
        FarbSummenPurMitGrenze(&area_, outR, outG, outB, maxGrey_);
        Record("FarbSummenMitGrenze GwMax= %d ", maxGrey_);
    });
}

int KantenGlaettung005::Glaettung2(CI2Matrix* x, CI2Matrix* xs, CI2Matrix* dx, CI2Matrix* dg)
{
    return PerPixel({x, xs, dx, dg}, xs, [](std::int64_t xv, std::int64_t sv, std::int64_t dxv, std::int64_t dgv) {
        return Blend(xv, sv, dxv, dgv);
    });
}

int KantenGlaettung005::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 10;
}
