#include "CBlemishPixel.h"
#include "ColourReferenceChart.h"
#include "HalmoInterpolationsInterface.h"
#include "MacAnpassung.h"
#include "MacAnpassungFM.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using darkroom_test::Plane;

namespace {

constexpr int kRows = 48;
constexpr int kColumns = 64;

// A smooth colour scene seen through an R G / G B mosaic, one hot pixel.
Plane Mosaic()
{
    Plane raw(kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const int phase = (r % 2) * 2 + c % 2;
            const int base = phase == 0 ? 3000 + 20 * c : phase == 3 ? 1500 + 15 * r : 2500 + 10 * (r + c);
            raw.at(r, c) = static_cast<unsigned short>(base);
        }
    raw.at(21, 30) = 16000;
    return raw;
}

struct Developed
{
    Plane raw = Mosaic();
    Plane red{kRows - 8, kColumns - 8}, green{kRows - 8, kColumns - 8}, blue{kRows - 8, kColumns - 8};
    CBereich_Offset region;
    std::unique_ptr<MacAnpassung> adapter;

    Developed()
    {
        region.Init2(4, 4, kColumns - 5, kRows - 5, 0);
        region.KeepPosition = true;
        adapter = std::make_unique<MacAnpassung>(raw.pixels().data(), red.pixels().data(), green.pixels().data(),
                                                 blue.pixels().data(), &region, kColumns, kRows);
    }
};

std::vector<int> Ints(HalmoInterpolationsInterface& i, int id)
{
    int ni = 0, nd = 0;
    i.GetParameterLen(id, ni, nd);
    std::vector<int> ints(static_cast<std::size_t>(ni));
    std::vector<double> doubles(static_cast<std::size_t>(nd) + 1);
    i.GetParameter(id, ints.data(), doubles.data());
    return ints;
}

int g_calls = 0;
int CountingStop(int, int)
{
    ++g_calls;
    return 1;
}

}  // namespace

TEST(ColourAdapter, InterpolateSetsItsBlocksAndDevelopsLikeTheInterface)
{
    Developed d;
    const auto before = Ints(*d.adapter->interpolation, 2000);
    ASSERT_EQ(d.adapter->Interpolate(), 0);
    const auto demosaic = Ints(*d.adapter->interpolation, 2000);
    const std::vector<int> expected = {1, 1, before[2], before[3], 10, 8, 100, 1};
    EXPECT_EQ(std::vector<int>(demosaic.begin(), demosaic.begin() + 8), expected);
    const auto sieve = Ints(*d.adapter->interpolation, 4001);
    EXPECT_EQ(sieve, std::vector<int>({0, 20, 4000, 5000, 0, 20, 4000, 5000}));
    // The region's flag was cleared in the adapter's copy only.
    EXPECT_FALSE(d.adapter->region.KeepPosition);
    EXPECT_TRUE(d.region.KeepPosition);

    // The same development by hand on a fresh interface.
    std::unique_ptr<HalmoInterpolationsInterface> hand(CreateHalmoInterpolationsInterface(16383));
    std::vector<double> doubles(8);
    auto ints = Ints(*hand, 2000);
    hand->GetParameter(2000, ints.data(), doubles.data());
    for (int i : {0, 1, 4, 5, 6, 7})
        ints[static_cast<std::size_t>(i)] = expected[static_cast<std::size_t>(i)];
    hand->SetParameter(2000, ints.data(), doubles.data());
    int ranges[8] = {0, 20, 4000, 5000, 0, 20, 4000, 5000};
    hand->SetParameter(4001, ranges, doubles.data());
    Plane raw = Mosaic();
    Plane r(kRows - 8, kColumns - 8), g(r), b(r);
    CBereich_Offset region;
    region.Init2(4, 4, kColumns - 5, kRows - 5, 0);
    region.KeepPosition = false;
    ASSERT_EQ(hand->BayermaskenInterpolation(2133, &region, raw.view(), r.view(), g.view(), b.view()), 0);
    EXPECT_EQ(d.red.pixels(), r.pixels());
    EXPECT_EQ(d.green.pixels(), g.pixels());
    EXPECT_EQ(d.blue.pixels(), b.pixels());
    EXPECT_NE(d.green.at(10, 10), 0);
}

