// Stripe processing of the pipeline: how images are cut and joined, that the
// stripes run at the same time with results identical to the single pass,
// and the fallback to the single pass when an image cannot be cut. A program
// of its own, small enough for the ThreadSanitizer tree.
#include "BildEntwicklungInterface1.h"
#include "DMatrizen000.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using darkroom_test::ColourImage;
using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 4095;

void SetMaxStripes(BildEntwicklungInterface1& p, int count)
{
    int ints[3] = {0, count, 0};
    p.SetParameter(7000, ints, nullptr);
}

void SetCorrection(BildEntwicklungInterface1& p, int phase)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetParameter(4000, ints.data(), doubles.data());
    ints[0] = 64;
    ints[2] = kMaxGrey;
    ints[3] = phase;
    doubles[0] = 0.8;
    doubles[2] = 0.6;
    p.SetParameter(4000, ints.data(), doubles.data());
    p.UpdateLUTs();
}

// The row of a full image at which a view of it starts.
long RowIn(const unsigned short* view, const unsigned short* image, int columns)
{
    return (view - image) / columns;
}

// A pipeline with its slots over a mosaic and two RGB images of one size.
struct StripeSetup
{
    StripeSetup(int rows, int columns, int stripes, int phase = 0)
        : mosaic(rows, columns), work(rows, columns), current(rows, columns)
    {
        mosaic.randomise(static_cast<std::uint32_t>(rows * 7 + columns), kMaxGrey);
        SetMaxStripes(p, stripes);
        SetCorrection(p, phase);
        p.BayerImage = mosaic.view();
        p.InputImage = mosaic.view();
        p.WorkRgbImage = work.view();
        p.OutputPlanes = work.view();
        p.RgbImage = current.view();
    }

    BildEntwicklungInterface1 p;
    Plane mosaic;
    ColourImage work;
    ColourImage current;
};

void ExpectSamePlanes(ColourImage& a, ColourImage& b, const std::string& what)
{
    EXPECT_EQ(a.red().pixels(), b.red().pixels()) << what;
    EXPECT_EQ(a.green().pixels(), b.green().pixels()) << what;
    EXPECT_EQ(a.blue().pixels(), b.blue().pixels()) << what;
}

}  // namespace

TEST(PipelineStripes, FeasibilityFollowsStripeHeightAndBorder)
{
    struct Case
    {
        int Rows;
        int Count;
        int Border;
        bool Fits;
    };
    const Case cases[] = {
        {100, 4, 8, true},   // H 26, B 8: 100 >= 42, 26 >= 16, 86 < 100
        {100, 4, 7, true},   // B rounds up to 8
        {100, 4, 14, false}, // H 26 < 2B = 28
        {100, 2, 14, true},  // H 50
        {100, 2, 30, false}, // H 50 < 60
        {20, 32, 0, false},  // H 2, 62 >= 20
        {192, 16, 6, true},  // H 12
        {192, 32, 6, false}, // H 6 < 12
        {0, 2, 0, false},
    };
    StripeSetup s(2, 8, 1);
    for (const Case& c : cases) {
        ColourImage work(c.Rows, 8);
        s.p.WorkRgbImage = work.view();
        s.p.StripeCountInUse = c.Count;
        EXPECT_EQ(s.p.IstParallelisierungBM_RGBMoeglich(c.Border), c.Fits) << c.Rows << " " << c.Count << " " << c.Border;
        EXPECT_EQ(s.p.IstParallelisierungRGB_RGBMoeglich(c.Border), c.Fits) << c.Rows;
    }
    // Highframe images with an odd number of rows are never cut.
    StripeSetup odd(101, 8, 2);
    odd.p.StripeCountInUse = 2;
    EXPECT_FALSE(odd.p.IstParallelisierungBM_RGBHFMoeglich(0));
    StripeSetup even(100, 8, 2);
    even.p.StripeCountInUse = 2;
    EXPECT_TRUE(even.p.IstParallelisierungBM_RGBHFMoeglich(0));
    // The 8-bit test looks at the caller's 8-bit image.
    std::vector<unsigned char> bytes(100 * 8 * 3);
    C3I1Matrix rgb8;
    rgb8.Init(100, 8, bytes.data());
    even.p.Output8 = &rgb8;
    EXPECT_TRUE(even.p.IstParallelisierungBM_RGBFastMoeglich(8));
    even.p.Output8 = nullptr;
    EXPECT_FALSE(even.p.IstParallelisierungBM_RGBFastMoeglich(8));
}

