// The binned readout: unmixing and least-squares windows, the recovery of
// block-constant mosaics by every reconstruction, the window steps around
// defect columns and the refusals of images the windows do not fit.
#include "BMBinning.h"
#include "DefektVektor.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using darkroom_test::Plane;

namespace {

// A mosaic of one red, green and blue value, red at the offset's position.
Plane Mosaic(int rows, int columns, int offset, int r, int g, int b)
{
    Plane p(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const bool redRow = (y & 1) == ((offset >> 1) & 1);
            const bool redColumn = (x & 1) == (offset & 1);
            p.at(y, x) = static_cast<unsigned short>(redRow && redColumn ? r : !redRow && !redColumn ? b : g);
        }
    return p;
}

std::vector<long long> WindowStarts(const BMBinning& binning, int count)
{
    std::vector<long long> starts{0};
    for (int k = 1; k < count; ++k)
        starts.push_back(starts.back() + binning.Increments()[static_cast<std::size_t>(k)]);
    return starts;
}

bool AllEqual(const Plane& p, int v)
{
    for (unsigned short x : p.pixels())
        if (x != v)
            return false;
    return true;
}

}  // namespace

TEST(Binning, UnmixingInvertsTheRowMixingAndClampsAtZero)
{
    unsigned short gb = 0, b = 0, r = 0, gr = 0;
    // Column partners (R 120 over Gb 90) and (Gr 10 over B 90), factor 3.
    BlockReconstruction1(90, 90, 120, 10, &gb, &b, &r, &gr, 3, 16383);
    EXPECT_EQ(r, 150);
    EXPECT_EQ(gb, 60);
    EXPECT_EQ(gr, 0);
    EXPECT_EQ(b, 170);
}

TEST(Binning, LeastSquaresRecoversTheTrueValuesAndRefusesOtherFactors)
{
    unsigned short g = 0, b = 0, r = 0;
    ASSERT_EQ(BlockReconstruction3(76, 36, 84, 44, &g, &b, &r, 5, 16383), 0);
    EXPECT_EQ(r, 100);
    EXPECT_EQ(g, 60);
    EXPECT_EQ(b, 20);
    g = b = r = 7;
    EXPECT_EQ(BlockReconstruction3(76, 36, 84, 44, &g, &b, &r, 13, 16383), -2);
    EXPECT_EQ(r, 7);
}

TEST(Binning, BlockConstantMosaicsAreRecoveredExactly)
{
    for (int n : {3, 5, 7, 9, 11, 15})
        for (int offset = 0; offset < 4; ++offset) {
            const int R = 20 * n, G = 12 * n, B = 4 * n;
            const int binnedRows = 6;
            const int columns = 2 * n * 4 + 2;
            Plane full = Mosaic(binnedRows * n, columns, offset, R, G, B);
            Plane binned(binnedRows, columns);
            BMBinning binning;
            binning.SetFactor(n);
            ASSERT_EQ(binning.CreateBinning(full.view(), binned.view(), n), 0);

            Plane r7(binnedRows, columns), g7(binnedRows, columns), b7(binnedRows, columns);
            ASSERT_EQ(binning.ReconstructionCI7(binned.view(), b7.view(), g7.view(), r7.view(), offset), 0);
            EXPECT_TRUE(AllEqual(r7, R) && AllEqual(g7, G) && AllEqual(b7, B)) << "CI7 n " << n << " offset " << offset;

            Plane r2(binnedRows, 4), g2(binnedRows, 4), b2(binnedRows, 4);
            ASSERT_EQ(binning.ReconstructionCI2(binned.view(), b2.view(), g2.view(), r2.view(), offset), 0);
            EXPECT_TRUE(AllEqual(r2, R) && AllEqual(g2, G) && AllEqual(b2, B)) << "CI2 n " << n << " offset " << offset;

            Plane r1(binnedRows, 8), g1(binnedRows, 8), b1(binnedRows, 8);
            ASSERT_EQ(binning.ReconstructionCI1(binned.view(), b1.view(), g1.view(), r1.view(), offset), 0);
            EXPECT_TRUE(AllEqual(r1, R) && AllEqual(g1, G) && AllEqual(b1, B)) << "CI1 n " << n << " offset " << offset;

            // The unmixed mosaic, odd width and height included.
            Plane unmixed(binnedRows - 1, 7);
            ASSERT_EQ(binning.ReconstructionCI5(binned.view(), unmixed.view(), offset), 0);
            EXPECT_EQ(unmixed.pixels(), Mosaic(binnedRows - 1, 7, offset, R, G, B).pixels())
                << "CI5 n " << n << " offset " << offset;

            for (int method : {1, 2, 3}) {
                binning.RekonstruktionsVariante = method;
                Plane mosaic(binnedRows, 8);
                ASSERT_EQ(binning.Reconstruction(binned.view(), mosaic.view(), offset), 0);
                EXPECT_EQ(mosaic.pixels(), Mosaic(binnedRows, 8, offset, R, G, B).pixels())
                    << "method " << method << " n " << n << " offset " << offset;
            }
        }
}

