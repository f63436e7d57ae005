// The band-pass moire filters: colour moire is taken out of demosaiced red
// and blue while green stays as it is. Red and blue become a brightness sum
// and two hue ratios (scaled to maxGrey); band-pass structure judged to be
// moire is removed from the ratios, and red and blue are rebuilt from the
// filtered ratios and the unchanged sum. The output planes cover a region of
// the input planes.
//
// One chain of single inheritance: 000 the frame (hues, colour rebuilding,
// timing, progress); 001 the entry points and a two-scale relative
// reduction; 009 and 010 three-scale reductions guarded by moire and edge
// marks; 011 and 013, which the system runs, mark moire by fine green detail
// and smooth with the fast filter functions (011) or the filter objects
// (013).
//
// The entry points check their planes first and refuse with -1, writing
// nothing, a missing plane, inputs of different sizes, a region outside them,
// outputs that do not have the region's size or share pixels with an input
// or with each other, and a maxGrey outside 1 ... 65535. A monitor abort or
// a code thrown by 013's filter objects leaves the run as a thrown int; the
// working planes are released on every path.
#pragma once

#include "BayerMatrix.h"
#include "DarkroomExport.h"

#include <memory>
#include <vector>

class AblaufUeberwachung;
class CTimeTable;
class GaussFilter000;
class KastenFilter000;

namespace darkroom {
// A plane that owns its zeroed pixels; view() is a CI2Matrix over them.
class OwnedPlane
{
public:
    OwnedPlane() = default;
    // Throws the int 2 when the pixels cannot be had.
    void Create(int rows, int columns);
    void Release();
    CI2Matrix* view() { return &view_; }

private:
    std::vector<unsigned short> pixels_;
    CI2Matrix view_;
};
}  // namespace darkroom

class DARKROOM_EXPORT BPMoireFilter000
{
public:
    BPMoireFilter000();
    virtual ~BPMoireFilter000();
    BPMoireFilter000(const BPMoireFilter000&) = delete;
    BPMoireFilter000& operator=(const BPMoireFilter000&) = delete;

    // Hue generation and colour rebuilding without a band-pass step. 0, or
    // the refusal of ParameterInitUndCheck.
    virtual int Korrektur(CBereich_Offset* region, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                          CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    virtual int FarbtonErzeugung();
    virtual int FarbErzeugung();
    virtual int FarbUebernahme();
    // Checks the planes and makes the working planes. 0, or -1.
    virtual int ParameterInitUndCheck();
    virtual int ParameterExit();
    virtual int UpdateArbeitsbereich();
    virtual int UpdatePixelCounter();
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* plane);
    virtual int UpdateZeitTabelle(const char* label);
    virtual int SetAblaufUeberwachung(AblaufUeberwachung* monitor);
    virtual int SetZeitTabelle(CTimeTable* table);
    virtual int SetParameter(int* ints, double* doubles);
    virtual int GetParameter(int* ints, double* doubles);
    // maxGrey = int 0 (and back). Returns 1 (-1 without a vector).
    virtual int SetParameterHKIA(int* ints, double* doubles);
    virtual int GetParameterHKIA(int* ints, double* doubles);

    int maxGrey;

protected:
    // Stores the run's arguments.
    void Store(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR, CI2Matrix* oG,
               CI2Matrix* oB);
    // Starts a run: timing reset and "Start BP", arguments, check; copies
    // the green region. Returns the check's code.
    int BeginRun(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR, CI2Matrix* oG,
                 CI2Matrix* oB);
    // One unit of 100 pixels on the monitor, when one is set.
    void ReportUnit();
    // A temporary plane of the output size.
    darkroom::OwnedPlane Temporary() const;

