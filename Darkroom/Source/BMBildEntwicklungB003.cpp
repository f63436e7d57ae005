#include "BMBildEntwicklungB003.h"

#include "CTimeTable.h"
#include "ImageChecks.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

using i64 = std::int64_t;

// Channel values enter the matrix within +-2^31, so that the 64-bit sums of
// three products with 32-bit coefficients cannot overflow even for absurd
// gains; realistic values are far inside.
constexpr i64 kChannelLimit = i64{1} << 31;

// The neighbourhood of one mosaic pixel.
struct Window
{
    const unsigned short* p;
    std::ptrdiff_t stride;

    i64 operator()(int dy, int dx) const { return p[dy * stride + dx]; }
    Window At(int dy, int dx) const { return {p + dy * stride + dx, stride}; }
    i64 Centre() const { return p[0]; }
    i64 Horizontal() const { return (*this)(0, -1) + (*this)(0, 1); }
    i64 Vertical() const { return (*this)(-1, 0) + (*this)(1, 0); }
    i64 Cross() const { return Horizontal() + Vertical(); }
    i64 Diagonals() const { return (*this)(-1, -1) + (*this)(-1, 1) + (*this)(1, -1) + (*this)(1, 1); }
    // The eight knight-move neighbours.
    i64 Knights() const
    {
        return (*this)(-2, -1) + (*this)(-2, 1) + (*this)(-1, -2) + (*this)(-1, 2) + (*this)(1, -2) +
               (*this)(1, 2) + (*this)(2, -1) + (*this)(2, 1);
    }
    i64 AxisTwo() const { return (*this)(0, -2) + (*this)(0, 2) + (*this)(-2, 0) + (*this)(2, 0); }
    i64 CornersTwo() const { return (*this)(-2, -2) + (*this)(-2, 2) + (*this)(2, -2) + (*this)(2, 2); }
};

// One developed pixel's channels: the row's own colour (red in a red row,
// blue in a blue row), green and the other colour.
struct Channels
{
    i64 own;
    i64 green;
    i64 other;
};

// What every member needs for the sweep.
struct Frame
{
    const unsigned short* mosaic;
    int rows;
    int columns;
    unsigned char* out;
    i64 black;
    i64 maxGrey;
    int shift;
    const unsigned short* lut;
    i64 k[9];
    i64 cap[3];
    i64 gain[3];
    int phase;

    std::size_t RowBytes() const { return 3 * static_cast<std::size_t>(columns); }
    unsigned char* Pixel(int r, int c) const { return out + static_cast<std::size_t>(r) * RowBytes() + 3 * static_cast<std::size_t>(c); }
    Window WindowAt(int r, int c) const
    {
        return {mosaic + static_cast<std::ptrdiff_t>(r) * columns + c, static_cast<std::ptrdiff_t>(columns)};
    }
    bool RedRow(int y) const { return y % 2 == phase / 2; }
    // Column parity of the row's colour pixels.
    int ColourParity(int y) const { return RedRow(y) ? phase % 2 : 1 - phase % 2; }
    // Sets columns [from, to) of row r to 0 (clipped to the row).
    void Zero(int r, int from, int to) const
    {
        from = std::max(from, 0);
        to = std::min(to, columns);
        if (r >= 0 && r < rows && from < to)
            std::memset(Pixel(r, from), 0, 3 * static_cast<std::size_t>(to - from));
    }
    void ZeroRow(int r) const { Zero(r, 0, columns); }
    // The gains of the row's own and other colour.
    i64 OwnGain(int y) const { return gain[RedRow(y) ? 0 : 2]; }
    i64 OtherGain(int y) const { return gain[RedRow(y) ? 2 : 0]; }
    // The matrix, the clamp to 0 ... max grey, the LUT and the shift.
    void Put(int y, int x, const Channels& c) const
    {
        const i64 own = std::clamp(c.own, -kChannelLimit, kChannelLimit);
        const i64 green = std::clamp(c.green, -kChannelLimit, kChannelLimit);
        const i64 other = std::clamp(c.other, -kChannelLimit, kChannelLimit);
        const i64 red = RedRow(y) ? own : other;
        const i64 blue = RedRow(y) ? other : own;
        unsigned char* px = Pixel(y, x);
        for (int i = 0; i < 3; ++i) {
            const i64 o = std::clamp<i64>((k[3 * i] * red + k[3 * i + 1] * green + k[3 * i + 2] * blue) >> 10, 0, maxGrey);
            px[i] = static_cast<unsigned char>(lut[o] >> shift);
        }
    }
};

// Bilinear channels at a colour pixel and at a green pixel, before the black
// offset goes off; green at a green pixel is its sample or, smoothed, the
// mean of 4 x itself and its diagonals.
Channels AtColour(const Window& w, i64 black)
{
    return {w.Centre() - black, (w.Cross() >> 2) - black, (w.Diagonals() >> 2) - black};
}

