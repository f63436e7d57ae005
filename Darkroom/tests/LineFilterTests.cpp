#include "TestImages.h"
#include "ZeilenFilter000.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using darkroom_test::Plane;

namespace {

// The mirrored window of 2r + 1 around every pixel of every row (or column),
// added up pixel by pixel; finish turns the sum and the position into the
// output value.
Plane BruteForce(const Plane& in, int r, bool columns, const std::function<int(std::int64_t, int, int)>& finish,
                 const std::function<std::int64_t(int, int)>& term)
{
    Plane out(in.rows(), in.columns());
    const int n = columns ? in.rows() : in.columns();
    const auto mirror = [&](int k) { return k < 0 ? -k : k > n - 1 ? 2 * (n - 1) - k : k; };
    for (int y = 0; y < in.rows(); ++y)
        for (int x = 0; x < in.columns(); ++x) {
            std::int64_t sum = 0;
            for (int k = -r; k <= r; ++k)
                sum += columns ? term(mirror(y + k), x) : term(y, mirror(x + k));
            out.at(y, x) = static_cast<unsigned short>(finish(sum, y, x));
        }
    return out;
}

}  // namespace

TEST(LineFilter, MeanOfTheMirroredWindowAlongARow)
{
    Plane in(5, 5);
    const int row[] = {5, 6, 9, 4, 2};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            in.at(r, c) = static_cast<unsigned short>(row[c]);
    Plane out(5, 5);
    ZeilenFilter000 filter;
    EXPECT_EQ(filter.ZeilenMittelung(1, in.view(), out.view()), 1);
    EXPECT_EQ(out.row(2), (std::vector<int>{5, 6, 6, 5, 3}));
}

// Every class, along rows and along columns, for several radii, against the
// window added up pixel by pixel, on a non-square plane whose values make
// the sums overflow 16 bits.
TEST(LineFilter, EveryFilterMatchesTheWindowAddedUpPixelByPixel)
{
    Plane in(13, 17), divisor(13, 17), weights(13, 17);
    in.randomise(3, 65535);
    divisor.randomise(4, 40);
    weights.randomise(5, 3);
    for (int r = 0; r < 13; ++r)
        divisor.at(r, r % 17) = 0;
    // The normaliser that makes ZeilenFilter005 a weighted mean: the
    // ZeilenFilter001 sum of the weights, with a zero run where all weights
    // of a window are 0.
    for (int c = 3; c < 10; ++c)
        weights.at(6, c) = 0;

    for (bool columns : {false, true})
        for (int radius : {1, 2, 5}) {
            SCOPED_TRACE(std::string(columns ? "columns" : "rows") + " r=" + std::to_string(radius));
            const auto value = [&](int y, int x) -> std::int64_t { return in.at(y, x); };
            const auto weight = [&](int y, int x) -> std::int64_t { return weights.at(y, x); };
            const auto weighted = [&](int y, int x) -> std::int64_t { return in.at(y, x) * weights.at(y, x); };
            const int window = 2 * radius + 1;

            Plane mean(13, 17), sum(13, 17), quotient(13, 17), normaliser(13, 17), weightedMean(13, 17);
            ZeilenFilter000 f0;
            ZeilenFilter001 f1;
            ZeilenFilter003 f3;
            ZeilenFilter005 f5;
            if (columns) {
                f0.SpaltenMittelung(radius, in.view(), mean.view());
                f1.SpaltenMittelung(radius, in.view(), sum.view());
                f3.SpaltenMittelung(radius, in.view(), quotient.view(), divisor.view());
                ZeilenFilter001().SpaltenMittelung(radius, weights.view(), normaliser.view());
                f5.SpaltenMittelung(radius, in.view(), weightedMean.view(), normaliser.view(), weights.view());
            } else {
                f0.ZeilenMittelung(radius, in.view(), mean.view());
                f1.ZeilenMittelung(radius, in.view(), sum.view());
                f3.ZeilenMittelung(radius, in.view(), quotient.view(), divisor.view());
                ZeilenFilter001().ZeilenMittelung(radius, weights.view(), normaliser.view());
                f5.ZeilenMittelung(radius, in.view(), weightedMean.view(), normaliser.view(), weights.view());
            }
            EXPECT_EQ(mean.pixels(),
                      BruteForce(in, radius, columns, [&](std::int64_t s, int, int) { return s / window; }, value)
                          .pixels());
            EXPECT_EQ(sum.pixels(),
                      BruteForce(in, radius, columns, [](std::int64_t s, int, int) { return s & 0xffff; }, value)
                          .pixels());
            EXPECT_EQ(quotient.pixels(), BruteForce(in, radius, columns,
                                                    [&](std::int64_t s, int y, int x) {
                                                        const int d = divisor.at(y, x);
                                                        return d == 0 ? 0 : static_cast<int>((s / d) & 0xffff);
                                                    },
                                                    value)
                                             .pixels());
            EXPECT_EQ(normaliser.pixels(),
                      BruteForce(weights, radius, columns, [](std::int64_t s, int, int) { return s & 0xffff; }, weight)
                          .pixels());
            EXPECT_EQ(weightedMean.pixels(), BruteForce(in, radius, columns,
                                                        [&](std::int64_t s, int y, int x) {
                                                            const int n = normaliser.at(y, x);
                                                            return n == 0 ? in.at(y, x)
                                                                          : static_cast<int>((s / n) & 0xffff);
                                                        },
                                                        weighted)
                                                 .pixels());
        }
}

