#pragma once

// Conversions between three colour planes (red, green, blue one after the
// other, as hosts hand raw and thumbnail pixels over) and interleaved
// triples (as TIFF stores chunky RGB and LinearRaw data). Plain loops over
// whole planes: the compiler vectorises them and they run at memory speed.

#include <cstddef>

namespace PlaneShuffle {

// `out` receives pixel p's samples at 3p, 3p + 1 and 3p + 2.
template <typename Sample>
void Interleave(const Sample* planes, std::size_t pixels, Sample* out)
{
    const Sample* red = planes;
    const Sample* green = planes + pixels;
    const Sample* blue = planes + 2 * pixels;
    for (std::size_t p = 0; p < pixels; ++p) {
        out[3 * p] = red[p];
        out[3 * p + 1] = green[p];
        out[3 * p + 2] = blue[p];
    }
}

// The inverse: triples in, three planes out.
template <typename Sample>
void Split(const Sample* triples, std::size_t pixels, Sample* planes)
{
    Sample* red = planes;
    Sample* green = planes + pixels;
    Sample* blue = planes + 2 * pixels;
    for (std::size_t p = 0; p < pixels; ++p) {
        red[p] = triples[3 * p];
        green[p] = triples[3 * p + 1];
        blue[p] = triples[3 * p + 2];
    }
}

} // namespace PlaneShuffle