TEST(Binning, WindowsStepAroundDefectColumns)
{
    struct Case
    {
        std::vector<int> defects;
        std::vector<long long> starts;  // of the first four windows, step 3
    };
    const std::vector<Case> cases = {
        {{}, {0, 3, 6, 9}},
        {{0, 1}, {0, 3, 6, 9}},       // the first window never moves
        {{3}, {0, 5, 6, 9}},          // shifted by 2, the next one back in place
        {{4}, {0, 5, 6, 9}},          // its second column is defective
        {{3, 5}, {0, 7, 6, 9}},       // both columns of the shifted window too
        {{1, 6}, {0, 3, 8, 9}},
    };
    for (const Case& c : cases) {
        SpaltenDefektVektor defects;
        for (int column : c.defects)
            defects.AddSpaltenDefekt(column, 0, 10);
        BMBinning binning;
        binning.SetFactor(3);
        binning.SetMode(4);
        ASSERT_EQ(binning.SetRowDefect(&defects), 0);
        ASSERT_EQ(binning.Increments().size(), static_cast<std::size_t>(BMBinning::kIncrementCount));
        EXPECT_EQ(WindowStarts(binning, 4), c.starts) << c.defects.size();
    }
    BMBinning withoutDefects;
    withoutDefects.SetMode(4);
    EXPECT_TRUE(withoutDefects.Increments().empty());
    Plane binned(4, 40, 100), r(4, 8), g(4, 8), b(4, 8);
    EXPECT_EQ(withoutDefects.ReconstructionCI4(binned.view(), b.view(), g.view(), r.view(), 0), -1);
}

TEST(Binning, NothingToDoAndRefusalsWriteNothing)
{
    BMBinning binning;
    binning.SetFactor(3);
    Plane in(12, 12, 500);
    Plane out(4, 12, 9);
    EXPECT_EQ(binning.Thinning(in.view(), out.view(), 1, 1), 1);
    EXPECT_EQ(binning.CreateBinning(in.view(), out.view(), 4), 1);
    EXPECT_EQ(binning.Thinning(in.view(), out.view(), 0, 3), -1);
    binning.RekonstruktionsVariante = 0;
    EXPECT_EQ(binning.Reconstruction(in.view(), out.view(), 0), 0);
    EXPECT_TRUE(AllEqual(out, 9));

    Plane wide(4, 13, 9), narrow(4, 4, 9), shortPlane(1, 4, 9);
    // Sliding windows one column apart need the output's width; n columns
    // apart they need (columns - 1) n + 2.
    EXPECT_EQ(binning.ReconstructionCI7(narrow.view(), wide.view(), wide.view(), wide.view(), 0), -1);
    EXPECT_EQ(binning.ReconstructionCI2(in.view(), wide.view(), wide.view(), wide.view(), 0), -1);
    EXPECT_EQ(binning.ReconstructionCI2(in.view(), narrow.view(), narrow.view(), shortPlane.view(), 0), -1);
    EXPECT_EQ(binning.ReconstructionCI7(in.view(), narrow.view(), narrow.view(), in.view(), 0), -1);
    EXPECT_EQ(binning.CreateBinning(in.view(), wide.view(), 3), -1);
    EXPECT_TRUE(AllEqual(wide, 9) && AllEqual(narrow, 9));
    binning.SetFactor(13);
    EXPECT_EQ(binning.ReconstructionCI7(in.view(), narrow.view(), narrow.view(), narrow.view(), 0), -2);
    EXPECT_TRUE(AllEqual(narrow, 9));
}

