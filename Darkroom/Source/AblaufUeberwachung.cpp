#include "AblaufUeberwachung.h"

#include <algorithm>
#include <climits>

namespace {

int ClampToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

AblaufUeberwachung::AblaufUeberwachung(int abortCode)
    : AbortCode(abortCode),
      PixelRest(0),
      PixelsPerUnit(1000),
      UnitsDone(0),
      UnitsTotal(1000),
      CallbackInterval(100),
      IntContext(0),
      PointerContext(nullptr),
      Mode(0),
      Callback1(nullptr),
      Callback2(nullptr),
      Callback3(nullptr),
      StartRest(0)
{
}

AblaufUeberwachung::~AblaufUeberwachung() = default;

int AblaufUeberwachung::ResetCounter()
{
    PixelRest = 0;
    UnitsDone = 0;
    return 1;
}

// Calls the callback of the current mode and throws the abort code when it
// asks to stop.
void AblaufUeberwachung::Report()
{
    int answer = 0;
    if (Mode == 1 && Callback1)
        answer = Callback1(UnitsDone, UnitsTotal);
    else if (Mode == 2 && Callback2)
        answer = Callback2(UnitsDone, UnitsTotal, static_cast<unsigned long>(IntContext));
    else if (Mode == 3 && Callback3)
        answer = Callback3(UnitsDone, UnitsTotal, PointerContext);
    if (answer != 0)
        throw AbortCode;
}

int AblaufUeberwachung::UpdatePixelCounter(int work)
{
    if (PixelsPerUnit < 1 || CallbackInterval < 1)
        return -1;
    const long long rest = static_cast<long long>(PixelRest) + work;
    const long long newUnits = rest / PixelsPerUnit;
    UnitsDone = ClampToInt(UnitsDone + newUnits);
    if (UnitsDone > UnitsTotal)
        UnitsDone = UnitsTotal;
    PixelRest = ClampToInt(rest % PixelsPerUnit);
    if (Mode == 0 || newUnits == 0)
        return 1;
    if (UnitsDone % CallbackInterval != 0)
        return 1;
    Report();
    return 1;
}

int AblaufUeberwachung::SetSendCountIntervall(int pixelsPerUnit)
{
    if (pixelsPerUnit < 1)
        return -1;
    if (PixelsPerUnit >= 1)
        PixelRest = ClampToInt(static_cast<long long>(PixelRest) * pixelsPerUnit / PixelsPerUnit);
    PixelsPerUnit = pixelsPerUnit;
    return 1;
}

int AblaufUeberwachung::CompleteMonitoring()
{
    if (CallbackInterval < 1)
        return -1;
    long long missing = 0;
    if (UnitsDone < UnitsTotal) {
        missing = static_cast<long long>(UnitsTotal) - UnitsDone;
        UnitsDone = UnitsTotal;
    }
    if (Mode == 0 || missing == 0)
        return 1;
    if (UnitsDone % CallbackInterval != 0)
        return 1;
    Report();
    return 1;
}

int AblaufUeberwachung::SetCountMsg(void* callback)
{
    Callback1 = reinterpret_cast<CountMsg>(callback);
    Mode = callback ? 1 : 0;
    return 0;
}

int AblaufUeberwachung::SetCountMsgmC(void* callback)
{
    Callback2 = reinterpret_cast<CountMsgmC>(callback);
    Mode = callback ? 2 : 0;
    return 0;
}

int AblaufUeberwachung::SetCountMsgmCV(void* callback)
{
    Callback3 = reinterpret_cast<CountMsgmCV>(callback);
    Mode = callback ? 3 : 0;
    return 0;
}

int AblaufUeberwachung::StartRun()
{
    PixelRest = StartRest;
    return 1;
}
