#include "BVAlgorithmen1.h"
#include "CTimeTable.h"
#include "GaussFilter000.h"
#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

std::unique_ptr<HalmoInterpolationsInterface1> NewInterface()
{
    return std::unique_ptr<HalmoInterpolationsInterface1>(
        static_cast<HalmoInterpolationsInterface1*>(CreateHalmoInterpolationsInterface(4095)));
}

struct Planes
{
    Planes(int rows, int columns, unsigned short fill = 0)
        : red(rows, columns, fill), green(rows, columns, fill), blue(rows, columns, fill)
    {
    }
    Plane red;
    Plane green;
    Plane blue;
};

void SetBlock17001(HalmoInterpolationsInterface1& interface, int factor, int size)
{
    int ints[40] = {factor, size};
    double doubles[30] = {};
    ASSERT_EQ(interface.SetParameter(17001, ints, doubles), 0);
}

// Pixel (i, j) of the plane of a position code: mosaic (2i + code / 2,
// 2j + code % 2).
std::vector<unsigned short> Sites(const Plane& mosaic, int code)
{
    std::vector<unsigned short> plane;
    for (int i = 0; i < mosaic.rows() / 2; ++i)
        for (int j = 0; j < mosaic.columns() / 2; ++j)
            plane.push_back(mosaic.at(2 * i + code / 2, 2 * j + code % 2));
    return plane;
}

std::vector<unsigned short> Mean(const std::vector<unsigned short>& a, const std::vector<unsigned short>& b)
{
    std::vector<unsigned short> m;
    for (std::size_t k = 0; k < a.size(); ++k)
        m.push_back(static_cast<unsigned short>((a[k] + b[k]) >> 1));
    return m;
}

TEST(PreviewSampling, HalfSizePlanesOfRedOffsetZeroOnAFourByFour)
{
    auto interface = NewInterface();
    Plane mosaic = Numbered(4, 4);  // 100 r + c
    Planes out(2, 2);
    ASSERT_EQ(interface->RGBAbtastung(17002, 0, mosaic.view(), out.red.view(), out.green.view(), out.blue.view()), 0);
    EXPECT_EQ(out.red.pixels(), (std::vector<unsigned short>{0, 2, 200, 202}));
    EXPECT_EQ(out.green.pixels(), (std::vector<unsigned short>{1, 3, 201, 203}));
    EXPECT_EQ(out.blue.pixels(), (std::vector<unsigned short>{101, 103, 301, 303}));
}

TEST(PreviewSampling, EveryPlainIdTakesTheSitesOfItsColours)
{
    struct Codes
    {
        int redOffset, red, gr, gb, blue;
    };
    // Codes 2 x row parity + column parity of red, green of red rows, green
    // of blue rows, blue.
    const Codes offsets[] = {{0, 0, 1, 2, 3}, {1, 1, 0, 3, 2}, {2, 2, 3, 0, 1}, {3, 3, 2, 1, 0}};
    Plane mosaic(6, 10);
    mosaic.randomise(11, 16383);
    for (const Codes& c : offsets) {
        const auto red = Sites(mosaic, c.red), gr = Sites(mosaic, c.gr), gb = Sites(mosaic, c.gb),
                   blue = Sites(mosaic, c.blue);
        const struct
        {
            int id;
            std::vector<unsigned short> r, g, b;
        } cases[] = {
            {17002, red, gr, blue},           {17003, red, gb, blue},
            {17004, red, Mean(gr, gb), blue}, {17005, gr, Mean(gr, gb), gb},
            {17999, red, gr, blue},
        };
        for (const auto& k : cases) {
            Planes out(3, 5);
            auto interface = NewInterface();
            EXPECT_EQ(
                interface->RGBAbtastung(k.id, c.redOffset, mosaic.view(), out.red.view(), out.green.view(), out.blue.view()),
                0);
            EXPECT_EQ(out.red.pixels(), k.r) << k.id << " offset " << c.redOffset;
            EXPECT_EQ(out.green.pixels(), k.g) << k.id << " offset " << c.redOffset;
            EXPECT_EQ(out.blue.pixels(), k.b) << k.id << " offset " << c.redOffset;
        }
    }
}

