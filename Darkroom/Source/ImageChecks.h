// Argument checks and small helpers shared by the image functions of the
// library (not exported).
#pragma once

#include "BayerMatrix.h"

#include <cstddef>
#include <cstdint>

namespace darkroom {

template <typename M>
long long PixelCount(const M* m)
{
    return static_cast<long long>(m->Rows) * m->Columns;
}

// A plane (CI2Matrix, CI1Matrix) with sizes of 0 or more whose pixels exist
// when it has any.
template <typename M>
bool IsPlane(const M* m)
{
    return m && m->Rows >= 0 && m->Columns >= 0 && (m->Pixels || PixelCount(m) == 0);
}

inline bool IsPlanes(const C3I2Matrizen* m)
{
    return m && m->Rows >= 0 && m->Columns >= 0 && ((m->Red && m->Green && m->Blue) || PixelCount(m) == 0);
}

template <typename A, typename B>
bool SameSize(const A* a, const B* b)
{
    return a->Rows == b->Rows && a->Columns == b->Columns;
}

// The byte ranges [a, a + na) and [b, b + nb) share at least one byte.
inline bool Overlaps(const void* a, std::size_t na, const void* b, std::size_t nb)
{
    if (!a || !b || na == 0 || nb == 0)
        return false;
    const auto pa = reinterpret_cast<std::uintptr_t>(a);
    const auto pb = reinterpret_cast<std::uintptr_t>(b);
    return pa < pb + nb && pb < pa + na;
}

// The pixels of two planes of one kind share at least one byte.
template <typename M>
bool Overlaps(const M* a, const M* b)
{
    const std::size_t pixel = sizeof(*a->Pixels);
    return Overlaps(a->Pixels, static_cast<std::size_t>(PixelCount(a)) * pixel, b->Pixels,
                    static_cast<std::size_t>(PixelCount(b)) * pixel);
}

// Whether a region is non-empty and lies wholly inside a plane.
inline bool RegionInside(const CBereich* region, const CI2Matrix* plane)
{
    return region && IsPlane(plane) && region->FirstRow >= 0 && region->FirstColumn >= 0 &&
           region->FirstRow <= region->LastRow && region->FirstColumn <= region->LastColumn &&
           region->LastRow < plane->Rows && region->LastColumn < plane->Columns;
}

inline unsigned short* RowOf(const CI2Matrix* m, long long row)
{
    return m->Pixels + row * m->Columns;
}

// A 16-bit pixel of an int result that lies in 0 ... maxGrey.
inline unsigned short ClampToGrey(long long v, int maxGrey)
{
    if (v > maxGrey)
        v = maxGrey;
    if (v > 65535)
        v = 65535;
    if (v < 0)
        v = 0;
    return static_cast<unsigned short>(v);
}

// Truncation of a double toward zero, the double first limited to the int
// range (NaN gives 0).
inline int TruncateToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// The float-arithmetic demosaic variants: a pixel sum as float, and the
// truncation of a float result as TruncateToInt.
inline float FloatOf(long long v)
{
    return static_cast<float>(v);
}

inline int TruncateFloat(float v)
{
    return TruncateToInt(static_cast<double>(v));
}

// Frees a matrix that the library created for the time of one call, also
// when the call ends by a thrown int.
template <typename M>
class ClearOnExit
{
public:
    explicit ClearOnExit(M& matrix) : matrix_(matrix) {}
    ~ClearOnExit() { matrix_.Clear(); }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    M& matrix_;
};

}  // namespace darkroom
