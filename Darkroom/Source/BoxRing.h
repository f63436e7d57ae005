// The ring-buffer engine of the box filters (not exported).
//
// A box filter sums every source row over a window of columns (the
// horizontal sums H, one per column), keeps the H of the last rows in a ring,
// and keeps one column sum per column: the sum of the H of the rows of the
// current output row's window. Moving to the next output row adds the H of
// the row that enters the window and subtracts the H of the row that leaves
// it, so every pixel costs the same whatever the radius. Rows and columns
// outside the image are mirrored back into it.
//
// The filters differ only in policies: the window (odd around the pixel, or
// even and reaching one sample further after it), the summed term (pixel,
// square, product with a weight), the sum type (32-bit wrapping, 64-bit or
// single precision) and how a column sum becomes an output pixel. Each
// filter class runs its phases through its own row steps, which call the
// helpers below.
#pragma once

#include "AblaufUeberwachung.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>

namespace darkroom {

// A window of 2r + 1 samples centred on its pixel, mirrored about the first
// and last sample without repeating them: index -k reads k, n - 1 + k reads
// n - 1 - k.
struct OddWindow
{
    int r;
    int Before() const { return r; }
    int After() const { return r; }
    int Mirror(int j, int n) const { return j < 0 ? -j : (j >= n ? 2 * (n - 1) - j : j); }
    // t(0) + 2 (t(1) + ... + t(r)), formed as 2 (t(0) + ... + t(r)) - t(0)
    // in the order single-precision sums need.
    template <typename Sum, typename Term>
    Sum First(Term term) const
    {
        Sum sum = Sum(0);
        for (int j = 0; j <= r; ++j)
            sum += static_cast<Sum>(term(j));
        return static_cast<Sum>(Sum(2) * sum - static_cast<Sum>(term(0)));
    }
};

// A window of 2c samples from c - 1 before its pixel to c after it, mirrored
// with the end samples repeated: index -k reads k - 1, n - 1 + k reads n - k.
struct EvenWindow
{
    int c;
    int Before() const { return c - 1; }
    int After() const { return c; }
    int Mirror(int j, int n) const { return j < 0 ? -j - 1 : (j >= n ? 2 * n - 1 - j : j); }
    template <typename Sum, typename Term>
    Sum First(Term term) const
    {
        Sum sum = Sum(0);
        for (int j = 0; j <= c - 2; ++j)
            sum += static_cast<Sum>(term(j));
        return static_cast<Sum>(Sum(2) * sum + static_cast<Sum>(term(c - 1)) + static_cast<Sum>(term(c)));
    }
};

// Horizontal sums of one line of n samples: h[x * stride] is the window sum
// of term(j) around x. Each step adds the entering term and subtracts the
// leaving one as one integer difference. Needs n >= the window.
template <typename Sum, typename Window, typename Term>
void RowSums(const Window& window, Term term, int n, Sum* h, int stride)
{
    const int before = window.Before();
    const int after = window.After();
    Sum sum = window.template First<Sum>(term);
    h[0] = sum;
    const auto step = [&](int x, int entering, int leaving) {
        sum = static_cast<Sum>(sum + static_cast<Sum>(term(entering) - term(leaving)));
        h[static_cast<std::ptrdiff_t>(x) * stride] = sum;
    };
    int x = 1;
    for (; x <= before; ++x)
        step(x, x + after, window.Mirror(x - before - 1, n));
    for (; x < n - after; ++x)
        step(x, x + after, x - before - 1);
    for (; x < n; ++x)
        step(x, window.Mirror(x + after, n), x - before - 1);
}

// Column sums += a ring row.
template <typename Sum>
void AddRow(Sum* sums, const Sum* h, int n)
{
    for (int x = 0; x < n; ++x)
        sums[x] = static_cast<Sum>(sums[x] + h[x]);
}

// The first output row of an odd window: sums = 2 (sums + h) - first, which
// turns the rows 0 ... r - 1 summed so far and row r into the window mirrored
// about row 0; then out(x, sum).
template <typename Sum, typename Out>
void FirstWindow(Sum* sums, const Sum* h, const Sum* first, int n, Out out)
{
    for (int x = 0; x < n; ++x) {
        sums[x] = static_cast<Sum>(Sum(2) * static_cast<Sum>(sums[x] + h[x]) - first[x]);
        out(x, sums[x]);
    }
}

// The next output row: sums = sums + entering - leaving; then out(x, sum).
template <typename Sum, typename Out>
void SlideWindow(Sum* sums, const Sum* entering, const Sum* leaving, int n, Out out)
{
    for (int x = 0; x < n; ++x) {
        sums[x] = static_cast<Sum>(static_cast<Sum>(sums[x] + entering[x]) - leaving[x]);
        out(x, sums[x]);
    }
}

// The ring of horizontal sums and the column sums of one run. Source row k
// lives in ring row k mod (ring rows); each array of sums may be split into
// several column-sum rows (one per Bayer row parity).
template <typename Sum>
class BoxRing
{
public:
    using SumType = Sum;

