// The development pipeline's implementation. This file holds its frame: the
// owned interfaces (one set per stripe), the pipeline's own parameter blocks
// and their records, the function parameter sets and the strength tables.
#pragma once

#include "BildEntwicklungInterface.h"
#include "DarkroomExport.h"
#include "ISOundEntwStaerkeToFktPrm.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class BildAlgorithmenInterface;
class HalmoInterpolationsInterface;
class HalmoFarbtransformationsInterface;
class HalmoPiezoScanKalibrierungsInterface;

class DARKROOM_EXPORT BildEntwicklungInterface1 : public BildEntwicklungInterface
{
public:
    static constexpr int kMaxStripes = 32;
    static constexpr int kFunctionIds = 80;
    // The driver reads at most this many entries of a function list, so a
    // list block holds no more (and no more than its ints allow).
    static constexpr int kMaxListEntries = 10;
    // Records of one processing run: the driver's and the entry points'.
    static constexpr int kMaxProtocolRecords = 40;
    static constexpr int kProtocolInts = 6;
    // Work arrays for a block's values when it is filed in a list.
    static constexpr int kWorkInts = 200;
    static constexpr int kWorkDoubles = 50;

    BildEntwicklungInterface1();
    ~BildEntwicklungInterface1() override;

    int GetVersion(int& major, int& minor, int& revision) override;
    int GetLastError() override;
    // The pipeline's blocks. SetParameter refuses with -1 (block unchanged) a
    // missing array, an unknown or read-only id, a list count outside 0 ...
    // the block's entry limit and a Bayer list naming a function that needs
    // RGB planes (stage types 1, 2, 5, 6, 7); the getters of an unknown id write
    // nothing and answer -1.
    int SetParameter(int id, int* ints, double* doubles) override;
    int GetParameter(int id, int* ints, double* doubles) override;
    int GetParameterLen(int id, int& ints, int& doubles) override;
    // The block's name, "IDBE_UNBEKANNT_PRM" for other ids; the buffer holds
    // at least kNameCapacity characters. The sized form writes at most size
    // characters with the terminator (-1 when size < 1).
    static constexpr int kNameCapacity = 26;
    int GetParameterName(int id, char* name) override;
    int GetParameterName(int id, char* name, int size);
    int WriteParameterToProzessPrm(ProzessPrmListe* list, int number) override;
    int ReadParameterFromProzessPrm(ProzessPrmListe* list, int number) override;
    int WriteParameterToProzessPrm(int id, int number, ProzessPrmListe* list) override;
    int ReadParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) override;
    int WriteParameterToFunktionsPrmListe(int number) override;
    int ReadParameterFromFunktionsPrmListe(int number) override;
    int WriteParameterToFunktionsPrmListe(int id, int number) override;
    int ReadParameterFromFunktionsPrmListe(int id, int number) override;
    int GetParameterNummern(int id, int max, int& count, int* numbers) override;
    int GetParameterNummern(int id, int max, int& count, int* numbers, ProzessPrmListe* list) override;
    int DeleteParameterFromProzessPrm(int id, int number) override;
    int DeleteParameterFromProzessPrm(int id, int number, ProzessPrmListe* list) override;
    int SetFunktionsPrmListe(ProzessPrmListe* list) override;
    int GetFunktionsPrmListe(ProzessPrmListe** list) override;

    int WriteFunktionsPrmToListe(int id, int number) override;
    int ReadFunktionsPrmFromListe(int id, int number) override;
    int DeleteFunktionsPrmFromListe(int id, int number) override;
    int GetFunktionsPrmNummernFromListe(int id, int max, int& count, int* numbers) override;
    int GetFunktionsAlgNummern(int id, int max, int& count, int* numbers) override;
    int GetFunktionsAlgNummern2(int id, int max, int& count, int* numbers) override;
    // Function and parallelisation names; the plain forms write at most
    // kFunctionNameCapacity and kNameCapacity characters, the sized forms
    // at most size (-1 when size < 1).
    static constexpr int kFunctionNameCapacity = 38;
    int GetFunktionsName(int id, char* name) override;
    int GetFunktionsName(int id, char* name, int size);
    int GetFunktionsNummer(int& id, char* name) override;
    int GetFunktionsTyp(int id, int& type) override;
    int GetFunktionsStaerkeTyp(int id, int& type) override;
    int GetFunktionsEigenschaften(int id, int max, int& count, char* lines) override;
    int GetFunktionsAlgEigenschaften(int id, int algorithm, int max, int& count, int* values) override;
    int SetFunktionsPrmUpdate(int id) override;
    int SetFunktionsParameter(int id, int number, int* ints, double* doubles) override;
    int GetFunktionsParameter(int id, int number, int* ints, double* doubles) override;
    int GetFunktionsParameterLen(int id, int& ints, int& doubles) override;
    int WriteFunktionsStaerkePrmToListe(int id, int number) override;
    int ReadFunktionsStaerkePrmFromListe(int id, int number) override;
    int DeleteFunktionsStaerkePrmFromListe(int id, int number) override;
    int GetFunktionsStaerkePrmNummernFromListe(int id, int max, int& count, int* numbers) override;
    int GetFunktionsStaerkeAnz(int id, int& levels) override;
    int SetFunktionsStaerkeParameter(int id, int* ints, double* doubles) override;
    int GetFunktionsStaerkeParameter(int id, int* ints, double* doubles) override;
    int GetFunktionsStaerkeParameterLen(int id, int& ints, int& doubles) override;
    int SetFunktionsParameter2(int id, int level, int iso, int* ints, double* doubles) override;
    int GetFunktionsParameter2(int id, int level, int iso, int* ints, double* doubles) override;
    int GetFunktionsParameterNummer2(int id, int level, int iso, int& number) override;
    int GetParallelisierungsName(int id, char* name) override;
    int GetParallelisierungsName(int id, char* name, int size);
    int GetParallelisierungsNummer(int& id, char* name) override;
    int GetParallelisierungsTyp(int id, int& type) override;
    int SetBlemishPixel(CBlemishPixel2* defects) override;
    int GetBlemishPixel(CBlemishPixel2** defects) override;
    int SetSchwarzRefShort(CI2Matrix* image) override;
    int SetSchwarzRefLong(CI2Matrix* image) override;
    int SetWeissRef(CI2Matrix* image) override;
    int GetSchwarzRefShort(CI2Matrix* image) override;
    int GetSchwarzRefLong(CI2Matrix* image) override;
    int GetSchwarzRefAkt(CI2Matrix* image) override;
    int GetWeissRef(CI2Matrix* image) override;
    int GetWeissRefAkt(CI2Matrix* image) override;
    int GetOutputBilddimension(CBildDimension* input, CBildDimension* output, int mode) override;
    int GetOutputBilddimensionScan(CBildDimension* input, CBildDimension* output) override;
    int CreateProcessingInput(CI2Matrix* image, CI2Matrix* input) override;
    // The entry points answer 0 or the sum of the step results, 1 when the
    // walk they need has nothing active, 3 for an odd or missing image (the
    // scan: missing shots or planes) and -1 when a scratch image cannot be
    // made.
    int Processing(CI2Matrix* image, C3I2Matrizen* output) override;
    int ProcessingFast(CI2Matrix* image, C3I2Matrizen* output) override;
    int ProcessingFast(CI2Matrix* image, C3I1Matrix* output) override;
    int Processing(CI2Matrix* image) override;
    int Processing(C3I2Matrizen* image) override;
    int ProcessingScan(int shots, CI2Matrix** images, C3I2Matrizen* output) override;
    int ProcessingReset() override;
    CTimeTable* GetZeittabelle() override;

    // Applies a changed "IDBE_PARALLEL_PRC_PRM": creates or deletes stripe
    // interface sets to the requested count (1 ... 32).
    virtual int UpdateParallelPrc();
    // Applies a changed "IDBE_FKT_STAERKE_PRM": loads each entry's strength
    // table and sets its level and skip switch.
    virtual int UpdateFktStaerkePrmFromListe();
    virtual int ResetFunktionsPrm();
    // The extra RGB images function id needs: 1 for the two filters.
    virtual int GetBildCopyAnz(int& count, int id);

    // Function lists: n, then per entry function id, parameter number,
    // algorithm number and skip flag. Lists of more than kMaxListEntries
    // entries (or fewer than 0) are refused with -1.
    virtual int SetPipelinePrm(int* list, int& n, int* ids, int* numbers, int* algorithms, int* skips);
    virtual int GetPipelinePrm(int* list, int n, int* ids, int* numbers, int* algorithms, int* skips);
    // Extra RGB images and number of the entries not skipped.
    virtual int GetBildCopyAnz(int& count, int* list);
    virtual int GetPipelineFktAnzReal(int& count, int* list);
    // The function id at position; -1 outside the list.
    virtual int GetFktNummer(int& id, int position, int* list);
    // The RGB size function id makes from in with set number; the set is
    // loaded first when it is not the one in force.
    virtual int GetOutputBilddimension2(int id, int number, CBildDimension* in, CBildDimension* out, int phase);
    // The region of a Bayer input of size in that highframe function id
    // processes for an output of size out: from the red site, as many whole
    // output pixels as both allow; all of in for other ids.
    virtual int GetHighframeProcessingBrc(int id, int phase, CBereich_Offset* region, CBildDimension* in,
                                          CBildDimension* out);
    // The same for the current Bayer image and the work RGB image; -1 while
    // either slot is empty.
    virtual int GetHighframeProcessingBrc(int id, int phase, CBereich_Offset* region);
    // 2 for the doubling highframe modes, else 1.
    virtual int GetHighframeProcessingZSkalierung(int id, int& z);
    // The input the readout mode of function id with set number delivers from
    // a full-resolution Bayer image. input must hold at least as many pixels
    // as full (-1 otherwise, nothing written); its size is set, nothing is
    // allocated.
    virtual int CreateProcessingInput2(int id, int number, CI2Matrix* full, CI2Matrix* input);
    virtual int SetFunktionsStaerkeUndSkip(int id, int level, int skip);
    // The parameter number for id at the given ISO value from its strength
    // table; number unchanged when the table skips or id has none.
    virtual int UpdateStaerkePrmNr(int id, int iso, int& number);

    // Black and white references. The client's references are views of its
    // memory together with the image parameters in force when each was set;
    // the current black reference and white shading image are derived from
    // them for the present window, integration time and grey range when one
    // of those, the first Bayer-to-RGB function or a reference changed.
    virtual int InitSchwarzRefBildPrm();
    virtual int InitWeissRefBildPrm();
    virtual int CheckSchwarzRefBildPrm(bool& windowChanged, bool& timeChanged);
    virtual int CheckSchwarzRefBildPrm2(bool& changed);
    virtual int CheckWeissRefBildPrm(bool& changed);
    virtual int CheckWeissRefBildPrm2(bool& changed);
    virtual int UpdateSchwarzRef();
    virtual int UpdateSchwarzRef(CI2Matrix* shortRef, CI2Matrix* longRef);
    virtual int UpdateWeissRef();
    virtual int UpdateWeissRef(CI2Matrix* white);
    // The image the readout mode of function id makes of a full-resolution
    // image; reduced is created with that size (left untouched for ids that
    // are no reduced readout).
    virtual int CreateHighframeBinningBild(int id, CI2Matrix* full, CI2Matrix* reduced);
    bool SchwarzRefValid() const { return blackValid_; }
    bool WeissRefValid() const { return whiteValid_; }

    // Look-up tables: the tone curve, the gamma or sRGB curve and the two
    // combined (curve after gamma), each with LutMaximum() + 1 entries; null
    // while not made.
    virtual int CalculateNewLUT();
    virtual int UpdateLUTs();
    int LutMaximum() const { return lutMax_; }
    const unsigned short* CurveLut() const { return curveLut_.empty() ? nullptr : curveLut_.data(); }
    const unsigned short* GammaLut() const { return gammaLut_.empty() ? nullptr : gammaLut_.data(); }
    const unsigned short* CombinedLut() const { return combinedLut_.empty() ? nullptr : combinedLut_.data(); }

    // Dimension checks of the entry points: 3 when a given image has an odd
    // number of rows or columns (or is missing or has no pixels), else 0;
    // each writes the run's first protocol record.
    virtual int CheckDimProcessing(CI2Matrix* bayer, C3I2Matrizen* planes);
    virtual int CheckDimProcessing(CI2Matrix* bayer);
    virtual int CheckDimProcessing(C3I2Matrizen* planes);
    virtual int CheckDimProcessing(CI2Matrix* bayer, C3I1Matrix* rgb8);
    // Loads the selected blocks and every parameter set a full development
    // would use, without processing an image.
    virtual int ProcessingPrm();

    // The driver: walks over the function lists, each answering the sum of
    // the results of the functions run; the parameter-only walks load the
    // sets and answer 0.
    virtual int ProcessingBayerPipeline();
    virtual int ProcessingBM_RGB(int mode);
    virtual int ProcessingRGBPipeline();
    virtual int ProcessingScanPipeline();
    virtual int ProcessingBayerPipelinePrm();
    virtual int ProcessingBM_RGBPrm(int mode);
    virtual int ProcessingRGBPipelinePrm();
    virtual int ProcessingFunction(int id, int number, int algorithm);
    virtual int ProcessingFunctionPrm(int id, int number);

    // Bayer-stage handlers; each takes the entry's algorithm number.
    virtual int ProcessingBlackShading(int algorithm);
    virtual int ProcessingWhiteShading(int algorithm);
    virtual int ProcessingBlackWhiteShading(int algorithm);
    virtual int ProcessingShadingNachTyp(int algorithm);
    virtual int ProcessingWhiteCorrection(int algorithm);
    virtual int ProcessingWhiteCorrection2(int algorithm);
    virtual int ProcessingWhiteCorrectionRGB(int algorithm);
    virtual int ProcessingWhiteCorrectionTint(int algorithm);
    virtual int ProcessingBMLLIDAFilter(int algorithm);
    virtual int ProcessingBMBlinkerKorrektur(int algorithm);
    virtual int ProcessingBMBlemishKorrektur(int algorithm);
    // Bayer-to-RGB handlers.
    virtual int ProcessingBM_RGB_I2_Interpolation(int algorithm);
    virtual int ProcessingBM_RGB_I2_Abtastung(int algorithm);
    virtual int ProcessingBM_RGB_I2_Abtastung2(int algorithm);
    virtual int ProcessingBM_RGB_I2_Binning(int algorithm);
    virtual int ProcessingBM_RGB_I2_Highframe(int id, int algorithm);
    virtual int ProcessingBM_RGB_I2_InterpolationFast(int algorithm);
    virtual int ProcessingBM_RGB_I2_InterpolationFast2(int algorithm);
    // Scan-stage handlers.
    virtual int ProcessingBMV_RGGB_ScanAssemble(int algorithm);
    virtual int ProcessingRGGB_ScanComplete(int algorithm);
    virtual int ProcessingRGGB_ScanBalance(int algorithm);
    virtual int ProcessingRGGB_RGB_ScanOut(int algorithm);
    // RGB-stage handlers.
    virtual int ProcessingRGBOffsetKorrektur(int algorithm);
    virtual int ProcessingRGBOffsetKorrektur2(int algorithm);
    virtual int ProcessingRGBFarbtransformation(int algorithm);
    virtual int ProcessingRGBFarbtransformationRG(int algorithm);
    virtual int ProcessingRGBFarbtransformationBG(int algorithm);
    virtual int ProcessingRGBFarbtransformationRB(int algorithm);
    virtual int ProcessingRGBFarbtransformationMitWeiss(int algorithm);
    virtual int ProcessingRGBFarbtransformationMitWeissMitOffset(int algorithm);
    virtual int ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut(int algorithm);
    virtual int ProcessingLUTFarbtransformation(int algorithm);
    virtual int ProcessingRGBNoiseFilter(int algorithm);
    virtual int ProcessingRGBSharpFilter(int algorithm);
    // Stripe forms: the same work cut into stripes run side by side; each
    // falls back to its single-pass form when the image cannot be cut.
    virtual int ProcessingBM_RGB_I2_Interpolation_OpenMP(int algorithm);
    virtual int ProcessingBM_RGB_I2_InterpolationFast_OpenMP(int algorithm);
    virtual int ProcessingBM_RGB_I2_InterpolationFast2_OpenMP(int algorithm);
    virtual int ProcessingBM_RGB_I2_Highframe_OpenMP(int id, int algorithm);
    virtual int ProcessingBM_RGB_I2_Abtastung_OpenMP(int algorithm);
    virtual int ProcessingBM_RGB_I2_Abtastung2_OpenMP(int algorithm);
    virtual int ProcessingRGBNoiseFilter_OpenMP(int algorithm);
    virtual int ProcessingRGBSharpFilter_OpenMP(int algorithm);
    virtual int ProcessingRGBOffsetKorrektur2_OpenMP(int algorithm);
    virtual int ProcessingRGBFarbtransformation_OpenMP(int algorithm);
    virtual int ProcessingRGBFarbtransformationRG_OpenMP(int algorithm);
    virtual int ProcessingRGBFarbtransformationMitWeiss_OpenMP(int algorithm);
    virtual int ProcessingRGBFarbtransformationMitWeissMitOffset_OpenMP(int algorithm);
    virtual int ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut_OpenMP(int algorithm);
    virtual int ProcessingLUTFarbtransformation_OpenMP(int algorithm);
    // Stripe structures: whether the stripe count in use fits the image a
    // form works on, and the stripes' regions and images.
    virtual bool IstParallelisierungBM_RGBMoeglich(int border);
    virtual bool IstParallelisierungBM_RGBFastMoeglich(int border);
    virtual bool IstParallelisierungBM_RGBHFMoeglich(int border);
    virtual bool IstParallelisierungRGB_RGBMoeglich(int border);
    virtual int InitParallelisierungsStrukturenBM_RGB(int border);
    virtual int InitParallelisierungsStrukturenBM_RGB_2(int border);
    virtual int InitParallelisierungsStrukturenBM_RGB_4(int border);
    virtual int InitParallelisierungsStrukturenBM_RGB_Fast(int border);
    virtual int InitParallelisierungsStrukturenBM_RGB_Fast2(int border);
    virtual int InitParallelisierungsStrukturenBM_RGB_HF(int id, int border);
    virtual int InitParallelisierungsStrukturenRGB_RGB(int border);
    virtual int InitParallelisierungsStrukturenRGB(int border);
    virtual int CopyParallelisierungsBildRGB();
    virtual int CopyParallelisierungsBildRGBHF();
    virtual int CopyParallelisierungsBildRGBFast();
    // The fast demosaic's scratch images and parameter block.
    virtual int InitInterpolationFastZB();
    virtual int InitInterpolationFastZB2();
    virtual int InitInterpolationFastPrm(int* ints, double* doubles, void** pointers);

    // Image slots, filled by the entry points and read by the handlers; none
    // is owned. The current Bayer image is always the caller's input (or the
    // scan shot in hand); a handler making a new RGB image writes the work
    // image and swaps the two.
    CI2Matrix* InputImage;
    C3I2Matrizen* OutputPlanes;
    C3I1Matrix* Output8;
    CI2Matrix* BayerImage;
    C3I2Matrizen* RgbImage;
    C3I2Matrizen* WorkRgbImage;
    CI2Matrix** ScanShots;
    int ScanShotCount;
    // Images the pipeline owns: scratch mosaics, scratch RGB planes, the
    // alternate RGB output and input and the alternate 8-bit output, and the
    // scan's accumulator planes (red, green and blue are views of the current
    // RGB image; the second green has its own buffer).
    CI2Matrix ScratchMosaic;
    CI2Matrix ScratchMosaic2;
    C3I2Matrizen ScratchRgb;
    C3I2Matrizen AlternateRgbOutput;
    C3I2Matrizen AlternateRgbInput;
    C3I1Matrix AlternateOutput8;
    CI2Matrix AccumulatorRed;
    CI2Matrix AccumulatorGreen;
    CI2Matrix AccumulatorGreen2;
    CI2Matrix AccumulatorBlue;

    // The size of the Bayer image now being developed; the entry points set
    // it, the references are derived for it.
    CBildDimension BayerDimension;

    // The interfaces of a stripe slot; null for a slot not in use.
    BildAlgorithmenInterface* StripeAlgorithmen(int slot) const;
    HalmoInterpolationsInterface* StripeInterpolation(int slot) const;
    HalmoFarbtransformationsInterface* StripeFarbtransformation(int slot) const;
    HalmoPiezoScanKalibrierungsInterface* PiezoScan() const { return piezo_.get(); }

    int MaxStripeCount;
    int StripeCountInUse;
    int ParallelFunction;
    std::array<int, kFunctionIds> CurrentParameterNumber;
    std::array<int, kFunctionIds> SelectionNumber;
    std::array<int, kFunctionIds> ReloadFlag;
    bool RgbWhiteCorrectionLoaded;
    bool TintWhiteCorrectionLoaded;
    int ProtocolCount;
    int ProcessingCount;
    int LlidaCount;

    // The stripes of the stripe run in hand, rebuilt by every preparation and
    // valid until the next one: each stripe's processing region (relative to
    // the stripe) and its views into the full images. Output views of even
    // stripes lie in the work image, of odd stripes in the alternate one.
    std::array<CBereich_Offset, kMaxStripes> StripeRegion;
    std::array<CI2Matrix, kMaxStripes> StripeBayer;
    std::array<CI2Matrix, kMaxStripes> StripeRed;
    std::array<CI2Matrix, kMaxStripes> StripeGreen;
    std::array<CI2Matrix, kMaxStripes> StripeBlue;
    std::array<CI2Matrix, kMaxStripes> StripeInRed;
    std::array<CI2Matrix, kMaxStripes> StripeInGreen;
    std::array<CI2Matrix, kMaxStripes> StripeInBlue;
    std::array<CI2Matrix, kMaxStripes> StripeScratchMosaic;
    std::array<C3I2Matrizen, kMaxStripes> StripePlanes;
    std::array<C3I2Matrizen, kMaxStripes> StripeScratchRgb;
    std::array<C3I1Matrix, kMaxStripes> StripeOutput8;
    // The first row and the row count of each stripe in the images it
    // writes, and which of them it writes (0 the work image, 1 the alternate
    // one): stripes writing the same rows of one image keep their order.
    std::array<int, kMaxStripes> StripeFirstRow{};
    std::array<int, kMaxStripes> StripeRows{};
    std::array<int, kMaxStripes> StripeTarget{};
    // Stripe height and border of a count of stripes over rows rows (both
    // even), and whether that cut is possible.
    static int StripeHeight(int rows, int count);
    static int StripeBorder(int border);
    static bool StripesFit(int rows, int count, int border);
    // Sets the stripe count in use: the maximum, lowered while fits() says
    // no; 1 when no count of 2 or more fits.
    template <typename Fits>
    int ChooseStripeCount(Fits fits)
    {
        StripeCountInUse = MaxStripeCount;
        while (StripeCountInUse > 1 && !fits())
            --StripeCountInUse;
        return StripeCountInUse;
    }
    // Runs op(k) for every stripe k of the count in use, each on its own
    // interface set, at the same time: stripe 0 on the calling thread, the
    // others on one thread each. Stripes that write rows another one writes
    // run after it on the same thread, so every result is that of running the
    // stripes in order. A stripe whose op throws has failed. Returns 4 for
    // every stripe whose op returned non-zero.
    int RunStripes(const std::function<int(int)>& op);
    // Appends stripe k's interpolation timing for number, for every stripe in
    // order.
    void AppendStripeInterpolationTables(int number);

