// The hue smoothing operation of the interpolation interface: 9003 runs the
// held FarbGlaettung002 (integer interpolation), every other id the held
// FarbGlaettung001, on the monitor with the smoother's unit count. The
// smoother's result, or the int thrown inside it (the abort of the progress
// callback), which never leaves the interface.
#include "AblaufUeberwachung.h"
#include "HalmoInterpolationsInterface1.h"
#include "MoireRunSteps.h"

namespace {

constexpr int kIntegerHueSmoothing = 9003;

}  // namespace

int HalmoInterpolationsInterface1::FarbtonGlaettung(int id, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b,
                                                    CI2Matrix* outR, CI2Matrix* outG, CI2Matrix* outB)
{
    FarbGlaettung001& smoother = id == kIntegerHueSmoothing ? FarbGlaettung2 : FarbGlaettung1;
    smoother.SetAblaufUeberwachung(&Ueberwachung);
    return darkroom::CountedRun(Ueberwachung, smoother.GetMaxSendCount(nullptr, r),
                                [&] { return smoother.Glaettung(r, g, b, outR, outG, outB); });
}
