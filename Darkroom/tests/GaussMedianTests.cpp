#include "BildAlgorithmenInterface1.h"
#include "GaussFilter000.h"
#include "GaussZeilenFilter000.h"
#include "MedianFilter000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

// ---- reference models: the cascades sample by sample, as written down ----

// Row pass of GaussFilter000: column 0 receives the level-1 value of pixel
// r - 1 (x[0] itself for r = 1), columns 1 ... W - 1 level 2r, the row end
// mirrored about its last pixel.
std::vector<int> GaussRowModel(const std::vector<int>& x, int r)
{
    const int w = static_cast<int>(x.size());
    std::vector<int> a(2 * r + 1), b(2 * r + 1), out(w);
    std::vector<int>* n = &a;
    std::vector<int>* o = &b;
    int p = x[0];
    (*o)[0] = x[0];
    for (int i = 1; i <= r; ++i) {
        const int c = x[i];
        (*n)[0] = (p + c) >> 1;
        for (int k = 0; k <= 2 * i - 3; ++k)
            (*n)[k + 1] = ((*n)[k] + (*o)[k]) >> 1;
        (*n)[2 * i - 1] = (*n)[2 * i - 2];
        p = c;
        std::swap(n, o);
    }
    out[0] = (*n)[0];
    int column = 1;
    const auto step = [&](int c) {
        (*n)[0] = (p + c) >> 1;
        for (int k = 0; k <= 2 * r - 2; ++k)
            (*n)[k + 1] = ((*n)[k] + (*o)[k]) >> 1;
        out[column++] = (*n)[2 * r - 1];
        p = c;
        std::swap(n, o);
    };
    for (int i = r + 1; i < w; ++i)
        step(x[i]);
    for (int m = 1; m <= r; ++m)
        step(x[w - 1 - m]);
    return out;
}

// Column pass of GaussFilter000 over one column of row-filtered values.
std::vector<int> GaussColumnModel(const std::vector<int>& v, int r)
{
    const int h = static_cast<int>(v.size());
    std::vector<int> a(2 * r + 1), b(2 * r + 1), out(h);
    std::vector<int>* c = &a;
    std::vector<int>* d = &b;
    (*c)[0] = v[0];
    std::swap(c, d);
    for (int j = 1; j <= r; ++j) {
        const int s = 2 * j - 2;
        (*c)[0] = v[j];
        (*c)[1] = (v[j] + (*d)[0]) >> 1;
        for (int k = 1; k <= s; ++k)
            (*c)[k + 1] = ((*c)[k] + (*d)[k]) >> 1;
        (*c)[s + 2] = (*c)[s + 1];
        if (j == r)
            out[0] = (*c)[2 * r - 1];
        std::swap(c, d);
    }
    int row = 1;
    const auto step = [&](int value) {
        (*c)[0] = value;
        (*c)[1] = (value + (*d)[0]) >> 1;
        for (int k = 1; k <= 2 * r - 1; ++k)
            (*c)[k + 1] = ((*c)[k] + (*d)[k]) >> 1;
        out[row++] = (*c)[2 * r];
        std::swap(c, d);
    };
    for (int j = r + 1; j < h; ++j)
        step(v[j]);
    for (int j = h - 2; j >= h - 1 - r; --j)
        step(v[j]);
    return out;
}

Plane GaussModel(const Plane& in, int r)
{
    Plane rows(in.rows(), in.columns());
    for (int y = 0; y < in.rows(); ++y) {
        const std::vector<int> filtered = GaussRowModel(in.row(y), r);
        for (int x = 0; x < in.columns(); ++x)
            rows.at(y, x) = static_cast<unsigned short>(filtered[x]);
    }
    Plane out(in.rows(), in.columns());
    for (int x = 0; x < in.columns(); ++x) {
        std::vector<int> column(in.rows());
        for (int y = 0; y < in.rows(); ++y)
            column[y] = rows.at(y, x);
        const std::vector<int> filtered = GaussColumnModel(column, r);
        for (int y = 0; y < in.rows(); ++y)
            out.at(y, x) = static_cast<unsigned short>(filtered[y]);
    }
    return out;
}

