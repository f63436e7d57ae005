// The vectorised median and Fourier kernels against the straightforward
// computations they replaced, on seeded planes of odd sizes, for every
// instruction-set level the library can run on: the results must agree to
// the bit.
#include "BildFFT01.h"
#include "CpuDispatch.h"
#include "FFT01.h"
#include "MedianFilter000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

using Doubles = std::vector<double>;

// Runs the test body once per instruction-set level, then restores the
// level the machine chose.
class EveryCpuLevel : public ::testing::TestWithParam<CpuLevel>
{
protected:
    void SetUp() override { SetCpuLevelForTesting(GetParam()); }
    void TearDown() override { SetCpuLevelForTesting(initial_); }

private:
    CpuLevel initial_ = ActiveCpuLevel();
};

std::string LevelName(const ::testing::TestParamInfo<CpuLevel>& info)
{
    return info.param == CpuLevel::Baseline ? "Baseline" : "X86_64_V3";
}

using MedianKernel = EveryCpuLevel;

// Widths below, at and beyond a vector and a strip of the row kernel; value
// ranges with many ties (down to pure zeros and ones) and the full range.
TEST_P(MedianKernel, SmallRadiiGiveTheSortedWindowMedian)
{
    std::uint32_t seed = 7;
    const std::pair<int, int> sizes[] = {{7, 7}, {9, 21}, {11, 37}, {13, 523}, {9, 1111}};
    for (const auto& [rows, columns] : sizes)
        for (int r : {1, 2})
            for (int range : {1, 3, 255, 65535}) {
                if (2 * r + 1 > rows - 2 || 2 * r + 1 > columns - 2)
                    continue;
                Plane in(rows, columns);
                in.randomise(seed++, range);
                Plane out(rows, columns, 1);
                ASSERT_EQ(MedianFilter000().MedianBerechnung(r, in.view(), out.view()), 1);
                EXPECT_EQ(out.pixels(), darkroom_test::SortedWindowMedian(in, r).pixels())
                    << rows << "x" << columns << " radius " << r << " values 0 ... " << range;
            }
}

// Every pattern of zeros and ones in a 3 x 3 window, each window of a
// plane of its own, so the selection network is checked exhaustively.
TEST_P(MedianKernel, EveryBinaryThreeByThreeWindow)
{
    const int windows = 1 << 9;
    Plane in(3 + 2, windows * 3 + 2);
    for (int w = 0; w < windows; ++w)
        for (int bit = 0; bit < 9; ++bit)
            in.at(1 + bit / 3, 1 + 3 * w + bit % 3) = static_cast<unsigned short>((w >> bit) & 1);
    Plane out(in.rows(), in.columns());
    MedianFilter000().MedianBerechnung(1, in.view(), out.view());
    EXPECT_EQ(out.pixels(), darkroom_test::SortedWindowMedian(in, 1).pixels());
}

INSTANTIATE_TEST_SUITE_P(Levels, MedianKernel, ::testing::Values(CpuLevel::Baseline, CpuLevel::X86_64_V3),
                         LevelName);

using FourierKernel = EveryCpuLevel;

