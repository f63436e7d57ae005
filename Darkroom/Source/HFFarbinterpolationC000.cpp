#include "HFFarbinterpolationC000.h"

#include "HFFarbinterpolation.h"
#include "ImageChecks.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxGrey = 0x3fff;
constexpr int kGroup = 10;

int Parity(long long v)
{
    return static_cast<int>(((v % 2) + 2) % 2);
}

// The start on the red offset's parity at or after first, never negative.
long long FittedStart(long long first, int bit)
{
    long long start = first - Parity(first) + bit;
    if (start < first)
        start += 2;
    if (start < 0)
        start += 2 * ((-start + 1) / 2);
    return start;
}

// Index that mirroring with the edge repeated copies into position x >= n
// of a line of n values; beyond 2n it keeps reflecting, so it never leaves
// the line.
int Mirrored(long long x, int n)
{
    const long long t = x % (2LL * n);
    return static_cast<int>(t < n ? t : 2LL * n - 1 - t);
}

}  // namespace

HFFarbinterpolationC000::HFFarbinterpolationC000()
    : minGrey_(1),
      maxGrey_(kMaxGrey),
      rowFilter_(true),
      columnFilter_(true),
      fill_(true),
      region_(nullptr),
      source_(nullptr),
      red_(nullptr),
      green_(nullptr),
      blue_(nullptr),
      startRow_(0),
      startColumn_(0),
      height_(0),
      width_(0),
      targetRows_(0),
      targetColumns_(0),
      outputRows_(0),
      outputColumns_(0),
      vertical_(1),
      groupColumns_(4),
      sourceRow_(0)
{
}

HFFarbinterpolationC000::~HFFarbinterpolationC000() = default;

int HFFarbinterpolationC000::GetMaxRand()
{
    return 0;
}

int HFFarbinterpolationC000::SetParameterA(int* ints, double*)
{
    if (!ints)
        return -1;
    maxGrey_ = ints[0];
    return 1;
}

int HFFarbinterpolationC000::GetParameterA(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = maxGrey_;
    return 1;
}

int HFFarbinterpolationC000::SetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    fill_ = ints[0] != 0;
    return 1;
}

int HFFarbinterpolationC000::GetParameter(int* ints, double*)
{
    if (!ints)
        return -1;
    ints[0] = fill_ ? 1 : 0;
    return 1;
}

int HFFarbinterpolationC000::Clamp(int v) const
{
    return std::clamp(v, minGrey_, std::max(minGrey_, std::min(maxGrey_, 65535)));
}

unsigned short* HFFarbinterpolationC000::Row(CI2Matrix* plane, int row) const
{
    return darkroom::RowOf(plane, row);
}

int HFFarbinterpolationC000::Width() const
{
    return fill_ ? targetColumns_ : outputColumns_;
}

bool HFFarbinterpolationC000::Begin(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red, CI2Matrix* green,
                                    CI2Matrix* blue)
{
    region_ = region;
    source_ = source;
    red_ = red;
    green_ = green;
    blue_ = blue;
    if (!region || !darkroom::IsPlane(source) || !darkroom::IsPlane(green))
        return false;
    for (const CI2Matrix* plane : {red, green, blue})
        if (!darkroom::IsPlane(plane) || !darkroom::SameSize(plane, green) || darkroom::Overlaps(plane, source))
            return false;
    return true;
}

