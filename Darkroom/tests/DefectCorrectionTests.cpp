// Defect corrections: the standard road (fit correction, double columns,
// cluster fill, cluster smoothing) on a noisy mosaic, the offsets every
// record kind is addressed with, the estimators' tie and clamp rules, the
// column correction of binned images, and refusals.
#include "BlemishKorrektur.h"
#include "CBlemishPixel.h"
#include "CTimeTable.h"
#include "DefectScenes.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using darkroom_test::Correct509;
using darkroom_test::DefectScene;
using darkroom_test::Plane;
using darkroom_test::SyncCounts;


TEST(DefectCorrection, StandardRoadRestoresListedDefectsAndNothingElse)
{
    const int rows = 96, columns = 128, noise = 6;
    const Plane clean = DefectScene(rows, columns, 7, noise);
    Plane image(clean);
    CBlemishPixel2 list;
    std::vector<bool> listed(static_cast<std::size_t>(rows * columns), false);
    auto mark = [&](int r, int c, int value) {
        image.at(r, c) = static_cast<unsigned short>(value);
        listed[static_cast<std::size_t>(r * columns + c)] = true;
    };
    // Hot and dead points, some in the first and last rows and columns.
    const int points[][3] = {{20, 20, 16383}, {21, 60, 0}, {1, 50, 16383}, {94, 7, 0},
                             {40, 0, 16383},  {50, 127, 0}, {2, 2, 9000},  {93, 125, 16383}};
    for (const auto& p : points) {
        mark(p[0], p[1], p[2]);
        list.PDV->AddPunktDefekt(p[0], p[1]);
    }
    for (int r = 10; r <= 80; ++r)
        mark(r, 40, 3000);
    list.SDV->AddSpaltenDefekt(40, 10, 80);
    for (int c = 100; c <= 110; ++c)
        mark(60, c, 0);
    list.ZDV->AddZeilenDefekt(60, 100, 110);
    for (int r = 15; r <= 60; ++r) {
        mark(r, 70, 0);
        mark(r, 71, 16383);
    }
    list.DSDV->AddSpaltenDefekt(70, 15, 60);
    for (int r = 30; r < 35; ++r)
        for (int c = 90; c < 95; ++c)
            mark(r, c, 16000);
    list.CDV->AddClusterDefekt(30, 90, 5, 5);
    SyncCounts(list);

    ASSERT_TRUE(Correct509(image.view(), &list));
    darkroom_test::ExpectRestoredOnly(
        image, clean, [&](int r, int c) { return listed[static_cast<std::size_t>(r * columns + c)]; }, 5 * noise);
}

// The interface runs the same road for 509; 503 stops after the point,
// column and row correction, so clusters stay as they were.
TEST(DefectCorrection, TheInterfaceDispatchesTheCorrectionIds)
{
    const Plane clean = DefectScene(64, 64, 9, 5);
    Plane damaged(clean);
    CBlemishPixel2 list;
    damaged.at(20, 20) = 16383;
    list.PDV->AddPunktDefekt(20, 20);
    for (int r = 12; r <= 40; ++r)
        damaged.at(r, 30) = damaged.at(r, 31) = 0;
    list.DSDV->AddSpaltenDefekt(30, 12, 40);
    for (int r = 44; r < 47; ++r)
        for (int c = 10; c < 13; ++c)
            damaged.at(r, c) = 9000;
    list.CDV->AddClusterDefekt(44, 10, 3, 3);
    SyncCounts(list);
    std::unique_ptr<HalmoInterpolationsInterface> interface(CreateHalmoInterpolationsInterface(16383));
    auto& concrete = static_cast<HalmoInterpolationsInterface1&>(*interface);
    int ints[4] = {0, 0, 0, 0};
    double doubles[1] = {0.0};
    ASSERT_GE(interface->SetParameter(509, ints, doubles), 0);

    Plane expected(damaged), image(damaged);
    ASSERT_TRUE(Correct509(expected.view(), &list));
    EXPECT_EQ(concrete.BlemishKorrekturOhneRand(509, image.view(), &list), 0);
    EXPECT_EQ(image.pixels(), expected.pixels());

    Plane partial(damaged);
    EXPECT_EQ(concrete.BlemishKorrekturOhneRand(503, partial.view(), &list), 0);
    EXPECT_NEAR(partial.at(20, 20), clean.at(20, 20), 30);
    EXPECT_EQ(partial.at(45, 11), 9000);
    EXPECT_EQ(partial.at(20, 30), 0);
}