    // Allocates and zeroes; the int 2 when memory is short (nothing kept).
    void Start(int columns, int ringRows, int sumRows)
    {
        columns_ = columns;
        ringRows_ = ringRows;
        const std::size_t n = static_cast<std::size_t>(columns);
        ring_.reset(new (std::nothrow) Sum[n * static_cast<std::size_t>(ringRows)]());
        sums_.reset(new (std::nothrow) Sum[n * static_cast<std::size_t>(sumRows)]());
        if (!ring_ || !sums_) {
            Stop();
            throw 2;
        }
    }
    void Stop()
    {
        ring_.reset();
        sums_.reset();
    }
    bool Running() const { return ring_ != nullptr; }
    Sum* Ring(long long sourceRow) const
    {
        const long long k = ((sourceRow % ringRows_) + ringRows_) % ringRows_;
        return ring_.get() + static_cast<std::size_t>(k) * static_cast<std::size_t>(columns_);
    }
    Sum* Sums(int which = 0) const
    {
        return sums_.get() + static_cast<std::size_t>(which) * static_cast<std::size_t>(columns_);
    }

private:
    int columns_ = 0;
    int ringRows_ = 1;
    std::unique_ptr<Sum[]> ring_;
    std::unique_ptr<Sum[]> sums_;
};

// One run of a box filter over rows x columns elements of type T: the
// positions of the current row step and the ring, held with narrow sums
// (cheaper) or wide ones (for windows whose sums could outgrow the narrow
// type). With two phases (a Bayer mosaic) every row and column parity is a
// sequence of its own: the window counts samples of one colour, each row
// parity has its own column sums, and only the even numbers of rows and
// columns (usedRows, usedColumns) are filtered. Source row k lives in ring
// row k mod (ring rows).
template <typename T, typename NarrowSum, typename WideSum, typename Window>
class BoxRun
{
public:
    const T* source = nullptr;
    T* destination = nullptr;
    int rows = 0;
    int columns = 0;
    int usedRows = 0;
    int usedColumns = 0;
    int phases = 1;
    Window window{};
    // The row step's rows: the source row read, the rows whose sums enter
    // and leave the window, the output row and its parity.
    long long sourceRow = 0;
    long long entering = 0;
    long long leaving = 0;
    long long output = 0;
    int parity = 0;

    void Start(bool wide)
    {
        wide_ = wide;
        const int ringRows = phases * (window.Before() + window.After() + 2);
        if (wide)
            wideRing_.Start(columns, ringRows, phases);
        else
            narrowRing_.Start(columns, ringRows, phases);
    }
    void Stop()
    {
        narrowRing_.Stop();
        wideRing_.Stop();
    }
    const T* SourceRow() const { return source + sourceRow * columns; }
    T* OutputRow() const { return destination + output * columns; }
    // The current parity's column sums when they are held in 32 bits.
    int* NarrowSums() const { return wide_ ? nullptr : reinterpret_cast<int*>(narrowRing_.Sums(parity)); }

