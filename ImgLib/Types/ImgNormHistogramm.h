// A histogram resampled to a fixed number of bins, as fractions of the
// number of samples, with the smallest and largest value of the last fill.
#pragma once

#include <cstdint>
#include <vector>

class ImgHistogramm;

class ImgNormHistogramm {
public:
    ImgNormHistogramm(std::uint32_t channels, std::uint32_t bins);
    ImgNormHistogramm(std::uint32_t channels, std::uint32_t bins, const ImgHistogramm& raw);

    // One channel sums every raw channel.
    ImgNormHistogramm& operator=(const ImgHistogramm& raw);
    void NormHisto(const std::uint32_t* counts, std::uint32_t count, std::uint32_t channel, double scale);
    double GetSample(std::uint32_t channel, std::uint32_t bin) const;
    double GetMin() const { return mMin; }
    double GetMax() const { return mMax; }

private:
    std::uint32_t mChannels;
    std::uint32_t mBins;
    std::vector<std::vector<double>> mHisto;
    double mMin = 0;
    double mMax = 0;
};