TEST(PipelineStripes, FourStripesOfAHundredRowsAreCutAndJoinedAsSpecified)
{
    StripeSetup s(100, 10, 4, 2);
    s.p.StripeCountInUse = 4;
    ASSERT_EQ(s.p.InitParallelisierungsStrukturenBM_RGB(8), 0);
    const int firsts[4] = {0, 18, 44, 66};
    const int rows[4] = {34, 42, 42, 34};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(RowIn(s.p.StripeBayer[k].Pixels, s.mosaic.view()->Pixels, 10), firsts[k]) << k;
        EXPECT_EQ(s.p.StripeBayer[k].Rows, rows[k]) << k;
        EXPECT_EQ(s.p.StripeBayer[k].Columns, 10);
        // Even stripes write the work image, odd ones the alternate image.
        const unsigned short* red = k % 2 == 0 ? s.work.red().view()->Pixels : s.p.AlternateRgbOutput.Red;
        EXPECT_EQ(RowIn(s.p.StripeRed[k].Pixels, red, 10), firsts[k]) << k;
        EXPECT_EQ(s.p.StripeRed[k].Rows, rows[k]);
        EXPECT_EQ(s.p.StripeRegion[k].LastRow, rows[k] - 1);
        EXPECT_EQ(s.p.StripeRegion[k].LastColumn, 9);
        EXPECT_EQ(s.p.StripeRegion[k].RotOffset, 2);
    }
    // The join brings rows 26..51 (stripe 1) and 74..99 (stripe 3) back.
    std::fill_n(s.p.AlternateRgbOutput.Red, 100 * 10, 7);
    std::fill_n(s.p.AlternateRgbOutput.Green, 100 * 10, 7);
    std::fill_n(s.p.AlternateRgbOutput.Blue, 100 * 10, 7);
    EXPECT_EQ(s.p.CopyParallelisierungsBildRGB(), 0);
    for (int r = 0; r < 100; ++r) {
        const bool joined = (r >= 26 && r <= 51) || r >= 74;
        EXPECT_EQ(s.work.red().at(r, 3), joined ? 7 : 0) << r;
        EXPECT_EQ(s.work.blue().at(r, 9), joined ? 7 : 0) << r;
    }
    // Three stripes: the last one is even and stays where it is written.
    s.p.StripeCountInUse = 3;
    ASSERT_EQ(s.p.InitParallelisierungsStrukturenBM_RGB(8), 0);
    std::fill(s.work.red().pixels().begin(), s.work.red().pixels().end(), 0);
    EXPECT_EQ(s.p.CopyParallelisierungsBildRGB(), 0);
    for (int r = 0; r < 100; ++r)
        EXPECT_EQ(s.work.red().at(r, 0), r >= 34 && r <= 67 ? 7 : 0) << r;
}

