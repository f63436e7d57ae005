#include "BildFFT01.h"
#include "FFT01.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <random>
#include <vector>

using darkroom_test::Plane;

namespace {

using Complex = std::complex<double>;

const double kPi = std::acos(-1.0);

// X[k] = sum x[j] exp(+2 pi i j k / n), computed directly.
std::vector<Complex> DirectDft(const std::vector<Complex>& x)
{
    const std::size_t n = x.size();
    std::vector<Complex> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        Complex sum = 0;
        for (std::size_t j = 0; j < n; ++j)
            sum += x[j] * std::polar(1.0, 2.0 * kPi * static_cast<double>((j * k) % n) / static_cast<double>(n));
        out[k] = sum;
    }
    return out;
}

// One shared transform object: its tables take a moment to build.
BildFFT01& Fourier()
{
    static BildFFT01 fourier;
    return fourier;
}

}  // namespace

TEST(Fourier, SmallTransformsHaveThePositiveExponent)
{
    FFT01 fft(4);
    double x[4] = {0, 1, 0, 0};
    double re[4], im[4];
    ASSERT_EQ(fft.Transformation(4, x, re, im), 0);
    const double expectedRe[4] = {1, 0, -1, 0};
    const double expectedIm[4] = {0, 1, 0, -1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(re[k], expectedRe[k], 1e-15) << k;
        EXPECT_NEAR(im[k], expectedIm[k], 1e-15) << k;
    }
    double pair[2] = {5, 3};
    ASSERT_EQ(fft.Transformation(2, pair, re, im), 0);
    EXPECT_EQ(re[0], 8.0);
    EXPECT_EQ(re[1], 2.0);
}

TEST(Fourier, SpectraAgreeWithADirectTransform)
{
    FFT01 fft(14);
    std::mt19937 generator(41);
    std::uniform_real_distribution<double> value(-100, 100);
    for (int n : {8, 64, 1024, 2048}) {
        std::vector<Complex> x(static_cast<std::size_t>(n));
        std::vector<double> re(x.size()), im(x.size());
        for (std::size_t j = 0; j < x.size(); ++j) {
            x[j] = Complex(value(generator), value(generator));
            re[j] = x[j].real();
            im[j] = x[j].imag();
        }
        const std::vector<Complex> expected = DirectDft(x);
        ASSERT_EQ(fft.Transformation(n, re.data(), im.data(), re.data(), im.data()), 0);  // in place
        double worst = 0;
        for (std::size_t k = 0; k < x.size(); ++k)
            worst = std::max(worst, std::abs(Complex(re[k], im[k]) - expected[k]));
        EXPECT_LT(worst, 1e-9 * n) << n;
    }
}

TEST(Fourier, OtherLengthsAreMirroredToAPowerOfTwo)
{
    FFT01 fft(14);
    double x[5] = {3, 1, 4, 1, 5};
    std::vector<Complex> padded = {3, 1, 4, 1, 5, 5, 1, 4};
    const std::vector<Complex> expected = DirectDft(padded);
    double re[5], im[5];
    ASSERT_EQ(fft.Transformation(5, x, re, im), 0);
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(re[k], expected[k].real(), 1e-12);
        EXPECT_NEAR(im[k], expected[k].imag(), 1e-12);
    }
    // The complex form maps the 8 bins onto 5: bin (4 i + 4) / 7.
    double zero[5] = {0, 0, 0, 0, 0};
    ASSERT_EQ(fft.Transformation(5, x, zero, re, im), 0);
    const int picked[5] = {0, 1, 1, 2, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(re[i], expected[static_cast<std::size_t>((4 * i + 4) / 7)].real(), 1e-12) << picked[i];
    // Integer samples of a power-of-two length are padded to twice it.
    int samples[4] = {0, 1, 0, 0};
    const std::vector<Complex> doubled = DirectDft({0, 1, 0, 0, 0, 0, 1, 0});
    ASSERT_EQ(fft.Transformation(4, samples, re, im), 0);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(re[k], doubled[k].real(), 1e-12);

    // Lengths beyond the working arrays are refused.
    std::vector<double> big(16385), out(16385);
    EXPECT_EQ(fft.Transformation(16385, big.data(), out.data(), out.data()), -1);
    EXPECT_EQ(fft.Transformation(1, big.data(), out.data(), out.data()), -1);
    std::vector<int> ints(16384);
    EXPECT_EQ(fft.Transformation(16384, ints.data(), out.data(), out.data()), -1);
    EXPECT_EQ(fft.TransformationP(15, big.data(), big.data(), out.data(), out.data()), -1);
    EXPECT_EQ(fft.TransformationP(3, big.data(), big.data() + 8, big.data() + 4, big.data() + 12), -1);
}

