#include "SchaerfeFilter000.h"

#include "AblaufUeberwachung.h"
#include "BVAlgorithmen0.h"
#include "CTimeTable.h"
#include "DaempfungsLut000.h"
#include "FarbDifferenzen.h"
#include "FilterSteps.h"
#include "ImageChecks.h"
#include "Kernels/SharpeningKernels.h"
#include "WurzelLuts000.h"

#include <algorithm>
#include <cstdio>

using darkroom::IsPlane;
using darkroom::Overlaps;
using darkroom::SameSize;

namespace {

constexpr int kMaxGrey = 0x3fff;

enum BlockIndex
{
    kLength = 0,
    kGain = 1,
    kGainShift = 2,
    kDesaturation = 3,
    kDesaturationShift = 4,
    kGreenLength = 5,
    kColourLength = 6,
    kType = 7,
    kGreenType = 8,
    kColourType = 9,
    kDampingLength = 10,
    kKnee = 11,
    kTableScale = 12,
    kWeightShift = 13
};

// A shift count the 64-bit arithmetic can take.
int ShiftCount(int s)
{
    return std::min(std::max(s, 0), 63);
}

// 2^s as the step label shows it; 0 where it does not fit an int.
int PowerOfTwo(int s)
{
    return s >= 0 && s < 31 ? 1 << s : 0;
}

}  // namespace

SchaerfeFilter000::SchaerfeFilter000()
    : in_{nullptr, nullptr, nullptr},
      out_{nullptr, nullptr, nullptr},
      monitor_(nullptr),
      entry_(0),
      table_(nullptr),
      maxGrey_(kMaxGrey),
      length_(1),
      type_(1),
      gain_(1),
      gainShift_(0),
      desaturation_(1),
      desaturationShift_(0)
{
}

SchaerfeFilter000::~SchaerfeFilter000() = default;

int SchaerfeFilter000::Schaerfung(CI2Matrix* inR, CI2Matrix* inG, CI2Matrix* inB, CI2Matrix* outR,
                                  CI2Matrix* outG, CI2Matrix* outB)
{
    CI2Matrix* const planes[6] = {inR, inG, inB, outR, outG, outB};
    for (int i = 0; i < 6; ++i) {
        if (!IsPlane(planes[i]) || planes[i]->Rows < 1 || planes[i]->Columns < 1 || !SameSize(planes[i], inR))
            return kSizeMismatch;
        for (int j = 0; j < i; ++j)
            if (Overlaps(planes[i], planes[j]))
                return kSizeMismatch;
    }
    // A missing or outdated table would leave the result unsharpened while
    // reporting success; nothing is written then.
    if (!TablesReady())
        return kNoTable;
    in_[0] = inR;
    in_[1] = inG;
    in_[2] = inB;
    out_[0] = outR;
    out_[1] = outG;
    out_[2] = outB;
    try {
        InitZeitTabelleUndUeberwachung("Start Schaerfung");
        ParameterInitUndCheck();
        FarbDifferenzenPur(&area_, inR, inG, inB, maxGrey_);
        Record("FarbDifferenzen = %d ", maxGrey_);
        Smoothing();
        const int code = SchaerfungPlusEntsaettigung();
        if (code != 0)
            throw code;
        char text[CTimeTable::kLabelSize];
        std::snprintf(text, sizeof text, "SchaerfungPlusEntsaettigung S %d/%d E %d/%d ", gain_,
                      PowerOfTwo(gainShift_), desaturation_, PowerOfTwo(desaturationShift_));
        UpdateZeitTabelleUndUeberwachung(text);
        FarbSummenPurMitGrenze(&area_, outR, outG, outB, maxGrey_);
        Record("FarbSummenMitGrenze GwMax= %d ", maxGrey_);
        ParameterExit();
    } catch (int code) {
        return code;
    }
    return 0;
}

void SchaerfeFilter000::Record(const char* format, int value)
{
    char text[CTimeTable::kLabelSize];
    std::snprintf(text, sizeof text, format, value);
    UpdateZeitTabelleUndUeberwachung(text);
}

void SchaerfeFilter000::Smooth(bool box, int length, CI2Matrix* source, CI2Matrix* target)
{
    darkroom::SmoothPlane(box, length, source, target);
}

