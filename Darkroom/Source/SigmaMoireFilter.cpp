#include "SigmaMoireFilter.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen0.h"
#include "BildArithmetik.h"
#include "CTimeTable.h"
#include "FarbVektorFunktionen.h"
#include "ImageChecks.h"
#include "KastenFilter.h"
#include "MoireRunSteps.h"
#include "SchnelleMittelung.h"

#include <initializer_list>
#include <new>

namespace {

constexpr int kWorkFailed = 2;
constexpr int kWindowTooLarge = 7;
constexpr int kSizesDiffer = 8;
constexpr int kUnitsOfBase = 26;
constexpr int kUnitsOfDerived = 23;

// A filter step's refusal as the run's error: -1 sizes, the others a window
// or distance that does not fit.
void ThrowIfRefused(int result)
{
    if (result == -1)
        throw kSizesDiffer;
    if (result < 0)
        throw kWindowTooLarge;
}

// Out planes that share pixels with one another or with an in plane are
// refused; an out plane may only be its own channel's in plane itself.
void CheckSeparate(std::initializer_list<CI2Matrix*> outs, std::initializer_list<CI2Matrix*> ins, bool ownChannel)
{
    std::size_t i = 0;
    for (CI2Matrix* out : outs) {
        std::size_t j = 0;
        for (CI2Matrix* in : ins) {
            const bool same = ownChannel && i == j && out->Pixels == in->Pixels && darkroom::SameSize(out, in);
            if (!same && darkroom::Overlaps(out, in))
                throw kSizesDiffer;
            ++j;
        }
        std::size_t k = 0;
        for (CI2Matrix* other : outs)
            if (k++ > i && darkroom::Overlaps(out, other))
                throw kSizesDiffer;
        ++i;
    }
}

}  // namespace

SigmaMoireFilter000::SigmaMoireFilter000()
    : MemberAlgorithm({{0, 10, 1, kNoLimit}, {1, 20, 1, kNoLimit}}, {}, true),
      inRed_(nullptr),
      rows_(0),
      columns_(0),
      entry_(0)
{
}

SigmaMoireFilter000::~SigmaMoireFilter000() = default;

int SigmaMoireFilter000::FilterLength()
{
    int ints[2] = {};
    GetParameter(ints, nullptr);
    return ints[0];
}

int SigmaMoireFilter000::Threshold()
{
    int ints[2] = {};
    GetParameter(ints, nullptr);
    return ints[1];
}

int SigmaMoireFilter000::UpdateZeitTabelle(const char* label)
{
    darkroom::AddRunStep(GetZeitTabelle(), entry_, label, rows_, columns_);
    return 1;
}

void SigmaMoireFilter000::Step(const char* label)
{
    UpdateZeitTabelle(label);
    if (Monitor)
        Monitor->UpdatePixelCounter(kPixelsPerStep);
}

int SigmaMoireFilter000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kUnitsOfBase;
}

int SigmaMoireFilter003::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kUnitsOfDerived;
}

int SigmaMoireFilter004::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return kUnitsOfDerived;
}

int SigmaMoireFilter000::ParameterInitUndCheck()
{
    const std::size_t n = static_cast<std::size_t>(darkroom::PixelCount(inRed_));
    CI2Matrix* planes[3] = {&work_, &sum_, &channel_};
    try {
        for (int k = 0; k < 3; ++k) {
            workPixels_[k].assign(n, 0);
            planes[k]->Init(rows_, columns_, workPixels_[k].data());
        }
    } catch (const std::bad_alloc&) {
        return kWorkFailed;
    }
    return 0;
}

int SigmaMoireFilter000::ParameterExit()
{
    for (CI2Matrix* plane : {&work_, &sum_, &channel_})
        plane->Init(0, 0, nullptr);
    for (std::vector<unsigned short>& pixels : workPixels_)
        std::vector<unsigned short>().swap(pixels);
    return 1;
}

int SigmaMoireFilter000::Begin(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue)
{
    inRed_ = inRed;
    if (Monitor)
        Monitor->SetSendCountIntervall(kPixelsPerStep);
    if (CTimeTable* table = GetZeitTabelle())
        table->Reset();
    entry_ = 0;
    rows_ = darkroom::IsPlane(inRed) ? inRed->Rows : 0;
    columns_ = darkroom::IsPlane(inRed) ? inRed->Columns : 0;
    UpdateZeitTabelle("Start Sigma");
    for (const CI2Matrix* in : {inRed, inGreen, inBlue})
        if (!darkroom::IsPlane(in))
            return kSizesDiffer;
    return ParameterInitUndCheck();
}

template <typename Body>
int SigmaMoireFilter000::Run(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, Body&& body)
{
    const int code = Begin(inRed, inGreen, inBlue);
    if (code != 0) {
        ParameterExit();
        return code;
    }
    try {
        body();
    } catch (int thrown) {
        ParameterExit();
        return thrown;
    }
    ParameterExit();
    return 0;
}

void SigmaMoireFilter000::LocalSigma(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out)
{
    const int length = FilterLength();
    KastenFilter000().KastenMittelung(length, in, out);
    Step(darkroom::StepLabel("Klassifizierung Kasten0 Len = ", length).text);
    ThrowIfRefused(BildDifferenzAbsolut(in, out));
    Step("Klassifizierung BildDifferenzAbsolut");
    ThrowIfRefused(KastenFilter002().KastenMittelung(length, out, work));
    Step(darkroom::StepLabel("Klassifizierung Kasten2 Len = ", length).text);
}

