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

    // No sample can land in the plane: the circle lies wholly beside it or
    // wholly around it (samples round to at most 1.5 pixels off the circle).
    bool Misses(const CI2Matrix* plane) const
    {
        const double r0 = centreRow;
        const double c0 = centreColumn;
        const double rows = plane->Rows;
        const double columns = plane->Columns;
        if (c0 + radius < -1.5 || c0 - radius > columns + 1.5 || r0 + radius < -1.5 || r0 - radius > rows + 1.5)
            return true;
        const double far = std::max({std::hypot(r0, c0), std::hypot(r0 - rows, c0), std::hypot(r0, c0 - columns),
                                     std::hypot(r0 - rows, c0 - columns)});
        return radius - 1.5 > far;
    }

    // visit(pixel) for the first n samples that lie in the plane.
    template <typename Visit>
    void ForSamples(CI2Matrix* plane, int n, Visit visit) const
    {
        if (Misses(plane))
            return;
        for (int k = 0; k < n; ++k) {
            const double t = kTwoPi * k / count + start;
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
