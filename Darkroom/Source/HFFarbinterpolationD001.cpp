#include "HFFarbinterpolationD001.h"

#include "ImageChecks.h"

#include <algorithm>

namespace {

constexpr int kBorderD = 6;
// The cells read two source columns left of their first column.
constexpr int kFirstColumnFloor = 2;
// The working area stays the same in every pass.
constexpr int kPasses = 0;
constexpr int kBlockColumns = 4;
constexpr int kBlockRows = 4;
constexpr int kCellRows = 2;

}  // namespace

HFFarbinterpolationD001::HFFarbinterpolationD001(int period)
    : HFFarbinterpolationA000(period, kBorderD, 0, kFirstColumnFloor, kPasses), sampledColumns_{0, 0, 0, 0}
{
}

int HFFarbinterpolationD001::ParameterInitUndCheck()
{
    // Called alone, before any call has given it a region and planes.
    if (!region || !darkroom::IsPlane(source) || !darkroom::IsPlane(SizePlane()))
        return -1;
    PrepareSourceArea();
    const long long P = Period();
    const int half = Period() / 2;
    const int quarter = Period() / 4;
    const int k = quarter - quarter % 2 + 1;
    sampledColumns_ = {0, k, half, half + k};
    // In long long: a region far outside the source must not overflow.
    const long long startRow = 2LL * (static_cast<long long>(firstRow) - region->FirstRow);
    const long long startColumn = kBlockColumns * (static_cast<long long>(firstColumn) - region->FirstColumn) / P;
    targetFirstRow = static_cast<int>(std::clamp<long long>(startRow, 0, targetRows));
    targetFirstColumn = static_cast<int>(std::clamp<long long>(startColumn, 0, targetColumns));
    targetRowCount = darkroom::HighframeShrinkTo(targetFirstRow, 2LL * std::max(rowCount, 0), targetRows, kBlockRows);
    targetColumnCount =
        darkroom::HighframeShrinkTo(targetFirstColumn, kBlockColumns * static_cast<long long>(std::max(columnCount, 0)) / P,
                 targetColumns, 2);
    rowCount = targetRowCount / 2;
    columnCount = static_cast<int>(targetColumnCount * P / kBlockColumns);
    return 1;
}

int HFFarbinterpolationD001::Interpolate(CBereich_Offset* area, CI2Matrix* in, CI2Matrix* r, CI2Matrix* g,
                                         CI2Matrix* b)
{
    if (!Begin(area, in, r, g, b) || !r || !g || !b)
        return -1;
    ParameterInitUndCheck();
    marginIndex = 0;
    const int P = Period();
    // Column 0 is a red site and column k a blue one; of the other two the
    // even one is red.
    const std::size_t otherRed = sampledColumns_[2] % 2 == 0 ? 2 : 3;
    const std::size_t otherBlue = 5 - otherRed;
    ForEachCell(rowCount, columnCount, P, kBlockColumns, [&] {
        BayermaskenFarbuebernahme_Gruen1();
        GruenAufFarbeInterpolation(sampledColumns_[0], 0);
        GruenAufFarbeInterpolation(sampledColumns_[1], 1);
        GruenAufFarbeInterpolation(sampledColumns_[otherRed], static_cast<int>(otherRed));
        GruenAufFarbeInterpolation(sampledColumns_[otherBlue], static_cast<int>(otherBlue));
    });
    // The last cell row has no green block below it.
    ForEachCell(rowCount - kCellRows, columnCount, P, kBlockColumns, [&] {
        RotAufGruenInterpolation();
        BlauAufGruenInterpolation();
    });
    ForEachCell(rowCount - kCellRows, columnCount, P, kBlockColumns, [&] {
        RotAufBlauInterpolation();
        BlauAufRotInterpolation();
    });
    GruenMittenInterpolation();
    return 1;
}

