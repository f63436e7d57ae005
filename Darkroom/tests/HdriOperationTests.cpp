#include "HalmoInterpolationsInterface1.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>

using darkroom_test::Plane;

namespace {

std::unique_ptr<HalmoInterpolationsInterface> Interface()
{
    return std::unique_ptr<HalmoInterpolationsInterface>(CreateHalmoInterpolationsInterface(16383));
}

Plane Crop(const Plane& p, int r0, int c0, int rows, int columns)
{
    Plane out(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            out.at(r, c) = p.at(r0 + r, c0 + c);
    return out;
}

TEST(HdriOperation, ARegionMapsAsItsCropDoesForBothOperators)
{
    Plane image(40, 48);
    image.randomise(3, 16383);
    for (const int id : {20002, 20003, -1}) {
        SCOPED_TRACE(id);
        auto hi = Interface();
        CBereich_Offset region;
        region.Init2(8, 4, 35, 27, 0);
        Plane out(24, 28);
        ASSERT_EQ(hi->HDRIFilter(id, &region, image.view(), out.view()), 0);
        Plane crop = Crop(image, 4, 8, 24, 28);
        Plane cropOut(24, 28);
        auto other = Interface();
        ASSERT_EQ(other->HDRIFilter(id, &region, crop.view(), cropOut.view()), 0);
        EXPECT_EQ(out.pixels(), cropOut.pixels());
        EXPECT_NE(out.pixels(), crop.pixels());
        // In place, the plane maps as into a separate output.
        ASSERT_EQ(other->HDRIFilter(id, crop.view()), 0);
        EXPECT_EQ(crop.pixels(), cropOut.pixels());
    }
}

TEST(HdriOperation, ThreePlanesInPlaceMapAsTheRegionForm)
{
    darkroom_test::ColourImage image(32, 32);
    image.red().randomise(4, 16383);
    image.green().randomise(5, 16383);
    image.blue().randomise(6, 16383);
    darkroom_test::ColourImage out(32, 32);
    CBereich_Offset region;
    region.Init2(0, 0, 31, 31, 0);
    auto hi = Interface();
    ASSERT_EQ(hi->HDRIFilter(20002, &region, image.red().view(), image.green().view(), image.blue().view(),
                             out.red().view(), out.green().view(), out.blue().view()),
              0);
    ASSERT_EQ(hi->HDRIFilter(20002, image.red().view(), image.green().view(), image.blue().view()), 0);
    EXPECT_EQ(image.red().pixels(), out.red().pixels());
    EXPECT_EQ(image.blue().pixels(), out.blue().pixels());
}

TEST(HdriOperation, PlanesThatDoNotFitAreRefusedUntouched)
{
    Plane image(20, 20, 1000);
    Plane out(10, 11, 7);
    CBereich_Offset region;
    region.Init2(0, 0, 9, 9, 0);
    auto hi = Interface();
    EXPECT_EQ(hi->HDRIFilter(20002, &region, image.view(), out.view()), -1);
    region.Init2(15, 15, 25, 24, 0);  // past the image
    EXPECT_EQ(hi->HDRIFilter(20002, &region, image.view(), out.view()), -1);
    EXPECT_EQ(hi->HDRIFilter(20002, static_cast<CBereich_Offset*>(nullptr), image.view(), image.view()), -1);
    for (unsigned short p : out.pixels())
        ASSERT_EQ(p, 7);
}

}  // namespace
