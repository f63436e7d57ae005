// Difference statistics of a sensor read out through two amplifiers: for
// four channels (the caller's four Bayer colours) and per grey value of the
// left side, the sum of left-minus-right differences across the seam and the
// number of samples, handed out binned by grey value. The differences come
// from cuts, profiles on both sides of the seam, one pair per measurement.
#pragma once

#include "DarkroomExport.h"

#include <array>
#include <vector>

class DARKROOM_EXPORT DualOutputStatistik001
{
public:
    static constexpr int kChannels = 4;

    // maxValue below 1 gives 16383.
    explicit DualOutputStatistik001(int maxValue);
    virtual ~DualOutputStatistik001();

    // Frees everything and starts empty histograms of maxValue + 1 grey
    // values (maxValue below 1 gives 16383). Returns 0.
    int InitDiff(int maxValue);
    int ResetDiff();
    int ResetSchnittLinks();
    int ResetSchnittRechts();
    // Copies n values of each channel's array (n below 0 counts as 0).
    // Returns 0, -1 for a missing array.
    int SetLinksSchnitt(int n, int* c0, int* c1, int* c2, int* c3);
    int SetRechtsSchnitt(int n, int* c0, int* c1, int* c2, int* c3);
    // Adds the pairs of the cuts, each at its left value (UpdateDiff) or
    // each channel's whole cut at its mean left value (UpdateDiff2).
    // Returns 0, 1 when the cuts differ in length.
    int UpdateDiff();
    int UpdateDiff2();
    // One pair; pairs with a value below 0 or at or above maxValue are left
    // out.
    void AddDiff(int left, int right, std::vector<int>& sums, std::vector<int>& counts);
    // A whole cut; 1 for an empty one.
    int AddDiff2(const std::vector<int>& left, const std::vector<int>& right, std::vector<int>& sums,
                 std::vector<int>& counts);
    // Bins of binWidth grey values (below 1 counts as 1): n bins, their
    // indices and per channel the rounded mean difference (0 below minCount
    // samples) or the sample count. Arrays need n entries. Returns 0, -1
    // for a missing array.
    int GetDiff(int& n, int* bins, int* m0, int* m1, int* m2, int* m3, int binWidth, int minCount);
    int GetAnz(int& n, int* bins, int* a0, int* a1, int* a2, int* a3, int binWidth, int minCount);
    // The rounded mean or the count of the bin that starts at a grey value.
    int GetDiff(int channel, int firstValue, int binWidth, int minCount) const;
    int GetAnz(int channel, int firstValue, int binWidth) const;

    int maxValue;

private:
    std::array<std::vector<int>, kChannels> diffSums_;
    std::array<std::vector<int>, kChannels> diffCounts_;
    std::array<std::vector<int>, kChannels> leftCut_;
    std::array<std::vector<int>, kChannels> rightCut_;
};
