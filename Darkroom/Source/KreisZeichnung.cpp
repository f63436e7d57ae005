#include "KreisZeichnung.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace darkroom;

namespace {

constexpr double kTwoPi = 6.283185307178;

void Xor(unsigned short& p, int mask)
{
    p = static_cast<unsigned short>((p ^ static_cast<unsigned>(mask)) & 16383u);
}

// The samples of a circle, or of its first part.
struct Circle
{
    Circle(int cr, int cc, int pr, int pc)
        : centreRow(cr),
          centreColumn(cc),
          radius(std::hypot(static_cast<double>(static_cast<long long>(pr) - cr),
                            static_cast<double>(static_cast<long long>(pc) - cc))),
          start(std::atan2(-static_cast<double>(static_cast<long long>(pr) - cr),
                           static_cast<double>(static_cast<long long>(pc) - cc))),
          count(TruncateToInt(1.0 + kTwoPi * radius))
    {
    }

    // visit(pixel) for those of the first n samples that lie in the plane.
    // Only the samples whose angle can reach the plane are computed: a
    // sample rounds to at most 1.5 pixels off the circle, so the plane grown
    // by 2 pixels on every side holds every sample that lands in it.
    template <typename Visit>
    void ForSamples(CI2Matrix* plane, int n, Visit visit) const
    {
        const double top = -2.0;
        const double left = -2.0;
        const double bottom = plane->Rows + 1.0;
        const double right = plane->Columns + 1.0;
        const double corners[4][2] = {{top, left}, {top, right}, {bottom, left}, {bottom, right}};
        double nearest = 0.0;
        double farthest = 0.0;
        const bool outside = centreRow < top || centreRow > bottom || centreColumn < left || centreColumn > right;
        for (int i = 0; i < 4; ++i) {
            const double d = std::hypot(corners[i][0] - centreRow, corners[i][1] - centreColumn);
            farthest = std::max(farthest, d);
        }
        if (outside) {
            const double dr = std::max({top - centreRow, centreRow - bottom, 0.0});
            const double dc = std::max({left - centreColumn, centreColumn - right, 0.0});
            nearest = std::hypot(dr, dc);
        }
        if (radius < nearest - 2.0 || radius > farthest + 2.0)
            return;
        long long first = 0;
        long long last = static_cast<long long>(n) - 1;
        if (outside && count > 8) {
            // The grown plane seen from the centre spans less than pi.
            const double middle =
                std::atan2(-((top + bottom) / 2.0 - centreRow), (left + right) / 2.0 - centreColumn);
            double low = 0.0;
            double high = 0.0;
            for (int i = 0; i < 4; ++i) {
                double a = std::atan2(-(corners[i][0] - centreRow), corners[i][1] - centreColumn) - middle;
                a = std::remainder(a, kTwoPi);
                low = std::min(low, a);
                high = std::max(high, a);
            }
            const double perRadian = count / kTwoPi;
            const double from = std::floor((middle + low - start) * perRadian) - 2.0;
            const double to = std::ceil((middle + high - start) * perRadian) + 2.0;
            if (to - from + 1.0 < count) {
                first = static_cast<long long>(from);
                last = static_cast<long long>(to);
            }
        }
        for (long long j = first; j <= last; ++j) {
            const long long k = ((j % count) + count) % count;
            if (k >= n)
                continue;
            const double t = kTwoPi * static_cast<double>(k) / count + start;
            const int column = TruncateToInt(centreColumn + radius * std::cos(t) + 0.5);
            const int row = TruncateToInt(centreRow - radius * std::sin(t) + 0.5);
            if (row >= 0 && row < plane->Rows && column >= 0 && column < plane->Columns)
                visit(RowOf(plane, row)[column]);
        }
    }

    double centreRow;
    double centreColumn;
    double radius;
    double start;
    int count;
};

}  // namespace

int XORRechteck0(CI2Matrix* plane, int r0, int r1, int c0, int c1, int mask)
{
    if (!IsPlane(plane) || plane->Rows < 2 || plane->Columns < 2)
        return -1;
    const int rows = plane->Rows;
    const int columns = plane->Columns;
    if (r0 >= rows - 1)
        r0 = rows - 2;
    if (r1 >= rows)
        r1 = rows - 1;
    if (c0 >= columns - 1)
        c0 = columns - 2;
    if (c1 >= columns)
        c1 = columns - 1;
    r0 = std::max(r0, 0);
    r1 = std::max(r1, 1);
    c0 = std::max(c0, 0);
    c1 = std::max(c1, 1);
    for (int row : {r0, r1})
        for (int x = c0; x <= c1; ++x)
            Xor(RowOf(plane, row)[x], mask);
    for (int y = r0 + 1; y < r1; ++y) {
        Xor(RowOf(plane, y)[c0], mask);
        Xor(RowOf(plane, y)[c1], mask);
    }
    return 0;
}

