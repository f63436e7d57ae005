#include "CTimeTable.h"
#include "EntSchmierung.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr int M = 16383;

// A scene of soft blobs and a bright bar on a dark ground, values 200 ...
// 9000, as real frames that smear.
std::vector<double> Scene(int rows, int columns)
{
    std::vector<double> x(static_cast<std::size_t>(rows) * columns);
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> noise(0.0, 300.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const double blob = 6000.0 * std::exp(-((r - 20) * (r - 20) + (c - 12) * (c - 12)) / 60.0);
            const double bar = (c >= 30 && c < 34 && r >= 8) ? 8000.0 : 0.0;
            x[static_cast<std::size_t>(r) * columns + c] = 200.0 + blob + bar + noise(generator);
        }
    return x;
}

Plane Rounded(const std::vector<double>& v, int rows, int columns)
{
    Plane p(rows, columns);
    for (std::size_t i = 0; i < v.size(); ++i)
        p.pixels()[i] = static_cast<unsigned short>(std::lround(v[i]));
    return p;
}

int LargestError(const Plane& a, const Plane& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        largest = std::max(largest, std::abs(a.pixels()[i] - b.pixels()[i]));
    return largest;
}

}  // namespace

TEST(Desmear, RunningSumAndRecursiveFormsRemoveReadoutSmear)
{
    const int rows = 64, columns = 40;
    // k = 1/256, which the fixed-point form holds exactly: the last rows gain
    // up to a quarter.
    const double te = 10240.0, tl = 40.0;
    const std::vector<double> x = Scene(rows, columns);
    // Every row gathers k times the signal of all rows above it.
    std::vector<double> smeared(x);
    for (int c = 0; c < columns; ++c) {
        double above = 0;
        for (int r = 0; r < rows; ++r) {
            smeared[static_cast<std::size_t>(r) * columns + c] += tl / te * above;
            above += x[static_cast<std::size_t>(r) * columns + c];
        }
    }
    const Plane truth = Rounded(x, rows, columns);
    const Plane input = Rounded(smeared, rows, columns);
    ASSERT_GT(LargestError(input, truth), 1000);

    const struct
    {
        const char* name;
        int (*form)(CI2Matrix*, double, double, int);
        int tolerance;
    } forms[] = {{"000", &EntSchmierung000, 2}, {"001", &EntSchmierung001, 2}, {"002", &EntSchmierung002, 2},
                 {"003", &EntSchmierung003, 2}, {"004", &EntSchmierung004, 3}, {"005", &EntSchmierung005, 2}};
    for (const auto& f : forms) {
        Plane p(input);
        ASSERT_EQ(f.form(p.view(), te, tl, M), 0) << f.name;
        EXPECT_LE(LargestError(p, truth), f.tolerance) << f.name;
    }

    // Binned: the signal scaled by s and the smear of the summed lines.
    const double ts = 20.0;
    const int n = 3;
    const double h = te + (n - 1) * 0.5 * ts, s = te / h, k = (tl + (n - 1) * ts) / h;
    std::vector<double> binned(x);
    for (int c = 0; c < columns; ++c) {
        double above = 0;
        for (int r = 0; r < rows; ++r) {
            const std::size_t i = static_cast<std::size_t>(r) * columns + c;
            binned[i] = (x[i] + k * above) / s;
            above += x[i];
        }
    }
    Plane p = Rounded(binned, rows, columns);
    ASSERT_EQ(BinningEntSchmierung000(p.view(), te, tl, ts, n, M), 0);
    EXPECT_LE(LargestError(p, truth), 2);
}

