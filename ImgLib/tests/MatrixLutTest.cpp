#include "ImgColorFunc.h"
#include "ImgMatrixLut.h"
#include "ImgMonitorHold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

class Power : public ImgColorFunc {
public:
    explicit Power(double exponent) : ImgColorFunc(false), mExponent(exponent) {}
    void operator()(double& v, std::uint32_t) override { v = v > 0 ? std::pow(v, mExponent) : v; }

private:
    double mExponent;
};

// Output channel r of indexes i through the tables, checking that every
// index lies inside them.
std::uint32_t Lookup(const ImgMatrixLut& lut, const std::uint32_t (&i)[3], int r)
{
    std::uint32_t entries = 0, size = 0, channels = 0;
    const void* products = lut.GetMatrixLut(entries);
    const void* truncation = lut.GetTruncLut(size, channels);
    std::int64_t sum = 0;
    for (int c = 0; c < 3; ++c) {
        const std::size_t at = std::size_t(3 * r + c) * entries + i[c];
        sum += lut.GetElemSize() == 2 ? std::int64_t(static_cast<const std::uint16_t*>(products)[at])
                                      : std::int64_t(static_cast<const std::int32_t*>(products)[at]);
    }
    EXPECT_GE(sum, 0);
    EXPECT_LT(sum, std::int64_t(size));
    sum = std::min<std::int64_t>(std::max<std::int64_t>(sum, 0), size - 1);
    const std::size_t at = std::size_t(r) * size + std::size_t(sum);
    return lut.GetTruncationLut().GetElemSize() == 1 ? static_cast<const std::uint8_t*>(truncation)[at]
                                                     : static_cast<const std::uint16_t*>(truncation)[at];
}

} // namespace

TEST(ImgMatrixLut, LookupsFollowTheFloatingPointMapping)
{
    Power gamma(0.45), inverse(2.2);
    const struct {
        const char* name;
        ImgColorMatrix m;
        std::int32_t inDepth, outDepth;
        ImgColorFunc* in;
        ImgColorFunc* out;
        // In output units. The sum of three rounded products lies up to 1.5
        // working units from the exact one: below 9 output bits the working
        // scale is finer and 1 unit holds; where it is the output scale the
        // sum and the table's rounding give 2, and an output function of
        // slope up to 2.2 makes that 3.8.
        double tolerance = 1.0;
    } cases[] = {
        {"identity", ImgColorMatrix(), 8, 8, nullptr, nullptr},
        {"zero", ImgColorMatrix(0, 0, 0), 8, 8, nullptr, nullptr},
        {"minus identity", ImgColorMatrix(-1, -1, -1), 10, 12, nullptr, nullptr},
        {"negative coefficient, row sum 1.6", ImgColorMatrix(1.2, 0.4, 0, 1.4, -0.4, 0, 0.1, 0.2, 0.7), 8, 8, &gamma,
         nullptr},
        {"mixed signs above the row sum", ImgColorMatrix(1, 1, -1, 0.5, 0, 0, 0, 0.5, 0), 10, 14, nullptr,
         &inverse, 3.8},
        {"halves that round up together", ImgColorMatrix(0.5, 0.5, 0, 0, 0.5, 0.5, 0.5, 0, 0.5), 8, 8, nullptr,
         nullptr},
        {"deep output with functions", ImgColorMatrix(0.8, 0.3, -0.1, -0.2, 1.1, 0.1, 0.05, -0.3, 1.25), 12, 16,
         &gamma, &inverse, 3.8},
        {"mixed signs, identity output", ImgColorMatrix(1, 1, -1, 0.6, 0.6, 0.6, -0.5, 2.5, -1), 10, 14, nullptr,
         nullptr, 2.0},
    };
    std::mt19937 random(77);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        ImgMatrixLut lut(k.inDepth, k.outDepth);
        lut.SetMatrix(k.m);
        lut.SetInputFunc(k.in);
        lut.SetOutputFunc(k.out);
        const double inTop = std::ldexp(1.0, k.inDepth) - 1, outTop = std::ldexp(1.0, k.outDepth) - 1;
        const ImgMonitorHold hold(lut);
        for (int n = 0; n < 400; ++n) {
            std::uint32_t i[3];
            for (std::uint32_t& v : i)
                v = random() % (std::uint32_t(inTop) + 1);
            if (n == 0)
                i[0] = i[1] = i[2] = std::uint32_t(inTop); // white
            ImgColor color(i[0] / inTop, i[1] / inTop, i[2] / inTop);
            lut.ProcessColor(color);
            for (int r = 0; r < 3; ++r) {
                const double expected = std::min(std::max(color[r], 0.0), 1.0) * outTop;
                ASSERT_NEAR(double(Lookup(lut, i, r)), expected, k.tolerance) << n << " channel " << r;
            }
        }
    }
}

