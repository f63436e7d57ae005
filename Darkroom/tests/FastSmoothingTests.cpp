#include "AblaufUeberwachung.h"
#include "SchnelleFilterBMmitAbbruch.h"
#include "SchnelleMittelung.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <utility>
#include <vector>

using darkroom_test::Plane;

namespace {

using Sequence = std::vector<int>;

// The binomial cascade as the stream of samples runs through it: stage k + 1
// is the mean of stage k now and one sample earlier.
Sequence StreamedGauss(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    const int levels = 2 * r;
    std::vector<int> current(levels + 1, 0), previous(levels + 1, 0);
    Sequence out(x.size());
    for (int t = 0; t < n; ++t) {
        current[0] = x[t];
        const int top = std::min(t, levels);
        for (int k = 0; k < top; ++k)
            current[k + 1] = (current[k] + previous[k]) >> 1;
        if (t < levels && t % 2 == 0)
            out[t / 2] = current[t];
        if (t >= levels)
            out[t - r] = current[levels];
        std::swap(current, previous);
    }
    for (int j = 1; j <= r; ++j)
        out[n - r + j - 1] = previous[levels - 2 * j];
    return out;
}

// Mean of 2r + 1 samples with copies of the first and last r.
Sequence CopiedEndsBox(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    Sequence out = x;
    for (int m = r; m < n - r; ++m) {
        long long s = 0;
        for (int j = m - r; j <= m + r; ++j)
            s += x[j];
        out[m] = static_cast<int>(s / (2 * r + 1));
    }
    return out;
}

// Mean of 2r + 1 samples, the sequence mirrored about both end samples.
Sequence MirroredBox(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    Sequence out(x.size());
    for (int m = 0; m < n; ++m) {
        long long s = 0;
        for (int j = m - r; j <= m + r; ++j)
            s += x[j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j)];
        out[m] = static_cast<int>(s / (2 * r + 1));
    }
    return out;
}

// The trimmed mean window by window: near the ends a doubled extreme leaves
// with both copies, and with nothing left the middle sample stays.
Sequence TrimmedBox(const Sequence& x, int r)
{
    const int n = static_cast<int>(x.size());
    Sequence out(x.size());
    for (int m = 0; m < n; ++m) {
        std::vector<int> window;
        for (int j = m - r; j <= m + r; ++j)
            window.push_back(x[j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j)]);
        long long s = 0;
        for (int v : window)
            s += v;
        const int lo = *std::min_element(window.begin(), window.end());
        const int hi = *std::max_element(window.begin(), window.end());
        s -= lo + hi;
        int d = 2 * r - 1;
        if (m <= r || m >= n - r) {
            if (std::count(window.begin(), window.end(), lo) > 1) {
                s -= lo;
                --d;
            }
            if (std::count(window.begin(), window.end(), hi) > 1) {
                s -= hi;
                --d;
            }
        }
        out[m] = d > 0 ? static_cast<int>(s / d) : x[m];
    }
    return out;
}

// Applies a sequence filter to every row (or, with Bayer phases, to the even
// and the odd positions of each row on their own), then to every column.
Plane Separable(const Plane& in, const std::function<Sequence(const Sequence&)>& f, bool bayer, bool rows,
                bool columns)
{
    Plane p(in);
    const auto run = [&](int count, int length, auto get, auto set) {
        for (int i = 0; i < count; ++i)
            for (int phase = 0; phase < (bayer ? 2 : 1); ++phase) {
                Sequence s;
                for (int j = phase; j < length; j += bayer ? 2 : 1)
                    s.push_back(get(i, j));
                const Sequence o = f(s);
                for (std::size_t k = 0; k < o.size(); ++k)
                    set(i, phase + static_cast<int>(k) * (bayer ? 2 : 1), o[k]);
            }
    };
    if (rows)
        run(p.rows(), p.columns(), [&](int i, int j) { return static_cast<int>(p.at(i, j)); },
            [&](int i, int j, int v) { p.at(i, j) = static_cast<unsigned short>(v); });
    if (columns)
        run(p.columns(), p.rows(), [&](int i, int j) { return static_cast<int>(p.at(j, i)); },
            [&](int i, int j, int v) { p.at(j, i) = static_cast<unsigned short>(v); });
    return p;
}