    // The phases of an odd window of radius r: the fill (step0 for the rows
    // of the first r samples of each parity), the first output row of each
    // parity (step1), the rows that still read the source (step2) and the
    // bottom rows, whose entering sums are those of mirrored rows (step3).
    // report follows every output row after the first.
    template <typename Step0, typename Step1, typename Step2, typename Step3, typename Report>
    void RunOdd(Step0 step0, Step1 step1, Step2 step2, Step3 step3, Report report)
    {
        const int r = window.r;
        const long long n = usedRows / phases;
        for (int k = 0; k < r; ++k)
            for (parity = 0; parity < phases; ++parity) {
                sourceRow = entering = static_cast<long long>(k) * phases + parity;
                step0();
            }
        for (parity = 0; parity < phases; ++parity) {
            sourceRow = entering = static_cast<long long>(r) * phases + parity;
            leaving = output = parity;
            step1();
        }
        for (long long y = phases; y < usedRows; ++y) {
            parity = static_cast<int>(y % phases);
            const long long i = y / phases;
            const long long in = i + r;
            const long long out = i - r - 1;
            output = y;
            leaving = (out < 0 ? -out : out) * phases + parity;
            if (in < n) {
                sourceRow = entering = in * phases + parity;
                step2();
            } else {
                entering = (2 * (n - 1) - in) * phases + parity;
                step3();
            }
            report();
        }
    }

    // The phases of an even window of 2c rows: the fill (step0 for rows
    // 0 ... c - 2), row c - 1 doubling the sums so far (step1), row c giving
    // output row 0 (step12), then as RunOdd.
    template <typename Step0, typename Step1, typename Step12, typename Step2, typename Step3, typename Report>
    void RunEven(Step0 step0, Step1 step1, Step12 step12, Step2 step2, Step3 step3, Report report)
    {
        const int c = window.c;
        for (int k = 0; k <= c - 2; ++k) {
            sourceRow = entering = k;
            step0();
        }
        sourceRow = entering = c - 1;
        step1();
        sourceRow = entering = c;
        output = 0;
        step12();
        for (long long y = 1; y < rows; ++y) {
            const long long in = y + c;
            const long long out = y - c;
            output = y;
            leaving = out < 0 ? -out - 1 : out;
            if (in < rows) {
                sourceRow = entering = in;
                step2();
            } else {
                entering = 2LL * rows - 1 - in;
                step3();
            }
            report();
        }
    }

    // Row steps with the summed term of the current source row (term(j) for
    // column j) and the output (out(x, column sum) for the output row).
    template <typename Term>
    void SumRow(Term term)
    {
        WithRing([&](auto& ring) { AddRow(ring.Sums(parity), Horizontal(ring, term), usedColumns); });
    }
    template <typename Term, typename Out>
    void FirstRow(Term term, Out out)
    {
        WithRing([&](auto& ring) {
            FirstWindow(ring.Sums(parity), Horizontal(ring, term), ring.Ring(leaving), usedColumns, out);
        });
    }
    template <typename Term, typename Out>
    void NextRow(Term term, Out out)
    {
        WithRing([&](auto& ring) {
            SlideWindow(ring.Sums(parity), Horizontal(ring, term), ring.Ring(leaving), usedColumns, out);
        });
    }
    template <typename Out>
    void MirroredRow(Out out)
    {
        WithRing([&](auto& ring) {
            SlideWindow(ring.Sums(parity), ring.Ring(entering), ring.Ring(leaving), usedColumns, out);
        });
    }
    // Even windows: the sums so far doubled, then the row added.
    template <typename Term>
    void DoubleRow(Term term)
    {
        WithRing([&](auto& ring) {
            using Sum = typename std::decay_t<decltype(ring)>::SumType;
            Sum* sums = ring.Sums(parity);
            const Sum* h = Horizontal(ring, term);
            for (int x = 0; x < usedColumns; ++x)
                sums[x] = static_cast<Sum>(Sum(2) * sums[x] + h[x]);
        });
    }
    // Even windows: the row added, then out(x, sum).
    template <typename Term, typename Out>
    void AddRowAndWrite(Term term, Out out)
    {
        WithRing([&](auto& ring) {
            auto* sums = ring.Sums(parity);
            AddRow(sums, Horizontal(ring, term), usedColumns);
            for (int x = 0; x < usedColumns; ++x)
                out(x, sums[x]);
        });
    }

private:
    template <typename F>
    void WithRing(F f)
    {
        if (wide_)
            f(wideRing_);
        else
            f(narrowRing_);
    }