// Which corrections honour the offsets for every record kind.
struct Corrector
{
    const char* name;
    std::function<std::unique_ptr<BlemishKorrektur000>()> make;
};

const Corrector kCorrectors[] = {
    {"2", [] { return std::make_unique<BlemishKorrektur2>(); }},
    {"000", [] { return std::make_unique<BlemishKorrektur000>(); }},
    {"003", [] { return std::make_unique<BlemishKorrektur003>(); }},
    {"007", [] { return std::make_unique<BlemishKorrektur007>(); }},
};

TEST(DefectCorrection, EveryRecordKindIsAddressedThroughTheOffsets)
{
    const int rowOffset = 10, columnOffset = 3;
    for (const Corrector& corrector : kCorrectors) {
        SCOPED_TRACE(corrector.name);
        Plane image(24, 24, 500);
        // Point at image (4, 6), column image 9 rows 2..5, row image 2 columns 14..20;
        // each list also holds a record of its kind that falls before the image.
        image.at(4, 6) = 9000;
        for (int r = 2; r <= 5; ++r)
            image.at(r, 9) = 9000;
        for (int c = 14; c <= 20; ++c)
            image.at(2, c) = 9000;
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(4 + rowOffset, 6 + columnOffset);
        list.PDV->AddPunktDefekt(5, 5);
        list.SDV->AddSpaltenDefekt(9 + columnOffset, 2 + rowOffset, 5 + rowOffset);
        list.SDV->AddSpaltenDefekt(1, 5, 8);
        list.ZDV->AddZeilenDefekt(2 + rowOffset, 14 + columnOffset, 20 + columnOffset);
        list.ZDV->AddZeilenDefekt(8, 5, 8);
        SyncCounts(list);
        auto correction = corrector.make();
        int ints[2] = {rowOffset, columnOffset};
        correction->SetParameter(ints, nullptr);
        ASSERT_EQ(correction->Korrektur(image.view(), &list), 1);
        EXPECT_EQ(image.pixels(), Plane(24, 24, 500).pixels());
        EXPECT_EQ(correction->PunktdefektKorrektur(1), 0);
        EXPECT_EQ(correction->SpaltendefektKorrektur(1), 0);
        EXPECT_EQ(correction->ZeilendefektKorrektur(1), 0);
    }
}

TEST(DefectCorrection, ColumnRunsAreClippedToTheImage)
{
    for (const Corrector& corrector : kCorrectors) {
        SCOPED_TRACE(corrector.name);
        Plane image(16, 16, 500);
        for (int r = 0; r < 16; ++r)
            image.at(r, 8) = 7000;
        image.at(5, 12) = 7000;  // a column record running backwards leaves it
        CBlemishPixel2 list;
        list.SDV->AddSpaltenDefekt(8, -5, 40);
        list.SDV->AddSpaltenDefekt(12, 6, 4);
        SyncCounts(list);
        auto correction = corrector.make();
        ASSERT_EQ(correction->Korrektur(image.view(), &list), 1);
        for (int r = 0; r < 16; ++r)
            EXPECT_EQ(image.at(r, 8), 500) << r;
        EXPECT_EQ(image.at(5, 12), 7000);
    }
}

// Horizontal line 500, 500, 520, [P], 520, 500, 500 in a flat 500 area:
// both lines are equally smooth but disagree.
TEST(DefectCorrection, PointTiesGoVerticalInTheLineCorrectionAndHorizontalInTheDirectional)
{
    auto run = [](BlemishKorrektur000& correction) {
        Plane image(16, 16, 500);
        image.at(8, 6) = image.at(8, 10) = 520;
        image.at(8, 8) = 0;
        CBlemishPixel2 list;
        list.PDV->AddPunktDefekt(8, 8);
        SyncCounts(list);
        correction.Korrektur(image.view(), &list);
        return image.at(8, 8);
    };
    BlemishKorrektur2 lineCorrection;
    BlemishKorrektur003 directional;
    EXPECT_EQ(run(lineCorrection), 500);
    EXPECT_EQ(run(directional), 520);
}