Plane Random(int rows, int columns, unsigned seed)
{
    Plane p(rows, columns);
    p.randomise(seed, 16383);
    return p;
}

// A plane of two equal rows: the column pass leaves them as they are.
Plane TwoRows(const Sequence& row)
{
    Plane p(2, static_cast<int>(row.size()));
    for (int r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < row.size(); ++c)
            p.at(r, static_cast<int>(c)) = static_cast<unsigned short>(row[c]);
    return p;
}

// A mosaic whose phase-0 pixels are `value` and all others 0.
Plane PhaseZero(int rows, int columns, unsigned short value)
{
    Plane p(rows, columns);
    for (int r = 0; r < rows; r += 2)
        for (int c = 0; c < columns; c += 2)
            p.at(r, c) = value;
    return p;
}

// Records every pixel report and, once `stopAfter` reports have been made,
// throws the abort code as the monitor does when its callback asks to stop.
class RecordingMonitor : public AblaufUeberwachung
{
public:
    explicit RecordingMonitor(int stopAfter = -1) : AblaufUeberwachung(77), stopAfter_(stopAfter) {}
    int UpdatePixelCounter(int work) override
    {
        reports.push_back(work);
        if (static_cast<int>(reports.size()) == stopAfter_)
            throw AbortCode;
        return AblaufUeberwachung::UpdatePixelCounter(work);
    }
    std::vector<int> reports;

private:
    int stopAfter_;
};

int StopAtOnce(int, int, void*)
{
    return 1;
}

}  // namespace

TEST(FastSmoothing, GaussSequencesShrinkTheirWindowTowardTheEnds)
{
    Plane spike = TwoRows({0, 0, 100, 0, 0});
    Plane out(2, 5);
    EXPECT_EQ(SchnelleGaussMittelung(1, spike.view(), out.view()), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{0, 25, 50, 25, 0}));
    Plane truncated = TwoRows({3, 0, 1});
    Plane out3(2, 3);
    EXPECT_EQ(SchnelleGaussMittelung(1, truncated.view(), out3.view()), 0);
    EXPECT_EQ(out3.row(1), (std::vector<int>{3, 0, 1}));
}

TEST(FastSmoothing, GaussMatchesTheStreamedCascadeInPlaceAndOut)
{
    for (int r : {1, 2, 3, 5, 16, 17}) {
        const Plane in = Random(2 * r + 7, 4 * r + 37, 100 + r);
        const Plane expected = Separable(in, [r](const Sequence& s) { return StreamedGauss(s, r); }, false, true, true);
        Plane source(in);
        Plane out(in.rows(), in.columns());
        EXPECT_EQ(SchnelleGaussMittelung(r, source.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), expected.pixels()) << "r = " << r;
        EXPECT_EQ(source.pixels(), in.pixels());
        EXPECT_EQ(SchnelleGaussMittelung(r, source.view(), source.view()), 0);
        EXPECT_EQ(source.pixels(), expected.pixels()) << "in place, r = " << r;

    }
    // Bayer forms on sizes whose phases are long enough, odd sides included.
    for (int r : {1, 2}) {
        const Plane in = Random(4 * r + 3, 4 * r + 5, 7 + r);
        const Plane both = Separable(in, [r](const Sequence& s) { return StreamedGauss(s, r); }, true, true, true);
        const Plane columns = Separable(in, [r](const Sequence& s) { return StreamedGauss(s, r); }, true, false, true);
        Plane source(in);
        Plane out(in.rows(), in.columns());
        EXPECT_EQ(SchnelleGaussMittelungBM(r, source.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), both.pixels()) << "r = " << r;
        EXPECT_EQ(SchnelleGaussMittelungBMSpalte(r, source.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), columns.pixels()) << "r = " << r;
    }
}

TEST(FastSmoothing, GaussRefusesBadRadiiSizesAndShortSequences)
{
    Plane in = Random(12, 12, 3);
    Plane out(12, 12, 9);
    Plane other(12, 11, 9);
    for (int r : {0, 1001})
        EXPECT_EQ(SchnelleGaussMittelung(r, in.view(), out.view()), -2);
    EXPECT_EQ(SchnelleGaussMittelung(1, in.view(), other.view()), -1);
    EXPECT_EQ(SchnelleGaussMittelung(7, in.view(), out.view()), -3);
    EXPECT_EQ(SchnelleGaussMittelungBM(4, in.view(), out.view()), -3);
    EXPECT_EQ(SchnelleGaussMittelungBMSpalte(4, in.view(), out.view()), -4);
    EXPECT_EQ(SchnelleGaussMittelung(1, nullptr, out.view()), -1);
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(144, 9));
    // A view that starts one row into the input overlaps it only in part.
    CI2Matrix shifted;
    shifted.Init(11, 12, in.view()->Pixels + 12);
    CI2Matrix front;
    front.Init(11, 12, in.view()->Pixels);
    EXPECT_EQ(SchnelleGaussMittelung(1, &front, &shifted), -1);
}