TEST(PipelineStripes, OtherPreparationsPlaceTheirStripes)
{
    // Sampling by 2: output stripes over the half-size work image, each fed
    // by twice its rows; the last by the Bayer image's last rows.
    {
        StripeSetup s(202, 16, 2);
        ColourImage half(100, 8);
        s.p.WorkRgbImage = half.view();
        s.p.StripeCountInUse = 2;
        ASSERT_EQ(s.p.InitParallelisierungsStrukturenBM_RGB_2(4), 0);  // f = 2, H = 50
        EXPECT_EQ(s.p.StripeRed[0].Rows, 52);
        EXPECT_EQ(RowIn(s.p.StripeRed[1].Pixels, s.p.AlternateRgbOutput.Red, 8), 48);
        EXPECT_EQ(s.p.StripeBayer[0].Rows, 104);
        // Twice the output rows also for the last stripe: the Bayer image's
        // last two rows, beyond twice the output, are not read.
        EXPECT_EQ(RowIn(s.p.StripeBayer[1].Pixels, s.mosaic.view()->Pixels, 16), 96);
        EXPECT_EQ(s.p.StripeRegion[1].LastColumn, 7);
        // A Bayer image smaller than twice the output cannot feed it.
        Plane small(150, 16);
        s.p.BayerImage = small.view();
        EXPECT_EQ(s.p.InitParallelisierungsStrukturenBM_RGB_2(4), -1);
    }
    // RGB to RGB: odd stripes read a copy of their rows in the alternate
    // input image.
    {
        StripeSetup s(100, 8, 2);
        s.current.red().randomise(3, 999);
        s.p.StripeCountInUse = 2;
        ASSERT_EQ(s.p.InitParallelisierungsStrukturenRGB_RGB(4), 0);  // H 50, B 4
        EXPECT_EQ(s.p.StripeInRed[0].Pixels, s.current.red().view()->Pixels);
        EXPECT_EQ(RowIn(s.p.StripeInRed[1].Pixels, s.p.AlternateRgbInput.Red, 8), 46);
        for (int r = 46; r < 100; ++r)
            EXPECT_EQ(s.p.AlternateRgbInput.Red[r * 8 + 5], s.current.red().at(r, 5)) << r;
        EXPECT_EQ(RowIn(s.p.StripeRed[1].Pixels, s.p.AlternateRgbOutput.Red, 8), 46);
    }
    // In place: stripes of the current image that meet without overlap.
    {
        StripeSetup s(100, 8, 3);
        s.p.StripeCountInUse = 3;  // H 34
        ASSERT_EQ(s.p.InitParallelisierungsStrukturenRGB(0), 0);
        const int firsts[3] = {0, 34, 68};
        const int rows[3] = {34, 34, 32};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(RowIn(s.p.StripeRed[k].Pixels, s.current.red().view()->Pixels, 8), firsts[k]);
            EXPECT_EQ(s.p.StripeRed[k].Rows, rows[k]);
        }
    }
    // Highframe with doubling: output stripes of twice the height and
    // border, and the join with the doubled height.
    {
        StripeSetup s(100, 16, 2);
        ColourImage doubled(200, 16);
        s.p.WorkRgbImage = doubled.view();
        s.p.StripeCountInUse = 2;
        ASSERT_EQ(s.p.InitParallelisierungsStrukturenBM_RGB_HF(21, 4), 0);  // z 2
        EXPECT_EQ(s.p.StripeBayer[1].Rows, 54);
        EXPECT_EQ(s.p.StripeRed[0].Rows, 108);
        EXPECT_EQ(RowIn(s.p.StripeRed[1].Pixels, s.p.AlternateRgbOutput.Red, 16), 92);
        std::fill_n(s.p.AlternateRgbOutput.Red, 200 * 16, 5);
        EXPECT_EQ(s.p.CopyParallelisierungsBildRGBHF(), 0);
        EXPECT_EQ(doubled.red().at(99, 0), 0);
        EXPECT_EQ(doubled.red().at(100, 0), 5);
    }
}

