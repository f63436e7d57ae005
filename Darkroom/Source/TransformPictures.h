// Steps shared by the Fourier and wavelet pictures (not exported): means,
// extremes, transposition and the projection of values onto a grey range.
#pragma once

#include "ImageChecks.h"
#include "Kernels/FourierKernels.h"
#include "PlaneSets.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

namespace darkroom {

// An allocator that leaves new elements uninitialised: the work arrays of a
// transform are written before they are read, and clearing them first would
// cost as much as a pass of the transform. Large arrays are placed on huge
// pages where the system offers them, so that their first touch costs one
// fault per 2 MB instead of one per 4 kB.
template <typename T>
struct UninitialisedAllocator : std::allocator<T>
{
    static constexpr std::size_t kHugePage = std::size_t{1} << 21;

    T* allocate(std::size_t n)
    {
        if (n > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes < 2 * kHugePage)
            return std::allocator<T>::allocate(n);
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* p = std::aligned_alloc(kHugePage, rounded);
        if (!p)
            throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
        madvise(p, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(p);
    }

    void deallocate(T* p, std::size_t n)
    {
        if (n * sizeof(T) < 2 * kHugePage)
            std::allocator<T>::deallocate(p, n);
        else
            std::free(p);
    }

    template <typename U>
    struct rebind
    {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using Doubles = std::vector<double, UninitialisedAllocator<double>>;

// Square tiles of the transposition, so that reads and writes stay in cache.
constexpr int kTransposeTile = 32;

template <typename T>
double MeanOf(int n, const T* p)
{
    return static_cast<double>(std::accumulate(p, p + n, 0LL)) / n;
}

template <typename T>
void MeanFree(int n, double mean, const T* p, double* d)
{
    for (int i = 0; i < n; ++i)
        d[i] = p[i] - mean;
}

// min = max = p[0]; each later value lowers min or else raises max.
inline void MinMaxOf(int n, const double* p, double& min, double& max)
{
    FourierKernelsForCpu().extremes(n, p, min, max);
}

// dst (w rows of h) = the transpose of src (h rows of w).
inline void Transpose(int w, int h, const double* src, double* dst)
{
    for (int r0 = 0; r0 < h; r0 += kTransposeTile)
        for (int c0 = 0; c0 < w; c0 += kTransposeTile) {
            const int r1 = std::min(r0 + kTransposeTile, h);
            const int c1 = std::min(c0 + kTransposeTile, w);
            for (int r = r0; r < r1; ++r)
                for (int c = c0; c < c1; ++c)
                    dst[static_cast<std::size_t>(c) * h + r] = src[static_cast<std::size_t>(r) * w + c];
        }
}

// d[i] = store(trunc((p[i] - lo) scale / (hi - lo) + 0.5)), the double
// limited to the int range; every d[i] is 0 when hi = lo.
template <typename Out, typename Store>
void ProjectValues(int n, double lo, double hi, int scale, const double* p, Out* d, Store store)
{
    if (hi == lo) {
        std::fill_n(d, n, Out{0});
        return;
    }
    const double f = scale / (hi - lo);
    for (int i = 0; i < n; ++i)
        d[i] = store(TruncateToInt((p[i] - lo) * f + 0.5));
}

// The 16-bit form keeps the low 16 bits.
inline void ProjectPixels(int n, double lo, double hi, int scale, const double* p, unsigned short* d)
{
    if (hi == lo) {
        std::fill_n(d, n, static_cast<unsigned short>(0));
        return;
    }
    FourierKernelsForCpu().projectPixels(n, lo, scale / (hi - lo), p, d);
}

}  // namespace darkroom
