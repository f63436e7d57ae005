#include "FarbGlaettung.h"

#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "FilterSteps.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

constexpr int kMostIterations = 10;
constexpr int kMaxGrey = 0x3fff;
constexpr int kIterationsIndex = 4;
constexpr int kThresholdIndex = 6;
constexpr int kSecondDiagonal = 32768;  // slot flag: the (C + 1) diagonal
constexpr unsigned short kAllMarks = 0x0101;
constexpr int kMargin = 4;  // sites and gaps keep this far from the border

}  // namespace

FarbGlaettung000::FarbGlaettung000() : FarbGlaettung000({}) {}

FarbGlaettung000::FarbGlaettung000(std::initializer_list<IntSlot> ints)
    : MemberAlgorithm(ints, {}, true), planes_{}, rows_(0), columns_(0), entry_(0)
{
    MaxGrau = kMaxGrey;
}

int FarbGlaettung000::Glaettung(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* redOut,
                                CI2Matrix* marks, CI2Matrix* blueOut)
{
    if (!darkroom::UsablePlanes({red, green, blue, redOut, marks, blueOut}))
        return -1;
    CI2Matrix* const planes[6] = {red, green, blue, redOut, marks, blueOut};
    std::copy(planes, planes + 6, planes_);
    rows_ = red->Rows;
    columns_ = red->Columns;
    try {
        darkroom::StartFilterSteps(Monitor);
        entry_ = 0;
        if (CTimeTable* table = GetZeitTabelle())
            table->Reset();
        UpdateZeitTabelle("Start Glaettung");
        Chromaticities();
        Step("FarbtonBerechnung ");
        Smoothing();
        SchnelleBildCopy(green, marks);
        Step("SchnelleBildCopy ");
        Interpolation(IntegerInterpolation() && MaxGrau < 0x4000);
        Step("FarbtonInterpolation ");
        Colours();
        Step("FarbBerechnung ");
    } catch (int code) {
        return code;
    }
    return 0;
}

int FarbGlaettung000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 4;
}

void FarbGlaettung000::UpdateZeitTabelle(const char* label)
{
    CTimeTable* table = GetZeitTabelle();
    if (!table)
        return;
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, "%s : %d %d %d %d ", label ? label : "", rows_, columns_, 0, 0);
    table->AddEintrag(entry_++, text);
}

void FarbGlaettung000::Step(const char* label)
{
    UpdateZeitTabelle(label);
    darkroom::ReportFilterStep(Monitor);
}

void FarbGlaettung000::Smoothing() {}

bool FarbGlaettung000::IntegerInterpolation() const
{
    return false;
}

int FarbGlaettung000::PikDetektion(const unsigned short* p, int offset)
{
    const int a = p[0];
    const int before = p[-offset];
    const int after = p[offset];
    if (a > std::max(before, after))
        return a - std::max(before, after);
    if (a < std::min(before, after))
        return std::min(before, after) - a;
    return 0;
}

int FarbGlaettung000::FarbtonGlaettung(const unsigned short* hue, const unsigned short* green, int offset)
{
    const std::int64_t before = hue[-offset];
    const std::int64_t after = hue[offset];
    const std::int64_t g = green[0];
    const std::int64_t dBefore = std::llabs(g - green[-offset]);
    const std::int64_t dAfter = std::llabs(g - green[offset]);
    if (dBefore + dAfter == 0)
        return static_cast<int>((before + after) >> 1);
    return static_cast<int>((after * dBefore + before * dAfter) / (dBefore + dAfter));
}

void FarbGlaettung000::Chromaticities()
{
    const long long n = darkroom::PixelCount(planes_[0]);
    for (long long i = 0; i < n; ++i) {
        const std::int64_t r = planes_[0]->Pixels[i];
        const std::int64_t b = planes_[2]->Pixels[i];
        const std::int64_t sum = r + planes_[1]->Pixels[i] + b;
        planes_[3]->Pixels[i] = static_cast<unsigned short>(sum == 0 ? 0 : r * kScale / sum);
        planes_[5]->Pixels[i] = static_cast<unsigned short>(sum == 0 ? 0 : b * kScale / sum);
    }
}

