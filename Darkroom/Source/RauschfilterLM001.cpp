#include "RauschfilterLM001.h"

#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "FarbDifferenzen.h"
#include "FilterSteps.h"
#include "GaussZeilenFilter000.h"
#include "ImageChecks.h"
#include "ZeilenFilter000.h"

#include <utility>

using darkroom::CheckStep;
using darkroom::Overlaps;
using darkroom::PixelCount;
using darkroom::UsablePlanes;

namespace {

// The planes hold the same number of pixels in separate buffers.
void CheckHolds(const CI2Matrix* source, const CI2Matrix* target, int code)
{
    if (!target->Pixels || PixelCount(source) != PixelCount(target) || Overlaps(source, target))
        throw code;
}

// A row or column pass of the window filters; they throw their codes.
template <typename Filter, typename... Planes>
void WindowPass(bool columns, int radius, CI2Matrix* in, CI2Matrix* out, Planes*... extra)
{
    Filter filter;
    if (columns)
        filter.SpaltenMittelung(radius, in, out, extra...);
    else
        filter.ZeilenMittelung(radius, in, out, extra...);
}

// The line low-passes shared by the row and column forms.
void LinePass(int type, int radius, CI2Matrix* in, CI2Matrix* out, bool columns)
{
    if (radius < 1) {
        SchnelleBildCopy(in, out);
        return;
    }
    if (type == 1) {
        // A radius too large for the line is refused with nothing written;
        // the run stops rather than go on with stale data.
        GaussZeilenFilter000 filter;
        const int result = columns ? filter.SpaltenMittelung(radius, in, out) : filter.ZeilenMittelung(radius, in, out);
        if (result == -1)
            throw RauschfilterLM000::kSizeMismatch;
        if (result < 0)
            throw RauschfilterLM000::kWindowTooLarge;
    } else if (type == 2) {
        WindowPass<ZeilenFilter001>(columns, radius, in, out);
    } else {
        WindowPass<ZeilenFilter000>(columns, radius, in, out);
    }
}

void WeightedLinePass(int radius, CI2Matrix* values, CI2Matrix* out, CI2Matrix* weights, CI2Matrix* normaliser,
                      bool columns)
{
    if (radius < 1)
        SchnelleBildCopy(values, out);
    else
        WindowPass<ZeilenFilter005>(columns, radius, values, out, normaliser, weights);
}

}  // namespace

// ---- RauschfilterLM001 ----

RauschfilterLM001::~RauschfilterLM001()
{
    scratch_.Clear();
}

void RauschfilterLM001::CreatePlanes(int rows, int columns, bool withWeight)
{
    RauschfilterLM000::CreatePlanes(rows, columns, withWeight);
    CreatePlane(scratch_, rows, columns);
}

void RauschfilterLM001::PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold)
{
    FilterA2(in, out, weight, &scratch_, threshold, LowPass(0), LowPass(1), LowPass(2), LowPass(3));
}

void RauschfilterLM001::PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first)
{
    FilterB2(in, out, weight, &scratch_, greenThreshold_, combinedThreshold, LowPass(first), LowPass(first + 1),
             LowPass(first + 2), LowPass(first + 3));
}

void RauschfilterLM001::OrientPhasePlanes(int rows, int columns)
{
    for (CI2Matrix* plane : {&work_, &scratch_, &phase_, &phaseResult_}) {
        plane->Rows = rows;
        plane->Columns = columns;
    }
}

int RauschfilterLM001::FilterA2(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, int threshold,
                                int type1, int radius1, int type2, int radius2)
{
    SmoothedWeightSteps(in, out, weight, scratch, {false, threshold, 0}, type1, radius1, type2, radius2, false);
    BlendStep(in, out, weight, {false, threshold, 0}, "WichtungsFilterA", "");
    greenWeight_ = weight;
    return 0;
}

