// Row and column runs of the binomial cascade over whole planes (not
// exported). Rows go through the cascade in blocks (one row a lane), columns
// in strips (one column a lane).
#pragma once

#include "BayerMatrix.h"
#include "BinomialCascade.h"
#include "ImageChecks.h"

namespace darkroom {

// Lanes of one cascade run: rows of a row block, columns of a column strip.
constexpr int kRowBlock = 128;
constexpr int kColumnStrip = 1024;

// Smooths rows first ... first + count - 1 of `in` along the rows (count <=
// cascade width); store(i, column, value) takes the result of block row i.
template <typename Store>
void SmoothRowBlock(BinomialCascade& cascade, const CI2Matrix* in, int first, int count, Store store)
{
    const int columns = in->Columns;
    const unsigned short* top = RowOf(in, first);
    int* gathered = cascade.Scratch();
    const auto load = [&](int column) {
        for (int i = 0; i < count; ++i)
            gathered[i] = top[static_cast<long long>(i) * columns + column];
        return gathered;
    };
    const auto put = [&](int column, const int* values) {
        for (int i = 0; i < count; ++i)
            store(i, column, values[i]);
    };
    cascade.Restart();
    int position = 0;
    cascade.Run(0, columns + cascade.Radius(), columns, count, load, put, position);
}

// Smooths columns first ... first + count - 1 of `in` along the columns into
// the same columns of `out` (count <= cascade width).
void SmoothColumnStrip(BinomialCascade& cascade, const CI2Matrix* in, int first, int count, CI2Matrix* out);

}  // namespace darkroom