namespace {

// One gap's chromaticity from its four neighbours, the green differences
// weighing them: T is float for the single-precision form, std::int64_t for
// the integer form.
template <typename T>
unsigned short GapValue(const unsigned short* h, long long columns, T dvBefore, T dvAfter, T dhBefore, T dhAfter)
{
    const auto half = [](T a) { return std::is_integral<T>::value ? T(static_cast<std::int64_t>(a) >> 1) : a / 2; };
    const auto magnitude = [](T a) { return a < 0 ? -a : a; };
    const auto estimate = [&](T before, T after, T wBefore, T wAfter) {
        return wBefore + wAfter == 0 ? half(before + after) : (after * wBefore + before * wAfter) / (wBefore + wAfter);
    };
    const auto activity = [&](T before, T after, T farBefore, T farAfter, T e) {
        return magnitude(after + before - 2 * e) + magnitude(after - before) +
               (magnitude(farAfter - after) + magnitude(before - farBefore)) / 4;
    };
    const T up = h[-columns], down = h[columns], left = h[-1], right = h[1];
    const T ev = estimate(up, down, dvBefore, dvAfter);
    const T eh = estimate(left, right, dhBefore, dhAfter);
    const T ah = activity(left, right, T(h[-3]), T(h[3]), eh);
    const T av = activity(up, down, T(h[-3 * columns]), T(h[3 * columns]), ev);
    const T result = ah + av == 0 ? half(ev + eh) : (ev * ah + eh * av) / (ah + av);
    return static_cast<unsigned short>(static_cast<std::int64_t>(result));
}

}  // namespace

void FarbGlaettung000::Interpolation(bool integer)
{
    const long long c = columns_;
    const unsigned short* green = planes_[1]->Pixels;
    // The gaps up to column C - 4: the last site of a row may lie in column
    // C - 5, and its slot, which the smoothing used, must get a chromaticity
    // again.
    for (long long y = kMargin; y <= rows_ - 1 - kMargin; ++y)
        for (long long x = kMargin + ((y + kMargin + 1) % 2); x <= columns_ - kMargin; x += 2) {
            const long long i = y * c + x;
            const std::int64_t g = green[i];
            const std::int64_t dv[2] = {std::llabs(g - green[i - c]), std::llabs(g - green[i + c])};
            const std::int64_t dh[2] = {std::llabs(g - green[i - 1]), std::llabs(g - green[i + 1])};
            for (CI2Matrix* plane : {planes_[3], planes_[5]}) {
                unsigned short* h = plane->Pixels + i;
                *h = integer ? GapValue<std::int64_t>(h, c, dv[0], dv[1], dh[0], dh[1])
                             : GapValue<float>(h, c, static_cast<float>(dv[0]), static_cast<float>(dv[1]),
                                               static_cast<float>(dh[0]), static_cast<float>(dh[1]));
            }
        }
}

void FarbGlaettung000::Colours()
{
    const std::int64_t k = kScale;
    const std::int64_t max = MaxGrau;
    const long long n = darkroom::PixelCount(planes_[0]);
    for (long long i = 0; i < n; ++i) {
        const std::int64_t g = planes_[4]->Pixels[i];
        std::int64_t f = planes_[3]->Pixels[i];
        std::int64_t b = planes_[5]->Pixels[i];
        const std::int64_t h = f + b;
        std::int64_t l = 1;
        if (h < k) {
            l = k - h;
        } else {
            b = b * k / h;
            f = f * k / h;
        }
        const std::int64_t m = std::min(g * k / l, 2 * k + g);
        const std::int64_t blue = m < 1 ? 0 : b * m / k;
        const std::int64_t red = m < 1 ? 0 : f * m / k;
        planes_[3]->Pixels[i] = static_cast<unsigned short>(std::clamp<std::int64_t>(red, 0, std::max<std::int64_t>(max, 0)));
        planes_[5]->Pixels[i] = static_cast<unsigned short>(std::clamp<std::int64_t>(blue, 0, std::max<std::int64_t>(max, 0)));
    }
}

