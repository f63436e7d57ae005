#include "BildAlgorithmenInterface1.h"
#include "BildDWT01.h"
#include "BildFFT01.h"
#include "DWT00.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using darkroom_test::Plane;

TEST(Wavelet, OneLevelOfHaarAndDaubechies)
{
    DWT02 haar(14);
    double x[2] = {1, 1}, a = 0, d = 0;
    haar.TransformationP0(2, x, &a, &d);
    EXPECT_DOUBLE_EQ(a, 1.414213562373094);
    EXPECT_EQ(d, 0.0);
    double y[2] = {1, 0};
    haar.TransformationP0(2, y, &a, &d);
    EXPECT_EQ(a, 0.707106781186547);
    EXPECT_EQ(d, 0.707106781186547);

    DWT01 daubechies(14);
    double flat[4] = {5, 5, 5, 5}, approximation[2], details[2];
    daubechies.TransformationP0(4, flat, approximation, details);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(approximation[i], 5 * std::sqrt(2.0), 1e-14);
        EXPECT_NEAR(details[i], 0.0, 1e-14);
    }
}

TEST(Wavelet, EightSamplesAreLaidOutCoarseToFine)
{
    DWT01 daubechies(14);
    double x[8] = {3, 1, 4, 1, 5, 9, 2, 6}, c[8];
    ASSERT_EQ(daubechies.TransformationP(3, x, c), 0);
    double a4[4], d4[4], a2[2], d2[2];
    daubechies.TransformationP0(8, x, a4, d4);
    daubechies.TransformationP0(4, a4, a2, d2);
    const std::vector<double> expected = {a2[0], a2[1], d2[0], d2[1], d4[0], d4[1], d4[2], d4[3]};
    EXPECT_EQ(std::vector<double>(c, c + 8), expected);
}

TEST(Wavelet, SplitThenMergeRestoresTheInput)
{
    std::mt19937 generator(19);
    std::uniform_real_distribution<double> value(-1000, 1000);
    DWT01 daubechies(14);
    DWT02 haar(14);
    for (DWT00* transform : {static_cast<DWT00*>(&daubechies), static_cast<DWT00*>(&haar)})
        for (int n : {4, 8, 64, 1024, 8192}) {
            std::vector<double> x(static_cast<std::size_t>(n));
            for (double& v : x)
                v = value(generator);
            std::vector<double> c(x.size()), back(x.size());
            ASSERT_EQ(transform->Transformation(n, x.data(), c.data()), 0);
            ASSERT_EQ(transform->ITransformation(n, c.data(), back.data()), 0);
            for (std::size_t i = 0; i < x.size(); ++i)
                ASSERT_NEAR(back[i], x[i], 1e-9) << n << ": " << i;
            ASSERT_EQ(transform->ITransformation(n, c.data(), c.data()), 0);  // in place
            EXPECT_NEAR(c[n - 1], x[n - 1], 1e-9);
        }

    std::vector<double> big(16384), out(16384);
    EXPECT_EQ(daubechies.Transformation(16384, big.data(), out.data()), 0);
    EXPECT_EQ(daubechies.ITransformation(16384, out.data(), big.data()), -1);  // merging holds 8192
    EXPECT_EQ(daubechies.Transformation(16385, big.data(), out.data()), -1);
    EXPECT_EQ(daubechies.Transformation(3, big.data(), out.data()), -1);
    EXPECT_EQ(daubechies.ITransformation(12, big.data(), out.data()), -1);

    // Six samples are mirrored to eight; the first six coefficients come out.
    double six[6] = {1, 2, 3, 4, 5, 6}, eight[8] = {1, 2, 3, 4, 5, 6, 6, 5}, c6[6], c8[8];
    ASSERT_EQ(haar.Transformation(6, six, c6), 0);
    haar.Transformation(8, eight, c8);
    EXPECT_EQ(std::vector<double>(c6, c6 + 6), std::vector<double>(c8, c8 + 6));
}

TEST(Wavelet, MagnitudeFunctionsAndTheTransformChoice)
{
    BildDWT01 pictures;
    double a[2] = {-2, 3}, b[2] = {-2, 3}, c[2] = {-2, 3};
    pictures.Betrag01(2, a);
    pictures.Betrag02(2, b);
    pictures.Betrag03(2, c);
    EXPECT_EQ(std::vector<double>(a, a + 2), (std::vector<double>{2, 3}));
    EXPECT_EQ(std::vector<double>(b, b + 2), (std::vector<double>{0, 3}));
    EXPECT_EQ(std::vector<double>(c, c + 2), (std::vector<double>{2, 0}));

    DWT00* first = pictures.Transform();
    pictures.SetWaveletAlgorithmus(0);
    EXPECT_EQ(pictures.Transform(), first);
    pictures.SetWaveletAlgorithmus(5);
    EXPECT_EQ(pictures.WaveletAlgorithmus, 0);
    EXPECT_NE(pictures.Transform(), first);
    EXPECT_NE(dynamic_cast<DWT01*>(pictures.Transform()), nullptr);
    int ints[2] = {1, 7};
    pictures.SetParameter(ints, nullptr);
    EXPECT_NE(dynamic_cast<DWT02*>(pictures.Transform()), nullptr);
    EXPECT_EQ(pictures.BetragsFunktion, 0);
}

