#include "BMBildEntwicklungA002.h"

// Each recipe: {balanced copy, green filter, split, colour step, second
// doubling of the three planes}.

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA002::Steps() const
{
    static constexpr Recipe kRecipe = {false, false, Split::Plain, ColourStep::Plain, false};
    return kRecipe;
}

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA003::Steps() const
{
    static constexpr Recipe kRecipe = {false, false, Split::Plain, ColourStep::LutWhenSet, false};
    return kRecipe;
}

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA004::Steps() const
{
    static constexpr Recipe kRecipe = {false, false, Split::Plain, ColourStep::ClippedLutWhenSet, true};
    return kRecipe;
}

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA005::Steps() const
{
    static constexpr Recipe kRecipe = {false, true, Split::FilteredGreen, ColourStep::Plain, false};
    return kRecipe;
}

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA006::Steps() const
{
    static constexpr Recipe kRecipe = {false, true, Split::FilteredGreen, ColourStep::ClippedLutWhenSet, false};
    return kRecipe;
}

const BMBildEntwicklungA001::Recipe& BMBildEntwicklungA007::Steps() const
{
    static constexpr Recipe kRecipe = {true, true, Split::FilteredGreen, ColourStep::LutWhenSet, false};
    return kRecipe;
}

int BMBildEntwicklungA004::SetParameter(int* ints, double* doubles)
{
    const int result = BMBildEntwicklungA001::SetParameter(ints, doubles);
    if (result == 0)
        ClipLevel = Einstellungen.ClipLevels();
    return result;
}

const int* BMBildEntwicklungA004::Limits() const
{
    return ClipLevel.data();
}
