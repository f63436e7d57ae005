#include "HCShadingDispatch.h"

#include "HCDebug.h"
#include "HCShadingSelection.h"

#include <algorithm>

std::uint64_t HCShadingDispatch::TileStart(unsigned int tile, unsigned int tileCount, std::uint32_t width,
                                           std::uint32_t height)
{
    if (tileCount == 0)
        HCRaiseAssertion("tileCount", __FILE__, __LINE__);
    // In 64 bits: the count of pixels cannot wrap, whatever the record says.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    const std::uint64_t pair = 2 * std::uint64_t{width};
    const std::uint64_t start = std::min<std::uint64_t>(tile, tileCount) * pixels / tileCount;
    return pair == 0 ? 0 : start - start % pair;
}

HCShadingTile HCShadingDispatch::Tile(unsigned int tile, unsigned int tileCount, std::uint32_t width,
                                      std::uint32_t height)
{
    const std::uint64_t start = TileStart(tile, tileCount, width, height);
    const std::uint64_t end = TileStart(tile + 1, tileCount, width, height);
    HCShadingTile range;
    range.width = width;
    range.start = start;
    range.rows = width == 0 ? 0 : static_cast<std::uint32_t>((end - start) / width);
    return range;
}

HCShadingBlack HCShadingDispatch::AtTile(const HCShadingSelection& selection, const Inputs& inputs,
                                         const HCShadingTile& tile)
{
    HCShadingBlack black = selection.Black(inputs.time);
    const auto at = [&tile](const std::uint16_t* plane) { return plane == nullptr ? nullptr : plane + tile.start; };
    // The first image is BR0 only beside a second one; alone it is BR.
    if (black.form == HCShadingBlack::Form::TwoReferences) {
        black.reference0 = at(inputs.references[0]);
        black.reference = at(inputs.references[1]);
    } else {
        black.reference = at(inputs.references[0]);
    }
    return black;
}

int HCShadingDispatch::PrepareTable(const HCShadingSelection& selection, const Inputs& inputs, HCShadingEntry* table,
                                    const HCShadingTile& tile, HCShadingSteps* steps)
{
    if (!selection.IsTableNeeded(true))
        HCRaiseAssertion("theNumberOfImages && ( eMaxBlackRefTypes == ( theNumberOfImages + theNumberOfOffsets ) )",
                         __FILE__, __LINE__);
    if (table == nullptr)
        HCRaiseAssertion("mShadingTableMemory", __FILE__, __LINE__);
    if (inputs.white == nullptr)
        HCRaiseAssertion("mWhiteRef", __FILE__, __LINE__);
    const HCShadingBlack black = AtTile(selection, inputs, tile);
    return HCShadingKernels::PrepareTable(table + tile.start, black, inputs.white + tile.start, inputs.aims,
                                          inputs.gain, HCShadingKernels::BlackAim(inputs.gain), tile,
                                          inputs.tracking, steps);
}

int HCShadingDispatch::Shade(const HCShadingSelection& selection, const Inputs& inputs, std::uint16_t* image,
                             const HCShadingEntry* table, const HCShadingTile& tile, HCShadingSteps* steps)
{
    if (image == nullptr)
        HCRaiseAssertion("iImage", __FILE__, __LINE__);
    if (selection.IsTableNeeded(inputs.tableEnabled)) {
        if (table == nullptr)
            HCRaiseAssertion("mShadingTableMemory", __FILE__, __LINE__);
        return HCShadingKernels::ShadeWithTable(image + tile.start, inputs.luts, table + tile.start, inputs.depth,
                                                tile, inputs.tracking, steps);
    }
    if (inputs.white == nullptr)
        HCRaiseAssertion("mWhiteRef", __FILE__, __LINE__);
    const HCShadingBlack black = AtTile(selection, inputs, tile);
    return HCShadingKernels::ShadeDirect(image + tile.start, black, inputs.white + tile.start, inputs.aims, inputs.luts,
                                         inputs.gain, HCShadingKernels::BlackAim(inputs.gain), inputs.depth, tile,
                                         inputs.tracking, steps);
}
