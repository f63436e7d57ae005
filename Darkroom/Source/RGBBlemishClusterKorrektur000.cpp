#include "RGBBlemishClusterKorrektur000.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

constexpr int kMargin = 4;
constexpr int kStartThreshold = 3;
constexpr int kMostCandidates = 16;

// The other planes that guide a plane's correlation, in the order used.
constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};

struct Candidate
{
    long long quality;
    int value;
};

} // namespace

RGBBlemishClusterKorrektur000::RGBBlemishClusterKorrektur000()
    : BlemishOffsetAlgorithm({FreeInt(0, 0), FreeInt(1, 0)}, {}, false)
{
}

int RGBBlemishClusterKorrektur000::ClampGrey(long long v) const
{
    return static_cast<int>(std::clamp<long long>(v, MinGrau, std::max(MinGrau, MaxGrau)));
}

int RGBBlemishClusterKorrektur000::Korrektur(CI2Matrix* red, CI2Matrix* green, CI2Matrix* blue,
                                             CBlemishPixel2* defects)
{
    if (!darkroom::IsPlane(red) || !darkroom::IsPlane(green) || !darkroom::IsPlane(blue) || !defects ||
        !darkroom::SameSize(red, green) || !darkroom::SameSize(red, blue) || redOffset < 0 || redOffset > 3)
        return -1;
    list = defects;
    rows = red->Rows;
    columns = red->Columns;
    planes[0] = red->Pixels;
    planes[1] = green->Pixels;
    planes[2] = blue->Pixels;
    const int count = defects->CDV ? std::clamp(defects->Clusterdefekte, 0, defects->CDV->akt_anz) : 0;
    for (int i = 0; i < count; ++i)
        ClusterdefektKorrektur(i);
    return 0;
}

