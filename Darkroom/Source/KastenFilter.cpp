#include "KastenFilter.h"

#include "ImageChecks.h"

#include <climits>
#include <cmath>

using namespace darkroom;

namespace {

// Whether source and destination fit one run; throws 8 or 7 like the checks
// of the family, or returns the code of the form that reports them.
enum class Refusal { None, Size, Radius, Columns, Rows };

Refusal Check(int radius, const CI2Matrix* source, const CI2Matrix* destination)
{
    if (!IsPlane(source) || !IsPlane(destination) || !SameSize(source, destination))
        return Refusal::Size;
    if (radius < 1)
        return Refusal::Radius;
    const long long window = 2LL * radius + 1;
    if (window > source->Columns - 2LL)
        return Refusal::Columns;
    if (window > source->Rows - 2LL)
        return Refusal::Rows;
    if (source->Pixels != destination->Pixels && Overlaps(source, destination))
        return Refusal::Size;
    return Refusal::None;
}

// A helper image of the source's size: the divisor or weight of 003 and 005.
bool Companion(const CI2Matrix* image, const CI2Matrix* source)
{
    return IsPlane(image) && SameSize(image, source);
}

template <typename Run>
void Prepare(Run& run, const CI2Matrix* source, CI2Matrix* destination, int radius)
{
    PrepareRun(run, source->Pixels, destination->Pixels, source->Rows, source->Columns, OddWindow{radius});
}

// Reset of a helper image pointer when the run that set it ends.
struct ClearPointer
{
    CI2Matrix*& pointer;
    ~ClearPointer() { pointer = nullptr; }
};

}  // namespace

// ---- KastenFilter000 ----

KastenFilter000::KastenFilter000() : KastenFilter000(Sums::Fitting) {}

KastenFilter000::KastenFilter000(Sums sums)
    : Ueberwachung(nullptr), source_(nullptr), destination_(nullptr), radius_(0), area_(1), sums_(sums)
{
}

KastenFilter000::~KastenFilter000() = default;

int KastenFilter000::KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination)
{
    radius_ = radius;
    source_ = source;
    destination_ = destination;
    ParameterInitUndCheck();
    RunOddSteps(*this, run_, Ueberwachung);
    return 1;
}

int KastenFilter000::ParameterInitUndCheck()
{
    switch (Check(radius_, source_, destination_)) {
    case Refusal::None: break;
    case Refusal::Size: throw 8;
    default: throw 7;
    }
    const long long window = 2LL * radius_ + 1;
    const long long area = window * window;
    area_ = static_cast<int>(std::min<long long>(area, INT_MAX));
    // Window sums of 16-bit pixels fit 32 bits up to a 181 x 181 window.
    const bool wide = sums_ == Sums::Wide || (sums_ == Sums::Fitting && 65535LL * area > INT_MAX);
    Prepare(run_, source_, destination_, radius_);
    run_.Start(wide);
    return 1;
}

int KastenFilter000::ParameterExit()
{
    run_.Stop();
    return 1;
}

int KastenFilter000::ZeilenFilter0()
{
    run_.SumRow(SourceTerm(run_));
    return 1;
}

int KastenFilter000::ZeilenFilter1()
{
    run_.FirstRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int KastenFilter000::ZeilenFilter2()
{
    run_.NextRow(SourceTerm(run_), OutputWriter(run_, WindowMean(area_)));
    return 1;
}

int KastenFilter000::ZeilenFilter3()
{
    run_.MirroredRow(OutputWriter(run_, WindowMean(area_)));
    return 1;
}

// ---- KastenFilter001 ----

KastenFilter001::KastenFilter001() : KastenFilter000(Sums::Wrapping) {}

KastenFilter001::~KastenFilter001() = default;

auto KastenFilter001::Sum()
{
    return OutputWriter(run_, [](int, auto sum) { return SumValue(sum); });
}

int KastenFilter001::ZeilenFilter0()
{
    run_.SumRow(SourceTerm(run_));
    return 1;
}

int KastenFilter001::ZeilenFilter1()
{
    run_.FirstRow(SourceTerm(run_), Sum());
    return 1;
}

int KastenFilter001::ZeilenFilter2()
{
    run_.NextRow(SourceTerm(run_), Sum());
    return 1;
}

int KastenFilter001::ZeilenFilter3()
{
    run_.MirroredRow(Sum());
    return 1;
}

// ---- KastenFilter002 ----

KastenFilter002::KastenFilter002()
    : Ueberwachung(nullptr), source_(nullptr), destination_(nullptr), radius_(0), area_(1.0f)
{
}

KastenFilter002::~KastenFilter002() = default;

int KastenFilter002::KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination)
{
    radius_ = radius;
    source_ = source;
    destination_ = destination;
    const int check = ParameterInitUndCheck();
    if (check != 1)
        return check;
    RunOddSteps(*this, run_, Ueberwachung);
    return 1;
}

int KastenFilter002::ParameterInitUndCheck()
{
    switch (Check(radius_, source_, destination_)) {
    case Refusal::None: break;
    case Refusal::Size: return -1;
    case Refusal::Radius: return -2;
    case Refusal::Columns: return -3;
    case Refusal::Rows: return -4;
    }
    const float window = static_cast<float>(2 * radius_ + 1);
    area_ = window * window - 1.0f;
    Prepare(run_, source_, destination_, radius_);
    run_.Start(false);
    return 1;
}