// The line filter of GaussZeilenFilter000: both ends mirrored.
std::vector<int> LineModel(const std::vector<int>& x, int r)
{
    const int n = static_cast<int>(x.size());
    std::vector<int> a(2 * r + 1), b(2 * r + 1), out;
    std::vector<int>* cur = &a;
    std::vector<int>* prev = &b;
    int s = x[0];
    const auto feed = [&](int value, int depth) {
        (*cur)[0] = (s + value) >> 1;
        s = value;
        for (int j = 0; j < depth; ++j)
            (*cur)[j + 1] = ((*cur)[j] + (*prev)[j]) >> 1;
    };
    for (int t = 1; t <= r; ++t) {
        feed(x[t], 2 * t - 2);
        (*cur)[2 * t - 1] = (*cur)[2 * t - 2];
        if (t == r)
            out.push_back((*cur)[2 * r - 1]);
        std::swap(cur, prev);
    }
    for (int t = r + 1; t < n + r; ++t) {
        feed(t < n ? x[t] : x[2 * n - 2 - t], 2 * r - 1);
        out.push_back((*cur)[2 * r - 1]);
        std::swap(cur, prev);
    }
    return out;
}

std::vector<int> RowOfLineFilter(const std::vector<int>& line, int r)
{
    Plane in(1, static_cast<int>(line.size()));
    for (std::size_t i = 0; i < line.size(); ++i)
        in.at(0, static_cast<int>(i)) = static_cast<unsigned short>(line[i]);
    Plane out(1, in.columns());
    EXPECT_EQ(GaussZeilenFilter000().ZeilenMittelung(r, in.view(), out.view()), 1);
    return out.row(0);
}

// An image whose rows all equal one row: the column pass leaves it as it is.
Plane RepeatedRow(const std::vector<int>& row, int rows)
{
    Plane p(rows, static_cast<int>(row.size()));
    for (int y = 0; y < rows; ++y)
        for (std::size_t x = 0; x < row.size(); ++x)
            p.at(y, static_cast<int>(x)) = static_cast<unsigned short>(row[x]);
    return p;
}

std::vector<int> GaussOfRow(const std::vector<int>& row, int r)
{
    Plane in = RepeatedRow(row, 3);
    Plane out(3, in.columns());
    EXPECT_EQ(GaussFilter000().GaussMittelung(r, in.view(), out.view()), 1);
    return out.row(1);
}

}  // namespace

TEST(GaussFilter, RadiusOneImpulsesGiveTheBinomialWeights)
{
    EXPECT_EQ(GaussOfRow({0, 0, 1000, 0, 0}, 1), (std::vector<int>{0, 250, 500, 250, 0}));
    EXPECT_EQ(GaussOfRow({1000, 0, 0, 0}, 1), (std::vector<int>{1000, 250, 0, 0}));
    EXPECT_EQ(GaussOfRow({0, 0, 0, 1000}, 1), (std::vector<int>{0, 0, 250, 500}));
    EXPECT_EQ(GaussOfRow({1000, 0, 0, 0, 0, 0}, 2), (std::vector<int>{500, 250, 62, 0, 0, 0}));
}

TEST(GaussFilter, ConstantImagesStayConstant)
{
    for (int r : {1, 2, 5}) {
        Plane in(12, 13, 4242);
        Plane out(12, 13);
        ASSERT_EQ(GaussFilter000().GaussMittelung(r, in.view(), out.view()), 1);
        EXPECT_EQ(out.pixels(), in.pixels()) << "radius " << r;
    }
}

TEST(GaussFilter, MatchesTheSampleBySampleCascade)
{
    const std::pair<int, int> sizes[] = {{1, 3}, {2, 3}, {3, 5}, {7, 4}, {9, 17}, {33, 20}, {140, 150}, {300, 12}};
    std::uint32_t seed = 1;
    for (const auto& size : sizes) {
        for (int r : {1, 2, 3, 7}) {
            if (r > size.second - 2 || size.first < r + 1)
                continue;
            Plane in(size.first, size.second);
            in.randomise(seed++, 65535);
            Plane out(size.first, size.second);
            ASSERT_EQ(GaussFilter000().GaussMittelung(r, in.view(), out.view()), 1);
            EXPECT_EQ(out.pixels(), GaussModel(in, r).pixels())
                << size.first << "x" << size.second << " radius " << r;
        }
    }
}