TEST(DefectCorrection, EstimatesAreClampedToTheGreyRange)
{
    for (const Corrector& corrector : kCorrectors) {
        SCOPED_TRACE(corrector.name);
        for (int position : {1, 8}) {
            auto correction = corrector.make();
            correction->MaxGrau = 1000;
            Plane dark(16, 16, 0), bright(16, 16, 4000);
            CBlemishPixel2 list;
            list.PDV->AddPunktDefekt(position, position);
            list.SDV->AddSpaltenDefekt(12, 0, 15);
            SyncCounts(list);
            correction->Korrektur(dark.view(), &list);
            correction->Korrektur(bright.view(), &list);
            EXPECT_EQ(dark.at(position, position), 1);
            EXPECT_EQ(bright.at(position, position), 1000);
            EXPECT_EQ(dark.at(3, 12), 1);
            EXPECT_EQ(bright.at(3, 12), 1000);
        }
    }
}

TEST(DefectCorrection, DirectionalEstimateOfAFlatAreaIsExactWithQualityOne)
{
    Plane image(16, 16, 777);
    BlemishKorrektur007 fit;
    ASSERT_EQ(fit.KorrekturBildInit(image.view()), 1);
    for (int step : {1, 16, 17, 15}) {
        EXPECT_EQ(fit.RichtungsKorrektur(&image.at(8, 8), step), 777);
        EXPECT_EQ(fit.LastQuality, 1.0);
        EXPECT_EQ(fit.RichtungsKorrektur(&image.at(1, 8), step), 777);  // near the top: directional form
    }
}

TEST(DefectCorrection, DoubleColumnsInAFlatAreaAndOutsideTheMargins)
{
    auto run = [](BlemishDSKorrektur000& correction, int column) {
        Plane image(40, 40, 1000);
        for (int r = 0; r < 40; ++r)
            image.at(r, column) = image.at(r, column + 1) = 0;
        CBlemishPixel2 list;
        list.DSDV->AddSpaltenDefekt(column, 2, 37);
        SyncCounts(list);
        EXPECT_EQ(correction.Korrektur(image.view(), &list), 1);
        return image;
    };
    BlemishDSKorrektur000 plain;
    BlemishDSKorrektur004 weighted;
    const Plane a = run(plain, 15), b = run(weighted, 15);
    for (int r = 0; r < 40; ++r) {
        const bool inside = r >= 9 && r <= 30;
        for (int c : {15, 16}) {
            EXPECT_EQ(a.at(r, c), inside ? 1000 : 0) << r;
            EXPECT_TRUE(inside ? (b.at(r, c) == 1000 || b.at(r, c) == 999) : b.at(r, c) == 0) << r;
        }
    }
    for (int column : {8, 30}) {  // the pair reaches the 9-pixel margins
        const Plane untouched = run(weighted, column);
        EXPECT_EQ(untouched.at(20, column), 0);
        EXPECT_EQ(untouched.at(20, column + 1), 0);
    }
}

TEST(DefectCorrection, ClusterFillLeavesBorderClustersAndFillsAFlatPixelFromItsColour)
{
    Plane image(20, 20, 500);
    for (int r = 0; r < 20; r += 2)
        for (int c = 0; c < 20; ++c)
            image.at(r, c) = 800;  // even rows another colour
    const Plane clean(image);
    image.at(9, 9) = 4000;
    image.at(3, 10) = 4000;  // its box reaches into the outer 4 rows
    CBlemishPixel2 list;
    list.CDV->AddClusterDefekt(9, 9, 1, 1);
    list.CDV->AddClusterDefekt(3, 10, 1, 1);
    SyncCounts(list);
    BlemishClusterKorrektur3 fill;
    ASSERT_EQ(fill.Korrektur(image.view(), &list), 1);
    EXPECT_EQ(image.at(9, 9), 500);
    EXPECT_EQ(image.at(3, 10), 4000);
    image.at(3, 10) = clean.at(3, 10);
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            EXPECT_EQ(image.at(r, c), clean.at(r, c)) << r << "," << c;
}

TEST(DefectCorrection, ClusterSmoothingReplacesOnlyMarkedPixelsThatStandOut)
{
    Plane image(16, 16, 1000);
    image.at(6, 6) = 3000;  // marked, stands out: becomes the mean
    image.at(7, 8) = 1200;  // marked, smallest contrast exactly 400: stays
    image.at(7, 7) = 3000;  // in the box but not marked: stays
    const unsigned char mask[] = {1, 0, 0, 0, 0, 1};
    CBlemishPixel2 list;
    list.CDV->AddClusterDefekt(6, 6, 2, 3, mask, 3);
    SyncCounts(list);
    BlemishClusterGlaettung2 smoothing;
    ASSERT_EQ(smoothing.Glaettung(image.view(), &list), 1);
    EXPECT_EQ(image.at(6, 6), 1000);
    EXPECT_EQ(image.at(7, 8), 1200);
    EXPECT_EQ(image.at(7, 7), 3000);
}

