#include "RauschfilterLM000.h"

#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "FarbDifferenzen.h"
#include "FilterSteps.h"
#include "Gradienten.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using darkroom::CheckStep;
using darkroom::IsPlane;
using darkroom::Overlaps;
using darkroom::PixelCount;
using darkroom::SameSize;
using darkroom::UsablePlanes;

namespace {

constexpr int kMaxGrey = 0x3fff;
constexpr int kDefaultThreshold = 128;

// The blend of x and s with x weighted w / t (0 <= w < t), truncated.
inline unsigned short Blend(std::int64_t x, std::int64_t s, std::int64_t w, std::int64_t t)
{
    return static_cast<unsigned short>((x * w + s * (t - w)) / t);
}

// The gradient leaves a frame of 2 pixels unwritten; each frame pixel takes
// the measure of the nearest written one (0 when none is written), so the
// result never depends on what the plane held before.
void FillGradientFrame(CI2Matrix* p)
{
    constexpr int kFrame = 2;
    const int rows = p->Rows;
    const int columns = p->Columns;
    const bool inner = rows > 2 * kFrame && columns > 2 * kFrame;
    for (int r = 0; r < rows; ++r) {
        const bool frameRow = r < kFrame || r >= rows - kFrame;
        unsigned short* row = darkroom::RowOf(p, r);
        const unsigned short* source = inner ? darkroom::RowOf(p, std::clamp(r, kFrame, rows - kFrame - 1)) : nullptr;
        for (int c = 0; c < columns; ++c) {
            if (!frameRow && c == kFrame && columns - kFrame > c)
                c = columns - kFrame;
            row[c] = inner ? source[std::clamp(c, kFrame, columns - kFrame - 1)] : 0;
        }
    }
}

// The structure measure of the gradient variant: the distance-2 gradient of
// the first low-pass (in out) into work.
void GradientMeasure(CI2Matrix*, CI2Matrix* out, CI2Matrix* work)
{
    SchnellerGradient2(out, work);
    FillGradientFrame(work);
}

}  // namespace

RauschfilterLM000::RauschfilterLM000()
    : in_{nullptr, nullptr, nullptr},
      out_{nullptr, nullptr, nullptr},
      monitor_(nullptr),
      entry_(0),
      table_(nullptr),
      maxGrey_(kMaxGrey),
      lowPass_{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      redThreshold_(kDefaultThreshold),
      greenThreshold_(kDefaultThreshold),
      blueThreshold_(kDefaultThreshold),
      greenWeight_(nullptr)
{
}

RauschfilterLM000::~RauschfilterLM000()
{
    ParameterExit();
}

int RauschfilterLM000::Run(CI2Matrix* const in[3], CI2Matrix* const out[3], const std::function<void()>& work)
{
    // The transposing variants turn the caller's planes; a run that stops
    // half-way gives them their sizes back.
    struct Size
    {
        CI2Matrix* plane;
        int rows;
        int columns;
    } sizes[6];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        in_[i] = in[i];
        out_[i] = out[i];
        for (CI2Matrix* p : {in[i], out[i]})
            if (p)
                sizes[count++] = {p, p->Rows, p->Columns};
    }
    greenWeight_ = nullptr;
    darkroom::StartFilterSteps(monitor_);
    entry_ = 0;
    try {
        UpdateZeitTabelle("Start Filterung");
        ParameterInitUndCheck();
        work();
    } catch (int code) {
        ParameterExit();
        for (int i = 0; i < count; ++i) {
            sizes[i].plane->Rows = sizes[i].rows;
            sizes[i].plane->Columns = sizes[i].columns;
        }
        return code;
    }
    ParameterExit();
    return 0;
}

bool RauschfilterLM000::UsableMosaic(CI2Matrix* in, CI2Matrix* out)
{
    return UsablePlanes({in}) && IsPlane(out) && SameSize(in, out) && in->Rows >= 2 && in->Columns >= 2 &&
           (in->Pixels == out->Pixels || !Overlaps(in, out));
}

void RauschfilterLM000::CreatePlane(CI2Matrix& plane, int rows, int columns)
{
    if (plane.Create(rows, columns) != 0)
        throw kNoMemory;
}

