// The dual-output difference statistics and the spline fit of their curves:
// binning and means, the extension of a sequence at its ends, a smooth curve
// reproduced by the fit, and a fit that cannot be inverted; then the
// calibration that measures images, fits and writes the firmware curves.
#include "BayerMatrix.h"
#include "CTimeTable.h"
#include "DualOutputCalibrationInterface.h"
#include "DualOutputCalibrationInterface1.h"
#include "DualOutputSplineSchaetzung001.h"
#include "DualOutputStatistik001.h"
#include "SplineSchaetzung.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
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

namespace {

constexpr int kMaxGrey = 0x3fff;
constexpr int kBins = 1024;

std::unique_ptr<DualOutputCalibrationInterface> NewCalibration()
{
    return std::unique_ptr<DualOutputCalibrationInterface>(CreateDualOutputCalibrationInterface(nullptr, kMaxGrey, 4000));
}

// The same curve in all four channels; the counts follow from the bins.
void SetCurve(DualOutputCalibrationInterface& c, const std::function<double(int)>& f)
{
    std::vector<int> bins(kBins), d(kBins);
    for (int i = 0; i < kBins; ++i) {
        bins[static_cast<std::size_t>(i)] = i;
        d[static_cast<std::size_t>(i)] = static_cast<int>(std::lround(f(i)));
    }
    c.SetDiffVektoren(kBins, bins.data(), d.data(), d.data(), d.data(), d.data());
}

// The current vectors of a calibration: counts and differences per channel.
struct Vectors
{
    int length = 0;
    std::vector<int> bins = std::vector<int>(kBins);
    std::vector<int> n[4];
    std::vector<int> d[4];
};

Vectors VectorsOf(DualOutputCalibrationInterface& c)
{
    Vectors v;
    for (int k = 0; k < 4; ++k) {
        v.n[k].assign(kBins, 0);
        v.d[k].assign(kBins, 0);
    }
    c.GetAnzVektoren(v.length, v.n[0].data(), v.n[1].data(), v.n[2].data(), v.n[3].data());
    c.GetDiffVektoren(v.length, v.bins.data(), v.d[0].data(), v.d[1].data(), v.d[2].data(), v.d[3].data());
    return v;
}

std::vector<int> Estimation(std::vector<int> changes)
{
    std::vector<int> block(52);
    for (std::size_t i = 0; i < changes.size(); ++i)
        block[i] = changes[i];
    return block;
}

}  // namespace

TEST(DualOutputCalibration, BlocksStartWithTheEstimatorsSettings)
{
    auto c = NewCalibration();
    std::vector<int> measurement(7, -9), estimation(52, -9);
    c->GetParameter(1000, measurement.data(), nullptr);
    c->GetParameter(2000, estimation.data(), nullptr);
    EXPECT_EQ(measurement, (std::vector<int>{16, 4, 0, 0, 0, 0, 0}));
    EXPECT_EQ(estimation, Estimation({2, -1, 64, 0}));
    int ints = -1, doubles = -1;
    c->GetParameterLen(2000, ints, doubles);
    EXPECT_EQ(ints, 52);
    EXPECT_EQ(doubles, 0);
    c->GetParameterLen(1234, ints, doubles);
    EXPECT_EQ(ints, 52);
    int v[4] = {};
    c->GetVersion(v[0], v[1], v[2], v[3]);
    EXPECT_EQ((std::vector<int>{v[0], v[1], v[2], v[3]}), (std::vector<int>{1, 1, 4, 1}));
}

