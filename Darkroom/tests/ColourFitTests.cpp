#include "ColourCharts.h"
#include "FKalibrierung000.h"
#include "FKalibrierungKrl.h"
#include "KalibriereKoeffModell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace colour_test;

namespace {

std::vector<double> Terms(RGBErweiterung001& set, double r, double g, double b)
{
    std::vector<double> out(static_cast<std::size_t>(set.length), -99.0);
    EXPECT_EQ(set.UpdateVektor(r, g, b, out.data()), 1);
    return out;
}

} // namespace

TEST(TermSets, LengthsAndEdgeColours)
{
    const int lengths[] = {3, 6, 9, 16, 20, 6, 11, 6, 9, 12, 9, 12, 6, 6};
    for (int set = 2; set <= 15; ++set) {
        auto t = CreateTermSet(set);
        EXPECT_EQ(t->length, lengths[set - 2]) << set;
        const std::vector<double> v = Terms(*t, 0.3, 0.5, 0.7);
        EXPECT_EQ(v[0], 0.3);
        EXPECT_EQ(v[1], 0.5);
        EXPECT_EQ(v[2], 0.7);
    }
    RGBErweiterung003 s3;
    EXPECT_EQ(Terms(s3, 0, 0, 0), (std::vector<double>{0, 0, 0, 0, 0, 0}));
    // S = 0 becomes 1: the products stay unscaled.
    EXPECT_EQ(Terms(s3, 2, -1, -1), (std::vector<double>{2, -1, -1, -2, -2, 1}));
    RGBErweiterung004 s4;
    const std::vector<double> t4 = Terms(s4, 1, 0, 0);
    EXPECT_EQ(t4[6], 1.0);
    EXPECT_EQ(t4[7], 0.0);
    EXPECT_EQ(t4[8], 0.0);
    RGBErweiterung006 s6;
    RGBErweiterung008 s8;
    EXPECT_EQ(Terms(s6, 0, 0, 0).back(), 1.0);
    EXPECT_EQ(Terms(s8, 0, 0, 0).back(), 1.0);
    RGBErweiterung014 s14;
    RGBErweiterung015 s15;
    EXPECT_EQ(Terms(s14, 256, 0, 0), (std::vector<double>{256, 0, 0, 256, 0, 0}));
    EXPECT_EQ(Terms(s15, 256, 0, 0), (std::vector<double>{256, 0, 0, 1, 0, 0}));
    RGBErweiterung010 s10;
    EXPECT_EQ(Terms(s10, 1, 1, 2), (std::vector<double>{1, 1, 2, 0.25, 0.25, 0.5, 0.0625, 0.0625, 0.25}));
}

TEST(TermSets, RawChannelDivisorsOfTheSixteenTermSetAreUnguarded)
{
    RGBErweiterung005 s5;
    const std::vector<double> t = Terms(s5, 1, 2, 0);
    // Terms 10 and 12 divide by B = 0; the others are finite.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::isfinite(t[static_cast<std::size_t>(i)]), i != 10 && i != 12) << i;
}

