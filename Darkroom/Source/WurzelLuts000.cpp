#include "WurzelLuts000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

unsigned short Truncated(double v)
{
    return static_cast<unsigned short>(std::clamp(darkroom::TruncateToInt(v), 0, 65535));
}

unsigned short Rounded(double v)
{
    return Truncated(v + 0.5);
}

std::unique_ptr<unsigned short[]> NewTable(int max)
{
    std::unique_ptr<unsigned short[]> table(new (std::nothrow) unsigned short[static_cast<std::size_t>(max) + 1]);
    if (!table)
        throw 2;
    return table;
}

}  // namespace

WurzelLuts000::WurzelLuts000()
    : Knee(0), RootExponent(0), InverseExponent(0), RootLut(nullptr), InverseRootLut(nullptr), MaxGrey(16383)
{
}

WurzelLuts000::~WurzelLuts000()
{
    delete[] RootLut;
    delete[] InverseRootLut;
}

int WurzelLuts000::UpdateLutWurzel(int knee, int r, int q, int max)
{
    if (knee != Knee || r != RootExponent || q != InverseExponent || max != MaxGrey || !RootLut || !InverseRootLut)
        return CreateLutWurzel(knee, r, q, max);
    return 0;
}

int WurzelLuts000::CreateLutWurzel(int knee, int r, int q, int max)
{
    if (max < 0)
        return -1;
    auto root = NewTable(max);
    auto inverse = NewTable(max);
    const int usedKnee = std::max(knee, 1);
    const double k = std::sqrt(static_cast<double>(usedKnee));
    const double rootScale = std::ldexp(1.0, r);
    const double inverseScale = std::ldexp(1.0, q);
    for (int j = 0; j <= max; ++j) {
        const double s = std::sqrt(static_cast<double>(j));
        root[j] = Rounded(rootScale * s / k);
        inverse[j] = j < usedKnee ? Truncated(inverseScale) : Rounded(inverseScale * k / s);
    }
    delete[] RootLut;
    delete[] InverseRootLut;
    RootLut = root.release();
    InverseRootLut = inverse.release();
    Knee = knee;
    RootExponent = r;
    InverseExponent = q;
    MaxGrey = max;
    return 0;
}