    // The horizontal sums of the current source row into its ring row.
    template <typename Ring, typename Term>
    auto* Horizontal(Ring& ring, Term term)
    {
        auto* h = ring.Ring(entering);
        if (phases == 1) {
            RowSums(window, term, usedColumns, h, 1);
        } else {
            for (int q = 0; q < phases; ++q)
                RowSums(
                    window, [&](int j) { return term(q + phases * j); }, usedColumns / phases, h + q, phases);
        }
        return h;
    }

    bool wide_ = false;
    BoxRing<NarrowSum> narrowRing_;
    BoxRing<WideSum> wideRing_;
};

// The true value of a column sum: a wrapping 32-bit sum read as signed.
inline long long SumValue(std::uint32_t s)
{
    return static_cast<std::int32_t>(s);
}
inline long long SumValue(std::int64_t s)
{
    return s;
}

// A column sum divided by d >= 1, truncated toward zero. For 32-bit sums
// (|s| < 2^31, d < 2^16) the double quotient is exact enough never to cross
// an integer, and far cheaper than an integer division.
inline long long Quotient(std::uint32_t s, long long d)
{
    return static_cast<long long>(static_cast<double>(static_cast<std::int32_t>(s)) / static_cast<double>(d));
}
inline long long Quotient(std::int64_t s, long long d)
{
    return s / d;
}

// The summed term of the run's current source row: its element.
template <typename Run>
auto SourceTerm(const Run& run)
{
    const auto* s = run.SourceRow();
    return [s](int j) { return static_cast<long long>(s[j]); };
}

// Writes value(x, column sum) into the run's current output row.
template <typename Run, typename Value>
auto OutputWriter(const Run& run, Value value)
{
    auto* d = run.OutputRow();
    using T = std::remove_pointer_t<decltype(d)>;
    return [d, value](int x, auto sum) { d[x] = static_cast<T>(value(x, sum)); };
}

// The window mean, truncated toward zero.
inline auto WindowMean(long long area)
{
    return [area](int, auto sum) { return Quotient(sum, area); };
}

// Reports a finished output row to the monitor, when there is one.
inline void ReportRow(AblaufUeberwachung* monitor, int columns)
{
    if (monitor)
        monitor->UpdatePixelCounter(columns);
}

// Calls the filter's ParameterExit when the run ends, also by a thrown int.
template <typename Filter>
struct ExitOnLeave
{
    Filter& filter;
    ~ExitOnLeave() { filter.ParameterExit(); }
};

// Runs an odd-window run through the filter's virtual row steps, reporting to
// the monitor (may be null), and frees the buffers however the run ends.
template <typename Filter, typename Run>
void RunOddSteps(Filter& filter, Run& run, AblaufUeberwachung* monitor)
{
    ExitOnLeave<Filter> exit{filter};
    run.RunOdd([&] { filter.ZeilenFilter0(); }, [&] { filter.ZeilenFilter1(); }, [&] { filter.ZeilenFilter2(); },
               [&] { filter.ZeilenFilter3(); }, [&] { ReportRow(monitor, run.columns); });
}

// Sets a run over the whole of a rows x columns buffer with one phase.
template <typename Run, typename T, typename Window>
void PrepareRun(Run& run, const T* source, T* destination, int rows, int columns, Window window)
{
    run.source = source;
    run.destination = destination;
    run.rows = run.usedRows = rows;
    run.columns = run.usedColumns = columns;
    run.phases = 1;
    run.window = window;
}

}  // namespace darkroom