void SchaerfeFilter000::Smoothing()
{
    Smooth(true, length_, in_[1], out_[1]);
    Record("KastenMittelung FilterLen = %d ", length_);
}

void SchaerfeFilter001::Smoothing()
{
    Smooth(false, length_, in_[1], out_[1]);
    Record("KastenMittelung FilterLen = %d ", length_);
}

template <typename Convert>
void SchaerfeFilter000::SharpenRows(Convert&& convert)
{
    const long long n = darkroom::PixelCount(out_[0]);
    const unsigned short* g = in_[1]->Pixels;
    const unsigned short* r = in_[0]->Pixels;
    const unsigned short* b = in_[2]->Pixels;
    unsigned short* m = out_[1]->Pixels;
    unsigned short* rOut = out_[0]->Pixels;
    unsigned short* bOut = out_[2]->Pixels;
    const long long max = maxGrey_;
    const int s = ShiftCount(gainShift_);
    const int e = ShiftCount(desaturationShift_);
    const auto toward = [max](long long x, long long a) {
        return static_cast<unsigned short>(x > max ? std::max(x - a, max) : std::min(x + a, max));
    };
    for (long long i = 0; i < n; ++i) {
        const long long green = g[i];
        const long long d = convert(static_cast<int>(green - m[i]), m[i]);
        const long long v = green + ((d * gain_) >> s);
        const long long de = d * desaturation_;
        const long long a = (de < 0 ? -de : de) >> e;
        m[i] = static_cast<unsigned short>(std::min(std::max(v, 0LL), max));
        rOut[i] = toward(r[i], a);
        bOut[i] = toward(b[i], a);
    }
}

int SchaerfeFilter000::SchaerfungPlusEntsaettigung()
{
    const bool fits32 = gain_ >= -kSharpeningFactorLimit && gain_ <= kSharpeningFactorLimit &&
                        desaturation_ >= -kSharpeningFactorLimit && desaturation_ <= kSharpeningFactorLimit;
    if (!fits32) {
        SharpenRows([](int d, int) { return d; });
        return 0;
    }
    // Products below 2^31 shift to the same result by 31 as by any more.
    Sharpening().sharpenDesaturate(in_[1]->Pixels, out_[1]->Pixels, in_[0]->Pixels, in_[2]->Pixels,
                                   out_[0]->Pixels, out_[2]->Pixels, darkroom::PixelCount(out_[0]), gain_,
                                   std::min(gainShift_, 31), desaturation_, std::min(desaturationShift_, 31),
                                   maxGrey_);
    return 0;
}

bool SchaerfeFilter000::TablesReady() const
{
    return true;
}

int SchaerfeFilter000::ParameterInitUndCheck()
{
    area_.FirstRow = 0;
    area_.FirstColumn = 0;
    area_.LastRow = in_[0]->Rows - 1;
    area_.LastColumn = in_[0]->Columns - 1;
    return 0;
}

int SchaerfeFilter000::ParameterExit()
{
    return 0;
}

int SchaerfeFilter000::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 4;
}

int SchaerfeFilter000::InitZeitTabelleUndUeberwachung(const char* label)
{
    if (table_) {
        entry_ = 0;
        table_->Reset();
        UpdateZeitTabelle(label);
    }
    darkroom::StartFilterSteps(monitor_);
    return 0;
}

int SchaerfeFilter000::UpdateZeitTabelleUndUeberwachung(const char* label)
{
    UpdateZeitTabelle(label);
    darkroom::ReportFilterStep(monitor_);
    return 1;
}

int SchaerfeFilter000::UpdateZeitTabelle(const char* label)
{
    darkroom::AddFilterStep(table_, entry_, label, area_.LastRow + 1);
    return 0;
}

int SchaerfeFilter000::SetAblaufUeberwachung(AblaufUeberwachung* monitor)
{
    monitor_ = monitor;
    return 0;
}

int SchaerfeFilter000::SetZeitTabelle(CTimeTable* table)
{
    table_ = table;
    return 0;
}

int SchaerfeFilter000::SetAblaufUeberwachungUndZeitTabelle(AblaufUeberwachung* monitor, CTimeTable* table)
{
    monitor_ = monitor;
    table_ = table;
    return 0;
}

