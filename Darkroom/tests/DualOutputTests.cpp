// The dual-output difference statistics and the spline fit of their curves:
// binning and means, the extension of a sequence at its ends, a smooth curve
// reproduced by the fit, and a fit that cannot be inverted.
#include "CTimeTable.h"
#include "DualOutputCalibrationInterface.h"
#include "DualOutputStatistik001.h"
#include "SplineSchaetzung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

static_assert(std::is_abstract_v<DualOutputCalibrationInterface>, "the calibration is reached through its table");

TEST(DualOutputStatistics, DifferencesAreBinnedByLeftGreyValue)
{
    DualOutputStatistik001 s(0);
    EXPECT_EQ(s.maxValue, 16383);
    // Channel 0: 100 - 90 at 100; a pair at maxValue is left out; channel 1:
    // three samples in bin 5; channel 2: ten samples summing to 25 at 32;
    // channel 3: a mean of -1.6 at 48.
    std::vector<int> l0{100, 16383}, r0{90, 0}, l1{81, 82, 83, 16383, 16383}, r1{0, 0, 0, 0, 0};
    s.SetLinksSchnitt(2, l0.data(), l0.data(), l0.data(), l0.data());
    s.SetRechtsSchnitt(2, r0.data(), l0.data(), l0.data(), l0.data());
    ASSERT_EQ(s.UpdateDiff(), 0);
    std::vector<int> left(10, 32), right{30, 30, 30, 30, 30, 29, 29, 29, 29, 29};
    std::vector<int> left3(5, 48), right3{50, 50, 50, 49, 49};
    std::vector<int> zeros(10, 0);
    s.SetLinksSchnitt(10, zeros.data(), zeros.data(), left.data(), zeros.data());
    s.SetRechtsSchnitt(10, zeros.data(), zeros.data(), right.data(), zeros.data());
    s.UpdateDiff();
    s.SetLinksSchnitt(5, zeros.data(), l1.data(), zeros.data(), left3.data());
    s.SetRechtsSchnitt(5, zeros.data(), r1.data(), zeros.data(), right3.data());
    s.UpdateDiff();
    std::vector<int> bins(1024), m0(1024), m1(1024), m2(1024), m3(1024), a0(1024);
    int n = 0;
    ASSERT_EQ(s.GetDiff(n, bins.data(), m0.data(), m1.data(), m2.data(), m3.data(), 16, 4), 0);
    EXPECT_EQ(n, 1024);
    EXPECT_EQ(m0[6], 0);      // one sample of bin 6 (100) is below minCount
    EXPECT_EQ(s.GetDiff(0, 96, 16, 1), 10);
    EXPECT_EQ(m1[5], 0);      // 3 samples below minCount 4
    EXPECT_EQ(m2[2], 3);      // 25 / 10 rounded
    EXPECT_EQ(m3[3], -1);     // -8 / 5 = -1.6
    ASSERT_EQ(s.GetAnz(n, bins.data(), a0.data(), m1.data(), m2.data(), m3.data(), 16, 4), 0);
    EXPECT_EQ(a0[6], 1);
    EXPECT_EQ(a0[1023], 0);   // the pair at maxValue was left out
    // Cuts of different lengths add nothing.
    s.SetRechtsSchnitt(4, zeros.data(), zeros.data(), zeros.data(), zeros.data());
    EXPECT_EQ(s.UpdateDiff(), 1);
}

namespace {

// Fits n samples of f with segment length h and zero offset 0.
std::vector<double> Fit(int n, int h, double (*f)(int), CSplineSchaetzung& spline)
{
    std::vector<int> weights(static_cast<std::size_t>(n), 1), values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(f(i)));
    EXPECT_EQ(spline.SplineKurvenSchaetzungMitOffset(n, h, weights.data(), values.data(), 0), 0);
    return spline.coefficients;
}

}  // namespace

TEST(SplineEstimation, ExtensionReflectsThroughZeroAndThroughTheLastSample)
{
    CSplineSchaetzung spline;
    std::vector<int> weights{1, 1, 0, 1, 1, 1, 1, 1}, values{10, 12, 15, 19, 24, 30, 37, 45};
    ASSERT_EQ(spline.BerechneErweiterungsVektoren(8, 1, weights.data(), values.data(), 0), 0);
    int length = 0;
    ASSERT_EQ(spline.GetErweiterungsVektorenLen(length), 0);
    EXPECT_EQ(length, 8 + 4 * 4);
    std::vector<int> w(static_cast<std::size_t>(length)), v(static_cast<std::size_t>(length));
    EXPECT_EQ(spline.GetErweiterungsVektoren(length - 1, w.data(), v.data()), -1);
    ASSERT_EQ(spline.GetErweiterungsVektoren(length, w.data(), v.data()), 0);
    const int first = 8;  // 2E samples before the first input sample
    const std::vector<double>& x = spline.extendedValues;
    EXPECT_EQ(x[first], 10);
    EXPECT_EQ(x[first - 1], -12);
    EXPECT_EQ(x[first - 2], -15);
    // Exported as value + 0.5 truncated toward zero.
    EXPECT_EQ(v[first], 10);
    EXPECT_EQ(v[first - 1], -11);
    EXPECT_EQ(w[first - 2], 0);  // the mirror of the removed sample
    EXPECT_EQ(v[first + 8], 2 * 45 - 37);
    EXPECT_EQ(v[first + 9], 2 * 45 - 30);
    EXPECT_EQ(w.front(), 1);
    EXPECT_EQ(w.back(), 1);
}

TEST(SplineEstimation, SmoothCurveIsReproduced)
{
    CSplineSchaetzung spline;
    const std::vector<double> c = Fit(64, 16, [](int i) { return 2000.0 * std::sin(i / 40.0); }, spline);
    ASSERT_EQ(c.size(), 7u);
    int ints[4] = {77, 0, 0, 0};
    std::vector<double> out(7);
    EXPECT_EQ(spline.UpdateSplineVektoren(ints, out.data()), 7);
    EXPECT_EQ(ints[0], 77);
    EXPECT_EQ((std::vector<int>{ints[1], ints[2], ints[3]}), (std::vector<int>{3, 16, 64}));
    // The cubic spline at knot j: (c[j - 1] + 4 c[j] + c[j + 1]) / 6; the
    // kept coefficient j sits on input sample (j - 1) h.
    for (int j = 1; j + 1 < 7; ++j) {
        const double atKnot = (c[j - 1] + 4 * c[j] + c[j + 1]) / 6;
        EXPECT_NEAR(atKnot, 2000.0 * std::sin((j - 1) * 16 / 40.0), 10.0) << j;
    }
}

TEST(SplineEstimation, MatrixThatCannotBeInvertedGivesNoCoefficientsAndIsRecorded)
{
    CSplineSchaetzung spline;
    Fit(64, 16, [](int i) { return 10.0 * i; }, spline);
    ASSERT_FALSE(spline.coefficients.empty());
    // No weight anywhere: the normal matrix is zero.
    std::fill(spline.extendedWeights.begin(), spline.extendedWeights.end(), 0);
    EXPECT_EQ(spline.Spline3DStuetzpunktschaetzungPlus(), CSplineSchaetzung::kNotInvertible);
    EXPECT_TRUE(spline.coefficients.empty());
    double out[8] = {};
    int ints[4] = {};
    EXPECT_EQ(spline.UpdateSplineVektoren(ints, out), 0);
    ASSERT_EQ(spline.Protokoll()->Count, 1);
    EXPECT_STREQ(spline.Protokoll()->Labels[0], "MInvers -4: spline of 20 intervals not estimated");
}
