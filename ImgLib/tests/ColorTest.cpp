#include "ImgColor.h"
#include "ImgPixel.h"
#include "XErr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void ExpectPixel(const ImgPixel& p, std::vector<std::uint16_t> values)
{
    ASSERT_EQ(p.GetSize(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(p[int(i)], values[i]) << "channel " << i;
}

const ImgColor kD50(0.9642, 1.0, 0.8249);

} // namespace

TEST(ImgPixel, ArithmeticSaturatesAtThisPixelsDepth)
{
    ImgPixel sum(200, 100, 0, 8);
    sum += ImgPixel(100, 100, 100, 16); // the limit is this pixel's
    ExpectPixel(sum, {255, 200, 100});
    ImgPixel diff(200, 100, 0, 8);
    diff -= ImgPixel(250, 50, 10, 8);
    ExpectPixel(diff, {0, 50, 0});
    ImgPixel scalar(10, 250, 0, 8);
    scalar += std::uint16_t(10);
    ExpectPixel(scalar, {20, 255, 10});
    scalar -= std::uint16_t(15);
    ExpectPixel(scalar, {5, 240, 0});

    struct Case {
        std::uint16_t v;
        double x;
        std::uint16_t expected;
    };
    for (const Case c : {Case{100, 3.0, 255}, Case{100, 0.5, 50}, Case{101, 0.5, 51}}) {
        ImgPixel p(c.v, c.v, c.v, 8);
        p *= c.x;
        ExpectPixel(p, {c.expected, c.expected, c.expected});
    }
    ImgPixel p(1, 2, 3, 8);
    EXPECT_THROW(p *= -0.1, XAssertion);
    ExpectPixel(p, {1, 2, 3});
    EXPECT_THROW(p += ImgPixel(1, 2, 3, 4, 8), XAssertion);
    EXPECT_THROW(p -= ImgPixel(1, 2, 3, 4, 8), XAssertion);
    EXPECT_THROW(ImgPixel(0u, 8u), XAssertion);
}

TEST(ImgPixel, ChannelsAreServedUpToTheSize)
{
    ImgPixel four(1, 2, 3, 4, 16);
    EXPECT_EQ(four[3], 4);
    four[3] = 9;
    EXPECT_EQ(four[3], 9);
    EXPECT_THROW(four[4], std::out_of_range);
    EXPECT_THROW(four[-1], std::out_of_range);
    const ImgPixel one(1u, 8u);
    EXPECT_THROW(one[2], std::out_of_range);
    EXPECT_EQ(four.Max(), 9);
    EXPECT_EQ(four.Min(), 1);
    EXPECT_EQ(ImgPixel().Max(), 0);

    // Equality ignores the depth; copies are deep.
    EXPECT_TRUE(ImgPixel(5, 6, 7, 8) == ImgPixel(5, 6, 7, 12));
    EXPECT_FALSE(ImgPixel(5, 6, 7, 8) == ImgPixel(5, 6, 7, 0, 8));
    ImgPixel copy = four;
    copy[0] = 100;
    EXPECT_EQ(four[0], 1);
    copy = copy;
    EXPECT_EQ(copy[0], 100);
    EXPECT_EQ(ImgPixel::black.GetMaxValue(), 255);
    ExpectPixel(ImgPixel::black, {0, 0, 0});
}

TEST(ImgPixel, FromColour)
{
    ExpectPixel(ImgPixel(ImgColor(1, 0.5, 0), 8), {255, 128, 0});
    ExpectPixel(ImgPixel(ImgColor(1, 0.5, 0), 16), {65535, 32768, 0});
    EXPECT_EQ(ImgPixel(1, 1, 1, 16).GetMaxValue(), 65535);
}

TEST(ImgColor, ParsingIndexingAndDivision)
{
    EXPECT_TRUE(ImgColor("0.1 0.2 0.3") == ImgColor(0.1, 0.2, 0.3));
    EXPECT_TRUE(ImgColor("1 2 3 junk") == ImgColor(1, 2, 3));
    EXPECT_THROW(ImgColor("0.5 0.25"), std::invalid_argument);

    ImgColor c(6, 6, 6);
    c /= ImgColor(2, 0, 3);
    EXPECT_EQ(c[0], 3);
    EXPECT_TRUE(std::isnan(c[1]));
    EXPECT_EQ(c[2], 2);
    ImgColor d(1, 2, 3);
    d /= 0.0;
    EXPECT_TRUE(std::isnan(d[0]) && std::isnan(d[1]) && std::isnan(d[2]));
    EXPECT_FALSE(d == d);

    const ImgColor k(1, 2, 3);
    EXPECT_THROW(k[3], std::out_of_range);
    EXPECT_THROW(k[-1], std::out_of_range);
    EXPECT_EQ(k.Max(), 3);
    EXPECT_EQ(k.Min(), 1);
    EXPECT_EQ(Dot(k, k), 14);
    ImgColor clamped(-1, 0.5, 2);
    clamped.Constrain();
    EXPECT_TRUE(clamped == ImgColor(0, 0.5, 1));
}

TEST(ImgColor, RecordAndPixelConversions)
{
    const RGBColor rgb = ImgColor(1, 0.5, 0);
    EXPECT_EQ(rgb.red, 65535);
    EXPECT_EQ(rgb.green, 32768);
    EXPECT_EQ(rgb.blue, 0);
    const ImgColor back(RGBColor{65535, 0, 32768});
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[1], 0);
    EXPECT_DOUBLE_EQ(back[2], 32768.0 / 65535.0);

    ImgPixel grey(1u, 12u);
    grey[0] = 1000; // maximum 4095
    const ImgColor g(grey);
    EXPECT_DOUBLE_EQ(g[0], 1000.0 / 4095.0);
    EXPECT_EQ(g[1], g[0]);
    EXPECT_EQ(g[2], g[0]);
}

