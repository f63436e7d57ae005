#include "HalmoAntiMoireInterface1.h"

#include "CTimeTable.h"
#include "MoireRunSteps.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kProgressCallback = 1002;
constexpr int kReportPeriod = 1003;
constexpr int kContextCallback = 1004;
constexpr int kCallbackContext = 1005;
constexpr int kPointerCallback = 1006;
constexpr int kGeneral = 1999;
constexpr int kSigmaBlock = 8001;
constexpr int kRelativeSigma = 8004;
constexpr int kStrongSigmaUndivided = 8005;
constexpr int kMaskBlock = 10001;
constexpr int kMaskFilter = 10002;
constexpr int kRefused = -1;

bool IsIntBlock(int id)
{
    return id == kReportPeriod || id == kGeneral || id == kSigmaBlock || id == kMaskBlock;
}

bool IsPointerBlock(int id)
{
    return id == kProgressCallback || id == kContextCallback || id == kCallbackContext || id == kPointerCallback;
}

template <typename F>
void* AsPointer(F function)
{
    return reinterpret_cast<void*>(function);
}

}  // namespace

HalmoAntiMoireInterface::~HalmoAntiMoireInterface() = default;

HalmoAntiMoireInterface1::HalmoAntiMoireInterface1()
    : MaxGrau(0), Ueberwachung(kAbortCode), OwnTable(std::make_unique<CTimeTable>())
{
    Sigma003.GetParameter(SigmaInts, SigmaDoubles);
    Sigma004.GetParameter(SigmaInts, SigmaDoubles);
    Sigma003.SetAblaufUeberwachung(&Ueberwachung);
    Sigma004.SetAblaufUeberwachung(&Ueberwachung);
    Mask.GetParameter(MaskInts, MaskDoubles);
    Mask.SetAblaufUeberwachung(&Ueberwachung);
    MaxGrau = Sigma004.MaxGrau;
}

HalmoAntiMoireInterface1::~HalmoAntiMoireInterface1() = default;

HalmoAntiMoireInterface* CreateHalmoAntiMoireInterface(int maxGrey)
{
    auto* created = new HalmoAntiMoireInterface1();
    created->MaxGrau = maxGrey;
    created->Sigma003.MaxGrau = maxGrey;
    created->Sigma004.MaxGrau = maxGrey;
    created->Mask.MaxGrau = maxGrey;
    return created;
}

int HalmoAntiMoireInterface1::GetVersion(int& major, int& minor, int& revision)
{
    major = 1;
    minor = 1;
    revision = 14;
    return 0;
}

int HalmoAntiMoireInterface1::GetLastError()
{
    return 0;
}

int HalmoAntiMoireInterface1::SetParameter(int id, int* ints, double*)
{
    if (!IsIntBlock(id))
        return 0;
    if (!ints)
        return kRefused;
    switch (id) {
    case kReportPeriod:
        Ueberwachung.CallbackInterval = std::max(ints[0], 1);
        break;
    case kGeneral:
        MaxGrau = ints[0];
        if (MaxGrau > 0)
            Sigma003.MaxGrau = Sigma004.MaxGrau = Mask.MaxGrau = MaxGrau;
        break;
    case kSigmaBlock:
        std::copy_n(ints, 2, SigmaInts);
        Sigma003.SetParameter(SigmaInts, SigmaDoubles);
        Sigma004.SetParameter(SigmaInts, SigmaDoubles);
        break;
    default:
        std::copy_n(ints, 2, MaskInts);
        Mask.SetParameter(MaskInts, MaskDoubles);
        break;
    }
    return 0;
}

int HalmoAntiMoireInterface1::GetParameter(int id, int* ints, double*)
{
    if (!IsIntBlock(id))
        return 0;
    if (!ints)
        return kRefused;
    switch (id) {
    case kReportPeriod: ints[0] = Ueberwachung.CallbackInterval; break;
    case kGeneral: ints[0] = MaxGrau; break;
    case kSigmaBlock: std::copy_n(SigmaInts, 2, ints); break;
    default: std::copy_n(MaskInts, 2, ints); break;
    }
    return 0;
}