TEST(PreviewSampling, CheckerboardIdsUseAFullSizeGreenKeptInTheHelperPlane)
{
    Plane mosaic(12, 16);
    mosaic.randomise(5, 16383);
    for (int redOffset = 0; redOffset < 4; ++redOffset) {
        // The greens lie where row + column is odd for offsets 0 and 3.
        Plane green(12, 16);
        SchachbrettFilter00(mosaic.view(), green.view(), redOffset == 0 || redOffset == 3 ? 1 : 0);
        for (int id : {17006, 17007, -1}) {
            Planes expected(6, 8);
            C3I2Matrizen view;
            view.Init(6, 8, expected.red.view()->Pixels, expected.green.view()->Pixels, expected.blue.view()->Pixels);
            if (id == 17007)
                ExtractRGBAusBayermatrix3(redOffset, mosaic.view(), green.view(), &view);
            else
                ExtractRGBAusBayermatrix(redOffset, mosaic.view(), green.view(), &view);

            auto interface = NewInterface();
            Planes out(6, 8);
            ASSERT_EQ(interface->RGBAbtastung(id, redOffset, mosaic.view(), out.red.view(), out.green.view(),
                                              out.blue.view()),
                      0);
            EXPECT_EQ(out.red.pixels(), expected.red.pixels()) << id << " offset " << redOffset;
            EXPECT_EQ(out.green.pixels(), expected.green.pixels()) << id << " offset " << redOffset;
            EXPECT_EQ(out.blue.pixels(), expected.blue.pixels()) << id << " offset " << redOffset;
            ASSERT_EQ(interface->HilfsbildGruen.Rows, 12);
            ASSERT_EQ(interface->HilfsbildGruen.Columns, 16);
            EXPECT_EQ(std::vector<unsigned short>(interface->HilfsbildGruen.Pixels,
                                                  interface->HilfsbildGruen.Pixels + 12 * 16),
                      green.pixels());
        }
    }
}

TEST(PreviewSampling, PlanesOfDifferentSizesOrABadOffsetAreRefused)
{
    auto interface = NewInterface();
    Plane mosaic(8, 8, 7);
    Planes out(4, 4, 1);
    Plane narrowBlue(4, 3, 1);
    EXPECT_EQ(interface->RGBAbtastung(17006, 0, mosaic.view(), out.red.view(), out.green.view(), narrowBlue.view()),
              -1);
    EXPECT_EQ(interface->RGBAbtastung2(1, 0, mosaic.view(), out.red.view(), out.green.view(), narrowBlue.view()), -1);
    EXPECT_EQ(interface->RGBAbtastung(17002, 4, mosaic.view(), out.red.view(), out.green.view(), out.blue.view()), -1);
    EXPECT_EQ(interface->RGBAbtastung2(1, -1, mosaic.view(), out.red.view(), out.green.view(), out.blue.view()), -1);
    for (const Plane* plane : {&out.red, &out.green, &out.blue, &narrowBlue})
        EXPECT_EQ(plane->pixels(), std::vector<unsigned short>(plane->pixels().size(), 1));
}

TEST(PreviewSampling, QuarterSizeSamplingIsTheSameForEveryId)
{
    Plane mosaic(16, 16);
    mosaic.randomise(9, 16383);
    Planes first(4, 4), second(4, 4);
    auto interface = NewInterface();
    ASSERT_EQ(interface->RGBAbtastung2(17101, 1, mosaic.view(), first.red.view(), first.green.view(), first.blue.view()),
              0);
    ASSERT_EQ(interface->RGBAbtastung2(5, 1, mosaic.view(), second.red.view(), second.green.view(), second.blue.view()),
              0);
    EXPECT_EQ(first.red.pixels(), second.red.pixels());
    EXPECT_EQ(first.green.pixels(), second.green.pixels());
    EXPECT_EQ(first.blue.pixels(), second.blue.pixels());
    EXPECT_NE(first.green.pixels(), std::vector<unsigned short>(16, 0));
}

