// The implementation of the image-algorithms interface: the timing table, the
// transform and low-pass objects created on first use, and eight parameter
// blocks addressed by their identifiers.
#pragma once

#include "BildAlgorithmenInterface.h"

class BildFFT01;
class BildDWT01;
class RekursiverTiefpassmDW005;

class DARKROOM_EXPORT BildAlgorithmenInterface1 : public BildAlgorithmenInterface
{
public:
    // A parameter block: only the first n ints and m doubles of a block are
    // used (see kBlocks in the source). IsSet: written by a client since
    // construction or since the block was last consumed.
    struct ParameterBlock
    {
        int Ints[20];
        double Doubles[20];
        bool IsSet;
    };

    // Block identifiers.
    static constexpr int kWaveletPrm = 1000;
    static constexpr int kRekursiverTiefpassPrm = 1100;
    static constexpr int kClusterungPrm = 1200;
    static constexpr int kFourierPrm = 1300;
    static constexpr int kLutPrm = 1400;
    static constexpr int kShadingPrm = 1500;
    static constexpr int kTestbildPrm = 1600;
    static constexpr int kVerdopplungPrm = 1700;
    // First option int of the records this interface stores in a list.
    static constexpr int kInterfaceTag = 2;

    BildAlgorithmenInterface1();
    ~BildAlgorithmenInterface1() override;
    BildAlgorithmenInterface1(const BildAlgorithmenInterface1&) = delete;
    BildAlgorithmenInterface1& operator=(const BildAlgorithmenInterface1&) = delete;