TEST(ImgColor, CieExamplesAreExact)
{
    const ImgColor whites[] = {kD50, ImgColor(0.95047, 1.0, 1.08883), ImgColor(2, 3, 4)};
    for (const ImgColor& w : whites) {
        const ImgColor lab = XYZ2Lab(w, w);
        EXPECT_DOUBLE_EQ(lab[0], 100);
        EXPECT_DOUBLE_EQ(lab[1], 0);
        EXPECT_DOUBLE_EQ(lab[2], 0);
        const ImgColor xyz = Lab2XYZ(lab, w);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(xyz[i], w[i], 1e-12);
    }
    // The linear branch below 0.008856.
    const ImgColor dark = XYZ2Lab(ImgColor(0.008, 0.008, 0.008) * kD50, kD50);
    EXPECT_NEAR(dark[0], 7.226336, 1e-9);

    EXPECT_DOUBLE_EQ(Yxy2Luv(ImgColor(0, 0.3, 0.3), ImgColor(1, 0.2, 0.4))[0], -16);
    EXPECT_TRUE(std::isnan(Yxy2Luv(ImgColor(-1, 0.3, 0.3), ImgColor(1, 0.2, 0.4))[0]));
    const ImgColor none = XYZ2xyz(ImgColor(0, 0, 0));
    EXPECT_TRUE(std::isnan(none[0]) && std::isnan(none[1]) && std::isnan(none[2]));

    // Round trips through the chromaticity forms.
    const ImgColor xyz(0.3, 0.4, 0.2);
    const ImgColor yxy = XYZ2Yxy(xyz);
    const ImgColor again = Yxy2XYZ(Yuv2Yxy(Yxy2Yuv(yxy)));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(again[i], xyz[i], 1e-12);
    const ImgColor white = XYZ2Yxy(kD50);
    const ImgColor luv = Yxy2Luv(yxy, white);
    const ImgColor yxyBack = Luv2Yxy(luv, white);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(yxyBack[i], yxy[i], 1e-12);
    EXPECT_NEAR(XYZ2xyz(xyz).Sum(), 1, 1e-15);
}

// lcms2's transicc computes the same conversions with its own constants;
// away from the black end the two agree closely.
TEST(ImgColor, LabConversionsAgreeWithTransicc)
{
    if (::access("/usr/bin/transicc", X_OK) != 0)
        GTEST_SKIP() << "transicc (liblcms2-utils) is not installed";
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> ratio(0.011, 1.0);
    std::vector<ImgColor> colours;
    for (int i = 0; i < 1000; ++i)
        colours.push_back(ImgColor(ratio(random), ratio(random), ratio(random)) * kD50);

    const auto run = [](const char* args, const std::vector<ImgColor>& in, double scale) {
        char path[] = "/tmp/imglib-transicc-XXXXXX";
        const int fd = ::mkstemp(path);
        EXPECT_GE(fd, 0);
        ::close(fd);
        {
            FILE* file = std::fopen(path, "w");
            for (const ImgColor& c : in)
                std::fprintf(file, "%.10f %.10f %.10f\n", c[0] * scale, c[1] * scale, c[2] * scale);
            std::fclose(file);
        }
        const std::string command = std::string("/usr/bin/transicc -n -c0 ") + args + " < " + path;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::vector<ImgColor> out;
        double a = 0, b = 0, c = 0;
        while (pipe != nullptr && std::fscanf(pipe, "%lf %lf %lf", &a, &b, &c) == 3)
            out.push_back(ImgColor(a, b, c));
        if (pipe != nullptr)
            ::pclose(pipe);
        std::remove(path);
        return out;
    };

    const std::vector<ImgColor> labs = run("-i*XYZ -o*Lab", colours, 100);
    ASSERT_EQ(labs.size(), colours.size());
    std::vector<ImgColor> ours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        ours.push_back(XYZ2Lab(colours[i], kD50));
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(ours[i][k], labs[i][k], 0.01) << "colour " << i << " component " << k;
    }
    const std::vector<ImgColor> xyzs = run("-i*Lab -o*XYZ", ours, 1);
    ASSERT_EQ(xyzs.size(), ours.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const ImgColor back = Lab2XYZ(ours[i], kD50) * 100.0;
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(back[k], xyzs[i][k], 0.01) << "colour " << i << " component " << k;
    }
}