// The lane transform gives each sequence exactly what the one-sequence
// transform gives it.
TEST_P(FourierKernel, LanesMatchTheOneSequenceTransformToTheBit)
{
    FFT01 fft(12);
    std::mt19937_64 generator(99);
    std::uniform_real_distribution<double> value(-5000.0, 5000.0);
    for (int level = 1; level <= 12; ++level) {
        const int n = 1 << level;
        Doubles laneRe(static_cast<std::size_t>(n) * kFourierLanes), laneIm(laneRe.size());
        std::vector<Doubles> expectedRe(kFourierLanes), expectedIm(kFourierLanes);
        for (int b = 0; b < kFourierLanes; ++b) {
            Doubles re(static_cast<std::size_t>(n)), im(re.size());
            for (int j = 0; j < n; ++j) {
                re[j] = value(generator);
                im[j] = b % 2 == 0 ? 0.0 : value(generator);  // real and complex samples
                const std::size_t at = fft.Reversed(level, static_cast<unsigned>(j)) * std::size_t{kFourierLanes} + b;
                laneRe[at] = re[j];
                laneIm[at] = im[j];
            }
            expectedRe[b].resize(re.size());
            expectedIm[b].resize(re.size());
            ASSERT_EQ(fft.TransformationP(level, re.data(), im.data(), expectedRe[b].data(), expectedIm[b].data()), 0);
        }
        ASSERT_EQ(fft.TransformationLanes(level, laneRe.data(), laneIm.data()), 0);
        for (int b = 0; b < kFourierLanes; ++b)
            for (int j = 0; j < n; ++j) {
                const std::size_t at = static_cast<std::size_t>(j) * kFourierLanes + b;
                ASSERT_EQ(std::memcmp(&laneRe[at], &expectedRe[b][j], sizeof(double)), 0) << level << " " << j;
                ASSERT_EQ(std::memcmp(&laneIm[at], &expectedIm[b][j], sizeof(double)), 0) << level << " " << j;
            }
    }
    double unused = 0.0;
    EXPECT_EQ(fft.TransformationLanes(13, &unused, &unused), -1);
    EXPECT_EQ(fft.TransformationLanes(0, &unused, &unused), -1);
    EXPECT_EQ(fft.TransformationLanes(1, nullptr, &unused), -1);
}

// The 2-D transform as it was computed one row and one column at a time
// through the one-sequence transform.
struct Spectrum
{
    Doubles re;
    Doubles im;
};

void ColumnByColumn(FFT01& fft, int w, int h, Spectrum& s)
{
    Doubles re(static_cast<std::size_t>(h)), im(re.size());
    for (int c = 0; c < w; ++c) {
        for (int y = 0; y < h; ++y) {
            re[y] = s.re[static_cast<std::size_t>(y) * w + c];
            im[y] = s.im[static_cast<std::size_t>(y) * w + c];
        }
        fft.Transformation(h, re.data(), im.data(), re.data(), im.data());
        for (int y = 0; y < h; ++y) {
            s.re[static_cast<std::size_t>(y) * w + c] = re[y];
            s.im[static_cast<std::size_t>(y) * w + c] = im[y];
        }
    }
}

Spectrum RowByRowForward(FFT01& fft, const Plane& in, bool removeMean)
{
    const int w = in.columns();
    const int h = in.rows();
    double mean = 0.0;
    if (removeMean) {
        long long sum = 0;
        for (unsigned short p : in.pixels())
            sum += p;
        mean = static_cast<double>(sum) / static_cast<double>(in.pixels().size());
    }
    Spectrum s{Doubles(in.pixels().size()), Doubles(in.pixels().size())};
    Doubles line(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            line[x] = in.at(y, x) - mean;
        const std::size_t row = static_cast<std::size_t>(y) * w;
        fft.Transformation(w, line.data(), &s.re[row], &s.im[row]);
    }
    ColumnByColumn(fft, w, h, s);
    return s;
}

// Projection onto 0 ... scale with lo = 0 and hi = the largest value.
std::vector<unsigned short> Projected(const Doubles& values, int scale)
{
    const double hi = *std::max_element(values.begin(), values.end());
    std::vector<unsigned short> out(values.size(), 0);
    if (hi == 0.0)
        return out;
    const double f = (scale > 0 ? scale : static_cast<int>(hi)) / hi;
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = static_cast<unsigned short>(static_cast<int>(values[i] * f + 0.5) & 0xFFFF);
    return out;
}