TEST(DefectCorrection, BinnedColumnCorrectionRestoresTheBinnedColumnOfASensorColumn)
{
    // A binned image linear along its rows, with binned column 5 spoiled
    // over binned rows 4 to 11: sensor column 10, rows 10 to 20, binned by 2.
    Plane clean(24, 32);
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 32; ++c)
            clean.at(r, c) = static_cast<unsigned short>(1000 + 10 * c);
    auto spoiled = [&] {
        Plane image(clean);
        for (int r = 4; r <= 11; ++r)
            image.at(r, 5) = 9000;
        return image;
    };
    auto inRun = [](int r, int c) { return c == 5 && r >= 4 && r <= 11; };
    auto listWithColumn = [](int column) {
        auto list = std::make_unique<CBlemishPixel2>();
        list->SDV->AddSpaltenDefekt(column, 10, 20);
        SyncCounts(*list);
        return list;
    };
    std::unique_ptr<HalmoInterpolationsInterface> owner(CreateHalmoInterpolationsInterface(16383));
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);

    Plane image = spoiled();
    ASSERT_EQ(hi.BlemishKorrekturSpalte(509, 2, 2, image.view(), listWithColumn(10).get()), 0);
    darkroom_test::ExpectRestoredOnly(image, clean, inRun, 0);
    EXPECT_STREQ(hi.SchrittTabelle->Labels[1], "Spaltenkorrektur");

    // Column 11 is no multiple of the factor: passed over, unless binning
    // defect mode 1 (the default) shifts the columns by factor - 1.
    image.pixels() = spoiled().pixels();
    ASSERT_EQ(hi.BlemishKorrekturSpalte(509, 2, 2, image.view(), listWithColumn(11).get()), 0);
    EXPECT_EQ(image.pixels(), spoiled().pixels());
    ASSERT_EQ(hi.BlemishKorrekturSpalte2(509, 2, 2, image.view(), listWithColumn(11).get()), 0);
    darkroom_test::ExpectRestoredOnly(image, clean, inRun, 0);
    // The shift lasts for that call only.
    image.pixels() = spoiled().pixels();
    ASSERT_EQ(hi.BlemishKorrekturSpalte(509, 2, 2, image.view(), listWithColumn(10).get()), 0);
    darkroom_test::ExpectRestoredOnly(image, clean, inRun, 0);

    EXPECT_EQ(hi.BlemishKorrekturSpalte(509, 0, 2, image.view(), listWithColumn(10).get()), -1);
    EXPECT_EQ(hi.BlemishKorrekturSpalte(509, 2, 2, image.view(), nullptr), -1);
}

TEST(DefectCorrection, MissingOrTooSmallInputsAreRefusedUntouched)
{
    CBlemishPixel2 list;
    list.PDV->AddPunktDefekt(2, 2);
    list.CDV->AddClusterDefekt(2, 2, 1, 1);
    list.DSDV->AddSpaltenDefekt(2, 0, 4);
    SyncCounts(list);
    Plane tiny(5, 5, 0);
    Plane six(6, 6, 0);
    for (const Corrector& corrector : kCorrectors) {
        auto correction = corrector.make();
        EXPECT_EQ(correction->Korrektur(tiny.view(), &list), -1) << corrector.name;
        EXPECT_EQ(correction->Korrektur(nullptr, &list), -1) << corrector.name;
        EXPECT_EQ(correction->Korrektur(six.view(), nullptr), -1) << corrector.name;
    }
    // The directional estimators read three diagonal steps and need seven rows.
    BlemishKorrektur007 fit;
    EXPECT_EQ(fit.Korrektur(six.view(), &list), -1);
    BlemishDSKorrektur004 doubleColumns;
    BlemishClusterKorrektur3 fill;
    BlemishClusterGlaettung2 smoothing;
    EXPECT_EQ(doubleColumns.Korrektur(nullptr, &list), -1);
    EXPECT_EQ(fill.Korrektur(tiny.view(), nullptr), -1);
    EXPECT_EQ(smoothing.Glaettung(nullptr, &list), -1);
    EXPECT_EQ(tiny.pixels(), Plane(5, 5, 0).pixels());
}

} // namespace