TEST(PipelineStripes, StripesOfOneImageThatShareRowsRunInOrderOnOneThread)
{
    StripeSetup s(64, 8, 4);
    BildEntwicklungInterface1& p = s.p;
    p.StripeCountInUse = 4;
    // Stripes 1 and 3 write common rows of the alternate image.
    const int firsts[4] = {0, 10, 20, 25};
    for (int k = 0; k < 4; ++k) {
        p.StripeFirstRow[k] = firsts[k];
        p.StripeRows[k] = 20;
        p.StripeTarget[k] = k % 2;
    }
    p.StripeFirstRow[2] = 40;  // stripes 0 and 2 do not meet
    std::array<std::thread::id, 4> threads{};
    int written = 0;
    int seen = 0;
    const int failed = p.RunStripes([&](int k) {
        threads[k] = std::this_thread::get_id();
        if (k == 1)
            written = 42;
        if (k == 3)
            seen = written;
        if (k == 2)
            throw std::runtime_error("stripe 2 fails");
        return k == 0 ? 1 : 0;
    });
    EXPECT_EQ(failed, 8);  // stripe 0 answered 1, stripe 2 threw
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[3]);
    EXPECT_NE(threads[1], threads[0]);
    EXPECT_NE(threads[2], threads[0]);
    EXPECT_NE(threads[2], threads[1]);
}

TEST(PipelineStripes, DemosaicInStripesEqualsTheSinglePass)
{
    const int counts[] = {1, 2, 3, 4, 32};
    std::vector<std::unique_ptr<StripeSetup>> pipelines;
    for (int count : counts)
        pipelines.push_back(std::make_unique<StripeSetup>(192, 256, count));
    for (const auto& [algorithm, phase] : {std::pair{2018, 0}, std::pair{2018, 3}, std::pair{2133, 1}}) {
        StripeSetup single(192, 256, 1, phase);
        ASSERT_EQ(single.p.ProcessingBM_RGB_I2_Interpolation(algorithm), 0);
        for (std::size_t i = 0; i < pipelines.size(); ++i) {
            StripeSetup& s = *pipelines[i];
            SetCorrection(s.p, phase);
            s.p.WorkRgbImage = s.work.view();
            s.p.RgbImage = s.current.view();
            const std::string what = std::to_string(algorithm) + " phase " + std::to_string(phase) + " stripes "
                                     + std::to_string(counts[i]);
            EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(algorithm), 0) << what;
            EXPECT_EQ(s.p.RgbImage, s.work.view()) << what;
            EXPECT_EQ(s.p.StripeCountInUse > 1, counts[i] > 1) << what;
            ExpectSamePlanes(s.work, single.work, what);
        }
    }
}

namespace {

// The demosaic's border mode (block 2000, int 8) on every interface of a
// pipeline: 0 fills the border with zeros, 1 computes all four sides, other
// values compute the sides whose bits (2 left, 4 right, 8 top, 16 bottom) are
// set and mirror the rest.
void SetBorderMode(BildEntwicklungInterface1& p, int count, int mode)
{
    for (int k = 0; k < count; ++k) {
        HalmoInterpolationsInterface* interpolation = p.StripeInterpolation(k);
        ASSERT_NE(interpolation, nullptr);
        std::array<int, 40> ints{};
        std::array<double, 30> doubles{};
        interpolation->GetParameter(2000, ints.data(), doubles.data());
        ints[8] = mode;
        interpolation->SetParameter(2000, ints.data(), doubles.data());
    }
}

}  // namespace

// Stripes leave out the border sides that lie inside the image (the join
// throws them away), whatever the border mode computes or mirrors at the
// image's own edges.
TEST(PipelineStripes, DemosaicInStripesEqualsTheSinglePassInEveryBorderMode)
{
    for (const int mode : {1, 0, 2 | 8, 4 | 16, 2 | 4, 8 | 16, 30}) {
        StripeSetup single(192, 256, 1, 1);
        SetBorderMode(single.p, 1, mode);
        ASSERT_EQ(single.p.ProcessingBM_RGB_I2_Interpolation(2133), 0);
        for (const int count : {2, 3}) {
            StripeSetup s(192, 256, count, 1);
            SetBorderMode(s.p, count, mode);
            const std::string what = "mode " + std::to_string(mode) + " stripes " + std::to_string(count);
            EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(2133), 0) << what;
            EXPECT_EQ(s.p.StripeCountInUse, count) << what;
            ExpectSamePlanes(s.work, single.work, what);
            // The sides are left out for that run only.
            ColourImage again(192, 256);
            s.p.WorkRgbImage = again.view();
            EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Interpolation(2133), 0) << what;
            ExpectSamePlanes(again, single.work, what + ", then a single pass");
        }
    }
}

