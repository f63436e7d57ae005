// Work shared out in bands of rows: every row once, bands on whole steps,
// small planes on the calling thread, and the pointwise corrections that use
// it giving the same pixels as the same corrections made two rows at a time.
// Threads of their own: runs in the stripe program, which the ThreadSanitizer
// tree includes.
#include "BVAlgorithmen1.h"
#include "RowBands.h"
#include "Shading.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using darkroom::ForEachRowBand;
using darkroom::kSamplesPerBand;
using darkroom_test::Plane;

TEST(RowBands, CoverEveryRowOnceInBandsOfWholeSteps)
{
    struct Case
    {
        long long rows;
        long long samplesPerRow;
        int multiple;
        bool several;  // large enough for more than one band
    };
    // Bands get threads only where the process may use more than one processor.
    const int processors = darkroom::UsableProcessors();
    const std::vector<Case> cases = {
        {0, 1000, 2, false},
        {1, 1000, 2, false},
        {100, 1000, 2, false},
        {2 * kSamplesPerBand / 1000 - 1, 1000, 2, false},
        {4 * kSamplesPerBand / 1000 + 3, 1000, 2, processors > 1},
        {6001, 8000, 2, processors > 1},
        {6001, 8000, 1, processors > 1},
        {3, 8 * kSamplesPerBand, 2, false},
        {4, 8 * kSamplesPerBand, 2, processors > 1},
        {1, 64 * kSamplesPerBand, 1, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.rows) + " rows of " + std::to_string(c.samplesPerRow);
        std::mutex lock;
        std::vector<std::pair<long long, long long>> bands;
        std::set<std::thread::id> threads;
        ForEachRowBand(c.rows, c.samplesPerRow, c.multiple, [&](long long first, long long count) {
            const std::lock_guard<std::mutex> hold(lock);
            bands.emplace_back(first, count);
            threads.insert(std::this_thread::get_id());
        });
        std::sort(bands.begin(), bands.end());
        long long next = 0;
        for (const auto& [first, count] : bands) {
            EXPECT_EQ(first, next) << what;
            EXPECT_GT(count, 0) << what;
            EXPECT_EQ(first % c.multiple, 0) << what;
            next = first + count;
        }
        EXPECT_EQ(next, c.rows) << what;
        EXPECT_EQ(bands.size() > 1, c.several) << what;
        EXPECT_EQ(threads.size(), bands.size()) << what;
        if (!c.several && c.rows > 0) {
            EXPECT_EQ(*threads.begin(), std::this_thread::get_id()) << what;
        }
    }
}

// A mosaic large enough to be cut into bands, with its references, against
// the same corrections applied two rows at a time (each call far below a
// band, so it runs in one piece).
TEST(RowBands, BandedCorrectionsEqualTheRowByRowOnes)
{
    const int rows = 1536;
    const int columns = 2048;
    ASSERT_GE(static_cast<long long>(rows) * columns, 2 * kSamplesPerBand);
    Plane image(rows, columns);
    Plane black(rows, columns);
    Plane white(rows, columns);
    image.randomise(3, 16383);
    black.randomise(4, 600);
    white.randomise(5, 65535);

    // Each correction on a view of `count` rows from `first`.
    using Correction = std::function<int(CI2Matrix*, int first, int count)>;
    const auto at = [columns](Plane& plane, int first) { return plane.view()->Pixels + static_cast<long>(first) * columns; };
    double colours[3] = {0.8, 1.0, 0.6};
    const std::vector<std::pair<std::string, Correction>> corrections = {
        {"black", [&](CI2Matrix* m, int first, int count) {
             return BlackShading00(columns, count, m->Pixels, at(black, first), 100, 16383);
         }},
        {"white", [&](CI2Matrix* m, int first, int count) {
             return WhiteShading00(columns, count, m->Pixels, at(white, first), 15, 100, 16383);
         }},
        {"black and white", [&](CI2Matrix* m, int first, int count) {
             return BlackWhiteShading00(columns, count, m->Pixels, at(black, first), at(white, first), 15, 100,
                                        16383);
         }},
        {"balance", [&](CI2Matrix* m, int, int) { return WeissAbgleich01(m, 16383, colours, 1, 64); }},
    };
    for (const auto& [name, correct] : corrections) {
        Plane whole = image;
        Plane byRows = image;
        ASSERT_EQ(correct(whole.view(), 0, rows), 0) << name;
        for (int first = 0; first < rows; first += 2) {
            CI2Matrix two;
            two.Init(2, columns, at(byRows, first));
            ASSERT_EQ(correct(&two, first, 2), 0) << name;
        }
        EXPECT_NE(whole.pixels(), image.pixels()) << name;
        EXPECT_EQ(whole.pixels(), byRows.pixels()) << name;
    }
}
