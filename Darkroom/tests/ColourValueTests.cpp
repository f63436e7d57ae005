#include "FarbVektorFunktionen.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using darkroom_test::Plane;

TEST(ColourVector, GrowsBy250AndReadsElementZeroOutsideTheCount)
{
    FarbTripelVektor v(1);
    v.AddFarbTripel(1, 2, 3);
    EXPECT_EQ(v.Capacity, 1);
    EXPECT_EQ(v.AddFarbTripel(4, 5, 6), 2);
    EXPECT_EQ(v.Capacity, 251);
    for (int i = 2; i < 240; ++i)
        v.AddFarbTripel(i, i, i);
    EXPECT_EQ(v.Capacity, 251);
    for (int i = 240; i < 252; ++i)
        v.AddFarbTripel(i, i, i);
    EXPECT_EQ(v.Capacity, 501);
    EXPECT_EQ(v.GetElement(1)->Values[2], 6);
    EXPECT_EQ(v.GetElement(-1), v.GetElement(0));
    EXPECT_EQ(v[252], v.GetElement(0));

    FarbTripelVektor w(0);
    for (int i = 0; i < 5; ++i)
        w.AddFarbTripel(i, i, i);
    EXPECT_EQ(w.Create(240), 240);
    EXPECT_EQ(w.Count, 5);
    EXPECT_EQ(w.Capacity, 240);
    EXPECT_EQ(w.Create(3), 3);  // never more elements than storage
    EXPECT_EQ(w.Count, 3);
    EXPECT_EQ(w.Create(-1), -1);
    EXPECT_EQ(w.Capacity, 3);
    EXPECT_EQ(FarbTripelVektor(-4).GetElement(0), nullptr);
}

TEST(ColourVector, ChromaticityConversions)
{
    const CIE_xYy black(0, 0, 0);
    EXPECT_EQ(black.x, 0.0);
    const CIE_xYy grey(1, 1, 2);
    EXPECT_DOUBLE_EQ(grey.x, 0.25);
    EXPECT_DOUBLE_EQ(grey.Y, 1.0);
    EXPECT_DOUBLE_EQ(grey.y, 0.25);

    CIE_XYZVektor xyz(0);
    xyz.AddxYy(0.3127, 0, 0.329);
    xyz.AddxYy(0.3457, 1, 0.3585);
    EXPECT_EQ(xyz.GetElement(0)->Values[0], 0.0);
    EXPECT_NEAR(xyz.GetElement(1)->Values[0], 0.96430, 5e-6);
    EXPECT_NEAR(xyz.GetElement(1)->Values[2], 0.82510, 5e-6);
    EXPECT_EQ(xyz.AddxYy(0.3, 1, 0), -1);

    CIE_xIyVektor xiy(0);
    ASSERT_EQ(ConvertCIEXYZToCIExIy(&xyz, &xiy), 1);
    CIE_XYZVektor back(0);
    ASSERT_EQ(ConvertCIExIyToCIEXYZ(&xiy, &back), 1);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(back.GetElement(1)->Values[c], xyz.GetElement(1)->Values[c], 1e-12);
    CIE_xYyVektor xyy(0);
    ASSERT_EQ(ConvertCIEXYZToCIExYy(&xyz, &xyy), 1);
    EXPECT_EQ(xyy.Count, 2);
}

TEST(ColourVector, LabOfWhiteBlackAndNegatives)
{
    CIE_XYZ white(0.9642, 1.0, 0.8249);
    CIE_Lab lab;
    ASSERT_EQ(lab.XYZInit(white.X, white.Y, white.Z, &white), 1);
    EXPECT_NEAR(lab.L, 100.0, 1e-12);
    EXPECT_NEAR(lab.a, 0.0, 1e-12);
    EXPECT_NEAR(lab.b, 0.0, 1e-12);
    CIE_Lab black;
    black.XYZInit(-1, -2, -3, &white);
    EXPECT_NEAR(black.L, 0.0, 1e-12);
    EXPECT_NEAR(black.a, 0.0, 1e-12);
    EXPECT_EQ(black.Abstand(&black), 0.0);
    EXPECT_NEAR(CIELab_Abstand(&lab, &black), 100.0, 1e-9);

    CIE_Lab colour;
    colour.XYZInit(0.3, 0.4, 0.2, &white);
    double x = 0, y = 0, z = 0;
    colour.ConvertToXYZ(x, y, z, &white);
    EXPECT_NEAR(x, 0.3, 1e-12);
    EXPECT_NEAR(y, 0.4, 1e-12);
    EXPECT_NEAR(z, 0.2, 1e-12);
    CIE_XYZ badWhite(1, 0, 1);
    EXPECT_EQ(colour.XYZInit(1, 1, 1, &badWhite), -1);

    CIE_XYZVektor patches(0);
    patches.AddXYZ(0.3, 0.4, 0.2);
    DVektor dl(0);
    ASSERT_EQ(CreateCIE_LabAbleitung_LY(&patches, &white, &dl), 1);
    CIE_Lab lo, hi;
    lo.XYZInit(0.3, -0.6, 0.2, &white);
    hi.XYZInit(0.3, 1.4, 0.2, &white);
    EXPECT_DOUBLE_EQ(dl.Elements[0], hi.L - lo.L);
}