TEST(PipelineStripes, FastDemosaicInStripesEqualsTheSinglePass)
{
    const int counts[] = {1, 2, 3, 4, 32};
    std::vector<std::unique_ptr<StripeSetup>> pipelines;
    for (int count : counts)
        pipelines.push_back(std::make_unique<StripeSetup>(192, 256, count));
    // 6 runs the chain with the wider border.
    for (int algorithm : {0, 1, 6}) {
        StripeSetup single(192, 256, 1);
        ASSERT_EQ(single.p.ProcessingBM_RGB_I2_InterpolationFast(algorithm), 0);
        for (std::size_t i = 0; i < pipelines.size(); ++i) {
            StripeSetup& s = *pipelines[i];
            const std::string what = std::to_string(algorithm) + " stripes " + std::to_string(counts[i]);
            EXPECT_EQ(s.p.ProcessingBM_RGB_I2_InterpolationFast_OpenMP(algorithm), 0) << what;
            EXPECT_EQ(s.p.RgbImage, s.current.view()) << what;
            ExpectSamePlanes(s.work, single.work, what);
        }
    }
}

TEST(PipelineStripes, EightBitFastDemosaicInStripesEqualsTheSinglePass)
{
    const int counts[] = {1, 2, 3, 4, 32};
    std::vector<std::unique_ptr<StripeSetup>> pipelines;
    for (int count : counts)
        pipelines.push_back(std::make_unique<StripeSetup>(192, 256, count));
    const auto develop = [](StripeSetup& s, int algorithm, bool stripes) {
        std::vector<unsigned char> bytes(192 * 256 * 3, 9);
        C3I1Matrix rgb8;
        rgb8.Init(192, 256, bytes.data());
        s.p.Output8 = &rgb8;
        const int result = stripes ? s.p.ProcessingBM_RGB_I2_InterpolationFast2_OpenMP(algorithm)
                                   : s.p.ProcessingBM_RGB_I2_InterpolationFast2(algorithm);
        EXPECT_EQ(result, 0) << algorithm;
        return bytes;
    };
    // 101 leaves its last rows and column as they were.
    for (int algorithm : {0, 101, 201}) {
        StripeSetup single(192, 256, 1);
        const std::vector<unsigned char> expected = develop(single, algorithm, false);
        for (std::size_t i = 0; i < pipelines.size(); ++i)
            EXPECT_EQ(develop(*pipelines[i], algorithm, true), expected) << algorithm << " stripes " << counts[i];
    }
}

TEST(PipelineStripes, ALastStripeOverlappingTheOneTwoBeforeItStillGivesTheSinglePass)
{
    // 146 rows in 8 stripes with the fast chains' border 4: H 20, the last
    // stripe starts at row 122, inside stripe 5 (rows 96 .. 123), and both
    // write the alternate image and the second scratch mosaic.
    StripeSetup single(146, 128, 1);
    ASSERT_EQ(single.p.ProcessingBM_RGB_I2_InterpolationFast(0), 0);
    StripeSetup s(146, 128, 8);
    EXPECT_EQ(s.p.ProcessingBM_RGB_I2_InterpolationFast_OpenMP(0), 0);
    EXPECT_EQ(s.p.StripeCountInUse, 8);
    EXPECT_EQ(s.p.StripeFirstRow[7], 122);
    ExpectSamePlanes(s.work, single.work, "146 rows");
}