int SchaerfeFilter000::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    length_ = std::max(ints[kLength], 1);
    type_ = ints[kType];
    gain_ = ints[kGain];
    gainShift_ = std::max(ints[kGainShift], 0);
    desaturation_ = ints[kDesaturation];
    desaturationShift_ = std::max(ints[kDesaturationShift], 0);
    return 1;
}

int SchaerfeFilter000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[kLength] = length_;
    ints[kType] = type_;
    ints[kGain] = gain_;
    ints[kGainShift] = gainShift_;
    ints[kDesaturation] = desaturation_;
    ints[kDesaturationShift] = desaturationShift_;
    return 1;
}

int SchaerfeFilter000::SetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return -1;
    maxGrey_ = ints[0];
    return 1;
}

int SchaerfeFilter000::GetParameterHKIA(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = maxGrey_;
    return 1;
}

SchaerfeFilter002::SchaerfeFilter002() : greenLength_(1), greenType_(1) {}

bool SchaerfeFilter002::PreSmooth(int type, int length, CI2Matrix* source, CI2Matrix* target)
{
    if (type != 0 && type != 1)
        return false;
    Smooth(type == 0, length, source, target);
    return true;
}

void SchaerfeFilter002::MainSmoothing()
{
    Smooth(type_ == 0, length_, in_[1], out_[1]);
    Record("KastenMittelung FilterLen = %d ", length_);
}

void SchaerfeFilter002::Smoothing()
{
    // A pre-smoothing type other than box or Gauss smooths nothing, and
    // then nothing is copied back either.
    const bool smoothed = greenLength_ > 0 && PreSmooth(greenType_, greenLength_, in_[1], out_[1]);
    Record("KastenMittelung FilterLen = %d ", length_);
    if (smoothed)
        SchnelleBildCopy(out_[1], in_[1]);
    UpdateZeitTabelleUndUeberwachung("SchnelleBildCopy Gruen");
    MainSmoothing();
}

int SchaerfeFilter002::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    return 6;
}

int SchaerfeFilter002::SetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter000::SetParameter(ints, doubles) != 1)
        return -1;
    greenLength_ = ints[kGreenLength];
    greenType_ = ints[kGreenType];
    return 1;
}

int SchaerfeFilter002::GetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter000::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kGreenLength] = greenLength_;
    ints[kGreenType] = greenType_;
    return 1;
}

SchaerfeFilter003::SchaerfeFilter003() : colourLength_(1), colourType_(1) {}

void SchaerfeFilter003::Smoothing()
{
    const bool green = greenLength_ > 0;
    const bool colour = colourLength_ > 0;
    bool smoothed[3] = {false, false, false};
    if (green) {
        smoothed[1] = PreSmooth(greenType_, greenLength_, in_[1], out_[1]);
        Record("KastenMittelung FilterLen = %d ", length_);
    }
    if (colour) {
        smoothed[0] = PreSmooth(colourType_, colourLength_, in_[0], out_[0]);
        Record("KastenMittelung FilterLen = %d ", length_);
        smoothed[2] = PreSmooth(colourType_, colourLength_, in_[2], out_[2]);
        Record("KastenMittelung FilterLen = %d ", length_);
    }
    for (int i : {0, 1, 2})
        if (smoothed[i])
            SchnelleBildCopy(out_[i], in_[i]);
    if (green || colour)
        UpdateZeitTabelleUndUeberwachung("SchnelleBildCopy ");
    MainSmoothing();
}

int SchaerfeFilter003::GetMaxSendCount(CBereich_Offset*, CI2Matrix*)
{
    const bool green = greenLength_ > 0;
    const bool colour = colourLength_ > 0;
    return 4 + (green ? 1 : 0) + (colour ? 2 : 0) + (green || colour ? 1 : 0);
}

int SchaerfeFilter003::SetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter002::SetParameter(ints, doubles) != 1)
        return -1;
    colourLength_ = ints[kColourLength];
    colourType_ = ints[kColourType];
    return 1;
}

int SchaerfeFilter003::GetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter002::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kColourLength] = colourLength_;
    ints[kColourType] = colourType_;
    return 1;
}

SchaerfeFilter004::SchaerfeFilter004()
    : dampingLength_((kMaxGrey + 1) >> 6), damping_(nullptr), dampingTable_(nullptr)
{
}

