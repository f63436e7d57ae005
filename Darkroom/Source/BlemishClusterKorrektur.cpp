#include "BlemishKorrektur.h"

#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

using darkroom::TruncateToInt;

namespace {

constexpr int kBorder = 4;

int ClusterCount(const CBlemishPixel1* list)
{
    return list->CDV ? std::clamp(list->Clusterdefekte, 0, list->CDV->akt_anz) : 0;
}

// The cluster's box in image coordinates, or false when it is empty or
// lies closer than kBorder pixels to an image border.
bool ClusterBox(const ClusterDefekt& d, const CI2Matrix* image, int rowOffset, int columnOffset, int* row, int* column)
{
    const long long r = static_cast<long long>(d.znr_first) - rowOffset;
    const long long c = static_cast<long long>(d.snr_first) - columnOffset;
    if (d.width < 1 || d.height < 1 || !d.mask)
        return false;
    if (r < kBorder || c < kBorder || r + d.height - 1 > image->Rows - 1 - kBorder ||
        c + d.width - 1 > image->Columns - 1 - kBorder)
        return false;
    *row = static_cast<int>(r);
    *column = static_cast<int>(c);
    return true;
}

} // namespace

int BlemishClusterSchritt::EveryCluster(CI2Matrix* image, CBlemishPixel1* list)
{
    if (!list || !darkroom::IsPlane(image))
        return -1;
    Bild = image;
    Liste = list;
    const int n = ClusterCount(list);
    for (int i = 0; i < n; ++i)
        OneCluster(i);
    return 1;
}

BlemishClusterKorrektur3::BlemishClusterKorrektur3()
    : BlemishClusterSchritt({FreeInt(0, 0), FreeInt(1, 0), FreeInt(2, 0)}, {{0, 0.0}}, false)
{
}

