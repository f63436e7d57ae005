// The interface operations that hand their work to the colour, gradient,
// smoothing and look-up-table functions.
#include "BayermatrixGruengradient.h"
#include "BildAlgorithmenInterface1.h"
#include "CKrmGltFilter000.h"
#include "CTimeTable.h"
#include "FarbDifferenzen.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

std::unique_ptr<BildAlgorithmenInterface> NewInterface()
{
    return std::unique_ptr<BildAlgorithmenInterface>(CreateBildAlgorithmenInterface(16383));
}

void SetLutBlock(BildAlgorithmenInterface& algorithms, int type, std::vector<double> doubles)
{
    int ints[1] = {type};
    doubles.resize(8, 0.0);
    algorithms.SetParameter(1400, ints, doubles.data());
}

}  // namespace

TEST(InterfaceLuts, CalculateLutFollowsTheBlock)
{
    auto algorithms = NewInterface();
    std::vector<unsigned short> table(16384, 7);
    algorithms->CalculateLut(16383, table.data());
    std::vector<unsigned short> identity(16384);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(table, identity);

    std::vector<unsigned short> t(101, 7);
    SetLutBlock(*algorithms, 2, {0, 0, 2.0});
    algorithms->CalculateLut(100, t.data());
    EXPECT_EQ(t[50], 25);
    EXPECT_EQ(t[100], 100);
    SetLutBlock(*algorithms, 1, {1000, 10});
    algorithms->CalculateLut(100, t.data());
    EXPECT_EQ(t[0], 1000);
    EXPECT_EQ(t[10], 607);
    SetLutBlock(*algorithms, 3, {});
    algorithms->CalculateLut(100, t.data());
    EXPECT_EQ(t[0], 1);
    SetLutBlock(*algorithms, 7, {});
    algorithms->CalculateLut(100, t.data());
    EXPECT_EQ(t[100], 100);
    const auto before = t;
    for (int type : {8, -1}) {
        SetLutBlock(*algorithms, type, {});
        EXPECT_EQ(algorithms->CalculateLut(100, t.data()), 0);
        EXPECT_EQ(t, before);
    }
}

TEST(InterfaceLuts, BuildersInversesAndTimedApplication)
{
    auto algorithms = NewInterface();
    std::vector<unsigned short> t(101);
    algorithms->CreateExpLut2(100, t.data(), 0);
    EXPECT_EQ(t[0], 1);
    EXPECT_EQ(t[100], 100);
    algorithms->CreateLnLut2(100, t.data(), 0);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 0);
    EXPECT_EQ(t[100], 100);

    std::vector<unsigned short> table{0, 0, 2, 2, 4}, inverse(5);
    algorithms->CreateInverseLut2(4, table.data(), inverse.data(), 0);
    EXPECT_EQ(inverse, (std::vector<unsigned short>{0, 2, 2, 4, 4}));

    std::vector<unsigned short> lut{10, 11, 12, 13};
    Plane image{{7, 1}};
    algorithms->LookUpTransformation2(3, lut.data(), image.view(), 0);
    EXPECT_EQ(image.row(0), (std::vector<int>{13, 11}));
    CTimeTable* timing = algorithms->GetZeittabelle();
    ASSERT_EQ(timing->Count, 2);
    EXPECT_STREQ(timing->Labels[0], "Start");
    EXPECT_STREQ(timing->Labels[1], "LookUpTransformation2");

    // The inverse of the table applied to an image: 4 -> 4, 2 -> 2, 1 -> 2.
    Plane values{{4, 2, 1, 0}};
    algorithms->LookUpTransformationInvers2(4, table.data(), values.view(), 0);
    EXPECT_EQ(values.row(0), (std::vector<int>{4, 2, 2, 0}));
    ColourImage colour(1, 2, 3);
    algorithms->LookUpTransformationInvers2(4, table.data(), colour.view(), 0);
    EXPECT_EQ(colour.blue().row(0), (std::vector<int>{4, 4}));
    EXPECT_THROW(algorithms->LookUpTransformationInvers2(-5, table.data(), values.view(), 0), std::bad_alloc);
}