Doubles Magnitudes(const Spectrum& s)
{
    Doubles m(s.re.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = std::sqrt(s.re[i] * s.re[i] + s.im[i] * s.im[i]);
    return m;
}


// One shared object: its tables take a moment to build.
BildFFT01& Fourier()
{
    static BildFFT01 fourier;
    return fourier;
}

// Sizes below, at and between powers of two (mirrored lengths), square and
// not, with fewer rows than lanes and a partial last group of lanes.
const std::pair<int, int> kPictureSizes[] = {{2, 3}, {5, 7}, {8, 8}, {17, 33}, {64, 48}, {75, 100}};

TEST_P(FourierKernel, ImagePicturesMatchTheRowByRowTransform)
{
    BildFFT01& fourier = Fourier();
    std::uint32_t seed = 5;
    for (const auto& [rows, columns] : kPictureSizes) {
        Plane in(rows, columns);
        in.randomise(seed++, 16383);
        const Spectrum s = RowByRowForward(fourier.Transform, in, true);

        const Doubles magnitude = Magnitudes(s);
        Plane out(rows, columns, 3);
        fourier.TransformationVoll(in.view(), out.view());
        EXPECT_EQ(out.pixels(), Projected(magnitude, 16383)) << rows << "x" << columns << " magnitude";

        Doubles centred(magnitude), scratch(magnitude);
        fourier.QuadrantenVerschiebung(columns, rows, scratch.data(), centred.data());
        fourier.TransformationVollMQS(in.view(), out.view());
        EXPECT_EQ(out.pixels(), Projected(centred, 16383)) << rows << "x" << columns << " centred";

        Doubles phase(magnitude.size());
        Spectrum copy = s;
        fourier.Phase01(static_cast<int>(phase.size()), copy.re.data(), copy.im.data(), phase.data());
        fourier.TransformationPhase(in.view(), out.view());
        EXPECT_EQ(out.pixels(), Projected(phase, 16383)) << rows << "x" << columns << " phase";

        // The round trip: conjugate, rows and columns again, conjugate,
        // divided by w h; projected onto its own grey scale.
        Spectrum back = RowByRowForward(fourier.Transform, in, false);
        for (double& v : back.im)
            v = -v;
        for (int y = 0; y < rows; ++y) {
            double* re = &back.re[static_cast<std::size_t>(y) * columns];
            double* im = &back.im[static_cast<std::size_t>(y) * columns];
            fourier.Transform.Transformation(columns, re, im, re, im);
        }
        ColumnByColumn(fourier.Transform, columns, rows, back);
        const double n = static_cast<double>(back.re.size());
        for (std::size_t i = 0; i < back.re.size(); ++i) {
            back.re[i] /= n;
            back.im[i] = -back.im[i] / n;
        }
        fourier.TransformationTest(in.view(), out.view());
        EXPECT_EQ(out.pixels(), Projected(Magnitudes(back), 0)) << rows << "x" << columns << " round trip";
    }
}

// The projection and the extremes run in vectors with a one-by-one tail;
// both must treat NaN, values beyond the int range and signed values as
// the one-by-one scan does.
TEST_P(FourierKernel, ProjectionAndExtremesKeepTheirEdgeCases)
{
    BildFFT01& fourier = Fourier();
    const double nan = std::nan("");
    Doubles values = {3.0, nan, -7.5, 1e12, -1e12, 16383.0, 0.49, 2.5, 1e10, -0.0, 8191.5, 12.0, nan};
    std::vector<unsigned short> out(values.size());
    ASSERT_EQ(fourier.Projektion01(static_cast<int>(values.size()), -2.0, 10.0, 600, values.data(), out.data()), 0);
    const double f = 600.0 / 12.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double x = (values[i] + 2.0) * f + 0.5;
        int truncated = 0;
        if (x >= 2147483647.0)
            truncated = 2147483647;
        else if (x <= -2147483648.0)
            truncated = -2147483647 - 1;
        else if (x == x)
            truncated = static_cast<int>(x);
        EXPECT_EQ(out[i], static_cast<unsigned short>(truncated & 0xFFFF)) << i;
    }

    double lo = 0.0, hi = 0.0;
    fourier.GetMinMax(static_cast<int>(values.size()), values.data(), lo, hi);
    EXPECT_EQ(lo, -1e12);
    EXPECT_EQ(hi, 1e12);
    std::swap(values[0], values[1]);  // a NaN first stays
    fourier.GetMinMax(static_cast<int>(values.size()), values.data(), lo, hi);
    EXPECT_TRUE(std::isnan(lo));
    EXPECT_TRUE(std::isnan(hi));
}

INSTANTIATE_TEST_SUITE_P(Levels, FourierKernel, ::testing::Values(CpuLevel::Baseline, CpuLevel::X86_64_V3),
                         LevelName);

}  // namespace