bool HFFarbinterpolationC000::Geometry(int groupColumns, int vertical, int extraGroups)
{
    groupColumns_ = groupColumns;
    vertical_ = vertical;
    height_ = width_ = outputRows_ = outputColumns_ = 0;
    // Called alone, before any call has given it a region and planes.
    if (!region_ || !darkroom::IsPlane(source_) || !darkroom::IsPlane(green_))
        return false;
    const int R = source_->Rows;
    const int C = source_->Columns;
    targetRows_ = green_->Rows;
    targetColumns_ = green_->Columns;
    const long long row = FittedStart(region_->FirstRow, (region_->RotOffset >> 1) & 1);
    const long long column = FittedStart(region_->FirstColumn, region_->RotOffset & 1);
    startRow_ = static_cast<int>(std::min<long long>(row, R));
    startColumn_ = static_cast<int>(std::min<long long>(column, C));
    long long h = static_cast<long long>(region_->LastRow) - region_->FirstRow + 1;
    long long w = static_cast<long long>(region_->LastColumn) - region_->FirstColumn + 1;
    h = std::max(0LL, std::min<long long>(h, R));
    w = std::max(0LL, std::min<long long>(w, C));
    h -= h % 2;
    w -= w % kGroup;
    h = darkroom::HighframeShrinkTo(startRow_, h, R, 2);
    // The 10-8 rows read two pixels of the group after the last one.
    w = std::max<long long>(0, darkroom::HighframeShrinkTo(startColumn_, w, C, kGroup) - kGroup * extraGroups);
    // The output must fit the destination planes.
    auto rowsOf = [&](long long n) { return n == 0 ? 0 : vertical * n - (vertical - 1); };
    while (rowsOf(h) > targetRows_)
        h -= 2;
    while (w / kGroup * groupColumns > targetColumns_)
        w -= kGroup;
    height_ = static_cast<int>(h);
    width_ = static_cast<int>(w);
    outputRows_ = static_cast<int>(rowsOf(h));
    outputColumns_ = width_ / kGroup * groupColumns;
    return true;
}

int HFFarbinterpolationC000::ParameterInitUndCheck()
{
    return Geometry(4, 1, 0) ? 1 : -1;
}

int HFFarbinterpolationC000::ParameterInitUndCheck2()
{
    return Geometry(8, 2, 1) ? 1 : -1;
}

int HFFarbinterpolationC000::ParameterInitUndCheck3()
{
    return Geometry(2, 1, 0) ? 1 : -1;
}

int HFFarbinterpolationC000::ParameterInitUndCheck4()
{
    return Geometry(4, 2, 0) ? 1 : -1;
}

template <int Columns, int Read, typename Rule>
void HFFarbinterpolationC000::SplitRow(Rule&& rule)
{
    const bool redRow = sourceRow_ % 2 == 0;
    const int k = vertical_ * sourceRow_;
    unsigned short* a = Row(redRow ? red_ : green_, k);
    unsigned short* b = Row(redRow ? green_ : blue_, k);
    const unsigned short* in = Row(source_, startRow_ + sourceRow_) + startColumn_;
    std::array<int, Read> p{};
    std::array<int, Columns> A{};
    std::array<int, Columns> B{};
    for (int g = 0; g < width_ / kGroup; ++g) {
        std::copy(in + kGroup * g, in + kGroup * g + Read, p.begin());
        rule(p, A, B);
        std::copy(A.begin(), A.end(), a + Columns * g);
        std::copy(B.begin(), B.end(), b + Columns * g);
    }
}

int HFFarbinterpolationC000::ZeilenInterpolation_10_2()
{
    SplitRow<2, 10>([](const auto& p, auto& A, auto& B) {
        A = {p[0], (p[4] + p[6]) >> 1};
        B = {p[1], (p[5] + p[7]) >> 1};
    });
    return 1;
}

int HFFarbinterpolationC000::ZeilenInterpolation_10_4()
{
    SplitRow<4, 10>([](const auto& p, auto& A, auto& B) {
        A = {p[0], (p[2] + p[4]) >> 1, (p[4] + p[6]) >> 1, p[8]};
        B = {p[1], p[3], (p[5] + p[7]) >> 1, (p[7] + p[9]) >> 1};
    });
    return 1;
}

int HFFarbinterpolationC000::ZeilenInterpolation_10_8()
{
    SplitRow<8, 12>([](const auto& p, auto& A, auto& B) {
        A = {p[0], (((p[0] + p[2]) >> 1) + p[2]) >> 1, (p[2] + p[4]) >> 1, p[4], (p[4] + p[6]) >> 1,
             (((p[6] + p[8]) >> 1) + p[6]) >> 1, p[8], (p[8] + p[10]) >> 1};
        B = {p[1], (p[1] + p[3]) >> 1, p[3], (((p[3] + p[5]) >> 1) + p[5]) >> 1, (p[5] + p[7]) >> 1, p[7],
             (p[7] + p[9]) >> 1, (((p[9] + p[11]) >> 1) + p[9]) >> 1};
    });
    return 1;
}