TEST(PreviewSmoothing, BoxMeanOfASinglePeak)
{
    auto interface = NewInterface();
    SetBlock17001(*interface, 0, 1);
    Planes in(9, 9), out(9, 9);
    for (Plane* p : {&in.red, &in.green, &in.blue})
        p->at(4, 4) = 900;
    for (int id : {17011, 17000, -5}) {
        ASSERT_EQ(interface->TiefpassGlaettung(id, in.red.view(), in.green.view(), in.blue.view(), out.red.view(),
                                               out.green.view(), out.blue.view()),
                  0);
        for (const Plane* p : {&out.red, &out.green, &out.blue})
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c)
                    EXPECT_EQ(p->at(r, c), (r >= 3 && r <= 5 && c >= 3 && c <= 5) ? 100 : 0) << r << "," << c;
    }
}

TEST(PreviewSmoothing, GaussianIdUsesTheGaussianMean)
{
    auto interface = NewInterface();
    SetBlock17001(*interface, 0, 2);
    Planes in(10, 12), out(10, 12);
    in.green.randomise(4, 16383);
    Plane expected(10, 12);
    GaussFilter000 gauss;
    gauss.GaussMittelung(2, in.green.view(), expected.view());
    ASSERT_EQ(interface->TiefpassGlaettung(17012, in.red.view(), in.green.view(), in.blue.view(), out.red.view(),
                                           out.green.view(), out.blue.view()),
              0);
    EXPECT_EQ(out.green.pixels(), expected.pixels());
}

TEST(PreviewSmoothing, SizesThatGiveNoSmoothing)
{
    auto interface = NewInterface();
    Planes in(8, 8), out(8, 8, 3);
    in.red.randomise(1, 4095);
    in.green.randomise(2, 4095);
    in.blue.randomise(3, 4095);
    // Size 0: the inputs are copied and the result is 7.
    SetBlock17001(*interface, 0, 0);
    EXPECT_EQ(interface->TiefpassGlaettung(17011, in.red.view(), in.green.view(), in.blue.view(), out.red.view(),
                                           out.green.view(), out.blue.view()),
              7);
    EXPECT_EQ(out.red.pixels(), in.red.pixels());
    EXPECT_EQ(out.blue.pixels(), in.blue.pixels());

    // A window too wide for the planes, and planes of different sizes, end
    // the smoothing with the box filter's codes; the Gaussian mean's
    // refusals give the same codes.
    Plane small(4, 4);
    for (int id : {17011, 17012}) {
        SetBlock17001(*interface, 0, 7);
        EXPECT_EQ(interface->TiefpassGlaettung(id, in.red.view(), in.green.view(), in.blue.view(), out.red.view(),
                                               out.green.view(), out.blue.view()),
                  7)
            << id;
        SetBlock17001(*interface, 0, 1);
        EXPECT_EQ(interface->TiefpassGlaettung(id, in.red.view(), in.green.view(), in.blue.view(), small.view(),
                                               out.green.view(), out.blue.view()),
                  8)
            << id;
    }
}

TEST(PreviewThinning, FactorsBelowTwoAndEveryIdAlike)
{
    auto interface = NewInterface();
    Plane in = Numbered(6, 6);
    Planes out(3, 3, 7);
    // Factor 0: nothing written.
    SetBlock17001(*interface, 0, 0);
    EXPECT_EQ(interface->UnterAbtastung(17031, in.view(), in.view(), in.view(), out.red.view(), out.green.view(),
                                        out.blue.view()),
              7);
    EXPECT_EQ(out.red.pixels(), std::vector<unsigned short>(9, 7));
    // Factor 2, any id: every second pixel from (0, 0).
    SetBlock17001(*interface, 2, 0);
    EXPECT_EQ(interface->UnterAbtastung(5, in.view(), in.view(), in.view(), out.red.view(), out.green.view(),
                                        out.blue.view()),
              0);
    const std::vector<unsigned short> thinned = {0, 2, 4, 200, 202, 204, 400, 402, 404};
    EXPECT_EQ(out.red.pixels(), thinned);
    EXPECT_EQ(out.blue.pixels(), thinned);
    // Factor 1: copies of the inputs, and 7.
    SetBlock17001(*interface, 1, 0);
    Planes same(6, 6);
    EXPECT_EQ(interface->UnterAbtastung(17031, in.view(), in.view(), in.view(), same.red.view(), same.green.view(),
                                        same.blue.view()),
              7);
    EXPECT_EQ(same.green.pixels(), in.pixels());

    // The step table holds the opening and closing labels of the last call.
    const CTimeTable* steps = interface->GetZeittabelleS(17031);
    ASSERT_EQ(steps->Count, 2);
    EXPECT_EQ(std::string(steps->Labels[0]), "Start : 6 6 0 0");
    EXPECT_EQ(std::string(steps->Labels[1]), "Ende : 6 6 0 0");
}