int HFFarbinterpolationD001::BayermaskenFarbuebernahme_Gruen1()
{
    for (int m = 0; m < 4; ++m) {
        const int c = sampledColumns_[static_cast<std::size_t>(m)];
        if (c % 2 == 1)
            Set(green, 0, m, s(0, c));
        else
            Set(green, 2, m, s(1, c));
    }
    return 1;
}

HFFarbinterpolationD001::Site HFFarbinterpolationD001::SiteAt(int c) const
{
    const int r = c % 2 == 0 ? 0 : 1;
    return {s(r, c),     s(r - 1, c), s(r + 1, c), s(r, c - 1), s(r, c + 1),
            s(r - 2, c), s(r + 2, c), s(r, c - 2), s(r, c + 2)};
}

void HFFarbinterpolationD001::SetSiteGreen(int sourceColumn, int blockColumn, int v)
{
    Set(green, sourceColumn % 2 == 0 ? 0 : 2, blockColumn, v);
}

int HFFarbinterpolationD001::GruenAufFarbeInterpolation(int sourceColumn, int blockColumn)
{
    const Site x = SiteAt(sourceColumn);
    SetSiteGreen(sourceColumn, blockColumn, darkroom::HighframePairMean(x.up, x.down, x.right, x.left));
    return 1;
}

int HFFarbinterpolationD001::RotAufGruenInterpolation()
{
    for (int m = 0; m < 4; ++m) {
        const int c = sampledColumns_[static_cast<std::size_t>(m)];
        if (c % 2 == 0) {
            Set(red, 0, m, s(0, c));
            Set(red, 2, m, Limit(G(2, m) + ((s(0, c) + s(2, c) - G(0, m) - G(4, m)) >> 1)));
        } else {
            Set(red, 0, m, Limit((s(0, c - 1) + s(0, c + 1)) >> 1));
        }
    }
    return 1;
}

int HFFarbinterpolationD001::BlauAufGruenInterpolation()
{
    for (int m = 0; m < 4; ++m) {
        const int c = sampledColumns_[static_cast<std::size_t>(m)];
        if (c % 2 == 1) {
            Set(blue, 2, m, s(1, c));
            Set(blue, 0, m, Limit(G(0, m) + ((s(-1, c) + s(1, c) - G(-2, m) - G(2, m)) >> 1)));
        } else {
            Set(blue, 2, m, Limit((s(1, c - 1) + s(1, c + 1)) >> 1));
        }
    }
    return 1;
}

int HFFarbinterpolationD001::RotAufBlauInterpolation()
{
    for (int m = 0; m < 4; ++m)
        if (sampledColumns_[static_cast<std::size_t>(m)] % 2 == 1)
            Set(red, 2, m, Limit(G(2, m) + ((At(red, 0, m) + At(red, 4, m) - G(0, m) - G(4, m)) >> 1)));
    return 1;
}

int HFFarbinterpolationD001::BlauAufRotInterpolation()
{
    for (int m = 0; m < 4; ++m)
        if (sampledColumns_[static_cast<std::size_t>(m)] % 2 == 0)
            Set(blue, 0, m, Limit(G(0, m) + ((At(blue, -2, m) + At(blue, 2, m) - G(-2, m) - G(2, m)) >> 1)));
    return 1;
}

int HFFarbinterpolationD001::GruenMittenInterpolation()
{
    CI2Matrix* const planes[] = {red, green, blue};
    MiddleRows(planes, 3);
    return 1;
}

int HFFarbinterpolationD001::GrauMittenInterpolation()
{
    CI2Matrix* const planes[] = {green};
    MiddleRows(planes, 1);
    return 1;
}

HFFarbinterpolationD002::HFFarbinterpolationD002(int period) : HFFarbinterpolationD001(period) {}

int HFFarbinterpolationD002::GruenAufFarbeInterpolation(int sourceColumn, int blockColumn)
{
    const Site x = SiteAt(sourceColumn);
    SetSiteGreen(sourceColumn, blockColumn,
                 darkroom::HighframeAdaptiveGreen(x.x, x.up, x.down, x.left, x.right, x.up2, x.down2, x.left2,
                                                  x.right2));
    return 1;
}