TEST(TermSets, ProportionalSetsScaleWithTheColour)
{
    for (int set : {3, 4, 5, 12, 13, 14, 15}) {
        auto t = CreateTermSet(set);
        const std::vector<double> a = Terms(*t, 30, 50, 70);
        const std::vector<double> b = Terms(*t, 90, 150, 210);
        for (std::size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(b[i], 3 * a[i], 1e-12 * std::fabs(b[i]) + 1e-15) << set << " term " << i;
    }
}

TEST(TermSets, IntegerFormsAndBoundedOutput)
{
    RGBErweiterung003 s;
    DVektor out(6);
    EXPECT_EQ(s.UpdateVektor(1, 2, 3, &out), 1);
    EXPECT_EQ(out.Elements[5], 1.0);  // 2 * 3 / 6
    DVektor shortOut(5);
    shortOut.Elements[0] = -7;
    EXPECT_EQ(s.UpdateVektor(1, 2, 3, &shortOut), -1);
    EXPECT_EQ(shortOut.Elements[0], -7);
    Sensor_RGB c(4, 4, 8);
    EXPECT_EQ(s.InitVektor(&c), 1);
    EXPECT_EQ(s.terms[4], 2.0);  // 4 * 8 / 16
}

TEST(TermList, GrowsBy250AndReadsRecordZeroOutsideTheCount)
{
    RGBErweiterungVektor list(2);
    EXPECT_EQ(list.GetRGBLen(), 3);
    double v[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    list.AddRGBErweiterung(9, v);
    EXPECT_EQ(list.GetRGBLen(), 9);
    list.AddRGBErweiterung(3, v + 3);
    EXPECT_EQ(list.capacity, 2);
    EXPECT_EQ(list.AddRGBErweiterung(3, v + 6), 3);
    EXPECT_EQ(list.capacity, 252);
    EXPECT_EQ(list.GetRGBErweiterung(1)->terms[0], 4);
    EXPECT_EQ(list.GetRGBErweiterung(2)->terms[2], 9);
    EXPECT_EQ(list.GetRGBErweiterung(-1), list.GetRGBErweiterung(0));
    EXPECT_EQ(list.GetRGBErweiterung(3), list.GetRGBErweiterung(0));
    std::vector<double> wide(51, 1.0);
    EXPECT_EQ(list.AddRGBErweiterung(51, wide.data()), -1);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(RGBErweiterungVektor(0).GetRGBErweiterung(0), nullptr);
}

TEST(Weights, GrowthAccessAndMasking)
{
    XYZGewichtVektor v(0);
    EXPECT_EQ(v.capacity, 0);
    EXPECT_EQ(v.AddGewicht(1, 2, 3), 1);
    EXPECT_EQ(v.capacity, 250);
    EXPECT_EQ(CreateGewichtungsvektor000(249, &v), 1);
    EXPECT_EQ(v.capacity, 250);
    v.AddGewicht(4, 5, 6);
    EXPECT_EQ(v.capacity, 500);
    EXPECT_EQ(v.GetElement(0)->weightZ, 3);
    EXPECT_EQ(v.GetElement(250)->weightY, 5);
    EXPECT_EQ(v.GetElement(-1), v.GetElement(0));
    EXPECT_EQ(v.GetElement(v.count), v.GetElement(0));

    struct Case
    {
        int first;
        int end;
        int result;
        int zeroed;  // records 0 ... zeroed - 1 become 0, from `from` on
        int from;
    };
    const Case cases[] = {{3, 3, 1, 0, 0}, {4, 3, -1, 0, 0}, {2, 7, -2, 0, 0}, {1, 3, 1, 3, 1}, {-5, 2, 1, 2, 0}};
    for (const Case& c : cases) {
        XYZGewichtVektor w(6);
        CreateGewichtungsvektor000(6, &w);
        EXPECT_EQ(GewichtungsvektorAusblendung(&w, c.first, c.end), c.result) << c.first << ".." << c.end;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(w.GetElement(i)->weightY, i >= c.from && i < c.zeroed ? 0.0 : 1.0) << c.first << " " << i;
    }
    XYZGewichtVektor w(4);
    CreateGewichtungsvektor000(4, &w);
    IVektor mask(2);
    mask.Elements[0] = 0;
    mask.Elements[1] = 5;
    EXPECT_EQ(GewichtungsvektorAusblendung(&w, &mask), 1);
    EXPECT_EQ(w.GetElement(0)->weightX, 1.0);
    EXPECT_EQ(w.GetElement(1)->weightX, 0.0);
    EXPECT_EQ(w.GetElement(2)->weightX, 1.0);
}

TEST(Weights, MultiplicationsFloorsAndOutliers)
{
    XYZGewichtVektor v(0);
    XYZGewichtVektor w(0);
    CreateGewichtungsvektor000(3, &v);
    w.AddGewicht(8, 0, 1);
    w.AddGewicht(1, 0, 2);
    w.AddGewicht(4, 0, 3);
    EXPECT_EQ(MultipliziereGewichtungsvektor001(&v, &w, 4.0), 0);
    // X floor 8 / 4 = 2 lifts the 1; a channel of zeros stays zero.
    EXPECT_EQ(v.GetElement(1)->weightX, 2.0);
    EXPECT_EQ(v.GetElement(2)->weightX, 4.0);
    EXPECT_EQ(v.GetElement(0)->weightY, 0.0);
    EXPECT_EQ(v.GetElement(0)->weightZ, 1.0);
    XYZGewichtVektor shorter(0);
    CreateGewichtungsvektor000(2, &shorter);
    EXPECT_EQ(MultipliziereGewichtungsvektor000(&v, &shorter), 1);
    EXPECT_EQ(v.GetElement(1)->weightX, 2.0);

    // Nine errors of 1 and one of e: the spread is sqrt((9 + e²) / 9), so e = 2
    // stays below twice the spread (2.40) and e = 4 lies above it (3.33).
    const auto errors = [](double last) {
        CIE_LabVektor d(0);
        for (int i = 0; i < 9; ++i)
            d.AddLab(1, 0, 0);
        d.AddLab(0, 0, last);
        return d;
    };
    for (double last : {2.0, 4.0}) {
        XYZGewichtVektor u(0);
        CreateGewichtungsvektor000(10, &u);
        CIE_LabVektor d = errors(last);
        EXPECT_EQ(MultipliziereGewichtungsvektor003(&u, &d, 10.0), 0);
        EXPECT_EQ(u.GetElement(9)->weightY, last > 3 ? 10.0 : 1.0) << last;
        EXPECT_EQ(u.GetElement(0)->weightY, 1.0);
    }
    {
        XYZGewichtVektor u(0);
        CreateGewichtungsvektor000(10, &u);
        CIE_LabVektor d = errors(4.0);
        EXPECT_EQ(MultipliziereGewichtungsvektor002(&u, &d, 1.0), 0);
        // Spread 5/3: the error 4 is weighted by (4 / (5/3))², the errors 1 stay.
        EXPECT_NEAR(u.GetElement(9)->weightZ, 5.76, 1e-12);
        EXPECT_EQ(u.GetElement(0)->weightZ, 1.0);
    }
    // One patch: the spread is undefined and nothing passes the threshold.
    XYZGewichtVektor one(0);
    CreateGewichtungsvektor000(1, &one);
    CIE_LabVektor d(0);
    d.AddLab(50, 0, 0);
    EXPECT_EQ(MultipliziereGewichtungsvektor003(&one, &d, 10.0), 0);
    EXPECT_EQ(MultipliziereGewichtungsvektor002(&one, &d, 1.0), 0);
    EXPECT_EQ(one.GetElement(0)->weightX, 1.0);
}

TEST(Weights, LabSensitivityIsLargerForDarkPatches)
{
    CIE_XYZ white(95.047, 100.0, 108.883);
    CIE_XYZVektor ref(0);
    ref.AddXYZ(2, 2, 2);
    ref.AddXYZ(60, 60, 60);
    XYZGewichtVektor w(0);
    EXPECT_EQ(CreateGewichtungsvektorLab(&ref, &white, &w), 1);
    ASSERT_EQ(w.count, 2);
    EXPECT_GT(w.GetElement(0)->weightY, 2 * w.GetElement(1)->weightY);
    EXPECT_GT(w.GetElement(1)->weightX, 0.0);

    // Y = 0: the lightness pair is Y = -1 (taken as 0) against Y = 1.
    CIE_xYyVektor chroma(0);
    chroma.AddFarbTripel(0.3, 0.0, 0.3);
    XYZGewichtVektor c(0);
    EXPECT_EQ(CreateGewichtungsvektorLab(&chroma, &white, &c), 1);
    CIE_Lab one;
    one.XYZInit(0, 1, 0, &white);
    EXPECT_NEAR(c.GetElement(0)->weightY, one.L, 1e-12);
}

TEST(Fit, SyntheticChartFitsBackToItsMatrixForEveryTermSet)
{
    for (int set = 2; set <= 15; ++set) {
        auto t = CreateTermSet(set);
        // Set 015 scales its products by 1/256: give it values of that size.
        SyntheticChart chart(*t, 240, 100u + static_cast<unsigned>(set), set == 15 ? 256.0 : 1.0);
        XYZGewichtVektor weights(0);
        CreateGewichtungsvektor000(240, &weights);
        DMatrix fitted(3, chart.m);
        ASSERT_EQ(CCKoeffizientenMatrixMitG(&chart.ref, &chart.terms, &weights, &fitted), 1) << set;
        EXPECT_LT(LargestDifference(fitted, chart.matrix), 1e-3) << "term set " << set;

        CIE_XYZ white(95.047, 100.0, 108.883);
        CIE_LabVektor lab(0);
        EXPECT_EQ(CCLabDifferenz(&chart.ref, &chart.terms, &white, &chart.matrix, &lab), 1);
        ASSERT_EQ(lab.Count, 240);
        for (int k = 0; k < 240; ++k)
            EXPECT_NEAR(std::fabs(lab.GetElement(k)->Values[0]) + std::fabs(lab.GetElement(k)->Values[1]) +
                            std::fabs(lab.GetElement(k)->Values[2]),
                        0.0, 1e-9);
    }
}

TEST(Fit, ExcludedPatchDoesNotMoveTheFit)
{
    RGBErweiterung003 set;
    SyntheticChart chart(set, 60, 7u);
    XYZGewichtVektor weights(0);
    CreateGewichtungsvektor000(60, &weights);
    GewichtungsvektorAusblendung(&weights, 10, 11);
    chart.ref.GetElement(10)->Values[1] = 1e6;
    DMatrix fitted(3, 6);
    EXPECT_EQ(CCKoeffizientenMatrixMitG(&chart.ref, &chart.terms, &weights, &fitted), 1);
    EXPECT_LT(LargestDifference(fitted, chart.matrix), 1e-6);
}

TEST(Fit, RefusalsLeaveTheMatrixUntouched)
{
    RGBErweiterung004 set;
    SyntheticChart chart(set, 20, 3u);
    XYZGewichtVektor weights(0);
    CreateGewichtungsvektor000(20, &weights);
    DMatrix square6(6, 6);
    Fill(square6, 5.0);
    EXPECT_EQ(CCStatistikMatrixMitG(&chart.terms, &weights, 0, &square6), -2);
    EXPECT_EQ(square6.Elements[0], 5.0);
    DMatrix wide(6, 9);
    EXPECT_EQ(CCStatistikMatrixMitG(&chart.terms, &weights, 0, &wide), -1);

    DMatrix wrongShape(3, 6);
    Fill(wrongShape, 5.0);
    EXPECT_EQ(CCKoeffizientenMatrixMitG(&chart.ref, &chart.terms, &weights, &wrongShape), -1);
    EXPECT_EQ(wrongShape.Elements[17], 5.0);

    // A non-finite term makes the normal matrix uninvertable: refused as such.
    chart.terms.GetRGBErweiterung(4)->terms[2] = std::numeric_limits<double>::infinity();
    DMatrix fitted(3, 9);
    Fill(fitted, 5.0);
    EXPECT_EQ(CCKoeffizientenMatrixMitG(&chart.ref, &chart.terms, &weights, &fitted), -4);
    EXPECT_EQ(fitted.Elements[0], 5.0);
}

TEST(Fit, RowAssemblyPadsTheShorterSecondRow)
{
    DVektor first(0), second(0), third(0);
    first.Create(6, 1.0);
    second.Create(3, 2.0);
    third.Create(6, 3.0);
    DMatrix m(3, 6);
    EXPECT_EQ(CCVektorZusammenfassung1(&first, &second, &third, &m), 1);
    EXPECT_EQ(std::vector<double>(m.Elements + 6, m.Elements + 12), (std::vector<double>{2, 2, 2, 0, 0, 0}));
    EXPECT_EQ(CCVektorZusammenfassung(&first, &second, &third, &m), -1);
    EXPECT_EQ(CCVektorZusammenfassung1(&second, &first, &third, &m), -1);
    DVektor thirdShort(5);
    EXPECT_EQ(CCVektorZusammenfassung1(&first, &second, &thirdShort, &m), -2);
    DMatrix m4(4, 6);
    EXPECT_EQ(CCVektorZusammenfassung1(&first, &second, &third, &m4), -4);
}

TEST(Fit, ChromaticityMatrixFitsBackAndReproducesTheChart)
{
    // Rows x and y on six terms, row Y on three, from colours whose fitted
    // chromaticities are plausible.
    RGBErweiterung002 setY;
    RGBErweiterung003 setXZ;
    const double matrix[18] = {0.4, 0.1, 0.05, 0.2, -0.1, 0.1,  // x
                               0.3, 0.6, 0.1,  0,   0,    0,    // Y
                               0.1, 0.4, 0.05, 0.1, 0.1,  -0.2};
    std::mt19937 random(11);
    std::uniform_real_distribution<double> channel(0.2, 1.0);
    RGBErweiterungVektor termsY(0), termsXZ(0);
    CIE_xYyVektor chroma(0);
    CIE_XYZVektor xyz(0);
    for (int k = 0; k < 50; ++k) {
        Sensor_RGB c(channel(random), channel(random), channel(random));
        setY.InitVektor(&c);
        setXZ.InitVektor(&c);
        termsY.AddRGBErweiterung(&setY);
        termsXZ.AddRGBErweiterung(&setXZ);
        double v[3] = {0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            v[0] += matrix[i] * setXZ.terms[i];
            v[1] += matrix[6 + i] * (i < 3 ? setY.terms[i] : 0.0);
            v[2] += matrix[12 + i] * setXZ.terms[i];
        }
        chroma.AddFarbTripel(v[0], v[1], v[2]);
        xyz.AddXYZ(v[0] * v[1] / v[2], v[1], (1 - v[0] - v[2]) * v[1] / v[2]);
    }
    XYZGewichtVektor weights(0);
    CreateGewichtungsvektor000(50, &weights);
    DMatrix fitted(3, 6);
    ASSERT_EQ(CCKoeffizientenMatrixMitG(&chroma, &termsY, &termsXZ, &weights, &fitted), 1);
    for (int i = 0; i < 18; ++i)
        EXPECT_NEAR(fitted.Elements[i], matrix[i], 1e-6) << i;
    EXPECT_EQ(fitted.Elements[9], 0.0);

    CIE_XYZ white(95.047, 100.0, 108.883);
    CIE_LabVektor lab(0);
    EXPECT_EQ(CCLabDifferenz(&xyz, &termsY, &termsXZ, &white, &fitted, &lab), 1);
    for (int k = 0; k < 50; ++k)
        EXPECT_NEAR(lab.GetElement(k)->Values[0], 0.0, 1e-6);
    CIE_XYZ w;
    EXPECT_EQ(CCGetWeiss(7, &termsY, &termsXZ, &fitted, &w), 1);
    EXPECT_NEAR(w.X, xyz.GetElement(7)->Values[0], 1e-6);

    // A fitted Y of -0.1 gives (0, -0.1, 0).
    DMatrix negative(3, 6);
    Fill(negative, 0.0);
    negative.Elements[6] = -0.1;
    RGBErweiterungVektor one(0), oneXZ(0);
    double unit[6] = {1, 0, 0, 0, 0, 0};
    one.AddRGBErweiterung(3, unit);
    oneXZ.AddRGBErweiterung(6, unit);
    EXPECT_EQ(CCGetWeiss(0, &one, &oneXZ, &negative, &w), 1);
    EXPECT_EQ(w.X, 0.0);
    EXPECT_EQ(w.Y, -0.1);
    EXPECT_EQ(w.Z, 0.0);
}

TEST(Fit, ChannelErrorsNameTheChannelThatIsWrong)
{
    RGBErweiterung002 set;
    SyntheticChart chart(set, 10, 5u, 50.0, 1.0);
    CIE_XYZ white(95.047, 100.0, 108.883);
    DMatrix off(3, 3);
    off.Init(&chart.matrix);
    off.Elements[0] += 0.2;  // only X is wrong
    XYZGewichtVektor errors(0);
    errors.AddGewicht(9, 9, 9);  // emptied first
    EXPECT_EQ(CCLabDifferenzXYZ(&chart.ref, &chart.terms, &white, &off, &errors), 1);
    ASSERT_EQ(errors.count, 10);
    XYZGewichtVektor full(0), squared(0);
    CCLabDifferenzXYZ1(&chart.ref, &chart.terms, &white, &off, &full);
    CCLabDifferenzXYZ2(&chart.ref, &chart.terms, &white, &off, &squared);
    for (int k = 0; k < 10; ++k) {
        EXPECT_GT(errors.GetElement(k)->weightX, 0.0);
        EXPECT_EQ(errors.GetElement(k)->weightY, 0.0);
        EXPECT_EQ(errors.GetElement(k)->weightZ, 0.0);
        EXPECT_NEAR(full.GetElement(k)->weightY, errors.GetElement(k)->weightX, 1e-9);
        EXPECT_NEAR(squared.GetElement(k)->weightZ, full.GetElement(k)->weightZ * full.GetElement(k)->weightZ,
                    1e-9);
    }
}

TEST(PatchWhiteBalance, SensorGainsAndWhitePatch)
{
    struct Case
    {
        Sensor_RGB white;
        bool norm;
        Sensor_RGB balanced;  // the white patch after balancing
    };
    const Case cases[] = {{Sensor_RGB(0.5, 0.25, 1.0), true, Sensor_RGB(1, 1, 1)},
                          {Sensor_RGB(1, 2, 4), false, Sensor_RGB(4, 4, 4)},
                          {Sensor_RGB(0, 1, 1), false, Sensor_RGB(0, 1, 1)},
                          {Sensor_RGB(0, 1, 1), true, Sensor_RGB(0, 1, 1)}};
    for (const Case& c : cases) {
        Sensor_RGBVektor in(0), out(0);
        in.AddRGB(1, 1, 1);
        in.AddRGB(c.white.R, c.white.G, c.white.B);
        EXPECT_EQ(c.norm ? CCWeissAbgleichNorm(&in, 1, &out) : CCWeissAbgleich(&in, 1, &out), 0);
        ASSERT_EQ(out.Count, 2);
        EXPECT_EQ(out.GetElement(1)->Values[0], c.balanced.R);
        EXPECT_EQ(out.GetElement(1)->Values[1], c.balanced.G);
        EXPECT_EQ(out.GetElement(1)->Values[2], c.balanced.B);
    }
    CIE_XYZVektor xyz(0), scaled(0);
    xyz.AddXYZ(0.4, 0.5, 0.6);
    CIE_XYZ f(2, 1, 0.5);
    EXPECT_EQ(CCWeissAbgleich(&xyz, &f, &scaled), 0);
    EXPECT_EQ(scaled.GetElement(0)->Values[0], 0.8);
    EXPECT_EQ(scaled.GetElement(0)->Values[2], 0.3);

    for (int n : {240, 100}) {
        CIE_XYZVektor chart(0);
        for (int k = 0; k < n; ++k)
            chart.AddXYZ(k, 0, 0);
        CIE_XYZ w;
        EXPECT_EQ(CCGetWeiss(&chart, &w), 1);
        EXPECT_EQ(w.X, n == 240 ? 113 : 0);
    }
    Sensor_RGBVektor rgb(0);
    CIE_XYZVektor copy(0);
    rgb.AddRGB(1, 2, 3);
    EXPECT_EQ(CCBlindCopy(&rgb, &copy), 0);
    EXPECT_EQ(copy.GetElement(0)->Values[2], 3.0);
}

TEST(CoupledFit, SyntheticChartFitsBackToItsMatrix)
{
    CIE_XYZ white(95.047, 100.0, 108.883);
    for (int setNumber : {2, 3, 7, 9}) {
        auto set = CreateTermSet(setNumber);
        // Positive coefficients of up to 30 put the references in the range
        // of a white of 100.
        SyntheticChart chart(*set, 240, 40u + static_cast<unsigned>(setNumber), 1.0, 30.0);
        CIE_XYZVektor& ref = chart.ref;
        DMatrix fitted(3, chart.m);
        EXPECT_EQ(CCKoeffizientenMatrix_Krl(&ref, &chart.terms, &white, &fitted), 1);
        EXPECT_LT(LargestDifference(fitted, chart.matrix), 1e-2 * 30.0) << setNumber;
        // A matrix of another shape stays as it was.
        DMatrix other(3, chart.m + 1);
        Fill(other, 4.0);
        EXPECT_EQ(CCKoeffizientenMatrix_Krl(&ref, &chart.terms, &white, &other), 1);
        EXPECT_EQ(other.Elements[0], 4.0);
    }
}

TEST(CoupledFit, BlockAssemblyAndCopyBack)
{
    DMatrix blocks[5] = {DMatrix(2, 2), DMatrix(2, 2), DMatrix(2, 2), DMatrix(2, 2), DMatrix(2, 2)};
    for (int b = 0; b < 5; ++b)
        Fill(blocks[b], b + 1.0);
    DMatrix out(1, 1);
    out.Elements[0] = -3;
    DMatrix notSquare(2, 3);
    EXPECT_EQ(CCMatrixZusammenbau_Krl(&notSquare, &blocks[1], &blocks[2], &blocks[3], &blocks[4], &out), -1);
    EXPECT_EQ(out.Rows, 1);
    EXPECT_EQ(out.Elements[0], -3);
    ASSERT_EQ(CCMatrixZusammenbau_Krl(&blocks[0], &blocks[1], &blocks[2], &blocks[3], &blocks[4], &out), 1);
    // Block rows (XX, XY, 0), (XY, YY, YZ), (0, YZ, ZZ), sampled at each block's corner.
    const double expected[3][3] = {{1, 2, 0}, {2, 3, 4}, {0, 4, 5}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(out.Elements[(2 * r + 1) * 6 + 2 * c], expected[r][c]) << r << c;

    DVektor v(9);
    for (int i = 0; i < 9; ++i)
        v.Elements[i] = i;
    DMatrix coeff(3, 3);
    EXPECT_EQ(CCVektorMatrixTransformation_Krl(&v, &coeff), 1);
    EXPECT_EQ(coeff.Elements[5], 5.0);
    DVektor v12(12);
    DMatrix four(4, 3);
    EXPECT_EQ(CCVektorMatrixTransformation_Krl(&v12, &four), -2);
    EXPECT_EQ(CCVektorMatrixTransformation_Krl(&v12, &coeff), -1);
}