int RauschfilterLM001::FilterB2(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch,
                                int greenThreshold, int combinedThreshold, int type3, int radius3, int type4,
                                int radius4)
{
    const Thresholds t = {true, combinedThreshold, greenThreshold};
    SmoothedWeightSteps(in, out, weight, scratch, t, type3, radius3, type4, radius4, false);
    BlendStep(in, out, weight, t, "", "WichtungsFilterB");
    return 0;
}

void RauschfilterLM001::SmoothedWeightSteps(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch,
                                            Thresholds t, int type1, int radius1, int type2, int radius2,
                                            bool rowsOnly)
{
    const auto lowPass = [&](int type, int radius, CI2Matrix* from, CI2Matrix* to) {
        if (rowsOnly)
            LinePass(type, radius, from, to, false);
        else
            TPFilter(type, radius, from, to);
    };
    lowPass(type1, radius1, in, scratch);
    UpdateUeberwachung(t.colour ? "TP3" : "TP1", type1, radius1);
    lowPass(type2, radius2, scratch, out);
    UpdateUeberwachung(t.colour ? "TP4" : "TP2", type2, radius2);
    BildDifferenzAbsolut(out, scratch);
    UpdateUeberwachung("BildDifferenzAbsolut", 0, 0);
    lowPass(type2, radius2, scratch, weight);
    UpdateUeberwachung(t.colour ? "TP4W" : "TP2W", type2, radius2);
}

int RauschfilterLM001::ParameterExit()
{
    scratch_.Clear();
    return RauschfilterLM000::ParameterExit();
}

int RauschfilterLM001::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 18;
}

int RauschfilterLM001::GetMaxSendCount0(CBereich_Offset*, CI2Matrix*)
{
    return 5;
}

// ---- RauschfilterLM002 ----

void RauschfilterLM002::PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold)
{
    FilterA2Z(in, out, weight, &scratch_, threshold, LowPass(0), LowPass(1), LowPass(2), LowPass(3));
}

void RauschfilterLM002::PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first)
{
    FilterB2Z(in, out, weight, &scratch_, greenThreshold_, combinedThreshold, LowPass(first), LowPass(first + 1),
              LowPass(first + 2), LowPass(first + 3));
}

int RauschfilterLM002::PassCount() const
{
    return 2;
}

void RauschfilterLM002::TurnPlanes(bool threePlanes)
{
    if (threePlanes)
        SpiegelungHinRGB();
    else
        SpiegelungHinR();
}

void RauschfilterLM002::TurnPhase()
{
    CopySpiegelung(&phaseResult_, &phase_);
    TurnScratchPlanes();
}

void RauschfilterLM002::TurnScratchPlanes()
{
    SpiegelungP(&work_);
    SpiegelungP(&scratch_);
}

int RauschfilterLM002::Spiegelung(CI2Matrix* source, CI2Matrix* target)
{
    CheckHolds(source, target, kSizeMismatch);
    target->Rows = source->Columns;
    target->Columns = source->Rows;
    CheckStep(BildSpiegelung(source, target));
    return 0;
}

int RauschfilterLM002::SpiegelungP(CI2Matrix* plane)
{
    std::swap(plane->Rows, plane->Columns);
    return 0;
}

int RauschfilterLM002::CopySpiegelung(CI2Matrix* source, CI2Matrix* target)
{
    CheckHolds(source, target, kSizeMismatch);
    target->Rows = source->Rows;
    target->Columns = source->Columns;
    CheckStep(SchnelleBildCopy(source, target));
    return 0;
}

int RauschfilterLM002::SpiegelungHinRGB()
{
    for (int i = 0; i < 3; ++i)
        CopySpiegelung(out_[i], in_[i]);
    TurnScratchPlanes();
    UpdateUeberwachung("SpiegelungHin", 0, 0);
    return 0;
}

int RauschfilterLM002::SpiegelungHinR()
{
    CopySpiegelung(out_[0], in_[0]);
    TurnScratchPlanes();
    UpdateUeberwachung("SpiegelungHin", 0, 0);
    return 0;
}

int RauschfilterLM002::FilterA2Z(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch,
                                 int threshold, int type1, int radius1, int type2, int radius2)
{
    RowPass(in, out, weight, scratch, {false, threshold, 0}, type1, radius1, type2, radius2);
    return 0;
}

