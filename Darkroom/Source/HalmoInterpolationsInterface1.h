// The implementation of the interpolation interface. It holds nearly every
// algorithm object of the library by value, so that nearly the whole
// processing state is one allocation; the demosaic variants, the RGB-dynamics
// and tone-mapping objects and the helper planes are made when an operation
// first needs them. The members stand in their fixed order.
#pragma once

#include "AblaufUeberwachung.h"
#include "BMBinning.h"
#include "BMFarbinterpolation14.h"
#include "BMFarbinterpolationD000.h"
#include "BMFarbinterpolationG000.h"
#include "BlemishBlinkerSuche.h"
#include "BlemishKorrektur.h"
#include "BlemishSuche.h"
#include "CBlemishPixel.h"
#include "CKameraVerzeichnungskorrektur000.h"
#include "CNoisefilter.h"
#include "CVelBlinkerPixel.h"
#include "DaempfungsLut000.h"
#include "FarbGlaettung.h"
#include "HFFarbinterpolation.h"
#include "HFFarbinterpolationD001.h"
#include "HalmoInterpolationsInterface.h"
#include "RGBMoireFilter.h"
#include "ScopeExit.h"
#include "SigmaMoireFilter.h"
#include "WurzelLuts000.h"

#include <functional>
#include <memory>
#include <new>

class BMFarbinterpolation000;
class CTimeTable;
class RandBereiche000;
class CToneMapping;
class RGBDynamikanpassung000;

class DARKROOM_EXPORT HalmoInterpolationsInterface1 : public HalmoInterpolationsInterface
{
public:
    // The result of an operation whose allocation failed.
    static constexpr int kAllocationFailed = 2;

    // A stored parameter block: of the vectors only the block's lengths are
    // used (see kBlocks in the source). IsSet: written by a client since
    // construction or since an operation last consumed the block.
    struct ParameterBlock
    {
        int Ints[40];
        double Doubles[30];
        bool IsSet;
    };
    // The stored blocks, in the order of Blocks.
    enum BlockIndex
    {
        kBlemishSuche,
        kBlemishSucheBlk,
        kBlemishKorrektur,
        kAllgemein,
        kBMInterpolation,
        kHFInterpolation,
        kSiebMoire,
        kBinning,
        kNoisefilter,
        kBPMoire,
        kSchaerfe,
        kFarbEntsaettigung,
        kEntschmierung,
        kRGBDynamik,
        kProcessing,
        kVerzeichnung,
        kHDRI,
        kBMInterpolationPlus,
        kSigmaMoire,
        kDestitch,
        kAbtastung,
        kBlockCount
    };
    static constexpr int kPointerCount = 20;
    // First key value of the records this interface stores in a list.
    static constexpr int kInterfaceTag = 0;
    // The abort code of the interface's own monitor.
    static constexpr int kAbortCode = 5;
    // A demosaic region that does not end inside the raw image, or that the
    // variant cannot serve with the given planes.
    static constexpr int kRegionOutside = 9;

    HalmoInterpolationsInterface1();
    ~HalmoInterpolationsInterface1() override;
    HalmoInterpolationsInterface1(const HalmoInterpolationsInterface1&) = delete;
    HalmoInterpolationsInterface1& operator=(const HalmoInterpolationsInterface1&) = delete;