    CBereich_Offset* region;
    CI2Matrix* inRed;
    CI2Matrix* inGreen;
    CI2Matrix* inBlue;
    CI2Matrix* outRed;
    CI2Matrix* outGreen;
    CI2Matrix* outBlue;
    int stageCount;
    int stageIndex;
    int stageBorder[20];
    AblaufUeberwachung* monitor;
    int pixelRemainder;
    int stageUnit[20];
    int currentUnit;
    int sentUnits;
    int maxUnits;
    int reportInterval;
    int inRows;
    int inColumns;
    int regionRow;
    int regionColumn;
    int regionRows;
    int regionColumns;
    int outRows;
    int outColumns;
    darkroom::OwnedPlane redHueStore;
    darkroom::OwnedPlane blueHueStore;
    CI2Matrix* redHue;
    CI2Matrix* blueHue;
    // The sums of the three inputs, kept in 32 bits.
    std::vector<int> sumPlane;
    int timeEntry;
    CTimeTable* timeTable;
    int (*progressCallback)(int, int);
};

class DARKROOM_EXPORT BPMoireFilter001 : public BPMoireFilter000
{
public:
    BPMoireFilter001();

    int Korrektur(CBereich_Offset* region, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                  CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue) override;
    // The attenuation or mark planes of the band-pass step in place of colours.
    virtual int KorrekturFaktor(CBereich_Offset* region, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    // The band magnitudes of the extraction chosen by extractionSelector.
    virtual int Bandpass(CBereich_Offset* region, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                         CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    virtual int BandpassFilter();
    virtual int BandpassFilterFaktor();
    // Per-pixel steps on planes of one size; 1, -1 when the second plane
    // differs from the first, -2 when another does.
    virtual int BandPassReduktion(CI2Matrix* a, CI2Matrix* gSmall, CI2Matrix* gLarge, CI2Matrix* hue,
                                  CI2Matrix* hSmall, CI2Matrix* hLarge);
    virtual int BandPassReduktionFaktor(CI2Matrix* a, CI2Matrix* gSmall, CI2Matrix* gLarge, CI2Matrix* hue,
                                        CI2Matrix* hSmall, CI2Matrix* hLarge);
    virtual int BandpassExtraktion();
    virtual int BandpassExtraktion1();
    virtual int BandpassExtraktion2();
    virtual int BandpassExtraktion3();
    virtual int BandpassExtraktion4();
    virtual int BandpassExtraktion5();
    virtual int BandpassExtraktion(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c);

    int extractionSelector;
    int smallRadius;
    int largeRadius;

protected:
    // A run with the given band-pass step and colour step.
    template <typename Band, typename Colour>
    int Run(CBereich_Offset* area, CI2Matrix* r, CI2Matrix* g, CI2Matrix* b, CI2Matrix* oR, CI2Matrix* oG,
            CI2Matrix* oB, bool countUnits, Band&& band, Colour&& colour);
    // Green and both hues at the small and the large scale: green(gSmall,
    // gLarge), then hue(hue plane, hSmall, its filtered plane, gSmall,
    // gLarge) for red and for blue.
    template <typename Green, typename Hue>
    void TwoScales(Green&& green, Hue&& hue);
    // The smoothing that every band-pass step uses; 013 puts its filter
    // objects behind them.
    virtual void Gauss(int radius, CI2Matrix* in, CI2Matrix* out);
    virtual void Box(int radius, CI2Matrix* in, CI2Matrix* out);
};

class DARKROOM_EXPORT BPMoireFilter009 : public BPMoireFilter001
{
public:
    BPMoireFilter009();

    // Ints 0 ... 3: small radius, large radius, moire and edge threshold.
    int SetParameter(int* ints, double* doubles) override;
    int GetParameter(int* ints, double* doubles) override;
    int BandpassFilter() override;
    int BandpassFilterFaktor() override;
    int BandPassReduktion(CI2Matrix* hue, CI2Matrix* small, CI2Matrix* middle, CI2Matrix* moire, CI2Matrix* edge,
                          CI2Matrix* out) override;
    virtual int FilterSchwellen(CBereich_Offset* region, CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue,
                                CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    virtual int FilterSchwellenGruen(CBereich_Offset* region, CI2Matrix* inRed, CI2Matrix* inGreen,
                                     CI2Matrix* inBlue, CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);
    virtual int BandpassFilterSchwellen();
    virtual int BandpassFilterSchwellenGruen();
    virtual int MoireMarkierung(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c, CI2Matrix* d, CI2Matrix* out);
    virtual int KantenMarkierung(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c, CI2Matrix* d, CI2Matrix* out);

    int midRadius;
    int moireThreshold;
    int edgeThreshold;
    int moireDilationRadius;
    int edgeDilationRadius;

protected:
    // X0, XS, XM, XL of a plane: its Gauss smoothing and box means of that.
    struct Scales
    {
        darkroom::OwnedPlane zero, small, middle, large;
    };
    Scales ScalesOf(CI2Matrix* plane);
    using BPMoireFilter001::BandPassReduktion;
};

class DARKROOM_EXPORT BPMoireFilter010 : public BPMoireFilter009
{
public:
    int BandpassFilter() override;
    int BandpassFilterFaktor() override;
    int BandPassReduktionFaktor(CI2Matrix* a, CI2Matrix* b, CI2Matrix* c, CI2Matrix* d, CI2Matrix* e,
                                CI2Matrix* out) override;
    virtual int BandPassReduktion(CI2Matrix* hue, CI2Matrix* small, CI2Matrix* large, CI2Matrix* upperBand,
                                  CI2Matrix* lowerBand, CI2Matrix* mark, CI2Matrix* out);
    // out = |b - a|.
    virtual int MoireMarkierung(CI2Matrix* a, CI2Matrix* b, CI2Matrix* out);
    using BPMoireFilter009::BandPassReduktion;
    using BPMoireFilter009::MoireMarkierung;
};

class DARKROOM_EXPORT BPMoireFilter011 : public BPMoireFilter010
{
public:
    BPMoireFilter011();

    // 25, whatever the arguments.
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* plane) override;
    int BandpassFilter() override;
    int BandpassFilterFaktor() override;
    int BandpassExtraktion() override;
    int BandpassExtraktion1() override;
    int BandpassExtraktion2() override;
    // out = moireThreshold + 1 where fine > band and fine > moireThreshold.
    int MoireMarkierung(CI2Matrix* fine, CI2Matrix* band, CI2Matrix* out) override;
    virtual int BandPassReduktion(CI2Matrix* hue, CI2Matrix* small, CI2Matrix* large, CI2Matrix* mark,
                                  CI2Matrix* out);
    using BPMoireFilter010::BandPassReduktion;
    using BPMoireFilter010::MoireMarkierung;
    using BPMoireFilter001::BandpassExtraktion;

protected:
    // Which of the 22 steps of the band-pass step run.
    enum class Steps {
        All,          // 1 ... 22
        GreenMarks,   // 1 ... 8
        RedBands,     // 1 ... 12, 17 ... 19
        BlueBands,    // 1 ... 8, 13 ... 16, 20 ... 22
    };
    // The fourteen temporaries of the band-pass step.
    struct Work;
    void RunSteps(Work& w, Steps steps, bool recomputeMiddle);
    // An extraction's run and the three planes it shows as red, green, blue.
    int Extraction(Steps steps, bool recomputeMiddle);
    void ShowPlanes(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue);
};

class DARKROOM_EXPORT BPMoireFilter013 : public BPMoireFilter011
{
public:
    BPMoireFilter013();
    ~BPMoireFilter013() override;

    int BandpassFilter() override;

protected:
    void Gauss(int radius, CI2Matrix* in, CI2Matrix* out) override;
    void Box(int radius, CI2Matrix* in, CI2Matrix* out) override;

private:
    std::unique_ptr<GaussFilter000> gauss_;
    std::unique_ptr<KastenFilter000> box_;
};
