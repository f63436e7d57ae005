#include "AKastenFilter000.h"
#include "AblaufUeberwachung.h"
#include "BildAlgorithmenInterface.h"
#include "KastenFilter.h"
#include "KastenFilterBM000.h"
#include "TKastenFilter000.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using darkroom_test::Plane;

namespace {

int MirrorOdd(int j, int n)
{
    return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j);
}

int MirrorEven(int j, int n)
{
    return j < 0 ? -j - 1 : (j >= n ? 2 * n - 1 - j : j);
}

// Window sums of term(row, column) over rows y - before ... y + after and
// the same columns around x, indices mirrored into 0 ... n - 1: first along
// the rows, then along the columns.
std::vector<long long> WindowSums(int rows, int columns, int before, int after, int (*mirror)(int, int),
                                  const std::function<long long(int, int)>& term)
{
    std::vector<long long> across(static_cast<std::size_t>(rows) * columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            for (int d = -before; d <= after; ++d)
                across[static_cast<std::size_t>(y) * columns + x] += term(y, mirror(x + d, columns));
    std::vector<long long> sums(across.size());
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            for (int d = -before; d <= after; ++d)
                sums[static_cast<std::size_t>(y) * columns + x] +=
                    across[static_cast<std::size_t>(mirror(y + d, rows)) * columns + x];
    return sums;
}

std::function<long long(int, int)> Pixels(const Plane& in)
{
    return [&in](int a, int b) { return static_cast<long long>(in.at(a, b)); };
}

// Every pixel value(window sum, row, column) of its odd window of radius r.
Plane OddReference(const Plane& in, int r, const std::function<int(long long, int, int)>& value,
                   const std::function<long long(int, int)>& term = {})
{
    const auto sums = WindowSums(in.rows(), in.columns(), r, r, MirrorOdd, term ? term : Pixels(in));
    Plane out(in.rows(), in.columns());
    for (int y = 0; y < in.rows(); ++y)
        for (int x = 0; x < in.columns(); ++x)
            out.at(y, x) = static_cast<unsigned short>(value(sums[static_cast<std::size_t>(y) * in.columns() + x], y, x));
    return out;
}

Plane Random(int rows, int columns, unsigned seed, int maxValue = 16383)
{
    Plane p(rows, columns);
    p.randomise(seed, maxValue);
    return p;
}

int Thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (int code) {
        return code;
    }
    return 0;
}

}  // namespace

TEST(BoxFilters, MeanAndSumMatchTheirMirroredWindows)
{
    struct Size
    {
        int rows;
        int columns;
        int r;
        int maxValue;
    };
    // The smallest accepted sizes, a few odd ones, and a window whose sums
    // outgrow 32 bits.
    for (const Size& s : {Size{5, 5, 1, 16383}, Size{9, 12, 3, 16383}, Size{23, 17, 2, 65535}, Size{40, 31, 5, 65535},
                          Size{195, 193, 95, 65535}}) {
        const Plane in = Random(s.rows, s.columns, 10 + s.r, s.maxValue);
        const int area = (2 * s.r + 1) * (2 * s.r + 1);
        const Plane mean = OddReference(in, s.r, [area](long long sum, int, int) { return static_cast<int>(sum / area); });
        const Plane sum = OddReference(in, s.r, [](long long v, int, int) { return static_cast<int>(v & 0xffff); });
        Plane out(s.rows, s.columns);
        EXPECT_EQ(KastenFilter000().KastenMittelung(s.r, Plane(in).view(), out.view()), 1);
        EXPECT_EQ(out.pixels(), mean.pixels()) << s.rows << "x" << s.columns << " r " << s.r;
        Plane copy(in);
        EXPECT_EQ(KastenFilter001().KastenMittelung(s.r, copy.view(), copy.view()), 1);
        EXPECT_EQ(copy.pixels(), sum.pixels()) << "in place, r " << s.r;
    }
}