int XORKreis0(CI2Matrix* plane, int cr, int cc, int pr, int pc, int mask)
{
    if (!IsPlane(plane))
        return -1;
    const Circle circle(cr, cc, pr, pc);
    circle.ForSamples(plane, circle.count, [mask](unsigned short& p) { Xor(p, mask); });
    return 0;
}

int XORKreis1(CI2Matrix* plane, int cr, int cc, int pr, int pc, int mask, double arc)
{
    if (!IsPlane(plane))
        return -1;
    const Circle circle(cr, cc, pr, pc);
    const int n = std::min(TruncateToInt(1.0 + arc * circle.radius), circle.count);
    circle.ForSamples(plane, n, [mask](unsigned short& p) { Xor(p, mask); });
    return 0;
}

int XORGerade0(CI2Matrix* plane, int r0, int c0, int r1, int c1, int mask)
{
    if (!IsPlane(plane))
        return -1;
    const long long dr = static_cast<long long>(r1) - r0;
    const long long dc = static_cast<long long>(c1) - c0;
    if (dr == 0 && dc == 0)
        return 0;
    const bool alongRows = std::llabs(dr) > std::llabs(dc);
    const long long steps = alongRows ? dr : dc;
    const long long step = steps > 0 ? 1 : -1;
    const double slope = alongRows ? static_cast<double>(dc) / dr : static_cast<double>(dr) / dc;
    const long long mainStart = alongRows ? r0 : c0;
    const double crossStart = alongRows ? c0 : r0;
    const long long mainSize = alongRows ? plane->Rows : plane->Columns;
    // Only the steps whose main coordinate lies in the plane can draw.
    const long long first = step > 0 ? std::max(mainStart, 0LL) : std::min(mainStart, mainSize - 1);
    const long long end = step > 0 ? std::min(mainStart + steps, mainSize) : std::max(mainStart + steps, -1LL);
    for (long long main = first; step > 0 ? main < end : main > end; main += step) {
        const double k = static_cast<double>(main - mainStart);
        const int cross = TruncateToInt(crossStart + slope * k);
        const int row = alongRows ? static_cast<int>(main) : cross;
        const int column = alongRows ? cross : static_cast<int>(main);
        if (row >= 0 && row < plane->Rows && column >= 0 && column < plane->Columns)
            Xor(RowOf(plane, row)[column], mask);
    }
    return 0;
}

int KreisExtrema0(CI2Matrix* plane, int cr, int cc, int pr, int pc, int& min, int& max)
{
    if (!IsPlane(plane))
        return -1;
    int low = -1;
    int high = -1;
    bool first = true;
    const Circle circle(cr, cc, pr, pc);
    circle.ForSamples(plane, circle.count, [&](unsigned short& p) {
        if (first) {
            low = high = p;
            first = false;
        } else if (p < low) {
            low = p;
        } else if (p > high) {
            high = p;
        }
    });
    min = low;
    max = high;
    return 0;
}

int KreisStatistik0(CI2Matrix* plane, int cr, int cc, int pr, int pc, int& mean, int& sd, double fm, double fs)
{
    if (!IsPlane(plane))
        return -1;
    long long n = 0;
    unsigned long long sum = 0;
    unsigned long long squares = 0;
    const Circle circle(cr, cc, pr, pc);
    circle.ForSamples(plane, circle.count, [&](unsigned short& p) {
        ++n;
        sum += p;
        squares += static_cast<unsigned long long>(p) * p;
    });
    mean = -1;
    sd = -1;
    const double s = static_cast<double>(sum);
    if (n > 0)
        mean = TruncateToInt(s / static_cast<double>(n) * fm);
    if (n > 1)
        sd = TruncateToInt(std::sqrt((static_cast<double>(squares) - s * s / static_cast<double>(n)) /
                                     static_cast<double>(n - 1)) *
                           fs);
    return 0;
}