TEST(DualOutputCalibration, FirmwareCurvesFollowTheCalibrationType)
{
    struct Case
    {
        std::string name;
        bool init;
        std::vector<int> estimation;  // block 2000 set before the start
        int length;
        std::vector<int> head;
    };
    const std::vector<Case> cases = {
        {"constructor settings", false, {}, 22, {1, 64, 16}},
        {"point images", true, {}, 46, {5, 256, 4}},
        {"ramp images", true, Estimation({0, 2, 16, 0}), 49, {4, 64, 16}},
        // Type 3 keeps the block: main spacing 128, one extension 32 over 256 bins.
        {"own settings", true, Estimation({3, 1, 128, 1, 32}), 8 + 6 + 8 + 5, {2, 128, 8}},
    };
    for (Case cs : cases) {
        auto c = NewCalibration();
        if (!cs.estimation.empty()) {
            cs.estimation[20] = cs.estimation[4] == 32 ? 256 : 0;
            c->SetParameter(2000, cs.estimation.data(), nullptr);
        }
        if (cs.init)
            c->InitCalibration();
        SetCurve(*c, [](int i) { return 300.0 * std::sin(i / 200.0); });
        EXPECT_EQ(c->GetAktSplineDefLen(), cs.length) << cs.name;
        std::vector<int> fw(64, 7777);
        ASSERT_EQ(c->SchaetzeLUTPrm(0, fw.data()), 0) << cs.name;
        EXPECT_EQ(std::vector<int>(fw.begin(), fw.begin() + 3), cs.head) << cs.name;
        EXPECT_NE(fw[static_cast<std::size_t>(cs.length - 1)], 7777) << cs.name;
        EXPECT_EQ(fw[static_cast<std::size_t>(cs.length)], 7777) << cs.name;
        EXPECT_EQ(c->GetAktSplineDefLen(fw.data()), cs.length) << cs.name;
        EXPECT_EQ(DualOutputSplineSchaetzung001::CheckFirmwareFormat(fw.data()), 0) << cs.name;
    }
}

TEST(DualOutputCalibration, SmoothCurveComesBackFromTheFirmwareCoefficients)
{
    auto c = NewCalibration();
    c->InitCalibration();
    const auto curve = [](int i) { return 400.0 * std::sin(i / 300.0); };
    SetCurve(*c, curve);
    std::vector<int> fw(64);
    ASSERT_EQ(c->SchaetzeLUTPrm(0, fw.data()), 0);
    int header[4] = {};
    double values[64] = {};
    ASSERT_EQ(DualOutputSplineSchaetzung001::ConvertFirmwareFormatInSchaetzWerte(fw.data(), header, values), 0);
    EXPECT_EQ((std::vector<int>{header[1], header[2], header[3]}), (std::vector<int>{3 + 256 * 36, 256, 1024}));
    // The cubic spline at knot j of the main segment sits on bin (j - 1) 256.
    for (int j = 1; j <= 4; ++j) {
        const double atKnot = (values[j - 1] + 4 * values[j] + values[j + 1]) / 6;
        EXPECT_NEAR(atKnot, curve((j - 1) * 256), 8.0) << j;
    }
    // Back into the firmware format, unchanged.
    std::vector<int> again(64);
    ASSERT_EQ(DualOutputSplineSchaetzung001::ConvertSchaetzWerteInFirmwareFormat(header, values, again.data()), 0);
    EXPECT_EQ(again, fw);
}

TEST(DualOutputCalibration, CurveThatCannotBeFittedIsNotWritten)
{
    // The refusal comes back (an inversion that fails answers -4 the same
    // way) and the caller's curves stay as they were.
    auto c = NewCalibration();
    std::vector<int> block = Estimation({3, -1, 0, 0});
    c->SetParameter(2000, block.data(), nullptr);
    c->InitCalibration();
    SetCurve(*c, [](int i) { return i / 10.0; });
    std::vector<int> fw(64, 7777);
    EXPECT_EQ(c->SchaetzeLUTPrm(0, fw.data()), -1);
    EXPECT_EQ(fw, std::vector<int>(64, 7777));
    auto& estimator = static_cast<DualOutputCalibrationInterface1&>(*c).Schaetzung();
    ASSERT_EQ(estimator.Protokoll()->Count, 1);
    EXPECT_STREQ(estimator.Protokoll()->Labels[0], "main spacing gives no interval");
}

