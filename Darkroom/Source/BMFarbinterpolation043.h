// Fast demosaic 043: the 017 cell without the curvature term on green,
// every result limited through a table built once by the constructor from
// the minimum and maximum grey values of that moment (a max grey set later
// does not change it). Indices outside the table's range -16384 ... 32767
// (only samples above 16383 make them) take its nearest end.
#pragma once

#include "BMFarbinterpolation017.h"
#include "DarkroomExport.h"

#include <array>

class DARKROOM_EXPORT BMFarbinterpolation043 : public BMFarbinterpolation017
{
public:
    static constexpr int kTableSection = 16384;

    // One pass with border 2; fills the limit table.
    BMFarbinterpolation043();

    void BayermaskenInterpolation() override;

    // Sections for -16384 ... -1, 0 ... 16383 and 16384 ... 32767.
    std::array<unsigned short, 3 * kTableSection> Limits{};

protected:
    void InterpolateCells(const unsigned short* x, unsigned short* pr, unsigned short* pg, unsigned short* pb,
                          long long cells, const darkroom::DemosaicFrame& f) override;
};