TEST(Desmear, ColumnMeanFormsRemoveTheirSmear)
{
    const int rows = 48, columns = 40;
    const std::vector<double> x = Scene(rows, columns);
    std::vector<double> column(columns, 0.0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            column[c] += x[static_cast<std::size_t>(r) * columns + c];
    const Plane truth = Rounded(x, rows, columns);

    // Kodak: a share T_l / T_e of the whole column on a signal weakened by
    // the read-out time.
    const double te = 30000.0, tl = 200.0;
    std::vector<double> kodak(x), binned(x);
    const double te2 = 50000.0, tl2 = 100.0, ts2 = 50.0;
    const int n = 5;
    const double m = te2 / (tl2 + (n - 1) * ts2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(r) * columns + c;
            kodak[i] = (te - tl) / te * x[i] + tl / te * column[c];
            binned[i] = x[i] + column[c] / m;
        }
    Plane k = Rounded(kodak, rows, columns);
    ASSERT_EQ(KodakEntSchmierung000(k.view(), te, tl, M), 0);
    EXPECT_LE(LargestError(k, truth), 2);

    Plane b = Rounded(binned, rows, columns), b2 = Rounded(binned, rows, columns);
    ASSERT_GT(LargestError(b, truth), 100);
    ASSERT_EQ(BinningEntSchmierung001(b.view(), te2, tl2, ts2, n, M), 0);
    EXPECT_LE(LargestError(b, truth), 2);
    ASSERT_EQ(KodakBinningEntSchmierung000(b2.view(), te2, tl2, ts2, n, M), 0);
    EXPECT_EQ(b2.pixels(), b.pixels());
}

TEST(Desmear, RefusesZeroDivisorsAndOddTimesWithThePlaneUnchanged)
{
    const double nan = std::nan("");
    const struct
    {
        const char* name;
        std::function<int(CI2Matrix*)> run;
    } cases[] = {
        {"000 without exposure", [](CI2Matrix* p) { return EntSchmierung000(p, 0.0, 10.0, M); }},
        {"004 without exposure", [](CI2Matrix* p) { return EntSchmierung004(p, 0.0, 10.0, M); }},
        {"005 with a time that is not a number", [=](CI2Matrix* p) { return EntSchmierung005(p, 100.0, nan, M); }},
        {"Kodak with T_e = T_l", [](CI2Matrix* p) { return KodakEntSchmierung000(p, 50.0, 50.0, M); }},
        {"binned sum with h = 0", [](CI2Matrix* p) { return BinningEntSchmierung000(p, 2.0, 1.0, 2.0, -1, M); }},
        {"binned mean without line time", [](CI2Matrix* p) { return BinningEntSchmierung001(p, 9.0, 4.0, -2.0, 3, M); }},
        {"binned mean with R + m = 0", [](CI2Matrix* p) { return BinningEntSchmierung001(p, -8.0, 1.0, 0.0, 1, M); }},
        {"binned sum with infinite T_s",
         [](CI2Matrix* p) { return BinningEntSchmierung000(p, 2.0, 1.0, HUGE_VAL, 3, M); }},
    };
    for (const auto& c : cases) {
        Plane p(8, 5);
        p.randomise(3, M);
        const Plane before(p);
        EXPECT_EQ(c.run(p.view()), -1) << c.name;
        EXPECT_EQ(p.pixels(), before.pixels()) << c.name;
    }
    EXPECT_EQ(EntSchmierung003(nullptr, 1.0, 1.0, M), -1);

    // No smear (T_l = 0) is valid: the input stays, values above M become M.
    for (auto form : {&EntSchmierung000, &EntSchmierung001, &EntSchmierung002, &EntSchmierung003, &EntSchmierung004}) {
        Plane p(6, 4);
        p.randomise(8, M);
        p.at(3, 2) = 20000;
        Plane expected(p);
        expected.at(3, 2) = M;
        ASSERT_EQ(form(p.view(), 100.0, 0.0, M), 0);
        EXPECT_EQ(p.pixels(), expected.pixels());
    }
    // One row: the running forms leave it, the binned sum scales it by s.
    Plane row(1, 3, 1000);
    ASSERT_EQ(EntSchmierung000(row.view(), 100.0, 5.0, M), 0);
    EXPECT_EQ(row.at(0, 1), 1000);
    ASSERT_EQ(BinningEntSchmierung000(row.view(), 100.0, 5.0, 100.0, 3, M), 0);
    EXPECT_EQ(row.at(0, 1), 500);
}

TEST(Desmear, SaturatedPixelsAreExtrapolatedFromTheColumnAbove)
{
    // No smear, so only the saturation handling acts: a ramp of 500 a row.
    Plane p(8, 3);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c)
            p.at(r, c) = static_cast<unsigned short>(9000 + 500 * r);
    p.at(6, 0) = M;      // rows 4 and 2 (11000, 10000) extrapolate to 12000
    p.at(6, 1) = M - 1;  // not saturated
    p.at(2, 2) = M;      // too close to the top: the plain correction
    ASSERT_EQ(EntSchmierung005(p.view(), 100.0, 0.0, M), 0);
    EXPECT_EQ(p.at(6, 0), 12000);
    EXPECT_EQ(p.at(6, 1), M - 1);
    EXPECT_EQ(p.at(2, 2), M);
    // The rows below continue from the replaced value, not from M.
    EXPECT_EQ(p.at(7, 0), 12500);

    // A jump of 8000 or more over the row two above is taken as real.
    Plane q(8, 1);
    for (int r = 0; r < 8; ++r)
        q.at(r, 0) = static_cast<unsigned short>(1000 + 100 * r);
    q.at(6, 0) = M;
    ASSERT_EQ(EntSchmierung005(q.view(), 100.0, 0.0, M), 0);
    EXPECT_EQ(q.at(6, 0), M);
}

