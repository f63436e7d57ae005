#include "HalmoInterpolationsInterface1.h"

#include "CTimeTable.h"

#include <new>

HalmoInterpolationsInterface::~HalmoInterpolationsInterface() = default;

namespace {

// Size limit of the found-defect buffers of the point searches and capacity
// of the binning defect list, in 16-bit words.
constexpr int kDefectBuffer = 10000;
// Max grey of the members built before the factory sets the caller's.
constexpr int kMemberMaxGrey = 16383;
// Pattern periods of the highframe readouts, in readout columns.
constexpr int kPeriod12 = 12;
constexpr int kPeriod10 = 10;
// Bit depth of the blinker pixel filter.
constexpr unsigned short kBlinkerBitDepth = 14;

}  // namespace

HalmoInterpolationsInterface1::HalmoInterpolationsInterface1()
    : ClusterSucheAn(true),
      PunktSuche2(kDefectBuffer),
      PunktSuche4(kDefectBuffer),
      BlinkerSuche001(kMemberMaxGrey),
      BlinkerSuche002(kMemberMaxGrey),
      BlinkerSuche003(kMemberMaxGrey),
      BlinkerSuche005(kMemberMaxGrey),
      BlinkerSucheA001(kMemberMaxGrey),
      BlinkerSucheA002(kMemberMaxGrey),
      BlinkerSucheB001(kMemberMaxGrey),
      SpaltenSucheAn(false),
      Farbinterpolation000(nullptr),
      Farbinterpolation000Nummer(-1),
      FarbinterpolationD000Nummer(-1),
      FarbinterpolationG000Nummer(-1),
      RandModus(1),
      HFA001(kPeriod12),
      HFA002(kPeriod12),
      HFA003(kPeriod12),
      HFB001(kPeriod12),
      HFB002(kPeriod12),
      HFB004(kPeriod12),
      HFB006(kPeriod12),
      HFB007(kPeriod12),
      HFB008(kPeriod12),
      HFD002(kPeriod10),
      HFRandModus(1),
      BinningKorrekturAktiv(false),
      BinningGlaettungAn(false),
      BinningBoxRadius(1),
      BinningGewichtEingang(1),
      BinningGewichtGeglaettet(1),
      BinningDefektModus(1),
      SiebMoireAn(false),
      SiebMoireVariante(false),
      SiebMoire002(kMemberMaxGrey),
      SiebMoire003(kMemberMaxGrey),
      SiebMoire005(kMemberMaxGrey),
      SiebMoire006(kMemberMaxGrey),
      SiebMoire007(kMemberMaxGrey),
      RGBDynamikNummer(-1),
      RGBDynamik(nullptr),
      ToneMapping(nullptr),
      Blocks{},
      PlusZeiger{},
      BinningDefekte(kDefectBuffer),
      SammelTabelle(std::make_unique<CTimeTable>()),
      SchrittTabelle(std::make_unique<CTimeTable>()),
      ReserveTabelle(std::make_unique<CTimeTable>()),
      RandZeilen(0),
      RandSpalten(0),
      DemosaicLaeuft(false),
      GruenDemosaicLaeuft(false),
      OperationLaeuft(false),
      Ueberwachung(0)
{
    Ueberwachung.AbortCode = kAbortCode;
    ClusterSuche3 = std::make_unique<BlemishClusterSuche3>(&Ueberwachung);
    ClusterSuche4 = std::make_unique<BlemishClusterSuche4>(&Ueberwachung);
    ClusterSuche5 = std::make_unique<BlemishClusterSuche5>(&Ueberwachung);
    SpaltenSuche1 = std::make_unique<BlemishSpaltenSuche1>(&Ueberwachung);
    SpaltenSuche2 = std::make_unique<BlemishSpaltenSuche2>(&Ueberwachung);
    BlinkerPixelFilter = std::make_unique<CVelBlinkerPixel<unsigned short>>(kBlinkerBitDepth);
    FillBlockDefaults();
}

HalmoInterpolationsInterface1::~HalmoInterpolationsInterface1()
{
    ReleaseToneMapping();
    ReleaseFarbinterpolation000();
    FarbinterpolationD000.reset();
    FarbinterpolationG000.reset();
    ClusterSuche3.reset();
    ClusterSuche4.reset();
    ClusterSuche5.reset();
    SpaltenSuche1.reset();
    SpaltenSuche2.reset();
    BlinkerPixelFilter.reset();
    BinningBild.Clear();
    SammelTabelle.reset();
    SchrittTabelle.reset();
    ReserveTabelle.reset();
    ReleaseRGBDynamik();
    DeleteHilfsbilder();
}

HalmoInterpolationsInterface* CreateHalmoInterpolationsInterface(int maxGrey)
{
    auto interface = std::make_unique<HalmoInterpolationsInterface1>();
    interface->ApplyFactorySettings(maxGrey);
    return interface.release();
}

int GetSizeOfHalmoInterpolationsInterface()
{
    return static_cast<int>(sizeof(HalmoInterpolationsInterface1));
}

int HalmoInterpolationsInterface1::GetVersion(int& v1, int& v2, int& v3)
{
    v1 = 2;
    v2 = 70;
    v3 = 34;
    return 0;
}

int HalmoInterpolationsInterface1::GetVersion(int& v1, int& v2, int& v3, int& v4)
{
    GetVersion(v1, v2, v3);
    v4 = 1;
    return 0;
}

int HalmoInterpolationsInterface1::GetLastError()
{
    return 0;
}

void HalmoInterpolationsInterface1::CompleteAfterAbort()
{
    try {
        Ueberwachung.CompleteMonitoring();
    } catch (int) {
        // The step already stopped; its code stands.
    }
}

int HalmoInterpolationsInterface1::DeleteHilfsbilder()
{
    HilfsbildRot.Clear();
    HilfsbildGruen.Clear();
    HilfsbildBlau.Clear();
    return 0;
}
