#include "HCBlackDataFixture.h"
#include "HCShadingDispatch.h"
#include "HCTestObjects.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using K = HCShadingKernels;

TEST(ShadingTiles, CoverWholeRowPairsInOrder)
{
    // W = 10, H = 7, 4 tiles: starts 0, 17, 35, 52, 70 rounded down to
    // multiples of 20.
    const std::uint32_t rows[] = {0, 2, 2, 2};
    for (unsigned int t = 0; t < 4; ++t)
        EXPECT_EQ(HCShadingDispatch::Tile(t, 4, 10, 7).rows, rows[t]) << t;

    for (const std::uint32_t width : {1u, 6u, 10u, 4001u})
        for (const std::uint32_t height : {0u, 1u, 2u, 7u, 9u, 1000u})
            for (const unsigned int count : {1u, 2u, 3u, 8u, 13u}) {
                const std::string name = std::to_string(width) + "x" + std::to_string(height) + "/" +
                                         std::to_string(count);
                std::uint64_t next = 0;
                std::uint32_t steps = 0;
                for (unsigned int t = 0; t < count; ++t) {
                    const HCShadingTile tile = HCShadingDispatch::Tile(t, count, width, height);
                    EXPECT_EQ(tile.start, next) << name;
                    EXPECT_EQ(tile.start % (2 * width), 0u) << name;
                    EXPECT_EQ(tile.rows % 2, 0u) << name;
                    next = tile.start + std::uint64_t{tile.rows} * width;
                    steps += HCShadingDispatch::StepCount(tile);
                }
                EXPECT_EQ(next, std::uint64_t{width} * (height - height % 2)) << name;
                EXPECT_EQ(steps, height / 2) << name;
            }
}

// A small frame of 14 bits with an odd height, black references, a white
// reference with some zeros and LUTs that differ per colour position.
class ShadingDispatch : public BlackDataFixture {
protected:
    static constexpr std::uint32_t kWidth = 6;
    static constexpr std::uint32_t kHeight = 9;
    static constexpr std::uint32_t kPixels = kWidth * kHeight;
    static constexpr unsigned int kDepth = 14;

    void SetUp() override
    {
        BlackDataFixture::SetUp();
        std::mt19937 random(56);
        const auto fill = [&random](std::vector<std::uint16_t>& plane, int low, int high) {
            std::uniform_int_distribution<int> value(low, high);
            plane.resize(kPixels);
            for (std::uint16_t& v : plane)
                v = static_cast<std::uint16_t>(value(random));
        };
        fill(mImage, 0, 16383);
        fill(mLow, 100, 300);
        fill(mHigh, 200, 900);
        fill(mWhite, 1500, 4000);
        mWhite[7] = 0;
        for (unsigned int c = 0; c < 4; ++c) {
            mLut[c].resize(1u << kDepth);
            for (std::uint32_t v = 0; v < mLut[c].size(); ++v)
                mLut[c][v] = static_cast<std::uint16_t>(std::min<std::uint32_t>(v + 3 * c, 16383));
            mInputs.luts[c] = mLut[c].data();
        }
        mInputs.width = kWidth;
        mInputs.height = kHeight;
        mInputs.depth = kDepth;
        mInputs.time = 1.0;
        mInputs.gain = 1.5;
        mInputs.white = mWhite.data();
        mInputs.aims = {3900, 4000, 3500, 2800};
    }
    void TearDown() override
    {
        mSelection.Reset(); // lets its images go while the test's log is open
        BlackDataFixture::TearDown();
    }

    // Chooses the black data and points the inputs at their planes: the
    // lower reference at `mLow`, the higher at `mHigh`.
    void Choose(const std::vector<Black>& blacks)
    {
        mSelection.Select(*Data(mInputs.time, blacks));
        const HCShadingSelection::Collected collected = mSelection.Collect();
        mInputs.references = {collected.imageCount == 2 ? mLow.data() : mHigh.data(), mHigh.data()};
    }

