#include "BlemishFunktionen4.h"

#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"
#include "ImageChecks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kLargestContrast = 65535;
// Same-colour neighbours in the order they are judged; the first one, the
// left neighbour, sets the side that all others must share.
constexpr int kNeighbours[8][2] = {{0, -2}, {-2, 0}, {-2, 2}, {-2, -2}, {0, 2}, {2, 0}, {2, -2}, {2, 2}};

enum class Side { Above, Below };

struct Neighbour
{
    int contrast;
    bool sameSideAsLeft;
};

// Contrast and side of each neighbour of the pixel at `centre`, one row
// `columns` pixels long. The offset is at least 1, so the divisor is too.
class Judge
{
public:
    Judge(const unsigned short* centre, long long columns, int offset) : centre_(centre), offset_(offset)
    {
        for (int k = 0; k < 8; ++k)
            step_[k] = kNeighbours[k][0] * columns + kNeighbours[k][1];
        reference_ = SideOf(centre_[step_[0]]);
    }

    Neighbour operator()(int k) const
    {
        const int n = centre_[step_[k]];
        const int p = *centre_;
        const long long darker = std::min(p, n);
        const long long difference = p > n ? p - n : n - p;
        const int contrast = static_cast<int>(difference * 1024 / (offset_ + darker));
        return {contrast, k == 0 || SideOf(n) == reference_};
    }

private:
    Side SideOf(int n) const { return n > *centre_ ? Side::Above : Side::Below; }

    const unsigned short* centre_;
    long long offset_;
    long long step_[8];
    Side reference_;
};

bool Refused(int threshold, int offset, const CI2Matrix* image, const CI2Matrix* contrast)
{
    return threshold < 1 || offset < 1 || !darkroom::IsPlane(image) || !darkroom::IsPlane(contrast) ||
           !darkroom::SameSize(image, contrast) || darkroom::Overlaps(image, contrast);
}

// Clears the contrast image and hands each centre to `rate`, which returns
// the value to store (0 for none).
template <typename Rate>
void Filter(CI2Matrix* image, CI2Matrix* contrast, int offset, Rate rate)
{
    if (darkroom::PixelCount(contrast) > 0)
        std::memset(contrast->Pixels, 0, static_cast<std::size_t>(darkroom::PixelCount(contrast)) * sizeof(unsigned short));
    for (int r = 2; r <= image->Rows - 3; ++r)
    {
        const unsigned short* in = darkroom::RowOf(image, r);
        unsigned short* out = darkroom::RowOf(contrast, r);
        for (int c = 4; c <= image->Columns - 3; ++c)
            out[c] = static_cast<unsigned short>(std::min(rate(Judge(in + c, image->Columns, offset)), kLargestContrast));
    }
}

} // namespace

int BlinkerFilter3BM(int threshold, int offset, CI2Matrix* image, CI2Matrix* contrast)
{
    if (Refused(threshold, offset, image, contrast))
        return -1;
    Filter(image, contrast, offset, [threshold](const Judge& judge) {
        int smallest = kLargestContrast;
        for (int k = 0; k < 8; ++k)
        {
            const Neighbour n = judge(k);
            if (n.contrast <= threshold || !n.sameSideAsLeft)
                return 0;
            smallest = std::min(smallest, n.contrast);
        }
        return smallest;
    });
    return 1;
}

int BlinkerFilter4BM(int threshold, int offset, int failureLimit, CI2Matrix* image, CI2Matrix* contrast)
{
    if (Refused(threshold, offset, image, contrast))
        return -1;
    Filter(image, contrast, offset, [threshold, failureLimit](const Judge& judge) {
        if (failureLimit <= 0)
            return 0;
        int smallest = kLargestContrast;
        int failures = 0;
        for (int k = 0; k < 8; ++k)
        {
            const Neighbour n = judge(k);
            smallest = std::min(smallest, n.contrast);
            if ((n.contrast < threshold || !n.sameSideAsLeft) && ++failures >= failureLimit)
                return 0;
        }
        return smallest + 1;
    });
    return 1;
}

