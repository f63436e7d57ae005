// Scenes for the scan tests: a full-colour scene at plane resolution, and the
// Bayer shots that a scanning back takes of it at every scan position.
#pragma once

#include "AssembleScanParameter.h"
#include "TestImages.h"

#include <cmath>
#include <functional>
#include <vector>

namespace darkroom_test {

// Value of colour site s (0 red, 1 row green, 2 column green, 3 blue) at
// plane pixel (y, x).
using Scene = std::function<int(int site, int y, int x)>;

// Every site and pixel its own value, so that a misplaced sample shows.
inline int DistinctScene(int site, int y, int x)
{
    return 100 + (site * 4099 + y * 131 + x * 7) % 16000;
}

// Smooth gradients of different slope per colour.
inline int SmoothScene(int site, int y, int x)
{
    const int colour = site == 2 ? 1 : site;  // both greens see one green
    return static_cast<int>(3000 + 1000 * colour + 600 * std::sin(0.05 * x + 0.3 * colour) +
                            500 * std::cos(0.07 * y));
}

// Site (0 red, 1 row green, 2 column green, 3 blue) of cell position (a, b)
// for a red offset.
inline int SiteAt(int rotOffset, int a, int b)
{
    const int kr = rotOffset >> 1;
    const int kc = rotOffset & 1;
    const int sameRow = a == kr;
    const int sameColumn = b == kc;
    if (sameRow && sameColumn)
        return 0;
    if (sameRow)
        return 1;
    if (sameColumn)
        return 2;
    return 3;
}

// The shot taken at a scan position: shot pixel (r, c) sees plane pixel
// (PosY + r * StepY / 2, PosX + c * StepX / 2) through its Bayer filter;
// gain scales the signal above black.
inline Plane ShotOf(const Scene& scene, int rotOffset, const RGBScanPosition& p, int rows, int columns,
                    double gain = 1.0, int black = 0)
{
    Plane shot(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int v = scene(SiteAt(rotOffset, r & 1, c & 1), p.PosY + r * (p.StepY / 2), p.PosX + c * (p.StepX / 2));
            shot.at(r, c) = static_cast<unsigned short>(std::lround(black + (v - black) * gain));
        }
    return shot;
}

// A grey scene of three sinusoidal gratings (periods 23 to 37 pixels in
// different directions, or along the two axes), sampled as a Bayer shot with
// the scene displaced by (sx, sy) pixels: shot(x, y) = scene(x - sx, y - sy).
inline Plane GratingShot(int rows, int columns, double sx, double sy, double level = 1.0, bool alongAxes = false)
{
    const double pi = 3.14159265358979;
    struct Grating
    {
        double angle, period, amplitude;
    };
    const Grating oblique[] = {{0.3, 29.0, 900.0}, {1.4, 23.0, 700.0}, {2.4, 37.0, 800.0}};
    const Grating axes[] = {{0.0, 29.0, 900.0}, {pi / 2, 23.0, 700.0}, {0.0, 37.0, 800.0}};
    const Grating* gratings = alongAxes ? axes : oblique;
    Plane shot(rows, columns);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            double v = 5000.0;
            for (int k = 0; k < 3; ++k) {
                const Grating& g = gratings[k];
                v += g.amplitude *
                     std::sin(2 * pi * ((x - sx) * std::cos(g.angle) + (y - sy) * std::sin(g.angle)) / g.period);
            }
            shot.at(y, x) = static_cast<unsigned short>(std::lround(v * level));
        }
    return shot;
}

}  // namespace darkroom_test
