#include "EntSchmierung.h"

#include "ImageChecks.h"
#include "PlaneSets.h"

#include <algorithm>
#include <cmath>
#include <vector>

using darkroom::IsPlane;
using darkroom::Low16;
using darkroom::TruncateToInt;

namespace {

bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// v limited to 0 ... max.
unsigned short Limit(long long v, int max)
{
    return Low16(std::min<long long>(std::max<long long>(v, 0), max));
}

// trunc(v + 0.5), limited.
unsigned short HalfLimit(double v, int max)
{
    return Limit(TruncateToInt(v + 0.5), max);
}

unsigned short* Row(CI2Matrix* p, long long r)
{
    return p->Pixels + r * p->Columns;
}

// The smear-free forms and their checks: a usable plane and finite times.
bool Usable(CI2Matrix* plane, std::initializer_list<double> times)
{
    return IsPlane(plane) && Finite(times);
}

// The running sum with the row-0 scale s (applied as S = s x, y = half(s x)
// unclamped when scaled) and the smear coefficient k, in the precision of T.
template <typename T>
void RunningSum(CI2Matrix* plane, T s, T k, bool scaled, int max)
{
    const long long columns = plane->Columns;
    std::vector<T> sum(static_cast<std::size_t>(columns));
    unsigned short* first = Row(plane, 0);
    for (long long j = 0; j < columns; ++j) {
        sum[j] = scaled ? s * static_cast<T>(first[j]) : static_cast<T>(first[j]);
        if (scaled)
            first[j] = Low16(TruncateToInt(static_cast<double>(sum[j]) + 0.5));
    }
    for (long long r = 1; r < plane->Rows; ++r) {
        unsigned short* row = Row(plane, r);
        for (long long j = 0; j < columns; ++j) {
            const T v = (scaled ? s * static_cast<T>(row[j]) : static_cast<T>(row[j])) - k * sum[j];
            row[j] = HalfLimit(static_cast<double>(v), max);
            sum[j] += v;
        }
    }
}

// The recursive form: v = (x - P) + q V, P the previous input (held as P),
// V the previous corrected value, in the precision of T.
template <typename T, typename P>
void Recursive(CI2Matrix* plane, T q, int max)
{
    const long long columns = plane->Columns;
    std::vector<P> previous(static_cast<std::size_t>(columns));
    std::vector<T> corrected(static_cast<std::size_t>(columns));
    const unsigned short* first = Row(plane, 0);
    for (long long j = 0; j < columns; ++j) {
        previous[j] = static_cast<P>(first[j]);
        corrected[j] = static_cast<T>(first[j]);
    }
    for (long long r = 1; r < plane->Rows; ++r) {
        unsigned short* row = Row(plane, r);
        for (long long j = 0; j < columns; ++j) {
            const int x = row[j];
            const T v = static_cast<T>(x - previous[j]) + q * corrected[j];
            row[j] = HalfLimit(static_cast<double>(v), max);
            previous[j] = static_cast<P>(x);
            corrected[j] = v;
        }
    }
}

// The column sums of the plane.
std::vector<long long> ColumnSums(const CI2Matrix* plane)
{
    std::vector<long long> sums(static_cast<std::size_t>(plane->Columns), 0);
    for (long long r = 0; r < plane->Rows; ++r) {
        const unsigned short* row = plane->Pixels + r * plane->Columns;
        for (long long j = 0; j < plane->Columns; ++j)
            sums[j] += row[j];
    }
    return sums;
}

bool Empty(const CI2Matrix* plane)
{
    return plane->Rows < 1 || plane->Columns < 1;
}

}  // namespace

int EntSchmierung000(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == 0)
        return -1;
    if (!Empty(plane))
        RunningSum<double>(plane, 1.0, tl / te, false, max);
    return 0;
}

int EntSchmierung001(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == 0)
        return -1;
    if (!Empty(plane))
        Recursive<double, unsigned short>(plane, 1.0 - tl / te, max);
    return 0;
}

int EntSchmierung002(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == 0)
        return -1;
    if (!Empty(plane))
        RunningSum<float>(plane, 1.0f, static_cast<float>(tl / te), false, max);
    return 0;
}

int EntSchmierung003(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == 0)
        return -1;
    if (!Empty(plane))
        Recursive<float, unsigned short>(plane, static_cast<float>(1.0 - tl / te), max);
    return 0;
}