TEST(FastSmoothing, FlatImagesStayFlat)
{
    for (int r : {1, 3}) {
        Plane flat(20, 24, 777);
        Plane out(20, 24);
        EXPECT_EQ(SchnelleGaussMittelung(r, flat.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), flat.pixels());
        EXPECT_EQ(SchnelleKastenMittelung(r, flat.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), flat.pixels());
        EXPECT_EQ(SchnelleKastenMittelungBM(r, flat.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), flat.pixels());
    }
}

TEST(FastSmoothing, BayerFormsNeverMixColours)
{
    const Plane mosaic = PhaseZero(24, 28, 1000);
    Plane out(24, 28);
    using Filter = int (*)(int, CI2Matrix*, CI2Matrix*);
    for (Filter f : {Filter{SchnelleGaussMittelungBM}, Filter{SchnelleGaussMittelungBMSpalte},
                     Filter{SchnelleKastenMittelungBM}}) {
        Plane in(mosaic);
        EXPECT_EQ(f(2, in.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), mosaic.pixels());
    }
    Plane tall = PhaseZero(40, 6, 1000);
    Plane tallOut(40, 6);
    EXPECT_EQ(SchnelleKastenMittelungBMSpalte(2, tall.view(), tallOut.view()), 0);
    EXPECT_EQ(tallOut.pixels(), tall.pixels());
}

TEST(FastSmoothing, BoxMeansMatchTheirWindows)
{
    Plane spike = TwoRows({0, 0, 9, 0, 0});
    Plane wide(3, 5);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            wide.at(r, c) = spike.at(0, c);
    Plane out(3, 5);
    EXPECT_EQ(SchnelleKastenMittelung(1, wide.view(), out.view()), 0);
    // The middle row has the full window; the top and bottom rows are only
    // smoothed along the rows.
    EXPECT_EQ(out.row(0), (std::vector<int>{0, 3, 3, 3, 0}));
    EXPECT_EQ(out.row(1), (std::vector<int>{0, 3, 3, 3, 0}));

    for (int r : {1, 2, 4}) {
        const Plane in = Random(2 * r + 9, 2 * r + 14, 40 + r);
        const Plane plain = Separable(in, [r](const Sequence& s) { return CopiedEndsBox(s, r); }, false, true, true);
        Plane source(in);
        Plane result(in.rows(), in.columns());
        EXPECT_EQ(SchnelleKastenMittelung(r, source.view(), result.view()), 0);
        EXPECT_EQ(result.pixels(), plain.pixels()) << "r = " << r;
        // Corners keep the source.
        EXPECT_EQ(result.at(0, 0), in.at(0, 0));
        EXPECT_EQ(result.at(in.rows() - 1, in.columns() - 1), in.at(in.rows() - 1, in.columns() - 1));
        EXPECT_EQ(SchnelleKastenMittelung(r, source.view(), source.view()), 0);
        EXPECT_EQ(source.pixels(), plain.pixels());

        const Plane mosaic = Random(4 * r + 19, 4 * r + 3, 80 + r);
        const Plane both = Separable(mosaic, [r](const Sequence& s) { return MirroredBox(s, r); }, true, true, true);
        const Plane columns = Separable(mosaic, [r](const Sequence& s) { return MirroredBox(s, r); }, true, false, true);
        Plane m(mosaic);
        Plane mOut(mosaic.rows(), mosaic.columns());
        EXPECT_EQ(SchnelleKastenMittelungBM(r, m.view(), mOut.view()), 0);
        EXPECT_EQ(mOut.pixels(), both.pixels()) << "r = " << r;
        EXPECT_EQ(SchnelleKastenMittelungBMSpalte(r, m.view(), mOut.view()), 0);
        EXPECT_EQ(mOut.pixels(), columns.pixels()) << "r = " << r;
    }
}

