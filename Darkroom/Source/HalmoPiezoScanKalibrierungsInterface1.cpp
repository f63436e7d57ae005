#include "HalmoPiezoScanKalibrierungsInterface1.h"

#include "AssembleScanImage000.h"
#include "BildArithmetik.h"
#include "CTimeTable.h"
#include "HalmoInterpolationsInterface.h"
#include "ImageChecks.h"
#include "ParameterRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kPlainCallbackId = 1002;
constexpr int kContextCallbackId = 1004;
constexpr int kContextId = 1005;
constexpr int kPointerCallbackId = 1006;
constexpr int kCalibrationInts = 7;
constexpr int kCalibrationDoubles = 4;
constexpr int kAssembleInts = 2;

// Algorithm numbers: the block id plus 1 plus the variant's index.
constexpr int kAssemble0 = 15002;
constexpr int kAssemble1 = 15003;
constexpr int kAssemble2 = 15004;
constexpr int kAssemble3 = 15005;
constexpr int kAssemble4 = 15006;
constexpr int kGradientShift = 11004;
constexpr int kAxisShift = 11002;
constexpr int kAxisShiftPerAxis = 11003;

}  // namespace

HalmoPiezoScanKalibrierungsInterface::~HalmoPiezoScanKalibrierungsInterface() = default;

HalmoPiezoScanKalibrierungsInterface* CreateHalmoPiezoScanKalibrierungsInterface(
    HalmoInterpolationsInterface* interpolation)
{
    return new HalmoPiezoScanKalibrierungsInterface1(interpolation);
}

HalmoPiezoScanKalibrierungsInterface1::HalmoPiezoScanKalibrierungsInterface1(
    HalmoInterpolationsInterface* interpolation)
    : KalibIntPrm{}, KalibDoublePrm{}, AssembleIntPrm{}, AssembleDoublePrm{}, MaxGrey(16383), Monitor(kAbortCode),
      InterpolationInterface(interpolation), OwnsInterpolationInterface(false), SavedProgressCallback(nullptr)
{
    if (!InterpolationInterface) {
        InterpolationInterface = CreateHalmoInterpolationsInterface(16383);
        OwnsInterpolationInterface = true;
    }
    Measurement004 = std::make_unique<DistanceScanImage004>(InterpolationInterface);
    Measurement005 = std::make_unique<DistanceScanImage005>(InterpolationInterface);
    Measurement006 = std::make_unique<DistanceScanImage006>(InterpolationInterface);
    Monitor.AbortCode = kAbortCode;
    TimeTable = std::make_unique<CTimeTable>();
    Measurement004->SetAblaufUeberwachung(&Monitor);
    Measurement005->SetAblaufUeberwachung(&Monitor);
    Measurement006->SetAblaufUeberwachung(&Monitor);
    Measurement006->GetParameter(KalibIntPrm, KalibDoublePrm);
    AssembleIntPrm[0] = 1;
    AssembleIntPrm[1] = 1;
}

HalmoPiezoScanKalibrierungsInterface1::~HalmoPiezoScanKalibrierungsInterface1()
{
    Measurement004.reset();
    Measurement005.reset();
    Measurement006.reset();
    if (OwnsInterpolationInterface)
        delete InterpolationInterface;
}