TEST(LineFilter, ConstantPlanesComeOutUnchanged)
{
    Plane in(9, 11, 1234), weights(9, 11, 3), normaliser(9, 11), mean(9, 11), weighted(9, 11);
    ZeilenFilter000().ZeilenMittelung(3, in.view(), mean.view());
    ZeilenFilter001().ZeilenMittelung(3, weights.view(), normaliser.view());
    ZeilenFilter005().ZeilenMittelung(3, in.view(), weighted.view(), normaliser.view(), weights.view());
    EXPECT_EQ(mean.pixels(), in.pixels());
    EXPECT_EQ(weighted.pixels(), in.pixels());
}

TEST(LineFilter, RefusesBeforeWritingAnything)
{
    struct Case
    {
        const char* name;
        int rows, columns, outRows, outColumns, radius, code;
    };
    const Case cases[] = {
        {"radius 0", 9, 9, 9, 9, 0, 7},
        {"window wider than columns - 2", 9, 6, 9, 6, 2, 7},
        {"window higher than rows - 2 (row pass)", 6, 20, 6, 20, 2, 7},
        {"sizes differ", 9, 9, 9, 8, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plane in(c.rows, c.columns, 5), out(c.outRows, c.outColumns, 77);
        int thrown = 0;
        try {
            ZeilenFilter000().ZeilenMittelung(c.radius, in.view(), out.view());
        } catch (int code) {
            thrown = code;
        }
        EXPECT_EQ(thrown, c.code);
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 77));
    }
    // The running window would read pixels it already wrote; the extra planes
    // of the quotient and the weighted mean must fit as well.
    Plane in(9, 9, 5), small(8, 9);
    const auto code = [](auto&& pass) {
        try {
            pass();
        } catch (int thrown) {
            return thrown;
        }
        return 0;
    };
    EXPECT_EQ(code([&] { ZeilenFilter000().ZeilenMittelung(1, in.view(), in.view()); }), 8);
    EXPECT_EQ(code([&] { ZeilenFilter003().ZeilenMittelung(1, in.view(), Plane(9, 9).view(), small.view()); }), 8);
    EXPECT_EQ(code([&] { ZeilenFilter003().ZeilenMittelung(1, in.view(), Plane(9, 9).view()); }), 8);
    EXPECT_EQ(code([&] {
                  Plane out(9, 9);
                  ZeilenFilter005().ZeilenMittelung(1, in.view(), out.view(), out.view(), in.view());
              }),
              8);
}