TEST(FastSmoothing, BoxChecksColumnsBeforeRows)
{
    Plane narrow(10, 4);
    Plane narrowOut(10, 4);
    EXPECT_EQ(SchnelleKastenMittelung(3, narrow.view(), narrowOut.view()), -3);
    Plane flat(4, 10);
    Plane flatOut(4, 10);
    EXPECT_EQ(SchnelleKastenMittelung(3, flat.view(), flatOut.view()), -4);
    EXPECT_EQ(SchnelleKastenMittelung(0, flat.view(), flatOut.view()), -2);
    EXPECT_EQ(SchnelleKastenMittelung(1, flat.view(), narrowOut.view()), -1);
    Plane shortColumns(19, 8);
    EXPECT_EQ(SchnelleKastenMittelungBMSpalte(1, shortColumns.view(), shortColumns.view()), -4);
    EXPECT_EQ(SchnelleKastenMittelungBM(2, shortColumns.view(), shortColumns.view()), -3);
}

TEST(FastSmoothing, ErosionKeepsWholeWindowsDilationGrowsMarks)
{
    Plane ones(5, 5, 1);
    Plane out(5, 5, 9);
    EXPECT_EQ(SchnelleErosion(1, 8, 1, ones.view(), out.view()), 0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(out.at(r, c), (r >= 1 && r <= 3 && c >= 1 && c <= 3) ? 1 : 0) << r << "," << c;
    Plane dot(5, 5);
    dot.at(2, 2) = 1;
    EXPECT_EQ(SchnelleDilatation(1, 1, 10, dot.view(), out.view()), 0);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(out.at(r, c), (r >= 1 && r <= 3 && c >= 1 && c <= 3) ? 10 : 0) << r << "," << c;
    EXPECT_EQ(SchnelleDilatation(3, 1, 10, dot.view(), out.view()), -3);
}

TEST(FastSmoothing, LowPassBlendsWithReducedWeights)
{
    struct Case
    {
        int in;
        int out;
        int result;
        int expected;
    };
    const std::vector<std::pair<std::pair<int, int>, Case>> cases = {
        {{1, 3}, {100, 0, 0, 25}}, {{2, 2}, {100, 0, 0, 50}}, {{3, 1}, {100, 0, 0, 75}},
        {{2, 3}, {100, 1, 0, 40}}, {{0, 3}, {100, 0, 1, 0}},  {{3, 0}, {100, 0, 2, 0}},
    };
    for (const auto& c : cases) {
        Plane in(1, 1, static_cast<unsigned short>(c.second.in));
        Plane inout(1, 1, static_cast<unsigned short>(c.second.out));
        EXPECT_EQ(BildTiefpass(c.first.first, c.first.second, in.view(), inout.view()), c.second.result);
        EXPECT_EQ(inout.at(0, 0), c.second.expected) << c.first.first << ":" << c.first.second;
    }
    Plane in(1, 2);
    Plane inout(2, 1);
    EXPECT_EQ(BildTiefpass(1, 1, in.view(), inout.view()), 3);
}

TEST(FastSmoothing, GradientsAverageTheNeighboursInside)
{
    Plane in({{0, 0, 0}, {0, 90, 0}, {0, 0, 0}});
    Plane out(3, 3);
    EXPECT_EQ(ParallelerGradientenBetrag(1, in.view(), out.view()), 0);
    EXPECT_EQ(out.row(0), (std::vector<int>{0, 30, 0}));
    EXPECT_EQ(out.row(1), (std::vector<int>{30, 90, 30}));
    EXPECT_EQ(ParallelerGradientenBetragRelativ(1, in.view(), out.view()), 0);
    EXPECT_EQ(out.row(1), (std::vector<int>{3000, 98, 3000}));
    EXPECT_EQ(ParallelerGradientenBetragRelativ1(1, in.view(), out.view()), 0);
    EXPECT_EQ(out.row(1), (std::vector<int>{3000, 98, 3000}));

    // A mean of 700 at a pixel of 9: 70000 cut to 16 bits is 4464.
    Plane star({{9, 709, 9}, {709, 9, 709}, {9, 709, 9}});
    EXPECT_EQ(ParallelerGradientenBetragRelativ(1, star.view(), out.view()), 0);
    EXPECT_EQ(out.at(1, 1), 446);
    EXPECT_EQ(ParallelerGradientenBetragRelativ1(1, star.view(), out.view()), 0);
    EXPECT_EQ(out.at(1, 1), 7000);

    EXPECT_EQ(ParallelerGradientenBetrag(0, in.view(), out.view()), -2);
    EXPECT_EQ(ParallelerGradientenBetrag(2, in.view(), out.view()), -3);
    Plane wide(3, 8);
    Plane wideOut(3, 8);
    EXPECT_EQ(ParallelerGradientenBetrag(2, wide.view(), wideOut.view()), -4);
    EXPECT_EQ(ParallelerGradientenBetrag(1, in.view(), in.view()), -1);
}

TEST(FastSmoothing, RowCorrelationMarksDarkRowsAndScaledCopies)
{
    Plane rows({{10, 10}, {20, 20}, {1, 1}});
    IVektor marks(0);
    EXPECT_EQ(MatrixZeilenKorrelation(rows.view(), 5.0, &marks), 1);
    ASSERT_EQ(marks.Count, 3);
    EXPECT_EQ(std::vector<int>(marks.Elements, marks.Elements + 3), (std::vector<int>{0, 1, 1}));

    Plane mixed({{1, 1}, {10, 30}, {30, 10}, {0, 0}});
    EXPECT_EQ(MatrixZeilenKorrelation(mixed.view(), 5.0, &marks), 3);
    EXPECT_EQ(std::vector<int>(marks.Elements, marks.Elements + 4), (std::vector<int>{-1, 0, 0, 0}));
    EXPECT_EQ(MatrixZeilenKorrelation(nullptr, 5.0, &marks), -1);
}

TEST(AbortableSmoothing, GaussReportsEveryRowThenEveryColumn)
{
    RecordingMonitor monitor;
    SchnelleFilterBMmitAbbruch filter(&monitor);
    Plane in = Random(100, 200, 5);
    Plane out(100, 200);
    EXPECT_EQ(filter.SchnelleGaussMittelungBM(2, in.view(), out.view()), 0);
    std::vector<int> expected(100, 200);
    expected.insert(expected.end(), 200, 100);
    EXPECT_EQ(monitor.reports, expected);
    EXPECT_EQ(monitor.UnitsDone, 4);
    EXPECT_EQ(monitor.PixelsPerUnit, 10000);
    EXPECT_EQ(filter.GetMaxSendCount_SGM(2, 100, 200), 2);
    EXPECT_EQ(filter.GetMaxSendCount_SKM(2, 100, 200), 1);

    Plane twin(100, 200);
    EXPECT_EQ(SchnelleGaussMittelungBM(2, in.view(), twin.view()), 0);
    EXPECT_EQ(out.pixels(), twin.pixels());
}

TEST(AbortableSmoothing, TwinsGiveTheSameResults)
{
    Plane in = Random(48, 30, 9);
    Plane a(48, 30);
    Plane b(48, 30);
    RecordingMonitor monitor;
    SchnelleFilterBMmitAbbruch filter(&monitor);
    EXPECT_EQ(filter.SchnelleKastenMittelungBM(3, in.view(), a.view()), 0);
    EXPECT_EQ(SchnelleKastenMittelungBM(3, in.view(), b.view()), 0);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_EQ(filter.SchnelleKastenMittelungBMSpalte(3, in.view(), a.view()), 0);
    EXPECT_EQ(SchnelleKastenMittelungBMSpalte(3, in.view(), b.view()), 0);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_EQ(filter.SchnelleGaussMittelungBMSpalte(3, in.view(), a.view()), 0);
    EXPECT_EQ(SchnelleGaussMittelungBMSpalte(3, in.view(), b.view()), 0);
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_EQ(monitor.PixelsPerUnit, 10000);
}

TEST(AbortableSmoothing, RefusalsStillSetTheUnit)
{
    AblaufUeberwachung monitor(3);
    SchnelleFilterBMmitAbbruch filter(&monitor);
    Plane in(40, 40);
    Plane other(40, 41);
    EXPECT_EQ(filter.SchnelleKastenMittelungBM(1, in.view(), other.view()), -1);
    EXPECT_EQ(monitor.PixelsPerUnit, 20000);
    EXPECT_EQ(filter.SchnelleGaussMittelungBM(0, in.view(), in.view()), -2);
    EXPECT_EQ(monitor.PixelsPerUnit, 10000);
    EXPECT_EQ(filter.SchnelleKastenMittelungOhneMinMaxBMSpalte(10, in.view(), in.view()), -4);
    EXPECT_EQ(monitor.PixelsPerUnit, 20000);
}

TEST(AbortableSmoothing, AbortPassesTheMonitorCodeAndFreesTheTemporaryImage)
{
    AblaufUeberwachung monitor(42);
    monitor.CallbackInterval = 1;
    monitor.SetCountMsgmCV(reinterpret_cast<void*>(&StopAtOnce));
    SchnelleFilterBMmitAbbruch filter(&monitor);
    Plane in = Random(100, 300, 11);
    Plane out(100, 300, 5);
    // 20000 pixels complete the first unit after 67 rows of the row pass,
    // which writes only the temporary image.
    try {
        filter.SchnelleKastenMittelungBM(2, in.view(), out.view());
        FAIL() << "no abort";
    } catch (int code) {
        EXPECT_EQ(code, 42);
    }
    EXPECT_EQ(out.pixels(), std::vector<unsigned short>(out.pixels().size(), 5));
}

TEST(AbortableSmoothing, ColumnAbortLeavesFinishedColumnsAndUntouchedRest)
{
    Plane in = Random(40, 40, 13);
    Plane full(40, 40);
    EXPECT_EQ(SchnelleKastenMittelungBMSpalte(2, in.view(), full.view()), 0);
    RecordingMonitor monitor(5);
    SchnelleFilterBMmitAbbruch filter(&monitor);
    Plane out(40, 40, 3);
    EXPECT_THROW(filter.SchnelleKastenMittelungBMSpalte(2, in.view(), out.view()), int);
    for (int r = 0; r < 40; ++r)
        for (int c = 0; c < 40; ++c)
            EXPECT_EQ(out.at(r, c), c < 5 ? full.at(r, c) : 3) << r << "," << c;
}

TEST(AbortableSmoothing, TrimmedMeanDropsTheExtremes)
{
    // One column whose even rows hold the sequence; r = 2.
    const auto column = [](const std::vector<int>& evens) {
        Plane p(static_cast<int>(2 * evens.size()), 1);
        for (std::size_t i = 0; i < evens.size(); ++i)
            p.at(static_cast<int>(2 * i), 0) = static_cast<unsigned short>(evens[i]);
        return p;
    };
    SchnelleFilterBMmitAbbruch filter(nullptr);
    std::vector<int> spike(12, 10);
    spike[6] = 100;
    Plane in = column(spike);
    Plane out(24, 1);
    EXPECT_EQ(filter.SchnelleKastenMittelungOhneMinMaxBMSpalte(2, in.view(), out.view()), 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out.at(2 * i, 0), 10) << i;

    std::vector<int> ramp;
    for (int i = 1; i <= 12; ++i)
        ramp.push_back(10 * i);
    Plane rising = column(ramp);
    EXPECT_EQ(filter.SchnelleKastenMittelungOhneMinMaxBMSpalte(2, rising.view(), out.view()), 0);
    // The first window holds 10 once and 20 and 30 twice: (110 - 10 - 30 - 30) / 2.
    EXPECT_EQ(out.at(0, 0), 20);
    EXPECT_EQ(out.at(10, 0), 60);

    for (int r : {1, 2, 3}) {
        Plane flat(4 * r + 16, 3, 500);
        Plane flatOut(4 * r + 16, 3);
        EXPECT_EQ(filter.SchnelleKastenMittelungOhneMinMaxBMSpalte(r, flat.view(), flatOut.view()), 0);
        EXPECT_EQ(flatOut.pixels(), flat.pixels()) << "r = " << r;
    }
}

TEST(AbortableSmoothing, TrimmedMeanMatchesItsWindowsOnRepeatedValues)
{
    for (int r : {1, 2, 5}) {
        Plane in(4 * r + 23, 35);
        std::mt19937 generator(300 + r);
        std::uniform_int_distribution<int> value(0, 12);
        for (auto& p : in.pixels())
            p = static_cast<unsigned short>(value(generator) * 1000);
        const Plane expected = Separable(in, [r](const Sequence& s) { return TrimmedBox(s, r); }, true, false, true);
        Plane out(in.rows(), in.columns());
        SchnelleFilterBMmitAbbruch filter(nullptr);
        EXPECT_EQ(filter.SchnelleKastenMittelungOhneMinMaxBMSpalte(r, in.view(), out.view()), 0);
        EXPECT_EQ(out.pixels(), expected.pixels()) << "r = " << r;
    }
}

TEST(AbortableSmoothing, TrimmedMeanWithOrWithoutMonitorAlike)
{
    Plane in = Random(60, 37, 21);
    Plane a(60, 37);
    Plane b(60, 37);
    SchnelleFilterBMmitAbbruch quiet(nullptr);
    RecordingMonitor monitor;
    SchnelleFilterBMmitAbbruch watched(&monitor);
    for (int r : {1, 4}) {
        EXPECT_EQ(quiet.SchnelleKastenMittelungOhneMinMaxBMSpalte(r, in.view(), a.view()), 0);
        EXPECT_EQ(watched.SchnelleKastenMittelungOhneMinMaxBMSpalte(r, in.view(), b.view()), 0);
        EXPECT_EQ(a.pixels(), b.pixels());
    }
    EXPECT_EQ(monitor.reports, std::vector<int>(2 * 37, 60));
}

TEST(FastSmoothing, ThreePlaneFormsFilterEachPairAndDropCodes)
{
    Plane a = Random(12, 14, 1), b = Random(12, 14, 2), c = Random(12, 14, 3);
    Plane oa(12, 14), ob(12, 14), oc(12, 14);
    Plane single(12, 14);
    EXPECT_EQ(SchnelleKastenMittelung(1, a.view(), b.view(), c.view(), oa.view(), ob.view(), oc.view()), 0);
    SchnelleKastenMittelung(1, c.view(), single.view());
    EXPECT_EQ(oc.pixels(), single.pixels());
    EXPECT_EQ(SchnelleGaussMittelung(2, a.view(), b.view(), c.view(), oa.view(), ob.view(), oc.view()), 0);
    SchnelleGaussMittelung(2, b.view(), single.view());
    EXPECT_EQ(ob.pixels(), single.pixels());
    EXPECT_EQ(SchnelleErosion(1, 0, 7, a.view(), b.view(), c.view(), oa.view(), ob.view(), oc.view()), 0);
    EXPECT_EQ(oa.at(5, 5), 7);
    EXPECT_EQ(SchnelleDilatation(9, 0, 7, a.view(), b.view(), c.view(), oa.view(), ob.view(), oc.view()), 0);
    EXPECT_EQ(oa.at(5, 5), 7);
}

TEST(FastSmoothing, InPlaceEqualsOutOfPlace)
{
    using Filter = std::function<int(CI2Matrix*, CI2Matrix*)>;
    SchnelleFilterBMmitAbbruch abortable(nullptr);
    const std::vector<std::pair<const char*, Filter>> filters = {
        {"Gauss BM", [](CI2Matrix* i, CI2Matrix* o) { return SchnelleGaussMittelungBM(2, i, o); }},
        {"Gauss BM columns", [](CI2Matrix* i, CI2Matrix* o) { return SchnelleGaussMittelungBMSpalte(2, i, o); }},
        {"box", [](CI2Matrix* i, CI2Matrix* o) { return SchnelleKastenMittelung(3, i, o); }},
        {"box BM", [](CI2Matrix* i, CI2Matrix* o) { return SchnelleKastenMittelungBM(2, i, o); }},
        {"box BM columns", [](CI2Matrix* i, CI2Matrix* o) { return SchnelleKastenMittelungBMSpalte(2, i, o); }},
        {"erosion", [](CI2Matrix* i, CI2Matrix* o) { return SchnelleErosion(1, 40000, 1, i, o); }},
        {"trimmed", [&](CI2Matrix* i, CI2Matrix* o) { return abortable.SchnelleKastenMittelungOhneMinMaxBMSpalte(2, i, o); }},
    };
    const Plane in = Random(44, 41, 99);
    for (const auto& f : filters) {
        Plane source(in);
        Plane out(in.rows(), in.columns());
        EXPECT_EQ(f.second(source.view(), out.view()), 0) << f.first;
        Plane self(in);
        EXPECT_EQ(f.second(self.view(), self.view()), 0) << f.first;
        EXPECT_EQ(self.pixels(), out.pixels()) << f.first;
    }
}
