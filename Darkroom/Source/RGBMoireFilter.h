// The sieve moire filters that the interpolation interface holds. Fine
// regular textures leave a sieve-like alternation in demosaiced green: at a
// red or blue site green forms a ridge along one axis and a valley along the
// other while both diagonals are flat. The filters classify the green
// curvature in the four directions at every red and blue site with fuzzy
// sets and a rule table; where the sieve signature shows they pull the
// colours toward green, smooth green around the site and re-estimate the
// colours from the colour-to-green relation of the neighbours (the variants
// differ in the curvature, the passes and what they correct).
//
// Each takes the four fuzzy widths of the sieve block (ints 0 to 3, for 007
// ints 4 to 7), owns a timing table and counts its progress on a monitor of
// its own, which throws 3 when its callback asks to stop; the interface
// presets and reads that counter directly.
//
// Korrektur copies the input region into the outputs and corrects there.
// It refuses with -1, writing nothing, a missing plane, inputs of different
// sizes, a region outside them and outputs that do not have the region's
// size or share pixels with an input; 2 when the work plane cannot be had.
// Output pixel (i, j) belongs to input pixel (i + first row, j + first
// column) of the region.
#pragma once

#include "AblaufUeberwachung.h"
#include "BayerMatrix.h"
#include "CFuzzySet2.h"
#include "MemberAlgorithm.h"

#include <initializer_list>
#include <vector>

class DARKROOM_EXPORT RGBMoireFilter002 : public MemberAlgorithm
{
public:
    static constexpr int kAbortCode = 3;

    explicit RGBMoireFilter002(int maxGrey);
    ~RGBMoireFilter002() override;

    // Callbacks of the filter's own counter (modes 1 and 2).
    int SetCountMsg(void* callback);
    int SetCountMsgmC(void* callback);
    // Progress units of a run over the region of the image: per pass the
    // area's pixels in units of that pass; 1 for the forms that count none.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* image);
    virtual int Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                          CI2Matrix* outRed, CI2Matrix* outGreen, CI2Matrix* outBlue);

    // The curvature of the green input at an index along a step.
    virtual int GruenKruemmung(long long site, long long step) const;

    AblaufUeberwachung Zaehler;

protected:
    RGBMoireFilter002(int maxGrey, int firstInt, std::vector<int> passWeights);

    // A cell: its red site in input and output pixel indexes.
    struct Site
    {
        long long in;
        long long out;
    };
    // Checks the planes, computes the working area, rebuilds the fuzzy sets
    // and zeroes the work plane. 0, -1 or 2.
    int ParameterInitUndCheck();
    void ParameterExit();
    // Stores the run's planes and writes "Start Antimoire" (formatted when
    // the form labels its steps with the area).
    int Begin(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* outRed,
              CI2Matrix* outGreen, CI2Matrix* outBlue);
    void CopyInputs();
    // One pass of a run: its shrink, the index of its progress weight, its
    // label and the work at every cell.
    struct PassStep
    {
        int shrink;
        int weight;
        const char* label;
        void (*cell)(RGBMoireFilter002&, const Site&);
    };
    // A whole run: check, copy, the passes with their labels, exit.
    int RunPasses(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* outRed,
                  CI2Matrix* outGreen, CI2Matrix* outBlue, std::initializer_list<PassStep> passes);
    // The blue site of a cell and its two green sites.
    Site BlueOf(const Site& s) const { return {s.in + inRow_ + 1, s.out + outRow_ + 1}; }
    Site RightOf(const Site& s) const { return {s.in + 1, s.out + 1}; }
    Site BelowOf(const Site& s) const { return {s.in + inRow_, s.out + outRow_}; }
    void Label(int step, const char* text);
    // Runs cell(site) over the working area shrunk by `shrink` on every
    // side; with counting, the pass's weight becomes the counter's unit and
    // every row of cells is counted.
    template <typename Cell>
    void Pass(int shrink, int pass, Cell&& cell);

    // The rule-2 (sieve) strength a of the green input at a site; the rule-1
    // strength is kept in ruleOne.
    int Classify(long long inSite);
    // Steps of the passes, overridden by the variants.
    virtual void PixelKorrektur0(const Site& s, int a);
    virtual void PixelKorrektur2(const Site& green);
    virtual void PixelKorrektur1(const Site& colour);
    virtual void FarbKorrelation1(long long neighbour, long long step);
    virtual void FarbKorrelation2(long long neighbour, long long step1, long long step2);
    // The colour at an output pixel estimated along a step from the greens
    // and colours of the output planes.
    int FarbKorrelation3(long long pixel, const unsigned short* colour, long long step) const;
    // Re-estimated colours of a neighbour: red and blue along one step or as
    // the mean of the estimates along two.
    void Reestimate(long long neighbour, long long step1, long long step2);
    bool Counting() const { return !passWeights_.empty(); }

    unsigned short& Map(long long i) { return classMap_[static_cast<std::size_t>(i)]; }
    int GreenIn(long long i) const { return green_->Pixels[i]; }

    CBereich_Offset* region_;
    CI2Matrix* red_;
    CI2Matrix* green_;
    CI2Matrix* blue_;
    CI2Matrix* outRed_;
    CI2Matrix* outGreen_;
    CI2Matrix* outBlue_;
    long long inRow_;   // input row length
    long long outRow_;  // output row length
    // Working area: first red site (input coordinates) and even counts.
    int areaRow_;
    int areaColumn_;
    int areaRows_;
    int areaColumns_;
    int ruleOne_;
    int minValue_;
    std::vector<unsigned short> classMap_;
    CFuzzySet2 straightSet_;
    CFuzzySet2 diagonalSet_;
    CIPPxlKls straightClasses_;
    CIPPxlKls diagonalClasses_;
    int rules_[16][16];
    bool areaLabels_;