TEST(InterfaceServices, VariantsChooseTheService)
{
    auto algorithms = NewInterface();
    Plane in(9, 10);
    in.randomise(31, 16383);
    Plane reference(9, 10), out(9, 10);
    CKrmGltFilter002().Glaettung(in.view(), reference.view());
    for (int variant : {0, 7, -1}) {
        algorithms->KruemmungsGlaettung2dRtgMittelung(in.view(), out.view(), variant);
        EXPECT_EQ(out.pixels(), reference.pixels()) << variant;
    }
    CKrmGltFilter005().Glaettung(in.view(), reference.view());
    algorithms->KruemmungsGlaettung2dRtgMittelung(in.view(), out.view(), 3);
    EXPECT_EQ(out.pixels(), reference.pixels());
    CKrmGltFilter008(5).Glaettung(in.view(), reference.view());
    algorithms->KruemmungsGlaettung2dRtgMittelung(5, in.view(), out.view(), 1);
    EXPECT_EQ(out.pixels(), reference.pixels());

    Plane mosaic(8, 8);
    mosaic.randomise(32, 16383);
    Plane a(8, 8), b(8, 8, 5);
    algorithms->BayerGradient(1, mosaic.view(), a.view(), 0);
    algorithms->BayerGradient(1, mosaic.view(), b.view(), 9);
    EXPECT_EQ(a.pixels(), b.pixels());
    BayermatrixGruengradient_02(1, mosaic.view(), a.view());
    algorithms->BayerGradient(1, mosaic.view(), b.view(), 2);
    EXPECT_EQ(a.pixels(), b.pixels());
}

TEST(InterfaceServices, ResultsAreZeroWhateverTheServiceReports)
{
    auto algorithms = NewInterface();
    Plane source(6, 6, 100), wrong(6, 5, 9);
    EXPECT_EQ(algorithms->Gradient(source.view(), wrong.view(), 0), 0);
    EXPECT_EQ(wrong.pixels(), std::vector<unsigned short>(30, 9));
    EXPECT_EQ(algorithms->AbleitungSenkrecht2(source.view(), wrong.view(), 0), 0);
    EXPECT_EQ(wrong.pixels(), std::vector<unsigned short>(30, 9));

    Plane red{{0, 0}}, green{{0, 0}}, blue{{0, 0}};
    algorithms->GammaKorrektur_sRGB(65535, red.view(), green.view(), blue.view(), 1);
    EXPECT_EQ(red.at(0, 0), 13);
    Plane red2{{0, 0}};
    algorithms->GammaKorrektur_sRGB(65535, red2.view(), green.view(), blue.view(), 0);
    EXPECT_EQ(red2.at(0, 0), 0);
    EXPECT_EQ(algorithms->GammaKorrektur(2.2, -1, red.view(), green.view(), blue.view(), 0), 0);

    CBereich area;
    area.Init(0, 0, 1, 0);
    Plane r{{1001, 3000}}, g{{1000, 1000}}, bl{{1000, 1000}};
    algorithms->FarbDifferenzen_RG_G_BG(&area, r.view(), g.view(), bl.view(), 16383, 5);
    EXPECT_EQ(r.row(0), (std::vector<int>{8192, 9192}));
    algorithms->FarbDifferenzen_RG_G_BG_INVERS(&area, r.view(), g.view(), bl.view(), 16383, 0);
    EXPECT_EQ(r.row(0), (std::vector<int>{1000, 3000}));

    Plane qr{{100}}, qg{{100}}, qb{{100}};
    algorithms->FarbQuotienten_r_G_b(qr.view(), qg.view(), qb.view(), 16383, 0);
    EXPECT_EQ(qr.at(0, 0), 5461);
    algorithms->FarbQuotienten_r_G_b_INVERS(qr.view(), qg.view(), qb.view(), 16383, 0);
    EXPECT_EQ(qr.at(0, 0), 100);
}
