#include "RauschfilterKrmGlt000.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen0.h"
#include "CKrmGltFilter000.h"
#include "FarbDifferenzen.h"
#include "FilterSteps.h"
#include "ImageChecks.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kMaxGrey = 0x3fff;

}  // namespace

using darkroom::CheckStep;
using darkroom::UsablePlanes;

RauschfilterKrmGlt000::RauschfilterKrmGlt000()
    : in_{nullptr, nullptr, nullptr},
      out_{nullptr, nullptr, nullptr},
      monitor_(nullptr),
      entry_(0),
      table_(nullptr),
      maxGrey_(kMaxGrey),
      greenPasses_(1),
      redPasses_(1),
      bluePasses_(1)
{
}

RauschfilterKrmGlt000::~RauschfilterKrmGlt000()
{
    ParameterExit();
}

template <typename Work>
int RauschfilterKrmGlt000::Run(CI2Matrix* firstIn, Work&& work)
{
    in_[0] = firstIn;
    darkroom::StartFilterSteps(monitor_);
    entry_ = 0;
    try {
        UpdateZeitTabelle("Start Filterung");
        ParameterInitUndCheck();
        work();
    } catch (int code) {
        ParameterExit();
        return code;
    }
    ParameterExit();
    return 0;
}

void RauschfilterKrmGlt000::PassSeries(CI2Matrix* plane, CI2Matrix* out, int n, bool wholePlane, const char* label,
                                       const char* copyLabel)
{
    const auto pass = [&](CI2Matrix* from, CI2Matrix* to) {
        CheckStep(wholePlane ? Glaettung(from, to) : Glaettung(&area_, from, to));
        UpdateUeberwachung(label, 0, 0);
    };
    for (int i = 0; i < n / 2; ++i) {
        pass(plane, out);
        pass(out, plane);
    }
    if (n % 2 > 0) {
        pass(plane, out);
    } else {
        CheckStep(SchnelleBildCopy(plane, out));
        UpdateUeberwachung(copyLabel, 0, 0);
    }
}

int RauschfilterKrmGlt000::Filterung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR,
                                     CI2Matrix* outG, CI2Matrix* outB)
{
    if (!UsablePlanes({inR, inG, inB, outR, outG, outB}))
        return kSizeMismatch;
    in_[1] = inG;
    in_[2] = inB;
    out_[0] = outR;
    out_[1] = outG;
    out_[2] = outB;
    return Run(inR, [&] {
        FarbDifferenzenPur(&area_, inR, inG, inB, maxGrey_);
        UpdateUeberwachung("FarbDifferenzenPur", maxGrey_, 0);
        PassSeries(inG, outG, greenPasses_, false, "KrmGltFilter_Gruen", "SchnelleBildCopy");
        PassSeries(inR, outR, redPasses_, false, "KrmGltFilter_Rot", "SchnelleBildCopy_Rot");
        PassSeries(inB, outB, bluePasses_, false, "KrmGltFilter_Blau", "SchnelleBildCopy_Blau");
        FarbSummenPurMitGrenze(&area_, outR, outG, outB, maxGrey_);
        UpdateUeberwachung("FarbSummenPurMitGrenze", maxGrey_, 0);
    });
}

int RauschfilterKrmGlt000::Filterung(CI2Matrix* in, CI2Matrix* out)
{
    if (!UsablePlanes({in, out}))
        return kSizeMismatch;
    out_[0] = out;
    return Run(in, [&] { PassSeries(in, out, redPasses_, false, "KrmGltFilter_Rot", "SchnelleBildCopy_Rot"); });
}

int RauschfilterKrmGlt000::FilterungBayermask(CI2Matrix* in, CI2Matrix* out)
{
    if (!UsablePlanes({in, out}) || in->Rows < 2 || in->Columns < 2)
        return kSizeMismatch;
    out_[0] = out;
    return Run(in, [&] {
        const int rows = in->Rows / 2;
        const int columns = in->Columns / 2;
        if (phase_.Create(rows, columns) != 0 || phaseResult_.Create(rows, columns) != 0)
            throw kNoMemory;
        darkroom::PassUnpairedEdges(in, out);
        for (int phase = 0; phase < 4; ++phase) {
            CheckStep(ExtractFarbeAusBayermatrix(phase, in, &phase_));
            PassSeries(&phase_, &phaseResult_, redPasses_, true, "KrmGltFilter_Rot", "SchnelleBildCopy_Rot");
            CheckStep(CopyFarbeInBayermatrix(phase, &phaseResult_, out));
        }
    });
}