TEST(PipelineStripes, ImagesThatCannotBeCutRunInOnePass)
{
    // Algorithm 2133 needs a border of 30: 64 rows take no two stripes.
    StripeSetup s(64, 96, 4);
    StripeSetup single(64, 96, 1);
    EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(2133), 0);
    EXPECT_EQ(s.p.StripeCountInUse, 1);
    single.p.ProcessingBM_RGB_I2_Interpolation(2133);
    ExpectSamePlanes(s.work, single.work, "2133");
    // Too narrow for the algorithm: the single pass copies the mosaic.
    StripeSetup narrow(192, 14, 4);
    EXPECT_EQ(narrow.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(2018), 3);
    EXPECT_EQ(narrow.p.StripeCountInUse, 1);
    EXPECT_EQ(narrow.work.green().pixels(), narrow.mosaic.pixels());
    // A work image of another size than the mosaic is not cut either; the
    // single pass answers for it.
    StripeSetup mismatch(192, 64, 4);
    ColourImage other(96, 64);
    mismatch.p.WorkRgbImage = other.view();
    EXPECT_EQ(mismatch.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(2018), 4);
    EXPECT_EQ(mismatch.p.StripeCountInUse, 1);
}

namespace {

int AbortAtOnce(int, int)
{
    return 1;
}

}  // namespace

TEST(PipelineStripes, EveryFailedStripeAddsFour)
{
    StripeSetup s(192, 128, 4);
    // Stripes 1 and 3 are stopped by their progress monitors.
    for (int k : {1, 3}) {
        void* callback[4] = {reinterpret_cast<void*>(&AbortAtOnce)};
        s.p.StripeInterpolation(k)->SetParameter(1002, callback);
        int interval[1] = {1};
        s.p.StripeInterpolation(k)->SetParameter(1003, interval, nullptr);
    }
    EXPECT_EQ(s.p.ProcessingBM_RGB_I2_Interpolation_OpenMP(2018), 8);
    EXPECT_EQ(s.p.StripeCountInUse, 4);
}

namespace {

// Pipelines of 1, 2, 3, 4 and 32 stripes, made once: each stripe brings its
// own interface set.
constexpr int kCounts[] = {1, 2, 3, 4, 32};

struct Pipelines
{
    Pipelines()
    {
        for (int count : kCounts) {
            all.push_back(std::make_unique<BildEntwicklungInterface1>());
            SetMaxStripes(*all.back(), count);
        }
    }
    std::vector<std::unique_ptr<BildEntwicklungInterface1>> all;
};

// The images of a Bayer-to-RGB step: a mosaic and RGB images of the
// function's output size, in the slots of a pipeline.
struct OutputImages
{
    OutputImages(BildEntwicklungInterface1& p, int rows, int columns, int outRows, int outColumns, int phase)
        : mosaic(rows, columns), work(outRows, outColumns, 7), current(outRows, outColumns, 3)
    {
        mosaic.randomise(41, kMaxGrey);
        SetCorrection(p, phase);
        p.BayerImage = mosaic.view();
        p.WorkRgbImage = work.view();
        p.RgbImage = current.view();
    }

    Plane mosaic;
    ColourImage work;
    ColourImage current;
};

}  // namespace

