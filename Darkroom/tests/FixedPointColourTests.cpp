#include "FarbTransformationInt.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using darkroom_test::ColourImage;

namespace {

// The transformation computed in doubles: coefficients truncated after x1024,
// inputs capped per channel, the exact sum clamped to [0, C x 1024] and
// floored after the division by 1024.
std::vector<int> ModelLevels(const double* m, const int* limits, int r, int g, int b)
{
    const int ceiling = std::max({limits[0], limits[1], limits[2]});
    const double x[3] = {std::min<double>(r, limits[0]), std::min<double>(g, limits[1]), std::min<double>(b, limits[2])};
    std::vector<int> levels;
    for (int i = 0; i < 3; ++i) {
        double sum = 0;
        for (int c = 0; c < 3; ++c)
            sum += std::trunc(m[3 * i + c] * 1024.0) * x[c];
        sum = std::clamp(sum, 0.0, ceiling * 1024.0);
        levels.push_back(static_cast<int>(std::floor(sum / 1024.0)));
    }
    return levels;
}

struct Case
{
    std::string name;
    std::vector<double> matrix;
    std::vector<int> limits;  // one value: the plain forms with that max grey
    int inputMax;
};

const std::vector<Case> kCases = {
    {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {4095}, 5000},
    {"truncatedFractions", {0.5, 0.99999, -0.3, 0.2, 0.7, 0.1, -0.1, -0.2, 1.3}, {16383}, 16383},
    {"beyond32Bits", {40, -20, 3, 0.001, 30, 30, -50, 2, 60}, {65535}, 65535},
    {"perChannelLimits", {1.2, -0.1, -0.1, -0.2, 1.4, -0.2, 0.05, -0.3, 1.25}, {1000, 3000, 2000}, 4000},
    {"limitsBeyond32Bits", {35000, 0, 0, 0, 2, 0, -1, -1, 40000}, {60000, 100, 65535}, 65535},
};

}  // namespace

TEST(FixedPointColour, EveryFormMatchesTheDoubleModel)
{
    for (const Case& c : kCases) {
        const bool perChannel = c.limits.size() == 3;
        int limits[3] = {c.limits[0], c.limits[perChannel ? 1 : 0], c.limits[perChannel ? 2 : 0]};
        const int ceiling = std::max({limits[0], limits[1], limits[2]});
        std::vector<unsigned short> lut(static_cast<std::size_t>(ceiling) + 1);
        for (std::size_t i = 0; i < lut.size(); ++i)
            lut[i] = static_cast<unsigned short>((i * 7 + 3) % 65536);
        std::vector<double> m = c.matrix;

        for (bool withLut : {false, true}) {
            ColourImage image(24, 16);
            image.red().randomise(1, c.inputMax);
            image.green().randomise(2, c.inputMax);
            image.blue().randomise(3, c.inputMax);
            ColourImage source(24, 16);
            source.red().pixels() = image.red().pixels();
            source.green().pixels() = image.green().pixels();
            source.blue().pixels() = image.blue().pixels();
            unsigned short* p0 = image.red().pixels().data();
            unsigned short* p1 = image.green().pixels().data();
            unsigned short* p2 = image.blue().pixels().data();
            int result = 0;
            if (perChannel)
                result = withLut ? FarbTransformationIntLut_3x3mG(limits, m.data(), 16, 24, p0, p1, p2, lut.data())
                                 : FarbTransformationInt_3x3mG(limits, m.data(), 16, 24, p0, p1, p2);
            else
                result = withLut ? FarbTransformationIntLut_3x3(limits[0], m.data(), 16, 24, p0, p1, p2, lut.data())
                                 : FarbTransformationInt_3x3(limits[0], m.data(), 16, 24, p0, p1, p2);
            ASSERT_EQ(result, 0) << c.name;
            for (int k = 0; k < 24 * 16; ++k) {
                std::vector<int> expected = ModelLevels(m.data(), limits, source.red().pixels()[k],
                                                        source.green().pixels()[k], source.blue().pixels()[k]);
                if (withLut)
                    for (int& v : expected)
                        v = lut[static_cast<std::size_t>(v)];
                const std::vector<int> got = {p0[k], p1[k], p2[k]};
                ASSERT_EQ(got, expected) << c.name << (withLut ? " with lut" : "") << " pixel " << k;
            }
        }
    }
}

TEST(FixedPointColour, UnusableArgumentsAreRefusedAndNothingIsWritten)
{
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    unsigned short lut[70000] = {};
    ColourImage image(4, 4, 77);
    unsigned short* p0 = image.red().pixels().data();
    unsigned short* p1 = image.green().pixels().data();
    unsigned short* p2 = image.blue().pixels().data();
    int limits[3] = {100, 200, 300};
    int negative[3] = {100, -1, 300};
    int tooHigh[3] = {100, 70000, 300};
    EXPECT_EQ(FarbTransformationInt_3x3(100, nullptr, 4, 4, p0, p1, p2), -1);
    EXPECT_EQ(FarbTransformationInt_3x3(100, m, -4, 4, p0, p1, p2), -1);
    EXPECT_EQ(FarbTransformationInt_3x3(100, m, 4, 4, p0, nullptr, p2), -1);
    EXPECT_EQ(FarbTransformationInt_3x3(-1, m, 4, 4, p0, p1, p2), -1);
    EXPECT_EQ(FarbTransformationInt_3x3(65536, m, 4, 4, p0, p1, p2), -1);
    EXPECT_EQ(FarbTransformationIntLut_3x3(100, m, 4, 4, p0, p1, p2, nullptr), -1);
    EXPECT_EQ(FarbTransformationInt_3x3mG(nullptr, m, 4, 4, p0, p1, p2), -1);
    EXPECT_EQ(FarbTransformationInt_3x3mG(negative, m, 4, 4, p0, p1, p2), -1);
    EXPECT_EQ(FarbTransformationIntLut_3x3mG(tooHigh, m, 4, 4, p0, p1, p2, lut), -1);
    EXPECT_EQ(FarbTransformationIntLut_3x3mG(limits, m, 4, 4, p0, p1, p2, nullptr), -1);
    EXPECT_EQ(image.red().pixels(), std::vector<unsigned short>(16, 77));
    EXPECT_EQ(image.green().pixels(), std::vector<unsigned short>(16, 77));
    // No pixels: nothing to do, and null planes are fine then.
    EXPECT_EQ(FarbTransformationInt_3x3(100, m, 0, 4, nullptr, nullptr, nullptr), 0);
}