TEST(BoxFilters, SquareRootOfSquaresAndQuotientsMatchTheirWindows)
{
    const int r = 2;
    const Plane in = Random(14, 19, 5, 40000);
    const float area = static_cast<float>((2 * r + 1) * (2 * r + 1) - 1);
    // Squares of pixels below 46341 fit 32 bits, and the single-precision
    // sums of these windows are exact.
    const Plane squares = OddReference(
        in, r,
        [area](long long sum, int, int) {
            const float v = static_cast<float>(std::sqrt(static_cast<double>(static_cast<float>(sum)))) / area * 10.0f;
            return v > 16383.0f ? 16383 : static_cast<int>(v);
        },
        [&](int a, int b) { return static_cast<long long>(in.at(a, b) / 64) * (in.at(a, b) / 64); });
    Plane small(in);
    for (auto& p : small.pixels())
        p = static_cast<unsigned short>(p / 64);
    Plane out(in.rows(), in.columns());
    EXPECT_EQ(KastenFilter002().KastenMittelung(r, small.view(), out.view()), 1);
    EXPECT_EQ(out.pixels(), squares.pixels());

    Plane divisor = Random(in.rows(), in.columns(), 6, 300);
    for (int x = 0; x < in.columns(); x += 3)
        divisor.at(4, x) = 0;
    const Plane quotient = OddReference(in, r, [&](long long s, int y, int x) {
        const int d = divisor.at(y, x);
        return d > 0 ? static_cast<int>((s / d) & 0xffff) : 0;
    });
    EXPECT_EQ(KastenFilter003().KastenMittelung(r, Plane(in).view(), out.view(), divisor.view()), 1);
    EXPECT_EQ(out.pixels(), quotient.pixels());

    const Plane weight = Random(in.rows(), in.columns(), 7, 9);
    const Plane weighted = OddReference(
        in, r,
        [&](long long sum, int y, int x) {
            const int d = divisor.at(y, x);
            return d > 0 ? static_cast<int>((sum / d) & 0xffff) : static_cast<int>(in.at(y, x));
        },
        [&](int a, int b) { return static_cast<long long>(in.at(a, b)) * weight.at(a, b); });
    Plane w(weight);
    EXPECT_EQ(KastenFilter005().KastenMittelung(r, Plane(in).view(), out.view(), divisor.view(), w.view()), 1);
    EXPECT_EQ(out.pixels(), weighted.pixels());
    Plane self(in);
    EXPECT_EQ(KastenFilter005().KastenMittelung(r, self.view(), self.view(), divisor.view(), w.view()), 1);
    EXPECT_EQ(self.pixels(), weighted.pixels());
}

TEST(BoxFilters, ConstantImages)
{
    Plane flat(7, 9, 10000);
    Plane out(7, 9);
    KastenFilter000().KastenMittelung(1, flat.view(), out.view());
    EXPECT_EQ(out.pixels(), flat.pixels());
    KastenFilter001().KastenMittelung(1, flat.view(), out.view());
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(63, 24464));
    Plane hundred(7, 9, 100);
    EXPECT_EQ(KastenFilter002().KastenMittelung(1, hundred.view(), out.view()), 1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(63, 375));
    Plane bright(7, 9, 5000);
    EXPECT_EQ(KastenFilter002().KastenMittelung(1, bright.view(), out.view()), 1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(63, 16383));
    AKastenFilter000().KastenMittelung(2, flat.view(), out.view());
    EXPECT_EQ(out.pixels(), flat.pixels());
    EXPECT_EQ(KastenFilterBM000().KastenMittelung(1, flat.view(), out.view()), 1);
    EXPECT_EQ(out.pixels(), flat.pixels());
}

TEST(BoxFilters, MirroringCountsAPixelOnceForEachMirror)
{
    Plane in(6, 6);
    in.at(1, 1) = 900;
    Plane out(6, 6);
    KastenFilter000().KastenMittelung(1, in.view(), out.view());
    EXPECT_EQ(out.at(0, 0), 400);
    EXPECT_EQ(out.at(0, 1), 200);
    EXPECT_EQ(out.at(1, 0), 200);
    EXPECT_EQ(out.at(1, 1), 100);
    EXPECT_EQ(out.at(3, 3), 0);

    // The even window reaches one pixel further down and right, repeating
    // the edge pixel.
    Plane corner(5, 5);
    corner.at(4, 4) = 1000;
    Plane expected(5, 5);
    expected.at(4, 4) = 1000;
    expected.at(4, 3) = expected.at(3, 4) = 500;
    expected.at(3, 3) = 250;
    Plane corner5(5, 5);
    AKastenFilter000().KastenMittelung(1, corner.view(), corner5.view());
    EXPECT_EQ(corner5.pixels(), expected.pixels());
    Plane origin(5, 5);
    origin.at(0, 0) = 1000;
    AKastenFilter000().KastenMittelung(1, origin.view(), corner5.view());
    Plane onlyOrigin(5, 5);
    onlyOrigin.at(0, 0) = 250;
    EXPECT_EQ(corner5.pixels(), onlyOrigin.pixels());
}