int RauschfilterLM000::CombinedThreshold(int ownThreshold) const
{
    const double g = greenThreshold_;
    const double c = ownThreshold;
    return darkroom::TruncateToInt(std::sqrt(g * g + c * c));
}

int RauschfilterLM000::PhaseThreshold(int phase) const
{
    const int thresholds[4] = {redThreshold_, greenThreshold_, greenThreshold_, blueThreshold_};
    return thresholds[phase];
}

int RauschfilterLM000::Filterung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR, CI2Matrix* outG,
                                 CI2Matrix* outB)
{
    if (!UsablePlanes({inR, inG, inB, outR, outG, outB}) || inR->Rows < 2 || inR->Columns < 2)
        return kSizeMismatch;
    CI2Matrix* const in[3] = {inR, inG, inB};
    CI2Matrix* const out[3] = {outR, outG, outB};
    return Run(in, out, [&] {
        CreatePlanes(inR->Rows, inR->Columns, false);
        FarbDifferenzenPur(&area_, inR, inG, inB, maxGrey_);
        UpdateUeberwachung("FarbDifferenzenPur", maxGrey_, 0);
        const int redThreshold = CombinedThreshold(redThreshold_);
        const int blueThreshold = CombinedThreshold(blueThreshold_);
        for (int pass = 0; pass < PassCount(); ++pass) {
            if (pass > 0)
                TurnPlanes(true);
            // Green's structure measure, left in the red output, becomes the
            // green weight plane of both colour differences.
            PassA(inG, outG, outR, greenThreshold_);
            CheckStep(SchnelleBildCopy(outR, inG));
            greenWeight_ = inG;
            UpdateUeberwachung("SchnelleBildCopy", 0, 0);
            PassB(inR, outR, outB, redThreshold, 4);
            PassB(inB, outB, inR, blueThreshold, 8);
        }
        FarbSummenPurMitGrenze(&area_, outR, outG, outB, maxGrey_);
        UpdateUeberwachung("FarbSummenPur", maxGrey_, 0);
    });
}

int RauschfilterLM000::Filterung(CI2Matrix* in, CI2Matrix* out)
{
    if (!UsablePlanes({in, out}) || in->Rows < 2 || in->Columns < 2)
        return kSizeMismatch;
    CI2Matrix* const ins[3] = {in, nullptr, nullptr};
    CI2Matrix* const outs[3] = {out, nullptr, nullptr};
    return Run(ins, outs, [&] {
        CreatePlanes(in->Rows, in->Columns, true);
        for (int pass = 0; pass < PassCount(); ++pass) {
            if (pass > 0)
                TurnPlanes(false);
            PassA(in, out, &work_, greenThreshold_);
        }
    });
}

int RauschfilterLM000::FilterungBayermask(CI2Matrix* in, CI2Matrix* out)
{
    if (!UsableMosaic(in, out))
        return kSizeMismatch;
    CI2Matrix* const ins[3] = {in, nullptr, nullptr};
    CI2Matrix* const outs[3] = {out, nullptr, nullptr};
    return Run(ins, outs, [&] {
        const int rows = in->Rows / 2;
        const int columns = in->Columns / 2;
        CreatePlanes(rows, columns, true);
        CreatePlane(phase_, rows, columns);
        CreatePlane(phaseResult_, rows, columns);
        darkroom::PassUnpairedEdges(in, out);
        for (int phase = 0; phase < 4; ++phase) {
            OrientPhasePlanes(rows, columns);
            CheckStep(ExtractFarbeAusBayermatrix(phase, in, &phase_));
            for (int pass = 0; pass < PassCount(); ++pass) {
                if (pass > 0)
                    TurnPhase();
                PassA(&phase_, &phaseResult_, &work_, PhaseThreshold(phase));
            }
            CheckStep(CopyFarbeInBayermatrix(phase, &phaseResult_, out));
        }
    });
}

void RauschfilterLM000::CreatePlanes(int rows, int columns, bool withWeight)
{
    if (withWeight)
        CreatePlane(work_, rows, columns);
}

void RauschfilterLM000::PassA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int threshold)
{
    FilterA(in, out, weight, threshold, lowPass_[0], lowPass_[1], lowPass_[2], lowPass_[3]);
}

