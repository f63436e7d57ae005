#include "BezierKurven.h"
#include "BildAlgorithmenInterface1.h"
#include "CTimeTable.h"
#include "DaempfungsLut000.h"
#include "RekursiverTiefpass.h"
#include "TestImages.h"
#include "WurzelLuts000.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

std::vector<int> Entries(const unsigned short* table, int count)
{
    return std::vector<int>(table, table + count);
}

Plane Pixels(std::vector<int> values)
{
    Plane p(1, static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        p.at(0, static_cast<int>(i)) = static_cast<unsigned short>(values[i]);
    return p;
}

// A filter with the interface's default parameters.
template <typename Filter>
std::unique_ptr<Filter> Defaults()
{
    auto filter = std::make_unique<Filter>();
    EXPECT_EQ(filter->Init2(12, 6, 1, 6, 6), 0);
    return filter;
}

}  // namespace

TEST(BezierCurves, EndsCountsAndStraightLines)
{
    std::vector<unsigned short> table(12, 999);
    EXPECT_EQ(CreateKubischeBezierKurve001(5, 7, 3.0f, 3.0f, 1, table.data()), -1);
    EXPECT_EQ(table[0], 999);
    EXPECT_EQ(CreateKubischeBezierKurve001(5, 7, 3.0f, 3.0f, 2, table.data()), 0);
    EXPECT_EQ(Entries(table.data(), 3), (std::vector<int>{5, 7, 999}));
    // Handles on the straight line between the ends give the line itself.
    EXPECT_EQ(CreateKubischeBezierKurve001(0, 9, 1.0f, 1.0f, 10, table.data()), 0);
    EXPECT_EQ(Entries(table.data(), 11), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 999}));
    // Values below 0 are clamped.
    EXPECT_EQ(CreateKubischeBezierKurve001(0, 0, -30.0f, 30.0f, 4, table.data()), 0);
    EXPECT_EQ(Entries(table.data(), 4), (std::vector<int>{0, 0, 0, 0}));

    std::fill(table.begin(), table.end(), 999);
    EXPECT_EQ(CreateKubischeBezierKurve000(3, 40, 2.0f, 2.0f, 1, table.data()), 0);
    EXPECT_EQ(table[0], 40);
    EXPECT_EQ(CreateKubischeBezierKurve000(3, 40, 2.0f, 2.0f, 0, table.data()), 0);
    EXPECT_EQ(CreateKubischeBezierKurve000(0, 100, 10.0f, 10.0f, 10, table.data()), 0);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[9], 100);
    EXPECT_EQ(table[10], 999);
    for (int i = 1; i < 9; ++i)
        EXPECT_LE(table[i - 1], table[i]);
}

TEST(BezierCurves, PolygonBreaksWhereTheTangentsCross)
{
    std::vector<unsigned short> table(12, 999);
    EXPECT_EQ(CreatePolygonKubischerBezierKurve000(0, 100, 1.0f, 20.0f, 11, table.data()), 0);
    EXPECT_EQ(Entries(table.data(), 12), (std::vector<int>{0, 1, 2, 3, 4, 0, 20, 40, 60, 80, 100, 999}));
    // Parallel tangents break at the last entry.
    EXPECT_EQ(CreatePolygonKubischerBezierKurve000(0, 50, 2.0f, 2.0f, 6, table.data()), 0);
    EXPECT_EQ(Entries(table.data(), 6), (std::vector<int>{0, 2, 4, 6, 8, 50}));
    EXPECT_EQ(CreatePolygonKubischerBezierKurve000(0, 50, 2.0f, 2.0f, 0, table.data()), 0);
}