void HFFarbinterpolationC000::MirrorColumns(CI2Matrix* plane, int row) const
{
    if (outputColumns_ < 1)
        return;
    unsigned short* p = Row(plane, row);
    for (int x = outputColumns_; x < targetColumns_; ++x)
        p[x] = p[outputColumns_ - 1 - Mirrored(x - outputColumns_, outputColumns_)];
}

int HFFarbinterpolationC000::Zeilenfilterung_Gauss3x1()
{
    unsigned short* g = Row(green_, vertical_ * sourceRow_);
    int left = outputColumns_ > 0 ? g[0] : 0;
    for (int x = 1; x < outputColumns_ - 1; ++x) {
        const int centre = g[x];
        g[x] = static_cast<unsigned short>((2 * centre + left + g[x + 1]) >> 2);
        left = centre;
    }
    return 1;
}

int HFFarbinterpolationC000::Spaltenfilterung_Gauss1x3()
{
    // The unfiltered green rows are kept in the plane rows that carry no
    // sample yet: blue in the red rows, red in the blue rows.
    const int s = vertical_;
    const int width = Width();
    auto spare = [&](int i) { return Row(i % 2 == 0 ? blue_ : red_, s * i); };
    for (int i = 0; i < height_; ++i)
        std::copy(Row(green_, s * i), Row(green_, s * i) + width, spare(i));
    for (int i = 1; i < height_ - 1; ++i) {
        const unsigned short* above = spare(i - 1);
        const unsigned short* centre = spare(i);
        const unsigned short* below = spare(i + 1);
        unsigned short* g = Row(green_, s * i);
        for (int x = 0; x < width; ++x)
            g[x] = static_cast<unsigned short>((2 * centre[x] + above[x] + below[x]) >> 2);
    }
    return 1;
}

void HFFarbinterpolationC000::TopBlue(int step)
{
    if (height_ < 2)
        return;
    unsigned short* b = Row(blue_, 0);
    const unsigned short* g = Row(green_, 0);
    const unsigned short* bs = Row(blue_, step);
    const unsigned short* gs = Row(green_, step);
    for (int x = 0; x < Width(); ++x)
        b[x] = static_cast<unsigned short>(Clamp(bs[x] + g[x] - gs[x]));
}

void HFFarbinterpolationC000::BottomRed(int step)
{
    // h is even: the last sampled row is a blue row, its red is missing.
    if (height_ < 2)
        return;
    const int L = outputRows_ - 1;
    unsigned short* r = Row(red_, L);
    const unsigned short* g = Row(green_, L);
    const unsigned short* ra = Row(red_, L - step);
    const unsigned short* ga = Row(green_, L - step);
    for (int x = 0; x < Width(); ++x)
        r[x] = static_cast<unsigned short>(Clamp(ra[x] + g[x] - ga[x]));
}

int HFFarbinterpolationC000::RandObenInterpolation()
{
    TopBlue(1);
    return 1;
}

int HFFarbinterpolationC000::RandObenInterpolation2()
{
    TopBlue(2);
    return 1;
}

int HFFarbinterpolationC000::RandUntenInterpolation()
{
    BottomRed(1);
    return 1;
}

int HFFarbinterpolationC000::RandUntenInterpolation2()
{
    BottomRed(2);
    return 1;
}