TEST(ImgMatrixLut, RangesDepthsAndSaturation)
{
    ImgMatrixLut lut(8, 8);
    EXPECT_EQ(lut.GetWorkDepth(), 11);
    EXPECT_EQ(lut.GetElemSize(), 2u);
    EXPECT_EQ(lut.GetTruncationLut().GetLo(), 0);
    EXPECT_EQ(lut.GetTruncationLut().GetHi(), 0);
    EXPECT_EQ(lut.GetTruncationLut().GetSize(), 2048u);

    lut.SetMatrix(ImgColorMatrix(1.2, 0.4, 0, 1.4, -0.4, 0, 0.1, 0.2, 0.7));
    EXPECT_EQ(lut.GetTruncationLut().GetLo(), 1);
    EXPECT_EQ(lut.GetTruncationLut().GetHi(), 1);
    {
        const ImgMonitorHold hold(lut);
        std::uint32_t size = 0, channels = 0;
        const auto* table = static_cast<const std::uint8_t*>(lut.GetTruncLut(size, channels));
        EXPECT_EQ(size, 5u * 2048);
        EXPECT_EQ(channels, 3u);
        for (std::uint32_t j = 0; j < 3 * 2048; ++j)
            ASSERT_EQ(table[j], 0);
        EXPECT_EQ(table[3 * 2048 + 2047], 255);
        EXPECT_EQ(table[size - 1], 255);
    }
    // Rows that sum to 0 or less keep a table of one full scale.
    lut.SetMatrix(ImgColorMatrix(-1, -1, -1));
    EXPECT_EQ(lut.GetTruncationLut().GetHi(), 0);
    EXPECT_EQ(lut.GetTruncationLut().GetLo(), 1);

    lut.SetDepth(10, 14);
    EXPECT_EQ(lut.GetWorkDepth(), 14);
    EXPECT_EQ(lut.GetElemSize(), 4u);
    EXPECT_EQ(lut.GetBufferSize(), 1024u * 9 * 4);

    // White through the identity without functions stays white.
    lut.SetMatrix(ImgColorMatrix());
    ImgColor white(1, 1, 1);
    lut.ProcessColor(white);
    EXPECT_EQ(white, ImgColor(1, 1, 1));

    EXPECT_EQ(ImgMatrixLut::Trunc(-5), 0);
    EXPECT_EQ(ImgMatrixLut::Trunc(40000), 40000);
    EXPECT_EQ(ImgMatrixLut::Trunc(65535), 65535);
    EXPECT_EQ(ImgMatrixLut::Trunc(70000), 65535);

    // A copy has the same depths, functions and matrix.
    Power gamma(0.5);
    lut.SetInputFunc(&gamma);
    lut.SetMatrix(ImgColorMatrix(0.5, 0.25, 2));
    const ImgMatrixLut copy(lut, false);
    ImgColor a(0.3, 0.6, 0.4), b = a;
    lut.ProcessColor(a);
    copy.ProcessColor(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(copy.GetWorkDepth(), 14);
}