TEST(GaussFilter, RefusesWithoutWriting)
{
    struct Case
    {
        int rows, columns, outRows, outColumns, radius, expected;
    };
    const Case cases[] = {
        {5, 3, 5, 3, 2, -3},   // radius above columns - 2
        {5, 5, 5, 5, 0, -2},   // radius below 1
        {5, 5, 5, 6, 1, -1},   // another size
        {2, 8, 2, 8, 2, -4},   // fewer than radius + 1 rows
    };
    for (const Case& c : cases) {
        Plane in(c.rows, c.columns, 100);
        Plane out(c.outRows, c.outColumns, 7);
        EXPECT_EQ(GaussFilter000().GaussMittelung(c.radius, in.view(), out.view()), c.expected);
        EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 7));
        std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
        EXPECT_EQ(algorithms->GaussFilter(c.radius, in.view(), out.view(), 0), 0);
    }
    Plane shared(4, 4, 1);
    EXPECT_EQ(GaussFilter000().GaussMittelung(1, shared.view(), shared.view()), -1);
}

TEST(GaussFilter, BayerFormSmoothsOnePhaseOnItsOwn)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane mosaic(12, 12);
    mosaic.randomise(7, 16383);
    const Plane before(mosaic);
    algorithms->GaussFilterBM(2, 1, mosaic.view(), 0);
    bool phaseChanged = false;
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) {
            if (r % 2 == 1 && c % 2 == 0)
                phaseChanged |= mosaic.at(r, c) != before.at(r, c);
            else
                EXPECT_EQ(mosaic.at(r, c), before.at(r, c)) << r << "," << c;
        }
    EXPECT_TRUE(phaseChanged);

    // The phase plane goes through the Gauss filter as a 6 x 6 image.
    Plane plane(6, 6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            plane.at(r, c) = before.at(2 * r + 1, 2 * c);
    const Plane expected = GaussModel(plane, 1);
    EXPECT_EQ(mosaic.at(11, 10), expected.at(5, 5));

    // A radius the phase planes cannot take leaves the mosaic as it was.
    Plane untouched(before);
    algorithms->GaussFilterBM(5, untouched.view(), 0);
    EXPECT_EQ(untouched.pixels(), before.pixels());
    algorithms->GaussFilterBM(1, untouched.view(), 0);
    EXPECT_NE(untouched.pixels(), before.pixels());
}