int RauschfilterLM002::FilterB2Z(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch,
                                 int greenThreshold, int combinedThreshold, int type3, int radius3, int type4,
                                 int radius4)
{
    RowPass(in, out, weight, scratch, {true, combinedThreshold, greenThreshold}, type3, radius3, type4, radius4);
    return 0;
}

void RauschfilterLM002::RowPass(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, CI2Matrix* scratch, Thresholds t,
                                int type1, int radius1, int type2, int radius2)
{
    SmoothedWeightSteps(in, out, weight, scratch, t, type1, radius1, type2, radius2, true);
    SchnelleBildCopy(out, scratch);
    UpdateUeberwachung("SchnelleBildCopy", t.colour ? 0 : t.own, 0);
    BlendStep(in, scratch, weight, t, "WichtungsFilterA", "WichtungsFilterBT");
    Spiegelung(scratch, out);
    UpdateUeberwachung("BildSpiegelung", t.own, 0);
}

int RauschfilterLM002::TPFilterZ(int type, int radius, CI2Matrix* in, CI2Matrix* out)
{
    LinePass(type, radius, in, out, false);
    return 0;
}

int RauschfilterLM002::TPFilterS(int type, int radius, CI2Matrix* in, CI2Matrix* out)
{
    LinePass(type, radius, in, out, true);
    return 0;
}

int RauschfilterLM002::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 47;
}

int RauschfilterLM002::GetMaxSendCount0(CBereich_Offset*, CI2Matrix*)
{
    return 15;
}

// ---- RauschfilterLM003 ----

RauschfilterLM003::~RauschfilterLM003()
{
    normaliser_.Clear();
    onceLowPassed_.Clear();
}

void RauschfilterLM003::CreatePlanes(int rows, int columns, bool withWeight)
{
    RauschfilterLM001::CreatePlanes(rows, columns, withWeight);
    CreatePlane(normaliser_, rows, columns);
    CreatePlane(onceLowPassed_, rows, columns);
}

void RauschfilterLM003::PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold)
{
    FilterA3Z(in, out, weight, &scratch_, &normaliser_, &onceLowPassed_, threshold, LowPass(0), LowPass(1),
              LowPass(2), LowPass(3));
}

void RauschfilterLM003::PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first)
{
    FilterB3Z(in, out, weight, &scratch_, &normaliser_, &onceLowPassed_, greenThreshold_, combinedThreshold,
              LowPass(first), LowPass(first + 1), LowPass(first + 2), LowPass(first + 3));
}

int RauschfilterLM003::ColourIterations() const
{
    return 1;
}

RauschfilterLM003::Measure RauschfilterLM003::MeasureOf(bool) const
{
    return Measure::Difference;
}

void RauschfilterLM003::TurnScratchPlanes()
{
    RauschfilterLM002::TurnScratchPlanes();
    SpiegelungP(&normaliser_);
    SpiegelungP(&onceLowPassed_);
}

void RauschfilterLM003::OrientPhasePlanes(int rows, int columns)
{
    RauschfilterLM001::OrientPhasePlanes(rows, columns);
    for (CI2Matrix* plane : {&normaliser_, &onceLowPassed_}) {
        plane->Rows = rows;
        plane->Columns = columns;
    }
}

int RauschfilterLM003::FilterA3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5,
                                 CI2Matrix* p6, int threshold, int type1, int radius1, int type2, int radius2)
{
    CI2Matrix* const p[6] = {p1, p2, p3, p4, p5, p6};
    SmoothedPasses(p, {false, threshold, 0}, type1, radius1, type2, radius2, 1, MeasureOf(false));
    return 0;
}

int RauschfilterLM003::FilterB3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5,
                                 CI2Matrix* p6, int greenThreshold, int combinedThreshold, int type3, int radius3,
                                 int type4, int radius4)
{
    CI2Matrix* const p[6] = {p1, p2, p3, p4, p5, p6};
    SmoothedPasses(p, {true, combinedThreshold, greenThreshold}, type3, radius3, type4, radius4, ColourIterations(),
                   MeasureOf(true));
    return 0;
}

