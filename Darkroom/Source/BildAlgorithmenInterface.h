// The image-algorithms interface: one abstract class whose operations give
// clients the copy, arithmetic, transform, filter, look-up-table, shading,
// test-image and resampling operations of the library on 16-bit planes and
// three-plane colour images. CreateBildAlgorithmenInterface makes the one
// implementation; clients delete it through this class.
//
// Clients in other parts of the library call the operations through this
// class, so their declaration order is part of the library's interface.
// Every operation returns an int (0 unless its description says otherwise);
// the last int of an image operation selects an implementation variant.
// Nothing is caught: an int thrown by a filter (2 for exhausted memory, 7 and
// 8 for bad parameters and sizes) passes to the client.
#pragma once

#include "BayerMatrix.h"
#include "DMatrizen000.h"
#include "DarkroomExport.h"

class CTimeTable;
class ProzessPrmListe;

class DARKROOM_EXPORT BildAlgorithmenInterface
{
public:
    virtual ~BildAlgorithmenInterface();

    // Version, parameter blocks and their storage in process-parameter lists
    virtual int GetVersion(int&, int&, int&) = 0;
    virtual int GetLastError() = 0;
    virtual int SetParameter(int, int*, double*) = 0;
    virtual int GetParameter(int, int*, double*) = 0;
    virtual int GetParameterLen(int, int&, int&) = 0;
    virtual int GetParameterName(int, char*) = 0;
    virtual int WriteParameterToProzessPrm(ProzessPrmListe*, int) = 0;
    virtual int ReadParameterFromProzessPrm(ProzessPrmListe*, int) = 0;
    virtual int WriteParameterToProzessPrm(int, int, ProzessPrmListe*) = 0;
    virtual int ReadParameterFromProzessPrm(int, int, ProzessPrmListe*) = 0;
    virtual int DeleteParameterFromProzessPrm(int, int, ProzessPrmListe*) = 0;
    virtual int GetParameterNummernFromProzessPrm(int, int, int&, int*, ProzessPrmListe*) = 0;
    // Copies, pastes and overlays
    virtual int BildCopy(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildCopy(C3I2Matrizen*, C3I2Matrizen*, int) = 0;
    virtual int BildCopy(CPunkt*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildCopy(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int) = 0;
    virtual int BildReplaceLinksOben(CPunkt*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildReplaceZentrum(CPunkt*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildReplaceZentrum(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildReplaceBereich(CBereich*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildReplaceLinksOben2(CPunkt*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int BildReplaceLinksOben2(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int, int, int, int) = 0;
    virtual int BildReplaceZentrum2(CPunkt*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int BildReplaceZentrum2(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int, int, int, int) = 0;
    virtual int BildXORLinksOben(int, CPunkt*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildXORZentrum(int, CPunkt*, CI2Matrix*, CI2Matrix*, int) = 0;
    // Grey-value and image arithmetic
    virtual int GrauwertShiftLinks(int, CI2Matrix*, int) = 0;
    virtual int GrauwertShiftLinks(int, int, CI2Matrix*, int) = 0;
    virtual int GrauwertShiftRechts(int, CI2Matrix*, int) = 0;
    virtual int GrauwertAddition(int, CI2Matrix*, int) = 0;
    virtual int GrauwertAddition(int, int, CI2Matrix*, int) = 0;
    virtual int GrauwertMultiplikation(float, CI2Matrix*, int) = 0;
    virtual int MaxGrauwertKomplement(int, CI2Matrix*, int) = 0;
    virtual int GrauwertSet(int, CI2Matrix*, int) = 0;
    virtual int GrauwertAddition(int, C3I2Matrizen*, int) = 0;
    virtual int GrauwertAddition(int, int, C3I2Matrizen*, int) = 0;
    virtual int ZeilenRotation(int, CI2Matrix*, int) = 0;
    virtual int BayerGrauwertInversion(int*, int, CI2Matrix*, int) = 0;
    virtual int GrauwertInversion(int, int, CI2Matrix*, int) = 0;
    virtual int BildSummeMitGewichten(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildSummeMitOffset(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildDifferenzMitOffset(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildDifferenzGroesserNull(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildDifferenzGroesserNull2(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildSchachbrettDifferenz(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildUnsharpMaskDifferenz(int, int, int, int, int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildQuotientMitOffset(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildProduktMitNormierung(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildProduktMitShift(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Fourier transforms
    virtual int FourierTransformationBetrag(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierTransformationBetragZentriert(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierTransformationPhase(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierTransformationPhaseZentriert(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierTransformationTest(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierFaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierEntfaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierTransformationLeistungsspektrum(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierZeilenTransformationPhase(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierZeilenTransformationPhaseBildnormiert(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FourierTransformationBetrag(IVektor*, IVektor*, int) = 0;
    virtual int FourierTransformationBetragZentriert(IVektor*, IVektor*, int) = 0;
    virtual int FourierTransformationBetragBildnormiert(IVektor*, IVektor*, int) = 0;
    virtual int FourierTransformationPhase(IVektor*, IVektor*, int) = 0;
    virtual int FourierTransformationPhaseZentriert(IVektor*, IVektor*, int) = 0;
    virtual int FourierTransformationPhaseBildnormiert(IVektor*, IVektor*, int) = 0;
    virtual int FourierTransformationTest(IVektor*, IVektor*, int) = 0;
    // Wavelet transforms
    virtual int WaveletTransformationBetrag(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int WaveletTransformationTest(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int WaveletZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int WaveletZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int WaveletZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int) = 0;
    // Curvature smoothing, colour differences, gradients and derivatives
    virtual int KruemmungsGlaettung1dAchsparallel(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int KruemmungsGlaettung1dDiagonal(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int KruemmungsGlaettung2dRtgMittelung(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int KruemmungsGlaettung2dRtgMittelung(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int FarbDifferenzen_RG_G_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int FarbDifferenzen_RG_G_BG_INVERS(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int FarbDifferenzen_RG_RB_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int FarbDifferenzen_RW_GW_BW(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int FarbDifferenzen_RW_GW_BW_abs(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int FarbQuotienten_r_G_b(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int FarbQuotienten_r_G_b_INVERS(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) = 0;
    virtual int Gradient(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int Gradient2(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int DiagonalerGradient(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int AbleitungWaagerecht(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int AbleitungWaagerecht2(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int AbleitungSenkrecht(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int AbleitungSenkrecht2(CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BayerGradient(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BayerGradient(int, CI2Matrix*, C3I2Matrizen*, int) = 0;
    virtual int BayerGradientZuGruen(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    // Inner differences and curvatures
    virtual int BildDifferenzInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildDifferenzInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildKruemmungInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BildKruemmungInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Resampling
    virtual int UnterAbtastung(int, int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int UnterAbtastung_2_3(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int UnterAbtastung_BM_RGB(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int PixelVervielfaeltigung(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int PixelVerdopplung(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Gamma corrections
    virtual int GammaKorrektur_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int GammaKorrekturInvers_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int GammaKorrektur(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int GammaKorrekturInvers(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    // Square-root companding
    virtual int Wurzelung(int, int, CI2Matrix*, int) = 0;
    virtual int EntWurzelung(int, int, CI2Matrix*, int) = 0;
    virtual int WurzelReduktion(int, int, CI2Matrix*, int) = 0;
    // Gauss filters
    virtual int GaussFilterBM(int, int, CI2Matrix*, int) = 0;
    virtual int GaussFilterBM(int, CI2Matrix*, int) = 0;
    virtual int GaussFilter(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Box filters
    virtual int KastenFilter(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int KastenFilterUnnormiert(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int AKastenFilter(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Median filter
    virtual int MedianFilter(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Checkerboard filters and sharpening
    virtual int SchachbrettFilter(int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int GaussSchaerfungsFilter(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Recursive low-pass
    virtual int InitRekursivenTiefpassReferenz(CI2Matrix*, int) = 0;
    virtual int GetRekursivenTiefpassReferenz(CI2Matrix*, int) = 0;
    virtual int GetRekursivenTiefpassTPBild(CI2Matrix*, int) = 0;
    virtual int RekursiverTiefpassStep(CI2Matrix*, int) = 0;
    // Digitising, segmentation and clustering
    virtual int Digitalisierung2(int, int, int, CI2Matrix*, int) = 0;
    virtual int Segmentierung2(int, int, int, int, int, CI2Matrix*, int) = 0;
    virtual int Clusterung(int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Look-up tables
    virtual int LookUpTransformation2(int, unsigned short*, CI2Matrix*, int) = 0;
    virtual int LookUpTransformationInvers2(int, unsigned short*, CI2Matrix*, int) = 0;
    virtual int LookUpTransformation2(int, unsigned short*, C3I2Matrizen*, int) = 0;
    virtual int LookUpTransformationInvers2(int, unsigned short*, C3I2Matrizen*, int) = 0;
    virtual int CalculateLut(int, unsigned short*) = 0;
    virtual int CreateLineareLut2(int, unsigned short*, int) = 0;
    virtual int CreateGaussLut2(int, unsigned short*, double, double, int) = 0;
    virtual int CreatePowLut2(int, double, unsigned short*, int) = 0;
    virtual int CreateExpLut2(int, unsigned short*, int) = 0;
    virtual int CreateLnLut2(int, unsigned short*, int) = 0;
    virtual int CreateInverseLut2(int, unsigned short*, unsigned short*, int) = 0;
    virtual int CreateVozodMLut(int, double*, unsigned short*, int) = 0;
    virtual int CreateDaempfungsLut(int, double*, unsigned short*, int) = 0;
    virtual int Create_sRGBLut(int, unsigned short*, int) = 0;
    // White balance
    virtual int WeissAbgleich(int, double*, int, int, CI2Matrix*, int) = 0;
    virtual int WeissAbgleich(int, double*, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    // Shading
    virtual int BlackShading(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int WhiteShading(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int BlackWhiteShading(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) = 0;
    virtual int CreateWhiteShading(int, int, CI2Matrix*, CI2Matrix*, int) = 0;
    // Test images
    virtual int Testbild(int, CI2Matrix*, int) = 0;
    virtual int Testbild(int, C3I2Matrizen*, int) = 0;
    // Histogram percentiles
    virtual int GetHistogrammProzentwert(int, double, CI2Matrix*, int&, int) = 0;
    virtual int GetBayerHistogrammProzentwerte(int, double, CI2Matrix*, int*, int) = 0;
    // The timing table of the last timed operation (owned by the interface).
    virtual CTimeTable* GetZeittabelle() = 0;
};

// A new interface; the argument (the maximum grey value callers pass) is not
// used: every operation that needs one takes it as an argument.
DARKROOM_EXPORT BildAlgorithmenInterface* CreateBildAlgorithmenInterface(int maxGrey);

// The interface's version (3, 34, 1), then 1, 1, then the second and third
// numbers again. Returns 0.
DARKROOM_EXPORT int GetBildAlgorithmenVersion(int& v1, int& v2, int& v3, int& v4, int& v5, int& v6, int& v7);