TEST(PipelineStripes, SamplingAndHighframeInStripesEqualTheSinglePass)
{
    struct Case
    {
        const char* Name;
        int Id;  // the highframe mode, or 16 / 27 for sampling
        int Algorithm;
        int Phase;
    };
    const Case cases[] = {
        {"half", 16, 17004, 1},        {"half, checkerboard green", 16, 17006, 0},
        {"quarter", 27, 0, 2},         {"highframe 4s", 20, 3004, 0},
        {"highframe 4s doubled", 21, 3009, 1}, {"highframe 2s", 23, 3004, 0},
        {"highframe 2s doubled", 24, 3009, 0}, {"highframe 8s doubled", 26, 3009, 1},
    };
    const auto run = [](BildEntwicklungInterface1& p, int id, int algorithm, bool stripes) {
        switch (id) {
        case 16: return stripes ? p.ProcessingBM_RGB_I2_Abtastung_OpenMP(algorithm)
                                : p.ProcessingBM_RGB_I2_Abtastung(algorithm);
        case 27: return stripes ? p.ProcessingBM_RGB_I2_Abtastung2_OpenMP(algorithm)
                                : p.ProcessingBM_RGB_I2_Abtastung2(algorithm);
        default: return stripes ? p.ProcessingBM_RGB_I2_Highframe_OpenMP(id, algorithm)
                                : p.ProcessingBM_RGB_I2_Highframe(id, algorithm);
        }
    };
    Pipelines pipelines;
    for (const Case& c : cases) {
        CBildDimension in;
        in.Rows = 192;
        in.Columns = 256;
        CBildDimension out;
        pipelines.all[0]->GetOutputBilddimension2(c.Id, 0, &in, &out, c.Phase);
        OutputImages single(*pipelines.all[0], 192, 256, out.Rows, out.Columns, c.Phase);
        const int expected = run(*pipelines.all[0], c.Id, c.Algorithm, false);
        for (std::size_t i = 1; i < pipelines.all.size(); ++i) {
            BildEntwicklungInterface1& p = *pipelines.all[i];
            OutputImages s(p, 192, 256, out.Rows, out.Columns, c.Phase);
            const std::string what = std::string(c.Name) + ", stripes " + std::to_string(kCounts[i]);
            EXPECT_EQ(run(p, c.Id, c.Algorithm, true), expected) << what;
            EXPECT_GT(p.StripeCountInUse, 1) << what;
            EXPECT_EQ(p.RgbImage, s.work.view()) << what;
            ExpectSamePlanes(s.work, single.work, what);
        }
    }
}

namespace {

struct Matrix3 : DMatrix
{
    explicit Matrix3(std::vector<double> v) : DMatrix(3, 3) { std::copy(v.begin(), v.end(), Elements); }
};

// A random current RGB image and a work image of its size in the slots of
// a pipeline.
struct RgbImages
{
    RgbImages(BildEntwicklungInterface1& p, int rows, int columns) : work(rows, columns, 7), current(rows, columns)
    {
        current.red().randomise(51, kMaxGrey);
        current.green().randomise(52, kMaxGrey);
        current.blue().randomise(53, kMaxGrey);
        SetCorrection(p, 0);
        p.RgbImage = current.view();
        p.WorkRgbImage = work.view();
    }

    ColourImage work;
    ColourImage current;
};

// The output state's offset, table kind and maximum.
std::array<int, 3> State(BildEntwicklungInterface1& p)
{
    std::array<int, BildEntwicklungInterface1::kWorkInts> ints{};
    std::array<double, BildEntwicklungInterface1::kWorkDoubles> doubles{};
    p.GetParameter(6000, ints.data(), doubles.data());
    return {ints[0], ints[1], ints[2]};
}

}  // namespace

