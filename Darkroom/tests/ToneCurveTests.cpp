#include "BildAlgorithmenInterface1.h"
#include "LookUpTabellen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<unsigned short> VozodCurve(int m, std::vector<double> p)
{
    BildAlgorithmenInterface1 algorithms;
    std::vector<unsigned short> table(static_cast<std::size_t>(m) + 1, 7);
    EXPECT_EQ(algorithms.CreateVozodMLut(m, p.data(), table.data(), 0), 0);
    return table;
}

}  // namespace

TEST(ToneCurve, BlendRunsFromTheSmoothCurveToItsPolygon)
{
    const int m = 1000;
    const int knee = 400;
    std::vector<unsigned short> polygon(m + 1), smooth(m + 1);
    CreateBezierPolygonLut(m, knee, 2.0f, 0.5f, 0.8f, polygon.data());
    CreateBezierLut2(m, knee, 2.0f, 0.5f, 0.8f, smooth.data());

    // Fully toward the polygon: the polygon itself.
    EXPECT_EQ(VozodCurve(m, {0.4, 1.0, 2.0, 0.5, 0.8}), polygon);

    // Not moved: the smooth curve, bounded by the polygon beyond the diagonal.
    const auto unmoved = VozodCurve(m, {0.4, 0.0, 2.0, 0.5, 0.8});
    for (int i = 0; i <= m; ++i) {
        const int limit = polygon[i];
        const int expected = limit < i ? std::max<int>(smooth[i], limit) : std::min<int>(smooth[i], limit);
        EXPECT_EQ(unmoved[i], expected) << i;
    }
    const auto half = VozodCurve(m, {0.4, 0.5, 2.0, 0.5, 0.8});
    EXPECT_EQ(half[0], 0);
    EXPECT_EQ(half[m], m);
}

TEST(ToneCurve, RefusesWhatItsTablesCannotHold)
{
    BildAlgorithmenInterface1 algorithms;
    std::vector<unsigned short> table(70000, 7);
    double p[5] = {0.5, 0.5, 1.0, 1.0, 1.0};
    EXPECT_EQ(algorithms.CreateVozodMLut(65536, p, table.data(), 0), -1);
    EXPECT_EQ(algorithms.CreateVozodMLut(-1, p, table.data(), 0), -1);
    double outside[5] = {1.5, 0.5, 1.0, 1.0, 1.0};
    EXPECT_EQ(algorithms.CreateVozodMLut(100, outside, table.data(), 0), -1);
    EXPECT_EQ(algorithms.CreateVozodMLut(100, nullptr, table.data(), 0), -1);
    EXPECT_EQ(table[50], 7);
    EXPECT_EQ(algorithms.CreateVozodMLut(65535, p, table.data(), 0), 0);
    EXPECT_EQ(table[65535], 65535);
}
