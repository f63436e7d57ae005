#include "TRGGBBitmapDestitchHV.h"

#include "ImageChecks.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kUnity = 32768;
// 65520 x 1024: the scale that brings a running maximum back below 65536.
constexpr unsigned int kRescale = 67092480u;

long long Even(long long v)
{
    return v & ~1LL;
}

long long Trunc(float v)
{
    return darkroom::TruncateToInt(v);
}

bool Not32768(const Quadrupel<int>& g)
{
    return g.r != kUnity || g.g0 != kUnity || g.g1 != kUnity || g.b != kUnity;
}

int TowardUnity(int v)
{
    if (v > kUnity + 2)
        return v - 2;
    if (v < kUnity - 2)
        return v + 2;
    return kUnity;
}

Quadrupel<int> Uniform(int v)
{
    return {v, v, v, v};
}

// A coordinate one move (2) toward target.
float Step(float from, float target)
{
    return from < target ? from + 2 : (from > target ? from - 2 : from);
}

}  // namespace

void TRect::Init(int x, int y, int width, int height)
{
    Init(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

void TRect::Init(float x, float y, float width, float height)
{
    origin = {x, y};
    size = {width, height};
}

void TRect::IntegralRect()
{
    const float x = static_cast<float>(Trunc(origin.x));
    const float y = static_cast<float>(Trunc(origin.y));
    size.width += origin.x - x;
    size.height += origin.y - y;
    origin = {x, y};
}

TRGGBBitmap::TRGGBBitmap(unsigned short* p, unsigned int w, unsigned int h)
    : width(w), height(h), pixels(p), dirty(true), maxima{0, 0, 0, 0}, minima{65535, 65535, 65535, 65535}
{
}

unsigned short TRGGBBitmap::maximum()
{
    determineMaximums();
    return *std::max_element(maxima, maxima + 4);
}

int TRGGBBitmap::determineMaximums()
{
    if (!dirty)
        return 1;
    std::fill_n(maxima, 4, 0);
    std::fill_n(minima, 4, 65535);
    for (unsigned long long y = 0; y + 1 < height; y += 2)
        for (unsigned long long x = 0; x + 1 < width; x += 2) {
            const unsigned short* cell = pixels + y * width + x;
            const unsigned short values[4] = {cell[0], cell[1], cell[width], cell[width + 1]};
            for (int c = 0; c < 4; ++c) {
                maxima[c] = std::max(maxima[c], values[c]);
                minima[c] = std::min(minima[c], values[c]);
            }
        }
    dirty = false;
    return 0;
}

TRGGBBitmapDestitchHV::TRGGBBitmapDestitchHV(unsigned short* p, unsigned int w, unsigned int h)
    : TRGGBBitmap(p, w, h), flags(2)
{
}

TRGGBBitmapDestitchHV::~TRGGBBitmapDestitchHV() = default;

int TRGGBBitmapDestitchHV::channelOffset(int channel) const
{
    return channel == 0 ? 0 : channel == 1 ? 1 : channel == 2 ? static_cast<int>(width) : static_cast<int>(width) + 1;
}

bool TRGGBBitmapDestitchHV::Inside(long long x, long long y) const
{
    return x >= 0 && y >= 0 && x < static_cast<long long>(width) && y < static_cast<long long>(height);
}

int TRGGBBitmapDestitchHV::hvDestitch()
{
    if (!pixels || width < 2 || height < 2)
        return 0;
    const long long w = width;
    const long long h = height;
    const long long v = (w + 48) / 3;
    const long long h2 = Even(h / 2);
    TRect t0, t1, t2, b0, b1;
    t0.Init(0.0f, 0.0f, static_cast<float>(v - 24), static_cast<float>(h2));
    t1.Init(static_cast<float>(v - 24), 0.0f, static_cast<float>(v), static_cast<float>(h2));
    t2.Init(static_cast<float>(2 * v - 24), 0.0f, static_cast<float>(w - 2 * v + 24), static_cast<float>(h2));
    b0.Init(0.0f, static_cast<float>(h2), static_cast<float>(v - 24), static_cast<float>(h - h2));
    b1.Init(static_cast<float>(v - 24), static_cast<float>(h2), static_cast<float>(v), static_cast<float>(h - h2));

    const std::vector<unsigned short> backup(pixels, pixels + w * h);
    unsigned int runningMax = 0;
    for (int pass = 0; pass < kLargestPasses; ++pass) {
        if (runningMax >= 65536) {
            const unsigned int f = kRescale / runningMax;
            for (std::size_t i = 0; i < backup.size(); ++i)
                pixels[i] = static_cast<unsigned short>((f * backup[i]) >> 10);
        }
        runningMax = maximum();
        if (flags & 1) {
            for (bool left : {true, false})
                for (const TRect& tile : {t0, t1, b0, b1})
                    horDestitch(tile, pixels, &runningMax, left);
        }
        if (flags & 2) {
            for (bool upper : {false, true})
                for (const TRect& tile : {t0, t1, t2})
                    verDestitch(tile, pixels, &runningMax, upper);
        }
        // Stored values are clamped, so after the last pass whatever still
        // overflowed stays at 65535.
        if (runningMax < 65536)
            break;
    }
    dirty = true;
    return static_cast<int>(runningMax);
}

int TRGGBBitmapDestitchHV::horDestitch(TRect tile, unsigned short*, unsigned int* runningMax, bool leftSide)
{
    return Destitch(tile, runningMax, leftSide, true);
}

int TRGGBBitmapDestitchHV::verDestitch(TRect tile, unsigned short*, unsigned int* runningMax, bool upperSide)
{
    return Destitch(tile, runningMax, upperSide, false);
}

int TRGGBBitmapDestitchHV::Destitch(TRect tile, unsigned int* runningMax, bool nearSide, bool vertical)
{
    // Along: the coordinate along the seam; across: the one across it.
    const float length = vertical ? tile.size.height : tile.size.width;
    const long long n = Even(Trunc(length / 40));
    if (n < 4)
        return 0;
    tile.IntegralRect();
    const float alongStart = vertical ? tile.origin.y : tile.origin.x;
    const float alongEnd = alongStart + (vertical ? tile.size.height : tile.size.width) - 2;
    const float acrossEnd = (vertical ? tile.origin.x + tile.size.width : tile.origin.y + tile.size.height) - 2;
    const long long spacing = Even(Trunc(((vertical ? tile.size.height : tile.size.width) - 2) / (n - 1)));
    const long long half = Even(spacing / 2);
    std::vector<long long> pos(static_cast<std::size_t>(n));
    pos[0] = Trunc(alongStart);
    pos[1] = pos[0] + half + 2;
    pos[n - 1] = Trunc(alongEnd);
    pos[n - 2] = pos[n - 1] - half - 2;
    for (long long i = 2; i <= n - 3; ++i)
        pos[i] = Even(pos[i - 1] + (pos[n - 2] - pos[i - 1]) / (n - 1 - i));

    const float far = static_cast<float>(Even(Trunc(acrossEnd + 4)));
    const float near = static_cast<float>(Even(Trunc(acrossEnd - 2)));
    const auto point = [vertical](float across, long long along) {
        return vertical ? TPoint{across, static_cast<float>(along)} : TPoint{static_cast<float>(along), across};
    };
    std::vector<Quadrupel<int>> gains(static_cast<std::size_t>(n));
    for (long long i = 0; i < n; ++i) {
        long long start, end;
        if (i == 0) {
            start = Even(pos[0] + 2);
            end = Even((pos[0] + pos[1]) / 2);
        } else if (i < n - 1) {
            start = Even((pos[i] + pos[i - 1]) / 2);
            end = Even((pos[i] + pos[i + 1]) / 2);
        } else {
            start = Even(pos[n - 1] - 2);
            end = Even((pos[n - 1] + pos[n - 2]) / 2);
        }
        gains[i] = factorBetweenStartEnd(point(far, start), point(far, end), point(near, start), point(near, end),
                                         pixels);
    }
    averageFactors(gains.data(), static_cast<unsigned int>(n));

    const float seam = vertical ? tile.MaxX() : tile.MaxY();
    const long long across0 = Trunc(seam) - (nearSide ? 2 : 0);
    const int step = nearSide ? -2 : 2;
    const auto ramp = [&](long long along, const Quadrupel<int>& g) {
        if (vertical)
            interpolateLine(across0, along, g, step, 0, runningMax);
        else
            interpolateLine(along, across0, g, 0, step, runningMax);
    };
    for (long long i = 0; i + 1 < n; ++i) {
        const long long count = (pos[i + 1] - pos[i]) / 2;
        Quadrupel<int> g = gains[i];
        long long along = pos[i];
        for (long long s = 0; s < count; ++s) {
            ramp(along, g);
            for (int c = 0; c < 4; ++c)
                g[c] = static_cast<int>(g[c] + (static_cast<long long>(gains[i + 1][c]) - g[c]) / (count - s));
            along += 2;
        }
    }
    ramp(pos[n - 1], gains[n - 1]);
    return 0;
}

Quadrupel<int> TRGGBBitmapDestitchHV::factorBetweenStartEnd(TPoint a0, TPoint a1, TPoint b0, TPoint b1,
                                                            unsigned short*)
{
    Quadrupel<unsigned long long> sum;
    Quadrupel<unsigned int> count, outliers, total;
    TPoint a = a0, b = b0;
    // Each measurement advances by up to 6 along the stretch; the bound only
    // guards against a target that the steps of 2 cannot reach.
    const long long longest = static_cast<long long>(std::abs(a1.x - a0.x) + std::abs(a1.y - a0.y)) / 2 + 2;
    for (long long walk = 0; walk < longest; ++walk) {
        for (int c = 0; c < 4; ++c) {
            const long long ax = Trunc(a.x) + c % 2, ay = Trunc(a.y) + c / 2;
            const long long bx = Trunc(b.x) + c % 2, by = Trunc(b.y) + c / 2;
            // A window that reaches past the image is not measured.
            if (!Inside(ax - 2, ay - 2) || !Inside(ax + 2, ay + 2) || !Inside(bx - 2, by - 2) ||
                !Inside(bx + 2, by + 2))
                continue;
            const auto at = [this](long long x, long long y) {
                return static_cast<unsigned long long>(pixels[y * width + x]);
            };
            unsigned long long sumA = 0, sumB = 0;
            for (int dy = -2; dy <= 2; dy += 2)
                for (int dx = -2; dx <= 2; dx += 2) {
                    sumA += at(ax + dx, ay + dy);
                    sumB += at(bx + dx, by + dy);
                }
            if (a.y > b.y)
                for (int dx = -2; dx <= 2; dx += 2) {
                    sumA += at(ax + dx, ay - 2);
                    sumB += at(bx + dx, by + 2);
                }
            double g;
            if (sumB == 0)
                g = sumA == 0 ? 1.0 : static_cast<double>(sumA);
            else
                g = static_cast<double>(sumA) / static_cast<double>(sumB);
            if (g >= 0.9 && g <= 1.1) {
                sum[c] += static_cast<unsigned long long>(kUnity * g + 0.5);
                ++count[c];
            } else {
                ++outliers[c];
            }
            ++total[c];
        }
        for (int m = 0; m < 3; ++m) {
            a = {Step(a.x, a1.x), a.y};
            a = {a.x, Step(a.y, a1.y)};
            b = {Step(b.x, b1.x), b.y};
            b = {b.x, Step(b.y, b1.y)};
        }
        if (a.x == a1.x && a.y == a1.y)
            break;
    }
    Quadrupel<int> result;
    for (int c = 0; c < 4; ++c) {
        if (outliers[c] > total[c] * 10 / 100)
            return Uniform(kUnity);
        // A stretch with no measurement of a channel keeps that channel.
        result[c] = count[c] == 0 ? kUnity : static_cast<int>(static_cast<unsigned int>(sum[c] / count[c]));
    }
    return result;
}

int TRGGBBitmapDestitchHV::averageFactors(Quadrupel<int>* gains, unsigned int count)
{
    for (unsigned int i = 1; i + 1 < count; ++i)
        for (int c = 0; c < 4; ++c)
            gains[i][c] = (gains[i - 1][c] + gains[i + 1][c] + gains[i][c]) / 3;
    return 0;
}

int TRGGBBitmapDestitchHV::interpolateLine(long long x, long long y, Quadrupel<int> gain, int dx, int dy,
                                           unsigned int* runningMax)
{
    const bool multiply = dx < 0 || dy < 0;
    while (Not32768(gain)) {
        if (!Inside(x, y) || !Inside(x + 1, y + 1))
            break;
        unsigned short* cell = pixels + y * width + x;
        unsigned short* at[4] = {cell, cell + 1, cell + width, cell + width + 1};
        unsigned int largest = 0;
        for (int c = 0; c < 4; ++c) {
            const long long q = multiply ? static_cast<long long>(*at[c]) * gain[c] / kUnity
                                         : static_cast<long long>(*at[c]) * kUnity / std::max(gain[c], 1);
            const long long stored = std::min(std::max(q, 0LL), 65535LL);
            *at[c] = static_cast<unsigned short>(stored);
            largest = std::max(largest, static_cast<unsigned int>(std::min(std::max(q, 0LL), 0xFFFFFFFFLL)));
        }
        *runningMax = std::max(*runningMax, largest);
        x += dx;
        y += dy;
        for (int c = 0; c < 4; ++c)
            gain[c] = TowardUnity(gain[c]);
    }
    return 0;
}
