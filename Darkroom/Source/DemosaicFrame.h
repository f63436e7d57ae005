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

// Written as min and max so that loops over it vectorise.
inline int ClampGrey(int v, const DemosaicFrame& f)
{
    const int low = v > f.minGrey ? v : f.minGrey;
    return low < f.maxGrey ? low : f.maxGrey;
}

}  // namespace darkroom
