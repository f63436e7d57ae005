#include "ImgNormHistogramm.h"

#include "ImgHistogramm.h"
#include "ImgLibDebug.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* kSource = "ImgLib/Types/ImgHistogramm";

} // namespace

ImgNormHistogramm::ImgNormHistogramm(std::uint32_t channels, std::uint32_t bins)
    : mChannels(channels), mBins(bins), mHisto(channels, std::vector<double>(bins))
{
}

ImgNormHistogramm::ImgNormHistogramm(std::uint32_t channels, std::uint32_t bins, const ImgHistogramm& raw)
    : ImgNormHistogramm(channels, bins)
{
    *this = raw;
}

ImgNormHistogramm& ImgNormHistogramm::operator=(const ImgHistogramm& raw)
{
    const std::uint32_t n = raw.GetBins();
    if (n == 0 || raw.GetChannels() == 0) {
        for (auto& values : mHisto)
            std::fill(values.begin(), values.end(), 0.0);
        mMin = mMax = 0;
        return *this;
    }
    mMin = 1.0;
    mMax = 0.0;
    if (mChannels == 1) {
        if (raw.GetChannels() == 1) {
            NormHisto(raw.GetHisto(0), n, 0, raw.GetScale());
        } else {
            std::vector<std::uint32_t> sum(n, 0);
            for (std::uint32_t c = 0; c < raw.GetChannels(); ++c) {
                const std::uint32_t* counts = raw.GetHisto(c);
                for (std::uint32_t i = 0; i < n; ++i)
                    sum[i] += counts[i];
            }
            NormHisto(sum.data(), n, 0, raw.GetChannels() * raw.GetScale());
        }
        return *this;
    }
    for (std::uint32_t c = 0; c < std::min(mChannels, raw.GetChannels()); ++c)
        NormHisto(raw.GetHisto(c), n, c, raw.GetScale());
    return *this;
}

void ImgNormHistogramm::NormHisto(const std::uint32_t* counts, std::uint32_t count, std::uint32_t channel,
                                  double scale)
{
    const double b = double(count) / mBins;
    std::vector<double>& out = mHisto[channel];
    for (std::uint32_t i = 0; i < mBins; ++i) {
        double value = 0;
        if (b > 1) {
            const auto lo = std::uint32_t(i * b);
            const std::uint32_t hi = std::min(std::uint32_t((i + 1) * b), count);
            double sum = 0;
            for (std::uint32_t j = lo; j < hi; ++j)
                sum += counts[j];
            value = lo < hi ? sum / scale : 0;
        } else {
            const double t = i * b;
            const auto k = std::uint32_t(std::floor(t));
            const double f = t - k;
            value = (counts[std::min(k + 1, count - 1)] * f + counts[k] * (1 - f)) / scale;
        }
        out[i] = value;
        mMax = std::max(mMax, value);
        mMin = std::min(mMin, value);
    }
}

double ImgNormHistogramm::GetSample(std::uint32_t channel, std::uint32_t bin) const
{
    if (channel >= mChannels || bin >= mBins)
        ImgRaise(std::out_of_range("std::out_of_range"), kSource, __LINE__);
    return mHisto[channel][bin];
}
