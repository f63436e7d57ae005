#include "Gradienten.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

using Measure = std::function<int(CI2Matrix*, CI2Matrix*)>;

const std::vector<std::pair<std::string, Measure>>& Measures()
{
    static const std::vector<std::pair<std::string, Measure>> measures = {
        {"SchnellerGradient", [](CI2Matrix* a, CI2Matrix* b) { return SchnellerGradient(a, b); }},
        {"SchnellerGradient2", SchnellerGradient2},
        {"SchnellerDiagonalerGradient", SchnellerDiagonalerGradient},
        {"MinimaleNachbarDifferenz", MinimaleNachbarDifferenz},
        {"AchsparallelesKruemmungsMass1", AchsparallelesKruemmungsMass1},
        {"AchsparallelesKruemmungsMass2", AchsparallelesKruemmungsMass2},
        {"DiagonalesKruemmungsMass1", [](CI2Matrix* a, CI2Matrix* b) { return DiagonalesKruemmungsMass1(a, b); }},
        {"DiagonalesKruemmungsMass2", DiagonalesKruemmungsMass2},
        {"RichtungsKruemmungsMass1", [](CI2Matrix* a, CI2Matrix* b) { return RichtungsKruemmungsMass1(2, 1, a, b); }},
        {"AbsDifferenzWaagerecht", AbsDifferenzWaagerecht},
        {"AbsDifferenzWaagerecht2", AbsDifferenzWaagerecht2},
        {"AbsDifferenzSenkrecht", AbsDifferenzSenkrecht},
        {"AbsDifferenzSenkrecht2", AbsDifferenzSenkrecht2},
    };
    return measures;
}

Plane Ramp(int rows, int columns, int perRow, int perColumn)
{
    Plane p(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            p.at(y, x) = static_cast<unsigned short>(perRow * y + perColumn * x);
    return p;
}

}  // namespace

TEST(StructureMeasures, ConstantPlanesGiveZeroExceptTheHarmonicMeasures)
{
    for (const auto& m : Measures()) {
        Plane flat(7, 8, 500);
        Plane out(7, 8, 9);
        ASSERT_EQ(m.second(flat.view(), out.view()), 0) << m.first;
        const bool harmonic = m.first.back() == '2' && m.first.find("Kruemmungs") != std::string::npos;
        EXPECT_EQ(out.at(3, 4), harmonic ? 1 : 0) << m.first;
    }
}

TEST(StructureMeasures, RampsAndStorageOrderNeighbours)
{
    for (auto size : {std::pair<int, int>{5, 9}, {9, 5}, {6, 6}}) {
        const int rows = size.first;
        const int columns = size.second;
        Plane h = Ramp(rows, columns, 0, 10);
        Plane out(rows, columns, 9);
        AbsDifferenzWaagerecht(h.view(), out.view());
        EXPECT_EQ(out.row(1).front(), 0);
        EXPECT_EQ(out.at(1, 1), 20);
        EXPECT_EQ(out.at(rows - 1, columns - 1), 0);
        Plane gradient(rows, columns, 9);
        SchnellerGradient(h.view(), gradient.view());
        EXPECT_EQ(gradient.at(1, 2), 20);
        EXPECT_EQ(gradient.at(1, 0), 10 * (columns - 2));  // left of column 0 is the previous row's end
        EXPECT_EQ(gradient.at(0, 0), 9);                  // row 0 is not written
        AchsparallelesKruemmungsMass2(h.view(), out.view());
        EXPECT_EQ(out.at(2, 2), 0);

        Plane v = Ramp(rows, columns, 10, 0);
        AbsDifferenzSenkrecht(v.view(), out.view());
        EXPECT_EQ(out.at(1, 3), 20);
        EXPECT_EQ(out.at(0, 3), 0);
        EXPECT_EQ(out.at(rows - 1, 3), 0);
        SchnellerGradient(v.view(), out.view());
        EXPECT_EQ(out.at(2, 1), 10);
        EXPECT_EQ(out.at(2, 0), 20);
        EXPECT_EQ(out.at(2, columns - 1), 20);
    }
}