i64 SmoothedGreen(const Window& w, i64 black)
{
    return ((4 * w.Centre() + w.Diagonals()) >> 3) - black;
}

Channels AtGreen(const Window& w, i64 black, bool smooth)
{
    return {(w.Horizontal() >> 1) - black, smooth ? SmoothedGreen(w, black) : w.Centre() - black,
            (w.Vertical() >> 1) - black};
}

// B003, B004: rows 1 ... R - 2, every pixel on its own.
void DevelopBilinear(const Frame& f, bool smooth)
{
    f.ZeroRow(0);
    f.ZeroRow(f.rows - 1);
    for (int y = 1; y < f.rows - 1; ++y) {
        const int parity = f.ColourParity(y);
        const int start = parity == 0 ? 1 : 2;
        const int end = parity == 0 ? f.columns - 2 : f.columns - 3;  // inclusive
        f.Zero(y, 0, start);
        for (int x = start; x <= end; ++x) {
            const Window w = f.WindowAt(y, x);
            Channels c = x % 2 == parity ? AtColour(w, f.black) : AtGreen(w, f.black, smooth);
            const i64 ownCap = f.cap[f.RedRow(y) ? 0 : 2];
            const i64 otherCap = f.cap[f.RedRow(y) ? 2 : 0];
            c = {std::min(c.own, ownCap), std::min(c.green, f.cap[1]), std::min(c.other, otherCap)};
            f.Put(y, x, c);
        }
        f.Zero(y, std::max(start, end + 1), f.columns);
    }
}

i64 Gained(i64 gain, i64 v)
{
    return (gain * v) >> 10;
}

Channels WithGains(const Frame& f, int y, const Channels& c)
{
    return {Gained(f.OwnGain(y), c.own), Gained(f.gain[1], c.green), Gained(f.OtherGain(y), c.other)};
}

// A colour pulled toward green by n, never past it.
i64 Pull(i64 colour, i64 green, i64 n)
{
    return colour > green ? std::max(colour - n, green) : std::min(colour + n, green);
}

// A colour difference shrunk toward 0 by n, never past it.
i64 Shrink(i64 d, i64 n)
{
    return d <= 0 ? std::min(d + n, i64{0}) : std::max(d - n, i64{0});
}

Channels PulledToGreen(const Channels& c, i64 n)
{
    return {Pull(c.own, c.green, n), c.green, Pull(c.other, c.green, n)};
}

Channels CappedAbove(const Channels& c, i64 limit)
{
    return {std::min(c.own, limit), std::min(c.green, limit), std::min(c.other, limit)};
}

i64 Abs(i64 v)
{
    return v < 0 ? -v : v;
}

// The green noise of a green pixel: its diagonal Laplacian / 8.
i64 DiagonalNoise(const Window& w)
{
    return Abs((w.Diagonals() - 4 * w.Centre()) >> 3);
}

// B005: noise from the residual of the smoothed green, carried along the
// row as the left green's residual.
struct SmoothedResidualNoise
{
    i64 left = 0;

    static i64 Residual(const Window& g, i64 black) { return Abs(SmoothedGreen(g, black) - (g.Centre() - black)); }

    void Pair(const Frame& f, int y, int x)
    {
        const Window w = f.WindowAt(y, x);
        const Window e = w.At(0, 1);
        const i64 gainG = f.gain[1];
        const i64 right = Residual(e, f.black);
        const i64 far = Residual(w.At(0, 3), f.black);
        f.Put(y, x, PulledToGreen(WithGains(f, y, AtColour(w, f.black)), (gainG * ((left + right) >> 1)) >> 10));
        f.Put(y, x + 1,
              PulledToGreen(WithGains(f, y, AtGreen(e, f.black, true)), (gainG * ((left + 2 * right + far) >> 2)) >> 10));
        left = right;
    }
};

// B006: noise from a green high-pass, nothing carried.
struct HighPassNoise
{
    void Pair(const Frame& f, int y, int x)
    {
        const Window w = f.WindowAt(y, x);
        const Window e = w.At(0, 1);
        const i64 gainG = f.gain[1];
        const i64 atColour = (gainG * Abs((2 * w.Cross() - w.Knights()) >> 5)) >> 10;
        const i64 atGreen = (gainG * Abs((12 * e.Centre() - 2 * e.AxisTwo() - e.CornersTwo()) >> 6)) >> 10;
        f.Put(y, x, PulledToGreen(WithGains(f, y, AtColour(w, f.black)), atColour));
        f.Put(y, x + 1, PulledToGreen(WithGains(f, y, AtGreen(e, f.black, true)), atGreen));
    }
};