TEST(DualOutputCalibration, SegmentsBeyondTheSplineValuesAreRefused)
{
    auto c = NewCalibration();
    // Main spacing 16 needs 64 + 3 values.
    std::vector<int> block = Estimation({3, -1, 16, 0});
    c->SetParameter(2000, block.data(), nullptr);
    c->InitCalibration();
    SetCurve(*c, [](int i) { return i / 10.0; });
    std::vector<int> fw(80, 7777);
    EXPECT_EQ(c->SchaetzeLUTPrm(0, fw.data()), -1);
    EXPECT_EQ(fw, std::vector<int>(80, 7777));
    // A header that announces more extension values than there are.
    int header[4] = {0, 3 + 256 * 100, 256, 1024};
    double values[64] = {};
    values[7] = 8;
    values[8] = 800;
    EXPECT_EQ(DualOutputSplineSchaetzung001::ConvertSchaetzWerteInFirmwareFormat(header, values, fw.data()), -1);
    EXPECT_EQ(fw[0], 7777);
}

TEST(DualOutputCalibration, WholeParameterSetIsCheckedAgainstTheAnnouncedLength)
{
    // Block 2000 of type 3: channel, main spacing, E, then A, B and F.
    const auto block = [](int spacing, std::vector<std::vector<int>> extensions) {
        std::vector<int> b = Estimation({3, -1, spacing, static_cast<int>(extensions.size())});
        for (std::size_t i = 0; i < extensions.size(); ++i) {
            b[4 + i] = extensions[i][0];
            b[20 + i] = extensions[i][1];
            b[36 + i] = extensions[i][2];
        }
        return b;
    };
    struct Case
    {
        std::string name;
        std::vector<int> estimation;
        int announced;
        const char* refusal;  // null: the curve is written, announced ints long
    };
    const std::vector<Case> cases = {
        {"1024 bins round down to 3 intervals of 300", block(300, {}), 9, nullptr},
        {"1024 bins would round up to 2 intervals of 600", block(600, {}), 8,
         "main length not a whole number of intervals"},
        {"spacing above the length", block(2000, {}), 7, "main spacing gives no interval"},
        {"last extension without a spacing", block(256, {{128, 512, 1}, {0, 64, 1}}), -1,
         "extension spacing gives no interval"},
        {"last extension longer than its spacing allows", block(256, {{128, 512, 1}, {64, 32, 1}}), 10 + 9 + 5,
         "extension spacing gives no interval"},
        {"second form reading past the vectors", block(256, {{128, 512, 1}, {64, 1000, 0}}), 10 + 9 + 20,
         "extension reaches past the vectors"},
        {"extensions past the 64 values", block(256, {{128, 512, 1}, {4, 256, 1}}), 10 + 9 + 69,
         "extensions need more than 64 values"},
    };
    for (const Case& cs : cases) {
        auto c = NewCalibration();
        c->SetParameter(2000, const_cast<int*>(cs.estimation.data()), nullptr);
        ASSERT_EQ(c->InitCalibration(), 0) << cs.name;
        SetCurve(*c, [](int i) { return 200.0 * std::sin(i / 150.0); });
        EXPECT_EQ(c->GetAktSplineDefLen(), cs.announced) << cs.name;
        std::vector<int> fw(80, 7777);
        auto& estimator = static_cast<DualOutputCalibrationInterface1&>(*c).Schaetzung();
        if (cs.refusal) {
            EXPECT_EQ(c->SchaetzeLUTPrm(0, fw.data()), -1) << cs.name;
            EXPECT_EQ(fw, std::vector<int>(80, 7777)) << cs.name;
            ASSERT_EQ(estimator.Protokoll()->Count, 1) << cs.name;
            EXPECT_STREQ(estimator.Protokoll()->Labels[0], cs.refusal) << cs.name;
        } else {
            ASSERT_EQ(c->SchaetzeLUTPrm(0, fw.data()), 0) << cs.name;
            EXPECT_NE(fw[static_cast<std::size_t>(cs.announced - 1)], 7777) << cs.name;
            EXPECT_EQ(fw[static_cast<std::size_t>(cs.announced)], 7777) << cs.name;
            EXPECT_EQ(DualOutputSplineSchaetzung001::CheckFirmwareFormat(fw.data()), 0) << cs.name;
        }
    }
}