void RauschfilterLM000::PassB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* weight, int combinedThreshold, int first)
{
    FilterB(in, out, weight, greenThreshold_, combinedThreshold, lowPass_[first], lowPass_[first + 1],
            lowPass_[first + 2], lowPass_[first + 3]);
}

int RauschfilterLM000::PassCount() const
{
    return 1;
}

void RauschfilterLM000::TurnPlanes(bool) {}

void RauschfilterLM000::TurnPhase() {}

void RauschfilterLM000::OrientPhasePlanes(int, int) {}

void RauschfilterLM000::BlendStep(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* structure, Thresholds t,
                                  const char* labelA, const char* labelB)
{
    if (t.colour) {
        WichtungsFilterB(in, lowPassed, greenWeight_, t.green, structure, t.own);
        UpdateUeberwachung(labelB, t.green, t.own);
    } else {
        WichtungsFilterA(in, lowPassed, structure, t.own);
        UpdateUeberwachung(labelA, t.own, 0);
    }
}

namespace {

// The shared shape of filter A and B of the plain filter and of its
// gradient variant: first low-pass, structure measure, second low-pass,
// blend; measure(in, out, work) makes the structure measure in work.
template <typename Measure>
void PlainPass(RauschfilterLM000& f, CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, bool colour, int type1,
               int radius1, int type2, int radius2, bool secondFromInput, Measure&& measure)
{
    f.TPFilter(type1, radius1, in, secondFromInput ? out : work);
    f.UpdateUeberwachung(colour ? "TP3" : "TP1", type1, radius1);
    if (secondFromInput) {
        measure(in, out, work);
        f.UpdateUeberwachung("BildDifferenzAbsolut", 0, 0);
    }
    f.TPFilter(type2, radius2, secondFromInput ? in : work, out);
    f.UpdateUeberwachung(colour ? "TP4" : "TP2", type2, radius2);
    if (!secondFromInput) {
        measure(in, out, work);
        f.UpdateUeberwachung("BildDifferenzAbsolut", 0, 0);
    }
}

}  // namespace

int RauschfilterLM000::FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold, int type1,
                               int radius1, int type2, int radius2)
{
    PlainPass(*this, in, out, work, false, type1, radius1, type2, radius2, false,
              [](CI2Matrix*, CI2Matrix* o, CI2Matrix* w) { BildDifferenzAbsolut(o, w); });
    BlendStep(in, out, work, {false, threshold, 0}, "WichtungsFilterA", "");
    greenWeight_ = work;
    return 0;
}

int RauschfilterLM000::FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int greenThreshold,
                               int combinedThreshold, int type3, int radius3, int type4, int radius4)
{
    PlainPass(*this, in, out, work, true, type3, radius3, type4, radius4, false,
              [](CI2Matrix*, CI2Matrix* o, CI2Matrix* w) { BildDifferenzAbsolut(o, w); });
    BlendStep(in, out, work, {true, combinedThreshold, greenThreshold}, "", "WichtungsFilterB");
    return 0;
}

int RauschfilterLM000::TPFilter(int type, int radius, CI2Matrix* in, CI2Matrix* out)
{
    if (radius < 1) {
        SchnelleBildCopy(in, out);
        return 0;
    }
    darkroom::SmoothPlane(type != 1, radius, in, out);
    return 0;
}

int RauschfilterLM000::WichtungsFilterA(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* structure, int threshold)
{
    if (!IsPlane(in) || !IsPlane(lowPassed) || !SameSize(in, lowPassed))
        return 1;
    if (!IsPlane(structure) || !SameSize(in, structure))
        return 2;
    const long long n = PixelCount(in);
    const unsigned short* x = in->Pixels;
    const unsigned short* d = structure->Pixels;
    unsigned short* s = lowPassed->Pixels;
    for (long long i = 0; i < n; ++i)
        s[i] = d[i] >= threshold ? x[i] : Blend(x[i], s[i], d[i], threshold);
    return 0;
}

int RauschfilterLM000::WeightingPlanes(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* greenStructure,
                                       CI2Matrix* ownStructure)
{
    if (!IsPlane(in) || !IsPlane(lowPassed) || !SameSize(in, lowPassed))
        return 1;
    if (!IsPlane(greenStructure) || !SameSize(in, greenStructure) || !IsPlane(ownStructure) ||
        !SameSize(in, ownStructure))
        return 2;
    return 0;
}

