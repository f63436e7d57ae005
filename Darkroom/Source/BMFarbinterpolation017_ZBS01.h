// Demosaic variants built for each call (ids 2019 to 2021): the single pass
// of variant 017 with border 2 and its mirrored ring, the cell values kept
// in the fixed range 1 ... 16383 whatever max grey the object holds, and
// green by a direction test of one of three forms:
// ZBS01: the mean of the two greens along the direction where the red
//        sample's second difference is smaller, for both the red and the
//        blue site, not limited;
// ZBS02: as ZBS01 plus a quarter of the red's second difference, limited;
// ZBS03: each site by its own colour's second difference, as variant 017.
#pragma once

#include "BMFarbinterpolation017.h"
#include "DarkroomExport.h"

// The frame of the three: 017's walk with the fixed range.
class DARKROOM_EXPORT BMFarbinterpolation000_ZBS01 : public BMFarbinterpolation017
{
public:
    static constexpr int kLowest = 1;
    static constexpr int kHighest = 16383;

protected:
    // The frame f with the fixed range in place of its grey limits.
    static darkroom::DemosaicFrame FixedFrame(const darkroom::DemosaicFrame& f);
};

class DARKROOM_EXPORT BMFarbinterpolation017_ZBS01 : public BMFarbinterpolation000_ZBS01
{
public:
    void BayermaskenInterpolation() override;

protected:
    void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                          long long cells, const darkroom::DemosaicFrame& f) override;
};

class DARKROOM_EXPORT BMFarbinterpolation017_ZBS02 : public BMFarbinterpolation000_ZBS01
{
public:
    void BayermaskenInterpolation() override;

protected:
    void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                          long long cells, const darkroom::DemosaicFrame& f) override;
};

class DARKROOM_EXPORT BMFarbinterpolation017_ZBS03 : public BMFarbinterpolation000_ZBS01
{
public:
    void BayermaskenInterpolation() override;

protected:
    void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                          long long cells, const darkroom::DemosaicFrame& f) override;
};