bool SchaerfeFilter004::TablesReady() const
{
    return damping_ && dampingTable_ && dampingTable_->Lut == damping_ && dampingTable_->Size == dampingLength_ &&
           dampingLength_ >= 0;
}

int SchaerfeFilter004::SchaerfungPlusEntsaettigung()
{
    if (!SchaerfeFilter004::TablesReady())
        return kNoTable;
    const unsigned short* table = damping_;
    const int n = dampingLength_;
    SharpenRows([table, n](int d, int) {
        const int magnitude = d < 0 ? -d : d;
        if (magnitude >= n)
            return d;
        return d < 0 ? -static_cast<int>(table[magnitude]) : static_cast<int>(table[magnitude]);
    });
    return 0;
}

int SchaerfeFilter004::SetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter003::SetParameter(ints, doubles) != 1)
        return -1;
    dampingLength_ = ints[kDampingLength];
    UpdateLutDaempfung();
    return 1;
}

int SchaerfeFilter004::GetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter003::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kDampingLength] = dampingLength_;
    return 1;
}

int SchaerfeFilter004::SetLutDaempfung(DaempfungsLut000* table)
{
    dampingTable_ = table;
    UpdateLutDaempfung();
    return 0;
}

int SchaerfeFilter004::UpdateLutDaempfung()
{
    if (!dampingTable_)
        return 1;
    if (dampingTable_->Size != dampingLength_)
        dampingTable_->CreateLutDaempfung(dampingLength_);
    damping_ = dampingTable_->Lut;
    return 0;
}

SchaerfeFilter005::SchaerfeFilter005()
    : knee_(256), tableScale_(6), weightShift_(6), root_(nullptr), inverseRoot_(nullptr), rootTables_(nullptr)
{
}

bool SchaerfeFilter005::TablesReady() const
{
    return SchaerfeFilter004::TablesReady() && root_ && inverseRoot_ && rootTables_ &&
           rootTables_->RootLut == root_ && rootTables_->InverseRootLut == inverseRoot_ &&
           rootTables_->MaxGrey == maxGrey_ && maxGrey_ >= 0 && rootTables_->Knee == knee_ &&
           rootTables_->RootExponent == tableScale_ && rootTables_->InverseExponent == weightShift_;
}

int SchaerfeFilter005::LutUmwandlung(int d, int m)
{
    const int level = std::min(std::max(m, 0), maxGrey_);
    const long long normalised = (static_cast<long long>(d) * inverseRoot_[level]) >> ShiftCount(weightShift_);
    const long long magnitude = normalised < 0 ? -normalised : normalised;
    if (magnitude >= dampingLength_)
        return d;
    const long long damped = (static_cast<long long>(root_[level]) * damping_[magnitude]) >> ShiftCount(tableScale_);
    return static_cast<int>(normalised < 0 ? -damped : damped);
}

int SchaerfeFilter005::SchaerfungPlusEntsaettigung()
{
    if (!SchaerfeFilter005::TablesReady())
        return kNoTable;
    SharpenRows([this](int d, int m) { return LutUmwandlung(d, m); });
    return 0;
}

int SchaerfeFilter005::SetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter004::SetParameter(ints, doubles) != 1)
        return -1;
    knee_ = ints[kKnee];
    tableScale_ = ints[kTableScale];
    weightShift_ = ints[kWeightShift];
    UpdateLutWurzel();
    return 1;
}

int SchaerfeFilter005::GetParameter(int* ints, double* doubles)
{
    if (SchaerfeFilter004::GetParameter(ints, doubles) != 1)
        return -1;
    ints[kKnee] = knee_;
    ints[kTableScale] = tableScale_;
    ints[kWeightShift] = weightShift_;
    return 1;
}

int SchaerfeFilter005::SetLutWurzel(WurzelLuts000* tables)
{
    rootTables_ = tables;
    UpdateLutWurzel();
    return 0;
}

int SchaerfeFilter005::UpdateLutWurzel()
{
    if (!rootTables_)
        return 1;
    rootTables_->UpdateLutWurzel(knee_, tableScale_, weightShift_, maxGrey_);
    root_ = rootTables_->RootLut;
    inverseRoot_ = rootTables_->InverseRootLut;
    return 0;
}
