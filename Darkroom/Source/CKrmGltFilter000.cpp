#include "CKrmGltFilter000.h"

#include "ImageChecks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace darkroom;

namespace {

constexpr int kCap = 4095;

int Cap(int v)
{
    return std::min(v, kCap);
}

// The three input rows around the row being smoothed.
struct Window
{
    const unsigned short* up;
    const unsigned short* mid;
    const unsigned short* down;
};

// The pixel p with its two opposite neighbours a and b along one direction.
struct Line
{
    int p;
    int a;
    int b;
};

Line Horizontal(const Window& w, long long x)
{
    return {w.mid[x], w.mid[x - 1], w.mid[x + 1]};
}

Line Vertical(const Window& w, long long x)
{
    return {w.mid[x], w.up[x], w.down[x]};
}

Line MainDiagonal(const Window& w, long long x)
{
    return {w.mid[x], w.up[x - 1], w.down[x + 1]};
}

Line AntiDiagonal(const Window& w, long long x)
{
    return {w.mid[x], w.up[x + 1], w.down[x - 1]};
}

int Bend(const Line& l)
{
    return std::abs(2 * l.p - l.a - l.b);
}

int Slope(const Line& l)
{
    return std::abs(l.a - l.b);
}

int CentreMean(const Line& l)
{
    return (2 * l.p + l.a + l.b) >> 2;
}

int WideMean(const Line& l)
{
    return (2 * l.p + 3 * l.a + 3 * l.b) >> 3;
}

int OuterMean(const Line& l)
{
    return (l.a + l.b) >> 1;
}

// a / b for 0 <= a < 2^31 and 0 < b < 2^14, truncated: the double quotient
// lies too far from the next integer to round onto it, so this is the
// integer quotient, and it lets the compiler divide several pixels at once.
int Quotient(int a, int b)
{
    return static_cast<int>(static_cast<double>(a) / static_cast<double>(b));
}

// A pair of directions: its estimate and its weight.
struct Estimate
{
    int value;
    int weight;
};

// Each mean weighted by the other direction's curvature; the harmonic mean of
// the two curvatures as weight. A flat pair gives p with weight 0 unless the
// curvatures are regularised (never 0).
Estimate PairEstimate(int k1, int m1, int k2, int m2, int p, bool regularised)
{
    if (!regularised && std::max(k1, k2) <= 0)
        return {p, 0};
    const int sum = k1 + k2;
    return {Quotient(m1 * k2 + m2 * k1, sum), Quotient(2 * k1 * k2, sum)};
}

// The two-pair rule with a curvature and a mean per direction.
template <typename Curvature, typename Mean>
int TwoPairs(const Window& w, long long x, Curvature curvature, Mean mean, bool regularised)
{
    const Line d1 = MainDiagonal(w, x);
    const Line d2 = AntiDiagonal(w, x);
    const Line h = Horizontal(w, x);
    const Line v = Vertical(w, x);
    const int p = w.mid[x];
    const Estimate diagonal = PairEstimate(curvature(d1), mean(d1), curvature(d2), mean(d2), p, regularised);
    const Estimate axis = PairEstimate(curvature(h), mean(h), curvature(v), mean(v), p, regularised);
    const int weights = diagonal.weight + axis.weight;
    if (!regularised && weights <= 0)
        return (diagonal.value + axis.value) >> 1;
    return Quotient(diagonal.value * axis.weight + axis.value * diagonal.weight, weights);
}

int AxisRule(const Window& w, long long x)
{
    const Line h = Horizontal(w, x);
    const Line v = Vertical(w, x);
    const int kh = Cap(Bend(h));
    const int kv = Cap(Bend(v));
    const int mh = CentreMean(h);
    const int mv = CentreMean(v);
    if (kh + kv > 0)
        return (mh * kv + mv * kh) / (kh + kv);
    return (mh + mv) / 2;
}

int Plain(const Line& l)
{
    return Cap(Bend(l));
}

int WithSlope(const Line& l)
{
    return Cap(Bend(l) + Slope(l));
}

// The curvature with max(constant, 1) added before the cap, never 0. A
// constant above the cap gives the cap, as it would unlimited.
auto RegularisedCurvature(int constant)
{
    const int c = std::clamp(constant, 1, kCap);
    return [c](const Line& l) { return Cap(Bend(l) + c); };
}

}  // namespace

CKrmGltFilter000::CKrmGltFilter000()
    : input_(nullptr),
      output_(nullptr),
      inputRows_(0),
      inputRowLength_(0),
      outputRowLength_(0),
      firstRow_(0),
      lastRow_(-1),
      firstColumn_(0),
      lastColumn_(-1)
{
}

CKrmGltFilter000::~CKrmGltFilter000() = default;

int CKrmGltFilter000::Glaettung(CBereich* area, CI2Matrix* in, CI2Matrix* out)
{
    if (!area)
        return -1;
    area_.Set(area);
    input_ = in;
    output_ = out;
    if (ParameterInitUndCheck() != 0)
        return -1;
    GlaettungPur();
    return 0;
}