int BlemishClusterKorrektur3::ClusterdefektKorrektur(int i)
{
    const ClusterDefekt& d = Liste->CDV->V[static_cast<std::size_t>(i)];
    int top = 0;
    int left = 0;
    if (!ClusterBox(d, Bild, ZeilenOffset, SpaltenOffset, &top, &left))
        return -1;
    const int width = d.width;
    const int height = d.height;
    const long paddedWidth = width + 2 * kBorder;
    // Marks: 0 good or corrected in an earlier pass, 1 defective, 2
    // corrected in the current pass; a zero border of kBorder all round.
    std::vector<unsigned char> marks;
    std::vector<int> rowCounts;
    try {
        marks.assign(static_cast<std::size_t>(paddedWidth) * (height + 2 * kBorder), 0);
        rowCounts.assign(static_cast<std::size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    int remaining = 0;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const unsigned char m = d.mask[static_cast<std::size_t>(r) * width + c] == 1 ? 1 : 0;
            marks[static_cast<std::size_t>((r + kBorder) * paddedWidth + c + kBorder)] = m;
            rowCounts[static_cast<std::size_t>(r)] += m;
            remaining += m;
        }

    const long columns = Bild->Columns;
    const long imageSteps[8] = {-1, 1, -columns, columns, 1 - columns, columns + 1, columns - 1, -columns - 1};
    const long markSteps[8] = {-1, 1, -paddedWidth, paddedWidth, 1 - paddedWidth, paddedWidth + 1, paddedWidth - 1,
                               -paddedWidth - 1};
    const int maxGrey = std::max(MinGrau, MaxGrau);
    const double damping = 0.5;
    double factor = 1.0;
    int threshold = 800;

    // One pixel: merge the clean directions and extrapolate when the slope
    // and curvature pass the threshold.
    auto correct = [&](unsigned short* p, unsigned char* mark) {
        bool any = false;
        long long estimate = 0, slope = 0, curvature = 0;
        for (int k = 0; k < 8; ++k) {
            bool clean = true;
            for (int j = 1; j <= 4 && clean; ++j)
                clean = mark[j * markSteps[k]] == 0;
            if (!clean)
                continue;
            const long long x1 = p[imageSteps[k]], x2 = p[2 * imageSteps[k]];
            const long long x3 = p[3 * imageSteps[k]], x4 = p[4 * imageSteps[k]];
            const long long e = x2, s = x2 - x4, cv = (x2 - x4) - (x1 - x3);
            if (!any) {
                estimate = e, slope = s, curvature = cv, any = true;
                continue;
            }
            const long long a = std::llabs(curvature), b = std::llabs(cv);
            if (a + b == 0)
                continue;
            estimate = (estimate * b + e * a) / (a + b);
            slope = (slope * b + s * a) / (a + b);
            curvature = (curvature * b + cv * a) / (a + b);
        }
        if (!any || std::llabs(slope) >= threshold || std::llabs(curvature) >= threshold / 2)
            return false;
        const long long value = estimate + TruncateToInt(factor * static_cast<double>(slope));
        *p = static_cast<unsigned short>(std::clamp<long long>(value, MinGrau, maxGrey));
        *mark = 2;
        return true;
    };

    unsigned short* origin = Bild->Pixels + static_cast<long long>(top) * columns + left;
    // The threshold rises without bound while pixels remain, and the top
    // remaining row always has a clean upward direction, so this ends; the
    // cap only guards the arithmetic.
    while (remaining > 0 && threshold < (1 << 30)) {
        for (;;) {
            const int before = remaining;
            for (int r = 0; r < height; ++r) {
                if (rowCounts[static_cast<std::size_t>(r)] == 0)
                    continue;
                unsigned char* markRow = &marks[static_cast<std::size_t>((r + kBorder) * paddedWidth + kBorder)];
                for (int c = 0; c < width; ++c)
                    if ((markRow[c] & 1) && correct(origin + static_cast<long long>(r) * columns + c, markRow + c))
                        --rowCounts[static_cast<std::size_t>(r)];
            }
            remaining = 0;
            for (int count : rowCounts)
                remaining += count;
            factor *= damping;
            for (unsigned char& m : marks)
                if (m == 2)
                    m = 0;
            if (remaining == before || remaining == 0)
                break;
        }
        threshold += 1000;
    }
    return 1;
}

BlemishClusterGlaettung2::BlemishClusterGlaettung2()
    : BlemishClusterSchritt({FreeInt(0, 0), FreeInt(1, 0), FreeInt(3, 0)}, {}, false)
{
}

int BlemishClusterGlaettung2::ClusterdefektGlaettung(int i)
{
    const ClusterDefekt& d = Liste->CDV->V[static_cast<std::size_t>(i)];
    int top = 0;
    int left = 0;
    if (!ClusterBox(d, Bild, ZeilenOffset, SpaltenOffset, &top, &left))
        return -1;
    const long columns = Bild->Columns;
    const long steps[4] = {1, columns, columns - 1, columns + 1};
    const int threshold = 400;
    // Every contrast reads the image as it was, so the new values wait
    // until the whole cluster is done.
    std::vector<std::pair<unsigned short*, unsigned short>> changes;
    for (int r = 0; r < d.height; ++r)
        for (int c = 0; c < d.width; ++c) {
            if (d.mask[static_cast<std::size_t>(r) * d.width + c] != 1)
                continue;
            unsigned short* p = Bild->Pixels + static_cast<long long>(top + r) * columns + left + c;
            int best = -1;
            int mean = 0;
            for (long a : steps) {
                const int p0 = p[0], m1 = p[-a], m2 = p[-2 * a], p2 = p[2 * a];
                const int contrast = std::abs(p0 + m1 - m2 - p2) + std::abs(m1 - p0);
                if (best < 0 || contrast < best) {
                    best = contrast;
                    mean = (m2 + p2) / 2;
                }
            }
            if (best > threshold)
                changes.emplace_back(p, static_cast<unsigned short>(mean));
        }
    for (const auto& change : changes)
        *change.first = change.second;
    return 1;
}