TEST(Wavelet, PicturesAndRoundTripsOfImages)
{
    BildDWT01 pictures;
    Plane image(32, 64);
    image.randomise(12, 16383);
    Plane out(32, 64);
    for (int algorithm : {0, 1}) {
        pictures.SetWaveletAlgorithmus(algorithm);
        ASSERT_EQ(pictures.TransformationTest(image.view(), out.view()), 0);
        for (std::size_t i = 0; i < image.pixels().size(); ++i)
            ASSERT_NEAR(out.pixels()[i], image.pixels()[i], 1) << algorithm << ": " << i;
        ASSERT_EQ(pictures.ZeilenTransformationTest(image.view(), out.view()), 0);
        for (std::size_t i = 0; i < image.pixels().size(); ++i)
            ASSERT_NEAR(out.pixels()[i], image.pixels()[i], 1) << algorithm << ": " << i;
    }

    Plane rows(3, 16);
    for (int x = 0; x < 16; ++x)
        rows.at(1, x) = static_cast<unsigned short>(x * x);
    Plane picture(3, 16, 9);
    ASSERT_EQ(pictures.ZeilenTransformation(rows.view(), picture.view()), 0);
    EXPECT_EQ(picture.row(0), std::vector<int>(16, 0));
    ASSERT_EQ(pictures.ZeilenTransformationVoll(rows.view(), picture.view()), 0);
    EXPECT_EQ(picture.row(2), std::vector<int>(16, 0));
    Plane whole(16, 12);  // forward pictures take any length from 4
    whole.randomise(13, 1000);
    Plane wholeOut(16, 12);
    EXPECT_EQ(pictures.TransformationVoll(whole.view(), wholeOut.view()), 0);
    EXPECT_EQ(pictures.TransformationTest(whole.view(), wholeOut.view()), -1);  // 12 is no power of two
    Plane wrong(16, 13);
    EXPECT_EQ(pictures.TransformationVoll(whole.view(), wrong.view()), -1);
}

TEST(TransformInterface, ObjectsAndParameterBlocks)
{
    BildAlgorithmenInterface1 algorithms;
    Plane image(16, 16);
    image.randomise(14, 16383);
    Plane a(16, 16), b(16, 16);
    algorithms.FourierTransformationBetrag(image.view(), a.view(), 0);
    algorithms.FourierTransformationPhaseZentriert(image.view(), b.view(), 3);
    EXPECT_EQ(a.pixels(), b.pixels());
    algorithms.FourierTransformationPhaseZentriert(image.view(), b.view(), 0);
    EXPECT_NE(a.pixels(), b.pixels());
    BildFFT01* fourier = algorithms.FourierObject;
    ASSERT_NE(fourier, nullptr);

    int ints[2] = {0, 2};
    double doubles[2] = {0.5, 17.0};
    algorithms.SetParameter(1300, ints, doubles);
    algorithms.FourierEntfaltung(image.view(), image.view(), a.view(), 0);
    EXPECT_EQ(algorithms.FourierObject, fourier);
    EXPECT_FALSE(fourier->BetragsGlaettung);
    EXPECT_EQ(fourier->AusgabeModus, 2);
    EXPECT_EQ(fourier->WienerKonstante, 17.0);
    EXPECT_TRUE(algorithms.FourierPrm.IsSet);  // the mark stays

    EXPECT_EQ(algorithms.UpdateWaveletObjekt(42), 42);
    ASSERT_NE(algorithms.WaveletObject, nullptr);
    int wavelet[2] = {1, 2};
    algorithms.SetParameter(1000, wavelet, doubles);
    algorithms.WaveletZeilenTransformationBetrag(image.view(), a.view(), 0);
    EXPECT_EQ(algorithms.WaveletObject->WaveletAlgorithmus, 1);
    EXPECT_EQ(algorithms.WaveletObject->BetragsFunktion, 2);
    EXPECT_FALSE(algorithms.WaveletPrm.IsSet);  // applied once
    algorithms.WaveletObject->SetWaveletAlgorithmus(0);
    algorithms.WaveletTransformationTest(image.view(), a.view(), 0);
    EXPECT_EQ(algorithms.WaveletObject->WaveletAlgorithmus, 0);
    for (std::size_t i = 0; i < image.pixels().size(); ++i)
        ASSERT_NEAR(a.pixels()[i], image.pixels()[i], 1) << i;

    IVektor in(8), out(8);
    for (int i = 0; i < 8; ++i)
        in.Elements[i] = i;
    EXPECT_EQ(algorithms.FourierTransformationTest(&in, &out, 0), 0);
    EXPECT_EQ(out.Elements[7], 16383);
}
