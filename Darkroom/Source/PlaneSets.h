// Checks of the planes that colour operations take together (not exported).
#pragma once

#include "ImageChecks.h"

#include <initializer_list>

namespace darkroom {

// Three usable planes of one size.
inline bool SamePlanes(const CI2Matrix* a, const CI2Matrix* b, const CI2Matrix* c)
{
    return IsPlane(a) && IsPlane(b) && IsPlane(c) && SameSize(a, b) && SameSize(a, c);
}

// A mosaic and three planes, no two of them sharing pixels (all present).
inline bool SeparatePlanes(const CI2Matrix* mosaic, const CI2Matrix* a, const CI2Matrix* b, const CI2Matrix* c)
{
    const CI2Matrix* planes[4] = {mosaic, a, b, c};
    for (const CI2Matrix* plane : planes)
        if (!plane)
            return false;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (Overlaps(planes[i], planes[j]))
                return false;
    return true;
}

// A mosaic and three planes of its size, no two of them sharing pixels.
inline bool SeparatePlanesOfMosaicSize(const CI2Matrix* mosaic, const CI2Matrix* a, const CI2Matrix* b,
                                       const CI2Matrix* c)
{
    for (const CI2Matrix* plane : {mosaic, a, b, c})
        if (!IsPlane(plane) || !SameSize(plane, mosaic))
            return false;
    return SeparatePlanes(mosaic, a, b, c);
}

// The three planes of an RGB image as plane views (no copy).
struct PlaneViews
{
    PlaneViews() = default;
    explicit PlaneViews(const C3I2Matrizen& image)
    {
        red.Init(image.Rows, image.Columns, image.Red);
        green.Init(image.Rows, image.Columns, image.Green);
        blue.Init(image.Rows, image.Columns, image.Blue);
    }

    // Whether any of the three planes shares pixels with the plane.
    bool Overlap(const CI2Matrix* plane) const
    {
        return Overlaps(&red, plane) || Overlaps(&green, plane) || Overlaps(&blue, plane);
    }

    // Whether any plane shares pixels with any plane of the other image.
    bool Overlap(const PlaneViews& other) const
    {
        return Overlap(&other.red) || Overlap(&other.green) || Overlap(&other.blue);
    }

    CI2Matrix red;
    CI2Matrix green;
    CI2Matrix blue;
};

// The 16-bit pixel that keeps the low 16 bits of v.
inline unsigned short Low16(long long v)
{
    return static_cast<unsigned short>(static_cast<unsigned long long>(v) & 0xFFFFu);
}

}  // namespace darkroom