    // Version, parameter blocks and their storage in process-parameter lists
    int GetVersion(int&, int&, int&) override;
    int GetLastError() override;
    int SetParameter(int, int*, double*) override;
    int GetParameter(int, int*, double*) override;
    int GetParameterLen(int, int&, int&) override;
    int GetParameterName(int, char*) override;
    int WriteParameterToProzessPrm(ProzessPrmListe*, int) override;
    int ReadParameterFromProzessPrm(ProzessPrmListe*, int) override;
    int WriteParameterToProzessPrm(int, int, ProzessPrmListe*) override;
    int ReadParameterFromProzessPrm(int, int, ProzessPrmListe*) override;
    int DeleteParameterFromProzessPrm(int, int, ProzessPrmListe*) override;
    int GetParameterNummernFromProzessPrm(int, int, int&, int*, ProzessPrmListe*) override;
    // Copies, pastes and overlays
    int BildCopy(CI2Matrix*, CI2Matrix*, int) override;
    int BildCopy(C3I2Matrizen*, C3I2Matrizen*, int) override;
    int BildCopy(CPunkt*, CI2Matrix*, CI2Matrix*, int) override;
    int BildCopy(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int) override;
    int BildReplaceLinksOben(CPunkt*, CI2Matrix*, CI2Matrix*, int) override;
    int BildReplaceZentrum(CPunkt*, CI2Matrix*, CI2Matrix*, int) override;
    int BildReplaceZentrum(CI2Matrix*, CI2Matrix*, int) override;
    int BildReplaceBereich(CBereich*, CI2Matrix*, CI2Matrix*, int) override;
    int BildReplaceLinksOben2(CPunkt*, CI2Matrix*, CI2Matrix*, int, int) override;
    int BildReplaceLinksOben2(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int, int, int, int) override;
    int BildReplaceZentrum2(CPunkt*, CI2Matrix*, CI2Matrix*, int, int) override;
    int BildReplaceZentrum2(CPunkt*, C3I2Matrizen*, C3I2Matrizen*, int, int, int, int) override;
    int BildXORLinksOben(int, CPunkt*, CI2Matrix*, CI2Matrix*, int) override;
    int BildXORZentrum(int, CPunkt*, CI2Matrix*, CI2Matrix*, int) override;
    // Grey-value and image arithmetic
    int GrauwertShiftLinks(int, CI2Matrix*, int) override;
    int GrauwertShiftLinks(int, int, CI2Matrix*, int) override;
    int GrauwertShiftRechts(int, CI2Matrix*, int) override;
    int GrauwertAddition(int, CI2Matrix*, int) override;
    int GrauwertAddition(int, int, CI2Matrix*, int) override;
    int GrauwertMultiplikation(float, CI2Matrix*, int) override;
    int MaxGrauwertKomplement(int, CI2Matrix*, int) override;
    int GrauwertSet(int, CI2Matrix*, int) override;
    int GrauwertAddition(int, C3I2Matrizen*, int) override;
    int GrauwertAddition(int, int, C3I2Matrizen*, int) override;
    int ZeilenRotation(int, CI2Matrix*, int) override;
    int BayerGrauwertInversion(int*, int, CI2Matrix*, int) override;
    int GrauwertInversion(int, int, CI2Matrix*, int) override;
    int BildSummeMitGewichten(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int BildSummeMitGewichten(int, CI2Matrix*, CI2Matrix*, int) override;
    int BildSummeMitOffset(int, CI2Matrix*, CI2Matrix*, int) override;
    int BildDifferenzMitOffset(int, CI2Matrix*, CI2Matrix*, int) override;
    int BildDifferenzGroesserNull(CI2Matrix*, CI2Matrix*, int) override;
    int BildDifferenzGroesserNull2(int, CI2Matrix*, CI2Matrix*, int) override;
    int BildSchachbrettDifferenz(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int BildUnsharpMaskDifferenz(int, int, int, int, int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BildQuotientMitOffset(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BildProduktMitNormierung(int, CI2Matrix*, CI2Matrix*, int) override;
    int BildProduktMitShift(int, CI2Matrix*, CI2Matrix*, int) override;
    // Fourier transforms
    int FourierTransformationBetrag(CI2Matrix*, CI2Matrix*, int) override;
    int FourierTransformationBetragZentriert(CI2Matrix*, CI2Matrix*, int) override;
    int FourierTransformationPhase(CI2Matrix*, CI2Matrix*, int) override;
    int FourierTransformationPhaseZentriert(CI2Matrix*, CI2Matrix*, int) override;
    int FourierTransformationTest(CI2Matrix*, CI2Matrix*, int) override;
    int FourierFaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int FourierEntfaltung(CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int FourierTransformationLeistungsspektrum(CI2Matrix*, CI2Matrix*, int) override;
    int FourierZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int) override;
    int FourierZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int) override;
    int FourierZeilenTransformationPhase(CI2Matrix*, CI2Matrix*, int) override;
    int FourierZeilenTransformationPhaseBildnormiert(CI2Matrix*, CI2Matrix*, int) override;
    int FourierZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int) override;
    int FourierTransformationBetrag(IVektor*, IVektor*, int) override;
    int FourierTransformationBetragZentriert(IVektor*, IVektor*, int) override;
    int FourierTransformationBetragBildnormiert(IVektor*, IVektor*, int) override;
    int FourierTransformationPhase(IVektor*, IVektor*, int) override;
    int FourierTransformationPhaseZentriert(IVektor*, IVektor*, int) override;
    int FourierTransformationPhaseBildnormiert(IVektor*, IVektor*, int) override;
    int FourierTransformationTest(IVektor*, IVektor*, int) override;
    // Wavelet transforms
    int WaveletTransformationBetrag(CI2Matrix*, CI2Matrix*, int) override;
    int WaveletTransformationTest(CI2Matrix*, CI2Matrix*, int) override;
    int WaveletZeilenTransformationBetrag(CI2Matrix*, CI2Matrix*, int) override;
    int WaveletZeilenTransformationBetragBildnormiert(CI2Matrix*, CI2Matrix*, int) override;
    int WaveletZeilenTransformationTest(CI2Matrix*, CI2Matrix*, int) override;
    // Curvature smoothing, colour differences, gradients and derivatives
    int KruemmungsGlaettung1dAchsparallel(CI2Matrix*, CI2Matrix*, int) override;
    int KruemmungsGlaettung1dDiagonal(CI2Matrix*, CI2Matrix*, int) override;
    int KruemmungsGlaettung2dRtgMittelung(CI2Matrix*, CI2Matrix*, int) override;
    int KruemmungsGlaettung2dRtgMittelung(int, CI2Matrix*, CI2Matrix*, int) override;
    int FarbDifferenzen_RG_G_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int FarbDifferenzen_RG_G_BG_INVERS(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int FarbDifferenzen_RG_RB_BG(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int FarbDifferenzen_RW_GW_BW(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int FarbDifferenzen_RW_GW_BW_abs(CBereich*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int FarbQuotienten_r_G_b(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int FarbQuotienten_r_G_b_INVERS(CI2Matrix*, CI2Matrix*, CI2Matrix*, int, int) override;
    int Gradient(CI2Matrix*, CI2Matrix*, int) override;
    int Gradient2(CI2Matrix*, CI2Matrix*, int) override;
    int DiagonalerGradient(CI2Matrix*, CI2Matrix*, int) override;
    int AbleitungWaagerecht(CI2Matrix*, CI2Matrix*, int) override;
    int AbleitungWaagerecht2(CI2Matrix*, CI2Matrix*, int) override;
    int AbleitungSenkrecht(CI2Matrix*, CI2Matrix*, int) override;
    int AbleitungSenkrecht2(CI2Matrix*, CI2Matrix*, int) override;
    int BayerGradient(int, CI2Matrix*, CI2Matrix*, int) override;
    int BayerGradient(int, CI2Matrix*, C3I2Matrizen*, int) override;
    int BayerGradientZuGruen(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    // Inner differences and curvatures
    int BildDifferenzInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BildDifferenzInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BildKruemmungInternWaagerechtT(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BildKruemmungInternSenkrechtT(int, int, CI2Matrix*, CI2Matrix*, int) override;
    // Resampling
    int UnterAbtastung(int, int, int, CI2Matrix*, CI2Matrix*, int) override;
    int UnterAbtastung_2_3(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int UnterAbtastung_BM_RGB(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int PixelVervielfaeltigung(int, CI2Matrix*, CI2Matrix*, int) override;
    int PixelVerdopplung(int, CI2Matrix*, CI2Matrix*, int) override;
    // Gamma corrections
    int GammaKorrektur_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int GammaKorrekturInvers_sRGB(int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int GammaKorrektur(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int GammaKorrekturInvers(double, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    // Square-root companding
    int Wurzelung(int, int, CI2Matrix*, int) override;
    int EntWurzelung(int, int, CI2Matrix*, int) override;
    int WurzelReduktion(int, int, CI2Matrix*, int) override;
    // Gauss filters
    int GaussFilterBM(int, int, CI2Matrix*, int) override;
    int GaussFilterBM(int, CI2Matrix*, int) override;
    int GaussFilter(int, CI2Matrix*, CI2Matrix*, int) override;
    // Box filters
    int KastenFilter(int, CI2Matrix*, CI2Matrix*, int) override;
    int KastenFilterUnnormiert(int, CI2Matrix*, CI2Matrix*, int) override;
    int AKastenFilter(int, CI2Matrix*, CI2Matrix*, int) override;
    // Median filter
    int MedianFilter(int, CI2Matrix*, CI2Matrix*, int) override;
    // Checkerboard filters and sharpening
    int SchachbrettFilter(int, CI2Matrix*, CI2Matrix*, int) override;
    int GaussSchaerfungsFilter(int, CI2Matrix*, CI2Matrix*, int) override;
    // Recursive low-pass
    int InitRekursivenTiefpassReferenz(CI2Matrix*, int) override;
    int GetRekursivenTiefpassReferenz(CI2Matrix*, int) override;
    int GetRekursivenTiefpassTPBild(CI2Matrix*, int) override;
    int RekursiverTiefpassStep(CI2Matrix*, int) override;
    // Digitising, segmentation and clustering
    int Digitalisierung2(int, int, int, CI2Matrix*, int) override;
    int Segmentierung2(int, int, int, int, int, CI2Matrix*, int) override;
    int Clusterung(int, CI2Matrix*, CI2Matrix*, int) override;
    // Look-up tables
    int LookUpTransformation2(int, unsigned short*, CI2Matrix*, int) override;
    int LookUpTransformationInvers2(int, unsigned short*, CI2Matrix*, int) override;
    int LookUpTransformation2(int, unsigned short*, C3I2Matrizen*, int) override;
    int LookUpTransformationInvers2(int, unsigned short*, C3I2Matrizen*, int) override;
    int CalculateLut(int, unsigned short*) override;
    int CreateLineareLut2(int, unsigned short*, int) override;
    int CreateGaussLut2(int, unsigned short*, double, double, int) override;
    int CreatePowLut2(int, double, unsigned short*, int) override;
    int CreateExpLut2(int, unsigned short*, int) override;
    int CreateLnLut2(int, unsigned short*, int) override;
    int CreateInverseLut2(int, unsigned short*, unsigned short*, int) override;
    int CreateVozodMLut(int, double*, unsigned short*, int) override;
    int CreateDaempfungsLut(int, double*, unsigned short*, int) override;
    int Create_sRGBLut(int, unsigned short*, int) override;
    // White balance
    int WeissAbgleich(int, double*, int, int, CI2Matrix*, int) override;
    int WeissAbgleich(int, double*, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    // Shading
    int BlackShading(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int WhiteShading(int, int, CI2Matrix*, CI2Matrix*, int) override;
    int BlackWhiteShading(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*, int) override;
    int CreateWhiteShading(int, int, CI2Matrix*, CI2Matrix*, int) override;
    // Test images
    int Testbild(int, CI2Matrix*, int) override;
    int Testbild(int, C3I2Matrizen*, int) override;
    // Histogram percentiles
    int GetHistogrammProzentwert(int, double, CI2Matrix*, int&, int) override;
    int GetBayerHistogrammProzentwerte(int, double, CI2Matrix*, int*, int) override;
    CTimeTable* GetZeittabelle() override;

    // Creates or renews the wavelet object.
    virtual int UpdateWaveletObjekt(int wavelet);
    // Both matrices have the same rows and columns.
    virtual bool BildDimensionTest(CI2Matrix* a, CI2Matrix* b);

    CTimeTable* TimeTable;
    BildFFT01* FourierObject;
    BildDWT01* WaveletObject;
    RekursiverTiefpassmDW005* LowPass;
    CI2Matrix Reference;
    CI2Matrix LowPassImage;
    ParameterBlock WaveletPrm;
    ParameterBlock FourierPrm;
    ParameterBlock RekursiverTiefpassPrm;
    ParameterBlock ClusterungPrm;
    ParameterBlock LutPrm;
    ParameterBlock ShadingPrm;
    ParameterBlock TestbildPrm;
    ParameterBlock VerdopplungPrm;

private:
    // Empties the timing table and enters step 0 "Start"; after the work
    // step 1 with the operation's name.
    void StartTiming();
    void EndTiming(const char* label);
    // Releases the Fourier and wavelet objects (the destructor frees the
    // low-pass object).
    void ReleaseTransformObjects();
};
