#include "DualOutputStatistik001.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDefaultMax = 16383;

int SetCut(std::array<std::vector<int>, DualOutputStatistik001::kChannels>& cut, int n,
           std::initializer_list<int*> channels)
{
    for (int* c : channels)
        if (!c && n > 0)
            return -1;
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    std::size_t k = 0;
    for (int* c : channels)
        cut[k++].assign(c, c + count);
    return 0;
}

}  // namespace

DualOutputStatistik001::DualOutputStatistik001(int max) : maxValue(0)
{
    InitDiff(max);
}

DualOutputStatistik001::~DualOutputStatistik001() = default;

int DualOutputStatistik001::InitDiff(int max)
{
    maxValue = max < 1 ? kDefaultMax : max;
    for (int k = 0; k < kChannels; ++k) {
        diffSums_[k].assign(static_cast<std::size_t>(maxValue) + 1, 0);
        diffCounts_[k].assign(static_cast<std::size_t>(maxValue) + 1, 0);
    }
    ResetSchnittLinks();
    ResetSchnittRechts();
    return 0;
}

int DualOutputStatistik001::ResetDiff()
{
    for (int k = 0; k < kChannels; ++k) {
        diffSums_[k].clear();
        diffCounts_[k].clear();
    }
    maxValue = 0;
    return 0;
}

int DualOutputStatistik001::ResetSchnittLinks()
{
    for (auto& c : leftCut_)
        c.clear();
    return 0;
}

int DualOutputStatistik001::ResetSchnittRechts()
{
    for (auto& c : rightCut_)
        c.clear();
    return 0;
}

int DualOutputStatistik001::SetLinksSchnitt(int n, int* c0, int* c1, int* c2, int* c3)
{
    return SetCut(leftCut_, n, {c0, c1, c2, c3});
}

int DualOutputStatistik001::SetRechtsSchnitt(int n, int* c0, int* c1, int* c2, int* c3)
{
    return SetCut(rightCut_, n, {c0, c1, c2, c3});
}

void DualOutputStatistik001::AddDiff(int left, int right, std::vector<int>& sums, std::vector<int>& counts)
{
    if (left < 0 || right < 0 || left >= maxValue || right >= maxValue ||
        static_cast<std::size_t>(left) >= sums.size())
        return;
    sums[static_cast<std::size_t>(left)] += left - right;
    counts[static_cast<std::size_t>(left)] += 1;
}

int DualOutputStatistik001::UpdateDiff()
{
    if (leftCut_[0].size() != rightCut_[0].size())
        return 1;
    for (int k = 0; k < kChannels; ++k)
        for (std::size_t i = 0; i < leftCut_[k].size(); ++i)
            AddDiff(leftCut_[k][i], rightCut_[k][i], diffSums_[k], diffCounts_[k]);
    return 0;
}

int DualOutputStatistik001::AddDiff2(const std::vector<int>& left, const std::vector<int>& right,
                                     std::vector<int>& sums, std::vector<int>& counts)
{
    const long long n = static_cast<long long>(left.size());
    if (n == 0 || right.size() != left.size())
        return 1;
    long long leftSum = 0;
    long long differences = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        leftSum += left[i];
        differences += static_cast<long long>(left[i]) - right[i];
    }
    const long long index = (leftSum + n / 2) / n;
    // A mean outside the grey values has no bin.
    if (index < 0 || index >= static_cast<long long>(sums.size()))
        return 0;
    sums[static_cast<std::size_t>(index)] += static_cast<int>(differences);
    counts[static_cast<std::size_t>(index)] += static_cast<int>(n);
    return 0;
}

int DualOutputStatistik001::UpdateDiff2()
{
    if (leftCut_[0].size() != rightCut_[0].size())
        return 1;
    for (int k = 0; k < kChannels; ++k)
        AddDiff2(leftCut_[k], rightCut_[k], diffSums_[k], diffCounts_[k]);
    return 0;
}

int DualOutputStatistik001::GetAnz(int channel, int firstValue, int binWidth) const
{
    const auto& counts = diffCounts_[static_cast<std::size_t>(channel)];
    const int width = std::max(binWidth, 1);
    long long c = 0;
    for (int v = firstValue; v < firstValue + width && v < static_cast<int>(counts.size()); ++v)
        c += counts[static_cast<std::size_t>(v)];
    return static_cast<int>(c);
}

int DualOutputStatistik001::GetDiff(int channel, int firstValue, int binWidth, int minCount) const
{
    const auto& sums = diffSums_[static_cast<std::size_t>(channel)];
    const int width = std::max(binWidth, 1);
    long long d = 0;
    for (int v = firstValue; v < firstValue + width && v < static_cast<int>(sums.size()); ++v)
        d += sums[static_cast<std::size_t>(v)];
    const long long c = GetAnz(channel, firstValue, binWidth);
    // An empty bin has no mean, whatever minCount allows.
    if (c == 0 || c < minCount)
        return 0;
    return static_cast<int>(std::trunc(static_cast<double>(d) / static_cast<double>(c) + 0.5));
}

int DualOutputStatistik001::GetDiff(int& n, int* bins, int* m0, int* m1, int* m2, int* m3, int binWidth,
                                    int minCount)
{
    if (!bins || !m0 || !m1 || !m2 || !m3)
        return -1;
    const int width = std::max(binWidth, 1);
    n = maxValue > 0 ? (maxValue + 1) / width : 0;
    int* means[kChannels] = {m0, m1, m2, m3};
    for (int i = 0; i < n; ++i) {
        bins[i] = i;
        for (int k = 0; k < kChannels; ++k)
            means[k][i] = GetDiff(k, i * width, width, minCount);
    }
    return 0;
}

int DualOutputStatistik001::GetAnz(int& n, int* bins, int* a0, int* a1, int* a2, int* a3, int binWidth, int)
{
    if (!bins || !a0 || !a1 || !a2 || !a3)
        return -1;
    const int width = std::max(binWidth, 1);
    n = maxValue > 0 ? (maxValue + 1) / width : 0;
    int* counts[kChannels] = {a0, a1, a2, a3};
    for (int i = 0; i < n; ++i) {
        bins[i] = i;
        for (int k = 0; k < kChannels; ++k)
            counts[k][i] = GetAnz(k, i * width, width);
    }
    return 0;
}
