// The linearisation table from the back's linearity points.
#include "LodenBackFixture.h"

#include <cmath>

namespace {

Camera::LinearityEData Points(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& points)
{
    Camera::LinearityEData data{};
    data.magic = Camera::LinearityEData::kMagic;
    data.count = std::uint8_t(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        data.points[i].input = points[i].first;
        for (auto& out : data.points[i].output)
            out = points[i].second;
    }
    return data;
}

std::uint32_t Normalize(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& points,
                        std::vector<double>& table, std::uint32_t bits = 14)
{
    table.assign(4u << bits, -1.0);
    return Camera::NormalizeLinearityEData(Points(points), bits, table.data(), table.size());
}

} // namespace

TEST(LodenLinearization, PointsOutOfOrderOrRangeAreDropped)
{
    std::uint16_t x[] = {100, 50, 200, 300};
    std::uint16_t y[] = {1, 2, 3, 4};
    std::uint64_t n = 4;
    EXPECT_EQ(Camera::ValidateX(x, y, n), 1u);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(x[0], 50);
    EXPECT_EQ(y[2], 4);

    std::uint16_t vx[] = {0, 10, 20, 30};
    std::uint16_t vy[] = {0, 20000, 200, 300};
    n = 4;
    EXPECT_EQ(Camera::ValidateY(vx, vy, n, 0, 16383), 1u);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(vx[1], 20);
    EXPECT_EQ(vy[2], 300);
}

TEST(LodenLinearization, LeastSquareRunsThroughTheFirstPointAndTheCentreInRange)
{
    const std::uint16_t x[] = {0, 100, 200, 4000};
    const std::uint16_t y[] = {10, 110, 230, 5000};
    double slope = -1, offset = -1;
    Camera::LeastSquare(x, y, 4, 0, 250, slope, offset);
    EXPECT_EQ(offset, 10);
    EXPECT_DOUBLE_EQ(slope, (350.0 / 3 - 10) / 100.0);
    // One point in range: the next one outside completes the pair.
    Camera::LeastSquare(x, y, 4, 0, 50, slope, offset);
    EXPECT_DOUBLE_EQ(slope, (120.0 / 2 - 10) / 50.0);
    Camera::LeastSquare(x, y, 4, 300, 200, slope, offset);
    EXPECT_EQ(slope, 0);
    EXPECT_EQ(offset, 0);
    Camera::LeastSquare(x, y, 1, 0, 100, slope, offset);
    EXPECT_EQ(slope, 0);
}

TEST(LodenLinearization, AStraightResponseGivesTheNeutralTable)
{
    std::vector<double> table;
    ASSERT_EQ(Normalize({{0, 0}, {8000, 8000}, {16383, 16383}}, table), 0u);
    ASSERT_EQ(table.size(), 65536u);
    for (std::size_t i = 0; i < table.size(); ++i)
        ASSERT_DOUBLE_EQ(table[i], 1.0) << i; // level 0 is 0 / 0: neutral
}

TEST(LodenLinearization, ABentResponseIsStraightenedTowardsTheLine)
{
    std::vector<double> table;
    ASSERT_EQ(Normalize({{0, 0}, {2000, 2300}, {8000, 8400}, {14000, 14500}, {15000, 16383}}, table), 0u);
    bool bent = false;
    for (std::size_t k = 1; k < table.size(); ++k) {
        ASSERT_TRUE(std::isfinite(table[k])) << k;
        ASSERT_GT(table[k], 0.5) << k;
        ASSERT_LT(table[k], 2.0) << k;
        bent = bent || std::fabs(table[k] - 1.0) > 0.01;
    }
    EXPECT_TRUE(bent);
    // All four channels were written.
    EXPECT_DOUBLE_EQ(table[3 * 16384 + 100], table[100]);
}

TEST(LodenLinearization, UnusablePointsAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> points;
        std::uint32_t bits;
        std::uint32_t result;
    };
    const Case cases[] = {
        {"one point", {{0, 0}}, 14, 1},
        {"too deep", {{0, 0}, {100, 100}}, 17, 1},
        {"offset above a quarter", {{0, 5000}, {8000, 12000}, {16383, 16383}}, 14, 4},
        {"slope off", {{0, 0}, {1000, 1000}, {2000, 8000}, {3000, 16383}}, 14, 5},
        {"saturated from the start", {{0, 16383}, {100, 16383}}, 14, 3},
        {"falling", {{0, 100}, {100, 50}, {200, 10}}, 14, 5},
    };
    for (const Case& c : cases) {
        std::vector<double> table;
        EXPECT_EQ(Normalize(c.points, table, c.bits), c.result) << c.name;
    }
    std::vector<double> shortTable(100);
    EXPECT_EQ(Camera::NormalizeLinearityEData(Points({{0, 0}, {100, 100}}), 14, shortTable.data(), 100), 2u);
    EXPECT_EQ(Camera::NormalizeLinearityEData(Points({{0, 0}, {100, 100}}), 14, nullptr, 100), 1u);
}

TEST_F(LodenBack, BadLinearityPointsGiveANeutralTableAndStillConnect)
{
    Connected(SimLodenBack::Model::L75H, [](SimLodenBack& b) {
        b.linearity = {{0, {5000, 5000, 5000, 5000}}, {16383, {16383, 16383, 16383, 16383}}};
    });
    ASSERT_EQ(camera->GetLinearizationSize(), 65536u);
    for (std::uint64_t i = 0; i < 65536; ++i)
        ASSERT_EQ(camera->GetLinearizationData()[i], 1.0);
    camera->ResetLinearizationData();
    EXPECT_EQ(camera->GetLinearizationSize(), 0u);
    EXPECT_EQ(camera->GetLinearizationData(), nullptr);
}