int EntSchmierung004(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == 0)
        return -1;
    if (Empty(plane))
        return 0;
    // The products are taken in 64 bits: the same values wherever the
    // 32-bit fixed-point form does not overflow.
    const long long q = TruncateToInt((1.0 - tl / te) * 1024);
    constexpr long long kCarriedBound = 1LL << 31;
    const long long columns = plane->Columns;
    std::vector<long long> previous(static_cast<std::size_t>(columns));
    std::vector<long long> carried(static_cast<std::size_t>(columns));
    const unsigned short* first = Row(plane, 0);
    for (long long j = 0; j < columns; ++j) {
        previous[j] = first[j];
        carried[j] = static_cast<long long>(first[j]) * 16;
    }
    for (long long r = 1; r < plane->Rows; ++r) {
        unsigned short* row = Row(plane, r);
        for (long long j = 0; j < columns; ++j) {
            const long long x = row[j];
            const long long h = (x - previous[j]) * 16384 + q * carried[j];
            row[j] = Limit(h >> 14, max);
            previous[j] = x;
            // Bounded so the next product stays within 64 bits; the 32-bit
            // form has long overflowed by then.
            carried[j] = std::min(std::max(h >> 10, -kCarriedBound), kCarriedBound);
        }
    }
    return 0;
}

int EntSchmierung005(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == 0)
        return -1;
    if (Empty(plane))
        return 0;
    const double k = tl / te;
    const float q = static_cast<float>(1.0 - k);
    const float kLess1 = static_cast<float>(k - 1.0);
    constexpr float kJump = 8000.0f;
    const long long columns = plane->Columns;
    std::vector<float> previous(static_cast<std::size_t>(columns));
    std::vector<float> corrected(static_cast<std::size_t>(columns));
    const unsigned short* first = Row(plane, 0);
    for (long long j = 0; j < columns; ++j)
        previous[j] = corrected[j] = static_cast<float>(first[j]);
    for (long long r = 1; r < plane->Rows; ++r) {
        unsigned short* row = Row(plane, r);
        for (long long j = 0; j < columns; ++j) {
            const int x = row[j];
            const float m = (static_cast<float>(x) - previous[j]) + q * corrected[j];
            // Rows 1 to 3 lack the rows two and four above; a saturated pixel
            // there takes the plain correction.
            bool plain = x < max || r < 4;
            int a2 = 0, a4 = 0;
            if (!plain) {
                a2 = Row(plane, r - 2)[j];
                a4 = Row(plane, r - 4)[j];
                plain = m - static_cast<float>(a2) >= kJump;
            }
            if (plain) {
                row[j] = HalfLimit(m, max);
                previous[j] = static_cast<float>(x);
                corrected[j] = m;
                continue;
            }
            const int d = a2 - a4;
            const float w = static_cast<float>(d < 8000 ? a2 + d : a2);
            row[j] = HalfLimit(w, max);
            previous[j] = w + previous[j] + kLess1 * corrected[j];
            corrected[j] = w;
        }
    }
    return 0;
}

int KodakEntSchmierung000(CI2Matrix* plane, double te, double tl, int max)
{
    if (!Usable(plane, {te, tl}) || te == tl)
        return -1;
    if (Empty(plane))
        return 0;
    const double e = te / (te - tl);
    const double g = tl * e / (te - tl + plane->Rows * tl);
    std::vector<long long> share = ColumnSums(plane);
    for (long long& s : share)
        s = TruncateToInt(g * static_cast<double>(s));
    for (long long r = 0; r < plane->Rows; ++r) {
        unsigned short* row = Row(plane, r);
        for (long long j = 0; j < plane->Columns; ++j)
            row[j] = Limit(TruncateToInt(e * row[j] - static_cast<double>(share[j])), max);
    }
    return 0;
}

int BinningEntSchmierung000(CI2Matrix* plane, double te, double tl, double ts, int n, int max)
{
    if (!Usable(plane, {te, tl, ts}))
        return -1;
    const double h = te + (static_cast<double>(n) - 1) * 0.5 * ts;
    if (h == 0 || !std::isfinite(h))
        return -1;
    if (!Empty(plane))
        RunningSum<double>(plane, te / h, (tl + (static_cast<double>(n) - 1) * ts) / h, true, max);
    return 0;
}

int BinningEntSchmierung001(CI2Matrix* plane, double te, double tl, double ts, int n, int max)
{
    if (!Usable(plane, {te, tl, ts}))
        return -1;
    const double lines = tl + (static_cast<double>(n) - 1) * ts;
    if (lines == 0)
        return -1;
    const double m = te / lines;
    if (plane->Rows + m == 0 || !std::isfinite(m))
        return -1;
    if (Empty(plane))
        return 0;
    const double g = 1.0 / (plane->Rows + m);
    std::vector<long long> share = ColumnSums(plane);
    for (long long& s : share)
        s = TruncateToInt(g * static_cast<double>(s));
    for (long long r = 0; r < plane->Rows; ++r) {
        unsigned short* row = Row(plane, r);
        for (long long j = 0; j < plane->Columns; ++j)
            row[j] = Limit(row[j] - share[j], max);
    }
    return 0;
}

int KodakBinningEntSchmierung000(CI2Matrix* plane, double te, double tl, double ts, int n, int max)
{
    return BinningEntSchmierung001(plane, te, tl, ts, n, max);
}