TEST(DualOutputCalibration, ErrorCodesArePassedOn)
{
    auto c = NewCalibration();
    // Blocks the estimator cannot take are refused as a whole at the start.
    std::vector<int> measurement{0, 4, 1, 100, 0, 110, 63};
    c->SetParameter(1000, measurement.data(), nullptr);
    EXPECT_EQ(c->InitCalibration(), -1);
    measurement[0] = 16;
    c->SetParameter(1000, measurement.data(), nullptr);
    std::vector<int> estimation = Estimation({3, 1, 128, 17});
    c->SetParameter(2000, estimation.data(), nullptr);
    EXPECT_EQ(c->InitCalibration(), -1);
    auto& estimator = static_cast<DualOutputCalibrationInterface1&>(*c).Schaetzung();
    int type = 0, region = 0;
    estimator.GetKalibrierTyp(type);
    estimator.GetMessbereichTyp(region);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(region, 0);
    estimation[3] = 0;
    c->SetParameter(2000, estimation.data(), nullptr);
    EXPECT_EQ(c->InitCalibration(0, 0, nullptr), -1);
    ASSERT_EQ(c->InitCalibration(400, 0, nullptr), 0);
    // Measurement images: stripes 100 ... 110 and 290 ... 300.
    std::vector<unsigned short> image(64 * 400, 1000);
    EXPECT_EQ(c->AddMessbild(0, 400, 64, image.data()), 0);
    EXPECT_EQ(c->AddMessbild(0, 105, 64, image.data()), -1);
    EXPECT_EQ(c->AddMessbild(4, 400, 64, image.data()), -1);
    EXPECT_EQ(c->AddMessbild(0, 400, 64, nullptr), -1);
    // Vectors and difference images.
    std::vector<int> v(8, 0);
    EXPECT_EQ(c->SetDiffVektoren(0, v.data(), v.data(), v.data(), v.data(), v.data()), -1);
    std::vector<unsigned short> diff(6 * 8, 8192);
    EXPECT_EQ(c->SetDiffBild(-1, 8, 6, diff.data()), 1);
    EXPECT_EQ(c->SetDiffBild(2, 8, 6, diff.data()), 2);
    ASSERT_EQ(c->SetDiffBild(1, 8, 6, diff.data()), 0);
    EXPECT_EQ(c->GetDiffBild(1, 6, 6, diff.data()), 3);
    int length = 0;
    ASSERT_EQ(c->BerechneErweiterungsVektorenLen(0, -1, length), 0);
    std::vector<int> weights(static_cast<std::size_t>(length)), values(static_cast<std::size_t>(length));
    EXPECT_EQ(c->BerechneErweiterungsVektoren(0, -1, length - 1, weights.data(), values.data()), -1);
}

TEST(DualOutputCalibration, EachBayerPositionKeepsItsOwnDifferenceForEveryPhase)
{
    // Stripes of an even width (100 ... 111, 288 ... 299) start on columns of
    // different parity; the right output reads each colour lower by its own
    // amount.
    constexpr int rows = 32, columns = 400;
    const int lower[4] = {10, 20, 30, 40};
    for (int phase = 0; phase < 4; ++phase) {
        auto c = NewCalibration();
        std::vector<int> measurement{16, 1, 1, 100, 0, 111, rows - 1};
        c->SetParameter(1000, measurement.data(), nullptr);
        std::vector<int> estimation = Estimation({3, -1, 64, 0});
        c->SetParameter(2000, estimation.data(), nullptr);
        ASSERT_EQ(c->InitCalibration(), 0);
        std::vector<unsigned short> image(rows * columns);
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < columns; ++col) {
                const int colour = (2 * (r & 1) + (col & 1)) ^ phase;
                image[static_cast<std::size_t>(r * columns + col)] = static_cast<unsigned short>(
                    2000 + 200 * colour + 64 * (r / 2) - (col >= columns / 2 ? lower[colour] : 0));
            }
        ASSERT_EQ(c->AddMessbild(phase, columns, rows, image.data()), 0);
        // The vectors are taken from the statistics for every query.
        int length = 0;
        ASSERT_EQ(c->BerechneErweiterungsVektorenLen(0, -1, length), 0);
        const Vectors v = VectorsOf(*c);
        const auto& n = v.n;
        const auto& d = v.d;
        for (int k = 0; k < 4; ++k) {
            int samples = 0;
            std::vector<int> seen;
            for (int i = 0; i < kBins; ++i)
                if (n[k][static_cast<std::size_t>(i)] > 0) {
                    samples += n[k][static_cast<std::size_t>(i)];
                    seen.push_back(d[k][static_cast<std::size_t>(i)]);
                }
            EXPECT_EQ(samples, rows / 2) << "phase " << phase << " colour " << k;
            EXPECT_EQ(seen, std::vector<int>(seen.size(), lower[k])) << "phase " << phase << " colour " << k;
        }
    }
}