int HFFarbinterpolationC000::MittenInterpolation()
{
    // Sampled row i holds red when even, blue when odd; the other colour of
    // every row with sampled rows of it on both sides comes from theirs.
    const int s = vertical_;
    for (int i = 1; i < height_ - 1; ++i) {
        CI2Matrix* plane = i % 2 == 0 ? blue_ : red_;
        unsigned short* out = Row(plane, s * i);
        const unsigned short* g = Row(green_, s * i);
        const unsigned short* above = Row(plane, s * (i - 1));
        const unsigned short* ga = Row(green_, s * (i - 1));
        const unsigned short* below = Row(plane, s * (i + 1));
        const unsigned short* gb = Row(green_, s * (i + 1));
        for (int x = 0; x < Width(); ++x)
            out[x] = static_cast<unsigned short>(Clamp(g[x] + (((above[x] - ga[x]) + (below[x] - gb[x])) >> 1)));
    }
    return 1;
}

int HFFarbinterpolationC000::MittenInterpolation2()
{
    for (CI2Matrix* plane : {red_, green_, blue_})
        for (int k = 1; k < outputRows_ - 1; k += 2) {
            const unsigned short* above = Row(plane, k - 1);
            const unsigned short* below = Row(plane, k + 1);
            unsigned short* out = Row(plane, k);
            for (int x = 0; x < Width(); ++x)
                out[x] = static_cast<unsigned short>((above[x] + below[x]) >> 1);
        }
    return 1;
}

void HFFarbinterpolationC000::FillRows()
{
    if (outputRows_ < 1)
        return;
    for (CI2Matrix* plane : {red_, green_, blue_})
        for (int k = outputRows_; k < targetRows_; ++k) {
            const unsigned short* from = Row(plane, outputRows_ - 1 - Mirrored(k - outputRows_, outputRows_));
            std::copy(from, from + targetColumns_, Row(plane, k));
        }
}

int HFFarbinterpolationC000::Run(RowStep init, RowStep rowStep)
{
    (this->*init)();
    for (sourceRow_ = 0; sourceRow_ < height_; ++sourceRow_) {
        (this->*rowStep)();
        if (fill_) {
            const int k = vertical_ * sourceRow_;
            MirrorColumns(sourceRow_ % 2 == 0 ? red_ : green_, k);
            MirrorColumns(sourceRow_ % 2 == 0 ? green_ : blue_, k);
        }
        if (rowFilter_)
            Zeilenfilterung_Gauss3x1();
    }
    if (columnFilter_)
        Spaltenfilterung_Gauss1x3();
    if (vertical_ == 1) {
        RandObenInterpolation();
        MittenInterpolation();
        RandUntenInterpolation();
    } else {
        RandObenInterpolation2();
        MittenInterpolation();
        RandUntenInterpolation2();
        MittenInterpolation2();
    }
    if (fill_)
        FillRows();
    return 0;
}

int HFFarbinterpolationC000::Interpolate_10_4__1_1(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red,
                                                   CI2Matrix* green, CI2Matrix* blue)
{
    if (!Begin(region, source, red, green, blue))
        return -1;
    return Run(&HFFarbinterpolationC000::ParameterInitUndCheck, &HFFarbinterpolationC000::ZeilenInterpolation_10_4);
}

int HFFarbinterpolationC000::Interpolate_10_8__1_2(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red,
                                                   CI2Matrix* green, CI2Matrix* blue)
{
    if (!Begin(region, source, red, green, blue))
        return -1;
    return Run(&HFFarbinterpolationC000::ParameterInitUndCheck2, &HFFarbinterpolationC000::ZeilenInterpolation_10_8);
}

int HFFarbinterpolationC000::Interpolate_10_2__1_1(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red,
                                                   CI2Matrix* green, CI2Matrix* blue)
{
    if (!Begin(region, source, red, green, blue))
        return -1;
    return Run(&HFFarbinterpolationC000::ParameterInitUndCheck3, &HFFarbinterpolationC000::ZeilenInterpolation_10_2);
}

int HFFarbinterpolationC000::Interpolate_10_4__1_2(CBereich_Offset* region, CI2Matrix* source, CI2Matrix* red,
                                                   CI2Matrix* green, CI2Matrix* blue)
{
    if (!Begin(region, source, red, green, blue))
        return -1;
    return Run(&HFFarbinterpolationC000::ParameterInitUndCheck4, &HFFarbinterpolationC000::ZeilenInterpolation_10_4);
}