    // Shades a copy of the frame in `count` tiles, each on its own thread.
    std::vector<std::uint16_t> Shade(unsigned int count)
    {
        std::vector<std::uint16_t> image = mImage;
        std::vector<HCShadingEntry> table(kPixels, HCShadingEntry{0, 0});
        std::vector<int> results(count, -1);
        std::vector<std::thread> threads;
        for (unsigned int t = 0; t < count; ++t)
            threads.emplace_back([&, t] {
                const HCShadingTile tile = HCShadingDispatch::Tile(t, count, kWidth, kHeight);
                if (mSelection.IsTableNeeded(mInputs.tableEnabled)
                    && HCShadingDispatch::PrepareTable(mSelection, mInputs, table.data(), tile, nullptr) != K::kDone)
                    return;
                results[t] = HCShadingDispatch::Shade(mSelection, mInputs, image.data(), table.data(), tile, nullptr);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (const int result : results)
            EXPECT_EQ(result, K::kDone);
        return image;
    }

    // One pixel as the arithmetic gives it, the black level interpolated
    // between `black0` (taken at t0) and `black1` (at t1) to the image's time.
    std::uint16_t Expected(std::uint32_t i, bool table, bool interpolate, std::uint32_t black0, std::uint32_t black1,
                           double factor) const
    {
        const std::uint32_t x = i % kWidth;
        const std::uint32_t y = i / kWidth;
        const unsigned int c = 2 * (y % 2) + x % 2;
        const std::uint16_t maxValue = K::MaxValue(kDepth);
        const std::uint16_t linear = mLut[c][std::min(mImage[i], maxValue)];
        const std::uint32_t blackAim = K::BlackAim(mInputs.gain);
        if (table)
            return K::ShadeWithEntry(linear, K::Entry(K::TableBlack(black0, black1, factor), mWhite[i],
                                                      mInputs.aims[c], blackAim),
                                     maxValue);
        const std::int64_t black = interpolate ? K::DirectBlack(black0, black1, factor) : black1;
        return K::ShadeDirect(linear, black, mWhite[i], mInputs.aims[c], blackAim, maxValue);
    }

    std::vector<std::uint16_t> mImage, mLow, mHigh, mWhite;
    std::vector<std::uint16_t> mLut[4];
    HCShadingDispatch::Inputs mInputs;
    HCShadingSelection mSelection;
};

TEST_F(ShadingDispatch, EachFormShadesAlikeInAnyNumberOfTiles)
{
    struct Case {
        const char* name;
        std::vector<Black> blacks;
        bool tableEnabled;
        bool table;
        bool interpolate;
        bool offset;
        double factor;
    };
    // Image at 1 s: references at 0.5 and 2 s give f = 1/3; an offset with
    // a reference at 4 s gives f = 1/4.
    const Case cases[] = {
        {"two references, table", {Ref(0.5), Ref(2)}, true, true, true, false, 1.0 / 3.0},
        {"two references, direct", {Ref(0.5), Ref(2)}, false, false, true, false, 1.0 / 3.0},
        {"offset and reference, table", {Off(), Ref(4)}, true, true, true, true, 0.25},
        {"offset and reference, direct", {Off(), Ref(4)}, false, false, true, true, 0.25},
        {"one reference, table on", {Ref(2)}, true, false, false, false, 0.0},
        {"one offset, table on", {Off()}, true, false, false, true, 0.0},
    };
    for (const Case& c : cases) {
        mInputs.tableEnabled = c.tableEnabled;
        Choose(c.blacks);
        const std::vector<std::uint16_t> whole = Shade(1);
        for (std::uint32_t i = 0; i < kPixels; ++i) {
            if (i >= kWidth * (kHeight - 1)) {
                ASSERT_EQ(whole[i], mImage[i]) << c.name << ": the odd last row stays, pixel " << i;
                continue;
            }
            const std::uint32_t black0 = c.offset ? 100u : mLow[i];
            const std::uint32_t black1 = c.offset && !c.interpolate ? 100u : mHigh[i];
            ASSERT_EQ(whole[i], Expected(i, c.table, c.interpolate, black0, black1, c.factor))
                << c.name << ", pixel " << i;
        }
        // 8 and 13 tiles leave some of them empty.
        for (const unsigned int count : {2u, 3u, 8u, 13u})
            EXPECT_EQ(Shade(count), whole) << c.name << " in " << count << " tiles";
    }
}

TEST_F(ShadingDispatch, RefusesMissingInputsBeforeAnyPixelChanges)
{
    const HCShadingTile tile = HCShadingDispatch::Tile(0, 1, kWidth, kHeight);
    std::vector<std::uint16_t> image = mImage;
    HCShadingSelection none;
    EXPECT_EQ(assertionText([&] { HCShadingDispatch::Shade(none, mInputs, image.data(), nullptr, tile, nullptr); }),
              "theNumberOfBlackRefs + theNumberOfOffsets");

    mInputs.tableEnabled = true;
    Choose({Ref(0.5), Ref(2)});
    EXPECT_EQ(assertionText([&] { HCShadingDispatch::Shade(mSelection, mInputs, image.data(), nullptr, tile, nullptr); }),
              "mShadingTableMemory");
    EXPECT_EQ(assertionText([&] { HCShadingDispatch::Shade(mSelection, mInputs, nullptr, nullptr, tile, nullptr); }),
              "iImage");
    Choose({Ref(2)});
    EXPECT_EQ(assertionText([&] {
                  HCShadingDispatch::PrepareTable(mSelection, mInputs, nullptr, tile, nullptr);
              }),
              "theNumberOfImages && ( eMaxBlackRefTypes == ( theNumberOfImages + theNumberOfOffsets ) )");
    mInputs.white = nullptr;
    EXPECT_EQ(assertionText([&] { HCShadingDispatch::Shade(mSelection, mInputs, image.data(), nullptr, tile, nullptr); }),
              "mWhiteRef");
    EXPECT_EQ(image, mImage);
}

} // namespace
