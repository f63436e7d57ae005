// The parts of the interpolation interface that need the 0xx demosaic
// variants, which are not in the library yet. The holder throws
// kOperationNotBuilt, so no variant is ever held and there is nothing to
// release or to hand progress settings to.
#include "DarkroomPending.h"
#include "HalmoInterpolationsInterface1.h"

int HalmoInterpolationsInterface1::UpdateFarbinterpolation000(int)
{
    ThrowOperationNotBuilt();
}

void HalmoInterpolationsInterface1::PassProgressToVariant() {}

void HalmoInterpolationsInterface1::ReleaseFarbinterpolation000() {}

CTimeTable* HalmoInterpolationsInterface1::VariantTable000(int number)
{
    UpdateFarbinterpolation000(number);
    ThrowOperationNotBuilt();
}

int HalmoInterpolationsInterface1::VariantSendCount000(int number, CBereich_Offset*, CI2Matrix*)
{
    UpdateFarbinterpolation000(number);
    ThrowOperationNotBuilt();
}

void HalmoInterpolationsInterface1::PresetVariantCounters000(int number, int, int, int, int)
{
    UpdateFarbinterpolation000(number);
    ThrowOperationNotBuilt();
}

void HalmoInterpolationsInterface1::ReadVariantCounters000(int number, int&, int&, int&)
{
    UpdateFarbinterpolation000(number);
    ThrowOperationNotBuilt();
}