// The diagonal-Laplacian noise of the greens around a pair, carried along
// the row: the left green of the colour pixel and the greens above and
// below it (the previous green's upper-right and lower-right diagonals).
struct DiagonalNoiseTrack
{
    i64 left = 0;
    i64 up = 0;
    i64 down = 0;
    i64 right = 0;
    i64 upperRight = 0;
    i64 lowerRight = 0;

    // The four greens around the colour pixel, summed; computes the right one.
    i64 AroundColour(const Window& w)
    {
        right = DiagonalNoise(w.At(0, 1));
        return left + right + up + down;
    }
    // The green pixel's own noise x 4 and its four diagonal greens, summed;
    // computes the two on the right.
    i64 AroundGreen(const Window& w)
    {
        upperRight = DiagonalNoise(w.At(-1, 2));
        lowerRight = DiagonalNoise(w.At(1, 2));
        return 4 * right + up + upperRight + down + lowerRight;
    }
    void Advance()
    {
        left = right;
        up = upperRight;
        down = lowerRight;
    }
};

// B007: the colours pulled toward green by the diagonal-Laplacian noise.
struct PulledLaplacianNoise
{
    DiagonalNoiseTrack noise;

    void Pair(const Frame& f, int y, int x)
    {
        const Window w = f.WindowAt(y, x);
        const i64 gainG = f.gain[1];
        const i64 atColour = (gainG * (noise.AroundColour(w) >> 2)) >> 10;
        const i64 atGreen = (gainG * (noise.AroundGreen(w) >> 3)) >> 10;
        f.Put(y, x, CappedAbove(PulledToGreen(WithGains(f, y, AtColour(w, f.black)), atColour), f.maxGrey));
        f.Put(y, x + 1,
              CappedAbove(PulledToGreen(WithGains(f, y, AtGreen(w.At(0, 1), f.black, true)), atGreen), f.maxGrey));
        noise.Advance();
    }
};

// B008, B009: differences to an interpolated green in gained form (x 1024),
// shrunk toward 0 by the diagonal-Laplacian noise. The sharp form uses the
// 12-tap green at colour sites and the 13-tap green at green sites, both
// clamped to 0 ... max grey before the gain.
template <bool Sharp>
struct ShrunkDifferences
{
    DiagonalNoiseTrack noise;
    i64 here = 0;       // interpolated green of the colour pixel
    i64 upperLeft = 0;  // of the colour sites diagonal to it, on the left
    i64 lowerLeft = 0;

    static i64 InterpolatedGreen(const Frame& f, const Window& s)
    {
        if (Sharp)
            return f.gain[1] * std::clamp(((10 * s.Cross() - s.Knights()) >> 5) - f.black, i64{0}, f.maxGrey);
        return f.gain[1] * ((s.Cross() >> 2) - f.black);
    }
    static i64 GreenAtGreen(const Frame& f, const Window& g)
    {
        if (Sharp) {
            const i64 v = (44 * g.Centre() + 8 * g.Diagonals() - 2 * g.AxisTwo() - g.CornersTwo()) >> 6;
            return (f.gain[1] * std::clamp(v - f.black, i64{0}, f.maxGrey)) >> 10;
        }
        return (f.gain[1] * SmoothedGreen(g, f.black)) >> 10;
    }
    static Channels Rebuilt(const Frame& f, i64 green, i64 own, i64 other, i64 n)
    {
        return CappedAbove({green + Shrink(own, n), green, green + Shrink(other, n)}, f.maxGrey);
    }

    void Pair(const Frame& f, int y, int x)
    {
        const Window w = f.WindowAt(y, x);
        const Window e = w.At(0, 1);
        const i64 gainOwn = f.OwnGain(y);
        const i64 gainOther = f.OtherGain(y);
        const i64 upperRight = InterpolatedGreen(f, w.At(-1, 1));
        const i64 lowerRight = InterpolatedGreen(f, w.At(1, 1));
        const i64 next = InterpolatedGreen(f, w.At(0, 2));

        const i64 ownAtColour = (gainOwn * (w.Centre() - f.black) - here) >> 10;
        const i64 otherAtColour =
            (gainOther * ((w.Diagonals() >> 2) - f.black) - ((upperLeft + upperRight + lowerLeft + lowerRight) >> 2)) >> 10;
        const i64 atColour = (noise.AroundColour(w) * f.gain[1]) >> 12;
        f.Put(y, x, Rebuilt(f, here >> 10, ownAtColour, otherAtColour, atColour));

        const i64 ownAtGreen = (gainOwn * ((e.Horizontal() >> 1) - f.black) - ((here + next) >> 1)) >> 10;
        const i64 otherAtGreen = (gainOther * ((e.Vertical() >> 1) - f.black) - ((upperRight + lowerRight) >> 1)) >> 10;
        const i64 atGreen = (f.gain[1] * (noise.AroundGreen(w) >> 3)) >> 10;
        f.Put(y, x + 1, Rebuilt(f, GreenAtGreen(f, e), ownAtGreen, otherAtGreen, atGreen));

        noise.Advance();
        here = next;
        upperLeft = upperRight;
        lowerLeft = lowerRight;
    }
};