private:
    struct Block
    {
        std::vector<int> Ints;
        std::vector<double> Doubles;
    };

    // The image parameters recorded with a reference.
    struct ImageParameters
    {
        std::array<int, 20> Ints{};
        std::array<double, 20> Doubles{};
    };

    Block* BlockOf(int id);
    bool LoadFunctionSetIfStale(int id, int number);
    bool LoadBayerToRgbList(std::array<int, kWorkInts>& list);
    void ResetReferences();
    void RecordImageParameters(ImageParameters& target, bool all);
    int RestoreImageParameters(const ImageParameters& source, CI2Matrix* reference, CI2Matrix* out);
    bool KeepReference(CI2Matrix* image, CI2Matrix& view, ImageParameters& recorded);
    bool FitsWindow(const ImageParameters& recorded, const CI2Matrix& image);
    bool CutWindow(CI2Matrix& reference, CI2Matrix& window);
    int FirstBayerToRgbFunction();
    ISOundEntwStaerkeToFktPrm* StrengthTableOf(int id);
    void LoadFunctionSet(int id, int number);
    bool MosaicFunctionsOnly(const int* ints, int n);
    template <typename Action>
    void ForEachInstance(int id, bool allStripes, Action action);
    template <typename Run>
    int WalkList(int block, bool strengthMapping, Run run);
    template <typename Run>
    int FirstEntry(int mode, Run run);
    int RunHandler(int id, int algorithm);
    void LoadSelectedBlock(int id);
    void PassCorrectionValues(bool allStripes);
    int ProtocolEntryRecord(int result);
    template <typename Check>
    int StartRun(Check check);
    void CountProcessingCall();
    int ActiveEntries(int block);
    int ImageCopies(int block);
    // Whether the combined table holds LutMaximum() + 1 entries.
    bool CombinedLutReady() const;
    // The output state after the combined table was applied: its kind, the
    // table's top entry as the new max grey, and its gamma.
    void RecordAppliedLut();
    // A sampling or binning operation of the interpolation interface run
    // from the current Bayer image into the work image, which becomes the
    // current one.
    using SamplingOperation = int (HalmoInterpolationsInterface::*)(int, int, CI2Matrix*, CI2Matrix*, CI2Matrix*,
                                                                    CI2Matrix*);
    int RunSampling(SamplingOperation operation, int algorithm);
    // The fast demosaic's block (its ints, doubles and pointers).
    static constexpr int kFastDemosaicBlock = 21001;
    static constexpr int kFastDemosaicPointers = 4;
    struct FastDemosaicBlock
    {
        std::array<int, kWorkInts> Ints{};
        std::array<double, kWorkDoubles> Doubles{};
        std::array<void*, kFastDemosaicPointers> Pointers{};
    };
    void AppendInterpolationTables(HalmoInterpolationsInterface* interpolation, int number);
    void BalanceMosaic(std::array<double, 3> gains, int algorithm);
    unsigned short* FastDemosaicLut();
    void PrepareFastDemosaicBlock(FastDemosaicBlock& block);
    void RecordFastDemosaic(bool eightBit);
    // Points the stripe views of three planes at rows first .. first + rows - 1.
    static void PlaneStripe(C3I2Matrizen& image, int first, int rows, CI2Matrix& red, CI2Matrix& green,
                            CI2Matrix& blue);
    // The Bayer stripes and output stripes of a cut of rows rows with height
    // and border; stripe k's rows in the output image.
    void CutRows(int rows, int height, int border, int k, int& first, int& count) const;
    // The scratch views of the fast demosaic's stripes; false when the
    // scratch images cannot hold them.
    bool ScratchStripes(int rows, int columns);
    // Joins the odd stripes of planes: rows kH .. (k + 1)H - 1 of every odd
    // stripe k < count - 1 and, for an even count, the last height rows.
    int JoinPlanes(int height);
    int PrepareSampling(int border, int factor);
    void HandFastDemosaicBlockToStripes();
    int RunFastStripes(int algorithm, bool eightBit);
    using ShadingStep = std::function<int(BildAlgorithmenInterface&, int maxGrey, int offset)>;
    int RunShading(bool valid, int applied, const ShadingStep& shade);
    using FastStep = std::function<int(HalmoInterpolationsInterface&, int number)>;
    int RunFastDemosaic(int algorithm, const FastStep& develop, bool eightBit);
    void SizeFastScratch(int outRows, int outColumns);
    // Cuts rows rows into the stripes of the count in use, checks that each
    // lies inside the image, records its rows as written in the work image
    // (even stripes) or the alternate one (odd stripes) and hands it to place
    // (stripe, first row, rows), which builds its views; false when a stripe
    // does not fit.
    using StripePlacement = std::function<bool(std::size_t stripe, int first, int count)>;
    bool CutStripes(int rows, int height, int border, const StripePlacement& place);
    // The stripe forms of the sampling, highframe and RGB-stage handlers.
    int RunSamplingStripes(SamplingOperation operation, int algorithm, int factor);
    int RunInPlaceStripes(const std::function<int(int)>& single, const std::function<int(int)>& op,
                          const std::function<CTimeTable*(int)>& table, int algorithm);
    struct ColourStripeStep
    {
        int (BildEntwicklungInterface1::*Single)(int);
        std::function<int(HalmoFarbtransformationsInterface&, CI2Matrix&, CI2Matrix&, CI2Matrix&)> Apply;
    };
    int RunColourStripes(ColourStripeStep step, int algorithm);
    struct WhiteStripeValues
    {
        int Offset = 0;
        int Range = 0;
        std::array<double, 3> White{};
    };
    WhiteStripeValues WhiteValues();
    using FilterOperation = int (HalmoInterpolationsInterface::*)(int, CBereich_Offset*, CI2Matrix*, CI2Matrix*,
                                                                  CI2Matrix*, CI2Matrix*, CI2Matrix*, CI2Matrix*);
    int RunFilterStripes(FilterOperation operation, int algorithm, int (BildEntwicklungInterface1::*single)(int));
    int stripeJoinHeight_ = 0;

    std::array<std::unique_ptr<BildAlgorithmenInterface>, kMaxStripes> algorithms_;
    std::array<std::unique_ptr<HalmoInterpolationsInterface>, kMaxStripes> interpolations_;
    std::array<std::unique_ptr<HalmoFarbtransformationsInterface>, kMaxStripes> colours_;
    std::unique_ptr<HalmoPiezoScanKalibrierungsInterface> piezo_;
    std::unique_ptr<CTimeTable> timeTable_;
    std::vector<Block> blocks_;
    bool parallelChanged_;
    bool strengthChanged_;
    std::array<std::array<int, kProtocolInts>, kMaxProtocolRecords> protocol_;
    std::vector<ISOundEntwStaerkeToFktPrm> strengthTables_;
    ProzessPrmListe* functionList_;
    CBlemishPixel2* defects_;

    CI2Matrix blackShort_;
    CI2Matrix blackLong_;
    CI2Matrix white_;
    ImageParameters blackShortPrm_;
    ImageParameters blackLongPrm_;
    ImageParameters whitePrm_;
    CI2Matrix blackAkt_;
    CI2Matrix whiteAkt_;
    ImageParameters blackAktPrm_;
    ImageParameters whiteAktPrm_;
    int blackFunction_;
    int whiteFunction_;
    bool blackValid_;
    bool whiteValid_;
    std::vector<unsigned short> curveLut_;
    std::vector<unsigned short> gammaLut_;
    std::vector<unsigned short> combinedLut_;
    int lutMax_;
    int lutKind_;
    int lutInverse_;
    double lutGamma_;
    bool curveRenewed_;
};
