#include "ImgGeometry.h"

#include <gtest/gtest.h>

TEST(Geometry, DimAndTileConstructorsTakeChannelsBeforeImages)
{
    const ImgDim dim(640, 480, 3, 1);
    EXPECT_EQ(dim.nc, 3u);
    EXPECT_EQ(dim.ni, 1u);
    EXPECT_TRUE(dim.TestBounds(ImgIndex(639, 479, 2, 0)));
    EXPECT_FALSE(dim.TestBounds(ImgIndex(640, 0, 0, 0)));
    EXPECT_FALSE(dim.TestBounds(ImgIndex(-1, 0, 0, 0)));
    EXPECT_FALSE(dim.TestBounds(ImgIndex(0, 0, 3, 0)));
    EXPECT_FALSE(dim.TestBounds(ImgRect{0, 0, 481, 10}));

    ImgTile tile(10, 20, 100, 50, 2);
    EXPECT_EQ(tile.origin.image, 2u);
    EXPECT_EQ(tile.origin.channel, 0u);
    EXPECT_EQ(tile.channels, 2147483647u);
    EXPECT_EQ(tile.images, 1u);
    EXPECT_EQ(tile.subsampling, 1u);
    EXPECT_EQ(tile.SetSubsampling(0), 1u);
    EXPECT_EQ(tile.SetSubsampling(4), 4u);
}

TEST(Geometry, RectangleFunctions)
{
    EXPECT_TRUE(PtInRect(ImgPoint{9, 9}, ImgRect{0, 0, 10, 10}));
    EXPECT_FALSE(PtInRect(ImgPoint{5, 10}, ImgRect{0, 0, 10, 10}));
    EXPECT_FALSE(PtInRect(ImgPoint{10, 5}, ImgRect{0, 0, 10, 10}));
    EXPECT_TRUE(RectInRect(ImgRect{1, 1, 10, 10}, ImgRect{0, 0, 10, 10}));
    EXPECT_FALSE(RectInRect(ImgRect{0, 0, 11, 10}, ImgRect{0, 0, 10, 10}));

    ImgRect centred{0, 0, 1, 3};
    CenterRect(centred, ImgRect{0, 0, 1, 10});
    EXPECT_EQ(centred.left, 3);
    EXPECT_EQ(centred.right, 6);

    struct MapCase {
        std::int32_t left;
        std::int32_t mapped;
    };
    for (const MapCase c : {MapCase{1, 1}, MapCase{3, 2}, MapCase{100, 50}}) {
        ImgRect r{0, c.left, 100, 100};
        MapRect(r, ImgRect{0, 0, 100, 100}, ImgRect{0, 0, 50, 50});
        EXPECT_EQ(r.left, c.mapped) << c.left;
    }

    ImgRect shifted{0, -5, 10, 5};
    ConstrainPos(shifted, ImgRect{0, 0, 100, 100});
    EXPECT_EQ(shifted.left, 0);
    EXPECT_EQ(shifted.right, 10);
    ImgRect wide{0, 0, 10, 200};
    ConstrainPos(wide, ImgRect{0, 0, 100, 100});
    EXPECT_EQ(wide.left, -100);
    EXPECT_EQ(wide.right, 100);

    ImgRect cut{-5, -5, 200, 50};
    ConstrainSize(cut, ImgRect{0, 0, 100, 100});
    EXPECT_EQ(cut.top, 0);
    EXPECT_EQ(cut.left, 0);
    EXPECT_EQ(cut.bottom, 100);
    EXPECT_EQ(cut.right, 50);
}

TEST(Geometry, BoundsRotateAndReorderTheirCorners)
{
    struct Case {
        const char* name;
        ImgBounds in;
        int rotation;
        bool flip;
        bool inverse;
        ImgBounds out;
    };
    const Case cases[] = {
        {"centred square", {0.25, 0.25, 0.75, 0.75}, 1, false, false, {0.25, 0.25, 0.75, 0.75}},
        {"quarter turn", {0, 0, 0.5, 0.25}, 1, false, false, {0.75, 0, 1, 0.5}},
        {"quarter turn inverse", {0, 0, 0.5, 0.25}, 1, false, true, {0, 0.5, 0.25, 1}},
        {"three quarters is the inverse", {0, 0, 0.5, 0.25}, 3, false, false, {0, 0.5, 0.25, 1}},
        {"half turn", {0, 0, 0.5, 0.25}, 2, false, false, {0.5, 0.75, 1, 1}},
        {"flip only", {0, 0, 0.5, 0.25}, 0, true, false, {0, 0.75, 0.5, 1}},
        {"flip is its own inverse", {0, 0, 0.5, 0.25}, 1, true, true, {0.75, 0.5, 1, 1}},
        {"out of range", {0, 0, 0.5, 0.25}, 5, false, false, {0, 0, 0.5, 0.25}},
    };
    for (const Case& c : cases) {
        ImgBounds b = c.in;
        b.Rotate(ImgRotation(c.rotation), c.flip, c.inverse);
        EXPECT_TRUE(b == c.out) << c.name << ": " << b.top << " " << b.left << " " << b.bottom << " " << b.right;
    }
}

TEST(Geometry, BoundsClampAfterCentringAndResizing)
{
    ImgBounds b{0.25, 0.25, 0.75, 0.75};
    b.SetSize(1.5, 0.5);
    EXPECT_DOUBLE_EQ(b.left, -0.5);
    EXPECT_DOUBLE_EQ(b.right, 1);
    EXPECT_DOUBLE_EQ(b.top, 0.25);

    ImgBounds c{0, 0, 0.5, 0.5};
    c.Center(0.9, 0.1);
    EXPECT_DOUBLE_EQ(c.left, 0.5);
    EXPECT_DOUBLE_EQ(c.right, 1);
    EXPECT_DOUBLE_EQ(c.top, 0);
    EXPECT_DOUBLE_EQ(c.bottom, 0.5);
    double x = 0;
    double y = 0;
    c.GetCenter(x, y);
    EXPECT_DOUBLE_EQ(x, 0.75);
    EXPECT_DOUBLE_EQ(y, 0.25);
}