TEST(HelperPlanes, CreatedOnDemandKeptAtTheirSizeAndReleased)
{
    auto interface = NewInterface();
    interface->Hilfsbereich.RotOffset = 3;
    ASSERT_EQ(interface->CreateGruenHilfsbild(100, 50), 0);
    CI2Matrix& green = interface->HilfsbildGruen;
    EXPECT_EQ(green.Rows, 50);
    EXPECT_EQ(green.Columns, 100);
    const CBereich_Offset& region = interface->Hilfsbereich;
    EXPECT_EQ(std::vector<int>({region.FirstRow, region.FirstColumn, region.LastRow, region.LastColumn}),
              std::vector<int>({0, 0, 49, 99}));
    EXPECT_EQ(region.RotOffset, 3);

    // The same size keeps the buffer and its pixels.
    green.Pixels[123] = 4321;
    const unsigned short* buffer = green.Pixels;
    ASSERT_EQ(interface->CreateGruenHilfsbild(100, 50), 0);
    EXPECT_EQ(green.Pixels, buffer);
    EXPECT_EQ(green.Pixels[123], 4321);

    // The region forms take the region's size.
    CBereich_Offset area;
    area.Init2(5, 10, 24, 19, 0);  // columns 5 ... 24, rows 10 ... 19
    ASSERT_EQ(interface->CreateRGBHilfsbilder(&area), 0);
    for (const CI2Matrix* plane : {&interface->HilfsbildRot, &green, &interface->HilfsbildBlau}) {
        EXPECT_EQ(plane->Rows, 10);
        EXPECT_EQ(plane->Columns, 20);
        EXPECT_NE(plane->Pixels, nullptr);
    }
    EXPECT_EQ(std::vector<int>({region.LastRow, region.LastColumn}), std::vector<int>({9, 19}));

    EXPECT_EQ(interface->DeleteHilfsbilder(), 0);
    for (const CI2Matrix* plane : {&interface->HilfsbildRot, &green, &interface->HilfsbildBlau}) {
        EXPECT_EQ(plane->Rows, 0);
        EXPECT_EQ(plane->Columns, 0);
        EXPECT_EQ(plane->Pixels, nullptr);
    }
}

TEST(HelperPlanes, FailedAllocationsLeaveThePlaneEmpty)
{
    auto interface = NewInterface();
    ASSERT_EQ(interface->CreateRGBHilfsbilder(8, 8), 0);
    EXPECT_EQ(interface->CreateGruenHilfsbild(-1, 8), 2);
    EXPECT_EQ(interface->HilfsbildGruen.Pixels, nullptr);
    EXPECT_EQ(interface->HilfsbildGruen.Rows, 0);
    EXPECT_EQ(interface->HilfsbildGruen.Columns, 0);
    // The helper region still names the planes' last good size.
    EXPECT_EQ(interface->Hilfsbereich.LastRow, 7);

    // The red plane fails first: the planes after it keep their buffers.
    const unsigned short* blue = interface->HilfsbildBlau.Pixels;
    EXPECT_EQ(interface->CreateRGBHilfsbilder(8, -2), 2);
    EXPECT_EQ(interface->HilfsbildRot.Pixels, nullptr);
    EXPECT_EQ(interface->HilfsbildBlau.Pixels, blue);

    CBereich_Offset empty;
    empty.Init2(5, 5, 4, 5, 0);
    EXPECT_EQ(interface->CreateGruenHilfsbild(&empty), -1);
    EXPECT_EQ(interface->CreateRGBHilfsbilder(nullptr), -1);
}

}  // namespace