TEST(DualOutputCalibration, FirmwareCheckNamesTheFirstBadField)
{
    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{0, 64, 4}, 1},
        {{1, 0, 4}, 2},
        {{1, 64, 0}, 3},
        {{1, 16, 62}, 3},
        // Main of 4 intervals (7 values), then an extension at position 10.
        {{2, 256, 4, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 11},
        {{2, 256, 4, 0, 0, 0, 0, 0, 0, 0, 8, 0}, 12},
        {{2, 256, 4, 0, 0, 0, 0, 0, 0, 0, 8, 53}, 12},
    };
    for (const auto& [fw, code] : cases) {
        std::vector<int> padded = fw;
        padded.resize(80);
        EXPECT_EQ(DualOutputSplineSchaetzung001::CheckFirmwareFormat(padded.data()), code) << fw.size();
    }
}

TEST(DualOutputCalibration, DefectiveColumnsPushBothStripesOutward)
{
    // Left stripe 100 ... 110, right stripe 290 ... 300 of 400 columns.
    const std::vector<std::pair<std::vector<int>, int>> cases = {
        {{105}, 6},
        {{295}, 6},
        {{105, 300}, 11},
        {{105, 305}, 16},  // the first move brings 305 into the right stripe
        {{50, -3, 999, 200}, 0},
    };
    for (const auto& [columns, offset] : cases) {
        DualOutputSplineSchaetzung001 estimator(nullptr, kMaxGrey, 100);
        estimator.SetMessbereichTyp(1);
        CBereich region;
        region.Init(100, 0, 110, 63);
        ASSERT_EQ(estimator.SetParameterMessung(&region, 16, 4), 0);
        std::vector<int> list = columns;
        estimator.Init(400, static_cast<int>(list.size()), list.data());
        EXPECT_EQ(estimator.Offset(), offset) << columns.front();
    }
}