TEST(BoxFilters, EvenWindowMatchesItsMirroredWindows)
{
    for (int c : {1, 2, 4}) {
        const Plane in = Random(2 * c + 2 + c, 2 * c + 5, 20 + c);
        const auto sums = WindowSums(in.rows(), in.columns(), c - 1, c, MirrorEven, Pixels(in));
        Plane expected(in.rows(), in.columns());
        for (std::size_t i = 0; i < sums.size(); ++i)
            expected.pixels()[i] = static_cast<unsigned short>(sums[i] / (4 * c * c));
        Plane self(in);
        AKastenFilter000().KastenMittelung(c, self.view(), self.view());
        EXPECT_EQ(self.pixels(), expected.pixels()) << "c " << c;
    }
}

TEST(BoxFilters, BayerMeanKeepsColoursApartAndCopiesOddEdges)
{
    Plane in(7, 7);
    in.at(0, 0) = 900;
    in.at(6, 3) = 77;
    in.at(2, 6) = 55;
    Plane out(7, 7);
    EXPECT_EQ(KastenFilterBM000().KastenMittelung(1, in.view(), out.view()), 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool hit = (y == 0 || y == 2) && (x == 0 || x == 2);
            EXPECT_EQ(out.at(y, x), hit ? 100 : 0) << y << "," << x;
        }
    EXPECT_EQ(out.row(6), in.row(6));
    EXPECT_EQ(out.at(2, 6), 55);

    for (int c : {1, 2}) {
        const Plane mosaic = Random(4 * c + 5, 4 * c + 4, 30 + c);
        const int rows = mosaic.rows() - mosaic.rows() % 2;
        const int columns = mosaic.columns() - mosaic.columns() % 2;
        Plane expected(mosaic);
        for (int p = 0; p < 4; ++p) {
            const int py = p / 2;
            const int px = p % 2;
            const auto sums = WindowSums(rows / 2, columns / 2, c, c, MirrorOdd, [&](int a, int b) {
                return static_cast<long long>(mosaic.at(2 * a + py, 2 * b + px));
            });
            for (int y = 0; y < rows / 2; ++y)
                for (int x = 0; x < columns / 2; ++x)
                    expected.at(2 * y + py, 2 * x + px) = static_cast<unsigned short>(
                        sums[static_cast<std::size_t>(y) * (columns / 2) + x] / ((2 * c + 1) * (2 * c + 1)));
        }
        Plane result(mosaic.rows(), mosaic.columns());
        EXPECT_EQ(KastenFilterBM000().KastenMittelung(c, Plane(mosaic).view(), result.view()), 1);
        EXPECT_EQ(result.pixels(), expected.pixels()) << "c " << c;
    }
}

TEST(BoxFilters, ChecksThrowOrReturnTheirCodes)
{
    Plane in(9, 9, 3);
    Plane out(9, 9, 5);
    Plane other(9, 8, 5);
    Plane small(4, 4, 5);
    EXPECT_EQ(Thrown([&] { KastenFilter000().KastenMittelung(0, in.view(), out.view()); }), 7);
    EXPECT_EQ(Thrown([&] { AKastenFilter000().KastenMittelung(0, in.view(), out.view()); }), 7);
    EXPECT_EQ(Thrown([&] { KastenFilter001().KastenMittelung(1, in.view(), other.view()); }), 8);
    EXPECT_EQ(Thrown([&] { KastenFilter000().KastenMittelung(4, in.view(), out.view()); }), 7);
    EXPECT_EQ(Thrown([&] { KastenFilter000().KastenMittelung(3, in.view(), out.view()); }), 0);
    EXPECT_EQ(Thrown([&] { AKastenFilter000().KastenMittelung(4, in.view(), out.view()); }), 7);
    // The three-image form names no divisor.
    EXPECT_EQ(Thrown([&] { KastenFilter003().KastenMittelung(1, in.view(), out.view()); }), 8);
    EXPECT_EQ(Thrown([&] { KastenFilter003().KastenMittelung(1, in.view(), out.view(), other.view()); }), 8);
    EXPECT_EQ(Thrown([&] { KastenFilter005().KastenMittelung(1, in.view(), out.view(), in.view(), other.view()); }), 8);

    Plane keep(9, 9, 5);
    EXPECT_EQ(KastenFilter002().KastenMittelung(0, in.view(), keep.view()), -2);
    EXPECT_EQ(KastenFilter002().KastenMittelung(1, in.view(), other.view()), -1);
    EXPECT_EQ(KastenFilter002().KastenMittelung(1, small.view(), small.view()), -3);
    EXPECT_EQ(KastenFilterBM000().KastenMittelung(0, in.view(), keep.view()), -2);
    EXPECT_EQ(KastenFilterBM000().KastenMittelung(2, in.view(), keep.view()), -3);
    Plane wide(5, 9, 5);
    EXPECT_EQ(KastenFilterBM000().KastenMittelung(1, wide.view(), wide.view()), -4);
    EXPECT_EQ(keep.pixels(), std::vector<unsigned short>(81, 5));
    Plane six(6, 6);
    EXPECT_EQ(KastenFilterBM000().KastenMittelung(1, six.view(), six.view()), 1);

    CI2Matrix shifted;
    shifted.Init(8, 9, in.view()->Pixels + 9);
    CI2Matrix front;
    front.Init(8, 9, in.view()->Pixels);
    EXPECT_EQ(Thrown([&] { KastenFilter000().KastenMittelung(1, &front, &shifted); }), 8);
}

