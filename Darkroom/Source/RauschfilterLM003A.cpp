#include "RauschfilterLM003A.h"

#include "BVAlgorithmen0.h"
#include "Gradienten.h"
#include "ImageChecks.h"
#include "WurzelLuts000.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

using darkroom::IsPlane;
using darkroom::PixelCount;
using darkroom::SameSize;

namespace {

constexpr int kDefaultKnee = 256;
constexpr int kDefaultScale = 6;
constexpr int kDefaultShift = 6;

}  // namespace

// ---- RauschfilterLM003A ----

RauschfilterLM003A::RauschfilterLM003A() : iterations_(1) {}

int RauschfilterLM003A::ColourIterations() const
{
    return iterations_;
}

int RauschfilterLM003A::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    // Filter B records 10 steps an iteration (one, the transposition, when
    // there is none) in each of its four calls.
    const long long perCall = iterations_ >= 1 ? 10LL * iterations_ : 1;
    return static_cast<int>(std::min<long long>(4 * perCall + 25, std::numeric_limits<int>::max()));
}

int RauschfilterLM003A::GetMaxSendCount0(CBereich_Offset*, CI2Matrix*)
{
    return 21;
}

int RauschfilterLM003A::SetParameter(int* ints, double* doubles)
{
    if (RauschfilterLM000::SetParameter(ints, doubles) != 1)
        return -1;
    iterations_ = ints[kIterationsIndex];
    return 1;
}

int RauschfilterLM003A::GetParameter(int* ints, double* doubles)
{
    if (RauschfilterLM000::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kIterationsIndex] = iterations_;
    return 1;
}

// ---- RauschfilterLM003B ----

RauschfilterLM003B::RauschfilterLM003B()
    : knee_(kDefaultKnee), scale_(kDefaultScale), shift_(kDefaultShift), luts_(nullptr)
{
}

RauschfilterLM003B::Measure RauschfilterLM003B::MeasureOf(bool colour) const
{
    return colour ? Measure::ColourNormalised : Measure::BrightnessNormalised;
}

int RauschfilterLM003B::SetParameter(int* ints, double* doubles)
{
    if (RauschfilterLM003A::SetParameter(ints, doubles) != 1)
        return -1;
    knee_ = ints[kKneeIndex];
    scale_ = ints[kScaleIndex];
    shift_ = ints[kShiftIndex];
    UpdateLutWurzel();
    return 1;
}

int RauschfilterLM003B::GetParameter(int* ints, double* doubles)
{
    if (RauschfilterLM000::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kKneeIndex] = knee_;
    ints[kScaleIndex] = scale_;
    ints[kShiftIndex] = shift_;
    return 1;
}

int RauschfilterLM003B::SetParameterHKIA(int* ints, double* doubles)
{
    const int result = RauschfilterLM003A::SetParameterHKIA(ints, doubles);
    UpdateLutWurzel();
    return result;
}

int RauschfilterLM003B::SetLutWurzel(WurzelLuts000* luts)
{
    luts_ = luts;
    UpdateLutWurzel();
    return 0;
}

int RauschfilterLM003B::UpdateLutWurzel()
{
    if (!luts_)
        return 1;
    luts_->UpdateLutWurzel(knee_, scale_, shift_, maxGrey_);
    return 0;
}

void RauschfilterLM003B::StructureMeasure(CI2Matrix* once, CI2Matrix* twice, Measure measure)
{
    const unsigned short* table = luts_ ? luts_->InverseRootLut : nullptr;
    if (measure == Measure::Difference || !table || !IsPlane(once) || !IsPlane(twice) || !SameSize(once, twice)) {
        // Without tables the measure is the plain difference.
        RauschfilterLM003A::StructureMeasure(once, twice, measure);
        return;
    }
    // Look-ups are clamped to the table, which holds max grey + 1 entries.
    const long long last = std::min<long long>(maxGrey_, luts_->MaxGrey);
    const int shift = shift_ & 31;
    const long long n = PixelCount(once);
    const unsigned short* u = once->Pixels;
    unsigned short* v = twice->Pixels;
    for (long long i = 0; i < n; ++i) {
        const long long key = measure == Measure::BrightnessNormalised ? v[i] : std::llabs(v[i] - static_cast<long long>(maxGrey_));
        const long long index = std::clamp<long long>(key, 0, std::max(last, 0LL));
        const std::int64_t product = static_cast<std::int64_t>(std::abs(u[i] - v[i])) * table[index];
        v[i] = static_cast<unsigned short>((product >> shift) & 0xffff);
    }
}

int RauschfilterLM003B::WichtungsBerechnung(CI2Matrix* once, CI2Matrix* twice)
{
    StructureMeasure(once, twice, Measure::BrightnessNormalised);
    return 0;
}

int RauschfilterLM003B::WichtungsBerechnung2(CI2Matrix* once, CI2Matrix* twice)
{
    StructureMeasure(once, twice, Measure::ColourNormalised);
    return 0;
}

// ---- RauschfilterLM003C ----

RauschfilterLM003C::RauschfilterLM003C() : factors_{1.0, 1.0, 1.0} {}

int RauschfilterLM003C::SetParameterHKIA(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    RauschfilterLM003B::SetParameterHKIA(ints, doubles);
    std::copy_n(doubles, 3, factors_);
    double largest = factors_[0];
    if (factors_[1] > largest)
        largest = factors_[1];
    if (factors_[2] > largest)
        largest = factors_[2];
    if (largest > 0) {
        int* thresholds[3] = {&redThreshold_, &greenThreshold_, &blueThreshold_};
        for (int i = 0; i < 3; ++i)
            if (factors_[i] > 0)
                *thresholds[i] = darkroom::TruncateToInt(*thresholds[i] * largest / factors_[i] + 0.5);
    }
    return 0;
}

int RauschfilterLM003C::GetParameterHKIA(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    RauschfilterLM003B::GetParameterHKIA(ints, doubles);
    std::copy_n(factors_, 3, doubles);
    return 1;
}

// ---- RauschfilterLM013 ----

int RauschfilterLM013::FilterA3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5,
                                 CI2Matrix* p6, int threshold, int type1, int radius1, int, int radius2)
{
    CI2Matrix* const p[6] = {p1, p2, p3, p4, p5, p6};
    HorizontalPass(p, {false, threshold, 0}, type1, radius1, radius2);
    return 0;
}

int RauschfilterLM013::FilterB3Z(CI2Matrix* p1, CI2Matrix* p2, CI2Matrix* p3, CI2Matrix* p4, CI2Matrix* p5,
                                 CI2Matrix* p6, int greenThreshold, int combinedThreshold, int type3, int radius3,
                                 int, int radius4)
{
    CI2Matrix* const p[6] = {p1, p2, p3, p4, p5, p6};
    HorizontalPass(p, {true, combinedThreshold, greenThreshold}, type3, radius3, radius4);
    return 0;
}

void RauschfilterLM013::HorizontalPass(CI2Matrix* const p[6], Thresholds t, int type1, int radius1, int radius2)
{
    TPFilterZ(type1, radius1, p[0], p[5]);
    UpdateUeberwachung(t.colour ? "TP3" : "TP1", type1, radius1);
    AbsDifferenzWaagerecht2(p[5], p[2]);
    UpdateUeberwachung("AbsDifferenzWaagerecht2", 0, 0);
    WeightedMeanSteps(p, p[0], t, radius2);
    TransposeResult(p, t);
}