    // Versions and parameter blocks
    int GetVersion(int&, int&, int&) override;
    int GetVersion(int&, int&, int&, int&) override;
    int GetLastError() override;
    int SetParameter(int, int*, double*) override;
    int GetParameter(int, int*, double*) override;
    int SetParameter(int, void**) override;
    int GetParameter(int, void**) override;
    int GetParameterLen(int, int&, int&) override;
    int GetParameterName(int, char*) override;
    // Parameter blocks in process-parameter lists
    int WriteParameterToProzessPrm(ProzessPrmListe*, int) override;
    int ReadParameterFromProzessPrm(ProzessPrmListe*, int) override;
    int WriteParameterToProzessPrm(int, int, ProzessPrmListe*) override;
    int ReadParameterFromProzessPrm(int, int, ProzessPrmListe*) override;
    int DeleteParameterFromProzessPrm(int, int, ProzessPrmListe*) override;
    int GetParameterNummernFromProzessPrm(int, int, int&, int*, ProzessPrmListe*) override;
    // Defect search and correction
    int BlemishSuchen(int, CI2Matrix*, CBlemishPixel*) override;
    int BlemishSuchen(int, CI2Matrix*, CBlemishPixel1*) override;
    int BlemishSuchen(int, CI2Matrix*, CBlemishPixel2*) override;
    int BlinkerSuchen(int, CI2Matrix*, CBlemishPixel2*) override;
    int BlinkerSuchen(int, CBereich*, CI2Matrix*, CBlemishPixel2*) override;
    int BlinkerSuchenUndKorrigieren(int, CI2Matrix*) override;
    int BlinkerSuchenUndKorrigieren(int, CI2Matrix*, CI2Matrix*) override;
    int BlinkerSuchen(int, CI2Matrix*, CI2Matrix*) override;
    int BlinkerSuchen(int, CBereich*, CI2Matrix*, CI2Matrix*) override;
    int BlinkerExtraktion(int, CI2Matrix*, CBlemishPixel2*, int, int) override;
    int BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) override;
    int BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) override;
    int BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int RauschBlinkerMarkieren(int, CI2Matrix*, CI4Matrix*) override;
    int RauschBlinkerMarkieren(int, CI2Matrix*, CI2Matrix*, CI4Matrix*) override;
    int RauschBlinkerKorrigieren(int, CI2Matrix*, CI4Matrix*) override;
    int BlemishNLPSuchen(int, int, CI2Matrix**, int*, CBlemishPixel2*) override;
    int BlemishSpaltenSuchen(int, CI2Matrix*, CBlemishPixel2*) override;
    int BlemishKorrektur(int, CI2Matrix*, CBlemishPixel*) override;
    int BlemishKorrektur(int, CI2Matrix*, CBlemishPixel1*) override;
    int BlemishKorrektur(int, CI2Matrix*, CBlemishPixel2*) override;
    int BlemishKorrekturSpalte(int, int, int, CI2Matrix*, CBlemishPixel2*) override;
    int BlemishKorrekturSpalte2(int, int, int, CI2Matrix*, CBlemishPixel2*) override;
    int RGBBlemishKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) override;
    int RGBBlemishKorrektur(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) override;
    // Demosaic
    int BayermaskenInterpolation(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int BayermaskenInterpolation(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                 CI2Matrix*, CBereichsAbbildung*) override;
    int BayermaskenInterpolationPlus(int, CI2Matrix*, C3I2Matrizen*) override;
    int BayermaskenInterpolationPlus(int, CI2Matrix*, C3I1Matrix*) override;
    int BayermaskenInterpolationGruen(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int GetMaxBMIRand(int) override;
    int GetMaxBMIPlusRand(int) override;
    // Highframe demosaic of binned fast readouts
    int HighframeInterpolationC(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_EOTR_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_EOTR_4s1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolationC_ICX629CQZ_pur(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolation1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolation1_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*) override;
    int HighframeInterpolation1_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*) override;
    int HighframeInterpolation1_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*) override;
    int HighframeInterpolation1_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*) override;
    int HighframeInterpolation1_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*) override;
    int HighframeInterpolation1_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*) override;
    int HighframeInterpolation2(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int HighframeInterpolation2_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*) override;
    int HighframeInterpolation2_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*) override;
    int HighframeInterpolation2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*) override;
    int HighframeInterpolation2_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*) override;
    int HighframeInterpolation2_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*) override;
    int HighframeInterpolation2_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*) override;
    int HighframeInterpolationGrau2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    // Binning
    int BinningInterpolation(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int BinningInterpolationOhneSubsampling(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int BinningReconstruction(int, int, CI2Matrix*, CI2Matrix*) override;
    int BinningCreate(int, CI2Matrix*, CI2Matrix*) override;
    int BinningSubsampling(int, CI2Matrix*, CI2Matrix*) override;
    int BinningActivateBlemishKorrektur(CBlemishPixel2*) override;
    // Moire, hue smoothing and lens distortion
    int SiebMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                        CI2Matrix*) override;
    int BandpassMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                            CI2Matrix*) override;
    int SigmaMoireFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int FarbtonGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    // Noise filters, sharpening, tone mapping and colour adaptation
    int RauschFilterBM(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int RauschFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int RauschFilter(int, CI2Matrix*) override;
    int RauschFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                     CI2Matrix*) override;
    int RauschFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int SchaerfeFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                       CI2Matrix*) override;
    int SchaerfeFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int HDRIFilter(int, CI2Matrix*) override;
    int HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) override;
    int HDRIFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                   CI2Matrix*) override;
    int FarbEntsaettigung(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int RGBDynamikanpassung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int RGBDynamikanpassung2(int, int&, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    // De-smear and destitch of raw images
    int Entschmierung(int, CI2Matrix*) override;
    int BinningEntschmierung(int, CI2Matrix*) override;
    int KodakEntschmierung(int, CI2Matrix*) override;
    int KodakBinningEntschmierung(int, CI2Matrix*) override;
    int Destitch(int, CI2Matrix*) override;
    // Sampling and smoothing of previews
    int RGBAbtastung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int RGBAbtastung2(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int TiefpassGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    int UnterAbtastung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) override;
    // Timing tables of the last operation
    CTimeTable* GetZeittabelle(int) override;
    CTimeTable* GetZeittabelleS(int) override;
    CTimeTable* GetZeittabelleK(int) override;

    // Operations of the implementation only
    virtual int BlemishClusterSuchen(int, CI2Matrix*, CBlemishPixel2*);
    virtual int BlemishKorrekturOhneRand(int, CI2Matrix*, CBlemishPixel2*);
    // The point, column and row correction of a correction id.
    BlemishKorrektur000& PointCorrectionFor(int id);
    // The point search of an algorithm number (5: deviation limits,
    // otherwise histogram limits) run on the list.
    int PointSearch(int id, CI2Matrix* image, CBlemishPixel* list);
    virtual int BlemishKorrekturMitRand(int, CI2Matrix*, CBlemishPixel2*);
    virtual int BlemishKorrekturRand(int, int, CI2Matrix*, CBlemishPixel2*);
    virtual int BayermaskenInterpolationOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                 CI2Matrix*);
    virtual int BayermaskenInterpolationMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                CI2Matrix*);
    virtual int BayermaskenInterpolationRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                             CI2Matrix*);
    virtual int BayermaskenInterpolationGruenOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    virtual int BayermaskenInterpolationGruenMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    virtual int BayermaskenInterpolationGruenRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    virtual int HighframeInterpolation1OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                CI2Matrix*);
    virtual int HighframeInterpolation1MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*);
    virtual int HighframeInterpolation1Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*);
    virtual int HighframeInterpolation2OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                CI2Matrix*);
    virtual int HighframeInterpolation2MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                               CI2Matrix*);
    virtual int HighframeInterpolation2Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                            CI2Matrix*);
    virtual int HighframeInterpolation2xOhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                 CI2Matrix*);
    virtual int HighframeInterpolation2xMitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                CI2Matrix*);
    virtual int HighframeInterpolation2xRand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                             CI2Matrix*);
    virtual int HighframeInterpolationGrau2OhneRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    virtual int HighframeInterpolationGrau2MitRand(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    virtual int HighframeInterpolationGrau2Rand(int, int, CBereich_Offset*, CI2Matrix*, CI2Matrix*);
    virtual int SchaerfeFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*);
    // The variant holders create or keep the variant of a number; they
    // throw the int 7 for a number they do not know.
    virtual int UpdateFarbinterpolation000(int);
    virtual int UpdateFarbinterpolationD000(int);
    virtual int UpdateFarbinterpolationG000(int);
    virtual int CreateAntiMoireBildStrukturen(CBereich_Offset*, CI2Matrix*);
    virtual int DeleteAntiMoireBildStrukturen();
    virtual int AddSiebMoireZeittabelle(CTimeTable*);
    virtual int CreateGruenHilfsbild(CBereich_Offset*);
    virtual int CreateGruenHilfsbild(int, int);
    virtual int CreateRGBHilfsbilder(CBereich_Offset*);
    virtual int CreateRGBHilfsbilder(int, int);
    virtual int DeleteHilfsbilder();
    virtual int InitZeitManagement(int, int, int, int, int);
    virtual int GetZeitManagement(int, int&, int&, int&);
    virtual int GetMaxSendCount(int, CBereich_Offset*, CI2Matrix*);
    virtual int GetMaxSendCountMitRand(int, CBereich_Offset*, CI2Matrix*);
    virtual int GetMaxSendCountBlemish(int, CI2Matrix*, CBlemishPixel2*);

    bool ClusterSucheAn;
    BlemishSuche2 PunktSuche2;
    BlemishSuche4 PunktSuche4;
    BlemishClusterSuche1 ClusterSuche1;
    std::unique_ptr<BlemishClusterSuche3> ClusterSuche3;
    std::unique_ptr<BlemishClusterSuche4> ClusterSuche4;
    std::unique_ptr<BlemishClusterSuche5> ClusterSuche5;
    BlemishNLPSuche1 NLPSuche;
    BlemishBlinkerSuche001 BlinkerSuche001;
    BlemishBlinkerSuche002 BlinkerSuche002;
    BlemishBlinkerSuche003 BlinkerSuche003;
    BlemishBlinkerSuche005 BlinkerSuche005;
    BlemishBlinkerSucheA001 BlinkerSucheA001;
    BlemishBlinkerSucheA002 BlinkerSucheA002;
    BlemishBlinkerSucheB001 BlinkerSucheB001;
    std::unique_ptr<CVelBlinkerPixel<unsigned short>> BlinkerPixelFilter;
    bool SpaltenSucheAn;
    std::unique_ptr<BlemishSpaltenSuche1> SpaltenSuche1;
    std::unique_ptr<BlemishSpaltenSuche2> SpaltenSuche2;
    BlemishKorrektur2 Korrektur2;
    BlemishKorrektur003 Korrektur003;
    BlemishKorrektur007 Korrektur007;
    BlemishClusterKorrektur3 ClusterKorrektur3;
    BlemishClusterGlaettung2 ClusterGlaettung2;
    BlemishDSKorrektur000 DSKorrektur000;
    BlemishDSKorrektur004 DSKorrektur004;
    RGBBlemishKorrektur000 RGBKorrektur000;
    RGBBlemishKorrektur001 RGBKorrektur001;
    RGBBlemishDSKorrektur000 RGBDSKorrektur000;
    RGBBlemishDSKorrektur003 RGBDSKorrektur003;
    BMFarbinterpolation14 Farbinterpolation14;
    BMFarbinterpolation17 Farbinterpolation17;
    // The held variants of the three demosaic series and their numbers (-1: none).
    BMFarbinterpolation000* Farbinterpolation000;
    int Farbinterpolation000Nummer;
    std::unique_ptr<BMFarbinterpolationD000> FarbinterpolationD000;
    int FarbinterpolationD000Nummer;
    std::unique_ptr<BMFarbinterpolationG000> FarbinterpolationG000;
    int FarbinterpolationG000Nummer;
    int RandModus;
    // Sides of the demosaic's border, in the border mode's bits (2 left,
    // 4 right, 8 top, 16 bottom), whose pixels the caller throws away: they
    // are neither computed nor mirrored, whatever the border mode says. A
    // caller that cuts an image into overlapping stripes names each stripe's
    // inner sides; 0 leaves every side to the border mode.
    int DiscardedBorderSides = 0;
    HFFarbinterpolation001 HF001;
    HFFarbinterpolationA001 HFA001;
    HFFarbinterpolationA002 HFA002;
    HFFarbinterpolationA003 HFA003;
    HFFarbinterpolation007 HF007;
    HFFarbinterpolationB001 HFB001;
    HFFarbinterpolationB002 HFB002;
    HFFarbinterpolationB004 HFB004;
    HFFarbinterpolationB006 HFB006;
    HFFarbinterpolationB007 HFB007;
    HFFarbinterpolationB008 HFB008;
    HFFarbinterpolationD002 HFD002;
    int HFRandModus;
    // The geometry of the highframe mode last set by a public operation:
    // pattern period, row factor, column divisor, row and column multiplier.
    int HFPeriode = 12;
    int HFZeilenFaktor = 1;
    int HFSpaltenDivisor = 6;
    int HFZeilenMultiplikator = 2;
    int HFSpaltenMultiplikator = 1;
    // No public highframe operation has set a geometry yet: the flows with
    // border and the border operations refuse until one has.
    bool HFGeometrieGesetzt = false;
    BMBinning Binning;
    bool BinningKorrekturAktiv;
    bool BinningGlaettungAn;
    int BinningBoxRadius;
    int BinningGewichtEingang;
    int BinningGewichtGeglaettet;
    int BinningDefektModus;
    CNoisefilterHALMO NoisefilterHALMO;
    CNoisefilterSUSAN NoisefilterSUSAN;
    bool SiebMoireAn;
    bool SiebMoireVariante;
    RGBMoireFilter002 SiebMoire002;
    RGBMoireFilter003 SiebMoire003;
    RGBMoireFilter005 SiebMoire005;
    RGBMoireFilter006 SiebMoire006;
    RGBMoireFilter007 SiebMoire007;
    SigmaMoireFilter003 SigmaMoire003;
    SigmaMoireFilter004 SigmaMoire004;
    FarbGlaettung001 FarbGlaettung1;
    FarbGlaettung002 FarbGlaettung2;
    int RGBDynamikNummer;
    RGBDynamikanpassung000* RGBDynamik;
    DaempfungsLut000 DaempfungsLut;
    WurzelLuts000 WurzelLuts;
    CToneMapping* ToneMapping;
    ParameterBlock Blocks[kBlockCount];
    // The pointer list of the development-chain block.
    void* PlusZeiger[kPointerCount];
    CI2Matrix BinningBild;
    CI2Matrix HilfsbildRot;
    CI2Matrix HilfsbildGruen;
    CI2Matrix HilfsbildBlau;
    CBereich_Offset Hilfsbereich;
    CBlemishPixel2 BinningDefekte;
    CKameraVerzeichnungskorrektur000 Verzeichnungskorrektur;
    std::unique_ptr<CTimeTable> SammelTabelle;
    std::unique_ptr<CTimeTable> SchrittTabelle;
    std::unique_ptr<CTimeTable> ReserveTabelle;
    // Rows and columns of the last border stripe a demosaic processed.
    int RandZeilen;
    int RandSpalten;
    bool DemosaicLaeuft;
    bool GruenDemosaicLaeuft;
    bool OperationLaeuft;
    AblaufUeberwachung Ueberwachung;

