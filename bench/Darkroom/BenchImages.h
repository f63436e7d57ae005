// Planes the benchmarks of the processing library generate for themselves.
#pragma once

#include "BayerMatrix.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace darkroom_bench {

// Owned pixels with a view over them.
struct Image
{
    Image(int rows, int columns) : pixels(static_cast<std::size_t>(rows) * columns)
    {
        view.Init(rows, columns, pixels.data());
    }
    std::vector<unsigned short> pixels;
    CI2Matrix view;
};

// Pixels drawn evenly from 0 ... maxValue with a fixed seed.
inline Image RandomImage(int rows, int columns, unsigned seed, int maxValue)
{
    Image image(rows, columns);
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> value(0, maxValue);
    for (auto& p : image.pixels)
        p = static_cast<unsigned short>(value(generator));
    return image;
}

// Reports the pixels filtered per second.
inline void Pixels(benchmark::State& state, const Image& image)
{
    state.SetItemsProcessed(state.iterations() * static_cast<long>(image.pixels.size()));
}

// Whether DARKROOM_BENCH_FULL asks for full-size planes.
inline bool FullSize()
{
    return std::getenv("DARKROOM_BENCH_FULL") != nullptr;
}

// The plane of a run: 768 x 1024 (about 1 Mpixel) by default, the 48-Mpixel
// plane of a medium-format back (6000 x 8000) when full.
struct PlaneSize
{
    long rows;
    long columns;
};

inline PlaneSize Plane()
{
    return FullSize() ? PlaneSize{6000, 8000} : PlaneSize{768, 1024};
}

// The mosaic of a whole development: the same 1 Mpixel by default, the
// 51-Mpixel sensor (6208 x 8280) when full.
inline PlaneSize DevelopmentPlane()
{
    return FullSize() ? PlaneSize{6208, 8280} : PlaneSize{768, 1024};
}

}  // namespace darkroom_bench
