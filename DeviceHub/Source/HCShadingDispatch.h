// The tiles of an image under shading and the kernel that shades each.
//
// An image of W x H pixels is shaded as N tiles, one per processor: tile t
// covers the pixel indices from start(t) up to start(t + 1), start(t) being
// t x (W x H) / N rounded down to a whole number of row pairs. So every tile
// begins on an even row and keeps the colour positions in their place; a
// tile may be empty, and with an odd height the last row lies in no tile and
// stays as it is.
//
// Each tile picks its kernel from the black data in use: the shading table
// for the two interpolating forms when the table is on, else the direct
// kernel of the form. Tiles write only their own pixels and table entries,
// so they run in parallel.
#pragma once

#include "HCExport.h"
#include "HCShadingKernels.h"

#include <array>
#include <cstdint>

class HCShadingSelection;

class HC_EXPORT HCShadingDispatch {
public:
    // What every tile of one image reads: whole planes, not yet advanced to
    // a tile.
    struct Inputs {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        unsigned int depth = 0;
        double time = 0.0; // the image's integration time
        double gain = 1.0; // its raw gain, 1 for an image gain of 0
        bool tableEnabled = false;
        const std::uint16_t* white = nullptr;
        // The buffers of the selection's black reference images, in its
        // order.
        std::array<const std::uint16_t*, 2> references{};
        HCShadingKernels::Aims aims{};
        HCShadingKernels::LUTs luts{};
        HCShadingKernels::Tracking tracking;
    };

    static std::uint64_t TileStart(unsigned int tile, unsigned int tileCount, std::uint32_t width,
                                   std::uint32_t height);
    static HCShadingTile Tile(unsigned int tile, unsigned int tileCount, std::uint32_t width, std::uint32_t height);
    // Progress steps of a tile: one per row pair.
    static unsigned int StepCount(const HCShadingTile& tile) { return tile.rows / 2; }

    // Builds the tile's range of the table; answers the kernel's status
    // (kStopped when `steps` asked to stop). Only for a selection that needs
    // the table.
    static int PrepareTable(const HCShadingSelection& selection, const Inputs& inputs, HCShadingEntry* table,
                            const HCShadingTile& tile, HCShadingSteps* steps);
    // Shades the tile of `image` in place, through the table when the
    // selection needs it; answers the kernel's status.
    static int Shade(const HCShadingSelection& selection, const Inputs& inputs, std::uint16_t* image,
                     const HCShadingEntry* table, const HCShadingTile& tile, HCShadingSteps* steps);

private:
    static HCShadingBlack AtTile(const HCShadingSelection& selection, const Inputs& inputs,
                                 const HCShadingTile& tile);
};
