// Sigma moire filters of three 16-bit planes. A moire pattern is a fine
// regular texture: its local texture strength (sigma, a windowed root of the
// squared deviations from the local mean) is high but nearly constant across
// the pattern, while at edges and at the borders of textured parts it
// changes quickly. Per channel the filters measure how much sigma varies
// around each pixel; where the sum over the channels stays below the
// threshold Swl, the chromaticities r = R/(R+G+B) and b = B/(R+G+B) are
// replaced by their box mean and R and B rebuilt from them and the
// unchanged G.
//
// Parameters: int 0 the filter length L (window 2L + 1), int 1 Swl, each
// kept at least 1 (10 and 20 after construction). Every step writes an entry
// into the filter's timing table and, with a monitor attached, counts one
// unit of 100 pixels. Runs return 0 or the int that stopped them: 2 when the
// work planes cannot be had, 7 when the window (or the distance 2L of the
// sigma change) does not fit the image, 8 for a missing plane or planes of
// different sizes, or the monitor's abort code; the out planes then hold
// what the finished steps wrote.
#pragma once

#include "BayerMatrix.h"
#include "MemberAlgorithm.h"

#include <vector>

class DARKROOM_EXPORT SigmaMoireFilter000 : public MemberAlgorithm
{
public:
    static constexpr int kChromaScale = 32767;
    static constexpr int kPixelsPerStep = 100;

    SigmaMoireFilter000();
    ~SigmaMoireFilter000() override;

    // The filter run: in planes only read, out planes receive the result.
    virtual int Korrektur(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                          CI2Matrix* outGreen, CI2Matrix* outBlue);
    // The measure of each channel into the out plane of that channel.
    virtual int Homogenitaet(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* outRed,
                             CI2Matrix* outGreen, CI2Matrix* outBlue);
    // The measure summed over the channels, limited to max grey.
    virtual int Homogenitaet(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, CI2Matrix* out);
    // Progress units of one run, whatever the image: 26 here, 23 for the
    // derived filters.
    virtual int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* plane);
    // Appends "label : rows columns 0 0 " under the run's next entry. 1.
    int UpdateZeitTabelle(const char* label);

protected:
    // Work planes of the in planes' size: 0, or 2 when they cannot be had.
    virtual int ParameterInitUndCheck();
    // Frees them. 1.
    virtual int ParameterExit();
    // The measure of one channel: in read, work and out written.
    virtual void Klassifizierung(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out);
    // Smooths one chromaticity plane where the measure is below Swl.
    virtual void Korrektur(CI2Matrix* plane, CI2Matrix* work, CI2Matrix* measure);

    // Steps 1 to 3 of every measure: out = |in - box mean|, work = its
    // local sigma.
    void LocalSigma(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out);
    // Writes the step's entry and counts its unit.
    void Step(const char* label);
    int FilterLength();
    int Threshold();

private:
    // Stores the planes, starts the counting and the table: 0, 8 or 2.
    int Begin(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue);
    // Runs body between Begin and the exit; a thrown int becomes the result.
    template <typename Body>
    int Run(CI2Matrix* inRed, CI2Matrix* inGreen, CI2Matrix* inBlue, Body&& body);
    // S = min(max grey, S + plane), skipped when max grey is below 2.
    void AddMeasure(CI2Matrix* plane, CI2Matrix* sum);

    CI2Matrix* inRed_;
    int rows_;
    int columns_;
    int entry_;
    std::vector<unsigned short> workPixels_[3];
    CI2Matrix work_;     // W
    CI2Matrix sum_;      // S
    CI2Matrix channel_;  // K
};

// The change of sigma measured as the relative gradient at distance 2L.
class DARKROOM_EXPORT SigmaMoireFilter003 : public SigmaMoireFilter000
{
public:
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* plane) override;

protected:
    void Klassifizierung(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out) override;
};

// As 003, but sigmas of 100 or more are not divided by themselves.
class DARKROOM_EXPORT SigmaMoireFilter004 : public SigmaMoireFilter000
{
public:
    int GetMaxSendCount(CBereich_Offset* region, CI2Matrix* plane) override;

protected:
    void Klassifizierung(CI2Matrix* in, CI2Matrix* work, CI2Matrix* out) override;
};