TEST(ColourAdapter, ProgressCallbackRunsToTheEndOrStopsTheDemosaic)
{
    Developed quiet;
    ASSERT_EQ(quiet.adapter->SetProgressFunction(reinterpret_cast<void*>(&ProgressBarCallBack)), 0);
    EXPECT_EQ(quiet.adapter->Interpolate(), 0);
    EXPECT_EQ(Ints(*quiet.adapter->interpolation, 1003).at(0), 1);

    Developed stopped;
    g_calls = 0;
    stopped.adapter->SetProgressFunction(reinterpret_cast<void*>(&CountingStop));
    EXPECT_NE(stopped.adapter->Interpolate(), 0);
    EXPECT_GE(g_calls, 1);
}

TEST(ColourAdapter, DefectRemovalRunsTheInterfaceSearchAndCorrectionEachCall)
{
    Developed d;
    EXPECT_EQ(d.adapter->RemoveBadPixels(), 0);
    const auto search = Ints(*d.adapter->interpolation, 251);
    EXPECT_EQ(search.at(9), 100);
    EXPECT_EQ(search.at(10), 500);
    EXPECT_EQ(d.adapter->RemoveBadPixelsNew(), 0);

    // The same search and correction by hand, twice.
    std::unique_ptr<HalmoInterpolationsInterface> hand(CreateHalmoInterpolationsInterface(16383));
    std::vector<double> doubles(8);
    auto ints = Ints(*hand, 251);
    hand->GetParameter(251, ints.data(), doubles.data());
    ints[9] = 100;
    ints[10] = 500;
    hand->SetParameter(251, ints.data(), doubles.data());
    Plane raw = Mosaic();
    int correction = 0;
    for (int pass = 0; pass < 2; ++pass) {
        CBlemishPixel2 list(10000);
        hand->BlinkerSuchen(259, raw.view(), &list);
        correction = hand->BlemishKorrektur(509, raw.view(), &list);
    }
    EXPECT_EQ(d.raw.pixels(), raw.pixels());

    CBlemishPixel2 list(10000);
    CBlemishPixel2 same(10000);
    EXPECT_EQ(d.adapter->RemoveBlemishes(&list), hand->BlemishKorrektur(509, raw.view(), &same));
    EXPECT_EQ(d.adapter->RemoveBlemishes(&list), correction);
}

TEST(ColourAdapter, CalibrationFromPatchesGivesTheMatrixAndXyzPlanes)
{
    using namespace colour_test;
    Chart chart;
    MacAnpassungFM fm;
    EXPECT_EQ(fm.excludeMask.Count, 240);
    fm.chartType = 3;
    fm.whitePatch = kWhitePatch;
    fm.calibrationColour = kD50;
    fm.InitAusblendVektor(24);
    for (int k = 0; k < chart.xyz.Count; ++k) {
        const double* v = chart.xyz.GetElement(k)->Values;
        fm.chartReference.AddXYZ(v[0], v[1], v[2]);
    }
    ASSERT_EQ(fm.FarbkalibrierungAusVektor(&chart.rgb), 0);
    EXPECT_EQ(fm.labErrors.Count, 24);
    const auto balanced = chart.Balanced();
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fm.matrix.Elements[i], balanced[static_cast<std::size_t>(i)], 1e-5) << i;

    // The sensor white goes to the calibration colour; values outside
    // 0 ... 65535 are stored at the ends.
    Plane r({{10000, 0, 65535, 0}}), g({{10000, 0, 65535, 0}}), b({{10000, 0, 65535, 60000}});
    Plane x(1, 4, 7), y(1, 4, 7), z(1, 4, 7);
    ASSERT_EQ(fm.FarbtransformationRGBnachXYZ(r.view(), g.view(), b.view(), x.view(), y.view(), z.view()), 0);
    EXPECT_NEAR(x.at(0, 0), 9642, 1);
    EXPECT_NEAR(y.at(0, 0), 10000, 1);
    EXPECT_NEAR(z.at(0, 0), 8249, 1);
    EXPECT_EQ(y.at(0, 1), 0);
    EXPECT_EQ(y.at(0, 2), 65535);  // Y = 65535 x 1.0
    EXPECT_EQ(x.at(0, 2), std::min(65535, int(65535 * kD50.X)));
    double X = 0, Y = 0, Z = 0;
    fm.colourManagement->TransformationXYZ(0, 0, 60000, X, Y, Z);
    const double values[3] = {X, Y, Z};
    Plane* outs[3] = {&x, &y, &z};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(outs[k]->at(0, 3), values[k] < 0 ? 0 : values[k] > 65535 ? 65535 : int(values[k])) << k;

    // Planes of another size: refused, nothing written.
    Plane small(1, 3, 7);
    EXPECT_EQ(fm.FarbtransformationRGBnachXYZ(r.view(), g.view(), b.view(), x.view(), small.view(), z.view()), -1);
    EXPECT_EQ(small.at(0, 0), 7);
    EXPECT_EQ(fm.FarbkalibrierungAusVektor(nullptr), -1);
    EXPECT_EQ(fm.FarbkalibrierungAusBild(nullptr), -1);
}

