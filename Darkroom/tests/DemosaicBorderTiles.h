// Three output planes of a demosaic, and a frame demosaiced tile by tile and
// stitched, for the tests of the demosaic with its border.
#pragma once

#include "BayerRegions.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

namespace darkroom_test {

struct Planes
{
    Planes(int rows, int columns, unsigned short fill = 0)
        : red(rows, columns, fill), green(rows, columns, fill), blue(rows, columns, fill)
    {
    }
    Plane red;
    Plane green;
    Plane blue;
};

// Runs demosaic(tile region, tile planes) on the tiles between the cuts
// (first 0, last the frame's size) and copies each tile's planes to its place
// in the frame. A tile whose demosaic does not return 0 fails the test.
template <typename Demosaic>
Planes StitchTiles(const std::vector<int>& rowCuts, const std::vector<int>& columnCuts, int redOffset,
                   Demosaic&& demosaic)
{
    Planes stitched(rowCuts.back(), columnCuts.back());
    for (std::size_t i = 0; i + 1 < rowCuts.size(); ++i)
        for (std::size_t j = 0; j + 1 < columnCuts.size(); ++j) {
            const int r0 = rowCuts[i];
            const int c0 = columnCuts[j];
            const int rows = rowCuts[i + 1] - r0;
            const int columns = columnCuts[j + 1] - c0;
            CBereich_Offset tile = RegionOf(r0, c0, r0 + rows - 1, c0 + columns - 1, redOffset);
            Planes out(rows, columns);
            EXPECT_EQ(demosaic(tile, out), 0) << r0 << " " << c0;
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c) {
                    stitched.red.at(r0 + r, c0 + c) = out.red.at(r, c);
                    stitched.green.at(r0 + r, c0 + c) = out.green.at(r, c);
                    stitched.blue.at(r0 + r, c0 + c) = out.blue.at(r, c);
                }
        }
    return stitched;
}

}  // namespace darkroom_test
