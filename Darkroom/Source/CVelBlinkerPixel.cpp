#include "CVelBlinkerPixel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Pixel = unsigned short;
constexpr float kTopOfTable = 65535.0f;

// A same-colour position around a centre, in steps of two pixels.
struct Pos
{
    int i, j;
};

constexpr Pos UU{-2, 0}, UUR{-2, 1}, UURR{-2, 2}, UL{-1, -1}, U{-1, 0}, UR{-1, 1}, URR{-1, 2}, L{0, -1}, R{0, 1},
    RR{0, 2}, DL{1, -1}, D{1, 0}, DR{1, 1}, DRR{1, 2}, DDL{2, -1}, DD{2, 0}, DDR{2, 1}, DDRR{2, 2};

// Other-colour pixels around a same-colour position, in pixels.
struct Offset
{
    int dr, dc;
};

constexpr Offset kVertical[] = {{-1, -2}, {-1, 0}, {-1, 2}, {1, -2}, {1, 0}, {1, 2}};
constexpr Offset kDiagonal[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr Offset kHorizontal[] = {{-2, -1}, {-2, 1}, {0, -1}, {0, 1}, {2, -1}, {2, 1}};

enum class Kind { Single, Above, Right, Below, BelowRight };

// The partner of each pair pattern, in pixels from the centre.
Offset PartnerOf(Kind kind)
{
    switch (kind) {
    case Kind::Above:
        return {-2, 2};
    case Kind::Right:
        return {0, 2};
    case Kind::BelowRight:
        return {2, 2};
    case Kind::Below:
        return {2, 0};
    default:
        return {0, 0};
    }
}

struct Levels
{
    Pixel maxLevel, lowLevel, highLevel;
};

// The number of structured groups around the pattern at (r, c).
template <std::size_t N>
bool Structured(const Pixel* image, long width, long height, long r, long c, bool pair, Offset partner,
                const Offset (&group)[N], const Pixel* lut, const Levels& levels)
{
    Pixel lo = 65535;
    Pixel hi = 0;
    for (int base = 0; base < (pair ? 2 : 1); ++base) {
        const long br = r + (base ? partner.dr : 0);
        const long bc = c + (base ? partner.dc : 0);
        for (const Offset& o : group) {
            const long rr = br + o.dr;
            const long cc = bc + o.dc;
            if (rr < 0 || rr >= height || cc < 0 || cc >= width)
                continue;
            const Pixel v = image[rr * width + cc];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    return lo <= lut[std::min(hi, levels.maxLevel)] && hi >= levels.lowLevel && lo <= levels.highLevel;
}

bool Calm(Kind kind, const Pixel* image, long width, long height, long r, long c, const Pixel* lut,
          const Levels& levels)
{
    const bool pair = kind != Kind::Single;
    const Offset partner = PartnerOf(kind);
    const int structured = Structured(image, width, height, r, c, pair, partner, kVertical, lut, levels) +
                           Structured(image, width, height, r, c, pair, partner, kDiagonal, lut, levels) +
                           Structured(image, width, height, r, c, pair, partner, kHorizontal, lut, levels);
    return pair ? structured == 0 : structured < 2;
}

// The centre's row and column from the check's arguments; false when the
// centre does not lie in the image.
bool CentreOf(const Pixel* image, long width, long height, const Pixel* rowPosition, long& r, long& c)
{
    if (!image || !rowPosition || width <= 0 || height <= 0)
        return false;
    const auto bytes = static_cast<long long>(reinterpret_cast<std::intptr_t>(rowPosition) -
                                              reinterpret_cast<std::intptr_t>(image));
    const long long index = bytes / static_cast<long long>(sizeof(Pixel)) + 2;
    if (index < 0 || index >= static_cast<long long>(width) * height)
        return false;
    r = static_cast<long>(index / width);
    c = static_cast<long>(index % width);
    return true;
}

bool CheckAt(Kind kind, const Pixel* image, long width, long height, const Pixel* rowPosition, const Pixel* lut,
             const Levels& levels)
{
    long r = 0, c = 0;
    return lut && CentreOf(image, width, height, rowPosition, r, c) && Calm(kind, image, width, height, r, c, lut, levels);
}

// A table entry: a single-precision product truncated, limited to 16 bits
// (NaN gives 0).
Pixel Entry(float v)
{
    if (!(v > 0.0f))
        return 0;
    return v >= kTopOfTable ? static_cast<Pixel>(65535) : static_cast<Pixel>(v);
}

struct Pattern
{
    Kind kind;
    Pos partner;
    int size;
    Pos neighbourhood[12];
};

// The single pixel first, then the pairs in the order their partner is
// looked for.
const Pattern kSingle{Kind::Single, {0, 0}, 8, {UL, U, UR, L, R, DL, D, DR}};
const Pattern kPairs[4] = {
    {Kind::Above, UR, 12, {UU, UUR, UURR, UL, U, URR, L, R, RR, DL, D, DR}},
    {Kind::Right, R, 10, {UL, U, UR, URR, L, RR, DL, D, DR, DRR}},
    {Kind::BelowRight, DR, 12, {UL, U, UR, L, R, RR, DL, D, DRR, DD, DDR, DDRR}},
    {Kind::Below, D, 10, {UL, U, UR, L, R, DL, DR, DDL, DD, DDR}},
};

// One pass of the pattern remover; `bright` looks for patterns above their
// surroundings, otherwise below.
void PatternPass(bool bright, long width, long height, Pixel* pixels, const Pixel* lut, const Levels& levels)
{
    for (long r = 0; r < height; ++r) {
        const bool interiorRow = r >= 4 && r <= height - 5;
        for (long c = 0; c < width; ++c) {
            Pixel* centre = pixels + r * width + c;
            const Pixel value = *centre;
            const Pixel u = lut[std::min(value, levels.maxLevel)];
            auto inside = [&](Pos p) {
                const long rr = r + 2 * p.i;
                const long cc = c + 2 * p.j;
                return rr >= 0 && rr < height && cc >= 0 && cc < width;
            };
            auto at = [&](Pos p) -> Pixel& { return centre[2L * p.i * width + 2L * p.j]; };
            // Positions outside the image take no part in any test.
            auto standsApart = [&](Pos p) { return !inside(p) || (bright ? at(p) < u : at(p) > u); };
            if (!standsApart(UL) || !standsApart(U) || !standsApart(L) || !standsApart(DL))
                continue;
            const Pattern* pattern = &kSingle;
            for (const Pattern& pair : kPairs)
                if (inside(pair.partner) && !standsApart(pair.partner)) {
                    pattern = &pair;
                    break;
                }
            if (pattern != &kSingle) {
                const Pixel partner = at(pattern->partner);
                const bool interior = interiorRow && c >= 2 && c <= width - 5;
                bool ordered;
                if (bright)
                    ordered = interior ? partner < value : partner > value;
                else if (r <= 3 || (interiorRow && c <= 1))
                    ordered = partner < value;
                else
                    ordered = partner <= value;
                if (!ordered)
                    continue;
            }
            long long sum = 0;
            int count = 0;
            bool apart = true;
            for (int k = 0; k < pattern->size && apart; ++k) {
                const Pos p = pattern->neighbourhood[k];
                if (!inside(p))
                    continue;
                apart = standsApart(p);
                sum += at(p);
                ++count;
            }
            if (!apart || count == 0 || !Calm(pattern->kind, pixels, width, height, r, c, lut, levels))
                continue;
            const auto mean = static_cast<Pixel>(sum / count);
            *centre = mean;
            if (pattern != &kSingle)
                at(pattern->partner) = mean;
        }
    }
}

} // namespace

template <typename T>
CVelBlinkerPixel<T>::CVelBlinkerPixel(unsigned short bitDepth)
{
    // Levels above 16 bits would not fit the pixel type.
    const double top = std::min(std::pow(2.0, bitDepth) - 1.0, 65535.0);
    maxLevel = static_cast<T>(top);
    halfLevel = static_cast<T>(maxLevel >> 1);
    lowLevel = static_cast<T>(top * 0.05);
    highLevel = static_cast<T>(top * 0.95);
}

template <typename T>
bool CVelBlinkerPixel<T>::HomCheck10000(T* image, long width, long height, T* rowPosition, T* lut) const
{
    return CheckAt(Kind::Single, image, width, height, rowPosition, lut, {maxLevel, lowLevel, highLevel});
}

template <typename T>
bool CVelBlinkerPixel<T>::HomCheck10001(T* image, long width, long height, T* rowPosition, T* lut) const
{
    return CheckAt(Kind::Below, image, width, height, rowPosition, lut, {maxLevel, lowLevel, highLevel});
}

template <typename T>
bool CVelBlinkerPixel<T>::HomCheck1001(T* image, long width, long height, T* rowPosition, T* lut) const
{
    return CheckAt(Kind::BelowRight, image, width, height, rowPosition, lut, {maxLevel, lowLevel, highLevel});
}

template <typename T>
bool CVelBlinkerPixel<T>::HomCheck101(T* image, long width, long height, T* rowPosition, T* lut) const
{
    return CheckAt(Kind::Right, image, width, height, rowPosition, lut, {maxLevel, lowLevel, highLevel});
}

template <typename T>
bool CVelBlinkerPixel<T>::HomCheck11(T* image, long width, long height, T* rowPosition, T* lut) const
{
    return CheckAt(Kind::Above, image, width, height, rowPosition, lut, {maxLevel, lowLevel, highLevel});
}

template <typename T>
T CVelBlinkerPixel<T>::median8(T a, T b, T c, T d, T e, T f, T g, T h)
{
    T v[8] = {a, b, c, d, e, f, g, h};
    std::nth_element(v, v + 4, v + 8);
    const T fifth = v[4];
    const T fourth = *std::max_element(v, v + 4);
    return static_cast<T>((static_cast<unsigned>(fourth) + fifth) / 2);
}

template <typename T>
int CVelBlinkerPixel<T>::RemoveBlinkerPixelOnBayerImage(unsigned short width, unsigned short height, T* pixels,
                                                         blinkertype type, float factor) const
{
    if (!pixels)
        return 3;
    const Levels levels{maxLevel, lowLevel, highLevel};
    std::vector<T> lut(static_cast<std::size_t>(maxLevel) + 1);
    if (type == bright || type == brightAndDark) {
        for (std::size_t v = 0; v < lut.size(); ++v)
            lut[v] = Entry(factor * static_cast<float>(v));
        PatternPass(true, width, height, pixels, lut.data(), levels);
    }
    if (type == dark || type == brightAndDark) {
        const float inverse = 1.0f / factor;
        for (std::size_t v = 0; v < lut.size(); ++v)
            lut[v] = Entry(std::min(static_cast<float>(v) * inverse, static_cast<float>(maxLevel)));
        PatternPass(false, width, height, pixels, lut.data(), levels);
    }
    return 0;
}

template <typename T>
int CVelBlinkerPixel<T>::RemoveBlinkerPixelOnBayerImage(unsigned short width, unsigned short height, T* image,
                                                         T* result, unsigned short countLimit1, float factor1,
                                                         unsigned short countLimit2, float factor2) const
{
    const std::size_t n = static_cast<std::size_t>(width) * height;
    const auto* a = reinterpret_cast<const unsigned char*>(image);
    const auto* b = reinterpret_cast<const unsigned char*>(result);
    const bool shared = n > 0 && a < b + n * sizeof(T) && b < a + n * sizeof(T);
    if (!(factor1 > 0.0f) || !(factor2 > 0.0f) || countLimit1 > 8 || countLimit2 > 8 || !image || !result || shared)
        return 3;
    std::vector<T> first(static_cast<std::size_t>(maxLevel) + 1);
    std::vector<T> second(first.size());
    for (std::size_t v = 0; v < first.size(); ++v) {
        first[v] = Entry(factor1 * static_cast<float>(v));
        second[v] = Entry(factor2 * static_cast<float>(v));
    }
    auto limited = [this](T v) { return std::min(v, maxLevel); };
    const long w = width;
    // Same-colour neighbours two pixels away, and the eight directions.
    const long neighbours[8] = {-2 * w - 2, -2 * w, -2 * w + 2, 2, 2 * w + 2, 2 * w, 2 * w - 2, -2};
    const long directions[8] = {-w - 1, -w, -w + 1, 1, w + 1, w, w - 1, -1};
    for (long r = 3; r + 3 < height; ++r)
        for (long c = 3; c + 3 < w; ++c) {
            const long k = r * w + c;
            const T centre = image[k];
            T out = centre;
            int count1 = 0;
            for (long step : neighbours)
                count1 += centre > first[limited(image[k + step])];
            if (count1 >= countLimit1) {
                int count2 = 0;
                for (long step : directions)
                    count2 += image[k + step] > second[limited(image[k + 3 * step])];
                if (count2 <= countLimit2) {
                    const T* p = image + k;
                    out = median8(p[neighbours[0]], p[neighbours[1]], p[neighbours[2]], p[neighbours[3]],
                                  p[neighbours[4]], p[neighbours[5]], p[neighbours[6]], p[neighbours[7]]);
                }
            }
            result[k] = out;
        }
    return 0;
}

template class CVelBlinkerPixel<unsigned short>;