void SigmaMoireFilter000::Klassifizierung(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out)
{
    const int length = FilterLength();
    LocalSigma(in, work, out);
    KastenFilter000().KastenMittelung(length, work, out);
    Step(darkroom::StepLabel("Klassifizierung Kasten0 Len = ", length).text);
    ThrowIfRefused(BildDifferenzAbsolut(work, out));
    Step("Klassifizierung BildDifferenzAbsolut");
}

void SigmaMoireFilter003::Klassifizierung(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out)
{
    const int distance = 2 * FilterLength();
    LocalSigma(in, work, out);
    ThrowIfRefused(ParallelerGradientenBetragRelativ(distance, work, out));
    Step(darkroom::StepLabel("Klassifizierung ParallelerGradientenBetragRelativ Len = ", distance).text);
}

void SigmaMoireFilter004::Klassifizierung(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out)
{
    const int distance = 2 * FilterLength();
    LocalSigma(in, work, out);
    ThrowIfRefused(ParallelerGradientenBetragRelativ1(distance, work, out));
    Step(darkroom::StepLabel("Klassifizierung ParallelerGradientenBetragRelativ1 Len = ", distance).text);
}

void SigmaMoireFilter000::Korrektur(CI2Matrix* plane, CI2Matrix* work, CI2Matrix* measure)
{
    const int length = FilterLength();
    const int threshold = Threshold();
    KastenFilter000().KastenMittelung(length, plane, work);
    Step(darkroom::StepLabel("Korrektur Kasten0 Len = ", length).text);
    if (!darkroom::SameSize(measure, plane))
        throw kSizesDiffer;
    const long long n = darkroom::PixelCount(plane);
    unsigned short* p = plane->Pixels;
    const unsigned short* w = work->Pixels;
    const unsigned short* m = measure->Pixels;
    for (long long i = 0; i < n; ++i)
        p[i] = m[i] < threshold ? w[i] : p[i];
    Step(darkroom::StepLabel("Korrektur Differenz Swl = ", threshold).text);
}

void SigmaMoireFilter000::AddMeasure(CI2Matrix* plane, CI2Matrix* sum)
{
    // BildSumme refuses a max grey below 2; the sum then keeps what it has.
    BildSumme(MaxGrau, plane, sum);
}

int SigmaMoireFilter000::Korrektur(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                                   CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return Run(inRed, inGreen, inBlue, [&] {
        const darkroom::StepLabel sumLabel("Korrektur BildSumme GwMax = ", MaxGrau);
        Klassifizierung(inRed, &work_, &sum_);
        Klassifizierung(inGreen, &work_, &channel_);
        AddMeasure(&channel_, &sum_);
        Step(sumLabel.text);
        Klassifizierung(inBlue, &work_, &channel_);
        AddMeasure(&channel_, &sum_);
        Step(sumLabel.text);

        for (const CI2Matrix* out : {outRed, outGreen, outBlue})
            if (!darkroom::IsPlane(out) || !darkroom::SameSize(out, inRed))
                throw kSizesDiffer;
        CheckSeparate({outRed, outGreen, outBlue}, {inRed, inGreen, inBlue}, true);
        SchnelleBildCopy(inRed, outRed);
        Step("Korrektur SchnelleBildCopy");
        SchnelleBildCopy(inGreen, outGreen);
        Step("Korrektur SchnelleBildCopy");
        SchnelleBildCopy(inBlue, outBlue);
        Step("Korrektur SchnelleBildCopy");

        Farb_Ton1(outRed, outGreen, outBlue, kChromaScale);
        Step(darkroom::StepLabel("Farb_Ton1  GwMax = ", kChromaScale).text);
        Korrektur(outRed, &work_, &sum_);
        Korrektur(outBlue, &work_, &sum_);
        Farb_Ton1Invers(outRed, outGreen, outBlue, kChromaScale);
        Step(darkroom::StepLabel("Farb_Ton1Invers  GwMax = ", kChromaScale).text);
    });
}

int SigmaMoireFilter000::Homogenitaet(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                                      CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    return Run(inRed, inGreen, inBlue, [&] {
        for (const CI2Matrix* out : {outRed, outGreen, outBlue})
            if (!darkroom::IsPlane(out))
                throw kSizesDiffer;
        CheckSeparate({outRed, outGreen, outBlue}, {inRed, inGreen, inBlue}, false);
        Klassifizierung(inRed, &work_, outRed);
        Klassifizierung(inGreen, &work_, outGreen);
        Klassifizierung(inBlue, &work_, outBlue);
    });
}

int SigmaMoireFilter000::Homogenitaet(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* out)
{
    return Run(inRed, inGreen, inBlue, [&] {
        if (!darkroom::IsPlane(out))
            throw kSizesDiffer;
        CheckSeparate({out}, {inRed, inGreen, inBlue}, false);
        Klassifizierung(inRed, &work_, &sum_);
        Klassifizierung(inGreen, &work_, out);
        AddMeasure(&sum_, out);
        Klassifizierung(inBlue, &work_, &sum_);
        AddMeasure(&sum_, out);
    });
}