TEST(BoxFilters, ProgressReportsEveryRowAfterTheFirstAndAbortsCleanly)
{
    class Counting : public AblaufUeberwachung
    {
    public:
        explicit Counting(int stopAt) : AblaufUeberwachung(31), stopAt_(stopAt) {}
        int UpdatePixelCounter(int work) override
        {
            calls.push_back(work);
            if (static_cast<int>(calls.size()) == stopAt_)
                throw AbortCode;
            return 1;
        }
        std::vector<int> calls;

    private:
        int stopAt_;
    };
    const Plane in = Random(12, 10, 4);
    Counting all(-1);
    KastenFilter000 filter;
    filter.Ueberwachung = &all;
    Plane out(12, 10);
    filter.KastenMittelung(2, Plane(in).view(), out.view());
    EXPECT_EQ(all.calls, std::vector<int>(11, 10));

    Counting stop(4);
    AKastenFilter000 even;
    even.Ueberwachung = &stop;
    Plane partial(12, 10, 7);
    EXPECT_EQ(Thrown([&] { even.KastenMittelung(2, Plane(in).view(), partial.view()); }), 31);
    Plane full(12, 10);
    AKastenFilter000().KastenMittelung(2, Plane(in).view(), full.view());
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(partial.row(y), y <= 4 ? full.row(y) : std::vector<int>(10, 7)) << y;
    // The object runs again after an abort.
    even.Ueberwachung = nullptr;
    even.KastenMittelung(2, Plane(in).view(), partial.view());
    EXPECT_EQ(partial.pixels(), full.pixels());
}

TEST(TypedBoxFilters, BuffersOfEachElementType)
{
    // Windows as wide and as tall as the buffer are accepted.
    std::vector<unsigned short> u(9, 10000);
    std::vector<unsigned short> uOut(9);
    EXPECT_EQ(TKastenFilter001<unsigned short>().KastenMittelung(1, 3, 3, u.data(), uOut.data()), 1);
    EXPECT_EQ(uOut, std::vector<unsigned short>(9, 24464));
    EXPECT_EQ(TKastenFilter000<unsigned short>().KastenMittelung(1, 3, 3, u.data(), u.data()), 1);
    EXPECT_EQ(u, std::vector<unsigned short>(9, 10000));

    // A window sum of -10 gives -1: truncation toward zero.
    std::vector<short> s(9, 0);
    s[0] = -10;
    std::vector<short> sOut(9);
    EXPECT_EQ(TKastenFilter000<short>().KastenMittelung(1, 3, 3, s.data(), sOut.data()), 1);
    EXPECT_EQ(sOut[0], -1);
    EXPECT_EQ(sOut[8], 0);

    std::vector<int> big(16, 1000000000);
    std::vector<int> bigOut(16);
    EXPECT_EQ(TKastenFilter000<int>().KastenMittelung(1, 4, 4, big.data(), bigOut.data()), 1);
    EXPECT_EQ(bigOut, big);
    EXPECT_EQ(TKastenFilter001<int>().KastenMittelung(1, 4, 4, big.data(), bigOut.data()), 1);
    EXPECT_EQ(bigOut[5], static_cast<int>(static_cast<unsigned>(9000000000LL & 0xffffffffLL)));

    std::vector<int> keep(16, 3);
    EXPECT_EQ(TKastenFilter000<int>().KastenMittelung(0, 4, 4, big.data(), keep.data()), -2);
    EXPECT_EQ(TKastenFilter000<int>().KastenMittelung(2, 4, 5, big.data(), keep.data()), -3);
    EXPECT_EQ(TKastenFilter000<int>().KastenMittelung(2, 5, 4, big.data(), keep.data()), -4);
    EXPECT_EQ(TKastenFilter000<int>().KastenMittelung(1, 4, 4, nullptr, keep.data()), -1);
    EXPECT_EQ(TKastenFilter000<int>().KastenMittelung(1, 4, 3, big.data() + 1, big.data()), -1);
    EXPECT_EQ(keep, std::vector<int>(16, 3));
}

