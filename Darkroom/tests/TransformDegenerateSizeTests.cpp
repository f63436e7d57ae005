// The profile, transform, colour, smoothing, pattern and drawing functions on
// empty, one-row, one-column and odd-sized images and with arguments far
// outside them: each works or refuses, and the sanitizers see no access
// outside the buffers.
#include "BayermatrixProfile.h"
#include "BildDWT01.h"
#include "BildFFT01.h"
#include "CKrmGltFilter000.h"
#include "FarbDifferenzen.h"
#include "FarbVektorFunktionen.h"
#include "Gradienten.h"
#include "KreisZeichnung.h"
#include "LookUpTabellen.h"
#include "TestImages.h"
#include "Testmuster.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

const std::pair<int, int> kSizes[] = {{0, 0}, {0, 5}, {5, 0}, {1, 1}, {1, 2},  {2, 1},  {1, 9},
                                      {9, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 7}, {8, 8}, {17, 11}};
const int kIndices[] = {INT_MIN, -3, -1, 0, 1, 2, 7, 16, INT_MAX};

}  // namespace

TEST(TransformDegenerateSizes, PlaneFunctionsWorkOrRefuse)
{
    std::uint32_t seed = 900;
    for (const auto& size : kSizes) {
        const int rows = size.first;
        const int columns = size.second;
        Plane in(rows, columns);
        in.randomise(seed++, 65535);
        Plane out(rows, columns);
        ColourImage colour(rows, columns);
        colour.red().randomise(seed++, 65535);

        std::vector<std::unique_ptr<CKrmGltFilter000>> filters;
        filters.emplace_back(new CKrmGltFilter001);
        filters.emplace_back(new CKrmGltFilter003);
        filters.emplace_back(new CKrmGltFilter008(INT_MAX));
        for (auto& f : filters) {
            f->Glaettung(in.view(), out.view());
            for (int first : kIndices) {
                CBereich area;
                area.Init(first, first, first > INT_MAX - 2 ? first : first + 2, 3);
                f->Glaettung(&area, in.view(), out.view());
            }
        }
        for (auto measure : {SchnellerGradient2, SchnellerDiagonalerGradient, MinimaleNachbarDifferenz,
                             AchsparallelesKruemmungsMass2, DiagonalesKruemmungsMass2, AbsDifferenzWaagerecht2,
                             AbsDifferenzSenkrecht2})
            measure(in.view(), out.view());
        SchnellerGradient(in.view(), out.view());
        DiagonalesKruemmungsMass1(in.view(), out.view());
        for (int d : kIndices)
            RichtungsKruemmungsMass1(d, d / 2, in.view(), out.view());

        for (int first : kIndices) {
            CBereich area;
            area.Init(first, first, INT_MAX, INT_MAX);
            FarbDifferenzen1(&area, colour.red().view(), colour.green().view(), colour.blue().view());
            FarbEntsaettigung(INT_MAX, &area, in.view(), colour.red().view(), colour.green().view(),
                              colour.blue().view());
            FarbSummenMitGrenze(&area, colour.red().view(), colour.green().view(), colour.blue().view(), INT_MAX);
        }
        Farb_Ton1(colour.red().view(), colour.green().view(), colour.blue().view(), INT_MAX);
        Farb_Ton1Invers(colour.red().view(), colour.green().view(), colour.blue().view(), INT_MAX);
        _GammaKorrekturInvers_sRGB(0, colour.red().view(), colour.green().view(), colour.blue().view());
        _GammaKorrektur(0.0, 65535, colour.red().view(), colour.green().view(), colour.blue().view());

        std::vector<int> a(64), b(64), c(64), d(64), e(64), f(64), g(64), h(64);
        std::vector<float> fa(64), fb(64), fc(64), fd(64), fe(64), ff(64), fg(64), fh(64), fi(64), fj(64), fk(64),
            fl(64);
        for (int index : kIndices) {
            BayermatrixZeilenschnitt_0(in.view(), index, 64, a.data(), b.data());
            BayermatrixSpaltenschnitt(in.view(), index, 64, a.data(), b.data());
            BayermatrixZeilenschnittInvers_01(in.view(), index, 64, a.data(), b.data());
            for (int last : kIndices) {
                BayermatrixZeilenstreuung(in.view(), index, last, 64, a.data(), b.data(), c.data(), d.data(),
                                          e.data(), f.data(), g.data(), h.data());
                BayermatrixSpaltenminima(in.view(), index, last, 64, a.data(), b.data(), c.data(), d.data(),
                                         e.data(), f.data(), g.data(), h.data());
                BayermatrixZeilensummeE(in.view(), index, last, 0, 30, 64, a.data(), fa.data(), fb.data(), b.data(),
                                        fc.data(), fd.data(), c.data(), fe.data(), ff.data(), d.data(), fg.data(),
                                        fh.data());
                BayermatrixSpaltensummeE(in.view(), 0, 63, index, last, 64, a.data(), fa.data(), fb.data(),
                                         b.data(), fc.data(), fd.data(), c.data(), fe.data(), ff.data(), d.data(),
                                         fg.data(), fh.data());
                MatrixSpaltenmaxima(in.view(), index, last, 64, a.data(), b.data());
                MatrixZeilensummeE(in.view(), 0, columns - 1, index, last, 64, a.data(), fi.data(), fj.data());
                MatrixSpaltensummeE(in.view(), index, last, 0, rows - 1, 64, a.data(), fk.data(), fl.data());
            }
            MatrixRadialeKontraste(in.view(), index, index, index / 2 + 5, index / 2 - 60, 64, a.data(), b.data());
            MatrixRadialeMittelwerte(in.view(), 2, 2, index, 3, 64, a.data(), b.data());
            Kreisschnitt(in.view(), index, 1, 2, index, 64, a.data(), b.data(), index, 1.0);
        }

        BildRauschenGauss(1, INT_MAX, INT_MAX, in.view());
        BildSinus(INT_MIN, 3, INT_MIN, INT_MAX, in.view());
        BildRadiusSinus(0, 0, 1, in.view());
        BildGauss(INT_MAX, INT_MIN, INT_MAX, INT_MAX, in.view());
        BildSiemenssternWueller(in.view(), -5.0, -1.0, 0, 1e9, INT_MAX, 0.0, -1, -1);
        BildFarbkreis(colour.view(), 65535, INT_MAX, -1);
        BildSchachbrettCode2(INT_MAX, 1, INT_MAX, INT_MAX, 1, 2, 3, in.view());
        BildSchachbrettCode(3, INT_MAX, 0, 1, 1, 2, 3, in.view());
        for (int index : kIndices) {
            const int mirrored = index == INT_MIN ? INT_MAX : -index;
            XORRechteck0(in.view(), index, mirrored, index / 2, INT_MAX, 5);
            XORGerade0(in.view(), index, 0, mirrored, index, 5);
            XORKreis1(in.view(), 1, 1, index, 2, 5, 100.0);
            int low = 0, high = 0, mean = 0, sd = 0;
            KreisExtrema0(in.view(), index, 0, 0, 3, low, high);
            KreisStatistik0(in.view(), 2, index, 4, 4, mean, sd, 1e300, -1e300);
        }
    }
}