TEST(Desmear, InterfaceRunsTheFormOfEachOperation)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(M));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    int ints[1] = {3};
    double doubles[3] = {5000.0, 40.0, 20.0};
    ASSERT_EQ(hi.SetParameter(13001, ints, doubles), 0);
    Plane frame(12, 9);
    frame.randomise(4, 9000);

    const struct
    {
        const char* name;
        std::function<int(CI2Matrix*)> operation;
        std::function<int(CI2Matrix*)> form;
    } cases[] = {
        {"unknown id runs 003", [&](CI2Matrix* p) { return hi.Entschmierung(13100, p); },
         [](CI2Matrix* p) { return EntSchmierung003(p, 5000.0, 40.0, M); }},
        {"13002 runs 000", [&](CI2Matrix* p) { return hi.Entschmierung(13002, p); },
         [](CI2Matrix* p) { return EntSchmierung000(p, 5000.0, 40.0, M); }},
        {"13005 runs the Kodak form", [&](CI2Matrix* p) { return hi.Entschmierung(13005, p); },
         [](CI2Matrix* p) { return KodakEntSchmierung000(p, 5000.0, 40.0, M); }},
        {"binned 13003 runs the column mean", [&](CI2Matrix* p) { return hi.BinningEntschmierung(13003, p); },
         [](CI2Matrix* p) { return BinningEntSchmierung001(p, 5000.0, 40.0, 20.0, 3, M); }},
        {"binned default", [&](CI2Matrix* p) { return hi.BinningEntschmierung(1, p); },
         [](CI2Matrix* p) { return BinningEntSchmierung000(p, 5000.0, 40.0, 20.0, 3, M); }},
        {"Kodak binned", [&](CI2Matrix* p) { return hi.KodakBinningEntschmierung(0, p); },
         [](CI2Matrix* p) { return KodakBinningEntSchmierung000(p, 5000.0, 40.0, 20.0, 3, M); }},
    };
    for (const auto& c : cases) {
        Plane a(frame), b(frame);
        ASSERT_EQ(c.operation(a.view()), 0) << c.name;
        ASSERT_EQ(c.form(b.view()), 0) << c.name;
        EXPECT_EQ(a.pixels(), b.pixels()) << c.name;
    }
    EXPECT_EQ(std::string(hi.SchrittTabelle->Labels[0]), "Start : 12 9 0 0");
    EXPECT_EQ(std::string(hi.SchrittTabelle->Labels[1]), "Ende : 12 9 0 0");

    // A refusal reaches the caller, which takes any non-zero result as failure.
    double noExposure[3] = {0.0, 40.0, 20.0};
    ASSERT_EQ(hi.SetParameter(13001, ints, noExposure), 0);
    Plane p(frame);
    EXPECT_EQ(hi.KodakEntschmierung(0, p.view()), 0);  // T_e = 0 differs from T_l: no divisor is zero
    EXPECT_EQ(hi.Entschmierung(13003, p.view()), -1);
    EXPECT_FALSE(hi.OperationLaeuft);
}