TEST(ColourAdapter, CalibrationFromAChartImageSearchesItsCellGrid)
{
    // The 24 patches as 12 x 12 cells of an R G / G B mosaic, patch k in
    // cell column k / 4, cell row k % 4, at 14 bits.
    using namespace colour_test;
    Chart chart;
    constexpr int kCell = 12;
    constexpr double kScale = 8000.0;
    Plane mosaic(4 * kCell, 6 * kCell);
    Sensor_RGBVektor rounded(24);
    for (int k = 0; k < 24; ++k) {
        const double* v = chart.rgb.GetElement(k)->Values;
        int level[3];
        for (int c = 0; c < 3; ++c)
            level[c] = static_cast<int>(std::lround(v[c] * kScale));
        rounded.AddRGB(level[0], level[1], level[2]);
        for (int r = 0; r < kCell; ++r)
            for (int c = 0; c < kCell; ++c) {
                const int row = (k % 4) * kCell + r;
                const int column = (k / 4) * kCell + c;
                const int site = row % 2 == 0 && column % 2 == 0 ? 0 : row % 2 == 1 && column % 2 == 1 ? 2 : 1;
                mosaic.at(row, column) = static_cast<unsigned short>(level[site]);
            }
    }
    auto setUp = [&](MacAnpassungFM& fm) {
        fm.chartType = 3;
        fm.whitePatch = kWhitePatch;
        fm.InitAusblendVektor(24);
        for (int k = 0; k < chart.xyz.Count; ++k) {
            const double* v = chart.xyz.GetElement(k)->Values;
            fm.chartReference.AddXYZ(v[0], v[1], v[2]);
        }
    };
    MacAnpassungFM fromImage;
    setUp(fromImage);
    fromImage.searchGrid.firstRowTop = 0;
    fromImage.searchGrid.firstRowBottom = kCell;
    fromImage.searchGrid.secondRowTop = kCell;
    fromImage.searchGrid.firstColumnLeft = 0;
    fromImage.searchGrid.firstColumnRight = kCell;
    fromImage.searchGrid.secondColumnLeft = kCell;
    fromImage.searchGrid.columnCount = 6;
    ASSERT_EQ(fromImage.FarbkalibrierungAusBild(mosaic.view()), 0);
    MacAnpassungFM fromPatches;
    setUp(fromPatches);
    ASSERT_EQ(fromPatches.FarbkalibrierungAusVektor(&rounded), 0);
    EXPECT_EQ(fromImage.labErrors.Count, 24);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fromImage.matrix.Elements[i], fromPatches.matrix.Elements[i], 1e-12) << i;
    EXPECT_NE(fromImage.matrix.Elements[1], 0.0);
}

TEST(ColourAdapter, MonitorTransformUsesTheCalibratedMatrixAndPrimaries)
{
    using namespace colour_test;
    Chart chart;
    MacAnpassungFM fm;
    fm.chartType = 3;
    fm.whitePatch = kWhitePatch;
    fm.InitAusblendVektor(24);
    for (int k = 0; k < chart.xyz.Count; ++k) {
        const double* v = chart.xyz.GetElement(k)->Values;
        fm.chartReference.AddXYZ(v[0], v[1], v[2]);
    }
    fm.FarbkalibrierungAusVektor(&chart.rgb);
    Plane r({{4000, 1000, 200}}), g({{4000, 3000, 900}}), b({{4000, 500, 2500}});
    Plane r2(r), g2(g), b2(b);
    ASSERT_EQ(fm.FarbtransformationRGBnachMonitor(r.view(), g.view(), b.view()), 0);

    auto hand = NewInterface(16383);
    hand->SetTransformationsMatrix(fm.modelNumber, &fm.matrix, &fm.whiteXYZ, &fm.sensorWhite);
    CIE_XYZ red(0.64, 0.33, 0.03), green(0.29, 0.70, 0.01), blue(0.15, 0.06, 0.79), white(0.3127, 0.3291, 0.358);
    hand->SetMonitorColor(&red, &green, &blue, &white);
    hand->Transformation(r2.view(), g2.view(), b2.view());
    EXPECT_EQ(r.pixels(), r2.pixels());
    EXPECT_EQ(g.pixels(), g2.pixels());
    EXPECT_EQ(b.pixels(), b2.pixels());
    EXPECT_NE(r.at(0, 1), 1000);
}
