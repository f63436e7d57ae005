// The interpolation interface: the front of the library's raw-image
// processing. CreateHalmoInterpolationsInterface makes the one implementation,
// which owns an object of nearly every processing algorithm, keeps their
// parameters in numbered blocks, selects the algorithm of each call by its
// algorithm id, reports progress through a registered callback and stops a
// running step when the callback asks for it. Clients delete it through this
// class.
//
// Other deliverables are built against this declaration, so the order of the
// operations is fixed. Every operation returns an int, 0 for success; an int
// thrown by an algorithm is caught at the operation's boundary and returned
// (5: the progress callback stopped work counted on the interface's monitor,
// 3: it stopped a demosaic variant that counts by itself, 2: memory, 7: an
// unknown variant number, 8: a border stripe could not be copied, 9: a
// demosaic region that does not end inside the raw image or does not fit the
// output planes).
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

class CBlemishPixel;
class CBlemishPixel1;
class CBlemishPixel2;
class CTimeTable;
class ProzessPrmListe;

class DARKROOM_EXPORT HalmoInterpolationsInterface
{
public:
    virtual ~HalmoInterpolationsInterface();

    // Versions and parameter blocks
    virtual int GetVersion(int&, int&, int&) = 0;
    virtual int GetVersion(int&, int&, int&, int&) = 0;
    virtual int GetLastError() = 0;
    virtual int SetParameter(int, int*, double*) = 0;
    virtual int GetParameter(int, int*, double*) = 0;
    virtual int SetParameter(int, void**) = 0;
    virtual int GetParameter(int, void**) = 0;
    virtual int GetParameterLen(int, int&, int&) = 0;
    virtual int GetParameterName(int, char*) = 0;
    // Parameter blocks in process-parameter lists
    virtual int WriteParameterToProzessPrm(ProzessPrmListe*, int) = 0;
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe*, int) = 0;
    virtual int WriteParameterToProzessPrm(int, int, ProzessPrmListe*) = 0;
    virtual int ReadParameterFromProzessPrm(int, int, ProzessPrmListe*) = 0;
    virtual int DeleteParameterFromProzessPrm(int, int, ProzessPrmListe*) = 0;
    virtual int GetParameterNummernFromProzessPrm(int, int, int&, int*, ProzessPrmListe*) = 0;
    // Defect search and correction
    virtual int BlemishSuchen(int, CI2Matrix*, CBlemishPixel*) = 0;
    virtual int BlemishSuchen(int, CI2Matrix*, CBlemishPixel1*) = 0;
    virtual int BlemishSuchen(int, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlinkerSuchen(int, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlinkerSuchen(int, CBereich*, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlinkerSuchenUndKorrigieren(int, CI2Matrix*) = 0;
    virtual int BlinkerSuchenUndKorrigieren(int, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BlinkerSuchen(int, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BlinkerSuchen(int, CBereich*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BlinkerExtraktion(int, CI2Matrix*, CBlemishPixel2*, int, int) = 0;
    virtual int BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlinkerSuchen4Shot(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BlinkerSuchen4Shot(int, CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int RauschBlinkerMarkieren(int, CI2Matrix*, CI4Matrix*) = 0;
    virtual int RauschBlinkerMarkieren(int, CI2Matrix*, CI2Matrix*, CI4Matrix*) = 0;
    virtual int RauschBlinkerKorrigieren(int, CI2Matrix*, CI4Matrix*) = 0;
    virtual int BlemishNLPSuchen(int, int, CI2Matrix**, int*, CBlemishPixel2*) = 0;
    virtual int BlemishSpaltenSuchen(int, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlemishKorrektur(int, CI2Matrix*, CBlemishPixel*) = 0;
    virtual int BlemishKorrektur(int, CI2Matrix*, CBlemishPixel1*) = 0;
    virtual int BlemishKorrektur(int, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlemishKorrekturSpalte(int, int, int, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int BlemishKorrekturSpalte2(int, int, int, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int RGBBlemishKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) = 0;
    virtual int RGBBlemishKorrektur(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CBlemishPixel2*) = 0;
    // Demosaic
    virtual int BayermaskenInterpolation(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BayermaskenInterpolation(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                         CI2Matrix*, CI2Matrix*, CBereichsAbbildung*) = 0;
    virtual int BayermaskenInterpolationPlus(int, CI2Matrix*, C3I2Matrizen*) = 0;
    virtual int BayermaskenInterpolationPlus(int, CI2Matrix*, C3I1Matrix*) = 0;
    virtual int BayermaskenInterpolationGruen(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int GetMaxBMIRand(int) = 0;
    virtual int GetMaxBMIPlusRand(int) = 0;
    // Highframe demosaic of binned fast readouts
    virtual int HighframeInterpolationC(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_EOTR_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_EOTR_4s1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolationC_ICX629CQZ_pur(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolation1(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolation1_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*) = 0;
    virtual int HighframeInterpolation1_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*) = 0;
    virtual int HighframeInterpolation1_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*) = 0;
    virtual int HighframeInterpolation1_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*) = 0;
    virtual int HighframeInterpolation1_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*) = 0;
    virtual int HighframeInterpolation1_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*) = 0;
    virtual int HighframeInterpolation2(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HighframeInterpolation2_ICX282AQ_8s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*) = 0;
    virtual int HighframeInterpolation2_ICX282AQ_2s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*) = 0;
    virtual int HighframeInterpolation2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                    CI2Matrix*) = 0;
    virtual int HighframeInterpolation2_ICX629CQZ_2_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*) = 0;
    virtual int HighframeInterpolation2_ICX629CQZ_4_10(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*) = 0;
    virtual int HighframeInterpolation2_ICX629CQZ_4_20(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                       CI2Matrix*) = 0;
    virtual int HighframeInterpolationGrau2_ICX285AQ_4s(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    // Binning
    virtual int BinningInterpolation(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BinningInterpolationOhneSubsampling(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BinningReconstruction(int, int, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BinningCreate(int, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BinningSubsampling(int, CI2Matrix*, CI2Matrix*) = 0;
    virtual int BinningActivateBlemishKorrektur(CBlemishPixel2*) = 0;
    // Moire, hue smoothing and lens distortion
    virtual int SiebMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                CI2Matrix*) = 0;
    virtual int BandpassMoireFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                    CI2Matrix*) = 0;
    virtual int SigmaMoireFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int FarbtonGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                       CI2Matrix*) = 0;
    virtual int VerzeichnungsKorrektur(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    // Noise filters, sharpening, tone mapping and colour adaptation
    virtual int RauschFilterBM(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int RauschFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int RauschFilter(int, CI2Matrix*) = 0;
    virtual int RauschFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                             CI2Matrix*) = 0;
    virtual int RauschFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int SchaerfeFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                               CI2Matrix*) = 0;
    virtual int SchaerfeFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HDRIFilter(int, CI2Matrix*) = 0;
    virtual int HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HDRIFilter(int, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int HDRIFilter(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                           CI2Matrix*) = 0;
    virtual int FarbEntsaettigung(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int RGBDynamikanpassung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int RGBDynamikanpassung2(int, int&, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    // De-smear and destitch of raw images
    virtual int Entschmierung(int, CI2Matrix*) = 0;
    virtual int BinningEntschmierung(int, CI2Matrix*) = 0;
    virtual int KodakEntschmierung(int, CI2Matrix*) = 0;
    virtual int KodakBinningEntschmierung(int, CI2Matrix*) = 0;
    virtual int Destitch(int, CI2Matrix*) = 0;
    // Sampling and smoothing of previews
    virtual int RGBAbtastung(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int RGBAbtastung2(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int TiefpassGlaettung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    virtual int UnterAbtastung(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*) = 0;
    // Timing tables of the last operation
    virtual CTimeTable* GetZeittabelle(int) = 0;
    virtual CTimeTable* GetZeittabelleS(int) = 0;
    virtual CTimeTable* GetZeittabelleK(int) = 0;
};

// Makes the implementation for images whose largest pixel value is maxGrey.
DARKROOM_EXPORT HalmoInterpolationsInterface* CreateHalmoInterpolationsInterface(int maxGrey);
// Size in bytes of the object the factory allocates.
DARKROOM_EXPORT int GetSizeOfHalmoInterpolationsInterface();
