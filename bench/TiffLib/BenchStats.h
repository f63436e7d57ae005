#pragma once

// Mean and median of the timed turns of a benchmark: writes and syncs stall
// now and then for the rest of the machine, so medians go beside the means.
#include <algorithm>
#include <vector>

namespace tifflib_bench {

inline double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double x : values)
        sum += x;
    return values.empty() ? 0 : sum / double(values.size());
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace tifflib_bench
