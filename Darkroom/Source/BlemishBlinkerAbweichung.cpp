#include "BlemishBlinkerAbweichung.h"

#include "BVAlgorithmen0.h"
#include "ImageChecks.h"
#include "SchnelleMittelung.h"

#include <algorithm>

namespace darkroom_blinker {

OwnedPlane::OwnedPlane(int rows, int columns) : pixels(static_cast<std::size_t>(rows) * columns, 0)
{
    view.Init(rows, columns, pixels.data());
}

CI2Matrix* RegionSource(CBereich* region, CI2Matrix* image, std::vector<OwnedPlane>& copy)
{
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    if (rows == image->Rows && columns == image->Columns)
        return image;
    copy.emplace_back(rows, columns);
    BVA_CopyMatrix(region, image, &copy.front().view);
    return &copy.front().view;
}

void ExtractIsolated(const CI2Matrix& plane, int lastColumn, int limit, const std::function<void(int, int)>& found)
{
    const int columns = plane.Columns;
    for (int r = 2; r <= plane.Rows - 3; ++r)
        for (int c = 2; c <= lastColumn; ++c) {
            const unsigned short* p = plane.Pixels + static_cast<long long>(r) * columns + c;
            if (!*p)
                continue;
            if (MarkedAround(p, columns) < limit)
                found(r, c);
        }
}

namespace {

// The deviation plane in place of the low-pass; returns its zero level.
int Deviate(const Rules& rules, const CI2Matrix& source, CI2Matrix& lowPass)
{
    const int half = rules.maxGrey / 2;
    const long long n = darkroom::PixelCount(&source);
    if (half < 1)
        return rules.deviation == Deviation::Absolute ? half : 1000;
    for (long long i = 0; i < n; ++i) {
        const long long o = source.Pixels[i];
        const long long g = lowPass.Pixels[i];
        long long d;
        if (rules.deviation == Deviation::Absolute) {
            d = std::clamp<long long>(half + (o - g) / 2, 0, rules.maxGrey);
        } else {
            const long long base = g == 0 ? 1 : g;
            // A negative offset may not bring the divisor below 1.
            const long long divisor =
                rules.deviation == Deviation::Relative ? base : std::max<long long>(base + rules.offset, 1);
            const long long relative = (o - base) * 1000 / divisor;
            d = relative < 9001 ? std::max<long long>(relative + 1000, 0) : 10000;
        }
        lowPass.Pixels[i] = static_cast<unsigned short>(std::min<long long>(d, 65535));
    }
    return rules.deviation == Deviation::Absolute ? half : 1000;
}

void Mark(const Rules& rules, const CI2Matrix& deviation, int zero, std::vector<unsigned char>& marks)
{
    if (rules.deviation == Deviation::Absolute && !rules.graded && rules.maxGrey / 2 < 1)
        return;
    const int rows = deviation.Rows;
    const int columns = deviation.Columns;
    const long long offsets[8] = {-2LL * columns - 2, -2LL * columns, -2LL * columns + 2, -2, 2,
                                  2LL * columns - 2,  2LL * columns,  2LL * columns + 2};
    const bool zeroIsDark = rules.deviation != Deviation::Absolute || rules.graded;
    for (int r = 2; r <= rows - 3; ++r)
        for (int c = 2; c <= columns - 3; ++c) {
            const long long at = static_cast<long long>(r) * columns + c;
            const unsigned short* p = deviation.Pixels + at;
            const int v = *p;
            bool bright;
            if (v - zero > rules.upper)
                bright = true;
            else if (v - zero < rules.lower)
                bright = false;
            else
                continue;
            unsigned char& mark = marks[static_cast<std::size_t>(at)];
            if (!bright && v == 0 && zeroIsDark) {
                mark = rules.graded ? 9 : 2;
                continue;
            }
            const int t = zero + (bright ? rules.upper : rules.lower) / 10;
            int k = 0;
            for (long long o : offsets)
                k += bright ? p[o] > t : p[o] < t;
            mark = static_cast<unsigned char>(rules.graded ? 9 - k : (k ? 1 : 2));
        }
}

} // namespace

std::vector<unsigned char> MarkRegion(const Rules& rules, CBereich* region, CI2Matrix* image,
                                      const std::function<void(const char*)>& step)
{
    const int rows = region->LastRow - region->FirstRow + 1;
    const int columns = region->LastColumn - region->FirstColumn + 1;
    OwnedPlane copy(rows, columns);
    OwnedPlane lowPass(rows, columns);
    std::vector<unsigned char> marks(static_cast<std::size_t>(rows) * columns, 0);
    BVA_CopyMatrix(region, image, &copy.view);
    step("Init : %d %d %d %d ");
    SchnelleGaussMittelungBM(rules.radius, &copy.view, &lowPass.view);
    step("Gauss Tiefpass : %d %d %d %d ");
    const int zero = Deviate(rules, copy.view, lowPass.view);
    step("BildDifferenz : %d %d %d %d ");
    Mark(rules, lowPass.view, zero, marks);
    step("BlinkerMarkierung : %d %d %d %d ");
    return marks;
}

void ExtractMarks(const Rules& rules, const std::vector<unsigned char>& marks, int rows, int columns,
                  const std::function<void(int, int)>& found)
{
    for (int r = 2; r <= rows - 3; ++r)
        for (int c = 2; c <= columns - 3; ++c) {
            const unsigned char* p = marks.data() + static_cast<long long>(r) * columns + c;
            if (!*p)
                continue;
            const int h = MarkedAround(p, columns);
            if (rules.graded) {
                const int k = 9 - *p;
                if (k <= rules.ringLimit && h <= rules.directLimit && h + k <= rules.sumLimit)
                    found(r, c);
            } else if (*p >= 2 && h == 0)
                found(r, c);
        }
}

} // namespace darkroom_blinker