int KastenFilter002::ParameterExit()
{
    run_.Stop();
    return 1;
}

auto KastenFilter002::SquareTerm() const
{
    const unsigned short* s = run_.SourceRow();
    return [s](int j) {
        const long long v = s[j];
        return v * v;
    };
}

auto KastenFilter002::Root()
{
    unsigned short* d = run_.OutputRow();
    const float area = area_;
    return [d, area](int x, float sum) {
        // Single-precision updates can leave a small negative sum where the
        // true one is 0.
        float v = 0.0f;
        if (sum > 0.0f) {
            v = static_cast<float>(std::sqrt(static_cast<double>(sum))) / area * 10.0f;
            if (v > 16383.0f)
                v = 16383.0f;
        }
        d[x] = static_cast<unsigned short>(static_cast<int>(v));
    };
}

int KastenFilter002::ZeilenFilter0()
{
    run_.SumRow(SquareTerm());
    return 1;
}

int KastenFilter002::ZeilenFilter1()
{
    run_.FirstRow(SquareTerm(), Root());
    return 1;
}

int KastenFilter002::ZeilenFilter2()
{
    run_.NextRow(SquareTerm(), Root());
    return 1;
}

int KastenFilter002::ZeilenFilter3()
{
    run_.MirroredRow(Root());
    return 1;
}

// ---- KastenFilter003 ----

KastenFilter003::KastenFilter003() : divisor_(nullptr) {}

KastenFilter003::~KastenFilter003() = default;

int KastenFilter003::KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination, CI2Matrix* divisor)
{
    divisor_ = divisor;
    ClearPointer clear{divisor_};
    return KastenFilter000::KastenMittelung(radius, source, destination);
}

int KastenFilter003::ParameterInitUndCheck()
{
    KastenFilter000::ParameterInitUndCheck();
    if (!Companion(divisor_, source_)) {
        ParameterExit();
        throw 8;
    }
    return 1;
}

auto KastenFilter003::Quotient()
{
    const unsigned short* divisor = divisor_->Pixels + run_.output * run_.columns;
    return OutputWriter(run_, [divisor](int x, auto sum) {
        const int d = divisor[x];
        return d > 0 ? darkroom::Quotient(sum, d) : 0;
    });
}

int KastenFilter003::ZeilenFilter0()
{
    run_.SumRow(SourceTerm(run_));
    return 1;
}

int KastenFilter003::ZeilenFilter1()
{
    run_.FirstRow(SourceTerm(run_), Quotient());
    return 1;
}

int KastenFilter003::ZeilenFilter2()
{
    run_.NextRow(SourceTerm(run_), Quotient());
    return 1;
}

int KastenFilter003::ZeilenFilter3()
{
    run_.MirroredRow(Quotient());
    return 1;
}

// ---- KastenFilter005 ----

KastenFilter005::KastenFilter005() : KastenFilter000(Sums::Wide), divisor_(nullptr), weight_(nullptr) {}

KastenFilter005::~KastenFilter005() = default;

int KastenFilter005::KastenMittelung(int radius, CI2Matrix* source, CI2Matrix* destination, CI2Matrix* divisor,
                                     CI2Matrix* weight)
{
    divisor_ = divisor;
    weight_ = weight;
    ClearPointer clearDivisor{divisor_};
    ClearPointer clearWeight{weight_};
    return KastenFilter000::KastenMittelung(radius, source, destination);
}

int KastenFilter005::ParameterInitUndCheck()
{
    KastenFilter000::ParameterInitUndCheck();
    if (!Companion(divisor_, source_) || !Companion(weight_, source_)) {
        ParameterExit();
        throw 8;
    }
    return 1;
}

unsigned short KastenFilter005::GetOriginalPxlWert(unsigned short* destinationPixel)
{
    return source_->Pixels[destinationPixel - destination_->Pixels];
}

auto KastenFilter005::WeightedTerm() const
{
    const unsigned short* s = run_.SourceRow();
    const unsigned short* w = weight_->Pixels + run_.sourceRow * run_.columns;
    return [s, w](int j) { return static_cast<long long>(s[j]) * w[j]; };
}

auto KastenFilter005::Quotient()
{
    const unsigned short* divisor = divisor_->Pixels + run_.output * run_.columns;
    unsigned short* d = run_.OutputRow();
    return [this, divisor, d](int x, auto sum) {
        const int q = divisor[x];
        d[x] = static_cast<unsigned short>(q != 0 ? darkroom::Quotient(sum, q) : GetOriginalPxlWert(d + x));
    };
}

int KastenFilter005::ZeilenFilter0()
{
    run_.SumRow(WeightedTerm());
    return 1;
}

int KastenFilter005::ZeilenFilter1()
{
    run_.FirstRow(WeightedTerm(), Quotient());
    return 1;
}

int KastenFilter005::ZeilenFilter2()
{
    run_.NextRow(WeightedTerm(), Quotient());
    return 1;
}

int KastenFilter005::ZeilenFilter3()
{
    run_.MirroredRow(Quotient());
    return 1;
}
