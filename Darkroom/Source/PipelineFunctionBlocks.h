// Which interface's parameter block each pipeline function takes its
// settings from. Internal to the pipeline's sources.
#pragma once

#include "BildAlgorithmenInterface.h"
#include "BildEntwicklungInterface1.h"
#include "HalmoFarbtransformationsInterface.h"
#include "HalmoInterpolationsInterface.h"
#include "HalmoPiezoScanKalibrierungsInterface.h"

#include <algorithm>
#include <string_view>

namespace pipeline_blocks {

enum class Owner { None, Interpolation, Algorithms, Colour, Pipeline, PiezoScan };

struct FunctionBlock
{
    Owner owner;
    int block;
};

// Ids with per-function bookkeeping (current number, reload flag).
inline bool IsFunctionId(int id)
{
    return id >= 0 && id < BildEntwicklungInterface1::kFunctionIds;
}

inline FunctionBlock BlockOfFunction(int id)
{
    switch (id) {
    case 0: return {Owner::Interpolation, 2000};
    case 2: case 3: case 28: return {Owner::Algorithms, 1500};
    case 4: return {Owner::Interpolation, 501};
    case 5: return {Owner::Interpolation, 251};
    case 6: return {Owner::Interpolation, 6001};
    case 7: return {Owner::Interpolation, 11001};
    case 8: return {Owner::Interpolation, 14001};
    case 9: return {Owner::Colour, 1000};
    case 10: case 18: case 38: case 40: return {Owner::Colour, 2000};
    case 11: return {Owner::Colour, 3000};
    case 12: return {Owner::Colour, 4000};
    case 13: return {Owner::Colour, 5000};
    case 14: case 39: return {Owner::Algorithms, 1400};
    case 15: case 31: return {Owner::Pipeline, 4000};
    case 19: return {Owner::Interpolation, 5001};
    case 20: case 21: case 23: case 24: case 25: case 26: return {Owner::Interpolation, 3001};
    case 22: return {Owner::Algorithms, 1100};
    case 29: return {Owner::Colour, 7000};
    case 30: return {Owner::Colour, 6000};
    case 35: return {Owner::PiezoScan, 15001};
    default: return {Owner::None, 0};
    }
}

// Copies text into the caller's name buffer of size characters, cut to fit;
// -1 without a buffer or room for the terminator.
inline int CopyName(std::string_view text, char* name, int size)
{
    if (!name || size < 1)
        return -1;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(name, n);
    name[n] = '\0';
    return 0;
}

}  // namespace pipeline_blocks

// Runs action(interface, block id) on the main instance (or on the instances
// of every stripe) of the interface that owns function id's block. The
// pipeline's own block and the scan interface's have one instance; functions
// without a block run nothing.
template <typename Action>
void BildEntwicklungInterface1::ForEachInstance(int id, bool allStripes, Action action)
{
    using pipeline_blocks::Owner;
    const pipeline_blocks::FunctionBlock f = pipeline_blocks::BlockOfFunction(id);
    if (f.owner == Owner::Pipeline) {
        action(*this, f.block);
        return;
    }
    if (f.owner == Owner::PiezoScan) {
        action(*piezo_, f.block);
        return;
    }
    const int slots = allStripes ? MaxStripeCount : 1;
    for (int slot = 0; slot < slots; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (f.owner == Owner::Interpolation && interpolations_[s])
            action(*interpolations_[s], f.block);
        else if (f.owner == Owner::Algorithms && algorithms_[s])
            action(*algorithms_[s], f.block);
        else if (f.owner == Owner::Colour && colours_[s])
            action(*colours_[s], f.block);
    }
}