TEST(TypedBoxFilters, MatchThePlaneFilterWhereBothApply)
{
    for (int r : {1, 3}) {
        const Plane in = Random(2 * r + 3 + 7, 2 * r + 3 + 4, 50 + r, 65535);
        Plane plane(in.rows(), in.columns());
        KastenFilter000().KastenMittelung(r, Plane(in).view(), plane.view());
        Plane typed(in);
        EXPECT_EQ(TKastenFilter000<unsigned short>().KastenMittelung(r, in.columns(), in.rows(), typed.pixels().data(),
                                                                     typed.pixels().data()),
                  1);
        EXPECT_EQ(typed.pixels(), plane.pixels());
    }
}

TEST(TypedBoxFilters, InterfaceOperationsReturnZeroAndLeaveOtherSizesAlone)
{
    std::unique_ptr<BildAlgorithmenInterface> algorithms(CreateBildAlgorithmenInterface(16383));
    Plane in(6, 6, 10000);
    Plane out(6, 6);
    Plane other(6, 5, 9);
    EXPECT_EQ(algorithms->KastenFilter(1, in.view(), out.view(), 0), 0);
    EXPECT_EQ(out.pixels(), in.pixels());
    EXPECT_EQ(algorithms->KastenFilterUnnormiert(1, in.view(), out.view(), 1), 0);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(36, 24464));
    EXPECT_EQ(algorithms->KastenFilter(0, in.view(), out.view(), 0), 0);
    EXPECT_EQ(algorithms->KastenFilter(1, in.view(), other.view(), 0), 0);
    EXPECT_EQ(other.pixels(), std::vector<unsigned short>(30, 9));
    EXPECT_EQ(algorithms->AKastenFilter(1, in.view(), out.view(), 0), 0);
    EXPECT_EQ(out.pixels(), in.pixels());
    EXPECT_EQ(Thrown([&] { algorithms->AKastenFilter(0, in.view(), out.view(), 0); }), 7);
}

TEST(BoxFilters, InPlaceEqualsOutOfPlace)
{
    const Plane divisor = Random(21, 18, 61, 500);
    using Filter = std::function<void(CI2Matrix*, CI2Matrix*)>;
    const std::vector<std::pair<const char*, Filter>> filters = {
        {"000", [](CI2Matrix* i, CI2Matrix* o) { KastenFilter000().KastenMittelung(3, i, o); }},
        {"002", [](CI2Matrix* i, CI2Matrix* o) { KastenFilter002().KastenMittelung(2, i, o); }},
        {"003",
         [&](CI2Matrix* i, CI2Matrix* o) {
             Plane d(divisor);
             KastenFilter003().KastenMittelung(2, i, o, d.view());
         }},
        {"BM000", [](CI2Matrix* i, CI2Matrix* o) { KastenFilterBM000().KastenMittelung(2, i, o); }},
        {"A000", [](CI2Matrix* i, CI2Matrix* o) { AKastenFilter000().KastenMittelung(3, i, o); }},
    };
    const Plane in = Random(21, 18, 60, 4000);
    for (const auto& f : filters) {
        Plane source(in);
        Plane out(in.rows(), in.columns());
        f.second(source.view(), out.view());
        Plane self(in);
        f.second(self.view(), self.view());
        EXPECT_EQ(self.pixels(), out.pixels()) << f.first;
    }
}