TEST(TransformDegenerateSizes, TransformsRefuseWhatTheirArraysCannotHold)
{
    BildFFT01 fourier;
    BildDWT01 wavelet;
    for (const auto& size : kSizes) {
        Plane in(size.first, size.second);
        in.randomise(3, 65535);
        Plane out(size.first, size.second, 9);
        const bool fits = size.first >= 2 && size.second >= 2;
        EXPECT_EQ(fourier.TransformationVollMQS(in.view(), out.view()), fits ? 0 : -1);
        EXPECT_EQ(fourier.ZeilenTransformationTest(in.view(), out.view()), fits ? 0 : -1);
        EXPECT_EQ(fourier.Entfaltung(in.view(), in.view(), out.view()), fits ? 0 : -1);
        const bool rowsFit = size.second >= 4;
        EXPECT_EQ(wavelet.ZeilenTransformation(in.view(), out.view()), rowsFit ? 0 : -1);
        wavelet.TransformationVoll(in.view(), out.view());
        wavelet.TransformationTest(in.view(), out.view());
    }
    Plane wide(2, 16385), wideOut(2, 16385);
    EXPECT_EQ(fourier.ZeilenTransformation(wide.view(), wideOut.view()), -1);
    EXPECT_EQ(wavelet.ZeilenTransformation(wide.view(), wideOut.view()), -1);
    Plane long8192(4, 16384), long8192Out(4, 16384);
    EXPECT_EQ(wavelet.ZeilenTransformation(long8192.view(), long8192Out.view()), 0);
    EXPECT_EQ(wavelet.ZeilenTransformationTest(long8192.view(), long8192Out.view()), -1);
}