bool RGBBlemishClusterKorrektur000::InitMatrizen(int i)
{
    const ClusterDefekt& d = *(*list->CDV)[i];
    const long long firstColumn = static_cast<long long>(d.snr_first) - SpaltenOffset;
    const long long firstRow = static_cast<long long>(d.znr_first) - ZeilenOffset;
    if (!d.mask || d.width < 1 || d.height < 1 || firstColumn < kMargin || firstRow < kMargin ||
        firstColumn + d.width - 1 > columns - kMargin - 1 || firstRow + d.height - 1 > rows - kMargin - 1)
        return false;
    boxFirstRow = static_cast<int>(firstRow);
    boxFirstColumn = static_cast<int>(firstColumn);
    paddedWidth = d.width + 2 * kMargin;
    paddedHeight = d.height + 2 * kMargin;
    try {
        for (auto& m : marks)
            m.assign(static_cast<std::size_t>(paddedWidth) * paddedHeight, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::fill(std::begin(counts), std::end(counts), 0);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            if (!d.mask[static_cast<std::size_t>(y) * d.width + x])
                continue;
            const int phase = ((boxFirstRow + y) & 1) * 2 + ((boxFirstColumn + x) & 1);
            const int colour = phase == redOffset ? 0 : 3 - phase == redOffset ? 2 : 1;
            unsigned char* m = marks[colour].data() + static_cast<std::size_t>(kMargin + y) * paddedWidth + kMargin + x;
            m[0] = m[1] = m[paddedWidth] = m[paddedWidth + 1] = 1;
            counts[colour] += 4;
        }
    remainingCount = counts[0] + counts[1] + counts[2];
    return true;
}

void RGBBlemishClusterKorrektur000::Pass(Rule rule, int k)
{
    const long pw = paddedWidth;
    const long s = columns;
    // Symmetric directions (mark step, plane step): down, down-left, right,
    // down-right; one-sided ones clockwise from up.
    const long symmetric[4][2] = {{pw, s}, {pw - 1, s - 1}, {1, 1}, {pw + 1, s + 1}};
    const long oneSided[8][2] = {{-pw, -s}, {1 - pw, 1 - s}, {1, 1}, {pw + 1, s + 1},
                                 {pw, s},   {pw - 1, s - 1}, {-1, -1}, {-pw - 1, -s - 1}};
    const bool symmetricRule = rule == Rule::InternalCorrelation || rule == Rule::Interpolation;
    const bool correlation = rule == Rule::InternalCorrelation || rule == Rule::ExternalCorrelation;
    const long(*directions)[2] = symmetricRule ? symmetric : oneSided;
    const int directionCount = symmetricRule ? 4 : 8;
    const int others = correlation ? 2 : 1;
    const bool needsMore = rule == Rule::ExternalCorrelation || rule == Rule::Extrapolation;

    Candidate candidates[kMostCandidates];
    for (int y = kMargin; y < paddedHeight; ++y)
        for (int x = kMargin; x < paddedWidth; ++x) {
            const long mi = static_cast<long>(y) * pw + x;
            unsigned char* pm = marks[k].data() + mi;
            if (*pm != 1)
                continue;
            const long pi = static_cast<long>(boxFirstRow + y - kMargin) * s + (boxFirstColumn + x - kMargin);
            const unsigned short* p = planes[k] + pi;
            int count = 0;
            for (int o = 0; o < others; ++o) {
                const int q = kOthers[k][o];
                const unsigned char* qm = marks[q].data() + mi;
                const unsigned short* qp = planes[q] + pi;
                if (correlation && *qm != 0)
                    continue;
                auto ratio = [&](long step) {
                    return static_cast<float>(p[step]) / static_cast<float>(std::max<int>(qp[step], 1));
                };
                for (int d = 0; d < directionCount; ++d) {
                    const long m = directions[d][0];
                    const long st = directions[d][1];
                    long long value = 0;
                    long long quality = 0;
                    switch (rule) {
                    case Rule::InternalCorrelation: {
                        if (pm[-m] || pm[m] || qm[-m] || qm[m])
                            continue;
                        value = ClampGrey(darkroom::TruncateFloat(
                            static_cast<float>(qp[0]) * (ratio(-st) + ratio(st)) / 2.0f));
                        quality = std::llabs(p[-st] + p[st] - 2 * value) + std::abs(p[st] - p[-st]);
                        break;
                    }
                    case Rule::ExternalCorrelation: {
                        if (pm[m] || pm[2 * m] || qm[m] || qm[2 * m])
                            continue;
                        value = ClampGrey(darkroom::TruncateFloat((2.0f * ratio(st) - ratio(2 * st)) *
                                                                  static_cast<float>(qp[0])));
                        quality = std::llabs(p[2 * st] + value - 2 * p[st]);
                        break;
                    }
                    case Rule::Interpolation: {
                        if (pm[-m] || pm[m])
                            continue;
                        value = ClampGrey((p[-st] + p[st]) / 2);
                        quality = std::llabs(p[-st] + p[st] - 2 * value) + std::abs(p[st] - p[-st]);
                        break;
                    }
                    case Rule::Extrapolation: {
                        if (pm[m] || pm[2 * m] || pm[3 * m])
                            continue;
                        value = ClampGrey(2LL * p[st] - p[2 * st]);
                        quality = std::abs(p[st] + p[3 * st] - 2 * p[2 * st]) + std::abs(p[2 * st] - p[st]);
                        break;
                    }
                    }
                    candidates[count++] = {quality, static_cast<int>(value)};
                }
            }
            // One-sided rules need more candidates than the threshold, and
            // every rule at least one.
            if (count == 0 || (needsMore && count <= candidateThreshold))
                continue;
            const Candidate* chosen = candidates;
            for (int c = 1; c < count; ++c)
                if (candidates[c].quality < chosen->quality)
                    chosen = candidates + c;
            *pm = 2;
            planes[k][pi] = static_cast<unsigned short>(chosen->value);
        }
}

int RGBBlemishClusterKorrektur000::Recount(int k)
{
    if (counts[k] == 0)
        return 0;
    int left = 0;
    for (int y = kMargin; y < paddedHeight; ++y) {
        unsigned char* row = marks[k].data() + static_cast<std::size_t>(y) * paddedWidth;
        for (int x = kMargin; x < paddedWidth; ++x) {
            if (row[x] == 2)
                row[x] = 0;
            left += row[x] == 1;
        }
    }
    return left;
}

int RGBBlemishClusterKorrektur000::Sweep(Rule rule)
{
    for (int k = 0; k < 3; ++k)
        if (counts[k] > 0)
            Pass(rule, k);
    for (int k = 0; k < 3; ++k)
        counts[k] = Recount(k);
    remainingCount = counts[0] + counts[1] + counts[2];
    return remainingCount;
}

int RGBBlemishClusterKorrektur000::ClusterdefektKorrektur(int i)
{
    if (!list || !InitMatrizen(i))
        return -1;
    // Each cluster starts from the full demand, so no cluster inherits a
    // lowered threshold from the one before.
    candidateThreshold = kStartThreshold;
    int previous = remainingCount == 0 ? 0 : remainingCount + 1;
    while (remainingCount < previous) {
        previous = remainingCount;
        if (Sweep(Rule::InternalCorrelation) == previous)
            Sweep(Rule::ExternalCorrelation);
    }
    while (remainingCount > 0) {
        previous = remainingCount;
        if (Sweep(Rule::Interpolation) != previous)
            continue;
        if (Sweep(Rule::Extrapolation) != previous)
            continue;
        if (--candidateThreshold < 0)
            break;
    }
    for (auto& m : marks)
        std::vector<unsigned char>().swap(m);
    return 1;
}