TEST(GaussRowFilter, ImpulsesRampsAndFloors)
{
    const std::vector<int> impulse = {0, 0, 0, 0, 0, 4096, 0, 0, 0, 0, 0};
    EXPECT_EQ(RowOfLineFilter(impulse, 1), (std::vector<int>{0, 0, 0, 0, 1024, 2048, 1024, 0, 0, 0, 0}));
    EXPECT_EQ(RowOfLineFilter(impulse, 2), (std::vector<int>{0, 0, 0, 256, 1024, 1536, 1024, 256, 0, 0, 0}));
    EXPECT_EQ(RowOfLineFilter(impulse, 3), (std::vector<int>{0, 0, 64, 384, 960, 1280, 960, 384, 64, 0, 0}));
    EXPECT_EQ(RowOfLineFilter({4096, 0, 0, 0, 0, 0, 0}, 1), (std::vector<int>{2048, 1024, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RowOfLineFilter({4096, 0, 0, 0, 0, 0, 0}, 2), (std::vector<int>{1536, 1024, 256, 0, 0, 0, 0}));
    EXPECT_EQ(RowOfLineFilter({0, 0, 0, 0, 0, 0, 4096}, 2), (std::vector<int>{0, 0, 0, 0, 256, 1024, 1536}));
    EXPECT_EQ(RowOfLineFilter({100, 200, 300, 400, 500}, 1), (std::vector<int>{150, 200, 300, 400, 450}));
    EXPECT_EQ(RowOfLineFilter({1, 2, 1, 2, 1, 2}, 1), (std::vector<int>(6, 1)));
}

TEST(GaussRowFilter, RowsAndColumnsMatchTheLineCascade)
{
    std::uint32_t seed = 11;
    for (const auto& size : {std::pair<int, int>{3, 3}, {5, 9}, {130, 7}, {40, 1030}}) {
        for (int r : {1, 2, 4}) {
            Plane in(size.first, size.second);
            in.randomise(seed++, 65535);
            Plane rows(size.first, size.second);
            Plane columns(size.first, size.second);
            GaussZeilenFilter000 filter;
            const int rowResult = filter.ZeilenMittelung(r, in.view(), rows.view());
            const int columnResult = filter.SpaltenMittelung(r, in.view(), columns.view());
            if (r > size.second - 2) {
                EXPECT_EQ(rowResult, -3);
                continue;
            }
            ASSERT_EQ(rowResult, 1);
            for (int y = 0; y < size.first; ++y)
                EXPECT_EQ(rows.row(y), LineModel(in.row(y), r)) << "row " << y;
            if (r > size.first - 2) {
                EXPECT_EQ(columnResult, -3);
                continue;
            }
            ASSERT_EQ(columnResult, 1);
            for (int x = 0; x < size.second; ++x) {
                std::vector<int> line(size.first);
                for (int y = 0; y < size.first; ++y)
                    line[y] = in.at(y, x);
                const std::vector<int> expected = LineModel(line, r);
                for (int y = 0; y < size.first; ++y)
                    ASSERT_EQ(columns.at(y, x), expected[y]) << "column " << x << " row " << y;
            }
        }
    }
}

TEST(GaussRowFilter, RefusalsLeaveTheOutput)
{
    Plane in(3, 6, 50);
    Plane out(3, 6, 9);
    GaussZeilenFilter000 filter;
    EXPECT_EQ(filter.ZeilenMittelung(0, in.view(), out.view()), -2);
    EXPECT_EQ(filter.ZeilenMittelung(5, in.view(), out.view()), -3);  // r = columns - 1
    EXPECT_EQ(filter.SpaltenMittelung(2, in.view(), out.view()), -3);  // 3 rows, r = 2
    Plane other(3, 5, 9);
    EXPECT_EQ(filter.ZeilenMittelung(1, in.view(), other.view()), -1);
    EXPECT_EQ(filter.ZeilenMittelung(1, in.view(), in.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(18, 9));
}

TEST(MedianFilter, IsTheTrueMedianOfEveryWindow)
{
    std::uint32_t seed = 21;
    for (const auto& size : {std::pair<int, int>{5, 5}, {9, 12}, {31, 17}}) {
        for (int r : {1, 2, 3}) {
            if (2 * r + 1 > size.first - 2 || 2 * r + 1 > size.second - 2)
                continue;
            for (int range : {3, 65535}) {  // few values: many ties
                Plane in(size.first, size.second);
                in.randomise(seed++, range);
                Plane out(size.first, size.second, 1);
                ASSERT_EQ(MedianFilter000().MedianBerechnung(r, in.view(), out.view()), 1);
                EXPECT_EQ(out.pixels(), darkroom_test::SortedWindowMedian(in, r).pixels())
                    << size.first << "x" << size.second << " radius " << r;
            }
        }
    }
}

TEST(MedianFilter, KeepsTheBorderBandAndThrowsOnBadArguments)
{
    Plane in(5, 5);
    in.randomise(3, 1000);
    Plane out(5, 5);
    MedianFilter000().MedianBerechnung(1, in.view(), out.view());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out.at(0, i), in.at(0, i));
        EXPECT_EQ(out.at(i, 4), in.at(i, 4));
    }

    const auto thrown = [](int radius, Plane& source, Plane& target) {
        try {
            MedianFilter000().MedianBerechnung(radius, source.view(), target.view());
        } catch (int code) {
            return code;
        }
        return 0;
    };
    Plane small(4, 4), smallOut(4, 4, 6);
    EXPECT_EQ(thrown(1, small, smallOut), 7);
    EXPECT_EQ(thrown(0, in, out), 7);
    Plane other(5, 6);
    EXPECT_EQ(thrown(1, in, other), 8);
    EXPECT_EQ(thrown(1, in, in), 8);
    EXPECT_EQ(smallOut.pixels(), std::vector<unsigned short>(16, 6));

    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    EXPECT_THROW(algorithms->MedianFilter(1, small.view(), smallOut.view(), 0), int);
}