int HalmoAntiMoireInterface1::SetParameter(int id, void** pointers)
{
    if (!IsPointerBlock(id))
        return 0;
    if (!pointers)
        return kRefused;
    switch (id) {
    case kProgressCallback: Ueberwachung.SetCountMsg(pointers[0]); break;
    case kContextCallback: Ueberwachung.SetCountMsgmC(pointers[0]); break;
    case kCallbackContext: Ueberwachung.IntContext = reinterpret_cast<std::uintptr_t>(pointers[0]); break;
    default:
        Ueberwachung.SetCountMsgmCV(pointers[0]);
        Ueberwachung.PointerContext = pointers[1];
        break;
    }
    return 0;
}

int HalmoAntiMoireInterface1::GetParameter(int id, void** pointers)
{
    if (!IsPointerBlock(id))
        return 0;
    if (!pointers)
        return kRefused;
    switch (id) {
    case kProgressCallback: pointers[0] = AsPointer(Ueberwachung.Callback1); break;
    case kContextCallback: pointers[0] = AsPointer(Ueberwachung.Callback2); break;
    case kCallbackContext:
        pointers[0] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(Ueberwachung.IntContext));
        break;
    default:
        pointers[0] = AsPointer(Ueberwachung.Callback3);
        pointers[1] = Ueberwachung.PointerContext;
        break;
    }
    return 0;
}

int HalmoAntiMoireInterface1::GetParameterLen(int id, int& ints, int& doubles)
{
    ints = 2;
    doubles = id == kSigmaBlock || id == kMaskBlock ? 0 : 3;
    return 0;
}

int HalmoAntiMoireInterface1::SigmaMoireFilter(int id, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                               CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue)
{
    SigmaMoireFilter000& filter = id == kRelativeSigma ? static_cast<SigmaMoireFilter000&>(Sigma003) : Sigma004;
    return darkroom::CountedRun(Ueberwachung, filter.GetMaxSendCount(nullptr, inRed),
                                [&] { return filter.Korrektur(inRed, inGreen, inBlue, outRed, outGreen, outBlue); });
}

int HalmoAntiMoireInterface1::MaskMoireFilter(int, CI1Matrix* mask, CI2Matrix* inRed, CI2Matrix* inGreen,
                                              CI2Matrix* inBlue, CI2Matrix* outRed, CI2Matrix* outGreen,
                                              CI2Matrix* outBlue)
{
    return darkroom::CountedRun(Ueberwachung, Mask.GetMaxSendCount(nullptr, inRed),
                                [&] {
                                    return Mask.Korrektur(mask, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
                                });
}

int HalmoAntiMoireInterface1::MaskMoireFilter(int, CI1Matrix* mask, CI1Matrix* inRed, CI1Matrix* inGreen,
                                              CI1Matrix* inBlue, CI1Matrix* outRed, CI1Matrix* outGreen,
                                              CI1Matrix* outBlue)
{
    return darkroom::CountedRun(Ueberwachung, Mask.GetMaxSendCount(nullptr, inRed),
                                [&] {
                                    return Mask.Korrektur(mask, inRed, inGreen, inBlue, outRed, outGreen, outBlue);
                                });
}

int HalmoAntiMoireInterface1::MaskMoireFilter(int, int width, CI1Matrix* mask, CI1Matrix* rgbIn, CI1Matrix* rgbOut)
{
    return darkroom::CountedRun(Ueberwachung, Mask.GetMaxSendCount(nullptr, rgbIn),
                                [&] { return Mask.Korrektur(width, mask, rgbIn, rgbOut); });
}

CTimeTable* HalmoAntiMoireInterface1::GetZeittabelle(int id)
{
    switch (id) {
    case kRelativeSigma: return Sigma003.GetZeitTabelle();
    case kStrongSigmaUndivided: return Sigma004.GetZeitTabelle();
    case kMaskFilter: return Mask.GetZeitTabelle();
    default: return OwnTable.get();
    }
}