TEST(DualOutputCalibration, MeasuredImagesGiveTheDifferenceAcrossTheSeam)
{
    auto c = NewCalibration();
    std::vector<int> measurement{16, 1, 1, 100, 0, 110, 63};
    c->SetParameter(1000, measurement.data(), nullptr);
    std::vector<int> estimation = Estimation({3, -1, 64, 0});
    c->SetParameter(2000, estimation.data(), nullptr);
    c->InitCalibration();
    // Row pairs at levels 100 apart; the right output reads 20 lower.
    constexpr int rows = 64, columns = 400;
    std::vector<unsigned short> image(rows * columns);
    for (int r = 0; r < rows; ++r)
        for (int col = 0; col < columns; ++col)
            image[static_cast<std::size_t>(r * columns + col)] =
                static_cast<unsigned short>(1000 + 100 * (r / 2) - (col >= columns / 2 ? 20 : 0));
    c->AddMessbild(0, columns, rows, image.data());
    // A stripe that leaves a narrow image adds nothing; profiles longer than
    // the estimator's rows are cut (4 rows, 2 row pairs).
    DualOutputSplineSchaetzung001 few(nullptr, kMaxGrey, 4);
    few.SetMessbereichTyp(1);
    few.SetKalibrierTyp(3);
    CBereich stripe;
    stripe.Init(100, 0, 110, 63);
    few.SetParameterMessung(&stripe, 16, 1);
    few.Init();
    CI2Matrix whole;
    whole.Init(rows, columns, image.data());
    EXPECT_EQ(few.AddBild(0, &whole), 0);
    int header[4] = {};
    double values[64] = {};
    few.SchaetzeSplinePrm(0, header, values);
    int fewLength = 0;
    std::vector<int> fewCounts[4];
    for (std::vector<int>& v : fewCounts)
        v.assign(kBins, 0);
    few.GetAnzVektoren(fewLength, fewCounts[0].data(), fewCounts[1].data(), fewCounts[2].data(), fewCounts[3].data());
    int fewSamples = 0;
    for (int v : fewCounts[0])
        fewSamples += v;
    EXPECT_EQ(fewSamples, 2);
    c->AddMessbild(0, 50, rows, image.data());
    // The estimation takes the vectors from the statistics.
    std::vector<int> fw(64);
    c->SchaetzeLUTPrm(0, fw.data());
    const Vectors v = VectorsOf(*c);
    const auto& n = v.n;
    const auto& d = v.d;
    ASSERT_EQ(v.length, kBins);
    for (int k = 0; k < 4; ++k) {
        int samples = 0, measured = 0, wrong = 0;
        for (int i = 0; i < kBins; ++i) {
            samples += n[k][static_cast<std::size_t>(i)];
            measured += n[k][static_cast<std::size_t>(i)] > 0;
            wrong += n[k][static_cast<std::size_t>(i)] > 0 && d[k][static_cast<std::size_t>(i)] != 20;
        }
        EXPECT_EQ(samples, rows / 2) << k;
        EXPECT_EQ(measured, rows / 2) << k;
        EXPECT_EQ(wrong, 0) << k;
    }
}

TEST(DualOutputCalibration, DifferenceImageCarriesTheVectors)
{
    DualOutputSplineSchaetzung001 estimator(nullptr, kMaxGrey, 100);
    std::vector<int> bins{0, 1, 2}, d0{-5, 0, 5}, d1{1, 2, 3}, d2{-1, -2, -3}, d3{7, 8, 9};
    ASSERT_EQ(estimator.SetDiffVektoren(3, bins.data(), d0.data(), d1.data(), d2.data(), d3.data()), 0);
    std::vector<unsigned short> pixels(6 * 6, 1);
    CI2Matrix image;
    image.Init(6, 6, pixels.data());
    EXPECT_EQ(estimator.GetDiffBild(-1, &image), 1);
    EXPECT_EQ(estimator.GetDiffBild(2, &image), 2);
    CI2Matrix narrow;
    narrow.Init(6, 5, pixels.data());
    EXPECT_EQ(estimator.GetDiffBild(1, &narrow), 3);
    ASSERT_EQ(estimator.GetDiffBild(1, &image), 0);
    EXPECT_EQ(pixels[1 * 6 + 5], 2);       // bin 2 in columns 4 and 5 of rows 0 and 1
    EXPECT_EQ(pixels[4 * 6 + 0], 8192 - 5);  // slot 1: R and G0 in row 4
    EXPECT_EQ(pixels[5 * 6 + 5], 8192 + 9);  // G1 and B in row 5
    DualOutputSplineSchaetzung001 other(nullptr, kMaxGrey, 100);
    ASSERT_EQ(other.SetDiffBild(1, &image), 0);
    int length = 0;
    std::vector<int> b(3), e[4] = {std::vector<int>(3), std::vector<int>(3), std::vector<int>(3), std::vector<int>(3)};
    other.GetDiffVektoren(length, b.data(), e[0].data(), e[1].data(), e[2].data(), e[3].data());
    EXPECT_EQ(length, 3);
    EXPECT_EQ(b, bins);
    EXPECT_EQ(e[0], d0);
    EXPECT_EQ(e[3], d3);
}