TEST(PipelineStripes, RgbStageInStripesEqualsTheSinglePass)
{
    using Handler = int (BildEntwicklungInterface1::*)(int);
    struct Case
    {
        const char* Name;
        Handler Single;
        Handler Striped;
        int Algorithm;
        int Rows;
    };
    using B = BildEntwicklungInterface1;
    const Case cases[] = {
        {"colour", &B::ProcessingRGBFarbtransformation, &B::ProcessingRGBFarbtransformation_OpenMP, 0, 96},
        {"colour RG", &B::ProcessingRGBFarbtransformationRG, &B::ProcessingRGBFarbtransformationRG_OpenMP, 0, 96},
        {"white", &B::ProcessingRGBFarbtransformationMitWeiss, &B::ProcessingRGBFarbtransformationMitWeiss_OpenMP, 0,
         96},
        {"white and offset", &B::ProcessingRGBFarbtransformationMitWeissMitOffset,
         &B::ProcessingRGBFarbtransformationMitWeissMitOffset_OpenMP, 1, 96},
        {"white, offset and table", &B::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut,
         &B::ProcessingRGBFarbtransformationMitWeissMitOffsetMitLut_OpenMP, 0, 96},
        {"table", &B::ProcessingLUTFarbtransformation, &B::ProcessingLUTFarbtransformation_OpenMP, 0, 96},
        {"offset", &B::ProcessingRGBOffsetKorrektur2, &B::ProcessingRGBOffsetKorrektur2_OpenMP, 0, 96},
        {"noise", &B::ProcessingRGBNoiseFilter, &B::ProcessingRGBNoiseFilter_OpenMP, -1, 192},
        {"sharpening", &B::ProcessingRGBSharpFilter, &B::ProcessingRGBSharpFilter_OpenMP, -1, 192},
    };
    Pipelines pipelines;
    Matrix3 m({1.3, 0.2, -0.1, 0.1, 1.2, 0.1, 0.0, -0.2, 1.4});
    Matrix3 other({1.1, 0.1, 0.0, 0.2, 1.0, 0.1, 0.1, 0.0, 1.2});
    for (std::size_t i = 0; i < pipelines.all.size(); ++i)
        for (int k = 0; k < kCounts[i]; ++k) {
            pipelines.all[i]->StripeFarbtransformation(k)->Init(1, &m);
            pipelines.all[i]->StripeFarbtransformation(k)->InitRG(1, &m, &other, 0);
        }
    for (const Case& c : cases) {
        BildEntwicklungInterface1& first = *pipelines.all[0];
        RgbImages single(first, c.Rows, 64);
        ASSERT_EQ((first.*c.Single)(c.Algorithm), 0) << c.Name;
        // The result is the current image; a filter's former input is left
        // as its scratch.
        const bool swapped = first.RgbImage == single.work.view();
        for (std::size_t i = 1; i < pipelines.all.size(); ++i) {
            BildEntwicklungInterface1& p = *pipelines.all[i];
            RgbImages s(p, c.Rows, 64);
            const std::string what = std::string(c.Name) + ", stripes " + std::to_string(kCounts[i]);
            EXPECT_EQ((p.*c.Striped)(c.Algorithm), 0) << what;
            EXPECT_GT(p.StripeCountInUse, 1) << what;
            EXPECT_EQ(p.RgbImage == s.work.view(), swapped) << what;
            ExpectSamePlanes(swapped ? s.work : s.current, swapped ? single.work : single.current, what);
            EXPECT_EQ(State(p), State(first)) << what;
        }
    }
}

// A whole development through the entry point: white balance on the mosaic,
// the demosaic, the noise filter and the tone table give the same image
// whatever the stripe count.
TEST(PipelineStripes, DevelopmentThroughTheEntryPointIsTheSameForEveryStripeCount)
{
    Pipelines pipelines;
    Plane mosaic(192, 128);
    mosaic.randomise(61, kMaxGrey);
    int bayer[5] = {1, 15, 0, 0, 0};
    int toRgb[5] = {1, 0, 0, 2018, 0};
    int rgb[9] = {2, 6, 0, -1, 0, 14, 0, 0, 0};
    std::vector<std::unique_ptr<ColourImage>> results;
    for (std::size_t i = 0; i < pipelines.all.size(); ++i) {
        BildEntwicklungInterface1& p = *pipelines.all[i];
        SetCorrection(p, 1);
        ASSERT_EQ(p.SetParameter(1000, bayer, nullptr), 0);
        ASSERT_EQ(p.SetParameter(3000, toRgb, nullptr), 0);
        ASSERT_EQ(p.SetParameter(2000, rgb, nullptr), 0);
        Plane input(mosaic);
        results.push_back(std::make_unique<ColourImage>(192, 128));
        EXPECT_EQ(p.Processing(input.view(), results.back()->view()), 0) << kCounts[i];
        if (i > 0)
            ExpectSamePlanes(*results.back(), *results.front(), "stripes " + std::to_string(kCounts[i]));
    }
    EXPECT_NE(results.front()->green().pixels(), std::vector<unsigned short>(192 * 128));
}