int RauschfilterKrmGlt000::Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out)
{
    CKrmGltFilter002 filter;
    return filter.Glaettung(area, in, out);
}

int RauschfilterKrmGlt000::Glaettung(CI2Matrix* in, CI2Matrix* out)
{
    CKrmGltFilter002 filter;
    return filter.Glaettung(in, out);
}

int RauschfilterKrmGlt000::ParameterInitUndCheck()
{
    area_.FirstRow = 0;
    area_.FirstColumn = 0;
    area_.LastRow = in_[0]->Rows - 1;
    area_.LastColumn = in_[0]->Columns - 1;
    return 0;
}

int RauschfilterKrmGlt000::ParameterExit()
{
    phase_.Clear();
    phaseResult_.Clear();
    return 0;
}

int RauschfilterKrmGlt000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 2 + std::max(greenPasses_, 1) + std::max(redPasses_, 1) + std::max(bluePasses_, 1);
}

int RauschfilterKrmGlt000::GetMaxSendCount0(CBereich_Offset*, CI2Matrix*)
{
    return std::max(redPasses_, 1);
}

int RauschfilterKrmGlt000::UpdateUeberwachung(const char* label, int a, int b)
{
    darkroom::RecordFilterStep(table_, entry_, monitor_, label, a, b, area_.LastRow + 1);
    return 1;
}

int RauschfilterKrmGlt000::UpdateZeitTabelle(const char* label)
{
    darkroom::AddFilterStep(table_, entry_, label, area_.LastRow + 1);
    return 1;
}

int RauschfilterKrmGlt000::SetAblaufUeberwachung(AblaufUeberwachung* monitor)
{
    monitor_ = monitor;
    return 1;
}

int RauschfilterKrmGlt000::SetZeitTabelle(CTimeTable* table)
{
    table_ = table;
    return 1;
}

int RauschfilterKrmGlt000::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    greenPasses_ = ints[kGreenPassesIndex];
    redPasses_ = ints[kRedPassesIndex];
    bluePasses_ = ints[kBluePassesIndex];
    return 1;
}

int RauschfilterKrmGlt000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[kGreenPassesIndex] = greenPasses_;
    ints[kRedPassesIndex] = redPasses_;
    ints[kBluePassesIndex] = bluePasses_;
    return 1;
}

int RauschfilterLM200::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    greenPasses_ = ints[kGreenCountIndex];
    redPasses_ = ints[kRedCountIndex];
    bluePasses_ = ints[kBlueCountIndex];
    return 1;
}

int RauschfilterLM200::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[kGreenCountIndex] = greenPasses_;
    ints[kRedCountIndex] = redPasses_;
    ints[kBlueCountIndex] = bluePasses_;
    return 1;
}

RauschfilterKrmGlt001::RauschfilterKrmGlt001() : constant_(1) {}

int RauschfilterKrmGlt001::Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out)
{
    CKrmGltFilter006 filter(constant_);
    return filter.Glaettung(area, in, out);
}

int RauschfilterKrmGlt001::Glaettung(CI2Matrix* in, CI2Matrix* out)
{
    CKrmGltFilter006 filter(constant_);
    return filter.Glaettung(in, out);
}

int RauschfilterKrmGlt001::SetParameter(int* ints, double* doubles)
{
    if (RauschfilterKrmGlt000::SetParameter(ints, doubles) != 1)
        return -1;
    constant_ = ints[kConstantIndex];
    return 1;
}

int RauschfilterKrmGlt001::GetParameter(int* ints, double* doubles)
{
    if (RauschfilterKrmGlt000::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kConstantIndex] = constant_;
    return 1;
}

int RauschfilterKrmGlt002::Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out)
{
    CKrmGltFilter008 filter(constant_);
    return filter.Glaettung(area, in, out);
}

int RauschfilterKrmGlt002::Glaettung(CI2Matrix* in, CI2Matrix* out)
{
    CKrmGltFilter008 filter(constant_);
    return filter.Glaettung(in, out);
}