TEST(StructureMeasures, DistanceTwoAndDiagonalForms)
{
    Plane in(7, 7);
    in.randomise(21, 4000);
    const auto p = [&](int y, int x) { return static_cast<int>(in.at(y, x)); };
    Plane out(7, 7, 9);
    SchnellerGradient2(in.view(), out.view());
    EXPECT_EQ(out.at(3, 2), std::abs(p(3, 4) - p(3, 0)) + std::abs(p(5, 2) - p(1, 2)) / 2);
    EXPECT_EQ(out.at(1, 3), 9);
    SchnellerDiagonalerGradient(in.view(), out.view());
    EXPECT_EQ(out.at(0, 4), 0);
    EXPECT_EQ(out.at(4, 0), 0);
    EXPECT_EQ(out.at(3, 5), std::abs(p(2, 4) - p(3, 5)) + std::abs(p(2, 5) - p(3, 4)) / 2);
    AbsDifferenzSenkrecht2(in.view(), out.view());
    EXPECT_EQ(out.at(2, 6), std::abs(p(4, 6) - p(0, 6)));
    EXPECT_EQ(out.at(5, 6), 0);

    const auto curvature = [&](int a, int b, int c) { return std::abs(a + b - 2 * c) + std::abs(a - b); };
    Plane diagonal(7, 7, 9);
    DiagonalesKruemmungsMass1(in.view(), diagonal.view());
    EXPECT_EQ(diagonal.at(2, 3), curvature(p(1, 2), p(3, 4), p(2, 3)) + curvature(p(1, 4), p(3, 2), p(2, 3)));
    EXPECT_EQ(diagonal.at(1, 0), 9);  // its up-left neighbour lies before the plane
    EXPECT_EQ(diagonal.at(5, 6), 9);  // its down-right neighbour lies after it
    EXPECT_EQ(diagonal.at(1, 1), curvature(p(0, 0), p(2, 2), p(1, 1)) + curvature(p(0, 2), p(2, 0), p(1, 1)));

    Plane direction(7, 7, 9);
    RichtungsKruemmungsMass1(-2, -1, in.view(), direction.view());
    EXPECT_EQ(direction.at(3, 3), curvature(p(2, 1), p(4, 5), p(3, 3)));
    EXPECT_EQ(direction.at(3, 1), 9);
    EXPECT_EQ(direction.at(0, 3), 9);
    Plane mirrored(7, 7, 9);
    RichtungsKruemmungsMass1(2, 1, in.view(), mirrored.view());
    EXPECT_EQ(mirrored.pixels(), direction.pixels());
}

TEST(StructureMeasures, SixPlaneFormsAndSizeRefusals)
{
    Plane a(5, 5), b(5, 5), c(5, 5);
    a.randomise(1, 1000);
    b.randomise(2, 1000);
    c.randomise(3, 1000);
    Plane oa(5, 5), ob(5, 5), oc(5, 5), expected(5, 5);
    ASSERT_EQ(DiagonalesKruemmungsMass1(a.view(), b.view(), c.view(), oa.view(), ob.view(), oc.view()), 0);
    DiagonalesKruemmungsMass1(c.view(), expected.view());
    EXPECT_EQ(oc.pixels(), expected.pixels());
    ASSERT_EQ(SchnellerGradient(a.view(), b.view(), c.view(), oa.view(), ob.view(), oc.view()), 0);
    SchnellerGradient(b.view(), expected.view());
    EXPECT_EQ(ob.pixels(), expected.pixels());

    Plane wrong(5, 4, 9);
    for (const auto& m : Measures()) {
        EXPECT_EQ(m.second(a.view(), wrong.view()), -1) << m.first;
        EXPECT_EQ(wrong.pixels(), std::vector<unsigned short>(20, 9)) << m.first;
    }
    Plane before = oa;
    EXPECT_EQ(SchnellerGradient(a.view(), b.view(), c.view(), oa.view(), ob.view(), wrong.view()), -1);
    EXPECT_EQ(oa.pixels(), before.pixels());
}