int CKrmGltFilter000::Glaettung(CI2Matrix* in, CI2Matrix* out)
{
    if (!in)
        return -1;
    CBereich whole;
    whole.Init(0, 0, in->Columns - 1, in->Rows - 1);
    return Glaettung(&whole, in, out);
}

int CKrmGltFilter000::ParameterInitUndCheck()
{
    if (!IsPlane(input_) || !IsPlane(output_))
        return -1;
    const CBereich& a = area_;
    if (a.FirstRow < 0 || a.FirstColumn < 0 || a.FirstRow > a.LastRow || a.FirstColumn > a.LastColumn ||
        a.LastRow >= input_->Rows || a.LastColumn >= input_->Columns)
        return -1;
    const int n = a.LastRow - a.FirstRow + 1;
    const int width = a.LastColumn - a.FirstColumn + 1;
    if (output_->Rows < n || output_->Columns < width || Overlaps(input_, output_))
        return -1;
    inputRows_ = input_->Rows;
    inputRowLength_ = input_->Columns;
    outputRowLength_ = output_->Columns;

    // Image border pixels inside the area pass unchanged.
    const auto copy = [&](int y, int x, int count) {
        std::memcpy(RowOf(output_, y - a.FirstRow) + (x - a.FirstColumn), RowOf(input_, y) + x,
                    static_cast<std::size_t>(count) * sizeof(unsigned short));
    };
    for (int y = a.FirstRow; y <= a.LastRow; ++y) {
        if (y == 0 || y == inputRows_ - 1) {
            copy(y, a.FirstColumn, width);
            continue;
        }
        if (a.FirstColumn == 0)
            copy(y, 0, 1);
        if (a.LastColumn == inputRowLength_ - 1)
            copy(y, a.LastColumn, 1);
    }
    firstRow_ = std::max(a.FirstRow, 1);
    lastRow_ = std::min(a.LastRow, inputRows_ - 2);
    firstColumn_ = std::max(a.FirstColumn, 1);
    lastColumn_ = std::min(a.LastColumn, inputRowLength_ - 2);
    return 0;
}

template <typename Rule>
void CKrmGltFilter000::Walk(Rule rule)
{
    for (int y = firstRow_; y <= lastRow_; ++y) {
        const Window window{RowOf(input_, y - 1), RowOf(input_, y), RowOf(input_, y + 1)};
        unsigned short* out = RowOf(output_, y - area_.FirstRow) - area_.FirstColumn;
        for (long long x = firstColumn_; x <= lastColumn_; ++x)
            out[x] = static_cast<unsigned short>(rule(window, x));
    }
}

int CKrmGltFilter000::GlaettungPur()
{
    Walk(AxisRule);
    return 0;
}

CKrmGltFilter001::CKrmGltFilter001() : Shift(0) {}

int CKrmGltFilter001::GlaettungPur()
{
    const unsigned shift = static_cast<unsigned>(Shift) & 31u;
    Walk([shift](const Window& w, long long x) {
        const int diagonal = std::max(Plain(MainDiagonal(w, x)), Plain(AntiDiagonal(w, x)));
        const int axis = std::max(Plain(Horizontal(w, x)), Plain(Vertical(w, x)));
        return diagonal < (axis >> shift) ? AxisRule(w, x) : static_cast<int>(w.mid[x]);
    });
    return 0;
}

int CKrmGltFilter002::GlaettungPur()
{
    Walk([](const Window& w, long long x) { return TwoPairs(w, x, Plain, CentreMean, false); });
    return 0;
}

int CKrmGltFilter003::GlaettungPur()
{
    Walk([](const Window& w, long long x) { return TwoPairs(w, x, WithSlope, CentreMean, false); });
    return 0;
}

int CKrmGltFilter004::GlaettungPur()
{
    Walk([](const Window& w, long long x) { return TwoPairs(w, x, Plain, WideMean, false); });
    return 0;
}

int CKrmGltFilter005::GlaettungPur()
{
    Walk([](const Window& w, long long x) { return TwoPairs(w, x, WithSlope, WideMean, false); });
    return 0;
}

CKrmGltFilter006::CKrmGltFilter006(int constant) : Constant(constant) {}

int CKrmGltFilter006::GlaettungPur()
{
    const auto curvature = RegularisedCurvature(Constant);
    Walk([&](const Window& w, long long x) { return TwoPairs(w, x, curvature, CentreMean, true); });
    return 0;
}

int CKrmGltFilter007::GlaettungPur()
{
    Walk([](const Window& w, long long x) { return TwoPairs(w, x, Plain, OuterMean, false); });
    return 0;
}

CKrmGltFilter008::CKrmGltFilter008(int constant) : Constant(constant) {}

int CKrmGltFilter008::GlaettungPur()
{
    const auto curvature = RegularisedCurvature(Constant);
    Walk([&](const Window& w, long long x) { return TwoPairs(w, x, curvature, OuterMean, true); });
    return 0;
}
