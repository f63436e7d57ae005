#include "BildAlgorithmenInterface.h"
#include "ColorCameraAlgorithm.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using darkroom_test::Numbered;
using darkroom_test::Plane;

namespace {

constexpr int kMaxGrey = 16383;
// Never a result of the steps on 14-bit input.
constexpr unsigned short kUnwritten = 0xFFFF;

std::unique_ptr<CCAP_Zoom> Ratio(int multiplier, int divisor, bool smoothing = false)
{
    auto zoom = std::make_unique<CCAP_Zoom>(nullptr);
    zoom->ZoomMultiplier = multiplier;
    zoom->ZoomDivisor = divisor;
    zoom->Smoothing = smoothing;
    return zoom;
}

int Zoom(CCAP_Zoom& zoom, Plane& in, Plane& out, int option = 0)
{
    return zoom.BildZoom(in.columns(), in.rows(), in.pixels().data(), out.columns(), out.rows(),
                         out.pixels().data(), option);
}

bool AllUnwritten(const Plane& p)
{
    return std::all_of(p.pixels().begin(), p.pixels().end(), [](unsigned short v) { return v == kUnwritten; });
}

bool NoneUnwritten(const Plane& p)
{
    return std::none_of(p.pixels().begin(), p.pixels().end(), [](unsigned short v) { return v == kUnwritten; });
}

TEST(ZoomFacade, OutputSizeOfEachRatio)
{
    const struct
    {
        int multiplier;
        int divisor;
        int width;
        int height;
        int outWidth;
        int outHeight;
        int result;
    } cases[] = {
        {1, 4, 1001, 750, 250, 186, 0},   // 187 rows made even
        {2, 3, 3000, 2000, 1998, 1332, 0},  // 1999 columns made even
        {3, 1, 101, 51, 303, 153, 0},     // enlargements stay odd
        {1, 1, 1001, 750, 1000, 750, 0},
        {2, 3, 1, 0, 0, 0, 0},  // no negative sides
        {3, 2, 100, 100, 0, 0, 2},
        {0, 1, 100, 100, 0, 0, 2},
        {1, 0, 100, 100, 0, 0, 2},
    };
    for (const auto& c : cases) {
        auto zoom = Ratio(c.multiplier, c.divisor);
        int w = -1, h = -1;
        EXPECT_EQ(zoom->GetOutputDimensionMin(c.width, c.height, w, h), c.result) << c.multiplier << ":" << c.divisor;
        EXPECT_EQ(std::vector<int>({w, h}), std::vector<int>({c.outWidth, c.outHeight}))
            << c.multiplier << ":" << c.divisor;
    }
}

// Whatever the ratio, option, smoothing and size: a result of 0 means every
// output pixel was written, any other result that none was.
TEST(ZoomFacade, EitherFillsTheWholeOutputOrRefusesWithACode)
{
    const struct
    {
        int multiplier;
        int divisor;
        int option;
    } ratios[] = {{1, 2, 0}, {1, 3, 0}, {1, 4, 0}, {2, 3, 0}, {2, 1, 0}, {2, 1, 1},
                  {2, 1, -1}, {3, 1, 0}, {4, 1, 0}, {1, 1, 0}};
    const int sizes[][2] = {{1, 1}, {2, 5}, {3, 3}, {4, 7}, {5, 5}, {8, 6}, {9, 13}, {31, 22}, {40, 41}};
    int refusals = 0;
    for (const auto& r : ratios)
        for (bool smoothing : {false, true})
            for (const auto& size : sizes) {
                auto zoom = Ratio(r.multiplier, r.divisor, smoothing);
                Plane in(size[1], size[0]);
                in.randomise(static_cast<std::uint32_t>(size[0] * 100 + size[1]), kMaxGrey);
                int w = 0, h = 0;
                ASSERT_EQ(zoom->GetOutputDimensionMin(size[0], size[1], w, h), 0);
                Plane out(h, w, kUnwritten);
                const int result = Zoom(*zoom, in, out, r.option);
                const std::string what = std::to_string(r.multiplier) + ":" + std::to_string(r.divisor) + " option " +
                                         std::to_string(r.option) + (smoothing ? " smoothed " : " ") +
                                         std::to_string(size[0]) + "x" + std::to_string(size[1]);
                if (result == 0) {
                    EXPECT_TRUE(NoneUnwritten(out)) << what;
                } else {
                    EXPECT_EQ(result, CCAP_Zoom::kStepRefuses) << what;
                    EXPECT_TRUE(AllUnwritten(out)) << what;
                    ++refusals;
                }
            }
    EXPECT_GT(refusals, 0);
}

TEST(ZoomFacade, SilentRefusalsOfTheStepsBecomeCodes)
{
    const struct
    {
        const char* name;
        int multiplier;
        int divisor;
        bool smoothing;
        int option;
        int width;
        int height;
    } cases[] = {
        {"1:1 samples nothing", 1, 1, false, 0, 20, 10},
        {"sharpened doubling under 3 x 3", 2, 1, false, 1, 2, 5},
        {"hardware core's doubling under 3 x 3", 2, 1, false, -1, 5, 2},
        {"smoothing radius 1 over 2 columns", 2, 1, true, 0, 1, 4},
        {"smoothing radius 2 over 3 columns", 3, 1, true, 0, 1, 4},
    };
    for (const auto& c : cases) {
        auto zoom = Ratio(c.multiplier, c.divisor, c.smoothing);
        Plane in(c.height, c.width, 1000);
        int w = 0, h = 0;
        ASSERT_EQ(zoom->GetOutputDimensionMin(c.width, c.height, w, h), 0) << c.name;
        Plane out(h, w, kUnwritten);
        EXPECT_EQ(Zoom(*zoom, in, out, c.option), CCAP_Zoom::kStepRefuses) << c.name;
        EXPECT_TRUE(AllUnwritten(out)) << c.name;
    }
}

TEST(ZoomFacade, WrongSizesUnsupportedRatiosAndUnusableBuffersAreRefused)
{
    auto quarter = Ratio(1, 4);
    Plane in(750, 1001, 500);
    Plane wide(186, 251, kUnwritten);
    EXPECT_EQ(Zoom(*quarter, in, wide), 1);
    Plane bothWrong(187, 251, kUnwritten);
    EXPECT_EQ(Zoom(*quarter, in, bothWrong), 2);
    EXPECT_TRUE(AllUnwritten(wide));
    EXPECT_TRUE(AllUnwritten(bothWrong));

    auto threeHalves = Ratio(3, 2);
    EXPECT_EQ(Zoom(*threeHalves, in, wide), 3);

    Plane out(186, 250, kUnwritten);
    EXPECT_EQ(quarter->BildZoom(1001, 750, nullptr, 250, 186, out.pixels().data(), 0), CCAP_Zoom::kInvalidArguments);
    EXPECT_EQ(quarter->BildZoom(1001, 750, in.pixels().data(), 250, 186, nullptr, 0), CCAP_Zoom::kInvalidArguments);
    // The output inside the input.
    EXPECT_EQ(quarter->BildZoom(1001, 750, in.pixels().data(), 250, 186, in.pixels().data() + 10, 0),
              CCAP_Zoom::kInvalidArguments);
    EXPECT_TRUE(AllUnwritten(out));
    EXPECT_EQ(Zoom(*quarter, in, out), 0);
}

TEST(ZoomFacade, ScalesThroughTheImageAlgorithms)
{
    Plane in = Numbered(12, 16);
    auto half = Ratio(1, 2);
    Plane reduced(6, 8);
    ASSERT_EQ(Zoom(*half, in, reduced), 0);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(reduced.at(r, c), in.at(2 * r, 2 * c));

    auto triple = Ratio(3, 1);
    Plane enlarged(36, 48);
    ASSERT_EQ(Zoom(*triple, in, enlarged), 0);
    for (int r = 0; r < 36; ++r)
        for (int c = 0; c < 48; ++c)
            EXPECT_EQ(enlarged.at(r, c), in.at(r / 3, c / 3));

    // Smoothing keeps a flat plane flat, before a reduction and after an
    // enlargement.
    Plane flat(30, 24, 1234);
    for (auto [multiplier, divisor] : {std::pair{1, 3}, std::pair{2, 3}, std::pair{2, 1}, std::pair{4, 1}}) {
        auto zoom = Ratio(multiplier, divisor, true);
        int w = 0, h = 0;
        ASSERT_EQ(zoom->GetOutputDimensionMin(24, 30, w, h), 0);
        Plane out(h, w);
        ASSERT_EQ(Zoom(*zoom, flat, out, 0), 0) << multiplier << ":" << divisor;
        EXPECT_TRUE(std::all_of(out.pixels().begin(), out.pixels().end(), [](unsigned short v) { return v == 1234; }))
            << multiplier << ":" << divisor;
    }
}

TEST(ZoomFacade, OwnsOnlyAnInterfaceItCreated)
{
    std::unique_ptr<BildAlgorithmenInterface> given(CreateBildAlgorithmenInterface(kMaxGrey));
    {
        CCAP_Zoom zoom(given.get());
        EXPECT_FALSE(zoom.OwnsInterface);
        EXPECT_EQ(zoom.Interface, given.get());
    }
    CCAP_Zoom over(given.get());
    over.ZoomDivisor = 2;
    Plane in(8, 8, 40), out(4, 4);
    EXPECT_EQ(Zoom(over, in, out), 0);
    EXPECT_TRUE(CCAP_Zoom(nullptr).OwnsInterface);
}

}  // namespace
