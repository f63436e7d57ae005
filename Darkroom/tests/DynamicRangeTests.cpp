#include "InverseLut.h"
#include "RGBDynamikanpassung.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

using darkroom_test::Plane;

namespace {

using Pixel = std::array<int, 3>;

// Adapts one pixel per plane position and returns the results.
std::vector<Pixel> Adapt(RGBDynamikanpassungIfc& adaptation, int level, const std::vector<Pixel>& pixels,
                         int* code = nullptr)
{
    const int n = static_cast<int>(pixels.size());
    Plane red(1, n), green(1, n), blue(1, n);
    for (int i = 0; i < n; ++i) {
        red.at(0, i) = static_cast<unsigned short>(pixels[i][0]);
        green.at(0, i) = static_cast<unsigned short>(pixels[i][1]);
        blue.at(0, i) = static_cast<unsigned short>(pixels[i][2]);
    }
    const int result = adaptation.DynamikanpassungMitEntsaettigung(level, red.view(), green.view(), blue.view());
    if (code)
        *code = result;
    std::vector<Pixel> out;
    for (int i = 0; i < n; ++i)
        out.push_back({red.at(0, i), green.at(0, i), blue.at(0, i)});
    return out;
}

std::unique_ptr<RGBDynamikanpassungIfc> Variant(int number)
{
    if (number == 1)
        return std::make_unique<RGBDynamikanpassung001>();
    return std::make_unique<RGBDynamikanpassung000>();
}

}  // namespace

TEST(DynamicRange, DefaultsMapTheLevelToAnEighthAndKeepTheTop)
{
    // L = 8000, g = 16383: h = 1000, l = 4000; grey at the level lands on
    // h, full scale stays, and channels below the offset go to 0.
    const std::vector<Pixel> in = {{8000, 8000, 8000}, {12000, 12000, 12000}, {16000, 4000, 4000},
                                   {16383, 16383, 16383}, {3999, 2000, 0}};
    const std::vector<Pixel> expected = {{1000, 1000, 1000}, {8340, 8340, 8340}, {808, 0, 0},
                                         {16383, 16383, 16383}, {0, 0, 0}};
    for (int number : {0, 1}) {
        SCOPED_TRACE(number);
        auto adaptation = Variant(number);
        int code = -9;
        const auto out = Adapt(*adaptation, 8000, in, &code);
        EXPECT_EQ(code, 0);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(out[i], expected[i]) << i;
    }
}

TEST(DynamicRange, ABrightenedSaturatedColourClipsChannelByChannel)
{
    // Target twice the level and no offset: the pixel's luminance is raised
    // by about 1.5, so red clips at the max grey while green and blue grow
    // together.
    for (int number : {0, 1}) {
        SCOPED_TRACE(number);
        auto adaptation = Variant(number);
        double parameters[5] = {2.0, 0.0, 0.2989, 0.5866, 0.1145};
        adaptation->SetParameter(nullptr, parameters);
        const Pixel out = Adapt(*adaptation, 4000, {{12000, 4000, 4000}})[0];
        EXPECT_EQ(out[0], 16383);
        EXPECT_EQ(out[1], out[2]);
        EXPECT_GT(out[1], 5900);
        EXPECT_LT(out[1], 6100);
    }
}

TEST(DynamicRange, TheSecondEntryReportsTheNewLevel)
{
    RGBDynamikanpassung001 adaptation;
    Plane red(2, 2, 9000), green(2, 2, 9000), blue(2, 2, 9000);
    int level = 8000;
    EXPECT_EQ(adaptation.DynamikanpassungMitEntsaettigung2(level, red.view(), green.view(), blue.view()), 0);
    EXPECT_EQ(level, 1000);
}

TEST(DynamicRange, ParametersRoundTripAndRefusalsWriteNothing)
{
    RGBDynamikanpassung000 adaptation;
    double set[5] = {0.25, 0.4, 0.3, 0.6, 0.1};
    EXPECT_EQ(adaptation.SetParameter(nullptr, set), 0);
    double got[5] = {};
    EXPECT_EQ(adaptation.GetParameter(nullptr, got), 0);
    EXPECT_EQ(std::vector<double>(got, got + 5), std::vector<double>(set, set + 5));
    EXPECT_EQ(adaptation.SetParameter(nullptr, nullptr), -1);
    int grey[1] = {0};
    EXPECT_EQ(adaptation.SetParameterAllgemein(grey, nullptr), -1);
    EXPECT_EQ(adaptation.maxGrey, 16383);

    struct Case
    {
        const char* name;
        double offsetFactor;
        int level;
        int greenColumns;
    };
    // An offset of g leaves nothing to stretch; with no offset a level of g
    // stays at g, and the luminance slope divides by zero.
    const Case cases[] = {
        {"offset equal to the max grey", 1.0, 16383, 3},
        {"stretched level equal to the max grey", 0.0, 16383, 3},
        {"planes of different sizes", 0.5, 8000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int number : {0, 1}) {
            auto variant = Variant(number);
            double parameters[5] = {0.125, c.offsetFactor, 0.2989, 0.5866, 0.1145};
            variant->SetParameter(nullptr, parameters);
            Plane red(1, 3, 5000), green(1, c.greenColumns, 5000), blue(1, 3, 5000);
            int level = c.level;
            EXPECT_EQ(variant->DynamikanpassungMitEntsaettigung2(level, red.view(), green.view(), blue.view()), -1);
            EXPECT_EQ(level, c.level);
            EXPECT_EQ(red.at(0, 0), 5000);
        }
    }
}

TEST(DynamicRange, ReciprocalTableIsFilledOnceForEveryThread)
{
    std::vector<const float*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&seen, t] { seen[t] = GetInverseLut(); });
    for (auto& t : threads)
        t.join();
    const float* lut = GetInverseLut();
    for (const float* p : seen)
        EXPECT_EQ(p, lut);
    EXPECT_EQ(lut[0], 1.0f);
    EXPECT_EQ(lut[3], static_cast<float>(1.0 / 3));
    EXPECT_EQ(lut[kInverseLutSize - 1], static_cast<float>(1.0 / (kInverseLutSize - 1)));
}

TEST(DynamicRange, LuminancePastTheTableTakesTheReciprocalDirectly)
{
    // A max grey above the table's size and a red weight of 10: luminance
    // 600000 is past the table's end, and the factor stays about 1.
    RGBDynamikanpassung001 adaptation;
    int grey[1] = {1000000};
    ASSERT_EQ(adaptation.SetParameterAllgemein(grey, nullptr), 0);
    double parameters[5] = {0.0, 0.0, 10.0, 0.0, 0.0};
    adaptation.SetParameter(nullptr, parameters);
    const auto out = Adapt(adaptation, 0, {{60000, 0, 0}});
    EXPECT_NEAR(out[0][0], 60000, 1);
}
