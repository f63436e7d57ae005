// Pixel steps and grey limits of one demosaic run, handed to the per-cell
// operations of the fast variants (not exported).
#pragma once

namespace darkroom {

struct DemosaicFrame
{
    long long bayerColumns;  // pointer step of one mosaic row
    long long planeColumns;  // pointer step of one output plane row
    int minGrey;
    int maxGrey;
};

inline int ClampGrey(int v, const DemosaicFrame& f)
{
    return v < f.minGrey ? f.minGrey : (v > f.maxGrey ? f.maxGrey : v);
}

}  // namespace darkroom
