#include "GaussPasses.h"

#include "ImageChecks.h"

namespace darkroom {

void SmoothColumnStrip(BinomialCascade& cascade, const CI2Matrix* in, int first, int count, CI2Matrix* out)
{
    int* samples = cascade.Scratch();
    const auto load = [&](int row) {
        const unsigned short* p = RowOf(in, row) + first;
        for (int j = 0; j < count; ++j)
            samples[j] = p[j];
        return samples;
    };
    const auto store = [&](int row, const int* values) {
        unsigned short* p = RowOf(out, row) + first;
        for (int j = 0; j < count; ++j)
            p[j] = static_cast<unsigned short>(values[j]);
    };
    cascade.Restart();
    int position = 0;
    cascade.Run(0, in->Rows + cascade.Radius(), in->Rows, count, load, store, position);
}

}  // namespace darkroom