TEST(Binning, ThinningKeepsEveryStepthColumn)
{
    BMBinning binning;
    Plane in = darkroom_test::Numbered(3, 10);
    Plane out(3, 4);
    ASSERT_EQ(binning.Thinning(in.view(), out.view(), 3, 1), 0);
    EXPECT_EQ(out.row(2), (std::vector<int>{200, 203, 206, 0}));  // 10 / 3 columns
}

TEST(Binning, LiveViewPathOfTheInterfaceRecoversTheMosaicInRedGreenBlueOrder)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    // The factory's factor 3; the binned image made through the interface.
    Plane full = Mosaic(24, 20, 1, 300, 180, 60);
    Plane binned(8, 20);
    ASSERT_EQ(interface->BinningCreate(0, full.view(), binned.view()), 0);
    Plane r(8, 20), g(8, 20), b(8, 20);
    ASSERT_EQ(interface->BinningInterpolationOhneSubsampling(5004, 1, binned.view(), r.view(), g.view(), b.view()), 0);
    EXPECT_TRUE(AllEqual(r, 300));
    EXPECT_TRUE(AllEqual(g, 180));
    EXPECT_TRUE(AllEqual(b, 60));
    // Smoothing on (block 5001 int 1): a flat result stays flat.
    int ints[6] = {3, 1, 1, 1, 1, 1};
    double doubles[1] = {};
    interface->SetParameter(5001, ints, doubles);
    ASSERT_EQ(interface->BinningInterpolationOhneSubsampling(5004, 1, binned.view(), r.view(), g.view(), b.view()), 0);
    EXPECT_TRUE(AllEqual(g, 180));
}

TEST(Binning, ActivatedDefectColumnsAreSteppedAroundByTheInterface)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    // Factor 3; a bad column 6 in the binned frame, where window 2 starts.
    Plane full = Mosaic(24, 40, 0, 60, 36, 12);
    Plane binned(8, 40);
    ASSERT_EQ(interface->BinningCreate(0, full.view(), binned.view()), 0);
    for (int y = 0; y < 8; ++y)
        binned.at(y, 6) = 9000;
    CBlemishPixel2 list;
    list.SDV->AddSpaltenDefekt(6, 0, 7);
    list.Spaltendefekte = 1;
    auto run = [&](Plane& r, Plane& g, Plane& b) {
        return interface->BinningInterpolation(5004, 0, binned.view(), r.view(), g.view(), b.view());
    };
    Plane r(8, 10), g(8, 10), b(8, 10);
    ASSERT_EQ(run(r, g, b), 0);
    EXPECT_FALSE(AllEqual(r, 60));
    ASSERT_EQ(interface->BinningActivateBlemishKorrektur(&list), 0);
    ASSERT_EQ(run(r, g, b), 0);
    EXPECT_TRUE(AllEqual(r, 60) && AllEqual(g, 36) && AllEqual(b, 12));
    ASSERT_EQ(interface->BinningActivateBlemishKorrektur(nullptr), 0);
}

TEST(Binning, LiveViewCorrectsActivatedDefectColumnsInPlaceAndPutsTheOffsetsBack)
{
    auto interface = std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
    // Block 5001: factor 3, no smoothing, binning defect mode 1, so sensor
    // column 20 lies in binned column (20 - 2) / 3 = 6.
    int ints[6] = {3, 0, 1, 1, 1, 1};
    double doubles[1] = {};
    ASSERT_EQ(interface->SetParameter(5001, ints, doubles), 0);
    const Plane clean = [&] {
        Plane binned(8, 40);
        Plane full = Mosaic(24, 40, 0, 60, 36, 12);
        EXPECT_EQ(interface->BinningCreate(0, full.view(), binned.view()), 0);
        return binned;
    }();
    CBlemishPixel2 list;
    list.SDV->AddSpaltenDefekt(20, 0, 23);
    list.Spaltendefekte = 1;
    ASSERT_EQ(interface->BinningActivateBlemishKorrektur(&list), 0);
    // Twice: a column offset left moved by the first call would miss the
    // column in the second.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        Plane binned = clean;
        for (int y = 0; y < 8; ++y)
            binned.at(y, 6) = 9000;
        Plane r(8, 40), g(8, 40), b(8, 40);
        ASSERT_EQ(interface->BinningInterpolationOhneSubsampling(5004, 0, binned.view(), r.view(), g.view(), b.view()),
                  0);
        EXPECT_EQ(binned.pixels(), clean.pixels());
        EXPECT_TRUE(AllEqual(r, 60) && AllEqual(g, 36) && AllEqual(b, 12));
    }
}