void RauschfilterLM003::SmoothedPasses(CI2Matrix* const p[6], Thresholds t, int type1, int radius1, int type2,
                                       int radius2, int iterations, Measure measure)
{
    for (int n = iterations; n >= 1; --n) {
        TPFilterZ(type1, radius1, p[0], p[5]);
        UpdateUeberwachung(t.colour ? "TP3" : "TP1", type1, radius1);
        TPFilterZ(type2, radius2, p[5], p[1]);
        UpdateUeberwachung(t.colour ? "TP4" : "TP2", type2, radius2);
        StructureMeasure(p[5], p[1], measure);
        UpdateUeberwachung(measure == Measure::Difference ? "BildDifferenzAbsolut" : "WichtungsBerechnung", 0, 0);
        TPFilterZ(type2, radius2, p[1], p[2]);
        UpdateUeberwachung(t.colour ? "TP4W" : "TP2W", type2, radius2);
        WeightedMeanSteps(p, p[5], t, radius2);
        if (n >= 2) {
            SchnelleBildCopy(p[3], p[0]);
            UpdateUeberwachung("SchnelleBildCopy", t.green, 0);
        }
    }
    // Without an iteration the input goes on unfiltered, never stale data.
    if (iterations < 1)
        SchnelleBildCopy(p[0], p[3]);
    TransposeResult(p, t);
}

void RauschfilterLM003::StructureMeasure(CI2Matrix* once, CI2Matrix* twice, Measure)
{
    BildDifferenzAbsolut(once, twice);
}

void RauschfilterLM003::WeightedMeanSteps(CI2Matrix* const p[6], CI2Matrix* values, Thresholds t, int radius)
{
    SchnelleBildCopy(p[2], p[3]);
    GrauwertKomplement(t.own, p[3]);
    UpdateUeberwachung("Komplement", t.own, t.own);
    TPFilterZ(2, radius, p[3], p[4]);
    UpdateUeberwachung("FilterNormierung", 2, radius);
    TPFilter2Z(radius, values, p[1], p[3], p[4]);
    UpdateUeberwachung("FilterNormierung", radius, radius);
    SchnelleBildCopy(p[1], p[3]);
    UpdateUeberwachung("SchnelleBildCopy", t.colour ? t.green : t.own, 0);
    if (t.colour) {
        WichtungsFilterB(p[0], p[3], greenWeight_, t.green, p[2], t.own);
        UpdateUeberwachung("WichtungsFilterBT", t.green, t.own);
    } else {
        WichtungsFilterA(p[0], p[3], p[2], t.own);
        UpdateUeberwachung("WichtungsFilterAT", t.own, 0);
    }
}

void RauschfilterLM003::TransposeResult(CI2Matrix* const p[6], Thresholds t)
{
    Spiegelung(p[3], p[1]);
    UpdateUeberwachung("BildSpiegelung", t.colour ? t.green : t.own, 0);
}

int RauschfilterLM003::TPFilter2Z(int radius, CI2Matrix* values, CI2Matrix* out, CI2Matrix* weights,
                                  CI2Matrix* normaliser)
{
    WeightedLinePass(radius, values, out, weights, normaliser, false);
    return 0;
}

int RauschfilterLM003::TPFilter2S(int radius, CI2Matrix* values, CI2Matrix* out, CI2Matrix* weights,
                                  CI2Matrix* normaliser)
{
    WeightedLinePass(radius, values, out, weights, normaliser, true);
    return 0;
}

int RauschfilterLM003::ParameterExit()
{
    RauschfilterLM001::ParameterExit();
    normaliser_.Clear();
    onceLowPassed_.Clear();
    return 0;
}

int RauschfilterLM003::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 65;
}

int RauschfilterLM003::GetMaxSendCount0(CBereich_Offset*, CI2Matrix*)
{
    return 21;
}