TEST(Fourier, HelpersPhaseProjectionExchangeAndSmoothing)
{
    BildFFT01& f = Fourier();
    double re[3] = {-1, 0, 0}, im[3] = {0, -1, 0}, phase[3];
    f.Phase01(3, re, im, phase);
    EXPECT_DOUBLE_EQ(phase[0], kPi);
    EXPECT_DOUBLE_EQ(phase[1], 1.5 * kPi);
    EXPECT_EQ(phase[2], 0.0);

    double values[3] = {10, 5, 0};
    unsigned short pixels[3];
    f.Projektion01(3, 0, 10, 16383, values, pixels);
    EXPECT_EQ(std::vector<int>(pixels, pixels + 3), (std::vector<int>{16383, 8192, 0}));
    f.Projektion01(3, 4, 4, 16383, values, pixels);
    EXPECT_EQ(std::vector<int>(pixels, pixels + 3), (std::vector<int>{0, 0, 0}));

    double halves[8] = {0, 1, 2, 3, 4, 5, 6, 7}, exchanged[8];
    f.QuadrantenVerschiebung(8, halves, exchanged);
    EXPECT_EQ(std::vector<double>(exchanged, exchanged + 8), (std::vector<double>{4, 5, 6, 7, 0, 1, 2, 3}));
    double square[16] = {9}, moved[16];
    f.QuadrantenVerschiebung(4, 4, square, moved);
    EXPECT_EQ(moved[2 * 4 + 2], 9.0);

    double row[3] = {2, 4, 8};
    f.Zeilenglaettung01(3, 1, row);
    EXPECT_EQ(std::vector<double>(row, row + 3), (std::vector<double>{3, 6, 8}));

    // Multiplying by the kernel and dividing by it again gives the input back
    // where the kernel spectrum is not 0.
    double fr[4] = {1, 2, 3, 4}, fi[4] = {-1, 0, 1, 2}, hr[4] = {2, 0, 1, -3}, hi[4] = {1, 0, -2, 0.5};
    f.ComplexeMultiplikationDivisionTest(2, 2, fr, fi, hr, hi);
    EXPECT_NEAR(fr[3], 4, 1e-12);
    EXPECT_NEAR(fi[2], 1, 1e-12);
    EXPECT_EQ(fr[1], 0.0);  // kernel 0: the product stays 0
}

TEST(Fourier, WienerStepKeepsTheFirstElementAndFloorsTheConstant)
{
    BildFFT01& f = Fourier();
    for (double k : {0.0, -3.0}) {
        double re[4] = {4, 1, 2, 3}, im[4] = {1, 0, 0, 1}, hr[4] = {2, 1, 1, 1}, hi[4] = {0, 0, 1, 0};
        f.ComplexeWienerEntfaltung(2, 2, re, im, hr, hi, k);
        EXPECT_EQ(re[0], 8.0);  // C = F conj(H) with sign +1, factor 1
        EXPECT_EQ(im[0], 2.0);
        EXPECT_EQ(re[1], 0.0);  // |C|^2 = 1 is below K' = w h = 4
        // |C|^2 = 8, q = 4, g = 4 / (2 * 4 + 4): C = -(2 + 0i)(1 - i) = -2 + 2i.
        EXPECT_NEAR(re[2], -2.0 / 3.0, 1e-12);
        EXPECT_NEAR(im[2], 2.0 / 3.0, 1e-12);
    }
}