private:
    int firstInt_;
    std::vector<int> passWeights_;
};

// Curvature only where a site lies outside the range of its two
// neighbours; colours re-estimated only around sites marked by the
// classification, diagonal neighbours staying eligible.
class DARKROOM_EXPORT RGBMoireFilter003 : public RGBMoireFilter002
{
public:
    explicit RGBMoireFilter003(int maxGrey);
    int GruenKruemmung(long long site, long long step) const override;

protected:
    RGBMoireFilter003(int maxGrey, int firstInt, std::vector<int> passWeights);
    void PixelKorrektur1(const Site& colour) override;
    void FarbKorrelation2(long long neighbour, long long step1, long long step2) override;
};

// Four passes: green at the green sites and then at the red and blue sites
// is corrected too, the colours keeping their ratio to green.
class DARKROOM_EXPORT RGBMoireFilter005 : public RGBMoireFilter003
{
public:
    explicit RGBMoireFilter005(int maxGrey);
    int Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* outRed,
                  CI2Matrix* outGreen, CI2Matrix* outBlue) override;

protected:
    void PixelKorrektur0(const Site& s, int a) override;
    void PixelKorrektur2(const Site& green) override;
    void FarbKorrelation1(long long neighbour, long long step) override;
    void FarbKorrelation2(long long neighbour, long long step1, long long step2) override;
    virtual void PixelKorrektur4(const Site& colour);
};

// Three passes that correct green only, red and blue keeping their shares;
// counts its progress.
class DARKROOM_EXPORT RGBMoireFilter006 : public RGBMoireFilter002
{
public:
    explicit RGBMoireFilter006(int maxGrey);
    int Korrektur(CBereich_Offset* region, CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CI2Matrix* outRed,
                  CI2Matrix* outGreen, CI2Matrix* outBlue) override;
    int GruenKruemmung(long long site, long long step) const override;

protected:
    RGBMoireFilter006(int maxGrey, int firstInt);
    virtual void PixelKlassifizierung0(const Site& s, int a);
    virtual void GreenAtGreen(const Site& green);
    virtual void GreenAtColour(const Site& colour);
};

// A relative curvature (per mille of the site's value); takes ints 4 to 7.
class DARKROOM_EXPORT RGBMoireFilter007 : public RGBMoireFilter006
{
public:
    explicit RGBMoireFilter007(int maxGrey);
    int GruenKruemmung(long long site, long long step) const override;
};