TEST(ColourVector, RangeAndMaskFilters)
{
    Sensor_RGBVektor in(0);
    for (int i = 0; i < 240; ++i)
        in.AddRGB(i, 0, 0);
    FarbTripelVektor out(0);
    ASSERT_EQ(RGBBereichsAusblendung(&in, &out, 216, 228), 1);
    ASSERT_EQ(out.Count, 228);
    EXPECT_EQ(out.GetElement(215)->Values[0], 215);
    EXPECT_EQ(out.GetElement(216)->Values[0], 228);

    IVektor mask(4);
    mask.Create(4, 0);
    mask.Elements[1] = 7;
    ASSERT_EQ(RGBBereichsAusblendung(&in, &out, &mask), 1);
    ASSERT_EQ(out.Count, 3);
    EXPECT_EQ(out.GetElement(1)->Values[0], 2);
}

TEST(ColourVector, CorrelationMarksDarkAndProportionalElements)
{
    Sensor_RGBVektor v(0);
    v.AddRGB(100, 200, 300);
    v.AddRGB(50, 100, 150);
    v.AddRGB(99, 100, 100);  // sum 299: below 3 x 100
    v.AddRGB(100, 100, 100);
    IVektor flags(0);
    EXPECT_EQ(RGBVektorKorrelation(&v, 100, &flags), 2);
    EXPECT_EQ(std::vector<int>(flags.Elements, flags.Elements + 4), (std::vector<int>{0, 1, -1, 0}));
}

TEST(ColourVector, DisplayMatrixMapsWhiteAndPrimaries)
{
    CIE_XYZ r(0.4124, 0.2126, 0.0193), g(0.3576, 0.7152, 0.1192), b(0.1805, 0.0722, 0.9505);
    CIE_XYZ white(0.9505, 1.0, 1.089);
    DMatrix m(3, 3);
    ASSERT_EQ(TM_EBU_von_XYZ_nach_RGB(&r, &g, &b, &white, &m), 1);
    const auto apply = [&](const CIE_XYZ& c, int row) {
        return m.Elements[3 * row] * c.X + m.Elements[3 * row + 1] * c.Y + m.Elements[3 * row + 2] * c.Z;
    };
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(apply(white, row), 1.0, 1e-3);
    EXPECT_NEAR(apply(r, 1), 0.0, 1e-3);
    EXPECT_NEAR(apply(r, 2), 0.0, 1e-3);
    EXPECT_NEAR(apply(g, 0), 0.0, 1e-3);
    EXPECT_NEAR(apply(b, 1), 0.0, 1e-3);

    DMatrix scaled(3, 3);
    ASSERT_EQ(TM_EBU_von_XYZ_nach_RGB(&r, &g, &b, &white, 2 * white.X, 5.0, &scaled), 1);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(scaled.Elements[k], m.Elements[k] * 2.5, 0.01 * std::fabs(m.Elements[k] * 2.5));  // iterative inverse
    DMatrix wrong(2, 3);
    EXPECT_EQ(TM_EBU_von_XYZ_nach_RGB(&r, &g, &b, &white, &wrong), -1);
}

TEST(ColourVector, ChromaticityPlanesAndTheirInverse)
{
    Plane red{{100, 0, 1000}}, green{{100, 0, 2000}}, blue{{100, 0, 3000}};
    ASSERT_EQ(Farb_Ton1(red.view(), green.view(), blue.view(), 16383), 1);
    EXPECT_EQ(red.row(0), (std::vector<int>{5461, 0, 2730}));
    EXPECT_EQ(blue.row(0), (std::vector<int>{5461, 0, 8191}));
    EXPECT_EQ(green.row(0), (std::vector<int>{100, 0, 2000}));
    ASSERT_EQ(Farb_Ton1Invers(red.view(), green.view(), blue.view(), 16383), 1);
    EXPECT_EQ(red.row(0), (std::vector<int>{100, 0, 999}));
    EXPECT_EQ(blue.row(0), (std::vector<int>{100, 0, 2998}));

    Plane other(1, 2);
    EXPECT_EQ(Farb_Ton1(red.view(), green.view(), other.view(), 16383), -1);
    EXPECT_EQ(Farb_Ton1Invers(red.view(), green.view(), blue.view(), 0), -1);
    EXPECT_EQ(red.row(0), (std::vector<int>{100, 0, 999}));
}