int RauschfilterLM000::WichtungsFilterB(CI2Matrix* in, CI2Matrix* lowPassed, CI2Matrix* greenStructure,
                                        int greenThreshold, CI2Matrix* ownStructure, int combinedThreshold)
{
    if (const int refused = WeightingPlanes(in, lowPassed, greenStructure, ownStructure))
        return refused;
    const long long n = PixelCount(in);
    const std::int64_t tg = greenThreshold;
    const std::int64_t tc = combinedThreshold;
    const unsigned short* x = in->Pixels;
    const unsigned short* f = greenStructure->Pixels;
    const unsigned short* e = ownStructure->Pixels;
    unsigned short* s = lowPassed->Pixels;
    for (long long i = 0; i < n; ++i) {
        if (f[i] > tg || e[i] > tc) {
            s[i] = x[i];
        } else if (f[i] * tc < e[i] * tg) {
            s[i] = Blend(x[i], s[i], f[i], tg);
        } else if (tc > 0) {
            s[i] = Blend(x[i], s[i], e[i], tc);
        } else {
            // Both thresholds 0 and both measures 0: no blend is defined;
            // the pixel keeps its value as weighting A does at threshold 0.
            s[i] = x[i];
        }
    }
    return 0;
}

int RauschfilterLM000::ParameterInitUndCheck()
{
    area_.FirstRow = 0;
    area_.FirstColumn = 0;
    area_.LastRow = in_[0]->Rows - 1;
    area_.LastColumn = in_[0]->Columns - 1;
    return 0;
}

int RauschfilterLM000::ParameterExit()
{
    work_.Clear();
    phase_.Clear();
    phaseResult_.Clear();
    return 0;
}

int RauschfilterLM000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 15;
}

int RauschfilterLM000::GetMaxSendCount0(CBereich_Offset*, CI2Matrix*)
{
    return 4;
}

int RauschfilterLM000::UpdateUeberwachung(const char* label, int a, int b)
{
    darkroom::RecordFilterStep(table_, entry_, monitor_, label, a, b, area_.LastRow + 1);
    return 0;
}

int RauschfilterLM000::UpdateZeitTabelle(const char* label)
{
    darkroom::AddFilterStep(table_, entry_, label, area_.LastRow + 1);
    return 1;
}

int RauschfilterLM000::SetAblaufUeberwachung(AblaufUeberwachung* monitor)
{
    monitor_ = monitor;
    return 1;
}

int RauschfilterLM000::SetZeitTabelle(CTimeTable* table)
{
    table_ = table;
    return 1;
}

int RauschfilterLM000::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    std::copy_n(ints + kFirstLowPassIndex, 12, lowPass_);
    redThreshold_ = ints[kRedThresholdIndex];
    greenThreshold_ = ints[kGreenThresholdIndex];
    blueThreshold_ = ints[kBlueThresholdIndex];
    return 1;
}

int RauschfilterLM000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    std::copy_n(lowPass_, 12, ints + kFirstLowPassIndex);
    ints[kRedThresholdIndex] = redThreshold_;
    ints[kGreenThresholdIndex] = greenThreshold_;
    ints[kBlueThresholdIndex] = blueThreshold_;
    return 1;
}

int RauschfilterLM000::SetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return -1;
    maxGrey_ = ints[0];
    return 1;
}

int RauschfilterLM000::GetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = maxGrey_;
    return 1;
}

int RauschfilterLM010::FilterA(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int threshold, int type1,
                               int radius1, int type2, int radius2)
{
    PlainPass(*this, in, out, work, false, type1, radius1, type2, radius2, true, GradientMeasure);
    BlendStep(in, out, work, {false, threshold, 0}, "WichtungsFilterA", "");
    greenWeight_ = work;
    return 0;
}

int RauschfilterLM010::FilterB(CI2Matrix* in, CI2Matrix* out, CI2Matrix* work, int greenThreshold,
                               int combinedThreshold, int type3, int radius3, int type4, int radius4)
{
    PlainPass(*this, in, out, work, true, type3, radius3, type4, radius4, true, GradientMeasure);
    BlendStep(in, out, work, {true, combinedThreshold, greenThreshold}, "", "WichtungsFilterB");
    return 0;
}
