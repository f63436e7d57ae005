#include "HCStitch.h"

#include "CCAP_Destitch.h"
#include "HCCorrectionData.h"
#include "HCImage.h"
#include "HCMemoryIF.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Step tolerances at the digital gains 1 to 5.
constexpr double sStepTolerances[] = {0.9, 1.6, 2.6, 3.6, 5.0};
constexpr double kLowestGain = 1;
constexpr double kHighestGain = 5;

// The number an argument reads as: 0 for a text that is no finite number.
double numberOf(const TKString& argument)
{
    const char* const text = argument.GetCString();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    return end != text && std::isfinite(value) ? value : 0;
}

} // namespace

HCStitch::HCStitch(HCJobQueue& queue, HCCorrectionIF& correction)
    : HCDebug("HCStitch", "")
    , HCReportingWorker(queue, kModeInPlace, correction)
    , mDestitch(std::make_unique<CCAP_Destitch>(nullptr))
{
    Register(*this);
}

HCStitch::~HCStitch() noexcept(false) { Unregister(*this); }

const TKList<HCDebug::Command<HCStitch>>& HCStitch::sCommands()
{
    static const TKList<Command<HCStitch>>* const sTable = [] {
        auto* table = new TKList<Command<HCStitch>>;
        table->Append(Command<HCStitch>{"Tolerance",
                                        "Tolerance [auto|<value>] - sets tolerance value for destitching to defined "
                                        "value or enables automatic",
                                        &HCStitch::Tolerance});
        return table;
    }();
    return *sTable;
}

double HCStitch::RawGain2StepTolerance(double gain)
{
    // Written so that a gain that is no number ends at the lowest gain.
    if (!(gain >= kLowestGain))
        gain = kLowestGain;
    if (gain > kHighestGain)
        gain = kHighestGain;
    const int i = static_cast<int>(gain);
    const int j = static_cast<int>(std::min(gain + 1, kHighestGain));
    const double f = gain - i;
    return f * sStepTolerances[j - 1] + (1 - f) * sStepTolerances[i - 1];
}

double HCStitch::ToleranceFor(double gain) const
{
    std::lock_guard<std::mutex> hold(mToleranceLock);
    if (mToleranceIsStatic)
        return mStaticTolerance;
    return RawGain2StepTolerance(gain == 0 ? 1 : gain);
}

int HCStitch::Work(unsigned int)
{
    const WorkPrologue step(*this);
    if (&step.Source() != &step.Destination())
        HCRaiseAssertion("theSrcBuffer && theSrcBuffer == theDstBuffer", __FILE__, __LINE__);
    const HCRawImage_v1& raw = step.Image().GetRawImage();
    const std::uint32_t w = raw.Info.ImageDim.Dim.width;
    const std::uint32_t h = raw.Info.ImageDim.Dim.height;
    const double gain = raw.MetaData.DigitalGain;
    // The destitch takes int sides and two bytes per sample.
    const std::uint32_t kMaxSide = std::numeric_limits<int>::max();
    const std::uint64_t bytes = std::uint64_t(w) * h * 2;
    if (w > kMaxSide || h > kMaxSide || !RecordFits(raw, bytes, step.Source(), bytes, step.Destination()))
        return 0;

    const std::uint64_t size = step.Source().GetSize();
    if (BeginSteps(static_cast<unsigned int>(std::min<std::uint64_t>(size, std::numeric_limits<unsigned int>::max()))))
        return GetState();
    mDestitch->StepTolerance = ToleranceFor(gain);
    // A failing destitch leaves the image as it left it; the job goes on.
    mDestitch->Destitch(int(w), int(h), static_cast<unsigned short*>(step.Source().GetBuffer()));
    step.Source().SetValid();
    return EndSteps();
}


void HCStitch::Help(const TKList<TKString>& params, int level)
{
    // The worker's own command, then those of every worker.
    if (HCDebugOn(eHCDebugInfo)) {
        PrintLine(level, "HCStitch:");
        PrintLine(level + 1, TKString("HC ") + GetClass() + "|" + GetName() + "|* " + sCommands().Get(0)->mHelp);
    }
    HCWorker::Help(params, level);
}

int HCStitch::DoHandleTSM(const TKList<TKString>& params)
{
    if (HCWorker::DoHandleTSM(params) != 0)
        return 1;
    return FindCommand(params, sCommands());
}

void HCStitch::Tolerance(const TKList<TKString>& params, int)
{
    std::unique_lock<std::mutex> hold(mToleranceLock);
    bool isStatic = mToleranceIsStatic;
    double value = mStaticTolerance;
    for (std::uint64_t i = 0; i < params.Count(); ++i) {
        const TKString& argument = *params.Get(i);
        if (argument.Compare(TKString("auto"), true) == 0) {
            isStatic = false;
            continue;
        }
        const double number = numberOf(argument);
        if (number == 0) {
            hold.unlock();
            Help(TKList<TKString>(), 0);
            return;
        }
        isStatic = true;
        value = number;
    }
    mToleranceIsStatic = isStatic;
    mStaticTolerance = value;
    char line[160];
    std::snprintf(line, sizeof line, "HCStitch: Tolerance is %s( static value is %g)",
                  isStatic ? "set to static value" : "generated automatic and ISO depending", value);
    hold.unlock();
    HCLogLine(eHCDebugInfo, line);
}
