#include "CTIFFImageExpansion.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>

namespace {

using Image = CTIFFImageExpansion;

EOrientation Code(unsigned int value) { return static_cast<EOrientation>(value); }

// Rows: the rotation codes 1, 3, 6, 8 as first operand; columns: the second
// operand 1 to 8.
const unsigned int kFirst[] = {1, 3, 6, 8};
const unsigned int kSums[4][8] = {
    {1, 1, 3, 1, 1, 6, 1, 8},
    {3, 1, 1, 1, 1, 8, 1, 6},
    {6, 1, 8, 1, 1, 3, 1, 1},
    {8, 1, 6, 1, 1, 1, 1, 3},
};
const unsigned int kDifferences[4][8] = {
    {1, 1, 3, 1, 1, 8, 1, 6},
    {3, 1, 1, 1, 1, 6, 1, 8},
    {6, 1, 8, 1, 1, 1, 1, 3},
    {8, 1, 6, 1, 1, 3, 1, 1},
};

} // namespace

TEST(Orientation, AngleMapsToTheNearestQuarterTurn)
{
    const struct
    {
        int angle;
        unsigned int code;
    } cases[] = {{0, 1},    {44, 1},   {45, 6},   {134, 6},  {135, 3},   {180, 3},   {224, 3},
                 {225, 8},  {314, 8},  {315, 1},  {359, 1},  {360, 1},   {-360, 1},  {-90, 8},
                 {720, 1},  {-450, 8}, {450, 6},  {-1, 1},   {-46, 8},   {INT_MAX, 6}, {INT_MIN, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(Image::GetAbsoluteDNGOrientation(c.angle), Code(c.code)) << c.angle;
}

TEST(Orientation, AddAndSubtractAreRotationsAndAnythingElseGivesOne)
{
    for (int row = 0; row < 4; ++row)
        for (unsigned int second = 1; second <= 8; ++second) {
            EXPECT_EQ(Image::AddOrientations(Code(kFirst[row]), Code(second)), Code(kSums[row][second - 1]))
                << kFirst[row] << " + " << second;
            EXPECT_EQ(Image::SubOrientations(Code(kFirst[row]), Code(second)), Code(kDifferences[row][second - 1]))
                << kFirst[row] << " - " << second;
        }
    for (const unsigned int first : {0u, 2u, 4u, 5u, 7u, 9u})
        for (unsigned int second = 0; second <= 9; ++second) {
            EXPECT_EQ(Image::AddOrientations(Code(first), Code(second)), OrientationTopLeft);
            EXPECT_EQ(Image::SubOrientations(Code(first), Code(second)), OrientationTopLeft);
        }
    for (const unsigned int first : kFirst) {
        EXPECT_EQ(Image::AddOrientations(Code(first), Code(0)), OrientationTopLeft);
        EXPECT_EQ(Image::SubOrientations(Code(first), Code(9)), OrientationTopLeft);
    }
}

TEST(Orientation, SubfileKindsWriteTheirNewSubfileTypeBits)
{
    QTemporaryDir dir;
    Image image;
    ASSERT_EQ(image.New(dir.filePath("k.tif"), Image::PLAIN_TIFF), 0u);
    const struct
    {
        SSubfileType kind;
        unsigned int bits;
    } cases[] = {{Image::GetTypeMultiPageImage(), 2u}, {Image::GetTypeTransparencyMaskImage(), 4u}};
    for (auto c : cases) {
        ASSERT_EQ(image.SubfileType(Image::SET, 0, &c.kind, nullptr), 0u);
        unsigned short type = 0;
        void* data = nullptr;
        unsigned int count = 0;
        ASSERT_EQ(image.GetTag(0, 254, type, &data, count), 0u);
        EXPECT_EQ(*static_cast<unsigned int*>(data), c.bits);
    }
}
