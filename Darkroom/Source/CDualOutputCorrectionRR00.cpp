#include "CDualOutputCorrectionRR00.h"

#include "ImageChecks.h"

#include <algorithm>
#include <vector>

using darkroom::IsPlane;
using darkroom::TruncateToInt;

namespace {

constexpr int kLongestList = 40;

struct Zones
{
    int k[4];
};

// The exchange of one strip with the zone counts of rows 0 and 1 of a pair.
int Exchange(int w, int h, unsigned short* p, int b, float t, const Zones (&zones)[2])
{
    if (!p || w < 1 || h < 0 || w > CDualOutputCorrectionRR00::kWidestBand || b < 2 || b > w)
        return -1;
    const int half = w / 2;
    const int n = std::min(half / 8, kLongestList);
    const int m0 = (w - b) / 2;
    const int nb = b / 2;
    const float t2 = t * t;
    const int q = half >> 2;
    for (long long i = 0; i < h / 2; ++i) {
        long long mean[2][2];
        long long threshold[2][2];
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                const unsigned short* row = p + (2 * i + j) * w;
                long long sum = 0;
                for (int l = 0; l < nb; ++l)
                    sum += row[m0 + k + 2 * l];
                mean[j][k] = sum / nb;
                threshold[j][k] = TruncateToInt(static_cast<double>(t2 * static_cast<float>(mean[j][k])));
            }
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k) {
                unsigned short* row = p + (2 * i + j) * w;
                const auto fits = [&](long long v) {
                    const long long d = v - mean[j][k];
                    return d * d <= threshold[j][k];
                };
                unsigned short right[kLongestList];
                unsigned short left[kLongestList];
                int rightFits = 0, leftFits = 0;
                for (int l = 0; l < n; ++l) {
                    right[l] = row[half + k + 2 * l];
                    left[l] = row[half + k - 2 - 2 * l];
                    rightFits += fits(right[l]) ? 1 : 0;
                    leftFits += fits(left[l]) ? 1 : 0;
                }
                if (rightFits < 2 || leftFits < 2)
                    continue;
                const Zones& zone = zones[j];
                // One side: candidates at distance d from the seam take values
                // from the other side's list in turn.
                const auto side = [&](auto column, const unsigned short* list) {
                    bool replaced = false;
                    int start = 0;
                    int next = 0;
                    for (;;) {
                        int count = 0;
                        int found = -1;
                        for (int d = start; d < half; d += 2) {
                            const int c = column(d);
                            if (c < 0 || c >= w)
                                break;
                            if (!fits(row[c]))
                                continue;
                            ++count;
                            const int kz = d < q ? zone.k[0] : d < (half >> 1) ? zone.k[1] : d < 3 * q ? zone.k[2] : zone.k[3];
                            if ((count == 1 && !replaced) || count == kz) {
                                found = d;
                                break;
                            }
                        }
                        if (found < 0)
                            return;
                        int index = -1;
                        for (int l = next; l < n && index < 0; ++l)
                            if (fits(list[l]))
                                index = l;
                        for (int l = 0; l < n && index < 0; ++l)
                            if (fits(list[l]))
                                index = l;
                        row[column(found)] = list[index];
                        replaced = true;
                        next = index + 1;
                        start = found + 2;
                    }
                };
                side([&](int d) { return half + k + d; }, left);
                side([&](int d) { return half + k - 2 - d; }, right);
            }
    }
    return 0;
}

}  // namespace

int DualOutputCorrection01(int w, int h, unsigned short* p, int b, float t)
{
    static constexpr Zones kZones[2] = {{{2, 2, 3, 3}}, {{2, 3, 5, 7}}};
    return Exchange(w, h, p, b, t, kZones);
}

int DualOutputCorrection02(int w, int h, unsigned short* p, int b, float t)
{
    static constexpr Zones kZones[2] = {{{2, 2, 2, 2}}, {{2, 2, 2, 2}}};
    return Exchange(w, h, p, b, t, kZones);
}

CDualOutputCorrectionRR00::CDualOutputCorrectionRR00()
    : bandWidth_(576), stripeWidth_(40), tolerance_(2.6), flags_(3)
{
}

CDualOutputCorrectionRR00::~CDualOutputCorrectionRR00() = default;

int CDualOutputCorrectionRR00::Band(const CI2Matrix* image) const
{
    return std::min({bandWidth_, image->Rows, kWidestBand});
}

int CDualOutputCorrectionRR00::Destitch(CI2Matrix* image)
{
    if (!IsPlane(image) || image->Rows < 1 || image->Columns < 1)
        return -1;
    const int band = Band(image);
    if (band < 1)
        return 0;
    const long long rows = image->Rows;
    const long long columns = image->Columns;
    if (flags_ & 1) {
        std::vector<unsigned short> strip(static_cast<std::size_t>(rows * band));
        for (const long long seam : {columns / 3 - 8, 2 * columns / 3 + 8}) {
            const long long c0 = seam - band / 2;
            if (c0 < 0 || c0 + band > columns)
                continue;
            for (long long r = 0; r < rows; ++r)
                std::copy_n(image->Pixels + r * columns + c0, band, strip.data() + r * band);
            DualOutputCorrection01(band, static_cast<int>(rows), strip.data(), stripeWidth_,
                                   static_cast<float>(tolerance_));
            for (long long r = 0; r < rows; ++r)
                std::copy_n(strip.data() + r * band, band, image->Pixels + r * columns + c0);
        }
    }
    if (flags_ & 2)
        HorizontalSeam(image, band, &DualOutputCorrection01);
    return 0;
}

void CDualOutputCorrectionRR00::HorizontalSeam(CI2Matrix* image, int band, Exchange exchange)
{
    const long long columns = image->Columns;
    const long long r0 = image->Rows / 2 - band / 2;
    if (r0 < 0 || r0 + band > image->Rows)
        return;
    // Strip row x holds image column x of the band's rows, so the seam at
    // half the height becomes the strip's middle seam.
    std::vector<unsigned short> strip(static_cast<std::size_t>(columns * band));
    for (long long y = 0; y < band; ++y)
        for (long long x = 0; x < columns; ++x)
            strip[x * band + y] = image->Pixels[(r0 + y) * columns + x];
    exchange(band, static_cast<int>(columns), strip.data(), stripeWidth_, static_cast<float>(tolerance_));
    for (long long y = 0; y < band; ++y)
        for (long long x = 0; x < columns; ++x)
            image->Pixels[(r0 + y) * columns + x] = strip[x * band + y];
}

int CDualOutputCorrectionRR00::SetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    bandWidth_ = ints[0];
    stripeWidth_ = ints[1];
    flags_ = ints[2];
    tolerance_ = doubles[0];
    return 1;
}

int CDualOutputCorrectionRR00::GetParameter(int* ints, double* doubles)
{
    if (!ints || !doubles)
        return -1;
    ints[0] = bandWidth_;
    ints[1] = stripeWidth_;
    ints[2] = flags_;
    doubles[0] = tolerance_;
    return 1;
}

int CDualOutputCorrectionRR01::Destitch(CI2Matrix* image)
{
    if (!IsPlane(image) || image->Rows < 1 || image->Columns < 1)
        return -1;
    const int band = Band(image);
    if (band >= 1)
        HorizontalSeam(image, band, &DualOutputCorrection02);
    return 0;
}