protected:
    // Runs one step of an operation at its boundary: sets the flag for the
    // time of the step (cleared whatever happens), and turns an int thrown
    // by the step into the result after bringing the monitor to its end. A
    // second stop request from that final report is ignored. An allocation
    // that fails inside the step gives kAllocationFailed.
    template <typename Step>
    int RunGuarded(bool& flag, Step&& step);

private:
    friend HalmoInterpolationsInterface* CreateHalmoInterpolationsInterface(int maxGrey);

    // Reads the members' parameters into the stored blocks and sets the
    // interface's own defaults.
    void FillBlockDefaults();
    // The factory's settings: the caller's max grey everywhere, the binning
    // object's reconstruction variant and factor, the general block.
    void ApplyFactorySettings(int maxGrey);
    // Writes a max grey value into every member that takes one; the two
    // kept noise filters take it through their parameter calls.
    void WriteMaxGrey(int maxGrey);
    void ApplyNoiseFilters(int maxGrey);
    // Hands a stored block to the members that take it.
    void ApplyBlock(int index);
    // Brings the monitor to its end while an abort is being handled.
    void CompleteAfterAbort();
    // The in-place form of a three-plane operation (name and id label its
    // closing step): the planes run through the helper planes into work.
    int RunInPlace(const char* name, int id, CI2Matrix* const* planes, int count, const std::function<int()>& work);
    // The frame of the preview operations: the step table restarted with
    // "Start" and closed with the closing label, both with the first
    // image's rows and columns, around work run as RunGuarded runs it.
    template <typename Work>
    int RunPreview(const char* closing, CI2Matrix* first, Work&& work);
    // Gives a helper plane rows x columns, keeping its buffer and pixels when
    // it has that size already; 2, with the plane left empty, when the
    // allocation fails.
    static int CreateHilfsbild(CI2Matrix& plane, int columns, int rows);
    // The helper region's rectangle becomes (0, 0) - (rows - 1, columns - 1).
    void SetHilfsbereich(int columns, int rows);
    // The parts of the interface that need the held demosaic variant of the
    // 0xx series, the RGB-dynamics object or the tone-mapping object.
    void PassProgressToVariant();
    void ReleaseFarbinterpolation000();
    // The G-series demosaic of a region through the held G variant.
    int InterpolateG000(int number, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r, CI2Matrix* g,
                        CI2Matrix* b);
    void ReleaseRGBDynamik();
    // The frame of the RGB-dynamics operations: timing steps, the running
    // flag, the object of the id's variant with the blocks it has not taken
    // yet, then adapt(object).
    template <typename Adapt>
    int RunRGBDynamik(int id, CI2Matrix* red, Adapt&& adapt);
    void ReleaseToneMapping();
    // The HDRI region and in-place flows over one or three planes.
    int HdriRegion(int id, CBereich_Offset* region, CI2Matrix* const* in, CI2Matrix* const* out, int count);
    int HdriInPlace(int id, CI2Matrix* const* planes, int count);
    // The highframe flows with border of a family (0 single, 1 double, 2
    // grey, 3 the doubled rows and columns of 2x): the border-region object of the current mode, the core, one
    // stripe, the whole flow, and a public operation's frame.
    std::unique_ptr<RandBereiche000> HighframeStripes(int family, CI2Matrix* raw, CBereich_Offset* region);
    // Sets the stripes' border widths for the family and id; returns the
    // width, below 1 for an id without a border.
    int HighframeBorder(int family, int id, RandBereiche000& stripes);
    int HighframeCore(int family, int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* const* planes);
    int HighframeStripe(int family, int side, int id, CBereich_Offset* region, CI2Matrix* raw,
                        CI2Matrix* const* planes, int planeCount);
    int HighframeWithBorder(int family, int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* const* planes,
                            int planeCount);
    int HighframeMode(int family, int period, int rowFactor, int columnDivisor, int rowMultiplier,
                      int columnMultiplier, int id, CBereich_Offset* region, CI2Matrix* raw, CI2Matrix* r,
                      CI2Matrix* g, CI2Matrix* b);
    // Runs a binning reconstruction on the binned image or its smoothed copy.
    template <typename Reconstruct>
    int WithBinningImage(CI2Matrix* binned, Reconstruct&& reconstruct);
    // The highframe demosaic object of an id, or null.
    HFFarbinterpolationA000* Highframe(int id);
    // The progress counter of the sieve moire filter of an id, or null.
    AblaufUeberwachung* SiebMoireCounter(int id);
    // The held 0xx variant of a number, created or kept: its timing table,
    // its progress units, and its progress counters (read or preset). Each
    // throws the int of a failed variant update.
    CTimeTable* VariantTable000(int number);
    int VariantSendCount000(int number, CBereich_Offset* region, CI2Matrix* image);
    void PresetVariantCounters000(int number, int pixelRest, int startRest, int unitsDone, int unitsTotal);
    void ReadVariantCounters000(int number, int& pixelRest, int& startRest, int& unitsDone);
};

template <typename Step>
int HalmoInterpolationsInterface1::RunGuarded(bool& flag, Step&& step)
{
    flag = true;
    const darkroom::ScopeExit clearFlag([&flag] { flag = false; });
    try {
        return step();
    } catch (int code) {
        CompleteAfterAbort();
        return code;
    } catch (const std::bad_alloc&) {
        CompleteAfterAbort();
        return kAllocationFailed;
    }
}