// B005 ... B009: pairs of a colour pixel and the green to its right, from
// the first colour pixel at or after firstColumn while the colour pixel lies
// 4 (3 when the row begins with green) before the end; a fresh member state
// per row.
template <typename Member>
void DevelopPairs(const Frame& f, int firstRow, int endRow, int firstColumn)
{
    for (int y = firstRow; y < endRow; ++y) {
        const int parity = f.ColourParity(y);
        const int first = firstColumn + ((firstColumn % 2 == parity) ? 0 : 1);
        const int limit = parity == 0 ? f.columns - 4 : f.columns - 3;
        f.Zero(y, 0, first);
        Member member;
        int x = first;
        for (; x < limit; x += 2)
            member.Pair(f, y, x);
        f.Zero(y, x, f.columns);
    }
}

}  // namespace

int BMBildEntwicklungB003::Develop(CI2Matrix* mosaic, C3I1Matrix* output, Member member, const char* label)
{
    development::StartTable(*Zeittabelle);
    if (!CanDevelop(mosaic, output) || mosaic->Columns % 2 != 0)
        return kRefused;
    Frame f{};
    f.mosaic = mosaic->Pixels;
    f.rows = mosaic->Rows;
    f.columns = mosaic->Columns;
    f.out = output->Pixels;
    f.black = Einstellungen.BlackLevel;
    f.maxGrey = Einstellungen.MaxGrey;
    f.shift = development::ShiftTo8Bits(Einstellungen.MaxGrey);
    f.lut = Lut;
    f.phase = Phase();
    // The bilinear members take the folded matrix and the white points; the
    // others the matrix as set and integer gains of their own.
    const bool bilinear = member == Member::Bilinear || member == Member::SmoothedBilinear;
    const std::array<int, 9> fixed =
        bilinear ? Einstellungen.FixedPointMatrix() : Einstellungen.FixedPointMatrixAsSet();
    std::copy(fixed.begin(), fixed.end(), f.k);
    const double largest = std::max({Einstellungen.Gains[0], Einstellungen.Gains[1], Einstellungen.Gains[2]});
    for (std::size_t c = 0; c < 3; ++c) {
        f.cap[c] = WeissPunkt[c];
        const double level = Einstellungen.Gains[c];
        f.gain[c] = level > 0 ? darkroom::TruncateToInt(largest / level * 1024.0) : 1024;
    }

    if (f.rows > 0 && f.columns > 0) {
        switch (member) {
        case Member::Bilinear:
        case Member::SmoothedBilinear:
            DevelopBilinear(f, member == Member::SmoothedBilinear);
            break;
        case Member::SmoothedResidual:
            f.ZeroRow(0);
            f.ZeroRow(f.rows - 1);
            DevelopPairs<SmoothedResidualNoise>(f, 1, f.rows - 1, 1);
            break;
        default:
            // Rows 0 to 2 and R - 3 are 0, the last two are not written.
            for (int y = 0; y < 3; ++y)
                f.ZeroRow(y);
            f.ZeroRow(f.rows - 3);
            if (member == Member::HighPass)
                DevelopPairs<HighPassNoise>(f, 3, f.rows - 3, 3);
            else if (member == Member::Laplacian)
                DevelopPairs<PulledLaplacianNoise>(f, 3, f.rows - 3, 3);
            else if (member == Member::Differences)
                DevelopPairs<ShrunkDifferences<false>>(f, 3, f.rows - 3, 3);
            else
                DevelopPairs<ShrunkDifferences<true>>(f, 3, f.rows - 3, 3);
            break;
        }
    }
    Zeittabelle->AddEintrag(1, label);
    return 0;
}

int BMBildEntwicklungB003::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::Bilinear, "BMBildEntwicklungB003");
}

int BMBildEntwicklungB004::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::SmoothedBilinear, "BMBildEntwicklungB004");
}

int BMBildEntwicklungB005::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::SmoothedResidual, "BMBildEntwicklungB005");
}

int BMBildEntwicklungB006::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::HighPass, "BMBildEntwicklungB006");
}

int BMBildEntwicklungB007::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::Laplacian, "BMBildEntwicklungB007");
}

int BMBildEntwicklungB008::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::Differences, "BMBildEntwicklungB008");
}

int BMBildEntwicklungB009::Entwicklung(CI2Matrix* mosaic, C3I1Matrix* output)
{
    return Develop(mosaic, output, Member::SharpDifferences, "BMBildEntwicklungB009");
}