TEST(DampingTables, IdentityUpTo16ThenCurve)
{
    DaempfungsLut000 lut;
    EXPECT_EQ(lut.Lut, nullptr);
    EXPECT_EQ(lut.CreateLutDaempfung(16), 0);
    EXPECT_EQ(Entries(lut.Lut, 17), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(lut.CreateLutDaempfung(17), 0);
    EXPECT_EQ(lut.Size, 17);
    EXPECT_EQ(lut.Lut[1], 0);
    EXPECT_EQ(lut.CreateLutDaempfung(64), 0);
    EXPECT_EQ(Entries(lut.Lut, 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(lut.Lut[8], 2);
    EXPECT_EQ(lut.Lut[64], 64);
    for (int i = 1; i <= 64; ++i) {
        EXPECT_LE(lut.Lut[i], i);
        EXPECT_LE(lut.Lut[i - 1], lut.Lut[i]);
    }
    const unsigned short* kept = lut.Lut;
    EXPECT_EQ(lut.UpdateLutDaempfung(64), 0);
    EXPECT_EQ(lut.Lut, kept);
    EXPECT_EQ(lut.CreateLutDaempfung(-1), -1);
    EXPECT_EQ(lut.Lut, kept);

    DaempfungsLut000 fresh;
    EXPECT_EQ(fresh.UpdateLutDaempfung(0), 0);
    ASSERT_NE(fresh.Lut, nullptr);
    EXPECT_EQ(fresh.Lut[0], 0);
}

TEST(DampingTables, InterfaceCurveTakesItsKneeAndSlopes)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    std::vector<unsigned short> table(70, 999);
    double p[5] = {0.5, 0.5, 1.0, 1.0, 1.0};
    EXPECT_EQ(algorithms->CreateDaempfungsLut(16, p, table.data(), 0), 0);
    EXPECT_EQ(table[16], 16);
    EXPECT_EQ(table[17], 999);

    // The damping object's own curve: knee n / 8 at value n / 32, slopes 0,
    // 0.5 and 1.
    double own[5] = {0.125, 0.25, 0.0, 0.5, 1.0};
    EXPECT_EQ(algorithms->CreateDaempfungsLut(64, own, table.data(), 0), 0);
    DaempfungsLut000 lut;
    lut.CreateLutDaempfung(64);
    EXPECT_EQ(Entries(table.data(), 65), Entries(lut.Lut, 65));
    // A knee beyond the table is put at its end.
    double beyond[5] = {3.0, 0.5, 1.0, 1.0, 1.0};
    EXPECT_EQ(algorithms->CreateDaempfungsLut(40, beyond, table.data(), 0), 0);
    EXPECT_EQ(table[40], 20);
    EXPECT_EQ(algorithms->CreateDaempfungsLut(40, nullptr, table.data(), 0), -1);
}

TEST(RootTables, FollowTheSquareRootAroundTheKnee)
{
    WurzelLuts000 luts;
    EXPECT_EQ(luts.MaxGrey, 16383);
    EXPECT_EQ(luts.CreateLutWurzel(64, 3, 5, 255), 0);
    EXPECT_EQ(luts.RootLut[64], 8);
    EXPECT_EQ(luts.RootLut[100], 10);
    EXPECT_EQ(luts.RootLut[0], 0);
    EXPECT_EQ(luts.InverseRootLut[63], 32);
    EXPECT_EQ(luts.InverseRootLut[64], 32);
    EXPECT_EQ(luts.InverseRootLut[100], 26);
    const unsigned short* kept = luts.RootLut;
    EXPECT_EQ(luts.UpdateLutWurzel(64, 3, 5, 255), 0);
    EXPECT_EQ(luts.RootLut, kept);
    EXPECT_EQ(luts.UpdateLutWurzel(64, 4, 5, 255), 0);
    EXPECT_EQ(luts.RootLut[64], 16);
    // A knee of 0 counts as 1.
    EXPECT_EQ(luts.CreateLutWurzel(0, 0, 2, 16), 0);
    EXPECT_EQ(luts.InverseRootLut[0], 4);
    EXPECT_EQ(luts.InverseRootLut[16], 1);
    EXPECT_EQ(luts.RootLut[16], 4);
    EXPECT_EQ(luts.CreateLutWurzel(1, 0, 2, -1), -1);
    EXPECT_EQ(luts.MaxGrey, 16);
}

TEST(RecursiveLowPass, TablesFollowTheKnee)
{
    auto filter = Defaults<RekursiverTiefpassmDW000>();
    const auto t = filter->GetTables();
    EXPECT_EQ(t.max, 4095);
    EXPECT_EQ(t.g, 4096);
    EXPECT_EQ(t.threshold[64], 64);
    EXPECT_EQ(t.threshold[100], 80);
    EXPECT_EQ(t.threshold[4095], 511);
    EXPECT_EQ(t.factor[64], 64);
    EXPECT_EQ(t.factor[100], 51);
    EXPECT_EQ(t.factor[4095], 8);
    // A knee of 0 and shifts the blend cannot hold are refused.
    EXPECT_EQ(filter->Init2(12, 6, 0, 6, 6), -1);
    EXPECT_EQ(filter->Init2(17, 6, 1, 6, 6), -1);
    EXPECT_EQ(filter->Init2(12, 6, 1, 26, 6), -1);
    EXPECT_EQ(filter->GetTables().threshold[100], 80);
    // The constructor's parameters.
    RekursiverTiefpassmDW000 constructed;
    EXPECT_EQ(constructed.GetTables().max, 16383);
    EXPECT_EQ(constructed.GetTables().threshold[0], 1024);
}

TEST(RecursiveLowPass, BlendMovesTheImageTowardTheReference)
{
    auto filter = Defaults<RekursiverTiefpassmDW000>();
    Plane reference = Pixels({40, 500, 30, 100, 5000});
    Plane image = Pixels({50, 500, 94, 5000, 4095});
    EXPECT_EQ(filter->Filterung2(32, reference.view(), image.view()), 0);
    // 40 and 50 blend to 45; equal pixels stay; a difference of 64 at an
    // index of 64 or less passes unchanged; values above 4095 count as 4095.
    EXPECT_EQ(image.row(0), (std::vector<int>{45, 500, 94, 5000, 4095}));
    EXPECT_EQ(reference.row(0), (std::vector<int>{40, 500, 30, 100, 5000}));

    Plane intoReference = Pixels({40, 500, 30, 100, 5000});
    Plane source = Pixels({50, 500, 94, 5000, 4095});
    EXPECT_EQ(filter->Filterung2_1(32, intoReference.view(), source.view()), 0);
    EXPECT_EQ(intoReference.row(0), (std::vector<int>{45, 500, 94, 4095, 4095}));
    EXPECT_EQ(source.row(0), (std::vector<int>{50, 500, 94, 5000, 4095}));

    Plane both = Pixels({40, 30});
    Plane bothImage = Pixels({50, 94});
    EXPECT_EQ(filter->Filterung2_2(32, both.view(), bothImage.view()), 0);
    EXPECT_EQ(both.row(0), (std::vector<int>{45, 94}));
    EXPECT_EQ(bothImage.row(0), (std::vector<int>{45, 94}));

    Plane other(1, 4);
    EXPECT_EQ(filter->Filterung2(32, reference.view(), other.view()), -1);
    EXPECT_EQ(other.row(0), (std::vector<int>{0, 0, 0, 0}));
}

TEST(RecursiveLowPass, ClassesPickTheirTableIndexAndPasses)
{
    // Reference 300, image 200: the index is 300 (000), 200 (001) or 250.
    auto f0 = Defaults<RekursiverTiefpassmDW000>();
    const auto t = f0->GetTables();
    const auto blend = [&](int j) {
        const long long k = (32LL * (4096 - t.factor[j] * 100)) >> 12;
        return static_cast<int>((k * 300 + (64 - k) * 200) >> 6);
    };
    auto f3 = Defaults<RekursiverTiefpassmDW003>();
    int results[4] = {};
    for (int c = 0; c < 4; ++c) {
        Plane r = Pixels({300});
        Plane i = Pixels({200});
        if (c == 0)
            f3->RekursiverTiefpassmDW000::Filterung2(32, r.view(), i.view());
        else if (c == 1)
            f3->RekursiverTiefpassmDW001::Filterung2(32, r.view(), i.view());
        else if (c == 2)
            f3->RekursiverTiefpassmDW002::Filterung2(32, r.view(), i.view());
        else
            f3->Filterung2(32, r.view(), i.view());
        results[c] = i.at(0, 0);
    }
    EXPECT_EQ(results[0], blend(300));
    EXPECT_EQ(results[1], blend(200));
    EXPECT_EQ(results[2], blend(250));
    // The second pass blends the first result z with the image once more.
    const int z = results[2];
    const int j2 = (z + 200) >> 1;
    const long long k2 = (32LL * (4096 - t.factor[j2] * (z - 200))) >> 12;
    EXPECT_EQ(results[3], static_cast<int>((k2 * z + (64 - k2) * 200) >> 6));
}

TEST(RecursiveLowPass, WeightsGrowWhilePixelsStayAndRestartOnChange)
{
    auto filter = Defaults<RekursiverTiefpassmDW004>();
    Plane weights(1, 2);
    EXPECT_EQ(filter->InitTPBild(weights.view()), 0);
    EXPECT_EQ(weights.row(0), (std::vector<int>{32, 32}));
    std::vector<int> seen;
    for (int step = 0; step < 6; ++step) {
        Plane r = Pixels({700, 700});
        Plane i = Pixels({700, 700});
        EXPECT_EQ(filter->Filterung2(weights.view(), r.view(), i.view()), 0);
        seen.push_back(weights.at(0, 0));
    }
    EXPECT_EQ(seen, (std::vector<int>{42, 47, 50, 52, 53, 54}));
    Plane r = Pixels({700, 700});
    Plane i = Pixels({700, 2000});
    EXPECT_EQ(filter->Filterung2_2(weights.view(), r.view(), i.view()), 0);
    EXPECT_EQ(weights.row(0), (std::vector<int>{55, 32}));
    EXPECT_EQ(r.row(0), (std::vector<int>{700, 2000}));
    EXPECT_EQ(i.row(0), (std::vector<int>{700, 2000}));
    Plane wrong(1, 3);
    EXPECT_EQ(filter->Filterung2(wrong.view(), r.view(), i.view()), -1);

    // The damped class needs its damping table.
    auto damped = Defaults<RekursiverTiefpassmDW005>();
    EXPECT_EQ(damped->InitTPBild(weights.view()), 0);
    EXPECT_EQ(damped->Filterung2(weights.view(), r.view(), i.view()), -1);
    EXPECT_EQ(damped->InitLutD(), 0);
    Plane dr = Pixels({40, 700});
    Plane di = Pixels({50, 700});
    EXPECT_EQ(damped->Filterung2(weights.view(), dr.view(), di.view()), 0);
    // Difference 10 at index 45: damping entry of 640 is below 640, so the
    // share is at least that of class 004.
    EXPECT_GE(di.at(0, 0), 44);
    EXPECT_LE(di.at(0, 0), 45);
    EXPECT_EQ(di.at(0, 1), 700);
}

TEST(RecursiveLowPass, SingleShiftFormKeepsTheLowBitsUnclamped)
{
    auto filter = Defaults<RekursiverTiefpassmDW000>();
    Plane r = Pixels({40, 4095});
    Plane i = Pixels({50, 4095});
    EXPECT_EQ(filter->Filterung(32, r.view(), i.view()), 0);
    // K = 32 (4096 - 640) = 110592; (K 40 + (2^18 - K) 50) >> 18 = 45.
    EXPECT_EQ(i.row(0), (std::vector<int>{45, 4095}));
}

TEST(RecursiveLowPassInterface, NothingBeforeTheFirstStartThenASequence)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    auto& concrete = static_cast<BildAlgorithmenInterface1&>(*algorithms);
    Plane image = Pixels({40, 700, 100});
    Plane out(1, 3, 9);
    EXPECT_EQ(algorithms->RekursiverTiefpassStep(image.view(), 0), 1);
    EXPECT_EQ(algorithms->GetRekursivenTiefpassReferenz(out.view(), 0), 1);
    EXPECT_EQ(algorithms->GetRekursivenTiefpassTPBild(out.view(), 0), 1);
    EXPECT_EQ(image.row(0), (std::vector<int>{40, 700, 100}));
    EXPECT_EQ(concrete.LowPass, nullptr);

    EXPECT_EQ(algorithms->InitRekursivenTiefpassReferenz(image.view(), 0), 0);
    EXPECT_STREQ(algorithms->GetZeittabelle()->Labels[1], "InitRekursivenTiefpassReferenz");
    EXPECT_EQ(algorithms->GetRekursivenTiefpassTPBild(out.view(), 0), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{32, 32, 32}));

    // Defaults: class 2, mode 2 (into both), strength 32.
    Plane next = Pixels({50, 700, 300});
    EXPECT_EQ(algorithms->RekursiverTiefpassStep(next.view(), -1), 0);
    EXPECT_STREQ(algorithms->GetZeittabelle()->Labels[1], "RekursiverTiefpassStep");
    EXPECT_EQ(next.row(0), (std::vector<int>{45, 700, 300}));
    EXPECT_EQ(algorithms->GetRekursivenTiefpassReferenz(out.view(), 0), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{45, 700, 300}));

    // Class 4 changes the weights; a class beyond 5 blends as class 0 and,
    // in mode 0, copies the image into the reference.
    EXPECT_EQ(algorithms->RekursiverTiefpassStep(next.view(), 4), 0);
    EXPECT_EQ(algorithms->GetRekursivenTiefpassTPBild(out.view(), 0), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{42, 42, 42}));
    int ints[8] = {0, 12, 6, 32, 6, 1, 6, 2};
    algorithms->SetParameter(1100, ints, nullptr);
    Plane jump = Pixels({45, 2000, 300});
    EXPECT_EQ(algorithms->RekursiverTiefpassStep(jump.view(), 9), 0);
    EXPECT_EQ(algorithms->GetRekursivenTiefpassReferenz(out.view(), 0), 0);
    EXPECT_EQ(out.row(0), jump.row(0));
    Plane wrong(3, 1);
    EXPECT_EQ(algorithms->GetRekursivenTiefpassReferenz(wrong.view(), 0), 1);
    EXPECT_EQ(algorithms->RekursiverTiefpassStep(wrong.view(), 2), 0);

    // A new start keeps the filter object and renews the images.
    RekursiverTiefpassmDW005* kept = concrete.LowPass;
    Plane bigger(2, 2, 7);
    EXPECT_EQ(algorithms->InitRekursivenTiefpassReferenz(bigger.view(), 0), 0);
    EXPECT_EQ(concrete.LowPass, kept);
    EXPECT_EQ(algorithms->GetRekursivenTiefpassReferenz(out.view(), 0), 1);
    EXPECT_EQ(algorithms->InitRekursivenTiefpassReferenz(nullptr, 0), -1);
}
