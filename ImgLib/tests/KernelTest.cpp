#include "ImgGaussKernel.h"
#include "ImgKernel.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

std::vector<int> Taps(const ImgKernel<int>& k) { return {k.Fetch(), k.Fetch() + k.Dim()}; }

// The sum of the full kernel an odd symmetric integer kernel stands for.
long FullSum(const ImgKernel<int>& k)
{
    long sum = 0;
    for (std::uint32_t i = 0; i < k.Dim(); ++i)
        sum += i == 0 ? k.Fetch()[i] : 2L * k.Fetch()[i];
    return sum;
}

} // namespace

TEST(ImgKernel, SizeFollowsTheSymmetry)
{
    const double taps[] = {3, 2, 1};
    EXPECT_EQ(Img1DKernel<double>(3, taps, 9, kImgKernelOddSym).Size(), 5u);
    EXPECT_EQ(Img1DKernel<double>(3, taps, 12, kImgKernelEvenSym).Size(), 6u);
    EXPECT_EQ(Img1DKernel<double>(3, taps, 6, kImgKernelAsym).Size(), 3u);
}

TEST(ImgKernel, RescaledFiltersSumToThePowerOfTwo)
{
    const struct {
        const char* name;
        std::unique_ptr<Img1DKernel<double>> kernel;
        std::vector<int> expected;
    } cases[] = {
        {"binomial", std::make_unique<ImgGaussKernel>(), {16384, 8192}},
        {"ones of sum 3", std::make_unique<Img1DKernel<double>>(2, std::vector<double>{1, 1}.data(), 3.0,
                                                                 kImgKernelOddSym),
         {10922, 10923}},
        {"sigma 1", std::make_unique<ImgGaussKernel>(1.0, 32768, 0, 1), {13076, 7931, 1770, 145}},
        {"sigma 0.5", std::make_unique<ImgGaussKernel>(0.5, 32768, 0, 1), {25774, 3488, 9}},
        {"sigma 0", std::make_unique<ImgGaussKernel>(0.0, 32768, 0, 1), {32768}},
        {"negative sigma", std::make_unique<ImgGaussKernel>(-2.0, 32768, 0, 1), {32768}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Img1DKernel<int>> filter(c.kernel->NewFilter(15));
        EXPECT_EQ(Taps(*filter), c.expected);
        EXPECT_EQ(filter->Sum(), 32768);
        EXPECT_EQ(FullSum(*filter), 32768);
        EXPECT_EQ(filter->Symetric(), kImgKernelOddSym);
    }
}

TEST(ImgGaussKernel, TheThresholdAndTheRadiusCutTheTaps)
{
    const ImgGaussKernel one(1.0, 32768, 0, 1);
    ASSERT_EQ(one.Dim(), 4u);
    EXPECT_NEAR(one.Fetch()[0], 0.398942, 1e-6);
    EXPECT_NEAR(one.Fetch()[1], 0.241971, 1e-6);
    EXPECT_NEAR(one.Fetch()[2], 0.053991, 1e-6);
    EXPECT_NEAR(one.Fetch()[3], 0.004432, 1e-6);
    EXPECT_NEAR(one.Sum(), 0.999729, 1e-6);
    EXPECT_EQ(ImgGaussKernel(2.0, 32768, 2, 1).Dim(), 3u); // radius wins over the threshold
    EXPECT_EQ(ImgGaussKernel(2.0, 32768, 0, 1).Dim(), 7u);  // ceil(3 sigma) + 1
    EXPECT_EQ(ImgGaussKernel(0.0, 32768, 0, 1).Sum(), 1.0);
}

TEST(Img2DKernel, CopiesKeepDimensionsAndFiltersKeepTheTapCount)
{
    std::vector<float> taps(15, 1.0f);
    const Img2DKernel<float> kernel(3, 5, taps.data(), 15.0f, kImgKernelAsym);
    const Img2DKernel<float> copy(kernel);
    EXPECT_EQ(copy.XDim(), 3u);
    EXPECT_EQ(copy.YDim(), 5u);
    EXPECT_EQ(copy.Shape(), 2u);
    const std::unique_ptr<Img2DKernel<int>> filter(copy.NewFilter(15));
    EXPECT_EQ(filter->Dim(), 15u);
    EXPECT_EQ(filter->XDim(), 3u);
    Img2DKernel<float> assigned;
    assigned = copy;
    EXPECT_EQ(assigned.YDim(), 5u);
    EXPECT_EQ(assigned.Dim(), 15u);
}
