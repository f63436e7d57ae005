// The mark-buffer correction: which pixels one or two images mark, where
// their bits lie, masks and second images of the wrong size, and the
// correction of the marked pixels in raster order.
#include "BlemishOffsetKorrektur.h"
#include "DefectScenes.h"
#include "HalmoInterpolationsInterface1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using darkroom_test::DefectScene;
using darkroom_test::Plane;

struct Mask
{
    Mask(int rows, int words) { m.Create(rows, words); }
    bool Bit(int r, int c) const
    {
        return (m.Elements[static_cast<std::size_t>(r) * m.Columns + c / 32] >> (c % 32)) & 1u;
    }
    std::vector<std::uint32_t> Words() const
    {
        return {m.Elements, m.Elements + static_cast<std::size_t>(m.Rows) * m.Columns};
    }
    CI4Matrix m;
};

TEST(DefectMarkBuffer, MarksByThresholdAndOffset)
{
    struct Case
    {
        int a;
        int b;
        bool first;   // one image, a against the threshold
        bool both;    // two images, every test
        bool second;  // two images without a's threshold test
    };
    // Threshold 1000, offset 50.
    const Case cases[] = {
        {1000, 0, true, true, false},  {999, 0, false, false, false}, {900, 950, false, false, false},
        {900, 951, false, true, true}, {100, 1000, false, true, true}, {1200, 900, true, true, false},
    };
    for (const Case& c : cases)
    {
        Plane image(4, 40, 10), second(4, 40, 10);
        image.at(2, 33) = static_cast<unsigned short>(c.a);
        second.at(2, 33) = static_cast<unsigned short>(c.b);
        Mask one(4, 2), two(4, 2), without(4, 2);
        BlemishOffsetKorrektur000 marker(1000, 50);
        BlemishOffsetKorrektur001 secondOnly(1000, 50);
        EXPECT_EQ(marker.Markierung(image.view(), &one.m), 0);
        EXPECT_EQ(marker.Markierung2(image.view(), second.view(), &two.m), 0);
        EXPECT_EQ(secondOnly.Markierung2(image.view(), second.view(), &without.m), 0);
        EXPECT_EQ(one.Bit(2, 33), c.first) << c.a << " " << c.b;
        EXPECT_EQ(two.Bit(2, 33), c.both) << c.a << " " << c.b;
        EXPECT_EQ(without.Bit(2, 33), c.second) << c.a << " " << c.b;
    }
}

TEST(DefectMarkBuffer, BitsFollowTheColumnsAndNeverPassTheLastOne)
{
    Plane image(2, 64, 0);
    image.at(0, 31) = image.at(1, 32) = image.at(1, 63) = 500;
    Mask mask(2, 3);
    std::fill(mask.m.Elements, mask.m.Elements + 6, 0xffffffffu);
    BlemishOffsetKorrektur000 marker(500, 50);
    ASSERT_EQ(marker.Markierung(image.view(), &mask.m), 0);
    EXPECT_EQ(mask.Words(), (std::vector<std::uint32_t>{0x80000000u, 0, 0, 0, 0x80000001u, 0}));
}

TEST(DefectMarkBuffer, WrongSizesThrowSevenBeforeTouchingAnything)
{
    Plane image(4, 64, 900), second(4, 64, 900), shortSecond(3, 64, 900);
    struct Case
    {
        int rows;
        int words;
        Plane* other;
    };
    const Case cases[] = {{4, 2, &second}, {3, 3, &second}, {4, 4, &second}, {4, 3, &shortSecond}};
    for (const Case& c : cases)
    {
        Mask mask(c.rows, c.words);
        std::fill(mask.m.Elements, mask.m.Elements + c.rows * c.words, 0x5a5a5a5au);
        const auto before = mask.Words();
        BlemishOffsetKorrektur000 step(100, 50);
        if (c.other == &second)
        {
            EXPECT_THROW(step.Markierung(image.view(), &mask.m), int);
            EXPECT_THROW(step.Korrektur(image.view(), &mask.m), int);
        }
        try
        {
            step.Markierung2(image.view(), c.other->view(), &mask.m);
            ADD_FAILURE() << c.rows << " " << c.words;
        }
        catch (int code)
        {
            EXPECT_EQ(code, 7);
        }
        EXPECT_EQ(mask.Words(), before);
        EXPECT_EQ(image.pixels(), Plane(4, 64, 900).pixels());
    }
}

TEST(DefectMarkBuffer, CorrectsMarkedPixelsInRasterOrder)
{
    const Plane clean = DefectScene(32, 70, 7, 3);
    Plane image(clean);
    // Hot pixels, two of them side by side, one at bit 31 and one past the
    // first word.
    const std::pair<int, int> hot[] = {{10, 20}, {10, 21}, {12, 31}, {20, 64}, {5, 40}};
    for (const auto& [r, c] : hot)
        image.at(r, c) = 16000;
    Plane expected(image);

    Mask mask(32, 3);
    BlemishOffsetKorrektur000 step(16000, 50);
    ASSERT_EQ(step.Markierung(image.view(), &mask.m), 0);
    ASSERT_EQ(step.Korrektur(image.view(), &mask.m), 0);

    // The same single-pixel corrections, one by one from the top left.
    BlemishKorrektur007 corrector;
    corrector.KorrekturBildInit(expected.view());
    for (const auto& p : {hot[4], hot[0], hot[1], hot[2], hot[3]})
        corrector.PunktdefektKorrektur(p.first, p.second);
    EXPECT_EQ(image.pixels(), expected.pixels());
    for (const auto& [r, c] : hot)
        EXPECT_NEAR(image.at(r, c), clean.at(r, c), 60) << r << " " << c;
    int changed = 0;
    for (std::size_t i = 0; i < clean.pixels().size(); ++i)
        changed += image.pixels()[i] != clean.pixels()[i] ? 1 : 0;
    EXPECT_LE(changed, 5);
}

TEST(DefectMarkBuffer, InterfaceTakesThresholdAndOffsetFromItsGeneralBlock)
{
    std::unique_ptr<HalmoInterpolationsInterface> owner{CreateHalmoInterpolationsInterface(4000)};
    auto& hi = static_cast<HalmoInterpolationsInterface1&>(*owner);
    Plane image(8, 8, 100), second(8, 8, 100);
    image.at(1, 1) = 4000;
    image.at(1, 2) = 3999;
    second.at(2, 2) = 151;
    second.at(2, 3) = 150;
    second.at(3, 3) = 4000;
    Mask mask(8, 1);
    EXPECT_EQ(hi.RauschBlinkerMarkieren(282, image.view(), &mask.m), 0);
    EXPECT_TRUE(mask.Bit(1, 1));
    EXPECT_FALSE(mask.Bit(1, 2));
    EXPECT_EQ(hi.RauschBlinkerMarkieren(282, image.view(), second.view(), &mask.m), 0);
    EXPECT_TRUE(mask.Bit(1, 1) && mask.Bit(2, 2) && mask.Bit(3, 3));
    EXPECT_FALSE(mask.Bit(2, 3));
    EXPECT_EQ(hi.RauschBlinkerMarkieren(283, image.view(), second.view(), &mask.m), 0);
    EXPECT_FALSE(mask.Bit(1, 1));
    EXPECT_TRUE(mask.Bit(2, 2) && mask.Bit(3, 3));
    Mask wrong(7, 1);
    EXPECT_THROW(hi.RauschBlinkerKorrigieren(522, image.view(), &wrong.m), int);
    EXPECT_EQ(hi.RauschBlinkerKorrigieren(522, image.view(), &mask.m), 0);
}

} // namespace