FarbGlaettung001::FarbGlaettung001()
    : FarbGlaettung000({{kIterationsIndex, 2, 0, kMostIterations}, {kThresholdIndex, 100, 0, kNoLimit}})
{
}

int FarbGlaettung001::Iterations() const
{
    int ints[kThresholdIndex + 1] = {};
    const_cast<FarbGlaettung001*>(this)->GetParameter(ints, nullptr);
    return ints[kIterationsIndex];
}

int FarbGlaettung001::Threshold() const
{
    int ints[kThresholdIndex + 1] = {};
    const_cast<FarbGlaettung001*>(this)->GetParameter(ints, nullptr);
    return ints[kThresholdIndex];
}

int FarbGlaettung001::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 2 * Iterations() + 4;
}

void FarbGlaettung001::Smoothing()
{
    std::fill_n(planes_[4]->Pixels, darkroom::PixelCount(planes_[4]), kAllMarks);
    const int threshold = Threshold();
    for (int n = Iterations(); n > 0; --n) {
        Marking(threshold);
        Step("GlaettungsMarkierung ");
        Iteration();
        Step("GlaettungsIteration ");
    }
}

namespace {

// Visits the sites (row + column even) at least kMargin from the border in
// raster order with their index and red mark cell.
template <typename Visit>
void ForEachSite(int rows, int columns, Visit&& visit)
{
    const long long c = columns;
    for (long long y = kMargin; y <= rows - 1 - kMargin; ++y)
        for (long long x = kMargin + (y % 2); x <= columns - 1 - kMargin; x += 2)
            visit(y * c + x, y * c + x - (y - kMargin) % 2);
}

}  // namespace

void FarbGlaettung001::Marking(int threshold)
{
    const int up = columns_ - 1;
    const int down = columns_ + 1;
    const unsigned short* green = planes_[1]->Pixels;
    unsigned short* marks = planes_[4]->Pixels;
    const auto examine = [&](unsigned short* hue, long long site, long long markCell) {
        const unsigned short* h = hue + site;
        const int a = PikDetektion(h, up);
        const int b = PikDetektion(h, down);
        int result = 0;
        if (a > threshold && b > threshold) {
            const std::int64_t before = FarbtonGlaettung(h, green + site, up);
            const std::int64_t after = FarbtonGlaettung(h, green + site, down);
            const std::int64_t v = (a * before + b * after) / (a + b);
            result = static_cast<int>(b > a ? v + kSecondDiagonal : v);
        } else if (a > threshold) {
            result = FarbtonGlaettung(h, green + site, up);
        } else if (b > threshold) {
            result = FarbtonGlaettung(h, green + site, down) + kSecondDiagonal;
        } else {
            marks[markCell] = 0;
        }
        hue[site + 1] = static_cast<unsigned short>(result);
    };
    ForEachSite(rows_, columns_, [&](long long site, long long redMark) {
        examine(planes_[3]->Pixels, site, redMark);
        if (marks[redMark + 1] != 0)
            examine(planes_[5]->Pixels, site, redMark + 1);
    });
}

void FarbGlaettung001::Iteration()
{
    const long long up = columns_ - 1;
    const long long down = columns_ + 1;
    unsigned short* marks = planes_[4]->Pixels;
    const auto refine = [&](unsigned short* hue, long long site, long long markCell) {
        const long long slot = site + 1;
        const int s = hue[slot];
        if (s == 0)
            return;
        for (long long offset : {-up, up, -down, down})
            marks[markCell + offset] = 1;
        const bool second = s >= kSecondDiagonal;
        const int v = second ? s - kSecondDiagonal : s;
        const long long diagonal = second ? down : up;
        if (hue[slot - diagonal] == 0 && hue[slot + diagonal] == 0)
            hue[site] = static_cast<unsigned short>(v);
        else
            hue[site] = static_cast<unsigned short>((hue[site] + 3 * v) >> 2);
    };
    ForEachSite(rows_, columns_, [&](long long site, long long redMark) {
        refine(planes_[3]->Pixels, site, redMark);
        refine(planes_[5]->Pixels, site, redMark + 1);
    });
}

bool FarbGlaettung002::IntegerInterpolation() const
{
    return true;
}