TEST(Fourier, ImagePicturesAndRoundTrips)
{
    BildFFT01& f = Fourier();
    Plane image(16, 32);
    image.randomise(3, 16383);
    Plane out(16, 32);
    ASSERT_EQ(f.TransformationTest(image.view(), out.view()), 0);
    for (std::size_t i = 0; i < image.pixels().size(); ++i)
        ASSERT_NEAR(out.pixels()[i], image.pixels()[i], 1) << i;
    ASSERT_EQ(f.ZeilenTransformationTest(image.view(), out.view()), 0);
    for (std::size_t i = 0; i < image.pixels().size(); ++i)
        ASSERT_NEAR(out.pixels()[i], image.pixels()[i], 1) << i;

    // The magnitude picture against a direct 2-D transform of the mean-free image.
    Plane small(4, 8);
    small.randomise(4, 1000);
    double mean = 0;
    for (unsigned short v : small.pixels())
        mean += v;
    mean /= 32;
    std::vector<double> magnitude(32);
    double top = 0;
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 8; ++u) {
            Complex sum = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 8; ++x)
                    sum += (small.at(y, x) - mean) * std::polar(1.0, 2 * kPi * (double(u * x) / 8 + double(v * y) / 4));
            magnitude[v * 8 + u] = std::abs(sum);
            top = std::max(top, std::abs(sum));
        }
    Plane picture(4, 8), centred(4, 8);
    ASSERT_EQ(f.TransformationVoll(small.view(), picture.view()), 0);
    ASSERT_EQ(f.TransformationVollMQS(small.view(), centred.view()), 0);
    for (int k = 0; k < 32; ++k) {
        EXPECT_NEAR(picture.pixels()[k], magnitude[k] * 16383 / top + 0.5, 1.0) << k;
        EXPECT_EQ(centred.at((k / 8 + 2) % 4, (k % 8 + 4) % 8), picture.pixels()[k]) << k;
    }

    Plane flatRows(3, 16);
    for (int x = 0; x < 16; ++x)
        flatRows.at(1, x) = static_cast<unsigned short>(x * 100);
    flatRows.at(0, 0) = 0;
    Plane rows(3, 16, 9);
    ASSERT_EQ(f.ZeilenTransformation(flatRows.view(), rows.view()), 0);
    EXPECT_EQ(rows.row(0), std::vector<int>(16, 0));  // a row of equal pixels
    const std::vector<int> ramp = rows.row(1);
    EXPECT_EQ(*std::max_element(ramp.begin(), ramp.end()), 16383);

    Plane wrong(16, 31);
    EXPECT_EQ(f.TransformationVoll(image.view(), wrong.view()), -1);
    Plane oneRow(1, 8), oneRowOut(1, 8);
    EXPECT_EQ(f.TransformationVoll(oneRow.view(), oneRowOut.view()), -1);
}

TEST(Fourier, VectorsAndTheirRoundTrip)
{
    BildFFT01& f = Fourier();
    IVektor in(8), out(8);
    for (int i = 0; i < 8; ++i)
        in.Elements[i] = (i % 2) * 10;
    ASSERT_EQ(f.Transformation(&in, &out), 0);
    EXPECT_EQ(std::vector<int>(out.Elements, out.Elements + 8), (std::vector<int>{0, 0, 0, 0, 16383, 0, 0, 0}));
    ASSERT_EQ(f.TransformationVollMQS(&in, &out), 0);
    EXPECT_EQ(out.Elements[0], 16383);
    ASSERT_EQ(f.TransformationTest(&in, &out), 0);
    EXPECT_EQ(std::vector<int>(out.Elements, out.Elements + 8),
              (std::vector<int>{0, 16383, 0, 16383, 0, 16383, 0, 16383}));
    IVektor shorter(7);
    EXPECT_EQ(f.Transformation(&in, &shorter), -1);
}

TEST(Fourier, CentredDeltaKernelsConvolveAndDeconvolveToTheImage)
{
    BildFFT01& f = Fourier();
    Plane image(16, 16);
    image.randomise(8, 16383);
    Plane delta(16, 16);
    delta.at(8, 8) = 7;
    Plane out(16, 16);
    ASSERT_EQ(f.Faltung(image.view(), delta.view(), out.view()), 0);
    for (std::size_t i = 0; i < image.pixels().size(); ++i)
        ASSERT_NEAR(out.pixels()[i], image.pixels()[i], 1) << i;

    BildFFT01 sharp;
    int ints[2] = {0, 0};
    double doubles[2] = {1.0 / 16383, 1e-9};
    ASSERT_EQ(sharp.SetParameter(ints, doubles), 0);
    ASSERT_EQ(sharp.Entfaltung(image.view(), delta.view(), out.view()), 0);
    for (std::size_t i = 0; i < image.pixels().size(); ++i)
        ASSERT_NEAR(out.pixels()[i], image.pixels()[i], 1) << i;

    Plane zero(16, 16);
    EXPECT_EQ(f.Faltung(image.view(), zero.view(), out.view()), -1);
    EXPECT_EQ(f.Entfaltung(image.view(), zero.view(), out.view()), -1);
    Plane smoothed(16, 16);
    EXPECT_EQ(f.Entfaltung(image.view(), delta.view(), smoothed.view()), 0);  // default parameters
}
