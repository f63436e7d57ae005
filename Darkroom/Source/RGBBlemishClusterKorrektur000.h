// Cluster correction on the three full-resolution planes of a four-shot
// capture. Every defective sensor pixel of a cluster has spoiled a 2 x 2
// block of the plane of its own Bayer colour (from `redOffset`, 2 x row
// parity + column parity of red) and left the other planes intact there.
// The blocks are filled from the outside in, in sweeps over the three
// planes: first from the colour ratio to an intact plane at the same pixel
// (along symmetric directions, then one-sided ones), then from the plane
// itself (interpolation, then extrapolation), demanding fewer one-sided
// directions as long as no sweep makes progress. A pixel filled in a sweep
// serves as a neighbour or reference only from the next sweep on.
//
// Ints 0 and 1 of the correction block are the row and column offsets of
// the list's coordinates. Clusters within 4 pixels of a plane edge are left
// alone; written values lie in MinGrau .. MaxGrau.
#pragma once

#include "BlemishKorrektur.h"

#include <vector>

class CI2Matrix;
class CBlemishPixel2;

class DARKROOM_EXPORT RGBBlemishClusterKorrektur000 : public BlemishOffsetAlgorithm
{
public:
    RGBBlemishClusterKorrektur000();

    // Every cluster of the list in order, in place. Returns 0; -1 for
    // missing or unequal planes, a missing list or a red offset outside 0
    // to 3.
    virtual int Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue, CBlemishPixel2* list);
    // 1 when the cluster was worked on, -1 when it lies too near an edge or
    // is empty.
    virtual int ClusterdefektKorrektur(int i);

    int redOffset = 0;
    int MinGrau = 1;
    // A pixel needs more one-sided candidates than this; 3 at the start of
    // every cluster, lowered while the cluster makes no progress.
    int candidateThreshold = 3;

private:
    enum class Rule { InternalCorrelation, ExternalCorrelation, Interpolation, Extrapolation };
    bool InitMatrizen(int i);
    // One pass of a rule over plane k; accepted pixels are marked 2.
    void Pass(Rule rule, int k);
    // Clears the marks 2 of plane k and counts those still 1.
    int Recount(int k);
    // A sweep of the rule over every plane with defects left, then the
    // recount; returns the defects left.
    int Sweep(Rule rule);
    int ClampGrey(long long v) const;

    unsigned short* planes[3] = {};
    CBlemishPixel2* list = nullptr;
    int rows = 0;
    int columns = 0;
    int boxFirstRow = 0;
    int boxFirstColumn = 0;
    int paddedWidth = 0;
    int paddedHeight = 0;
    std::vector<unsigned char> marks[3];
    int counts[3] = {};
    int remainingCount = 0;
};