int ExtractBlinkerPixel(int threshold, CI2Matrix* marks, CBlemishPixel2* list, int columnOffset, int rowOffset)
{
    if (!list || !darkroom::IsPlane(marks))
        return -1;
    list->PDV->akt_anz = 0;
    for (int r = 0; r < marks->Rows; ++r) {
        const unsigned short* row = darkroom::RowOf(marks, r);
        for (int c = 0; c < marks->Columns; ++c)
            if (row[c] > threshold)
                list->PDV->AddPunktDefekt(r + rowOffset, c + columnOffset);
    }
    list->Punktdefekte = list->PDV->akt_anz;
    return 0;
}

int BlinkerFilter4Shot(int weight, int stepFactor, int shift, CI2Matrix* image, CI2Matrix* marks)
{
    if (!darkroom::IsPlane(image) || !darkroom::IsPlane(marks) || !darkroom::SameSize(image, marks) ||
        darkroom::Overlaps(image, marks))
        return -1;
    const int columns = image->Columns;
    if (columns < 4)
        return 0;
    const int s = shift & 31;
    std::vector<std::int32_t> sums(static_cast<std::size_t>(columns));
    std::vector<std::int32_t> steps(static_cast<std::size_t>(columns));
    for (int r = 0; r + 1 < image->Rows; ++r) {
        const unsigned short* upper = darkroom::RowOf(image, r);
        const unsigned short* lower = darkroom::RowOf(image, r + 1);
        unsigned short* out = darkroom::RowOf(marks, r);
        for (int k = 0; k < columns; ++k) {
            sums[k] = upper[k] + lower[k];
            steps[k] = k > 0 ? sums[k] - sums[k - 1] : 0;
        }
        // A flat middle step counts as +1, also when it becomes the first
        // step one column later; the very first step is taken as it is.
        auto flattened = [&](int k) { return steps[k] == 0 ? 1 : steps[k]; };
        for (int k = 3; k < columns; ++k) {
            const std::int64_t first = k == 3 ? steps[1] : flattened(k - 2);
            const std::int64_t middle = flattened(k - 1);
            const std::int64_t last = steps[k];
            // The threshold wraps as 32-bit arithmetic does.
            const auto threshold = static_cast<std::int32_t>(static_cast<std::uint32_t>(
                ((sums[k] + sums[k - 1]) >> s) + static_cast<std::int64_t>(stepFactor) * std::llabs(middle)));
            if (std::llabs(last) > threshold && std::llabs(first) > threshold && (first < 0) != (last < 0))
                out[k - 2] = static_cast<unsigned short>(out[k - 2] + weight);
        }
    }
    return 0;
}

int SchwarzabzugMitBlinkerkorrektur(int threshold, CI2Matrix* image, CI2Matrix* black, CI2Matrix* result)
{
    if (!darkroom::IsPlane(image) || !darkroom::IsPlane(black) || !darkroom::IsPlane(result) ||
        !darkroom::SameSize(image, black) || !darkroom::SameSize(image, result) ||
        darkroom::Overlaps(image, result) || darkroom::Overlaps(black, result))
        return -1;
    const long long n = darkroom::PixelCount(image);
    for (long long i = 0; i < n; ++i)
        result->Pixels[i] = image->Pixels[i] > black->Pixels[i]
                                ? static_cast<unsigned short>(image->Pixels[i] - black->Pixels[i])
                                : static_cast<unsigned short>(0);
    BlemishKorrektur007 corrector;
    if (corrector.KorrekturBildInit(result) < 0)
        return 0;
    for (int r = 0; r < image->Rows; ++r) {
        const unsigned short* row = darkroom::RowOf(image, r);
        for (int c = 0; c < image->Columns; ++c)
            if (row[c] >= threshold)
                corrector.PunktdefektKorrektur(r, c);
    }
    return 0;
}