int HalmoPiezoScanKalibrierungsInterface1::GetVersion(int& major, int& minor, int& build)
{
    major = 1;
    minor = 16;
    build = 9;
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::GetLastError()
{
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::SetParameter(int id, int* ints, double* doubles)
{
    switch (id) {
    case kIntervalId:
        if (ints)
            Monitor.CallbackInterval = std::max(ints[0], 1);
        break;
    case kMaxGreyId:
        if (!ints)
            break;
        MaxGrey = ints[0];
        if (MaxGrey > 0) {
            Measurement004->MaxGrey = MaxGrey;
            Measurement005->MaxGrey = MaxGrey;
            Measurement006->MaxGrey = MaxGrey;
        }
        break;
    case kCalibrationId:
        if (!ints || !doubles)
            break;
        std::copy_n(ints, kCalibrationInts, KalibIntPrm);
        std::copy_n(doubles, kCalibrationDoubles, KalibDoublePrm);
        Measurement004->SetParameter(KalibIntPrm, KalibDoublePrm);
        Measurement005->SetParameter(KalibIntPrm, KalibDoublePrm);
        Measurement006->SetParameter(KalibIntPrm, KalibDoublePrm);
        break;
    case kAssembleId:
        if (ints)
            std::copy_n(ints, kAssembleInts, AssembleIntPrm);
        break;
    default:
        break;
    }
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::GetParameter(int id, int* ints, double* doubles)
{
    switch (id) {
    case kIntervalId:
        if (ints)
            ints[0] = Monitor.CallbackInterval;
        break;
    case kMaxGreyId:
        if (ints)
            ints[0] = MaxGrey;
        break;
    case kCalibrationId:
        if (ints)
            std::copy_n(KalibIntPrm, kCalibrationInts, ints);
        if (doubles)
            std::copy_n(KalibDoublePrm, kCalibrationDoubles, doubles);
        break;
    case kAssembleId:
        if (ints)
            std::copy_n(AssembleIntPrm, kAssembleInts, ints);
        break;
    default:
        break;
    }
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::SetParameter(int id, void** pointers)
{
    if (!pointers)
        return 0;
    switch (id) {
    case kPlainCallbackId:
        Monitor.SetCountMsg(pointers[0]);
        break;
    case kContextCallbackId:
        Monitor.SetCountMsgmC(pointers[0]);
        break;
    case kContextId:
        Monitor.IntContext = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointers[0]));
        break;
    case kPointerCallbackId:
        Monitor.SetCountMsgmCV(pointers[0]);
        Monitor.PointerContext = pointers[1];
        break;
    default:
        break;
    }
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::GetParameter(int id, void** pointers)
{
    if (!pointers)
        return 0;
    switch (id) {
    case kPlainCallbackId:
        pointers[0] = reinterpret_cast<void*>(Monitor.Callback1);
        break;
    case kContextCallbackId:
        pointers[0] = reinterpret_cast<void*>(Monitor.Callback2);
        break;
    case kContextId:
        pointers[0] = reinterpret_cast<void*>(static_cast<std::uintptr_t>(Monitor.IntContext));
        break;
    case kPointerCallbackId:
        pointers[0] = reinterpret_cast<void*>(Monitor.Callback3);
        pointers[1] = Monitor.PointerContext;
        break;
    default:
        break;
    }
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::GetParameterLen(int id, int& ints, int& doubles)
{
    switch (id) {
    case kMaxGreyId:
        ints = 2;
        doubles = 3;
        break;
    case kAssembleId:
        ints = kAssembleInts;
        doubles = 0;
        break;
    default:
        ints = kCalibrationInts;
        doubles = kCalibrationDoubles;
        break;
    }
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::GetParameterName(int id, char* name)
{
    if (!name)
        return 0;
    const char* text = id == kCalibrationId ? "ID_PIEZO_SCAN_KALIB_PRM"
                       : id == kAssembleId  ? "ID_SCAN_ASSEMBLE_PRM"
                                            : "ID_UNBEKANNT_PRM";
    std::memcpy(name, text, std::strlen(text) + 1);
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::WriteParameterToProzessPrm(ProzessPrmListe* list, int number)
{
    WriteParameterToProzessPrm(kCalibrationId, number, list);
    WriteParameterToProzessPrm(kAssembleId, number, list);
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::ReadParameterFromProzessPrm(ProzessPrmListe* list, int number)
{
    ReadParameterFromProzessPrm(kCalibrationId, number, list);
    ReadParameterFromProzessPrm(kAssembleId, number, list);
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list)
{
    return ParameterRecords::Write(*this, kOwnerTag, id, number, list);
}

int HalmoPiezoScanKalibrierungsInterface1::ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list)
{
    return ParameterRecords::Read(*this, kOwnerTag, id, number, list);
}

int HalmoPiezoScanKalibrierungsInterface1::DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list)
{
    return ParameterRecords::Delete(kOwnerTag, id, number, list);
}

int HalmoPiezoScanKalibrierungsInterface1::GetParameterNummernFromProzessPrm(int id, int max, int& count,
                                                                           int* numbers, ProzessPrmListe* list)
{
    return ParameterRecords::SetNumbers(kOwnerTag, id, max, count, numbers, list);
}

int HalmoPiezoScanKalibrierungsInterface1::BindeHalmoIP()
{
    void* pointers[2] = {nullptr, nullptr};
    InterpolationInterface->GetParameter(kPlainCallbackId, pointers);
    SavedProgressCallback = pointers[0];
    void* none[2] = {nullptr, nullptr};
    InterpolationInterface->SetParameter(kPlainCallbackId, none);
    return 0;
}

int HalmoPiezoScanKalibrierungsInterface1::LoeseHalmoIP()
{
    void* pointers[2] = {SavedProgressCallback, nullptr};
    InterpolationInterface->SetParameter(kPlainCallbackId, pointers);
    return 0;
}

template <typename Work>
int HalmoPiezoScanKalibrierungsInterface1::Run(int total, Work work)
{
    BindeHalmoIP();
    Monitor.ResetCounter();
    int result = 0;
    try {
        Monitor.UnitsTotal = total;
        result = work();
        Monitor.UpdatePixelCounter(total);
    } catch (int code) {
        result = code;
    }
    LoeseHalmoIP();
    return result;
}

int HalmoPiezoScanKalibrierungsInterface1::PositionsKorrektur(int id, CBereich_Offset* region, int nx, int ny,
                                                             CI2Matrix* shots, PiezoPxlPos* target,
                                                             PiezoPxlPos* current, double* means)
{
    if (id == kAxisShift || id == kAxisShiftPerAxis) {
        DistanceScanImage005& m =
            id == kAxisShift ? *Measurement005 : static_cast<DistanceScanImage005&>(*Measurement006);
        return Run(m.GetMaxSendCount(nx, ny),
                   [&] { return m.PositionsKorrektur(region, nx, ny, shots, target, current, means); });
    }
    return Run(Measurement004->GetMaxSendCount(nx, ny), [&] {
        return Measurement004->PositionsKorrektur(region, nx, ny, shots, target, current, means);
    });
}

int HalmoPiezoScanKalibrierungsInterface1::DistanceMeasure(int id, CBereich_Offset* region, CI2Matrix* a,
                                                          CI2Matrix* b, double& dx, double& dy)
{
    if (id == kGradientShift)
        return Run(Measurement004->GetMaxSendCount(0, 0),
                   [&] { return Measurement004->DistanceMeasure(region, a, b, dx, dy); });
    DistanceScanImage005& m =
        id == kAxisShiftPerAxis ? static_cast<DistanceScanImage005&>(*Measurement006) : *Measurement005;
    return Run(m.GetMaxSendCount(0, 0), [&] { return m.DistanceMeasure(region, a, b, dx, dy); });
}

int HalmoPiezoScanKalibrierungsInterface1::AssembleStep(int id, int rotOffset, RGBRotPosition* position,
                                                       CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    return Run(0, [&] {
        if (id == kAssemble1)
            return AssembleScanImage001(rotOffset, position, shot, r, g, b);
        if (id == kAssemble2)
            return AssembleScanImage002(rotOffset, position, shot, r, g, b);
        return AssembleScanImage000(rotOffset, position, shot, r, g, b);
    });
}

int HalmoPiezoScanKalibrierungsInterface1::AssembleStep(int, int rotOffset, RGBScanPosition* position,
                                                       CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b)
{
    return Run(0, [&] { return AssembleScanImage000(rotOffset, position, shot, r, g, b); });
}

int HalmoPiezoScanKalibrierungsInterface1::AssembleStep(int, int rotOffset, RGBScanPosition* position,
                                                       CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                                                       CI2Matrix* b)
{
    return Run(0, [&] { return AssembleScanImage000(rotOffset, position, shot, r, g1, g2, b); });
}

int HalmoPiezoScanKalibrierungsInterface1::AssembleStep(int, int rotOffset, RGBScanPosition* position,
                                                       CI2Matrix* shot, CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2,
                                                       CI2Matrix* b, int threshold, CI2Matrix* counts)
{
    return Run(0, [&] { return AssembleScanImage000(rotOffset, position, shot, r, g1, g2, b, threshold, counts); });
}

int HalmoPiezoScanKalibrierungsInterface1::CompleteAssemble(int id, int rotOffset, RGBScanPosition* position,
                                                           CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b)
{
    return Run(0, [&] {
        if (id == kAssemble0)
            return EvaluateScanBorderMirrow000(rotOffset, position, r, g1, g2, b);
        return EvaluateScanBorderMirrow001(rotOffset, position, r, g1, g2, b);
    });
}

int HalmoPiezoScanKalibrierungsInterface1::EvaluateScanStatistik(int, RGBScanPosition* position,
                                                                CBereich_Offset* region, CI2Matrix* r, CI2Matrix* g1,
                                                                CI2Matrix* g2, CI2Matrix* b, int low, int level,
                                                                int count, double* meanR, double* meanG1,
                                                                double* meanG2, double* meanB)
{
    return Run(0, [&] {
        return EvaluateScanStatistik000(position, region, r, g1, g2, b, low, level - 1, count, meanR, meanG1, meanG2,
                                        meanB);
    });
}

int HalmoPiezoScanKalibrierungsInterface1::ScanBalance(int, RGBScanPosition* position, int black, int level,
                                                      CI2Matrix* r, CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b)
{
    return Run(0, [&] {
        if (!position || !darkroom::IsPlane(r))
            return -1;
        const long long phases = static_cast<long long>(position->StepX) * position->StepY;
        if (phases < 1 || phases > kMaxScanPhases)
            return -1;
        const int n = static_cast<int>(phases);
        CBereich_Offset whole;
        whole.Init2(0, 0, r->Columns - 1, r->Rows - 1, 0);
        double means[4][kMaxScanPhases] = {};
        double gains[4][kMaxScanPhases] = {};
        const int statistics = EvaluateScanStatistik000(position, &whole, r, g1, g2, b, 2 * black, level - 1, n,
                                                        means[0], means[1], means[2], means[3]);
        if (statistics != 0)
            return statistics;
        const int evaluation = EvaluateScanBalance000(n, black, means[0], means[1], means[2], means[3], gains[0],
                                                      gains[1], gains[2], gains[3]);
        return statistics + evaluation +
               ScanBalance002(position, black, level, n, gains[0], gains[1], gains[2], gains[3], r, g1, g2, b);
    });
}

int HalmoPiezoScanKalibrierungsInterface1::ScanFilter(int id, CBereich* region, int level, CI2Matrix* r,
                                                     CI2Matrix* g1, CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR,
                                                     CI2Matrix* outG, CI2Matrix* outB)
{
    return Run(0, [&] {
        switch (id) {
        case kAssemble1:
            return ScanFilter001(region, level, r, g1, g2, b, outR, outG, outB);
        case kAssemble2:
            return ScanFilter002(region, level, r, g1, g2, b, outR, outG, outB);
        case kAssemble3:
            return ScanFilter003(region, level, AssembleIntPrm[0], r, g1, g2, b, outR, outG, outB);
        case kAssemble4:
            return ScanFilter004(region, level, AssembleIntPrm[0], AssembleIntPrm[1], r, g1, g2, b, outR, outG,
                                 outB);
        default:
            return ScanFilter000(region, r, g1, g2, b, outR, outG, outB);
        }
    });
}

int HalmoPiezoScanKalibrierungsInterface1::ScanOut(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1,
                                                  CI2Matrix* g2, CI2Matrix* b, CI2Matrix* outR, CI2Matrix* outG,
                                                  CI2Matrix* outB)
{
    return Run(0, [&] {
        if (id != kAssemble1 && id != kAssemble2 && id != kAssemble3)
            return ScanOut000(region, r, g1, g2, b, outR, outG, outB);
        const int green = ScanMittelungGruen000(region, g1, g2, outG, outB);
        if (green != 0)
            return green;
        auto colour = [&](CI2Matrix* c, CI2Matrix* out) {
            if (id == kAssemble1)
                return ScanMittelungFarbe000(region, level, c, outG, out);
            if (id == kAssemble2)
                return ScanMittelungFarbe001(region, level, c, outG, out);
            return ScanMittelungFarbe002(region, level, AssembleIntPrm[0], c, outG, out);
        };
        colour(r, outR);
        return colour(b, outB);
    });
}

int HalmoPiezoScanKalibrierungsInterface1::ScanFilter(int, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1,
                                                     CI2Matrix* g2, CI2Matrix* b)
{
    return Run(0, [&] { return ScanFilter004(region, level, AssembleIntPrm[0], AssembleIntPrm[1], r, g1, g2, b); });
}

int HalmoPiezoScanKalibrierungsInterface1::ScanOut(int id, CBereich* region, int level, CI2Matrix* r, CI2Matrix* g1,
                                                  CI2Matrix* g2, CI2Matrix* b)
{
    return Run(0, [&] {
        if (id == kAssemble3) {
            const int green = ScanMittelungGruen001(region, g1, g2);
            if (green != 0)
                return green;
            ScanMittelungFarbe003(region, level, AssembleIntPrm[0], r, g1);
            return ScanMittelungFarbe003(region, level, AssembleIntPrm[0], b, g1);
        }
        if (id == kAssemble4)
            return ScanFilter004(region, level, AssembleIntPrm[0], AssembleIntPrm[1], r, g1, g2, b);
        BildSummeShift(1, g2, g1);
        return 0;
    });
}

CTimeTable* HalmoPiezoScanKalibrierungsInterface1::GetZeittabelle(int id)
{
    switch (id) {
    case kAxisShift:
        return Measurement005->GetTimeTable();
    case kAxisShiftPerAxis:
        return Measurement006->GetTimeTable();
    case kGradientShift:
        return Measurement004->GetTimeTable();
    default:
        return TimeTable.get();
    }
}
